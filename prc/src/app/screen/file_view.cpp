// The file list (form 10); its constructor and languageChange() are
// generated from file_view_form.txt.

#include "file_view.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include "menu_layer.h"

namespace {

const short KIND_PRESET = 5, KIND_STOPLUX = 8, KIND_CS_LOG = 17;
// ROWS has to stay a power of two, because writeListView() finds the page start by masking, and
// has to match the 16 labels per column. MAX_ENTRIES keeps a list position within a short.
const int ROWS = 16, PRESETS = 60, MAX_ENTRIES = 5000;

// A file kind: page title, folder, name filter, the extension of the
// proposed name (nullptr: no name; "": the base name unchanged) and
// whether it is numbered, and the extensions the capture check looks for.
struct FileKind {
    const char *title, *folder, *filter, *ext;
    bool numbered;
    const char *captureExts;
};
const char *const BITMAP = "External USB DEVICE BITMAP FILE LIST";
const char *const FRAME = "External USB DEVICE FRAME FILE LIST";
const char *const BITMAP_FILES = "*.bmp *.bsg *.BMP *.BSG";
const char *const FRAME_FILES = "*.dpx *.tif *.frm *.DPX *.TIF *.FRM";
// Indexed directly by the kind number, so the order is fixed: the KIND_ constants, FrameKind() and
// the callers' kind numbers all count on it.
const FileKind KINDS[] = {
    /* 0 */ {"External USB DEVICE LOG FILE LIST", "/mnt/ext/log/", "*.txt *.TXT", ".TXT", true, nullptr},
    /* 1 */ {"External USB DEVICE DUMP FILE LIST", "/mnt/ext/dump/", "*.txt *.TXT", ".TXT", true, nullptr},
    /* 2 */ {BITMAP, "/mnt/ext/bmp/", BITMAP_FILES, nullptr, false, ".BMP .BSG"},
    /* 3 */ {BITMAP, "/mnt/ext/bmp/", BITMAP_FILES, nullptr, false, ".BMP"},
    /* 4 */ {BITMAP, "/mnt/ext/bmp/", BITMAP_FILES, nullptr, false, ".BSG"},
    /* 5 */ {"Internal Memory FILE LIST", "/mnt/pst/PST/", "*.ktg *.KTG", "", false, nullptr},
    /* 6 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".FRM"},
    /* 7 */ {"External USB DEVICE VE FILE LIST", "/mnt/ext/pst/", "*.ve *.VE", ".VE", false, nullptr},
    /* 8 */ {"External USB DEVICE STOPLUX FILE LIST", "/mnt/ext/", "*.slx *.SLX", ".SLX", false, nullptr},
    /* 9 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".DPX .TIF .FRM"},
    /* 10 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".DPX"},
    /* 11 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".TIF"},
    /* 12 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".DPX .FRM"},
    /* 13 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".TIF .FRM"},
    /* 14 */ {FRAME, "/mnt/ext/bmp/", FRAME_FILES, nullptr, false, ".DPX .TIF"},
    /* 15 */ {"External USB DEVICE QLOG FILE LIST", "/mnt/ext/log/", "*.txt *.TXT", ".TXT", true, nullptr},
    /* 16 */ {"External USB DEVICE NETQ FILE LIST", "/mnt/ext/log/", "*.csv *.CSV", ".CSV", true, nullptr},
    /* 17 */ {"External USB DEVICE CS LOG FILE LIST", "/mnt/ext/log/", "*.txt *.TXT", ".TXT", true, nullptr},
    /* 18 */ {"External USB DEVICE LOUDNESS FILE LIST", "/mnt/ext/loudness/", "*.csv *.CSV *.txt *.TXT", ".CSV", true,
              nullptr},
};
// Kind 17 when the CS logs are stored with the loudness logs.
const FileKind CS_AND_LOUDNESS = {"External USB DEVICE CS LOG & LOUDNESS FILE LIST", "/mnt/ext/log/",
                                  "*.txt *.TXT *.csv *.CSV", ".TXT/CSV", true, nullptr};

// An unknown kind gives nullptr, which the callers turn into an empty title, an empty list or a
// cleared name line.
const FileKind *Kind(short kind, short csLoud)
{
    if (kind == KIND_CS_LOG && csLoud != 0)
        return &CS_AND_LOUDNESS;
    return kind >= 0 && kind < short(sizeof KINDS / sizeof KINDS[0]) ? &KINDS[kind] : nullptr;
}

bool FrameKind(short kind) { return kind == 6 || (kind >= 9 && kind <= 14); }

// Changes two roles in a copy of the label's palette, leaving the others alone. Without the
// auto-fill flag a plain label would not paint its background colour.
void SetColors(QLabel *l, QColor text, QColor back)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    l->setPalette(p);
    l->setAutoFillBackground(true);
}

