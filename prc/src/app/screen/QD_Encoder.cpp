// The three rotary knobs. The key program delivers each detent as Ctrl+letter;
// the letter tells the knob, the direction and the speed. The position knobs
// move the waveform, vector, picture and eye displays; the function knob
// adjusts what the page on the soft keys offers (a value, a gain, a line
// marker, a cursor, a log position, the focus of a setup form) or, while the
// option editor runs, walks the source pages. Large speeds are scaled per
// target so that a fast turn costs one parameter, not many.

#include <algorithm>

#include "QD_TaskScale.h"
#include "calib_data.h"
#include "comm.h"
#include "disp_qt.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "mpeg_pid.h"
#include "QD_TaskMpegSub.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_KEY_ACTION_SET = 25, P_KEY_ACTION_CLEAR = 26, P_EYE_GAIN = 1290, P_EYE_CAL = 1362, P_JITTER_AXB_A = 1372,
    P_JITTER_AXB_B = 1373
};
enum { SIZE_FIT = 0, SIZE_REAL = 1, LINE_ON = 0 };
enum : uint8_t { TARGET_STOPLUX_SAMPLE = 109, TARGET_STOPLUX_CAL = 110 };
const short EYE_POS_LIMIT = 256;
// Positions count from 0, so a log position reaches at most the 5000th record.
const short LOG_LAST = 4999;

using KnobHandler = void (MainWindow::*)(short mode, short step);

// Ctrl+letter: the knob and its step.
struct KnobKey {
    // The letter is matched against the key code as a capital, and the handler is a pointer to
    // member, so encorder_sel can call all three knobs the same way.
    char letter;
    KnobHandler knob;
    short step;
};
const KnobHandler V = &MainWindow::y_pos_nob_set, H = &MainWindow::x_pos_nob_set, F = &MainWindow::func_nob_set;
// Each knob has eight letters, for steps of 1, 2, 8 and 25 in both directions. O and P are not
// assigned, so encorder_sel ignores them. A letter must stay unique, because the search keeps the
// last row that matches.
const KnobKey KNOB_KEYS[] = {
    {'A', V, -25}, {'B', H, +1}, {'C', H, -2},  {'D', V, -2}, {'E', F, -2},  {'F', V, -1}, {'G', V, +1},
    {'H', V, +2},  {'I', F, +25}, {'J', V, +8}, {'K', V, +25}, {'L', H, +25}, {'M', H, +8}, {'N', H, +2},
    {'Q', F, -25}, {'R', F, -1}, {'S', V, -8},  {'T', F, +1}, {'U', F, +8},  {'V', H, -1}, {'W', F, -8},
    {'X', H, -8},  {'Y', F, +2}, {'Z', H, -25},
};

// The real-size picture moves by board: horizontal, vertical.
struct RealMove {
    short board;
    unsigned short h, v;
};
// A board without a row, such as the eye board, sends nothing when its picture is at real size.
const RealMove REAL_MOVES[] = {{ID_SDI, 825, 826}, {ID_COMPOSITE, 1499, 1500}, {ID_MPEG, 1688, 1689}};

// The eye-calibration gain targets of the service menu: the link and format
// class each asks for (-1 any link), the calibration word and its parameter.
struct EyeCal {
    uint8_t target;
    short link;        // 0 A, 1 B, -1 either
    short formatClass; // 0 3G, 1 HD, 2 SD
    int16_t T_DEBUG::*word;
    unsigned short param;
};
// ServiceKnob stops at the first row with its target, so a target may appear just once. The format
// class is compared with half of what Get3GHdSdfmt returns.
const EyeCal EYE_CALS[] = {
    {54, 0, 0, &T_DEBUG::cal3geyeTmp3gAGain, 1363}, {55, 0, 1, &T_DEBUG::cal3geyeTmpHdAGain, 1364},
    {56, 0, 2, &T_DEBUG::cal3geyeTmpSdAGain, 1365}, {57, 1, 0, &T_DEBUG::cal3geyeTmp3gBGain, 1366},
    {58, 1, 1, &T_DEBUG::cal3geyeTmpHdBGain, 1367}, {59, 1, 2, &T_DEBUG::cal3geyeTmpSdBGain, 1368},
    {60, -1, 0, &T_DEBUG::cal3geyeTmp3gVposi, 1369}, {61, -1, 1, &T_DEBUG::cal3geyeTmpHdVposi, 1370},
    {62, -1, 2, &T_DEBUG::cal3geyeTmpSdVposi, 1371},
};

