// Cable-length calibration (see c_core_act1_sdi_cal.h). The unit's
// calibration block: 0x7000 control (bit 0 mode, strobes bit 1 read, bit 2
// write, bit 3 data write, bits 4-7 tables done, bits 8-13 word select),
// 0x7002 status (bit 0 read done, bit 1 write done, bits 2-3 write history,
// bits 4-7 table present), 0x7004 temperature, 0x7006-0x700C indicators,
// 0x700E data, EEPROM word n at 0x7200 + 2n after a read.

#include "c_core_act1_sdi_cal.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud.h"
#include "calib_data.h"

// Shared calibration record. The helpers below dereference it unchecked, so each public function
// that uses it calls debug_record first and gives up on null.
T_DEBUG *pDebugD;
// Longest wait for a done bit in milliseconds, used for both the EEPROM read and the write.
int cal_eep_done_bound_ms = 300;

namespace {

enum : int { CAL_CTRL = 0x7000, CAL_STATUS = 0x7002, CAL_TEMP = 0x7004, CAL_DATA = 0x700E, CAL_ROM = 0x7200 };
enum : uint16_t { MODE = 0x01, STROBE_RD = 0x02, STROBE_WR = 0x04, STROBE_DATA = 0x08 };
enum : uint16_t { RD_DONE = 0x01, WR_DONE = 0x02 };
enum { HD = 0, SD = 1 };

// Indicator register, done/present bit (4 + n) of link and class, n = 2 x link + class.
const int CLI_REG[2][2] = {{0x7006, 0x7008}, {0x700A, 0x700C}};
// Gives 0 for A/HD, 1 for A/SD, 2 for B/HD and 3 for B/SD. Adding 4 gives the table's bit in the
// control and status registers, so B/SD is bit 7.
int table_no(int link, int cls) { return 2 * link + cls; }

// EEPROM word map per [link][class]: temperature word, first point word, eye gain word.
struct EepWords {
    short temp, first, eyeGain;
};
// The ranges adjoin without overlap: A/HD has its temperature in word 1 and points in 2-9, A/SD 10
// and 11-16, B/HD 17 and 18-25, B/SD 26 and 27-32, and the eye gains follow in 33-36. Changing a
// count in POINTS would shift every later range.
const EepWords EEP_WORDS[2][2] = {{{1, 2, 33}, {10, 11, 34}}, {{17, 18, 35}, {26, 27, 36}}};
const short POINTS[2] = {8, 6};
// Table length including the final 0: 27 computed entries for HD, 54 for SD. The code tables and
// SAMPLE_RUNS must agree with it.
const short SAMPLES[2] = {28, 55};
// Selector values of CalWriteDataParam that lie outside the point numbers 0..7.
const short SEL_TEMP = 255, SEL_EYE_GAIN = 15;

// Cable-length code per sample index.
const int16_t LineIfTableHd_5CFB[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                        14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
const int16_t LineIfTableHd_7CHD[28] = {1,  2,  4,  4,  6,  8,  10, 12, 14, 14, 16, 18, 20, 22,
                                        24, 24, 26, 28, 30, 32, 34, 34, 36, 38, 40, 41, 41, 41};
const int16_t LineIfTableSd_5C2V[55] = {9,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                                        36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                                        50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 61};
const int16_t LineIfTableSd_1505A[55] = {9,  9,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                         35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                                         49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61};
// By class and cable type 0, 1, 2.
const int16_t *const CODE_TABLES[2][3] = {{LineIfTableHd_5CFB, LineIfTableHd_5CFB, LineIfTableHd_7CHD},
                                          {LineIfTableSd_5C2V, LineIfTableSd_5C2V, LineIfTableSd_1505A}};
// Indicator counts to add per count of temperature above the reference: 100 counts add about 10
// for HD and 11 for SD.
const double TEMP_FACTOR[2] = {0.0955, 0.1111};

// Sample table runs: entries Pa - (Pa - Pb) x k / div for each k (a
// negative k reaches beyond Pa); the table ends with 0.
struct Run {
    int a, b, div;
    std::vector<int> ks;
};
const std::vector<int> ODD8 = {1, 3, 5, 7};
const std::vector<int> ODD20 = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19};
// By class, in output order. HD starts one step above the first point: with P0 = 900 and P1 = 840
// its first run gives 910, 890, 870, 850. The last SD run swaps its points to go on below P5: with
// P4 = 200 and P5 = 160 it gives 158 and 156.
const std::vector<Run> SAMPLE_RUNS[2] = {
    {{0, 1, 6, {-1, 1, 3, 5}}, {1, 2, 8, ODD8}, {2, 3, 8, ODD8}, {3, 4, 8, ODD8}, {4, 5, 8, ODD8},
     {5, 6, 8, ODD8}, {6, 7, 8, {1, 3, 5}}},
    {{0, 1, 20, {-2, -1}}, {0, 1, 20, ODD20}, {1, 2, 20, ODD20}, {2, 3, 20, ODD20}, {3, 4, 20, ODD20},
     {4, 5, 20, ODD20}, {5, 4, 20, {-1, -2}}},
};

short calibInterruptData[4][2];

bool is_slot(int s) { return s >= 0 && s <= 3; }
bool is_link(int l) { return l == 0 || l == 1; }
// Load, write and code reach only an SDI unit that is not a 3G one.
bool calibrated_unit(short slot)
{
    // is_slot has to come first, since the other two tests take the slot number on trust.
    return is_slot(slot) && !Sdi3gBoard(slot) && c_core_act_aud_get_id(slot) == BOARD_SDI;
}

T_DEBUG *debug_record()
{
    // Taken afresh from manage at every entry, so a changed address is picked up.
    pDebugD = reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal);
    return pDebugD;
}

