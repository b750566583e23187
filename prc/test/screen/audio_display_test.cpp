// The audio pages on the offscreen main window against a fake c_core: the
// dB-to-pixel mappers, the meter scales, graticules and page decision as
// pixels of the scale layer, and the readout refresh with its levels,
// phase bars, markers and surround lines over a small audio segment.

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "QD_ScaleData.h"
#include "QD_TaskAudioSub.h"
#include "disp_qt.h"
#include "menu_layer.h"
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
    // At the text font's default size (27 pixels) in its 16-pixel cells.
    QImage texts(QSize size, int pixels, QColor colour, const std::vector<std::pair<QPoint, std::string>> &at)
    {
        return texts_on_black(window->textFont, size, pixels, colour, at, pixels == 27 ? 16 : 0);
    }
    static bool same_region(const QImage &a, const QImage &b, QRect r)
    {
        for (int y = r.top(); y <= r.bottom(); y++)
            for (int x = r.left(); x <= r.right(); x++)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    }
    // Whether the text log holds `text`.
    bool logged(const std::string &text) const
    {
        for (const auto &t : window->textLog)
            if (t.text == text)
                return true;
        return false;
    }

    // The text the readout drew at (x, y) in the latest refresh, or "?" when none.
    std::string text_at(short x, short y, unsigned short *code = nullptr)
    {
        for (auto it = window->textLog.rbegin(); it != window->textLog.rend(); ++it)
            if (it->x == x && it->y == y) {
                if (code)
                    *code = it->code;
                return it->text;
            }
        return "?";
    }
    void refresh_texts(short w)
    {
        window->textLog.clear();
        refresh(w);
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

// --- channel labels and chart markers ----------------------------------------------

// A row of meter labels: each text at the left edge of its bar, or at its
// own offset from the block's x.
struct LabelRow {
    std::vector<std::pair<short, std::string>> at;  // x offset from the block, text
    QColor colour;
};
// The texts over the eight bars of a block, at 63, 113 .. 429.
LabelRow over_bars(std::vector<std::string> texts, QColor colour)
{
    const short left[8] = {63, 113, 163, 213, 279, 329, 379, 429};
    LabelRow r{{}, colour};
    for (size_t k = 0; k < texts.size(); k++)
        r.at.push_back({left[k], texts[k]});
    return r;
}
LabelRow on_bars(std::vector<std::pair<short, std::string>> bars, QColor colour)
{
    const short left[8] = {63, 113, 163, 213, 279, 329, 379, 429};
    LabelRow r{{}, colour};
    for (const auto &[k, t] : bars)
        r.at.push_back({left[k], t});
    return r;
}
const LabelRow NONE{{}, QColor()};
const std::vector<std::string> ONE_TO_8 = {"1", "2", "3", "4", "5", "6", "7", "8"},
                               NINE_TO_16 = {"9", "10", "11", "12", "13", "14", "15", "16"},
                               DOLBY = {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};

// The labels above (baseline 8 above the meter's top, 100) and below (512
// below it) each block of meters, as drawn, against the same texts drawn
// alone at their places; no other text in those rows.
TEST_F(AudioDisplay, MeterChannelLabelsAsDrawn)
{
    struct Block {
        short x;
        LabelRow above, below;
    };
    struct Case {
        const char *name;
        std::function<void(T_AUDIO &)> set;
        std::function<void()> draw;
        std::vector<Block> blocks;
    };
    auto level8 = [this](short set, short kind) { return [this, set, kind] { window->DispScaleLevel8(15, 100, set, kind); }; };
    auto multi = [](std::vector<int16_t> v) {
        return [v](T_AUDIO &a) {
            int16_t *low[8] = {&a.audLisMulL1, &a.audLisMulR1, &a.audLisMulL2, &a.audLisMulR2,
                               &a.audLisMulL3, &a.audLisMulR3, &a.audLisMulL4, &a.audLisMulR4};
            int16_t *high[8] = {&a.audLisMulL5, &a.audLisMulR5, &a.audLisMulL6, &a.audLisMulR6,
                                &a.audLisMulL7, &a.audLisMulR7, &a.audLisMulL8, &a.audLisMulR8};
            a.lissaDisp = 1;
            for (int k = 0; k < 8; k++)
                *(a.dispCh == 0 ? low : high)[k] = v[k];
        };
    };
    auto surround = [](T_AUDIO &a) {
        a.dispMode8 = 1;
        int16_t *m[8] = {&a.audImgL, &a.audImgR, &a.audImgC, &a.audImgLFE, &a.audImgSL, &a.audImgSR, &a.audImgRL, &a.audImgRR};
        const int16_t v[8] = {1, 0, 2, 3, 5, 4, 7, 6};
        for (int k = 0; k < 8; k++)
            *m[k] = v[k];
    };
    const std::vector<std::string> surroundLtRt = {"L", "R", "C", "LFE", "Ls", "Rs", "Lt", "Rt"},
                                   surroundLlRr = {"L", "R", "C", "LFE", "Ls", "Rs", "LL", "RR"};
    const Case cases[] = {
        {"16-channel set 1", [](T_AUDIO &) {}, level8(1, 0),
         {{15, over_bars({" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}, SCALE), NONE}}},
        {"16-channel set 9", [](T_AUDIO &) {}, level8(2, 0),
         {{15, over_bars({" 9", "10", "11", "12", "13", "14", "15", "16"}, SCALE), NONE}}},
        {"16-channel decoded set", [](T_AUDIO &) {}, level8(3, 0), {{15, over_bars(DOLBY, SCALE), NONE}}},
        {"16-channel meter page", [](T_AUDIO &a) { a.noCh = 1; }, [this] { window->DispAudioMeter16(); },
         {{15, over_bars({" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}, SCALE), NONE},
          {527, over_bars({" 9", "10", "11", "12", "13", "14", "15", "16"}, SCALE), NONE}}},
        {"16-channel mix meter page", [](T_AUDIO &a) { a.noCh = 1, a.mixMode = 1, a.audDolby = 2; },
         [this] { window->DispAudioMeter16_MixDolby(); },
         {{15, over_bars({" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}, SCALE), NONE},
          {527, over_bars(DOLBY, SCALE), NONE}}},
        {"16-channel mix meter page, group 9", [](T_AUDIO &a) { a.noCh = 1, a.mixMode = 1, a.audDolby = 2, a.dispCh = 1; },
         [this] { window->DispAudioMeter16_MixDolby(); },
         {{15, over_bars({" 9", "10", "11", "12", "13", "14", "15", "16"}, SCALE), NONE},
          {527, over_bars(DOLBY, SCALE), NONE}}},
        {"single Lissajous", [](T_AUDIO &a) { a.audLisSglL = 2, a.audLisSglR = 5; }, level8(0, 0),
         {{15, on_bars({{2, "L"}, {5, "R"}}, PHASE), over_bars(ONE_TO_8, SCALE)}}},
        {"single Lissajous, Lt on group 9, decoded",
         [](T_AUDIO &a) { a.dispCh = 1, a.audDolby = 0, a.audLisSglL = 16, a.audImgRL = 11, a.audLisSglR = 9; },
         level8(0, 0), {{15, on_bars({{3, "L"}, {1, "R"}}, PHASE), over_bars(DOLBY, SCALE)}}},
        {"single Lissajous, Rt and both on one bar",
         [](T_AUDIO &a) { a.dispCh = 1, a.audLisSglL = 12, a.audLisSglR = 16, a.audImgRR = 4; }, level8(0, 0),
         {{15, on_bars({{4, "L"}, {4, "R"}}, PHASE), over_bars(NINE_TO_16, SCALE)}}},
        {"multi Lissajous", multi({0, 1, 11, 3, 12, 5, 7, 8}), level8(0, 0),
         {{15, over_bars({"L1", "R1", "L2", "R2", "L3", "R3", "L4", "R4"}, SCALE),
           over_bars({"1", "2", "4", "4", "5", "6", "8", "1"}, PHASE)}}},
        {"multi Lissajous, decoded",
         [multi](T_AUDIO &a) { multi({0, 1, 11, 3, 12, 5, 6, 7})(a), a.audDolby = 2; }, level8(0, 0),
         {{15, over_bars({"L1", "R1", "L2", "R2", "L3", "R3", "L4", "R4"}, SCALE),
           over_bars({"D1", "D2", "D4", "D4", "D5", "D6", "D7", "D8"}, PHASE)}}},
        {"multi Lissajous, group 9",
         [multi](T_AUDIO &a) { a.dispCh = 1, multi({0, 12, 2, 15, 8, 5, 6, 7})(a); }, level8(0, 0),
         {{15, over_bars({"L5", "R5", "L6", "R6", "L7", "R7", "L8", "R8"}, SCALE),
           over_bars({"9", "13", "11", "16", "9", "14", "15", "16"}, PHASE)}}},
        {"surround, Lt/Rt", [surround](T_AUDIO &a) { surround(a), a.imageSur = 1; }, level8(0, 1),
         {{15, over_bars(surroundLtRt, SCALE), over_bars({"2", "1", "3", "4", "6", "5", "8", "7"}, PHASE)}}},
        {"surround, decoded", [surround](T_AUDIO &a) { surround(a), a.audDolby = 0; }, level8(0, 1),
         {{15, over_bars(surroundLlRr, SCALE), over_bars({"D2", "D1", "D3", "D4", "D6", "D5", "D8", "D7"}, PHASE)}}},
        {"surround, group 9", [surround](T_AUDIO &a) { surround(a), a.imageSur = 1, a.dispCh = 1; }, level8(0, 1),
         {{15, over_bars(surroundLlRr, SCALE), over_bars({"10", "9", "11", "12", "14", "13", "16", "15"}, PHASE)}}},
        {"status", [](T_AUDIO &a) { a.dispMode8 = 2; }, level8(0, 2), {{15, over_bars(ONE_TO_8, SCALE), NONE}}},
        {"status, group 9", [](T_AUDIO &a) { a.dispMode8 = 2, a.dispCh = 1; }, level8(0, 2),
         {{15, over_bars(NINE_TO_16, SCALE), NONE}}},
        {"status, decoded", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0; }, level8(0, 2),
         {{15, over_bars(DOLBY, SCALE), NONE}}},
        // The L/R block: " L" and " R" above, the mapped channels below.
        {"L/R, 16 channels", [](T_AUDIO &a) { a.noCh = 1, a.dispCh = 1, a.audLisSglL = 3, a.audLisSglR = 12; },
         [this] { window->DispScaleLevelLR(620, 100); },
         {{620, LabelRow{{{72, " L"}, {148, " R"}}, SCALE}, LabelRow{{{84, "4"}, {160, "13"}}, PHASE}}}},
        {"L/R, group 9", [](T_AUDIO &a) { a.dispCh = 1, a.audLisSglL = 3, a.audLisSglR = 16; },
         [this] { window->DispScaleLevelLR(620, 100); },
         {{620, LabelRow{{{72, " L"}, {148, " R"}}, SCALE}, LabelRow{{{84, "12"}, {160, "Rt"}}, PHASE}}}},
        {"L/R, decoded", [](T_AUDIO &a) { a.audDolby = 0, a.audLisSglL = 10, a.audLisSglR = 16; },
         [this] { window->DispScaleLevelLR(620, 100); },
         {{620, LabelRow{{{72, " L"}, {148, " R"}}, SCALE}, LabelRow{{{84, "D3"}, {160, "Rt"}}, PHASE}}}},
        {"L/R, mixed, group 9",
         [](T_AUDIO &a) { a.audDolby = 0, a.mixMode = 1, a.dispCh = 1, a.audLisSgl_Mix_L = 18, a.audLisSgl_Mix_R = 5; },
         [this] { window->DispScaleLevelLR(620, 100); },
         {{620, LabelRow{{{72, " L"}, {148, " R"}}, SCALE}, LabelRow{{{84, "D2"}, {160, "14"}}, PHASE}}}},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        const T_AUDIO kept = a;
        c.set(a);
        open(0, 0);
        c.draw();
        const QImage img = image(0, 0);
        a = kept;
        for (const Block &b : c.blocks) {
            // Above the frames' top (100), and below the lowest dB label (584).
            const QRect above(b.x + 50, 60, 440, 38), below(b.x + 60, 588, 430, 40);
            for (const auto &[rect, row] : {std::pair{above, b.above}, std::pair{below, b.below}}) {
                const short y = rect == above ? 92 : 612;
                std::vector<std::pair<QPoint, std::string>> at;
                for (const auto &[dx, t] : row.at)
                    at.push_back({QPoint(b.x + dx, y), t});
                const QImage want = texts(img.size(), 27, row.colour, at);
                EXPECT_TRUE(same_region(img, want, rect))
                    << c.name << ", block at " << b.x << (rect == above ? ", above" : ", below");
            }
        }
    }
}

// The reference, warning and over markers of the level chart at half their
// offsets on the meter's scale: reference -20, warning -17, over -10 dBFS.
TEST_F(AudioDisplay, LevelChartMarkersStandAtHalfTheirMeterOffsets)
{
    struct Case {
        int16_t meterDyna;
        int ref, warn, over;  // rows below y
    } cases[] = {
        {0, 120, 102, 60},  // 60 dB: 240, 204, 120
        {1, 80, 68, 40},    // 90 dB: 160, 136, 80
    };
    for (const Case &c : cases) {
        audio(0).meterDyna = c.meterDyna;
        open(0, 0);
        window->disp_chart_level_marker(0, 15, 380, 10);
        const QImage img = image(0, 0);
        // Tips at x 15 + 10 + 63.
        for (const auto &[row, colour] : {std::pair{c.ref, REF}, std::pair{c.warn, WARN}, std::pair{c.over, RED}}) {
            EXPECT_EQ(img.pixelColor(88, 380 + row), colour) << "range " << c.meterDyna << " row " << row;
            EXPECT_EQ(img.pixelColor(89, 380 + row), BLACK) << "range " << c.meterDyna << " row " << row;
            EXPECT_EQ(img.pixelColor(77, 380 + row), colour) << "range " << c.meterDyna << " row " << row;
        }
        std::vector<int> rows;
        for (int r : {c.over, c.warn, c.ref})
            for (int k = -5; k <= 5; k++)
                rows.push_back(380 + r + k);
        EXPECT_EQ(lit_rows(img, 78, 380, 380 + 240), rows) << "range " << c.meterDyna;
    }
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
        std::vector<std::string> drawn;  // texts of the loudness page's parts
        int originX, originY;
        bool blank = false;
        std::vector<std::string> absent = {};
    };
    const std::vector<Case> cases = {
        {"Dolby E metadata page", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 3; }, 1, 0, {}, 0, 36},
        {"status number 8 is the level table", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 8; }, 1, 0, {}, 0,
         0},
        {"Dolby status table", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 2; }, 1, 0, {}, 0, 0},
        {"Dolby mix status", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0, a.mixMode = 1; }, 1, 0, {}, 0, 0},
        {"16-channel status", [](T_AUDIO &a) { a.noCh = 1, a.dispMode16 = 2; }, 1, 0, {}, 0, 0},
        {"loudness page", [](T_AUDIO &a) { a.dispMode8 = 4; }, 1, 0,
         {"CH MODE: ", " 1", "LONGTERM :", "PEAK(dBTP)"}, 0, 0},
        {"loudness page, dual", [](T_AUDIO &a) { a.dispMode8 = 4; }, 0, 0,
         {"CH MODE: ", "LONGTERM :"}, 0, 0, false, {" 1", "PEAK(dBTP)"}},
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
        window->scaleTextLog.clear();
        const QImage img = scale(0);
        auto logged = [&](const std::string &text) {
            for (const auto &t : window->scaleTextLog)
                if (t.text == text)
                    return true;
            return false;
        };
        for (const std::string &t : c.drawn)
            EXPECT_TRUE(logged(t)) << c.what << ": " << t;
        for (const std::string &t : c.absent)
            EXPECT_FALSE(logged(t)) << c.what << ": " << t;
        EXPECT_EQ(window->readoutX[0], c.originX) << c.what;
        EXPECT_EQ(window->readoutY[0], c.originY) << c.what;
        if (c.blank) {
            QImage black(img.size(), QImage::Format_RGB32);
            black.fill(Qt::black);
            EXPECT_EQ(img, black) << c.what;
        }
    }
}

// COMPLETE of the meter, Lissajous-mapping, surround-mapping and loudness
// forms and the INPUT SELECT choice leave the scale layer as one drawn
// afresh from the new settings: no marker, label or page of the old ones.
TEST_F(AudioDisplay, ScalesAfterCompleteAndInputSelectAreTheScalesDrawnAfresh)
{
    auto click = [&](const char *box) {
        QCheckBox *b = window->tabForm->findChild<QCheckBox *>(box);
        ASSERT_NE(b, nullptr) << box;
        b->click();
    };
    const struct Case {
        const char *what;
        short board, dispMode8, open, complete;
        std::function<void()> change;  // in the open form, or the chosen list line
    } cases[] = {
        {"meter form, warning level", 3, 3, 10, 11,
         [&] {
             window->tabForm->setColor(1);
             window->tabForm->funcSelect();
             window->tabForm->setData(90);  // -17 to -8 dBFS
         }},
        {"Lissajous mapping, left channel", 3, 0, 25, 26, [&] { click("checkSingle_L_3ch"); }},
        {"surround mapping, left channel", 3, 1, 36, 37, [&] { click("checkImage_L_7ch"); }},
        {"loudness form, measuring mode", 7, 4, 14, 15, [&] { click("checkMeasureMode_Bs"); }},
        {"INPUT SELECT ANALOG on the meter", 7, 3, 0, 96, [&] { tAudioD.inputSelect_A = 1; }},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0, c.board);
        a.dispMode8 = c.dispMode8, a.inputSelect_A = 0;
        T_AUDIO_CONFIG &cfg = last_mem_area.lstConfigInput[0].pstAudConfig;
        cfg.audLoudMeasureMode = 2, cfg.audLoudTargetLevel = -230;
        last_mem_area.lstPanel.displayNo = tPanel.displayNo = 0;
        tDispQt.menuCopyEnable = 1;
        window->ParamAudio(0, 0, -1);
        window->ParamAudioConfig(0, 0, -1);
        const QImage before = scale(0);
        if (c.open)
            window->TagAudioExec(c.open, nullptr);
        ASSERT_EQ(window->tabForm != nullptr, c.open != 0) << c.what;
        c.change();
        window->TagAudioExec(c.complete, nullptr);
        const QImage shown = image(0, 0);
        const QImage fresh = scale(0);
        EXPECT_NE(before, fresh) << c.what << ": the change shows on the scale";
        EXPECT_EQ(shown, fresh) << c.what;
    }
}

// The loudness chart moved on by steps (c_core writes each new column at
// the newest place, counting `dispStart` down) is the picture that the same
// columns give a chart drawn afresh, for the main and the sub group's
// curves and after a reset of every column, in each layout (two columns a
// pixel in the quad's: an odd number of steps pairs them anew).
TEST_F(AudioDisplay, AChartMovedOnIsTheChartDrawnAfresh)
{
    audio(0);
    T_AUDIO_CONFIG &c = last_mem_area.lstConfigInput[0].pstAudConfig;
    c.chartPeriod = 0, c.chartMag = 0, c.audLoudTargetLevel = -230;
    auto &chart = audio_data->chart;
    int next = 0;  // the columns written so far
    // `count` columns of a wandering level; those of `levels` instead, as
    // far as they go.
    auto write = [&](int count, std::vector<float> levels = {}) {
        for (int k = 0; k < count; k++, next++) {
            const float s = k < (int)levels.size() ? levels[k]
                                                    : -23.0f + 8 * std::sin(next * 0.07f) + 3 * std::sin(next * 0.9f);
            const float l = -23.0f + 2 * std::sin(next * 0.02f);
            for (AUDIO_CHART_ST *a : {&chart.mainData[0], &chart.subData[0]}) {
                a->dispStart = (uint16_t)(a->dispStart == 0 ? 749 : a->dispStart - 1);
                a->chartData[0][a->dispStart] = {s, s - 2 - (float)(next % 3), 0};
                a->chartData[1][a->dispStart] = {l + (a == &chart.subData[0] ? 4.0f : 0.0f), l, 0};
            }
        }
    };
    auto drawn = [&] {
        open(0, 1);
        window->disp_audio_chart_graph(0, 15, 50, 0);
        window->DispEnd();
        return window->loudnessChart[0].Shown().copy();
    };
    const struct {
        const char *what;
        short sub;
        std::vector<float> before, step;  // the newest levels before the step, and those it adds
        bool reset;
    } cases[] = {{"a step", 0, {}, {-20}, false},
                 {"three steps", 0, {}, {-20, -21, -19}, false},
                 // The column before joins down to the new one, and the one
                 // before that, far below, up to its new foot.
                 {"a step between the two before", 0, {-50, -20}, {-35}, false},
                 {"a step far above", 0, {-40, -45}, {-10}, false},
                 {"the sub group, a step", 2, {}, {-30}, false},
                 {"the sub group, two steps", 2, {-50, -20}, {-35, -36}, false},
                 {"after a reset", 0, {}, {-20, -22, -24, -26, -28}, true}};
    const struct {
        const char *name;
        short sel, multi;
    } layouts[] = {{"single", 1, 0}, {"dual", 0, 0}, {"quad", 0, 1}};
    for (const auto &l : layouts) {
        for (const auto &k : cases) {
            SCOPED_TRACE(std::string(l.name) + ": " + k.what);
            layout(l.sel, l.multi);
            c.audLoudChModeSub = k.sub;
            write(800);  // a full chart
            write((int)k.before.size(), k.before);
            drawn();
            if (k.reset)
                for (AUDIO_CHART_ST *a : {&chart.mainData[0], &chart.subData[0]}) {
                    for (auto &curve : a->chartData)
                        for (AUDIO_CHART_DATA_ST &col : curve)
                            col = {-999.9f, -999.9f, 0};
                    a->dispStart = 0;
                }
            write((int)k.step.size(), k.step);
            const QImage moved = drawn();
            ASSERT_FALSE(moved.isNull());
            window->loudnessChart[0] = {};
            EXPECT_EQ(moved, drawn());
        }
    }
}

// A measuring loudness page composed in part, step after step (the chart's
// picture moved on over the page's graticule and copied into the part it
// changed), shows what the window composed whole from a chart drawn afresh
// shows, in every layout, with the main group's curves and with the sub
// group's: steps of one to four columns of a level that jumps about.
TEST_F(AudioDisplay, AMeasuringPageComposedInPartIsTheWindowComposedWhole)
{
    auto &chart = audio_data->chart;
    chart.flag.bit.measure = 1;
    int next = 0;
    auto write = [&](int count) {
        for (int k = 0; k < count; k++, next++) {
            const float s = -23.0f + 12 * std::sin(next * 0.31f) + 6 * std::sin(next * 2.3f);
            const float l = -23.0f + 2 * std::sin(next * 0.02f);
            for (AUDIO_CHART_ST *a : {&chart.mainData[0], &chart.subData[0]}) {
                a->dispStart = (uint16_t)(a->dispStart == 0 ? 749 : a->dispStart - 1);
                a->chartData[0][a->dispStart] = {s, s - 1 - (float)(next % 5), 0};
                a->chartData[1][a->dispStart] = {l + (a == &chart.subData[0] ? 5.0f : 0.0f), l, 0};
            }
            chart.s_term.main = s, chart.gating.main.rel = l;
        }
    };
    const struct {
        const char *name;
        short sel, multi;
    } layouts[] = {{"single", 1, 0}, {"dual", 0, 0}, {"quad", 0, 1}};
    for (const auto &l : layouts)
        for (short sub : {0, 2}) {
            SCOPED_TRACE(std::string(l.name) + (sub ? ", sub group" : ", main group"));
            layout(l.sel, l.multi);
            tPanel = last_mem_area.lstPanel;
            window->SetGeometryFrameSize();
            audio(0, 7).dispMode8 = 4;
            T_AUDIO_CONFIG &c = last_mem_area.lstConfigInput[0].pstAudConfig;
            c.chartPeriod = 0, c.chartMag = 0, c.audLoudTargetLevel = -230, c.audLoudChModeSub = sub;
            window->disp_scale(0, -1);
            write(800);  // a full chart
            auto composed = [&] {
                tDispQt.audioSkipCount[0] = 0, tDispQt.idle = 1;
                window->RefreshWindows();
                return window->screenFrame.toImage().convertToFormat(QImage::Format_RGB32);
            };
            composed();
            for (int steps : {1, 2, 3, 1, 4, 3}) {
                write(steps);
                const QImage partial = composed();
                window->loudnessChart[0] = {};
                window->composedPicture[0] = {};
                const QImage whole = composed();
                ASSERT_EQ(partial, whole) << steps << " steps";
            }
        }
}

// --- status page titles -------------------------------------------------------------

// The Dolby table's rules lie under rows 0, 2, 4, 6, 8, 11 and 16 (y + 32 i
// + 5 for y 80), and its row 10 "Frame Location" (y 400) is left out for
// an SDI unit while the status-Q log is on, and only then.
TEST_F(AudioDisplay, DolbyTableRulesAndItsFrameLocationRow)
{
    audio(0);
    open(0, 0);
    window->DispAudioStatus8_Dolby(10, 80);
    EXPECT_EQ(lit_rows(image(0, 0), 490, 60, 640), (std::vector<int>{85, 149, 213, 277, 341, 437, 597}));

    const QColor text = window->GetColorData(15, 0);
    const QRect row(0, 377, 300, 33);
    const struct {
        const char *what;
        short board;
        uint8_t statusQlog;
        bool shown;
    } cases[] = {{"audio unit, status-Q log on", 3, 1, true},
                 {"SDI unit, status-Q log off", 1, 0, true},
                 {"SDI unit, status-Q log on", 1, 1, false}};
    for (const auto &c : cases) {
        comm->soQvbStatusQlog = c.statusQlog;
        audio(0, c.board);
        open(0, 0);
        window->DispAudioStatus8_Dolby(10, 80);
        const QImage img = image(0, 0);
        std::vector<std::pair<QPoint, std::string>> at;
        if (c.shown)
            at.push_back({{10, 400}, "Frame Location"});
        const QImage want = texts(img.size(), 27, text, at);
        EXPECT_TRUE(same_region(img, want, row)) << c.what;
    }
    comm->soQvbStatusQlog = 0;
}

TEST_F(AudioDisplay, StatusTableRulesSpanTheChannelsAndEndInFromReset)
{
    struct Case {
        const char *what;
        std::function<void()> draw;
        int last;  // right end of the rule under the header row
    };
    MainWindow &m = *window;
    const std::vector<Case> cases = {
        {"8 channels", [&] { m.DispAudioStatus8(10, 80); }, 10 + 496},
        {"16 channels", [&] { m.DispAudioStatus16(10, 80); }, 10 + 944},
        {"Dolby rows", [&] { m.DispAudioStatus8_Dolby(10, 80); }, 10 + 496},
    };
    const QColor text = window->GetColorData(15, 0);
    for (const Case &c : cases) {
        audio(0);
        open(0, 0);
        window->originX = window->originY = 99;  // the tables draw from the layer's corner
        c.draw();
        const QImage img = image(0, 0);
        std::vector<int> want;
        for (int x = 10; x <= c.last; x++)
            want.push_back(x);
        EXPECT_EQ(lit_columns(img, 85, 0, img.width() - 1), want) << c.what;
        EXPECT_EQ(window->originX, 0) << c.what;
    }
    // The level table ends in "FROM RESET" at y + 544; the Dolby table leaves
    // it to its page, which draws it at (10, 624).
    audio(0);
    open(0, 0);
    window->DispAudioStatus8(10, 80);
    QImage img = image(0, 0);
    EXPECT_TRUE(same_region(img, texts(img.size(), 27, text, {{{10, 624}, "FROM RESET"}}), QRect(0, 600, 500, 40)));
    T_AUDIO &a = audio(0);
    a.dispMode8 = 2, a.audDolby = 2;
    img = scale(0);
    EXPECT_TRUE(same_region(img, texts(img.size(), 27, text, {{{10, 624}, "FROM RESET"}}), QRect(0, 600, 500, 40)));
}

TEST_F(AudioDisplay, ChannelStatusGridHeaderFollowsTheBitOrder)
{
    struct Case {
        short page, align;
        const char *title, *header;
    };
    const Case cases[] = {
        {1, 0, "AES/EBU CHANNEL STATUS DISPLAY  AES-3", "Byte : 01234567        01234567"},
        {1, 1, "AES/EBU CHANNEL STATUS DISPLAY  AES-3", "Byte : 76543210        76543210"},
        {2, 0, "AES/EBU USER BIT DISPLAY        AES-3", "Byte : 01234567        01234567"},
        {2, 1, "AES/EBU USER BIT DISPLAY        AES-3", "Byte : 76543210        76543210"},
    };
    const QColor text = window->GetColorData(15, 0);
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        a.dispMode8 = 2, a.displayMode = c.page;
        (c.page == 1 ? a.statusStatusAlign : a.statusUserAlign) = c.align;
        const QImage img = scale(0);
        // The pages draw below the origin (0, 36); the byte rows keep their numbers.
        const QImage want = texts(img.size(), 27, text,
                                  {{{50, 66}, c.title}, {{512, 136}, c.header},
                                   {{512, 168}, "  00 :            12 :         "},
                                   {{512, 520}, "  11 :            23 :         "}});
        EXPECT_TRUE(same_region(img, want, QRect(40, 40, 977, 50))) << c.title << " " << c.align;
        EXPECT_TRUE(same_region(img, want, QRect(512, 110, 505, 22))) << c.header;
        EXPECT_TRUE(same_region(img, want, QRect(512, 146, 505, 24))) << c.header;
        EXPECT_TRUE(same_region(img, want, QRect(512, 498, 505, 24))) << c.header;
    }
}

TEST_F(AudioDisplay, MetadataPagesStartFortyBelowTheOriginButAtItInTheQuadLayout)
{
    struct Case {
        short sel, multi, top;
    };
    const Case cases[] = {{1, 0, 40}, {0, 0, 40}, {0, 1, 0}};
    for (const Case &c : cases) {
        layout(c.sel, c.multi);
        EXPECT_EQ(getAudioDispPosOffset_E_Meta(), c.top) << c.sel;
    }
    // Each page's heading and first item on the single layout.
    struct Page {
        short displayMode;
        const char *heading, *item;
        short itemY;
    };
    const Page pages[] = {{3, "Dolby E Common Metadata Status", "Prog Desc Text", 32},
                          {4, "AC-3 Metadata Status", "Bitstrm ID", 32},
                          {5, "AC-3 Extended Bitstream Info", "Pref Stereo Dwnmix Mode", 40}};
    layout(1, 0);
    for (const Page &p : pages) {
        T_AUDIO &a = audio(0);
        a.dispMode8 = 2, a.displayMode = p.displayMode;
        const QImage img = scale(0);
        const QImage heading = texts(img.size(), 27, window->GetColorData(23, 0), {{{20, 36 + 40}, p.heading}});
        const QImage item = texts(img.size(), 27, window->GetColorData(15, 0), {{{36, 36 + 40 + p.itemY}, p.item}});
        EXPECT_TRUE(same_region(img, heading, QRect(0, 50, 520, 30))) << p.heading;
        EXPECT_TRUE(same_region(img, item, QRect(0, 76 + p.itemY - 22, 520, 26))) << p.item;
    }
}

// --- error counters and status tables ----------------------------------------------

// The 8-channel status page of window 0 on slot 0 with all 16 channels
// locked and in the CRC format.
T_AUDIO &status_page(AudioDisplay &, T_AUDIO &a, AUDIO_MEAS_DATA_ST &d)
{
    a.dispMode8 = 2;
    d.lock = 0xFFFF;
    for (auto &f : d.format)
        f = 1;
    return a;
}

TEST_F(AudioDisplay, CrcCounterStaysAtTheCapUntilTheResetIsHandedBack)
{
    status_page(*this, audio(0), slot(0));
    const short crc = 496, clip = 240, x = 186;  // channel 1's cells
    struct Step {
        uint16_t crcRaw, clipRaw, dolbyCrc;
        int32_t countReset;
        const char *crcShown, *clipShown;
        uint16_t dolbyShown;
    };
    const Step steps[] = {
        {10000, 12000, 10000, 0, "9999", "9999", 9999},  // capped
        {5, 5, 3, 0, "9999", "   5", 9999},              // CRC counters stay saturated, the others follow
        {5, 5, 3, 1, "   0", "   5", 0},                 // the reset is acted on
        {5, 5, 3, 0, "   5", "   5", 3},                 // then the raw values show again
    };
    for (const Step &s : steps) {
        slot(0).err_crc[0] = s.crcRaw, slot(0).err_clip[0] = s.clipRaw;
        audio_data->yametadata[0].dolby_crc = s.dolbyCrc;
        slot(0).count_reset = s.countReset;
        refresh_texts(0);
        EXPECT_EQ(text_at(x, crc), s.crcShown) << s.crcRaw << " reset " << s.countReset;
        EXPECT_EQ(text_at(x, clip), s.clipShown) << s.clipRaw;
        EXPECT_EQ(audioReadout.errorDolbyCrc, s.dolbyShown) << s.dolbyCrc << " reset " << s.countReset;
        // The display program hands the reset back: both segment fields read 0 after it acted.
        EXPECT_EQ(slot(0).count_reset, 0);
        if (s.countReset) {
            EXPECT_EQ(audio_data->yametadata[0].dolby_crc, 0);
        }
    }
    // Nothing beyond the audio segment was written.
    for (int i = 0; i < GUARD; i++)
        ASSERT_EQ(buffer[i], 0xA5) << i;
}

TEST_F(AudioDisplay, StatusTableCellsFollowTheGroupTheInputAndTheFormat)
{
    using Stream = std::remove_reference_t<decltype(audio_data->yametadata[0])>;
    struct Case {
        const char *what;
        std::function<void(T_AUDIO &, AUDIO_MEAS_DATA_ST &, Stream &)> set;
        short board;
        std::vector<std::tuple<short, short, std::string, unsigned short>> want;  // x, y, text, colour code
    };
    const auto sd = [](short w) {
        last_mem_area.lstPresetData[w].pstSdiCommon.fmtScanning = 5, last_mem_area.lstPresetData[w].pstSdiCommon.fmtFrequency = 2;
    };
    const std::vector<Case> cases = {
        {"upper group: titles and counters of channels 9-16",
         [](T_AUDIO &a, AUDIO_MEAS_DATA_ST &d, Stream &) { a.dispCh = 1, d.err_level_over[8] = 3, d.err_level_over[0] = 1, d.err_mute[15] = 2; },
         3,
         {{186, 80, "9/13", 13}, {266, 80, "10/14", 13}, {346, 80, "11/15", 13}, {426, 80, "12/16", 13},
          {186, 176, "   3", 16}, {426, 304 + 32, "   2", 16}}},
        {"lower group", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.err_level_over[0] = 1; }, 3,
         {{186, 80, "1/ 5", 13}, {186, 176, "   1", 16}, {266, 176, "   0", 18}}},
        {"SD SDI input: no parity count", [&](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { sd(0), d.err_parity[0] = 4; }, 1,
         {{186, 368, "   -", 18}}},
        {"HD SDI input: parity count", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.err_parity[0] = 4; }, 1,
         {{186, 368, "   4", 16}}},
        {"audio input: parity count", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.err_parity[0] = 4; }, 3,
         {{186, 368, "   4", 16}}},
        {"MPEG window: no mute count", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.err_mute[0] = 4; }, 6,
         {{186, 304, "   -", 18}, {186, 240, "   0", 18}}},
        {"channel without the CRC format", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.format[1] = 0, d.err_crc[1] = 7; }, 3,
         {{266, 496, "----", 18}, {186, 496, "   0", 18}}},
        {"unlocked channel without the CRC format", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.format[1] = 0, d.lock = 0xFFFD; },
         3, {{266, 496, "    ", 18}, {266, 112, "U.L", 18}}},
        {"unlocked channel: blanks, colour by the count", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.lock = 0xFFFE, d.err_clip[0] = 2; },
         3, {{186, 240, "    ", 16}}},
        {"clip detection off", [](T_AUDIO &, AUDIO_MEAS_DATA_ST &d, Stream &) { d.err_clip[0] = 2; last_mem_area.lstConfigInput[0].pstAudConfig.errClip = 1; },
         3, {{186, 240, "    ", 16}}},
        {"Dolby pair of group 3, no stream", [](T_AUDIO &a, AUDIO_MEAS_DATA_ST &d, Stream &y) { a.audDolby = 2, a.audDolbyGroup = 3, d.err_validity[6] = 9; y.bsfmt = 7; },
         3, {{298, 464, "   7", 13}, {410, 464, "   8", 13}, {298, 528, "    ", 16}}},
        {"Dolby pair of a locked AC-3 stream", [](T_AUDIO &a, AUDIO_MEAS_DATA_ST &d, Stream &y) {
             a.audDolby = 2, a.audDolbyGroup = 3, d.err_validity[6] = 9;
             y.bsfmt = 0, y.dolby_crc = 12;
         },
         3, {{298, 528, "   9", 16}, {298, 368, "    12", 16}, {282, 400, "H:---- V:----", 18}, {282, 432, "mode:--", 18}}},
        {"Dolby pair out of range: channels 1 and 2", [](T_AUDIO &a, AUDIO_MEAS_DATA_ST &, Stream &) { a.audDolby = 2, a.audDolbyGroup = 9; },
         3, {{298, 464, "   1", 13}, {410, 464, "   2", 13}}},
        {"Dolby E stream on an SDI input", [](T_AUDIO &a, AUDIO_MEAS_DATA_ST &, Stream &y) {
             a.audDolby = 0;
             y.bsfmt = 5, y.frameloc_h = 12, y.frameloc_v = 345, y.dstrmstat = 2;
         },
         1, {{282, 400, "H:  12 V: 345", 18}, {282, 432, "mode:20bit mode", 18}, {298, 368, "     0", 18}}},
    };
    for (const Case &c : cases) {
        memset(audio_data, 0, sizeof *audio_data);
        memset(&last_mem_area.lstConfigInput[0].pstAudConfig, 0, sizeof(T_AUDIO_CONFIG));
        T_AUDIO &a = audio(0, c.board);
        memset(&a, 0, sizeof a);
        audio(0, c.board);
        // A window on a unit other than an audio unit shows the audio unit of slot 1.
        const short s = c.board == 3 ? 0 : 1;
        unit(1, s == 1 ? 3 : 63);
        memset(&last_mem_area.lstPresetData[0].pstSdiCommon, 0, sizeof(T_SDI_COMMON));
        status_page(*this, a, slot(s));
        c.set(a, slot(s), audio_data->yametadata[s]);
        window->clear_audio_meas_data();
        refresh_texts(0);
        for (const auto &[x, y, text, code] : c.want) {
            unsigned short got = 0;
            EXPECT_EQ(text_at(x, y, &got), text) << c.what << " at " << x << "," << y;
            EXPECT_EQ(got, code) << c.what << " at " << x << "," << y;
        }
    }
}

