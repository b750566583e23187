/*
 * Builds a form's widgets from constant tables and then sets their captions and focus order.
 * Build() makes one widget per row and returns them in row order, and that vector is the key to
 * everything else: captions and focus chains name a widget by its row number. It must therefore
 * run first, and its result must be passed on with the same table's data. Casts follow the row's
 * kind or the look's settings without a check at run time, so a table has to give each widget only
 * settings that its class has.
 */
#include "form_table.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace form_table {
namespace {

// Splits 0xRRGGBB into its bytes: 0x336699 becomes 51, 102, 153.
QColor Rgb(unsigned rgb)
{
    return QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

void SetLook(QWidget *w, Kind kind, const Look &l, const Table &t)
{
    if (l.palette >= 0) {
        QPalette p = w->palette();
        // The list holds the colours of all palettes, so it is filtered by index. If a role is
        // listed twice for the same group, the later entry wins.
        for (std::size_t i = 0; i < t.colourCount; ++i) {
            const PaletteColour &c = t.colours[i];
            if (c.palette != l.palette)
                continue;
            if (c.group < 0)
                p.setColor(QPalette::ColorRole(c.role), Rgb(c.rgb));
            else
                p.setColor(QPalette::ColorGroup(c.group), QPalette::ColorRole(c.role), Rgb(c.rgb));
        }
        w->setPalette(p);
    }
    if (l.flags & FONT) {
        QFont f = w->font();
        if (l.family)
            f.setFamily(l.family);
        if (l.flags & BOLD)
            f.setWeight(QFont::Bold);
        if (l.pt)
            f.setPointSize(l.pt);
        w->setFont(f);
    }
    // Has to follow the named palette: it starts from the widget's current palette and changes
    // single roles, whereas the reverse order could overwrite them.
    if (l.fgRole >= 0 || l.bgRole >= 0) {
        QPalette p = w->palette();
        if (l.fgRole >= 0)
            p.setColor(QPalette::ColorRole(l.fgRole), Rgb(l.fg));
        if (l.bgRole >= 0)
            p.setColor(QPalette::ColorRole(l.bgRole), Rgb(l.bg));
        w->setPalette(p);
        if (l.bgRole >= 0)
            w->setAutoFillBackground(true);
    }
    if (l.align) {
        const Qt::Alignment a(l.align);
        if (kind == LABEL)
            static_cast<QLabel *>(w)->setAlignment(a);
        else if (kind == EDIT)
            static_cast<QLineEdit *>(w)->setAlignment(a);
        else
            static_cast<QGroupBox *>(w)->setAlignment(l.align);
    }
    if (l.flags & READ_ONLY)
        static_cast<QLineEdit *>(w)->setReadOnly(true);
    if (l.focus >= 0) {
        w->setFocusPolicy(Qt::FocusPolicy(l.focus));
        // Takes effect only in a look that also sets a focus policy.
        if (l.flags & TAB_BAR_NO_FOCUS)
            static_cast<QTabWidget *>(w)->tabBar()->setFocusPolicy(Qt::NoFocus);
    }
    if (l.flags & FLAT) {
        if (kind == PUSH)
            static_cast<QPushButton *>(w)->setFlat(true);
        else
            static_cast<QGroupBox *>(w)->setFlat(true);
    }
    if (l.shape >= 0) {
        static_cast<QFrame *>(w)->setFrameShape(QFrame::Shape(l.shape));
        static_cast<QFrame *>(w)->setFrameShadow(QFrame::Shadow(l.shadow));
    }
    if (l.flags & DISABLED)
        w->setEnabled(false);
    if (l.flags & HIDDEN)
        w->hide();
}

} // namespace

std::vector<QWidget *> Build(QWidget *form, const Table &t)
{
    std::vector<QWidget *> made;
    made.reserve(t.rowCount);
    const Row *page = nullptr;
    // A page joins its tab widget only when the next page begins or the rows end, so its contents
    // are made first. page - t.rows is the page's own row number.
    auto addPage = [&] {
        if (page)
            static_cast<QTabWidget *>(made[page->parent])->addTab(made[page - t.rows], QString());
    };
    for (std::size_t i = 0; i < t.rowCount; ++i) {
        const Row &r = t.rows[i];
        if (r.kind == PAGE) {
            addPage();
            page = &r;
        }
        // The parent is looked up among the widgets made so far, so a parent's row must come
        // before its children's.
        QWidget *w = t.makers[r.make](r.parent < 0 ? form : made[r.parent]);
        w->setObjectName(r.name);
        if (r.kind != PAGE)
            w->setGeometry(QRect(r.x, r.y, r.w, r.h));
        if (r.look >= 0)
            SetLook(w, r.kind, t.looks[r.look], t);
        made.push_back(w);
    }
    // The last page has no following page row to add it.
    addPage();
    return made;
}

void SetCaptions(const char *context, const std::vector<QWidget *> &made, const Row *rows, const Caption *captions,
                 std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Caption &c = captions[i];
        const QString text = c.text ? QCoreApplication::translate(context, c.text) : QString();
        QWidget *w = made[c.row];
        switch (rows[c.row].kind) {
        case PAGE: {
            auto *tabs = static_cast<QTabWidget *>(made[rows[c.row].parent]);
            // The tab is found through its page widget, so this works only after Build() has added
            // the page.
            tabs->setTabText(tabs->indexOf(w), text);
            break;
        }
        case GROUP:
            static_cast<QGroupBox *>(w)->setTitle(text);
            break;
        case LABEL:
            static_cast<QLabel *>(w)->setText(text);
            break;
        case EDIT:
            static_cast<QLineEdit *>(w)->setText(text);
            break;
        default:  // CHECK, PUSH
            static_cast<QAbstractButton *>(w)->setText(text);
            break;
        }
    }
}

void ChainFocus(const std::vector<QWidget *> &made, const short *chain, std::size_t chainCount,
                const short *unfocused, std::size_t unfocusedCount)
{
    // Focus is granted just for the linking and withdrawn at the end, so these widgets have a
    // place in the chain but take no focus.
    for (std::size_t i = 0; i < unfocusedCount; ++i)
        made[unfocused[i]]->setFocusPolicy(Qt::TabFocus);
    // Links neighbours in pairs: rows 3, 5, 8 give 3 to 5 and 5 to 8. A chain of one or none links
    // nothing.
    for (std::size_t i = 1; i < chainCount; ++i)
        QWidget::setTabOrder(made[chain[i - 1]], made[chain[i]]);
    for (std::size_t i = 0; i < unfocusedCount; ++i)
        made[unfocused[i]]->setFocusPolicy(Qt::NoFocus);
}

} // namespace form_table
