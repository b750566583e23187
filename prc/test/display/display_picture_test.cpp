// The picture of a window on the display board (scaler, size, real-size
// pan, active area, phase), its overlays (gamut, HUEMAP, chroma, AFD
// shadow), the CIE chart's place, the SDI unit's ext-ref phase bit, and the
// display-memory configuration words, against a fake register space behind
// c_core's queues. Windows show 1080i/59.94 (row 2, 4:3) unless a case says else.

#include "QD_SoSelect.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_histo.h"
#include "c_core_act1_sdi_sub_plt_pic.h"
#include "c_core_act6_output.h"
#include "display_fixture.h"

namespace {

// The third hex digit is the family that the vector histogram cases turn from 3 into 2, as in
// 0x0302 to 0x0202. It is 0 for the HD word here and 2 for the two SD words.
const short FT_1080I = 0x001, FT_525I = 0x201, FT_625I = 0x202;

// Starts each case with four SDI windows in the four-window layout and 1080i on both channels of
// every slot. Cases that set no display mode count on the picture mode left by this set-up, and
// those that need another layout choose it themselves.
class DisplayPicture : public DisplayRegs {
protected:
    void SetUp() override
    {
        DisplayRegs::SetUp();
        for (int w = 0; w < 4; w++) {
            sdi_window(w, 2);
            manage.ft_slot_ch[w][0] = manage.ft_slot_ch[w][1] = FT_1080I;
        }
        four();
    }
};

// The store and the format words, put back when a case ends.
struct Saved {
    // Copies the whole store by value when the object is made. Registers are not covered: a value
    // written in one case is still there in the next, so a case that depends on a register's old
    // value has to set it first.
    LAST_MEMORY_ST store = *last_mem;
    // Taking the type from the member keeps the array's dimensions, so sizeof covers every slot
    // and channel. An array cannot be initialized from another array, hence the memcpy.
    decltype(manage.ft_slot_ch) ft;
    Saved() { memcpy(ft, manage.ft_slot_ch, sizeof ft); }
    // Runs at the end of the enclosing block, so the object must be a named local. An unnamed
    // temporary would put everything back before the case had run.
    ~Saved()
    {
        *last_mem = store;
        memcpy(manage.ft_slot_ch, ft, sizeof ft);
    }
};

// One table entry: setup changes the store, the slots or the registers, op calls the setters, and
// expected lists the resulting writes in order.
struct Case {
    const char *what;
    std::function<void(DisplayRegs &)> setup;
    std::function<void()> op;
    Writes expected;
};

// Compares the full list of writes, so an extra write, a missing one or another order fails, and
// an empty list means that nothing may be written. The writes are taken after both steps, so a
// setup that caused a write would have it counted with those of op. Values placed with set() do
// not show up as writes.
void run_cases(DisplayPicture &t, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made before setup so that it holds the untouched state, which the next entry then starts
        // from.
        const Saved saved;
        c.setup(t);
        c.op();
        EXPECT_EQ(pairs(t.take_writes()), c.expected);
    }
}

