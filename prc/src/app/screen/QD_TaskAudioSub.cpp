// The audio readouts: each refresh of an audio window reads the window's
// slot of the audio segment into the readout state, draws the live parts
// of its page over the scale (phase bars, meter ticks and level markers,
// surround lines, tables) and asks c_core for the next readout. The level
// bars themselves are the display processor's hardware meter.

#include "QD_TaskAudioSub.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "QD_ScaleData.h"
#include "QD_TaskScale.h"
#include "comm.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "win_main.h"

AUDIO_READOUT_ST audioReadout;

namespace {

enum : unsigned short { P_AUDIO_REFRESH = 1176 };
enum : unsigned short { C_PHASE_BAR = 12, C_SCALE = 13, C_OVER = 16, C_MAPPING = 18, C_WARN = 19, C_REF = 23 };
enum : unsigned char { DIM = 0, FULL = 1 };

const char *const strUnlock = "U.L";

const T_AUDIO &audio_of(short w) { return last_mem->lstPresetData[w].pstAudio; }
bool dual() { return display_layout() == LAYOUT_DUAL; }

using AudioField = int16_t T_AUDIO::*;
const AudioField MULTI[16] = {&T_AUDIO::audLisMulL1, &T_AUDIO::audLisMulR1, &T_AUDIO::audLisMulL2,
                              &T_AUDIO::audLisMulR2, &T_AUDIO::audLisMulL3, &T_AUDIO::audLisMulR3,
                              &T_AUDIO::audLisMulL4, &T_AUDIO::audLisMulR4, &T_AUDIO::audLisMulL5,
                              &T_AUDIO::audLisMulR5, &T_AUDIO::audLisMulL6, &T_AUDIO::audLisMulR6,
                              &T_AUDIO::audLisMulL7, &T_AUDIO::audLisMulR7, &T_AUDIO::audLisMulL8,
                              &T_AUDIO::audLisMulR8};
const AudioField IMAGE[8] = {&T_AUDIO::audImgL,  &T_AUDIO::audImgR,  &T_AUDIO::audImgC,  &T_AUDIO::audImgLFE,
                             &T_AUDIO::audImgSL, &T_AUDIO::audImgSR, &T_AUDIO::audImgRL, &T_AUDIO::audImgRR};

// Bit n of a 16-bit lock mask; a channel number outside 0-15 reads unlocked.
uint16_t lock_bit(uint16_t mask, int n) { return n >= 0 && n < 16 ? (mask >> n) & 1 : 0; }

// The lock bit of a mapped channel in the shown group of the 8-channel pages.
uint16_t group_lock(uint16_t mask, short c, short dispCh) { return lock_bit(mask, (c % 8 + 8) % 8 + 8 * (dispCh != 0)); }

void copy_levels(const AUDIO_MEAS_DATA_ST &d, int n)
{
    memcpy(audioReadout.levelData, d.level, n * sizeof(uint32_t));
}

} // namespace

double conv_24bits_to_q22(unsigned long w)
{
    uint32_t v = (uint32_t)w;
    if (v & 0x800000)
        v |= 0xFF000000u;
    return (int32_t)v / 4194304.0;
}

double conv_16bits_to_q14(unsigned long w)
{
    uint32_t v = (uint32_t)w;
    if (v & 0x8000)
        v |= 0xFFFF0000u;
    return (int32_t)v / 16384.0;
}

// The slot's record of the audio segment; null when the window has no
// audio slot 0-3 or the segment is not attached, and nothing is read or drawn.
AUDIO_MEAS_DATA_ST *MainWindow::AudioSlotData(short window)
{
    const short s = convert_window_to_slot(GetWindow(window));
    return audio_data && s >= 0 && s <= 3 ? &audio_data->data[s] : nullptr;
}

void MainWindow::clear_audio_meas_data() { memset(&audioReadout, 0, sizeof audioReadout); }

