// The pure colours the pixel tests look for, as QImage::pixel() gives them.
#pragma once

#include <QColor>

inline constexpr QRgb BLACK = qRgb(0, 0, 0), RED = qRgb(255, 0, 0), WHITE = qRgb(255, 255, 255);
