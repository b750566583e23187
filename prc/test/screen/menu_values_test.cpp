// The value line of every value row of the menu tables, drawn on a soft key
// of a page that shows it: for the row's initial, lowest and highest value
// and after three knob steps, the text the instrument shows for it.

#include <QPushButton>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

// The picture gain, bias and contrast values (SDI, composite and MPEG) and
// the jitter aX+b coefficient "a" show the value divided by 100; the HUEMAP
// scale limits divided by 10; a label list shows the label the value picks
// (the last one past its end); every other value the whole number.
const std::set<std::string> HUNDREDTHS = {
    "pictureContrastValue", "pictureGainRValue", "pictureGainGValue", "pictureGainBValue",
    "pictureBiasRValue",    "pictureBiasGValue", "pictureBiasBValue", "csPicContrastValue",
    "csPicGainRValue",      "csPicGainGValue",   "csPicGainBValue",   "csPicBiasRValue",
    "csPicBiasGValue",      "csPicBiasBValue",   "mpegPicContrastValue", "mpegPicGainRValue",
    "mpegPicGainGValue",    "mpegPicGainBValue", "mpegPicBiasRValue", "mpegPicBiasGValue",
    "mpegPicBiasBValue",    "debugAxbAValue",
};
const std::set<std::string> TENTHS = {"pictureHmSclUpValue", "pictureHmSclLoValue"};
const std::map<std::string, std::vector<std::string>> LABELS = {
    {"pictureCalFValue", {"22.0", "16.0", "11.0", "8.0", "5.6", "4.0", "2.8", "2.0"}},
    {"audioPeakValue", {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "HOLD"}},
};

std::string expected(const std::string &name, int v)
{
    if (LABELS.count(name)) {
        const std::vector<std::string> &l = LABELS.at(name);
        return l[std::min<size_t>((size_t)std::max(v, 0), l.size() - 1)];
    }
    if (HUNDREDTHS.count(name))
        return QString::asprintf("%.2f", v / 100.0).toStdString();
    if (TENTHS.count(name))
        return QString::asprintf("%.1f", v / 10.0).toStdString();
    return std::to_string(v);
}

// A key that shows the value's line: one whose value it is, without a list.
const TOP *key_of(const VALUE *v)
{
    for (const MENU_PAGE_NAME &p : menuPageTable)
        for (int k = 0; k < MENU_KEYS; k++)
            if (p.page[k].value == v && !p.page[k].pop)
                return &p.page[k];
    return nullptr;
}

// Whether the value holds a pop-up list's position: a line of a list of the
// tables names it (some lists reach a key only through the heads the page
// handlers compose at run time).
bool list_variable(const std::string &name)
{
    std::ifstream pages(MENU_PAGES_TXT);
    for (std::string line; std::getline(pages, line);)
        if (line.rfind("pop ", 0) == 0 && (line.find(" value=" + name + "]") != std::string::npos ||
                                           line.find(" value=" + name + ":") != std::string::npos))
            return true;
    return false;
}

class MenuValues : public ScreenTest {
protected:
    // The value line of `key` (on the page `realDisp`) after a step of `step`.
    std::string line_after(MainWindow &w, int key, int step)
    {
        w.SetFunctionChar((unsigned char)key, "LINE1", "LINE2", -1);
        EXPECT_EQ(w.MenuInputMode((unsigned short)key, (short)step), 0);
        const QStringList lines = w.GetFunctionPos((unsigned char)key, -1)->text().split('\n');
        return lines.last().toStdString();
    }
};

TEST_F(MenuValues, EveryValueRowShowsItsForm)
{
    MainWindow &w = make_window();
    size_t drawn = 0, listed = 0;
    for (const MENU_VALUE_NAME &row : menuValueTable) {
        const std::string name = row.name;
        VALUE *v = row.value;
        const TOP *key = key_of(v);
        if (!key) {
            // Shown by the label of the list line it chooses.
            EXPECT_TRUE(list_variable(name)) << name << " is neither a key's value nor a list's";
            listed++;
            continue;
        }
        drawn++;
        TOP *page = const_cast<TOP *>(key - key->key);
        realDisp = page;
        const int16_t kept = *v->variable;
        for (int value : {(int)v->initial, (int)v->minimum, (int)v->maximum}) {
            *v->variable = (int16_t)value;
            EXPECT_EQ(line_after(w, key->key, 0), expected(name, value)) << name << " at " << value;
        }
        // Three knob steps from the initial value (within the range).
        *v->variable = v->initial;
        const int stepped = std::min<int>(v->initial + 3, v->maximum);
        EXPECT_EQ(line_after(w, key->key, 3), expected(name, stepped)) << name << " three steps up";
        EXPECT_EQ(*v->variable, stepped) << name;
        *v->variable = kept;
    }
    EXPECT_EQ(drawn + listed, std::size(menuValueTable));
    EXPECT_GT(drawn, listed) << "value rows drawn on a key";
    // Every named form belongs to a row of the tables.
    for (const std::set<std::string> *names : {&HUNDREDTHS, &TENTHS})
        for (const std::string &n : *names)
            EXPECT_TRUE(std::any_of(std::begin(menuValueTable), std::end(menuValueTable),
                                    [&](const MENU_VALUE_NAME &r) { return n == r.name; }))
                << n;
    for (const auto &l : LABELS)
        EXPECT_TRUE(std::any_of(std::begin(menuValueTable), std::end(menuValueTable),
                                [&](const MENU_VALUE_NAME &r) { return l.first == r.name; }))
            << l.first;
    realDisp = nullptr;
}

// As a person uses it: on the SDI picture page, R BIAS pressed and the knob
// turned three steps reads 0.03; the MPEG picture page's CONTRAST and R GAIN
// read 1.00 as the SDI page's do.
TEST_F(MenuValues, PicturePagesReadAlike)
{
    last_mem_area.lstBoadId.idSlot[0] = 1;
    last_mem_area.lstPresetData[0].pstDisplay.inputNo = 0;
    last_mem_area.lstPresetData[0].pstDisplay.mode = 2;
    MainWindow &w = make_window();
    const int16_t kept[] = {tPictureD.biasR, tMpegPicD.contrast, tMpegPicD.gainR};
    tPictureD.biasR = 0;
    tMpegPicD.contrast = tMpegPicD.gainR = 100;
    const TOP *bias = key_of(&pictureBiasRValue);
    ASSERT_TRUE(bias);
    realDisp = const_cast<TOP *>(bias - bias->key);
    w.MenuDisp((unsigned short)bias->key, 0);
    for (int i = 0; i < 3; i++)
        w.MenuDisp((unsigned short)bias->key, 1);
    EXPECT_EQ(tPictureD.biasR, 3);
    EXPECT_EQ(w.GetFunctionPos((unsigned char)bias->key, -1)->text().simplified().toStdString(), "R BIAS 0.03");
    for (VALUE *v : {&mpegPicContrastValue, &mpegPicGainRValue}) {
        const TOP *key = key_of(v);
        ASSERT_TRUE(key);
        realDisp = const_cast<TOP *>(key - key->key);
        w.MainMenuDisply(255, realDisp, -1);
        EXPECT_EQ(w.GetFunctionPos((unsigned char)key->key, -1)->text().simplified().toStdString(),
                  std::string(key->line1) + (key->line2 && *key->line2 ? std::string(" ") + key->line2 : "") + " 1.00");
    }
    tPictureD.biasR = kept[0];
    tMpegPicD.contrast = kept[1];
    tMpegPicD.gainR = kept[2];
    realDisp = nullptr;
}

} // namespace