bool MainWindow::is_display_mode_multi2()
{
    return last_mem->lstPanel.displayMultiSel == 0 && last_mem->lstPanel.displayMultiMode == 0;
}

bool MainWindow::is_display_mode_multi4()
{
    return last_mem->lstPanel.displayMultiSel == 0 && last_mem->lstPanel.displayMultiMode == 1;
}

// --- refresh -------------------------------------------------------------------

void MainWindow::AudioDispPrint(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    if (AudioSlotData(w)) {
        read_param_level_data(w);
        read_param_error_data(w);
        read_param_channel_status_byte(w);
        read_param_userbit_byte(w);
        AudioPagePrint(w);
    }
    if (GetId(w) == ID_MPEG)
        PrintMpegDecodePid(w);
    send_parameter(P_AUDIO_REFRESH, w, 0);
}

// The live part of the window's page, by the same settings as its scale.
void MainWindow::AudioPagePrint(short w)
{
    const T_AUDIO &a = audio_of(w);
    const bool dolbyMix = a.audDolby != 1 && a.mixMode != 0;
    const bool subPage = a.displayMode >= 1 && a.displayMode <= 7;
    auto phaseTicks = [&](bool both) {
        static const short X[4] = {70, 325, 70, 325}, Y[4] = {280, 280, 590, 590};
        for (short g = 0; g < (both ? 2 : 1); g++)
            for (int i = 0; i < 4; i++)
                DispMeterMultiPhaseMemory(X[i] + 512 * g, Y[i], w);
    };
    auto meters = [&](std::initializer_list<short> xs) {
        for (short x : xs)
            DispScaleLevel8Memory(x, 100, w);
    };
    auto markers = [&](std::initializer_list<short> ds) {
        for (short d : ds)
            disp_audio_marker_8(w, 15, 100, d);
    };
    auto twoChannel = [&](short x) {
        disp_audio_meter_draw(w);
        DispScaleLevelLRMemory(x, 100, w);
        DispMeterPhaseMemory(x + 260, 100, w);
        disp_audio_marker_LR(w, x, 100);
    };
    if (a.noCh != 0) {
        switch (a.dispMode16) {
        case 0: meters({15, 527}), markers({0, 512}); break;
        case 1:
            if (a.lissaDisp != 0) {
                disp_audio_meter_4_draw(w, 1), disp_audio_meter_4_draw(w, 2);
                phaseTicks(true);
            } else {
                twoChannel(dual() ? 108 : 620);
            }
            break;
        case 2:
            if (subPage)
                AudioStatusPagePrint(w);
            else
                disp_audio_status(w, 1), disp_audio_status(w, 2);
            break;
        default: break;
        }
        return;
    }
    switch (a.dispMode8) {
    case 0:
        if (dual()) {
            if (a.lissaDisp != 0)
                disp_audio_meter_4_draw(w, 0), phaseTicks(false);
        } else if (a.lissaDisp == 0) {
            if (!is_aud_input_analog(w) && GetIdSearch(ID_AUDIO_ANALOG))
                disp_audio_single_phase_draw(w, 0);
            else
                disp_audio_meter_draw(w);
        } else if (!dolbyMix) {
            disp_audio_meter_4_draw(w, 0), phaseTicks(false);
            meters({527}), markers({512});
        } else {
            disp_audio_meter_4_draw(w, 1), disp_audio_meter_4_draw(w, 2);
            phaseTicks(true);
        }
        break;
    case 1:
        if (!dual())
            meters({527}), markers({512});
        if (a.imageSur == 1)
            disp_audio_surr_51_normal(w, 0, 0);
        else if (a.imageSur == 2)
            disp_audio_surr_51_phantom_c(w, 0, 0);
        break;
    case 2:
        if (subPage) {
            AudioStatusPagePrint(w);
        } else if (a.audDolby == 1) {
            meters({527}), disp_audio_status(w, 0), markers({512});
        } else if (a.mixMode == 0) {
            meters({527}), disp_audio_status_dolby(w, 0, 0, 0, true), markers({512});
        } else {
            disp_audio_status_mix(w, 0);
            disp_audio_status_dolby(w, 3, 512, 0, false);
        }
        break;
    case 3:
        if (!dual())
            meters({15, 527}), markers({0, 512});
        else if (a.lissaDisp == 0 && (GetIdSearch(ID_AUDIO) || is_aud_input_analog(w)))
            disp_audio_meter_draw(w);
        break;
    case 4: {
        const short slot = convert_window_to_slot(w);
        if (last_mem->lstConfigInput[slot].pstAudConfig.chartMag == 1)
            disp_audio_chart_graph_mag(w, 15, 50, 0);
        else
            disp_audio_chart_graph(w, 15, 50, 0);
        if (dual()) {
            disp_audio_chart_data(w, 15, 380, 0);
        } else {
            disp_audio_chart_data(w, 527, 380, 0);
            disp_audio_chart_meter_status(w, 15, 380, 0);
            disp_audio_chart_peak_hold(w, 15, 50, 0);
            disp_audio_chart_phase(w, 15, 380, 0);
        }
        break;
    }
    default: break;
    }
}

