// The audio pages on the offscreen main window against a fake c_core: the
// dB-to-pixel mappers, the meter scales, graticules and page decision as
// pixels of the scale layer, and the readout refresh with its levels,
// phase bars, markers and surround lines over a small audio segment.

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QD_ScaleData.h"
#include "QD_TaskAudioSub.h"
#include "page_fixture.h"
#include "screen_pixels.h"

namespace {

const QColor BLACK(0, 0, 0), SCALE(224, 224, 0), PHASE(0, 255, 255), RED(255, 0, 0), REF(0, 224, 0),
    WARN(255, 255, 0);
const int GUARD = 4096;  // canary bytes on each side of the audio segment

class AudioDisplay : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        start_core();
        buffer.assign(sizeof(AUDIO_DATA_ST) + 2 * GUARD, 0xA5);
        memset(buffer.data() + GUARD, 0, sizeof(AUDIO_DATA_ST));
        audio_data = reinterpret_cast<AUDIO_DATA_ST *>(buffer.data() + GUARD);
        for (int w = 0; w < 4; w++)
            last_mem_area.lstPresetData[w].pstDisplay.inputNo = -1;
        layout(1, 0);
        make_window();
        window->clear_audio_meas_data();
    }
    void TearDown() override
    {
        audio_data = nullptr;
        PageTest::TearDown();
    }
    void layout(short sel, short multi) { last_mem_area.lstPanel.displayMultiSel = sel, last_mem_area.lstPanel.displayMultiMode = multi; }
    // Window w in audio mode on slot w holding a unit of `board`, full scale
    // intensity, PCM channels, reference -20 dBFS, warning -17, over -10.
    T_AUDIO &audio(short w, short board = 3)
    {
        unit(w, board);
        PRESET_DATA_ST &p = last_mem_area.lstPresetData[w];
        p.pstDisplay.inputNo = w;
        p.pstDisplay.mode = 3;
        T_AUDIO &a = p.pstAudio;
        a.lissaScale = a.imageScale = 7;
        a.audDolby = 1;
        a.audLevRefLevel = -200, a.audLevWarningLevel = -170, a.audLevOverflowLevel = -100;
        return a;
    }
    AUDIO_MEAS_DATA_ST &slot(short s) { return audio_data->data[s]; }
    QImage image(short w, unsigned char param)
    {
        window->DispEnd();
        return window->GetLayer(w, param)->toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage scale(short w)
    {
        window->disp_scale(w, -1);
        return image(w, 0);
    }
    // Opens window w's layer (0 scale, 1 parameter) cleared to black.
    void open(short w, unsigned char param)
    {
        window->currentWindow = w;
        window->GetLayer(w, param)->fill(Qt::black);
        window->DispBegin(w, param);
    }
    // One readout refresh of window w over a black parameter layer.
    QImage refresh(short w)
    {
        window->disp_scale(w, -1);
        window->GetLayer(w, 1)->fill(Qt::black);
        window->WriteParam(w);
        return image(w, 1);
    }
    // The rows between y0 and y1 whose pixel at x is not black.
    static std::vector<int> lit_rows(const QImage &img, int x, int y0, int y1)
    {
        std::vector<int> out;
        for (int y = y0; y <= y1; y++)
            if (img.pixel(x, y) != BLACK.rgb())
                out.push_back(y);
        return out;
    }
    static std::vector<int> lit_columns(const QImage &img, int y, int x0, int x1)
    {
        std::vector<int> out;
        for (int x = x0; x <= x1; x++)
            if (img.pixel(x, y) != BLACK.rgb())
                out.push_back(x);
        return out;
    }
    QImage texts(QSize size, int pixels, QColor colour, const std::vector<std::pair<QPoint, std::string>> &at)
    {
        return texts_on_black(window->textFont, size, pixels, colour, at);
    }
    static bool same_region(const QImage &a, const QImage &b, QRect r)
    {
        for (int y = r.top(); y <= r.bottom(); y++)
            for (int x = r.left(); x <= r.right(); x++)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    }
    std::vector<std::string> standins()
    {
        std::vector<std::string> out = window->audioStandinLog;
        window->audioStandinLog.clear();
        return out;
    }

    std::vector<uint8_t> buffer;
};