// Windows 0 to 3 have their banks at 0x70000, 0x78000, 0x60000 and 0x68000. The single layout
// spreads one window over all four, so a setter writes four registers there, in an order that
// depends on the setter. With two windows a value goes to the window's own bank or to both banks
// of its column, and with four to its own bank.
TEST_F(DisplayPicture, ScalerSizeAreaAndPhaseFollowRowSizeAndLayout)
{
    run_cases(*this, {
        {"REAL: whole parts 1 and 0 give the real-size direction bits", [](DisplayRegs &t) { t.p(0).pstPicture.size = 1; },
         [] { c_core_act_sdi_img_picture_up_down(0, FT_1080I); }, {{0x70310, 0xBE}}},
        {"composite with line select on, FIT, single", [](DisplayRegs &t) {
             t.single(0);
             t.plug(0, BOARD_CS, BOARD_CS);
             // Zero turns line select on. A composite unit reads it from the analog picture
             // record, and the same switch in the SDI record of the next entry leaves the word
             // unmarked.
             t.p(0).pstAnalogPicture.lineSelect = 0;
         },
         [] { c_core_act_sdi_img_picture_up_down(0, FT_1080I); },
         {{0x70310, 0xE4}, {0x60310, 0xE4}, {0x78310, 0xE4}, {0x68310, 0xE4}}},
        {"an SDI window never marks the line", [](DisplayRegs &t) { t.p(0).pstPicture.lineSelect = 0; },
         [] { c_core_act_sdi_img_picture_up_down(0, FT_1080I); }, {{0x70310, 0x44}}},
        {"FIT coefficients of the four-window layout: whole part, then fraction", [](DisplayRegs &) {},
         [] { c_core_act_sdi_img_picture_h_coef_int_dec(0, FT_1080I); c_core_act_sdi_img_picture_v_coef_int_dec(0, FT_1080I); },
         {{0x70314, 4}, {0x70312, 0}, {0x70318, 2}, {0x70316, 0}}},
        {"FULL_FRM for a size outside 0..2, single", [](DisplayRegs &t) { t.single(0); t.p(0).pstPicture.size = 9; },
         [] { c_core_act_sdi_img_picture_v_coef_int_dec(0, FT_1080I); c_core_act_sdi_img_picture_v_width(0, FT_1080I); },
         {{0x70318, 1}, {0x60318, 1}, {0x78318, 1}, {0x68318, 1}, {0x70316, 6553}, {0x60316, 6553}, {0x78316, 6553},
          {0x68316, 6553}, {0x7032A, 255}, {0x6032A, 255}, {0x7832A, 255}, {0x6832A, 255}}},
        {"REAL width of the multi-window layouts", [](DisplayRegs &t) { t.p(0).pstPicture.size = 1; },
         [] { c_core_act_sdi_img_picture_h_width(0, FT_1080I); }, {{0x70328, 500}}},
        {"single-layout phases differ per bank", [](DisplayRegs &t) { t.single(0); },
         [] { c_core_act_sdi_img_picture_h_adj(0, FT_1080I); c_core_act_sdi_img_picture_v_adj(0, FT_1080I); },
         {{0x70320, 1333}, {0x78320, 469}, {0x60320, 1333}, {0x68320, 469},
          {0x70322, 96}, {0x78322, 97}, {0x60322, 366}, {0x68322, 367}}},
        {"two windows: the d phases, own quadrant only", [](DisplayRegs &t) { t.two(3); },
         [] { c_core_act_sdi_img_picture_v_adj(3, FT_1080I); }, {{0x68322, 231}}},
        {"a layout mode outside 0, 1 writes no phase", [](DisplayRegs &t) { t.layout(0, 2, 0); },
         [] { c_core_act_sdi_img_picture_h_adj(0, FT_1080I); }, {}},
        {"two windows, FIT: vertical start to the window's bank only, horizontal to its column",
         [](DisplayRegs &t) { t.two(0); },
         [] { c_core_act_sdi_img_picture_v_act_start(0, FT_1080I); c_core_act_sdi_img_picture_h_act_start(0, FT_1080I); },
         {{0x70338, 19}, {0x70334, 279}, {0x60334, 279}}},
        {"two windows, REAL: vertical start to both banks of the column", [](DisplayRegs &t) { t.two(1); t.p(1).pstPicture.size = 1; },
         [] { c_core_act_sdi_img_picture_v_act_end(1, FT_1080I); }, {{0x7833A, 151}, {0x6833A, 151}}},
        {"single: left banks 0, 2 then right banks 1, 3", [](DisplayRegs &t) { t.single(0); },
         [] { c_core_act_sdi_img_picture_h_act_start(0, FT_1080I); },
         {{0x70334, 280}, {0x60334, 280}, {0x78334, 1238}, {0x68334, 1238}}},
        {"single: upper banks 0, 1 then lower banks 2, 3", [](DisplayRegs &t) { t.single(0); },
         [] { c_core_act_sdi_img_picture_v_act_end(0, FT_1080I); },
         {{0x7033A, 290}, {0x7833A, 290}, {0x6033A, 560}, {0x6833A, 560}}},
        {"line-select marker one past the line", [](DisplayRegs &t) { t.p(0).pstPicture.lineValue = 20; },
         [] { c_core_act_sdi_img_picture_line_sel(0); }, {{0x70324, 21}}},
        {"no window", [](DisplayRegs &) {}, [] { c_core_act_sdi_img_picture_h_pos(4, FT_1080I); }, {}},
    });
}

