#pragma once
// An off-screen painter bound to one widget: lines, rectangles and texts are
// drawn into a pixmap of the widget's size, and `exec` shows the finished
// picture on the widget in one step (the widget's paint draws the pixmap).

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

class QObject;
class QWidget;

class TPaint {
public:
    typedef int T_LINETYPE;   // 0 solid, 1 dashed, 2 (and any other) dotted
    typedef int T_SHAPE;      // 0 line, 1 rectangle outline, 2 filled rectangle
    typedef int T_FONTSIZE;   // 0 14 px, 1 18 px, 2 27 px, other 16 px
    typedef int T_FONTSTYLE;  // 1 bold, other normal

    TPaint();
    explicit TPaint(QWidget *widget);
    ~TPaint();
    TPaint(const TPaint &) = delete;
    TPaint &operator=(const TPaint &) = delete;

    // Binds the painter to the widget at its present size; with `ownPaint`
    // the widget draws `picture()` in its own paint event, otherwise the
    // painter draws it there.
    void init(QWidget *widget, bool ownPaint = false);
    void clear();
    void line(int x1, int y1, int x2, int y2, T_LINETYPE type, T_SHAPE shape, QColor colour);
    void text(int x, int y, T_FONTSIZE size, T_FONTSTYLE style, QColor colour, const char *text);
    void setFontFamily(QString family) { fontFamily = family; }
    // One character cell of the font: the advance of a space, the ascent.
    QSize getFontSizeHint(T_FONTSIZE size, T_FONTSTYLE style) const;
    static int getFontPixelSize(T_FONTSIZE size);
    void exec();
    void error(const char *operation, const char *message) const;

    // The picture drawn so far; null while unbound.
    const QPixmap *picture() const { return pixmap.get(); }

private:
    bool bound(const char *operation) const;

    QWidget *widget = nullptr;
    std::unique_ptr<QPixmap> pixmap;
    int width = -1, height = -1;
    QColor background;
    QString fontFamily;
    std::unique_ptr<QObject> shower;  // draws the pixmap when the widget paints
};