void MainWindow::AudioStatusPagePrint(short w)
{
    const T_AUDIO &a = audio_of(w);
    DOLBY_METADATA_ST *md = &audio_data->metadata[convert_window_to_slot(w)];
    switch (a.displayMode) {
    case 1: disp_audio_status_status(w); break;
    case 2: disp_audio_status_user(w); break;
    case 3: disp_audio_status_dolby_e_meta(w, md, a.statusDolby_E_MetaPrm); break;
    case 4: disp_audio_status_dolby_d_meta(w, md); break;
    case 5: disp_audio_status_dolby_e_ebi_meta(w, md, a.statusDolby_E_Ebi_MetaPrm); break;
    case 6: disp_audio_status_dolby_d_ebi_meta(w, md); break;
    case 7: disp_audio_status_event_log(w); break;
    default: break;
    }
}

void MainWindow::disp_audio_status_event_log(short window) { PrintLog(window); }

// --- readers ---------------------------------------------------------------------

void MainWindow::read_param_level_data(short window)
{
    memset(audioReadout.lock, 0, sizeof audioReadout.lock);
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(window);
    if (!d)
        return;
    const short w = GetWindow(window);
    const T_AUDIO &a = audio_of(w);
    const uint16_t mask = d->lock;
    const bool dolbyMix = a.audDolby != 1 && a.mixMode != 0;
    if (a.noCh != 0) {
        if (a.dispMode16 == 0 || a.dispMode16 == 2)
            read_level_status_16ch(w, mask);
        else if (a.dispMode16 == 1)
            read_level_lissa_multi_16ch(w, mask);
        return;
    }
    switch (a.dispMode8) {
    case 0: read_level_lissa_multi_8ch(w, mask); break;
    case 1: read_level_image(w, mask); break;
    case 2:
        if (dolbyMix)
            read_level_status_8ch_mix(w, mask);
        else
            read_level_status_8ch(w, mask);
        break;
    case 3:
        if (!dual() && dolbyMix)
            read_level_status_8ch_mix(w, mask);
        else
            read_level_lissa_multi_8ch(w, mask);
        break;
    default: break;
    }
}

void MainWindow::read_level_lissa_multi_8ch(short w, unsigned short mask)
{
    const AUDIO_MEAS_DATA_ST &d = *AudioSlotData(w);
    const T_AUDIO &a = audio_of(w);
    for (int k = 0; k < 8; k++)
        audioReadout.lock[k] = a.audDolby == 1 ? group_lock(mask, a.*MULTI[k + 8 * (a.dispCh != 0)], a.dispCh) : 1;
    copy_levels(d, 8);
    memcpy(audioReadout.phaseData, d.correlation, 4 * sizeof(uint32_t));
}

