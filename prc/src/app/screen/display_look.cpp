#include "display_look.h"

#include <QApplication>
#include <QByteArray>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QtGlobal>

void PinDisplayMetrics()
{
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

namespace {

// The outline of the tabs and their pane: grey on the dark background, the
// shown tab's in the text colour.
const QColor TAB_LINE(128, 128, 128);
// Room beside a tab's caption, and the captions' pixel size: the SDI unit
// form's twelve tabs in the form's width.
const int TAB_SPACE = 10, TAB_PIXELS = 10;

class DisplayStyle : public QProxyStyle {
public:
    DisplayStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    void drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e != PE_FrameTabWidget) {
            QProxyStyle::drawPrimitive(e, o, p, w);
            return;
        }
        p->save();
        p->setPen(TAB_LINE);
        p->drawRect(o->rect.adjusted(0, 0, -1, -1));
        p->restore();
    }

    void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        if (e != CE_TabBarTabShape) {
            QProxyStyle::drawControl(e, o, p, w);
            return;
        }
        // A tab on top: three sides, open towards its page.
        const bool shown = o->state & State_Selected;
        const QRect r = shown ? o->rect : o->rect.adjusted(0, 2, 0, 0);
        p->save();
        p->fillRect(r, o->palette.color(QPalette::Window));
        p->setPen(shown ? o->palette.color(QPalette::WindowText) : TAB_LINE);
        p->drawLine(r.bottomLeft(), r.topLeft());
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topRight(), r.bottomRight());
        p->restore();
    }

    void polish(QWidget *w) override
    {
        QProxyStyle::polish(w);
        if (qobject_cast<QTabBar *>(w)) {
            QFont f = w->font();
            f.setPixelSize(TAB_PIXELS);
            w->setFont(f);
        }
    }
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric m, const QStyleOption *o, const QWidget *w) const override
    {
        return m == PM_TabBarTabHSpace ? TAB_SPACE : QProxyStyle::pixelMetric(m, o, w);
    }
};

} // namespace

void UseDisplayStyle() { QApplication::setStyle(new DisplayStyle); }
