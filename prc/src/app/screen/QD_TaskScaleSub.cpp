// Window layers, painter, coordinates and colours: which layer a window
// draws on in each layout, the one painter bracket, the layout scale
// factors, the aspect factor and the colour codes with their dimming by
// the scale intensity.

#include <algorithm>
#include <functional>

#include <QPushButton>

#include "QD_TaskScale.h"
#include "comm.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Colour of each code 0-45; any other code is white.
const QRgb COLOUR_TABLE[] = {
    qRgb(191, 191, 191), qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(0, 255, 0),        // 0-3
    qRgb(255, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255),           // 4-7
    qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(4, 4, 4), qRgb(175, 0, 0),           // 8-11
    qRgb(0, 255, 255), qRgb(224, 224, 0), qRgb(191, 191, 191), qRgb(240, 240, 240),     // 12-15
    qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(255, 255, 0),             // 16-19
    qRgb(255, 0, 255), qRgb(4, 4, 4), qRgb(0, 0, 255), qRgb(0, 224, 0),                 // 20-23
    qRgb(255, 255, 255), qRgb(175, 0, 0), qRgb(0, 192, 0), qRgb(207, 207, 0),           // 24-27
    qRgb(255, 144, 48), qRgb(255, 100, 32), qRgb(112, 112, 112), qRgb(160, 160, 160),   // 28-31
    qRgb(0, 255, 255), qRgb(32, 32, 32), qRgb(255, 255, 0), qRgb(224, 224, 0),          // 32-35
    qRgb(0, 0, 48), qRgb(32, 32, 160), qRgb(0, 153, 153), qRgb(221, 160, 160),          // 36-39
    qRgb(48, 204, 48), qRgb(144, 112, 221), qRgb(0, 102, 51), qRgb(68, 68, 68),         // 40-43
    qRgb(187, 64, 16), qRgb(128, 255, 0),                                               // 44-45
};
const int COLOUR_COUNT = sizeof(COLOUR_TABLE) / sizeof(COLOUR_TABLE[0]);
static_assert(sizeof(COLOUR_TABLE) / sizeof(COLOUR_TABLE[0]) == 46, "colour codes 0-45");

// The scale intensity of window w, -8..7, by its display mode and board.
short scale_intensity(const PRESET_DATA_ST &p, short mode, short board)
{
    switch (mode) {
    case MODE_WFM:
        return board == ID_COMPOSITE ? p.pstAnalogWfm.intenScale
               : board == ID_MPEG    ? p.pstMpegWfm.intenScale
                                     : p.pstWfm.intenScale;
    case MODE_VECTOR:
        return board == ID_COMPOSITE ? p.pstAnalogVector.intenScale
               : board == ID_MPEG    ? p.pstMpegVector.intenScale
                                     : p.pstVector.intenScale;
    case MODE_AUDIO:
        if (p.pstAudio.noCh == 0) {
            const short m = p.pstAudio.dispMode8;
            return m == 0 || m == 3 ? p.pstAudio.lissaScale : m == 1 ? p.pstAudio.imageScale : 7;
        }
        return p.pstAudio.dispMode16 == 1 ? p.pstAudio.lissaScale : 7;
    case MODE_EYE:
        return p.pstEye.intenScale;
    default:
        return 7;
    }
}

} // namespace

DisplayLayout display_layout()
{
    const T_PANEL &panel = last_mem->lstPanel;
    if (panel.displayMultiSel == 1)
        return LAYOUT_SINGLE;
    if (panel.displayMultiMode == 0)
        return LAYOUT_DUAL;
    return panel.displayMultiMode == 1 ? LAYOUT_QUAD : LAYOUT_NONE;
}