// --- mappers ---------------------------------------------------------------------

TEST_F(AudioDisplay, MappersPutLevelsAndCorrelationsOnTheirScales)
{
    audio(0).audLevRefLevel = -200;  // the magnified scale centres on the selected window's reference
    struct Case {
        const char *mapper;
        std::function<short(double)> f;
        double in;
        short want;
    };
    MainWindow &m = *window;
    auto m60 = [&](double v) { return m.get60dBtoPixel(v); };
    auto m90 = [&](double v) { return m.get90dBtoPixel(v); };
    auto h60 = [&](double v) { return m.get60dBtoPixelHalf(v); };
    auto h90 = [&](double v) { return m.get90dBtoPixelHalf(v); };
    auto mag = [&](double v) { return m.getMagdBtoPixel(v); };
    auto pha = [&](double v) { return m.getPhatoPixel(v); };
    const Case cases[] = {
        {"60", m60, 3.0, 0},       {"60", m60, 0.0, 0},       {"60", m60, -0.04, 0},     {"60", m60, -0.06, 2},
        {"60", m60, -5, 60},       {"60", m60, -7.5, 90},     {"60", m60, -12.34, 148},  {"60", m60, -20, 240},
        {"60", m60, -39.99, 408},  {"60", m60, -89.9, 479},   {"60", m60, -89.96, 480},  {"60", m60, -90, 480},
        {"60", m60, -100, 480},    {"90", m90, 0, 0},         {"90", m90, -45, 336},     {"90", m90, -99.9, 474},
        {"90", m90, -100, 480},    {"90", m90, -110, 480},    {"90 half", h90, -40, 152}, {"90 half", h90, -45, 168},
        {"60 half", h60, -20, 120}, {"60 half", h60, -90, 240}, {"mag", mag, -17, 0},     {"mag", mag, -20, 240},
        {"mag", mag, -23, 480},    {"mag", mag, -16, 0},      {"mag", mag, -24, 480},    {"phase", pha, 0, 239},
        {"phase", pha, 0.1, 240},  {"phase", pha, -0.1, 239}, {"phase", pha, -50, 119},  {"phase", pha, 50, 360},
        {"phase", pha, 100, 480},  {"phase", pha, -100, 0},   {"phase", pha, 120, 480},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.f(c.in), c.want) << c.mapper << " " << c.in;
    // Between -35 and -45 the half-height 90 dB offset grows with every step down.
    for (double v = -35; v > -45; v -= 0.5)
        EXPECT_LT(m.get90dBtoPixelHalf(v), m.get90dBtoPixelHalf(v - 0.5)) << v;
}

// --- meter scales ----------------------------------------------------------------

