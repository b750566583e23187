// The Lissajous channel-mapping form off screen: its five pages as built
// (boxes, places, captions), the one-of-n selectors under clicks, the focus
// chain, the page sets of each channel configuration, the record mapping
// and the 8-channel set-up of boxes and values.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lissa_ch.h"

namespace {

std::string Name(const QObject *o) { return o->objectName().toStdString(); }

// The selector a box belongs to, from its name alone: the name without its
// channel part, the mix page's Dolby boxes joined to their trace.
std::string SelectorOf(const QCheckBox *box)
{
    QString n = box->objectName();
    n.remove(QRegularExpression("_(\\d+ch|Lt|Rt)$"));
    n.replace("checkSingle_mix_d_", "checkSingle_mix_");
    return n.toStdString();
}

// The reading order of the boxes, page by page in tab order.
std::vector<std::string> ReadingOrder()
{
    std::vector<std::string> out;
    auto run = [&](const std::string &prefix, int count) {
        for (int n = 1; n <= count; n++)
            out.push_back(prefix + std::to_string(n) + "ch");
    };
    for (const char *s : {"L", "R"}) {
        run(std::string("checkSingle_") + s + "_", 16);
        out.push_back(std::string("checkSingle_") + s + "_" + s + "t");
    }
    for (const char *s : {"L", "R"}) {
        run(std::string("checkSingle_mix_") + s + "_", 16);
        out.push_back(std::string("checkSingle_mix_") + s + "_" + s + "t");
        run(std::string("checkSingle_mix_d_") + s + "_", 8);
    }
    for (int p = 1; p <= 8; p++)
        for (const char *s : {"L", "R"})
            run("checkMulti_" + std::string(s) + std::to_string(p) + "_", 16);
    for (int p = 5; p <= 8; p++)
        for (const char *s : {"L", "R"})
            run("checkMulti_d_" + std::string(s) + std::to_string(p) + "_", 8);
    return out;
}

// A record in the 16-channel normal mode, every channel field 0.
T_AUDIO Normal16()
{
    T_AUDIO a{};
    a.audDolby = 1;
    a.noCh = 1;
    return a;
}

class LissaCh : public ::testing::Test {
protected:
    void SetUp() override { form = std::make_unique<LISSA_CH>(); }
    QCheckBox *Box(const std::string &name) { return form->findChild<QCheckBox *>(QString::fromStdString(name)); }
    QList<QCheckBox *> Boxes() const { return form->findChildren<QCheckBox *>(); }
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < form->tabMaster->count(); i++)
            out.push_back(form->tabMaster->tabText(i).toStdString());
        return out;
    }
    std::unique_ptr<LISSA_CH> form;
};

// --- as built ---------------------------------------------------------------

TEST_F(LissaCh, BuildsItsPagesWithTheirCaptions)
{
    EXPECT_EQ(Name(form.get()), "LISSA_CH");
    EXPECT_EQ(form->size(), QSize(1024, 652));
    EXPECT_EQ(form->windowTitle(), "Form1");
    EXPECT_EQ(Boxes().size(), 404);
    EXPECT_EQ(form->findChildren<QLabel *>().size(), 35);
    int lines = 0;
    for (QFrame *f : form->findChildren<QFrame *>())
        if (!qobject_cast<QLabel *>(f) && f->frameShape() == QFrame::HLine) {
            lines++;
            EXPECT_EQ(f->geometry().size(), QSize(850, 20)) << Name(f);
        }
    EXPECT_EQ(lines, 21);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Single Lissajou", "Single Lissajou Mix", "Multi Lissajou1",
                                                "Multi Lissajou2", "Multi Lissajou3"}));
    EXPECT_EQ(form->tabMaster->widget(1), form->TabPage5);
    EXPECT_EQ(form->tabMaster->focusPolicy(), Qt::NoFocus);

    // Every box names its channel; the captions by rule, the odd ones.
    for (QCheckBox *b : Boxes()) {
        const QString n = b->objectName();
        QRegularExpressionMatch m = QRegularExpression("_(\\d+)ch$").match(n);
        const QString want = m.hasMatch() ? (n.contains("_d_") ? "Dolby CH" : "CH") + m.captured(1) : n.right(2);
        EXPECT_EQ(b->text(), want) << n.toStdString();
        EXPECT_FALSE(b->isChecked());
    }
    EXPECT_EQ(form->labelMix_L1->text(), "L5");
    EXPECT_EQ(form->labelMix_R4->text(), "R8");
    EXPECT_EQ(form->textLabel1_3_9->text(), "L5");
    EXPECT_EQ(form->checkSingle_mix_d_R_8ch->text(), "Dolby CH8");
    EXPECT_EQ(form->textLabel2->text(), "Lt,Rt is mapped by Surround channel mapping.");
    EXPECT_EQ(form->textLabel105_2_2_2->text(), "Channel Mapping");
}

