// The file list form on real folders: the rows as the files are (dates and
// sizes set with touch and truncate, read back with stat), the pages of 16,
// the name filters, the presets' 60 rows, the checks before a store, the
// deletion and the format lines of a frame recall.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "file_view.h"

namespace {

// Kind numbers handed to init, which select the folder and the title. In these tests the log and
// CS kinds work on /mnt/ext/log, the VE kind on /mnt/ext/pst and the preset kind on /mnt/pst/PST.
const short KIND_LOG = 0, KIND_PRESET = 5, KIND_VE = 7, KIND_FRAME = 9, KIND_CS = 17;

// Returns what the command prints, joined from pieces of up to 255 characters; a pipe that cannot
// be opened gives an empty string.
std::string run(const std::string &cmd)
{
    FILE *p = popen(cmd.c_str(), "r");
    std::string out;
    char b[256];
    while (p && fgets(b, sizeof b, p))
        out += b;
    if (p)
        pclose(p);
    return out;
}

// truncate creates the file if needed and touch comes second, because setting the size would move
// the modification time again. The path stands in single quotes, so it must not contain one. A
// failed assertion leaves only this helper, and the calling test goes on.
void make_file(const std::string &path, const char *date = "2024-01-02 10:11:12", int size = 0)
{
    ASSERT_EQ(system(("truncate -s " + std::to_string(size) + " '" + path + "' && touch -d '" + date + "' '" + path +
                      "'").c_str()),
              0);
}

// Splits each 32-bit size into two 16-bit halves: 1001952 is 15 * 65536 + 18912, so the upper
// field holds 15 and the lower 18912. A lower half above 32767 is stored as a negative number with
// the same bits, so it has to be read back as unsigned.
T_SYSTEM sizes(uint32_t max, uint32_t free)
{
    T_SYSTEM s{};
    s.usbMemoryMaxU = int16_t(max >> 16), s.usbMemoryMaxL = int16_t(max & 0xFFFF);
    s.usbMemoryFreeU = int16_t(free >> 16), s.usbMemoryFreeL = int16_t(free & 0xFFFF);
    return s;
}

// text() returns a copy, so stripping the tags leaves the label itself unchanged.
QString plain(const QLabel *l) { return l->text().remove(QRegularExpression("<[^>]*>")); }

class FileList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parents come before their subfolders, as mkdir makes one level only. A folder left from
        // an earlier test makes the call fail, which does no harm.
        for (const char *d : {"/mnt/ext", "/mnt/ext/log", "/mnt/ext/pst", "/mnt/ext/bmp", "/mnt/pst", "/mnt/pst/PST"})
            mkdir(d, 0755);
        // The second pattern removes hidden files, which a plain * does not match, and skips the
        // entries "." and "..". Without -r, folders stay, so a test that makes one has to remove
        // it.
        system("rm -f /mnt/ext/log/* /mnt/ext/log/.[!.]* /mnt/ext/pst/* /mnt/pst/PST/*.ktg");
        view = new FILE_VIEW(nullptr);
    }
    void TearDown() override { delete view; }
    void open(short kind, const QString &base = "LOG", short autoIncOff = 0, short counter = 0, short csLoud = 0)
    {
        view->init(kind, base, autoIncOff, counter, sizes(1001952, 1000000), csLoud);
    }
    // The labels are named from 1, so row 0 of column "no" is no_1. Keep r within 0-15: an unknown
    // name gives a null pointer, which plain would dereference.
    QLabel *cell(const char *column, int r) { return view->findChild<QLabel *>(QString("%1_%2").arg(column).arg(r + 1)); }
    // The five cells of list row r (0-15), without their markup.
    std::vector<QString> row(int r)
    {
        std::vector<QString> out;
        for (const char *column : {"no", "name", "date", "time", "size"})
            out.push_back(plain(cell(column, r)));
        return out;
    }
    bool blank_row(int r)
    {
        for (const QString &t : row(r))
            if (!t.isEmpty())
                return false;
        return true;
    }
    FILE_VIEW *view = nullptr;
};

