// Measurement cursors: a REF and a DELTA cursor per axis on the waveform
// displays and on the eye unit's eye pattern and jitter sweep (the jitter
// FFT has one per axis). The knob moves them, the readout refresh draws
// them and writes the distance between a pair as time, frequency, unit
// intervals, voltage, percentage or code value.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "QD_Cursor.h"
#include "QD_LineTiming.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Zero is the on state, so a record field cleared to zero shows its cursors.
enum { CURSOR_ON = 0 };
// The eye pattern treats AXIS_TR_TF like AXIS_Y: knob and marks both work on the amplitude pair.
enum { AXIS_X = 0, AXIS_Y = 1, AXIS_TR_TF = 2 };
enum { KNOB_REF = 0, KNOB_DELTA = 1, KNOB_TRACK = 2 };
enum { EYE_DISPLAY = 0, EYE_JITTER = 1, EYE_FFT = 2 };
enum { MATRIX_COMPOSITE = 3 };
// The size of the frame in set_cursor_frame: 975 - 48 = 927 across and 574 - 70 = 504 up. Change
// both together, or cursors stop short of the frame or leave it.
enum { TIME_MAX = 927, AMPLITUDE_MAX = 504 };
enum { CODE_REF = 18, CODE_DELTA = 17, CODE_TEXT = 15 };
// Knob-target codes of the cursor pages.
enum { PAGE_WFM = 52, PAGE_CS_WFM = 39, PAGE_EYE = 45, PAGE_JITTER = 46, PAGE_FFT = 47 };

// One record's cursor fields, with the parameter ids of the REF cursors
// (each DELTA id follows its REF id).
struct CursorSet {
    // These point into the live record, so a write through the set changes the preset or mode
    // record itself.
    int16_t *on, *axis, *knob, *xRef, *xDelta, *yRef, *yDelta;
    unsigned short xId, yId;
};

// A template because the waveform records are different types that share these field names.
template <class R> CursorSet wfm_set(R &r, unsigned short xId, unsigned short yId)
{
    return {&r.curCursor, &r.curXYsel, &r.curVar, &r.curValXRef, &r.curValXDelta, &r.curValYRef, &r.curValYDelta,
            xId, yId};
}
// One T_EYE holds separate positions for the eye pattern and the jitter sweep, so each display
// gets its own set builder.
CursorSet eye_set(T_EYE &r)
{
    return {&r.eyeCurCursor, &r.eyeCurXYsel, &r.eyeCurVar, &r.eyeCurValXRef, &r.eyeCurValXDelta, &r.eyeCurValYRef,
            &r.eyeCurValYDelta, 1299, 1302};
}
CursorSet jitter_set(T_EYE &r)
{
    return {&r.jitSwpCurCursor, &r.jitSwpCurXYsel, &r.jitSwpCurVar, &r.jitSwpCurValXRef, &r.jitSwpCurValXDelta,
            &r.jitSwpCurValYRef, &r.jitSwpCurValYDelta, 1319, 1322};
}

// The waveform cursors of window w by its board, with the mode record's
// copy; false for a board without them.
bool wfm_cursors(short board, short w, CursorSet &set, CursorSet &mode)
{
    // Indexes the presets unchecked; callers have to limit w to 0..3 first.
    PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    switch (board) {
    case ID_SDI: set = wfm_set(p.pstWfm, 689, 692), mode = wfm_set(tWaveD, 689, 692); return true;
    case ID_COMPOSITE: set = wfm_set(p.pstAnalogWfm, 1392, 1395), mode = wfm_set(tCsWfmD, 1392, 1395); return true;
    case ID_MPEG: set = wfm_set(p.pstMpegWfm, 1571, 1574), mode = wfm_set(tMpegWfmD, 1571, 1574); return true;
    // Both sets stay unassigned here, so a caller must test the result before it follows any
    // pointer in them.
    default: return false;
    }
}