// The ranged positions of the status pages: the target, the page (-1 any),
// the page's display switch (null: none), the factor and the last position.
struct StatusPos {
    uint8_t target;
    short page;
    int16_t T_STATUS_SDI::*display;
    int16_t T_STATUS_SDI::*position;
    short factor;
    short last;
};
// StatusKnob uses the first row whose target matches and clamps the position to 0..last. The
// factor applies to steps beyond 2 in either direction, through KnobScale.
const StatusPos STATUS_POSITIONS[] = {
    {180, 4, &T_STATUS_SDI::edhDisplay, &T_STATUS_SDI::EdhVar, 3, 5},
    {181, 6, &T_STATUS_SDI::audioDisplay, &T_STATUS_SDI::AudioVar, 1, 0},
    {182, 7, &T_STATUS_SDI::ancAribCcDisp, &T_STATUS_SDI::ccVar, 3, 244},
    {184, 15, &T_STATUS_SDI::ancAribCcTrigger, &T_STATUS_SDI::TriggerVar, 3, 244},
    {185, -1, nullptr, &T_STATUS_SDI::userVar, 3, 244},
    {186, -1, nullptr, &T_STATUS_SDI::user2Var, 3, 244},
    {187, 10, &T_STATUS_SDI::ancSmpte708Disp, &T_STATUS_SDI::dump708Var, 3, 244},
    {188, 11, &T_STATUS_SDI::ancSmpte608Disp, &T_STATUS_SDI::dump608Var, 3, 244},
    {189, 12, &T_STATUS_SDI::ancSmptePd, &T_STATUS_SDI::PdVar, 3, 244},
    {190, 13, &T_STATUS_SDI::ancSmpteVbi, &T_STATUS_SDI::VbiVar, 3, 244},
    {191, 16, nullptr, &T_STATUS_SDI::CustomVar, 3, 244},
    {194, 21, nullptr, &T_STATUS_SDI::ancListVar, 1, 73},
    {195, 22, nullptr, &T_STATUS_SDI::ancListDumpVar, 3, 247},
};

// The sum arrives as an int and is narrowed after the limits are applied, so a large step cannot
// wrap a short position before it is clamped.
short clamp(int v, int lo, int hi) { return (short)std::min(std::max(v, lo), hi); }

// A log position: moved, then kept below the number of records written.
short log_position(short position, short step, unsigned count)
{
    // With an empty log the upper limit becomes -1, and the final clamp brings the result back to
    // 0. With 50 records, position 10 and a step of 75 give 85, which is cut to 49.
    int v = position + step;
    v = std::min(v, (int)count - 1);
    return clamp(v, 0, LOG_LAST);
}

// The waveform sweep of a family, for the horizontal knob's factor.
template <class R> bool fine_sweep(const R &r, short sweepMagV)
{
    // The horizontal sweep brings its own magnification in the record, while the vertical one is
    // passed in, since the caller takes it from the window's preset.
    return (r.sweepMode == 0 && (r.sweepMagH == 1 || r.sweepMagH == 2)) ||
           (r.sweepMode == 1 && (sweepMagV == 1 || sweepMagV == 2));
}
template <class R> bool blank_2h(const R &r)
{
    // This needs a horizontal magnification of 4, and fine_sweep needs 1 or 2 in the same sweep
    // mode. The two never hold together, so their factors of ten do not multiply.
    return r.sweepMode == 0 && r.sweepModeH == 1 && r.sweepMagH == 4 && r.overlaySel == 0;
}

// The STOPLUX sample steps: doubled from 5, times eight from 9.
short stoplux_scale(short step)
{
    // Steps sent by web keys pass unscaled. For the knob itself a step of 2 stays 2, 8 becomes 16
    // and 25 becomes 200.
    if (comm->webKeyCounter != 0)
        return step;
    const short m = step < 0 ? -step : step;
    return m >= 9 ? (short)(step * 8) : m >= 5 ? (short)(step * 2) : step;
}

} // namespace

// --- decoder and step scaling ------------------------------------------------------

void MainWindow::encorder_sel(int key)
{
    const KnobKey *row = nullptr;
    for (const KnobKey &k : KNOB_KEYS)
        if (k.letter == key)
            row = &k;
    // An unknown key leaves before the set parameter is sent, so no set goes out without its
    // clear.
    if (!row)
        return;
    short step = row->step;
    if (comm->webKeyCounter != 0) {
        send_parameter(P_KEY_ACTION_SET, 0, 0);
        // A web key has two speeds: single steps stay as they are, and anything faster becomes 50
        // in the same direction. KnobScale then leaves that 50 alone, so the target's own factor
        // does not enlarge it again.
        if (step > 1 || step < -1)
            step = step > 0 ? 50 : -50;
    }
    (this->*row->knob)(GetDispMode(0, -1), step);
    if (comm->webKeyCounter != 0)
        send_parameter(P_KEY_ACTION_CLEAR, 0, 0);
}

