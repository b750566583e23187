// The readout refresh of the window layers: the printers of a window's
// parameter layer by its board, display mode and page, and the 150 ms
// repaint with the debug form's refresh.

#include "QD_TaskScale.h"
#include "debug.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "win_main.h"

namespace {

enum { PAGE_ANC_LIST = 21, PAGE_ANC_LIST_DUMP = 22, VEC_5BAR = 1, VEC_CIE = 3, EDITION_LAST_PAGE = 7,
       EDITION_VECTOR_MARKER = 14, DEBUG_FORM = 13 };

using Printer = void (MainWindow::*)(short);

// The SDI status-page printers, by status page.
const Printer STATUS_PRINTERS[] = {
    &MainWindow::PrintStatus,       &MainWindow::dump_data_regular,   &MainWindow::SetExtRefDisp_Data,
    &MainWindow::MakeAnc1Disp,      &MainWindow::PrintEdh,            &MainWindow::DualPayloadStart,
    &MainWindow::DispPrintAudioStatus, &MainWindow::MakeAnc2Disp,     &MainWindow::MakeAnc3Disp,
    &MainWindow::MakeAnc4Disp,      &MainWindow::MakeCc708Disp,       &MainWindow::MakeCc608Disp,
    &MainWindow::MakePdDisp,        &MainWindow::MakeVbiDisp,         &MainWindow::PrintLog,
    &MainWindow::MakeAncTriggerDisp, &MainWindow::MakeAncCustomDisp,  &MainWindow::MakeAnc5Disp,
    &MainWindow::MakeAncCmCatchDisp, &MainWindow::MakeAncCmDataDisp,  &MainWindow::MakeAfdDisp,
    &MainWindow::MakeAncList,       &MainWindow::MakeAncListDump,     &MainWindow::PrintLipSync,
};

// The picture-page printer before the AFD marker, by picture mode 1-5.
const Printer PICTURE_PRINTERS[] = {
    nullptr, &MainWindow::MakeCcPicture, &MainWindow::MakeFstopPicture, &MainWindow::MakeFstopCalPicture,
    &MainWindow::MakeFstopDisplayPicture, &MainWindow::MakeFstopDisplayPicture,
};

bool audio_fitted(MainWindow &mw) { return mw.GetIdSearch(ID_AUDIO) || mw.GetIdSearch(ID_AUDIO_LOUDNESS); }

// The debug form's values for the signal class of the active window's input,
// each setter with a fresh copy of the calibration record; then the working
// cable-length values are recomputed for the next tick, the status flags of
// both links shown (a window without an input slot has no calibration), and
// a warning when the class is no longer the one the form was opened for.
void refresh_debug_form(MainWindow &mw, DEBUG &form)
{
    const short s = mw.GetSlot(-1), sd = mw.GetHdSd(-1);
    const bool slot = s >= 0 && s < 4;
    if (sd == 0) {
        form.setHd(s, *pDebugD);
        form.setHdTemp(s, *pDebugD);
        if (slot)
            mw.SampleCalLastDataHd_temp(s, 0), mw.SampleCalLastDataHd_temp(s, 1);
    } else {
        form.setSd(s, *pDebugD);
        form.setSdTemp(s, *pDebugD);
        if (slot)
            mw.SampleCalLastDataSd_temp(s, 0), mw.SampleCalLastDataSd_temp(s, 1);
    }
    const T_DEBUG &d = *pDebugD;
    form.setTextA_Hd(slot ? d.tSdiCalibHd[s][0].cal : 1);
    form.setTextA_Sd(slot ? d.tSdiCalibSd[s][0].cal : 1);
    form.setTextB_Hd(slot ? d.tSdiCalibHd[s][1].cal : 1);
    form.setTextB_Sd(slot ? d.tSdiCalibSd[s][1].cal : 1);
    form.setTextFormat(sd == mw.calStartHdSd ? QString() : QStringLiteral("FORMAT ERROR !!"));
}

} // namespace

