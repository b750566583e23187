// The caption-check (CS) log page and file on the offscreen main window,
// over fixture records of the caption-check ring.

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_text.h"
#include "file_view.h"
#include "full_medium_save.h"
#include "overlay_fixture.h"
#include "setup_form.h"

namespace {

// Fills the caption-check ring in shared memory with known records and checks how the main window
// draws it as a page and saves it as a text file. Each test sets the ring position with counts(),
// marks some records with triggered(), then compares the page texts or the lines returned by
// saved() with expected strings. A save needs the file list form open, a file name and free USB
// space, which open_list() arranges. The window, the ring and the file clock are shared state, so
// SetUp() prepares them before each test.
const short SDI = 1, AUDIO = 7;
const uint16_t FMT_1080I_5994 = 0xA800;

time_t fixed_clock() { return local_time_at(2024, 3, 5, 14, 2, 9); }

class CsLog : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        show(0, SDI, MODE_PICTURE, 2).pstPicture.mode = 6;
        LogFileClock = fixed_clock;
        last_mem->lstSystem.infoDate = 1;
        // Every slot carries its own index in the time text, so a drawn or saved line shows which
        // slot it came from: "T7" is slot 7.
        for (int r = 0; r < ERROR_LOG_COUNT; r++) {
            T_CS_LOG_DETECT &e = rec(r);
            snprintf(e.time, sizeof(e.time), "T%d", r);
            e.videoFormat = FMT_1080I_5994;
            e.infoTimeCode = 1;
            e.detectCode = 1;
            e.timecodeFlag = 5;
        }
        char name[16];
        // The format name is taken from the window itself, so the expected lines hold whatever
        // text it uses for this format.
        window->SaveFormatCharGet(name, FMT_1080I_5994, 0);
        format = name;
    }
    void TearDown() override
    {
        // The clock is a global hook; left fixed, it would give later tests in this process the
        // fixture's date.
        LogFileClock = [] { return time(nullptr); };
        OverlayTest::TearDown();
    }
    T_CS_LOG_DETECT &rec(int i) { return errTbl->tCsLog[i]; }
    // `next` is the slot after the newest record and `stored` is how many records the ring holds.
    // With 10 and 5000 the newest is slot 9 and the oldest slot 10.
    void counts(uint16_t next, uint16_t stored)
    {
        errTbl->tErrorCount[0].csLog_Count = next;
        errTbl->tErrorCount[0].csLog_Pt = stored;
    }
    // A record of a time-code-triggered check.
    void triggered(int i, int16_t detectCode, int16_t timecodeFlag)
    {
        rec(i).tcDispFlag = 1;
        rec(i).detectCode = detectCode;
        rec(i).timecodeFlag = timecodeFlag;
    }
    // The CS log file list open on the name "CSLOG".
    void open_list()
    {
        tDispQt.fileKind = 17;
        tDispQt.csLogFileName = "CSLOG";
        win(0).pstPicture.csLogAutoInc = 1;  // no number
        comm->usbMemoryFreeU = 1;
        // A second save in the same test reuses the form that is already open.
        if (tDispQt.formNo != FILE_LIST_FORM)
            window->TabMake(FILE_LIST_FORM, 0);
        ASSERT_NE(window->tabFileView, nullptr);
    }
    // The lines of the file after the header.
    std::vector<std::string> saved(const char *path = "/mnt/ext/log/CSLOG.TXT")
    {
        open_list();
        EXPECT_EQ(window->SaveCs_Log(), 0) << window->tabFileView->GetPathAllName().toStdString();
        std::vector<std::string> lines = file_lines(read_file(path));
        EXPECT_FALSE(lines.empty()) << "no header";
        // EXPECT_FALSE does not stop the function, so this guard keeps front() and erase() off an
        // empty vector.
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), "2024/ 3/ 5  14:02:09");
            lines.erase(lines.begin());
        }
        return lines;
    }
    // Builds the expected file line: `n` is the number counted from 1 in the file, `i` the ring
    // slot. line(5000, 9) starts "5000:LTC,T9,1,A,HD,". A null `result` leaves out the last field
    // together with its comma, as for records not marked by triggered().
    std::string line(int n, int i, const char *detect = "CS", const char *result = nullptr)
    {
        char number[8];
        snprintf(number, sizeof(number), "%4d:", n);
        std::string s = number + std::string("LTC,T") + std::to_string(i) + ",1,A,HD," + format + "," + detect;
        if (result)
            s += std::string(",") + result;
        return s;
    }
    std::string format;
};