// The composite colour matrix of an SDI or MPEG waveform restricts the
// cursors to the amplitude pair.
bool wfm_amplitude(short board, short w, const CursorSet &set)
{
    // A composite board gets matrix 0, so there the axis field alone decides. Any axis value other
    // than AXIS_Y counts as time.
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short matrix = board == ID_SDI ? p.pstWfm.clrMatrix : board == ID_MPEG ? p.pstMpegWfm.clrMatrix : 0;
    return *set.axis == AXIS_Y || matrix == MATRIX_COMPOSITE;
}

// Takes int so that position plus knob step is bounded before it is narrowed to 16 bits; both ends
// are allowed positions.
short clamp(int v, int max) { return (short)(v < 0 ? 0 : v > max ? max : v); }

// Moves a pair by the knob target within 0..max. TRACK keeps the distance:
// a cursor pushed past a bound sits on it and the other follows.
void move_pair(int16_t &ref, int16_t &delta, int d, int max, short knob)
{
    if (knob == KNOB_REF) {
        ref = clamp(ref + d, max);
    } else if (knob == KNOB_DELTA) {
        delta = clamp(delta + d, max);
    } else if (knob == KNOB_TRACK) {
        // With ref 900, delta 920, d 20 and max 927 the sums are 920 and 940, the shift is -13,
        // and the pair ends at 907 and 927, still 20 apart.
        int r = ref + d, e = delta + d;
        const int low = std::min(r, e), high = std::max(r, e);
        // One correction is enough: two cursors that start within 0..max are at most max apart, so
        // moving one back to its bound cannot push the other past the opposite bound.
        const int shift = low < 0 ? -low : high > max ? max - high : 0;
        ref = (int16_t)(r + shift), delta = (int16_t)(e + shift);
    }
}

// Moves the time or amplitude pair of a set, copies it to the mode record
// for the active window and sends REF, then DELTA.
void move_set(MainWindow &mw, const CursorSet &set, const CursorSet &mode, bool amplitude, short d, short w)
{
    // References, so move_pair updates the preset record in place and the later lines read the new
    // positions.
    int16_t &ref = amplitude ? *set.yRef : *set.xRef, &delta = amplitude ? *set.yDelta : *set.xDelta;
    move_pair(ref, delta, d, amplitude ? AMPLITUDE_MAX : TIME_MAX, *set.knob);
    // The mode record has one copy of the positions, for the active window; copying another
    // window's pair would overwrite it.
    if (w == mw.GetWindow(-1)) {
        (amplitude ? *mode.yRef : *mode.xRef) = ref;
        (amplitude ? *mode.yDelta : *mode.xDelta) = delta;
    }
    const unsigned short id = amplitude ? set.yId : set.xId;
    // Both positions go out even when the knob moved just one, for example as parameters 692 and
    // 693 for SDI amplitude.
    send_parameter(id, w, ref);
    send_parameter(id + 1, w, delta);
}

} // namespace

// Draws nothing: it shifts the stored positions by the knob step, and DispCursorMain later draws
// from them.
void MainWindow::DispCursor(short step, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short board = GetId(w);
    CursorSet set, mode;
    // wfm_cursors has to come first, since it fills the pointer that the next test follows.
    if (!wfm_cursors(board, w, set, mode) || *set.on != CURSOR_ON || GetDispMode(1, w) != MODE_WFM)
        return;
    move_set(*this, set, mode, wfm_amplitude(board, w, set), step, w);
}

