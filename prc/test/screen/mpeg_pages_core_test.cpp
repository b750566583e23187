// The MPEG status pages, menus and the PID-select canvas of the main window
// (in this test process) against the real c_core on a simulated MPEG unit:
// on the two-programme stream the decode tree c_core builds reaches the
// canvas (on an X display too), a programme picked there with the knob and
// the PMT PID item is decoded, and the PAT dump shows the PAT as libdvbpsi
// reads it; on a broadcast TS the ISDB-T page shows the packet counts of its
// IIP; the error setup completed on the PID form reaches the unit's
// registers; the waveform menu's gain reaches the display board and the
// status menu's cycle reset the segment's bit rates.

#include <gtest/gtest.h>


#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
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
#include "record_log.h"
#include "test_wait.h"
#include "two_programme_ts.h"
#include "win_main.h"
#include "x_display.h"

using namespace process_support;
using namespace std::chrono_literals;

namespace {

const short S = 1;
enum { MODE_SYSTEM = 8, KNOB_PID_TREE = 13, ITEM_PMT_PID = 2 };

class MpegPagesCore : public LiveWindowTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        begin(start_offscreen_app);
    }
    void begin(std::unique_ptr<QApplication> (*make_app)())
    {
        ASSERT_TRUE(mpeg_sections::make_two_programme_ts(state_dir(), stream, ts));
        start("mpeg_pages.scn", "slot 1 mpeg\nslot 0 sdi\n", 1, make_app);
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
    // The active window 0 on the MPEG slot, in c_core too, in the display
    // mode of the panel key `modeKey` (which sends the mode, 666), with the
    // mode's top page on the soft keys.
    void show_slot(char modeKey)
    {
        ASSERT_EQ(last_mem->lstPanel.displayNo, 0) << "window 0 active";
        last_mem->lstPresetData[0].pstDisplay.inputNo = tDisplay.inputNo = S;
        ASSERT_EQ(send_parameter(663, 0, S), 0);
        tDispQt.menuCopyEnable = 1;  // as the first 500 ms tick (its timer is stopped) leaves it
        window->key_command(modeKey);
    }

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

// COMPLETE on the error setup reaches the unit: c_core gets 623..639 and 642
// once each with the slot's applied settings and writes every section
// period check 512..522 (PAT off, CAT cycle 1.5 s, NIT fixed) to the board,
// and closing the form afterwards keeps the applied settings in the mirror.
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
    RequestTap tap;
    ASSERT_TRUE(tap.ok());
    window->TagMpegExec(ITEM_COMPLETE, nullptr);
    const T_MPEG_CONFIG &mirror = last_mem->lstConfigInput[S].pstMpegConfig;
    ASSERT_EQ(mirror.patError, 1);
    using C = T_MPEG_CONFIG;
    const std::pair<int, int16_t C::*> APPLIED[] = {
        {623, &C::syncByteError}, {624, &C::continuityError}, {625, &C::patError}, {626, &C::patErrorCycle},
        {627, &C::pmtError}, {628, &C::pmtErrorCycle}, {629, &C::pidError}, {630, &C::pidErrorCycle},
        {631, &C::transportError}, {632, &C::crcError}, {633, &C::pcrError}, {634, &C::pcrErrorCycle},
        {635, &C::pcrAccuracyError}, {636, &C::ptsError}, {637, &C::ptsCycle}, {638, &C::catError},
        {639, &C::catCycle}, {642, &C::isdbtError},
    };
    std::vector<std::pair<int, int>> applied, sent;
    for (const auto &[id, member] : APPLIED)
        sent.emplace_back(id, mirror.*member);
    auto passed = [&] {
        applied.clear();
        for (const GUI_MSG_ST &r : tap.sets(617, 656))
            if (r.slot_disp == S)
                applied.emplace_back(r.action, r.param.sht_par);
        return applied;
    };
    ASSERT_TRUE(test_wait::until([&] { return passed().size() >= sent.size(); }, 30s));
    EXPECT_EQ(applied, sent);
    for (const auto &[id, value] : sent) {
        short stored = -1;
        EXPECT_EQ(read_parameter((unsigned short)id, S, &stored), 0) << id;
        EXPECT_EQ(stored, value) << id << " in c_core's store";
    }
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
    EXPECT_EQ(passed(), sent) << "closing the form sends none of them again";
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


// The sets of `id` the tap passed on, as (index, value).
std::vector<std::pair<int, int>> sets_of(const RequestTap &tap, unsigned id)
{
    std::vector<std::pair<int, int>> out;
    for (const GUI_MSG_ST &r : tap.sets(id, id))
        out.emplace_back(r.slot_disp, r.param.sht_par);
    return out;
}

// "GAIN" "MAG" X5 on the waveform menu of the window on the MPEG unit: the
// display program sends 1596 (window 0, 1), and c_core's handler writes
// window 0's display-memory bank gains for X5 (on the two Y gain registers
// five times the X1 gains of the component scale, 982 and 960) and then the
// trace offsets. A re-programming of the bank writes its offsets before its
// gains, so the gains followed by the offsets are the handler's.
TEST_F(MpegPagesCore, GainMagX5ReachesTheDisplayBoard)
{
    show_slot('W');
    ASSERT_EQ(realDisp, mpegWfmTopMenu);
    const T_MPEG_WFM &stored = last_mem->lstPresetData[0].pstMpegWfm;
    ASSERT_EQ(stored.gainMag, 0);
    ASSERT_EQ(stored.gainVar, 0) << "CAL";
    ASSERT_LE(stored.clrMatrix, 2) << "a component matrix";
    ASSERT_NE(stored.scaleUnit, 3) << "not the 150% scale";
    RequestTap tap;
    ASSERT_TRUE(tap.ok());
    const size_t from = record_accesses().size();
    window->MenuDisp(1, 0);  // "GAIN /" "SWEEP"
    ASSERT_EQ(realDisp, mpegWfmGainMenu);
    window->MenuDisp(1, 0);  // "GAIN" "MAG": the list shows
    window->MenuDisp(1, 0);  // and steps to X5
    EXPECT_EQ(stored.gainMag, 1);
    ASSERT_TRUE(test_wait::until([&] { return !sets_of(tap, 1596).empty(); }, 30s));
    EXPECT_EQ(sets_of(tap, 1596), (std::vector<std::pair<int, int>>{{0, 1}}));

    // Bank 0 (window 0's) from 0x874000: gains X A, Y A, X B, Y B at 0x222..0x228, offsets from 0x280.
    const uint32_t BANK0 = 0x874000, BANK_END = 0x878000;
    auto handled = [&] {
        std::vector<RecordAccess> bank;
        const std::vector<RecordAccess> log = record_accesses();
        for (size_t i = from; i < log.size(); i++)
            if (log[i].write && log[i].bus >= BANK0 && log[i].bus < BANK_END)
                bank.push_back(log[i]);
        for (size_t i = 0; i + 4 < bank.size(); i++)
            if (bank[i].bus == BANK0 + 0x222 && bank[i + 1] == RecordAccess{true, BANK0 + 0x224, 5 * 982} &&
                bank[i + 2].bus == BANK0 + 0x226 && bank[i + 3] == RecordAccess{true, BANK0 + 0x228, 5 * 960} &&
                bank[i + 4].bus == BANK0 + 0x280)
                return true;
        return false;
    };
    EXPECT_TRUE(test_wait::until(handled, 60s, 100ms)) << chain->core->output();
}

// "CYCLE RESET" on the bit-rate page: the display program sends 1730
// (window 0, 1) and c_core zeroes the slot's rates and periods in the
// segment, keeping each item's PID, kind and stream type. The unit answers
// no bit-rate request after the first readings (`rate hold`), so that the
// readings stay until the reset and nothing refills them after it.
TEST_F(MpegPagesCore, CycleResetZeroesTheRatesAndKeepsThePids)
{
    ASSERT_EQ(sim_control("mpeg 1 rate 10000000"), "ok");
    const T_MPEG_BITRATE_G &br = pMpegData->dat[S].bitRate;
    ASSERT_TRUE(test_wait::until([&] { return br.audio.rate > 0 && br.pat.ave > 0 && br.allPid_targetCount > 0; },
                                 90s))
        << chain->core->output();
    ASSERT_EQ(sim_control("mpeg 1 rate hold"), "ok");
    show_slot('S');
    ASSERT_EQ(realDisp, mpegStatTopMenu);
    window->MenuDisp(2, 0);  // "BITRATE" "DISPLAY"
    ASSERT_EQ(realDisp, mpegStatBitRateDisplayMenu);
    const uint16_t count = br.allPid_targetCount;
    auto items = [&](const T_MPEG_BITRATE_G &g) {
        std::vector<const T_MPEG_BITRATE *> v = {&g.ts,  &g.null, &g.nit,   &g.cat,  &g.pat,
                                                 &g.pmt, &g.pcr,  &g.video, &g.audio};
        for (int i = 0; i < count && i < 128; i++)
            v.push_back(&g.allPid[i]);
        return v;
    };
    auto zeroed = [&] {
        for (const T_MPEG_BITRATE *i : items(br))
            if (i->rate != 0.0 || i->ave != 0.0 || i->max != 0.0)
                return false;
        return true;
    };
    ASSERT_FALSE(zeroed());
    const T_MPEG_BITRATE_G before = br;

    RequestTap tap;
    ASSERT_TRUE(tap.ok());
    window->MenuDisp(0, 0);  // "CYCLE" "RESET"
    EXPECT_TRUE(test_wait::until(zeroed, 60s)) << chain->core->output();
    EXPECT_EQ(sets_of(tap, 1730), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(br.allPid_targetCount, count);
    const std::vector<const T_MPEG_BITRATE *> was = items(before), now = items(br);
    for (size_t k = 0; k < was.size(); k++) {
        EXPECT_EQ(now[k]->pid, was[k]->pid) << "item " << k;
        EXPECT_EQ(now[k]->name, was[k]->name) << "item " << k;
        EXPECT_EQ(now[k]->stream_type, was[k]->stream_type) << "item " << k;
    }
    EXPECT_EQ(br.audio.pid, 0x101);
}

// The main window on an X display.
class MpegCanvasOnX : public MpegPagesCore {
protected:
    void SetUp() override
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed";
        SandboxTest::SetUp();
        xvfb = start_xvfb();
        ASSERT_TRUE(xvfb);
        begin(start_x_app);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test_wait::scaled_ms(30000)));
    }
    void TearDown() override
    {
        MpegPagesCore::TearDown();
        xvfb.reset();
    }
    std::unique_ptr<process_support::Child> xvfb;
};

