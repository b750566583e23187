// The CIE diagram backgrounds of the three window sizes, cut out of the
// chromaticity diagram picture once at start-up, so that switching a window
// to the CIE display only copies a ready pixmap.

#include "win_main.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdio>

const char *cieImageFile = "/work/cie1931half.jpg";

namespace {

enum { BG_CIE1931 = 1 };
const int SOURCE_WIDTH = 1024, SOURCE_HEIGHT = 766;

} // namespace

void initImgParam(IMG_PARAM &p) { p = {0, 0, SOURCE_WIDTH, SOURCE_HEIGHT, 0, 0, 1, 1}; }

namespace {

// The diagram's columns 256..815 from row y0 to the picture's last row.
IMG_PARAM diagram_cut(int srcY0, int dstX0, int dstY0, int step)
{
    IMG_PARAM p;
    initImgParam(p);
    p.srcX0 = 256;
    p.srcX1 = 816;
    p.srcY0 = srcY0;
    p.dstX0 = dstX0;
    p.dstY0 = dstY0;
    p.stepX = p.stepY = step;
    return p;
}

} // namespace

void MainWindow::makeBackGroundImg(T_BG_IMG_TYPE type)
{
    if (type == BG_CIE1931) {
        // The picture is read once for the three cuts.
        cieSource = QImage(SOURCE_WIDTH, SOURCE_HEIGHT, QImage::Format_RGB32);
        cieSource.fill(Qt::black);
        if (!cieSource.load(cieImageFile))
            printf("imgFile[cie1931half.jpg] couldn't load\n");
        cieSource = cieSource.convertToFormat(QImage::Format_RGB32);
        makeBackGroundImg_4Multi(type, cieBackground[0]);
        makeBackGroundImg_2Multi(type, cieBackground[1]);
        makeBackGroundImg_single(type, cieBackground[2]);
        cieSource = QImage();
    } else {
        for (QPixmap *p : cieBackground)
            p->fill(Qt::black);
    }
}

void MainWindow::makeBackGroundImg_4Multi(T_BG_IMG_TYPE type, QPixmap *target)
{
    cutAndReduceImage(type, target, diagram_cut(130, 128, 0, 2));
}

void MainWindow::makeBackGroundImg_2Multi(T_BG_IMG_TYPE type, QPixmap *target)
{
    cutAndReduceImage(type, target, diagram_cut(128, 0, 8, 1));
}

void MainWindow::makeBackGroundImg_single(T_BG_IMG_TYPE type, QPixmap *target)
{
    cutAndReduceImage(type, target, diagram_cut(128, 255, 8, 1));
}

// Every cut is black but for the CIE 1931 picture's pixels it takes.
void MainWindow::cutAndReduceImage(T_BG_IMG_TYPE type, QPixmap *target, const IMG_PARAM &p)
{
    target->fill(Qt::black);
    if (type != BG_CIE1931)
        return;
    const QImage &source = cieSource;
    QImage dest(target->size(), QImage::Format_RGB32);
    dest.fill(Qt::black);

    // A picture of another size is read only where it has pixels.
    const int x1 = std::min(p.srcX1, source.width()), y1 = std::min(p.srcY1, source.height());
    for (int sy = p.srcY0, dy = p.dstY0; sy < y1 && dy < dest.height(); sy += p.stepY, dy++) {
        if (sy < 0 || dy < 0)
            continue;
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
        QRgb *out = reinterpret_cast<QRgb *>(dest.scanLine(dy));
        for (int sx = p.srcX0, dx = p.dstX0; sx < x1 && dx < dest.width(); sx += p.stepX, dx++)
            if (sx >= 0 && dx >= 0)
                out[dx] = in[sx];
    }
    target->convertFromImage(dest, Qt::NoFormatConversion);
}