// A file named `name` in `dir` in either letter case: the USB memory is vfat.
bool ExistsEitherCase(const QString &dir, const QString &base, const QString &ext)
{
    return QFile::exists(dir + base + ext.toLower()) || QFile::exists(dir + base + ext.toUpper());
}

} // namespace

// Gathers the form's separate labels into arrays, lays them out and then fills the list. The
// arrays, the kind and the CS/loudness flag must all be set before initList(), which draws through
// them.
void FILE_VIEW::init(short kind, QString baseName, short autoIncOff, short counter, T_SYSTEM system, short csLoud)
{
    csLoudFlag = csLoud;
    textFilePoint->setText(kind == KIND_PRESET ? "FileComment" : "FileName");
    QLabel *const no[ROWS] = {no_1, no_2, no_3, no_4, no_5, no_6, no_7, no_8,
                              no_9, no_10, no_11, no_12, no_13, no_14, no_15, no_16};
    QLabel *const name[ROWS] = {name_1, name_2, name_3, name_4, name_5, name_6, name_7, name_8,
                                name_9, name_10, name_11, name_12, name_13, name_14, name_15, name_16};
    QLabel *const date[ROWS] = {date_1, date_2, date_3, date_4, date_5, date_6, date_7, date_8,
                                date_9, date_10, date_11, date_12, date_13, date_14, date_15, date_16};
    QLabel *const time[ROWS] = {time_1, time_2, time_3, time_4, time_5, time_6, time_7, time_8,
                                time_9, time_10, time_11, time_12, time_13, time_14, time_15, time_16};
    QLabel *const size[ROWS] = {size_1, size_2, size_3, size_4, size_5, size_6, size_7, size_8,
                                size_9, size_10, size_11, size_12, size_13, size_14, size_15, size_16};
    QLabel *const titles[6] = {buff_title_0, buff_title_1, buff_title_2, buff_title_3, buff_title_4, buff_title_5};
    QLabel *const values[5] = {buff_1, buff_2, buff_3, buff_4, buff_5};
    std::copy(std::begin(no), std::end(no), rowNo);
    std::copy(std::begin(name), std::end(name), rowName);
    std::copy(std::begin(date), std::end(date), rowDate);
    std::copy(std::begin(time), std::end(time), rowTime);
    std::copy(std::begin(size), std::end(size), rowSize);
    std::copy(std::begin(titles), std::end(titles), gammaTitle);
    std::copy(std::begin(values), std::end(values), gammaValue);

    // The rows straight under each other, at row 1's height and columns.
    for (QLabel **column : {rowNo, rowName, rowDate, rowTime, rowSize}) {
        // Taken as a copy before the loop moves anything. With row 1 at y 100 and a height of 20,
        // the label at r = 3 lands at y 160.
        const QRect first = column[0]->geometry();
        for (int r = 0; r < ROWS; r++) {
            column[r]->setGeometry(first.x(), first.y() + r * first.height(), first.width(), first.height());
            column[r]->setText("");
        }
    }
    // The gamma table beside rows 11-16, hidden but for the STOPLUX tables.
    const int x = rowSize[0]->x(), rowHeight = rowNo[0]->height();
    for (int i = 0; i < 6; i++) {
        // i = 0, the heading, falls on row 11 and i = 5 on row 16. The heading has no value label,
        // hence the i - 1 for the values.
        const int y = rowNo[0]->y() + rowHeight * (10 + i);
        gammaTitle[i]->move(x + (i == 0 ? 185 : 181), y);
        gammaTitle[i]->hide();
        if (i > 0) {
            gammaValue[i - 1]->move(x + 222, y);
            gammaValue[i - 1]->hide();
        }
    }
    selectName.clear();
    // The comment is cleared for the preset list only, so the last chosen preset comment outlives
    // a visit to another kind's list.
    if (kind == KIND_PRESET)
        selectComment.clear();
    fileKind = kind;
    textRealFormat->hide();
    textFileFormat->hide();
    textCs->hide();
    // The -1 starts the new list at its first entry.
    initList(baseName, autoIncOff, counter, system, -1);

    const FileKind *k = Kind(fileKind, csLoudFlag);
    textTitle->setText(k ? k->title : "");
    if (fileKind == KIND_STOPLUX)
        for (int i = 0; i < 6; i++) {
            gammaTitle[i]->show();
            if (i > 0)
                gammaValue[i - 1]->show();
        }
    if (fileKind == KIND_CS_LOG && csLoudFlag) {
        // The CS label takes the name line's old x before the line is shifted right by the label's
        // width; the other order would put the label at the shifted place.
        textCs->move(lineFile->x(), textCs->y());
        lineFile->move(lineFile->x() + textCs->width(), lineFile->y());
        textCs->show();
    }
    if (FrameKind(fileKind)) {
        textRealFormat->show();
        textFileFormat->show();
    }
    textMessage->setText("");
}

