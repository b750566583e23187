// The Lissajous channel-mapping form (form 17); its constructor,
// languageChange() and per-box slots are generated from lissa_ch_form.txt.

#include "lissa_ch.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

namespace {

// The record field of each selector, in the selectors' order.
int16_t T_AUDIO::*const FIELDS[LISSA_CH::SELECTORS] = {
    &T_AUDIO::audLisSglL,       &T_AUDIO::audLisSglR,       &T_AUDIO::audLisMulL1,      &T_AUDIO::audLisMulR1,
    &T_AUDIO::audLisMulL2,      &T_AUDIO::audLisMulR2,      &T_AUDIO::audLisMulL3,      &T_AUDIO::audLisMulR3,
    &T_AUDIO::audLisMulL4,      &T_AUDIO::audLisMulR4,      &T_AUDIO::audLisMulL5,      &T_AUDIO::audLisMulR5,
    &T_AUDIO::audLisMulL6,      &T_AUDIO::audLisMulR6,      &T_AUDIO::audLisMulL7,      &T_AUDIO::audLisMulR7,
    &T_AUDIO::audLisMulL8,      &T_AUDIO::audLisMulR8,      &T_AUDIO::audLisMul_Mix_L5, &T_AUDIO::audLisMul_Mix_R5,
    &T_AUDIO::audLisMul_Mix_L6, &T_AUDIO::audLisMul_Mix_R6, &T_AUDIO::audLisMul_Mix_L7, &T_AUDIO::audLisMul_Mix_R7,
    &T_AUDIO::audLisMul_Mix_L8, &T_AUDIO::audLisMul_Mix_R8, &T_AUDIO::audLisSgl_Mix_L,  &T_AUDIO::audLisSgl_Mix_R,
};

// First index of each group in FIELDS. Selector() and the set-ups compare against these bounds, so
// a change in the order of FIELDS must be matched here: 2-17 are multi L1-R8, 18-25 the
// audLisMul_Mix fields L5-R8.
enum { SINGLE_L = 0, SINGLE_R = 1, MULTI = 2, DOLBY = 18, MIX_L = 26, MIX_R = 27 };

// The selectors whose boxes CH1-CH16 the 8-channel set-ups hide, and those
// they lay out for Dolby, in their order: the lower group's pages 1 and 2,
// the upper group's pages 1 and 3 (multi Lk is MULTI + 2(k-1), Rk one more).
const int CHANNEL_SELECTORS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// All L selectors of a page come before its R selectors: 2, 4, 6, 8 are multi L1-L4 and 3, 5, 7, 9
// are R1-R4.
const int DOLBY_LOWER[] = {SINGLE_L, SINGLE_R, 2, 4, 6, 8, 3, 5, 7, 9};
const int DOLBY_UPPER[] = {SINGLE_L, SINGLE_R, 10, 12, 14, 16, 11, 13, 15, 17};
const char *const LINES_PAGE2[] = {"line2_7", "line2_6", "line2_5", "line2_4", "line2_3", "line2_2", "line2"};

// The page sets, by mode and channel configuration: the set-ups run on
// FlagInit's copy, the pages removed, and the page and box that open for
// the single (lissaDisp 0) and the multi display; none where no name.
enum Config { ANY, ZERO, NONZERO };
struct PageSet {
    bool mix;
    Config noCh, dispCh;
    void (LISSA_CH::*setup[2])(T_AUDIO &);
    const char *removed[3];
    // Null in both page names means that FlagInit leaves the current page and the focus alone.
    const char *singlePage, *singleFocus, *multiPage, *multiFocus;
};
// FlagInit takes the first row that matches. For either value of mix the three rows cover noCh
// nonzero, noCh zero with dispCh nonzero, and both zero, so one is found for every record; a row
// taken out would leave FlagInit with a null set.
const PageSet PAGE_SETS[] = {
    {false, NONZERO, ANY, {&LISSA_CH::setupTab_16, nullptr}, {"TabPage4", "TabPage5"},
     "TabPage1", "checkSingle_L_1ch", "TabPage2", "checkMulti_L1_1ch"},
    {false, ZERO, NONZERO, {&LISSA_CH::setupTab_8_Upper, nullptr}, {"TabPage2", "TabPage4", "TabPage5"},
     "TabPage1", "checkSingle_L_9ch", "TabPage3", "checkMulti_L5_9ch"},
    {false, ZERO, ZERO, {&LISSA_CH::setupTab_8_Lower, nullptr}, {"TabPage3", "TabPage4", "TabPage5"},
     "TabPage1", "checkSingle_L_1ch", "TabPage2", "checkMulti_L1_1ch"},
    {true, NONZERO, ANY, {nullptr, nullptr}, {}, nullptr, nullptr, nullptr, nullptr},
    {true, ZERO, NONZERO, {&LISSA_CH::setupTab_8_Upper, &LISSA_CH::setupTab_8Mix_Upper}, {"TabPage1", "TabPage2"},
     "TabPage5", "checkSingle_mix_L_9ch", "TabPage3", "checkMulti_L5_9ch"},
    {true, ZERO, ZERO, {&LISSA_CH::setupTab_8_Lower, &LISSA_CH::setupTab_8Mix_Lower}, {"TabPage1", "TabPage3"},
     "TabPage5", "checkSingle_mix_L_1ch", "TabPage2", "checkMulti_L1_1ch"},
};

// For ZERO and NONZERO the two tests must agree: NONZERO with v = 3 compares false with false and
// matches.
bool Matches(Config c, int16_t v) { return c == ANY || (c == ZERO) == (v == 0); }

// The trace labels of the second multi page under the mix display's PCM
// pairs, in place of L5-R8.
const char *const MIX_PCM_LABELS[][2] = {
    {"textLabel1_3_9", "L1"},   {"textLabel1_3_2_2", "R1"}, {"textLabel1_3_3_2", "L2"}, {"textLabel1_3_4_2", "R2"},
    {"textLabel1_3_5_2", "L3"}, {"textLabel1_3_6_2", "R3"}, {"textLabel1_3_7_2", "L4"}, {"textLabel1_3_8_2", "R4"},
};

} // namespace

