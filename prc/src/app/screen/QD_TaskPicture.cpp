// The SDI picture task: a menu item of the picture pages becomes the
// parameter of the window; the caption and CS-log settings reach all four
// windows; the STOPLUX table and CS-log file operations show their message
// in the file list and wait on the event loop, each wait bounded.

#include "QD_Stoplux.h"
#include "QD_Task.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Routes each request from the picture menu by its tag: through two item tables, then the shared
// caption table, then a switch for tags that need more than a plain send. File operations run as
// begin, request, wait and end: where the code waits on a done flag in comm, it clears the flag,
// sends the parameter and lets a callback close the operation. Storing the CS log chains up to
// three such waits, so its later steps live in callbacks and not after the call.
enum : unsigned short {
    P_FULL_SIZE = 13, P_STORE_LOG = 113, P_SYNC = 118, P_USER_TABLE = 124, P_AV_LINE = 452, P_AUD_CHART_RESET = 478,
    P_AUD_LOUD_FILE = 479, P_CHART_ACTIVE = 544, P_SAMPLE = 851, P_REF_POS_X = 854, P_REF_POS_Y = 855,
    P_FD_REF = 906, P_GAMMA_CAL_F = 915, P_CS_LOG_VAR = 923, P_CS_LOG = 924, P_CS_LOG_MODE = 925,
    P_CS_LOG_AUTO_INC = 926, P_CS_LOUD_MODE = 928, P_REF_POS_SET = 930, P_REF_SET = 931, P_CC_CLEAR_ALL = 934,
    P_CC_CLEAR = 935, P_CS_LOG_CLEAR = 937, P_LIP_SYNC_DISPLAY = 954,
};
// Bound in milliseconds before scaling by key_wait_time_percent: at 50 percent the wait is 10000 *
// 50 / 100 = 5000 ms. Multiplying first keeps the integer division exact.
const int FILE_WAIT_MS = 10000;
const int CHART_WAIT_MS = 5000;
const short EMPTY_BOX = 21;
const short LINE_MODE = 2;  // the picture's line selection

// Each row is a tag, a parameter number and the picture field to send. A row with nullptr has no
// field to read and goes by the request's value: tags 53 and 110 both send 915, the first with the
// request's value, the second with the stored slGammaCalF.
const TaskItem<T_PICTURE> PICTURE_ITEMS[] = {
    {9, 815, nullptr}, {10, 816, nullptr}, {11, 817, nullptr}, {12, 818, nullptr}, {13, 819, nullptr},
    {14, 820, nullptr}, {15, 813, nullptr}, {16, 814, nullptr}, {17, 821, nullptr}, {19, 824, nullptr},
    {20, 846, nullptr}, {21, 847, nullptr}, {33, 845, nullptr}, {43, 850, nullptr}, {44, 852, nullptr},
    {46, 853, nullptr}, {48, 856, nullptr}, {49, 857, nullptr}, {53, 915, nullptr}, {60, 916, nullptr},
    {61, 917, nullptr}, {120, 929, nullptr},
    // knob items: the window's stored value
    {96, 805, &T_PICTURE::brightness}, {97, 806, &T_PICTURE::contrast}, {98, 807, &T_PICTURE::gainR},
    {99, 808, &T_PICTURE::gainG}, {100, 809, &T_PICTURE::gainB}, {101, 810, &T_PICTURE::biasR},
    {102, 811, &T_PICTURE::biasG}, {103, 812, &T_PICTURE::biasB}, {106, 842, &T_PICTURE::hposValue},
    {107, 837, &T_PICTURE::vposValue}, {108, 848, &T_PICTURE::shadow}, {110, 915, &T_PICTURE::slGammaCalF},
    {111, 918, &T_PICTURE::huemapSclUpper}, {112, 919, &T_PICTURE::huemapSclLower},
    {113, 923, &T_PICTURE::csLogVar},
};
const TaskItem<T_STATUS_SDI> AV_PHASE_ITEMS[] = {
    {117, 957, &T_STATUS_SDI::avPhase_line}, {118, 958, &T_STATUS_SDI::avPhase_left},
    {119, 959, &T_STATUS_SDI::avPhase_right},
};

