// The Net-Q bit-mask form off screen: its one page of 48 rows in three
// grid columns, the masks from and back into the record, the all-on and
// all-off keys, the focus order and the exclusive pairs under clicks.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net_q.h"
#include "screen_fixture.h"

namespace {

// The bits in the form's order: Q1-Q32, then S1-S16.
std::vector<std::string> Bits()
{
    std::vector<std::string> out;
    for (int n = 1; n <= 32; n++)
        out.push_back("Q" + std::to_string(n));
    for (int n = 1; n <= 16; n++)
        out.push_back("S" + std::to_string(n));
    return out;
}

QCheckBox *Box(NET_Q &f, const std::string &bit, bool on)
{
    return f.findChild<QCheckBox *>(QString::fromStdString("check" + bit + (on ? "On" : "Off")));
}

// A record whose other fields all differ from zero, so that a field the
// form touched by mistake shows.
T_STATUS_SDI Patterned(unsigned char fill)
{
    T_STATUS_SDI s;
    memset(&s, fill, sizeof s);
    memset(s.ancNetQ, 0, sizeof s.ancNetQ);
    memset(s.ancNetS, 0, sizeof s.ancNetS);
    return s;
}

class NetQ : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<NET_Q>(); }
    void Show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    std::unique_ptr<NET_Q> form;
};

// One page "NET-Q Bit Mask" over the whole 1024x652 form; row r of the grid
// holds Q(r+1), Q(r+17) and S(r+1) in columns 0, 2 and 4, each row its
// label, a spacer 50 wide (grid rows 0-8) or 40 (9-15) and the two boxes,
// all unchecked before FlagInit.
TEST_F(NetQ, OnePageOfFortyEightRowsInThreeColumns)
{
    EXPECT_EQ(form->size(), QSize(1024, 652));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->tabMaster->geometry(), QRect(0, 0, 1024, 652));
    EXPECT_EQ(form->tabMaster->focusPolicy(), Qt::NoFocus);
    ASSERT_EQ(form->tabMaster->count(), 1);
    EXPECT_EQ(form->tabMaster->tabText(0), "NET-Q Bit Mask");
    EXPECT_EQ(form->windowTitle(), "Form6");
    EXPECT_EQ(form->layout1259->geometry(), QRect(120, 10, 746, 588));

    QGridLayout *grid = form->layout1259Grid;
    const std::vector<std::string> bits = Bits();
    for (int i = 0; i < 48; i++) {
        const int row = i % 16, column = i / 16 * 2;
        SCOPED_TRACE(bits[i]);
        QLayoutItem *cell = grid->itemAtPosition(row, column);
        ASSERT_TRUE(cell && cell->layout());
        QLayout *r = cell->layout();
        ASSERT_EQ(r->count(), 4);
        auto *label = qobject_cast<QLabel *>(r->itemAt(0)->widget());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text().toStdString(), bits[i]);
        ASSERT_TRUE(r->itemAt(1)->spacerItem());
        EXPECT_EQ(r->itemAt(1)->spacerItem()->sizeHint().width(), row <= 8 ? 50 : 40);
        EXPECT_EQ(r->itemAt(2)->widget(), Box(*form, bits[i], true));
        EXPECT_EQ(r->itemAt(3)->widget(), Box(*form, bits[i], false));
        EXPECT_EQ(Box(*form, bits[i], true)->text(), "ON");
        EXPECT_EQ(Box(*form, bits[i], false)->text(), "OFF");
        EXPECT_FALSE(Box(*form, bits[i], true)->isChecked());
        EXPECT_FALSE(Box(*form, bits[i], false)->isChecked());
    }
    EXPECT_EQ(grid->itemAtPosition(0, 1)->spacerItem()->sizeHint().width(), 39);
    EXPECT_EQ(grid->itemAtPosition(0, 3)->spacerItem()->sizeHint().width(), 38);
}

// All 48 masks ON: every ON box checked, and the same record comes back
// byte for byte.
TEST_F(NetQ, RecordOfZerosComesBackByteForByte)
{
    const T_STATUS_SDI zero{};
    form->FlagInit(zero);
    for (const std::string &bit : Bits())
        EXPECT_TRUE(Box(*form, bit, true)->isChecked()) << bit;
    const T_STATUS_SDI back = form->FlagExec(zero);
    EXPECT_EQ(memcmp(&back, &zero, sizeof zero), 0);
}

