// cie_chart OUT.jpg: draws the CIE 1931 chromaticity diagram that the CIE
// backgrounds are cut from, from the CIE 1931 2-degree colour-matching
// functions: 1024 x 766 pixels, black, the diagram within x 256..815 and
// y 128..765 (x 0..0.8 and y 0..0.9 at 699 pixels per unit), the spectral
// locus filled with its colours at full brightness, a grey grid every 0.1.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cie1931.h"

namespace {

const int WIDTH = 1024, HEIGHT = 766;
const double ORIGIN_X = 256, ORIGIN_Y = 765, SCALE = 699;  // pixels per unit of x and y

QPointF to_pixel(double x, double y) { return {ORIGIN_X + SCALE * x, ORIGIN_Y - SCALE * y}; }

// sRGB gamma of a linear component 0..1.
double gamma_srgb(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// The colour of chromaticity (x, y) at the brightest sRGB level: out-of-gamut
// components clipped at 0, the largest component 1.
QRgb chromaticity_colour(double x, double y)
{
    const double X = x / y, Y = 1, Z = (1 - x - y) / y;
    double rgb[3] = {3.2406 * X - 1.5372 * Y - 0.4986 * Z, -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
                     0.0557 * X - 0.2040 * Y + 1.0570 * Z};
    double top = 0;
    for (double &c : rgb) {
        c = std::max(c, 0.0);
        top = std::max(top, c);
    }
    int out[3];
    for (int i = 0; i < 3; i++)
        out[i] = (int)std::lround(255 * gamma_srgb(top > 0 ? rgb[i] / top : 0));
    return qRgb(out[0], out[1], out[2]);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        fprintf(stderr, "usage: cie_chart OUT.jpg\n");
        return 2;
    }
    QPolygonF locus;
    for (const auto &c : CIE1931_CMF) {
        const double sum = c[0] + c[1] + c[2];
        locus << to_pixel(c[0] / sum, c[1] / sum);
    }
    QPainterPath inside;
    inside.addPolygon(locus);
    inside.closeSubpath();

    QImage img(WIDTH, HEIGHT, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int py = 128; py < HEIGHT; py++)
        for (int px = 256; px < 816; px++)
            if (inside.contains(QPointF(px + 0.5, py + 0.5)))
                img.setPixel(px, py, chromaticity_colour((px + 0.5 - ORIGIN_X) / SCALE, (ORIGIN_Y - py - 0.5) / SCALE));

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    for (int k = 0; k <= 8; k++)
        p.drawLine(to_pixel(k / 10.0, 0), to_pixel(k / 10.0, 0.9));
    for (int k = 0; k <= 9; k++)
        p.drawLine(to_pixel(0, k / 10.0), to_pixel(0.8, k / 10.0));
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.drawPath(inside);
    p.end();

    if (!img.save(argv[1], "JPEG", 95)) {
        fprintf(stderr, "cie_chart: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
