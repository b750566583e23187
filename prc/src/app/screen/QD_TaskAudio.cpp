// The audio task: a menu item of the audio pages becomes an audio parameter
// of the window or of its audio unit; the event-log keys go to the status
// task, the loudness log is stored through the file list, and after every
// request the loudness unit is checked to still run the layout the window
// asks for.

#include "QD_Task.h"
#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_CHART_PERIOD = 541, P_CHART_MAG = 543, P_CHART_ACTIVE = 544, P_CHART_GATING = 477, P_CHART_RESET = 478,
    P_LOUD_MAKE_FILE = 479, P_DISPLAY_MODE = 1179, P_NO_CH = 1211, P_DISP_CH = 1212, P_DISP_MODE8 = 1213,
    P_DISP_MODE16 = 1214, P_LISSA_INTEN = 1218, P_LISSA_SCALE = 1219, P_IMAGE_INTEN = 1223,
    P_IMAGE_SCALE = 1224, P_CHART_SEL = 1227, P_PHONES = 1236, P_LOUD_AUTO_INC = 1248, P_AUDIO_ERR_RESET = 1283,
};
const int CHART_WAIT_MS = 10000, LOUD_WAIT_MS = 10000;

// Items that send one audio setting: (id, w, v), or the window's stored
// value.
const TaskItem<T_AUDIO> AUDIO_ITEMS[] = {
    {3, 1266, nullptr},  {7, 1215, nullptr},  {8, 1216, nullptr},  {22, 1220, nullptr}, {23, 1221, nullptr},
    {24, 1222, nullptr}, {34, 1225, nullptr}, {35, 1226, nullptr}, {43, 1228, nullptr}, {44, 1228, nullptr},
    {45, 1229, nullptr}, {48, 1230, nullptr}, {49, 1230, nullptr}, {50, 1231, nullptr}, {70, 1232, nullptr},
    {71, 1232, nullptr}, {72, 1233, nullptr}, {73, 1234, nullptr}, {74, 1234, nullptr}, {75, 1235, nullptr},
    {80, 1250, nullptr}, {81, 1251, nullptr}, {82, 1252, nullptr}, {83, 1253, nullptr}, {84, 1254, nullptr},
    {85, 1255, nullptr}, {86, 1256, nullptr}, {91, 1257, nullptr}, {92, 1258, nullptr}, {93, 1259, nullptr},
    {94, 1260, nullptr}, {95, 1261, nullptr}, {96, 1262, nullptr}, {97, 1263, nullptr}, {98, 1264, nullptr},
    {99, 1264, nullptr}, {100, 1265, nullptr}, {146, 1217, &T_AUDIO::meterPeak},
};

T_AUDIO &window_audio(short w) { return last_mem->lstPresetData[w & 3].pstAudio; }

bool loudness_slot(short slot) { return get_id(slot) == ID_AUDIO_LOUDNESS; }

// A setting of the window's audio unit; nothing without one.
void unit_send(unsigned short id, short slot, short value)
{
    if (slot >= 0 && slot < 4)
        send_parameter(id, slot, value);
}

} // namespace