// The 16-channel meter numbers both sets of bars alike: a blank before the
// one-digit numbers " 1" and " 9", none before "10", so each number ends in
// the same cell over its bar.
TEST_F(AudioDisplay, SixteenChannelMeterNumbersBothSetsInTheSameCells)
{
    audio(0).noCh = 1;
    open(0, 0);
    window->DispAudioMeter16();
    const QImage img = image(0, 0);
    const short y = 100;
    // The ink of the label over bar k of the set at x, in the rows above the meter.
    auto ink = [&](short x, short k, int from, int to) {
        const int left = x + window->getMeterLabelXpos(k);
        for (int yy = y - 40; yy < y; yy++)
            for (int xx = left + from; xx <= left + to; xx++)
                if (img.pixel(xx, yy) != BLACK.rgb())
                    return true;
        return false;
    };
    QFont font = window->textFont;
    font.setPixelSize(27);  // the labels' size in the single layout
    const int cell = QFontMetrics(font).horizontalAdvance('0');
    ASSERT_GT(cell, 4);
    for (short x : {15, 527}) {
        EXPECT_FALSE(ink(x, 0, 0, cell - 2)) << "a blank before the first number of the set at " << x;
        EXPECT_TRUE(ink(x, 0, cell, 2 * cell - 1)) << "its digit at " << x;
    }
    EXPECT_TRUE(ink(527, 1, 0, cell - 2)) << "\"10\" from its first cell";
}

