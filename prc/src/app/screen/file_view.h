#pragma once
// The file list (form 10) for store, recall and delete. Until its list is
// built it keeps the selected position and names the preset of that row.

#include "setup_form.h"
#include <QString>

#include "last_memory.h"

class FILE_VIEW : public SetupForm {
public:
    using SetupForm::SetupForm;
    void init(short fileKind, QString baseName, short numberingOff, short counter, T_SYSTEM system,
              short csAndLoudness);
    void initList(QString baseName, short numberingOff, short counter, T_SYSTEM system, char mode);
    // Moves the selection to `position`; the position actually used.
    short posSet(short position);
    // The file name of the selected row ("%d.ktg" of the row for internal presets).
    QString GetFileMemory();

private:
    short position = 0;
};