TEST_F(AudioDisplay, MeterTicksAndLabelsFollowTheMeterRange)
{
    struct Case {
        short meterDyna, ref;                 // range and reference (0.1 dB)
        std::vector<int> longTicks;           // below the top of the meter
        int shortStep, shortCount;            // short ticks from the top
        std::vector<std::pair<int, int>> labels;  // dB, offset of the tick
    };
    const std::vector<Case> cases = {
        {0, -200, {0, 60, 120, 180, 240, 336, 408, 444, 468}, 12, 20,
         {{0, 0}, {-5, 60}, {-10, 120}, {-15, 180}, {-20, 240}, {-30, 336}, {-40, 408}, {-50, 444}, {-60, 468}}},
        {1, -200, {0, 40, 80, 120, 160, 240, 304, 360, 408, 432, 468}, 8, 20,
         {{0, 0}, {-5, 40}, {-10, 80}, {-15, 120}, {-20, 160}, {-30, 240}, {-40, 304}, {-50, 360}, {-60, 408},
          {-70, 432}, {-90, 468}}},
        {2, -200, {0, 80, 160, 240, 320, 400, 480}, 8, 0,
         {{-17, 0}, {-18, 80}, {-19, 160}, {-20, 240}, {-21, 320}, {-22, 400}, {-23, 480}}},
        {2, -205, {40, 120, 200, 280, 360, 440}, 8, 0,
         {{-18, 40}, {-19, 120}, {-20, 200}, {-21, 280}, {-22, 360}, {-23, 440}}},
    };
    const short x = 15, y = 100, bar0 = x + 63;
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        a.meterDyna = c.meterDyna;
        a.audLevRefLevel = c.ref;
        open(0, 0);
        window->DispScaleLevel8Memory(x, y, 0);
        window->DispScaleLevel8MemoryChar(x, y, 0);
        const QImage img = image(0, 0);
        std::vector<int> want;
        for (int t : c.longTicks)
            want.push_back(y + t);
        // Long ticks reach 9 pixels into every bar, short ones 6.
        for (int k : {0, 4, 7})
            EXPECT_EQ(lit_rows(img, bar0 + window->getMeterLabelXpos(k) - 63 + 8, y - 5, y + 485), want)
                << "long ticks, range " << c.meterDyna << " bar " << k;
        const std::vector<int> shorter = lit_rows(img, bar0 + 5, y - 5, y + 485);
        std::set<int> shortOnly(shorter.begin(), shorter.end());
        for (int t : want)
            shortOnly.erase(t);
        if (c.shortCount) {
            std::set<int> every;
            for (int i = 0; i < c.shortCount; i++)
                every.insert(y + i * c.shortStep);
            for (int t : want)
                every.erase(t);
            EXPECT_EQ(shortOnly, every) << "short ticks, range " << c.meterDyna;
        } else {
            // The magnified 0.1 dB ticks lie about 8 pixels apart over the whole meter.
            EXPECT_GE(shorter.size(), 55u);
            for (size_t i = 1; i < shorter.size(); i++)
                EXPECT_LE(shorter[i] - shorter[i - 1], c.shortStep + 1) << shorter[i];
            EXPECT_LE(shorter.front(), y + c.shortStep);
        }
        std::vector<std::pair<QPoint, std::string>> labels;
        for (const auto &l : c.labels) {
            char text[8];
            snprintf(text, sizeof text, "%3d", l.first);
            labels.push_back({QPoint(x, y + l.second + 16), text});
        }
        EXPECT_TRUE(same_region(img, texts(img.size(), 27, SCALE, labels), QRect(0, 0, bar0 - 2, img.height())))
            << "labels, range " << c.meterDyna << " reference " << c.ref;
    }
}

TEST_F(AudioDisplay, LrBlockKeepsThe60dBTableInTheMagnifiedRange)
{
    audio(0).meterDyna = 2;
    open(0, 1);
    window->readoutX[0] = window->readoutY[0] = 0;
    window->DispScaleLevelLRMemory(108, 100, 0);
    const QImage img = image(0, 1);
    std::vector<int> want;
    for (int t : {0, 60, 120, 180, 240, 336, 408, 444, 468})
        want.push_back(100 + t);
    EXPECT_EQ(lit_rows(img, 108 + 74, 90, 590), want);
    EXPECT_EQ(lit_rows(img, 108 + 150, 90, 590), want);
}

TEST_F(AudioDisplay, LevelChartMarkersOfTheMagnifiedRangeStayStrictlyInside)
{
    T_AUDIO &a = audio(0);
    a.meterDyna = 2;
    a.audLevRefLevel = -200, a.audLevWarningLevel = -170, a.audLevOverflowLevel = -180;
    open(0, 0);
    window->disp_chart_level_marker(0, 15, 380, 0);
    const QImage img = image(0, 0);
    // Tips at x 78; the rows are half of the 480-pixel offsets.
    EXPECT_EQ(img.pixelColor(70, 380 + 120), REF);
    EXPECT_EQ(img.pixelColor(70, 380 + 40), RED);
    EXPECT_EQ(lit_rows(img, 70, 370, 400), std::vector<int>{});
}

// --- graticules -------------------------------------------------------------------

