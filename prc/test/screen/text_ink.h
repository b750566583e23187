// The texts of a window's scale and readout layers as drawn pixels: each
// text drawn alone, also where it would pass the layer's edge, and what is
// wrong with them: one text reaching into another, or a pixel outside the
// layer.
#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win_main.h"

struct TextInk {
    std::string text;
    unsigned char layer;
    QPoint at;
    std::vector<QPoint> ink;  // in layer coordinates, brighter than half when drawn white on black
};

// The pixels of `op` drawn alone in white on black within `area`, brighter than half.
inline std::vector<QPoint> drawn_alone(const MainWindow::ReadoutOp &op, const QRect &area)
{
    QImage img(area.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.translate(-area.topLeft());
        MainWindow::ReadoutOp white = op;
        white.colour = white.fill = Qt::white;
        white.Play(p);
    }
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (qGray(img.pixel(x, y)) > 128)
                out.push_back(area.topLeft() + QPoint(x, y));
    return out;
}

// A text's pixels, also those past any edge.
inline std::vector<QPoint> text_ink(const MainWindow::ReadoutOp &op)
{
    const QFontMetricsF fm(*op.font);
    return drawn_alone(op, fm.boundingRect(op.text).toAlignedRect().translated(op.x1, op.y1).adjusted(-8, -8, 8, 8));
}

// The texts that `draw(layer)` draws on window `w`'s scale (0) and readout
// (1) layers.
inline std::vector<TextInk> drawn_texts(MainWindow &m, short w, const std::function<void(unsigned char)> &draw)
{
    std::vector<TextInk> out;
    for (unsigned char layer : {0, 1}) {
        m.recordedLayer = m.GetLayer(w, layer);
        m.recordedReadouts.clear();
        draw(layer);
        for (const MainWindow::ReadoutOp &op : m.recordedReadouts) {
            if (op.kind != MainWindow::ReadoutOp::TEXT || op.text.trimmed().isEmpty())
                continue;
            const TextInk t{op.text.toStdString(), layer, QPoint(op.x1, op.y1), text_ink(op)};
            // A text drawn again on its own pixels is one text.
            const bool again = std::any_of(out.begin(), out.end(), [&](const TextInk &o) {
                return o.layer == t.layer && o.at == t.at && o.text == t.text;
            });
            if (!again)
                out.push_back(t);
        }
    }
    m.recordedLayer = nullptr;
    m.recordedReadouts.clear();
    return out;
}

// The texts of window `w`'s page as a refresh draws them: its scale, then
// its readouts.
inline std::vector<TextInk> page_texts(MainWindow &m, short w)
{
    m.SetGeometryFrameSize();
    return drawn_texts(m, w, [&](unsigned char layer) {
        if (layer == 0)
            m.disp_scale(w, -1);
        else
            m.WriteParam(w);
    });
}

// The rectangle a text's pixels fill.
inline QRect ink_box(const TextInk &t)
{
    QRect box;
    for (const QPoint &p : t.ink)
        box |= QRect(p, QSize(1, 1));
    return box;
}

// Each text with a pixel outside `layer`, and each pair of texts whose
// pixels reach into each other's rectangle (their rows and columns
// interleave: one is drawn over the other).
inline std::vector<std::string> ink_faults(const std::vector<TextInk> &texts, const QSize &layer)
{
    auto where = [](const TextInk &t) {
        return "\"" + t.text + "\" at (" + std::to_string(t.at.x()) + ", " + std::to_string(t.at.y()) + ")";
    };
    std::vector<std::string> faults;
    for (size_t i = 0; i < texts.size(); i++) {
        const TextInk &t = texts[i];
        for (const QPoint &p : t.ink)
            if (!QRect(QPoint(0, 0), layer).contains(p)) {
                faults.push_back(where(t) + " leaves the window at (" + std::to_string(p.x()) + ", " +
                                 std::to_string(p.y()) + ")");
                break;
            }
        for (size_t j = i + 1; j < texts.size(); j++)
            if (ink_box(t).intersects(ink_box(texts[j])))
                faults.push_back(where(t) + " on " + where(texts[j]));
    }
    return faults;
}
