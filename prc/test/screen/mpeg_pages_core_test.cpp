// The MPEG status pages and the PID-select canvas of the main window (in
// this test process) against the real c_core on a simulated MPEG unit: on
// the two-programme stream the decode tree c_core builds reaches the
// canvas, a programme picked there with the knob and the PMT PID item is
// decoded, and the PAT dump shows the PAT as libdvbpsi reads it; on a
// broadcast TS the ISDB-T page shows the packet counts of its IIP; the
// error setup completed on the PID form reaches the unit's registers.

#include <gtest/gtest.h>


#include <QApplication>
#include <QCheckBox>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "QD_TaskMpegSub.h"
#include "disp_qt.h"
#include "dvbpsi_pat.h"
#include "isdb_bts.h"
#include "last_mem.h"
#include "live_window.h"
#include "menu_layer.h"
#include "mpeg_pid.h"
#include "process_support.h"
#include "test_wait.h"
#include "two_programme_ts.h"
#include "win_main.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const short S = 1;
enum { MODE_SYSTEM = 8, KNOB_PID_TREE = 13, ITEM_PMT_PID = 2 };

class MpegPagesCore : public LiveWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mpeg_sections::make_two_programme_ts(state_dir(), stream, ts));
        start("mpeg_pages.scn", "slot 1 mpeg\nslot 0 sdi\n", 1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(last_mem->lstBoadId.idSlot[S] & 0x3F, 6) << "no MPEG unit";
        ASSERT_NE(pMpegData, nullptr);
        ASSERT_EQ(sim_control("mpeg 1 ts " + ts), "ok");
    }
    void TearDown() override
    {
        pMpegData = nullptr;
        LiveWindowTest::TearDown();
    }
    const ST_MPEG_CONTROL &ctl() const { return pMpegData->control[S]; }
    // The canvas redrawn from the segment, as the refresh does in the mode,
    // until `shown` holds.
    bool canvas_until(const std::function<bool()> &shown)
    {
        MPEG_PID *form = window->MpegPidForm();
        return test_wait::until(
            [&] {
                window->MpegDispPidSelectTree(S, &form->canvas);
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                return shown();
            },
            90s);
    }

    // Window 0 alone on the MPEG slot's status page `mode`, drawn afresh.
    void print(short mode)
    {
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPresetData[0].pstDisplay.inputNo = S;
        last_mem->lstPresetData[0].pstDisplay.mode = 4;
        last_mem->lstPresetData[0].pstMpegStatus.statusMode = mode;
        window->textLog.clear();
        window->PrintStatusMpeg(0);
    }
    std::string text_at(short x, short y) const { return drawn_text(*window, x, y); }

    mpeg_sections::Bytes stream;
    std::string ts;
};

// Semi-automatic search decodes programme 1 first (H.264: video missing);
// programme 2, picked on the canvas, decodes whole.
TEST_F(MpegPagesCore, ProgrammeTwoPickedOnTheCanvasIsDecoded)
{
    window->EnterMpegPidSelectMode(S);
    window->TabMake(27, S);
    ASSERT_TRUE(window->IsMpegPidSelectMode());
    ASSERT_TRUE(canvas_until([&] {
        return ctl().decodeStatus == T_MPEG_DECODE_SEQ::EXIT_VIDEO_MISSING && ctl().nodeDecPMT.pid == 0x1000 &&
               decTree[S].tree.line_count >= 4;
    })) << (int)ctl().decodeStatus << "\n" << chain->core->output();

    // The knob walks the cursor down the tree to programme 2's row.
    tEtc = KNOB_PID_TREE;
    ASSERT_TRUE(canvas_until([&] {
        if (decTree[S].cursorNode().name == NODE_PMT && decTree[S].cursorNode().pid == 0x1001)
            return true;
        window->func_nob_set(MODE_SYSTEM, 1);
        return false;
    }));
    window->TagMpegExec(ITEM_PMT_PID, nullptr);
    EXPECT_EQ(ctl().nodeDecPMT.pid, 0x1001);
    EXPECT_TRUE(canvas_until([&] {
        return ctl().decodeStatus == T_MPEG_DECODE_SEQ::NORMAL_EXIT && ctl().nodeDecVideo.pid == 0x102 &&
               ctl().nodeDecAudio.pid == 0x103;
    })) << (int)ctl().decodeStatus << " PMT " << std::hex << ctl().nodeDecPMT.pid << "\n"
        << chain->core->output();
    EXPECT_EQ(ctl().nodeDecPMT.pid, 0x1001);
    EXPECT_FALSE(chain->core->has_line("ERR[")) << chain->core->output();
}

