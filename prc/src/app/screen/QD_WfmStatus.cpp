// The status line of a window's readouts: low-pass filter and gain of the
// waveform, vector and eye displays, the colour system, the input labels of
// the four-input parade, the caption indicators of the picture display, the
// meter type and audio source of the audio display, and in edition 1 the
// source-ID and timecode readout with its request rotation.

#include <cstdio>
#include <cstring>

#include "QD_TaskScale.h"
#include "caption_data.h"
#include "error_table.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Texts are nine characters wide and right-aligned. Entries 0 to 6 are picked by colour_system;
// the vector display uses 6 and 7 directly.
const char *const colorSystemTable[8] = {"         ", "    YCbCr", "      RGB", "      GBR",
                                         "     YRGB", "     YGBR", "COMPOSITE", "COMPONENT"};
// Entries 0 and 1 are the caption standards, 2 to 5 the four service labels and 6 the clear-screen
// mark. StatusLinePicture relies on these positions.
const char *const pictureCcTable[7] = {"CC 608", "CC 708", " HD ", " SD ", " AN ", " CE ", "CS"};

// Meter-type texts of the digital audio unit (by `meterRes`) and of the
// analog audio unit (by `meterRes_A`).
const char *const meterTextA[4] = {"TRUE PEAK", "PPM", "VU+TRUE", "VU+PPM"};
const char *const meterTextB[8] = {" TRUE PEAK", "    PPM(I)", "   PPM(II)", "   VU+TRUE",
                                   " VU+PPM(I)", "VU+PPM(II)", "MOMENTARY", "LOUDNESS-S"};

// TEXT, ERROR and SOURCE are display codes passed to charaCursor and lineParam, not parameter
// numbers like P_SOURCE_ID.
enum { EDITION_SOURCE_ID = 1, P_SOURCE_ID = 1177, TEXT = 15, ERROR = 16, SOURCE = 18 };
enum { CC_LABEL = 14, CC_DETECTED = 17 };

// The colour-system entry of a waveform's matrix settings.
template <typename Wfm> const char *colour_system(const Wfm &f)
{
    // The sub-flag chooses between the form with Y and the form without: clrMatrix 1 with clrYgbr
    // 0 gives entry 5, YGBR, and any other clrYgbr gives entry 3, GBR. An unknown matrix gives the
    // blank entry.
    switch (f.clrMatrix) {
    case 0: return colorSystemTable[1];
    case 1: return colorSystemTable[f.clrYgbr == 0 ? 5 : 3];
    case 2: return colorSystemTable[f.clrYrgb == 0 ? 4 : 2];
    case 3: return colorSystemTable[6];
    default: return colorSystemTable[0];
    }
}

// The waveform gain: X5 magnification, times the variable gain when on;
// false when neither is on.
template <typename Wfm> bool waveform_gain(const Wfm &f, float *g)
{
    // On false, *g is left as it was, so callers must test the result before using it. With
    // magnification on and a variable gain of 1.5 the result is 5 x 1.5 = 7.5, shown as x7.500.
    if (f.gainVar != 1 && f.gainMag == 0)
        return false;
    *g = f.gainMag != 0 ? 5.0f : 1.0f;
    if (f.gainVar == 1)
        *g *= f.gainVarVal;
    return true;
}

// The vector gain: X5, or the IQ magnification (3.14 HD, 2.424 SD), times
// the variable gain when on; false when neither X5 nor the variable gain is on.
template <typename Vec> bool vector_gain(const Vec &v, bool sd, float *g)
{
    // gainMag 2 alone doesn't pass this test; its factor counts only together with the variable
    // gain. HD with a variable gain of 2 gives 3.14 x 2 = 6.28.
    if (v.gainVar != 1 && v.gainMag != 1)
        return false;
    *g = v.gainMag == 1 ? 5.0f : v.gainMag == 2 ? (sd ? 2.424f : 3.14f) : 1.0f;
    if (v.gainVar == 1)
        *g *= v.gainVarVal;
    return true;
}

// The board type of a slot's configured unit (63: none).
short board_type(int slot) { return last_mem->lstBoadId.idSlot[slot] & 0x3F; }

} // namespace

// An unknown code gives an empty string, not null, so the caller can format the result or look at
// its first character without a check.
const char *getAudioSrcStr(short dolby)
{
    switch (dolby) {
    case 0: return "DE";
    case 1: return "AES";
    case 2: return "DD";
    default: return "";
    }
}

