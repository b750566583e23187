// The page handlers of the service menu (display mode 6): the edition
// choice written to the edition file, the cable-length calibration of the
// SDI inputs, the gain calibrations of the SDI, MPEG and 3G eye paths, the
// eye amplitude and jitter aX+b calibration and the composite SC-H
// calibration. c_core runs each calibration; these pages move the trial
// values between the menu record tDebugMenu and the calibration segment and
// send the steps. The service menu has no mode task: its requests only
// mirror the menu data.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include <QElapsedTimer>

#include "QD_SoSelect.h"
#include "QD_TaskScale.h"
#include "QD_menu_request.h"
#include "QD_menu_states.h"
#include "debug.h"
#include "disp_qt.h"
#include "file_replace.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum { TASK_NONE = 9, DEBUG_FORM = 13, MESSAGE_SO_SELECT_FAILED = 23, KEY_MODE = -1 };
enum : unsigned short {
    P_SYNC_DONE = 118, P_CAL_SET_POS = 458, P_CAL_INIT = 468, P_CAL_LOAD = 469, P_EYE_CAL = 470,
    P_EYE_CAL_END = 471, P_EYE_CAL2 = 472, P_EYE_CAL_END2 = 473, P_CAL_WRITE = 474, P_CAL_WRITE_DONE = 475,
    P_MPEG_CAL_INIT = 653, P_MPEG_CAL_LOAD = 654, P_MPEG_CAL_WRITE = 655, P_MPEG_CAL_WRITE_DONE = 656,
    P_EYE_FILTER = 1293, P_JIT_GAIN = 1309, P_JIT_SWEEP = 1311, P_JIT_FILTER = 1312, P_JIT_PEAK_HOLD = 1325,
    P_JIT_SDI_RATE = 1341, P_JIT_IN_SELECT = 1342, P_EYE_DISPLAY = 1356, P_EYE_CAL_MODE = 1359,
    P_JIT_PEAK_CLEAR = 1375, P_CS_CAL_START = 1441, P_CS_CAL_VALUE = 1442, P_CS_CAL_DONE = 1446,
};

// The three commands that start a calibration: SDI units, MPEG units.
const unsigned short CALIBRATION_STARTS[2][3] = {{P_CAL_INIT, P_CAL_LOAD, P_CAL_WRITE},
                                                 {P_MPEG_CAL_INIT, P_MPEG_CAL_LOAD, P_MPEG_CAL_WRITE}};

// Words of tDebugMenu.
enum {
    W_HD_LENGTH = 1, W_SD_LENGTH = 2, W_EDITION = DEBUG_MENU_EDITION, W_SDI_EYE_GAIN = 4, W_EYE_AMP = 5,
    W_3G_EYE = 10, W_AXB_A = 19, W_AXB_B = 20, W_MPEG_EYE_GAIN = 21, W_STEP = 22, W_CS = 26, W_SCREEN = 30,
};
const short NO_STEP = 255, NO_SAMPLE = 0x7FFF;
const short SCREEN_NONE = 0, SCREEN_EYE = 1, SCREEN_VECTOR = 2, SCREEN_JITTER = 3;
using menu_page::SHOWN;
using menu_page::HIDDEN;
using menu_page::pop_value;
const int START_HOLD_MS = 1000;

// Elements of tDebugDisp.
enum { D_HD_LENGTH, D_SD_LENGTH, D_CABLE_SETTING, D_CABLE_DONE, D_CS_START, D_3G_A_GAIN = 8, D_3G_B_GAIN = 11,
       D_3G_POSI = 14 };

// The value of a calibration word within its entry's bounds, else the entry's initial value.
short within(short v, const VALUE &entry) { return v >= entry.minimum && v <= entry.maximum ? v : entry.initial; }