short MainWindow::KnobScale(short step, short factor)
{
    // Steps of 1 and 2 are never multiplied, so slow turning still reaches each value. With factor
    // 3 a step of 8 becomes 24 and one of 25 becomes 75.
    if (comm->webKeyCounter == 0 && (step > 2 || step < -2))
        return (short)(step * factor);
    return step;
}

// The variable-gain rule: hundredths, or thousandths at gain X5, within 0.2..2.0.
void MainWindow::KnobGain(float &gain, short step, bool fine)
{
    // The caller passes a step that is already scaled. A step of 24 adds 0.24, or 0.024 when fine,
    // and the limits are applied after the addition.
    gain += step * (fine ? 0.001f : 0.01f);
    gain = std::min(std::max(gain, 0.2f), 2.0f);
}

// --- position knobs -------------------------------------------------------------------

// What a position knob acts on: the active window, its board and the mode
// (CAPTURE stands for the window's own mode); false for a board without
// position knobs.
bool MainWindow::PositionKnobOf(short mode, PositionKnobTarget &t)
{
    // On a refused board the other fields of the target are left unset, so callers must return on
    // false before reading them.
    t.id = GetId(-1);
    if (t.id != ID_SDI && t.id != ID_EYE && t.id != ID_COMPOSITE && t.id != ID_MPEG)
        return false;
    t.mode = mode == MODE_CAPTURE ? GetDispMode(1, -1) : mode;
    t.window = GetWindow(-1);
    const PRESET_DATA_ST &p = window_data(t.window);
    t.pictureSize = t.id == ID_COMPOSITE ? p.pstAnalogPicture.size
                    : t.id == ID_MPEG    ? p.pstMpegPicture.size
                                         : p.pstPicture.size;
    return true;
}

// The eye or jitter display's position, within -256..+256.
void MainWindow::EyePositionKnob(bool vertical, short step)
{
    // The eye and jitter displays keep separate positions, and the reference picks one of the four
    // to change. At position 250 a step of 8 adds 32, and the 282 is held at 256.
    const bool eye = GetEyeModeSet(-1) == 0;
    int16_t &pos = vertical ? (eye ? tEyeD.vposValue : tEyeD.jit_vposValue)
                            : (eye ? tEyeD.hposValue : tEyeD.jit_hposValue);
    pos = clamp(pos + KnobScale(step, 4), -EYE_POS_LIMIT, EYE_POS_LIMIT);
    TagExec(1, vertical ? 49 : 48, nullptr, MODE_EYE);
}

void MainWindow::x_pos_nob_set(short mode, short step)
{
    PositionKnobTarget t;
    if (!PositionKnobOf(mode, t))
        return;
    const short id = t.id, w = t.window;
    const PRESET_DATA_ST &p = window_data(w);
    switch (t.mode) {
    case MODE_WFM: {
        auto move = [&](auto &r, short magV, short tag) {
            // A 2H blanking sweep is scaled twice. A step of 8 becomes 24, then 240, while a step
            // of 2 passes both calls unchanged.
            short s = KnobScale(step, fine_sweep(r, magV) ? 10 : 3);
            if (blank_2h(r))
                s = KnobScale(s, 10);
            // The record receives the movement of this detent, not a new position. The assignment
            // replaces the last one, so TagExec has to follow at once for the step to count.
            r.hposEncValue = s;
            TagExec(1, tag, nullptr, MODE_WFM);
        };
        if (id == ID_SDI)
            move(tWaveD, p.pstWfm.sweepMagV, 53);
        else if (id == ID_COMPOSITE)
            move(tCsWfmD, p.pstAnalogWfm.sweepMagV, 40);
        else if (id == ID_MPEG)
            move(tMpegWfmD, p.pstMpegWfm.sweepMagV, 53);
        return;
    }
    case MODE_VECTOR:
        if (id == ID_COMPOSITE) {
            tCsVecD.hposEncValue = KnobScale(step, 3);
            TagExec(1, 26, nullptr, MODE_VECTOR);
        } else if (id == ID_SDI) {
            VectorCursorKnob(w, step, 0);
        }
        return;
    case MODE_PICTURE: {
        const short size = t.pictureSize;
        // At real size the knob moves the picture itself through a board parameter. At fit size it
        // does something only on the SDI board while a STOPLUX target is selected: this knob then
        // steps the sample, and the vertical knob steps the line.
        if (size == SIZE_REAL) {
            for (const RealMove &m : REAL_MOVES)
                if (m.board == id)
                    send_parameter(m.h, w, KnobScale(step, 5));
        } else if (id == ID_SDI && size == SIZE_FIT && (tEtc == TARGET_STOPLUX_SAMPLE || tEtc == TARGET_STOPLUX_CAL)) {
            fstopCalcDataSampleNo(stoplux_scale(step), last_mem->lstPanel.displayNo);
        }
        return;
    }
    case MODE_EYE:
        EyePositionKnob(false, step);
        return;
    default:
        return;
    }
}

