// The option pages of the SDI waveform and vector modes: six option keys
// that each carry a copy of an entry of another page of the mode, loaded
// with fixed defaults whenever the option page is entered; the option editor
// (Home key and the function knob) and the option-key files place other
// entries on them. Also the substitution of the top page the engine shows.

#include <cstring>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

const int OPTION_KEYS = 6;

// One mode's option records, one element per key (index 6 never filled).
struct OptionSet {
    SUB_POP pop[MENU_KEYS];
    FLAG flag[MENU_KEYS];
    TOP *up;             // the option up-records (page waveOpUpMenu / vectorOpUpMenu)
    VALUE value[MENU_KEYS];
    uint8_t knob[MENU_KEYS];
    TOP *next;           // the option next-records (page waveOpNextMenu / vectorOpNextMenu)
    TOP *page;           // the option page
    char (*name1)[20], (*name2)[20];
};

OptionSet optionSets[2] = {
    {{}, {}, waveOpUpMenu, {}, {}, waveOpNextMenu, waveTopMenu, waveOpName1, waveOpName2},
    {{}, {}, vectorOpUpMenu, {}, {}, vectorOpNextMenu, vectorTopMenu, vectorOpName1, vectorOpName2},
};

// Labels the option key follows live instead of copying.
bool live_label(const char *line)
{
    return line == waveSweepName || line == waveCurUnitName || line == waveColorYname;
}

// The default option keys: source page and key, per key (null: empty).
struct OptionSource {
    TOP *page;
    short key;
};
struct OptionDefaults {
    short mode, kind;  // kind -1: any other vector display kind
    OptionSource keys[OPTION_KEYS];
};
const OptionDefaults OPTION_DEFAULTS[] = {
    {MODE_WFM, -1,
     {{waveGainMenu, 0}, {waveGainMenu, 1}, {waveArrangeMenu, 0}, {waveGainMenu, 2}, {waveGainMenu, 4},
      {waveGainMenu, 3}}},
    {MODE_VECTOR, 1, {{vector5Bar2Menu, 1}, {vector5Bar2Menu, 0}, {}, {}, {}, {}}},
    {MODE_VECTOR, 2,
     {{vectorHistoTopMenu, 0}, {vectorHistoTopMenu, 1}, {vectorHistoTopMenu, 2}, {vectorHistoTopMenu, 3}, {}, {}}},
    {MODE_VECTOR, 3,
     {{vectorCieScaleMenu, 0}, {vectorCieScaleMenu, 1}, {vectorCieScaleMenu, 2}, {vectorCieTopMenu, 1},
      {vectorCieTopMenu, 5}, {vectorCieTopMenu, 6}}},
    {MODE_VECTOR, -1,
     {{vectorGainMenu, 0}, {vectorGainMenu, 1}, {vectorColorMatrixMenu, 3}, {vectorColorMatrixMenu, 0}, {}, {}}},
};

// An empty record of key k keeps its number and knob code.
void empty_record(TOP &r, int k)
{
    uint8_t *knob = r.knob;
    r = nullTopMenu;
    r.key = k;
    r.knob = knob;
}

// An empty option key: no list, flag, pages, value or labels (the knob code stays).
void empty_set(OptionSet &s)
{
    for (int k = 0; k < OPTION_KEYS; k++) {
        s.pop[k] = nullPopMenu;
        s.flag[k] = nullOffFlag;
        empty_record(s.up[k], k);
        empty_record(s.next[k], k);
        s.value[k] = nullNotValue;
        s.name1[k][0] = s.name2[k][0] = 0;
        s.page[k].line1 = s.name1[k];
        s.page[k].line2 = s.name2[k];
    }
}

// Key k of each option page points at its own records, empty at start.
bool wire_option_pages()
{
    for (OptionSet &s : optionSets) {
        empty_set(s);
        for (int k = 0; k < OPTION_KEYS; k++) {
            TOP &key = s.page[k];
            key.flag = &s.flag[k];
            key.up = &s.up[k];
            key.next = &s.next[k];
            key.pop = &s.pop[k];
            key.value = &s.value[k];
            key.knob = &s.knob[k];
        }
    }
    return true;
}
const bool optionPagesWired = wire_option_pages();

} // namespace