T_SDI_CALIB &loaded(int slot, int link, int cls)
{
    return cls == HD ? pDebugD->tSdiCalibHd[slot][link] : pDebugD->tSdiCalibSd[slot][link];
}
T_SDI_CALIB &working(int slot, int link, int cls)
{
    return cls == HD ? pDebugD->tSdiCalibHd_temp[slot][link] : pDebugD->tSdiCalibSd_temp[slot][link];
}
int16_t *points(int slot, int link, int cls)
{
    return cls == HD ? pDebugD->calibDataHd[slot][link] : pDebugD->calibDataSd[slot][link];
}
// Points being edited. They take effect only when CalWriteDataDone copies them over the ones
// sample_cal reads.
int16_t *points_temp(int slot, int link, int cls)
{
    return cls == HD ? pDebugD->calibDataHd_temp[slot][link] : pDebugD->calibDataSd_temp[slot][link];
}
int16_t *samples(int slot, int link, int cls)
{
    return cls == HD ? pDebugD->calSampleHd[slot][link] : pDebugD->calSampleSd[slot][link];
}

uint16_t ctrl(short slot) { return (uint16_t)p_cal_recive(slot, CAL_CTRL, 0); }
uint16_t status(short slot) { return (uint16_t)p_cal_recive(slot, CAL_STATUS, 0); }
void set_ctrl_bits(short slot, uint16_t bits, bool on)
{
    // Read, change and write back, so the word select and the other control bits survive.
    const uint16_t v = ctrl(slot);
    p_cal_send(slot, CAL_CTRL, on ? v | bits : v & ~bits);
}
// A strobe: written clear, set, clear.
void pulse(short slot, uint16_t bit)
{
    // The other bits are read once and held through all three writes, which keeps the word chosen
    // by p_cal_sel in place during the strobe.
    const uint16_t v = ctrl(slot) & ~bit;
    p_cal_send(slot, CAL_CTRL, v);
    p_cal_send(slot, CAL_CTRL, v | bit);
    p_cal_send(slot, CAL_CTRL, v);
}
void p_cal_mode(short slot, short mode) { set_ctrl_bits(slot, MODE, mode & 1); }
// The mask 0xC0FF clears only bits 8-13. Word 33 is written there as 0x2100; the largest word in
// use, 36, fits the six bits.
void p_cal_sel(short slot, short n) { p_cal_send(slot, CAL_CTRL, (ctrl(slot) & 0xC0FF) | (uint16_t)(n << 8)); }
// Word 1 is at 0x7202. The contents are there only after a read strobe, so CalReadData has to run
// first.
int16_t p_cal_eep_rom_data(short slot, int address) { return p_cal_recive(slot, CAL_ROM + 2 * address, 0); }

