// The memory page, the preset store and recall, and the option-key files,
// on the offscreen main window against a fake c_core that records what is
// sent and sets the preset hand-over flag as c_core does.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "file_text.h"
#include "full_medium_save.h"
#include "shell_command.h"
#include "store_page_fixture.h"
#include "ve_file.h"

namespace {

std::string label(const TOP &key)
{
    std::string s = key.line1 ? key.line1 : "";
    if (key.line2 && key.line2[0])
        s += std::string(" ") + key.line2;
    return s;
}

std::vector<std::string> labels(TOP *page)
{
    std::vector<std::string> out;
    for (int k = 0; k < 6; k++)
        out.push_back(label(page[k]));
    return out;
}

class MemoryPage : public ModePageTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // c_core's side of the hand-over: a store or recall sets pstDone
        // unless the test holds it back.
        Start([this](const GUI_MSG_ST &r) {
            if (!r.getf && (r.action == 110 || r.action == 114) && answerDone)
                comm->pstDone = 1;
        });
        mkdir("/mnt/pst", 0755);
        mkdir("/mnt/pst/PST", 0755);
        mkdir("/mnt/ext", 0755);
        mkdir("/mnt/ext/pst", 0755);
    }

    std::atomic<bool> answerDone{true};
};

// STORE on an empty preset row stores at once: the comment ("NONE" when
// none was typed) as 104, the row's file "3.ktg" as 103, then 110, and the
// wait ends on c_core's flag. STORE on a stored row opens OVER WR and runs
// nothing.
TEST_F(MemoryPage, StoreOnEmptyRowStoresAndOnStoredRowAsks)
{
    remove("/mnt/pst/PST/3.ktg");
    tDispQt.commentText.clear();
    set_mode(9);
    open_list(5, 3);
    realDisp = memoryTopMenu;
    window->MenuDisp(1, 0);
    settle();
    EXPECT_EQ(realDisp, memoryTopMenu);
    EXPECT_EQ(only(sent(), {103, 104, 110}), (std::vector<Set>{{104, 0, 0}, {103, 0, 0}, {110, 0, 0}}));
    EXPECT_STREQ(comm->pstComment, "NONE");
    EXPECT_STREQ(comm->pstName, "3.ktg");

    std::ofstream("/mnt/pst/PST/3.ktg") << "STORED\n";
    window->menuTaskLog.clear();
    window->MenuDisp(1, 0);
    settle();
    EXPECT_EQ(realDisp, memoryWrMenu);
    for (const T_MENU2TASK &r : window->menuTaskLog)
        ADD_FAILURE() << "task " << int(r.task) << " item " << int(r.tag) << " kind " << int(r.kind);
    EXPECT_TRUE(only(sent(), {103, 104, 110}).empty());
    remove("/mnt/pst/PST/3.ktg");
}

// MEMORY opens the page and its list; a mode key the window's unit cannot
// show (STATUS on an audio unit's window) closes the list and leaves the
// page. STORE then stores nothing without a chosen row: the list comes
// back and its line says so; STORE on the list's row stores.
TEST_F(MemoryPage, AStoreAfterAModeKeyTheUnitLacksStoresOrSaysWhy)
{
    remove("/mnt/pst/PST/0.ktg");
    last_mem_area.lstBoadId.idSlot[0] = last_mem_area.lstRealBoadId.idSlot[0] = 7;  // a digital-audio unit
    set_mode(3);
    last_mem_area.lstPanel.displayFullSize = 1;
    window->key_command('G');
    settle();
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM);
    last_mem_area.lstPanel.displayFullSize = 1;  // the key acts, not only restores the layout
    window->key_command('S');
    settle();
    ASSERT_EQ(window->GetDispMode(0, -1), 9) << "the page stays";
    ASSERT_FALSE(window->GetTabStatus()) << "the list is closed";
    sent();
    ASSERT_EQ(realDisp, memoryTopMenu);
    window->MenuDisp(1, 0);  // STORE
    settle();
    EXPECT_TRUE(only(sent(), {103, 104, 110}).empty()) << "no row chosen, nothing stored";
    ASSERT_EQ(tDispQt.formNo, FILE_LIST_FORM) << "the list is back";
    EXPECT_EQ(window->tabFileView->Message(), "No file chosen: choose one, then press again.");
    window->MenuDisp(1, 0);
    settle();
    EXPECT_EQ(only(sent(), {103, 110}), (std::vector<Set>{{103, 0, 0}, {110, 0, 0}}));
    EXPECT_STREQ(comm->pstName, "0.ktg");
    remove("/mnt/pst/PST/0.ktg");
}