// Selects by the eye display in use, so the knob leaves the positions of the other two displays
// alone.
void MainWindow::DispCursorEye(short step, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    T_EYE &e = last_mem->lstPresetData[w].pstEye;
    const bool active = w == GetWindow(-1);
    switch (e.eyeDisplay) {
    case EYE_DISPLAY:
        if (e.eyeCurCursor == CURSOR_ON && e.eyeCurXYsel >= AXIS_X && e.eyeCurXYsel <= AXIS_TR_TF)
            move_set(*this, eye_set(e), eye_set(tEyeD), e.eyeCurXYsel != AXIS_X, step, w);
        break;
    case EYE_JITTER:
        if (e.jitSwpCurCursor == CURSOR_ON && (e.jitSwpCurXYsel == AXIS_X || e.jitSwpCurXYsel == AXIS_Y))
            move_set(*this, jitter_set(e), jitter_set(tEyeD), e.jitSwpCurXYsel == AXIS_Y, step, w);
        break;
    case EYE_FFT:
        // With a single cursor per axis there is no knob target to consult and no DELTA to send;
        // the step goes straight to the position of the chosen axis.
        if (e.jitFftCurCursor != CURSOR_ON)
            break;
        if (e.jitFftCurXYsel == AXIS_X) {
            e.jitFftCurValXRef = clamp(e.jitFftCurValXRef + step, TIME_MAX);
            if (active)
                tEyeD.jitFftCurValXRef = e.jitFftCurValXRef;
            send_parameter(1334, w, e.jitFftCurValXRef);
        } else if (e.jitFftCurXYsel == AXIS_Y) {
            e.jitFftCurValYRef = clamp(e.jitFftCurValYRef + step, AMPLITUDE_MAX);
            if (active)
                tEyeD.jitFftCurValYRef = e.jitFftCurValYRef;
            send_parameter(1337, w, e.jitFftCurValYRef);
        }
        break;
    default:
        break;
    }
}

// --- drawing -------------------------------------------------------------------

void MainWindow::DispCursorLineVolt(unsigned short value, unsigned char code, short window)
{
    // Values count upwards from the frame bottom while screen y grows downwards: 0 lands on y 574
    // and 504 on y 70.
    const short y = tDispQt.curFrameBottom - value;
    // The line stops 10 pixels short of each frame edge, which is the depth of the selection
    // triangles.
    lineCursor(tDispQt.curFrameLeft + 10, y, tDispQt.curFrameRight - 10, y, 1, 0, code, window, 1);
}

void MainWindow::DispCursorLineTime(unsigned short value, unsigned char code, short window)
{
    // Time values count from the left edge: 0 lands on x 48 and 927 on x 975.
    const short x = tDispQt.curFrameLeft + value;
    lineCursor(x, tDispQt.curFrameTop + 10, x, tDispQt.curFrameBottom - 10, 1, 0, code, window, 1);
}

// A triangle at each end of the cursor, pointing inwards.
void MainWindow::DispCursorVoltSelect(unsigned short value, unsigned char code, short window)
{
    const short L = tDispQt.curFrameLeft, R = tDispQt.curFrameRight, y = tDispQt.curFrameBottom - value;
    // For value 100, y is 474: the left triangle has corners (48,469), (48,479) and (58,474), and
    // the right one mirrors it with its tip at (965,474).
    const short strokes[6][4] = {{L, short(y - 5), L, short(y + 5)},         {L, short(y + 5), short(L + 10), y},
                                 {L, short(y - 5), short(L + 10), y},        {R, short(y - 5), R, short(y + 5)},
                                 {short(R - 10), y, R, short(y + 5)},        {short(R - 10), y, R, short(y - 5)}};
    for (const auto &s : strokes)
        lineCursor(s[0], s[1], s[2], s[3], 0, 1, code, window, 1);
}

void MainWindow::DispCursorTimeSelect(unsigned short value, unsigned char code, short window)
{
    const short T = tDispQt.curFrameTop, B = tDispQt.curFrameBottom, x = tDispQt.curFrameLeft + value;
    // For value 100, x is 148: the top triangle has corners (143,70), (153,70) and (148,80), and
    // the bottom one has its tip at (148,564).
    const short strokes[6][4] = {{short(x - 5), T, short(x + 5), T},         {short(x + 5), T, x, short(T + 10)},
                                 {short(x - 5), T, x, short(T + 10)},        {short(x - 5), B, short(x + 5), B},
                                 {short(x + 5), B, x, short(B - 10)},        {x, short(B - 10), short(x - 5), B}};
    for (const auto &s : strokes)
        lineCursor(s[0], s[1], s[2], s[3], 0, 1, code, window, 1);
}