// Entry point of the status line. Picture and audio windows are handed to their own methods;
// waveform, vector and eye windows get filter and gain in the upper row, then colour system,
// parade labels or decode PID at the bottom.
void MainWindow::DispGainVar(short window)
{
    // The index must be 0 to 3 before it is used on lstPresetData.
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short mode = GetDispMode(1, w);
    const short id = GetId(w);
    const short fmt = GetFormat(w);
    short y = 50;
    char text[32];
    // KamDisp runs before the mode is looked at, so picture and audio windows get its readout too.
    // In the quad layout it writes at y 50, hence the move of the gain row to 78; in the other
    // layouts 50 stays free.
    if (GetEdition() == EDITION_SOURCE_ID) {
        KamDisp(w);
        if (display_layout() == LAYOUT_QUAD)
            y = 78;
    }
    if (mode == MODE_PICTURE) {
        StatusLinePicture(w);
        return;
    }
    if (mode == MODE_AUDIO) {
        StatusLineAudio(w);
        return;
    }
    if (mode != MODE_WFM && mode != MODE_VECTOR && mode != MODE_EYE)
        return;
    float g = 1.0f;
    if (mode == MODE_WFM) {
        // Matrix setting 3, the composite display, suppresses the filter text for SDI and MPEG
        // units. The analog unit keeps row 50 in any layout, as KamDisp draws nothing for it.
        const bool lpf = (id == ID_SDI && p.pstWfm.filterNormal == 1 && p.pstWfm.clrMatrix != 3) ||
                         (id == ID_MPEG && p.pstMpegWfm.filterNormal == 1 && p.pstMpegWfm.clrMatrix != 3);
        if (lpf)
            charaCursor(544, y, 1, TEXT, "FILTER LPF   ", w, 1);
        else if (id == ID_COMPOSITE && p.pstAnalogWfm.filterNormal == 1)
            charaCursor(544, 50, 1, TEXT, "FILTER LPF   ", w, 1);
        const bool on = id == ID_SDI ? waveform_gain(p.pstWfm, &g) : id == ID_MPEG ? waveform_gain(p.pstMpegWfm, &g)
                        : id == ID_COMPOSITE ? waveform_gain(p.pstAnalogWfm, &g) : false;
        if (on) {
            snprintf(text, sizeof(text), "GAIN x%2.3f ", g);
            charaCursor(736, id == ID_COMPOSITE ? 50 : y, 1, TEXT, text, w, 1);
        }
    } else if (mode == MODE_VECTOR) {
        const short real = GetId_Real(w);
        // The real unit type decides here: type 34 also counts as composite when its format is 22
        // or 23. compositeRow then keeps the gain text on row 50, as for the analog waveform.
        const bool composite = real == ID_COMPOSITE || (real == 34 && (fmt == 22 || fmt == 23));
        const bool sd = GetHdSd(w) != 0;
        bool on = false, compositeRow = false;
        if (id == ID_SDI)
            on = vector_gain(p.pstVector, sd, &g);
        else if (id == ID_MPEG)
            on = vector_gain(p.pstMpegVector, sd, &g);
        else if (composite)
            on = compositeRow = vector_gain(p.pstAnalogVector, sd, &g);
        if (on) {
            snprintf(text, sizeof(text), "GAIN x%2.3f ", g);
            charaCursor(736, compositeRow ? 50 : y, 1, TEXT, text, w, 1);
        }
    } else if (GetIdStatus(w) && p.pstEye.eyeGainVar == 1 && GetEyeModeSet(w) == 0) {
        snprintf(text, sizeof(text), "GAIN VAR x%2.2f ", p.pstEye.eyeGainVarValue);
        charaCursor(736, y, 1, TEXT, text, w, 1);
    }

    if (mode == MODE_WFM && (id == ID_SDI || id == ID_COMPOSITE || id == ID_MPEG)) {
        // The parade setting has a different value per unit type: 3 for SDI and MPEG, 1 for
        // analog.
        const bool parade = id == ID_SDI ? p.pstWfm.spSingle == 3
                            : id == ID_MPEG ? p.pstMpegWfm.spSingle == 3 : p.pstAnalogWfm.spSingle == 1;
        // In the single layout the parade labels take the place of the colour system at y 606, so
        // just one of the two is drawn.
        if (display_layout() == LAYOUT_SINGLE && parade) {
            StatusLineParade();
        } else if (id == ID_SDI) {
            charaCursor(842, 606, 1, TEXT, colour_system(p.pstWfm), w, 1);
        } else if (id == ID_MPEG) {
            charaCursor(842, 606, 1, TEXT, colour_system(p.pstMpegWfm), w, 1);
            PrintMpegDecodePid(w);
        }
    } else if (mode == MODE_VECTOR && id == ID_SDI) {
        // Modes 1 to 3 show no colour system for an SDI unit, while an MPEG unit leaves it out in
        // mode 1 alone, together with its PID.
        const short m = p.pstVector.modeVec5bar;
        if (m < 1 || m > 3)
            charaCursor(842, 606, 1, TEXT, colorSystemTable[p.pstVector.clrMatrix == 1 ? 6 : 7], w, 1);
    } else if (mode == MODE_VECTOR && id == ID_MPEG && p.pstMpegVector.modeVec5bar != 1) {
        charaCursor(842, 606, 1, TEXT, colorSystemTable[p.pstMpegVector.clrMatrix == 1 ? 6 : 7], w, 1);
        PrintMpegDecodePid(w);
    }
}