void MainWindow::y_pos_nob_set(short mode, short step)
{
    PositionKnobTarget t;
    if (!PositionKnobOf(mode, t))
        return;
    const short id = t.id, w = t.window;
    switch (t.mode) {
    case MODE_WFM: {
        auto move = [&](auto &r, short tag) {
            // The vertical step is enlarged only when gainMag is 1, where 25 becomes 200. At other
            // settings even fast steps go through unscaled.
            r.vposEncValue = r.gainMag == 1 ? KnobScale(step, 8) : step;
            TagExec(1, tag, nullptr, MODE_WFM);
        };
        if (id == ID_SDI)
            move(tWaveD, 54);
        else if (id == ID_COMPOSITE)
            move(tCsWfmD, 41);
        else if (id == ID_MPEG)
            move(tMpegWfmD, 54);
        return;
    }
    case MODE_VECTOR:
        if (id == ID_COMPOSITE) {
            tCsVecD.vposEncValue = KnobScale(step, 3);
            TagExec(1, 27, nullptr, MODE_VECTOR);
        } else if (id == ID_SDI || id == ID_MPEG) {
            VectorCursorKnob(w, 0, step);
        }
        return;
    case MODE_PICTURE: {
        const short size = t.pictureSize;
        if (size == SIZE_REAL) {
            for (const RealMove &m : REAL_MOVES)
                if (m.board == id)
                    send_parameter(m.v, w, KnobScale(step, 5));
        } else if (id == ID_SDI && size == SIZE_FIT && (tEtc == TARGET_STOPLUX_SAMPLE || tEtc == TARGET_STOPLUX_CAL)) {
            // The sign is turned round: a positive step of this knob moves the line marker by a
            // negative amount, while the function knob passes its step with the sign kept.
            LineMarkerCalc((short)-KnobScale(step, 3), -1, -2);
        }
        return;
    }
    case MODE_EYE:
        EyePositionKnob(true, step);
        return;
    default:
        return;
    }
}

// The vector-mode position knobs move a cursor: the CIE diagram or
// colour-temperature cursor while it is on, or (edition 14) the vector marker.
void MainWindow::VectorCursorKnob(short w, short dx, short dy)
{
    const T_VECTOR &v = window_data(w).pstVector;
    // The CIE cursors come first. The marker branch needs modeVec5bar at 0 and this one needs 3,
    // so one detent moves a single cursor. The knobs pass one axis at a time, the other being 0.
    if (v.modeVec5bar == 3 && v.cieCursor == 0) {
        if (v.cieMode == 0)
            CieCursorPosMove(w, dx, dy);
        else if (v.cieMode == 1)
            CieTempCursorPosMove(w, dx, dy);
    } else if (GetEdition() == 14 && v.marker == 1 && v.modeVec5bar == 0) {
        VecCursorPosMove(w, dx, dy);
        TagExec(1, dx != 0 ? 45 : 46, nullptr, MODE_VECTOR);
    }
}

// --- function knob --------------------------------------------------------------------

void MainWindow::KnobBrowse(short step, TOP *const *list)
{
    // However fast the turn, one detent moves at most two columns, so a page cannot be skipped.
    step = clamp(step, -2, 2);
    short pos = optionColumn + step, page = optionPageIndex;
    // Leaving a page always lands on the nearest column of the next one, and the overshoot is
    // dropped. From column 1 a step of -2 gives -1, which becomes column 6 of the page before. On
    // the first page the selection stops at column 0.
    if (pos < 0) {
        pos = 6;
        if (--page < 0)
            pos = page = 0;
    } else if (pos > 6) {
        pos = 0;
        // The page list must end with a null entry, since that is how the last page is found.
        // There the page index is put back and the selection stays on column 6.
        if (!list[++page]) {
            page--;
            pos = 6;
        }
    }
    optionColumn = pos;
    optionPageIndex = page;
    topSubDisp = list[page];
    MainMenuDisply(pos, topSubDisp, 0);
}

