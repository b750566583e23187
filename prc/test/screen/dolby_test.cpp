// The Dolby decode form off screen: the mode and pair groups as built and
// from the record, the pairs disabled while the decoder is off, and what
// applying returns.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>

#include <cstring>
#include <memory>
#include <vector>

#include "dolby.h"

namespace {

// Each test gets a newly built form, so no checked box or enabled state carries over from one test
// to the next.
class Dolby : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<DOLBY>(); }
    void Open(int16_t mode, int16_t group)
    {
        // The rest of the record stays zero, so only the mode and the pair index vary between the
        // calls to FlagInit.
        T_AUDIO a{};
        a.audDolby = mode, a.audDolbyGroup = group;
        form->FlagInit(a);
    }
    std::vector<QCheckBox *> Pairs() const
    {
        // Entry n is the box for pair index n. findChild gives null for an unknown name, and
        // callers dereference the entries unchecked, so checkDolbyGroup0 to checkDolbyGroup7 must
        // all exist.
        std::vector<QCheckBox *> out;
        for (int n = 0; n < 8; n++)
            out.push_back(form->findChild<QCheckBox *>(QString("checkDolbyGroup%1").arg(n)));
        return out;
    }
    std::vector<int> CheckedPairs() const
    {
        // Collects every checked index instead of stopping at the first, so comparing with a
        // one-element vector also proves that no second pair is checked.
        std::vector<int> out;
        for (int n = 0; n < 8; n++)
            if (Pairs()[n]->isChecked())
                out.push_back(n);
        return out;
    }
    std::unique_ptr<DOLBY> form;
};

TEST_F(Dolby, BuildsItsGroups)
{
    EXPECT_EQ(form->objectName(), "DOLBY");
    EXPECT_EQ(form->tabMaster->tabText(0), "DOLBY-E");
    EXPECT_EQ(form->checkDolbyDigital->geometry(), QRect(560, 80, 192, 29));
    EXPECT_EQ(form->checkDolbyGroup7->text(), "CH15/16");
    EXPECT_EQ(form->checkDolbyGroup4->geometry(), QRect(350, 160, 101, 29));
    // Qt's focus chain is a ring, so the walk ends when it is back at checkDolbyOff. Widgets that
    // are not check boxes inside the form are skipped, which leaves the tab order of the mode
    // boxes followed by the pairs.
    std::vector<QWidget *> chain = {form->checkDolbyOff};
    for (QWidget *w = chain[0]->nextInFocusChain(); w != chain[0]; w = w->nextInFocusChain())
        if (qobject_cast<QCheckBox *>(w) && form->isAncestorOf(w))
            chain.push_back(w);
    std::vector<QWidget *> want = {form->checkDolbyOff, form->checkDolbyE, form->checkDolbyDigital};
    for (QCheckBox *b : Pairs())
        want.push_back(b);
    EXPECT_EQ(chain, want);
}

struct DolbyCase {
    int16_t mode, group;
    // Pointer to member, so that a table row can name the mode box expected to be checked without
    // having a form yet.
    QCheckBox *DOLBY::*box;
    int pair;
    int16_t mode_back, group_back;
};

class DolbyRecords : public Dolby, public ::testing::WithParamInterface<DolbyCase> {};

TEST_P(DolbyRecords, ShowAndReturn)
{
    const DolbyCase c = GetParam();
    Open(c.mode, c.group);
    EXPECT_TRUE((form.get()->*c.box)->isChecked());
    EXPECT_EQ(CheckedPairs(), std::vector<int>{c.pair});
    // Tests the returned mode, not the one put in: a record mode of -1 comes back as 2 and must
    // leave the pairs enabled.
    for (QCheckBox *b : Pairs())
        EXPECT_EQ(b->isEnabled(), c.mode_back != 1);
    EXPECT_EQ(form->focusWidget(), form->checkDolbyOff);
    EXPECT_EQ(form->tabMaster->tabText(0), "DOLBY-E");
    T_AUDIO a;
    // A non-zero fill makes any field that FlagExec changes besides the two Dolby ones show up in
    // the memcmp.
    memset(&a, 0x33, sizeof a);
    const T_AUDIO back = form->FlagExec(a);
    T_AUDIO want = a;
    want.audDolby = c.mode_back, want.audDolbyGroup = c.group_back;
    EXPECT_EQ(memcmp(&back, &want, sizeof want), 0);
}

// Modes other than 0 and 1 show as Dolby Digital and return 2; groups outside 0 to 7 select pair
// 7. So {5, -1} comes back as 2 and 7.
INSTANTIATE_TEST_SUITE_P(Records, DolbyRecords,
                         ::testing::Values(DolbyCase{1, 3, &DOLBY::checkDolbyOff, 3, 1, 3},
                                           DolbyCase{0, 0, &DOLBY::checkDolbyE, 0, 0, 0},
                                           DolbyCase{5, -1, &DOLBY::checkDolbyDigital, 7, 2, 7},
                                           DolbyCase{-1, 9, &DOLBY::checkDolbyDigital, 7, 2, 7},
                                           DolbyCase{2, 6, &DOLBY::checkDolbyDigital, 6, 2, 6}));

// DOLBY-E after OFF enables the pairs and keeps the pair; a click on the
// checked box keeps it checked.
TEST_F(Dolby, DecodingEnablesThePairs)
{
    Open(1, 2);
    form->checkDolbyE->click();
    EXPECT_TRUE(form->checkDolbyE->isChecked());
    EXPECT_FALSE(form->checkDolbyOff->isChecked());
    for (QCheckBox *b : Pairs())
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(CheckedPairs(), std::vector<int>{2});
    // The first click moves the selection from pair 2 to 5; the second lands on the box already
    // checked.
    form->checkDolbyGroup5->click();
    form->checkDolbyGroup5->click();
    EXPECT_EQ(CheckedPairs(), std::vector<int>{5});
    form->checkDolbyDigital->click();
    EXPECT_EQ(CheckedPairs(), std::vector<int>{5});
    // The record passed in is all zero, so the 2 and 5 can only come from the form.
    const T_AUDIO back = form->FlagExec(T_AUDIO{});
    EXPECT_EQ(back.audDolby, 2);
    EXPECT_EQ(back.audDolbyGroup, 5);
    EXPECT_EQ(form->tabMaster->tabText(0), "DOLBY-E");
    // Comes last because click() does nothing on a disabled button.
    form->disableAll();
    EXPECT_FALSE(form->checkDolbyE->isEnabled());
}

} // namespace
