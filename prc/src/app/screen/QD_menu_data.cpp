// The menus' working copies of the settings and their mirroring: each copy
// holds the record of the active window, or of the slot it shows, and the
// Param methods copy it from the parameter mirror (load) or back (store).
// Nothing is sent here; the mode tasks send what changed.

#include <utility>

#include "disp_qt.h"
#include "last_mem.h"
#include "win_main.h"

// Holds the globals the menu pages read and change, and moves whole records between them and
// last_mem, where direction 0 loads and any other value stores. ParamIpcSet loads the full set for
// one window and ParamCopy stores it, both through the same ordered list of Param methods. A
// window number leads to its preset record, and that record's input number leads to the slot
// settings. There is one working set for all windows, so a window must be loaded before it is
// stored, or its records receive another window's values.
T_PANEL tPanel;
T_CAPTURE tCaptureD;
T_SYSTEM tSystemD;
T_DISPLAY tDisplay;
T_SDI_CONFIG tSdiConfigD;
T_WFM tWaveD;
T_ANALOG_WFM tCsWfmD;
T_MPEG_WFM tMpegWfmD;
T_VECTOR tVectorD;
T_ANALOG_VECTOR tCsVecD;
T_MPEG_VECTOR tMpegVecD;
T_PICTURE tPictureD;
T_ANALOG_PICTURE tCsPicD;
T_MPEG_PICTURE tMpegPicD;
T_STATUS_SDI tStatusD;
T_ANALOG_STATUS tCsStatD;
T_MPEG_STATUS tMpegStatD;
T_AUDIO_CONFIG tAudioConfigD;
T_AUDIO tAudioD;
T_STATUS_AUDIO tStatusAudioD;
T_EYE_CONFIG tEyeConfigD;
T_EYE tEyeD;
T_ANALOG_CONFIG tAnalogConfigD;
T_MPEG_CONFIG tMpegConfigD;
T_PIC_CONFIG tPicConfigD;
T_SYSTEM tBackupSystemD;
T_CAPTURE tBackupCaptureD;
T_PANEL tBackupPanel;
T_UNIT_DISP tBackupUnitDisp;
// As globals these pointers start out null, and none of the Param methods below sets them.
T_SYSTEM *pBackupSystemD;
T_CAPTURE *pBackupCaptureD;
T_PANEL *pBackupPanel;
T_UNIT_DISP *pBackupUnitDisp;
uint8_t tabChangePos;

namespace {

// A store with a conditional argument waits until the periodic timer has
// enabled copying (the mirror is complete by then); loads always happen.
bool skipped(unsigned char direction, char conditional)
{
    // All three tests must hold: a store with conditional 1 is dropped while menuCopyEnable is 0,
    // but the same store with conditional 0 goes through.
    return direction != 0 && conditional != 0 && tDispQt.menuCopyEnable != 1;
}

// One T is deduced from both arguments, so a mirror and a working copy of different types do not
// compile. It serves whole records as well as single fields.
template <class T> void copy(unsigned char direction, char conditional, T &mirror, T &working)
{
    if (skipped(direction, conditional))
        return;
    if (direction == 0)
        working = mirror;
    else
        mirror = working;
}

// Only -1 is translated, to the displayed window. The result is not range checked, so callers test
// it before using it as an index.
short window_index(short w) { return w == -1 ? last_mem->lstPanel.displayNo : w; }

// The window's record; null for a window number outside 0..3.
PRESET_DATA_ST *window_preset(short w)
{
    w = window_index(w);
    return w >= 0 && w < 4 ? &last_mem->lstPresetData[w] : nullptr;
}

// The settings of the slot window w shows; null when it shows no input.
CONFIG_INPUT_ST *window_input(short w)
{
    const PRESET_DATA_ST *d = window_preset(w);
    if (!d)
        return nullptr;
    // The input number comes from the mirror, not from tDisplay. A changed input therefore counts
    // here only after ParamDisplay has stored it.
    const short s = d->pstDisplay.inputNo;
    return s >= 0 && s < 4 ? &last_mem->lstConfigInput[s] : nullptr;
}

} // namespace

