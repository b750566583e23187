// The main screen form: its widgets in stacking order with their parents and
// geometry, the looks of the widget groups, the captions, the run-time
// preparation by model and the USB memory indicator.

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "screen_fixture.h"

namespace {

// One expected widget. The rectangle is x, y, width, height in the parent's coordinates, so a
// label in frame3 starts at (2, 2) although the frame itself stands at (512, 398).
struct Widget {
    const char *name;
    const char *cls;
    const char *parent;  // null: the form
    QRect geometry;
};

// The form's children as built, in creation order, which is the initial
// stacking order (the timers the window adds are not widgets).
const Widget INVENTORY[] = {
    {"listBox2", "QListWidget", nullptr, {150, 600, 130, 88}},
    {"listBox3", "QListWidget", nullptr, {300, 600, 130, 88}},
    {"listBox4", "QListWidget", nullptr, {450, 600, 130, 88}},
    {"listBox5", "QListWidget", nullptr, {600, 600, 130, 88}},
    {"listBox6", "QListWidget", nullptr, {740, 600, 130, 88}},
    {"listBox7", "QListWidget", nullptr, {880, 600, 130, 88}},
    {"function_2", "QPushButton", nullptr, {147, 680, 146, 87}},
    {"function_3", "QPushButton", nullptr, {293, 680, 146, 87}},
    {"function_4", "QPushButton", nullptr, {439, 680, 146, 87}},
    {"function_5", "QPushButton", nullptr, {585, 680, 146, 87}},
    {"function_6", "QPushButton", nullptr, {731, 680, 146, 87}},
    {"function_6_2", "QPushButton", nullptr, {741, 690, 146, 87}},
    {"function_7", "QPushButton", nullptr, {877, 680, 146, 87}},
    {"function_7_2", "QPushButton", nullptr, {887, 690, 146, 87}},
    {"usbMemory", "QPushButton", nullptr, {990, 0, 27, 27}},
    {"listBox1", "QListWidget", nullptr, {0, 558, 136, 130}},
    {"function_3_2", "QPushButton", nullptr, {303, 690, 146, 87}},
    {"function_5_2", "QPushButton", nullptr, {595, 690, 146, 87}},
    {"function_4_2", "QPushButton", nullptr, {449, 690, 146, 87}},
    {"function_1", "QPushButton", nullptr, {1, 680, 146, 87}},
    {"function_2_2", "QPushButton", nullptr, {157, 690, 146, 87}},
    {"function_1_2", "QPushButton", nullptr, {11, 690, 146, 87}},
    {"frame3", "QFrame", nullptr, {512, 398, 512, 130}},
    {"statusLabelMini4", "QLabel", "frame3", {2, 2, 323, 13}},
    {"statusLabelMini4_Timecode", "QLabel", "frame3", {325, 2, 105, 13}},
    {"statusLabelMini4_MpegPid", "QLabel", "frame3", {325, 20, 105, 17}},
    {"statusLabelMini4_Signal", "QLabel", "frame3", {430, 2, 78, 13}},
    {"function_index_1", "QLabel", nullptr, {30, 700, 40, 22}},
    {"function_index_2", "QLabel", nullptr, {160, 700, 40, 22}},
    {"function_index_3", "QLabel", nullptr, {310, 700, 40, 22}},
    {"function_index_4", "QLabel", nullptr, {460, 700, 40, 22}},
    {"function_index_5", "QLabel", nullptr, {600, 700, 40, 22}},
    {"function_index_6", "QLabel", nullptr, {750, 700, 40, 22}},
    {"function_index_7", "QLabel", nullptr, {900, 700, 40, 22}},
    {"frame2", "QFrame", nullptr, {0, 398, 512, 130}},
    {"statusLabelMini3", "QLabel", "frame2", {2, 2, 323, 13}},
    {"statusLabelMini3_MpegPid", "QLabel", "frame2", {325, 20, 105, 17}},
    {"statusLabelMini3_Timecode", "QLabel", "frame2", {325, 2, 105, 13}},
    {"statusLabelMini3_Signal", "QLabel", "frame2", {430, 2, 78, 13}},
    {"statusLabelTime", "QLabel", nullptr, {640, 0, 160, 27}},
    {"statusLabelMpegPid", "QLabel", nullptr, {760, 0, 160, 27}},
    {"statusLabelSignal", "QLabel", nullptr, {820, 0, 160, 27}},
    {"frame1", "QFrame", nullptr, {512, 28, 512, 370}},
    {"statusLabelMini2", "QLabel", "frame1", {2, 2, 323, 13}},
    {"statusLabelMini2_Timecode", "QLabel", "frame1", {325, 2, 105, 13}},
    {"statusLabelMini2_MpegPid", "QLabel", "frame1", {325, 20, 105, 17}},
    {"statusLabelMini2_Signal", "QLabel", "frame1", {430, 2, 78, 13}},
    {"statusLabelDate", "QLabel", nullptr, {450, 0, 160, 27}},
    {"statusLabelInput", "QLabel", nullptr, {335, 0, 115, 27}},
    {"statusLabelMatrix", "QLabel", nullptr, {140, 0, 195, 27}},
    {"frame0", "QFrame", nullptr, {0, 28, 512, 370}},
    {"statusLabelMini1", "QLabel", "frame0", {2, 2, 323, 13}},
    {"statusLabelMini1_MpegPid", "QLabel", "frame0", {325, 20, 105, 17}},
    {"statusLabelMini1_Timecode", "QLabel", "frame0", {325, 2, 105, 13}},
    {"statusLabelMini1_Signal", "QLabel", "frame0", {430, 2, 78, 13}},
    {"statusLabelFormat", "QLabel", nullptr, {0, 0, 140, 27}},
};

// Gives each test a cleared COMM_ST of its own, reached by the form through `comm`. Tests
// construct their frm_main in the body, after SetUp, so the pointer is already set when the form
// is built.
class Form : public ::testing::Test {
protected:
    void SetUp() override
    {
        // COMM_ST is a plain member without an initialiser, so its contents would be
        // indeterminate; clearing it also makes the model 0 unless a test sets another.
        memset(&area, 0, sizeof(area));
        comm = &area;
    }
    COMM_ST area;
};

// Searches the whole tree below the form, so labels inside the frames are found too. A widget of
// that name but another class counts as not found. The failure is non-fatal and the null is still
// returned, since a gtest ASSERT cannot be used in a function that returns a value; callers that
// go on to use the pointer rely on the name being right.
template <class T> T *child(QWidget &form, const char *name)
{
    T *w = form.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The colour group is passed explicitly because a widget can hold different colours per group; the
// disabled buttons, for instance, are checked in the Disabled group.
QColor role(QWidget *w, QPalette::ColorGroup g, QPalette::ColorRole r) { return w->palette().color(g, r); }

// The form as built, before any run-time preparation: every widget in its
// place in the stacking order, under its parent, at its geometry.
TEST_F(Form, BuildsEveryWidgetInStackingOrderAtItsPlace)
{
    frm_main form;
    EXPECT_EQ(form.objectName(), "frm_main");
    // Qt keeps child widgets in stacking order, the lowest first, and raise or lower moves them in
    // this list. That is why the order is read here before anything but the constructor has run.
    std::vector<const QWidget *> order;
    for (const QObject *o : form.children())
        if (o->isWidgetType())
            order.push_back(static_cast<const QWidget *>(o));
    // form.children() holds direct children only, so the labels that INVENTORY places in a frame
    // are left out of the expected order.
    std::vector<std::string> top;
    for (const Widget &w : INVENTORY)
        if (!w.parent)
            top.push_back(w.name);
    // Fatal, because the loop below indexes both lists. It also catches a widget that is built but
    // not listed, which a lookup by name would miss.
    ASSERT_EQ(order.size(), top.size());
    for (size_t i = 0; i < order.size(); i++)
        EXPECT_EQ(order[i]->objectName().toStdString(), top[i]) << "position " << i;

    for (const Widget &w : INVENTORY) {
        QWidget *x = child<QWidget>(form, w.name);
        ASSERT_NE(x, nullptr);
        // The class name must match exactly: a subclass of QLabel would satisfy child<QWidget> but
        // fail here.
        EXPECT_STREQ(x->metaObject()->className(), w.cls) << w.name;
        // The lookup is recursive, so finding a label does not prove where it sits; this line
        // tells a label inside its frame from one placed directly on the form.
        EXPECT_EQ(x->parentWidget()->objectName(), w.parent ? w.parent : "frm_main") << w.name;
        EXPECT_EQ(x->geometry(), w.geometry) << w.name;
    }
    // The children inside each frame keep their order too.
    const char *frame0[] = {"statusLabelMini1", "statusLabelMini1_MpegPid", "statusLabelMini1_Timecode",
                            "statusLabelMini1_Signal"};
    // The frames do not share one order: frame0 has the MpegPid label before the Timecode label,
    // frame1 the reverse. The count of 4 also shows that the frame holds nothing besides its
    // labels.
    QObjectList inside = child<QFrame>(form, "frame0")->children();
    ASSERT_EQ(inside.size(), 4);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(inside[i]->objectName(), frame0[i]);
}

TEST_F(Form, IsAFixedScreenWithNoPointer)
{
    frm_main form;
    EXPECT_EQ(form.size(), QSize(1024, 768));
    // Minimum and maximum equal to the size mean that neither a layout nor the window system can
    // resize the form.
    EXPECT_EQ(form.minimumSize(), QSize(1024, 768));
    EXPECT_EQ(form.maximumSize(), QSize(1024, 768));
    EXPECT_EQ(form.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(role(&form, QPalette::Active, QPalette::Window), QColor(32, 32, 32));
    EXPECT_EQ(role(&form, QPalette::Active, QPalette::WindowText), QColor(255, 255, 255));
}

// The looks each group gives its members.
TEST_F(Form, GivesEachGroupItsLook)
{
    frm_main form;
    // The pattern takes function_1 to function_7 and their _2 twins, 14 buttons by the inventory.
    // The anchors and the single digit keep out names such as function_index_1.
    for (QPushButton *b : form.findChildren<QPushButton *>(QRegularExpression("^function_\\d(_2)?$"))) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_EQ(b->font().weight(), QFont::Bold);
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(b->autoDefault());
        // The white text holds also for the disabled panels.
        EXPECT_EQ(role(b, QPalette::Disabled, QPalette::ButtonText), QColor(255, 255, 255));
        EXPECT_EQ(role(b, QPalette::Disabled, QPalette::Button), QColor(32, 32, 32));
    }
    // listBox1 has a bluish base of its own; listBox2 stands for the remaining lists.
    QListWidget *list1 = child<QListWidget>(form, "listBox1"), *list2 = child<QListWidget>(form, "listBox2");
    EXPECT_EQ(role(list1, QPalette::Inactive, QPalette::Base), QColor(32, 32, 63));
    EXPECT_EQ(role(list2, QPalette::Inactive, QPalette::Base), QColor(32, 32, 32));
    EXPECT_EQ(role(list2, QPalette::Inactive, QPalette::Highlight), QColor(0, 85, 255));
    EXPECT_EQ(role(list2, QPalette::Inactive, QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(role(list2, QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(list2->font().weight(), QFont::Bold);

    QFrame *frame = child<QFrame>(form, "frame2");
    EXPECT_EQ(frame->frameShape(), QFrame::Box);  // the group-box panel: contents from 4
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);
    EXPECT_EQ(frame->lineWidth(), 2);
    // For a raised Box, Qt counts the line width twice and adds the mid-line width: 2 * 2 + 0 = 4.
    // A plain shadow would give 2.
    EXPECT_EQ(frame->frameWidth(), 4);
    EXPECT_EQ(role(frame, QPalette::Inactive, QPalette::Midlight), QColor(38, 110, 255));
    EXPECT_EQ(role(frame, QPalette::Disabled, QPalette::Button), QColor(61, 61, 61));
    EXPECT_EQ(role(frame, QPalette::Active, QPalette::Window), QColor(0, 0, 0));

    // The label names count from 1 and the frames from 0, so the Mini3 labels are the ones inside
    // frame2.
    QLabel *mini = child<QLabel>(form, "statusLabelMini3"), *pid = child<QLabel>(form, "statusLabelMini3_MpegPid");
    QLabel *tc = child<QLabel>(form, "statusLabelMini3_Timecode");
    // Monospace 9 point at 96 dpi, pinned to the program's own font.
    EXPECT_EQ(mini->font().family(), "DejaVu Sans Mono");
    // 9 * 96 / 72 = 12. A font set in points reports a pixel size of -1, so this also requires the
    // size to be set in pixels, which keeps it independent of the screen's resolution.
    EXPECT_EQ(mini->font().pixelSize(), 12);
    EXPECT_EQ(mini->font().weight(), QFont::Bold);
    // Deliberately compared with 250 and 1, not 255 and 0: these labels differ slightly from the
    // form's pure white text and the frame's pure black.
    EXPECT_EQ(role(mini, QPalette::Active, QPalette::WindowText), QColor(250, 250, 250));
    EXPECT_EQ(role(mini, QPalette::Active, QPalette::Window), QColor(1, 1, 1));
    EXPECT_EQ(role(pid, QPalette::Active, QPalette::Window), QColor(0, 0, 255));
    EXPECT_FALSE(pid->isEnabled());
    EXPECT_EQ(mini->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(tc->alignment(), Qt::AlignCenter);

    EXPECT_EQ(child<QLabel>(form, "statusLabelInput")->alignment(), Qt::AlignCenter);
    EXPECT_EQ(child<QLabel>(form, "statusLabelDate")->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(role(child<QLabel>(form, "function_index_4"), QPalette::Active, QPalette::WindowText),
              QColor(0, 255, 255));
    QPushButton *usb = child<QPushButton>(form, "usbMemory");
    EXPECT_FALSE(usb->isEnabled());
    // Stricter than isEmpty: a button given an empty string, not left without a text, would fail.
    EXPECT_TRUE(usb->text().isNull());
    EXPECT_EQ(role(usb, QPalette::Active, QPalette::Button), QColor(0, 255, 0));
}

// The name must be that of a label or a push button, since the test reads the text through one of
// those two classes.
struct WidgetCaption {
    const char *name;
    const char *text;
};

TEST_F(Form, ShowsItsCaptionsBeforeAnyoneWritesThem)
{
    // Neither show nor frmMainInit is called, so the texts seen are those the constructor leaves.
    frm_main form;
    const WidgetCaption captions[] = {
        {"function_1", "F1"}, {"function_2", "F2\n"}, {"function_2_2", "F2\n"}, {"function_7_2", "F7"},
        {"function_index_5", "F.5"}, {"statusLabelFormat", "1080i/60"}, {"statusLabelMatrix", "Ypbpr"},
        {"statusLabelDate", "DATE:2005.11.14"}, {"statusLabelTime", "TIME:19:27:00"},
        {"statusLabelSignal", "No Signal"}, {"statusLabelMini1", "1080i/59.94  GBR   INPUT 1/A"},
        {"statusLabelMini2", "----/----  GBR  INPUT 4/A"}, {"statusLabelMini1_Timecode", "TC--:--:--:--"},
        {"statusLabelMini4_Timecode", "NO SIGNAL"}, {"statusLabelMini2_MpegPid", "V:0000 A:0000"},
    };
    for (const WidgetCaption &c : captions) {
        QWidget *w = child<QWidget>(form, c.name);
        // A widget that is not a QLabel is taken for a QPushButton without a check, so a list box
        // must not be added to the table above.
        QString text = qobject_cast<QLabel *>(w) ? static_cast<QLabel *>(w)->text()
                                                 : static_cast<QPushButton *>(w)->text();
        EXPECT_EQ(text.toStdString(), c.text) << c.name;
    }
    // The same caption that frmMainInit gives for model 0, here already present before that call.
    EXPECT_EQ(form.windowTitle(), "KT3470");
    QListWidget *list1 = child<QListWidget>(form, "listBox1"), *list7 = child<QListWidget>(form, "listBox7");
    // Fatal because item(4), the last of five, returns null when the list is shorter, and the next
    // line dereferences it.
    ASSERT_EQ(list1->count(), 5);
    EXPECT_EQ(list1->item(4)->text(), "F1_05");
    // -1 means that no row is current. The lists differ in this: listBox7 starts with its single
    // item, row 0, as the current one.
    EXPECT_EQ(list1->currentRow(), -1);
    ASSERT_EQ(list7->count(), 1);
    EXPECT_EQ(list7->item(0)->text(), "New Item");
    EXPECT_EQ(list7->currentRow(), 0);
}

// A value for area.model and the window title expected after frmMainInit.
struct ModelCaption {
    int16_t model;
    const char *caption;
};

// Inherits SetUp from Form, so the area is cleared before each parameter too; the model therefore
// has to be set in the test body.
class FormModel : public Form, public ::testing::WithParamInterface<ModelCaption> {};

// The caption names the model; the PID labels are parked, hidden, under the
// signal and timecode labels; the USB memory indicator starts hidden.
TEST_P(FormModel, PreparesItselfForTheModel)
{
    // Set before the form exists, so the model is in place whether the constructor or frmMainInit
    // reads it.
    area.model = GetParam().model;
    frm_main form;
    // A child of a form that is not shown is never visible, so without this call the checks for
    // hidden widgets below would pass even if frmMainInit hid nothing.
    form.show();
    form.frmMainInit();
    EXPECT_EQ(form.windowTitle(), GetParam().caption);
    EXPECT_FALSE(form.usbMemory->isVisible());
    EXPECT_FALSE(form.statusLabelMpegPid->isVisible());
    // The label is built at (760, 0) and must have moved to (820, 0), the place of
    // statusLabelSignal.
    EXPECT_EQ(form.statusLabelMpegPid->pos(), QPoint(820, 0));
    // Lowered: it comes first among the form's children.
    for (const QObject *o : form.children())
        if (o->isWidgetType()) {
            // Only the first widget matters: children run from the bottom of the stack upwards,
            // and the lowered label must be at the very bottom. Children that are not widgets,
            // such as timers, are passed over.
            EXPECT_EQ(o, form.statusLabelMpegPid);
            break;
        }
    for (QLabel *l : {form.statusLabelMini1_MpegPid, form.statusLabelMini2_MpegPid, form.statusLabelMini3_MpegPid,
                      form.statusLabelMini4_MpegPid}) {
        EXPECT_FALSE(l->isVisible());
        // Moved up from (325, 20) to (325, 2), the position of the Timecode label in the same
        // frame.
        EXPECT_EQ(l->pos(), QPoint(325, 2));
    }
}

// Models 1 and 3 share one caption, so the four models give three titles; each still runs as a
// test of its own.
INSTANTIATE_TEST_SUITE_P(Models, FormModel,
                         ::testing::Values(ModelCaption{0, "KT3470"}, ModelCaption{1, "KT6210"},
                                           ModelCaption{2, "KT3470A"}, ModelCaption{3, "KT6210"}));

// Only 1 shows the indicator, and showing makes it green; its colour can
// change while it is hidden without showing it.
TEST_F(Form, UsbMemoryIndicatorShowsOnlyForOneAndColoursRedOnlyForOne)
{
    frm_main form;
    // Needed for isVisible to tell anything about the indicator. frmMainInit is not called, so the
    // hidden state checked next is not its doing.
    form.show();
    // The button is built disabled, so the Disabled group holds the colour it is drawn with.
    auto colour = [&] { return role(form.usbMemory, QPalette::Disabled, QPalette::Button); };
    form.usbMemorySet(2);
    EXPECT_FALSE(form.usbMemory->isVisible());
    // Sets red while the indicator is hidden, which also prepares the next step: usbMemorySet(1)
    // must replace this red with green.
    form.usbMemoryColor(1);
    EXPECT_FALSE(form.usbMemory->isVisible());
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    form.usbMemorySet(1);
    EXPECT_TRUE(form.usbMemory->isVisible());
    EXPECT_EQ(colour(), QColor(0, 255, 0));
    form.usbMemoryColor(1);
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    // 2 stands for a value other than 1: it brings green back after the red of the line before.
    form.usbMemoryColor(2);
    EXPECT_EQ(colour(), QColor(0, 255, 0));
    // Called while the indicator is visible, so this shows that 0 really hides it.
    form.usbMemorySet(0);
    EXPECT_FALSE(form.usbMemory->isVisible());
}

} // namespace