// The five drawing fonts, copies of the soft-key font (bold) changed as
// each kind of text needs; the pixel size is set at each draw. The text
// fonts are named, never the desktop's "monospace", so graticules draw the
// same on every machine with Debian's fonts-dejavu-core. The ARIB
// caption families are not free fonts: fontconfig's own fallback and the
// substitutes below stand in for them.
void MainWindow::InitDrawFonts()
{
    QFont::insertSubstitutions("DFGGothicP W5 T14", {"IPAPGothic", "IPAGothic", "VL PGothic", "Noto Sans CJK JP"});
    QFont::insertSubstitutions("Kochi Gothic", {"IPAGothic", "VL Gothic", "Noto Sans CJK JP"});
    const QFont base = function_1->font();
    textFont = base;
    textFont.setFamily("DejaVu Sans Mono");
    textFont.setWeight(QFont::Bold);
    caption708Font = base;
    caption708Font.setFamily("DejaVu Sans Mono");
    caption708Font.setWeight(QFont::Normal);
    caption708Font.setStyleStrategy(QFont::NoAntialias);
    wideTextFont = textFont;
    aribFont1 = base;
    aribFont1.setFamily("IPAGothic");
    aribFont1.setWeight(QFont::Bold);
    aribFont1.setStyleStrategy(QFont::NoAntialias);
    aribFont2 = aribFont1;
    aribFont2.setFamily("VL Gothic");
}

// Quad: one pair per window; dual: pair 0 for windows 0 and 2, pair 1 for
// 1 and 3; single: the one pair (see the layer numbering in win_main.cpp).
QPixmap *MainWindow::GetLayer(short window, unsigned char param)
{
    const short w = window == -1 ? (short)currentWindow : window;
    if (w < 0 || w > 3)
        return nullptr;
    switch (display_layout()) {
    case LAYOUT_SINGLE:
        return layerPixmap[param ? 13 : 12];
    case LAYOUT_DUAL:
        return layerPixmap[(param ? 10 : 8) + (w & 1)];
    case LAYOUT_QUAD:
        return layerPixmap[(param ? 4 : 0) + w];
    default:
        return nullptr;
    }
}

void MainWindow::DispBegin(short window, short layer)
{
    if (layerPainter.isActive())
        layerPainter.end();
    QPixmap *p = GetLayer(window, (unsigned char)layer);
    activeLayer = p;
    recordingReadouts = p && p == recordedLayer;
    if (p && !recordingReadouts)
        layerPainter.begin(p);
}

void MainWindow::DispEnd()
{
    recordingReadouts = false;
    if (layerPainter.isActive())
        layerPainter.end();
}

// Fills or copies onto a layer through the painter when it is open on that
// layer (a pixmap being painted on cannot be filled directly).
static void paint_on(QPainter &open, QPixmap *layer, const std::function<void(QPainter &)> &draw)
{
    if (open.isActive() && open.device() == layer) {
        draw(open);
    } else {
        QPainter p(layer);
        draw(p);
    }
}

void MainWindow::DispClearPlain(short window)
{
    if (window < 0 || window > 3)
        return;
    QPixmap *layer = GetLayer(window, 0);
    if (layer)
        paint_on(layerPainter, layer, [layer](QPainter &p) { p.fillRect(layer->rect(), Qt::black); });
}

void MainWindow::setBackGroundImg(short window, T_BG_IMG_TYPE type)
{
    if (type != 1 || window < 0 || window > 3)
        return;
    QPixmap *layer = GetLayer(window, 0);
    const DisplayLayout l = display_layout();
    if (!layer || l == LAYOUT_NONE)
        return;
    const QPixmap *background = cieBackground[l == LAYOUT_QUAD ? 0 : l == LAYOUT_DUAL ? 1 : 2];
    paint_on(layerPainter, layer, [background](QPainter &p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(0, 0, *background);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    });
}