TEST_F(AudioDisplay, SixteenChannelHalvesShowTheirChannelsAndTheElapsedTime)
{
    T_AUDIO &a = audio(0);
    a.noCh = 1, a.dispMode16 = 2;
    slot(0).lock = 0xFFFF;
    for (int n = 0; n < 16; n++)
        slot(0).err_clip[n] = n + 1;
    tDispQt.audioResetHour[0] = 1, tDispQt.audioResetMinute[0] = 2, tDispQt.audioResetSecond[0] = 3;
    refresh_texts(0);
    // Left half: entries 0-3 channels 1-4 over 9-12; right half 5-8 over 13-16.
    const std::pair<short, std::string> left[] = {{186, "   1"}, {426, "   4"}};
    for (const auto &[x, t] : left)
        EXPECT_EQ(text_at(x, 240), t) << x;
    EXPECT_EQ(text_at(186, 240 + 32), "   9");
    EXPECT_EQ(text_at(618, 240), "   5");
    EXPECT_EQ(text_at(858, 240 + 32), "  16");
    EXPECT_EQ(text_at(618, 80), "5/13");
    EXPECT_EQ(text_at(186, 80), "1/ 9");
    EXPECT_EQ(text_at(266, 624), "01:02:03");
}

// --- channel-status and user-bit pages ----------------------------------------------