// No two boxes of a page overlap; a row's boxes stand 90 apart (Dolby 180),
// a trace's two rows 30 apart, but the two boxes moved down on page 2.
TEST_F(LissaCh, PlacesTheBoxesByRule)
{
    std::map<QWidget *, std::vector<QCheckBox *>> pages;
    std::map<std::string, std::vector<QCheckBox *>> selectors;
    for (QCheckBox *b : Boxes()) {
        pages[b->parentWidget()].push_back(b);
        selectors[SelectorOf(b)].push_back(b);
    }
    EXPECT_EQ(pages.size(), 5u);
    for (auto &[page, boxes] : pages)
        for (size_t i = 0; i < boxes.size(); i++)
            for (size_t j = i + 1; j < boxes.size(); j++)
                EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry()))
                    << Name(boxes[i]) << " " << Name(boxes[j]);
    EXPECT_EQ(selectors.size(), 28u);
    const std::set<std::string> moved = {"checkMulti_L3_15ch", "checkMulti_R3_16ch"};
    for (auto &[name, boxes] : selectors) {
        const QPoint first = Box(name + "_1ch")->pos();
        for (int n = 2; n <= 16; n++) {
            QCheckBox *b = Box(name + "_" + std::to_string(n) + "ch");
            if (!b)
                break;
            const bool dolby = name.find("_d_") != std::string::npos;
            const int perRow = dolby ? 4 : 8;
            const QPoint want = first + QPoint((dolby ? 180 : 90) * ((n - 1) % perRow), 30 * ((n - 1) / perRow));
            if (moved.count(Name(b)))
                EXPECT_EQ(b->pos(), want + QPoint(0, 1)) << Name(b);
            else
                EXPECT_EQ(b->pos(), want) << Name(b);
        }
    }
    EXPECT_EQ(form->checkMulti_L3_15ch->y(), 360);
    EXPECT_EQ(form->checkMulti_R3_16ch->y(), 430);
    EXPECT_EQ(form->checkSingle_R_Rt->geometry(), QRect(180, 304, 75, 29));
    EXPECT_EQ(form->checkMulti_d_R8_8ch->geometry(), QRect(718, 569, 160, 29));
}

// A click on any box leaves it the only one on in its selector and changes
// no other selector, whatever its state before.
TEST_F(LissaCh, AClickLeavesItsBoxAloneInItsSelector)
{
    T_AUDIO a = Normal16();
    a.mixMode = 1, a.audDolby = 0;  // mix in 16 channels: every box shown
    form->FlagInit(a);
    const QList<QCheckBox *> all = Boxes();
    std::vector<std::string> selector;
    for (QCheckBox *b : all)
        selector.push_back(SelectorOf(b));
    for (int c = 0; c < all.size(); c++) {
        std::vector<bool> before;
        for (QCheckBox *b : all)
            before.push_back(b->isChecked());
        all[c]->click();
        ASSERT_TRUE(all[c]->isChecked()) << Name(all[c]);
        for (int i = 0; i < all.size(); i++)
            if (i != c) {
                if (selector[i] == selector[c])
                    ASSERT_FALSE(all[i]->isChecked()) << Name(all[c]) << " left " << Name(all[i]);
                else
                    ASSERT_EQ(all[i]->isChecked(), before[i]) << Name(all[c]) << " changed " << Name(all[i]);
            }
    }
    form->checkSingle_mix_d_L_3ch->click();
    form->checkSingle_mix_d_L_3ch->click();  // the box that is on stays on
    EXPECT_TRUE(form->checkSingle_mix_d_L_3ch->isChecked());
    EXPECT_EQ(form->FlagExec(a).audLisSgl_Mix_L, 19);
}