namespace {

void set_cursor_frame()
{
    // The line and triangle methods read these shared bounds, so this must run before they do.
    tDispQt.curFrameLeft = 48, tDispQt.curFrameRight = 975, tDispQt.curFrameTop = 70, tDispQt.curFrameBottom = 574;
}

// The selection marks of a pair by the knob target: REF, DELTA or both.
void pair_marks(MainWindow &mw, bool amplitude, short knob, short ref, short delta, short w)
{
    auto mark = [&](short v, unsigned char code) {
        if (amplitude)
            mw.DispCursorVoltSelect(v, code, w);
        else
            mw.DispCursorTimeSelect(v, code, w);
    };
    // TRACK passes this test and the next one, which is how both cursors get marked.
    if (knob == KNOB_REF || knob == KNOB_TRACK)
        mark(ref, CODE_REF);
    if (knob == KNOB_DELTA || knob == KNOB_TRACK)
        mark(delta, CODE_DELTA);
}

// Marks of the axis in use (on its cursor page of the active window), then
// all four lines: the eye pattern and the jitter sweep.
void eye_cursors(MainWindow &mw, const CursorSet &s, bool amplitude, unsigned char page, short w)
{
    if (tEtc == page && w == mw.GetWindow(-1))
        pair_marks(mw, amplitude, *s.knob, amplitude ? *s.yRef : *s.xRef, amplitude ? *s.yDelta : *s.xDelta, w);
    // Unlike the waveform, which shows just the pair in use, these displays show both pairs at
    // once; the marks tell which one the knob moves.
    mw.DispCursorLineVolt(*s.yRef, CODE_REF, w);
    mw.DispCursorLineVolt(*s.yDelta, CODE_DELTA, w);
    mw.DispCursorLineTime(*s.xRef, CODE_REF, w);
    mw.DispCursorLineTime(*s.xDelta, CODE_DELTA, w);
}

} // namespace

// Redraws from the stored positions and changes none of them, so it can be repeated at each
// refresh.
void MainWindow::DispCursorMain(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short mode = GetDispMode(1, w);
    if (mode == MODE_WFM) {
        const short board = GetId(w);
        CursorSet set, copy;
        if (!wfm_cursors(board, w, set, copy) || *set.on != CURSOR_ON)
            return;
        set_cursor_frame();
        // The same test as in DispCursor, so the pair drawn is the pair that the knob moves.
        const bool amplitude = wfm_amplitude(board, w, set);
        const short ref = amplitude ? *set.yRef : *set.xRef, delta = amplitude ? *set.yDelta : *set.xDelta;
        if (tEtc == (board == ID_COMPOSITE ? PAGE_CS_WFM : PAGE_WFM) && w == GetWindow(-1))
            pair_marks(*this, amplitude, *set.knob, ref, delta, w);
        if (amplitude) {
            DispCursorLineVolt(ref, CODE_REF, w);
            DispCursorLineVolt(delta, CODE_DELTA, w);
        } else {
            DispCursorLineTime(ref, CODE_REF, w);
            DispCursorLineTime(delta, CODE_DELTA, w);
        }
    } else if (mode == MODE_EYE && GetIdStatus(w) == 1) {
        set_cursor_frame();
        T_EYE &e = last_mem->lstPresetData[w].pstEye;
        if (e.eyeDisplay == EYE_DISPLAY && e.eyeCurCursor == CURSOR_ON) {
            eye_cursors(*this, eye_set(e), e.eyeCurXYsel == AXIS_Y || e.eyeCurXYsel == AXIS_TR_TF, PAGE_EYE, w);
        } else if (e.eyeDisplay == EYE_JITTER && e.jitSwpCurCursor == CURSOR_ON) {
            eye_cursors(*this, jitter_set(e), e.jitSwpCurXYsel == AXIS_Y || e.jitSwpCurXYsel == AXIS_TR_TF,
                        PAGE_JITTER, w);
        } else if (e.eyeDisplay == EYE_FFT && e.jitFftCurCursor == CURSOR_ON) {
            if (tEtc == PAGE_FFT && w == GetWindow(-1)) {
                if (e.jitFftCurXYsel == AXIS_Y)
                    DispCursorVoltSelect(e.jitFftCurValYRef, CODE_REF, w);
                else if (e.jitFftCurXYsel == AXIS_X)
                    DispCursorTimeSelect(e.jitFftCurValXRef, CODE_REF, w);
            }
            DispCursorLineVolt(e.jitFftCurValYRef, CODE_REF, w);
            // The single time cursor borrows the DELTA code, which sets it apart from the
            // amplitude cursor drawn with the REF code.
            DispCursorLineTime(e.jitFftCurValXRef, CODE_DELTA, w);
        }
    }
}