TEST_F(AudioDisplay, ChannelStatusBlockDecodesIntoItsFields)
{
    using Field = char (chStatusStrings::*)[50];
    struct Case {
        std::vector<std::pair<int, unsigned char>> bytes;  // byte number, value
        Field field;
        const char *want;
    };
    const uint32_t day48 = 48000u * 86400u;
    const std::vector<Case> cases = {
        {{{0, 0x81}}, &chStatusStrings::format, "Professional"},
        {{{0, 0x81}}, &chStatusStrings::sampleFreq, "48kHz"},
        {{{0, 0x41}}, &chStatusStrings::sampleFreq, "44.1kHz"},
        {{{0, 0x81}, {4, 0x80}}, &chStatusStrings::sampleFreq, "48kHz/1.001"},
        {{{0, 0x01}, {4, 0x10}}, &chStatusStrings::sampleFreq, "96kHz"},
        {{{0, 0x01}, {4, 0x48}}, &chStatusStrings::sampleFreq, "22.05kHz"},
        {{{0, 0x01}, {4, 0x78}}, &chStatusStrings::sampleFreq, "User defined"},
        {{{0, 0x81}}, &chStatusStrings::timeOfDay, "00:00:00"},
        // 48000 * 3723 samples: 01:02:03 at 48 kHz, 01:02:06 at 48/1.001 kHz
        {{{0, 0x81}, {18, 0x80}, {19, 0xCE}, {20, 0xA6}, {21, 0x0A}}, &chStatusStrings::timeOfDay, "01:02:03"},
        {{{0, 0x81}, {4, 0x80}, {18, 0x80}, {19, 0xCE}, {20, 0xA6}, {21, 0x0A}}, &chStatusStrings::timeOfDay, "01:02:06"},
        {{{0, 0x81}, {18, (unsigned char)day48}, {19, (unsigned char)(day48 >> 8)}, {20, (unsigned char)(day48 >> 16)},
          {21, (unsigned char)(day48 >> 24)}},
         &chStatusStrings::timeOfDay, "**:**:**"},
        {{{0, 0x01}}, &chStatusStrings::timeOfDay, "--:--:--"},  // no rate
        {{{0, 0x01}, {1, 0x08}}, &chStatusStrings::chMode1, "Two-channel"},
        {{{0, 0x01}, {1, 0x08}}, &chStatusStrings::chMode2, "               "},
        {{{0, 0x01}, {1, 0x01}}, &chStatusStrings::chMode2, "- stereo left  "},
        {{{0, 0x01}, {2, 0x2C}}, &chStatusStrings::wordLength, "24bits"},      // use 4, length 5
        {{{0, 0x01}, {2, 0x28}}, &chStatusStrings::wordLength, "20bits"},      // use 0, length 5
        {{{0, 0x01}, {2, 0x29}}, &chStatusStrings::wordLength, "User defined"},
        {{{0, 0x01}, {2, 0x80}}, &chStatusStrings::alignment, "SMPTE RP155"},
        {{{0, 0x1D}}, &chStatusStrings::emphasis, "CCITT J.17"},
        {{{0, 0x23}}, &chStatusStrings::signalLock, "Unlocked"},
        {{{0, 0x03}}, &chStatusStrings::audioData, "No-PCM"},
        {{{0, 0x01}, {4, 0x02}}, &chStatusStrings::reference, "Grade1"},
        {{{0, 0x01}, {6, 'A'}, {7, 0x1F}, {8, 0xC2}, {9, 0x7F}}, &chStatusStrings::origin, "A B "},
        {{{0, 0x01}, {10, 'x'}, {11, 'y'}, {12, '1'}, {13, '~'}}, &chStatusStrings::destination, "xy1~"},
        {{{0, 0x80}}, &chStatusStrings::format, "Consumer"},
        {{{0, 0x80}}, &chStatusStrings::sampleFreq, "                    "},  // consumer: nothing further
    };
    audio(0);
    for (const Case &c : cases) {
        unsigned char block[24] = {};
        for (const auto &[n, v] : c.bytes)
            block[n] = v;
        chStatusStrings page;
        make_string_ch_status(0, block, &page, true);
        EXPECT_STREQ(page.*c.field, c.want) << "byte " << c.bytes[0].first << " = " << int(c.bytes[0].second);
        make_string_ch_status(0, block, &page, false);
        EXPECT_STREQ(page.*c.field, "                    ") << "unlocked";
    }
    // The management field of the user-bit page.
    struct User {
        unsigned char byte1;
        const char *want;
    };
    for (const User &u : {User{0x80, "192-bit"}, User{0x40, "AES18"}, User{0xF0, "Reserved"}, User{0x00, "Not indicated"}}) {
        unsigned char block[24] = {0x01, u.byte1};
        userBitStrings page;
        make_string_user_bit(0, block, &page, true);
        EXPECT_STREQ(page.management, u.want) << int(u.byte1);
    }
}

TEST_F(AudioDisplay, ChannelStatusPagesShowTheChosenChannelBitByBit)
{
    struct Case {
        const char *what;
        short page, align, channel;  // channel of the page's setting (8-channel)
        short dispCh;
        uint16_t srclock;
        std::string byte0, byte12, first;  // bit view of bytes 0 and 12, the first value line
        unsigned short crcCode;
    };
    const std::vector<Case> cases = {
        {"status, bit 0 first", 1, 0, 0, 0, 0x0001, "10000000", "01010000", "Professional", 18},
        {"status, bit 7 first", 1, 1, 0, 0, 0x0001, "00000001", "00001010", "Professional", 18},
        {"status, channel 11 of the upper group", 1, 1, 2, 1, 0x0400, "00000001", "00001010", "Professional", 18},
        {"status, unlocked", 1, 0, 1, 0, 0x0001, "--------", "--------", "                    ", 18},
        {"user bits", 2, 0, 3, 0, 0x0008, "00000011", "11100000", "192-bit", 0},
        {"user bits, bit 7 first", 2, 1, 3, 0, 0x0008, "11000000", "00000111", "192-bit", 0},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        a.dispMode8 = 2, a.displayMode = c.page, a.dispCh = c.dispCh;
        (c.page == 1 ? a.statusStatusAlign : a.statusUserAlign) = c.align;
        (c.page == 1 ? a.statusCh8 : a.userCh8) = c.channel;
        slot(0).srclock = c.srclock;
        slot(0).ch_status[0] = 0x01, slot(0).ch_status[1] = 0x80, slot(0).ch_status[12] = 0x0A;
        slot(0).user_bit[0] = 0xC0, slot(0).user_bit[12] = 0x07;
        refresh_texts(0);
        EXPECT_EQ(text_at(250, 100), c.first) << c.what;
        EXPECT_EQ(text_at(624, 132), c.byte0) << c.what;
        EXPECT_EQ(text_at(880, 132), c.byte12) << c.what;
        if (c.page == 1) {
            unsigned short code = 0;
            text_at(250, 516, &code);
            EXPECT_EQ(code, c.crcCode) << c.what;
        }
    }
}

TEST_F(AudioDisplay, ChannelStatusCrcLineTurnsRedForTheRefreshItsCounterMoved)
{
    T_AUDIO &a = audio(0);
    a.dispMode8 = 2, a.displayMode = 1, a.statusCh8 = 2;
    slot(0).srclock = 0x0004;
    slot(0).ch_status[0] = 0x81;
    const struct {
        uint16_t crc;
        const char *want;
        unsigned short code;
    } steps[] = {{0, "NORMAL", 18}, {3, "ERROR", 16}, {3, "NORMAL", 18}, {4, "ERROR", 16}};
    for (const auto &s : steps) {
        slot(0).err_crc[2] = s.crc;
        refresh_texts(0);
        unsigned short code = 0;
        EXPECT_EQ(text_at(250, 516, &code), s.want) << s.crc;
        EXPECT_EQ(code, s.code) << s.crc;
    }
}

// --- Dolby metadata pages ------------------------------------------------------------