TEST_F(LissaCh, ChainsTheBoxesInReadingOrder)
{
    std::vector<std::string> chain = {Name(form->checkSingle_L_1ch)};
    for (QWidget *w = form->checkSingle_L_1ch->nextInFocusChain(); w != form->checkSingle_L_1ch;
         w = w->nextInFocusChain())
        if (qobject_cast<QCheckBox *>(w) && form->isAncestorOf(w))
            chain.push_back(Name(w));
    EXPECT_EQ(chain, ReadingOrder());
}

// The pair operations take a channel from 0; outside 0-15 none is on.
TEST_F(LissaCh, PairOperationSetsOneChannelOrNone)
{
    for (short ch : {0, 15, 16, -1}) {
        form->SlotMulti_L2(ch);
        int on = 0;
        for (int n = 1; n <= 16; n++)
            on += Box("checkMulti_L2_" + std::to_string(n) + "ch")->isChecked() ? n : 0;
        EXPECT_EQ(on, ch >= 0 && ch <= 15 ? ch + 1 : 0) << ch;
    }
}

// --- page sets --------------------------------------------------------------

struct PageCase {
    const char *name;
    short dolby, mix, noCh, dispCh, lissaDisp;
    std::vector<std::string> tabs;
    int current;
    const char *focus;  // nullptr: nothing opened
};

void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

class LissaPages : public LissaCh, public ::testing::WithParamInterface<PageCase> {};

TEST_P(LissaPages, ShowsThePagesOfItsConfiguration)
{
    const PageCase c = GetParam();
    T_AUDIO a{};
    a.audDolby = c.dolby, a.mixMode = c.mix, a.noCh = c.noCh, a.dispCh = c.dispCh, a.lissaDisp = c.lissaDisp;
    form->FlagInit(a);
    EXPECT_EQ(Tabs(), c.tabs);
    EXPECT_EQ(form->tabMaster->currentIndex(), c.current);
    if (c.focus)
        EXPECT_EQ(Name(form->focusWidget()), c.focus);
    else
        EXPECT_EQ(form->focusWidget(), nullptr);
}

const std::vector<std::string> NORMAL_16 = {"Single Lissajou", "Multi Lissajou1", "Multi Lissajou2"};

INSTANTIATE_TEST_SUITE_P(
    Sets, LissaPages,
    ::testing::Values(
        PageCase{"normal16", 1, 0, 1, 0, 0, NORMAL_16, 0, "checkSingle_L_1ch"},
        PageCase{"normal16multi", 1, 0, 1, 0, 1, NORMAL_16, 1, "checkMulti_L1_1ch"},
        PageCase{"normalUpperMulti", 1, 0, 0, 1, 2, {"Single Lissajou", "Multi Lissajou2"}, 1, "checkMulti_L5_9ch"},
        PageCase{"normalLower", 1, 0, 0, 0, 0, {"Single Lissajou", "Multi Lissajou1"}, 0, "checkSingle_L_1ch"},
        PageCase{"mixLower", 0, 1, 0, 0, 0, {"Single Lissajou", "Multi Lissajou1", "Multi Lissajou3"}, 0,
                 "checkSingle_mix_L_1ch"},
        PageCase{"mixUpper", 2, 1, 0, 1, 0, {"Single Lissajou", "Multi Lissajou2", "Multi Lissajou3"}, 0,
                 "checkSingle_mix_L_9ch"},
        PageCase{"mix16", 0, 1, 1, 0, 1,
                 {"Single Lissajou", "Single Lissajou", "Multi Lissajou1", "Multi Lissajou2", "Multi Lissajou3"}, 0,
                 nullptr},
        PageCase{"dolbyOffWithMix", 1, 1, 1, 0, 0, NORMAL_16, 0, "checkSingle_L_1ch"},
        PageCase{"mixModeTwo", 0, 2, 1, 0, 0, NORMAL_16, 0, "checkSingle_L_1ch"}));

