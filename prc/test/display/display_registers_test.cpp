// The display board's registers in c_core: which banks a window's write
// reaches in each layout, the image mode register's distributor and fields,
// the display enable, and the trace and picture colour scales, against a
// fake register space behind c_core's queues.

#include "display_fixture.h"

namespace {

// A write names its register in bank 0 form (0x70xxx), and the window and layout decide which
// banks it reaches. Windows 0 to 3 own the banks at 0x70000, 0x78000, 0x60000 and 0x68000, so the
// addresses in an expected list show both the reach and the order.
TEST_F(DisplayRegs, QueuedWritesReachTheBanksOfTheLayout)
{
    // The setup runs after all four windows have been put back to a plain SDI state, so a case
    // states just its layout and what differs from that state. The expected writes are compared in
    // order.
    struct Case {
        const char *what;
        std::function<void(DisplayRegs &)> setup;
        short window;
        unsigned long address;
        short value;
        Writes expected;
    };
    // In the single layout the MULTI colour value 2 is replaced by one colour word per bank, sent
    // to banks 0, 1, 2, 3, while other registers carry the value unchanged. For a bank that must
    // draw nothing, bits 8 to 10 of the mode register become 7 and the rest is kept: 0x0401 turns
    // into 0x0701.
    const Case cases[] = {
        {"single, MULTI colour, YCbCr, first and third channel",
         [](DisplayRegs &t) { t.single(0); t.p(0).pstWfm.displayCh = 4; }, 0, 0x70104, 2,
         {{0x70104, 0x8332}, {0x78104, 0x8424}, {0x60104, 0x8222}, {0x68104, 0x8222}}},
        {"single, MULTI colour, GBR without Y",
         [](DisplayRegs &t) { t.single(0); t.p(0).pstWfm.clrMatrix = 1; t.p(0).pstWfm.clrYgbr = 0; }, 0, 0x70104, 2,
         {{0x70104, 0x8332}, {0x78104, 0x8242}, {0x60104, 0x8225}, {0x68104, 0x8422}}},
        {"single, MULTI colour, parade form: all white",
         [](DisplayRegs &t) { t.single(0); t.p(0).pstWfm.spSingle = 3; }, 0, 0x70104, 2,
         {{0x70104, 0x8222}, {0x78104, 0x8222}, {0x60104, 0x8222}, {0x68104, 0x8222}}},
        {"single, MULTI colour of an MPEG window takes its MPEG record",
         [](DisplayRegs &t) {
             // The two records hold different channels so that the result tells which one was
             // read. Channel setting 4 would give 0x8332 and 0x8424 in the first two banks, as in
             // the first case; the MPEG record's 1 gives 0x8244 and then 0x8222.
             t.single(0);
             t.plug(0, BOARD_MPEG, BOARD_MPEG);
             t.p(0).pstWfm.displayCh = 4;
             t.p(0).pstMpegWfm.displayCh = 1;
         },
         0, 0x70104, 2, {{0x70104, 0x8244}, {0x78104, 0x8222}, {0x60104, 0x8222}, {0x68104, 0x8222}}},
        {"single, any other register: banks 0, 2, 1, 3", [](DisplayRegs &t) { t.single(0); }, 2, 0x70100, 0x0400,
         {{0x70100, 0x0400}, {0x60100, 0x0400}, {0x78100, 0x0400}, {0x68100, 0x0400}}},
        {"two windows, a write for window 2 while 0 and 1 are shown", [](DisplayRegs &t) { t.two(0); }, 2, 0x70102,
         0x11, {{0x70102, 0x11}, {0x60102, 0x11}}},
        {"two windows, window 1 in picture: the lower bank draws nothing",
         [](DisplayRegs &t) { t.two(1); t.p(1).pstDisplay.mode = 2; }, 1, 0x70012, 0x0401,
         {{0x78012, 0x0401}, {0x68012, 0x0701}}},
        {"two windows, window 3 in picture: the upper bank first",
         [](DisplayRegs &t) { t.two(3); t.p(3).pstDisplay.mode = 2; }, 3, 0x70012, 0x0401,
         {{0x78012, 0x0701}, {0x68012, 0x0401}}},
        {"single, picture position of window 3: own bank only", [](DisplayRegs &t) { t.single(0); }, 3, 0x70330, 5,
         {{0x68330, 5}}},
        {"single, own-bank mode register form", [](DisplayRegs &t) { t.single(0); }, 1, 0x870012, 0x0800,
         {{0x78012, 0x0800}}},
        {"four windows: own bank", [](DisplayRegs &t) { t.four(); }, 2, 0x70100, 7, {{0x60100, 7}}},
        {"window outside 0..3 writes nothing", [](DisplayRegs &t) { t.single(0); }, 4, 0x70100, 7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one preset memory, so it is cleared before the windows and the case are
        // set up. Done later, the clearing would wipe out the case's own settings; left out, a
        // colour matrix or parade form from an earlier case would carry over.
        memset(last_mem->lstPresetData, 0, sizeof last_mem->lstPresetData);
        for (int w = 0; w < 4; w++)
            sdi_window(w, 0);
        c.setup(*this);
        c_core_act_sdi_img_send(c.window, c.address, c.value);
        EXPECT_EQ(pairs(take_writes()), c.expected);
    }
}

// Display memory lies 0x4000 above each window's register base, so offset 0x202 of window 0 is
// 0x74202. In the single layout a write for the shown window goes to banks 0, 1, 2, 3, and one for
// a hidden window is dropped but still returns 0.
TEST_F(DisplayRegs, DisplayMemoryWritesFollowTheShownWindows)
{
    // The 77 is a marker: a window number of 4 must return -1 and leave the caller's variable as
    // it was.
    unsigned long v = 0x1234, base = 77;
    EXPECT_EQ(disp_addr_base(4, &base), -1);
    EXPECT_EQ(base, 77u) << "output untouched";
    EXPECT_EQ(disp_addr_base_5bar(3, &base), 0);
    EXPECT_EQ(base, 0x40800u);

    single(0);
    EXPECT_EQ(c_core_act_sdi_mem_out(1, 0x202, &v), 0);
    EXPECT_EQ(pairs(take_writes()), Writes{}) << "a window not shown writes nothing";
    EXPECT_EQ(c_core_act_sdi_mem_out(0, 0x202, &v), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x74202, 0x1234}, {0x7C202, 0x1234}, {0x64202, 0x1234}, {0x6C202, 0x1234}}));

    two(3);
    // Mode 1 is the vector display. It keeps the step table at 0x240 out of bank 1 here, and it
    // stays set for the four-window check below, where window 1's own step table write is dropped
    // for the same reason.
    p(1).pstDisplay.mode = 1;
    EXPECT_EQ(c_core_act_sdi_mem_out(0, 0x202, &v), 0);
    EXPECT_EQ(c_core_act_sdi_mem_out(3, 0x240, &v), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x6C240, 0x1234}})) << "step table only to the waveform bank";

    four();
    EXPECT_EQ(c_core_act_sdi_mem_out(1, 0x240, &v), 0);
    EXPECT_EQ(c_core_act_sdi_mem_rst(2), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x64010, 1}})) << "no step table for a vector window";

    set(0x7C204, 0x0A0B);
    // Window 3 is asked for, but window 1 is shown, so the value has to come from 0x7C204 in bank
    // 1 and not from window 3's 0x6C204.
    single(1);
    EXPECT_EQ(c_core_act_sdi_mem_in(3, 0x204, &v), 0);
    EXPECT_EQ(v, 0x0A0Bu) << "the single layout reads the shown window's bank";
    EXPECT_EQ(printed([&] { EXPECT_EQ(c_core_act_sdi_mem_rst(5), -1); }),
              "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_mem_rst()\n");
}