// Rereads the folder before drawing, so it also serves to refresh the list after a store or a
// delete.
void FILE_VIEW::initList(QString baseName, short autoIncOff, short counter, T_SYSTEM system, char reset)
{
    // Any other value keeps the position; writeListView() pulls it back if the list has become
    // shorter.
    if (reset == -1)
        listPos = 0;
    GetDir();
    writeListView();
    if (fileKind == KIND_PRESET) {
        textSizeMax->setText("");
        textSizeFree->setText("");
    } else {
        // Both halves arrive as signed 16-bit values. The casts stop a low half with its top bit
        // set from being sign-extended: upper 1 and lower -1 give 65536 + 65535 = 131071 kB.
        sizeMax = int32_t(uint16_t(system.usbMemoryMaxU) * 65536u + uint16_t(system.usbMemoryMaxL));
        sizeFree = int32_t(uint16_t(system.usbMemoryFreeU) * 65536u + uint16_t(system.usbMemoryFreeL));
        textSizeMax->setText(QString::asprintf("MAX SIZE:   %ld kB", long(sizeMax)));
        textSizeFree->setText(QString::asprintf("FREE SIZE:  %ld kB", long(sizeFree)));
    }
    const FileKind *k = Kind(fileKind, csLoudFlag);
    QString proposed;
    // With base "LOG", counter 7 and numbering on, kind 0 proposes "LOG07.TXT". A nullptr
    // extension leaves the line empty, while an empty one proposes the base name as it is.
    if (k && k->ext)
        proposed = baseName + (k->numbered && autoIncOff == 0 ? QString::asprintf("%02d", counter) : QString()) + k->ext;
    lineFile->setText(proposed);
}

void FILE_VIEW::GetDir()
{
    const FileKind *k = Kind(fileKind, csLoudFlag);
    listed = k != nullptr;
    dirPath = k ? k->folder : "";
    // Name filters match case-sensitively here, which is why the kinds spell each pattern in both
    // lower and upper case.
    fileDir.setFilter(QDir::Files | QDir::CaseSensitive);
    fileDir.setNameFilters(k ? QString(k->filter).split(' ') : QStringList());
    if (k)
        fileDir.setPath(dirPath);
    // QDir caches its entries, so files added or deleted since the last listing would be missed
    // without this.
    fileDir.refresh();
}