// The recall key "NO.  4" recalls preset 3: 103 with "3.ktg", then 114;
// the mirror is read again and the window ends in recall mode. A preset
// without its file is not recalled.
TEST_F(MemoryPage, RecallKeyRecallsItsPreset)
{
    std::ofstream("/mnt/pst/PST/3.ktg") << "PRESET 3\n";
    remove("/mnt/pst/PST/4.ktg");
    comm->frmErrorCaptureForGui[2] = 1;
    tDispQt.recallNumber = 0;
    set_mode(9);
    window->SetDispMode(10, -1, 1);
    realDisp = recallTopMenu;
    window->RecallNumberSet();
    ASSERT_EQ(label(recallTopMenu[3]), "NO.  4");
    window->MenuDisp(3, 0);
    settle();
    EXPECT_EQ(only(sent(), {103, 114}), (std::vector<Set>{{103, 0, 0}, {114, 0, 0}}));
    EXPECT_STREQ(comm->pstName, "3.ktg");
    EXPECT_EQ(comm->frmErrorCaptureForGui[2], 0);
    EXPECT_EQ(window->GetDispMode(0, -1), 10);
    EXPECT_EQ(tDispQt.fileKind, 5);

    window->RecallRead(4);
    settle();
    EXPECT_TRUE(only(sent(), {103, 114}).empty());
    remove("/mnt/pst/PST/3.ktg");
}

// A store whose flag c_core never sets ends after its bound with a message
// and gives the page back (the file operation's end runs).
TEST_F(MemoryPage, StoreWaitIsBounded)
{
    answerDone = false;
    key_wait_time_percent = 1;
    remove("/mnt/pst/PST/2.ktg");
    open_list(5, 2);
    ::testing::internal::CaptureStdout();
    T_MENU2TASK r = {};
    r.task = 7, r.tag = 9, r.kind = 1;
    window->exe_MemoryTsk(r);
    settle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GUI: preset store not finished within 30 s"), std::string::npos) << out;
    EXPECT_EQ(window->keyWaits, 0);
}

// Both ALL COPY keys follow the USB memory; SELECT MENU shows only with the
// End-key toggle on and an SDI unit in the active window.
TEST_F(MemoryPage, CopyAndSelectKeysFollowUsbMemoryAndTheEndToggle)
{
    struct Case {
        int16_t usb, toggle, unit;
        short copyHidden, selectHidden;
    };
    for (const Case &c : {Case{1, 1, 1, 1, 0}, Case{0, 1, 1, 0, 0}, Case{0, 0, 1, 0, 1}, Case{0, 1, 3, 0, 1}}) {
        last_mem_area.lstSystem.usbMemory = c.usb;
        tDispQt.menuVariant = c.toggle;
        unit(0, c.unit);
        window->TagMemoryDispExec(0, nullptr);
        EXPECT_EQ(*memoryTopMenu[4].flag->state, c.copyHidden) << c.usb;
        EXPECT_EQ(*memoryTopMenu[5].flag->state, c.copyHidden) << c.usb;
        EXPECT_EQ(*memoryTopMenu[6].flag->state, c.selectHidden) << c.toggle << " " << c.unit;
    }
    tDispQt.menuVariant = 0;
}

// --- option-key files --------------------------------------------------------------

// Saving writes 42 signed decimals with CR LF; loading the file into empty
// option keys restores the six keys of each menu, and a second save writes
// the same lines.
TEST_F(MemoryPage, OptionKeyFileSavesAndRestoresTheKeys)
{
    window->MenuOptionEmpty(0);
    window->MenuOptionEmpty(1);
    memset(tDispQt.optionMenuCopy, 0, sizeof(tDispQt.optionMenuCopy));
    const short wave[6][2] = {{0, 0}, {0, 2}, {1, 0}, {2, 4}, {3, 2}, {0, 6}};
    const short vector[6][2] = {{0, 0}, {0, 1}, {1, 2}, {1, 4}, {2, 4}, {2, 5}};
    for (short i = 0; i < 6; i++) {
        window->optionPageIndex = wave[i][0], window->optionColumn = wave[i][1];
        window->MenuOptionCopy(i, initWaveTopTableData[wave[i][0]][wave[i][1]], 0);
        window->optionPageIndex = vector[i][0], window->optionColumn = vector[i][1];
        window->MenuOptionCopy(i, initVectorTopTableData[vector[i][0]][vector[i][1]], 1);
    }
    tDispQt.optionMenuCopy[5][6] = -3;  // the seventh word travels but is not applied
    const auto waveLabels = labels(waveTopMenu), vectorLabels = labels(vectorTopMenu);
    ASSERT_EQ(waveLabels[2], "SWEEP");

    tDispQt.veFileName = "NAME";
    tDispQt.currentFileName = &tDispQt.veFileName;
    remove("/mnt/ext/pst/NAME.ve");
    window->SaveFileVe();
    const std::string first = read_file("/mnt/ext/pst/NAME.ve");
    std::string expected;
    for (auto &row : tDispQt.optionMenuCopy)
        for (int16_t v : row)
            expected += std::to_string(v) + "\r\n";
    EXPECT_EQ(first, expected);
    EXPECT_NE(first.find("\r\n-3\r\n"), std::string::npos);

    window->MenuOptionEmpty(0);
    window->MenuOptionEmpty(1);
    memset(tDispQt.optionMenuCopy, 0, sizeof(tDispQt.optionMenuCopy));
    ASSERT_EQ(labels(waveTopMenu)[0], "");
    open_list(7, 0);
    ASSERT_EQ(window->tabFileView->GetFileMemory().toStdString(), "NAME.ve");
    window->LoadFileVe();
    EXPECT_EQ(labels(waveTopMenu), waveLabels);
    EXPECT_EQ(labels(vectorTopMenu), vectorLabels);

    window->SaveFileVe();
    EXPECT_EQ(read_file("/mnt/ext/pst/NAME.ve"), first);
    // On a full medium the file that was there stays whole, and a message
    // says so (the store itself answers nothing).
    full_medium::expect_full_medium_fails_the_save(*window, [&] { return window->SaveFileVe(), 0; },
                                                   "/mnt/ext/pst/NAME.ve", 0);
    remove("/mnt/ext/pst/NAME.ve");
}