// The input labels of the waveform windows of the single-layout parade.
void MainWindow::StatusLineParade()
{
    // Label positions for one to four windows. If windows 0 and 2 are in waveform mode, n is 2 and
    // their labels go to 256 and 704.
    static const short X1[1] = {448}, X2[2] = {256, 704}, X3[3] = {128, 466, 800}, X4[4] = {128, 352, 576, 800};
    short shown[4], n = 0;
    for (short k = 0; k < 4; k++)
        if (GetDispMode(1, k) == MODE_WFM)
            shown[n++] = k;
    const short *x = n == 1 ? X1 : n == 2 ? X2 : n == 3 ? X3 : X4;
    // No waveform window, or four of them, ends in the full list 0 to 3, which matches the four
    // positions of X4. This also keeps the loop below from running with n 0.
    if (n != 1 && n != 2 && n != 3)
        for (n = 0; n < 4; n++)
            shown[n] = n;
    for (short i = 0; i < n; i++) {
        char slotText[8], linkText[8], out[32];
        Get4yParade(slotText, linkText, out, shown[i]);
        charaCursor(x[i], 606, 1, SOURCE, out, shown[i], 1);
    }
}

void MainWindow::Get4yParade(char *slotText, char *linkText, char *out, short window)
{
    const short slot = GetSlot(window);
    // In this branch slotText and linkText are not written, so a caller may rely on out alone. out
    // must have room for 32 bytes.
    if (tUnitDisp.disp == 1) {
        // Two names per slot: slot 1 with link 1 gives name 3. An unusable slot or link falls
        // outside 0 to 7 and yields an empty name.
        const int unit = 2 * slot + GetAb(window, 0);
        // A name fills its eight bytes without a terminator.
        snprintf(out, 32, "%5.8s", unit >= 0 && unit < 8 ? tUnitDisp.name[unit] : "");
        return;
    }
    // One table serves both parts: entries 0 to 2 name the link, 3 to 6 the slot. Slot 1 with link
    // 2 joins entries 4 and 2.
    strcpy(slotText, slot >= 0 && slot < 4 ? inputTable[3 + slot] : "   ");
    const short ab = GetAb(window, 1);
    strcpy(linkText, ab >= 0 && ab <= 2 ? inputTable[ab] : "   ");
    snprintf(out, 32, "%s- %s", slotText, linkText);
}

