// The ANC capture of a window: the filter each status page programs, the
// link each register group takes, the refresh readers, and the AFD decoding
// of the packet a picture window caught.

#include <algorithm>

#include "c_core_act1_sdi_sub_plt_pic.h"
#include "fake_units.h"

namespace {

class Anc : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        plug_sdi(0);
        show(0, 0, 0);
        manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = 0x0001;  // 1080i/59.94
    }
    T_STATUS_SDI &st(int w) { return last_mem->lstPresetData[w].pstStatSdi; }
    void status_page(int w, int16_t page)
    {
        last_mem->lstPresetData[w].pstDisplay.mode = 4;
        st(w).statusMode = page;
    }
    // The filter words (DID, SDID, control) written for window 0 on link A.
    std::vector<uint16_t> filter(const std::vector<Write> &w, uint32_t base = 0x4000)
    {
        std::vector<uint16_t> v;
        for (const Write &x : w)
            if (x.addr >= reg(0, base) && x.addr < reg(0, base + 6))
                v.push_back(x.value);
        return v;
    }
    std::vector<uint16_t> programmed()
    {
        set_did_sdid(0);
        return filter(take_writes());
    }
};

TEST_F(Anc, StatusPagesProgramTheirPacket)
{
    const struct {
        int16_t page, option;
        uint16_t ft;
        std::vector<uint16_t> words;
    } cases[] = {
        {4, 0, 0x0001, {0x1F4, 0, 0}},
        {6, 1, 0x0201, {0x2EE, 0, 0}},  // SD, group 2
        {6, 3, 0x0201, {0x1EC, 0, 0}},  // SD, group 4: the word's own parity
        {6, 0, 0x0001, {0x1E3, 0, 0}},  // HD, group 1
        {6, 4, 0x0201, {}},             // no such group
        {7, 3, 0x0001, {0x25F, 0x1DC, 0x100}},
        {7, -1, 0x0001, {}},
        {8, 0, 0x0001, {0x25F, 0x1FE, 0x100}},
        {10, 0, 0x0001, {0x161, 0x101, 0x100}},
        {20, 0, 0x0001, {0x241, 0x205, 0x100}},
        {0, 0, 0x0001, {}},
        {21, 0, 0x0001, {}},
        {23, 0, 0x0001, {}},
    };
    for (const auto &c : cases) {
        status_page(0, c.page);
        st(0).audioGroup = st(0).ancAribCcType = c.option;
        manage.ft_slot_ch[0][0] = c.ft;
        EXPECT_EQ(programmed(), c.words) << "page " << c.page << " option " << c.option;
    }
}

TEST_F(Anc, TheAncListPageProgramsTheRowsPacketAndStream)
{
    status_page(0, 22);
    const struct {
        int16_t row;
        std::vector<uint16_t> words;
        uint16_t yc;  // 0x404E after the select
    } cases[] = {
        {33, {0x241, 0x205, 0x100}, 0xA},
        {8, {0x2E4, 0x200, 0}, 0xB},
        {74, {}, 0xA},     // the closing row is no page
        {32767, {}, 0xA},  // as the remote interface may store it
        {-1, {}, 0xA},
    };
    for (const auto &c : cases) {
        set(reg(0, 0x404E), 0xF00A);
        st(0).ancListVar = c.row;
        set_did_sdid(0);
        const auto w = take_writes();
        EXPECT_EQ(filter(w), c.words) << "row " << c.row;
        EXPECT_EQ(values(w, reg(0, 0x404E)), std::vector<uint16_t>{c.yc}) << "row " << c.row;
    }
}

// The words of every page and option carry the parity bits of their
// identifier, checked here by counting bits.
TEST_F(Anc, EveryFilterWordCarriesItsParity)
{
    auto parity_ok = [](uint16_t w) {
        int bits = 0;
        for (int b = 0; b < 8; b++)
            bits += w >> b & 1;
        return (w & 0x300) == (bits % 2 ? 0x100 : 0x200);
    };
    int words = 0;
    for (int16_t page = 0; page <= 23; page++)
        for (int16_t option = 0; option < (page == 22 ? 74 : 5); option++)
            for (uint16_t ft : {0x0001, 0x0201}) {
                status_page(0, page);
                st(0).audioGroup = st(0).ancAribCcType = st(0).ancIdPacket = st(0).ancListVar = option;
                st(0).ancCustomDid = option;
                st(0).ancCustomSdid = option;
                manage.ft_slot_ch[0][0] = ft;
                const auto f = programmed();
                for (size_t i = 0; i + 1 < f.size() && i < 2; i++)
                    if (f[i] != 0) {
                        words++;
                        EXPECT_TRUE(parity_ok(f[i])) << "page " << page << " option " << option << " word " << std::hex << f[i];
                    }
            }
    EXPECT_GT(words, 150);
}