TEST_F(FileList, BuiltWithoutInitItShowsThePlaceholders)
{
    // The list cells make up 80 of these labels, 16 rows of 5 columns.
    EXPECT_EQ(view->findChildren<QLabel *>().size(), 105);
    EXPECT_EQ(view->findChildren<QLineEdit *>().size(), 1);
    EXPECT_EQ(view->minimumSize(), QSize(1024, 652));
    EXPECT_EQ(view->maximumSize(), QSize(1024, 652));
    EXPECT_EQ(plain(view->no_1), "0");
    EXPECT_EQ(plain(view->no_3), "2");
    EXPECT_EQ(plain(view->no_16), "No.");
    EXPECT_EQ(view->no_13->geometry(), QRect(130, 440, 50, 22));
    EXPECT_EQ(view->textMessage->text(), "PLEASE WAIT STORE FILE");
    EXPECT_EQ(view->lineFile->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(view->lineFile->isReadOnly());
}

// A log file's row against what stat says of it; the proposed name.
TEST_F(FileList, ALogFileRowShowsItsNumberNameDateTimeAndSize)
{
    make_file("/mnt/ext/log/LOG00.TXT", "2024-01-02 10:11:12", 123);
    open(KIND_LOG, "LOG", 0, 1);
    EXPECT_EQ(row(0), (std::vector<QString>{"1", "LOG00.TXT", "2024/ 1/ 2", "10:11:12", "123"}));
    // The same from stat: "2024-01-02 10:11:12.000000000 +0000 123".
    const std::string st = run("stat -c '%y %s' /mnt/ext/log/LOG00.TXT");
    // The fraction of the second and the time zone are read but not stored, so seven values count.
    // In the row the month and day are padded with a blank and the time with zeros.
    int y, mo, d, h, mi, s, size;
    ASSERT_EQ(sscanf(st.c_str(), "%d-%d-%d %d:%d:%d.%*d %*s %d", &y, &mo, &d, &h, &mi, &s, &size), 7) << st;
    EXPECT_EQ(row(0)[2], QString::asprintf("%2d/%2d/%2d", y, mo, d));
    EXPECT_EQ(row(0)[3], QString::asprintf("%02d:%02d:%02d", h, mi, s));
    EXPECT_EQ(row(0)[4], QString::number(size));
    EXPECT_EQ(view->GetName(), "LOG01.TXT");
    EXPECT_EQ(view->GetPathAllName(), "/mnt/ext/log/LOG01.TXT");
    EXPECT_EQ(view->textTitle->text(), "External USB DEVICE LOG FILE LIST");
    EXPECT_EQ(view->textSizeMax->text(), "MAX SIZE:   1001952 kB");
    EXPECT_EQ(view->textSizeFree->text(), "FREE SIZE:  1000000 kB");
    EXPECT_EQ(view->GetFileMemory(), "LOG00.TXT");
    EXPECT_EQ(cell("no", 0)->palette().color(QPalette::Window), QColor(0, 0, 255)) << "the chosen row";
    open(KIND_LOG, "LOG", 1, 1);
    EXPECT_EQ(view->GetName(), "LOG.TXT") << "numbering off";
}

TEST_F(FileList, PagesOfSixteenRowsAndTheHighlightStopsOnTheLastFile)
{
    open(KIND_LOG);
    for (int r = 0; r < 16; r++)
        EXPECT_TRUE(blank_row(r)) << "row " << r;
    EXPECT_EQ(view->GetName(), "LOG00.TXT") << "an empty folder still proposes a name";
    for (int n = 0; n < 17; n++)
        make_file(QString::asprintf("/mnt/ext/log/F%02d.TXT", n).toStdString());
    open(KIND_LOG);
    // posSet takes a file index from 0 and returns the one it settled on. The 17 files run from
    // F00 to F16, so index 16 is the first row of the second page, shown as number 17.
    EXPECT_EQ(view->posSet(16), 16);
    EXPECT_EQ(row(0)[0], "17");
    EXPECT_EQ(row(0)[1], "F16.TXT");
    for (int r = 1; r < 16; r++)
        EXPECT_TRUE(blank_row(r)) << "row " << r;
    // An index past either end is pulled back to the nearest file: 300 becomes 16, and -3 below
    // becomes 0.
    EXPECT_EQ(view->posSet(300), 16) << "past the last file";
    EXPECT_EQ(view->GetFileMemory(), "F16.TXT");
    EXPECT_EQ(cell("name", 0)->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(view->posSet(-3), 0) << "before the first file";
    EXPECT_EQ(view->posSet(15), 15);
    EXPECT_EQ(row(15)[1], "F15.TXT") << "back on the first page";
}

TEST_F(FileList, OnlyFilesMatchingAFilterInItsCaseAreListed)
{
    // Extensions all in capitals or all in small letters are listed; the mixed x.Txt, the hidden
    // file and the folder DIR.TXT are not.
    for (const char *n : {"A.TXT", "b.txt", "x.Txt", ".hidden.TXT"})
        make_file(std::string("/mnt/ext/log/") + n);
    mkdir("/mnt/ext/log/DIR.TXT", 0755);
    open(KIND_LOG);
    EXPECT_EQ(row(0)[1], "A.TXT");
    EXPECT_EQ(row(1)[1], "b.txt");
    EXPECT_TRUE(blank_row(2));
    // SetUp deletes files only, so this folder would otherwise remain for the tests that follow.
    rmdir("/mnt/ext/log/DIR.TXT");
}

TEST_F(FileList, PresetsAreSixtyRowsNamedByNumber)
{
    // Row 0 belongs to 0.ktg, and its first line serves as the comment in the name column; "rest"
    // must not appear there.
    FILE *f = fopen("/mnt/pst/PST/0.ktg", "w");
    ASSERT_TRUE(f);
    fputs("STUDIO A\nrest\n", f);
    fclose(f);
    open(KIND_PRESET, "COMMENT");
    EXPECT_EQ(view->textFilePoint->text(), "FileComment");
    EXPECT_EQ(view->textSizeMax->text(), "");
    EXPECT_EQ(view->GetName(), "COMMENT") << "the base name unchanged";
    EXPECT_EQ(row(0)[1], "STUDIO A");
    EXPECT_EQ(view->GetFileComment(), "STUDIO A");
    // -1 means the chosen slot already holds a file; slot 3, which has none, gives 0 below.
    EXPECT_EQ(view->SelectFileCheckMemory(), -1);
    EXPECT_EQ(view->posSet(3), 3);
    EXPECT_EQ(view->GetFileMemory(), "3.ktg");
    EXPECT_EQ(row(3), (std::vector<QString>{"4", "--------------------", "----/--/--", "--:--:--", ""}));
    EXPECT_EQ(view->SelectFileCheckMemory(), 0) << "an empty slot";
    // The last slot is 59 = 3 * 16 + 11, so the fourth page ends at row 11 with number 60, and row
    // 12 is blank.
    EXPECT_EQ(view->posSet(1000), 59);
    EXPECT_EQ(row(11)[0], "60");
    EXPECT_TRUE(blank_row(12));
}

// A preset as c_core stores it: the settings record's comment, NUL-padded
// to 32 bytes ("NONE" when none was typed), then its binary fields, among
// them a line-end byte. The list shows the comment alone: as text, and as
// pixels of the row's name cell, none of them right of the comment's
// width (a NUL drawn would be a box each).
TEST_F(FileList, APresetStoredWithoutACommentListsAsNoneAlone)
{
    std::string record("NONE", 4);
    record.resize(32, '\0');
    // The explicit length of 8 is needed because the literal contains NULs and would otherwise end
    // at the first one. The line-end byte falls at offset 36, so reading a plain line would bring
    // in 28 padding NULs and four binary bytes after "NONE".
    record += std::string("\x02\x00\x03\x00\x0a\x00\x00\x01", 8) + std::string(64, '\x41');
    FILE *f = fopen("/mnt/pst/PST/0.ktg", "wb");
    ASSERT_TRUE(f);
    fwrite(record.data(), 1, record.size(), f);
    fclose(f);
    open(KIND_PRESET, "COMMENT");
    EXPECT_EQ(row(0)[1], "NONE");
    EXPECT_EQ(view->GetFileComment(), "NONE");

    view->resize(1024, 652);
    QLabel *name = cell("name", 0);
    const QImage img = name->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The background is sampled at the right edge, halfway down, as the chosen row has a highlight
    // colour of its own. This relies on the comment being too short to reach that edge.
    const QRgb back = img.pixel(img.width() - 1, img.height() / 2);
    int right = -1;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (img.pixel(x, y) != back)
                right = std::max(right, x);
    const int text = QFontMetrics(name->font()).horizontalAdvance("NONE");
    EXPECT_GE(right, 0) << "the comment is drawn";
    EXPECT_LE(right, name->contentsRect().left() + name->margin() + text + 2) << "ink right of the comment";
}

// The checks before a store: -1 when the store would overwrite a file.
TEST_F(FileList, ChecksFindTheFileAStoreWouldOverwrite)
{
    make_file("/mnt/ext/log/LOG00.TXT");
    make_file("/mnt/ext/log/LOG01.TXT");
    // Counter 1 proposes LOG01.TXT, which exists, so the check gives -1. Once that file is removed
    // the same check gives 0, with no new init in between.
    open(KIND_LOG, "LOG", 0, 1);
    EXPECT_EQ(view->SelectFileCheck(), -1);
    view->posSet(1);
    ASSERT_EQ(view->GetFileMemory(), "LOG01.TXT");
    view->SelectFileRemove();
    EXPECT_EQ(view->SelectFileCheck(), 0);
    EXPECT_EQ(access("/mnt/ext/log/LOG00.TXT", F_OK), 0) << "only the chosen file goes";

    // CS logs stored with the loudness logs: a loudness CSV alone counts.
    open(KIND_CS, "CS", 0, 3, 1);
    EXPECT_EQ(view->GetName(), "CS03.TXT/CSV");
    EXPECT_EQ(view->textTitle->text(), "External USB DEVICE CS LOG & LOUDNESS FILE LIST");
    EXPECT_FALSE(view->textCs->isHidden());
    EXPECT_EQ(view->SelectFileCheckCsLoud(), 0);
    // Made after the list was opened and found without reopening it, so the check has to look at
    // the folder itself. The name looked for is the proposed one with LO_ in front and the
    // extension CSV.
    make_file("/mnt/ext/log/LO_CS03.CSV");
    EXPECT_EQ(view->SelectFileCheckCsLoud(), -1);

    // VE files: the store writes NAME.ve while the line shows NAME.VE.
    struct Ve {
        const char *present;
        short want;
    };
    for (const Ve &c : {Ve{nullptr, 0}, Ve{"NAME.ve", -1}, Ve{"NAME.VE", -1}, Ve{"OTHER.ve", 0}}) {
        // Each case starts from an empty folder; a NAME.VE left by the third case would turn the
        // result of the OTHER.ve case into -1.
        system("rm -f /mnt/ext/pst/*");
        if (c.present)
            make_file(std::string("/mnt/ext/pst/") + c.present);
        open(KIND_VE, "NAME");
        ASSERT_EQ(view->GetName(), "NAME.VE");
        EXPECT_EQ(view->SelectFileCheckVe(), c.want) << (c.present ? c.present : "none");
    }
}

TEST_F(FileList, AFrameRecallShowsTheStoredFormatAgainstTheInput)
{
    struct Case {
        short current, stored;
        const char *real, *file;
        QColor colour;
    };
    // Equal formats give green and differing ones red. A stored format of 0 gives the link message
    // and no file format, and a current format of 0 empties both lines, including the texts left
    // by the case before. The invalid colour in that last case skips the colour check.
    const Case cases[] = {
        {2, 2, "RECALL OK", "1080I/59.94", QColor(0, 255, 0)},
        {2, 74, "Formats are different.", "3GA 422 10BIT 1080P/60", QColor(255, 0, 0)},
        {2, 0, "Link Formats are different.", "", QColor(255, 50, 0)},
        {0, 5, "", "", QColor()},
    };
    open(KIND_FRAME, "");
    EXPECT_FALSE(view->textRealFormat->isHidden());
    EXPECT_EQ(view->GetName(), "");
    for (const Case &c : cases) {
        view->PutFormatMessage(c.current, c.stored);
        EXPECT_EQ(view->textRealFormat->text(), c.real) << c.current << " " << c.stored;
        EXPECT_EQ(view->textFileFormat->text(), c.file) << c.current << " " << c.stored;
        if (c.colour.isValid()) {
            EXPECT_EQ(view->textRealFormat->palette().color(QPalette::WindowText), c.colour) << c.real;
        }
    }
    open(KIND_LOG);
    const QString before = view->textRealFormat->text();
    // These are the arguments that gave "RECALL OK" above; under the log kind they must leave the
    // text as it was and the label hidden.
    view->PutFormatMessage(2, 2);
    EXPECT_EQ(view->textRealFormat->text(), before) << "not a frame kind";
    EXPECT_TRUE(view->textRealFormat->isHidden());
}

} // namespace