// A flagged slot whose page lies outside its menu's list (-1, or 4 of the
// four waveform pages, 3 of the three vector pages) or whose key is 7
// applies nothing; the slots beside it still do.
TEST_F(MemoryPage, OptionKeyFileSkipsSlotsOutsideTheLists)
{
    struct Case {
        int menu;
        int16_t page, key;
    };
    for (const Case &c : {Case{0, -1, 0}, Case{0, 4, 0}, Case{0, 0, 7}, Case{1, 3, 0}, Case{1, 0, -1}}) {
        window->MenuOptionEmpty(0);
        window->MenuOptionEmpty(1);
        VeTable t = {};
        const int row = c.menu * 3;
        t[row][0] = 1, t[row + 1][0] = c.page, t[row + 2][0] = c.key;
        t[row][1] = 1, t[row + 1][1] = 0, t[row + 2][1] = 1;
        std::ofstream f("/mnt/ext/pst/BAD.ve", std::ios::binary);
        ve_write(f, t);
        f.close();
        open_list(7, 0);
        ASSERT_EQ(window->tabFileView->GetFileMemory().toStdString(), "BAD.ve");
        window->LoadFileVe();
        TOP *page = c.menu == 0 ? waveTopMenu : vectorTopMenu;
        EXPECT_EQ(label(page[0]), "") << c.menu << " " << c.page << " " << c.key;
        EXPECT_EQ(label(page[1]), label((c.menu == 0 ? initWaveTopTableData : initVectorTopTableData)[0][1]));
    }
    remove("/mnt/ext/pst/BAD.ve");
}

// A typed name reaches the USB memory only as a bare file name.
TEST_F(MemoryPage, OptionKeyFileNameMustBeBare)
{
    for (const char *bad : {"../pst/x", "a b", "-x", ".hidden", "sub/x", "x;rm", ""}) {
        tDispQt.veFileName = bad;
        tDispQt.currentFileName = &tDispQt.veFileName;
        ::testing::internal::CaptureStdout();
        window->SaveFileVe();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("GUI: option-key file name refused"), std::string::npos) << bad;
    }
    EXPECT_FALSE(is_store_file_name(QString(STORE_NAME_MAX + 1, 'a')));
    EXPECT_TRUE(is_store_file_name("My_Keys-2.v1"));
}

// The reader takes 42 numbers across any white space and stops at the
// first word that is no 16-bit decimal, keeping the rest of the table.
TEST(VeFile, ParseStopsAtTheFirstWordThatIsNoNumber)
{
    struct Case {
        const char *text;
        int count;
        int16_t first, last;  // words 0 and 41 afterwards (table filled with 9)
    };
    const Case cases[] = {
        {"1\r\n-2\n 3\t4", 4, 1, 9},
        {"x 1", 0, 9, 9},
        {"32767 -32768 32768", 2, 32767, 9},
        {"5 1e3 6", 1, 5, 9},
        {"", 0, 9, 9},
        {"123456789012 1", 0, 9, 9},
    };
    for (const Case &c : cases) {
        VeTable t;
        for (auto &row : t)
            std::fill(std::begin(row), std::end(row), 9);
        std::istringstream in(c.text);
        EXPECT_EQ(ve_parse(in, t), c.count) << c.text;
        EXPECT_EQ(t[0][0], c.first) << c.text;
        EXPECT_EQ(t[5][6], c.last) << c.text;
    }
    std::string all;
    for (int i = 0; i < 43; i++)
        all += std::to_string(i - 20) + " ";
    VeTable t = {};
    std::istringstream in(all);
    EXPECT_EQ(ve_parse(in, t), 42);
    EXPECT_EQ(t[5][6], 21);
}

} // namespace