void MainWindow::func_nob_set(short mode, short step)
{
    const short id = GetId(-1);
    const uint8_t t = tEtc;
    auto menu_value = [&] { MenuDisp(0, step); };
    auto tag_run = [&] { TagExec(1, t, nullptr, (unsigned char)mode); };
    auto focus = [&](short factor) { TabFocusTab(KnobScale(step, factor)); };
    auto line_marker = [&] { LineMarkerCalc(KnobScale(step, 3), -1, -2); };
    auto in = [&](int lo, int hi) { return t >= lo && t <= hi; };
    auto gain = [&](auto &r, short factor, unsigned char tagMode) {
        // The knob changes the gain only while variable gain is on. The record's gainMag decides
        // between hundredths and thousandths, and the tag runs after the new value is stored.
        if (r.gainVar != 1)
            return;
        KnobGain(r.gainVarVal, KnobScale(step, factor), r.gainMag == 1);
        TagExec(1, t, nullptr, tagMode);
    };

    // While the option row is open, the detent is used up by browsing and never reaches the target
    // below, whatever tEtc holds.
    if ((mode == MODE_WFM || mode == MODE_VECTOR) && optionRowFlag == 1 && (id == ID_SDI || id == ID_MPEG)) {
        if (id == ID_SDI)
            KnobBrowse(step, mode == MODE_WFM ? initWaveTopTableData : initVectorTopTableData);
        else
            KnobBrowse(step, mode == MODE_WFM ? initMpegWfmTopTableData : initMpegVecTopTableData);
        return;
    }
    const PRESET_DATA_ST &p = window_data(GetWindow(-1));
    const T_ERROR_COUNT &counts = errTbl->tErrorCount[0];

    // Target numbers have a meaning only within a mode and a board. Number 47 is a menu value on
    // the SDI waveform, a form focus on the SDI vector and the log position on the MPEG status
    // page, so both must be settled before the number is tested.
    switch (mode) {
    case MODE_WFM:
        if (id == ID_COMPOSITE) {
            if (in(34, 36))
                menu_value();
            else if (t == 37 && tCsWfmD.lineSelect == LINE_ON && tCsWfmD.sweepMode == 0)
                line_marker();
            else if (t == 38)
                gain(tCsWfmD, 3, MODE_WFM);
            else if (t == 39)
                DispCursor(step, -1), tag_run();
        } else {
            // The SDI and MPEG waveforms differ only in their record and gain factor.
            auto waveform = [&](auto &r, short factor) {
                // A line marker moves only while line select is on and the sweep mode is 0;
                // otherwise the detent does nothing.
                if (in(47, 49))
                    menu_value();
                else if (t == 50 && r.lineSelect == LINE_ON && r.sweepMode == 0)
                    line_marker();
                else if (t == 51)
                    gain(r, factor, MODE_WFM);
                else if (t == 52)
                    DispCursor(step, -1), tag_run();
                else if (t == 55)
                    focus(1);
            };
            if (id == ID_MPEG)
                waveform(tMpegWfmD, 1);
            else
                waveform(tWaveD, 3);
        }
        return;
    case MODE_VECTOR:
        if (id == ID_MPEG) {
            if (in(26, 28))
                menu_value();
            else if (t == 29)
                gain(tMpegVecD, 1, MODE_VECTOR);
            else if (t == 30 && tMpegVecD.lineSelect == LINE_ON)
                line_marker();
            else if (t == 31)
                focus(1);
        } else if (id == ID_COMPOSITE) {
            if (in(20, 22))
                menu_value();
            else if (t == 23)
                gain(tCsVecD, 3, MODE_VECTOR);
            else if (t == 24 && tCsVecD.fdMode != 0) {
                // This test stays inside the branch. Joined to the condition above, a switched-off
                // line select would fall through to the next branch and turn the phase value
                // instead.
                if (tCsVecD.lineSelect == LINE_ON)
                    line_marker();
            } else if (t == 24) {
                // The value runs in a circle of 3600 steps. From 3590 a step of 24 gives 3614,
                // which becomes 14, and from 5 a step of -75 gives 3530. One correction is enough,
                // because a scaled step here is at most 75.
                int v = tCsVecD.fdValue + KnobScale(step, 3);
                tCsVecD.fdValue = (short)(v < 0 ? v + 3600 : v > 3599 ? v - 3600 : v);
                tag_run();
            }
        } else {
            if (in(40, 42))
                menu_value();
            else if (t == 43)
                gain(tVectorD, 3, MODE_VECTOR);
            else if (t == 44 && tVectorD.lineSelect == LINE_ON)
                line_marker();
            else if (t == 47)
                focus(1);
        }
        return;
    case MODE_PICTURE:
        if (id == ID_COMPOSITE) {
            if (in(18, 25))
                menu_value();
            else if (t == 26 && tCsPicD.lineSelect == LINE_ON && tCsPicD.size == SIZE_FIT)
                line_marker();
        } else if (id == ID_MPEG) {
            if (in(26, 33))
                menu_value();
            else if (t == 34 && tMpegPicD.lineSelect == LINE_ON && tMpegPicD.size == SIZE_FIT)
                line_marker();
            else if (t == 37)
                focus(1);
        } else {
            PictureKnob(step);
        }
        return;
    case MODE_AUDIO:
        if (in(143, 146))
            menu_value();
        else if (t == 147)
            tStatusD.logVar = log_position(tStatusD.logVar, KnobScale(step, 3), counts.logPt), tag_run();
        else if (t == 148 || t == 149)
            focus(2);
        else if (in(150, 152))
            focus(1);
        return;
    case MODE_STATUS:
        // The composite board has no status targets, and the MPEG board returns after its own
        // list, so its numbers never reach StatusKnob.
        if (id == ID_COMPOSITE)
            return;
        if (id == ID_MPEG) {
            if (t == 47)
                tStatusD.logVar = log_position(tStatusD.logVar, KnobScale(step, 3), counts.logPt), tag_run();
            else if (t == 48)
                focus(2);
            else if (t == 49)
                focus(1);
            else if (t == 66)
                MpegDumpCursorMove(step);
            else if (t == 67)
                MpegSfnScroll(step);
            else if (t == 68)
                MpegDumpScroll(step);
            else if (t == 69 && p.pstMpegStatus.bitRateDispMode == 1)
                MpegBitRateScroll(step);
            return;
        }
        StatusKnob(step);
        return;
    case MODE_EYE:
        if (in(42, 43)) {
            menu_value();
        } else if (t == 44 && tEyeD.eyeGainVar == 1) {
            // The eye gain has its own lower limit of 0.5 and moves in hundredths at all times, so
            // it does not go through KnobGain. A step of 25 becomes 75 and adds 0.75.
            tEyeD.eyeGainVarValue =
                std::min(std::max(tEyeD.eyeGainVarValue + KnobScale(step, 3) * 0.01f, 0.5f), 2.0f);
            tag_run();
        } else if (in(45, 47)) {
            DispCursorEye(step, -1);
            tag_run();
        } else if (t == 50) {
            focus(1);
        }
        return;
    case MODE_DEBUG:
        ServiceKnob(step);
        return;
    case MODE_CAPTURE:
        if (t == 32) {
            // The focus moves first, then the tag runs, and the menu is drawn last so that it
            // shows the result.
            focus(1);
            TagExec(1, 32, nullptr, MODE_CAPTURE);
            MainMenuDisply(255, realDisp, -1);
        } else if (t == 33) {
            focus(2);
        } else if (t == 34) {
            focus(1);
        }
        return;
    case MODE_SYSTEM:
        // While a PID is being selected, the normal system targets are not served. The form
        // pointer can be null, so it is checked before the cursor moves.
        if (IsMpegPidSelectMode()) {
            if (t == 13) {
                if (MPEG_PID *form = MpegPidForm())
                    MpegPidSelectCursorMove(form->GetTagData(), step);
            }
            else if (t == 14)
                focus(1);
        } else if (t == 49) {
            focus(1);
        } else if (in(51, 56)) {
            menu_value();
        } else if (t == 58) {
            focus(2);
        }
        return;
    case MODE_MEMORY:
        if (t == 33)
            focus(2);
        else if (t == 34 || t == 35)
            focus(1);
        return;
    case MODE_RECALL:
        if (t == 10) {
            // The number is worked out before it is set, and the menu is redrawn after both.
            RecallNumberCalc(step);
            RecallNumberSet();
            MainMenuDisply(255, realDisp, -1);
        } else if (t == 11) {
            focus(1);
        }
        return;
    default:
        return;
    }
}