// COMPLETE on the error setup reaches the unit: c_core writes every section
// period check 512..522 (PAT off, CAT cycle 1.5 s, NIT fixed) to the board, and closing the form
// afterwards keeps the applied settings in the mirror.
TEST_F(MpegPagesCore, CompletedErrorSetupReachesTheUnitAndOutlivesTheForm)
{
    enum { ITEM_ERROR_SETUP = 5, ITEM_COMPLETE = 8, ITEM_UP = 7 };
    window->EnterMpegPidSelectMode(S);
    window->TabMake(27, S);
    MPEG_PID *form = window->MpegPidForm();
    ASSERT_NE(form, nullptr);
    window->TagMpegExec(ITEM_ERROR_SETUP, nullptr);
    form->patErrorOff->click();
    form->SlotSetCatCycle(150);
    window->TagMpegExec(ITEM_COMPLETE, nullptr);
    const T_MPEG_CONFIG &mirror = last_mem->lstConfigInput[S].pstMpegConfig;
    ASSERT_EQ(mirror.patError, 1);
    // A period register holds the range, and 0x2000 while the check is off.
    auto reg = [](uint32_t offset, int value) {
        char b[16];
        snprintf(b, sizeof b, "ok 0x%04X", value);
        return std::make_pair(offset, std::string(b));
    };
    const uint32_t slotWindow = 0x8C0000;
    const std::pair<uint32_t, std::string> want[] = {
        reg(512, 0x2000 + mirror.patErrorCycle),
        reg(514, (mirror.pmtError ? 0x2000 : 0) + mirror.pmtErrorCycle),
        reg(516, (mirror.pcrError ? 0x2000 : 0) + mirror.pcrErrorCycle),
        reg(518, 1000),  // NIT: 1 s, always checked
        reg(520, (mirror.catError ? 0x2000 : 0) + 150),
        reg(522, (mirror.ptsError ? 0x2000 : 0) + mirror.ptsCycle),
    };
    for (const auto &w : want) {
        const std::string get = "get 0x" + QString::number(slotWindow + w.first, 16).toStdString() + " 2";
        EXPECT_TRUE(test_wait::until([&] { return sim_control(get) == w.second; }, 60s))
            << w.first << ": " << sim_control(get) << " not " << w.second << "\n" << chain->core->output();
    }

    window->TagMpegExec(ITEM_UP, nullptr);
    EXPECT_FALSE(window->IsMpegPidSelectMode());
    EXPECT_EQ(mirror.patError, 1);
    EXPECT_EQ(mirror.catCycle, 150);
}

// The PAT dump, chosen on the dump tree's PAT row, lists what libdvbpsi
// reads from the PAT's bytes, and the CRC as the section's last four.
TEST_F(MpegPagesCore, PatDumpShowsThePatAsLibdvbpsiReadsIt)
{
    ASSERT_TRUE(test_wait::until([&] { return ctl().dumpPAT.is_valid == 1 && ctl().dumpPidTree.line_count > 2; }, 90s))
        << chain->core->output();
    const mpeg_sections::RefPat ref = mpeg_sections::dvbpsi_read_pat(stream);
    ASSERT_EQ(ref.programs.size(), 3u) << "libdvbpsi took the PAT";
    const uint8_t *sec = stream.data() + 5;
    const size_t len = 3 + ((sec[1] & 0x0F) << 8 | sec[2]);
    char crc[16];
    snprintf(crc, sizeof crc, "%02X%02X%02X%02X", sec[len - 4], sec[len - 3], sec[len - 2], sec[len - 1]);

    print(1);  // the tree page takes the dump tree
    dumpTree[S].cursorPos = 1;
    ASSERT_EQ(dumpTree[S].cursorNode().name, 1) << "the PAT row";
    MpegDumpDumpDetermine(S);
    print(3);
    EXPECT_EQ(text_at(16, 10), "PAT DUMP DISPLAY");
    // Lines from y 106 in steps of 32: syntax at x 464, hex ending at x 416.
    std::vector<std::pair<std::string, std::string>> lines;
    for (int k = 0; k < 15; k++) {
        const short y = (short)(106 + 32 * k);
        const std::string syntax = text_at(464, y);
        if (syntax == "?")
            break;
        std::string hex;
        for (const MainWindow::TextCall &t : window->textLog)
            if (t.y == y && t.x + 16 * (int)t.text.size() == 32 + 384)
                hex = t.text;
        lines.push_back({syntax, hex});
    }
    char tsId[8], version[8], length[8];
    snprintf(length, sizeof length, "%03X", (unsigned)(len - 3));
    snprintf(tsId, sizeof tsId, "%04X", ref.ts_id);
    snprintf(version, sizeof version, "%02X", ref.version);
    std::vector<std::pair<std::string, std::string>> want = {
        {"table_id", "00"}, {"section_syntax_indicator", "   1"}, {"section_length", length},
        {"transport_stream_id", tsId}, {"version_number", version}, {"current_next_indicator", "   1"},
        {"section_number", "00"}, {"last_section_number", "00"}};
    for (const auto &[number, pid] : ref.programs) {
        char p[8], n[8];
        snprintf(p, sizeof p, "%04X", pid);
        snprintf(n, sizeof n, "%04X", number);
        if (number == 0) {
            want.push_back({"NIT_PID", p});
        } else {
            want.push_back({"PMT_PID", p});
            want.push_back({" --program_number", n});
        }
    }
    want.push_back({"CRC_32", crc});
    EXPECT_EQ(lines, want);
}

// A broadcast TS at the ISDB-T rate: the ISDB-T page shows the packets per
// frame the IIP gives (mode 3, guard interval 1/8; layer A 64QAM 3/4 in 12
// segments), the TMCC page its parameters.
TEST_F(MpegPagesCore, IsdbPageShowsThePacketCountsOfTheIip)
{
    const std::string bts = state_dir() + "/isdb.ts";
    isdb_bts::write(bts, isdb_bts::Iip{});
    ASSERT_EQ(sim_control("mpeg 1 rate 32507937"), "ok");
    ASSERT_EQ(sim_control("mpeg 1 ts " + bts), "ok");
    ASSERT_TRUE(test_wait::until(
        [&] { return ctl().iipPacket.is_valid == 1 && ctl().dumpPidTree.node[0].layer == 0xFFFE; }, 90s))
        << chain->core->output();
    print(5);
    EXPECT_EQ(text_at(16, 10), "ISDB-T TS STATUS");
    EXPECT_EQ(text_at(736, 74), "(4608)");
    EXPECT_EQ(text_at(736, 106), "(2592)");
    EXPECT_EQ(text_at(240, 74), "204 Byte");
    print(7);
    EXPECT_EQ(text_at(624, 204), " 3");
    EXPECT_EQ(text_at(432, 300), "64QAM");
}

}  // namespace