// Picture mode: the caption standard or the ARIB services with their
// detection, the clear-screen mark, and an MPEG unit's decode PID.
void MainWindow::StatusLinePicture(short w)
{
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const T_PICTURE &pic = p.pstPicture;
    if (pic.mode == 1 && pic.ccStd == 1) {
        charaCursor(736, 50, 1, TEXT, pictureCcTable[pic.ccFmt_Smpte == 3 ? 1 : 0], w, 1);
    } else if (pic.mode == 1 && pic.ccStd == 2) {
        // Frames the selected service with four lines. The pitch of 96 is that of the labels drawn
        // below: service 2 gives x 704, where label 2 is also placed.
        const short x = pic.ccFmt_Arib * 96 + 512;
        lineParam(x, 26, x + 64, 26, 0, 1, SOURCE, w, 1);
        lineParam(x, 54, x + 64, 54, 0, 1, SOURCE, w, 1);
        lineParam(x, 26, x, 54, 0, 1, SOURCE, w, 1);
        lineParam(x + 64, 26, x + 64, 54, 0, 1, SOURCE, w, 1);
        unsigned short code[4] = {CC_LABEL, CC_LABEL, CC_LABEL, CC_LABEL};
        if (p.pstSdiCommon.fmtSignal != 1) {
            // Both registrations come before the service texts are built and pAncCcType is read.
            Reg_AncPacket1(w);
            Reg_AncCcType(w);
            const char *service[3] = {MakeAnc1_ClosedCaption1(1, w), MakeAnc1_ClosedCaption2(1, w),
                                      MakeAnc1_ClosedCaption3(1, w)};
            // ancDetect is compared by pointer, so the text functions must return that very
            // string. Two bits per service name the label to mark: a type value of 0x24 gives 0, 1
            // and 2, which marks HD, SD and AN and leaves CE plain.
            for (int i = 0; i < 3; i++)
                if (service[i] == ancDetect && pAncCcType[w])
                    code[(*pAncCcType[w] >> (2 * i)) & 3] = CC_DETECTED;
        }
        for (int k = 0; k < 4; k++)
            charaParam(512 + 96 * k, 50, 1, code[k], pictureCcTable[2 + k], w, 1);
        // The flag is a countdown: each draw takes one off, so a value of 3 shows the mark for
        // three draws.
        if (EnableCcJp_Cs() && pCcJp && pCcJp->window.csFlagAlart != 0) {
            charaCursor(960, 50, 1, SOURCE, pictureCcTable[6], w, 1);
            pCcJp->window.csFlagAlart--;
        }
    }
    if (GetId(w) == ID_MPEG)
        PrintMpegDecodePid(w);
}

// Audio mode: the meter type of the fitted audio unit and the audio sources.
void MainWindow::StatusLineAudio(short w)
{
    static char tstr[10];
    const short id = GetId(w);
    if (id != ID_SDI && id != ID_AUDIO && id != ID_MPEG && id != ID_AUDIO_LOUDNESS)
        return;
    const T_AUDIO &a = last_mem->lstPresetData[w].pstAudio;
    const DisplayLayout layout = display_layout();
    const bool dual = layout == LAYOUT_DUAL;
    // True when one source serves the whole display. The meter choice and the source choice below
    // both depend on it.
    const bool mixed = a.audDolby == 1 || a.mixMode == 0;
    // Says whether the layout has a place for the meter text. A non-zero noCh decides by
    // dispMode16, otherwise dispMode8 decides, and there the dual layout allows the text in mode 3
    // alone.
    bool meter = false;
    if (a.noCh != 0)
        meter = a.dispMode16 == 0 || (a.dispMode16 == 1 && a.lissaDisp == 0);
    else
        switch (a.dispMode8) {
        case 0: meter = !dual && (a.lissaDisp == 0 || mixed); break;
        case 1:
        case 4: meter = !dual; break;
        case 2: meter = !(a.displayMode >= 1 && a.displayMode <= 7) && !dual && mixed; break;
        case 3: meter = true; break;
        default: break;
        }
    if (meter) {
        const char *text = "";
        // The first audio unit found in slot order decides. The two unit types use different
        // fields and tables, so each index is checked against its own table; an index out of range
        // leaves the text empty and nothing is drawn.
        for (int s = 0; s < 4; s++) {
            const short type = board_type(s);
            if (type == ID_AUDIO) {
                text = a.meterRes >= 0 && a.meterRes < 4 ? meterTextA[a.meterRes] : "";
                break;
            }
            if (type == ID_AUDIO_LOUDNESS) {
                text = a.dispMode8 == 4 || a.meterRes_A < 0 || a.meterRes_A > 7 ? "" : meterTextB[a.meterRes_A];
                break;
            }
        }
        if (*text)
            charaCursor(dual && a.noCh == 0 && a.dispMode8 == 3 ? 688 : 856, 639, 24, TEXT, text, w, 1);
    }
    // s1 is the source of the left part and s2 that of the right. An empty s2 drops the second
    // label altogether.
    const char *src = getAudioSrcStr(a.audDolby), *s1 = "", *s2 = "";
    if (id == ID_AUDIO_LOUDNESS && a.inputSelect_A == 1) {
        s1 = "Ana";
    } else if (a.noCh != 0 || mixed) {
        s1 = src;
    } else if (a.dispMode8 == 1 || a.dispMode8 == 3) {
        s1 = "AES", s2 = src;
    } else if (a.dispMode8 == 2) {
        // Display mode 0 shows both sources and 1 to 6 the decoded one; other values leave the
        // source blank after its label.
        if (a.displayMode == 0)
            s1 = "AES", s2 = src;
        else if (a.displayMode >= 1 && a.displayMode <= 6)
            s1 = src;
    } else if (a.lissaDisp != 0) {
        s1 = "AES", s2 = src;
    } else {
        // Counts how many of the two channels are numbered above 16. Left 3 and right 18 with
        // audDolby 2 give one, so the text is AES/DD; none gives AES and both give DD.
        const int above = (a.audLisSgl_Mix_L > 16) + (a.audLisSgl_Mix_R > 16);
        if (above == 0)
            s1 = "AES";
        else if (above == 1) {
            // The source name has at most three characters, so the longest text is seven and fits
            // tstr with its terminator.
            snprintf(tstr, sizeof(tstr), "AES/%s", src);
            s1 = tstr;
        } else
            s1 = src;
    }
    const short y = layout == LAYOUT_SINGLE ? 34 : 46, x = dual ? 112 : 56;
    charaCursor(0, y, 24, TEXT, "Src:", w, 1);
    charaCursor(x, y, 24, SOURCE, s1, w, 1);
    if (*s2) {
        charaCursor(512, y, 24, TEXT, "Src:", w, 1);
        charaCursor(x + 512, y, 24, SOURCE, s2, w, 1);
    }
}

