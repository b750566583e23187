// The surround channel-mapping form off screen: its eight rows as built,
// the caption sets of each channel configuration, the stored columns and
// what a click returns, and the focus chain.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sound_ch.h"

namespace {

// Builds a SOUND_CH form for each case and reads it back through its check boxes, found by object
// name. Each row acts as one choice among eight columns: FlagInit sets captions and checks from a
// T_AUDIO, a click moves the check, and FlagExec returns the record with the chosen columns
// written in. Stored columns count from 0, box names from 1. This table lists the rows from top to
// bottom, which is also their focus order, and its strings are part of the box names.
const char *const ROWS[] = {"L", "R", "C", "LFE", "LS", "RS", "RL", "RR"};

class SoundCh : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<SOUND_CH>(); }
    // Builds names such as checkImage_LS_3ch. findChild returns null for an unknown name and the
    // callers use the result at once, so the row must come from ROWS and n lie in 1-8.
    QCheckBox *Box(const std::string &row, int n)
    {
        return form->findChild<QCheckBox *>(QString::fromStdString("checkImage_" + row + "_" + std::to_string(n) + "ch"));
    }
    // The checked columns of a row, 1-8.
    std::vector<int> Checked(const std::string &row)
    {
        // Collects every checked column instead of stopping at the first, so a match with a
        // one-element list also proves the other seven clear.
        std::vector<int> out;
        for (int n = 1; n <= 8; n++)
            if (Box(row, n)->isChecked())
                out.push_back(n);
        return out;
    }
    std::unique_ptr<SOUND_CH> form;
};

TEST_F(SoundCh, BuildsItsRows)
{
    EXPECT_EQ(form->objectName(), "SOUND_CH");
    EXPECT_EQ(form->size(), QSize(1024, 652));
    EXPECT_EQ(form->tabMaster->count(), 1);
    EXPECT_EQ(form->tabMaster->tabText(0), "Surround");
    EXPECT_EQ(form->textLabel105_2_2->text(), "Channel Mapping");
    EXPECT_EQ(form->textLabel1_7->text(), "Lt/Lo(LL)");
    // 310 is 70 + 40 * 6, the top of the RL boxes, so this caption stands beside that row.
    EXPECT_EQ(form->textLabel1_7->geometry(), QRect(60, 310, 118, 25));
    EXPECT_EQ(form->findChildren<QCheckBox *>().size(), 64);
    for (int r = 0; r < 8; r++)
        for (int n = 1; n <= 8; n++) {
            QCheckBox *b = Box(ROWS[r], n);
            EXPECT_EQ(b->geometry(), QRect(190 + 90 * (n - 1), 70 + 40 * r, n == 1 ? 62 : 75, 29)) << ROWS[r] << n;
            // FlagInit has not run here, so CH9 to CH16 are the captions the constructor leaves.
            EXPECT_EQ(b->text(), QString("CH%1").arg(n + 8));
        }
}

struct CaptionCase {
    short noCh, dolby, dispCh;
    int first;         // CH<first>..; 0: D1-D8
};

class SoundCaptions : public SoundCh, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(SoundCaptions, FollowTheChannelConfiguration)
{
    const CaptionCase c = GetParam();
    T_AUDIO a{};
    a.noCh = c.noCh, a.audDolby = c.dolby, a.dispCh = c.dispCh;
    form->FlagInit(a);
    for (int n = 1; n <= 8; n++)
        for (const char *r : ROWS)
            EXPECT_EQ(Box(r, n)->text(), c.first ? QString("CH%1").arg(c.first + n - 1) : QString("D%1").arg(n));
    // focusWidget reports the child that was last given the focus, even while the form is hidden.
    EXPECT_EQ(form->focusWidget(), form->checkImage_L_1ch);
}

// noCh 1 gives CH1-CH8 although dispCh is 1. With noCh 0, audDolby 1 lets dispCh decide: 0 starts
// at CH1, while 1 and 5 start at CH9. audDolby 0 and 2 give D1-D8.
INSTANTIATE_TEST_SUITE_P(Sets, SoundCaptions,
                         ::testing::Values(CaptionCase{1, 0, 1, 1}, CaptionCase{0, 1, 0, 1}, CaptionCase{0, 1, 1, 9},
                                           CaptionCase{0, 1, 5, 9}, CaptionCase{0, 0, 1, 0}, CaptionCase{0, 2, 0, 0}));

// A stored column is checked alone; out of range is column 8 and comes
// back as 7; nothing but the eight fields changes.
TEST_F(SoundCh, ShowsAndReturnsTheStoredColumns)
{
    for (int16_t v : {8, 100, -1}) {
        form = std::make_unique<SOUND_CH>();
        T_AUDIO a;
        // A non-zero pattern in the whole record lets the memcmp below notice a field that
        // FlagExec cleared or overwrote.
        memset(&a, 0x5a, sizeof a);
        // C and SR share column 3 on purpose: rows are independent, and two may hold the same
        // column.
        a.audImgL = 0, a.audImgR = 1, a.audImgSL = 2, a.audImgSR = 3, a.audImgC = 3, a.audImgRL = 6, a.audImgRR = 7;
        a.audImgLFE = v;
        form->FlagInit(a);
        EXPECT_EQ(Checked("LFE"), std::vector<int>{8}) << v;
        EXPECT_EQ(Checked("C"), std::vector<int>{4});
        EXPECT_EQ(Checked("LS"), std::vector<int>{3});
        T_AUDIO want = a;
        want.audImgLFE = 7;
        const T_AUDIO back = form->FlagExec(a);
        EXPECT_EQ(memcmp(&back, &want, sizeof want), 0) << v;
    }
}

TEST_F(SoundCh, AClickMovesOnlyItsRow)
{
    T_AUDIO a{};
    a.audImgR = 1;
    form->FlagInit(a);
    form->checkImage_R_5ch->click();
    EXPECT_EQ(Checked("R"), std::vector<int>{5});
    for (const char *r : {"L", "C", "LFE", "LS", "RS", "RL", "RR"})
        EXPECT_EQ(Checked(r), std::vector<int>{1}) << r;
    // click() would toggle a plain check box off, so the form has to set it again for the row to
    // keep a choice.
    form->checkImage_R_5ch->click();  // the checked box stays checked
    EXPECT_EQ(Checked("R"), std::vector<int>{5});
    EXPECT_EQ(form->FlagExec(a).audImgR, 4);
    // With no box checked FlagExec has no column to write, so the 1 in the record passed in comes
    // back, not the 4 clicked before.
    form->SlotImage_R(8);  // outside 0-7: the row empties, the field is kept
    EXPECT_TRUE(Checked("R").empty());
    EXPECT_EQ(form->FlagExec(a).audImgR, 1);
}

TEST_F(SoundCh, ChainsTheBoxesRowByRow)
{
    std::vector<QWidget *> want;
    for (const char *r : ROWS)
        for (int n = 1; n <= 8; n++)
            want.push_back(Box(r, n));
    std::vector<QWidget *> chain = {form->checkImage_L_1ch};
    // The focus chain is a ring, so the walk ends on reaching its start again. It also passes
    // through other widgets, which the test below skips.
    for (QWidget *w = chain[0]->nextInFocusChain(); w != chain[0]; w = w->nextInFocusChain())
        if (qobject_cast<QCheckBox *>(w) && form->isAncestorOf(w))
            chain.push_back(w);
    EXPECT_EQ(chain, want);
    auto at = std::find(chain.begin(), chain.end(), form->checkImage_L_8ch);
    EXPECT_EQ(*(at + 1), form->checkImage_R_1ch);
}

} // namespace
