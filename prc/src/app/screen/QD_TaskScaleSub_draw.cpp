// Line, shape and text primitives. The base primitives draw in layer pixels
// on the active layer; the wrappers take logical coordinates of a full-size
// window, scale them by the window's layout factors, round half away from
// zero and add an origin: the current origin for the scale layer, the
// window's readout origin or the cursor origins for the readouts.

#include <cstring>
#include <memory>
#include <unordered_map>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextLayout>

#include "caption_data.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Point step of a dot pattern: the point at major-axis coordinate c is
// drawn when c is a multiple of the step (0: every point).
int pattern_step(unsigned short pattern)
{
    switch (pattern) {
    case 0:
    case 3: return 1;
    case 5: return 3;
    case 6: return 4;
    default: return 2;
    }
}

// Pixel size of a text: size x sx for sizes above 1, else the default 27
// in a full-size window and 14 in the others.
int pixel_size(short size, double sx)
{
    if (size > 1)
        return std::max(1, (int)(size * sx));
    return sx == 1.0 ? 27 : 14;
}

// Bresenham between two layer points, both ends included; `plot` gets each
// point the pattern admits, with its point index on the major axis.
template <typename Plot> void plot_line(int x1, int y1, int x2, int y2, unsigned short pattern, Plot plot)
{
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int stepX = x1 <= x2 ? 1 : -1, stepY = y1 <= y2 ? 1 : -1;
    const int step = pattern_step(pattern);
    int x = x1, y = y1;
    if (dx >= dy) {
        int e = 2 * dy - dx;
        for (int i = 0; i <= dx; i++, x += stepX) {
            if (x % step == 0)
                plot(x, y);
            if (e >= 0)
                y += stepY, e += 2 * dy - 2 * dx;
            else
                e += 2 * dy;
        }
    } else {
        int e = 2 * dx - dy;
        for (int i = 0; i <= dy; i++, y += stepY) {
            if (y % step == 0)
                plot(x, y);
            if (e >= 0)
                x += stepX, e += 2 * dx - 2 * dy;
            else
                e += 2 * dx;
        }
    }
}

// What is worked out of a text in a font once, kept for each font and text
// (a readout's texts come back as its values do), at most 4096 of them, and
// only while the application that made them lasts: a kept layout holds the
// font engines of its application, which end with it.
template <typename T, typename Make> const T &per_text(const QFont &font, const QString &text, Make make)
{
    struct Key {
        QFont font;
        QString text;
        bool operator==(const Key &o) const { return text == o.text && font == o.font; }
    };
    struct Hash {
        size_t operator()(const Key &k) const { return qHash(k.text, qHash(k.font)); }
    };
    static std::unordered_map<Key, T, Hash> kept;
    static bool dropAtEnd = false;
    if (!dropAtEnd) {
        qAddPostRoutine([] {
            kept.clear();
            dropAtEnd = false;
        });
        dropAtEnd = true;
    }
    Key key{font, text};
    const auto known = kept.find(key);
    if (known != kept.end())
        return known->second;
    if (kept.size() >= 4096)
        kept.clear();
    return kept.emplace(std::move(key), make()).first->second;
}

// The ink of a text at the origin; for a text underlined, overlined or
// struck out also the advance its line runs along (its blanks included),
// from the ascent to the descent.
QRect text_ink(const QFont &font, const QString &text)
{
    return per_text<QRect>(font, text, [&] {
        const QFontMetrics fm(font);
        QRect r = fm.boundingRect(text);
        if (font.underline() || font.overline() || font.strikeOut())
            r |= QRect(0, -fm.ascent(), fm.horizontalAdvance(text), fm.height());
        return r;
    });
}

// A text laid out on one line, with its line's ascent: drawn again with
// the glyphs it was shaped into once.
struct LaidOut {
    std::unique_ptr<QTextLayout> layout;
    qreal ascent = 0;
};
const LaidOut &text_layout(const QFont &font, const QString &text)
{
    return per_text<LaidOut>(font, text, [&] {
        LaidOut t{std::make_unique<QTextLayout>(text, font)};
        t.layout->setCacheEnabled(true);
        t.layout->beginLayout();
        const QTextLine line = t.layout->createLine();
        t.layout->endLayout();
        t.ascent = line.ascent();
        return t;
    });
}

} // namespace

// --- recorded drawing calls --------------------------------------------------