// In the upper mix set the second multi page names the mix display's PCM
// pairs, the Dolby page keeps its traces; the mix page is the first tab.
TEST_F(LissaCh, MixUpperRelabelsTheSecondMultiPage)
{
    T_AUDIO a{};
    a.audDolby = 0, a.mixMode = 1, a.dispCh = 1;
    form->FlagInit(a);
    const QLabel *labels[] = {form->textLabel1_3_9,   form->textLabel1_3_2_2, form->textLabel1_3_3_2,
                              form->textLabel1_3_4_2, form->textLabel1_3_5_2, form->textLabel1_3_6_2,
                              form->textLabel1_3_7_2, form->textLabel1_3_8_2};
    const char *want[] = {"L1", "R1", "L2", "R2", "L3", "R3", "L4", "R4"};
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(labels[k]->text(), want[k]);
    EXPECT_EQ(form->labelMix_L1->text(), "L5");
    EXPECT_EQ(form->tabMaster->widget(0), form->TabPage5);
}

// --- values -----------------------------------------------------------------

struct ValueCase {
    const char *name;
    int16_t T_AUDIO::*field;
    int16_t given;
    const char *box;  // on after FlagInit
    int16_t returned;
    bool lower = false;  // the normal mode's lower 8-channel group
};

void PrintTo(const ValueCase &c, std::ostream *os) { *os << c.name << " " << c.given; }

class LissaValues : public LissaCh, public ::testing::WithParamInterface<ValueCase> {};

