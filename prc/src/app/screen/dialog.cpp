// The message box.

#include "dialog.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

// The timer is a child of its box, so this pointer clears itself when that box is destroyed, and a
// null test is enough before use.
QPointer<QTimer> safety_timer;

namespace {

// No interval is negative, so these two modes can share initDialog()'s argument with real
// millisecond counts.
const int KEY_MODE = -1, FIRST_PASS_MODE = -2;
const QSize BOX_SIZE(375, 174);

// The box's palette: the active group, and what the inactive and disabled
// groups change of it.
QPalette BoxPalette()
{
    QPalette p;
    const QColor black(0, 0, 0), white(255, 255, 255);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool active = g == QPalette::Active, disabled = g == QPalette::Disabled;
        const QColor grey = disabled ? QColor(128, 128, 128) : black;
        p.setColor(g, QPalette::WindowText, grey);
        p.setColor(g, QPalette::Button, QColor(115, 115, 115));
        p.setColor(g, QPalette::Light, QColor(172, 172, 172));
        p.setColor(g, QPalette::Midlight, active ? QColor(143, 143, 143) : QColor(132, 132, 132));
        p.setColor(g, QPalette::Dark, QColor(57, 57, 57));
        p.setColor(g, QPalette::Mid, QColor(76, 76, 76));
        p.setColor(g, QPalette::Text, grey);
        p.setColor(g, QPalette::BrightText, white);
        p.setColor(g, QPalette::ButtonText, grey);
        p.setColor(g, QPalette::Base, white);
        p.setColor(g, QPalette::Window, QColor(192, 192, 192));
        p.setColor(g, QPalette::Shadow, black);
        p.setColor(g, QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(g, QPalette::HighlightedText, white);
        p.setColor(g, QPalette::Link, active ? black : QColor(0, 0, 255));
        p.setColor(g, QPalette::LinkVisited, active ? black : QColor(255, 0, 255));
    }
    return p;
}

} // namespace

DIALOG::DIALOG(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(name ? name : "DIALOG");
    setModal(modal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setPalette(BoxPalette());
    frame15 = new QFrame(this);
    frame15->setObjectName("frame15");
    frame15->setGeometry(QRect(0, 0, 375, 174));
    frame15->setCursor(Qt::BlankCursor);
    frame15->setFrameShape(QFrame::Box);
    frame15->setFrameShadow(QFrame::Sunken);
    frame15->setLineWidth(5);
    textLabel1 = new QLabel(frame15);
    textLabel1->setObjectName("textLabel1");
    // There is no layout. The label leaves 10 pixels on each side of the frame (10 + 355 + 10 =
    // 375, 10 + 154 + 10 = 174), which keeps the 5 pixel border uncovered.
    textLabel1->setGeometry(QRect(10, 10, 355, 154));
    textLabel1->setCursor(Qt::BlankCursor);
    QPalette p = textLabel1->palette();
    p.setColor(QPalette::WindowText, QColor(85, 0, 255));
    p.setColor(QPalette::Window, QColor(162, 162, 162));
    textLabel1->setPalette(p);
    // Without the fill the label would paint no background and the Window colour set above would
    // not show.
    textLabel1->setAutoFillBackground(true);
    QFont f = textLabel1->font();
    f.setFamily("Monospace");
    f.setPointSize(16);
    f.setWeight(QFont::Bold);
    textLabel1->setFont(f);
    textLabel1->setFrameShape(QFrame::NoFrame);
    textLabel1->setFrameShadow(QFrame::Plain);
    textLabel1->setAlignment(Qt::AlignCenter);
    textLabel1->setWordWrap(true);
    // Needs textLabel1 to exist. Called from the constructor, it runs DIALOG's own version even if
    // a subclass overrides it.
    languageChange();
    resize(BOX_SIZE.expandedTo(minimumSizeHint()));
}

// Puts the default text back in the label, so a message set earlier with write() is lost.
void DIALOG::languageChange()
{
    setWindowTitle(QCoreApplication::translate("DIALOG", "Form1"));
    textLabel1->setText(QCoreApplication::translate("DIALOG", "MESSAGE"));
}

void DIALOG::write(QString text, QColor c)
{
    textLabel1->setText(text);
    QPalette p = textLabel1->palette();
    // With no group given, the colour goes to all three groups, so the text keeps it when the
    // window is inactive.
    p.setColor(QPalette::WindowText, c);
    textLabel1->setPalette(p);
}

QString DIALOG::text() const { return textLabel1->text(); }

QColor DIALOG::colour() const { return textLabel1->palette().color(QPalette::WindowText); }

void DIALOG::initDialog(int time)
{
    // Cleared first, so that a box once used in the key mode no longer closes on a key when it is
    // started with a time.
    closeMode = 0;
    if (time == KEY_MODE) {
        closeMode = KEY_MODE;
        return;
    }
    if (time == FIRST_PASS_MODE) {
        closeMode = FIRST_PASS_MODE;
        // A 0 ms timer fires from the event loop, not inside this call, so the caller can still
        // show the box first.
        time = 0;
    }
    safety_timer = new QTimer(this);
    connect(safety_timer, &QTimer::timeout, this, &DIALOG::safetyExec);
    // Qt's default coarse timer may be off by 5 per cent, which is 150 ms on a 3000 ms box.
    safety_timer->setTimerType(Qt::PreciseTimer);
    safety_timer->setSingleShot(true);
    safety_timer->start(time);
}

void DIALOG::safetyExec()
{
    if (safety_timer)
        safety_timer->stop();
    reject();
}

void DIALOG::takeKeyboard()
{
    // A second call would record the box itself as the earlier grabber, and the keyboard would
    // never go back.
    if (holdsKeyboard)
        return;
    // Must be read before grabKeyboard() replaces the grabber. Both are QPointers, so a widget
    // destroyed in the meantime is skipped on the way back.
    earlierGrabber = QWidget::keyboardGrabber();
    earlierActive = QApplication::activeWindow();
    holdsKeyboard = true;
    grabKeyboard();
    activateWindow();
}

void DIALOG::giveKeyboardBack()
{
    if (!holdsKeyboard)
        return;
    holdsKeyboard = false;
    releaseKeyboard();
    if (earlierGrabber)
        earlierGrabber->grabKeyboard();
    if (earlierActive)
        earlierActive->activateWindow();
}

void DIALOG::keyPressEvent(QKeyEvent *e)
{
    // Accepted in each mode, so the key does not travel on to a parent. QDialog's own handler is
    // not called, so Escape and Enter get no special treatment.
    e->accept();
    const int k = e->key();
    if (k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta)
        return;
    // A key with Ctrl is not reported, yet in the key mode it still closes the box.
    if (!(e->modifiers() & Qt::ControlModifier))
        emit keyHeld(k);
    if (closeMode != KEY_MODE)
        return;
    giveKeyboardBack();
    reject();
}