// Sends at most one request per call, so it has to be called repeatedly. A window without a signal
// or without an SDI unit still uses up its turn.
void MainWindow::GetKamData()
{
    static uint8_t count = 0;
    const uint8_t c = count;
    if (c < 4 && last_mem->lstPresetData[c].pstSdiCommon.fmtSignal != 1 && GetId(c) == ID_SDI)
        send_parameter(P_SOURCE_ID, c, 0);
    // The count runs 0 to 5 and back to 0; turns 4 and 5 send nothing, so each window comes round
    // once in six calls.
    count = c + 1 > 5 ? 0 : c + 1;
}

// Draws the timecode state and the source ID of an SDI window that has a signal. DispGainVar calls
// it in edition 1 and places its own row according to the y chosen here.
void MainWindow::KamDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    if (p.pstSdiCommon.fmtSignal == 1 || GetId(w) != ID_SDI)
        return;
    const short mode = GetDispMode(1, w);
    short y = 22, size = 1;
    switch (display_layout()) {
    case LAYOUT_QUAD: y = 50; break;
    case LAYOUT_DUAL:
        y = mode == MODE_PICTURE ? 44 : 22;
        // Audio windows in the dual layout use size 14, except for display modes 1 and 2 of
        // dispMode8 2, which keep size 1.
        if (mode == MODE_AUDIO && !(p.pstAudio.dispMode8 == 2 && (p.pstAudio.displayMode == 1 || p.pstAudio.displayMode == 2)))
            size = 14;
        break;
    default: break;
    }
    const short fmt = GetFormat(w), slot = GetSlot(w), link = GetAb(w, 0);
    const bool tcFormat = fmt == 2 || fmt == 3 || fmt == 22 || fmt == 23;
    // Slot and link index the error records, so both ranges and both pointers are checked first.
    // The timecode needs format 2, 3, 22 or 23.
    if (tcFormat && slot >= 0 && slot < 4 && link >= 0 && link < 2 && pErrorDetectCheck && pErrorDetect1s) {
        const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
        if (c.tcContinuity == 0 && (c.infoTimeCode == 1 || c.infoTimeCode == 2)) {
            T_ERROR_DETECT &check = pErrorDetectCheck[slot][link];
            // Either the flag already kept or one of the low three bits of the one-second record
            // counts as an error: 0x04 does, 0x08 is masked out.
            const bool error = check.timecode.bit.flag || (pErrorDetect1s[slot][link].timecode.all & 0x07) != 0;
            if (error)
                check.timecode.bit.flag = 1;  // the error stays shown while the record keeps it
            charaCursor(544, y, size, error ? ERROR : SOURCE, error ? "TC:ERR" : "TC:OK", w, 1);
        }
    }
    // Tested after the timecode part, so that part is still drawn when there is no source-ID data.
    if (!pDataId)
        return;
    char id[16], text[24];
    // Copies exactly 15 bytes and adds the terminator itself, as the source may have none. With
    // the prefix that makes at most 19 characters, which fit text.
    memcpy(id, pDataId[w].sourceId, 15);
    id[15] = 0;
    snprintf(text, sizeof(text), "SID:%s", id);
    charaCursor(688, y, size, SOURCE, text, w, 1);
}