TEST_F(Anc, APictureWindowLooksForTheAfdPacket)
{
    last_mem->lstPresetData[0].pstDisplay.mode = 2;
    EXPECT_EQ(programmed(), (std::vector<uint16_t>{0x241, 0x205, 0x100}));
    last_mem->lstPresetData[0].pstDisplay.mode = 0;
    EXPECT_TRUE(programmed().empty()) << "a waveform window has no filter";
}

TEST_F(Anc, EachRegisterGroupTakesItsLink)
{
    // Window 1 of slot 0: filter at 0x4010, Y/C bit 2, CM areas.
    show(1, 0, 1);
    status_page(1, 5);
    const struct {
        int16_t linkFormat, inputCh, page, idLink;
        int capture, yc, cm, line_sample;
    } cases[] = {
        {0, 1, 4, 0, 1, 1, 1, 1},   // single link: the link shown
        {0, 2, 4, 0, 0, -1, 0, 0},  // no such link: the Y/C select is left alone
        {1, 1, 4, 0, 0, 0, 0, 1},   // dual link: link A ...
        {2, 1, 5, 1, 1, 1, 0, 1},   // ... unless the format-ID page asks for B
        {3, 1, 4, 0, 0, 1, 1, 1},   // 3G
        {4, 0, 5, 1, 1, 0, 0, 0},
    };
    for (const auto &c : cases) {
        cfg(0).linkFormat = c.linkFormat;
        last_mem->lstPresetData[1].pstWfm.inputCh = c.inputCh;
        st(1).statusMode = c.page;
        st(1).ancIdLink = c.idLink;
        const auto row = testing::Message() << "linkFormat " << c.linkFormat << " inputCh " << c.inputCh;
        EXPECT_EQ(anc_link(1, ANC_GROUP_CAPTURE), c.capture) << row;
        EXPECT_EQ(anc_link(1, ANC_GROUP_YC), c.yc) << row;
        EXPECT_EQ(anc_link(1, ANC_GROUP_CM), c.cm) << row;
        EXPECT_EQ(anc_link(1, ANC_GROUP_LINE_SAMPLE), c.line_sample) << row;
        set_did_sdid(1);
        const auto w = take_writes();
        EXPECT_EQ(values(w, reg(0, 0x4010 + 0x1000 * c.capture)).size(), 1u) << row;
        EXPECT_TRUE(values(w, reg(0, 0x4010 + 0x1000 * (1 - c.capture))).empty()) << row;
        if (c.yc < 0)
            EXPECT_TRUE(values(w, reg(0, 0x404E)).empty() && values(w, reg(0, 0x504E)).empty()) << row;
        else
            EXPECT_EQ(values(w, reg(0, 0x404E + 0x1000 * c.yc)).size(), 1u) << row;
    }
}

TEST_F(Anc, AWindowWithoutAnSdiUnitProgramsAndReadsNothing)
{
    status_page(0, 20);
    show(1, -1);
    status_page(1, 20);
    plug(2, BOARD_CS, BOARD_CS);
    show(2, 2);
    status_page(2, 20);
    for (short w : {1, 2}) {
        set_did_sdid(w);
        get_v_anc(w);
        EXPECT_EQ(regDumpArea(w), -1);
    }
    const auto written = take_writes();
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(get_sdi_slot(1), 0);
    EXPECT_EQ(get_sdi_slot(0), 0x80000);
    const auto shade_off = board_writes_of([] {
        for (short w : {1, 2})
            c_core_act_sdi_img_picture_shadow(w, 0);
    });
    ASSERT_FALSE(shade_off.empty());
    EXPECT_EQ(written, shade_off) << "a window without SDI unit only turns the AFD shade off";
}

