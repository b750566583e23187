// The page handlers of the SDI picture family: a chosen item becomes a
// request for the picture task, after the page steps that change the
// window's picture mode, open the file and name forms or edit the f-stop
// calibration tables; the drawing handler decides which keys and list
// variants are shown and forces back (and sends at once) the settings the
// input no longer allows.

#include <algorithm>
#include <cstring>

#include "QD_Stoplux.h"
#include "QD_TaskScale.h"
#include "QD_menu_request.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "name_input.h"
#include "win_main.h"

namespace {

enum : unsigned short { P_AFD_MARKER_HD = 813, P_AFD_MARKER_SD = 814, P_SIZE = 824, P_AFD_ASPECT_INFO = 845,
                        P_CS_LOUD_MODE = 928 };
enum { TASK_PICTURE = 3 };
enum { SIZE_FIT = 0, SIZE_REAL = 1 };
enum { AFD_HD = 5, AFD_SD = 4, AFD_OFF = 0 };
enum { CC_SMPTE = 1, CC_ARIB = 2, CC_FMT_708 = 3 };
enum { NAME_INPUT_FORM = 11, CS_TIMECODE_FORM = 30 };
enum { FILE_KIND_STOPLUX = 8, FILE_KIND_CS_LOG = 17 };
using menu_page::SHOWN;
using menu_page::HIDDEN;
using menu_page::pop_value;
using menu_page::in;
using menu_page::set;
const short EDITION_DATA_DISPLAY = 12;
const int CAL_POINTS = 8;

// Picture modes (T_PICTURE mode).
enum { PIC_NORMAL, PIC_CAPTION, PIC_FSTOP, PIC_FSTOP_CAL, PIC_PERCENT, PIC_DATA, PIC_CS_LOG, PIC_CS_LOG_FILE,
       PIC_AV_PHASE };

// Items after which the task's request also redraws the scales; ends with 0.
const uint8_t PICTURE_REDRAW[] = {9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 23, 24, 29, 38, 39, 40, 41, 42, 45, 47, 52,
                                  61, 65, 86, 89, 91, 92, 93, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106,
                                  107, 108, 109, 110, 111, 112, 113, 117, 118, 119, 120, 0};

} // namespace

// Every other window on one of `pages` goes back to the picture top page
// in mode 0; whether any did.
bool MainWindow::PictureLeavePages(std::initializer_list<TOP *> pages)
{
    const short w = GetWindow(-1);
    bool any = false;
    for (short j = 0; j < 4; j++) {
        if (j == w || std::find(pages.begin(), pages.end(), chRealDisp[j]) == pages.end())
            continue;
        chRealDisp[j] = pictureTopMenu;
        RecallMenuDataMake(j, pictureTopMenu, -1);
        PictureModeSet(PIC_NORMAL, j);
        any = true;
    }
    return any;
}

// The f-stop user table of gamma choice 1-3 (table g - 1), null for the others.
static int16_t (*user_table(short gamma))[2]
{
    // Choices 1 to 3 map to tables 0 to 2, so choice 2 edits slFDispCal[1]. Choice 0 and the file
    // tables from 4 up yield null, which callers must test.
    return gamma >= 1 && gamma <= 3 ? tSystemD.slFDispCal[gamma - 1] : nullptr;
}

// Rebuilds the line segments of the chosen user table (0.45 uses table 0);
// the file tables have none.
void MainWindow::PictureGammaSegments(short window)
{
    const short g = tPictureD.slSelGamma;
    // Choices 0 and 1 both end up on table 0, since max(g - 1, 0) is 0 for each; choice 3 takes
    // table 2.
    if (g >= 0 && g <= 3)
        getTyokusenAB(window, g, tSystemD.slFDispCal[std::max(g - 1, 0)]);
}