// Polls a done bit of the status register until it is set or the bound has passed.
bool wait_done(short slot, uint16_t bit)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(cal_eep_done_bound_ms);
    // The status is tested before the clock, so it is polled at least once even with a bound of 0.
    do {
        if (status(slot) & bit)
            return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

void CalReadData(short slot)
{
    pulse(slot, STROBE_RD);
    // A timeout is only reported; CalibrationLoad goes on to judge the status register itself.
    printf(wait_done(slot, RD_DONE) ? "EEP_RD_OK\n" : "ERROR:EEP_RD_DONE\n");
}

// One sample table from the points of the slot, link and class.
void sample_cal(int slot, int link, int cls)
{
    const int16_t *p = points(slot, link, cls);
    int16_t *out = samples(slot, link, cls);
    int n = 0;
    for (const Run &r : SAMPLE_RUNS[cls])
        for (int k : r.ks) {
            const float term = (float)(p[r.a] - p[r.b]) * (float)k / (float)r.div;
            // Rounds to the nearest integer, halves away from zero. With P1 = 840 and P2 = 800 the
            // HD entries for k = 1, 3, 5, 7 are 835, 825, 815 and 805.
            out[n++] = (int16_t)std::lround((double)p[r.a] - (double)term);
        }
    // Ends the table so that table_search finds an entry for every value from 0 up.
    out[n] = 0;
}

// Every entry strictly above the next, down to the final 0.
bool table_check(int slot, int link, int cls)
{
    const int16_t *s = samples(slot, link, cls);
    // Equal neighbours fail too, and since the last entry is 0 all computed samples must be
    // positive. table_search relies on this falling order.
    for (int i = 0; i + 1 < SAMPLES[cls]; i++)
        if (s[i] <= s[i + 1])
            return false;
    return true;
}

int table_search(int slot, int link, int cls, int cliTemp)
{
    const int16_t *s = samples(slot, link, cls);
    // Takes the first entry not above the value: in a table starting 910, 890, 870 a value of 880
    // gives index 2. Only a negative value reaches the fallback after the loop.
    for (int i = 0; i < SAMPLES[cls]; i++)
        if (cliTemp >= s[i])
            return i;
    return SAMPLES[cls] - 1;
}

short line_if_get(short slot, int cls, int index)
{
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
    const int type = cls == HD ? c.errCableHdType : c.errCableSdType;
    // An unknown cable type gives code 0 instead of indexing past the three tables.
    return type >= 0 && type <= 2 ? CODE_TABLES[cls][type][index] : 0;
}

}  // namespace

uint16_t p_cal_temp(short slot) { return (uint16_t)p_cal_recive(slot, CAL_TEMP, 0); }
uint16_t p_cal_ach_hd_cli(short slot) { return (uint16_t)p_cal_recive(slot, CLI_REG[0][HD], 0); }
uint16_t p_cal_ach_sd_cli(short slot) { return (uint16_t)p_cal_recive(slot, CLI_REG[0][SD], 0); }
uint16_t p_cal_bch_hd_cli(short slot) { return (uint16_t)p_cal_recive(slot, CLI_REG[1][HD], 0); }
uint16_t p_cal_bch_sd_cli(short slot) { return (uint16_t)p_cal_recive(slot, CLI_REG[1][SD], 0); }