TEST_F(AudioDisplay, SingleLissajousFollowsTheAspectOnlyOnTheSecondModel)
{
    audio(0);
    last_mem_area.lstSystem.aspect = 2;  // 16:9
    struct Case {
        int16_t model;
        int first, last;  // lit ends of the horizontal axis, every fourth pixel
    };
    for (const Case &c : {Case{0, 16, 492}, Case{2, 16, 492}, Case{1, 76, 432}}) {
        comm->model = c.model;
        const std::vector<int> axis = lit_columns(scale(0), 336, 0, 600);
        ASSERT_FALSE(axis.empty());
        EXPECT_EQ(axis.front(), c.first) << "model " << c.model;
        EXPECT_EQ(axis.back(), c.last) << "model " << c.model;
    }
    EXPECT_EQ(scale_aud_lis_set[2].singleXy[0].x1, -180);
    EXPECT_EQ(scale_aud_lis_set[2].singleXy[0].x2, 179);
}

TEST_F(AudioDisplay, SurroundImageOtherThan32AndPhantomIsThe31Form)
{
    T_AUDIO &a = audio(0);
    a.dispMode8 = 1;
    auto of = [&](short sur) {
        a.imageSur = sur;
        return scale(0);
    };
    const QImage form31 = of(0), form32 = of(1), phantom = of(2);
    EXPECT_EQ(of(3), form31);
    EXPECT_EQ(of(-1), form31);
    EXPECT_NE(form32, form31);
    EXPECT_NE(phantom, form32);
    // The 3/1 form's dotted centre line runs through the origin; the 3/2
    // pentagon's left-to-right line (y -63) is the phantom form's alone.
    EXPECT_FALSE(lit_rows(form31, 256, 100, 570).empty());
    EXPECT_TRUE(lit_columns(form32, 336 - 63, 120, 380).empty());
    EXPECT_GT(lit_columns(phantom, 336 - 63, 120, 380).size(), 200u);
}

TEST_F(AudioDisplay, SixteenChannelMultiLissajousAddsPairs5To8At768)
{
    T_AUDIO &a = audio(0);
    a.noCh = 1, a.dispMode16 = 1, a.lissaDisp = 1;
    const QImage img = scale(0);
    // The dotted vertical of pair 5 (x -128) and pair 6 (x 127) of the second set.
    for (int x : {768 - 128, 768 + 127})
        EXPECT_GT(lit_rows(img, x, 336 - 298, 336 - 58).size(), 40u) << x;
    // Labels: pair 1 left and right of each set at (x, y + 16).
    const std::vector<std::pair<QPoint, std::string>> labels = {
        {{256 - 122, 336 - 293 + 16}, "L1"}, {{256 - 45, 336 - 208 + 16}, "R1"},
        {{768 - 122, 336 - 293 + 16}, "L5"}, {{768 - 45, 336 - 208 + 16}, "R5"},
        {{768 + 211, 336 + 98 + 16}, "R8"}};
    const QImage want = texts(img.size(), 27, SCALE, labels);
    for (const auto &l : labels)
        EXPECT_TRUE(same_region(img, want, QRect(l.first.x() - 1, l.first.y() - 22, 40, 24))) << l.second;
}

