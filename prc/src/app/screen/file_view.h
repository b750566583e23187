#pragma once
// The file list (form 10) for store, recall and delete. Until its list is
// built it keeps the selected position, the message line, the format
// result and the GAMMA TABLE rows, lists the ".slx" files of the USB memory
// for the STOPLUX tables, the ".ve" files of "/mnt/ext/pst" for the option
// keys and the captures of "/mnt/ext/bmp", and names the preset of a row
// otherwise.

#include "setup_form.h"
#include <QString>
#include <QStringList>

#include "last_memory.h"

// The comment of internal preset n: the first line of its file, at most
// 20 characters; a null string when the preset is empty.
QString preset_comment(int n);

class FILE_VIEW : public SetupForm {
public:
    using SetupForm::SetupForm;
    void init(short fileKind, QString baseName, short numberingOff, short counter, T_SYSTEM system,
              short csAndLoudness);
    void initList(QString baseName, short numberingOff, short counter, T_SYSTEM system, char mode);
    // Moves the selection to `position`; the position actually used.
    short posSet(short position);
    // The file name of the selected row: the STOPLUX table file of the row,
    // "%d.ktg" of the row for internal presets.
    QString GetFileMemory();
    // The selected row's file name before its first ".", at most 20
    // characters: a new store can take the name of an existing file.
    QString GetFileMemoryNonEx();
    // For the presets, the comment of the selected row (20 "-" for an empty
    // one); other kinds have none.
    QString GetFileComment();
    // Whether the store's file exists (-1) or not (0): this list knows no
    // log or CS-log files, so none does.
    short SelectFileCheck() { return 0; }
    short SelectFileCheckCsLoud() { return 0; }
    // -1 when the file a store would write exists, else 0 (an empty name
    // gives 0): the typed name + ".ve" in "/mnt/ext/pst", or the preset of
    // the selected row.
    short SelectFileCheckVe();
    short SelectFileCheckMemory();
    // The list's folder ("/mnt/ext/log/" for the logs, "/mnt/ext/dump/" for
    // the dumps), the name field's text (for those the typed name, its
    // number when numbering is on, and ".TXT"), and the two together.
    QString GetPath() const { return Directory(); }
    QString GetName() const;
    QString GetPathAllName() const { return GetPath() + GetName(); }
    // Deletes the file of the selected row.
    void SelectFileRemove();
    // The recall result of a frame capture: the file's format against the
    // input's (0 clears both); the last one given.
    void PutFormatMessage(short inputFormat, short fileFormat);
    short FormatInput() const { return formatInput; }
    short FormatFile() const { return formatFile; }
    void setMessage(QString text) { message = text; }
    void setMessageErase() { message.clear(); }
    QString Message() const { return message; }
    // Writes a table name into GAMMA TABLE row `row` and marks row `selected`.
    void writeGammaParam(QString name, short row, short selected);
    QString GammaRow(short row) const { return row >= 0 && row < 5 ? gammaRows[row] : QString(); }
    short GammaSelected() const { return gammaSelected; }

private:
    short position = 0;
    short kind = 0;
    QString Directory() const;
    QStringList files;  // the STOPLUX table, option-key or capture files listed
    QString typedName;
    short numberingOff = 1, counter = 0;
    short formatInput = 0, formatFile = 0;
    QString message;
    QString gammaRows[5];
    short gammaSelected = -1;
};