// The SDI picture targets.
void MainWindow::PictureKnob(short step)
{
    const uint8_t t = tEtc;
    const short w = GetWindow(-1);
    auto menu_value = [&] { MenuDisp(0, step); };
    auto tag_run = [&](uint8_t tag) { TagExec(1, tag, nullptr, MODE_PICTURE); };
    if ((t >= 96 && t <= 103) || t == 105 || t == 108 || t == 117) {
        menu_value();
    } else if (t == 104) {
        if (tPictureD.lineSelect == LINE_ON && tPictureD.size == SIZE_FIT)
            LineMarkerCalc(KnobScale(step, 3), -1, -2);
    } else if (t == TARGET_STOPLUX_SAMPLE) {
        // Both STOPLUX movements need the fit-size picture. With slFdMode at 0 the knob moves the
        // line, otherwise the sample, and the tag follows either one.
        if (tPictureD.size != SIZE_FIT)
            return;
        if (tPictureD.slFdMode == 0)
            LineMarkerCalc(KnobScale(step, 3), -1, -2);
        else
            fstopCalcDataSampleNo(stoplux_scale(step), last_mem->lstPanel.displayNo);
        tag_run(t);
    } else if (t == 111) {
        // The upper limit keeps a distance of 10 from the lower one. With limits 100 and 112 a
        // step of -8 aims at 104, so the lower one moves to 94 first, but never below -73. The
        // menu value then makes the step itself, and tag 112 runs for the limit that was pushed.
        const int upper = tPictureD.huemapSclUpper + step;
        const bool push = upper <= tPictureD.huemapSclLower + 10;
        if (push)
            tPictureD.huemapSclLower = (short)std::max(upper - 10, -73);
        menu_value();
        if (push)
            tag_run(112);
    } else if (t == 112) {
        // The same rule in the other direction: with limits 500 and 515 a step of 8 aims at 508,
        // so the upper one moves to 518, but never above 1094.
        const int lower = tPictureD.huemapSclLower + step;
        const bool push = lower >= tPictureD.huemapSclUpper - 10;
        if (push)
            tPictureD.huemapSclUpper = (short)std::min(lower + 10, 1094);
        menu_value();
        if (push)
            tag_run(111);
    } else if (t == 113) {
        tPictureD.csLogVar =
            log_position(tPictureD.csLogVar, KnobScale(step, 3), errTbl->tErrorCount[0].csLog_Pt);
        tag_run(t);
    } else if (t == 114) {
        TabFocusTab(KnobScale(step, 2));
    } else if (t == 115) {
        TabFocusTab(step);
    } else if (t == 116) {
        TabFocusTab(step);
        tag_run(116);
        MainMenuDisply(255, realDisp, -1);
    } else if (t == 118 || t == 119) {
        // The A/V phase markers never cross: the marker pushed is moved so
        // that the value step lands on the other one.
        T_STATUS_SDI &mirror = window_data(w).pstStatSdi;
        // With left at 10, right at 12 and a step of 8, left is first set to 4, and the menu value
        // step then brings it to 12. The window's preset is written together with the working
        // record so that both hold the same value.
        if (t == 118 && tStatusD.avPhase_right < tStatusD.avPhase_left + step)
            mirror.avPhase_left = tStatusD.avPhase_left = (short)(tStatusD.avPhase_right - step);
        if (t == 119 && tStatusD.avPhase_right + step < tStatusD.avPhase_left)
            mirror.avPhase_right = tStatusD.avPhase_right = (short)(tStatusD.avPhase_left - step);
        menu_value();
    }
}