// A pan is the stored position plus a pending step, held within plus or minus the area. The
// horizontal register gets the centre minus the pan and the vertical one the centre plus the pan.
// For example 400 + 100 = 500 is cut to 459, and the register gets 740 - 459 = 281.
TEST_F(DisplayPicture, RealSizePanClampsToTheAreaAndTakesUpTheStep)
{
    struct Pan {
        const char *what;
        bool vertical;
        // The sum must be formed in more than 16 bits. 459 + 32400 = 32859 would wrap to a
        // negative number and end at -459, the opposite limit.
        int16_t pan, step;
        // The position expected in the store afterwards, which the next step starts from.
        int16_t kept;
        uint16_t reg;
    };
    // Row 2, 4:3, single layout: horizontal pos 740, area 459; vertical pos 137, area 125.
    const Pan pans[] = {
        {"a step past +area stops at +area", false, 400, 100, 459, 740 - 459},
        {"a step that overflows 16 bits still ends at the near limit", false, 459, 32400, 459, 740 - 459},
        {"below -area", false, -400, -100, -459, 740 + 459},
        {"0x7FFF re-centres", false, 100, 0x7FFF, 0, 740},
        {"vertical adds the pan", true, 0, 10, 10, 137 + 10},
    };
    single(0);
    // Size 1 is the real-size display, the one in which the pan applies.
    p(0).pstPicture.size = 1;
    for (const Pan &c : pans) {
        SCOPED_TRACE(c.what);
        T_PICTURE &pic = p(0).pstPicture;
        (c.vertical ? pic.vposValue : pic.hposValue) = c.pan;
        (c.vertical ? pic.sizeRealVPos : pic.sizeRealHPos) = c.step;
        if (c.vertical)
            c_core_act_sdi_img_picture_v_pos(0, FT_1080I);
        else
            c_core_act_sdi_img_picture_h_pos(0, FT_1080I);
        EXPECT_EQ(c.vertical ? pic.vposValue : pic.hposValue, c.kept);
        // A step left in the store would move the picture again at the next call.
        EXPECT_EQ(c.vertical ? pic.sizeRealVPos : pic.sizeRealHPos, 0) << "the step is taken up";
        const uint32_t r = c.vertical ? 0x70332 : 0x70330;
        // Setting 0x8000 moves to the right column and clearing 0x10000 to the lower row. From
        // 0x70330 this gives 0x78330, 0x60330 and 0x68330, which is window order 0, 1, 2, 3.
        EXPECT_EQ(pairs(take_writes()), (Writes{{r, c.reg}, {r | 0x8000, c.reg}, {r & ~0x10000u, c.reg},
                                                {(r | 0x8000) & ~0x10000u, c.reg}}));
    }
    // FIT: position 0, the store left alone; two windows: the column, upper bank first.
    two(3);
    // A pending step in a window that is not in real size has to survive the call, unlike in the
    // loop above.
    p(3).pstPicture.sizeRealHPos = 5;
    c_core_act_sdi_img_picture_h_pos(3, FT_1080I);
    EXPECT_EQ(p(3).pstPicture.sizeRealHPos, 5);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x78330, 0}, {0x68330, 0}}));
}

