// The SDI input handlers: which ids reach the units, and the windows that
// the slot handlers act on; the window's display and status handlers and
// the window refresh, with what they write to the display board and the
// calls they make of the services that still stand in.

#include <algorithm>

#include "QD_Error.h"
#include "c_core_act.h"
#include "c_core_act1_sdi_com.h"
#include "error_table.h"
#include "c_core_act1_sdi_stoplux.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act4_cs_sub1.h"
#include "fake_units.h"
#include "sch_meas.h"

namespace {

class Handlers : public FakeUnits {
protected:
    void act(uint16_t id, short index, int16_t value = 0)
    {
        GUI_MSG_UNI u{};
        u.sht_par = value;
        interpret_act(id, index, &u);
    }
};

class WindowHandlers : public Handlers {
protected:
    void SetUp() override
    {
        Handlers::SetUp();
        plug_sdi(0);
        show(0, 0, 0);
        manage.ft_slot_ch[0][0] = 0x0001;
    }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    // The values written to slot 0's ARIB capture control (link A) since the last look.
    std::vector<uint16_t> arib_control() { return values(take_writes(), reg(0, 0x30002)); }
};

TEST_F(Handlers, FieldsAloneReachNoRegister)
{
    plug_sdi(0);
    show(0, 0, 0);
    for (uint16_t id = 257; id <= 354; id++)
        act(id, 0);
    for (uint16_t id = 451; id <= 456; id++)
        act(id, 0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(reads(), 0);
}

TEST_F(Handlers, ApplyingTheConfigurationOfA3gSlotRunsThe3gSequence)
{
    plug_3g(0);
    plug_sdi(1);
    show(0, 0, 0);
    show(1, 1, 0);
    // 476 on a slot without a 3G unit changes nothing.
    act(476, 1);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(manage.dual_link_change[1], 0);
    EXPECT_EQ(manage.display_change, 0);

    act(355, 1);
    take_writes();
    EXPECT_EQ(manage.dual_link_change[1], 1) << "the SDI slot is detected again";
    EXPECT_EQ(manage.display_change, 0) << "no 3G sequence on an SDI unit";
    EXPECT_EQ(manage.persist_reflesh, 0);

    act(355, 0);
    EXPECT_EQ(manage.display_change, 1) << "the 3G sequence masks the slot's windows";
    EXPECT_EQ(manage.persist_reflesh, 1);
    EXPECT_EQ(manage.dual_link_change[0], 1);
    EXPECT_FALSE(values(take_writes(), reg(0, 0x092)).empty()) << "the 3G crosspoints";
}

TEST_F(Handlers, SlotHandlersActOnTheWindowsShowingTheSlot)
{
    plug_sdi(0);
    plug_sdi(1);
    // Window 2 shows slot 1 on link B in eye mode; window 1 shows slot 0.
    show(1, 0, 0);
    show(2, 1, 1);
    last_mem->lstPresetData[1].pstDisplay.mode = 5;
    last_mem->lstPresetData[2].pstDisplay.mode = 5;
    cfg(1).linkType = 1;
    act(355, 1);
    const auto w = take_writes();
    // The same select that window 2's own eye select writes.
    Sdi2EyeSelSub(2, 1);
    const auto expected = values(take_writes(), reg(1, 0x004));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(values(w, reg(1, 0x004)).front(), expected.front());
    EXPECT_TRUE(values(w, reg(0, 0x004)).empty()) << "window 1's slot is not touched";
}

TEST_F(WindowHandlers, AColourWaveChangeTakesTheSettingOfTheLayout)
{
    win(1).pstWfm.cwSingle = 0;  // white
    win(1).pstWfm.cwMulti = 1;   // green
    for (int16_t single : {0, 1}) {
        last_mem->lstPanel.displayMultiSel = single;
        last_mem->lstPanel.displayMultiMode = 0;
        last_mem->lstPanel.displayNo = 1;
        c_core_act_sdi_img_wfm_bright_gain(1, single ? 0 : 1);
        const auto expected = take_writes();
        ASSERT_FALSE(expected.empty());
        for (uint16_t id : {695, 696, 697, 708}) {
            act(id, 1);
            EXPECT_EQ(take_writes(), expected) << "id " << id << (single ? " single" : " four windows");
        }
    }
}

TEST_F(WindowHandlers, TheAfdShadowFollowsMarkerAndSignal)
{
    const auto off = board_writes_of([] { c_core_act_sdi_img_picture_shadow(0, 0); });
    ASSERT_FALSE(off.empty());
    win(0).pstPicture.shadow = 50;
    act(813, 0, 3);
    EXPECT_EQ(take_writes(), off) << "HD marker 3 turns the shadow off";
    act(813, 0, 5);
    EXPECT_TRUE(take_writes().empty()) << "HD marker 5 waits for the level";
    win(0).pstPicture.afdMarkerHd = 5;
    const auto half = board_writes_of([] { c_core_act_sdi_img_picture_shadow(0, 50); });
    ASSERT_NE(half, off);
    act(848, 0, 50);
    EXPECT_EQ(take_writes(), half);
    win(0).pstSdiCommon.fmtSignal = 1;
    act(848, 0, 50);
    EXPECT_TRUE(take_writes().empty()) << "no signal: nothing changes";
    win(0).pstSdiCommon.fmtSignal = 0;
    win(0).pstSdiCommon.fmtScanning = 4;
    act(848, 0, 50);
    EXPECT_TRUE(take_writes().empty()) << "an SD window needs the SD marker";
    act(814, 0, 3);
    EXPECT_EQ(take_writes(), off);
}

TEST_F(WindowHandlers, APicturePositionTakesTheFormatOfTheLinkShown)
{
    plug(1, BOARD_CS, BOARD_CS);
    show(1, 1, 0);
    last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = 1;
    manage.ft_slot_ch[1][0] = 0x0201;
    manage.ft_slot_ch[1][1] = 0x0202;
    show(0, 0, 1);
    manage.ft_slot_ch[0][1] = 0x0106;
    for (int w : {0, 1, 2})
        win(w).pstPicture.size = 1;  // REAL: the position follows the format
    show(2, -1);
    const auto expected = board_writes_of([] {
        c_core_act_sdi_img_picture_h_pos(1, 0x0202);
        c_core_act_sdi_img_picture_v_pos(0, 0x0106);
        c_core_act_sdi_img_picture_h_pos(2, (short)0xFFFF);
    });
    ASSERT_FALSE(expected.empty());
    take_writes();
    act(825, 1);
    act(826, 0);
    act(825, 2);
    EXPECT_EQ(take_writes(), expected);
}

TEST_F(WindowHandlers, TheDumpLineFollowsOnlyA5BarVector)
{
    const uint32_t line_request = 0x40020;  // window 0's
    for (int16_t kind : {0, 1}) {
        win(0).pstVector.modeVec5bar = kind;
        take_writes();
        act(754, 0);
        act(756, 0);
        EXPECT_EQ(values(take_writes(), line_request).size(), kind ? 2u : 0u);
    }
    plug(0, BOARD_CS, BOARD_CS);
    take_writes();
    act(778, 0);
    EXPECT_TRUE(values(take_writes(), line_request).empty()) << "a composite unit";
}

TEST_F(WindowHandlers, TheAvPhaseSetProgramsTheSlotTheWindowShows)
{
    plug_sdi(1);
    plug_sdi(2);
    manage.ft_slot_ch[2][0] = 0x0001;
    show(1, 2, 0);
    setLipSyncAll(2);
    const auto expected = take_writes();
    ASSERT_FALSE(expected.empty());
    act(938, 1);
    EXPECT_EQ(take_writes(), expected);
    show(3, -1);
    act(938, 3);
    EXPECT_TRUE(take_writes().empty()) << "a window without input";
}

TEST_F(WindowHandlers, ClearingTheNetQLogsByThePageShown)
{
    std::vector<uint8_t> err(sizeof(T_ERROR_TABLE), 0);
    manage.shmaddr_err = err.data();
    StatusErrorInit();
    T_ERROR_COUNT &n = *pErrorCount;
    struct Case {
        int16_t page;
        bool netQ, statusQ;  // which log the clear empties
    } cases[] = {{0, true, false}, {3, true, false}, {4, false, true}};
    for (const Case &c : cases) {
        n.netQ_Count = n.netQ_Pt = n.netStatusQ_Count = n.netStatusQ_Pt = 7;
        win(0).pstStatSdi.ancNetQDisp = c.page;
        act(1174, 0);
        EXPECT_EQ(n.netQ_Count == 0 && n.netQ_Pt == 0, c.netQ) << "page " << c.page;
        EXPECT_EQ(n.netStatusQ_Count == 0 && n.netStatusQ_Pt == 0, c.statusQ) << "page " << c.page;
    }
    manage.shmaddr_err = nullptr;
    StatusErrorInit();
}

// Starting the caption-service log restarts the ARIB caption windows; only
// window 0's message counts.
TEST_F(WindowHandlers, StartingTheCaptionLogRestartsTheAribWindows)
{
    for (int w : {0, 2}) {
        show(w, 0);
        win(w).pstDisplay.mode = 2;
        win(w).pstPicture.mode = 1;
        win(w).pstPicture.ccStd = 2;
    }
    win(2).pstPicture.ccStd = 1;  // CEA: no restart
    win(0).pstPicture.csLog = 1;  // stopped, whatever was seen before
    take_writes();
    act(940, 0);
    ASSERT_TRUE(arib_control().empty());
    win(0).pstPicture.csLog = 0;
    for (short w : {1, 2, 3})
        act(940, w);
    EXPECT_TRUE(arib_control().empty());
    const std::vector<uint16_t> restart0{2, 1};  // capture reset, then run
    manage.ccRingBuffReadCounter[0] = manage.ccRingBuffWriteCounter[0] = 6;
    act(940, 0);
    EXPECT_EQ(arib_control(), restart0);
    EXPECT_EQ(manage.ccRingBuffWriteCounter[0], 0) << "the caption ring emptied";
    act(940, 0);
    EXPECT_TRUE(arib_control().empty()) << "the log runs already";
    win(0).pstPicture.csLog = 1;
    act(940, 0);
    win(0).pstPicture.csLog = 0;
    act(940, 0);
    EXPECT_EQ(arib_control(), restart0) << "a new start restarts again";

    // Clearing the log restarts the ARIB windows too, and empties the log.
    std::vector<uint8_t> err(sizeof(T_ERROR_TABLE), 0);
    error_table_pointers(reinterpret_cast<T_ERROR_TABLE *>(err.data()));
    pErrorCount->csLog_Count = pErrorCount->csLog_Pt = 7;
    win(2).pstPicture.csLogVar = 3;
    act(937, 3);
    EXPECT_EQ(arib_control(), restart0);
    EXPECT_EQ(pErrorCount->csLog_Count, 0);
    EXPECT_EQ(pErrorCount->csLog_Pt, 0);
    EXPECT_EQ(win(2).pstPicture.csLogVar, 0);
    error_table_pointers(nullptr);
}

TEST_F(WindowHandlers, TheRefreshReadsByTheDisplayMode)
{
    const struct {
        int16_t mode, picture;
        int reads;
        void (*board)();  // the display-board writes the refresh makes, if any
        const char *says;  // the 5-bar block's read is asked for, and left unanswered here
    } cases[] = {
        // only the ANC reader (AFD decoding): the AFD edges go to the board
        {2, 0, 1, [] { c_core_act_sdi_img_picture_afd(0, 0, 1101, 0, 1920, 0, 1101); }, ""},
        // a STOPLUX sub-mode also sets the dump line for its sample read
        {2, 3, 1, [] { c_core_act_sdi_img_picture_shadow(0, 0); setFstop_act_sdi_com_dump_cnt(0, 1, 0); }, ""},
        {1, 0, 0, nullptr, "ERROR!!5BAR RD INCOMPLETED.\n"},
        // the audio readout (audio tests): no audio unit serves the window, nothing is read
        {3, 0, 0, nullptr, ""},
        {5, 0, 0, nullptr, ""},  // the eye collection: no eye unit, nothing read
        {0, 0, 0, nullptr, ""},  // a waveform window reads no ANC data
    };
    wait_for_nothing();
    for (const auto &c : cases) {
        win(0).pstDisplay.mode = c.mode;
        win(0).pstPicture.mode = c.picture;
        const auto board = c.board ? board_writes_of(c.board) : std::vector<Write>{};
        if (c.board) {
            EXPECT_FALSE(board.empty()) << "mode " << c.mode;
        }
        const int before = reads();
        const std::string out = printed([&] { act(1176, 0); });
        EXPECT_EQ(out.find("5BAR") != std::string::npos, *c.says != 0) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(reads() - before, c.reads) << "mode " << c.mode << " picture " << c.picture;
        EXPECT_EQ(take_writes(), board) << "mode " << c.mode << " picture " << c.picture;
    }
}

TEST_F(WindowHandlers, ACaptionWindowSetsItsDecodersUpOnlyWhenTheStandardChanges)
{
    win(1) = win(0);
    show(1, 0);
    win(1).pstDisplay.mode = 2;
    win(1).pstPicture.mode = 1;
    win(1).pstPicture.ccStd = 0;  // no captions, whatever was set up before
    act(1176, 1);
    win(1).pstPicture.ccStd = 1;
    win(1).pstPicture.ccFmt_Smpte = 0;  // CEA-608
    win(1).pstPicture.ccDisp_Smpte = 2;
    const auto shade_off = board_writes_of([] { c_core_act_sdi_img_picture_shadow(1, 0); });
    ASSERT_FALSE(shade_off.empty());
    manage.ccRingBuffWriteCounter[1] = 6;
    const auto first = printed([&] { act(1176, 1); });
    const auto w = take_writes();
    EXPECT_EQ(board_only(w), shade_off) << "a caption window has no AFD shade";
    // The other windows' CEA-608 channels off (windows 2 and 3 show no
    // input), this window's system and channel on.
    EXPECT_EQ(values(w, reg(0, 0x10080)), (std::vector<uint16_t>{0x0000}));
    EXPECT_EQ(values(w, reg(0, 0x12080)), (std::vector<uint16_t>{0x0000, 0x000A}));
    EXPECT_EQ(first, "ERROR!:CC WRITE NO INPUTNO\nERROR!:CC WRITE NO INPUTNO\n");
    EXPECT_EQ(manage.ccRingBuffWriteCounter[1], 0) << "the caption ring emptied";
    EXPECT_EQ(values(w, reg(0, 0x30002)), (std::vector<uint16_t>{2})) << "the ARIB capture reset";
    act(1176, 1);
    EXPECT_EQ(take_writes(), shade_off);

    // To ARIB: the ring buffer emptied, the ARIB state set up with the
    // capture control, decoding with the ARIB decoder.
    win(1).pstPicture.ccStd = 2;
    manage.ccRingBuffWriteCounter[1] = 6;
    act(1176, 1);
    const auto arib = take_writes();
    EXPECT_EQ(board_only(arib), shade_off);
    EXPECT_EQ(manage.ccRingBuffWriteCounter[1], 0);
    EXPECT_EQ(values(arib, reg(0, 0x30002)), (std::vector<uint16_t>{1})) << "the ARIB capture runs";
}

TEST_F(WindowHandlers, AVectorRefreshOfACompositeWindowTakesTheScHPhase)
{
    std::vector<uint8_t> analog(sizeof(T_SCH_MEAS), 0);
    manage.shmaddr_analog = analog.data();
    T_SCH_MEAS &sch = *reinterpret_cast<T_SCH_MEAS *>(analog.data());
    plug(1, BOARD_CS, BOARD_CS);
    show(2, 1);
    win(2).pstDisplay.mode = 1;
    sch.Data[2].SchValue = 12.5;
    win(2).pstAnalogVector.sch = 1;
    take_writes();
    act(1176, 2);
    EXPECT_TRUE(take_writes().empty()) << "measurement off: nothing happens";
    EXPECT_EQ(sch.Data[2].SchValue, 12.5);
    win(2).pstAnalogVector.sch = 0;
    act(1176, 2);
    // The unit's flag is started and cleared; no components: no result.
    EXPECT_EQ(values(take_writes(), reg(1, 116)), (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(sch.Data[2].SchValue, -1182.0);
    manage.shmaddr_analog = nullptr;
}

// The phase goes to the refreshed window only, and only from a composite
// input in vector mode: -1181 until a restart has three samples, then their
// mean.
TEST_F(WindowHandlers, TheScHPhaseOfARefreshGoesToItsWindow)
{
    std::vector<uint8_t> analog(sizeof(T_SCH_MEAS), 0);
    manage.shmaddr_analog = analog.data();
    T_SCH_MEAS &sch = *reinterpret_cast<T_SCH_MEAS *>(analog.data());
    pMeansSch = &sch;
    U1100Ver = 16;
    plug(1, BOARD_CS, BOARD_CS);
    set(reg(1, 22), 1);  // NTSC
    set(reg(1, 118), (uint16_t)(-100 & 0x3FF));
    set(reg(1, 120), (uint16_t)(-100 & 0x3FF));
    show(2, 1);
    win(2).pstDisplay.mode = 1;
    win(2).pstAnalogVector.sch = 0;
    for (int w = 0; w < 4; w++)
        sch.Data[w].SchValue = 7.0;
    init_calc_sch_deg(2);
    EXPECT_EQ(sch.Data[2].SchValue, -1180.0);
    const double shown[3] = {-1181.0, -1181.0, -135.0};
    for (double v : shown) {
        act(1176, 2);
        EXPECT_NEAR(sch.Data[2].SchValue, v, 1e-6);
    }
    EXPECT_EQ(sch.Data[0].SchValue, 7.0);
    EXPECT_EQ(sch.Data[1].SchValue, 7.0);
    EXPECT_EQ(sch.Data[3].SchValue, 7.0);
    // Not in waveform mode, nor from an MPEG input.
    win(2).pstDisplay.mode = 0;
    sch.Data[2].SchValue = 7.0;
    act(1176, 2);
    EXPECT_EQ(sch.Data[2].SchValue, 7.0);
    win(2).pstDisplay.mode = 1;
    plug(1, 6, 6);
    act(1176, 2);
    EXPECT_EQ(sch.Data[2].SchValue, 7.0);
    pMeansSch = nullptr;
    manage.shmaddr_analog = nullptr;
}

}  // namespace