TEST_F(AudioDisplay, DolbyMetadataValuesReadAsTheirTables)
{
    struct Case {
        const char *what;
        short page;  // displayMode: 3 Dolby E, 4 AC-3, 5/6 extended
        std::function<void(DOLBY_METADATA_ST &)> set;
        short dy, right;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"bsmod 7, acmod 1", 3, [](DOLBY_METADATA_ST &m) { m.bsmod[0] = 7, m.acmod[0] = 1; }, 200, 500, "Voice Over"},
        {"bsmod 7, acmod 0", 3, [](DOLBY_METADATA_ST &m) { m.bsmod[0] = 7, m.acmod[0] = 0; }, 200, 500, "reserved"},
        {"bsmod 7, acmod 2", 3, [](DOLBY_METADATA_ST &m) { m.bsmod[0] = 7, m.acmod[0] = 2; }, 200, 500, "Karaoke"},
        {"bsmod 7, acmod 7 (AC-3)", 4, [](DOLBY_METADATA_ST &m) { m.bsfmt = 0, m.bsmod[0] = 7, m.acmod[0] = 7; }, 192, 500, "Karaoke"},
        {"bsmod 3", 3, [](DOLBY_METADATA_ST &m) { m.bsmod[0] = 3; }, 200, 500, "Hear Imp"},
        {"mixlev 25 with adprodie", 3, [](DOLBY_METADATA_ST &m) { m.mixlev[0] = 25, m.adprodie[0] = 1; }, 424, 500, "105dB"},
        {"mixlev 32 with adprodie", 3, [](DOLBY_METADATA_ST &m) { m.mixlev[0] = 32, m.adprodie[0] = 1; }, 424, 500, "not defined"},
        {"mixlev without adprodie", 3, [](DOLBY_METADATA_ST &m) { m.mixlev[0] = 25; }, 424, 500, "not exist"},
        {"room type without adprodie", 3, [](DOLBY_METADATA_ST &m) { m.rmtype[0] = 1; }, 456, 500, "not exist"},
        {"room type with adprodie", 3, [](DOLBY_METADATA_ST &m) { m.rmtype[0] = 1, m.adprodie[0] = 1; }, 456, 500, "Large Room"},
        {"dlnrm 0", 3, [](DOLBY_METADATA_ST &m) { m.dlnrm[0] = 0; }, 360, 980, "not defined"},
        {"dlnrm 31", 3, [](DOLBY_METADATA_ST &m) { m.dlnrm[0] = 31; }, 360, 980, "-31dB"},
        {"dlnrm 31 (AC-3)", 4, [](DOLBY_METADATA_ST &m) { m.bsfmt = 3, m.dlnrm[0] = 31; }, 160, 980, "-31dB"},
        {"acmod 0 on the Dolby E page", 3, [](DOLBY_METADATA_ST &m) { m.acmod[0] = 0; }, 232, 500, "reserved"},
        {"acmod 0 on the AC-3 page", 4, [](DOLBY_METADATA_ST &m) { m.bsfmt = 2, m.acmod[0] = 0; }, 224, 500, "1+1"},
        {"bsfmt 5 on the Dolby E page", 3, [](DOLBY_METADATA_ST &) {}, 64, 500, "DE 20bit"},
        {"bsfmt 5 blanks the AC-3 page", 4, [](DOLBY_METADATA_ST &m) { m.bsid = 6; }, 32, 500, ""},
        {"bsfmt 1 on the AC-3 page", 4, [](DOLBY_METADATA_ST &m) { m.bsfmt = 1, m.bsid = 6; }, 32, 500, "6"},
        {"bsid 9", 4, [](DOLBY_METADATA_ST &m) { m.bsfmt = 1, m.bsid = 9; }, 32, 500, "not defined"},
        {"bsfmt 7 blanks the Dolby E page", 3, [](DOLBY_METADATA_ST &m) { m.bsfmt = 7; }, 64, 500, ""},
        {"bsfmt 7 blanks the AC-3 page", 4, [](DOLBY_METADATA_ST &m) { m.bsfmt = 7; }, 64, 500, ""},
        {"bsfmt 7 keeps the extended page", 5, [](DOLBY_METADATA_ST &m) { m.bsfmt = 7, m.xbsile[0] = 1, m.dmxm[0] = 2; },
         40, 740, "Lo/Ro Preferred"},
        {"not valid blanks the extended page", 6, [](DOLBY_METADATA_ST &m) { m.is_valid = 0, m.xbsile[0] = 1; }, 40, 740, ""},
        {"extended set absent", 6, [](DOLBY_METADATA_ST &m) { m.dmxm[0] = 2; }, 40, 740, "not exist"},
        {"mix level out of its table", 6, [](DOLBY_METADATA_ST &m) { m.xbsile[0] = 1, m.ltrtcm[0] = 8; }, 72, 740, "not defined"},
        {"headphone mode with the second set", 6, [](DOLBY_METADATA_ST &m) { m.xbsi2e[0] = 1, m.dhphm[0] = 1; }, 264, 740, "not defined"},
        {"headphone mode without it", 6, [](DOLBY_METADATA_ST &m) { m.dhphm[0] = 1; }, 264, 740, "not exist"},
        {"converter type", 6, [](DOLBY_METADATA_ST &m) { m.xbsi2e[0] = 1, m.adctyp[0] = 1; }, 296, 740, "HDCD"},
        {"timecode", 3, [](DOLBY_METADATA_ST &m) { m.tchrs = 23, m.tcmin = 59, m.tcsec = 59, m.tcfrm = 29; }, 64, 980, "23:59:59:29"},
        {"timecode field above 99", 3, [](DOLBY_METADATA_ST &m) { m.tchrs = 23, m.tcmin = 100; }, 64, 980, "**:**:**:**"},
        {"negative field", 3, [](DOLBY_METADATA_ST &m) { m.frmrate = -1; }, 96, 980, "not defined"},
        {"programme 3 of the Dolby E page", 3, [](DOLBY_METADATA_ST &m) { m.drate[2] = 31; }, 168, 500, "Not Specified"},
        {"programme text", 3, [](DOLBY_METADATA_ST &m) { strcpy(m.pdtext_ascii[2], "News"); }, 32, 980, "News"},
        {"programme 3 of the extended page", 5, [](DOLBY_METADATA_ST &m) { m.xbsi2e[2] = 1, m.dsrxm[2] = 2; }, 232, 740, "on"},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        a.dispMode8 = 2, a.displayMode = c.page;
        const bool third = strstr(c.what, "programme 3") != nullptr || strstr(c.what, "programme text") != nullptr;
        a.statusDolby_E_MetaPrm = a.statusDolby_E_Ebi_MetaPrm = third ? 2 : 0;
        DOLBY_METADATA_ST &m = audio_data->metadata[0];
        memset(&m, 0, sizeof m);
        m.is_valid = 1, m.bsfmt = 5;
        c.set(m);
        refresh_texts(0);
        // Right-aligned at the column's edge, 16 pixels a character, 40 below the origin.
        const short x = c.right - 16 * (short)c.want.size();
        EXPECT_EQ(text_at(x, 40 + c.dy), c.want) << c.what;
    }
}

TEST_F(AudioDisplay, DolbyMetadataPagesStartAtTheOriginInTheQuadLayout)
{
    layout(0, 1);
    T_AUDIO &a = audio(0);
    a.dispMode8 = 2, a.displayMode = 3;
    DOLBY_METADATA_ST &m = audio_data->metadata[0];
    m.is_valid = 1, m.bsfmt = 5, m.tchrs = 1, m.tcmin = 2, m.tcsec = 3, m.tcfrm = 4;
    refresh_texts(0);
    EXPECT_EQ(text_at(980 - 16 * 11, 64), "01:02:03:04");
}

// One value of a metadata page: its row below the page's top, its right edge, its text.
struct MetaRow {
    short dy, right;
    std::string want;
};

// The per-programme fields of the metadata pages.
struct Programme {
    int16_t drate, bsmod, acmod, cmxlev, smxlev, dsmod, adprodie, mixlev, rmtype, copyrtb, origbs, dlnrm;
};
// Programme k takes `shown`, every other programme `others`.
void set_programmes(DOLBY_METADATA_ST &m, int k, const Programme &shown, const Programme &others)
{
    for (int i = 0; i < 8; i++) {
        const Programme &p = i == k ? shown : others;
        m.drate[i] = p.drate, m.bsmod[i] = p.bsmod, m.acmod[i] = p.acmod, m.cmxlev[i] = p.cmxlev;
        m.smxlev[i] = p.smxlev, m.dsmod[i] = p.dsmod, m.adprodie[i] = p.adprodie, m.mixlev[i] = p.mixlev;
        m.rmtype[i] = p.rmtype, m.copyrtb[i] = p.copyrtb, m.origbs[i] = p.origbs, m.dlnrm[i] = p.dlnrm;
    }
}

// Every row of the Dolby E page from its own field of the programme shown;
// the other programmes hold values that read otherwise.
TEST_F(AudioDisplay, DolbyEPageRowsShowTheirFieldsOfTheChosenProgramme)
{
    using M = DOLBY_METADATA_ST;
    T_AUDIO &a = audio(0);
    a.dispMode8 = 2, a.displayMode = 3, a.statusDolby_E_MetaPrm = 5;
    M &m = audio_data->metadata[0];
    memset(&m, 0, sizeof m);
    m.is_valid = 1, m.bsfmt = 6, m.pgmcfg = 23, m.frmrate = 9;
    m.tchrs = 12, m.tcmin = 34, m.tcsec = 56, m.tcfrm = 7;
    for (int i = 0; i < 8; i++)
        strcpy(m.pdtext_ascii[i], i == 5 ? "Programme Six" : "Other");
    set_programmes(m, 5, {18, 6, 7, 1, 2, 0, 1, 31, 2, 1, 0, 1}, {0, 0, 1, 0, 1, 2, 0, 3, 1, 0, 1, 24});
    const MetaRow rows[] = {
        {32, 980, "Programme Six"}, {64, 500, "DE 16bit"},    {96, 500, "7.1Screen"},     {64, 980, "12:34:56:07"},
        {96, 980, "unknown"},       {168, 500, "640kbps"},    {200, 500, "Emergency"},    {232, 500, "3/2"},
        {296, 500, "-4.5dB"},       {328, 500, "-inf dB"},    {360, 500, "not indicate"}, {424, 500, "111dB"},
        {456, 500, "Small Room"},   {488, 500, "Protected"},  {520, 500, "Not Original"}, {360, 980, "-1dB"},
    };
    refresh_texts(0);
    for (const MetaRow &r : rows)
        EXPECT_EQ(text_at(r.right - 16 * (short)r.want.size(), 40 + r.dy), r.want) << "row " << r.dy << " at " << r.right;

    // The on/off rows: only the one whose field is set for the programme reads
    // "on"; every other programme has all of them set.
    const struct {
        int16_t (M::*field)[8];
        short dy, right;
    } flags[] = {{&M::lfeon, 392, 500},    {&M::hpfon, 552, 500},    {&M::bwlpfon, 168, 980}, {&M::lfelpfon, 200, 980},
                 {&M::sur90on, 232, 980},  {&M::suratton, 264, 980}, {&M::rfpremph, 296, 980}};
    for (const auto &on : flags) {
        for (const auto &f : flags)
            for (int i = 0; i < 8; i++)
                (m.*f.field)[i] = i != 5 || &f == &on ? 1 : 0;
        refresh_texts(0);
        for (const auto &f : flags) {
            const std::string want = &f == &on ? "on" : "off";
            EXPECT_EQ(text_at(f.right - 16 * (short)want.size(), 40 + f.dy), want)
                << "row " << f.dy << " at " << f.right << " with row " << on.dy << " at " << on.right << " on";
        }
    }
}