TEST_F(DisplayPicture, OverlaysFollowDetectionsMarkersAndTheBoard)
{
    // The gamut setter writes 0x70326 twice, first with its own code and pattern bits, then again
    // with the HUEMAP bit 0x4 worked into the value read back. With HUEMAP off the two writes are
    // equal. Pattern 1 gives 0x102, then 0x106 once HUEMAP is on.
    run_cases(*this, {
        {"gamut red, then HUEMAP on the value read back", [](DisplayRegs &t) {
             t.p(0).pstPicture.gamutPattern = 1;
             t.p(0).pstPicture.huemap = 1;
         },
         [] { c_core_act_sdi_img_picture_gamut(0); }, {{0x70326, 0x102}, {0x70326, 0x106}}},
        {"HUEMAP keeps the board's other bits", [](DisplayRegs &t) {
             t.p(0).pstPicture.huemap = 1;
             // The bits 0x301 come back with the HUEMAP bit added, while the top four bits do not:
             // 0xF301 is written as 0x0305.
             t.set(0x70326, 0xF301);
         },
         [] { c_core_act_sdi_img_picture_huemap(0); }, {{0x70326, 0x305}}},
        {"HUEMAP off outside picture mode", [](DisplayRegs &t) {
             t.p(0).pstPicture.huemap = 1;
             // The switch stays on in the store, so it is the display mode that clears bit 0x4 and
             // turns 0x0306 into 0x0302.
             t.p(0).pstDisplay.mode = 0;
             t.set(0x70326, 0x0306);
         },
         [] { c_core_act_sdi_img_picture_huemap(0); }, {{0x70326, 0x302}}},
        {"all three detections off: no gamut display", [](DisplayRegs &t) {
             // A detection is off at 1. With the three of them off the display code becomes 3, the
             // same code as for a window without input.
             t.cfg(0).errGamut = t.cfg(0).errCompGamut = t.cfg(0).errLvl = 1;
         },
         [] { c_core_act_sdi_img_picture_gamut(0); }, {{0x70326, 0x003}, {0x70326, 0x003}}},
        {"mesh", [](DisplayRegs &t) { t.p(0).pstPicture.gamutPattern = 2; },
         [] { c_core_act_sdi_img_picture_gamut(0); }, {{0x70326, 0x301}, {0x70326, 0x301}}},
        {"no input: code 3 with the pattern bits", [](DisplayRegs &t) {
             // Row -1 stands for no input. The code is then 3, but the pattern bits 0x300 of the
             // mesh remain.
             t.show(0, -1);
             t.p(0).pstPicture.gamutPattern = 2;
         },
         [] { c_core_act_sdi_img_picture_gamut(0); }, {{0x70326, 0x303}, {0x70326, 0x303}}},
        {"HUEMAP levels round halves away from zero", [](DisplayRegs &) {},
         [] {
             // The results fit a scale of 1023 / 1000. 500 gives 511.5 and goes up to 512, and -73
             // gives -74.68 and goes to -75. Negative levels are written in 12-bit two's
             // complement, so -75 becomes 0xFB5.
             c_core_act_sdi_img_picture_hm_w_lev(0, 1000);
             c_core_act_sdi_img_picture_hm_b_lev(0, -63);
             c_core_act_sdi_img_picture_hm_w_lev(0, 1094);
             c_core_act_sdi_img_picture_hm_b_lev(0, -73);
             c_core_act_sdi_img_picture_hm_w_lev(0, 500);
         },
         {{0x7033C, 0x3FF}, {0x7033E, 0xFC0}, {0x7033C, 0x45F}, {0x7033E, 0xFB5}, {0x7033C, 512}}},
        {"chroma gain", [](DisplayRegs &) {}, [] { c_core_act_sdi_img_pic_chroma(0, 0); }, {{0x7032C, 9353}}},
        {"SD shadow with the AFD marker", [](DisplayRegs &t) {
             t.p(0).pstSdiCommon.fmtScanning = 4;
             t.p(0).pstPicture.afdMarkerSd = 4;
         },
         [] {
             // The percentage is scaled to 255 and cut, not rounded as the HUEMAP levels are: 50
             // gives 127.5 and is written as 127, 1 gives 2.55 and is written as 2.
             c_core_act_sdi_img_picture_shadow(0, 100);
             c_core_act_sdi_img_picture_shadow(0, 50);
             c_core_act_sdi_img_picture_shadow(0, 1);
         },
         {{0x70340, 255}, {0x70340, 127}, {0x70340, 2}}},
        {"SD shadow with a fixed marker", [](DisplayRegs &t) {
             t.p(0).pstSdiCommon.fmtScanning = 5;
             t.p(0).pstPicture.afdMarkerSd = 3;
         },
         [] { c_core_act_sdi_img_picture_shadow(0, 100); }, {{0x70340, 0}}},
        {"HD shadow, dual link: none", [](DisplayRegs &t) {
             t.p(0).pstPicture.afdMarkerHd = 5;
             // The HD marker would allow a shadow, but dual link forces it to 0.
             t.cfg(0).linkFormat = 1;
         },
         [] { c_core_act_sdi_img_picture_shadow(0, 100); }, {{0x70340, 0}}},
        {"no input: no shadow", [](DisplayRegs &t) {
             t.show(0, -1);
             t.p(0).pstPicture.afdMarkerHd = 5;
         },
         [] { c_core_act_sdi_img_picture_shadow(0, 100); }, {{0x70340, 0}}},
        {"AFD on 525i: SD edges doubled, plus the blanking of the slot's row", [](DisplayRegs &t) {
             // The horizontal edges are doubled and then moved by the blanking of this format,
             // 276: 2 * 180 + 276 = 636 and 2 * 540 + 276 = 1356. The vertical edges go out
             // unchanged, and the shadow of 50 is written last as 127.
             manage.ft_slot_ch[0][0] = FT_525I;
             t.p(0).pstSdiCommon.fmtScanning = 4;
             t.p(0).pstPicture.afdMarkerSd = 4;
             t.p(0).pstPicture.shadow = 50;
         },
         [] { c_core_act_sdi_img_picture_afd(0, 22, 261, 180, 540, 285, 524); },
         {{0x70342, 636}, {0x70344, 1356}, {0x70346, 22}, {0x70348, 261}, {0x7034A, 285}, {0x7034C, 524}, {0x70340, 127}}},
        {"AFD with REAL size: only the shadow, at 0", [](DisplayRegs &t) {
             t.p(0).pstPicture.afdMarkerHd = 5;
             t.p(0).pstPicture.shadow = 50;
             // Real size drops the six edge writes and forces the shadow to 0, although the store
             // asks for 50.
             t.p(0).pstPicture.size = 1;
         },
         [] { c_core_act_sdi_img_picture_afd(0, 0, 1079, 0, 1920, 0, 1079); }, {{0x70340, 0}}},
    });
}

// The bit in question is 0x0008. The starting values also carry 0x0001, which has to come through
// both when the bit is set and when it is cleared.
TEST_F(DisplayPicture, ExtRefPhaseBitOnlyInEditionSixForItsModels)
{
    const uint32_t REG26 = 0x80000 + 0x1A;
    struct Ext {
        const char *what;
        int edition;
        int16_t model, mode;
        uint16_t before;
        // Empty when the register must not be written at all, which is stricter than writing the
        // old value back.
        std::vector<uint16_t> written;
    };
    const Ext cases[] = {
        {"edition 6, model 2: set", 6, 2, 4, 0x0001, {0x0009}},
        {"edition 6, model 1: cleared", 6, 1, 4, 0x0009, {0x0001}},
        {"another edition: cleared", 1, 3, 4, 0x0009, {0x0001}},
        {"not a status window: untouched", 6, 2, 2, 0x0001, {}},
    };
    // Failures in the loop do not end the test, because EXPECT carries on, so the edition is still
    // put back after it.
    for (const Ext &c : cases) {
        SCOPED_TRACE(c.what);
        soSelectNo = c.edition;
        p(0).pstDisplay.mode = c.mode;
        p(0).pstStatSdi.extRefPhaseModelType = c.model;
        set(REG26, c.before);
        c_core_act_sdi_img_ext_ref_phase_change(0);
        EXPECT_EQ(values(take_writes(), REG26), c.written);
    }
    // The edition is a global outside the store, and a value left here would carry over into later
    // tests.
    soSelectNo = 0;
}