// These two values are kept per window in MainWindow's own arrays, not in last_mem, so the range
// and the skip rule are tested here instead of in the helpers.
void MainWindow::ParamInternal(unsigned char direction, short window, char conditional)
{
    const short w = window_index(window);
    if (w < 0 || w > 3 || skipped(direction, conditional))
        return;
    if (direction == 0) {
        realDisp = chRealDisp[w];
        tEtc = chEtc[w];
    } else {
        chRealDisp[w] = realDisp;
        chEtc[w] = tEtc;
    }
}

// The panel, capture and system records exist once for all windows, which is why these three
// methods take no window number.
void MainWindow::ParamPanel(unsigned char direction, char conditional)
{
    copy(direction, conditional, last_mem->lstPanel, tPanel);
}

void MainWindow::ParamCapture(unsigned char direction, char conditional)
{
    copy(direction, conditional, last_mem->lstCapture, tCaptureD);
}

void MainWindow::ParamSystem(unsigned char direction, char conditional)
{
    copy(direction, conditional, last_mem->lstSystem, tSystemD);
}

void MainWindow::ParamBoardId(unsigned char, char) {}

// Windows that show the same input share one slot record: with windows 0 and 1 both on input 2, a
// store from either writes lstConfigInput[2]. A window without an input copies nothing.
#define SLOT_PARAM(method, member, working)                                                                            \
    void MainWindow::method(unsigned char direction, short window, char conditional)                                   \
    {                                                                                                                  \
        if (CONFIG_INPUT_ST *s = window_input(window))                                                                    \
            copy(direction, conditional, s->member, working);                                                          \
    }

namespace {

// The fold runs the copies from left to right. The pairs are passed by value but hold pointers, so
// the assignments reach the real records.
template <class... Pairs> void copy_all(unsigned char direction, char conditional, Pairs... pairs)
{
    (copy(direction, conditional, *pairs.first, *pairs.second), ...);
}

template <class T> std::pair<T *, T *> with(T &mirror, T &working) { return {&mirror, &working}; }

} // namespace

// The arguments are expanded inside the method body, where d is the record just found. They rely
// on that name, and they are evaluated only after the null test.
#define WINDOW_PARAM(method, ...)                                                                                      \
    void MainWindow::method(unsigned char direction, short window, char conditional)                                   \
    {                                                                                                                  \
        if (PRESET_DATA_ST *d = window_preset(window))                                                                   \
            copy_all(direction, conditional, __VA_ARGS__);                                                         \
    }

// Wave, vector, picture and SDI status each move their SDI, analog and MPEG records together,
// whatever signal the window carries.
WINDOW_PARAM(ParamDisplay, with(d->pstDisplay, tDisplay))
WINDOW_PARAM(ParamWave, with(d->pstWfm, tWaveD), with(d->pstAnalogWfm, tCsWfmD), with(d->pstMpegWfm, tMpegWfmD))
WINDOW_PARAM(ParamVector, with(d->pstVector, tVectorD), with(d->pstAnalogVector, tCsVecD),
             with(d->pstMpegVector, tMpegVecD))
WINDOW_PARAM(ParamPicture, with(d->pstPicture, tPictureD), with(d->pstAnalogPicture, tCsPicD),
             with(d->pstMpegPicture, tMpegPicD))
WINDOW_PARAM(ParamStatusSdi, with(d->pstStatSdi, tStatusD), with(d->pstAnalogStat, tCsStatD),
             with(d->pstMpegStatus, tMpegStatD))
WINDOW_PARAM(ParamAudio, with(d->pstAudio, tAudioD))
WINDOW_PARAM(ParamStatusAudio, with(d->pstStatAudio, tStatusAudioD))
WINDOW_PARAM(ParamEye, with(d->pstEye, tEyeD))
SLOT_PARAM(ParamSdiConfig, pstSdiConfig, tSdiConfigD)
SLOT_PARAM(ParamEyeConfig, pstEyeConfig, tEyeConfigD)
SLOT_PARAM(ParamAnalogConfig, pstAnalogConfig, tAnalogConfigD)
SLOT_PARAM(ParamMpegConfig, pstMpegConfig, tMpegConfigD)
SLOT_PARAM(ParamPicConfig, pstPicConfig, tPicConfigD)
#undef WINDOW_PARAM
#undef SLOT_PARAM