// Any non-zero mask shows OFF and comes back as 1.
TEST_F(NetQ, NonZeroMaskShowsOffAndReturnsOne)
{
    for (int16_t value : {7, -1}) {
        SCOPED_TRACE(value);
        NET_Q f;
        T_STATUS_SDI s{};
        s.ancNetQ[4] = value;
        f.FlagInit(s);
        EXPECT_TRUE(f.checkQ5Off->isChecked());
        EXPECT_FALSE(f.checkQ5On->isChecked());
        const T_STATUS_SDI back = f.FlagExec(s);
        EXPECT_EQ(back.ancNetQ[4], 1);
        EXPECT_EQ(back.ancNetQ[3], 0);
        EXPECT_EQ(back.ancNetQ[5], 0);
    }
}

// ALL_OFF sets all 48 bits, the S bits too; the other fields are those of
// the record given to FlagExec, not of the one the form opened on. ALL_ON
// turns them all back.
TEST_F(NetQ, AllOffThenExecGivesOneEverywhere)
{
    form->FlagInit(Patterned(0x11));
    form->ALL_OFF();
    T_STATUS_SDI given = Patterned(0x22);
    given.ancNetQDisp = 3;
    const T_STATUS_SDI back = form->FlagExec(given);
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(back.ancNetQ[i], 1) << "Q" << i + 1;
    for (int j = 0; j < 16; j++)
        EXPECT_EQ(back.ancNetS[j], 1) << "S" << j + 1;
    EXPECT_EQ(back.ancNetQDisp, 3);
    T_STATUS_SDI rest = back;
    memset(rest.ancNetQ, 0, sizeof rest.ancNetQ);
    memset(rest.ancNetS, 0, sizeof rest.ancNetS);
    EXPECT_EQ(memcmp(&rest, &given, sizeof rest), 0);

    form->ALL_ON();
    for (const std::string &bit : Bits()) {
        EXPECT_TRUE(Box(*form, bit, true)->isChecked()) << bit;
        EXPECT_FALSE(Box(*form, bit, false)->isChecked()) << bit;
    }
}

// Tab walks the 96 boxes from Q1's ON box, ON before OFF, down column 0,
// then column 2 (Q16's OFF to Q17's ON), then the S bits (Q32's OFF to
// S1's ON); the single page stays whatever way it is turned.
TEST_F(NetQ, TabRunsThroughTheBitsInOrder)
{
    Show();
    form->FlagInit(T_STATUS_SDI{});
    ASSERT_EQ(form->focusWidget(), form->checkQ1On);
    std::vector<std::string> expected, seen;
    for (const std::string &bit : Bits()) {
        expected.push_back("check" + bit + "On");
        expected.push_back("check" + bit + "Off");
    }
    seen.push_back(form->focusWidget()->objectName().toStdString());
    for (int i = 1; i < 96; i++) {
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        seen.push_back(form->focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(seen, expected);
    for (short direction : {1, -1, 0}) {
        form->SlotTabSelect(direction);
        EXPECT_EQ(form->tabMaster->currentIndex(), 0);
    }
}

// A click on either box of a pair leaves that box checked and the other
// not, the already checked box included, for every bit.
TEST_F(NetQ, ClickedBoxOfAPairIsTheCheckedOne)
{
    Show();
    form->FlagInit(T_STATUS_SDI{});
    for (const std::string &bit : Bits()) {
        SCOPED_TRACE(bit);
        QCheckBox *on = Box(*form, bit, true), *off = Box(*form, bit, false);
        for (QCheckBox *clicked : {on, off, off, on}) {
            QTest::mouseClick(clicked, Qt::LeftButton);
            EXPECT_TRUE(clicked->isChecked());
            EXPECT_FALSE((clicked == on ? off : on)->isChecked());
        }
    }
}

class NetQOnWindow : public ScreenTest {};

// The status menu's keys: its item opens the form on the active window's
// masks, ALL OFF and then apply leave every Q and S bit of the window OFF;
// ALL ON and apply turn them all ON again.
TEST_F(NetQOnWindow, AllOffAndAllOnKeysReachTheWindowOnApply)
{
    make_window();
    const short w = window->GetWindow(-1);
    const struct {
        short key;
        int16_t expected;
    } steps[] = {{136, 1}, {135, 0}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.key);
        window->TagStatusExec(130, nullptr);
        ASSERT_EQ(tDispQt.formNo, 5);
        window->TagStatusExec(step.key, nullptr);
        window->TagStatusExec(132, nullptr);
        EXPECT_EQ(tDispQt.formNo, 0);
        const T_STATUS_SDI &s = last_mem_area.lstPresetData[w].pstStatSdi;
        for (int i = 0; i < 32; i++)
            EXPECT_EQ(s.ancNetQ[i], step.expected) << "Q" << i + 1;
        for (int j = 0; j < 16; j++)
            EXPECT_EQ(s.ancNetS[j], step.expected) << "S" << j + 1;
    }
}

} // namespace