// Caption settings that all four windows share.
struct SharedItem {
    uint8_t item;
    unsigned short id;
    int16_t T_PICTURE::*member;
};
const SharedItem CAPTION_ITEMS[] = {
    {24, 827, &T_PICTURE::ccStd},        {25, 828, &T_PICTURE::ccFmt_Smpte}, {26, 829, &T_PICTURE::ccDisp_Smpte},
    {27, 830, &T_PICTURE::ccFmt_Arib},   {28, 831, &T_PICTURE::ccDisp_Arib}, {30, 832, &T_PICTURE::ccDisp_708},
    {105, 832, &T_PICTURE::ccDisp_708},
};
void clear_timecode_error()
{
    if (pCcJp)
        pCcJp->ccTimecodeError = 0;
}

} // namespace

// `member` = v in the working copy and all four windows; `id` to each when given.
void MainWindow::PictureAllWindows(int16_t T_PICTURE::*member, short v, unsigned short id)
{
    set_all_windows(tPictureD, &PRESET_DATA_ST::pstPicture, member, v, id);
}

// The start of a file operation: indicator on, `text` in the file list,
// the empty box that lets the screen repaint.
void MainWindow::PictureFileBegin(const char *text)
{
    // Turned off again by PictureFileEnd, so a path that starts here has to reach that method on
    // success and on failure.
    usbMemoryColor(1);
    if (tabFileView)
        tabFileView->setMessage(text);
    SubMessage(EMPTY_BOX, 0);
}

// Its end: a failure already written to the message line stays there.
void MainWindow::PictureFileEnd(bool keepMessage)
{
    if (tabFileView && !keepMessage)
        tabFileView->setMessageErase();
    FileList(0);
    usbMemoryColor(0);
}