void CalibrationInit(short slot, short ab)
{
    if (!is_slot(slot) || !is_link(ab) || !debug_record())
        return;
    for (int cls : {HD, SD}) {
        loaded(slot, ab, cls) = T_SDI_CALIB{0, 0, 0, 0, 0};
        working(slot, ab, cls) = T_SDI_CALIB{0, 0, 0, 0x7FFF, 0};
        int16_t *p = points_temp(slot, ab, cls);
        // Until real points replace them these are all equal, so every sample comes out as 0x7FFF
        // and table_check rejects the table.
        for (int i = 0; i < POINTS[cls]; i++)
            p[i] = 0x7FFF;
    }
    for (auto &s : calibInterruptData)
        s[0] = s[1] = 0;
    // The index after the slot is the class and the last one the link, so the gains of both links
    // are cleared.
    for (auto &cls : pDebugD->sdiEyeGain[slot])
        cls[0] = cls[1] = 0;
    p_cal_mode(slot, 0);
}

void CalibrationLoad(short slot)
{
    if (!calibrated_unit(slot) || !debug_record())
        return;
    CalReadData(slot);
    const uint16_t st = status(slot);
    // Write history: 3 means the tables can be used, 0 and 2 mark all four as uncalibrated, and 1
    // leaves the record as it was.
    switch (st >> 2 & 3) {
    case 3:
        printf("MESSAGE:CAL_WR_HISTORY_ENABLE\n");
        break;
    case 0:
    case 2:
        printf((st >> 2 & 3) == 0 ? "MESSAGE:CAL_WR_HISTORY_ERROR\n" : "MESSAGE:CAL_WR_HISTORY_DISABLE\n");
        for (int link = 0; link < 2; link++)
            for (int cls : {HD, SD})
                loaded(slot, link, cls).cal = working(slot, link, cls).cal = 1;
        return;
    default:
        return;
    }
    for (int link = 0; link < 2; link++)
        for (int cls : {HD, SD}) {
            T_SDI_CALIB &l = loaded(slot, link, cls), &w = working(slot, link, cls);
            // Each table has its own present bit, so one missing table is marked uncalibrated
            // while the others still load.
            if (!(st >> (4 + table_no(link, cls)) & 1)) {
                l.cal = w.cal = 1;
                continue;
            }
            const EepWords &words = EEP_WORDS[link][cls];
            l.cal = w.cal = 0;
            l.refTemp = w.refTemp = p_cal_eep_rom_data(slot, words.temp);
            // The edited copy gets the same values, so a later change of one point starts from the
            // stored set.
            for (int i = 0; i < POINTS[cls]; i++)
                points(slot, link, cls)[i] = points_temp(slot, link, cls)[i] =
                    p_cal_eep_rom_data(slot, words.first + i);
            // Rebuilt here because LineIfDataGet searches the samples and not the points.
            sample_cal(slot, link, cls);
        }
    // Read whatever the present bits say. The gain array is indexed by class and then link, the
    // reverse of EEP_WORDS.
    for (int link = 0; link < 2; link++)
        for (int cls : {HD, SD})
            pDebugD->sdiEyeGain[slot][cls][link] = p_cal_eep_rom_data(slot, EEP_WORDS[link][cls].eyeGain);
}

void CalWriteData(short slot) { CalibrationLoad(slot); }