// The setters read a configuration word, change their own field and write the word back. Each
// entry therefore gives the word before and after, and the bits that the setter does not own must
// be the same in both.
TEST_F(DisplayPicture, ConfigurationWordsSetOnlyTheirFields)
{
    struct Field {
        const char *what;
        std::function<void(DisplayRegs &)> setup;
        // Returns 0 on success. The loop calls it for window 0, so the setups prepare that window.
        int (*setter)(short);
        uint32_t reg;
        // The old word often holds the opposite of the expected field, so that a setter that
        // leaves the field alone fails.
        uint16_t before, after;
    };
    const uint32_t CFG1 = 0x74202, CFG2 = 0x74204;
    const Field fields[] = {
        {"GBR with Y: four traces whatever the channels", [](DisplayRegs &t) {
             // The low three bits hold the number of traces less one for waveforms: 3 here for
             // four traces, so 0xFFF8 becomes 0xFFFB, and 1 in the next entry for two.
             t.p(0).pstDisplay.mode = 0;
             t.p(0).pstWfm.clrMatrix = 1;
             t.p(0).pstWfm.displayCh = 1;
         },
         c_core_act_sdi_mem_cfg1_os, CFG1, 0xFFF8, 0xFFFB},
        {"two channels of YCbCr", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 0; t.p(0).pstWfm.displayCh = 4; },
         c_core_act_sdi_mem_cfg1_os, CFG1, 0x0007, 0x0001},
        {"composite unit in audio: its waveform special form", [](DisplayRegs &t) {
             // The composite unit takes the special form from the analog waveform record, even
             // while the window shows audio.
             t.plug(0, BOARD_CS, BOARD_CS);
             t.p(0).pstDisplay.mode = 3;
             t.p(0).pstAnalogWfm.spMulti = 1;
         },
         c_core_act_sdi_mem_cfg1_os, CFG1, 0, 3},
        {"vector histogram is picture-like", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 1; t.p(0).pstVector.modeVec5bar = 2; },
         c_core_act_sdi_mem_cfg1_os, CFG1, 0, 5},
        {"status", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 4; }, c_core_act_sdi_mem_cfg1_os, CFG1, 0, 7},
        {"one-field V sweep shows its field", [](DisplayRegs &t) {
             t.p(0).pstDisplay.mode = 0;
             t.p(0).pstWfm.sweepMode = 1;
             t.p(0).pstWfm.sweepField = 1;
         },
         c_core_act_sdi_mem_cfg1_disp_field, CFG1, 0, 0x1000},
        {"magnification ACTIVE", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 0; t.p(0).pstWfm.sweepMagH = 3; },
         c_core_act_sdi_mem_cfg1_disp_blk_avt, CFG1, 0x0C00, 0x0400},
        {"magnification BLANK, composite: neither", [](DisplayRegs &t) {
             t.p(0).pstDisplay.mode = 0;
             t.p(0).pstWfm.sweepMagH = 4;
             // The composite matrix is what suppresses the blanking bit 0x0800 that magnification
             // 4 would otherwise ask for.
             t.p(0).pstWfm.clrMatrix = 3;
         },
         c_core_act_sdi_mem_cfg1_disp_blk_avt, CFG1, 0x0800, 0},
        {"2V sweep", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 0; t.p(0).pstWfm.sweepMode = 1; t.p(0).pstWfm.sweepModeV = 1; },
         c_core_act_sdi_mem_cfg1_disp_mode, CFG1, 0, 0x0300},
        {"2H sweep with parade overlay off: 1H", [](DisplayRegs &t) {
             t.p(0).pstDisplay.mode = 0;
             t.p(0).pstWfm.sweepModeH = 1;
             // Without this setting the sweep would be 2H. With it the field 0x0300 is cleared to
             // 1H.
             t.p(0).pstWfm.overlaySel = 1;
         },
         c_core_act_sdi_mem_cfg1_disp_mode, CFG1, 0x0300, 0},
        {"shown window in four-Y parade: no magnification bits", [](DisplayRegs &t) {
             t.single(0);
             t.p(0).pstDisplay.mode = 0;
             t.p(0).pstWfm.spSingle = 3;
             // Magnification 3 sets 0x0400 in the plain waveform entry above, but the parade of
             // the shown window overrides it.
             t.p(0).pstWfm.sweepMagH = 3;
         },
         c_core_act_sdi_mem_cfg1_disp_blk_avt, CFG1, 0x0400, 0},
        {"multi-window layout", [](DisplayRegs &) {}, c_core_act_sdi_mem_cfg1_multi, CFG1, 0, 0x0080},
        {"A/B overlay also for a vector window", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 1; t.p(0).pstWfm.spMulti = 2; },
         c_core_act_sdi_mem_cfg1_disp_ab_ovlay, CFG1, 0, 0x0008},
        {"audio display allocates nothing", [](DisplayRegs &t) {
             t.p(0).pstDisplay.mode = 3;
             // Even with 6 in the trace bits of the first word, an audio window must clear the
             // allocation in the second.
             t.set(0x74202, 6);
         },
         c_core_act_sdi_mem_cfg2_alloc_x, CFG2, 0x8000, 0},
        {"waveform line select", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 0; t.p(0).pstWfm.lineSelect = 0; },
         c_core_act_sdi_mem_cfg2_line_sel, CFG2, 0, 0x1000},
        {"picture line select goes to the analog output only", [](DisplayRegs &t) { t.p(0).pstPicture.lineSelect = 0; },
         c_core_act_sdi_mem_cfg2_line_sel, CFG2, 0x1000, 0},
        {"H_VIEW keeps the horizontal blanking", [](DisplayRegs &t) { t.p(0).pstDisplay.mode = 0; t.p(0).pstWfm.blkNormal = 1; },
         c_core_act_sdi_mem_cfg2_vbk_hvk, CFG2, 0, 0x0200},
        {"full-frame picture keeps both", [](DisplayRegs &t) { t.p(0).pstPicture.size = 2; },
         c_core_act_sdi_mem_cfg2_vbk_hvk, CFG2, 0x0300, 0},
        {"interpolation always on", [](DisplayRegs &) {}, c_core_act_sdi_mem_cfg2_interpo, CFG2, 0x2C2F, 0x2C6F},
        {"CIE filter turns the vector filter off", [](DisplayRegs &t) {
             t.p(0).pstDisplay.mode = 1;
             t.p(0).pstVector.modeVec5bar = 3;
             // The CIE filter has a switch of its own, and turning it on clears the vector filter
             // bit 0x0010.
             t.p(0).pstVector.cieFilter = 1;
         },
         c_core_act_sdi_mem_cfg2_filter, CFG2, 0x0010, 0},
        {"composite vector, NTSC with 7.5 % setup", [](DisplayRegs &t) {
             t.p(0).pstDisplay.mode = 1;
             t.p(0).pstVector.clrMatrix = 1;
             t.p(0).pstVector.clrCmpFmt = 1;
             t.p(0).pstVector.clrSetup = 1;
         },
         c_core_act_sdi_mem_cfg2_cmpst_setup, CFG2, 0, 0x0002},
    };
    for (const Field &c : fields) {
        SCOPED_TRACE(c.what);
        // Undoes the modes and units chosen by one entry, which would otherwise decide the result
        // of the following ones.
        const Saved saved;
        c.setup(*this);
        set(c.reg, c.before);
        EXPECT_EQ(c.setter(0), 0);
        EXPECT_EQ(values(take_writes(), c.reg), std::vector<uint16_t>{c.after});
    }
    // The composite waveform on a 625 input: the PAL bit.
    p(0).pstDisplay.mode = 0;
    p(0).pstWfm.clrMatrix = 3;
    // The PAL bit comes from the slot's format word, so changing the input is enough to set it.
    manage.ft_slot_ch[0][0] = FT_625I;
    set(CFG2, 0);
    EXPECT_EQ(c_core_act_sdi_mem_cfg2_cmpst_fmt(0), 0);
    EXPECT_EQ(values(take_writes(), CFG2), std::vector<uint16_t>{0x0001});
}

