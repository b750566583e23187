// The display board's common registers: the routing of the two processing
// lines, the eye board's in-slot direction, the HD flags, the format words,
// the resets, the external reference and audio slot, and the periodic
// refresh, against a fake register space behind c_core's queues.

#include "c_core_act1_sdi_com.h"
#include "display_fixture.h"

namespace {

class DisplayCommon : public DisplayRegs {
protected:
    void SetUp() override
    {
        DisplayRegs::SetUp();
        for (int w = 0; w < 4; w++) {
            sdi_window(w, 0);
            manage.ft_slot_ch[w][0] = manage.ft_slot_ch[w][1] = 0x001;
        }
        four();
    }
};

TEST_F(DisplayCommon, RoutingFollowsLayoutLinksAndModes)
{
    struct Route {
        const char *what;
        std::function<void(DisplayRegs &)> setup;
        uint16_t a, b;
    };
    const Route routes[] = {
        {"four windows on slots 0-3, link A", [](DisplayRegs &) {}, 0x0246, 0x0246},
        {"window 1 on link B with the A/B overlay", [](DisplayRegs &t) {
             t.p(1).pstWfm.inputCh = 1;
             t.p(1).pstWfm.spMulti = 2;
         },
         0x0346, 0x0246},
        {"dual link: A and B of the slot", [](DisplayRegs &t) { t.cfg(2).linkFormat = 1; }, 0x0246, 0x0256},
        {"two windows 2, 3 on slots 1, 2: the upper pair copies them", [](DisplayRegs &t) {
             t.two(2);
             t.show(2, 1);
             t.show(3, 2);
         },
         0x2424, 0x2424},
        {"single, slot 2, link B", [](DisplayRegs &t) {
             t.single(0);
             t.show(0, 2, 1);
         },
         0x5555, 0x5555},
        {"single, audio mode: per window, the audio unit related to the slot", [](DisplayRegs &t) {
             t.single(0);
             t.p(0).pstDisplay.mode = 3;
             t.plug(3, BOARD_AUDIO, BOARD_AUDIO);
             last_mem->lstConfigInput[3].pstAudConfig.relSlot = 0;
         },
         0x7247, 0x7247},
        {"a window without input", [](DisplayRegs &t) { t.show(3, -1); }, 0x0240, 0x0240},
        {"composite in vector mode: link B code", [](DisplayRegs &t) {
             t.plug(1, BOARD_CS, BOARD_CS);
             t.p(1).pstDisplay.mode = 1;
         },
         0x0346, 0x0346},
    };
    for (const Route &r : routes) {
        SCOPED_TRACE(r.what);
        const LAST_MEMORY_ST saved = *last_mem;
        r.setup(*this);
        EXPECT_EQ(c_core_act_sdi_com_input_sel_out_line(), 0);
        EXPECT_EQ(pairs(take_writes()), (Writes{{0x40002, r.a}, {0x40004, r.b}}));
        *last_mem = saved;
    }
}

TEST_F(DisplayCommon, EyeDirectionHdFlagsAndFormatWords)
{
    // An eye unit in slot 1 and window 0 (slot 0, link B) in eye mode.
    plug(1, BOARD_EYE, BOARD_EYE);
    show(0, 0, 1);
    p(0).pstDisplay.mode = 5;
    EXPECT_EQ(c_core_act_sdi_com_inslot_direc(), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x40006, 0x0090}, {0x40008, 0x0010}}));

    // HD flags: every link whose family is not SD, and a 3G level A/B unit whatever its words.
    manage.ft_slot_ch[1][1] = 0x201;
    manage.ft_slot_ch[2][0] = manage.ft_slot_ch[2][1] = 0x202;
    manage.ft_slot_ch[3][0] = manage.ft_slot_ch[3][1] = 0x201;
    plug_3g(3);
    cfg(3).linkFormat = 3;
    EXPECT_EQ(c_core_act_sdi_com_cfg2_input(), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x40012, 0xC7}}));

    // The format word of a slot's link, and the samples per line of its row.
    manage.ft_slot_ch[2][1] = 0x201;
    EXPECT_EQ(c_core_act_sdi_com_ft(2, 1), 0);
    EXPECT_EQ(manage.dump_sample_full[2][1], 858);
    plug(0, BOARD_CS, BOARD_CS);
    last_mem->lstConfigInput[0].pstAnalogConfig.inputCh = 1;
    manage.ft_slot_ch[0][1] = 0x005;
    EXPECT_EQ(c_core_act_sdi_com_ft(0, 0), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x4004A, 0x201}, {0x40040, 0x005}, {0x40042, 0x005}}))
        << "a composite unit's word to both links";
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_com_ft(4, 0), -1); }),
              "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_ft()\n");
    EXPECT_EQ(pairs(take_writes()), Writes{});
}