// The entries of words 5-18: eye amplitude gains, then the 3G eye gains and positions.
VALUE *const EYE_ENTRIES[] = {
    &debugEyeAmpValue,  &debugEye10Value,   &debugEye100Value,  &debugEye1kValue,   &debugEye100kValue,
    &debug3gAGainValue, &debugHdAGainValue, &debugSdAGainValue, &debug3gBGainValue, &debugHdBGainValue,
    &debugSdBGainValue, &debug3gPosiValue,  &debugHdPosiValue,  &debugSdPosiValue,
};
// The nine 3G eye words of the calibration segment, in the order of words 10-18.
int16_t T_DEBUG::*const EYE_3G_WORDS[] = {
    &T_DEBUG::eye3g3gAGain, &T_DEBUG::eye3gHdAGain, &T_DEBUG::eye3gSdAGain, &T_DEBUG::eye3g3gBGain, &T_DEBUG::eye3gHdBGain,
    &T_DEBUG::eye3gSdBGain, &T_DEBUG::eye3g3gVposi, &T_DEBUG::eye3gHdVposi, &T_DEBUG::eye3gSdVposi,
};
// The four composite values of words 26-29.
int16_t VECT_CAL::*const CS_VALUES[] = {&VECT_CAL::analogNtscPhase, &VECT_CAL::analogNtscSch,
                                        &VECT_CAL::analogPalPhase, &VECT_CAL::analogPalSch};

// Jitter aX+b coefficients by rate class (3G, HD, SD), gain range (x1/x2, x8) and coefficient (a, b).
int16_t T_DEBUG::*const JITTER_AXB[3][2][2] = {
    {{&T_DEBUG::calJitAxB_3Gx12_A, &T_DEBUG::calJitAxB_3Gx12_B}, {&T_DEBUG::calJitAxB_3Gx8__A, &T_DEBUG::calJitAxB_3Gx8__B}},
    {{&T_DEBUG::calJitAxB_HDx12_A, &T_DEBUG::calJitAxB_HDx12_B}, {&T_DEBUG::calJitAxB_HDx8__A, &T_DEBUG::calJitAxB_HDx8__B}},
    {{&T_DEBUG::calJitAxB_SDx12_A, &T_DEBUG::calJitAxB_SDx12_B}, {&T_DEBUG::calJitAxB_SDx8__A, &T_DEBUG::calJitAxB_SDx8__B}},
};

// One signal class of the cable calibration: its length word and count,
// the working samples and indicator of the class.
struct CableClass {
    int lengthWord, lengths;
    int16_t *(*samples)(T_DEBUG &, int slot, int link);
    uint16_t (T_AD_DATA::*indicator)[2];
    T_SDI_CALIB (T_DEBUG::*working)[4][2];
    void (MainWindow::*lastData)(short, short);
    void (DEBUG::*formTemp)(short, T_DEBUG);
};
const CableClass CABLE_CLASSES[] = {
    {W_HD_LENGTH, 8, [](T_DEBUG &d, int s, int l) { return d.calibDataHd_temp[s][l]; }, &T_AD_DATA::adHdCli,
     &T_DEBUG::tSdiCalibHd_temp, &MainWindow::SampleCalLastDataHd_temp, &DEBUG::setHdTemp},
    {W_SD_LENGTH, 6, [](T_DEBUG &d, int s, int l) { return d.calibDataSd_temp[s][l]; }, &T_AD_DATA::adSdCli,
     &T_DEBUG::tSdiCalibSd_temp, &MainWindow::SampleCalLastDataSd_temp, &DEBUG::setSdTemp},
};

// The eye set-up a calibration step puts in force: eye display and one filter.
struct CalibrationStep {
    std::initializer_list<short> tags;
    short display;                // -1: nothing set
    int16_t T_EYE::*filter;
    unsigned short filterId;
    short filterValue;
};
const CalibrationStep CALIBRATION_STEPS[] = {
    {{12, 17, 22, 23, 24, 25, 26, 27}, 0, &T_EYE::eyeFilter, P_EYE_FILTER, 3},
    {{18}, 1, &T_EYE::jitSwpFilter, P_JIT_FILTER, 3},
    {{19}, 1, &T_EYE::jitSwpFilter, P_JIT_FILTER, 2},
    {{20}, 1, &T_EYE::jitSwpFilter, P_JIT_FILTER, 1},
    {{21}, 1, &T_EYE::jitSwpFilter, P_JIT_FILTER, 0},
    {{32, 33}, -1, nullptr, 0, 0},
};

