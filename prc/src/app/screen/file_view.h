#pragma once
// The file list (form 10): the stored files of one file kind, 16 rows at a
// time, with the USB memory's sizes, the name the next file is stored under,
// a message line, the format of a frame capture chosen for recall and the
// STOPLUX gamma table. It only lists, checks and deletes; the tasks read
// and write the files. Widgets from file_view_form.txt.

#include <QDir>
#include <QString>

#include "setup_form.h"
#include "last_memory.h"
#include "file_view_ui.h"

class QLabel;

// The comment of internal preset n: the first line of its file, at most
// 20 characters; a null string when the preset is empty.
QString preset_comment(int n);

class FILE_VIEW : public SetupForm {
    Q_OBJECT

public:
    FILE_VIEW(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});

    // `autoIncOff` 0: the proposed name is numbered with `counter`;
    // `system` gives the USB memory's sizes; `csLoud` lists the CS logs
    // with the loudness logs (kind 17).
    void init(short kind, QString baseName, short autoIncOff, short counter, T_SYSTEM system, short csLoud);
    // Lists the folder again and redraws; `reset` -1 goes back to the first entry.
    void initList(QString baseName, short autoIncOff, short counter, T_SYSTEM system, char reset);
    // Moves the list position; the position actually used (the last entry at most).
    short posSet(short pos);

    // -1 when the file a store would write exists (confirm the overwrite), else 0.
    short SelectFileCheck();
    short SelectFileCheckCsLoud();
    short SelectFileCheckCapture();
    short SelectFileCheckVe();
    short SelectFileCheckMemory();
    // Deletes the chosen file; the list is redrawn by the caller.
    void SelectFileRemove();

    QString GetPath() const { return dirPath; }
    QString GetName() const;
    QString GetPathAllName() const { return dirPath + GetName(); }
    QString GetFileMemory() const { return selectName; }
    QString GetFileComment() const { return selectComment; }
    QString GetFileMemoryNonEx() const { return selectName.section('.', 0, 0).left(20); }

    void setMessage(QString text);
    void setMessageErase();
    QString Message() const;
    // The recall check of a frame capture: the stored format against the
    // current input's (0 clears both lines).
    void PutFormatMessage(short current, short stored);
    short FormatInput() const { return formatInput; }
    short FormatFile() const { return formatFile; }
    // Gamma table row `row` (0-4) shows `text`, marked when it is `selected`.
    void writeGammaParam(QString text, short row, short selected);
    QString GammaRow(short row) const;
    short GammaSelected() const { return gammaSelected; }

    FILE_VIEW_WIDGETS

protected slots:
    void languageChange();

private:
    void GetDir();
    void writeListView();

    short fileKind = 0, csLoudFlag = 0;
    QString dirPath;
    QDir fileDir;
    bool listed = false;  // fileDir names a folder of the kind
    short listPos = 0;
    QString selectName, selectComment;
    int32_t sizeMax = 0, sizeFree = 0;
    QLabel *rowNo[16] = {}, *rowName[16] = {}, *rowDate[16] = {}, *rowTime[16] = {}, *rowSize[16] = {};
    QLabel *gammaTitle[6] = {}, *gammaValue[5] = {};
    short formatInput = 0, formatFile = 0, gammaSelected = -1;
};