TEST_F(AudioDisplay, PageDecisionDrawsThePageOfTheSettingsAndLeavesItsOrigin)
{
    struct Case {
        const char *what;
        std::function<void(T_AUDIO &)> set;
        short sel, multi;  // layout
        std::vector<std::string> drawn;
        int originX, originY;
        bool blank = false;
    };
    const std::vector<Case> cases = {
        {"Dolby E metadata page", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 3; }, 1, 0,
         {"DispAudioStatusDolby_E_Meta 0"}, 0, 36},
        {"status number 8 is the level table", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 8; }, 1, 0,
         {"DispAudioStatus8 0"}, 0, 0},
        {"Dolby status table", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 2; }, 1, 0,
         {"DispAudioStatus8_Dolby 0", "DispAudioStatus8_Dolby_FromReset 0"}, 0, 0},
        {"Dolby mix status", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0, a.mixMode = 1; }, 1, 0,
         {"DispAudioStatus8 0", "DispAudioStatus8_Dolby 0"}, 0, 0},
        {"16-channel status", [](T_AUDIO &a) { a.noCh = 1, a.dispMode16 = 2; }, 1, 0, {"DispAudioStatus16 0"}, 0, 0},
        {"loudness page", [](T_AUDIO &a) { a.dispMode8 = 4; }, 1, 0,
         {"DispScaleLoudnessChart 0", "DispScaleChartLevel 0", "DispScaleLoudnessData 0", "DispScaleLoudnessPeakLv 0",
          "DispScaleLoudnessPhase 0"}, 0, 0},
        {"loudness page, dual", [](T_AUDIO &a) { a.dispMode8 = 4; }, 0, 0,
         {"DispScaleLoudnessChart 0", "DispScaleLoudnessData 0"}, 0, 0},
        {"single Lissajous, dual", [](T_AUDIO &) {}, 0, 0, {}, 256, 336},
        {"single Lissajous with meter", [](T_AUDIO &) {}, 0, 1, {}, 0, 0},
        {"surround, dual", [](T_AUDIO &a) { a.dispMode8 = 1; }, 0, 0, {}, 256, 336},
        {"8-channel page 5", [](T_AUDIO &a) { a.dispMode8 = 5; }, 1, 0, {}, 0, 36, true},
        {"16-channel page 3", [](T_AUDIO &a) { a.noCh = 1, a.dispMode16 = 3; }, 1, 0, {}, 0, 36, true},
    };
    for (const Case &c : cases) {
        layout(c.sel, c.multi);
        T_AUDIO &a = audio(0);
        memset(&a, 0, sizeof a);
        audio(0);
        c.set(a);
        standins();
        const QImage img = scale(0);
        EXPECT_EQ(standins(), c.drawn) << c.what;
        EXPECT_EQ(window->readoutX[0], c.originX) << c.what;
        EXPECT_EQ(window->readoutY[0], c.originY) << c.what;
        if (c.blank) {
            QImage black(img.size(), QImage::Format_RGB32);
            black.fill(Qt::black);
            EXPECT_EQ(img, black) << c.what;
        }
    }
}

// --- readouts ---------------------------------------------------------------------

TEST_F(AudioDisplay, LevelsInDbfsAndAsShown)
{
    audio(0).dispMode8 = 2;
    struct Case {
        uint16_t resolution;
        uint32_t word;
        double dB;
        const char *shown;
    };
    const Case cases[] = {
        {24, 0, -138.47, "-90.3"},
        {24, 1, -138.47, "-90.3"},
        {24, 0x7FFFFF, 0.0, "  0.0"},
        {16, 0x7FFF00, 0.0, "  0.0"},
        {24, 0x0CCCCD, -20.0, "-20.0"},
        {0, 0x7FFFFF, 0.0, "  0.0"},   // c_core has not set the word length yet: 24 bits
        {1, 0x0CCCCD, -20.0, "-20.0"},
        {40, 0, -138.47, "-90.3"},
    };
    for (const Case &c : cases) {
        slot(0).resolution[0] = c.resolution;
        slot(0).level[0] = c.word;
        slot(0).lock = 1;
        window->read_param_level_data(0);
        const double dB = window->getAudio_level_dB(0, 0);
        ASSERT_TRUE(std::isfinite(dB)) << c.resolution;
        EXPECT_NEAR(dB, c.dB, 0.01) << c.resolution << " " << c.word;
        char text[16];
        window->make_string_level_value(0, 0, audioReadout.lock[0] != 0, text);
        EXPECT_STREQ(text, c.shown) << c.resolution << " " << c.word;
    }
}