// The SDI status targets: log, dump and page positions.
void MainWindow::StatusKnob(short step)
{
    const uint8_t t = tEtc;
    const T_ERROR_COUNT &counts = errTbl->tErrorCount[0];
    // The tag is a short because the network log tags 968 and 969 do not fit in the 8 bits of a
    // target number.
    auto tag_run = [&](short tag) { TagExec(1, tag, nullptr, MODE_STATUS); };
    switch (t) {
    case 175:
        tStatusD.logVar = log_position(tStatusD.logVar, KnobScale(step, 3), counts.logPt);
        tag_run(t);
        return;
    case 176: TabFocusTab(KnobScale(step, 2)); return;
    case 177:
    case 196: TabFocusTab(step); return;
    case 178:
    case 179:
        // The dump follows the selected line unless sample selection is on or dump mode is 1; in
        // those cases the knob moves the dump address.
        if (tStatusD.dumpFdSel == 0 && tStatusD.dumpMode != 1) {
            LineMarkerCalc(KnobScale(step, 3), -1, -2);
        } else {
            DumpAddresSet(KnobScale(step, 3), last_mem->lstPanel.displayNo);
            tag_run(t);
        }
        return;
    case 183:
        if (tStatusD.statusMode != 8)
            return;
        // One target serves three views, each with its own position. The dump is limited to
        // 0..244, while the two logs are limited by their own record counts.
        if (tStatusD.ancNetQDisp == 1) {
            tStatusD.dumpNetQVar = clamp(tStatusD.dumpNetQVar + KnobScale(step, 3), 0, 244);
            tag_run(t);
        } else if (tStatusD.ancNetQDisp == 4) {
            tStatusD.netQstatusVar = log_position(tStatusD.netQstatusVar, KnobScale(step, 3), counts.netStatusQ_Pt);
            tag_run(969);
        } else {
            tStatusD.netQlogVar = log_position(tStatusD.netQlogVar, KnobScale(step, 3), counts.netQ_Pt);
            tag_run(968);
        }
        return;
    case 192:
    case 193: MenuDisp(0, step); return;
    default: break;
    }
    for (const StatusPos &s : STATUS_POSITIONS) {
        if (s.target != t)
            continue;
        // A matching target on the wrong page, or with its display switch not at 1, ends here
        // without moving anything.
        if ((s.page != -1 && tStatusD.statusMode != s.page) || (s.display && tStatusD.*s.display != 1))
            return;
        // The pointers to members select the field named by the row. With ccVar at 240 a step of
        // 25 becomes 75, and the 315 is held at 244.
        tStatusD.*s.position = clamp(tStatusD.*s.position + KnobScale(step, s.factor), 0, s.last);
        tag_run(t);
        return;
    }
}