bool MainWindow::ReadoutOp::operator==(const ReadoutOp &o) const
{
    return kind == o.kind && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && rect == o.rect &&
           colour == o.colour && fill == o.fill && style == o.style && width == o.width && hscale == o.hscale &&
           text == o.text && points == o.points && font == o.font && image == o.image && under == o.under;
}

void MainWindow::ReadoutOp::Play(QPainter &p) const
{
    switch (kind) {
    case FILL: {
        const QBrush brush(colour, (Qt::BrushStyle)style);
        p.setPen(QPen(colour, 1, Qt::SolidLine));
        p.setBrush(brush);
        p.fillRect(rect, brush);
        break;
    }
    case POINT:
        p.setPen(QPen(colour, 1, Qt::SolidLine));
        p.drawPoint(x1, y1);
        break;
    case LINE:
        p.setPen(QPen(colour, 1, Qt::SolidLine));
        p.drawLine(x1, y1, x2, y2);
        break;
    case POINTS:
        p.setPen(QPen(colour, 1, Qt::SolidLine));
        p.drawPoints(points);
        break;
    case TEXT:
        p.setPen(QPen(colour, 1, Qt::SolidLine));
        p.setFont(*font);
        // A plain text is shaped once; the underlined ones (captions) as they come.
        if (hscale == 1.0f && !font->underline() && !font->overline() && !font->strikeOut()) {
            const LaidOut &t = text_layout(*font, text);
            t.layout->draw(&p, QPointF(x1, y1 - t.ascent));
            break;
        }
        if (hscale == 1.0f) {
            p.drawText(x1, y1, text);
            break;
        }
        p.save();
        p.scale(hscale, 1.0);
        p.drawText(x1, y1, text);
        p.restore();
        break;
    case BOX:
        p.setPen(QPen(colour, width, (Qt::PenStyle)style));
        p.setBrush(QBrush(fill, Qt::SolidPattern));
        p.drawRect(rect);
        break;
    case IMAGE: {
        // Only the part its pixels lie in: the rest of it is clear.
        const QRect &r = Bounds();
        p.drawImage(r.topLeft(), *image, r);
        break;
    }
    }
}

const QRect &MainWindow::ReadoutOp::Bounds() const
{
    if (bounds)
        return *bounds;
    QRect r;
    switch (kind) {
    case FILL:
        r = rect;
        break;
    case POINT:
        r = QRect(x1, y1, 1, 1);
        break;
    case LINE:
        r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
        break;
    case POINTS:
        r = points.boundingRect();
        break;
    case TEXT: {
        r = text_ink(*font, text).translated(x1, y1);
        if (hscale != 1.0f)
            r = QRect((int)std::floor(r.left() * hscale), r.top(), (int)std::ceil(r.width() * hscale) + 1,
                      r.height());
        break;
    }
    case BOX:
        r = rect.adjusted(-width, -width, width, width);
        break;
    case IMAGE:
        // The whole image unless the part its pixels lie in was given.
        bounds = image->rect();
        return *bounds;
    }
    // A margin for the pen and the edges a text's smoothing reaches.
    bounds = r.adjusted(-3, -3, 3, 3);
    return *bounds;
}

void MainWindow::Draw(ReadoutOp op)
{
    if (recordingReadouts)
        recordedReadouts.push_back(std::move(op));
    else if (layerPainter.isActive())
        op.Play(layerPainter);
}

// --- base primitives ---------------------------------------------------------

void MainWindow::line(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                      unsigned short code, short, unsigned char dim)
{
    line_set(x1, y1, x2, y2, pattern, mode, GetColorData(code, dim), 255);
}

void MainWindow::line(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                      const QColor &colour, short, unsigned char)
{
    line_set(x1, y1, x2, y2, pattern, mode, colour, 255);
}

// Draw mode 0 with both extents non-zero fills the rectangle between the
// two points, Qt 3's extents: |x2 - x1| by |y2 - y1| pixels from the
// smaller corner. Fill style 255 is solid (its outline has the same
// colour), any other a half-tone without outline.
void MainWindow::line_set(short x1, short y1, short x2, short y2, unsigned short, unsigned short mode,
                          const QColor &colour, unsigned char fill)
{
    if (!Drawing())
        return;
    const short w = (short)(x2 - x1), h = (short)(y2 - y1);
    ReadoutOp op(ReadoutOp::LINE, x1, y1, x2, y2);
    op.colour = colour;
    if (mode == 0 && w != 0 && h != 0) {
        op.kind = ReadoutOp::FILL;
        op.rect = QRect(std::min(x1, x2), std::min(y1, y2), std::abs(w), std::abs(h));
        op.style = fill == 255 ? Qt::SolidPattern : Qt::Dense4Pattern;
    } else if (x1 == x2 && y1 == y2) {
        op.kind = ReadoutOp::POINT;
    }
    Draw(std::move(op));
}