// The pop-up choices of the jitter pages that go to c_core as they are.
struct JitterChoice {
    short tag;
    int16_t T_EYE::*member;
    unsigned short id;
};
const JitterChoice JITTER_CHOICES[] = {
    {76, &T_EYE::jitSwpGainGain, P_JIT_GAIN},   {78, &T_EYE::jitSwpSweepMode, P_JIT_SWEEP},
    {80, &T_EYE::jitDbgSdiRate, P_JIT_SDI_RATE}, {82, &T_EYE::jitDbgInSelect, P_JIT_IN_SELECT},
    {83, &T_EYE::jitSwpPeakHold, P_JIT_PEAK_HOLD},
};

// Screens the service menu borrows by the tag that starts them.
struct BorrowedScreen {
    short tag, screen;
};
const BorrowedScreen BORROWED_SCREENS[] = {{11, SCREEN_EYE}, {14, SCREEN_EYE}, {42, SCREEN_EYE}, {74, SCREEN_EYE},
                                           {36, SCREEN_VECTOR}, {75, SCREEN_JITTER}};

// A value key's request carries its knob code; the key's own tag names the step.
short key_tag(short tag)
{
    for (unsigned short k = 0; realDisp && k < MENU_KEYS; k++)
        if (*realDisp[k].knob == tag && realDisp[k].value->variable != &menuDataDammy && realDisp[k].flag->tag != 0)
            return short(realDisp[k].flag->tag);
    return tag;
}

// Steps `v` down by one within 0..last, 0 becoming last.
short step_down(short v, short last) { return v <= 0 || v > last ? last : short(v - 1); }

} // namespace

// --- the jitter coefficients ---------------------------------------------------------

// The coefficient (0 a, 1 b) of the SDI-RATE and GAIN MAG now chosen.
int16_t *MainWindow::JitterAxB(int coefficient)
{
    if (!pDebugD)
        return nullptr;
    const short rate = tEyeD.jitDbgSdiRate;
    const int rateClass = rate == 2 || rate == 3 ? 1 : rate == 4 ? 2 : 0;
    const int gain = tEyeD.jitSwpGainGain == 0 || tEyeD.jitSwpGainGain == 1 ? 0 : 1;
    return &(pDebugD->*JITTER_AXB[rateClass][gain][coefficient]);
}
int16_t *MainWindow::axb_a() { return JitterAxB(0); }
int16_t *MainWindow::axb_b() { return JitterAxB(1); }

// --- shared steps ------------------------------------------------------------------------

// The link whose 3G eye keys apply to the window: a 3G format on a link that
// carries the pair gives link A; otherwise the link shown. Other values: none.
short MainWindow::ServiceEyeLink(short window)
{
    const short fmt = GetFormat(window), slot = GetSlot(window);
    const short shown = window_data(window).pstStatSdi.ancIdLink;
    if (slot >= 0 && slot < 4 && shown >= 0 && shown < 2) {
        const short code = (comm->fmt_rd[slot][shown] >> 10) & 0x1F;
        if ((fmt == 61 && code == 29) || ((fmt == 60 || fmt == 62) && (code == 28 || code == 30)))
            return 0;
    }
    return GetAb(window, 0);
}

// An eye setting of the active window, in the working record and the mirror, sent.
void MainWindow::ServiceEyeSet(int16_t T_EYE::*member, unsigned short id, short value)
{
    const short w = GetWindow(-1);
    tEyeD.*member = window_data(w).pstEye.*member = value;
    send_parameter(id, w, value);
}

// A calibration step runs once until a calibration start clears word 22;
// MPEG GAIN (44) always runs, as the SDI-EYE gain step.
void MainWindow::ServiceCalibrationStep(short tag)
{
    const bool always = tag == 44;
    if (always)
        tag = 12;
    for (const CalibrationStep &s : CALIBRATION_STEPS) {
        if (!tag_in(tag, s.tags) || (!always && tDebugMenu[W_STEP] == tag))
            continue;
        tDebugMenu[W_STEP] = tag;
        if (s.display >= 0) {
            ServiceEyeSet(&T_EYE::eyeDisplay, P_EYE_DISPLAY, s.display);
            ServiceEyeSet(s.filter, s.filterId, s.filterValue);
        }
    }
}