void MainWindow::ParamAudioConfig(unsigned char direction, short window, char conditional)
{
    if (CONFIG_INPUT_ST *s = window_input(window))
        copy(direction, conditional, s->pstAudConfig, tAudioConfigD);
    // This must follow the whole-record copy, which on a load would otherwise overwrite the five
    // shared fields. With input 1 shown and the audio unit in slot 3, a load takes record 1 first
    // and then those five fields from record 3.
    ParamAudioConfigExtSetting(direction, window, conditional);
}

// The loudness and chart settings live with the audio unit, whichever input
// the window shows.
void MainWindow::ParamAudioConfigExtSetting(unsigned char direction, short window, char conditional)
{
    const short w = window_index(window);
    // A window out of range or without an input ends here, before its number is used to look for
    // the audio unit.
    if (!window_input(w))
        return;
    const short a = convert_window_to_slot(w);
    if (a < 0)
        return;
    T_AUDIO_CONFIG &unit = last_mem->lstConfigInput[a].pstAudConfig;
    // Member pointers let one loop copy the fields in either direction. A field added to the list
    // must also be an int16_t.
    for (int16_t T_AUDIO_CONFIG::*m : {&T_AUDIO_CONFIG::audLoudResponse, &T_AUDIO_CONFIG::audLoudTrigger,
                                       &T_AUDIO_CONFIG::chartPeriod, &T_AUDIO_CONFIG::chartMag,
                                       &T_AUDIO_CONFIG::chartActive})
        copy(direction, conditional, unit.*m, tAudioConfigD.*m);
}

// The argument is ignored: the answer depends only on the displayed window number in the mirror.
bool MainWindow::PanelParamCheck(short) { return last_mem->lstPanel.displayNo > 3; }

// The copies in the order both directions take them.
#define EVERY_PARAM(direction, w, conditional)                                                                         \
    ParamInternal(direction, w, conditional);                                                                          \
    ParamPanel(direction, conditional);                                                                                \
    ParamCapture(direction, conditional);                                                                              \
    ParamSystem(direction, conditional);                                                                               \
    ParamDisplay(direction, w, conditional);                                                                           \
    ParamSdiConfig(direction, w, conditional);                                                                         \
    ParamWave(direction, w, conditional);                                                                              \
    ParamVector(direction, w, conditional);                                                                            \
    ParamPicture(direction, w, conditional);                                                                           \
    ParamStatusSdi(direction, w, conditional);                                                                         \
    ParamAudioConfig(direction, w, conditional);                                                                       \
    ParamAudio(direction, w, conditional);                                                                             \
    ParamStatusAudio(direction, w, conditional);                                                                       \
    ParamEyeConfig(direction, w, conditional);                                                                         \
    ParamEye(direction, w, conditional);                                                                               \
    ParamAnalogConfig(direction, w, conditional);                                                                      \
    ParamMpegConfig(direction, w, conditional);                                                                        \
    ParamPicConfig(direction, w, conditional)

// Nothing is loaded while the displayed window number is above 3, even if the window asked for is
// itself valid, and the working copies keep their old contents.
void MainWindow::ParamIpcSet(short window)
{
    if (PanelParamCheck(window))
        return;
    EVERY_PARAM(0, window, 0);
}

void MainWindow::ParamCopy(short window, char conditional)
{
    const short w = GetWindow(window);
    // realDisp is itself loaded by ParamInternal, so after loading a window whose entry is 0,
    // nothing is stored.
    if (!realDisp || skipped(1, conditional))
        return;
    // The window is resolved before the run because ParamPanel replaces displayNo in the mirror,
    // and a -1 looked up after that could mean another window. ParamDisplay comes before the slot
    // methods, so their records go to the input number it has just stored.
    EVERY_PARAM(1, w, conditional);
}
#undef EVERY_PARAM
