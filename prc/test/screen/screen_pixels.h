// Checks on a picture of the screen: the soft-key row as the panels draw
// it, each filled with exactly its colour inside a lighter top-left and a
// darker bottom-right edge.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

inline ::testing::AssertionResult pixel_is(const QImage &img, int x, int y, QColor want)
{
    const QColor got = img.pixelColor(x, y);
    if (got.rgb() == want.rgb())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.name().toStdString()
                                         << ", wanted " << want.name().toStdString();
}

// The seven panels of the main row at x = 1 + 146 k .. 146 + 146 k,
// y = 680 .. 766, on the form's background; `above` is the colour of the
// row just above them (the form's, or the bottom edge of the window frames).
inline void expect_soft_key_row(const QImage &img, const QColor &inside, const QColor &above = QColor(32, 32, 32))
{
    const QColor form(32, 32, 32);
    for (int k = 0; k < 7; k++) {
        const int left = 1 + 146 * k, right = left + 145, top = 680, bottom = 766;
        const int mx = left + 20, my = top + 12;  // clear of the caption in the middle
        EXPECT_TRUE(pixel_is(img, mx, my, inside)) << "key " << k;
        EXPECT_TRUE(pixel_is(img, right - 20, bottom - 12, inside)) << "key " << k;
        EXPECT_NE(img.pixel(left, my), img.pixel(mx, my)) << "left edge of key " << k;
        EXPECT_NE(img.pixel(right, my), img.pixel(mx, my)) << "right edge of key " << k;
        EXPECT_NE(img.pixel(mx, top), img.pixel(mx, my)) << "top edge of key " << k;
        EXPECT_NE(img.pixel(mx, bottom), img.pixel(mx, my)) << "bottom edge of key " << k;
        EXPECT_TRUE(pixel_is(img, mx, top - 1, above)) << "above key " << k;
    }
    EXPECT_TRUE(pixel_is(img, 0, 700, form)) << "left of the row";
    EXPECT_TRUE(pixel_is(img, 30, 767, form)) << "below the row";
}

// Calls fn(x, y) for each pixel of `a` in which `b` differs as QImage::pixel
// reads them.  RGB32 pictures of one size (the screen's) are read row by
// row, an equal row at once: pixel() gives their pixels with the top byte
// 0xff, whatever that byte holds.
template <class F>
void for_each_differing_pixel(const QImage &a, const QImage &b, F &&fn)
{
    const bool rows = a.size() == b.size() && a.format() == QImage::Format_RGB32 &&
                      b.format() == QImage::Format_RGB32;
    const size_t row_bytes = (size_t)a.width() * sizeof(QRgb);
    for (int y = 0; y < a.height(); y++) {
        if (!rows) {
            for (int x = 0; x < a.width(); x++)
                if (a.pixel(x, y) != b.pixel(x, y))
                    fn(x, y);
            continue;
        }
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        if (memcmp(p, q, row_bytes) != 0)
            for (int x = 0; x < a.width(); x++)
                if ((p[x] ^ q[x]) & 0x00ffffff)
                    fn(x, y);
    }
}

// Whether the rectangle holds text: pixels much brighter than the form.
inline bool has_text(const QImage &img, int x, int y, int w, int h)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (qGray(img.pixel(i, j)) > 160)
                return true;
    return false;
}

// Texts as the drawing primitives draw them, each at its baseline start, in
// `font` at `pixels` alone on black; with `cell`, each character in a cell
// of that many pixels, as the text font's default size stands.
inline QImage texts_on_black(QFont font, QSize size, int pixels, QColor colour,
                             const std::vector<std::pair<QPoint, std::string>> &texts, qreal cell = 0)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    font.setPixelSize(pixels);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    if (cell > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing,
                              cell - QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')));
    p.setFont(font);
    p.setPen(colour);
    for (const auto &t : texts)
        p.drawText(t.first, QString::fromLatin1(t.second.c_str()));
    return img;
}