TEST_F(CsLog, PageListsTheRingNewestFirstInItsColours)
{
    counts(3, 3);
    triggered(2, 2, 4);  // a display in the rear margin
    triggered(1, 1, 2);
    rec(0).infoTimeCode = 3, rec(0).selectMenuArib = 2, rec(0).unit = 2, rec(0).ch = 1;
    const std::vector<std::string> drawn = texts([&] { window->PrintCsLog(0); });
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], "32,36,18:   CS LOG LIST  SAMPLE No.=    3   << NOW LOGGING >>     ");
    EXPECT_EQ(drawn[1], "32,92,16:   3: LTC T2 1,A HD " + format + " T_DSP");
    EXPECT_EQ(drawn[2], "32,120,45:   2: LTC T1 1,A HD " + format + " CS");
    EXPECT_EQ(drawn[3], "32,148,15:   1: DVITC T0 3,B AN " + format + " CS");

    counts(10, 5000);
    win(0).pstPicture.csLog = 1;
    // Scrolled back by 2, the first row is number 5000 - 2 = 4998 in slot 9 - 2 = 7. Eight rows
    // further down the walk passes slot 0 and reaches slot 4999.
    win(0).pstPicture.csLogVar = 2;
    const std::vector<std::string> wrapped = texts([&] { window->PrintCsLog(0); });
    ASSERT_EQ(wrapped.size(), 17u);
    EXPECT_EQ(wrapped[0], "32,36,18:   CS LOG LIST  SAMPLE No.= 5000   << LOGGING STOPPED >> ");
    EXPECT_EQ(wrapped[1].substr(0, 20), "32,92,15:4998: LTC T");
    EXPECT_NE(wrapped[1].find(" T7 "), std::string::npos) << wrapped[1];
    EXPECT_NE(wrapped[9].find(" T4999 "), std::string::npos) << wrapped[9];

    // The scroll offset of 2 is still set here, and an empty ring must draw no rows in spite of
    // it.
    counts(0, 0);
    EXPECT_EQ(texts([&] { window->PrintCsLog(0); }).size(), 1u) << "title only";
}

TEST_F(CsLog, FileClosesEachCheckWithItsResult)
{
    counts(8, 8);
    triggered(0, 1, 0);  // start
    triggered(1, 2, 3);  // front NG
    triggered(2, 1, 1);  // end
    triggered(3, 1, 0);
    triggered(4, 1, 2);  // OK
    triggered(5, 1, 1);
    triggered(6, 1, 1);  // a second end: no result
    triggered(7, 2, 4);  // rear NG, open at the end of the file
    EXPECT_EQ(saved(), (std::vector<std::string>{
                           line(1, 0, "CS", "<OK>"),
                           line(2, 1, "T_DSP", "<Front NG>"),
                           "     <<< RESULT : NG(Front) >>>",
                           line(3, 2, "CS", "<OK>"),
                           line(4, 3, "CS", "<OK>"),
                           line(5, 4, "CS", "<OK>"),
                           "     <<< RESULT : OK >>>",
                           line(6, 5, "CS", "<OK>"),
                           line(7, 6, "CS", "<OK>"),
                           line(8, 7, "T_DSP", "<Rear NG>"),
                       }));
    EXPECT_EQ(read_file("/mnt/ext/log/CSLOG.TXT").substr(0, 22), "2024/ 3/ 5  14:02:09\r\n");

    // The next file starts outside that open check.
    counts(1, 1);
    // An end record comes first on purpose: if the open check from the previous save were carried
    // over, a RESULT line would appear ahead of it.
    triggered(0, 1, 1);
    EXPECT_EQ(saved(), (std::vector<std::string>{line(1, 0, "CS", "<OK>")}));

    struct Result {
        uint16_t bits;
        const char *text;
    };
    // Bit 0x10 alone reads Rear, so the 0x08 in 0x18 is Front; no bits at all means OK.
    for (const Result &r : {Result{0x18, "     <<< RESULT : NG(Front,Rear) >>>\r\n"},
                            Result{0x10, "     <<< RESULT : NG(Rear) >>>\r\n"}, Result{0, "     <<< RESULT : OK >>>\r\n"}})
        EXPECT_EQ(MainWindow::SaveCsLogMake1LineResult(r.bits), r.text);
}