// Every row of the AC-3 page from its own field of index 0; the AC-3 page
// shows bitstream formats 0..3 and the Dolby E page 4..6.
TEST_F(AudioDisplay, Ac3PageRowsShowTheirFieldsAndBothPagesTheirFormats)
{
    T_AUDIO &a = audio(0);
    a.dispMode8 = 2, a.displayMode = 4, a.statusDolby_E_MetaPrm = 3;
    DOLBY_METADATA_ST &m = audio_data->metadata[0];
    memset(&m, 0, sizeof m);
    m.is_valid = 1, m.bsfmt = 3, m.bsid = 8, m.fscod = 2;
    set_programmes(m, 0, {13, 5, 0, 1, 2, 1, 1, 0, 0, 0, 1, 27}, {0, 0, 2, 0, 0, 0, 0, 5, 2, 1, 0, 3});
    m.lfeon[0] = 1;
    const MetaRow rows[] = {
        {32, 500, "8"},          {64, 500, "DD 16bit Ch1/2"}, {96, 500, "32kHz"},        {160, 500, "320kbps"},
        {192, 500, "Commentary"}, {224, 500, "1+1"},          {256, 500, "-4.5dB"},       {288, 500, "-inf dB"},
        {320, 500, "off"},       {352, 500, "on"},            {384, 500, "80dB"},         {416, 500, "not indicate"},
        {448, 500, "Not Protected"}, {480, 500, "Original"},  {160, 980, "-27dB"},
    };
    refresh_texts(0);
    for (const MetaRow &r : rows)
        EXPECT_EQ(text_at(r.right - 16 * (short)r.want.size(), 40 + r.dy), r.want) << "row " << r.dy << " at " << r.right;

    const struct {
        short page;
        int16_t bsfmt;
        std::string want;
    } formats[] = {{4, 0, "DD 32bit"}, {4, 3, "DD 16bit Ch1/2"}, {4, 4, ""},         {3, 3, ""},
                   {3, 4, "DE 24bit"}, {3, 6, "DE 16bit"},       {3, 7, ""},         {4, -1, ""}};
    for (const auto &f : formats) {
        a.displayMode = f.page;
        m.bsfmt = f.bsfmt;
        refresh_texts(0);
        EXPECT_EQ(text_at(500 - 16 * (short)f.want.size(), 40 + 64), f.want) << "page " << f.page << ", bsfmt " << f.bsfmt;
    }
}

// The extended pages: rows 1-5 need the first extended set, rows 6-8 the
// second, of the programme shown (index 0 on the AC-3 page).
TEST_F(AudioDisplay, ExtendedPagesRowsShowTheirFieldsWhereTheirSetIsPresent)
{
    const MetaRow first[] = {{40, 740, "Lt/Rt Preferred"}, {72, 740, "+3.0dB"}, {104, 740, "-1.5dB"},
                             {136, 740, "-4.5dB"},         {168, 740, "-inf dB"}};
    const MetaRow second[] = {{232, 740, "off"}, {264, 740, "not defined"}, {296, 740, "HDCD"}};
    const struct {
        short page, program;
    } pages[] = {{5, 3}, {6, 0}};
    for (const auto &p : pages)
        for (const auto &present : {std::pair<int, int>{1, 1}, {1, 0}, {0, 1}}) {
            T_AUDIO &a = audio(0);
            a.dispMode8 = 2, a.displayMode = p.page, a.statusDolby_E_Ebi_MetaPrm = p.page == 5 ? p.program : 3;
            DOLBY_METADATA_ST &m = audio_data->metadata[0];
            memset(&m, 0, sizeof m);
            m.is_valid = 1, m.bsfmt = 7;
            for (int i = 0; i < 8; i++) {
                const bool k = i == p.program;
                m.xbsile[i] = (int16_t)(k ? present.first : !present.first);
                m.xbsi2e[i] = (int16_t)(k ? present.second : !present.second);
                m.dmxm[i] = k ? 1 : 2, m.ltrtcm[i] = k ? 0 : 1, m.ltrtsm[i] = k ? 3 : 4, m.lorocm[i] = k ? 5 : 6;
                m.lorosm[i] = k ? 7 : 2, m.dsrxm[i] = k ? 1 : 2, m.adctyp[i] = k ? 1 : 0, m.dhphm[i] = 2;
            }
            refresh_texts(0);
            for (const auto &[rows, on] : {std::pair<const MetaRow *, int>{first, present.first}, {second, present.second}})
                for (const MetaRow *r = rows; r != (rows == first ? std::end(first) : std::end(second)); r++) {
                    const std::string want = on ? r->want : "not exist";
                    EXPECT_EQ(text_at(r->right - 16 * (short)want.size(), 40 + r->dy), want)
                        << "page " << p.page << ", sets " << present.first << present.second << ", row " << r->dy;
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
        std::vector<std::string> drawn;  // texts of the loudness readouts
    };
    const std::vector<Case> cases = {
        {"level table", [](T_AUDIO &a) { a.dispMode8 = 2; }, {}},
        {"Dolby table", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0; }, {}},
        {"Dolby mix table", [](T_AUDIO &a) { a.dispMode8 = 2, a.audDolby = 0, a.mixMode = 1; }, {}},
        {"16-channel tables", [](T_AUDIO &a) { a.noCh = 1, a.dispMode16 = 2; }, {}},
        {"AC-3 metadata", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 4; }, {}},
        {"event log", [](T_AUDIO &a) { a.dispMode8 = 2, a.displayMode = 7; }, {}},  // the log page draws itself
        {"loudness chart", [](T_AUDIO &a) { a.dispMode8 = 4; },
         {"STOP", "  0.0"}},
        {"page 6", [](T_AUDIO &a) { a.dispMode8 = 6; }, {}},
    };
    for (const Case &c : cases) {
        T_AUDIO &a = audio(0);
        memset(&a, 0, sizeof a);
        audio(0);
        c.set(a);
        window->disp_scale(0, -1);
        window->textLog.clear();
        window->WriteParam(0);
        for (const std::string &t : c.drawn)
            EXPECT_TRUE(logged(t)) << c.what << ": " << t;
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
    window->textLog.clear();
    window->WriteParam(0);
    EXPECT_TRUE(buffer == before);
    // The decoded-PID line (no MPEG segment here: no PIDs).
    ASSERT_FALSE(window->textLog.empty());
    EXPECT_EQ(window->textLog.back().text, "V:---- A:----");
    EXPECT_EQ(window->textLog.back().x, 800);
    EXPECT_EQ(only(sent(), {1176}), std::vector<Set>{Set(1176, 0, 0)});
}

} // namespace

// --- the loudness page --------------------------------------------------------------

class LoudnessPage : public AudioDisplay {
protected:
    void SetUp() override
    {
        AudioDisplay::SetUp();
        T_AUDIO &a = audio(0, 7);
        a.dispMode8 = 4;
        T_AUDIO_CONFIG &c = config();
        c.audLoudChModeMain = 1, c.audLoudChModeSub = 0;
        c.audLoudLch = 0, c.audLoudRch = 1, c.audLoudCch = 2, c.audLoudLFEch = 3, c.audLoudLsch = 4, c.audLoudRsch = 5;
        c.audLoudRlch = 6, c.audLoudRrch = 7;
        c.audLoudMeasureMode = 2, c.audLoudTargetLevel = -240, c.audLoudErrThold = 1;
        for (AUDIO_CHART_ST *spans : {audio_data->chart.mainData, audio_data->chart.subData})
            for (int k = 0; k < 8; k++)
                fill(spans[k], 0, -999), fill(spans[k], 1, -999);
    }
    T_AUDIO_CONFIG &config() { return last_mem_area.lstConfigInput[0].pstAudConfig; }
    static void fill(AUDIO_CHART_ST &span, int curve, float level)
    {
        for (AUDIO_CHART_DATA_ST &col : span.chartData[curve])
            col.peakLevel = col.minLevel = level;
    }
    // The scale layer, its texts in `scaleTextLog`.
    QImage scale_texts()
    {
        window->scaleTextLog.clear();
        return scale(0);
    }
    std::string scale_text_at(short x, short y)
    {
        for (auto it = window->scaleTextLog.rbegin(); it != window->scaleTextLog.rend(); ++it)
            if (it->x == x && it->y == y)
                return it->text;
        return "?";
    }
    bool scale_logged(const std::string &text) const
    {
        for (const auto &t : window->scaleTextLog)
            if (t.text == text)
                return true;
        return false;
    }
};

TEST_F(LoudnessPage, ScaleUnitsLabelsAndTheDataBoxFollowTheSettings)
{
    const short x = 527, q = 380 - 4, p = 23;  // the data box
    struct Unit {
        short mode;
        const char *abs, *rel;
    };
    for (const Unit &u : {Unit{3, "LKFS", "LK"}, Unit{2, "LUFS", "LU"}, Unit{1, "LKFS", "LU"}}) {
        config().audLoudMeasureMode = u.mode;
        scale_texts();
        EXPECT_EQ(scale_text_at(x + 422, q + p), u.abs) << "mode " << u.mode;
        EXPECT_EQ(scale_text_at(x + 422, q + 4 * p), u.rel) << "mode " << u.mode;
    }
    // Dolby decoding on: the columns are the decoded channels.
    audio(0, 7).audDolby = 0;
    scale_texts();
    EXPECT_EQ(scale_text_at(15 + 63 + 8, 380 + 264), "D1");
    EXPECT_EQ(scale_text_at(15 + 429 + 8, 380 + 264), "D8");
    audio(0, 7).audDolby = 1;
    // MONO with L not connected: "LR" over the first column, no peak row.
    config().audLoudChModeMain = 0, config().audLoudLch = 8;
    scale_texts();
    EXPECT_EQ(scale_text_at(15 + 63, 380 - 20), "LR");
    EXPECT_FALSE(scale_logged("LR :"));
    // STEREO with L and R on one input: only "L".
    config().audLoudChModeMain = 1, config().audLoudLch = 2, config().audLoudRch = 2;
    scale_texts();
    EXPECT_EQ(scale_text_at(15 + 163, 380 - 20), "L");
    EXPECT_FALSE(scale_logged("R")) << "one label a column";
    // The sub group on: no loudness bar, labels at the anchor, target still at x + 320.
    config().audLoudChModeSub = 2;
    const QImage img = scale_texts();
    EXPECT_EQ(scale_text_at(x, q + p), "LONGTERM :");
    EXPECT_EQ(scale_text_at(x + 320, q + 11 * p), " -24.0");
    EXPECT_EQ(img.pixelColor(x + 63, 380 + 120), BLACK) << "no loudness bar";
    config().audLoudChModeSub = 0;
    const QImage bar = scale(0);
    EXPECT_NE(bar.pixelColor(x + 63, 380 + 120), BLACK) << "the loudness bar";
}

// The loudness bar's ticks follow the range's table, as the level meter's
// ticks and the bar's own numbers do: the rows of its long ticks are the
// meter's, in the 60 dB and the 90 dB range.
TEST_F(LoudnessPage, LoudnessBarTicksFollowTheMeterRange)
{
    const short y = 380, meter = 15 + 63 + 8, bar = 527 + 63 + 8;  // inside long ticks only
    std::vector<int> rows[2];
    for (short range : {0, 1}) {
        audio(0, 7).meterDyna = range;
        const QImage img = scale(0);
        rows[range] = lit_rows(img, meter, y - 2, y + 242);
        EXPECT_GE(rows[range].size(), 8u) << "range " << range;
        EXPECT_EQ(lit_rows(img, bar, y - 2, y + 242), rows[range]) << "range " << range;
    }
    EXPECT_NE(rows[0], rows[1]);
}

// The phase markers over the level meter take the scale's dimming like the
// phase scales they stand on: four boxes, one per channel pair.
TEST_F(LoudnessPage, PhaseMarkersAreDimmedWithTheScale)
{
    window->lineLog.clear();
    refresh(0);
    int markers = 0;
    for (const MainWindow::LineCall &l : window->lineLog)
        if (l.y1 == 380 - 18 && l.y2 == 380 - 2) {
            markers++;
            EXPECT_EQ(l.dim, 0) << "marker at " << l.x1;
        }
    EXPECT_EQ(markers, 4);
}

// A phase marker stands at its pair's scale centre plus the correlation
// (signed 24-bit, 2^22 = 1) x 100 x 0.425 pixels, rounded half away from
// zero and held within 42.
TEST_F(LoudnessPage, PhaseMarkersStandAtTheCorrelationOfTheirPair)
{
    const short x = 15, y = 380, centre[4] = {105, 205, 321, 421};
    const struct {
        uint32_t word[4];
        short e[4];
    } cases[] = {
        {{0x400000, 0xC00000, 0x000000, 0x200000}, {42, -42, 0, 21}},    // +1 (42.5), -1, 0, 0.5 (21.25)
        {{0x280000, 0xD80000, 0x133333, 0xECCCCD}, {27, -27, 13, -13}},  // 0.625 (26.56), -0.625, 0.3 (12.75), -0.3
        {{0x600000, 0xA00000, 0x066666, 0xF9999A}, {42, -42, 4, -4}},    // 1.5 (63.75), -1.5, 0.1 (4.25), -0.1
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 4; i++)
            audio_data->data[0].correlation[i] = c.word[i];
        window->lineLog.clear();
        refresh(0);
        std::vector<std::pair<short, short>> boxes, want;
        for (const MainWindow::LineCall &l : window->lineLog)
            if (l.y1 == y - 18 && l.y2 == y - 2)
                boxes.push_back({l.x1, l.x2});
        for (int i = 0; i < 4; i++)
            want.push_back({(short)(x + centre[i] + c.e[i] - 2), (short)(x + centre[i] + c.e[i] + 2)});
        std::sort(boxes.begin(), boxes.end());
        EXPECT_EQ(boxes, want) << std::hex << c.word[0] << " " << c.word[1] << " " << c.word[2] << " " << c.word[3];
    }
}