// After a calibration start the unit settles for a second before the menu
// goes on: the key frame is held (keys queue) on the event loop.
void MainWindow::ServiceStartHold()
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    KeyFrameWait([clock] { return clock->elapsed() >= START_HOLD_MS; }, 2 * START_HOLD_MS,
                 "GUI: calibration start hold overran", [](bool) { tDebugMenu[W_STEP] = NO_STEP; });
}

// --- edition file -------------------------------------------------------------------------

// DATA WRITE: the edition as decimal text, replacing the edition file in one
// step; then the marker of edition 4 (made for 4, removed for 0) and the
// file-system sync. A failed write changes nothing else and says so.
void MainWindow::FlashWriteExec()
{
    const short edition = tDebugMenu[W_EDITION];
    const std::string text = std::to_string(edition);
    bool ok = replace_file(SO_SELECT_FILE, text.data(), text.size());
    const char *failed = SO_SELECT_FILE;
    if (ok && edition == 4) {
        ok = replace_file(SO_SELECT_ONLY_FILE, "", 0);
        failed = SO_SELECT_ONLY_FILE;
    } else if (ok && edition == 0) {
        ok = unlink(SO_SELECT_ONLY_FILE) == 0 || errno == ENOENT;
        failed = SO_SELECT_ONLY_FILE;
    }
    if (!ok) {
        printf("GUI: edition %d not written: %s: %s\n", edition, failed, strerror(errno));
        SubMessage(MESSAGE_SO_SELECT_FAILED, KEY_MODE);
        return;
    }
    send_parameter(P_SYNC_DONE, GetWindow(-1), 0);
}

// --- page handlers ---------------------------------------------------------------------