TEST_F(DisplayRegs, ImageReadAfterAFailedReadGivesTheRegisterImage)
{
    set(0x78012, 0x1234);
    EXPECT_EQ((uint16_t)c_core_act_sdi_img_recive(1, 0x70012, 0), 0x1234);
    set(0x78012, 0x5678);
    // The register already holds 0x5678 when the read goes unanswered, so 0x1234 can come only
    // from the image kept by the earlier successful read.
    leave_unanswered(0x78012);
    EXPECT_EQ((uint16_t)c_core_act_sdi_img_recive(1, 0x70012, 0), 0x1234);
    set(0x68012, 0x0042);
    EXPECT_EQ(c_core_act_sdi_img_recive(-1, 0x70012, 0), 0x0042) << "any other window reads bank 3";
}

// The distributor takes one mode register value and rewrites the drawing mode in bits 8 to 10 for
// each bank, where 7 draws nothing. The other bits pass through: 0x0A00 keeps its enable bit
// 0x0800 and becomes 0x0F00 in the banks that must stay blank.
TEST_F(DisplayRegs, DistributorGivesEachBankItsDrawingMode)
{
    for (int w = 0; w < 4; w++)
        sdi_window(w, 0);
    single(1);
    p(1).pstDisplay.mode = 3;
    c_core_act_sdi_img_mode_sub(1, 0x70012, 0x0A00);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x70012, 0x0F00}, {0x78012, 0x0A00}, {0x60012, 0x0F00}, {0x68012, 0x0F00}}));

    // The parade form: each engine draws its own locked waveform input.
    single(2);
    // Window 1 is made a vector display and window 3 unlocked, so banks 1 and 3 get mode 7 while
    // banks 0 and 2 keep mode 0. The parade form is read from window 2, the shown one, although
    // the call names window 0.
    p(1).pstDisplay.mode = 1;
    p(2).pstWfm.spSingle = 3;
    p(3).pstSdiCommon.fmtSignal = 1;
    c_core_act_sdi_img_mode_sub(0, 0x70012, 0x0000);
    EXPECT_EQ(drawing_modes(take_writes()), (std::vector<int>{0, 7, 0, 7}));

    two(3);
    c_core_act_sdi_img_mode_sub(3, 0x70012, 0x0100);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x78012, 0x0700}, {0x68012, 0x0100}}));
}