// Point k of the active user table, in the working copy and the mirror.
void MainWindow::PictureCalPoint(short k, short level)
{
    int16_t(*table)[2] = user_table(tPictureD.slSelGamma);
    // Leaving here on a null table also keeps the mirror's index below, slSelGamma - 1, within 0
    // to 2.
    if (!table || k < 0 || k >= CAL_POINTS)
        return;
    table[k][0] = k;
    table[k][1] = level;
    int16_t(*mirror)[2] = last_mem->lstSystem.slFDispCal[tPictureD.slSelGamma - 1];
    mirror[k][0] = k;
    mirror[k][1] = level;
}

// Page steps run first and the request goes out last, so a step can still change its kind. Items
// without a case of their own only send the request.
void MainWindow::TagPictureExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagPictureExec", tag, line);
    const short w = GetWindow(-1);
    const short s = GetSlot(w);
    const short value = pop_value(line);
    // The kind starts as 2 for items in the redraw list and 1 for the others; the cases that have
    // to ask first lower it to 0.
    uint8_t kind = in(PICTURE_REDRAW, tag) ? 2 : 1;
    const short level = tDispQt.fstopLevel[w & 3];
    switch (tag) {
    case 23:
        // Other windows leave the caption page before this one enters caption mode, and the scales
        // are redrawn only if one of them moved. Item 86 enters the same mode without touching the
        // other windows.
        if (PictureLeavePages({pictureCcMenu}))
            disp_scale_all();
        PictureModeSet(PIC_CAPTION, -1);
        break;
    case 86: PictureModeSet(PIC_CAPTION, -1); break;
    case 24:
        if (value != CC_ARIB)
            PictureLeavePages({pictureCcMenu, pictureCsLogMenu});
        break;
    case 29:
    case 42:
    case 92: PictureModeSet(PIC_NORMAL, -1); break;
    case 34:
        tDispQt.fileKind = FILE_KIND_STOPLUX;
        TabMake(FILE_LIST_FORM, -1);
        // Stays set until item 36 closes the form and clears it.
        tSlog.filePageOpen = 1;
        break;
    case 35:
    case 55: {
        const short n = tSystemD.slParmNumber;
        // The range test has to come before the lookup, because slParmNumber indexes loaded[]
        // directly. A number outside the tables counts as not loaded, so the request goes out with
        // kind 1.
        const bool loaded = n >= 0 && n < SLOG_TABLES && tSlog.loaded[n];
        menuMoveCtrl = loaded ? 2 : 1;  // a loaded table asks first
        kind = loaded ? 0 : 1;
        break;
    }
    case 36:
        TabErase(0);
        tSlog.filePageOpen = 0;
        break;
    case 38:
    case 39:
        PictureModeSet(tag == 38 ? PIC_FSTOP : PIC_FSTOP_CAL, -1);
        // Rebuilt on entry so that the segments match the gamma chosen now; with a file table the
        // call changes nothing.
        PictureGammaSegments(w);
        break;
    case 40:
    case 41: PictureModeSet(tag == 40 ? PIC_PERCENT : PIC_DATA, -1); break;
    case 45:
        tPictureD.slRefPosYLineVal = tPictureD.lineValue;
        tPictureD.slRefPosXSampleVal = tPictureD.slSampleVal;
        break;
    case 47: {
        // A file table past the loaded ones has no reference value.
        const short g = tPictureD.slSelGamma;
        const short t = g >= 4 ? tSlog.tableOfWindow[w & 3] : 0;
        // User choices keep their number, while file tables follow from 4: gamma 2 gives f = 2,
        // and a file gamma whose window holds table 2 gives f = 6.
        const short f = g >= 4 ? 4 + t : g;
        // Testing f alone is not enough: a file gamma with table -1 gives f = 3, which would pass
        // as user choice 3, so t is tested too. The clamp hands over user table 0 for f = 0 or 1
        // and table 2 for any f from 3 up.
        if (f >= 0 && f <= 8 && (g < 4 || (t >= 0 && t < SLOG_TABLES)))
            setFZero(w, level, f, &tPictureD.slFDispRef[f], tSystemD.slFDispCal[std::clamp(f - 1, 0, 2)]);
        break;
    }
    case 48: PictureGammaSegments(w); break;
    case 50:
        if (realDisp == pictureSL_FStopCalMenu)
            for (short i = 0; i < CAL_POINTS; i++)
                PictureCalPoint(i, 0);
        break;
    case 51: PictureCalPoint(tPictureD.slGammaCalF, 0); break;
    case 52:
        // The point takes the window's current level, and the segments are rebuilt afterwards so
        // that they include it.
        PictureCalPoint(tPictureD.slGammaCalF, level);
        PictureGammaSegments(w);
        break;
    case 65: PictureModeSet(PIC_CS_LOG, -1); break;
    case 85:
        TabErase(0);
        PictureModeSet(PIC_CS_LOG, -1);
        break;
    case 68:
        PictureModeSet(PIC_CS_LOG_FILE, -1);
        tDispQt.fileKind = FILE_KIND_CS_LOG;
        TabMake(FILE_LIST_FORM, s);
        break;
    case 69: TabMake(NAME_INPUT_FORM, s); break;
    case 70: case 71: case 72: case 73: case 74: case 75:
        // Items 70 to 75 become cell keys 0 to 5, and without an open name form the key press is
        // dropped.
        if (tabNameInput)
            text_cell_key(*tabNameInput, tag - 70);
        break;
    case 76:
        TabErase(0);
        TabMake(FILE_LIST_FORM, s);
        break;
    case 77: {
        // The loudness state of the slot decides which file check runs; -1 from either means the
        // name is taken. With no file form open nothing is checked and the request goes out with
        // kind 1.
        const bool exists = tabFileView && (CsAndLoudness(s) ? tabFileView->SelectFileCheckCsLoud()
                                                             : tabFileView->SelectFileCheck()) == -1;
        menuMoveCtrl = exists ? 2 : 1;  // an existing file asks first
        kind = exists ? 0 : 1;
        break;
    }
    case 88: TabMake(CS_TIMECODE_FORM, s); break;
    case 89: TabErase(0); break;
    case 90: TabErase(1); break;
    case 91:
        PictureModeSet(PIC_AV_PHASE, -1);
        // The page edits a working copy in tStatusD, filled here from the slot's stored values.
        // Item 93 writes it back, so edits left without that item do not reach the slot's
        // configuration.
        if (s >= 0 && s < 4) {
            const T_SDI_CONFIG &c = last_mem->lstConfigInput[s].pstSdiConfig;
            tStatusD.avPhase_line = c.avPhase_line;
            tStatusD.avPhase_left = c.avPhase_left;
            tStatusD.avPhase_right = c.avPhase_right;
        }
        break;
    case 93:
        // Both the slot's stored configuration and the working one are updated, so the two agree
        // after the store.
        if (s >= 0 && s < 4)
            for (T_SDI_CONFIG *c : {&last_mem->lstConfigInput[s].pstSdiConfig, &tSdiConfigD}) {
                c->avPhase_line = tStatusD.avPhase_line;
                c->avPhase_left = tStatusD.avPhase_left;
                c->avPhase_right = tStatusD.avPhase_right;
            }
        break;
    default: break;
    }
    T_MENU2TASK r = {};
    r.task = TASK_PICTURE;
    // Tags outside 1 to 120, and 114, go out as 0. The switch above has already used the raw tag.
    r.tag = tag > 0 && tag <= 120 && tag != 114 ? (uint8_t)tag : 0;
    r.kind = kind;
    r.value = value;
    Menu2Task(r);
}