void MainWindow::TagDebugExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagDebugExec", tag, line);
    tag = key_tag(tag);
    const short w = GetWindow(-1), panel = last_mem->lstPanel.displayNo;
    const short slot = GetSlot(-1), link = GetAb(0), sd = GetHdSd(-1) == 0 ? 0 : 1;
    // Per-slot calibration data only for an input slot and link A or B.
    T_DEBUG *cal = pDebugD && slot >= 0 && slot < 4 && link >= 0 && link < 2 ? pDebugD : nullptr;
    const short value = pop_value(line);
    T_MENU2TASK r = {};
    r.task = TASK_NONE;
    r.tag = tag > 255 ? 255 : uint8_t(tag);
    r.kind = 1;
    r.value = value;

    const CableClass &cable = CABLE_CLASSES[sd];
    for (const JitterChoice &c : JITTER_CHOICES)
        if (c.tag == tag) {
            tEyeD.*c.member = window_data(panel).pstEye.*c.member = value;
            send_parameter(c.id, panel, value);
        }
    switch (tag) {
    case 2: FlashWriteExec(); break;
    case 5: {
        // PRESET: the indicator now read becomes the sample of the length
        // shown; the length moves on, after the last back to the first.
        if (!cal)
            break;
        int16_t &word = tDebugMenu[cable.lengthWord];
        const short sampled = word >= 0 && word < cable.lengths ? word : 0;
        cable.samples(*cal, slot, link)[sampled] = int16_t((cal->tAdData[slot].*cable.indicator)[link]);
        if (tDispQt.formNo == DEBUG_FORM && tabDebug)
            (tabDebug->*cable.formTemp)(slot, *cal);
        word = sampled + 1 < cable.lengths ? sampled + 1 : 0;
        send_parameter(P_CAL_SET_POS, w, sampled);
        break;
    }
    case 6:
        if (cal) {
            (cal->*cable.working)[slot][link].refTemp = int16_t(cal->tAdData[slot].temp);
            (this->*cable.lastData)(slot, link);
        }
        send_parameter(P_CAL_SET_POS, w, 255);
        tDebugMenu[W_HD_LENGTH] = tDebugMenu[W_SD_LENGTH] = 0;
        break;
    case 7:
        send_parameter(P_CAL_WRITE_DONE, w, 0);
        tDebugMenu[W_HD_LENGTH] = tDebugMenu[W_SD_LENGTH] = 0;
        break;
    case 9:
        for (unsigned short id : CALIBRATION_STARTS[0])
            send_parameter(id, w, 0);
        TabMake(DEBUG_FORM, -1);
        tDebugMenu[W_HD_LENGTH] = tDebugMenu[W_SD_LENGTH] = 0;
        calStartHdSd = sd;
        break;
    case 10: TabErase(1); break;
    case 11:
    case 42:
        for (unsigned short id : CALIBRATION_STARTS[tag == 11 ? 0 : 1])
            send_parameter(id, w, 0);
        ServiceStartHold();
        break;
    case 13:
        if (cal)
            cal->sdiEyeGain[slot][sd][link] = tDebugMenu[W_SDI_EYE_GAIN];
        send_parameter(P_CAL_SET_POS, w, 15);
        send_parameter(P_CAL_WRITE_DONE, w, 0);
        break;
    case 14:
        send_parameter(P_EYE_CAL, w, 0);
        tDebugMenu[W_STEP] = NO_STEP;
        break;
    case 15:
        if (cal)
            memcpy(cal->eyeAmpData[slot][sd], &tDebugMenu[W_EYE_AMP], sizeof(cal->eyeAmpData[slot][sd]));
        for (int i = 0; pDebugD && i < 9; i++)
            pDebugD->*EYE_3G_WORDS[i] = tDebugMenu[W_3G_EYE + i];
        send_parameter(P_EYE_CAL_END, w, 0);
        break;
    case 16: send_parameter(P_EYE_CAL_END2, w, 0); break;
    case 31:
        send_parameter(P_EYE_CAL2, w, 0);
        if (pDebugD)
            tDebugMenu[W_AXB_A] = *axb_a(), tDebugMenu[W_AXB_B] = *axb_b();
        break;
    case 35: send_parameter(P_CS_CAL_START, panel, 0); break;
    case 37: case 38: case 39: case 40: case 68: case 69: case 70: case 71: {
        const int i = (tag - 37) % 31;
        if (pMeansSch)
            pMeansSch->debug.*CS_VALUES[i] = tDebugMenu[W_CS + i];
        send_parameter(P_CS_CAL_VALUE + i, panel, 0);
        break;
    }
    case 41:
        send_parameter(P_CS_CAL_DONE, panel, 0);
        if (pMeansSch && slot >= 0 && slot < 4)
            pMeansSch->analogInit[slot] = pMeansSch->debug;
        break;
    case 43:
        if (pDebugD && slot >= 0 && slot < 4)
            pDebugD->mpegEyeGain[slot] = tDebugMenu[W_MPEG_EYE_GAIN];
        send_parameter(P_MPEG_CAL_WRITE_DONE, w, 0);
        break;
    case 74:
    case 75:
        EyeModeSet(tag - 74, -1);
        r.kind = 2;
        r.value = tag - 74;
        send_parameter(P_EYE_CAL_MODE, panel, tag - 74);
        break;
    case 77: tEyeD.jitSwpGainGain = step_down(tEyeD.jitSwpGainGain, 2); break;
    case 79:
        ServiceEyeSet(&T_EYE::eyeFilter, P_EYE_FILTER, value);
        ServiceEyeSet(&T_EYE::jitSwpFilter, P_JIT_FILTER, value);
        break;
    case 81: tEyeD.jitDbgSdiRate = step_down(tEyeD.jitDbgSdiRate, 4); break;
    case 84:
        timingPeak = alignmentPeak = {};
        send_parameter(P_JIT_PEAK_CLEAR, panel, value);
        break;
    default: break;
    }
    Menu2Task(r);
}