// The push order is the contract here: a box's index is the value stored in the record. That gives
// 17 boxes for a single selector, 16 for a multi, 8 for a Dolby and 25 for a mix one.
const std::vector<QCheckBox *> &LISSA_CH::Selector(int s)
{
    std::vector<QCheckBox *> &boxes = selectors[s];
    // The boxes are looked up by name on the first call only; later calls return the list kept in
    // the form.
    if (!boxes.empty())
        return boxes;
    auto add = [&](const QString &name) { boxes.push_back(findChild<QCheckBox *>(name)); };
    if (s < MULTI) {
        const char side = "LR"[s];
        for (int n = 1; n <= 16; n++)
            add(QString::asprintf("checkSingle_%c_%dch", side, n));
        // Index 16, named checkSingle_L_Lt or checkSingle_R_Rt. The 8-channel set-ups must leave
        // the value 16 of a single selector alone because of it.
        add(QString::asprintf("checkSingle_%c_%ct", side, side));
    } else if (s < DOLBY) {
        // Even offsets are L, odd ones R: s = 5 has offset 3, which gives R and pair 2, so
        // checkMulti_R2_1ch onwards.
        for (int n = 1; n <= 16; n++)
            add(QString::asprintf("checkMulti_%c%d_%dch", "LR"[(s - MULTI) % 2], (s - MULTI) / 2 + 1, n));
    } else if (s < MIX_L) {
        for (int n = 1; n <= 8; n++)
            add(QString::asprintf("checkMulti_d_%c%d_%dch", "LR"[(s - DOLBY) % 2], (s - DOLBY) / 2 + 5, n));
    } else {
        const char side = "LR"[s - MIX_L];
        for (int n = 1; n <= 16; n++)
            add(QString::asprintf("checkSingle_mix_%c_%dch", side, n));
        add(QString::asprintf("checkSingle_mix_%c_%ct", side, side));
        // These follow the 16 channels and the box at index 16, so they take the values 17-24.
        for (int n = 1; n <= 8; n++)
            add(QString::asprintf("checkSingle_mix_d_%c_%dch", side, n));
    }
    return boxes;
}