// Redraws the page holding the list position and records the entry there as the selection. Presets
// are not read from the folder listing: they are fixed slots, shown whether or not their file
// exists.
void FILE_VIEW::writeListView()
{
    const QStringList files = listed && fileKind != KIND_PRESET ? fileDir.entryList() : QStringList();
    const int count = fileKind == KIND_PRESET ? PRESETS : std::min<int>(int(files.size()), MAX_ENTRIES);
    // An empty list is left out, as count - 1 would make the position negative.
    if (count != 0 && listPos >= count)
        listPos = short(count - 1);
    // Rounds down to a multiple of 16: position 37 gives first = 32, so the page shows entries 33
    // to 48 with the sixth row marked.
    const int first = listPos & ~(ROWS - 1);
    for (int r = 0; r < ROWS; r++) {
        QLabel *const cells[5] = {rowNo[r], rowName[r], rowDate[r], rowTime[r], rowSize[r]};
        // Each row returns to black on white first, which removes the mark from the row chosen
        // before.
        for (QLabel *c : cells)
            SetColors(c, QColor(0, 0, 0), QColor(255, 255, 255));
        const int e = first + r;
        if (e >= count) {
            for (QLabel *c : cells)
                c->setText("");
            continue;
        }
        const bool chosen = e == listPos;
        // Numbers shown start at 1 but preset files at 0, so the row numbered 1 stands for 0.ktg.
        rowNo[r]->setText(QString::asprintf("<p align=\"center\">%d</p>", e + 1));
        QFileInfo file;
        bool present = true;
        if (fileKind == KIND_PRESET) {
            const QString presetName = QString::asprintf("%d.ktg", e);
            file.setFile(dirPath + presetName);
            // A null string means no readable preset, and an empty one a preset without comment.
            // Only the null case gets the dashes and the blank date, time and size.
            QString comment = file.exists() ? preset_comment(e) : QString();
            present = !comment.isNull();
            if (!present)
                comment = QString(20, '-');
            // An empty slot is selected by name too, so that a store can be aimed at it; its
            // selectComment is then the 20 dashes.
            if (chosen) {
                selectName = presetName;
                selectComment = comment;
            }
            rowName[r]->setText(comment);
        } else {
            file.setFile(fileDir.absoluteFilePath(files[e]));
            if (chosen)
                selectName = files[e];
            rowName[r]->setText(files[e]);
        }
        if (present) {
            const QDateTime m = file.lastModified();
            rowDate[r]->setText(QString::asprintf("%2d/%2d/%2d", m.date().year(), m.date().month(), m.date().day()));
            rowTime[r]->setText(m.time().toString("hh:mm:ss"));
            rowSize[r]->setText(QString::asprintf("%d", int(file.size())));
        } else {
            rowDate[r]->setText("----/--/--");
            rowTime[r]->setText("--:--:--");
            rowSize[r]->setText("");
        }
        if (chosen)
            for (QLabel *c : cells)
                SetColors(c, QColor(255, 255, 255), QColor(0, 0, 255));
    }
}

// Negative positions become 0 and the redraw applies the upper limit. The caller should carry on
// with the returned value: asking for 40 in a list of 10 gives 9.
short FILE_VIEW::posSet(short pos)
{
    listPos = pos < 0 ? 0 : pos;
    writeListView();
    return listPos;
}

QString FILE_VIEW::GetName() const { return lineFile->text(); }

// Checks the name on the line, not the marked row. An empty name is ruled out first, since the
// path would then be the folder itself, which exists.
short FILE_VIEW::SelectFileCheck()
{
    const QString name = lineFile->text();
    return !name.isEmpty() && QFile::exists(dirPath + name) ? -1 : 0;
}

// One log name stands for three files here. "A05.TXT/CSV" is cut at its first dot to "A05", and
// any one of CS_A05.TXT, LO_A05.TXT or LO_A05.CSV is enough for -1.
short FILE_VIEW::SelectFileCheckCsLoud()
{
    const QString base = lineFile->text().section('.', 0, 0);
    if (base.isEmpty())
        return 0;
    for (const char *name : {"CS_%1.TXT", "LO_%1.TXT", "LO_%1.CSV"})
        if (QFile::exists(dirPath + QString(name).arg(base)))
            return -1;
    return 0;
}