TEST_F(LoudnessPage, ChartScalesOfTheMagnifiedChartTheDualLayoutAndTheSpans)
{
    config().chartMag = 1;
    audio_data->chart.mag.yz = 240.0f / (window->get60dBtoPixel(-42) - window->get60dBtoPixel(-15));
    const QImage img = scale_texts();
    const std::pair<short, const char *> left[] = {{50 + 5, "-15"}, {50 + 247, "-42"}};
    for (const auto &l : left)
        EXPECT_EQ(scale_text_at(15, l.first), l.second);
    for (const char *n : {"-20", "-25", "-30", "-35"})
        EXPECT_TRUE(scale_logged(n)) << n;
    const short xr = 15 + 63 + 750;
    EXPECT_EQ(scale_text_at(xr, 50 + 7), " 9");
    EXPECT_EQ(scale_text_at(xr, 50 + 240), "-18");
    for (const char *n : {" 0", "-9"})
        EXPECT_TRUE(scale_logged(n)) << n;
    // Dashed lines at -15 ... -40 dB: lit and dark pixels along each row.
    const int top = window->get60dBtoPixel(-15);
    for (short dB : {-15, -20, -25, -30, -35, -40}) {
        int pixel = 0;
        for (const DISP_AUDIO_LVL_TBL &r : audio_lvl_60dB_tbl)
            if (r.scale == dB)
                pixel = r.pixel;
        const int row = 50 + (int)(audio_data->chart.mag.yz * (480 - pixel - top));
        const std::vector<int> lit = lit_columns(img, row, 200, 260);
        EXPECT_FALSE(lit.empty()) << dB;
        EXPECT_LT(lit.size(), 61u) << dB << " dB: dashed";
    }

    // Dual layout: a half-width chart without the legend.
    config().chartMag = 0;
    layout(0, 0);
    const QImage dual = scale_texts();
    for (short d : {93, 187, 281})
        EXPECT_NE(dual.pixelColor(15 + 63 + d, 50 + 100), BLACK) << "divider " << d;
    EXPECT_EQ(scale_text_at(15 + 63, 50 + 262), " 2min");
    EXPECT_EQ(scale_text_at(15 + 228, 50 + 262), " 1min");
    EXPECT_EQ(scale_text_at(15 + 427, 50 + 262), "0");
    EXPECT_FALSE(scale_logged("LONGTERM"));
    // Quad layout, half size: the frame one row further out, at y - 2 and
    // y + 242; y - 1 would round onto the chart's first row.
    layout(0, 1);
    const QImage quad = scale_texts();
    const int column = (15 + 63 + 40) / 2;
    EXPECT_NE(quad.pixelColor(column, (50 - 2) / 2), BLACK) << "top";
    EXPECT_NE(quad.pixelColor(column, (50 + 242) / 2), BLACK) << "bottom";
    EXPECT_EQ(quad.pixelColor(column, (50 + 242) / 2 + 1), BLACK);
    // A span outside 0-7 is labelled as the 2-minute one.
    layout(1, 0);
    config().chartPeriod = 9;
    scale_texts();
    EXPECT_EQ(scale_text_at(15 + 63, 50 + 262), " 2min");
    EXPECT_EQ(scale_text_at(15 + 375 + 41, 50 + 262), " 1min");
    EXPECT_EQ(scale_text_at(15 + 750 + 52, 50 + 262), "0");
}

TEST_F(LoudnessPage, GraphRunsOfEmptyConstantAndSteppingCurves)
{
    const short y = 50, left = 15 + 63;
    const QColor short_curve = window->GetColorData(38, 1), long_curve = window->GetColorData(39, 1);  // as drawn, not dimmed
    // Empty: single points at the bottom, the long-term curve over the short-term one.
    QImage img = refresh(0);
    EXPECT_EQ(lit_rows(img, left + 400, y - 1, y + 241), std::vector<int>{y + 240});
    const QColor bottom = img.pixelColor(left + 400, y + 240);
    EXPECT_TRUE(bottom == window->GetColorData(39, 0) || bottom == window->GetColorData(39, 1)) << "the long-term curve over";
    // Constant -20 dB: a 3-pixel band over a 1-pixel line.
    fill(audio_data->chart.mainData[0], 0, -20), fill(audio_data->chart.mainData[0], 1, -20);
    img = refresh(0);
    const int h = y + window->get60dBtoPixelHalf(-20);
    EXPECT_EQ(lit_rows(img, left + 400, y, y + 239), (std::vector<int>{h, h + 1, h + 2}));
    EXPECT_EQ(img.pixelColor(left + 400, h), short_curve) << "the short-term line";
    for (int r : {h + 1, h + 2})
        EXPECT_EQ(img.pixelColor(left + 400, r), long_curve) << "the long-term band, row " << r;
    // A step from -40 to -20 between columns: one run joins the two in the later column.
    AUDIO_CHART_ST &span = audio_data->chart.mainData[0];
    span.dispStart = 0;
    fill(span, 1, -999);
    for (int c = 0; c < 750; c++)
        span.chartData[0][c].peakLevel = span.chartData[0][c].minLevel = c < 300 ? -20.0f : -40.0f;
    img = refresh(0);
    const int high = y + window->get60dBtoPixelHalf(-20), low = y + window->get60dBtoPixelHalf(-40);
    const short joined = left + 749 - 300;  // column 300, the first of -40 dB
    std::vector<int> run;
    for (int r = high; r <= low; r++)
        run.push_back(r);
    // (the empty long-term curve runs along the bottom)
    EXPECT_EQ(lit_rows(img, joined, y, y + 235), run);
    EXPECT_EQ(lit_rows(img, joined - 1, y, y + 235), std::vector<int>{low});

    // Dual layout: columns 2k+1 and 2k share x = left + k, the older (2k)
    // painted over the newer. The newer's long-term curve falls to -30 dB
    // where the older's short-term curve runs to -30 dB: between the two
    // levels the short-term colour shows.
    layout(0, 0);
    fill(span, 0, -20), fill(span, 1, -20);
    const int k = 200, newer = 748 - 2 * k, older = 749 - 2 * k;  // column 749 - n at n
    span.chartData[1][newer].peakLevel = span.chartData[1][newer].minLevel = -30.0f;
    span.chartData[0][older].peakLevel = span.chartData[0][older].minLevel = -30.0f;
    img = refresh(0);
    const int h20 = y + window->get60dBtoPixelHalf(-20), h30 = y + window->get60dBtoPixelHalf(-30);
    ASSERT_GT(h30 - h20, 6);
    for (int r = h20 + 3; r <= h30; r++)
        EXPECT_EQ(img.pixelColor(left + k, r), short_curve) << "row " << r << ": the older column over";
    EXPECT_EQ(img.pixelColor(left + k, h30 + 1), long_curve) << "the newer column's band below";
    EXPECT_EQ(lit_rows(img, left + k + 1, y, y + 239), (std::vector<int>{h20, h20 + 1, h20 + 2}));
    EXPECT_FALSE(lit_rows(img, left + 374, y, y + 240).empty()) << "the newest pair at the right edge";
    EXPECT_TRUE(lit_columns(img, h20, left + 376, left + 420).empty()) << "750 columns in 375 pixels";
}

TEST_F(LoudnessPage, ReadoutsJudgeTheResultAndShowTheState)
{
    auto &chart = audio_data->chart;
    const short x = 527, y = 380, q = y - 4, p = 23, main = x + 280;
    unsigned short code = 0;
    // Measuring -70.0: below the table.
    chart.flag.bit.measure = 1;
    chart.gating.main.rel = -70.0f;
    refresh_texts(0);
    EXPECT_EQ(text_at(main, q + p), "<-70.0");
    // The final result, target -24.0, tolerance 1.
    chart.flag.bit.measure = 0, chart.flag.bit.disp = 1;
    for (const auto &r : {std::pair<float, unsigned short>{-25.1f, 16}, {-25.0f, 15}}) {
        chart.gating.main.rel = r.first;
        refresh_texts(0);
        text_at(main, q + p, &code);
        EXPECT_EQ(code, r.second) << r.first;
    }
    // A short-term value above the target is red without a tolerance.
    config().audLoudErrThold = 0;
    chart.s_term.main = -20.0f;
    refresh_texts(0);
    EXPECT_EQ(text_at(main + 40, q + 7 * p, &code), " -20.0");
    EXPECT_EQ(code, 16);
    // No peak hold.
    chart.peakHold[0] = -999.9f;
    refresh_texts(0);
    EXPECT_EQ(text_at(15 + 912, 50 + 30), "-----");
    // The state box under the mute trigger.
    config().audLoudTrigger = 3;
    struct State {
        short active;
        int measure;
        const char *shown;
    };
    tSystemD.usbMemory = 1;  // no files without USB memory
    for (const State &s : {State{0, 0, "STOP"}, State{1, 1, "MEAS"}, State{1, 0, "WAIT"}}) {
        config().chartActive = s.active;
        chart.flag.bit.measure = s.measure;
        refresh_texts(0);
        EXPECT_EQ(text_at(x + 121 + 16, y - 24), s.shown);
    }
    // Unlock marks only without Dolby decoding.
    slot(0).srclock = 0xFFFE;
    refresh_texts(0);
    EXPECT_EQ(text_at(15 + 63, y - 44), "U.L");
    audio(0, 7).audDolby = 0;
    refresh_texts(0);
    EXPECT_FALSE(logged("U.L"));
}

// A window whose loudness unit sits in no input slot (position 5, an output
// slot): the page draws its frame and labels but nothing that needs the
// unit's settings, which no slot holds.
TEST_F(LoudnessPage, AWindowWithoutAnAudioSlotDrawsNothingThatNeedsItsSettings)
{
    unit(0, 63), unit(5, 7);
    last_mem_area.lstPresetData[0].pstDisplay.inputNo = 5;
    ASSERT_EQ(convert_window_to_slot(0), -1);
    scale_texts();
    EXPECT_TRUE(scale_logged(" 2min")) << "the chart's time labels";
    for (const char *t : {"CH MODE: ", "LONGTERM", "LONGTERM :", "LKFS", "LUFS"})
        EXPECT_FALSE(scale_logged(t)) << t;
    audio_data->chart.gating.main.rel = -20.0f, audio_data->chart.flag.bit.measure = 1;
    refresh_texts(0);
    for (const char *t : {" -20.0", "MEAS", "STOP"})
        EXPECT_FALSE(logged(t)) << t;
}

// Trigger mode 3: the first WAIT after MEAS names the files and sends 479
// once; c_core's answer ends the wait, a failure shows its message.
TEST_F(LoudnessPage, MuteTriggerMakesTheFilesOnceAtTheEnd)
{
    auto &chart = audio_data->chart;
    config().audLoudTrigger = 3, config().chartActive = 1;
    tSystemD.usbMemory = 0;
    chart.flag.bit.measure = 1;
    refresh_texts(0);
    chart.flag.bit.measure = 0, chart.flag.bit.disp = 1;
    sent();
    testing::internal::CaptureStdout();
    refresh_texts(0);
    refresh_texts(0);
    std::vector<Set> requests;
    QElapsedTimer clock;
    clock.start();
    while (requests.empty() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        requests = only(sent(), {479});
    }
    EXPECT_EQ(requests, std::vector<Set>{Set(479, 0, 0)}) << "one request";
    EXPECT_EQ(comm->loudDone, 0);
    comm->loudDone = 2;  // c_core could not write them
    EXPECT_TRUE(settle());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(only(sent(), {479}).empty());
    EXPECT_EQ(std::string(comm->loudCsvName).substr(0, 5), "LOUD_");
    EXPECT_NE(std::string(comm->loudTxtName).find(".TXT"), std::string::npos);
    EXPECT_NE(out.find("Loudness file not stored."), std::string::npos) << out;

    // A 479 that cannot be sent (c_core's queue gone) is not waited for:
    // the message comes at once, not after the 10 s bound.
    chart.flag.bit.measure = 1;
    refresh_texts(0);
    chart.flag.bit.measure = 0;
    const int queue = m_msgid;
    m_msgid = -1;
    testing::internal::CaptureStdout();
    refresh_texts(0);
    const bool settled = settle(8000);
    m_msgid = queue;
    const std::string failed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(settled) << "no wait for an answer";
    EXPECT_NE(failed.find("GUI: loudness file request not sent"), std::string::npos) << failed;
    EXPECT_NE(failed.find("Loudness file not stored."), std::string::npos) << failed;
    EXPECT_EQ(failed.find("not stored within 10 s"), std::string::npos) << failed;
}