void MainWindow::read_level_lissa_multi_16ch(short w, unsigned short mask)
{
    const AUDIO_MEAS_DATA_ST &d = *AudioSlotData(w);
    const T_AUDIO &a = audio_of(w);
    for (int k = 0; k < 16; k++)
        audioReadout.lock[k] = lock_bit(mask, a.*MULTI[k]);
    copy_levels(d, 16);
    memcpy(audioReadout.phaseData, d.correlation, 8 * sizeof(uint32_t));
}

// The surround image also unpacks its correlations into the segment's
// surr_corr words, which only this program writes.
void MainWindow::read_level_image(short w, unsigned short mask)
{
    AUDIO_MEAS_DATA_ST &d = *AudioSlotData(w);
    const T_AUDIO &a = audio_of(w);
    for (int k = 0; k < 8; k++) {
        const short c = a.*IMAGE[k];
        audioReadout.lock[k] = a.audDolby == 1 ? group_lock(mask, c, a.dispCh) : 1;
        audioReadout.levelData[k] = c >= 0 && c < 16 ? d.level[c] : 0;
    }
    static const int WORDS[6] = {0, 1, 2, 4, 5, 6};
    for (int j = 0; j < 6; j++) {
        d.surr_corr[2 * j] = d.correlation[WORDS[j]] & 0xFFFF;
        d.surr_corr[2 * j + 1] = d.correlation[WORDS[j]] >> 16;
    }
}

void MainWindow::read_level_status_8ch(short w, unsigned short mask)
{
    const T_AUDIO &a = audio_of(w);
    for (int k = 0; k < 8; k++)
        audioReadout.lock[k] = a.audDolby == 1 ? lock_bit(mask, k + 8 * (a.dispCh != 0)) : 1;
    copy_levels(*AudioSlotData(w), 8);
}

void MainWindow::read_level_status_16ch(short w, unsigned short mask)
{
    for (int k = 0; k < 16; k++)
        audioReadout.lock[k] = lock_bit(mask, k);
    copy_levels(*AudioSlotData(w), 16);
}

void MainWindow::read_level_status_8ch_mix(short w, unsigned short mask)
{
    const T_AUDIO &a = audio_of(w);
    for (int k = 0; k < 8; k++) {
        audioReadout.lock[k] = lock_bit(mask, k + 8 * (a.dispCh != 0));
        audioReadout.lock[k + 8] = 1;
    }
    copy_levels(*AudioSlotData(w), 16);
}

// --- levels and correlations ---------------------------------------------------

// A word length outside 16..24 (0 before c_core has set up the segment)
// counts as 24 bits.
double MainWindow::getAudio_level_dB(short channel, short window)
{
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(window);
    int res = d ? d->resolution[0] : 24;
    if (res < 16 || res > 24)
        res = 24;
    uint32_t v = channel >= 0 && channel < 16 ? audioReadout.levelData[channel] >> (24 - res) : 0;
    if (v == 0)
        v = 1;
    return 20 * std::log10(v / (std::pow(2.0, res - 1) - 1));
}

float MainWindow::disp_audio_level_value(short window, short channel)
{
    const double l = getAudio_level_dB(channel, window);
    const int16_t n = (int16_t)(int)(l > 0 ? (l + 0.05) * 10 : (l - 0.05) * 10);
    const float v = n / 10.0f;
    return v <= -90.3f ? -90.3f : v >= 90.3f ? 90.3f : v;
}

void MainWindow::make_string_level_value(short window, short channel, bool locked, char *text)
{
    if (locked)
        sprintf(text, "%5.1f", disp_audio_level_value(window, channel));
    else
        strcpy(text, strUnlock);
}

double MainWindow::getAudio_pha(short pair, short)
{
    return pair >= 0 && pair < 8 ? conv_24bits_to_q22(audioReadout.phaseData[pair]) * 100 : 0;
}