// The tables are searched before the switch, and no tag stands in more than one of these places. A
// tag added to a table would hide a switch case of the same number. A tag found nowhere is
// ignored.
void MainWindow::exe_PictureTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value;
    const short s = GetSlot(w);
    T_PICTURE &pic = window_data(w).pstPicture;
    if (send_task_item(PICTURE_ITEMS, pic, request.tag, w, v) ||
        send_task_item(AV_PHASE_ITEMS, window_data(w).pstStatSdi, request.tag, w, v))
        return;
    for (const SharedItem &c : CAPTION_ITEMS)
        if (c.item == request.tag) {
            // What is spread to the windows is the value stored in the requesting window, not the
            // request's v.
            PictureAllWindows(c.member, pic.*c.member, c.id);
            if (c.item == 24)
                clear_timecode_error();
            return;
        }
    switch (request.tag) {
    case 18:
        FieldParamSet(v, source_mode(), LINE_MODE, w, -1);
        LineMarkerCalc(0, -1, -2);
        return;
    case 22:
        tPanel.displayFullSize = last_mem->lstPanel.displayFullSize = 0;
        send_parameter(P_FULL_SIZE, w, 0);
        return;
    case 23: send_parameter(P_CC_CLEAR, w, 0); return;
    case 31: send_parameter(P_CC_CLEAR_ALL, w, 0); return;
    case 32:
        send_parameter(P_CC_CLEAR, w, 0);
        clear_timecode_error();
        return;
    case 34:
    case 54: setS_logName(); return;
    case 35:
    case 56:
        PictureFileBegin("Loading file - Please wait.");
        // A message that no longer starts with "Loading" was put there during the load, so it is
        // kept; the unchanged waiting text is erased. The prefix must match the text given to
        // PictureFileBegin above.
        LoadFileSlux([this] { PictureFileEnd(tabFileView && !tabFileView->Message().startsWith("Loading")); });
        return;
    case 55:
    case 58:
        if (tabFileView)
            tabFileView->setMessage("Deleting table - Please wait.");
        SubMessage(EMPTY_BOX, 0);
        delS_logTable([this] {
            if (tabFileView && tabFileView->Message().startsWith("Deleting"))
                tabFileView->setMessageErase();
        });
        return;
    case 45:
        send_parameter(P_REF_POS_X, w, pic.slRefPosXSampleVal);
        send_parameter(P_REF_POS_Y, w, pic.slRefPosYLineVal);
        send_parameter(P_REF_POS_SET, w, v);
        return;
    case 47:
        // Nine references take the numbers 906 to 914; a tenth would run into P_GAMMA_CAL_F at
        // 915.
        for (short i = 0; i < 9; i++)
            send_flt_parameter(P_FD_REF + i, w, pic.slFDispRef[i]);
        send_parameter(P_REF_SET, w, v);
        return;
    case 50:
    case 51:
    case 52: {
        const short g = pic.slSelGamma;
        // A selection outside 1 to 3 has no user table, so only the point index below is sent.
        if (g >= 1 && g <= 3) {
            const int16_t *words = &last_mem->lstSystem.slFDispCal[g - 1][0][0];
            // Sends the table's 16 consecutive words, each table in its own block of 16 numbers:
            // for g = 2 and i = 3 the number is 124 + 16 + 3 = 143. The three tables together take
            // 124 to 171.
            for (short i = 0; i < 16; i++)
                send_parameter(P_USER_TABLE + 16 * (g - 1) + i, w, words[i]);
        }
        // The request carries no pop-up value: the stored point index goes.
        send_parameter(P_GAMMA_CAL_F, w, pic.slGammaCalF);
        return;
    }
    case 64: {
        PictureAllWindows(&T_PICTURE::csLogVar, 0, 0);
        // The call above passes 0 as the parameter number and so only stores; the zero is sent to
        // each window here.
        for (short i = 0; i < 4; i++)
            send_parameter(P_CS_LOG_VAR, i, 0);
        clear_timecode_error();
        if (CsAndLoudness(s))
            send_parameter(P_AUD_CHART_RESET, FirstInputSlotOf(ID_AUDIO_LOUDNESS), 0);
        send_parameter(P_CS_LOG_CLEAR, w, v);
        return;
    }
    case 66:
        PictureAllWindows(&T_PICTURE::csLog, v, P_CS_LOG);
        if (v == 0)
            CopyLoudTimecode(s, w);
        clear_timecode_error();
        return;
    case 67: PictureAllWindows(&T_PICTURE::csLogMode, v, P_CS_LOG_MODE); return;
    case 70: case 71: case 72: case 75: PictureAllWindows(&T_PICTURE::csLogAutoIncCounter, 0, 0); return;
    case 77:
    case 78: PictureCsLogStore(w, s); return;
    case 80: FileList(0); return;
    case 82:
        PictureFileBegin("Deleting file - Please wait.");
        if (tabFileView)
            tabFileView->SelectFileRemove();
        // Cleared before the request goes out: a flag left set by an earlier sync would end the
        // wait at once, and clearing it afterwards could wipe out a quick answer.
        comm->syncDone = 0;
        send_parameter(P_SYNC, 0, 0);
        KeyFrameWait([] { return comm->syncDone != 0; }, FILE_WAIT_MS * key_wait_time_percent / 100,
                     "GUI: CS log delete not synced within 10 s", [this](bool done) {
                         if (!done && tabFileView)
                             tabFileView->setMessage("File delete not confirmed.");
                         PictureFileEnd(!done);
                     });
        return;
    case 84:
        PictureAllWindows(&T_PICTURE::csLogAutoInc, v, P_CS_LOG_AUTO_INC);
        FileList(0);
        return;
    case 87:
        PictureAllWindows(&T_PICTURE::csLoudMode, v, P_CS_LOUD_MODE);
        // Nonzero finishes here; 0 goes on into the steps of case 89, which copy the timecode only
        // when csLog is 0.
        if (v != 0) {
            CopyLoudTimecodeOff(s, w);
            clear_timecode_error();
            return;
        }
        [[fallthrough]];
    case 89:
        if (pic.csLog == 0)
            CopyLoudTimecode(s, w);
        clear_timecode_error();
        return;
    case 93:
        // The phase values are addressed by slot, not by window, and come from the working copy
        // tStatusD. A slot outside 0 to 3 sends nothing.
        if (s < 0 || s > 3)
            return;
        send_parameter(P_AV_LINE, s, tStatusD.avPhase_line);
        send_parameter(P_AV_LINE + 1, s, tStatusD.avPhase_left);
        send_parameter(P_AV_LINE + 2, s, tStatusD.avPhase_right);
        send_parameter(P_LIP_SYNC_DISPLAY, s, 0);
        disp_scale_avPhase_only(w);
        return;
    case 104: LineSelectParamSet(pic.lineValue, source_mode(), LINE_MODE, w, -1); return;
    case 109:
        if (pic.slFdMode == 0)
            LineSelectParamSet(pic.lineValue, source_mode(), LINE_MODE, w, -1);
        else
            send_parameter(P_SAMPLE, w, pic.slSampleVal);
        return;
    default: return;
    }
}