// Order matters: settings the input rules out are forced back first, so the key states worked out
// below rest on corrected values.
void MainWindow::TagPictureDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagPictureDispExec", tag, line);
    const short w = GetWindow(-1);
    const short s = GetSlot(w);
    int16_t *d = tPictureDisp;
    const bool sd = GetHdSd(-1) == 1;
    const bool single = tSdiConfigD.linkFormat == 0;
    const bool singleLayout = tPanel.displayMultiSel == 1;
    const bool statusQ = EnableStatusQ_Log(w);
    const bool loudness = GetIdSearchInputSlot(ID_AUDIO_LOUDNESS) != 0;
    T_PICTURE &mirror = last_mem->lstPresetData[w & 3].pstPicture;
    // A setting that already has the wanted value sends nothing, so repeated drawing does not
    // repeat the parameter.
    auto force = [&](int16_t T_PICTURE::*member, short to, unsigned short id) {
        if (tPictureD.*member == to)
            return;
        tPictureD.*member = mirror.*member = to;
        send_parameter(id, w, to);
    };

    // Settings the input does not allow.
    const short format = GetFormat(w);
    // Real size is withheld only for formats 60 to 62 on a link format other than 0; format 61
    // with link format 0 still offers it.
    const bool realOffered = single || format < 60 || format > 62;
    if (!single) {
        if (!realOffered && tPictureD.size == SIZE_REAL)
            force(&T_PICTURE::size, SIZE_FIT, P_SIZE);
        if (tPictureD.afdMarkerHd == AFD_HD)
            force(&T_PICTURE::afdMarkerHd, AFD_OFF, P_AFD_MARKER_HD);
        if (tPictureD.afdMarkerSd == AFD_SD)
            force(&T_PICTURE::afdMarkerSd, AFD_OFF, P_AFD_MARKER_SD);
        force(&T_PICTURE::afdAspectInfo, 1, P_AFD_ASPECT_INFO);
    }
    bool loudOn = false;
    // A csLoudMode of 0 means on. One window left on is enough to switch off and send all four;
    // the next drawing then finds them at 1 and sends nothing.
    for (short j = 0; j < 4; j++)
        loudOn = loudOn || last_mem->lstPresetData[j].pstPicture.csLoudMode == 0;
    if (!loudness && (loudOn || tPictureD.csLoudMode == 0)) {
        tPictureD.csLoudMode = 1;
        for (short j = 0; j < 4; j++) {
            last_mem->lstPresetData[j].pstPicture.csLoudMode = 1;
            send_parameter(P_CS_LOUD_MODE, j, 1);
        }
    }
    const bool chart = loudness && tPictureD.csLoudMode == 0;
    strcpy(pictureCsLogClrName1, chart ? "LOG/CHART" : "CLEAR");
    strcpy(pictureCsLogClrName2, chart ? "CLEAR" : "");
    // Item 47 reads this entry to find the file table of the window, so it is refreshed at each
    // drawing.
    tSlog.tableOfWindow[w & 3] = SlogTableOfGamma(tPictureD.slSelGamma);

    set(d, {0, 20, 50}, tPictureD.size == SIZE_FIT ? SHOWN : HIDDEN);
    // The class's own aspect marker: 4:3 in an HD frame, 16:9 in an SD one.
    d[2] = sd ? SHOWN : HIDDEN;
    d[4] = sd ? HIDDEN : SHOWN;
    strcpy(pictureMarkerName, sd ? "  16:9" : "   4:3");
    set(d, {6, 8, 10, 12}, HIDDEN);
    // Exactly one of the four variants is shown: 6 for HD and 8 for SD with link format 0, 10 for
    // HD and 12 for SD otherwise.
    d[single ? (sd ? 8 : 6) : (sd ? 12 : 10)] = SHOWN;
    // With a link format other than 0 this is false, since the AFD marker was forced off above.
    const bool afd = sd ? tPictureD.afdMarkerSd == AFD_SD : tPictureD.afdMarkerHd == AFD_HD;
    d[14] = afd ? HIDDEN : SHOWN;
    d[16] = afd ? SHOWN : HIDDEN;

    const T_SDI_CONFIG *slot = s >= 0 && s < 4 ? &last_mem->lstConfigInput[s].pstSdiConfig : nullptr;
    // errLvl counts only with link format 0; other link formats need just the two gamut flags.
    // Without a valid slot the result is false, so only statusQ can hide the key.
    const bool noGamut = slot && slot->errGamut && slot->errCompGamut && (!single || slot->errLvl);
    d[18] = noGamut || statusQ ? HIDDEN : SHOWN;
    d[22] = GetInterProg(-1) == 0 ? SHOWN : HIDDEN;
    d[24] = single ? SHOWN : HIDDEN;

    set(d, {26, 28, 30, 32, 34, 36, 38, 78}, HIDDEN);
    // SMPTE shows 30 and 32 plus either 38 for the 708 format or 28 for the others. A standard
    // that is neither SMPTE nor ARIB leaves the whole group hidden.
    if (tPictureD.ccStd == CC_SMPTE) {
        const bool f708 = tPictureD.ccFmt_Smpte == CC_FMT_708;
        d[28] = f708 ? HIDDEN : SHOWN;
        set(d, {30, 32}, SHOWN);
        d[38] = f708 ? SHOWN : HIDDEN;
    } else if (tPictureD.ccStd == CC_ARIB) {
        set(d, {26, 28, 34, 36, 78}, SHOWN);
    }
    // One of 40, 42 and 86 is shown at a time: statusQ selects 86, otherwise the layout decides
    // between 40 and 42.
    d[40] = singleLayout && !statusQ ? SHOWN : HIDDEN;
    d[42] = !singleLayout && !statusQ ? SHOWN : HIDDEN;
    d[86] = statusQ ? SHOWN : HIDDEN;
    d[44] = singleLayout ? SHOWN : HIDDEN;
    // The same range as user_table, so the key appears only when there is a table to edit.
    d[48] = tPictureD.slSelGamma >= 1 && tPictureD.slSelGamma <= 3 ? SHOWN : HIDDEN;
    set(d, {52, 54}, tPictureD.huemap == 1 ? SHOWN : HIDDEN);
    d[56] = realOffered ? SHOWN : HIDDEN;
    d[58] = realOffered ? HIDDEN : SHOWN;

    // Zero stands for a medium being present. Without one the key is relabelled from USB MEMORY to
    // GAMMA TABLE.
    const bool usb = last_mem->lstSystem.usbMemory == 0;
    set(d, {60, 76}, usb ? SHOWN : HIDDEN);
    strcpy(pictureTopNextUsbNameUp, usb ? "USB" : "GAMMA");
    strcpy(pictureTopNextUsbNameLo, usb ? "MEMORY" : "TABLE");
    d[82] = single ? SHOWN : HIDDEN;
    if (GetEdition() == EDITION_DATA_DISPLAY) {
        d[84] = SHOWN;
    } else {
        d[84] = HIDDEN;
        // Where the data display is not offered, windows still on its page are sent back to the
        // top page in mode 0. Unlike PictureLeavePages, this includes the current window.
        for (short j = 0; j < 4; j++) {
            if (chRealDisp[j] != pictureSL_YcbcrMenu)
                continue;
            MoveToPage(j, w, pictureTopMenu);
            PictureModeSet(PIC_NORMAL, j);
        }
    }
    d[88] = loudness ? SHOWN : HIDDEN;
    d[90] = slot && slot->avPhase_select != 1 ? SHOWN : HIDDEN;
    const short real = GetId_Real(w);
    const bool audio = GetIdSearchInputSlot(ID_AUDIO) || loudness;
    // Only link formats 1 and 2 are ruled out here, so a value such as 3 passes although it does
    // not count as single above.
    d[92] = real == ID_SDI && audio && tSdiConfigD.linkFormat != 1 && tSdiConfigD.linkFormat != 2
                ? SHOWN
                : HIDDEN;
}
