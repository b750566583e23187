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

namespace {

// x-bar, y-bar, z-bar from 380 to 780 nm in 5 nm steps.
const double CMF[][3] = {
    {0.001368, 0.000039, 0.006450}, {0.002236, 0.000064, 0.010550}, {0.004243, 0.000120, 0.020050},
    {0.007650, 0.000217, 0.036210}, {0.014310, 0.000396, 0.067850}, {0.023190, 0.000640, 0.110200},
    {0.043510, 0.001210, 0.207400}, {0.077630, 0.002180, 0.371300}, {0.134380, 0.004000, 0.645600},
    {0.214770, 0.007300, 1.039050}, {0.283900, 0.011600, 1.385600}, {0.328500, 0.016840, 1.622960},
    {0.348280, 0.023000, 1.747060}, {0.348060, 0.029800, 1.782600}, {0.336200, 0.038000, 1.772110},
    {0.318700, 0.048000, 1.744100}, {0.290800, 0.060000, 1.669200}, {0.251100, 0.073900, 1.528100},
    {0.195360, 0.090980, 1.287640}, {0.142100, 0.112600, 1.041900}, {0.095640, 0.139020, 0.812950},
    {0.057950, 0.169300, 0.616200}, {0.032010, 0.208020, 0.465180}, {0.014700, 0.258600, 0.353300},
    {0.004900, 0.323000, 0.272000}, {0.002400, 0.407300, 0.212300}, {0.009300, 0.503000, 0.158200},
    {0.029100, 0.608200, 0.111700}, {0.063270, 0.710000, 0.078250}, {0.109600, 0.793200, 0.057250},
    {0.165500, 0.862000, 0.042160}, {0.225750, 0.914850, 0.029840}, {0.290400, 0.954000, 0.020300},
    {0.359700, 0.980300, 0.013400}, {0.433450, 0.994950, 0.008750}, {0.512050, 1.000000, 0.005750},
    {0.594500, 0.995000, 0.003900}, {0.678400, 0.978600, 0.002750}, {0.762100, 0.952000, 0.002100},
    {0.842500, 0.915400, 0.001800}, {0.916300, 0.870000, 0.001650}, {0.978600, 0.816300, 0.001400},
    {1.026300, 0.757000, 0.001100}, {1.056700, 0.694900, 0.001000}, {1.062200, 0.631000, 0.000800},
    {1.045600, 0.566800, 0.000600}, {1.002600, 0.503000, 0.000340}, {0.938400, 0.441200, 0.000240},
    {0.854450, 0.381000, 0.000190}, {0.751400, 0.321000, 0.000100}, {0.642400, 0.265000, 0.000050},
    {0.541900, 0.217000, 0.000030}, {0.447900, 0.175000, 0.000020}, {0.360800, 0.138200, 0.000010},
    {0.283500, 0.107000, 0.000000}, {0.218700, 0.081600, 0.000000}, {0.164900, 0.061000, 0.000000},
    {0.121200, 0.044580, 0.000000}, {0.087400, 0.032000, 0.000000}, {0.063600, 0.023200, 0.000000},
    {0.046770, 0.017000, 0.000000}, {0.032900, 0.011920, 0.000000}, {0.022700, 0.008210, 0.000000},
    {0.015840, 0.005723, 0.000000}, {0.011359, 0.004102, 0.000000}, {0.008111, 0.002929, 0.000000},
    {0.005790, 0.002091, 0.000000}, {0.004109, 0.001484, 0.000000}, {0.002899, 0.001047, 0.000000},
    {0.002049, 0.000740, 0.000000}, {0.001440, 0.000520, 0.000000}, {0.001000, 0.000361, 0.000000},
    {0.000690, 0.000249, 0.000000}, {0.000476, 0.000172, 0.000000}, {0.000332, 0.000120, 0.000000},
    {0.000235, 0.000085, 0.000000}, {0.000166, 0.000060, 0.000000}, {0.000117, 0.000042, 0.000000},
    {0.000083, 0.000030, 0.000000}, {0.000059, 0.000021, 0.000000}, {0.000042, 0.000015, 0.000000},
};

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
    for (const auto &c : CMF) {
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