TEST_F(CsLog, FileWalksTheWrappedRingOldestFirst)
{
    // Slot 10 is number 1, slot 4999 is number 4990, and the walk then wraps to slot 0 as number
    // 4991 and ends at slot 9.
    counts(10, 5000);
    const std::vector<std::string> lines = saved();
    ASSERT_EQ(lines.size(), 5000u);
    EXPECT_EQ(lines.front(), line(1, 10));
    EXPECT_EQ(lines.back(), line(5000, 9));
    counts(0, 0);
    // saved() checks and removes the header, so an empty result still proves that one was written.
    EXPECT_TRUE(saved().empty()) << "header only";
}

TEST_F(CsLog, FileNameWithTheLoudnessLog)
{
    counts(1, 1);
    // With these settings the saved file gains the prefix "CS_", although csLogFileName remains
    // "CSLOG".
    last_mem->lstBoadId.idSlot[1] = AUDIO;
    last_mem->lstConfigInput[0].pstPicConfig.picCsTrigger = 1;
    last_mem->lstConfigInput[0].pstSdiConfig.infoTimeCode = 1;
    EXPECT_EQ(saved("/mnt/ext/log/CS_CSLOG.TXT"), (std::vector<std::string>{line(1, 0)}));
}

// A full USB memory cuts the CS log short: the save fails, the page says so
// and the file that was there stays whole.
TEST_F(CsLog, AFullMemoryFailsTheSaveAndKeepsTheFile)
{
    counts(1, 200);
    open_list();
    full_medium::expect_full_medium_fails_the_save(*window, [&] { return window->SaveCs_Log(); },
                                                   "/mnt/ext/log/CSLOG.TXT", 255);
}

TEST_F(CsLog, UnwritableFilesReturn255)
{
    counts(1, 1);
    // The causes of failure are cleared one at a time, so each 255 below belongs to the condition
    // named in its message.
    comm->usbMemoryFreeU = 0, comm->usbMemoryFreeL = 10;
    EXPECT_EQ(window->SaveCs_Log(), 255) << "no room";
    comm->usbMemoryFreeU = 1;
    EXPECT_EQ(window->SaveCs_Log(), 255) << "no file list open";
    tDispQt.fileKind = 17;
    tDispQt.csLogFileName = "../CSLOG";
    win(0).pstPicture.csLogAutoInc = 1;
    window->TabMake(FILE_LIST_FORM, 0);
    EXPECT_EQ(window->SaveCs_Log(), 255) << "not a plain name";
    // From the log folder, "../CSLOG" would land here, one level up.
    EXPECT_NE(access("/mnt/ext/CSLOG.TXT", F_OK), 0);
    mkdir("/mnt/ext/log", 0755);
    std::ofstream("/tmp/victim") << "keep";
    ASSERT_EQ(symlink("/tmp/victim", "/mnt/ext/log/CSLOG.TXT"), 0);
    open_list();
    window->FileList(0);
    EXPECT_EQ(window->SaveCs_Log(), 255) << "a link";
    // Writing through the link would have replaced this text, so the return value alone is not
    // enough.
    EXPECT_EQ(read_file("/tmp/victim"), "keep");
}

} // namespace