void MainWindow::pset(short x, short y, unsigned short code, short, unsigned char dim)
{
    if (!Drawing())
        return;
    ReadoutOp op(ReadoutOp::POINT, x, y);
    op.colour = GetColorData(code, dim);
    Draw(std::move(op));
}

// Midpoint circle of points, x compressed by the aspect factor; start, end
// and step are not used.
void MainWindow::drawcircle(short cx, short cy, short r, short, short, short, unsigned short code, short window,
                            unsigned char dim)
{
    if (!activeLayer || r < 0)
        return;
    float a;
    GetAspectData(&a);
    int x = r, y = 0, d = 3 - 2 * r;
    while (x >= y) {
        const short ax = round(x * (double)a), ay = round(y * (double)a);
        pset(cx + ax, cy + y, code, window, dim);
        pset(cx - ax, cy + y, code, window, dim);
        pset(cx + ax, cy - y, code, window, dim);
        pset(cx - ax, cy - y, code, window, dim);
        pset(cx + ay, cy + x, code, window, dim);
        pset(cx - ay, cy + x, code, window, dim);
        pset(cx + ay, cy - x, code, window, dim);
        pset(cx - ay, cy - x, code, window, dim);
        if (d >= 0) {
            x -= 1;
            d -= 4 * x;
        }
        y += 1;
        d += 4 * y + 2;
    }
}

void MainWindow::DrawText(int x, int y, const QColor &colour, const QFont &font, const QString &text, float hscale)
{
    ReadoutOp op(ReadoutOp::TEXT, x, y);
    op.colour = colour;
    op.font = font;
    op.text = text;
    op.hscale = hscale;
    Draw(std::move(op));
}

// Texts stand on the left end of their baseline at (x, y). At the default
// size each character stands in its cell of TEXT_CELL logical units, scaled
// with the layout: the font's advance is fitted to the cell.
void MainWindow::chara(short x, short y, short size, unsigned short code, const char *text, short window,
                       unsigned char dim)
{
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    const int pixels = pixel_size(size, sx);
    textFont.setPixelSize(pixels);
    if (size > 1) {
        textFont.setLetterSpacing(QFont::PercentageSpacing, 100);
    } else {
        const qreal cell = TEXT_CELL * sx;
        if (cellFitSize != pixels || cellFitWidth != cell) {
            textFont.setLetterSpacing(QFont::PercentageSpacing, 100);
            cellFitSpacing = cell - QFontMetricsF(textFont).horizontalAdvance(QLatin1Char('0'));
            cellFitSize = pixels;
            cellFitWidth = cell;
        }
        textFont.setLetterSpacing(QFont::AbsoluteSpacing, cellFitSpacing);
    }
    if (Drawing())
        DrawText(x, y, GetColorData(code, dim), textFont, QString::fromLatin1(text));
}

// One CEA-708 character: two bytes, first high, when the second is not 0;
// otherwise 8-bit text.
void MainWindow::chara708(short x, short y, short size, const QColor &colour, const char *text, bool underline,
                          bool italic, short window)
{
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    caption708Font.setPixelSize(pixel_size(size, sx));
    caption708Font.setUnderline(underline);
    caption708Font.setItalic(italic);
    if (!Drawing())
        return;
    const uint8_t *b = reinterpret_cast<const uint8_t *>(text);
    DrawText(x, y, colour, caption708Font,
             b[1] != 0 ? QString(QChar((char16_t)(b[0] << 8 | b[1]))) : QString::fromLatin1(text));
}

// Big-endian 16-bit characters; length 255 takes the bytes up to the first
// zero byte.
void MainWindow::charaUnicode(short x, short y, short size, unsigned short code, const char *text, short window,
                              unsigned char dim, unsigned short length)
{
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    wideTextFont.setPixelSize(pixel_size(size, sx));
    const uint8_t *b = reinterpret_cast<const uint8_t *>(text);
    const size_t n = length == 255 ? strlen(text) : length;
    QString s;
    for (size_t i = 0; i + 1 < n; i += 2)
        s += QChar((char16_t)(b[i] << 8 | b[i + 1]));
    if (Drawing())
        DrawText(x, y, GetColorData(code, dim), wideTextFont, s);
}

