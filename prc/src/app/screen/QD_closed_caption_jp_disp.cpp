// The ARIB caption overlay of a picture window: the characters c_core's
// ARIB decoder has laid out in segment `ccJp`, each on its own background
// box, kanji and kana through the EUC-JP converter, the additional symbols
// through their code-point tables and DRCS glyphs from their dot patterns.
// Also the message that closes a time-code-triggered caption check.

#include <QTimer>

#include <algorithm>
#include <cmath>

#include "QD_TaskScale.h"
#include "caption_data.h"
#include "caption_jp_sizes.h"
#include "caption_jp_symbol.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

int ccJpLoudPollMs = 1000;

namespace {

const int ROW_ABOVE_4 = 5, SIZES = CC_JP_SIZE_CODES, MAX_CHARACTERS = 150, DRCS_SLOTS = 8, DRCS_DOTS = 36;
const uint16_t DRCS_FREE = 0xFFFF, DRCS_BIT = 0x8000, SYMBOL_FIRST = 0x7521, SYMBOL_LAST = 0x7E7E;
// JIS X 0208 row 2 cell 2, the white square drawn for a DRCS code without a glyph.
const uint16_t WHITE_SQUARE = 0x2222;
const int LOUD_READS = 50;
const uint8_t LOUD_NONE = 0xFF;
const unsigned char MESSAGE_CS_RESULT = 8, MESSAGE_CS_LOUD_NG = 12, MESSAGE_CS_LOUD_OK = 16;

// Font pixel sizes, horizontal scales and cell height factors, format codes 0..4.
const uint16_t FONT_P[5][SIZES] = {
    {45, 45, 22, 45, 90, 90, 37, 37, 7}, {37, 22, 22, 37, 75, 75, 37, 37, 7}, {22, 22, 11, 22, 45, 45, 18, 18, 3},
    {18, 11, 11, 18, 37, 37, 18, 18, 3}, {18, 1, 1, 18, 37, 37, 1, 1, 1},
};
const float FONT_S[5][SIZES] = {
    {1, 0.5, 1, 2, 0.5, 1, 1.2, 1.5, 1.5},     {1.8, 3, 1.5, 3.6, 0.9, 1.8, 1.2, 1.5, 1.5},
    {1, 0.5, 1, 2, 0.5, 1, 1.2, 1.5, 1.5},     {1.8, 3, 1.5, 3.6, 0.9, 1.8, 1.2, 1.5, 1.5},
    {0.9, 1, 1, 1.8, 0.45, 0.9, 1, 1, 1},
};
const float FONT_V[5][SIZES] = {
    {1, 1, 0.5, 1, 2, 2, 0.83, 0.83, 0.17}, {1, 0.6, 0.6, 1, 2, 2, 1, 1, 0.2},
    {1, 1, 0.5, 1, 2, 2, 0.83, 0.83, 0.17}, {1, 0.6, 0.6, 1, 2, 2, 1, 1, 0.2},
    {1, 0, 0, 1, 2, 2, 0, 0, 0},
};
// Text metrics of the format codes above 4 by size code, as factors of
// dy (pixel size), dx/dy (scale), sx (x offset) and sy (y offset); sizes
// 6 and 7 as 0.
struct Metrics {
    float p, h, ax, ay;
};
const Metrics METRICS_ABOVE_4[SIZES] = {
    {1, 1, 0.5, 0.5}, {1, 0.5, 0.25, 0.5}, {0.5, 1, 0.25, 0.25}, {1, 2, 0.5, 0.5},       {2, 0.5, 1, 1},
    {2, 1, 1, 1},     {1, 1, 0.5, 0.5},    {1, 1, 0.5, 0.5},     {0.25, 1, 0.125, 0.125},
};
// Kanji drawn with the second caption font.
const uint16_t SECOND_FONT_CODES[] = {0x3324, 0x3351, 0x336B, 0x3540, 0x367B, 0x3B2A, 0x3D6C, 0x3D6D,
                                      0x3F2A, 0x4276, 0x444D, 0x4454, 0x4522, 0x4B29, 0x6339, 0x712D};

// A coordinate of the caption page, truncated toward zero and kept within
// 16 bits (the page comes from broadcast data).
short trunc16(double v)
{
    if (!std::isfinite(v))
        return 0;
    return (short)std::clamp(std::trunc(v), -32768.0, 32767.0);
}

} // namespace