// Each setter reads the register, changes its own field and writes it back. Starting from 0x8000
// shows that foreign bits survive: the layout puts 3 in the low bits, all lines sets 0x0020, the
// drawing mode uses bits 8 to 10, and sweep V X40 adds 0x3000.
TEST_F(DisplayRegs, FieldSettersChangeOnlyTheirField)
{
    struct Case {
        const char *what;
        std::function<void(DisplayRegs &)> setup;
        std::function<void()> setter;
        uint16_t expected;  // from 0x8000, a bit no setter owns
    };
    const Case cases[] = {
        {"layout, four windows", [](DisplayRegs &) {}, [] { c_core_act_sdi_img_multi(0); }, 0x8003},
        {"vector histogram: all lines", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 1; t.p(0).pstVector.modeVec5bar = 2; },
         [] { c_core_act_sdi_img_line_sel(0); }, 0x8020},
        {"vector histogram: picture-type drawing",
         [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 1; t.p(0).pstVector.modeVec5bar = 2; },
         [] { c_core_act_sdi_img_mode_mode(0); }, 0x8400},
        {"audio, eight channels, status page, four windows: a trace", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 3; t.p(0).pstAudio.dispMode8 = 2; },
         [] { c_core_act_sdi_img_mode_mode(0); }, 0x8200},
        {"unlocked input draws nothing", [](DisplayRegs &t) { t.p(0).pstSdiCommon.fmtSignal = 1; },
         [] { c_core_act_sdi_img_mode_mode(0); }, 0x8700},
        {"sweep V X40", [](DisplayRegs &t) { t.p(0).pstWfm.sweepMode = 1; t.p(0).pstWfm.sweepMagV = 2; },
         [] { c_core_act_sdi_img_sweep(0); }, 0xB000},
        {"sweep H X10 with COMPOSITE matrix", [](DisplayRegs &t) { t.p(0).pstWfm.clrMatrix = 3; t.p(0).pstWfm.sweepMagH = 1; },
         [] { c_core_act_sdi_img_sweep(0); }, 0x8000},
        {"masked", [](DisplayRegs &) {}, [] { c_core_act_sdi_img_mask(1, 0); }, 0x8000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        memset(last_mem->lstPresetData, 0, sizeof last_mem->lstPresetData);
        sdi_window(0, 0);
        // With four windows a write for window 0 stays in bank 0, so the one-element list also
        // proves that the setter wrote the register exactly once.
        four();
        set(0x70012, 0x8000);
        c.setup(*this);
        c.setter();
        EXPECT_EQ(values(take_writes(), 0x70012), std::vector<uint16_t>{c.expected});
    }
    // Audio in the two-window layout: the status page has no trace there.
    two(0);
    p(0).pstDisplay.mode = 3;
    p(0).pstAudio.dispMode8 = 2;
    set(0x70012, 0);
    c_core_act_sdi_img_mode_mode(0);
    EXPECT_EQ(values(take_writes(), 0x70012), std::vector<uint16_t>{0x0700});
}

