// Status, ANC, caption and log pages.

#include "QD_LineTiming.h"
#include "last_mem.h"
#include "win_main.h"

// The SAV sample address of the window's format, as the data-dump page
// counts samples: a line's samples less the active ones and the four of EAV.
short MainWindow::sav_address_get(short window)
{
    const short fmt = GetFormat(window);
    const short line = sys_v_samp_tbl[fmt > 0 && fmt < FORMAT_INDEX_COUNT ? fmt : 0].totalSamples;
    if (fmt == FORMAT_525)
        return 136;
    if (fmt == FORMAT_625)
        return 142;
    if (fmt >= 14 && fmt <= 21)
        return line - 1284;
    if (fmt >= 70 && fmt <= 73)
        return line - 2052;
    return line - 1924;
}

int8_t holdAncList[4], holdAncListDump[4];
