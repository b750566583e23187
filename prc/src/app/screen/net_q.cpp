// The Net-Q bit-mask form (form 5): one grid of 48 row layouts on its single
// page, built from the row table NET_Q_ROWS.

#include "net_q.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>

#include <utility>

// One bit's entry holds pointers to members instead of widget addresses, so a single static table
// serves every form object and plain loops can build, connect, read and set the widgets.
struct NET_Q::Row {
    const char *bit;
    QLabel *NET_Q::*label;
    const char *labelName;
    QHBoxLayout *NET_Q::*row;
    const char *rowName;
    QCheckBox *NET_Q::*on, *NET_Q::*off;
    const char *onName, *offName;
    void (NET_Q::*slotOn)(), (NET_Q::*slotOff)();
};

// Pastes the bit token into strings, member pointers and slot pointers: Q1 gives "Q1", checkQ1On
// with the object name "checkQ1On", and SlotQ1On.
#define NET_Q_ROW(bit, label, row)                                                                                     \
    {#bit, &NET_Q::label, #label, &NET_Q::row, #row, &NET_Q::check##bit##On, &NET_Q::check##bit##Off,                \
     "check" #bit "On", "check" #bit "Off", &NET_Q::Slot##bit##On, &NET_Q::Slot##bit##Off},
// The position in this table is the bit index that Mask splits into Q and S. The list must have
// exactly BITS rows: more do not compile, fewer would leave null member pointers for the
// constructor to follow.
const NET_Q::Row NET_Q::ROWS[BITS] = {NET_Q_ROWS(NET_Q_ROW)};
#undef NET_Q_ROW

namespace {

const int GRID_ROWS = 16;
const int WIDE_SPACER_ROWS = 9;  // grid rows 0-8 space their boxes 50 from the label, the others 40

// The record element of bit i (Q1 first, S16 last).
int16_t &Mask(T_STATUS_SDI &s, int i) { return i < NET_Q::Q_BITS ? s.ancNetQ[i] : s.ancNetS[i - NET_Q::Q_BITS]; }

void PointSize16(QWidget *w)
{
    QFont f = w->font();
    f.setPointSize(16);
    w->setFont(f);
}

// setChecked does not emit clicked, so the connected slots are not entered again. Clicking a box
// that is already checked first unchecks it, and this call checks it again, so a pair never ends
// up empty.
void Pair(QCheckBox *checked, QCheckBox *unchecked)
{
    checked->setChecked(true);
    unchecked->setChecked(false);
}

} // namespace

NET_Q::NET_Q(QWidget *parent, const char *name, Qt::WindowFlags fl) : SetupForm(parent, fl)
{
    setObjectName(name ? name : "NET_Q");
    setMinimumSize(1024, 652);
    setMaximumSize(1024, 652);
    QFont formFont = font();
    formFont.setFamily("Monospace");
    setFont(formFont);

    tabMaster = new QTabWidget(this);
    tabMaster->setObjectName("tabMaster");
    tabMaster->setGeometry(QRect(0, 0, 1024, 652));
    QPalette white = tabMaster->palette();
    white.setColor(QPalette::WindowText, QColor(255, 255, 255));
    tabMaster->setPalette(white);
    QFont bold = tabMaster->font();
    bold.setWeight(QFont::Bold);
    tabMaster->setFont(bold);
    // Neither the tab widget nor its bar takes the keyboard focus, which leaves it to the check
    // boxes.
    tabMaster->setFocusPolicy(Qt::NoFocus);
    tabMaster->tabBar()->setFocusPolicy(Qt::NoFocus);

    tab = new QWidget(tabMaster);
    tab->setObjectName("tab");
    layout1259 = new QWidget(tab);
    layout1259->setObjectName("layout1259");
    layout1259->setGeometry(QRect(120, 10, 746, 588));
    layout1259Grid = new QGridLayout(layout1259);
    layout1259Grid->setObjectName("layout1259");
    layout1259Grid->setContentsMargins(0, 0, 0, 0);
    layout1259Grid->setSpacing(6);

    for (int i = 0; i < BITS; i++) {
        const Row &r = ROWS[i];
        const int gridRow = i % GRID_ROWS;
        // The layout has no parent until addLayout below hands it to the grid; the label and boxes
        // are children of layout1259 from the start.
        QHBoxLayout *row = this->*r.row = new QHBoxLayout();
        row->setObjectName(r.rowName);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        QLabel *label = this->*r.label = new QLabel(layout1259);
        label->setObjectName(r.labelName);
        PointSize16(label);
        row->addWidget(label);
        row->addItem(new QSpacerItem(gridRow < WIDE_SPACER_ROWS ? 50 : 40, 20, QSizePolicy::Expanding,
                                     QSizePolicy::Minimum));
        for (auto [box, boxName] : {std::pair{r.on, r.onName}, std::pair{r.off, r.offName}}) {
            QCheckBox *b = this->*box = new QCheckBox(layout1259);
            b->setObjectName(boxName);
            QPalette p = b->palette();
            p.setColor(QPalette::WindowText, QColor(0, 100, 255));
            b->setPalette(p);
            PointSize16(b);
            row->addWidget(b);
        }
        // Even columns hold the bits: Q17 (i = 16) lands in row 0, column 2, and S16 (i = 47) in
        // row 15, column 4.
        layout1259Grid->addLayout(row, gridRow, i / GRID_ROWS * 2);
    }
    // One spacer in row 0 is enough for each odd column, since a grid column has the same width in
    // all rows.
    layout1259Grid->addItem(new QSpacerItem(39, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    layout1259Grid->addItem(new QSpacerItem(38, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    tabMaster->addTab(tab, QString());

    // Comes after addTab and the row loop because it follows every widget pointer and looks up the
    // page's index; it also precedes the size hint, which depends on the texts.
    languageChange();
    resize(QSize(1024, 652).expandedTo(minimumSizeHint()));
    for (const Row &r : ROWS) {
        connect(this->*r.on, &QCheckBox::clicked, this, r.slotOn);
        connect(this->*r.off, &QCheckBox::clicked, this, r.slotOff);
    }
    // Chains the focus as Q1 ON, Q1 OFF, Q2 ON and so on to S16 OFF; the last row has no next box
    // to link to.
    for (int i = 0; i < BITS; i++) {
        setTabOrder(this->*ROWS[i].on, this->*ROWS[i].off);
        if (i + 1 < BITS)
            setTabOrder(this->*ROWS[i].off, this->*ROWS[i + 1].on);
    }
}

void NET_Q::languageChange()
{
    auto tr = [](const char *s) { return QCoreApplication::translate("NET_Q", s); };
    setWindowTitle(tr("Form6"));
    for (const Row &r : ROWS) {
        (this->*r.label)->setText(tr(r.bit));
        (this->*r.on)->setText(tr("ON"));
        (this->*r.off)->setText(tr("OFF"));
    }
    tabMaster->setTabText(tabMaster->indexOf(tab), tr("NET-Q Bit Mask"));
}

// Works on its own copy, so the caller must store the result. Before FlagInit no box is checked,
// and every bit would read as 1.
T_STATUS_SDI NET_Q::FlagExec(T_STATUS_SDI status)
{
    for (int i = 0; i < BITS; i++)
        Mask(status, i) = (this->*ROWS[i].on)->isChecked() ? 0 : 1;
    return status;
}

// Calls the pair slots directly instead of simulating clicks. For example, ancNetS[0] = 1 is bit
// index 32, so SlotS1Off runs.
void NET_Q::FlagInit(T_STATUS_SDI status)
{
    for (int i = 0; i < BITS; i++)
        (this->*(Mask(status, i) == 0 ? ROWS[i].slotOn : ROWS[i].slotOff))();
    checkQ1On->setFocus();
}

void NET_Q::ALL_ON()
{
    for (const Row &r : ROWS)
        (this->*r.slotOn)();
}

void NET_Q::ALL_OFF()
{
    for (const Row &r : ROWS)
        (this->*r.slotOff)();
}

// Defines the two slots per bit that the header declares from the same list, so a new row there
// gets its bodies here.
#define NET_Q_SLOT_BODIES(bit, label, row)                                                                             \
    void NET_Q::Slot##bit##On() { Pair(check##bit##On, check##bit##Off); }                                             \
    void NET_Q::Slot##bit##Off() { Pair(check##bit##Off, check##bit##On); }
NET_Q_ROWS(NET_Q_SLOT_BODIES)
#undef NET_Q_SLOT_BODIES