// The enable is bit 11, so an enabled window reads 0x0800 and a disabled one 0. A lock entry of 0
// means locked and 1 unlocked, and a format word of 0xFFFF means no format.
TEST_F(DisplayRegs, DisplayEnableFollowsLockAndLinks)
{
    struct Case {
        const char *what;
        std::function<void(DisplayRegs &)> setup;
        int enabled;
    };
    // The base state has both links locked with the same word 0x001. That is why dual link passes
    // until link B is changed to 0x002, whereas the 3G case with link type 0 ignores that change
    // and looks at its own link.
    const Case cases[] = {
        {"SDI, locked", [](DisplayRegs &) {}, 1},
        {"SDI, unlocked", [](DisplayRegs &) { manage.lk_slot_ch[0][0] = 1; }, 0},
        {"SDI, no format word", [](DisplayRegs &) { manage.ft_slot_ch[0][0] = 0xFFFF; }, 0},
        {"dual link, both locked, equal words", [](DisplayRegs &t) { t.cfg(0).linkFormat = 1; }, 1},
        {"dual link with unequal words", [](DisplayRegs &t) { t.cfg(0).linkFormat = 1; manage.ft_slot_ch[0][1] = 0x002; }, 0},
        {"3G structure, link type 0: own link", [](DisplayRegs &t) { t.cfg(0).linkFormat = 3; manage.ft_slot_ch[0][1] = 0x002; }, 1},
        {"link setting outside A/B", [](DisplayRegs &t) { t.p(0).pstWfm.inputCh = 7; }, 0},
        {"eye unit", [](DisplayRegs &t) { t.plug(0, BOARD_EYE, BOARD_EYE); }, 0},
        {"audio unit, unlocked", [](DisplayRegs &t) { t.plug(0, BOARD_AUDIO, BOARD_AUDIO); manage.lk_slot_ch[0][0] = 1; }, 1},
        {"composite-34, HD, picture", [](DisplayRegs &t) { t.plug(0, BOARD_CS, BOARD_CS2); t.p(0).pstDisplay.mode = 2; }, 0},
        {"composite-34, HD, waveform", [](DisplayRegs &t) { t.plug(0, BOARD_CS, BOARD_CS2); }, 1},
        {"MPEG in audio while a display change is pending",
         [](DisplayRegs &t) { t.plug(0, BOARD_MPEG, BOARD_MPEG); t.p(0).pstDisplay.mode = 3; manage.display_change = 1; }, 0},
        {"no input", [](DisplayRegs &t) { t.show(0, -1); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Some setups change the global manage record and the input configuration as well as the
        // presets, so all of them are restored for each case. Otherwise the unlocked slot of one
        // case would disable the window in those that follow.
        memset(last_mem->lstPresetData, 0, sizeof last_mem->lstPresetData);
        memset(&last_mem->lstConfigInput[0], 0, sizeof last_mem->lstConfigInput[0]);
        manage.display_change = 0;
        sdi_window(0, 0);
        for (int l = 0; l < 2; l++)
            manage.ft_slot_ch[0][l] = 0x001, manage.lk_slot_ch[0][l] = 0;
        four();
        set(0x70012, 0);
        c.setup(*this);
        // The mask state comes first and the window second, the reverse of
        // act_sdi_img_display_mask. State 0 lifts the mask, so the bit then depends on lock, links
        // and unit alone.
        c_core_act_sdi_img_mask(0, 0);
        EXPECT_EQ(values(take_writes(), 0x70012), std::vector<uint16_t>{(uint16_t)(c.enabled << 11)});
    }
}

TEST_F(DisplayRegs, DisplayMasksReachTheWindowsTheLayoutAffects)
{
    // Only the addresses are kept, because this test is about which banks are reached and in what
    // order, not about the values sent.
    const auto masked = [this](const std::vector<Write> &w) {
        std::vector<uint32_t> a;
        for (const Write &x : w)
            a.push_back(x.addr);
        return a;
    };
    // Windows 2 and 3 are shown. Each window covers a column of two banks, so window 2 accounts
    // for 0x70012 and 0x60012, and window 3 for 0x78012 and 0x68012.
    two(2);
    act_sdi_img_display_mask(3, 1);
    EXPECT_EQ(masked(take_writes()), (std::vector<uint32_t>{0x70012, 0x60012, 0x78012, 0x68012}))
        << "both windows of the shown pair, each with its column partner drawing nothing";
    for (short stat : {1, 0}) {
        act_sdi_img_display_mask_format_change(3, stat);
        EXPECT_EQ(masked(take_writes()), (std::vector<uint32_t>{0x78012, 0x68012}))
            << "a format change masks and unmasks the window alone (its own bank, its column partner drawing "
               "nothing), stat "
            << stat;
    }
    act_sdi_img_display_mask(1, 1);
    act_sdi_img_display_mask_format_change(0, 1);
    EXPECT_EQ(take_writes().size(), 0u) << "a pair not shown is left alone";
    // With four windows a format change touches the window's own bank, while the general mask
    // still goes through all four windows, whichever one is named.
    four();
    act_sdi_img_display_mask_format_change(2, 1);
    EXPECT_EQ(masked(take_writes()), (std::vector<uint32_t>{0x60012}));
    act_sdi_img_display_mask(2, 0);
    EXPECT_EQ(masked(take_writes()), (std::vector<uint32_t>{0x70012, 0x78012, 0x60012, 0x68012}));
}

TEST_F(DisplayRegs, ColourScalesAndOrigins)
{
    struct Case {
        void (*setter)(short, short);
        short data;
        uint32_t reg;
        uint16_t expected;
    };
    // Fractions are cut off. Brightness and bias scale by 2.56 and wrap to 12 bits: 30 gives 76,
    // and -30 gives 4096 - 76.8, so 4019 or 0xFB3. Picture contrast scales by 81.92 and gain by
    // 2.56, so 100 gives 8192 and 256. Waveform and vector contrast are 1024 + 16 * data, so -60
    // gives 64. Intensity keeps the low byte, and bright gain turns 0 and 1 into colour words but
    // passes 2 through.
    const Case cases[] = {
        {c_core_act_sdi_img_picture_bright, -30, 0x70302, 0xFB3},
        {c_core_act_sdi_img_picture_bright, 30, 0x70302, 76},
        {c_core_act_sdi_img_picture_bright, -1, 0x70302, 0xFFD},
        {c_core_act_sdi_img_b_bias, -30, 0x7030E, 0xFB3},
        {c_core_act_sdi_img_picture_contrast, 70, 0x70300, 5734},
        {c_core_act_sdi_img_picture_contrast, 100, 0x70300, 8192},
        {c_core_act_sdi_img_picture_contrast, 130, 0x70300, 10649},
        {c_core_act_sdi_img_r_gain, 70, 0x70304, 179},
        {c_core_act_sdi_img_g_gain, 100, 0x70306, 256},
        {c_core_act_sdi_img_b_gain, 130, 0x70308, 332},
        {c_core_act_sdi_img_wfm_contrast, -60, 0x70100, 64},
        {c_core_act_sdi_img_wfm_contrast, 0, 0x70100, 1024},
        {c_core_act_sdi_img_vector_contrast, 60, 0x70200, 1984},
        {c_core_act_sdi_img_wfm_inten, -1, 0x70102, 0xFF},
        {c_core_act_sdi_img_eye_inten, -128, 0x70500, 0x80},
        {c_core_act_sdi_img_wfm_bright_gain, 0, 0x70104, 0x8222},
        {c_core_act_sdi_img_wfm_bright_gain, 1, 0x70104, 0x8242},
        {c_core_act_sdi_img_wfm_bright_gain, 2, 0x70104, 2},
    };
    four();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.reg << " " << std::dec << c.data);
        c.setter(0, c.data);
        EXPECT_EQ(pairs(take_writes()), (Writes{{c.reg, c.expected}}));
    }
    // Eye contrast has no register write behind it, so nothing may be queued.
    c_core_act_sdi_img_eye_contrast(0, 5);
    EXPECT_EQ(take_writes().size(), 0u);

    // The origin depends on the layout at the time of the call: window 0's vertical position is
    // 414 with four windows and 88 with two, where it also goes to bank 2.
    c_core_act_sdi_img_wfm_vpos(0);
    c_core_act_sdi_img_wfm_hpos(1);
    two(0);
    c_core_act_sdi_img_wfm_vpos(0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x7010A, 414}, {0x78108, 512}, {0x7010A, 88}, {0x6010A, 88}}));

    // Audio intensity: only the Lissajous and sound-image displays.
    T_AUDIO &a = p(0).pstAudio;
    // The intensities 5 and 6 differ so that the value shows its source. The three calls share one
    // expected list holding a single write of 6, so two of them must send nothing.
    p(0).pstDisplay.mode = 3;
    a.lissaInten = 5;
    a.imageInten = 6;
    four();
    a.dispMode8 = 1;
    c_core_act_sdi_img_audio_inten_main(0);
    a.noCh = 1;
    a.dispMode16 = 0;
    c_core_act_sdi_img_audio_inten_main(0);
    a.noCh = 0;
    a.dispMode8 = 4;
    c_core_act_sdi_img_audio_inten_main(0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x70400, 6}}));
}