TEST_F(AudioDisplay, UnlockedChannelsShowUL)
{
    T_AUDIO &a = audio(0);
    a.dispMode8 = 2;
    a.dispCh = 1;              // channels 9-16
    slot(0).lock = 0xFE00;     // channel 9 unlocked
    slot(0).resolution[0] = 24;
    window->read_param_level_data(0);
    char text[16];
    const char *want[8] = {"U.L", "-90.3", "-90.3", "-90.3", "-90.3", "-90.3", "-90.3", "-90.3"};
    for (short k = 0; k < 8; k++) {
        window->make_string_level_value(0, k, audioReadout.lock[k] != 0, text);
        EXPECT_STREQ(text, want[k]) << k;
    }
    // Decoded Dolby channels always count as locked.
    a.audDolby = 0;
    window->read_param_level_data(0);
    window->make_string_level_value(0, 0, audioReadout.lock[0] != 0, text);
    EXPECT_STREQ(text, "-90.3");
}

TEST_F(AudioDisplay, MarkerRowsRecedeFromTheTip)
{
    audio(0);
    open(0, 1);
    window->originX = window->originY = 0;
    window->draw_marker_r(200, 300, 23, 0, 8);
    const QImage img = image(0, 1);
    const int ends[15] = {5, 4, 4, 3, 3, 2, 2, 1, 2, 2, 3, 3, 4, 4, 5};
    for (int i = 0; i < 15; i++) {
        const std::vector<int> row = lit_columns(img, 300 - 7 + i, 150, 250);
        ASSERT_FALSE(row.empty()) << i;
        EXPECT_EQ(row.front(), 200 - 16) << "row y" << i - 7;
        EXPECT_EQ(row.back(), 200 - ends[i]) << "row y" << i - 7;
        EXPECT_EQ(img.pixelColor(row.back(), 300 - 7 + i), REF);
    }
    EXPECT_TRUE(lit_columns(img, 300 - 8, 150, 250).empty());
    EXPECT_TRUE(lit_columns(img, 300 + 8, 150, 250).empty());
}

TEST_F(AudioDisplay, VerticalPhaseBarFollowsTheCorrelationOfPair0)
{
    audio(0);  // a unit of type 3, single Lissajous
    struct Case {
        uint32_t word;
        int y;
    };
    for (const Case &c : {Case{0x400000, 99}, Case{0xC00000, 579}, Case{0, 338}}) {
        slot(0).correlation[0] = c.word;
        const QImage img = refresh(0);
        EXPECT_EQ(lit_rows(img, 897, 90, 600), (std::vector<int>{c.y, c.y + 1})) << std::hex << c.word;
        EXPECT_EQ(img.pixelColor(880, c.y), PHASE);
        EXPECT_EQ(img.pixelColor(914, c.y), PHASE);
        EXPECT_EQ(img.pixelColor(879, c.y), BLACK);
        EXPECT_EQ(img.pixelColor(915, c.y), BLACK);
    }
    EXPECT_EQ(only(sent(), {1176}), (std::vector<Set>(3, Set(1176, 0, 0))));
}

TEST_F(AudioDisplay, SurroundSideTurnsRedOnlyBelowMinusHalf)
{
    T_AUDIO &a = audio(0);
    a.dispMode8 = 1, a.imageSur = 1;
    // Side 1 (surround right to surround left, y 161) is the high half of word 0.
    struct Case {
        uint16_t half;
        QColor colour;
    };
    for (const Case &c : {Case{0xE000, SCALE}, Case{0xDFFF, RED}, Case{0x4000, SCALE}}) {
        slot(0).correlation[0] = (uint32_t)c.half << 16;
        const QImage img = refresh(0);
        EXPECT_EQ(img.pixelColor(256 + 4, 336 + 161), c.colour) << std::hex << c.half;
        EXPECT_EQ(slot(0).surr_corr[1], c.half);
        EXPECT_EQ(img.pixelColor(256 - 151, 336 + 49), SCALE) << "side 0 stays";
    }
}

