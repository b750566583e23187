// Lip-sync page: the audio-to-video offset of each of the 16 embedded
// channels of an SDI input, as milliseconds, frames and a bar against the
// page's full scale.

#include <cmath>
#include <cstdio>

#include "comm.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

enum { C_INVISIBLE = 10, C_FRESH = 23, C_GREY = 31, C_NUMBER = 35 };
enum { CHANNELS = 16, BAR_UNITS = 320, BAR_X = 656 };

// Full scale of the bar in ms by `lipSyncScale`; any other value is 50 ms.
double full_scale(int16_t setting)
{
    static const double SCALES[] = {50, 100, 500, 1000, 2500};
    return setting >= 0 && setting <= 4 ? SCALES[setting] : SCALES[0];
}

long clamp_round(double v, long limit)
{
    const long r = std::lround(v);
    return r > limit ? limit : r < -limit ? -limit : r;
}

} // namespace

void MainWindow::PrintLipSync(short window)
{
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3 || slot < 0 || slot > 3 || !comm)
        return;
    const short link = GetAb(w, 1) == 1 ? 1 : 0;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const bool noSignal = p.pstSdiCommon.fmtSignal == 1;
    const int16_t linkFormat = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
    const bool unsupported = linkFormat >= 1 && linkFormat <= 4;
    const double scale = full_scale(p.pstStatSdi.lipSyncScale);
    char buf[16];
    for (int f = 0; f < CHANNELS; f++) {
        const LIPSYNC_DATA_ST &d = comm->lipSync[slot][link][f];
        const short y = (short)(64 + 32 * f);
        snprintf(buf, sizeof buf, "%2d", f + 1);
        charaParam(32, y, 1, C_NUMBER, buf, w, 1);
        bool measured = false;
        if (noSignal)
            charaParam(144, y, 1, C_GREY, "NO SIGNAL", w, 1);
        else if (unsupported)
            charaParam(144, y, 1, C_GREY, "UNSUPPORTED", w, 1);
        else if (d.exist == 0)
            charaParam(144, y, 1, C_GREY, "UNLOCK", w, 1);
        else if (d.detect == 0)
            charaParam(128, y, 1, RED, "MISSING", w, 1);
        else {
            measured = true;
            snprintf(buf, sizeof buf, "%+4ld", clamp_round(d.Tlip, 9999));
            charaParam(112, y, 1, WHITE, buf, w, 1);
            snprintf(buf, sizeof buf, "(%+3ld) ", clamp_round(d.Rlip, 999));
            charaParam(224, y, 1, WHITE, buf, w, 1);
            // The bar is worked out from the offset rounded up by half and cut toward zero.
            int b = (int)(std::trunc(d.Tlip + 0.5) / scale * BAR_UNITS);
            b = b > BAR_UNITS ? BAR_UNITS : b < -BAR_UNITS ? -BAR_UNITS : b;
            if (b > 2)
                lineParam(BAR_X + 2, (short)(32 * f + 60), (short)(BAR_X + b), (short)(32 * f + 44), 0, 0, GREEN, w,
                          1);
            else if (b < -2)
                lineParam((short)(BAR_X + 1 + b), (short)(32 * f + 60), BAR_X - 2, (short)(32 * f + 44), 0, 0, GREEN,
                          w, 1);
        }
        const bool fresh = measured && d.dispGreen != 1 && d.refresh != 0;
        charaParam(8, y, 1, fresh ? C_FRESH : C_INVISIBLE, "*", w, 1);
    }
}