TEST_F(DisplayRegs, RasterRegistersComeFromTheWindowsFormatRow)
{
    sdi_window(0, 0);
    four();
    last_mem->lstSystem.aspect = 5;
    EXPECT_EQ(disp_format_table(), FT_TBL_ASP__4X3) << "an aspect outside 1..3 selects 4:3";
    last_mem->lstSystem.aspect = 3;
    EXPECT_EQ(disp_format_table(), FT_TBL_ASP_16X10);
    // Format word 0x001 is an interlaced raster of 2200 by 1125 with 1920 active samples. The
    // vertical registers count one field: 1125 / 2 rounded up is 563, and 1080 / 2 is 540. The
    // progressive 0x108 below gives its full 720 lines.
    c_core_act_sdi_img_ft(0, 0x001);
    c_core_act_sdi_img_h_width(0, 0x001);
    c_core_act_sdi_img_h_active(0, 0x001);
    c_core_act_sdi_img_total(0, 0x001);
    c_core_act_sdi_img_v_width(0, 0x001);
    c_core_act_sdi_img_v_active(0, 0x001);
    EXPECT_EQ(pairs(take_writes()),
              (Writes{{0x70020, 1}, {0x70022, 2200}, {0x70024, 1920}, {0x70026, 1125}, {0x70028, 563}, {0x7002A, 540}}));

    // A 720p/50 input: the row the SDI decoder gives for the window.
    c_core_act_sdi_img_h_width(0, 0x108);
    c_core_act_sdi_img_v_active(0, 0x108);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x70022, 1980}, {0x7002A, 720}}));
    EXPECT_EQ(ftFmt[0], 15);
}

TEST_F(DisplayRegs, SlotInputOutsideTheSlotsIsNoFormat)
{
    // Each pair breaks one bound and keeps the other index valid: slots run from 0 to 3 and links
    // from 0 to 1. Such input reads as unlocked with no format, without indexing the tables.
    for (auto [slot, link] : {std::pair<short, short>{-1, 0}, {4, 0}, {0, -1}, {0, 2}}) {
        const DispSlotInput in = disp_slot_input(slot, link);
        EXPECT_EQ(in.ft, 0xFFFF);
        EXPECT_EQ(in.lk, 1);
    }
    manage.ft_slot_ch[1][1] = 0x0A06;
    EXPECT_EQ(disp_slot_input(1, 1).ft, 0x0A06);
    EXPECT_EQ(disp_slot_input(-1, 0).cfg.pstSdiConfig.linkFormat, 0) << "default settings";
}

}  // namespace