// The loudness target: a dotted line of every third pixel from x + 64 to
// x + 63 + width, with a marker whose tip stands at x + 63 + offset, at
// y plus half the target's offset on the meter's scale, or on the
// magnified chart that scale's offset of the 9 dB above the target
// times the chart's magnification.
TEST_F(LoudnessPage, TargetLineAndMarkerStandAtTheTarget)
{
    const QColor GREEN(0, 255, 0);
    struct Case {
        const char *name;
        int16_t target, meterDyna, chartMag, fixed;
        float yz;
        short width, offset;
        int dy;
    } cases[] = {
        // -24 dB on the 60 dB scale: 480 - 201 = 279, half is 139.
        {"60 dB", -240, 0, 0, 0, 1.0f, 375, 0, 139},
        // -23 dB: 269, half 134.5 cut to 134.
        {"60 dB, half a pixel cut", -230, 0, 0, 0, 1.0f, 375, 0, 134},
        {"60 dB, -10", -100, 0, 0, 0, 1.0f, 750, 0, 60},
        // -24 dB on the 90 dB scale: 192, half 96.
        {"90 dB", -240, 1, 0, 0, 1.0f, 375, 0, 96},
        {"magnified meter keeps the 60 dB scale", -240, 2, 0, 0, 1.0f, 375, 0, 139},
        // (279 - 180) * 2.
        {"magnified chart", -240, 0, 1, 0, 2.0f, 375, 0, 198},
        {"magnified chart, 1.5", -240, 1, 1, 0, 1.5f, 375, 0, 148},
        {"magnified chart, fixed marker", -240, 0, 1, 1, 2.0f, 35, 0, 139},
        {"offset marker", -240, 0, 0, 0, 1.0f, 375, 20, 139},
    };
    const short x = 15, y = 50;
    for (const Case &c : cases) {
        config().audLoudTargetLevel = c.target;
        config().chartMag = c.chartMag;
        audio(0, 7).meterDyna = c.meterDyna;
        audio_data->chart.mag.yz = c.yz;
        open(0, 0);
        window->disp_chart_loudness_marker(0, x, y, c.width, c.offset, c.fixed);
        const QImage img = image(0, 0);
        const int yy = y + c.dy, tip = x + 63 + c.offset;
        // The line, right of the marker.
        const std::vector<int> line = lit_columns(img, yy, tip + 1, x + 100 + c.width);
        ASSERT_FALSE(line.empty()) << c.name << ": no line at " << yy;
        EXPECT_LE(line.front(), std::max(x + 66, tip + 3)) << c.name;
        EXPECT_GE(line.back(), x + 61 + c.width) << c.name;
        EXPECT_LE(line.back(), x + 63 + c.width) << c.name;
        for (size_t i = 1; i < line.size(); i++)
            EXPECT_EQ(line[i] - line[i - 1], 3) << c.name << " at " << line[i];
        EXPECT_EQ(img.pixelColor(line.back(), yy), GREEN) << c.name;
        for (int row : {yy - 1, yy + 1})
            EXPECT_TRUE(lit_columns(img, row, tip + 1, x + 100 + c.width).empty()) << c.name << " row " << row;
        // The marker: 11 rows ending at the tip, 12 pixels long at its middle.
        EXPECT_EQ(img.pixelColor(tip, yy), GREEN) << c.name;
        EXPECT_EQ(lit_columns(img, yy, tip - 11, tip).size(), 12u) << c.name;
        if (c.offset == 0)
            EXPECT_EQ(img.pixelColor(tip - 12, yy), BLACK) << c.name;
        EXPECT_EQ(lit_rows(img, tip - 11, yy - 10, yy + 10), (std::vector<int>{yy - 5, yy - 4, yy - 3, yy - 2, yy - 1, yy,
                                                                             yy + 1, yy + 2, yy + 3, yy + 4, yy + 5}))
            << c.name;
    }
    audio_data->chart.mag.yz = 0;
}

// The level meter of the loudness page: the channel numbers below its
// columns (size 22, colour 19) and the loudness channels' names above the
// columns of their inputs (size 22, colour 13), at most one a column, in
// the order of the channels, none for an unassigned one, whose place is the
// first column: as drawn against the same texts drawn one by one.
TEST_F(LoudnessPage, LevelMeterLabelsNameTheLoudnessChannelsOverTheirInputs)
{
    const short x = 15, y = 380;
    const short left[8] = {63, 113, 163, 213, 279, 329, 379, 429};
    const std::vector<const char *> set1 = {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"},
                                    set9 = {" 9", "10", "11", "12", "13", "14", "15", "16"},
                                    decoded = {"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};
    struct Case {
        const char *name;
        int16_t main, sub;
        std::vector<int16_t> assign;  // L, R, C, LFE, Ls, Rs, Rl, Rr
        int16_t dolby, group;
        std::vector<std::pair<int, const char *>> above;  // column, name
        std::vector<const char *> below;
    } cases[] = {
        {"stereo", 1, 0, {2, 5, 0, 0, 0, 0, 6, 7}, 1, 0, {{2, "L"}, {5, "R"}}, set1},
        {"stereo on one input", 1, 0, {2, 2, 0, 0, 0, 0, 6, 7}, 1, 0, {{2, "L"}}, set1},
        {"5.1 with a stereo sub group", 2, 2, {0, 1, 2, 3, 4, 5, 6, 7}, 1, 0,
         {{0, "L"}, {1, "R"}, {2, "C"}, {3, "LFE"}, {4, "Ls"}, {5, "Rs"}, {6, "S-L"}, {7, "S-R"}}, set1},
        {"custom, C and Rs unassigned", 3, 0, {7, 6, 8, 4, 3, 8, 0, 1}, 1, 0,
         {{7, "L"}, {6, "R"}, {4, "LFE"}, {3, "Ls"}}, set1},
        {"mono unassigned over the first column", 0, 1, {8, 1, 2, 3, 4, 5, 0, 7}, 1, 0, {{0, "LR"}}, set1},
        {"mono with a mono sub group", 0, 1, {1, 0, 2, 3, 4, 5, 3, 7}, 1, 0, {{1, "LR"}, {3, "SLR"}}, set1},
        {"stereo, L unassigned holds the first column", 1, 2, {8, 0, 2, 3, 4, 5, 0, 5}, 1, 0, {{5, "S-R"}}, set1},
        {"group 9", 1, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 1, 1, {{0, "L"}, {1, "R"}}, set9},
        {"decoded", 1, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 1, {{0, "L"}, {1, "R"}}, decoded},
    };
    T_AUDIO_CONFIG &c = config();
    int16_t *assign[8] = {&c.audLoudLch, &c.audLoudRch, &c.audLoudCch, &c.audLoudLFEch,
                          &c.audLoudLsch, &c.audLoudRsch, &c.audLoudRlch, &c.audLoudRrch};
    for (const Case &k : cases) {
        c.audLoudChModeMain = k.main, c.audLoudChModeSub = k.sub;
        for (int i = 0; i < 8; i++)
            *assign[i] = k.assign[i];
        T_AUDIO &a = audio(0, 7);
        a.audDolby = k.dolby, a.dispCh = k.group;
        open(0, 0);
        window->DispScaleChartLevel(x, y, 0);
        const QImage img = image(0, 0);
        open(0, 0);
        for (const auto &[column, name] : k.above)
            window->chara2(x + left[column], y - 20, 22, 13, name, 0, 0);
        for (int i = 0; i < 8; i++)
            window->chara2(x + left[i] + 8, y + 264, 22, 19, k.below[i], 0, 0);
        const QImage want = image(0, 0);
        // Above the columns' top, and below their bottom (y + 240).
        EXPECT_TRUE(same_region(img, want, QRect(x + 55, y - 50, 440, 48))) << k.name << ", above";
        EXPECT_TRUE(same_region(img, want, QRect(x + 55, y + 244, 440, std::min(40, img.height() - y - 244))))
            << k.name << ", below";
    }
}

// --- the chart labels in every layout, as drawn pixels ------------------------------------------

namespace {
// The rows of a quad window's layer under its title strip (the window's
// status labels, 13 rows from the frame's inner top).
const int TITLE_STRIP_ROWS = 13;

std::vector<QPoint> lit_pixels(const QImage &img)
{
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (img.pixel(x, y) != BLACK.rgb())
                out.push_back({x, y});
    return out;
}
} // namespace

class ChartLabels : public LoudnessPage {
protected:
    // Each text of window 0's scale layer drawn alone, as its lit pixels;
    // `whole` its pixels drawn 60 rows nearer the layer's middle, where no
    // edge cuts it.
    struct Ink {
        std::string text;
        std::vector<QPoint> pixels;
        size_t whole;
    };
    std::vector<Ink> scale_inks()
    {
        scale_texts();
        const std::deque<MainWindow::TextCall> calls = window->scaleTextLog;
        std::vector<Ink> out;
        auto drawn = [&](const MainWindow::TextCall &c, int shift) {
            open(0, 0);
            window->originX = c.originX, window->originY = c.originY;
            window->chara2(c.x, short(c.y + shift), c.size, c.code, c.text.c_str(), 0, 1);
            return lit_pixels(image(0, 0));
        };
        for (const MainWindow::TextCall &c : calls) {
            const std::vector<QPoint> ink = drawn(c, 0);
            const int height = window->GetLayer(0, 0)->height();
            const bool low = !ink.empty() ? ink.front().y() > height / 2 : c.y > 320;
            out.push_back({c.text, ink, drawn(c, low ? -60 : 60).size()});
        }
        return out;
    }
    // No text of the chart's scale lights a pixel that another text or a
    // readout lights, or a row under the title strip.
    void expect_clean_labels()
    {
        const std::vector<Ink> inks = scale_inks();
        const QImage readouts = refresh(0);
        ASSERT_FALSE(inks.empty());
        for (size_t i = 0; i < inks.size(); i++) {
            const std::vector<QPoint> &ink = inks[i].pixels;
            const auto over_readout = std::count_if(ink.begin(), ink.end(), [&](QPoint p) { return readouts.pixel(p) != BLACK.rgb(); });
            EXPECT_EQ(over_readout, 0) << '"' << inks[i].text << "\" over a readout";
            for (size_t j = i + 1; j < inks.size(); j++) {
                const auto shared = std::count_if(ink.begin(), ink.end(), [&](QPoint p) {
                    return std::find(inks[j].pixels.begin(), inks[j].pixels.end(), p) != inks[j].pixels.end();
                });
                EXPECT_EQ(shared, 0) << '"' << inks[i].text << "\" over \"" << inks[j].text << '"';
            }
            const auto under_strip = std::count_if(ink.begin(), ink.end(), [](QPoint p) { return p.y() < TITLE_STRIP_ROWS; });
            EXPECT_EQ(under_strip, 0) << '"' << inks[i].text << "\" cut by the title strip";
            EXPECT_EQ(ink.size(), inks[i].whole) << '"' << inks[i].text << "\" cut by the layer's edge";
        }
        const std::vector<QPoint> lit = lit_pixels(readouts);
        EXPECT_EQ(std::count_if(lit.begin(), lit.end(), [](QPoint p) { return p.y() < TITLE_STRIP_ROWS; }), 0)
            << "a readout cut by the title strip";
    }
};

// In the quad, dual and single layouts, the normal chart on both tables and
// the magnified chart.
TEST_F(ChartLabels, NormalAndMagnifiedChartLabelsStandClearOfEachOtherTheSourceAndTheTitleStrip)
{
    for (const auto &[sel, multi] : {std::pair<short, short>{0, 1}, {0, 0}, {1, 0}}) {
        SCOPED_TRACE(multi ? "quad" : sel ? "single" : "dual");
        layout(sel, multi);
        config().chartMag = 0;
        audio(0, 7).meterDyna = 0;
        expect_clean_labels();
        audio(0, 7).meterDyna = 1;  // the 90 dB table's numbers
        expect_clean_labels();
        audio(0, 7).meterDyna = 0;
        config().chartMag = 1;
        audio_data->chart.mag.yz = 240.0f / (window->get60dBtoPixel(-42) - window->get60dBtoPixel(-15));
        expect_clean_labels();
    }
}