short MainWindow::EnableCcJp_Cs() { return 1; }

short MainWindow::DispDrcsJp(short x, short y, unsigned short size, float hscale, unsigned short code,
                             const QColor &fg, const QColor &bg, unsigned char fill, short window)
{
    for (int k = 0; k < DRCS_SLOTS; k++) {
        const auto &slot = pCcJp->window.drcs[k];
        if (slot.drcsCode == DRCS_FREE || ((slot.drcsCode & 0xFF) | DRCS_BIT) != code)
            continue;
        const unsigned char width = std::min<int>(slot.width, DRCS_DOTS);
        const unsigned char height = std::min<int>(slot.hight, DRCS_DOTS);
        psetDrcsJp(x, (short)(y - height), size, hscale, fg, bg, fill, width, height, (unsigned short)k, window, 0);
        return 0;
    }
    return -1;
}

void MainWindow::MakeCcPictureAribJp(short window)
{
    if (window < 0 || window > 3 || !pCcJp)
        return;
    const short format = last_mem->lstPresetData[window].pstPicture.ccFmt_Arib;
    const ST_PIC_MKR &picture = PicMarkerFullPicture(format == 1 || format == 2);
    const short ox = (short)(picture.x1 - 1), oy = (short)(picture.y1 - 6);

    // The first call draws the private-use glyph once in each caption font,
    // so both fonts are loaded before the first caption needs them.
    static int warmUp = 2;
    if (warmUp == 2) {
        const QString glyph(QChar(0xE1C0));
        for (signed char font = 0; font < 2; font++)
            charaUnicodeParamJp(20, 80, 2, 1.0f, Qt::white, Qt::white, &glyph, 0, font, window);
        warmUp = 1;
    }

    const auto &page = pCcJp->window;
    const double dx = page.charaDotX, dy = page.charaDotY;
    const int F = page.format;
    const int row = F > 4 ? ROW_ABOVE_4 : F;
    const int count = std::min<int>(page.writeDataPos, MAX_CHARACTERS);
    for (int i = 0; i < count; i++) {
        const uint16_t code = page.dataText[i];
        if (code == 0)
            continue;
        const auto &a = page.attrib[i];
        const double rx0 = a.realX, ry0 = a.realY, sx = a.spaceX, sy = a.spaceY;
        const int s = a.fontSize > 8 ? 0 : a.fontSize, t = a.fontSizeSub;

        const double mx = t ? s : CC_JP_RATE_X[row][s], my = t ? t : CC_JP_RATE_Y[row][s];
        double rx = rx0, ry = ry0;
        double boxRight = rx + std::trunc(mx * (sx + dx)), boxTop = ry - std::trunc(my * (sy + dy));

        double p, h, ax, ay;
        if (t) {
            p = dy * t, h = s / t, ax = s * sx / 2, ay = t * sy / 2;
        } else if (F > 4) {
            const Metrics &m = METRICS_ABOVE_4[s];
            p = dy * m.p, h = dx / dy * m.h, ax = sx * m.ax, ay = sy * m.ay;
        } else {
            p = FONT_P[F][s], h = FONT_S[F][s], ax = sx, ay = (dy * FONT_V[F][s] - p) / 2;
        }
        double tx = rx + ax, ty = ry - ay;

        if (F <= 4) {
            boxTop *= 1.125, ry *= 1.125, ty *= 1.125, p *= 1.125;
        } else if (F == 5 || F == 6) {
            boxRight *= 0.5, boxTop *= 0.5, rx *= 0.5, ry *= 0.5, tx *= 0.5, ty *= 0.5, p *= 0.5;
        } else if (F == 9 || F == 10) {
            const double k = 1080.0 / 974.0;
            boxTop *= k, ry *= k, ty *= k, p *= k;
        }

        const QColor fg(a.frontColorR, a.frontColorG, a.frontColorB), bg(a.backColorR, a.backColorG, a.backColorB);
        lineParamJp((short)(ox + trunc16(boxRight)), (short)(oy + trunc16(boxTop + 6)), (short)(ox + trunc16(rx)),
                    (short)(oy + trunc16(ry + 6)), 0, 0, bg, a.backColorA, window, 1);

        const short gx = (short)(ox + trunc16(tx)), gy = (short)(oy + trunc16(ty)), size = trunc16(p);
        const float scale = std::isfinite(h) && h > 0 ? (float)h : 1.0f;
        uint16_t jis = code;
        if (code >= SYMBOL_FIRST && code <= SYMBOL_LAST) {
            const uint16_t point = AribSymbolCodePoint(code);
            if (point) {
                const QString text = QChar(point);
                charaUnicodeParamJp(gx, gy, size, scale, fg, bg, &text, a.underLine, 0, window);
            }
            continue;
        }
        if (code & DRCS_BIT) {
            if (DispDrcsJp(gx, gy, (unsigned short)size, scale, code, fg, bg, a.backColorA, window) == 0)
                continue;
            jis = WHITE_SQUARE;
        }
        auto cached = ccJpTextCache.find(jis);
        if (cached == ccJpTextCache.end()) {
            const unsigned char euc[2] = {(unsigned char)((jis >> 8) | 0x80), (unsigned char)(jis | 0x80)};
            cached = ccJpTextCache.emplace(jis, eucJpCodec.decode(euc, 2)).first;
        }
        const bool second = std::find(std::begin(SECOND_FONT_CODES), std::end(SECOND_FONT_CODES), jis) !=
                            std::end(SECOND_FONT_CODES);
        charaUnicodeParamJp(gx, gy, size, scale, fg, bg, &cached->second, a.underLine, second ? 1 : 0, window);
    }
}