// Horizontal and vertical factors from a full-size window to the window's
// layer; rules in order, the first that matches wins.
void MainWindow::GetSize(double *sx, double *sy, short window)
{
    const DisplayLayout l = display_layout();
    if (l == LAYOUT_SINGLE) {
        *sx = *sy = 1.0;
        return;
    }
    if (l == LAYOUT_QUAD) {
        *sx = *sy = 0.5;
        return;
    }
    const short w = GetWindow(window);
    if (l == LAYOUT_NONE || w < 0 || w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short mode = GetDispMode(1, w), board = GetId(w);
    const short current = currentWindow < 4 ? GetId(currentWindow) : 0;
    double x = 0.8, y = 0.8;
    if (GetSlot(w) == -1 || board == ID_NONE || (!GetIdStatus(w) && !is_audio_board(board)) ||
        (is_audio_board(board) && mode == MODE_WFM)) {
        x = 0.5, y = 1.0;
    } else if (mode == MODE_PICTURE) {
        x = 0.5, y = 0.5;
    } else if (mode == MODE_AUDIO) {
        const T_AUDIO &a = p.pstAudio;
        const bool half = a.noCh == 0 && a.dispMode8 == 2 && a.displayMode >= 1 && a.displayMode <= 7;
        x = half ? 0.5 : 1.0, y = 1.0;
    } else if (mode == MODE_WFM || (mode == MODE_VECTOR && board == ID_SDI && p.pstVector.modeVec5bar == 1) ||
               mode == MODE_STATUS || mode == MODE_EYE || (mode == MODE_DEBUG && current == ID_SDI)) {
        x = 0.5, y = 1.0;
    } else if (mode == MODE_VECTOR && ((board == ID_SDI && p.pstVector.modeVec5bar == 3) ||
                                       (board == ID_MPEG && p.pstMpegVector.modeVec5bar == 3))) {
        x = y = 1.0;
    } else if (mode == MODE_VECTOR && current == ID_SDI && p.pstVector.modeVec5bar == 2) {
        x = 0.5, y = 1.0;
    }
    *sx = x, *sy = y;
}

// Cursors of a vector or audio window in the two-window layout use the
// waveform factors.
void MainWindow::GetSizeCursor(double *sx, double *sy, short window)
{
    GetSize(sx, sy, window);
    if (display_layout() != LAYOUT_DUAL)
        return;
    const short mode = GetDispMode(1, window);
    if (mode == MODE_VECTOR || mode == MODE_AUDIO)
        *sx = 0.5, *sy = 1.0;
}

// Only the second model compresses x by the display aspect.
void MainWindow::GetAspectData(float *factor)
{
    *factor = 1.0f;
    if (comm->model == 0 || comm->model == 2)
        return;
    switch (last_mem->lstSystem.aspect) {
    case 1: *factor = 0.8f; break;
    case 2: *factor = 0.75f; break;
    case 3: *factor = 0.8333333f; break;
    default: break;
    }
}

// Dim flag 0 or -1 scales the colour by the current window's scale
// intensity s in sixteenths (s + 9); other flags give the table colour.
QColor MainWindow::GetColorData(short code, short dim)
{
    const QColor colour(code >= 0 && code < COLOUR_COUNT ? COLOUR_TABLE[code] : qRgb(255, 255, 255));
    if ((dim != 0 && dim != -1) || currentWindow > 3)
        return colour;
    const short board = GetId(currentWindow);
    if (!GetIdStatus(currentWindow) && !is_audio_board(board))
        return colour;
    const int f = scale_intensity(last_mem->lstPresetData[currentWindow], GetDispMode(1, currentWindow), board) + 9;
    if (f <= 1)
        return QColor(0, 0, 0);
    auto dimmed = [f](int c) { return std::min(255, (c + 1) / 16 * f); };
    return QColor(dimmed(colour.red()), dimmed(colour.green()), dimmed(colour.blue()));
}

short MainWindow::round(double x) { return (short)(int)(x >= 0 ? x + 0.5 : x - 0.5); }

double MainWindow::DegToRad(double x) { return x / 180 * 3.1415926535; }