short MainWindow::getPhatoPixel_loudness(double percent)
{
    double v = percent * 0.425;
    v = v < -42 ? -42 : v > 42 ? 42 : v;
    return (short)(int)(v >= 0 ? v + 0.5 : v - 0.5);
}

int MainWindow::SingleLissa_CharaGet(char *text, short channel, short side)
{
    if (channel == 16) {
        strcpy(text, side == 0 ? "Lt" : "Rt");
        return 255;
    }
    return sprintf(text, "%d", channel + 1);
}

int MainWindow::SingleLissaMix_CharaGet(char *text, short channel, short side)
{
    if (channel == 16) {
        strcpy(text, side == 0 ? "Lt" : "Rt");
        return 255;
    }
    if (channel > 16)
        return sprintf(text, "D%d", channel - 16);
    return sprintf(text, "%d", channel + 1);
}

// --- phase bars ----------------------------------------------------------------

void MainWindow::disp_audio_meter_draw(short window)
{
    int p = getPhatoPixel(-getAudio_pha(0, 0));
    if (p > 480)
        p = 480;
    const short x = dual() ? 403 : 915;
    lineParam(x - 35, 99 + p, x, 101 + p, 0, 0, C_PHASE_BAR, window, FULL);
}

void MainWindow::disp_audio_meter_4_draw(short window, short group)
{
    static const short X[4] = {70, 325, 70, 325}, Y[4] = {280, 280, 590, 590};
    const short b = group == 2 ? 4 : 0;
    for (short i = 0; i < 4; i++) {
        const int p = getPhatoPixel(getAudio_pha(b + i, 0));
        const short x = X[i] + (group == 2 ? 512 : 0) + (p <= 480 ? p / 4 : 120);
        lineParam(x - 1, Y[i], x + 1, Y[i] + 15, 0, 0, C_PHASE_BAR, window, FULL);
    }
}

void MainWindow::disp_audio_single_phase_draw(short window, short group)
{
    int c = (int)(getAudio_pha(group == 2 ? 4 : 0, 0) * 1.505);
    c = c < -150 ? -150 : c > 150 ? 150 : c;
    originX = originY = 0;
    line2(254 + c, 610, 258 + c, 630, 0, 0, C_MAPPING, window, DIM);
}

// --- level markers ---------------------------------------------------------------

void MainWindow::disp_audio_marker(short window, unsigned short x, unsigned short y, short dx)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const T_AUDIO &a = audio_of(w);
    const double r = a.audLevRefLevel / 10.0, wl = a.audLevWarningLevel / 10.0, o = a.audLevOverflowLevel / 10.0;
    auto shown = [&](double v) { return a.meterDyna != 2 || (r - 3 <= v && v <= r + 3); };
    x += dx;
    draw_marker_r(x, y + AudioLevelToPixel(w, r), C_REF, window, 8);
    if (shown(wl))
        draw_marker_r(x, y + AudioLevelToPixel(w, wl), C_WARN, window, 8);
    if (shown(o))
        draw_marker_r(x, y + AudioLevelToPixel(w, o), C_OVER, window, 8);
}

void MainWindow::disp_audio_marker_8(short window, short x, short y, short dx) { disp_audio_marker(window, x + 64, y, dx); }
void MainWindow::disp_audio_marker_LR(short window, short x, short y) { disp_audio_marker(window, x + 65, y, 0); }

// A marker pointing right with its tip at (x - 1, y): 2n - 1 rows from
// x - 2n, their right ends receding from the tip.
void MainWindow::draw_marker_r(unsigned short x, unsigned short y, unsigned short colour, short window,
                               unsigned short rows)
{
    const int n = rows;
    for (int i = -(n - 1); i <= n - 1; i++) {
        const int recede = i > 0 ? (i + 1) / 2 : (1 - i) / 2;
        line2(x - 2 * n, y + i, x - 1 - recede, y + i, 0, 0, colour, window, FULL);
    }
}