// The CS log store: with the loudness log, the chart is stopped first and
// its file made after the log; each hand-over to c_core waits on the event
// loop, bounded, and a wait that ends without its flag says so in the
// message line and ends the store.
void MainWindow::PictureCsLogStore(short w, short s)
{
    const bool loud = CsAndLoudness(s) != 0;
    const short loudSlot = FirstInputSlotOf(ID_AUDIO_LOUDNESS);
    // Common exit for a wait that ran out. It can be reached before PictureFileBegin, when the
    // chart does not stop, so it must not rely on that call.
    auto fail = [this](const char *text) {
        if (tabFileView)
            tabFileView->setMessage(text);
        PictureFileEnd(true);
    };
    // Last step, reached only after the log is confirmed. The captures are copies because the
    // callbacks may run after this method has returned, when its locals are gone.
    auto loudFile = [=] {
        if (!loud) {
            PictureFileEnd(false);
            return;
        }
        comm->loudDone = 0;
        send_parameter(P_AUD_LOUD_FILE, 0, 0);
        KeyFrameWait([] { return comm->loudDone != 0; }, FILE_WAIT_MS * key_wait_time_percent / 100,
                     "GUI: loudness file not stored within 10 s", [=](bool done) {
                         if (!done)
                             return fail("Loudness file not stored.");
                         // The chart is reset only once its file is confirmed; after a timeout
                         // this reset is not sent.
                         send_parameter(P_AUD_CHART_RESET, loudSlot, 0);
                         PictureFileEnd(false);
                     });
    };
    auto store = [=] {
        PictureFileBegin("Saving file - Please wait.");
        if (SaveCs_Log() != 0)
            return PictureFileEnd(false);
        if (!tDispQt.currentFileName)
            tDispQt.currentFileName = FileKindName(tDispQt.fileKind, nullptr, nullptr);
        FilenameSend(tDispQt.currentFileName);
        comm->logDone = 0;
        send_parameter(P_STORE_LOG, 0, 0);
        T_PICTURE &p0 = window_data(0).pstPicture;
        // A setting of 0 is the one that counts. Window 0 can stand for all four, since the
        // counter is set in all of them together. The number moves when the store is requested,
        // not when it is confirmed.
        if (p0.csLogAutoInc == 0) {
            // Runs from 0 to 99: 98 gives 99, and 99 gives 0 because 99 + 1 reaches 100.
            const short next = p0.csLogAutoIncCounter + 1 >= 100 ? 0 : p0.csLogAutoIncCounter + 1;
            PictureAllWindows(&T_PICTURE::csLogAutoIncCounter, next, 0);
        }
        KeyFrameWait([] { return comm->logDone != 0; }, FILE_WAIT_MS * key_wait_time_percent / 100,
                     "GUI: CS log not stored within 10 s", [=](bool done) {
                         if (!done)
                             return fail("Log file not stored.");
                         loudFile();
                     });
    };
    if (!loud)
        return store();
    tAudioConfigD.chartActive = 0;
    send_parameter(P_CHART_ACTIVE, convert_window_to_slot(w), 0);
    // While audio_data is null the condition stays false, so the wait ends in the timeout message
    // and not in a null access.
    KeyFrameWait(
        [] { return audio_data && (audio_data->chart.flag.bit.is_default || audio_data->chart.flag.bit.disp); },
        CHART_WAIT_MS * key_wait_time_percent / 100, "GUI: loudness chart did not stop within 5 s",
        [=](bool done) {
            if (!done)
                return fail("Loudness chart did not stop.");
            store();
        });
}