// An ARIB caption string, squeezed horizontally by hscale (0 or below
// counts as 1.0). A squeezed draw re-opens the painter on the window's
// parameter layer and leaves it open there with a fresh state.
void MainWindow::charaUnicodeJp(short x, short y, short size, float hscale, const QColor &fg, const QColor &,
                                const QString *text, unsigned char underline, signed char font, short window)
{
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    QFont &f = font == 0 ? aribFont1 : aribFont2;
    f.setPixelSize(pixel_size(size, sx));
    f.setUnderline(underline != 0);
    if (!Drawing() || !text)
        return;
    if (hscale <= 0.0f)
        hscale = 1.0f;
    if (hscale == 1.0f) {
        DrawText(x, y, fg, f, *text);
        return;
    }
    DispEnd();
    DispBegin(window, 1);
    if (!Drawing())
        return;
    DrawText((unsigned short)(int)(x / hscale + 0.5), y, fg, f, *text, hscale);
    DispEnd();
    DispBegin(window, 1);
}

// --- wrappers ----------------------------------------------------------------

namespace {

// A logical point moved to layer pixels: scaled, rounded half away from
// zero, origin added in 16 bits.
struct Transform {
    double sx, sy;
    int ox, oy;
    short X(double x) const { return (short)(MainWindow::round(x * sx) + ox); }
    short Y(double y) const { return (short)(MainWindow::round(y * sy) + oy); }
};

// The current origin with the window's factors: the scale-layer wrappers.
Transform scale_transform(MainWindow &m, short window)
{
    Transform t{1.0, 1.0, m.originX, m.originY};
    m.GetSize(&t.sx, &t.sy, window);
    return t;
}

// The readout origin of the window (-1 the active one) with its factors;
// false for a window outside 0-3, which draws nothing.
bool readout_transform(MainWindow &m, short window, Transform &t)
{
    const short w = m.GetWindow(window);
    if (w < 0 || w > 3)
        return false;
    t = Transform{1.0, 1.0, m.readoutX[w], m.readoutY[w]};
    m.GetSize(&t.sx, &t.sy, window);
    return true;
}

} // namespace

void MainWindow::RecordText(short x, short y, short size, unsigned short code, const char *text, short window)
{
    keep_latest(textLog, TextCall{x, y, size, code, text, window});
}

void MainWindow::line2(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                       unsigned short code, short window, unsigned char dim)
{
    devLine(x1, y1, x2, y2, pattern, mode, code, code, 0, 0, window, dim);
}

void MainWindow::lineParam(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                           unsigned short code, short window, unsigned char dim)
{
    keep_latest(lineLog, LineCall{x1, y1, x2, y2, code, window, dim});
    Transform t;
    if (!readout_transform(*this, window, t))
        return;
    line(t.X(x1), t.Y(y1), t.X(x2), t.Y(y2), pattern, mode, code, window, dim);
}

void MainWindow::lineCursor(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                            unsigned short code, short window, unsigned char dim)
{
    Transform t{1.0, 1.0, cursorLineX, cursorLineY};
    GetSizeCursor(&t.sx, &t.sy, window);
    line(t.X(x1), t.Y(y1), t.X(x2), t.Y(y2), pattern, mode, code, window, dim);
}

void MainWindow::lineParamJp(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                             const QColor &colour, unsigned char fill, short window, unsigned char)
{
    Transform t;
    if (!readout_transform(*this, window, t))
        return;
    line_set(t.X(x1), t.Y(y1), t.X(x2), t.Y(y2), pattern, mode, colour, fill);
}

void MainWindow::line2_ColorZone(short x1, short y1, short x2, short y2, unsigned short pattern,
                                 unsigned short mode, const QColor &colour, short window, unsigned char dim)
{
    const Transform t = scale_transform(*this, window);
    line(t.X(x1), t.Y(y1), t.X(x2), t.Y(y2), pattern, mode, colour, window, dim);
}

void MainWindow::chara2(short x, short y, short size, unsigned short code, const char *text, short window,
                        unsigned char dim)
{
    keep_latest(scaleTextLog, TextCall{x, y, size, code, text, window, originX, originY});
    const Transform t = scale_transform(*this, window);
    chara(t.X(x), t.Y(y), size, code, text, window, dim);
}