// --- surround lines ----------------------------------------------------------------

// The sides of the speaker pentagon (and the phantom centre's L-R line) in
// red where their pair's correlation is below -0.5.
void MainWindow::AudioSurroundLines(short window, bool phantom)
{
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(window);
    if (!d)
        return;
    DispAudioPosition(window);
    const SCALE_AUD_SOUND_SET &s = scale_s_aud_sound_set[audio_aspect_index()];
    const DISP_SCALE_TBL *t = phantom ? s.sound71 : s.sound32;
    for (int i = 0; i < (phantom ? 6 : 5); i++) {
        const double v = conv_16bits_to_q14(d->surr_corr[i]);
        line2(t[i].x1, t[i].y1, t[i].x2, t[i].y2, 0, 1, v < -0.5 ? C_OVER : C_SCALE, window, DIM);
    }
}

void MainWindow::disp_audio_surr_51_normal(short window, short, short) { AudioSurroundLines(window, false); }
void MainWindow::disp_audio_surr_51_phantom_c(short window, short, short) { AudioSurroundLines(window, true); }

// --- readouts still to come ------------------------------------------------------

void MainWindow::read_param_error_data(short w) { RecordAudioStandin("read_param_error_data", w); }
void MainWindow::read_param_channel_status_byte(short w) { RecordAudioStandin("read_param_channel_status_byte", w); }
void MainWindow::read_param_userbit_byte(short w) { RecordAudioStandin("read_param_userbit_byte", w); }
void MainWindow::disp_audio_status(short w, short) { RecordAudioStandin("disp_audio_status", w); }
void MainWindow::disp_audio_status_mix(short w, short) { RecordAudioStandin("disp_audio_status_mix", w); }
void MainWindow::disp_audio_status_dolby(short w, short, unsigned short, unsigned short, bool)
{
    RecordAudioStandin("disp_audio_status_dolby", w);
}
void MainWindow::disp_audio_status_status(short w) { RecordAudioStandin("disp_audio_status_status", w); }
void MainWindow::disp_audio_status_user(short w) { RecordAudioStandin("disp_audio_status_user", w); }
void MainWindow::disp_audio_status_dolby_e_meta(short w, DOLBY_METADATA_ST *, short)
{
    RecordAudioStandin("disp_audio_status_dolby_e_meta", w);
}
void MainWindow::disp_audio_status_dolby_d_meta(short w, DOLBY_METADATA_ST *)
{
    RecordAudioStandin("disp_audio_status_dolby_d_meta", w);
}
void MainWindow::disp_audio_status_dolby_e_ebi_meta(short w, DOLBY_METADATA_ST *, short)
{
    RecordAudioStandin("disp_audio_status_dolby_e_ebi_meta", w);
}
void MainWindow::disp_audio_status_dolby_d_ebi_meta(short w, DOLBY_METADATA_ST *)
{
    RecordAudioStandin("disp_audio_status_dolby_d_ebi_meta", w);
}
void MainWindow::disp_audio_chart_graph(short w, short, short, short) { RecordAudioStandin("disp_audio_chart_graph", w); }
void MainWindow::disp_audio_chart_graph_mag(short w, short, short, short)
{
    RecordAudioStandin("disp_audio_chart_graph_mag", w);
}
void MainWindow::disp_audio_chart_data(short w, short, short, short) { RecordAudioStandin("disp_audio_chart_data", w); }
void MainWindow::disp_audio_chart_meter_status(short w, short, short, short)
{
    RecordAudioStandin("disp_audio_chart_meter_status", w);
}
void MainWindow::disp_audio_chart_peak_hold(short w, short, short, short)
{
    RecordAudioStandin("disp_audio_chart_peak_hold", w);
}
void MainWindow::disp_audio_chart_phase(short w, short, short, short) { RecordAudioStandin("disp_audio_chart_phase", w); }