bool cyan(QRgb c) { return qRed(c) < 96 && qGreen(c) > 160 && qBlue(c) > 160; }

// On the X display the PID-select canvas shows the decode tree c_core
// builds from the stream: the screen holds the painter's picture, under the
// black picture frame of its lower right quarter, with the row of
// programme 1's decoded audio in cyan.
TEST_F(MpegCanvasOnX, PidSelectCanvasShowsTheDecodeTree)
{
    window->EnterMpegPidSelectMode(S);
    window->TabMake(27, S);
    MPEG_PID *form = window->MpegPidForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(canvas_until([&] {
        return ctl().decodeStatus == T_MPEG_DECODE_SEQ::EXIT_VIDEO_MISSING && ctl().nodeDecAudio.pid == 0x101 &&
               decTree[S].tree.line_count >= 4;
    })) << (int)ctl().decodeStatus << "\n" << chain->core->output();

    const QRect onScreen(form->baseFrame->mapToGlobal(QPoint(0, 0)), form->baseFrame->size());
    const QRect picture = form->picFrame->geometry();
    QImage shown, drawn;
    std::string differs = "nothing grabbed";
    auto same = [&] {
        for (int y = 0; y < drawn.height(); y++)
            for (int x = 0; x < drawn.width(); x++) {
                const QRgb want = picture.contains(x, y) ? qRgb(0, 0, 0) : drawn.pixel(x, y);
                if (shown.pixel(x, y) != want) {
                    differs = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    return false;
                }
            }
        return true;
    };
    EXPECT_TRUE(test_wait::until(
        [&] {
            window->MpegDispPidSelectTree(S, &form->canvas);
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            drawn = form->canvas.picture()->toImage().convertToFormat(QImage::Format_RGB32);
            shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)
                        .copy(onScreen);
            return shown.size() == drawn.size() && same();
        },
        60s, 200ms))
        << "the screen differs from the picture at " << differs;
    int cyanRows = 0;
    for (int y = 0; y < shown.height(); y++)
        for (int x = 0; x < picture.left(); x++)
            if (cyan(shown.pixel(x, y))) {
                cyanRows++;
                break;
            }
    EXPECT_GT(cyanRows, 0) << "the decoded audio row";
}