void MainWindow::TagDebugDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagDebugDispExec", tag, line);
    tag = key_tag(tag);
    const short w = GetWindow(-1);
    const short slot = GetSlot(-1), link = GetAb(0), sd = GetHdSd(-1) == 0 ? 0 : 1;
    const bool input = slot >= 0 && slot < 4 && link >= 0 && link < 2;
    T_DEBUG *cal = pDebugD && input ? pDebugD : nullptr;
    int16_t *d = tDebugDisp;

    // The SDI-EYE page's labels: the stored HD and SD gains of the link.
    snprintf(debuHdName, sizeof(debuHdName), "%s", cal ? std::to_string(cal->sdiEyeGain[slot][0][link]).c_str() : "");
    snprintf(debuSdName, sizeof(debuSdName), "%s", cal ? std::to_string(cal->sdiEyeGain[slot][1][link]).c_str() : "");
    d[D_CS_START] = GetId(w) == ID_COMPOSITE ? SHOWN : HIDDEN;
    if (tag > 255)
        return;

    switch (tag) {
    case 5:
        if (cal) {
            const CableClass &cable = CABLE_CLASSES[sd];
            const int16_t *samples = cable.samples(*cal, slot, link);
            bool all = true;
            for (int i = 0; i < cable.lengths; i++)
                all = all && samples[i] != NO_SAMPLE;
            if (all)
                d[D_CABLE_DONE] = SHOWN;
        }
        break;
    case 6: d[D_CABLE_SETTING] = SHOWN; break;
    case 7:
    case 9: d[D_CABLE_SETTING] = d[D_CABLE_DONE] = HIDDEN; break;
    case 8:
        d[D_HD_LENGTH] = sd == 0 ? SHOWN : HIDDEN;
        d[D_SD_LENGTH] = sd == 0 ? HIDDEN : SHOWN;
        break;
    default: break;
    }

    for (const BorrowedScreen &b : BORROWED_SCREENS)
        if (b.tag == tag) {
            tDebugMenu[W_SCREEN] = b.screen;
            exe_ScaleTsk();
        }
    if (tag == 255)
        tDebugMenu[W_SCREEN] = SCREEN_NONE;
    if (tag == 11)
        tDebugMenu[W_SDI_EYE_GAIN] = within(cal ? cal->sdiEyeGain[slot][sd][link] : debugSdiGainValue.initial,
                                            debugSdiGainValue);
    if (tag == 14)
        for (int i = 0; i < 14; i++) {
            const bool stored = i < 5 ? pDebugD && slot >= 0 && slot < 4 : pDebugD != nullptr;
            const short v = !stored ? EYE_ENTRIES[i]->initial
                            : i < 5 ? pDebugD->eyeAmpData[slot][sd][i]
                                    : pDebugD->*EYE_3G_WORDS[i - 5];
            *EYE_ENTRIES[i]->variable = within(v, *EYE_ENTRIES[i]);
        }
    if (tag == 42 && pDebugD && slot >= 0 && slot < 4)
        tDebugMenu[W_MPEG_EYE_GAIN] = pDebugD->mpegEyeGain[slot];
    if (tag == 36 && pMeansSch)
        for (int i = 0; i < 4; i++)
            tDebugMenu[W_CS + i] = pMeansSch->debug.*CS_VALUES[i];
    if (tag == 74) {
        // The 3G eye keys of the channel and signal class the window shows.
        set_states(d, {8, 9, 10, 11, 12, 13, 14, 15, 16}, HIDDEN);
        const short channel = ServiceEyeLink(w);
        const int cls = Get3GHdSdfmt(w) / 2;
        if ((channel == 0 || channel == 1) && Get3GHdSdfmt(w) >= 0 && cls < 3) {
            d[(channel == 0 ? D_3G_A_GAIN : D_3G_B_GAIN) + cls] = SHOWN;
            d[D_3G_POSI + cls] = SHOWN;
        }
    }
    ServiceCalibrationStep(tag);
    if (tag == 34)
        for (VALUE *v : {&debugFrameRValue, &debugFrameGValue, &debugFrameBValue})
            *v->variable = v->initial;
    if (tag == 45)
        selectMenuOn = tDispQt.menuVariant != 0 ? 1 : 0;
}