TEST_F(Anc, ARefreshReadsOnlyWhatThePageShows)
{
    const struct {
        int16_t page, option;
        int reads;
        size_t cc_clears;  // the caption poll's: seven status registers, the XDS word, the status clear
        size_t line_requests;  // the data dump's: hold, then release
    } cases[] = {
        {0, 0, 0, 0, 0},
        {14, 0, 0, 0, 0},
        {20, 0, 1, 0, 0},  // nothing caught: the capture flag only
        {2, 0, 4, 0, 0},   // external reference: phase pair, status, dual-link word
        {10, 0, 8, 1, 0},
        {10, 1, 1, 0, 0},
        {8, 3, 1 + 19, 0, 0},  // Net-Q status: the cue reader's results
        {1, 0, 0, 0, 2},
    };
    complete_blocks();
    for (const auto &c : cases) {
        status_page(0, c.page);
        st(0).ancSmpte708Disp = st(0).ancNetQDisp = c.option;
        const int before = reads();
        get_v_anc(0);
        EXPECT_EQ(reads() - before, c.reads) << "page " << c.page;
        const std::vector<Write> w = take_writes();
        EXPECT_EQ(values(w, 0x40020).size(), c.line_requests) << "page " << c.page;
        EXPECT_EQ(values(w, reg(0, 0x10100)).size(), c.cc_clears) << "page " << c.page;
        EXPECT_EQ(w.size(), c.line_requests + c.cc_clears) << "page " << c.page;
    }
}

// The unit has caught a packet but its area does not come over: the flag
// stays raised (no end bit) for the next refresh.
TEST_F(Anc, AnIncompleteAreaReadLeavesTheCaptureRaised)
{
    status_page(0, 20);
    set(reg(0, 0x4020), 0x01);
    wait_for_nothing();  // the area is never completed
    const std::string out = printed([] { EXPECT_EQ(regDumpArea(0), -1); });
    EXPECT_NE(out.find("V-ANC RD INCOMPLETED.\n"), std::string::npos) << out;
    EXPECT_EQ(reads(), 1 + 4 + 2 + 1) << "flag, filter words, lines, user line";
    EXPECT_TRUE(values(take_writes(), reg(0, 0x4022)).empty());
}

// ---- AFD ----

class Afd : public Anc {
protected:
    void SetUp() override
    {
        Anc::SetUp();
        PRESET_DATA_ST &p = last_mem->lstPresetData[0];
        p.pstDisplay.mode = 2;
        p.pstPicture.mode = 0;
        p.pstPicture.afdMarkerHd = 5;
        p.pstPicture.afdMarkerSd = 4;
        p.pstPicture.shadow = 50;  // the edges reach the board only with a shade
    }
    // The packet window 0 caught on link A: UDW 1, the bar flags, two values.
    void packet(uint16_t udw1, uint16_t flags = 0, uint16_t first = 0, uint16_t second = 0, bool present = true)
    {
        uint16_t *unit = manage.inputSlotTop[0];
        unit[0x1116 / 2] = present ? 1 << 10 : 0;
        uint16_t *area = unit + 0x2000 / 2;
        area[7] = udw1;
        area[10] = flags;
        area[11] = first >> 8;
        area[12] = first & 0xFF;
        area[13] = second >> 8;
        area[14] = second & 0xFF;
    }
    // The edges shown, then the display board's six (top, bottom, left,
    // right, top 2, bottom 2).
    std::vector<int> shown()
    {
        const COMM_ST &c = *manage.comm;
        return {c.afdLeft[0], c.afdRight[0], c.afdTop[0], c.afdBottom[0]};
    }
    // What the display board got since the last look, and what it gets from
    // the six edges by themselves (none: nothing).
    std::vector<Write> hard() { return board_only(take_writes()); }
    std::vector<Write> edges(const std::vector<int> &e)
    {
        if (e.empty())
            return {};
        return board_writes_of([&] {
            c_core_act_sdi_img_picture_afd(0, (unsigned short)e[0], (unsigned short)e[1], (unsigned short)e[2],
                                           (unsigned short)e[3], (unsigned short)e[4], (unsigned short)e[5]);
        });
    }
};