// A stored value marks its box; applying without a click returns that
// box's value.
TEST_P(LissaValues, MarkAndReturn)
{
    const ValueCase c = GetParam();
    T_AUDIO a = Normal16();
    if (c.lower)
        a.noCh = 0, a.dispCh = 0;
    a.*c.field = c.given;
    form->FlagInit(a);
    EXPECT_TRUE(Box(c.box)->isChecked());
    T_AUDIO fresh = a;
    fresh.*c.field = 99;
    fresh.noCh = 7;  // passes through
    const T_AUDIO back = form->FlagExec(fresh);
    EXPECT_EQ(back.*c.field, c.returned);
    EXPECT_EQ(back.noCh, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LissaValues,
    ::testing::Values(ValueCase{"SglL", &T_AUDIO::audLisSglL, 16, "checkSingle_L_Lt", 16},
                      ValueCase{"SglL", &T_AUDIO::audLisSglL, 17, "checkSingle_L_Lt", 16},
                      ValueCase{"SglL", &T_AUDIO::audLisSglL, -1, "checkSingle_L_Lt", 16},
                      ValueCase{"SglR", &T_AUDIO::audLisSglR, 4, "checkSingle_R_5ch", 4},
                      ValueCase{"MulR3", &T_AUDIO::audLisMulR3, 15, "checkMulti_R3_16ch", 15},
                      ValueCase{"MulR3", &T_AUDIO::audLisMulR3, 40, "checkMulti_R3_16ch", 15},
                      ValueCase{"MixR", &T_AUDIO::audLisSgl_Mix_R, 21, "checkSingle_mix_d_R_5ch", 21},
                      ValueCase{"MixR", &T_AUDIO::audLisSgl_Mix_R, 25, "checkSingle_mix_d_R_8ch", 24},
                      ValueCase{"MixL6", &T_AUDIO::audLisMul_Mix_L6, 2, "checkMulti_d_L6_3ch", 2},
                      ValueCase{"MixR6", &T_AUDIO::audLisMul_Mix_R6, 9, "checkMulti_d_R6_8ch", 7},
                      ValueCase{"LowerMulL6", &T_AUDIO::audLisMulL6, 12, "checkMulti_L6_5ch", 4, true},
                      ValueCase{"LowerMixL", &T_AUDIO::audLisSgl_Mix_L, 20, "checkSingle_mix_d_L_4ch", 20, true}));

// A click moves the selector; only the clicked trace's field changes.
TEST_F(LissaCh, AppliesTheClickedChannel)
{
    const T_AUDIO a = Normal16();
    form->FlagInit(a);
    form->checkMulti_R7_8ch->click();
    form->checkSingle_R_Rt->click();
    T_AUDIO want = a;
    want.audLisMulR7 = 7, want.audLisSglR = 16;
    const T_AUDIO back = form->FlagExec(a);
    EXPECT_EQ(memcmp(&back, &want, sizeof want), 0);
}

// --- the 8-channel set-up ---------------------------------------------------

// Lower group, decoder on, mix off: the single L trace in two rows of four
// Dolby boxes, page 2's lines beneath every box.
TEST_F(LissaCh, LowerGroupLaysOutTheDolbyChannels)
{
    T_AUDIO a{};
    a.audDolby = 0, a.mixMode = 0;
    form->FlagInit(a);
    for (int n = 1; n <= 8; n++) {
        QCheckBox *b = Box("checkSingle_L_" + std::to_string(n) + "ch");
        EXPECT_EQ(b->geometry(), QRect(180 + 180 * ((n - 1) % 4), n <= 4 ? 60 : 90, 180, 29)) << n;
        EXPECT_EQ(b->text(), QString("Dolby CH%1").arg(n));
        EXPECT_TRUE(Box("checkSingle_L_" + std::to_string(n + 8) + "ch")->isHidden());
    }
    EXPECT_EQ(form->checkMulti_L3_8ch->pos(), QPoint(718, 360));  // the place of CH15
    const QObjectList &stack = form->TabPage2->children();
    const auto at = [&](QObject *o) { return stack.indexOf(o); };
    for (QCheckBox *b : form->TabPage2->findChildren<QCheckBox *>())
        EXPECT_LT(at(form->line2_5), at(b)) << Name(b);
    EXPECT_LT(at(form->line2), at(form->checkMulti_L1_2ch));
}

struct GroupCase {
    const char *name;
    short dolby, dispCh;
    int16_t T_AUDIO::*field;
    int16_t given, returned;
};

void PrintTo(const GroupCase &c, std::ostream *os) { *os << c.name; }

class LissaGroups : public LissaCh, public ::testing::WithParamInterface<GroupCase> {};

// The stored channel moves into the group shown.
TEST_P(LissaGroups, MoveTheStoredChannel)
{
    const GroupCase c = GetParam();
    T_AUDIO a{};
    a.audDolby = c.dolby, a.dispCh = c.dispCh;
    a.*c.field = c.given;
    form->FlagInit(a);
    EXPECT_EQ(form->FlagExec(a).*c.field, c.returned);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, LissaGroups,
    ::testing::Values(GroupCase{"lowerSglL", 1, 0, &T_AUDIO::audLisSglL, 10, 2},
                      GroupCase{"lowerMulR8", 1, 0, &T_AUDIO::audLisMulR8, 15, 7},
                      GroupCase{"lowerSglRt", 1, 0, &T_AUDIO::audLisSglR, 16, 16},
                      GroupCase{"lowerMulL1", 0, 0, &T_AUDIO::audLisMulL1, 3, 3},
                      GroupCase{"upperMulL5", 0, 1, &T_AUDIO::audLisMulL5, 0, 8},
                      GroupCase{"upperSglLt", 0, 1, &T_AUDIO::audLisSglL, 16, 16},
                      GroupCase{"upperNegative", 1, 1, &T_AUDIO::audLisMulR2, -3, 5},
                      // The edges of the groups: CH9 is the lower group's CH1,
                      // CH8 the upper group's CH16; a multi 16 loses 8 too.
                      GroupCase{"lowerSglL9", 1, 0, &T_AUDIO::audLisSglL, 8, 0},
                      GroupCase{"lowerMulL2_9", 0, 0, &T_AUDIO::audLisMulL2, 8, 0},
                      GroupCase{"lowerMulR6_16", 1, 0, &T_AUDIO::audLisMulR6, 16, 8},
                      GroupCase{"upperSglR8", 1, 1, &T_AUDIO::audLisSglR, 7, 15},
                      GroupCase{"upperMulL7_9", 1, 1, &T_AUDIO::audLisMulL7, 8, 8}));

// Lower group: every stored channel of the upper group shows as the box
// at its place in the lower one (CH9 as CH1, CH12 as CH4), checked and
// visible, the only one checked of its selector.
TEST_F(LissaCh, LowerGroupChecksAVisibleBoxForEveryStoredChannel)
{
    const struct {
        const char *prefix;
        int16_t T_AUDIO::*field;
    } selectors[] = {{"checkSingle_L_", &T_AUDIO::audLisSglL}, {"checkMulti_R4_", &T_AUDIO::audLisMulR4},
                     {"checkMulti_L8_", &T_AUDIO::audLisMulL8}};
    for (const auto &sel : selectors)
        for (int16_t v = 0; v < 16; v++) {
            form.reset(new LISSA_CH());
            T_AUDIO a{};
            a.audDolby = 1, a.noCh = 0, a.dispCh = 0;
            a.*sel.field = v;
            form->FlagInit(a);
            std::vector<std::string> checked;
            for (int n = 1; n <= 16; n++) {
                QCheckBox *b = Box(sel.prefix + std::to_string(n) + "ch");
                if (b->isChecked())
                    checked.push_back(Name(b) + (b->isHidden() ? " (hidden)" : ""));
            }
            EXPECT_EQ(checked, std::vector<std::string>{sel.prefix + std::to_string(v % 8 + 1) + "ch"})
                << sel.prefix << " stored " << v;
        }
}

// Upper group, decoder on: CH9 takes CH1's place as "Dolby CH1", CH16 the
// place of CH15; the lower boxes hide.
TEST_F(LissaCh, UpperGroupMovesTheUpperBoxes)
{
    T_AUDIO a{};
    a.audDolby = 2, a.dispCh = 1;
    form->FlagInit(a);
    EXPECT_EQ(form->checkSingle_L_9ch->geometry(), QRect(180, 60, 180, 29));
    EXPECT_EQ(form->checkSingle_L_9ch->text(), "Dolby CH1");
    EXPECT_EQ(form->checkSingle_L_16ch->geometry(), QRect(720, 90, 180, 29));
    EXPECT_TRUE(form->checkSingle_L_1ch->isHidden());
    EXPECT_FALSE(form->checkSingle_L_Lt->isHidden());
}

// The mix set-ups hide the other group of the mix page and move only its
// PCM channels; languageChange restores what the set-up relabelled.
TEST_F(LissaCh, MixGroupAndCaptionsRestored)
{
    T_AUDIO a{};
    a.audDolby = 0, a.mixMode = 1, a.dispCh = 1;
    a.audLisSgl_Mix_R = 5, a.audLisSgl_Mix_L = 17;
    form->FlagInit(a);
    EXPECT_EQ(form->FlagExec(a).audLisSgl_Mix_R, 13);
    EXPECT_EQ(form->FlagExec(a).audLisSgl_Mix_L, 17);
    EXPECT_TRUE(form->checkSingle_mix_R_8ch->isHidden());
    EXPECT_EQ(form->checkSingle_L_9ch->text(), "CH9");  // mix on: no Dolby layout

    auto lower = std::make_unique<LISSA_CH>();
    T_AUDIO d{};
    d.audDolby = 0;
    lower->FlagInit(d);
    ASSERT_EQ(lower->checkSingle_L_2ch->text(), "Dolby CH2");
    QMetaObject::invokeMethod(lower.get(), "languageChange");
    EXPECT_EQ(lower->checkSingle_L_2ch->text(), "CH2");
    EXPECT_EQ(lower->checkSingle_L_2ch->pos(), QPoint(360, 60));  // texts only
}

} // namespace
