// The CEA-708 overlay: the caption windows that c_core's decoder keeps for a
// display window (segment `cc708`), each a bordered, filled rectangle with a
// grid of 16 x 28 character cells inside.

#include <algorithm>
#include <cstring>

#include "caption_data.h"
#include "disp_qt.h"
#include "message.h"
#include "win_main.h"

namespace {

const int CAPTION_WINDOWS = 8;
const int MAX_ROWS = 19, MAX_COLUMNS = 41;   // larger windows are not drawn
const short CELL_708_WIDTH = 16, CELL_708_HEIGHT = 28, BASELINE_708 = 23, TEXT_SIZE_708 = 28;

// The cells of each caption window as last drawn: c_core rewrites its
// records without locks, so a drawing works on a copy taken just before.
CC708TX snapshot[4][CAPTION_WINDOWS][20][42];

bool drawable(uint16_t code) { return (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xFF); }

} // namespace

void MainWindow::MakeCcPictureSmpte708(short window)
{
    if (window < 0 || window > 3 || tDispQt.ccCount708[window] != 0 || !pCc708)
        return;
    auto &windows = pCc708->Window[window];
    // The shown windows from the lowest priority (7) to the highest (0), so
    // that a window of higher priority lies over those of lower; windows of
    // equal priority keep their number order.
    int order[CAPTION_WINDOWS], count = 0;
    for (int n = 0; n < CAPTION_WINDOWS; n++)
        if (windows[n].en == 1)
            order[count++] = n;
    std::stable_sort(order, order + count,
                     [&](int a, int b) { return windows[a].priority > windows[b].priority; });

    for (int i = 0; i < count; i++) {
        const int n = order[i];
        const auto &cw = windows[n];
        const short rows = cw.ctrow, columns = cw.ctcolumn, x = cw.cwcolumn, y = cw.cwrow;
        if (columns < 1 || columns > MAX_COLUMNS || rows < 1 || rows > MAX_ROWS)
            continue;
        MakeWindow((short)(x - 1), (short)(y - 1), (short)(CELL_708_WIDTH * columns + 2), (short)(CELL_708_HEIGHT * rows + 2),
                   Qt::SolidLine, 1, QColor(cw.cwbr, cw.cwbg, cw.cwbb), QColor(cw.cwfr, cw.cwfg, cw.cwfb), window);
        for (int k = 0; k < rows; k++)
            memcpy(snapshot[window][n][k], cw.capt[k], sizeof(CC708TX) * columns);
        for (int k = 0; k < rows; k++)
            for (int j = 0; j < columns; j++) {
                const CC708TX &cell = snapshot[window][n][k][j];
                if (!drawable(cell.text))
                    continue;
                const short left = (short)(x + CELL_708_WIDTH * j), top = (short)(y + CELL_708_HEIGHT * k);
                lineParamJp(left, top, (short)(left + CELL_708_WIDTH), (short)(top + CELL_708_HEIGHT), 0, 0,
                            QColor(cell.br, cell.bg, cell.bb), 255, window, 1);
                const char text[2] = {(char)(cell.text & 0xFF), 0};
                charaParam708(left, (short)(top + BASELINE_708), TEXT_SIZE_708, QColor(cell.fr, cell.fg, cell.fb), text,
                              cell.prmtr.bit.u, cell.prmtr.bit.i, window);
            }
    }
}