TOP *const initWaveTopTableData[] = {waveParamMenu1, waveParamMenu2, waveParamMenu3, waveParamMenu4, nullptr};
TOP *const initVectorTopTableData[] = {vectorParamMenu1, vectorParamMenu2, vectorParamMenu3, nullptr};
TOP *const initMpegWfmTopTableData[] = {mpegWfmTopMenu,    mpegWfmIntenMenu,       mpegWfmGainMenu,
                                        mpegWfmLineMenu,   mpegWfmCursorMenu,      mpegWfmArrangeMenu,
                                        mpegWfmColorMatrixMenu, mpegWfmPersistMenu, nullptr};
TOP *const initMpegVecTopTableData[] = {mpegVecTopMenu,         mpegVecIntenMenu,   mpegVecGainMenu, mpegVecLineMenu,
                                        mpegVecColorMatrixMenu, mpegVecPersistMenu, nullptr};

void MainWindow::MenuPointer(unsigned short, short mode)
{
    if (mode == -1)
        mode = GetDispMode(0, -1);
    if (mode == optionMode)
        return;
    optionMode = mode;
    if (mode == MODE_WFM || mode == MODE_VECTOR)
        optionNext = optionSets[mode].next;
}

// Empties the six option keys of a mode (the knob codes stay).
void MainWindow::MenuOptionEmpty(short mode)
{
    (void)optionPagesWired;
    empty_set(optionSets[mode & 1]);
}

void MainWindow::MenuOptionCopy(short key, TOP entry, short mode)
{
    if (key < 0 || key >= OPTION_KEYS || (mode != MODE_WFM && mode != MODE_VECTOR))
        return;
    MenuPointer(key, mode);
    const int base = mode == MODE_WFM ? 0 : 3;
    tDispQt.optionMenuCopy[base][key] = 1;
    tDispQt.optionMenuCopy[base + 1][key] = optionPageIndex;
    tDispQt.optionMenuCopy[base + 2][key] = optionColumn;

    OptionSet &s = optionSets[mode];
    s.pop[key] = entry.pop ? *entry.pop : nullPopMenu;
    s.flag[key] = *entry.flag;
    s.up[key] = entry.up ? entry : nullTopMenu;
    s.next[key] = entry.next ? entry : nullTopMenu;
    s.up[key].key = s.next[key].key = key;  // the records stay those of key k
    s.value[key] = *entry.value;
    s.knob[key] = entry.knob ? *entry.knob : 0;

    // Each label line: empty, a live label followed by pointer, or a copy
    // bounded to the name slot.
    auto label = [&](const char *line, char (*which)[20], const char *TOP::*field) {
        TOP &shown = s.page[key];
        if (line && live_label(line)) {
            shown.*field = line;
            return;
        }
        shown.*field = which[key];
        if (!line) {
            which[key][0] = 0;
            return;
        }
        strncpy(which[key], line, sizeof(which[key]) - 1);
        which[key][sizeof(which[key]) - 1] = 0;
    };
    label(entry.line1, s.name1, &TOP::line1);
    label(entry.line2, s.name2, &TOP::line2);
}

void MainWindow::MenuTop2Top(TOP **page)
{
    if (!page)
        return;
    const short kind = last_mem->lstPresetData[GetWindow(-1) & 3].pstVector.modeVec5bar;
    if (topPageSetFlag == 0) {
        if (*page == waveTopMenu) {
            *page = waveTopMenu2;
        } else if (*page == vectorTopMenu) {
            const TOP *source = kind == 3 ? vectorCieTopMenu : kind == 2 ? vectorHistoTopMenu : vectorTopMenu2;
            memcpy(vectorTopMenu0, source, sizeof(TOP) * MENU_KEYS);
            *page = vectorTopMenu0;
        }
        return;
    }
    short mode;
    if (*page == waveTopMenu)
        mode = MODE_WFM;
    else if (*page == vectorTopMenu)
        mode = MODE_VECTOR;
    else
        return;
    if (mode == MODE_VECTOR)
        MenuOptionEmpty(MODE_VECTOR);
    for (const OptionDefaults &d : OPTION_DEFAULTS) {
        if (d.mode != mode || (d.kind != -1 && d.kind != kind))
            continue;
        for (short k = 0; k < OPTION_KEYS; k++)
            if (d.keys[k].page)
                MenuOptionCopy(k, d.keys[k].page[d.keys[k].key], mode);
        return;
    }
}
