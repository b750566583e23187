// The off-screen painter: every call paints on the pixmap by itself; the
// widget shows the pixmap whenever it paints, and `exec` asks it to.

#include "tpaint.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <iostream>

namespace {

// Paints the painter's pixmap over its widget at each paint of the widget.
class PixmapShower : public QObject {
public:
    explicit PixmapShower(const QPixmap *p) : pixmap(p) {}

protected:
    // Returning true on a paint event ends it here, so the widget's own paintEvent does not run;
    // other events pass through untouched.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        QPainter p(static_cast<QWidget *>(o));
        p.drawPixmap(0, 0, *pixmap);
        return true;
    }

private:
    const QPixmap *pixmap;
};

struct Stroke {
    Qt::PenStyle pen, filledPen;
    Qt::BrushStyle fill;
};
// Indexed by line type. Only the solid type keeps an outline around a filled box; the two
// patterned fills go without a pen.
const Stroke STROKES[] = {
    {Qt::SolidLine, Qt::SolidLine, Qt::SolidPattern},
    {Qt::DashLine, Qt::NoPen, Qt::Dense4Pattern},
    {Qt::DotLine, Qt::NoPen, Qt::Dense6Pattern},
};

QFont sized(QFont f, const QString &family, TPaint::T_FONTSIZE size, TPaint::T_FONTSTYLE style)
{
    f.setFamily(family);
    f.setPixelSize(TPaint::getFontPixelSize(size));
    f.setWeight(style == 1 ? QFont::Bold : QFont::Normal);
    return f;
}

} // namespace

TPaint::TPaint() = default;

TPaint::TPaint(QWidget *w) { init(w); }

TPaint::~TPaint()
{
    if (widget && shower)
        widget->removeEventFilter(shower.get());
}

void TPaint::error(const char *operation, const char *message) const
{
    std::cerr << "TPaint::" << operation << " Error." << message << std::endl;
}

bool TPaint::bound(const char *operation) const
{
    if (widget && pixmap)
        return true;
    error(operation, "obj = 0.");
    return false;
}

void TPaint::init(QWidget *w, bool ownPaint)
{
    widget = w;
    if (!w) {
        error("init", "obj = 0.");
        return;
    }
    width = w->width();
    height = w->height();
    background = w->palette().color(w->backgroundRole());
    pixmap.reset(new QPixmap(width, height));
    // With ownPaint no filter is installed, so showing the pixmap is left to the widget's own
    // painting.
    shower.reset(ownPaint ? nullptr : new PixmapShower(pixmap.get()));
    if (shower)
        w->installEventFilter(shower.get());
    // A new QPixmap has undefined content, so it is filled before anything can show it; the
    // background colour and pixmap must be set by now.
    clear();
    setFontFamily("Monospace");
}

void TPaint::clear()
{
    if (bound("clear"))
        pixmap->fill(background);
}

void TPaint::line(int x1, int y1, int x2, int y2, T_LINETYPE type, T_SHAPE shape, QColor colour)
{
    // Types other than 0 and 1 fall to the dotted entry, which keeps the index inside the table.
    const Stroke &s = STROKES[type == 0 || type == 1 ? type : 2];
    if (!bound("line"))
        return;
    const int w = x2 - x1, h = y2 - y1;
    QPainter p(pixmap.get());
    p.setPen(QPen(colour, 1, shape == 2 ? s.filledPen : s.pen));
    // A box needs extent both ways: (10,10) to (50,10) gives h = 0 and is drawn as a line. From
    // (10,10) to (50,30), w = 40 and h = 20, and the one-pixel outline reaches both corners.
    if (w != 0 && h != 0 && (shape == 1 || shape == 2)) {
        p.setBrush(shape == 2 ? QBrush(colour, s.fill) : QBrush(Qt::NoBrush));
        p.drawRect(x1, y1, w, h);
    } else {
        p.drawLine(x1, y1, x2, y2);
    }
}

void TPaint::text(int x, int y, T_FONTSIZE size, T_FONTSTYLE style, QColor colour, const char *text)
{
    if (!bound("text"))
        return;
    QPainter p(pixmap.get());
    p.setPen(QPen(colour, 1, Qt::SolidLine));
    p.setFont(sized(widget->font(), fontFamily, size, style));
    // The y given is the text's baseline, not its top, and each byte is taken as one Latin-1
    // character.
    p.drawText(x, y, QString::fromLatin1(text));
}

QSize TPaint::getFontSizeHint(T_FONTSIZE size, T_FONTSTYLE style) const
{
    // Measures with the application font, not the widget's, so no widget has to be bound. The
    // height is the ascent alone, without descenders.
    const QFontMetrics m(sized(QGuiApplication::font(), fontFamily, size, style));
    return QSize(m.horizontalAdvance(' '), m.ascent());
}

int TPaint::getFontPixelSize(T_FONTSIZE size)
{
    static const int PIXELS[] = {14, 18, 27};
    return size >= 0 && size <= 2 ? PIXELS[size] : 16;
}

void TPaint::exec()
{
    // repaint() paints at once instead of queueing as update() would, so the drawing is visible on
    // return if the widget is.
    if (bound("exec"))
        widget->repaint();
}