// The service menu's calibration targets: each changes its value within its
// limits, then hands it to c_core; the eye gains only for the link and
// format class they calibrate.
void MainWindow::ServiceKnob(short step)
{
    const uint8_t t = tEtc;
    const short w = GetWindow(-1);
    const short link = ServiceEyeLink(w);
    // Halving joins neighbouring format numbers into one class, so 2 and 3 both give class 1.
    const int formatClass = Get3GHdSdfmt(w) / 2;
    // The value the menu value step changed: that of the page's key of this target.
    auto entry_value = [&]() -> short {
        // Call this only after MenuDisp, because it reads the variable that the step has just
        // changed. Keys bound to the dummy variable are passed over, and with no menu or no
        // matching key the result is 0.
        for (unsigned short k = 0; realDisp && k < MENU_KEYS; k++)
            if (*realDisp[k].knob == t && realDisp[k].value->variable != &menuDataDammy)
                return *realDisp[k].value->variable;
        return 0;
    };
    for (const EyeCal &c : EYE_CALS) {
        if (c.target != t)
            continue;
        // A target for the other link is ignored silently, while a wrong format shows a message
        // with the class now present. Both tests come before MenuDisp, so a refused step leaves
        // the value as it was.
        if (c.link != -1 && c.link != link)
            return;
        if (c.formatClass != formatClass) {
            factoryFormatErrorMessage(formatClass);
            return;
        }
        MenuDisp(0, step);
        pDebugD->*c.word = entry_value();
        send_parameter(c.param, w, 0);
        return;
    }
    if (t == 48 || t == 72) {
        MenuDisp(0, step);
        // The menu holds the gain as a whole number of 512ths, so a value of 256 is sent as 0.5.
        send_flt_parameter(P_EYE_GAIN, w, entry_value() / 512.0f);
    } else if (t >= 49 && t <= 53) {
        MenuDisp(0, step);
        // These five targets share one calibration word and one parameter, so each step overwrites
        // what the previous target left there.
        pDebugD->calEyeTmpData = entry_value();
        send_parameter(P_EYE_CAL, w, 0);
    } else if (t == 63 || t == 64) {
        MenuDisp(0, step);
        // The coefficient pointer can be null. The menu value has changed by then, but nothing is
        // stored or sent.
        if (int16_t *coefficient = t == 63 ? axb_a() : axb_b()) {
            *coefficient = entry_value();
            send_parameter(t == 63 ? P_JITTER_AXB_A : P_JITTER_AXB_B, w, 0);
        }
    } else if (t >= 65 && t <= 67) {
        MenuDisp(0, step);
        // The colours are applied after the menu step, so the frame is drawn from the new value.
        FrameColorChange();
    } else if (t >= 68 && t <= 71) {
        MenuDisp(0, step);
    }
}

// --- stand-in for the service-menu step of another area ----------

void MainWindow::factoryFormatErrorMessage(int formatClass)
{
    keep_latest(knobStandinLog, "factoryFormatErrorMessage " + std::to_string(formatClass));
}