TEST_F(AudioDisplay, MagnifiedMeterDrawsNoMarkerForALevelBeyondThreeDb)
{
    T_AUDIO &a = audio(0);
    a.dispMode8 = 3;  // meter page
    a.audLevWarningLevel = -165, a.audLevOverflowLevel = -230;
    a.meterDyna = 2;
    QImage img = refresh(0);
    // Markers of the left meter end at x 78: reference at 340, over at the
    // bottom (-23.0 is inside), no warning at the top.
    EXPECT_EQ(img.pixelColor(70, 100 + 240), REF);
    EXPECT_EQ(img.pixelColor(70, 100 + 480), RED);
    EXPECT_EQ(lit_rows(img, 70, 90, 120), std::vector<int>{});
    a.meterDyna = 0;
    img = refresh(0);
    EXPECT_EQ(img.pixelColor(70, 100 + window->get60dBtoPixel(-16.5)), WARN);
}

TEST_F(AudioDisplay, RefreshDrawsThePartsOfThePageAndAlwaysAsksForTheNext)
{
    struct Case {
        const char *what;
        std::function<void(T_AUDIO &)> set;
        std::vector<std::string> drawn;  // after the three readers
        std::vector<std::string> printers;
    };
    const std::vector<Case> cases = {
        {"level table", [](T_AUDIO &a) { a.dispMode8 = 2; }, {"disp_audio_status 0"}, {}},
        {"Dolby table", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0; }, {"disp_audio_status_dolby 0"}, {}},
        {"Dolby mix table", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0, a.mixMode = 1; },
         {"disp_audio_status_mix 0", "disp_audio_status_dolby 0"}, {}},
        {"16-channel tables", [](T_AUDIO &a) { a.noCh = 1, a.dispMode16 = 2; },
         {"disp_audio_status 0", "disp_audio_status 0"}, {}},
        {"AC-3 metadata", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 4; }, {"disp_audio_status_dolby_d_meta 0"}, {}},
        {"event log", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 7; }, {}, {"PrintLog"}},
        {"loudness chart", [](T_AUDIO &a) { a.dispMode8 = 4; },
         {"disp_audio_chart_graph 0", "disp_audio_chart_data 0", "disp_audio_chart_meter_status 0",
          "disp_audio_chart_peak_hold 0", "disp_audio_chart_phase 0"}, {}},
        {"page 6", [](T_AUDIO &a) { a.dispMode8 = 6; }, {}, {}},
    };
    const std::vector<std::string> readers = {"read_param_error_data 0", "read_param_channel_status_byte 0",
                                              "read_param_userbit_byte 0"};
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        memset(&a, 0, sizeof a);
        audio(0);
        c.set(a);
        window->disp_scale(0, -1);
        standins();
        window->readoutLog.clear();
        window->WriteParam(0);
        std::vector<std::string> want = readers;
        want.insert(want.end(), c.drawn.begin(), c.drawn.end());
        EXPECT_EQ(standins(), want) << c.what;
        std::vector<std::string> printers;
        for (const auto &r : window->readoutLog)
            printers.push_back(r.printer);
        EXPECT_EQ(printers, c.printers) << c.what;
        EXPECT_EQ(only(sent(), {1176}), std::vector<Set>{Set(1176, 0, 0)}) << c.what;
    }
}

TEST_F(AudioDisplay, WindowWithoutAnAudioSlotTouchesNoSegmentButAsksForTheNextReadout)
{
    // An MPEG window on the audio page while the only audio unit sits in slot 4.
    T_AUDIO &a = audio(0, 6);
    a.dispMode8 = 1, a.imageSur = 1;  // the surround page would write surr_corr
    unit(4, 3);
    for (AUDIO_MEAS_DATA_ST &d : audio_data->data)
        d.correlation[0] = 0x12345678;
    const std::vector<uint8_t> before = buffer;
    window->GetLayer(0, 1)->fill(Qt::black);
    standins();
    window->readoutLog.clear();
    window->WriteParam(0);
    EXPECT_TRUE(buffer == before);
    EXPECT_EQ(standins(), std::vector<std::string>{});
    ASSERT_EQ(window->readoutLog.size(), 1u);
    EXPECT_STREQ(window->readoutLog[0].printer, "PrintMpegDecodePid");
    EXPECT_EQ(only(sent(), {1176}), std::vector<Set>{Set(1176, 0, 0)});
}

} // namespace