void MainWindow::chara2Unicode(short x, short y, short size, unsigned short code, const char *text, short window,
                               unsigned char dim, unsigned short length)
{
    const Transform t = scale_transform(*this, window);
    charaUnicode(t.X(x), t.Y(y), size, code, text, window, dim, length);
}

void MainWindow::charaParam(short x, short y, short size, unsigned short code, const char *text, short window,
                            unsigned char dim)
{
    RecordText(x, y, size, code, text, window);
    Transform t;
    if (!readout_transform(*this, window, t))
        return;
    chara(t.X(x), t.Y(y), size, code, text, window, dim);
}

void MainWindow::charaCursor(short x, short y, short size, unsigned short code, const char *text, short window,
                             unsigned char dim)
{
    RecordText(x, y, size, code, text, window);
    Transform t{1.0, 1.0, cursorReadoutX, cursorReadoutY};
    GetSizeCursor(&t.sx, &t.sy, window);
    chara(t.X(x), t.Y(y), size, code, text, window, dim);
}

void MainWindow::charaParam708(short x, short y, short size, const QColor &colour, const char *text,
                               bool underline, bool italic, short window)
{
    Transform t;
    if (!readout_transform(*this, window, t))
        return;
    chara708(t.X(x), t.Y(y), size, colour, text, underline, italic, window);
}

void MainWindow::charaUnicodeParam(short x, short y, short size, unsigned short code, const char *text,
                                   short window, unsigned char dim, unsigned short length)
{
    Transform t;
    if (!readout_transform(*this, window, t))
        return;
    charaUnicode(t.X(x), t.Y(y), size, code, text, window, dim, length);
}

void MainWindow::charaUnicodeParamJp(short x, short y, short size, float hscale, const QColor &fg,
                                     const QColor &bg, const QString *text, unsigned char underline,
                                     signed char font, short window)
{
    Transform t;
    if (!readout_transform(*this, window, t))
        return;
    charaUnicodeJp(t.X(x), t.Y(y), size, hscale, fg, bg, text, underline, font, window);
}

void MainWindow::circle2(short x, short y, short r, short start, short end, short step, unsigned short code,
                         unsigned char dim)
{
    const Transform t = scale_transform(*this, currentWindow);
    drawcircle(t.X(x), t.Y(y), (short)(int)(r * t.sx), start, end, step, code, currentWindow, dim);
}

void MainWindow::circleParam(short x, short y, short r, short start, short end, short step, unsigned short code,
                             short window, unsigned char dim)
{
    Transform t;
    keep_latest(circleLog, CircleCall{x, y, r, code, window});
    if (!readout_transform(*this, window, t))
        return;
    drawcircle(t.X(x), t.Y(y), (short)(int)(r * t.sx), start, end, step, code, window, dim);
}

void MainWindow::dot2(short x, short y, unsigned short code, short window, unsigned char dim)
{
    if (currentWindow > 3)
        return;
    Transform t{1.0, 1.0, readoutX[currentWindow], readoutY[currentWindow]};
    GetSize(&t.sx, &t.sy, window);
    pset(t.X(x), t.Y(y), code, window, dim);
}

const std::vector<std::pair<uint8_t, uint8_t>> &MainWindow::DrcsDots(unsigned short glyph)
{
    DrcsGlyph &g = drcsGlyphs[glyph];
    const auto &slot = pCcJp->window.drcs[glyph];
    const uint8_t *record = reinterpret_cast<const uint8_t *>(&slot);
    if (g.record.size() != sizeof(slot) || memcmp(g.record.data(), record, sizeof(slot)) != 0) {
        g.record.assign(record, record + sizeof(slot));
        g.dots.clear();
        for (uint8_t c = 0; c < 36; c++)
            for (uint8_t r = 0; r < 36; r++)
                if (slot.data[c][r])
                    g.dots.emplace_back(c, r);
    }
    return g.dots;
}