void MainWindow::exe_AudioTsk(T_MENU2TASK request)
{
    const short w = request.window, v = request.value, slot = convert_window_to_slot(w);
    T_AUDIO &a = window_audio(w);
    const uint8_t item = request.tag;
    auto chart_off = [&] {
        tAudioConfigD.chartActive = 0;
        unit_send(P_CHART_ACTIVE, slot, 0);
    };
    auto all_windows = [](int16_t T_AUDIO::*member, short value, unsigned short id) {
        set_all_windows(tAudioD, &PRESET_DATA_ST::pstAudio, member, value, id);
    };
    if ((item == 101 || (item >= 103 && item <= 113) || (item >= 115 && item <= 122)))
        delegateToMainStatus(request, item - 100);
    else if (item == 147)
        delegateToMainStatus(request, 175);
    else if (!send_task_item(AUDIO_ITEMS, a, item, w, v))
        switch (item) {
        case 1:
            if (loudness_slot(slot))
                chart_off();
            send_parameter(P_NO_CH, w, v);
            break;
        case 2:
            a.dispCh = tAudioD.dispCh;
            send_parameter(P_DISP_CH, w, v);
            break;
        case 4:
        case 5:
            send_parameter(item == 4 ? P_DISP_MODE8 : P_DISP_MODE16, w, item == 4 ? tAudioD.dispMode8 : tAudioD.dispMode16);
            send_parameter(P_DISPLAY_MODE, w, tAudioD.displayMode);
            break;
        case 41: case 42: case 46: case 47: case 51: case 87: case 88: case 89: case 90:
            send_parameter(P_DISPLAY_MODE, w, tAudioD.displayMode);
            break;
        case 15:
            unit_send(P_CHART_ACTIVE, slot, tAudioConfigD.chartActive);
            unit_send(P_CHART_RESET, slot, 0);
            break;
        case 57:
        case 58:
            unit_send(item == 57 ? P_CHART_GATING : P_CHART_RESET, slot, v);
            break;
        case 52:
            AudioErrorClear(w);
            send_parameter(P_AUDIO_ERR_RESET, w, v);
            break;
        case 65:
            if (slot >= 0)
                send_parameter(P_CHART_PERIOD, slot, last_mem->lstConfigInput[slot].pstAudConfig.chartPeriod);
            send_parameter(P_CHART_PERIOD, w, v);
            break;
        case 67:
            if (slot >= 0)
                send_parameter(P_CHART_MAG, slot, last_mem->lstConfigInput[slot].pstAudConfig.chartMag);
            break;
        case 68:
            unit_send(P_CHART_ACTIVE, slot, tAudioConfigD.chartActive);
            break;
        case 69:
            send_parameter(P_CHART_SEL, w, tAudioD.chartSel);
            break;
        case 78:
            if (tAudioD.audDolby == 1)
                send_parameter(P_DISPLAY_MODE, w, tAudioD.displayMode);
            chart_off();
            unit_send(P_CHART_RESET, slot, 0);
            break;
        case 127:
        case 137:
            AudioLoudnessStore();
            break;
        case 129: case 130: case 131: case 134:
            all_windows(&T_AUDIO::loudAutoIncCounter, 0, 0);
            break;
        case 136:
            all_windows(&T_AUDIO::loudAutoInc, v, P_LOUD_AUTO_INC);
            FileList(0);
            break;
        case 139:
            FileDeleteSelected();
            break;
        case 143:
        case 144: {
            const bool inten = item == 143;
            const unsigned short lissa = inten ? P_LISSA_INTEN : P_LISSA_SCALE;
            const short lissaValue = inten ? a.lissaInten : a.lissaScale;
            if (a.noCh == 0 && a.dispMode8 == 1)
                send_parameter(inten ? P_IMAGE_INTEN : P_IMAGE_SCALE, w, inten ? a.imageInten : a.imageScale);
            else if ((a.noCh == 0 && (a.dispMode8 == 0 || a.dispMode8 == 3)) || (a.noCh != 0 && a.dispMode16 == 1))
                send_parameter(lissa, w, lissaValue);
            break;
        }
        case 145:
            all_windows(&T_AUDIO::phones, a.phones, P_PHONES);
            break;
        default:
            break;
        }
    AudioReconfigurationCheck(w);
}

// Audio error reset: the time-since-reset clock of every window that shows
// the window's slot starts again; a window without input resets none.
void MainWindow::AudioErrorClear(short w)
{
    const short slot = GetSlot(w);
    T_DISP_QT &d = tDispQt;
    for (short i = 0; i < 4 && slot >= 0; i++)
        if (GetSlot(i) == slot)
            d.audioResetHour[i] = d.audioResetMinute[i] = d.audioResetSecond[i] = 0;
    d.audioResetLastTick = d.audioResetTick;
}

// The loudness unit runs its loudness configuration only for 8 channels
// without both decoding and mix; a layout it does not run yet resets its
// chart and tells the operator.
void MainWindow::AudioReconfigurationCheck(short w)
{
    const short slot = convert_window_to_slot(w);
    if (!loudness_slot(slot))
        return;
    const T_AUDIO &a = window_audio(w);
    if (a.noCh == comm->audio_no_ch && a.audDolby == comm->audio_dolby && a.mixMode == comm->audio_mix_mode)
        return;
    const bool needs = a.noCh == 0 && (a.audDolby == 1 || a.mixMode == 0);
    if (needs == (comm->audio_cfg_mode == 1))
        return;
    tAudioConfigD.chartActive = 0;
    unit_send(P_CHART_ACTIVE, slot, 0);
    unit_send(P_CHART_RESET, slot, 0);
    SubMessage(7, 15000);
}

// The loudness log: the chart stops, and once it shows a result (or its
// reset) c_core writes the files under the name the file list gives.
void MainWindow::AudioLoudnessStore()
{
    const short slot = convert_window_to_slot(GetWindow(-1));
    tAudioConfigD.chartActive = 0;
    unit_send(P_CHART_ACTIVE, slot, 0);
    KeyFrameWait([] { return !audio_data || audio_data->chart.flag.bit.is_default || audio_data->chart.flag.bit.disp; },
                 CHART_WAIT_MS * key_wait_time_percent / 100, "GUI: loudness chart not stopped within 10 s",
                 [this](bool stopped) {
                     if (!stopped)
                         return;
                     usbMemoryColor(1);
                     FileViewMessage("Saving file - Please wait.");
                     SubMessage(21, 0);
                     tDispQt.fileKind = 18;
                     tDispQt.currentFileName = &tDispQt.loudnessFileName;
                     FileOperationWait(&COMM_ST::loudDone, "GUI: loudness log not stored within 10 s", [this] {
                         FilenameSend(tDispQt.currentFileName);
                         send_parameter(P_LOUD_MAKE_FILE, 0, 0);
                         if (window_audio(0).loudAutoInc == 0) {
                             const short next = tAudioD.loudAutoIncCounter + 1 > 99 ? 0 : tAudioD.loudAutoIncCounter + 1;
                             set_all_windows(tAudioD, &PRESET_DATA_ST::pstAudio, &T_AUDIO::loudAutoIncCounter, next, 0);
                         }
                     });
                 });
}
