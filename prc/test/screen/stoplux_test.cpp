// The STOPLUX user tables: the table file reader, the loader with its
// gamma pop-up and window tables, copying a table from the USB memory and
// deleting one, on the offscreen main window; and the child commands they
// run.

#include <QTest>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "QD_Stoplux.h"
#include "fake_core.h"
#include "file_view.h"
#include "screen_fixture.h"
#include "shell_command.h"
#include "test_wait.h"

namespace {

// A table file: the header, `comments` comment lines, data lines from
// `first` to `last` (value 3i + 1), leaving out index `skip`.
std::string table_text(const std::string &header = "NAME:ABCDE\r\nTYPE:7\r\n", int comments = 0, int first = 0,
                       int last = 4095, int skip = -1)
{
    std::string s = header;
    for (int i = 0; i < comments; i++)
        s += "# comment\r\n";
    for (int i = first; i <= last; i++)
        if (i != skip)
            s += std::to_string(i) + "\t " + std::to_string(3 * i + 1) + "\r\n";
    return s;
}

struct FileCase {
    const char *name;
    std::string text;
    bool complete;
    const char *tableName;
};

void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

class StopluxFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(StopluxFile, ReadsOnlyACompleteTable)
{
    const FileCase &c = GetParam();
    std::istringstream in(c.text);
    auto table = std::make_unique<SlxTable>();
    EXPECT_EQ(slx_parse(in, *table), c.complete);
    if (c.complete) {
        EXPECT_EQ(table->name, c.tableName);
        EXPECT_EQ(table->type, 7u);
        EXPECT_EQ(table->entry[0], 1);
        EXPECT_EQ(table->entry[4095], 3 * 4095 + 1);
    }
}

// Header (2 lines) + comments + 4096 data lines: index 4095 on line 5000
// with 902 comment lines.
INSTANTIATE_TEST_SUITE_P(
    Files, StopluxFile,
    ::testing::Values(
        FileCase{"Complete", table_text(), true, "ABCDE\r\n"},
        FileCase{"TypeBeforeNameAndCommentsInTheData",
                 "# a table\nTYPE:7\r\n" + table_text("NAME:ABCDE\r\n# data follow\r\n"), true, "ABCDE\r\n"},
        FileCase{"LongNameShowsEight", table_text("NAME:ABCDEFGHIJKL\r\nTYPE:7\r\n"), true, "ABCDEFGH\r\n"},
        FileCase{"ShortNameAsIs", table_text("NAME:A\r\nTYPE:7\r\n"), true, "A\r\n"},
        FileCase{"EmptyName", table_text("NAME:\r\nTYPE:7\r\n"), true, "\r\n"},
        FileCase{"LinesBeforeIndexZeroIgnored", table_text("NAME:ABCDE\r\nTYPE:7\r\n7\t1\r\n8\t1\r\nno tab\r\n"),
                 true, "ABCDE\r\n"},
        FileCase{"LastIndexOnLine5000", table_text("NAME:ABCDE\r\nTYPE:7\r\n", 902), true, "ABCDE\r\n"},
        FileCase{"LastIndexOnLine5001", table_text("NAME:ABCDE\r\nTYPE:7\r\n", 903), false, ""},
        FileCase{"DataFromIndexOne", table_text("NAME:ABCDE\r\nTYPE:7\r\n", 0, 1), false, ""},
        FileCase{"GapInTheIndexes", table_text("NAME:ABCDE\r\nTYPE:7\r\n", 0, 0, 4095, 100), false, ""},
        FileCase{"EndsBeforeTheLastIndex", table_text("NAME:ABCDE\r\nTYPE:7\r\n", 0, 0, 4094), false, ""},
        FileCase{"NoType", table_text("NAME:ABCDE\r\n"), false, ""},
        FileCase{"Empty", "", false, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A line longer than 256 characters is read in parts, each counting as a
// line: a 255-character comment then a tail of TAB and digits.
TEST(StopluxFileLines, ALongLineIsReadInParts)
{
    std::string header = "NAME:ABCDE\r\nTYPE:7\r\n";
    std::string text = header + "0\t1\r\n" + "#" + std::string(254, 'x') + "1\t5\r\n";
    for (int i = 2; i <= 4095; i++)
        text += std::to_string(i) + "\t1\r\n";
    std::istringstream in(text);
    auto table = std::make_unique<SlxTable>();
    ASSERT_TRUE(slx_parse(in, *table));
    EXPECT_EQ(table->entry[1], 5);
}

TEST(BareFileNames, OnlyNamesOfTheFolderItself)
{
    for (const char *ok : {"table.slx", "my table.slx", "a-b_c.slx"})
        EXPECT_TRUE(is_bare_file_name(ok)) << ok;
    for (const char *bad : {"", "../table.slx", "sub/table.slx", "/etc/passwd", ".hidden.slx", "-rf", "x..slx"})
        EXPECT_FALSE(is_bare_file_name(bad)) << bad;
}

void write_file(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

class Stoplux : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&image, 0, sizeof(image));
        core.reset(new FakeCore(answer_from(image)));
        for (int n = 0; n < SLOG_TABLES; n++)
            remove(("/mnt/pst/" + std::to_string(n) + ".slx").c_str());
        tDispQt.logFileName = "LOG";
        tDispQt.currentFileName = &tDispQt.logFileName;
        make_window();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        core.reset();
        setenv("PATH", path.c_str(), 1);
    }
    void load_all()
    {
        for (short n = 0; n < SLOG_TABLES; n++)
            window->LoadS_logGet(&tSlog, n);
    }
    void set_gamma(std::initializer_list<short> g)
    {
        short w = 0;
        for (short v : g)
            last_mem_area.lstPresetData[w++].pstPicture.slSelGamma = v;
    }
    // Runs `op` with a completion and waits on the event loop for it.
    bool run(void (MainWindow::*op)(std::function<void()>))
    {
        bool done = false;
        (window.get()->*op)([&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, test_wait::scaled_ms(60000));
    }
    std::vector<int16_t> windows() const { return {tSlog.tableOfWindow, tSlog.tableOfWindow + 4}; }
    LAST_MEMORY_ST image;
    std::unique_ptr<FakeCore> core;
    const std::string path = getenv("PATH");
};

// Tables 0 and 2 load; the pop-up lists them in order with blanks for
// the line end, the windows' gamma choices name their tables, and a load
// brings the active window's choice past the loaded tables back to the last.
TEST_F(Stoplux, LoadedTablesMakeThePopUpAndTheWindowTables)
{
    write_file("/mnt/pst/0.slx", table_text("NAME:FIRST\r\nTYPE:7\r\n"));
    write_file("/mnt/pst/2.slx", table_text("NAME:LONGNAMEXYZ\r\nTYPE:7\r\n"));
    write_file("/mnt/pst/3.slx", table_text("NAME:BROKEN\r\nTYPE:7\r\n", 0, 0, 4000));
    set_gamma({4, 5, 6, 2});
    load_all();

    EXPECT_EQ(std::vector<int16_t>(tSlog.loaded, tSlog.loaded + 5), (std::vector<int16_t>{1, 0, 1, 0, 0}));
    EXPECT_EQ(tSlog.name[0], "FIRST\r\n");
    EXPECT_EQ(tSlog.name[2], "LONGNAME\r\n");
    EXPECT_EQ(tSlog.name[3], " ---     ");
    EXPECT_STREQ(pictureGammaName[2], " LONGNAME\r\n");
    EXPECT_STREQ(pictureGammaPopName[0], " FIRST    ");
    EXPECT_STREQ(pictureGammaPopName[1], " LONGNAME ");
    EXPECT_STREQ(pictureGammaPopName[2], "");
    EXPECT_EQ(tSlog.entry[2][4095], 3 * 4095 + 1);
    EXPECT_EQ(windows(), (std::vector<int16_t>{0, 2, SLOG_PAST_TABLES, -1}));
    tPictureD.slSelGamma = 8;
    EXPECT_EQ(window->LoadS_logGet(&tSlog, 2), 1);
    EXPECT_EQ(tPictureD.slSelGamma, 5);
    EXPECT_EQ(window->LoadS_logGet(&tSlog, 5), 0);
    EXPECT_EQ(window->LoadS_logGet(&tSlog, -1), 0);
}

// Deleting table 0 removes its file and moves table 2 up in the pop-up; the
// window that chose the second loaded table now points past them.
TEST_F(Stoplux, DeletingATableMovesTheLaterOnesUp)
{
    write_file("/mnt/pst/0.slx", table_text("NAME:FIRST\r\nTYPE:7\r\n"));
    write_file("/mnt/pst/2.slx", table_text("NAME:SECOND\r\nTYPE:7\r\n"));
    set_gamma({4, 5, 0, 0});
    load_all();
    tSystemD.slParmNumber = 0;
    ASSERT_TRUE(run(&MainWindow::delS_logTable));
    EXPECT_FALSE(exists("/mnt/pst/0.slx"));
    EXPECT_EQ(tSlog.loaded[0], 0);
    EXPECT_STREQ(pictureGammaPopName[0], " SECOND   ");
    EXPECT_EQ(windows(), (std::vector<int16_t>{2, SLOG_PAST_TABLES, -1, -1}));

    // A table without a file: nothing to do.
    ASSERT_TRUE(run(&MainWindow::delS_logTable));
    EXPECT_EQ(tSlog.loaded[2], 1);
}

// The file chosen in the list (a name with a blank) is copied into table 1
// and loaded, its name in the GAMMA TABLE rows; a copy that fails shows in
// the message line and leaves table 1 as it was.
TEST_F(Stoplux, CopiedTableLoadsOnlyAfterItsCopy)
{
    write_file("/mnt/ext/b.slx", table_text("NAME:OTHER\r\nTYPE:7\r\n"));
    write_file("/mnt/ext/my table.slx", table_text("NAME:USB TABLE\r\nTYPE:7\r\n"));
    tDispQt.fileKind = 8;
    window->TabMake(10, -1);
    ASSERT_NE(window->tabFileView, nullptr);
    window->tabFileView->posSet(1);
    tSystemD.slParmNumber = 1;
    ASSERT_TRUE(run(&MainWindow::LoadFileSlux));
    EXPECT_TRUE(exists("/mnt/pst/1.slx"));
    EXPECT_EQ(tSlog.loaded[1], 1);
    EXPECT_EQ(tSlog.name[1], "USB TABL\r\n");
    EXPECT_EQ(window->tabFileView->GammaRow(1), "USB TABL\r\n");
    EXPECT_EQ(window->tabFileView->GammaRow(0), " ---     ");
    EXPECT_EQ(window->tabFileView->GammaSelected(), 1);
    EXPECT_EQ(window->tabFileView->Message(), "");

    window->tabFileView->posSet(0);
    remove("/mnt/ext/b.slx");  // gone after the list was made
    ASSERT_TRUE(run(&MainWindow::LoadFileSlux));
    EXPECT_EQ(window->tabFileView->Message(), "Table copy failed.");
    EXPECT_EQ(tSlog.name[1], "USB TABL\r\n");
    EXPECT_EQ(tSlog.loaded[1], 1);
}

// A child still running when its command object goes finishes its work:
// a copy from a pipe completes once the pipe is written.
TEST_F(Stoplux, AChildOutlivesItsCommand)
{
    const std::string fifo = "/tmp/stoplux.fifo", copy = "/tmp/stoplux.copy";
    remove(fifo.c_str());
    remove(copy.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        SHELL_COMMAND cmd;
        cmd.DiskCopy(QString::fromStdString(fifo), QString::fromStdString(copy));
        QTest::qWait(200);  // cp waits for the pipe's writer
        EXPECT_FALSE(cmd.Finished());
        EXPECT_EQ(cmd.ExitStatus(), -1);
    }
    // The pipe opens for writing only while cp still reads it.
    int fd = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }, test_wait::scaled_ms(60000)))
        << "cp was stopped with its command";
    ASSERT_EQ(write(fd, "table data", 10), 10);
    close(fd);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::ifstream in(copy);
            std::string s;
            std::getline(in, s);
            return s == "table data";
        },
        test_wait::scaled_ms(60000)));
}

