// Format detection of the input links: the format word and lock state of a
// link from its receiver status word, the dual-link families, and what the
// windows showing the link get.

#include "fake_units.h"

namespace {

class Detect : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        for (int s = 0; s < 4; s++)
            for (int l = 0; l < 2; l++) {
                manage.ft_slot_ch[s][l] = 0xFFFF;
                manage.lk_slot_ch[s][l] = 1;
            }
    }
    // The receiver of slot s, link `ch` reports `word`; the check runs as the
    // interval reader runs it.
    void report(int s, int ch, uint16_t word)
    {
        manage.slot[s].fmt_rd[ch] = (int16_t)word;
        chk_fmt_change(s, ch);
        manage.slot_old[s].fmt_rd[ch] = (int16_t)word;
    }
    static uint16_t status(int code, bool locked = true, bool rate = false)
    {
        return (uint16_t)(code << 10 | (locked ? 0x100 : 0) | (rate ? 0x8000 : 0));
    }
    const T_SDI_COMMON &window(int w) { return last_mem->lstPresetData[w].pstSdiCommon; }
};

TEST_F(Detect, SingleLinkStatusWords)
{
    plug_sdi(0);
    cfg(0).linkType = 1;
    show(0, 0, 0);
    show(1, 0, 1);
    struct Case {
        uint16_t word;
        uint16_t ft, lk;
        int16_t scanning, frequency;
    };
    const Case cases[] = {
        {status(10, true, true), 0x001, 0, 0, 1},   // 1080i/59.94
        {status(21), 0x001, 1, 0, 1},               // no format: the word stays, unlocked
        {status(22), 0x201, 0, 4, 1},               // 525 whatever the rate bit
        {status(22, true, true), 0x201, 0, 4, 1},
        {status(24, true, true), 0x202, 0, 5, 2},   // 625 never has it
        {status(0, true, true), 0x107, 0, 3, 1},    // 720p/59.94
        {status(0, false, true), 0x107, 1, 3, 1},   // the signal goes
    };
    // Link A first, while the window on link B is not touched; then link B,
    // whose format word goes to its own register.
    const uint32_t format_register[2] = {reg(0, 0x006), reg(0, 0x008)};
    for (int ch = 0; ch < 2; ch++) {
        for (const Case &c : cases) {
            report(0, ch, c.word);
            const std::string what = "link " + std::to_string(ch) + " word " + std::to_string(c.word);
            EXPECT_EQ(manage.ft_slot_ch[0][ch], c.ft) << what;
            EXPECT_EQ(manage.lk_slot_ch[0][ch], c.lk) << what;
            EXPECT_EQ(window(ch).fmtFt, (int16_t)c.ft) << what;
            EXPECT_EQ(window(ch).fmtSignal, (int16_t)c.lk) << what;
            EXPECT_EQ(window(ch).fmtScanning, c.scanning) << what;
            EXPECT_EQ(window(ch).fmtFrequency, c.frequency) << what;
            const std::vector<Write> w = take_writes();
            EXPECT_EQ(values(w, format_register[ch]), std::vector<uint16_t>{c.ft}) << what;
            EXPECT_TRUE(values(w, format_register[1 - ch]).empty()) << what;
        }
        if (ch == 0) {
            EXPECT_EQ(window(1).fmtFt, 0) << "the window on link B is not touched";
        }
    }

    // A link that stays unlocked with the same word: no work at all.
    report(0, 0, status(0, false, true));
    report(0, 1, status(0, false, true));
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(Detect, DualLinkFamiliesAndTheirMatch)
{
    plug_sdi(0);
    cfg(0).linkType = 1;
    show(0, 0, 0);
    show(2, 0, 1);
    struct Case {
        int16_t link_format, system, pix, scan;
        int code;
        uint16_t ft, lk;
    };
    const Case cases[] = {
        {1, 1, 0, 2, 10, 0xA06, 0},  // YCbCr 4:2:2 10-bit 1080p/60 over two links
        {1, 1, 0, 2, 12, 0xA08, 0},
        {1, 1, 0, 0, 10, 0xA00, 1},  // the scan does not fit
        {1, 0, 0, 1, 17, 0x804, 0},  // GBR PsF/24
        {1, 0, 1, 2, 16, 0x90E, 0},
        {1, 2, 1, 2, 16, 0xD0E, 0},
        {1, 2, 0, 2, 16, 0xC0E, 1},
        {2, 0, 1, 2, 16, 0x98E, 0},  // 2048 samples
        {2, 0, 0, 2, 16, 0x88E, 1},
        {2, 1, 1, 2, 16, 0xFFFF, 1}, // no 2K YCbCr family
    };
    for (const Case &c : cases) {
        cfg(0).linkFormat = c.link_format;
        cfg(0).dualLinkSystem = c.system;
        cfg(0).dualLinkPix = c.pix;
        cfg(0).dualLinkScan = c.scan;
        manage.slot_old[0].fmt_rd[0] = manage.slot_old[0].fmt_rd[1] = 0;
        report(0, 0, status(c.code));
        report(0, 1, status(c.code));
        const std::string what = std::to_string(c.link_format) + "/" + std::to_string(c.system) + "/" +
                                 std::to_string(c.pix) + "/" + std::to_string(c.scan) + " code " + std::to_string(c.code);
        EXPECT_EQ(manage.ft_slot_ch[0][1], c.ft) << what;
        EXPECT_EQ(manage.lk_slot_ch[0][1], c.lk) << what;
        EXPECT_EQ(manage.dual_link_match[0], c.lk == 0 ? 1 : 0) << what;
        // Every window of the slot shows the dual link, whichever link it selects.
        EXPECT_EQ(window(0).fmtSignal, (int16_t)c.lk) << what;
        EXPECT_EQ(window(2).fmtSignal, (int16_t)c.lk) << what;
        EXPECT_EQ(window(2).fmtFt, (int16_t)(c.ft & 0x7FFF)) << what;
    }

    // Link B loses its signal: both windows show the dual link unlocked.
    cfg(0) = T_SDI_CONFIG{};
    cfg(0).linkType = 1;
    cfg(0).linkFormat = 1;
    cfg(0).dualLinkScan = 1;
    report(0, 0, status(10));
    report(0, 1, status(10));
    ASSERT_EQ(window(0).fmtSignal, 0);
    report(0, 1, status(10, false));
    EXPECT_EQ(window(0).fmtSignal, 1);
    EXPECT_EQ(window(2).fmtSignal, 1);
    EXPECT_EQ(manage.lk_slot_ch[0][0], 0) << "link A itself stays locked";

    // A status code outside the 1080 set keeps the last word and breaks the match.
    report(0, 0, status(0));
    EXPECT_EQ(manage.ft_slot_ch[0][0], 0x800);
    EXPECT_EQ(manage.lk_slot_ch[0][0], 1);
}

TEST_F(Detect, ManualFormatAndCompositeUnits)
{
    plug_sdi(0);
    cfg(0).linkType = 1;
    cfg(0).manualFormat = 1;
    cfg(0).manualFmt = 0;
    cfg(0).manualFreq = 1;
    show(0, 0, 0);
    report(0, 0, status(10, true, true));
    EXPECT_EQ(manage.lk_slot_ch[0][0], 0) << "1080i/59.94 is the manual format";
    cfg(0).manualFreq = 2;
    report(0, 0, status(10, true, false));
    EXPECT_EQ(manage.lk_slot_ch[0][0], 1) << "1080i/60 is not";

    // The composite-A unit reports whole words; a window showing a
    // composite unit follows its channel setting, not the waveform link.
    plug(1, BOARD_CS, BOARD_CS2);
    show(1, 1, 0);
    last_mem->lstConfigInput[1].pstAnalogConfig.inputCh = 1;
    const struct {
        uint16_t word, ft;
    } words[] = {
        {0xAB28, 0x001},
        {0x5754, 0x001},  // a status code without format: the word stays
        {0x5900, 0x202},  // any other word as on a composite unit: 625
        {0xD900, 0x201},  // 525
    };
    for (const auto &w : words) {
        report(1, 1, w.word);
        EXPECT_EQ(manage.ft_slot_ch[1][1], w.ft) << std::hex << w.word;
        EXPECT_EQ(window(1).fmtFt, (int16_t)(w.ft & 0x7FFF)) << std::hex << w.word;
    }
    EXPECT_TRUE(values(take_writes(), reg(1, 0x008)).empty()) << "no SDI format register on a composite unit";
}

TEST_F(Detect, ALinkChangeForcesDetectionAgain)
{
    plug_3g(0);
    cfg(0).linkType = 0;
    cfg(0).manualFormat = 1;
    cfg(0).manLink = 2;
    set(reg(0, 0x002), 0x0012);
    manage.slot_old[0].fmt_rd[0] = 0x2900;
    EXPECT_EQ(set_dual_link_setup_change(0), 0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x002)), std::vector<uint16_t>{0x0112}) << "manual dual link";
    EXPECT_EQ(manage.dual_link_change[0], 1);
    EXPECT_EQ((uint16_t)manage.slot_old[0].fmt_rd[0], 0xFFFF);
    EXPECT_EQ((uint16_t)manage.slot_old[0].fmt_rd[1], 0xFFFF);

    cfg(0).manualFormat = 0;
    EXPECT_EQ(set_dual_link_setup_change(0), 0);
    EXPECT_EQ(values(take_writes(), reg(0, 0x002)), std::vector<uint16_t>{0x0012});
    EXPECT_EQ(cfg(0).linkFormat, 3) << "automatic: the unit starts from 3G level A";

    // Not detecting the link itself: no register, still detected again.
    cfg(0).linkType = 1;
    cfg(0).linkFormat = 0;
    manage.dual_link_change[0] = 0;
    EXPECT_EQ(set_dual_link_setup_change(0), 0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(manage.dual_link_change[0], 1);
    EXPECT_EQ(cfg(0).linkFormat, 0);
}

}  // namespace

