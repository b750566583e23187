// Cable length and optical power of an SDI input's links: the equaliser
// reading of segment `cal` compensated for the unit's temperature, looked up
// in the link's calibration samples and named by the cable type's text
// table; the received power of an optical unit.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calib_data.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

const int HD_STEPS = 28, SD_STEPS = 55;
const char *const CABLE_CLEAR = "            ";

// A text table: `below` entries "<first", the lengths first, first + step,
// ... right-aligned in four characters with "m", then `above` entries
// ">last" up to `entries`.
struct LengthTable {
    int entries, below, first, step, above;
};
std::vector<std::string> make_table(const LengthTable &t)
{
    std::vector<std::string> out;
    const int lengths = t.entries - t.below - t.above;
    const int last = t.first + t.step * (lengths - 1);
    char text[8];
    for (int i = 0; i < t.below; i++)
        out.push_back((snprintf(text, sizeof(text), "<%3dm", t.first), text));
    for (int i = 0; i < lengths; i++)
        out.push_back((snprintf(text, sizeof(text), "%4dm", t.first + t.step * i), text));
    for (int i = 0; i < t.above; i++)
        out.push_back((snprintf(text, sizeof(text), ">%3dm", last), text));
    return out;
}

const std::vector<std::string> LineCharTableHd_5CFB = make_table({HD_STEPS, 1, 5, 5, 1});
const std::vector<std::string> LineCharTableSd_5C2V = make_table({SD_STEPS, 2, 50, 5, 2});
const std::vector<std::string> LineCharTableSd_1505A = make_table({SD_STEPS, 3, 50, 5, 1});
const char *const LineCharTableHd_7CHD[HD_STEPS] = {
    "< 10m", "  10m", "  20m", "  20m", "  30m", "  40m", "  50m", "  60m", "  70m", "  70m",
    "  80m", "  90m", " 100m", " 110m", " 120m", " 120m", " 130m", " 140m", " 150m", " 160m",
    " 170m", " 170m", " 180m", " 190m", " 200m", ">200m", ">200m", ">200m",
};

// The last optical-power text of each window.
char getResChar[4][64];

bool valid(short slot, short link) { return pDebugD && slot >= 0 && slot < 4 && link >= 0 && link < 2; }

} // namespace

namespace {

// The compensated reading of link l of slot s into its record: HD or SD
// reading, loaded or working record.
void compensate(short s, short l, T_SDI_CALIB (T_DEBUG::*records)[4][2], bool hd)
{
    if (!valid(s, l))
        return;
    const T_AD_DATA &ad = pDebugD->tAdData[s];
    T_SDI_CALIB &calib = (pDebugD->*records)[s][l];
    const long d = std::lround((ad.temp - calib.refTemp) * (hd ? 0.0955 : 0.1111));
    const int v = (int16_t)((hd ? ad.adHdCli[l] : ad.adSdCli[l]) + d);
    calib.cliTemp = (int16_t)(v < 0 ? 0 : v > 1023 ? 1023 : v);
}

} // namespace

void MainWindow::SampleCalLastDataHd(short s, short l) { compensate(s, l, &T_DEBUG::tSdiCalibHd, true); }
void MainWindow::SampleCalLastDataSd(short s, short l) { compensate(s, l, &T_DEBUG::tSdiCalibSd, false); }
void MainWindow::SampleCalLastDataHd_temp(short s, short l) { compensate(s, l, &T_DEBUG::tSdiCalibHd_temp, true); }
void MainWindow::SampleCalLastDataSd_temp(short s, short l) { compensate(s, l, &T_DEBUG::tSdiCalibSd_temp, false); }

short MainWindow::TableSearch(unsigned char sd, short s, short l)
{
    if (!valid(s, l))
        return 0;
    const int n = sd ? SD_STEPS : HD_STEPS;
    const int16_t *samples = sd ? pDebugD->calSampleSd[s][l] : pDebugD->calSampleHd[s][l];
    const int16_t value = sd ? pDebugD->tSdiCalibSd[s][l].cliTemp : pDebugD->tSdiCalibHd[s][l].cliTemp;
    int i = 0;
    while (i < n && samples[i] > value)
        i++;
    return (short)(i >= n ? n - 1 : i);
}

const char *MainWindow::LineCharaGet(unsigned char sd, unsigned char index, unsigned char cableType)
{
    if (cableType > 2)
        return nullptr;
    if (sd) {
        const std::vector<std::string> &t = cableType == 2 ? LineCharTableSd_1505A : LineCharTableSd_5C2V;
        return index < t.size() ? t[index].c_str() : nullptr;
    }
    if (index >= HD_STEPS)
        return nullptr;
    return cableType == 2 ? LineCharTableHd_7CHD[index] : LineCharTableHd_5CFB[index].c_str();
}

const char *MainWindow::LineCharaDisp(short window, short l)
{
    const short w = GetWindow(window), s = GetSlot(w);
    if (!valid(s, l))
        return nullptr;
    const unsigned char sd = GetHdSd(w) == 1;
    if ((sd ? pDebugD->tSdiCalibSd[s][l] : pDebugD->tSdiCalibHd[s][l]).cal != 0)
        return CABLE_CLEAR;
    if (sd)
        SampleCalLastDataSd(s, l);
    else
        SampleCalLastDataHd(s, l);
    const T_SDI_CONFIG &config = last_mem->lstConfigInput[s].pstSdiConfig;
    return LineCharaGet(sd, (unsigned char)TableSearch(sd, s, l),
                        (unsigned char)(sd ? config.errCableSdType : config.errCableHdType));
}

const char *MainWindow::OptiPowerCharaDisp(short window, short l, short *level)
{
    const short w = GetWindow(window), s = GetSlot(w);
    if (!valid(s, l) || w < 0 || w > 3)
        return nullptr;
    const int16_t r = (int16_t)pDebugD->tAdData[s].adHdCli[l];
    const short power = (short)((r * 3 / 1024.0 - 3.0222) / 0.0772 + 0.5);
    if (level) {
        *level = power;
        return nullptr;
    }
    snprintf(getResChar[w], sizeof(getResChar[w]), "  %2ddBm", power);
    return getResChar[w];
}