// Resets the readout origin and picks the vertical line offset from the panel's multi-display
// settings. The casts wrap negative offsets into unsigned 16 bits: -28 becomes 65508 and -6
// becomes 65530.
void MainWindow::CursorSetScale(short window)
{
    const short w = GetWindow(window);
    cursorReadoutX = cursorReadoutY = 0;
    cursorLineX = 0;
    const T_PANEL &panel = last_mem->lstPanel;
    if (panel.displayMultiSel == 1 || panel.displayMultiMode == 0)
        cursorLineY = (unsigned short)-28;
    else if (panel.displayMultiMode == 1)
        cursorLineY = GetDispMode(1, w) == MODE_EYE ? (unsigned short)-6 : 4;
    else
        cursorLineY = 0;
}

// --- readout text ----------------------------------------------------------------

namespace {

// The amplitude distance d as the unit asks; empty for a unit without text.
// `ref` is the window's REF SET distance; `codeScale` 0 for a unit without
// code values.
void amplitude_text(char *text, size_t size, int d, short unit, bool percentOnly, double percentBase,
                    double mvPerPixel, double codeScale, int ref, double g, double v)
{
    // UNIT_R_PER relates d to the REF SET distance: d 126 with ref 252 gives 50.0%. A ref of zero
    // or beyond 504 either way gives the prompt instead, whose format ignores the number; the
    // divisor 1 avoids a division by zero while the argument is still evaluated.
    enum { UNIT_MV = 0, UNIT_PER = 1, UNIT_R_PER = 2, UNIT_DEC = 3, UNIT_HEX = 4 };
    // percentOnly overrides the chosen unit. Dividing by g and v takes the display gain out again:
    // 280 pixels on a base of 280 read 100.0%, but 20.0% at five times gain.
    if (percentOnly || unit == UNIT_PER)
        snprintf(text, size, "%14.1f%%   ", d / percentBase * 100 / g / v);
    else if (unit == UNIT_MV)
        snprintf(text, size, "%14.1fmV  ", d * mvPerPixel / g / v);
    else if (unit == UNIT_R_PER)
        snprintf(text, size, ref != 0 && ref >= -504 && ref <= 504 ? "%14.1f%%   " : "   PUSH REF_SET   ",
                 d * 100.0 / (ref != 0 ? ref : 1));
    else if ((unit == UNIT_DEC || unit == UNIT_HEX) && codeScale != 0) {
        // Code values drop the sign and the fraction: d -100 at scale 3.12857 and no gain gives
        // 312, shown as 312[DEC] or 138[HEX].
        const short c = (short)(int)(std::abs(d) * codeScale / g / v);
        snprintf(text, size, unit == UNIT_DEC ? "%12d[DEC]  " : "%12X[HEX]  ", unit == UNIT_DEC ? int(c) : int(unsigned(c)));
    }
}

// 1000 / t kHz, 0 for two cursors on one position.
double khz(int d) { return d == 0 ? 0 : 1000 / tSample; }

// Snaps an eye UI value to the integer it nearly is.
double snap_ui(double u)
{
    const bool large = std::abs(u) >= 10;
    // Works in thousandths below 10 and in hundredths from 10 up, matching the decimals of the
    // readout. 0.9985 gives r 998 and becomes 1, 2.0025 gives r 2 and becomes 2, and 12.975 gives
    // r 97 and becomes 13.
    const int scale = large ? 100 : 1000, edge = large ? 96 : 996;
    // The remainder takes the sign of u, so the negative branch below needs mirrored limits.
    const int r = (int)(u * scale) % scale;
    const double whole = (int)u;
    if (u > 0)
        return r > edge ? whole + 1 : r <= 3 ? whole : u;
    if (u < 0)
        return r < -edge ? whole - 1 : r >= -3 ? whole : u;
    return u;
}

} // namespace