void CalWriteDataParam(short slot, short ab, short scanning, short value)
{
    if (!calibrated_unit(slot) || !debug_record())
        return;
    // Scanning values 4 and 5 mean SD; everything else is taken as HD.
    const int cls = scanning == 4 || scanning == 5 ? SD : HD;
    // Stays 0, below the first mapped word, when the link or the selector is not recognised.
    short word = 0;
    if (is_link(ab)) {
        const EepWords &words = EEP_WORDS[ab][cls];
        if (value == SEL_EYE_GAIN) {
            word = words.eyeGain;
            // The data register is loaded only for the eye gain, and before the strobe that
            // follows below.
            p_cal_send(slot, CAL_DATA, (uint16_t)pDebugD->sdiEyeGain[slot][cls][ab]);
        } else if (value == SEL_TEMP) {
            word = words.temp;
        } else if (value >= 0 && value < POINTS[cls]) {
            // With ab 1, scanning 4 and value 5 this is 27 + 5 = 32, the last SD point of link B.
            word = (short)(words.first + value);
        }
    }
    p_cal_sel(slot, word);
    pulse(slot, STROBE_DATA);
}

void CalWriteDataDone(short slot)
{
    if (!calibrated_unit(slot) || !debug_record())
        return;
    // Has to precede sample_cal, which reads the points and not the edited copies. It runs over
    // all four slots, though only the given one is checked and written.
    for (int s = 0; s < 4; s++)
        for (int link = 0; link < 2; link++)
            for (int cls : {HD, SD})
                for (int i = 0; i < POINTS[cls]; i++)
                    points(s, link, cls)[i] = points_temp(s, link, cls)[i];
    bool passed[4], any = false;
    for (int link = 0; link < 2; link++)
        for (int cls : {HD, SD}) {
            sample_cal(slot, link, cls);
            // Stores each result under its table number and also notes whether at least one table
            // passed; the write goes ahead with just one good table.
            any |= passed[table_no(link, cls)] = table_check(slot, link, cls);
        }
    if (!any) {
        printf("EEPROM:ALL_ERROR_DATA\n");
        printf("EEPROM:BREAK END\n");
        return;
    }
    p_cal_mode(slot, 1);
    // Sets the bit of a good table and clears that of a bad one, so no earlier mark survives. This
    // has to be done before the write strobe.
    for (int n = 0; n < 4; n++)
        set_ctrl_bits(slot, (uint16_t)(0x10 << n), passed[n]);
    pulse(slot, STROBE_WR);
    if (!wait_done(slot, WR_DONE)) {
        printf("ERROR:EEP_WR_DONE\n");
        return;
    }
    printf("EEP_WR_OK\n");
    // Mode goes off before the reload, which then refreshes the record from the EEPROM itself.
    CalWriteDataEnd(slot);
    CalibrationLoad(slot);
}

void CalWriteDataEnd(short slot) { p_cal_mode(slot, 0); }

short LineIfDataGet(short slot, short link, short hdSd)
{
    if (!calibrated_unit(slot) || !is_link(link) || (hdSd != HD && hdSd != SD) || !debug_record())
        return 0;
    T_SDI_CALIB &rec = loaded(slot, link, hdSd);
    // The 0 returned here cannot be told from a real code, since LineIfTableHd_5CFB also starts
    // with 0.
    if (rec.cal != 0)
        return 0;
    const T_AD_DATA &ad = pDebugD->tAdData[slot];
    const int live = hdSd == HD ? ad.adHdCli[link] : ad.adSdCli[link];
    // Moves the live indicator by the temperature drift since calibration. For HD with temperature
    // 520, reference 500 and indicator 700 it is 20 x 0.0955 = 1.91, rounded to 2, giving 702.
    long cli = std::lround((ad.temp - rec.refTemp) * TEMP_FACTOR[hdSd]) + live;
    // Held to the 10-bit range 0..1023; the lower limit also ensures that the search ends at the
    // final 0 at the latest.
    cli = cli < 0 ? 0 : cli > 1023 ? 1023 : cli;
    rec.cliTemp = (int16_t)cli;
    const short code = line_if_get(slot, hdSd, table_search(slot, link, hdSd, (int)cli));
    calibInterruptData[slot][link] = code;
    return code;
}