TEST_F(DisplayPicture, TraceSourcesAndLineFollowTheDisplay)
{
    p(0).pstDisplay.mode = 0;
    p(0).pstWfm.clrMatrix = 1;
    p(0).pstWfm.clrYgbr = 0;
    p(0).pstWfm.displayCh = 1;
    unsigned long os = 0;
    EXPECT_EQ(make_os(0, &os), 0);
    // The value is one less than the number of traces, so 3 stands for four.
    EXPECT_EQ(os, 3u);
    EXPECT_EQ(c_core_act_sdi_mem_cfg3_mtx(0), 0);
    // Two sources share a word, the first in the low byte. 0x0300 is source 0 then 3, and 0x0504
    // is source 4 then 5.
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x74206, 0x0300}, {0x74208, 0x0504}})) << "Y, G, B, R";

    p(0).pstWfm.clrMatrix = 2;
    p(0).pstWfm.clrYrgb = 1;
    p(0).pstWfm.displayCh = 5;
    EXPECT_EQ(c_core_act_sdi_mem_cfg3_mtx(0), 0);
    // Two traces fill the first word with sources 3 and 4, and the second word is written as 0, so
    // no source of the earlier set-up stays behind.
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x74206, 0x0403}, {0x74208, 0}})) << "G, B of RGB";

    // A channel set out of range: printed, nothing written.
    p(0).pstWfm.displayCh = 9;
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_mem_cfg3_mtx(0), -1); }), "ERROR!!:\n");
    // The first message comes from the failing trace count and the second from the setter that
    // called it, which names itself.
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_mem_cfg1_os(0), -1); }),
              "ERROR!!:\nERROR!!:c_core_act_plt_mem:c_core_act_sdi_mem_cfg1_os()\n");
    EXPECT_EQ(pairs(take_writes()), Writes{});

    // The selected line, then the same line to the analog output (a unit in
    // slot 4 following the active window).
    plug(4, BOARD_ALO, BOARD_ALO);
    last_mem->lstConfigOutput[0].pstAloConfig.opeMode = 1;
    p(0).pstDisplay.mode = 4;
    // A status window takes its line from the data dump setting. The number goes out unchanged,
    // unlike the picture marker, which is one past the line.
    p(0).pstStatSdi.dumpFdValueLine = 42;
    EXPECT_EQ(c_core_act_sdi_mem_line_sel(0), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x74220, 42}, {0x180108, 42}}));

    // A picture window with line select on: on at the analog output, bit 12 written 0.
    p(0).pstDisplay.mode = 2;
    p(0).pstPicture.lineSelect = 0;
    set(0x74204, 0x1000);
    EXPECT_EQ(c_core_act_sdi_mem_cfg2_line_sel(0), 0);
    // Taking the writes also empties the list, so both checks have to use this one copy.
    const std::vector<Write> on = take_writes();
    EXPECT_EQ(values(on, 0x180102), std::vector<uint16_t>{0x100});
    EXPECT_EQ(values(on, 0x74204), std::vector<uint16_t>{0});
    // Removes the analog unit again so that the last step involves the display board alone.
    plug(4, BOARD_ID_EMPTY, BOARD_ID_EMPTY);

    // A failed read writes nothing.
    leave_unanswered(0x74202);
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_mem_cfg1_multi(0), -1); }),
              "usbio_read msg receive timeout.\nERROR!!:c_core_act_plt_mem:c_core_act_sdi_mem_in()\n");
    EXPECT_EQ(pairs(take_writes()), Writes{});
}