short FILE_VIEW::SelectFileCheckCapture()
{
    const FileKind *k = Kind(fileKind, csLoudFlag);
    // Kinds without capture extensions answer -1, the same as for a file that exists.
    if (!k || !k->captureExts)
        return -1;
    // Whatever follows the first dot is dropped and the kind's own extensions are tried instead,
    // so kind 9 looks for the base name as DPX, TIF and FRM.
    const QString base = lineFile->text().section('.', 0, 0);
    for (const QString &ext : QString(k->captureExts).split(' '))
        if (ExistsEitherCase(dirPath, base, ext))
            return -1;
    return 0;
}

// The VE store writes base + ".ve"; the line shows base + ".VE". Either
// case is the same file on the USB memory.
short FILE_VIEW::SelectFileCheckVe()
{
    QString base = lineFile->text();
    if (base.endsWith(".VE"))
        base.chop(3);
    return !base.isEmpty() && ExistsEitherCase(dirPath, base, ".ve") ? -1 : 0;
}

// Unlike the checks above, this one looks at the marked row's file; for presets it tells a filled
// slot from an empty one.
short FILE_VIEW::SelectFileCheckMemory()
{
    return !selectName.isEmpty() && QFile::exists(dirPath + selectName) ? -1 : 0;
}

// Does nothing without a selection and does not report whether the delete worked.
void FILE_VIEW::SelectFileRemove()
{
    if (!selectName.isEmpty())
        QFile::remove(dirPath + selectName);
}

void FILE_VIEW::setMessage(QString text) { textMessage->setText(text); }
void FILE_VIEW::setMessageErase() { textMessage->setText(""); }
QString FILE_VIEW::Message() const { return textMessage->text(); }

void FILE_VIEW::PutFormatMessage(short current, short stored)
{
    if (!FrameKind(fileKind))
        return;
    // Both formats are kept for FormatInput() and FormatFile(). With no current input the stored
    // one is recorded as 0 as well.
    formatInput = current;
    formatFile = current == 0 ? 0 : stored;
    if (current == 0) {
        textRealFormat->setText("");
        textFileFormat->setText("");
        return;
    }
    QPalette p = textRealFormat->palette();
    // The range test must precede the lookup in videoFormatName, which is indexed by the stored
    // number.
    if (stored <= 0 || stored >= VIDEO_FORMAT_COUNT) {
        textFileFormat->setText("");
        textRealFormat->setText("Link Formats are different.");
        p.setColor(QPalette::WindowText, QColor(255, 50, 0));
    } else {
        textFileFormat->setText(videoFormatName[stored]);
        const bool same = stored == current;
        textRealFormat->setText(same ? "RECALL OK" : "Formats are different.");
        p.setColor(QPalette::WindowText, same ? QColor(0, 255, 0) : QColor(255, 0, 0));
    }
    textRealFormat->setPalette(p);
}

// Paints one row per call, so moving the mark takes a call for the old row as well as the new one.
// The selection is recorded even when the row is out of range.
void FILE_VIEW::writeGammaParam(QString text, short row, short selected)
{
    gammaSelected = selected;
    if (row < 0 || row >= 5 || !gammaValue[row])
        return;
    const bool marked = row == selected;
    // Title 0 is the table's heading, so value row 0 belongs to title 1.
    for (QLabel *l : {gammaTitle[row + 1], gammaValue[row]})
        SetColors(l, marked ? QColor(255, 255, 255) : QColor(0, 0, 0),
                  marked ? QColor(0, 255, 0) : QColor(255, 255, 255));
    gammaValue[row]->setText(text);
}

QString FILE_VIEW::GammaRow(short row) const
{
    return row >= 0 && row < 5 && gammaValue[row] ? gammaValue[row]->text() : QString();
}

QString preset_comment(int n)
{
    QFile f(QString::asprintf("/mnt/pst/PST/%d.ktg", n));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The comment field of the settings record: NUL-padded to its 32 bytes
    // (a text file's first line ends at its line end).
    const QByteArray head = f.readLine(64);
    // Stops at the first NUL or line end and after 20 characters at most, so a longer comment in
    // the record is cut.
    qsizetype end = 0;
    while (end < head.size() && end < 20 && head[end] != '\0' && head[end] != '\n' && head[end] != '\r')
        end++;
    return QString::fromLatin1(head.constData(), end);  // an empty comment is still a comment
}