// Builds the texts without drawing them. Entries of out at or past the returned count are left
// untouched.
int cursor_info_texts(MainWindow &mw, short window, CursorText out[2])
{
    int n = 0;
    // Does not check for room in out, so no path may call it more than twice. Text longer than the
    // 39 characters that fit is cut off.
    auto put = [&](short x, short y, bool param, const char *t) {
        out[n].x = x, out[n].y = y, out[n].param = param;
        snprintf(out[n].text, sizeof(out[n].text), "%s", t);
        n++;
    };
    const short w = mw.GetWindow(window);
    if (w < 0 || w > 3)
        return 0;
    const short mode = mw.GetDispMode(1, w);
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    // Staying empty is the sign that the chosen unit has no text; nothing is put then.
    char text[64] = "";
    if (mode == MODE_WFM) {
        const short board = mw.GetId(w);
        CursorSet set, copy;
        if (!wfm_cursors(board, w, set, copy) || *set.on != CURSOR_ON)
            return 0;
        const bool amplitude = wfm_amplitude(board, w, set);
        // Signed: a DELTA cursor left of or below its REF gives a negative distance.
        const int d = amplitude ? *set.yDelta - *set.yRef : *set.xDelta - *set.xRef;
        short unitX, unitY, gainVar, gainMag;
        float gainVal;
        if (board == ID_SDI)
            unitX = p.pstWfm.curUnitX, unitY = p.pstWfm.curUnitY, gainVar = p.pstWfm.gainVar,
            gainMag = p.pstWfm.gainMag, gainVal = p.pstWfm.gainVarVal;
        else if (board == ID_MPEG)
            unitX = p.pstMpegWfm.curUnitX, unitY = p.pstMpegWfm.curUnitY, gainVar = p.pstMpegWfm.gainVar,
            gainMag = p.pstMpegWfm.gainMag, gainVal = p.pstMpegWfm.gainVarVal;
        else
            unitX = p.pstAnalogWfm.curUnitX, unitY = p.pstAnalogWfm.curUnitY, gainVar = p.pstAnalogWfm.gainVar,
            gainMag = p.pstAnalogWfm.gainMag, gainVal = p.pstAnalogWfm.gainVarVal;
        // Both gains multiply: gainMag 1 with a variable gain of 1.2 makes the divisor 6. gainVal
        // counts only while gainVar is 1.
        const double g = gainMag == 1 ? 5 : 1, v = gainVar == 1 ? gainVal : 1;
        if (!amplitude) {
            // Leaves the time for d in the global tSample, in microseconds, which the texts below
            // and khz read. It has to run before them.
            mw.CursorCalc(w, d);
            if (unitX == 0) {
                bool usec;
                if (board == ID_COMPOSITE) {
                    // Sweep modes other than 0 and 1 have no time text, so the whole readout is
                    // dropped.
                    if (p.pstAnalogWfm.sweepMode != 0 && p.pstAnalogWfm.sweepMode != 1)
                        return 0;
                    usec = p.pstAnalogWfm.sweepMode == 0;
                } else {
                    const bool horizontal = (board == ID_SDI ? mw.GetWaveSweep(w) : mw.GetMpegWfmSweep(w)) == 0;
                    const short bowtie = board == ID_SDI ? p.pstWfm.bowtie : p.pstMpegWfm.bowtie;
                    // The choice changes only the printed unit: a tSample of 16683 shows as
                    // 16683.000usec or as 16.683msec.
                    usec = horizontal || bowtie == 0;
                }
                if (usec)
                    snprintf(text, sizeof(text), "%12.3fusec ", tSample);
                else
                    snprintf(text, sizeof(text), "%12.3fmsec ", tSample / 1000);
            } else if (unitX == 1)
                snprintf(text, sizeof(text), "%14.3fkHz ", khz(d));
        } else if (board == ID_COMPOSITE) {
            const short real = mw.GetId_Real(w);
            const bool ntsc = real == 34 ? mw.GetFormat(w) == FORMAT_525 : mw.GetNtscPal(w) == 1;
            // 280 pixels are 100%, which is 280 * 2.55 = 714 mV for NTSC and 280 * 2.5 = 700 mV
            // otherwise. The code scale 0 leaves the DEC and HEX units without text.
            amplitude_text(text, sizeof(text), d, unitY, false, 280, ntsc ? 2.5 * 714 / 700 : 2.5, 0,
                           tDispQt.csCursorYSpan[w], g, v);
        } else {
            const bool composite = (board == ID_SDI ? mw.GetScale(w) : mw.GetScaleMpeg(w)) == 1;
            const short matrix = board == ID_SDI ? p.pstWfm.clrMatrix : p.pstMpegWfm.clrMatrix;
            // Either scale gives the same full span: 280 * 2.5 and 420 * 1.66666667 are both 700
            // mV, and both code factors come to 876 over that span.
            amplitude_text(text, sizeof(text), d, unitY, matrix == MATRIX_COMPOSITE, composite ? 280 : 420,
                           composite ? 2.5 : 1.66666667, composite ? 3.1285714285714286 : 2.085714285714286,
                           tDispQt.wfmCursorYSpan[w], g, v);
        }
        if (text[0])
            put(698, 630, false, text);
        return n;
    }
    if (mode != MODE_EYE || mw.GetIdStatus(w) != 1)
        return 0;
    const DisplayLayout layout = display_layout();
    // Vertical shift of the jitter and FFT readouts per screen layout; the eye pattern uses its
    // own ty instead.
    const short y0 = layout == LAYOUT_SINGLE ? 26 : layout == LAYOUT_DUAL ? 10 : 0;
    const T_EYE &e = p.pstEye;
    if (e.eyeDisplay == EYE_DISPLAY) {
        if (e.eyeCurCursor != CURSOR_ON)
            return 0;
        const int dx = e.eyeCurValXDelta - e.eyeCurValXRef, dy = e.eyeCurValYDelta - e.eyeCurValYRef;
        // Picoseconds per pixel, or 0 where the sweep or format has no scale; the s > 0 test below
        // relies on that.
        const float s = mw.GetDeltaSecValue(w);
        char x[40] = "", y[40] = "";
        if (e.eyeCurUnitX == 0)
            snprintf(x, sizeof(x), "X: %5dps", (int)(dx * s));
        else if (e.eyeCurUnitX == 1) {
            // Keeps the division away from zero. 1000 over picoseconds is gigahertz, so 500 ps
            // reads 2.000GHz.
            if (s > 0 && dx != 0) {
                const float f = 1000 / (dx * s);
                snprintf(x, sizeof(x), f >= 100 ? "X: %3.1fGHz" : f >= 10 ? "X: %2.2fGHz" : "X: %1.3fGHz", f);
            } else
                snprintf(x, sizeof(x), "X: 0.0Hz");
        } else if (e.eyeCurUnitX == 2) {
            // Picoseconds per unit interval. With s 1.631 and u 673.4, 413 pixels are 673.6 ps or
            // 1.0003 UI, which snap_ui turns into 1.000.
            const float u = mw.GetUIp_pValue(w);
            if (u > 0 && dx != 0) {
                const double ui = snap_ui(dx * s / u);
                snprintf(x, sizeof(x), std::abs(ui) >= 10 ? "X: %2.2fUIp-p" : "X: %1.3fUIp-p", ui);
            } else
                snprintf(x, sizeof(x), "X: 0.0UIp-p");
        }
        if (e.eyeCurUnitY == 0)
            snprintf(y, sizeof(y), "Y: %4.1fmV", dy * 2.5);
        else if (e.eyeCurUnitY == 1) {
            // The REF SET distance of this window; zero means none is held, so the prompt replaces
            // the percentage.
            const int r = tDispQt.eyeCursorYSpan[w];
            if (r != 0)
                snprintf(y, sizeof(y), "Y: %4.1f%%   ", dy * 100.0 / r);
            else
                snprintf(y, sizeof(y), "Y: PUSH REF_SET");
        }
        const short ty = layout == LAYOUT_QUAD ? 50 : 34;
        if (x[0])
            put(160, ty, false, x);
        if (y[0])
            put(400, ty, false, y);
    } else if (e.eyeDisplay == EYE_JITTER) {
        if (e.jitSwpCurCursor != CURSOR_ON)
            return 0;
        const int dx = e.jitSwpCurValXDelta - e.jitSwpCurValXRef, dy = e.jitSwpCurValYDelta - e.jitSwpCurValYRef;
        // Sets tSample for this distance and sweep; the time and frequency texts below depend on
        // it.
        mw.CursorCalcEyeJitter(w, dx, e.jitSwpSweepMode);
        char x[40] = "", y[40] = "";
        if (e.jitSwpCurUnitX == 0) {
            if (e.jitSwpSweepMode <= 1)
                snprintf(x, sizeof(x), "X: %8.3fusec ", tSample);
            else
                snprintf(x, sizeof(x), "X: %8.3fmsec ", tSample / 1000);
        } else if (e.jitSwpCurUnitX == 1)
            snprintf(x, sizeof(x), "X: %10.3fkHz ", khz(dx));
        const short gain = e.jitSwpGainGain;
        // Unit intervals per pixel for the gain step: 100 pixels are 2, 1 or 0.25 UI.
        const double k = gain == 0 ? 0.02 : gain == 1 ? 0.01 : 0.0025;
        const double yui = dy * k;
        double yps = dy * mw.JitterGetDeltaSecValue(w, gain);
        // The mask makes the value non-negative, so a -1 turns into 65535 and matches none of the
        // cases below.
        const int c = mw.Get3GHdSdfmt(w) & 0xFFFF;
        short unit = e.jitSwpCurUnitY_Hd;
        // Formats 0 and 1 halve the picosecond figure, while 4 and 5 take the unit from the SD
        // setting instead of the HD one.
        if (c == 0 || c == 1)
            yps /= 2;
        else if (c == 4 || c == 5)
            unit = e.jitSwpCurUnitY_Sd;
        if (unit == 0)
            snprintf(y, sizeof(y), "Y: %6.0fps", yps);
        else if (unit == 1)
            snprintf(y, sizeof(y), yui < 10 ? "Y: %1.3fUIp-p" : "Y: %2.2fUIp-p", yui);
        if (y[0])
            put(720, y0 + 551, true, y);
        if (x[0])
            put(720, y0 + 579, true, x);
    } else if (e.eyeDisplay == EYE_FFT && e.jitFftCurCursor == CURSOR_ON) {
        // Empty texts still count, so the function returns 2 and CursorInfoDisp issues a draw call
        // at both places.
        put(672, y0 + 551, true, "");
        put(672, y0 + 579, true, "");
    }
    return n;
}

// Relies on the builder for the window check: a window out of range yields no texts, so the loop
// does not run. The param flag selects which of the two text calls, and so which origin, places a
// text.
void MainWindow::CursorInfoDisp(short window)
{
    CursorText texts[2];
    const int n = cursor_info_texts(*this, window, texts);
    for (int i = 0; i < n; i++) {
        if (texts[i].param)
            charaParam(texts[i].x, texts[i].y, 1, CODE_TEXT, texts[i].text, GetWindow(window), 1);
        else
            charaCursor(texts[i].x, texts[i].y, 1, CODE_TEXT, texts[i].text, GetWindow(window), 1);
    }
}