TEST_F(Afd, PatternsAndBarDataGiveTheEdges)
{
    const struct {
        const char *what;
        uint16_t ft, udw1, flags, first, second;
        std::vector<int> shown, hard;
    } cases[] = {
        {"1080i, code 9, 16:9", 0x0001, 0x4C, 0, 0, 0, {239, 1680, 0, 1080}, {0, 1101, 239, 1680, 0, 1101}},
        {"720p, code 9, 16:9", 0x0106, 0x4C, 0, 0, 0, {238, 1680, 0, 1080}, {0, 1106, 159, 1120, 0, 1106}},
        {"1080i, code 0, bars top and bottom", 0x0001, 0x04, 0xC0, 100, 600, {0, 1920, 158, 34}, {100, 38, 0, 1920, 662, 600}},
        {"right bar only takes the first value", 0x0001, 0x04, 0x10, 1800, 5, {0, 1800, 0, 1080}, {0, 1101, 0, 1800, 0, 1101}},
        {"an unknown code", 0x0001, 0x0C, 0, 0, 0, {0, 1920, 0, 1080}, {0, 1101, 0, 1920, 0, 1101}},
        {"525i, code 2, 4:3", 0x0201, 0x10, 0, 0, 0, {0, 720, 0, 406}, {0, 203, 0, 720, 0, 466}},
    };
    for (const auto &c : cases) {
        manage.ft_slot_ch[0][0] = c.ft;
        last_mem->lstPresetData[0].pstSdiCommon.fmtScanning = c.ft == 0x0201 ? 4 : 0;
        packet(c.udw1, c.flags, c.first, c.second);
        take_writes();
        EXPECT_EQ(AfdDecode(0), 0) << c.what;
        EXPECT_EQ(shown(), c.shown) << c.what;
        const auto got = hard();
        EXPECT_EQ(got, edges(c.hard)) << c.what;
    }
}

TEST_F(Afd, WithoutMarkerSignalOrPacketTheFullPictureStays)
{
    const struct {
        const char *what;
        uint16_t ft;
        int16_t scanning, markerHd, markerSd, signal;
        bool present;
        std::vector<int> shown, hard;
    } cases[] = {
        {"HD marker off", 0x0001, 0, 3, 4, 0, true, {0, 1920, 0, 1080}, {0, 1101, 0, 1920, 0, 1101}},
        {"no signal", 0x0001, 0, 5, 4, 1, true, {0, 1920, 0, 1080}, {0, 1101, 0, 1920, 0, 1101}},
        {"no packet", 0x0001, 0, 5, 4, 0, false, {0, 1920, 0, 1080}, {0, 1101, 0, 1920, 0, 1101}},
        {"525 marker off", 0x0201, 4, 5, 3, 0, true, {0, 720, 0, 540}, {0, 1103, 0, 1920, 0, 1103}},
        {"625 marker off", 0x0202, 5, 5, 3, 0, true, {0, 720, 0, 540}, {0, 1103, 0, 1920, 0, 1103}},
    };
    for (const auto &c : cases) {
        manage.ft_slot_ch[0][0] = c.ft;
        PRESET_DATA_ST &p = last_mem->lstPresetData[0];
        p.pstSdiCommon.fmtScanning = c.scanning;
        p.pstSdiCommon.fmtSignal = c.signal;
        p.pstPicture.afdMarkerHd = c.markerHd;
        p.pstPicture.afdMarkerSd = c.markerSd;
        packet(0x4C, 0, 0, 0, c.present);
        take_writes();
        AfdDecode(0);
        EXPECT_EQ(shown(), c.shown) << c.what;
        const auto got = hard();
        EXPECT_EQ(got, edges(c.hard)) << c.what;
    }
}

TEST_F(Afd, AWindowWithoutSdiUnitWritesNothing)
{
    plug(0, BOARD_CS, BOARD_CS);
    manage.comm->afdLeft[0] = 7;
    packet(0x4C);
    take_writes();
    EXPECT_EQ(AfdDecode(0), -1);
    EXPECT_EQ(manage.comm->afdLeft[0], 7);
    EXPECT_TRUE(hard().empty());
}

TEST(AfdCoordinates, SignalLinesAndSamplesInDisplayCoordinates)
{
    const struct {
        uint16_t mode, data, h, v;
    } cases[] = {
        {0, 20, 20, 0},     {0, 21, 21, 1},      {0, 583, 583, 1125}, {0, 584, 584, 2},
        {1, 41, 41, 0},     {1, 1121, 1121, 1079}, {2, 1120, 1680, 1641}, {2, 25, 37, 0},
        {3, 22, 22, 0},     {3, 285, 285, 590},  {3, 286, 286, 2},    {4, 336, 336, 1},
        {5, 100, 0, 0},     {0, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AfdGuiChangeH(c.mode, c.data), c.h) << c.mode << " " << c.data;
        EXPECT_EQ(AfdGuiChangeV(c.mode, c.data), c.v) << c.mode << " " << c.data;
    }
}

}  // namespace