// Whether the parade is drawn depends on the layout and on the shown window's mode and special
// form. Window 0 keeps its own settings throughout, yet its answer changes with those of window 1.
TEST_F(DisplayPicture, FourYParadeOfTheShownWindowHoldsForEveryWindow)
{
    single(1);
    p(1).pstDisplay.mode = 0;
    p(1).pstWfm.spSingle = 3;
    p(0).pstDisplay.mode = 0;
    EXPECT_TRUE(disp_four_y_parade(0)) << "another waveform window of the single layout";
    EXPECT_TRUE(disp_four_y_parade(1));
    p(1).pstDisplay.mode = 2;
    EXPECT_FALSE(disp_four_y_parade(0)) << "the shown window no longer draws a waveform";
    p(1).pstDisplay.mode = 0;
    four();
    EXPECT_FALSE(disp_four_y_parade(1)) << "only the single layout draws the parade";

    // The shown window's parade forces the parade values of its set-up.
    single(1);
    // Magnification 3 and a 2V sweep are the values that the parade has to override. Outside it
    // they would give 0x0400 and 0x0300.
    p(1).pstWfm.sweepMagH = 3;
    p(1).pstWfm.sweepMode = 1;
    p(1).pstWfm.sweepModeV = 1;
    set(0x7C202, 0x0F00);
    EXPECT_EQ(c_core_act_sdi_mem_cfg1_disp_blk_avt(1), 0);
    EXPECT_EQ(c_core_act_sdi_mem_cfg1_disp_mode(1), 0);
    const Writes w = pairs(take_writes());
    // Guards the two index accesses below. Entry 3 belongs to the first setter and entry 7 to the
    // second.
    ASSERT_EQ(w.size(), 8u);
    // The magnification bits 0x0C00 are taken out of the 0x0F00 set above, leaving 0x0300. The
    // second setter then turns the sweep field into 0x0200.
    EXPECT_EQ(w[3].second, 0x0300) << "no magnification bits";
    EXPECT_EQ(w[7].second, 0x0200) << "V sweep of the parade: 1V";
}

TEST_F(DisplayPicture, NtscPalFamilyByFormatRow)
{
    struct Row {
        short row;
        unsigned short pal;
    };
    // The rows include -1, no input, which counts as PAL.
    for (const Row &r : {Row{21, 0}, Row{22, 1}, Row{23, 0}, Row{24, 1}, Row{2, 0}, Row{4, 1}, Row{64, 1}, Row{65, 0},
                         Row{75, 1}, Row{-1, 1}}) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(disp_pal_family(r.row), r.pal);
    }
    // Neither 0 nor 1, so a call that left its output untouched would be noticed.
    unsigned short type = 7;
    manage.ft_slot_ch[0][0] = FT_625I;
    EXPECT_EQ(make_ntsc_pal(0, &type), 0);
    EXPECT_EQ(type, 1);
    manage.ft_slot_ch[0][0] = FT_525I;
    EXPECT_EQ(make_ntsc_pal(0, &type), 0);
    EXPECT_EQ(type, 0);
}