// ---- the caption-check result ------------------------------------------------------

// With an audio unit and the combined check on, the message waits for the
// long-term loudness verdict: a timer reads the flag at once and then once
// a second, at most 50 times, and the display goes on meanwhile.
void MainWindow::DispJpTimecodeMessage()
{
    if (GetTabStatus() == 1)
        return;
    if (!GetIdSearchInputSlot(ID_AUDIO_LOUDNESS) || last_mem->lstPresetData[0].pstPicture.csLoudMode != 0 ||
        !audio_data) {
        DispJpTimecodeMessageShow(LOUD_NONE);
        return;
    }
    if (!ccJpLoudTimer) {
        ccJpLoudTimer = new QTimer(this);
        ccJpLoudTimer->setSingleShot(true);
        connect(ccJpLoudTimer, &QTimer::timeout, this, &MainWindow::DispJpTimecodeLoudRead);
    }
    ccJpLoudTimer->stop();
    ccJpLoudReads = 0;
    DispJpTimecodeLoudRead();
}

void MainWindow::DispJpTimecodeLoudRead()
{
    const auto flag = audio_data->chart.flag.bit;
    ccJpLoudReads++;
    if (flag.disp || ccJpLoudReads >= LOUD_READS)
        DispJpTimecodeMessageShow(flag.disp ? flag.judge_main : LOUD_NONE);
    else
        ccJpLoudTimer->start(ccJpLoudPollMs);
}

void MainWindow::DispJpTimecodeMessageShow(uint8_t loudness)
{
    const uint16_t error = pCcJp ? pCcJp->ccTimecodeError : 0;
    const bool front = error & 0x08, rear = error & 0x10;
    const unsigned char result = front && rear ? 3 : front ? 1 : rear ? 2 : 0;
    const unsigned char base = loudness == LOUD_NONE ? MESSAGE_CS_RESULT
                               : loudness == 0       ? MESSAGE_CS_LOUD_NG
                                                     : MESSAGE_CS_LOUD_OK;
    SubMessage((unsigned char)(base + result), -1);
}