std::vector<std::string> debug_lines;
void keep_debug(QtMsgType, const QMessageLogContext &, const QString &text)
{
    debug_lines.push_back(text.toStdString());
}

// The exit status reaches the caller; only a command that cannot start
// writes its line.
TEST_F(Stoplux, ExitStatusAndStartFailures)
{
    debug_lines.clear();
    QtMessageHandler before = qInstallMessageHandler(keep_debug);
    SHELL_COMMAND cmd;
    cmd.DiskDelete("/tmp/no such file");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cmd.Finished(); }, test_wait::scaled_ms(60000)));
    EXPECT_GT(cmd.ExitStatus(), 0);
    write_file("/tmp/present", "x");
    cmd.DiskDelete("/tmp/present");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cmd.Finished(); }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(cmd.ExitStatus(), 0);
    EXPECT_FALSE(exists("/tmp/present"));
    EXPECT_TRUE(debug_lines.empty());

    setenv("PATH", "/nonexistent", 1);
    cmd.DiskCopy("/tmp/a", "/tmp/b");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cmd.Finished() && !debug_lines.empty(); }, test_wait::scaled_ms(60000)));
    EXPECT_EQ(cmd.ExitStatus(), -1);
    cmd.DiskSync();
    QTest::qWait(100);
    qInstallMessageHandler(before);
    EXPECT_EQ(debug_lines, (std::vector<std::string>{"ERROR CP"}));
}

} // namespace