void MainWindow::WriteParam(short w)
{
    DispBegin(w, 1);
    if (w < 0 || w > 3) {
        DispEnd();
        return;
    }
    const short board = GetId(w);
    if (board != ID_NONE) {
        CursorSetScale(w);
        DispCursorMain(w);
        CursorInfoDisp(w);
        LineNoDisp(w);
        VideoLineMarker(w);
        DispGainVar(w);

        const short mode = GetDispMode(1, w);
        const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
        if (board == ID_SDI) {
            if (mode == MODE_VECTOR) {
                const T_VECTOR &v = p.pstVector;
                if (v.modeVec5bar == VEC_5BAR)
                    SetBarG_Data(w);
                else if (v.modeVec5bar == VEC_CIE && v.cieCursor == 0 && v.cieMode == 0)
                    PrintCieDiaCursor(w);
                else if (v.modeVec5bar == VEC_CIE && v.cieCursor == 0 && v.cieMode == 1)
                    PrintCieTempCursor(w);
                else if (v.modeVec5bar == 0 && GetEdition() == EDITION_VECTOR_MARKER && v.marker == 1)
                    PrintVecMkrCursor(w);
            } else if (mode == MODE_PICTURE) {
                const short page = GetPictureModeSet(w);
                if (page == 6)
                    PrintCsLog(w);
                else if (page != 7) {
                    if (page >= 1 && page <= 5)
                        (this->*PICTURE_PRINTERS[page])(w);
                    MakePictureAfd(w);
                }
            } else if (mode == MODE_AUDIO) {
                if (audio_fitted(*this))
                    AudioDispPrint(w);
            } else if (mode == MODE_STATUS) {
                const short page = GetStatusModeSet(w);
                if (page >= 0 && page < (short)(sizeof(STATUS_PRINTERS) / sizeof(STATUS_PRINTERS[0])))
                    (this->*STATUS_PRINTERS[page])(w);
                // Each ANC list page restarts when the window showed anything else in between.
                const short now = GetStatusModeSet(w);
                if (now != PAGE_ANC_LIST)
                    holdAncList[w] = -1;
                if (now != PAGE_ANC_LIST_DUMP)
                    holdAncListDump[w] = -1;
            } else if (mode == MODE_EYE || mode == MODE_DEBUG) {
                if (GetIdSearch(ID_EYE))
                    EyeDispPrint(w);
            }
        } else if (is_audio_board(board)) {
            if (mode == MODE_AUDIO)
                AudioDispPrint(w);
        } else if (board == ID_COMPOSITE) {
            if (mode == MODE_VECTOR || mode == MODE_DEBUG)
                AnalogDispPrint(w);
            else if (mode == MODE_STATUS)
                SetExtRefDisp_Data(w);
        } else if (board == ID_MPEG) {
            if (mode == MODE_VECTOR && p.pstMpegVector.modeVec5bar == VEC_5BAR)
                SetBarG_Data(w);
            else if (mode == MODE_AUDIO && audio_fitted(*this))
                AudioDispPrint(w);
            else if (mode == MODE_STATUS)
                PrintStatusMpeg(w);
            else if (mode == MODE_EYE && GetIdSearch(ID_EYE))
                EyeDispPrint(w);
        }
    }
    if (GetEdition() == EDITION_LAST_PAGE) {
        const short wr = GetWindow(w);
        if (wr >= 0 && wr <= 3)
            tDispQt.lastPage[wr] = {(uint16_t)GetDispMode(1, wr), (uint16_t)GetStatusModeSet(wr)};
    }
    DispEnd();
}

// The 150 ms refresh: the windows are recomposed while no setup form covers
// them, or in the MPEG PID-select mode, which draws over the windows. The
// debug form is first given the calibration of the active window's slot.
void MainWindow::WriteDisp()
{
    if (tDispQt.formNo == 0) {
        RefreshWindows();
        return;
    }
    if (tDispQt.formNo == DEBUG_FORM && pDebugD)
        if (DEBUG *form = findChild<DEBUG *>())
            refresh_debug_form(*this, *form);
    if (IsMpegPidSelectMode())
        RefreshWindows();
}
