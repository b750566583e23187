// The AFD page of a status window: the AFD and bar data packet the input
// board caught for the window, decoded or as its word list. The labels are
// the AFD titles of the scale layer.

#include <cstdio>

#include "QD_TaskPrintAfd.h"
#include "anc_register.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const short X = 400;
// Words of the packet in the dump area.
const int DID = 4, AFD_WORD = 7, BAR_FLAGS = 10, BAR_VALUE1 = 11, BAR_VALUE2 = 13, CHECKSUM = 15;

// The bar data flags by bit of the flags word, top first.
struct BarFlag {
    int bit;
    const char *set;
};
const BarFlag BAR_FLAG_TEXTS[4] = {{7, "  TOP "}, {6, "  BOT "}, {5, " LEFT "}, {4, " RIGHT"}};
const char *const BAR_FLAG_CLEAR = " ---- ";

// A bar data value: the low six bits of its first word above the low eight
// of its second.
unsigned BarValue(int first) { return (AncDumpWord(first) & 0x3F) << 8 | (AncDumpWord(first + 1) & 0xFF); }

} // namespace

void MainWindow::MakeAfdDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    AncInterrupt(w, -1);
    if (Module1_FormatCheck(w) != 1 || !AribCaptionDetect(1, w))
        return;
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    unsigned char lineColour = CYAN;
    charaParam(X, 38, 1, CYAN, AribLine(1, &lineColour, w), w, 1);
    if (st.afdDisp != 0) {
        for (int k = DID; k <= CHECKSUM; k++) {
            char text[12];
            AncWordText(AncDumpWord(k), st.afdDump != 0, text);
            charaParam(X, 122 + 28 * (k - DID), 1, CYAN, text, w, 1);
        }
        return;
    }
    const uint16_t afd = AncDumpWord(AFD_WORD);
    charaParam(X, 122, 1, CYAN, AfdCodeText(afd), w, 1);
    // A 4:3 frame on HD, or a 16:9 one on SD, contradicts the signal.
    const bool wide = AfdWide(afd), sd = GetHdSd(w) == 1;
    charaParam(X, 150, 1, wide == sd ? RED : CYAN, wide ? "16:9" : " 4:3", w, 1);
    const char *flag[4];
    for (int i = 0; i < 4; i++)
        flag[i] = AncDumpWord(BAR_FLAGS) >> BAR_FLAG_TEXTS[i].bit & 1 ? BAR_FLAG_TEXTS[i].set : BAR_FLAG_CLEAR;
    snprintf(ancBuff, sizeof(ancBuff), "%s:%s:%s:%s", flag[0], flag[1], flag[2], flag[3]);
    charaParam(X, 178, 1, CYAN, ancBuff, w, 1);
    const int values[2][2] = {{206, BAR_VALUE1}, {234, BAR_VALUE2}};
    for (const auto &v : values) {
        const unsigned value = BarValue(v[1]);
        snprintf(ancBuff, sizeof(ancBuff), " %Xh ( %u )", value, value);
        charaParam(X, (short)v[0], 1, CYAN, ancBuff, w, 1);
    }
}