namespace {

// A 3G-SDI unit in slot 0 that detects its link itself, shown in window 0
// (the panel's selected window) on link A.
class Detect3g : public Detect {
protected:
    void SetUp() override
    {
        Detect::SetUp();
        plug_3g(0);
        cfg(0).linkType = 0;
        show(0, 0, 0);
        last_mem->lstPanel.displayNo = 0;
    }
    // A status word with the 3G receiver's extras: link rate, payload present, 2048 samples.
    static uint16_t status3g(int code, uint16_t rate, bool payload, bool two_k = false, bool locked = true)
    {
        return (uint16_t)(status(code, locked) | rate | (payload ? 2 : 0) | (two_k ? 1 : 0));
    }
    void payload(int ch, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
    {
        manage.slot[0].payload_1_2[ch] = (uint16_t)(b1 << 8 | b2);
        manage.slot[0].payload_3_4[ch] = (uint16_t)(b3 << 8 | b4);
        manage.slot[0].payload_change[ch] = 1;
    }
    uint16_t pyid(const uint16_t (&a)[4][2]) { return a[0][0]; }

    // A locked, full link record of a 3G unit in slot s of the interval
    // block: its status word and payload identifier words.
    void link_record(int s, int ch, uint16_t status, uint16_t p12, uint16_t p34)
    {
        uint8_t *area = interval.data() + 248 * s, *rec = area + 124 * ch;
        area[0] = BOARD_3G_SDI;
        rec[ch == 0 ? 3 : 2] = 0x11;  // the flag byte: link A's in the low byte of word 1
        rec[4] = (uint8_t)(status >> 8);
        rec[5] = (uint8_t)status;
        memcpy(rec + 36, &p12, 2);  // words 18 and 19 as the unit lays them
        memcpy(rec + 38, &p34, 2);
    }
    // The interval reader takes n times 31 blocks: n format checks.
    void format_checks(int n)
    {
        for (int i = 0; i < 31 * n; i++) {
            ASSERT_EQ(send_msg_to_usbio_ivl(), 0);
            MSG_BUF taken;
            while (msg_receive_buf(manage.msgid_usbio_ivl, taken, IPC_NOWAIT) >= 0)
                ;
        }
    }
};

TEST_F(Detect3g, PayloadIdentifiers)
{
    struct Case {
        uint8_t b1, b2, b3, b4;
        uint16_t std, ipsf, fmt;
    };
    const Case cases[] = {
        {0x89, 0x4B, 0x00, 0x01, 2, 2, 0xA06},      // 3G level A 4:2:2 1080p/60
        {0x89, 0x0B, 0x00, 0x01, 2, 0xFFFF, 0xFFFF}, // rate 11 needs bit 6
        {0x89, 0x4A, 0x00, 0x01, 2, 2, 0xA07},      // 1080p/59.94
        {0x89, 0xCA, 0x00, 0x01, 2, 2, 0xA07},      // bit 7 does not matter
        {0x89, 0x8A, 0x00, 0x01, 2, 0xFFFF, 0xFFFF}, // ... bit 6 does
        {0x8A, 0x49, 0x00, 0x02, 3, 2, 0xB08},      // 3G level B 12-bit 1080p/50
        {0x8A, 0x09, 0x00, 0x02, 3, 0xFFFF, 0xFFFF},
        {0x87, 0x46, 0x02, 0x02, 1, 1, 0x901},      // dual link 12-bit PsF/29.97
        {0x8A, 0xC2, 0x4E, 0x02, 3, 2, 0xD8F},      // 2048-sample XYZ 12-bit 23.98p
        {0x87, 0x05, 0x06, 0x01, 1, 0, 0x802},      // 1080i/50
        {0x8C, 0x47, 0x03, 0x01, 4, 0, 0xFFFF},     // no such structure: the i/PsF flag stays
        {0x87, 0x47, 0x02, 0x03, 1, 0, 0xFFFF},     // no such depth
        {0x85, 0x47, 0x02, 0x01, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const Case &c : cases) {
        payload(0, c.b1, c.b2, c.b3, c.b4);
        manage.comm->pyid_ipsf[0][0] = 0;
        chk_payload_id(0, 0);
        EXPECT_EQ(pyid(manage.comm->pyid_std), c.std) << std::hex << (int)c.b1 << " " << (int)c.b2;
        EXPECT_EQ(pyid(manage.comm->pyid_ipsf), c.ipsf) << std::hex << (int)c.b1 << " " << (int)c.b2;
        EXPECT_EQ(pyid(manage.comm->pyid_fmt), c.fmt) << std::hex << (int)c.b1 << " " << (int)c.b2;
    }
}

TEST_F(Detect3g, LevelAFromThePayload)
{
    payload(0, 0x89, 0x4B, 0x00, 0x01);
    report(0, 0, status3g(10, 0x80, true));
    EXPECT_EQ(manage.comm->det3gLevel[0], 3);
    EXPECT_EQ(cfg(0).linkFormat, 3);
    EXPECT_EQ(manage.ft_slot_ch[0][0], 0x1A06) << "the 3G level A mark";
    EXPECT_EQ(manage.lk_slot_ch[0][0], 0);
    EXPECT_EQ(manage.lk_sub_slot_ch[0][0], 0);
    EXPECT_EQ(manage.dual_link_match[0], 1);
    EXPECT_EQ(cfg(0).dualLinkSystem, 1);
    EXPECT_EQ(cfg(0).dualLinkScan, 2);
    EXPECT_EQ(values(take_writes(), reg(0, 0x006)), std::vector<uint16_t>{0x1A06});

    // Link B's receiver reports a 3G rate: it takes link A's status word.
    report(0, 1, status3g(31, 0x80, false));
    EXPECT_EQ(manage.ft_slot_ch[0][1], 0x1A06);
    EXPECT_EQ(manage.lk_slot_ch[0][1], 0);
}

// A dual link whose two links both carry payload standard 1 (byte 1 0x87),
// detected automatically: the slot keeps the dual link on link B too, the
// link the panel does not show, and the interval reader finds nothing to
// detect again.
TEST_F(Detect3g, AStandard1DualLinkHoldsOnBothLinks)
{
    plug_3g(1);
    cfg(1).linkType = 0;
    show(1, 1, 0);
    struct Case {
        const char *what;
        int slot;
        uint16_t status;
        uint8_t b2, b3, b4;
        int16_t link_format;
        uint16_t ft;
    };
    const Case cases[] = {
        {"1920 samples, 10-bit 1080i/60", 0, status3g(10, 0x20, true), 0x07, 0x02, 0x01, 1, 0x800},
        {"2048 samples, 12-bit 1080p/24", 1, status3g(16, 0x20, true, true), 0xC3, 0x42, 0x02, 2, 0x98E},
    };
    for (const Case &c : cases)
        for (int ch = 0; ch < 2; ch++)
            link_record(c.slot, ch, c.status, (uint16_t)(0x87 << 8 | c.b2), (uint16_t)(c.b3 << 8 | c.b4));
    const auto holds = [&](const Case &c, const char *when) {
        const int s = c.slot;
        const std::string what = std::string(c.what) + ", " + when;
        EXPECT_EQ(cfg(s).linkFormat, c.link_format) << what;
        EXPECT_EQ(manage.dual_link_match[s], 1) << what;
        for (int ch = 0; ch < 2; ch++) {
            EXPECT_EQ(manage.ft_slot_ch[s][ch], c.ft) << what << ", link " << ch;
            EXPECT_EQ(manage.lk_slot_ch[s][ch], 0) << what << ", link " << ch;
            EXPECT_EQ(manage.lk_sub_slot_ch[s][ch], 0) << what << ", link " << ch;
        }
        EXPECT_EQ(window(s).fmtFt, (int16_t)c.ft) << what;
        EXPECT_EQ(window(s).fmtSignal, 0) << what;
    };

    format_checks(1);
    const std::vector<Write> first = take_writes();
    for (const Case &c : cases) {
        holds(c, "after both passes");
        EXPECT_EQ(values(first, reg(c.slot, 0x006)), std::vector<uint16_t>{c.ft}) << c.what;
        EXPECT_EQ(values(first, reg(c.slot, 0x008)), std::vector<uint16_t>{c.ft}) << c.what << ": link B's word";
    }

    format_checks(10);
    const std::vector<Write> later = take_writes();
    for (const Case &c : cases) {
        holds(c, "ten checks later");
        EXPECT_TRUE(values(later, reg(c.slot, 0x008)).empty()) << c.what << ": link B detected again";
    }
}

TEST_F(Detect3g, RejectedSignals)
{
    // A payload announcing 2048 samples while the receiver's 2K bit is clear.
    payload(0, 0x89, 0x4B, 0x40, 0x01);
    report(0, 0, status3g(10, 0x80, true));
    EXPECT_EQ(manage.lk_sub_slot_ch[0][0], 2);
    EXPECT_EQ(manage.lk_slot_ch[0][0], 1);
    EXPECT_EQ(manage.dual_link_match[0], 0);

    // A status code without format and no change pending: a locked link is
    // of the wrong kind, an unlocked one has no signal.
    manage.slot[0].payload_change[0] = 0;
    report(0, 0, status3g(21, 0x20, false));
    EXPECT_EQ(manage.lk_sub_slot_ch[0][0], 2);
    EXPECT_EQ(last_mem->lstPresetData[0].pstSdiCommon.fmtSignal, 1);
    report(0, 0, status3g(21, 0x20, false, false, false));
    EXPECT_EQ(manage.lk_sub_slot_ch[0][0], 1);

    // Manual 3G level B does not take a level A signal.
    cfg(0).manualFormat = 1;
    cfg(0).manLink = 1;
    cfg(0).manLinkColorSys[1] = 1;
    cfg(0).manLinkFormat[1] = 2;
    cfg(0).manualFmt = 2;
    cfg(0).manualFreq = 0;
    report(0, 0, status3g(10, 0x80, false));
    EXPECT_EQ(cfg(0).linkFormat, 3);
    EXPECT_EQ(manage.lk_sub_slot_ch[0][0], 2);
    EXPECT_EQ(manage.lk_slot_ch[0][0], 1);
    // Level B is taken.
    report(0, 0, status3g(10, 0x40, false, false, false));
    report(0, 0, status3g(10, 0x40, false));
    EXPECT_EQ(manage.lk_sub_slot_ch[0][0], 0);
    EXPECT_EQ(manage.ft_slot_ch[0][0], 0x2A06) << "the 3G level B mark";
}

}  // namespace