// One DRCS glyph of the caption page, column by column from its cached
// dots: filled cells of pitch cell / rows in the cell formats (2, 3) of the
// window's ARIB captions, single points (one draw call) otherwise. Rows and
// columns come from broadcast data: a glyph with none, a glyph number above
// 7 or a window outside 0-3 draws nothing.
void MainWindow::psetDrcsJp(short x, short y, unsigned short cell, float, const QColor &colour, const QColor &,
                            unsigned char, unsigned char columns, unsigned char rows, unsigned short glyph,
                            short window, unsigned char)
{
    if (!Drawing() || rows == 0 || columns == 0 || glyph > 7 || window < 0 ||
        window > 3 || !pCcJp)
        return;
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    const int ox = readoutX[window], oy = readoutY[window];
    const int k = sy == 1.0 ? 6 : 3;
    const short format = last_mem->lstPresetData[window].pstPicture.ccFmt_Arib;
    const bool cells = format == 2 || format == 3;
    const int q = cell / rows;
    int lastX = INT32_MIN, lastY = INT32_MIN;
    QPolygon points;
    for (const auto &[c, r] : DrcsDots(glyph)) {
        if (c >= columns || r >= rows)
            continue;
        if (cells) {
            const int x0 = round(sx * (x + c * q)) + ox, y0 = round(sy * ((y - rows) + r * q)) + oy;
            const int x1 = round(sx * (x + (c + 1) * q)) + ox, y1 = round(sy * ((y - rows) + (r + 1) * q)) + oy;
            if (x0 == lastX && y0 + k == lastY)
                continue;
            ReadoutOp op(ReadoutOp::FILL);
            op.rect = QRect(x0, y0 + k, x1 - x0, y1 - y0);
            op.colour = colour;
            op.style = Qt::SolidPattern;
            Draw(std::move(op));
            lastX = x0, lastY = y0 + k;
        } else {
            const int px = round((x + c) * sx) + ox, py = round((y + r) * sy) + oy + k;
            if (px == lastX && py == lastY)
                continue;
            points << QPoint(px, py);
            lastX = px, lastY = py;
        }
    }
    if (!points.isEmpty()) {
        ReadoutOp op(ReadoutOp::POINTS);
        op.colour = colour;
        op.points = std::move(points);
        Draw(std::move(op));
    }
}

// A caption window box of w by h logical units, Qt 3's extents: the
// outline covers exactly W by H pixels.
void MainWindow::MakeWindow(short x, short y, short w, short h, Qt::PenStyle penStyle, int penWidth,
                            const QColor &penColour, const QColor &brushColour, short window)
{
    if (!Drawing() || w <= 0 || h <= 0 || window < 0 || window > 3)
        return;
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    const int X = round(x * sx) + readoutX[window], Y = round(y * sy) + readoutY[window];
    const int W = round(w * sx), H = round(h * sy);
    if (W < 1 || H < 1)
        return;
    ReadoutOp op(ReadoutOp::BOX);
    op.rect = QRect(X, Y, W - 1, H - 1);
    op.colour = penColour;
    op.fill = brushColour;
    op.width = (uint8_t)penWidth;
    op.style = (uint8_t)penStyle;
    Draw(std::move(op));
}

void MainWindow::drawChartLine(short x, short y1, short y2, unsigned short codeLow, unsigned short codeHigh,
                               short split, short window)
{
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    const int X = (int)(x * sx) + originX, E = originY + (int)(split * sy);
    for (int Y = (int)(y1 * sy) + originY, end = (int)(y2 * sy) + originY; Y <= end; Y++)
        pset(X, Y, Y < E ? codeLow : codeHigh, window, 1);
}

// A line in two colours split at a position on x (axis 2) or y (axis 1);
// the scale-layer line `line2` is its one-colour case. The colour of each
// code is resolved once per call.
void MainWindow::devLine(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                         unsigned short codeA, unsigned short codeB, short split, short axis, short window,
                         unsigned char dim)
{
    const Transform t = scale_transform(*this, window);
    const short X1 = t.X(x1), Y1 = t.Y(y1), X2 = t.X(x2), Y2 = t.Y(y2);
    if (mode == 0) {
        line(X1, Y1, X2, Y2, pattern, 0, codeB, window, dim);
        return;
    }
    if (!Drawing())
        return;
    const int E = axis == 2 ? t.X(split) : t.Y(split);
    const QColor colourA = GetColorData(codeA, dim), colourB = GetColorData(codeB, dim);
    plot_line(X1, Y1, X2, Y2, pattern, [&](int x, int y) {
        const bool a = (axis == 2 && x < E) || (axis == 1 && y < E);
        ReadoutOp op(ReadoutOp::POINT, x, y);
        op.colour = a ? colourA : colourB;
        Draw(std::move(op));
    });
}
