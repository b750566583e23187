// The message box form.

#include "dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
const int KEY_MODE = -1, PLACEMENT_MODE = -2;
const QSize BOX_SIZE(350, 160);
} // namespace

DIALOG::DIALOG(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), label(new QLabel(this)), timer(new QTimer(this))
{
    if (name)
        setObjectName(name);
    setModal(modal);
    resize(BOX_SIZE);
    label->setGeometry(0, 0, BOX_SIZE.width(), BOX_SIZE.height());
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(14);
    f.setWeight(QFont::Bold);
    label->setFont(f);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] { safetyExec(); });
}

void DIALOG::write(const QString &text, const QColor &c)
{
    label->setText(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

QString DIALOG::text() const { return label->text(); }

QColor DIALOG::colour() const { return label->palette().color(QPalette::WindowText); }

void DIALOG::initDialog(int time)
{
    mode = time;
    if (time == KEY_MODE)
        return;
    timer->start(time == PLACEMENT_MODE ? 0 : time);
}

void DIALOG::safetyExec()
{
    timer->stop();
    reject();
}

void DIALOG::keyPressEvent(QKeyEvent *e)
{
    if (mode == KEY_MODE)
        reject();
    else
        e->ignore();
}