TEST_F(DisplayCommon, ResetsExternalReferenceAndAudioSlotKeepOtherBits)
{
    set(0x40010, 0xFFFF);
    EXPECT_EQ(c_core_act_sdi_com_cfg1_rst_active(2), 0);
    EXPECT_EQ(c_core_act_sdi_com_cfg1_rst(), 0);
    EXPECT_EQ(values(take_writes(), 0x40010), (std::vector<uint16_t>{0xFF9F, 0xFFFF, 0xFFFE, 0xFFFF}))
        << "slot 2's bits 5, 6, then the common bit 0";
    plug(1, 63, 63);
    set(0x40010, 0x0006);
    EXPECT_EQ(c_core_act_sdi_com_cfg1_rst_active(1), 0);
    EXPECT_EQ(values(take_writes(), 0x40010), (std::vector<uint16_t>{0x0006, 0x0006})) << "an empty slot: unchanged";

    // External reference: waveform and vector windows only; the two-window layout copies the shown pair.
    set(0x40050, 0xFF00);
    p(0).pstWfm.extRef = 1;
    p(1).pstWfm.extRef = 1;
    p(1).pstDisplay.mode = 2;
    p(3).pstWfm.extRef = 1;
    EXPECT_EQ(c_core_act_sdi_com_ext_ref(), 0);
    two(1);
    EXPECT_EQ(c_core_act_sdi_com_ext_ref(), 0);
    single(3);
    EXPECT_EQ(c_core_act_sdi_com_ext_ref(), 0);
    EXPECT_EQ(values(take_writes(), 0x40050), (std::vector<uint16_t>{0xFF09, 0xFF05, 0xFF0F}));
    p(2).pstWfm.extRef = 2;
    four();
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_com_ext_ref(), -1); }),
              "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_ext_ref()\n");
    EXPECT_EQ(pairs(take_writes()), Writes{});

    // The audio slot: the first unit of type 3 (a type-7 unit does not count).
    plug(0, BOARD_AUDIO_LOUD, BOARD_AUDIO_LOUD);
    plug(2, BOARD_AUDIO, BOARD_AUDIO);
    set(0x40050, 0x0F2F);
    EXPECT_EQ(c_core_act_sdi_com_set_audio_slot(), 0);
    EXPECT_EQ(values(take_writes(), 0x40050), (std::vector<uint16_t>{0x0F4F}));
}

TEST_F(DisplayCommon, ChainStopsAtItsFirstFailureAndRefreshReachesEveryBank)
{
    leave_unanswered(0x40050);
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_set_com(), -1); }),
              "usbio_read msg receive timeout.\nERROR!!:c_core_act_plt_mem:c_core_act_sdi_ext_ref()\n"
              "ERROR!!:c_core_act_sdi_com_ext_ref()\n");
    const Writes chain = pairs(take_writes());
    EXPECT_EQ(chain.size(), 5u) << "routing, direction, HD flags; nothing of the external reference";

    single(2);
    EXPECT_EQ(c_core_act_sdi_com_extref_60p(), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x74212, 0}, {0x7C212, 0}, {0x64212, 0}, {0x6C212, 0}}));
}

TEST_F(DisplayCommon, FiveBarModesAndLimitsOfTheWindowsSlot)
{
    // Limits scale by 876/1000, an exact half toward zero, in 12 bits.
    cfg(0).errGamutUp = 1050;
    cfg(0).errGamutLo = -50;
    cfg(0).errCompGamutUp = 1000;
    cfg(0).errCompGamutLo = 625;
    EXPECT_EQ(c_core_act_sdi_com_gbr_gamut_max(0), 0);
    EXPECT_EQ(c_core_act_sdi_com_gbr_gamut_min(0), 0);
    EXPECT_EQ(c_core_act_sdi_com_cmp_gamut_max(0), 0);
    EXPECT_EQ(c_core_act_sdi_com_cmp_gamut_min(0), 0);
    EXPECT_EQ(pairs(take_writes()), (Writes{{0x40206, 0x398}, {0x40208, 0xFD4}, {0x4020A, 876}, {0x4020C, 547}}));

    // Mode 1: bits 0 and 12 of the bank's configuration word 2, bit 1 for NTSC with 7.5 % setup.
    struct Mode1 {
        const char *what;
        int16_t fmt, setup;
        uint16_t ft, word;
    };
    const Mode1 modes[] = {
        {"NTSC, 7.5P", 1, 1, 0x001, 0x1003},
        {"PAL, 7.5P", 2, 1, 0x001, 0x1001},
        {"NTSC, 0P", 1, 0, 0x001, 0x1001},
        {"AUTO on 525, 7.5P", 0, 1, 0x201, 0x1003},
        {"AUTO on 625, 7.5P", 0, 1, 0x202, 0x1001},
    };
    set(0x74204, 0x1013);
    for (const Mode1 &m : modes) {
        SCOPED_TRACE(m.what);
        p(0).pstVector.clrCmpFmt = m.fmt;
        cfg(0).errCompGamutSetup = m.setup;
        manage.ft_slot_ch[0][0] = m.ft;
        EXPECT_EQ(c_core_act_sdi_com_mode1(0), 0);
        EXPECT_EQ(values(take_writes(), 0x40200), std::vector<uint16_t>{m.word});
    }
    for (int16_t lpf : {0, 1, 2}) {
        cfg(0).errGamutLpf = lpf;
        EXPECT_EQ(c_core_act_sdi_com_mode2(0), 0);
    }
    EXPECT_EQ(values(take_writes(), 0x40202), (std::vector<uint16_t>{1, 0, 2}));

    // A window without an input: nothing written, no slot record read.
    show(1, -1);
    for (int (*setter)(short) : {c_core_act_sdi_com_mode1, c_core_act_sdi_com_mode2, c_core_act_sdi_com_gbr_gamut_max,
                                 c_core_act_sdi_com_gbr_gamut_min, c_core_act_sdi_com_cmp_gamut_max,
                                 c_core_act_sdi_com_cmp_gamut_min})
        EXPECT_EQ(setter(1), 0);
    EXPECT_EQ(pairs(take_writes()), Writes{});
}

TEST_F(DisplayCommon, AnIncompleteResultReadKeepsThePreviousResult)
{
    // The fake units never complete a block read.
    uint8_t *result = manage.shmaddr_base_mem_image + 10 + 0x40300;
    result[0] = 0x5A;
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_com_read_5bar(0), -1); }),
              "usbio_i_fin read msg receive timeout.\nERROR!!5BAR RD INCOMPLETED.\n");
    EXPECT_EQ(result[0], 0x5A);
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_com_read_5bar(4), -1); }),
              "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_read_5bar()\n");
}

}  // namespace

