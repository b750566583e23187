// The setup forms as the screen shows them: every page a user can reach of
// every form, drawn off screen; the text of each label, check box, tab
// caption and value field stands out from the pixels behind it (a contrast
// ratio of at least 3:1 measured on the drawn picture); the tab row of a
// form fits within it. The pages are kept as goldens, compared pixel for
// pixel with what `c_screen_shot --forms` draws.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <map>
#include <sstream>

#include "composed_shots.h"
#include "form_shots.h"
#include "screen_fixture.h"

namespace {

double Luminance(QRgb c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where a widget draws a text: the box of `text` in `font`, aligned in `area`.
QRect TextBox(const QWidget *w, const QFont &font, const QString &text, Qt::Alignment align, const QRect &area)
{
    const QSize size = QFontMetrics(font).size(Qt::TextShowMnemonic, text);
    return QStyle::alignedRect(w->layoutDirection(), align, size, area) & area;
}

struct Text {
    std::string name, text;
    QRect box;  // in the container
};

// The texts of the page on show: labels, check boxes, value fields and tab
// captions that are visible and not empty.
std::vector<Text> ShownTexts(QWidget *container)
{
    std::vector<Text> out;
    auto add = [&](const QWidget *w, const QString &text, const QRect &box) {
        if (text.trimmed().isEmpty() || box.isEmpty())
            return;
        // A text under a widget that lies above it is not shown.
        const QRect at(w->mapTo(container, box.topLeft()), box.size());
        const QWidget *top = container->childAt(at.center());
        if (top == w || w->isAncestorOf(top))
            out.push_back({w->objectName().toStdString(), text.toStdString(), at});
    };
    for (QWidget *w : container->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (Qt::mightBeRichText(l->text())) {
                QTextDocument d;
                d.setHtml(l->text());
                add(l, d.toPlainText(), l->contentsRect());
            } else {
                add(l, l->text(), TextBox(l, l->font(), l->text(), l->alignment(), l->contentsRect()));
            }
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            QStyleOptionButton o;
            o.initFrom(c);
            const QRect area = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
            add(c, c->text(), TextBox(c, c->font(), c->text(), Qt::AlignLeft | Qt::AlignVCenter, area));
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            QStyleOptionFrame o;
            o.initFrom(e);
            const QRect area = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).adjusted(2, 1, -2, -1);
            add(e, e->text(), TextBox(e, e->font(), e->text(), e->alignment(), area));
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); i++)
                add(t, t->tabText(i), TextBox(t, t->font(), t->tabText(i), Qt::AlignCenter, t->tabRect(i)));
        }
    }
    return out;
}

// How the text in `box` stands out: the pixels behind it are the box's
// commonest colour; its own, those that differ from it. Empty when at least
// a quarter of the text's pixels reach 3:1, else what was measured.
std::string Legible(const QImage &img, const QRect &box)
{
    std::map<QRgb, int> count;
    const QRect r = box & img.rect();
    for (int y = r.top(); y <= r.bottom(); y++)
        for (int x = r.left(); x <= r.right(); x++)
            count[img.pixel(x, y)]++;
    QRgb back = 0;
    int most = -1;
    for (const auto &[c, n] : count)
        if (n > most)
            back = c, most = n;
    int ink = 0, strong = 0;
    double best = 1;
    for (const auto &[c, n] : count) {
        if (c == back)
            continue;
        const double k = Contrast(c, back);
        ink += n;
        strong += k >= 3 ? n : 0;
        best = std::max(best, k);
    }
    if (ink > 0 && strong * 4 >= ink)
        return {};
    std::ostringstream s;
    s << "background " << QColor(back).name().toStdString() << ", " << ink << " text pixels, " << strong
      << " of them at 3:1, best " << best << ":1";
    return s.str();
}

class FormLook : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        make_window();
    }
};

// Each form opens, and each of its pages draws every text legibly.
TEST_F(FormLook, EveryTextOfEveryPageStandsOut)
{
    for (int i = 0; i < FORM_SHOT_COUNT; i++) {
        const FormShot &shot = FORM_SHOTS[i];
        const int pages = OpenFormShot(*window, shot);
        ASSERT_GT(pages, 0) << shot.name;
        for (int page = 0; page < pages; page++) {
            const QString name = ShowFormPage(*window, shot, page);
            const QImage img = ShownFrames(*window);
            for (const Text &t : ShownTexts(window->tabBase)) {
                const std::string where = name.toStdString() + ": " + t.name + " \"" + t.text + "\" at (" +
                                          std::to_string(t.box.x()) + ", " + std::to_string(t.box.y()) + ")";
                EXPECT_EQ(Legible(img, t.box), "") << where;
            }
        }
    }
}

// The name entry and the on-screen keyboard: no text's drawn box lies over
// another's (the title, the help text and the cells).
TEST_F(FormLook, NameEntryTextsStandApart)
{
    for (int i = 0; i < FORM_SHOT_COUNT; i++) {
        const FormShot &shot = FORM_SHOTS[i];
        if (std::string(shot.name) != "11_name_entry" && std::string(shot.name) != "21_keyboard")
            continue;
        ASSERT_GT(OpenFormShot(*window, shot), 0) << shot.name;
        ShowFormPage(*window, shot, 0);
        const std::vector<Text> texts = ShownTexts(window->tabBase);
        EXPECT_GE(texts.size(), 2u) << shot.name;  // the title and the help text at least
        for (size_t a = 0; a < texts.size(); a++)
            for (size_t b = a + 1; b < texts.size(); b++)
                EXPECT_FALSE(texts[a].box.intersects(texts[b].box))
                    << shot.name << ": " << texts[a].name << " over " << texts[b].name;
    }
}

// A form's tab row fits within the form: no scroll buttons, each caption
// whole within its tab.
TEST_F(FormLook, TabRowsFitTheirForms)
{
    for (int i = 0; i < FORM_SHOT_COUNT; i++) {
        const FormShot &shot = FORM_SHOTS[i];
        ASSERT_GT(OpenFormShot(*window, shot), 0) << shot.name;
        ShowFormPage(*window, shot, 0);
        for (const QTabBar *bar : window->tabBase->findChildren<QTabBar *>()) {
            if (!bar->isVisible())
                continue;
            const QWidget *pages = bar->parentWidget();
            for (const QToolButton *b : bar->findChildren<QToolButton *>())
                EXPECT_FALSE(b->isVisible()) << shot.name << ": scroll button";
            const QFontMetrics fm(bar->font());
            for (int t = 0; t < bar->count(); t++) {
                const QRect r(bar->mapTo(pages, bar->tabRect(t).topLeft()), bar->tabRect(t).size());
                EXPECT_TRUE(pages->rect().contains(r)) << shot.name << ": tab " << bar->tabText(t).toStdString();
                EXPECT_LE(fm.horizontalAdvance(bar->tabText(t)), r.width())
                    << shot.name << ": tab " << bar->tabText(t).toStdString();
            }
        }
    }
}

} // namespace
