// The main screen form, built from its widget table.

#include "frm_main.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <functional>

#include "message.h"

namespace {

// Widget groups: the properties every member of a group shares.
enum Group {
    LIST_BOX,            // listBox2 .. listBox7
    LIST_BOX_1,          // listBox1: the list-box group with its own base colour
    SOFT_KEY,            // function_1 .. function_7, function_1_2 .. function_7_2
    USB_MEMORY,          // the USB memory indicator
    INDEX_LABEL,         // function_index_1 .. function_index_7
    MINI_FRAME,          // frame0 .. frame3
    MINI_LABEL,          // statusLabelMini1 .. statusLabelMini4: Qt's default alignment
    MINI_LABEL_CENTRED,  // the mini timecode and signal labels
    MINI_LABEL_PID,      // the mini MPEG PID labels
    STATUS_LABEL,        // status-line labels, centred
    STATUS_LABEL_PLAIN,  // statusLabelDate, statusLabelTime: Qt's default alignment
};

// The soft-key panels and the USB memory indicator are raised panels filled
// with exactly their button colour, enabled or not, as on the instrument's
// screen; Fusion would shade them and wash out the disabled ones.
class PanelStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion style created here, so it needs no delete.
    PanelStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    void drawPrimitive(PrimitiveElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
    {
        // Only the panel of a push button is drawn here; its text and everything else still come
        // from Fusion.
        if (e != PE_PanelButtonCommand) {
            QProxyStyle::drawPrimitive(e, o, p, w);
            return;
        }
        // The button colour is the one SetPaletteBackground stores for a push button, in all
        // colour groups, so a disabled key gets the same fill as an enabled one.
        const QColor c = o->palette.color(QPalette::Button);
        const QRect r = o->rect;
        // Saved and restored so that the pen set here does not carry over into what the style
        // draws next with the same painter.
        p->save();
        p->fillRect(o->rect, c);
        // A factor of 170 makes the edge 1.7 times as bright and 250 below divides by 2.5: a key
        // of grey 32 gets edges of roughly 54 and 13.
        p->setPen(c.lighter(170));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
        // The dark edges are drawn last and so take the two corners they share with the light
        // ones. QRect's right and bottom are the last pixels inside, so all four lines stay within
        // the button.
        p->setPen(c.darker(250));
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->drawLine(r.topRight(), r.bottomRight());
        p->restore();
    }
};

using Maker = std::function<QWidget *(frm_main &, QWidget *parent)>;

// Creates the widget of member `m` with its object name.
template <class T> Maker make(T *frm_main::*m, const char *name)
{
    // The name is captured as a bare pointer, so it must outlive the table; the W macro passes
    // string literals, which do.
    return [m, name](frm_main &f, QWidget *parent) -> QWidget * {
        // The parent given here owns the widget and deletes it; the form's member is only a plain
        // pointer to it.
        T *w = new T(parent);
        // languageChange finds the widget by this name, so it is more than a debugging aid.
        w->setObjectName(name);
        // Stored at once, because later rows may name this member as their parent.
        f.*m = w;
        return w;
    };
}

// One row is all the constructor needs for a widget: how to create it, under which parent, where,
// and with which shared properties.
struct WidgetRow {
    Maker create;
    QFrame *frm_main::*parent;  // null: the form itself
    // Relative to the parent: statusLabelMini4 at 2, 2 inside frame3 at 512, 398 appears at 514,
    // 400 on the form.
    QRect geometry;
    Group group;
};

// Member and object name come from the same token, so they cannot differ; renaming a member means
// renaming its row in CAPTIONS too.
#define W(member) make(&frm_main::member, #member)

// The form's widgets in construction order.
const std::vector<WidgetRow> &widget_table()
{
    // The order of rows matters twice. A frame must come before the labels inside it, since its
    // pointer is read when their rows are reached. Among siblings the later widget lies on top:
    // function_1_2 covers most of function_1, the index labels lie above the keys, and the keys
    // cover the bottom 8 pixels of the list boxes, which end at 688 while the keys begin at 680.
    static const std::vector<WidgetRow> rows = {
        {W(listBox2), nullptr, {150, 600, 130, 88}, LIST_BOX},
        {W(listBox3), nullptr, {300, 600, 130, 88}, LIST_BOX},
        {W(listBox4), nullptr, {450, 600, 130, 88}, LIST_BOX},
        {W(listBox5), nullptr, {600, 600, 130, 88}, LIST_BOX},
        {W(listBox6), nullptr, {740, 600, 130, 88}, LIST_BOX},
        {W(listBox7), nullptr, {880, 600, 130, 88}, LIST_BOX},
        {W(function_2), nullptr, {147, 680, 146, 87}, SOFT_KEY},
        {W(function_3), nullptr, {293, 680, 146, 87}, SOFT_KEY},
        {W(function_4), nullptr, {439, 680, 146, 87}, SOFT_KEY},
        {W(function_5), nullptr, {585, 680, 146, 87}, SOFT_KEY},
        {W(function_6), nullptr, {731, 680, 146, 87}, SOFT_KEY},
        {W(function_6_2), nullptr, {741, 690, 146, 87}, SOFT_KEY},
        {W(function_7), nullptr, {877, 680, 146, 87}, SOFT_KEY},
        {W(function_7_2), nullptr, {887, 690, 146, 87}, SOFT_KEY},
        {W(usbMemory), nullptr, {990, 0, 27, 27}, USB_MEMORY},
        {W(listBox1), nullptr, {0, 558, 136, 130}, LIST_BOX_1},
        {W(function_3_2), nullptr, {303, 690, 146, 87}, SOFT_KEY},
        {W(function_5_2), nullptr, {595, 690, 146, 87}, SOFT_KEY},
        {W(function_4_2), nullptr, {449, 690, 146, 87}, SOFT_KEY},
        {W(function_1), nullptr, {1, 680, 146, 87}, SOFT_KEY},
        {W(function_2_2), nullptr, {157, 690, 146, 87}, SOFT_KEY},
        {W(function_1_2), nullptr, {11, 690, 146, 87}, SOFT_KEY},
        {W(frame3), nullptr, {512, 398, 512, 130}, MINI_FRAME},
        {W(statusLabelMini4), &frm_main::frame3, {2, 2, 323, 13}, MINI_LABEL},
        {W(statusLabelMini4_Timecode), &frm_main::frame3, {325, 2, 105, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelMini4_MpegPid), &frm_main::frame3, {325, 20, 105, 17}, MINI_LABEL_PID},
        {W(statusLabelMini4_Signal), &frm_main::frame3, {430, 2, 78, 13}, MINI_LABEL_CENTRED},
        {W(function_index_1), nullptr, {30, 700, 40, 22}, INDEX_LABEL},
        {W(function_index_2), nullptr, {160, 700, 40, 22}, INDEX_LABEL},
        {W(function_index_3), nullptr, {310, 700, 40, 22}, INDEX_LABEL},
        {W(function_index_4), nullptr, {460, 700, 40, 22}, INDEX_LABEL},
        {W(function_index_5), nullptr, {600, 700, 40, 22}, INDEX_LABEL},
        {W(function_index_6), nullptr, {750, 700, 40, 22}, INDEX_LABEL},
        {W(function_index_7), nullptr, {900, 700, 40, 22}, INDEX_LABEL},
        {W(frame2), nullptr, {0, 398, 512, 130}, MINI_FRAME},
        {W(statusLabelMini3), &frm_main::frame2, {2, 2, 323, 13}, MINI_LABEL},
        {W(statusLabelMini3_MpegPid), &frm_main::frame2, {325, 20, 105, 17}, MINI_LABEL_PID},
        {W(statusLabelMini3_Timecode), &frm_main::frame2, {325, 2, 105, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelMini3_Signal), &frm_main::frame2, {430, 2, 78, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelTime), nullptr, {640, 0, 160, 27}, STATUS_LABEL_PLAIN},
        {W(statusLabelMpegPid), nullptr, {760, 0, 160, 27}, STATUS_LABEL},
        {W(statusLabelSignal), nullptr, {820, 0, 160, 27}, STATUS_LABEL},
        {W(frame1), nullptr, {512, 28, 512, 370}, MINI_FRAME},
        {W(statusLabelMini2), &frm_main::frame1, {2, 2, 323, 13}, MINI_LABEL},
        {W(statusLabelMini2_Timecode), &frm_main::frame1, {325, 2, 105, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelMini2_MpegPid), &frm_main::frame1, {325, 20, 105, 17}, MINI_LABEL_PID},
        {W(statusLabelMini2_Signal), &frm_main::frame1, {430, 2, 78, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelDate), nullptr, {450, 0, 160, 27}, STATUS_LABEL_PLAIN},
        {W(statusLabelInput), nullptr, {335, 0, 115, 27}, STATUS_LABEL},
        {W(statusLabelMatrix), nullptr, {140, 0, 195, 27}, STATUS_LABEL},
        {W(frame0), nullptr, {0, 28, 512, 370}, MINI_FRAME},
        {W(statusLabelMini1), &frm_main::frame0, {2, 2, 323, 13}, MINI_LABEL},
        {W(statusLabelMini1_MpegPid), &frm_main::frame0, {325, 20, 105, 17}, MINI_LABEL_PID},
        {W(statusLabelMini1_Timecode), &frm_main::frame0, {325, 2, 105, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelMini1_Signal), &frm_main::frame0, {430, 2, 78, 13}, MINI_LABEL_CENTRED},
        {W(statusLabelFormat), nullptr, {0, 0, 140, 27}, STATUS_LABEL},
    };
    return rows;
}

#undef W

// Defined ahead of the palette tables, which copy these colours when they are initialised.
const QColor RGB_BLACK(0, 0, 0), RGB_WHITE(255, 255, 255);

// The fonts are the program's own, never the desktop's: the form's texts in
// DejaVu Sans, the mini status lines in DejaVu Sans Mono ("Monospace" 9
// point at 96 dpi), so the screen is the same pixels on every display.
const char *const FORM_FAMILY = "DejaVu Sans", *const MINI_LABEL_FAMILY = "DejaVu Sans Mono";
// 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels.
const int FORM_PIXELS = 12, MINI_LABEL_PIXELS = 12;

// One colour role in the three colour groups (Qt 3's Foreground is
// WindowText, Background is Window).
struct PaletteRow {
    QPalette::ColorRole role;
    QColor active, inactive, disabled;
};

// The Base row is only a starting value: set_list_box replaces it with the colour of the group.
const PaletteRow LIST_BOX_PALETTE[] = {
    {QPalette::WindowText, RGB_BLACK, RGB_BLACK, QColor(128, 128, 128)},
    {QPalette::Button, QColor(100, 100, 100), QColor(100, 100, 100), QColor(100, 100, 100)},
    {QPalette::Light, QColor(150, 150, 150), QColor(150, 150, 150), QColor(150, 150, 150)},
    {QPalette::Midlight, QColor(125, 125, 125), QColor(115, 115, 115), QColor(115, 115, 115)},
    {QPalette::Dark, QColor(50, 50, 50), QColor(50, 50, 50), QColor(50, 50, 50)},
    {QPalette::Mid, QColor(66, 66, 66), QColor(66, 66, 66), QColor(66, 66, 66)},
    {QPalette::Text, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {QPalette::BrightText, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {QPalette::ButtonText, RGB_BLACK, RGB_BLACK, QColor(128, 128, 128)},
    {QPalette::Base, QColor(32, 32, 32), QColor(32, 32, 32), QColor(32, 32, 32)},
    {QPalette::Window, QColor(192, 192, 192), QColor(192, 192, 192), QColor(192, 192, 192)},
    {QPalette::Shadow, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {QPalette::Highlight, QColor(0, 85, 255), QColor(0, 85, 255), QColor(0, 85, 255)},
    {QPalette::HighlightedText, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {QPalette::Link, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {QPalette::LinkVisited, RGB_BLACK, RGB_BLACK, RGB_BLACK},
};

// Light and Dark supply the two tones of the raised box around a mini frame, and Window the black
// that fills it.
const PaletteRow FRAME_PALETTE[] = {
    {QPalette::WindowText, RGB_WHITE, RGB_WHITE, QColor(128, 128, 128)},
    {QPalette::Button, QColor(0, 85, 255), QColor(0, 85, 255), QColor(61, 61, 61)},
    {QPalette::Light, QColor(127, 170, 255), QColor(127, 170, 255), QColor(91, 91, 91)},
    {QPalette::Midlight, QColor(63, 127, 255), QColor(38, 110, 255), QColor(70, 70, 70)},
    {QPalette::Dark, QColor(0, 42, 127), QColor(0, 42, 127), QColor(30, 30, 30)},
    {QPalette::Mid, QColor(0, 57, 170), QColor(0, 57, 170), QColor(40, 40, 40)},
    {QPalette::Text, RGB_WHITE, RGB_WHITE, QColor(128, 128, 128)},
    {QPalette::BrightText, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {QPalette::ButtonText, RGB_WHITE, RGB_WHITE, QColor(128, 128, 128)},
    {QPalette::Base, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {QPalette::Window, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {QPalette::Shadow, RGB_BLACK, RGB_BLACK, RGB_BLACK},
    {QPalette::Highlight, QColor(0, 0, 128), QColor(0, 0, 128), QColor(93, 93, 93)},
    {QPalette::HighlightedText, RGB_WHITE, RGB_WHITE, RGB_WHITE},
    {QPalette::Link, RGB_BLACK, QColor(0, 0, 255), QColor(57, 57, 57)},
    {QPalette::LinkVisited, RGB_BLACK, QColor(255, 0, 255), QColor(255, 0, 255)},
};

// The row count is deduced from the array, so a table can grow without any change here.
template <size_t N> QPalette palette_of(const PaletteRow (&rows)[N])
{
    // Roles missing from the table keep the colours of the default palette.
    QPalette p;
    for (const PaletteRow &r : rows) {
        p.setColor(QPalette::Active, r.role, r.active);
        p.setColor(QPalette::Inactive, r.role, r.inactive);
        p.setColor(QPalette::Disabled, r.role, r.disabled);
    }
    return p;
}

// Works on a copy and returns it, so the caller has to set the result on the widget.
QFont bold(QFont f)
{
    f.setWeight(QFont::Bold);  // the form's weight 75
    return f;
}

void set_list_box(QListWidget *l, const QColor &base)
{
    QPalette p = palette_of(LIST_BOX_PALETTE);
    // The base colour has to be set in each group, or the list would change colour when it is
    // disabled or its window loses activation.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, base);
    l->setPalette(p);
    // The font read here is the one inherited from the form, so only the weight changes and family
    // and size stay pinned.
    l->setFont(bold(l->font()));
    // Neither a click nor the Tab key can then move the keyboard focus to the list.
    l->setFocusPolicy(Qt::NoFocus);
}

void set_button(QPushButton *b)
{
    b->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    b->setDefault(false);
    b->setAutoDefault(false);
}

void set_mini_label(QLabel *l, const QColor &background, Qt::Alignment align)
{
    // The mini labels do not use the form's inherited font; they get their own fixed-width family
    // with every property pinned.
    QFont f = PinnedFont(MINI_LABEL_FAMILY, MINI_LABEL_PIXELS);
    f.setWeight(QFont::Bold);
    l->setFont(f);
    SetPaletteForeground(l, QColor(250, 250, 250));
    SetPaletteBackground(l, background);
    // A label does not fill its area by itself; without this the background colour set above would
    // not be seen.
    l->setAutoFillBackground(true);
    l->setAlignment(align);
}

void set_status_label(QLabel *l, Qt::Alignment align)
{
    SetPaletteForeground(l, RGB_WHITE);
    SetPaletteBackground(l, QColor(32, 32, 32));
    l->setAutoFillBackground(true);
    l->setFont(bold(l->font()));
    l->setAlignment(align);
}

// The casts below are not checked at run time, so each table row must pair its group with the
// matching widget type: list boxes with QListWidget, keys with QPushButton, frames with QFrame.
void apply(Group group, QWidget *w)
{
    switch (group) {
    case LIST_BOX:
        set_list_box(static_cast<QListWidget *>(w), QColor(32, 32, 32));
        break;
    case LIST_BOX_1:
        set_list_box(static_cast<QListWidget *>(w), QColor(32, 32, 63));
        break;
    case SOFT_KEY: {
        auto *b = static_cast<QPushButton *>(w);
        // The keys are disabled from the start. Their colours still show, since the palette
        // helpers set the disabled group as well.
        b->setEnabled(false);
        SetPaletteForeground(b, RGB_WHITE);
        SetPaletteBackground(b, QColor(32, 32, 32));
        b->setFont(bold(b->font()));
        set_button(b);
        break;
    }
    case USB_MEMORY: {
        auto *b = static_cast<QPushButton *>(w);
        b->setEnabled(false);
        // The same green that usbMemoryColor gives for any state but 1.
        SetPaletteBackground(b, QColor(0, 255, 0));
        b->setCursor(Qt::BlankCursor);
        set_button(b);
        break;
    }
    case INDEX_LABEL:
        // Only the text colour is set; with no background fill the key underneath stays visible
        // around the text.
        SetPaletteForeground(w, QColor(0, 255, 255));
        break;
    case MINI_FRAME: {
        auto *f = static_cast<QFrame *>(w);
        f->setPalette(palette_of(FRAME_PALETTE));
        f->setAutoFillBackground(true);
        // Qt 3's GroupBoxPanel: a shaded rectangle of two light and two
        // dark lines, the contents from 4.
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Raised);
        // For a Box the frame width is twice the line width plus the middle line: 2 * 2 + 0 = 4.
        // The child labels placed at 2 therefore cover the inner part of the border.
        f->setLineWidth(2);
        f->setMidLineWidth(0);
        break;
    }
    case MINI_LABEL:
        set_mini_label(static_cast<QLabel *>(w), QColor(1, 1, 1), Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case MINI_LABEL_CENTRED:
        set_mini_label(static_cast<QLabel *>(w), QColor(1, 1, 1), Qt::AlignCenter);
        break;
    case MINI_LABEL_PID:
        set_mini_label(static_cast<QLabel *>(w), QColor(0, 0, 255), Qt::AlignLeft | Qt::AlignVCenter);
        // Disabled, yet still drawn in the light text colour, because set_mini_label stored it for
        // the disabled group too.
        w->setEnabled(false);
        break;
    case STATUS_LABEL:
        set_status_label(static_cast<QLabel *>(w), Qt::AlignCenter);
        break;
    case STATUS_LABEL_PLAIN:
        set_status_label(static_cast<QLabel *>(w), Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
}

// Captions of the push buttons and labels; a null text leaves the widget empty.
struct CaptionRow {
    // Must match the object name exactly; languageChange passes over a name it cannot find without
    // any message.
    const char *name;
    const char *text;
};

// The trailing newline in the F2 texts gives those keys an empty second line. The status texts are
// starting values, shown until something else is set.
const CaptionRow CAPTIONS[] = {
    {"function_1", "F1"},       {"function_1_2", "F1"},       {"function_2", "F2\n"},
    {"function_2_2", "F2\n"},   {"function_3", "F3"},         {"function_3_2", "F3"},
    {"function_4", "F4"},       {"function_4_2", "F4"},       {"function_5", "F5"},
    {"function_5_2", "F5"},     {"function_6", "F6"},         {"function_6_2", "F6"},
    {"function_7", "F7"},       {"function_7_2", "F7"},       {"usbMemory", nullptr},
    {"statusLabelInput", nullptr},
    {"function_index_1", "F.1"}, {"function_index_2", "F.2"}, {"function_index_3", "F.3"},
    {"function_index_4", "F.4"}, {"function_index_5", "F.5"}, {"function_index_6", "F.6"},
    {"function_index_7", "F.7"},
    {"statusLabelFormat", "1080i/60"},
    {"statusLabelMatrix", "Ypbpr"},
    {"statusLabelDate", "DATE:2005.11.14"},
    {"statusLabelTime", "TIME:19:27:00"},
    {"statusLabelMpegPid", "MPEG PID"},
    {"statusLabelSignal", "No Signal"},
    {"statusLabelMini1", "1080i/59.94  GBR   INPUT 1/A"},
    {"statusLabelMini2", "----/----  GBR  INPUT 4/A"},
    {"statusLabelMini3", "1080i/60  GBR  INPUT 2/A"},
    {"statusLabelMini4", "525i/59.94  GBR  INPUT 3/A"},
    {"statusLabelMini1_Timecode", "TC--:--:--:--"},
    {"statusLabelMini2_Timecode", "NO SIGNAL"},
    {"statusLabelMini3_Timecode", "NO SIGNAL"},
    {"statusLabelMini4_Timecode", "NO SIGNAL"},
    {"statusLabelMini1_MpegPid", "V:0000 A:0000"},
    {"statusLabelMini2_MpegPid", "V:0000 A:0000"},
    {"statusLabelMini3_MpegPid", "V:0000 A:0000"},
    {"statusLabelMini4_MpegPid", "V:0000 A:0000"},
    {"statusLabelMini1_Signal", "NO SIGNAL"},
    {"statusLabelMini2_Signal", "NO SIGNAL"},
    {"statusLabelMini3_Signal", "NO SIGNAL"},
    {"statusLabelMini4_Signal", "NO SIGNAL"},
};

} // namespace

QFont PinnedFont(const char *family, int pixels)
{
    // Every property is set, so that none is taken from the application's font.
    QFont f;
    // Calling a setter marks that property as set explicitly, which keeps it from being resolved
    // against an inherited font.
    f.setFamilies({QString::fromLatin1(family)});
    // A size in pixels does not depend on the display's dpi, as a size in points would.
    f.setPixelSize(pixels);
    f.setWeight(QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    f.setStretch(QFont::Unstretched);
    f.setUnderline(false);
    f.setOverline(false);
    f.setStrikeOut(false);
    f.setFixedPitch(false);
    f.setKerning(true);
    f.setCapitalization(QFont::MixedCase);
    // 100 percent is the font's normal letter spacing.
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    f.setWordSpacing(0);
    f.setStyleHint(QFont::AnyStyle, QFont::PreferDefault);
    f.setHintingPreference(QFont::PreferDefaultHinting);
    return f;
}

// Asks the widget for its role, so one helper serves both kinds: Button for a push button, which
// PanelStyle then paints, and normally Window for a label or the form.
void SetPaletteBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), c);  // all three groups
    w->setPalette(p);
}

void SetPaletteForeground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    // Without a colour group the call sets active, inactive and disabled alike, which keeps the
    // text of disabled keys from turning grey.
    p.setColor(w->foregroundRole(), c);
    w->setPalette(p);
}

frm_main::frm_main(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? name : "frm_main");
    setModal(modal);
    setEnabled(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Equal minimum and maximum sizes pin the form to 1024 by 768.
    setMinimumSize(1024, 768);
    setMaximumSize(1024, 768);
    SetPaletteForeground(this, RGB_WHITE);
    SetPaletteBackground(this, QColor(32, 32, 32));
    setCursor(Qt::BlankCursor);  // no pointer is ever visible
    // Set before any child is created, because the set-up functions derive the bold fonts from
    // what the children inherit here.
    setFont(PinnedFont(FORM_FAMILY, FORM_PIXELS));

    std::vector<QWidget *> panels;
    for (const WidgetRow &row : widget_table()) {
        // The parent member is read only now, when the row is reached, so a frame made by an
        // earlier row is already in place.
        QWidget *w = row.create(*this, row.parent ? static_cast<QWidget *>(this->*row.parent) : this);
        w->setGeometry(row.geometry);
        apply(row.group, w);
        if (row.group == SOFT_KEY || row.group == USB_MEMORY)
            panels.push_back(w);
    }
    // Made after the widgets, so that it is the last child the form deletes.
    auto *panelStyle = new PanelStyle;
    // QWidget::setStyle does not take ownership, so the form becomes the owner. Children are
    // deleted in the order they were added, so the panels are gone before the style they point to.
    panelStyle->setParent(this);
    for (QWidget *w : panels)
        w->setStyle(panelStyle);

    // Has to wait until the whole table has been built, since it looks the widgets up by name and
    // uses the list-box members directly.
    languageChange();
    // A larger minimum size hint has no effect, as the maximum set above caps the result at 1024
    // by 768.
    resize(QSize(1024, 768).expandedTo(minimumSizeHint()));

    // Only the main row is connected; the panels stay disabled, so these
    // fire only when called, never from the screen.
    QPushButton *keys[] = {function_1, function_2, function_3, function_4, function_5, function_6, function_7};
    // Paired with keys by position, so both arrays must keep the same order and length.
    void (frm_main::*handlers[])() = {&frm_main::function_1_pressed, &frm_main::function_2_pressed,
                                      &frm_main::function_3_pressed, &frm_main::function_4_pressed,
                                      &frm_main::function_5_pressed, &frm_main::function_6_pressed,
                                      &frm_main::function_7_pressed};
    // Connected to pressed, not clicked, so a handler runs when the key goes down and does not
    // wait for its release.
    for (int i = 0; i < 7; i++)
        connect(keys[i], &QPushButton::pressed, this, handlers[i]);
}

void frm_main::languageChange()
{
    // frmMainInit sets the title again according to the model, so it has to run after this.
    setWindowTitle(tr("KT3470"));

    // Each list is emptied before it is filled, so calling this again does not double the entries.
    listBox1->clear();
    for (const char *entry : {"F1_01", "F1_02", "F1_03", "F1_04", "F1_05"})
        listBox1->addItem(tr(entry));
    // Row -1 leaves listBox1 with no current entry, unlike the other lists, which start on row 0.
    listBox1->setCurrentRow(-1);
    for (QListWidget *l : {listBox2, listBox3, listBox4, listBox5, listBox6, listBox7}) {
        l->clear();
        l->addItem(tr("New Item"));
        l->setCurrentRow(0);
    }

    for (const CaptionRow &c : CAPTIONS) {
        // A null text becomes an empty string, which also clears whatever the widget showed
        // before.
        const QString text = c.text ? tr(c.text) : QString();
        // The search goes down through all levels, so it also reaches the mini labels inside the
        // frames.
        QWidget *w = findChild<QWidget *>(QLatin1String(c.name));
        // qobject_cast returns null for a null pointer as well as for another type, so an unknown
        // name falls through both tests harmlessly.
        if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
    }
}

void frm_main::frmMainInit()
{
    // Models 2 and 0 have titles of their own; any other value gets the last one.
    setWindowTitle(comm->model == 2 ? "KT3470A" : comm->model == 0 ? "KT3470" : "KT6210");
    usbMemorySet(0);

    // The MPEG PID labels are parked, hidden, where the signal and timecode
    // labels stand.
    statusLabelMpegPid->lower();
    statusLabelMpegPid->hide();
    statusLabelMpegPid->move(statusLabelSignal->pos());
    for (QLabel *l : {statusLabelMini1_MpegPid, statusLabelMini2_MpegPid, statusLabelMini3_MpegPid,
                      statusLabelMini4_MpegPid}) {
        l->hide();
        // Relative to each frame, this is the spot of the timecode label; the table had created
        // the PID label below it, at y 20.
        l->move(325, 2);
    }
}

void frm_main::usbMemorySet(short state)
{
    // Only 1 shows the indicator; every other value hides it.
    if (state == 1) {
        usbMemory->show();
        // Showing it resets the colour to green, so a call of usbMemoryColor(1) must come after
        // usbMemorySet(1), not before.
        usbMemoryColor(0);
    } else {
        usbMemory->hide();
    }
}

void frm_main::usbMemoryColor(short state)
{
    // 1 gives red, any other value green. The colour shows although the button is disabled,
    // because it is stored for all colour groups.
    SetPaletteBackground(usbMemory, state == 1 ? QColor(255, 0, 0) : QColor(0, 255, 0));
}

// The constructor connects these to the main key row; in this class a press, or a direct call, has
// no effect.
void frm_main::function_1_pressed() {}
void frm_main::function_2_pressed() {}
void frm_main::function_3_pressed() {}
void frm_main::function_4_pressed() {}
void frm_main::function_5_pressed() {}
void frm_main::function_6_pressed() {}
void frm_main::function_7_pressed() {}
