#pragma once
// The read-only system information page (form 16): the mainframe's model,
// board and firmware versions, and the unit fitted in each of the six
// slots with its board revision (an MPEG unit's device versions too). A
// snapshot taken when it opens; it edits and returns nothing. Widgets from
// info_form.txt.

#include "setup_form.h"
#include "audio_data.h"
#include "comm.h"
#include "info_ui.h"
#include "last_memory.h"

class QLabel;

class INFO : public SetupForm {
    Q_OBJECT

public:
    INFO(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});
    // `sdiBoardVersion` and `audio->info` hold input slots 0-3 only.
    void FlagInit(T_BOARD_ID boardId, AUDIO_DATA_ST *audio, unsigned short *sdiBoardVersion, short soSelect,
                  T_UNIT_DEVINFO *unitInfo);

    INFO_WIDGETS

protected slots:
    void languageChange();

private:
    QLabel *unitName[6] = {}, *unitComment[6] = {};
};