// The bit-rate page on a constant-rate stream of ffmpeg's: the PAT's
// average period reads in milliseconds c_core's reading (held, so that it
// stays while the page is drawn), which is about the stream's own: the mean
// gap between its PAT packets at the mux rate, one second's mean differing
// from the file's by a few packets.
TEST_F(MpegPagesCore, BitRatePageShowsThePatPeriodOfTheStream)
{
    const uint32_t BPS = 1000000;
    const std::string path = state_dir() + "/cbr.ts";
    const std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=176x144:rate=25 "
                            "-c:v mpeg2video -t 2 -muxrate " + std::to_string(BPS) + " -f mpegts " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    long first = -1, last = -1, gaps = 0;
    for (size_t i = 0; i + 188 <= b.size(); i += 188)
        if (b[i + 1] & 0x40 && ((b[i + 1] & 0x1F) << 8 | b[i + 2]) == 0) {
            gaps += last >= 0;
            first = first < 0 ? (long)i / 188 : first;
            last = (long)i / 188;
        }
    ASSERT_GT(gaps, 5);
    const double own_ms = 1504.0 * (double)(last - first) / (double)gaps / BPS * 1000;
    ASSERT_EQ(sim_control("mpeg 1 rate " + std::to_string(BPS)), "ok");
    ASSERT_EQ(sim_control("mpeg 1 ts " + path), "ok");
    const T_MPEG_BITRATE_G &br = pMpegData->dat[S].bitRate;
    ASSERT_TRUE(test_wait::until([&] { return br.pat.ave > 0 && br.pat.ave < 1; }, 90s)) << chain->core->output();
    ASSERT_EQ(sim_control("mpeg 1 rate hold"), "ok");
    last_mem->lstPresetData[0].pstMpegStatus.bitRateDispMode = 2;
    print(4);
    EXPECT_EQ(text_at(16, 10), "BIT RATE DISPLAY (DECODE COMPONENT)");
    const std::string ave = text_at(368, 266);
    ASSERT_FALSE(ave.empty());
    char want[24];
    snprintf(want, sizeof want, "%6.0f", br.pat.ave * 1000);
    EXPECT_EQ(ave, want);
    EXPECT_NEAR(atof(ave.c_str()), own_ms, 10) << ave;
}

}  // namespace