// The histogram setter writes two fixed values, then the format word, then the control word. The
// format goes out in its family 2 form for SD inputs.
TEST_F(DisplayPicture, VectorHistogramSamplesTheFamilyTwoFormOfAnSdWord)
{
    struct Vec {
        const char *what;
        std::function<void(DisplayRegs &)> setup;
        // The format word expected on the board and the control word. Bit 0 of the latter turns
        // the histogram on: 0x11F against 0x11E.
        uint16_t ft, word;
    };
    const Vec cases[] = {
        {"625 of family 3", [](DisplayRegs &) { manage.ft_slot_ch[1][0] = 0x0302; }, 0x0202, 0x11F},
        {"525 of family 3", [](DisplayRegs &) { manage.ft_slot_ch[1][0] = 0x0301; }, 0x0201, 0x11F},
        {"HD unchanged", [](DisplayRegs &) {}, FT_1080I, 0x11F},
        {"no input: no format, histogram off", [](DisplayRegs &t) { t.show(1, -1); }, 0xFFFF, 0x11E},
        {"composite input: off, the R, G, B bits kept", [](DisplayRegs &t) {
             t.plug(1, BOARD_CS, BOARD_CS);
             t.p(1).pstVector.histoMode = 2;
             // With no histogram for a composite input, the selection bits still appear in the
             // word: 0x411E is 0x011E plus 0x4000.
             t.p(1).pstVector.histoG = 1;
         },
         FT_1080I, 0x411E},
    };
    for (const Vec &c : cases) {
        SCOPED_TRACE(c.what);
        // Each entry needs the original input back. Otherwise the HD entry would still see 0x0301,
        // and the composite entry a window without input.
        const Saved saved;
        p(1).pstDisplay.mode = 1;
        p(1).pstVector.modeVec5bar = 2;
        // Runs after the common settings, so an entry may override them.
        c.setup(*this);
        c_core_act_sdi_img_vec_histo(1);
        // Area-1 bank registers show at their register-image alias.
        EXPECT_EQ(pairs(take_writes()), (Writes{{0x78606, 512}, {0x78608, 360}, {0x78020, c.ft}, {0x78600, c.word}}));
    }
}

// The CIE chart's place in each window of each layout, vertical register
// first: the diagram and the colour-temperature view of the CIE mode, and
// the place a vector window in another mode is moved off to.
TEST_F(DisplayPicture, CieChartPlaceByLayoutAndWindow)
{
    // Indexed by window. The lower row, windows 2 and 3, has the smaller addresses.
    const uint32_t IMAGE_BANK[4] = {0x70000, 0x78000, 0x60000, 0x68000};
    struct Place {
        const char *what;
        int16_t modeVec5bar, cieMode;
        // The first index is the layout and the second the window. In the single layout the four
        // windows share one place, and otherwise the right column is 512 further on: 131 + 512 =
        // 643 for window 1 of four. With four windows the upper row has the larger vertical value,
        // 417 against 89 for the diagram.
        uint16_t v[3][4], h[3][4];  // single, two and four windows; windows 0..3
    };
    const Place places[] = {
        {"diagram", 3, 0, {{89, 89, 89, 89}, {89, 89, 89, 89}, {417, 417, 89, 89}},
         {{258, 258, 258, 258}, {3, 515, 3, 515}, {131, 643, 131, 643}}},
        {"colour temperature", 3, 1, {{88, 88, 88, 88}, {88, 88, 88, 88}, {417, 417, 90, 90}},
         {{3, 3, 3, 3}, {3, 515, 3, 515}, {3, 515, 3, 515}}},
        {"off", 0, 0, {{88, 88, 88, 88}, {88, 88, 88, 88}, {414, 414, 88, 88}},
         {{0, 0, 0, 0}, {0, 512, 0, 512}, {0, 512, 0, 512}}},
    };
    const char *const layouts[3] = {"single", "two windows", "four windows"};
    for (const Place &c : places)
        for (int l = 0; l < 3; l++)
            for (int w = 0; w < 4; w++) {
                SCOPED_TRACE(std::string(c.what) + ", " + layouts[l] + ", window " + std::to_string(w));
                const Saved saved;
                // The comparisons pass as 1 or 0: the first argument asks for the single layout,
                // the second tells four windows from two, and the third is the active window.
                layout(l == 0, l == 2, (int16_t)w);
                p(w).pstDisplay.mode = 1;
                p(w).pstVector.modeVec5bar = c.modeVec5bar;
                p(w).pstVector.cieMode = c.cieMode;
                // Drops what the set-up may have written, so that the list holds the chart call
                // alone.
                take_writes();
                c_core_act_sdi_img_cie((short)w);
                const Writes all = pairs(take_writes());
                Writes place;
                // Keeps the two position registers in the order written, so other writes of the
                // call do not matter, but vertical before horizontal does.
                for (const auto &x : all)
                    if (x.first == IMAGE_BANK[w] + 0x10A || x.first == IMAGE_BANK[w] + 0x108)
                        place.push_back(x);
                EXPECT_EQ(place, (Writes{{IMAGE_BANK[w] + 0x10A, c.v[l][w]}, {IMAGE_BANK[w] + 0x108, c.h[l][w]}}));
            }
}

}  // namespace