void LISSA_CH::Pick(int s, unsigned short index) { Exclusive(Selector(s), index); }

// The cast turns a negative channel into a large index, -1 into 65535, which lies past the last
// box and so selects none.
void LISSA_CH::SlotMulti_L1(short channel) { Pick(MULTI + 0, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R1(short channel) { Pick(MULTI + 1, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L2(short channel) { Pick(MULTI + 2, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R2(short channel) { Pick(MULTI + 3, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L3(short channel) { Pick(MULTI + 4, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R3(short channel) { Pick(MULTI + 5, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L4(short channel) { Pick(MULTI + 6, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R4(short channel) { Pick(MULTI + 7, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L5(short channel) { Pick(MULTI + 8, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R5(short channel) { Pick(MULTI + 9, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L6(short channel) { Pick(MULTI + 10, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R6(short channel) { Pick(MULTI + 11, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L7(short channel) { Pick(MULTI + 12, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R7(short channel) { Pick(MULTI + 13, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_L8(short channel) { Pick(MULTI + 14, static_cast<unsigned short>(channel)); }
void LISSA_CH::SlotMulti_R8(short channel) { Pick(MULTI + 15, static_cast<unsigned short>(channel)); }

// Reads the present geometry of the boxes, so it needs them at their original places: a second run
// on the same selector would start from boxes already moved.
void LISSA_CH::DolbyLayout(int s, bool upper)
{
    const std::vector<QCheckBox *> &boxes = Selector(s);
    for (int k = 0; k < 8; k++) {
        // Upwards in the lower group, downwards in the upper one: no source
        // box has moved when its place is read.
        const int n = upper ? 8 - k : k + 1;
        // Lower group, n = 3: CH3 goes to the place of CH5. Upper group, n = 8: CH16 goes to the
        // place of CH15; n = 1 puts CH9 where CH1 was, which works although CH1 is hidden, as a
        // hidden box keeps its geometry.
        QCheckBox *box = boxes[upper ? n + 7 : n - 1];
        const QCheckBox *from = boxes[2 * n - 2];
        box->setGeometry(from->x(), from->y(), 180, 29);
        box->setText(QString::asprintf("Dolby CH%d", n));
    }
}

// With all 16 channels shown, no box is hidden and no stored value moves.
void LISSA_CH::setupTab_16(T_AUDIO &) {}

void LISSA_CH::setupTab_8_Lower(T_AUDIO &tAudioD)
{
    for (int s : CHANNEL_SELECTORS)
        for (int i = 8; i < 16; i++)
            Selector(s)[i]->hide();
    // The mix page set runs this set-up too; there mixMode is 1 and the boxes keep their places
    // and captions.
    if (tAudioD.audDolby != 1 && tAudioD.mixMode != 1) {
        for (int s : DOLBY_LOWER)
            DolbyLayout(s, false);
        // Puts the lines at the bottom of the stacking order, so that they do not cover sibling
        // boxes that were moved and widened.
        for (const char *line : LINES_PAGE2)
            findChild<QFrame *>(line)->lower();
    }
    for (int s : CHANNEL_SELECTORS) {
        int16_t &v = tAudioD.*FIELDS[s];
        // A stored 10 (CH11) becomes 2 (CH3), the box at the same position of the lower group; a
        // single selector's 16 is no channel number and stays.
        if (v > 7 && !(s < MULTI && v == 16))
            v -= 8;
    }
}

void LISSA_CH::setupTab_8_Upper(T_AUDIO &tAudioD)
{
    for (int s : CHANNEL_SELECTORS)
        for (int i = 0; i < 8; i++)
            Selector(s)[i]->hide();
    if (tAudioD.audDolby != 1 && tAudioD.mixMode != 1)
        for (int s : DOLBY_UPPER)
            DolbyLayout(s, true);
    for (int s : CHANNEL_SELECTORS) {
        int16_t &v = tAudioD.*FIELDS[s];
        // The reverse move: 3 (CH4) becomes 11 (CH12). Values from 8 up, the single selectors' 16
        // among them, stay.
        if (v <= 7)
            v += 8;
    }
}

void LISSA_CH::setupTab_8Mix_Lower(T_AUDIO &tAudioD)
{
    for (int s : {MIX_L, MIX_R}) {
        for (int i = 8; i < 16; i++)
            Selector(s)[i]->hide();
        int16_t &v = tAudioD.*FIELDS[s];
        // The upper bound keeps 16 and the values 17-24, which stand for the boxes after CH16: 10
        // becomes 2, but 18 stays 18.
        if (v >= 8 && v <= 15)
            v -= 8;
    }
}

void LISSA_CH::setupTab_8Mix_Upper(T_AUDIO &tAudioD)
{
    for (int s : {MIX_L, MIX_R}) {
        for (int i = 0; i < 8; i++)
            Selector(s)[i]->hide();
        int16_t &v = tAudioD.*FIELDS[s];
        if (v <= 7)
            v += 8;
    }
}

// The record comes by value: the set-ups change this copy, and the loop at the end picks the boxes
// from it, so they must run before that loop.
void LISSA_CH::FlagInit(T_AUDIO audio)
{
    const bool mix = audio.audDolby != 1 && audio.mixMode == 1;
    const PageSet *set = nullptr;
    for (const PageSet &p : PAGE_SETS)
        if (p.mix == mix && Matches(p.noCh, audio.noCh) && Matches(p.dispCh, audio.dispCh)) {
            set = &p;
            break;
        }
    for (auto setup : set->setup)
        if (setup)
            (this->*setup)(audio);
    // Each page is looked up by its widget, since a removal shifts the indexes of the tabs behind
    // it.
    for (const char *page : set->removed)
        if (page)
            tabMaster->removeTab(tabMaster->indexOf(tabMaster->findChild<QWidget *>(page)));
    const char *page = audio.lissaDisp == 0 ? set->singlePage : set->multiPage;
    if (page) {
        tabMaster->setCurrentIndex(tabMaster->indexOf(tabMaster->findChild<QWidget *>(page)));
        findChild<QCheckBox *>(audio.lissaDisp == 0 ? set->singleFocus : set->multiFocus)->setFocus();
    }
    if (mix && audio.noCh == 0 && audio.dispCh != 0)
        for (auto &label : MIX_PCM_LABELS)
            findChild<QLabel *>(label[0])->setText(label[1]);
    // TabPage5 is removed by the three sets without mix and kept by the three with it, so its tab
    // exists here.
    if (mix)
        tabMaster->setTabText(tabMaster->indexOf(TabPage5), QCoreApplication::translate("LISSA_CH", "Single Lissajou"));
    for (int s = 0; s < SELECTORS; s++) {
        const size_t last = Selector(s).size() - 1;
        // Read as unsigned and limited to the last box, so that one box goes on whatever the
        // record holds: in a multi selector 20 gives index 15, and -1 (65535) does too.
        Pick(s, static_cast<unsigned short>(std::min<size_t>(static_cast<uint16_t>(audio.*FIELDS[s]), last)));
    }
}

// Reads the boxes as FlagInit left them or the user changed them. A channel moved into the shown
// group therefore comes back moved: 10 in the lower group returns as 2.
T_AUDIO LISSA_CH::FlagExec(T_AUDIO audio)
{
    for (int s = 0; s < SELECTORS; s++)
        audio.*FIELDS[s] = int16_t(LastChecked(Selector(s), audio.*FIELDS[s]));
    return audio;
}
