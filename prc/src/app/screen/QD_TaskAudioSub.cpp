// The audio readouts: each refresh of an audio window reads the window's
// slot of the audio segment into the readout state, draws the live parts
// of its page over the scale (phase bars, meter ticks and level markers,
// surround lines, tables) and asks c_core for the next readout. The level
// bars themselves are the display processor's hardware meter.

#include "QD_TaskAudioSub.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QD_ScaleData.h"
#include "QD_TaskScale.h"
#include "comm.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "win_main.h"

// One readout state serves every window, so a window's readers have to run right before its page
// is drawn. A page drawn without them would show the levels, locks and counters that the last
// refreshed window left here.
AUDIO_READOUT_ST audioReadout;

namespace {

enum : unsigned short { P_AUDIO_REFRESH = 1176 };
enum : unsigned short { C_PHASE_BAR = 12, C_SCALE = 13, C_OVER = 16, C_MAPPING = 18, C_WARN = 19, C_REF = 23 };
enum : unsigned char { DIM = 0, FULL = 1 };

const char *const strUnlock = "U.L";

// There is no range check here, so w must already be a valid window index. AudioDispPrint and
// disp_audio_marker, for example, turn away anything outside 0-3 before they come here.
const T_AUDIO &audio_of(short w) { return last_mem->lstPresetData[w].pstAudio; }
bool dual() { return display_layout() == LAYOUT_DUAL; }

using AudioField = int16_t T_AUDIO::*;
// Entry k names the setting that holds the input channel shown at place k of the multi-channel
// pages, left and right in turn. The 16-channel page uses all sixteen entries; an 8-channel page
// uses entries 0-7, or 8-15 when dispCh is not 0.
const AudioField MULTI[16] = {&T_AUDIO::audLisMulL1, &T_AUDIO::audLisMulR1, &T_AUDIO::audLisMulL2,
                              &T_AUDIO::audLisMulR2, &T_AUDIO::audLisMulL3, &T_AUDIO::audLisMulR3,
                              &T_AUDIO::audLisMulL4, &T_AUDIO::audLisMulR4, &T_AUDIO::audLisMulL5,
                              &T_AUDIO::audLisMulR5, &T_AUDIO::audLisMulL6, &T_AUDIO::audLisMulR6,
                              &T_AUDIO::audLisMulL7, &T_AUDIO::audLisMulR7, &T_AUDIO::audLisMulL8,
                              &T_AUDIO::audLisMulR8};
// This order is also the order of lock[] and levelData[] on the surround page: read_level_image
// puts the channel set for IMAGE[k] into entry k. Reordering the list would move levels to other
// speakers.
const AudioField IMAGE[8] = {&T_AUDIO::audImgL,  &T_AUDIO::audImgR,  &T_AUDIO::audImgC,  &T_AUDIO::audImgLFE,
                             &T_AUDIO::audImgSL, &T_AUDIO::audImgSR, &T_AUDIO::audImgRL, &T_AUDIO::audImgRR};

// Bit n of a 16-bit lock mask; a channel number outside 0-15 reads unlocked.
uint16_t lock_bit(uint16_t mask, int n) { return n >= 0 && n < 16 ? (mask >> n) & 1 : 0; }

// The lock bit of a mapped channel in the shown group of the 8-channel pages.
uint16_t group_lock(uint16_t mask, short c, short dispCh) { return lock_bit(mask, (c % 8 + 8) % 8 + 8 * (dispCh != 0)); }

// Levels are copied in channel order. With n = 8 the entries 8-15 keep what an earlier read left
// there, so a page that shows the second half needs a reader that copies 16.
void copy_levels(const AUDIO_MEAS_DATA_ST &d, int n)
{
    memcpy(audioReadout.levelData, d.level, n * sizeof(uint32_t));
}

} // namespace

// Takes the low 24 bits as a two's complement number with 22 fraction bits, which gives -2 up to
// just under 2. For example 0x400000 gives 1.0; 0xC00000 has bit 23 set, is extended to 0xFFC00000
// = -4194304 and gives -1.0.
double conv_24bits_to_q22(unsigned long w)
{
    uint32_t v = (uint32_t)w;
    if (v & 0x800000)
        v |= 0xFF000000u;
    return (int32_t)v / 4194304.0;
}

// The 16-bit counterpart, with 14 fraction bits: 0x4000 gives 1.0, and 0xE000 is extended to
// 0xFFFFE000 = -8192 and gives -0.5, the limit the surround lines are tested against.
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

// This also clears the CRC saturation flags and the previous raw CRC counts, so a CRC display held
// at 9999 is released. The byte-wise clear relies on the structure staying plain data.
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
        // The readers come before AudioPagePrint because the tables, bars and level texts take
        // their values from audioReadout rather than from the segment.
        read_param_level_data(w);
        // Runs on each refresh, whatever page is shown, because it also moves the raw CRC counts
        // on by one readout. The channel-status page compares the newest count with the one before
        // to choose NORMAL or ERROR.
        read_param_error_data(w);
        read_param_channel_status_byte(w);
        read_param_userbit_byte(w);
        AudioPagePrint(w);
    }
    if (GetId(w) == ID_MPEG)
        PrintMpegDecodePid(w);
    // This stands outside the test above, so the request also goes out for a window without slot
    // data. Moved inside, it would end the refresh cycle of such a window.
    send_parameter(P_AUDIO_REFRESH, w, 0);
}

// The live part of the window's page, by the same settings as its scale.
void MainWindow::AudioPagePrint(short w)
{
    const T_AUDIO &a = audio_of(w);
    // read_param_level_data works out the same condition to choose its reader. The two must stay
    // alike, or a page would draw entries that its reader did not fill.
    const bool dolbyMix = a.audDolby != 1 && a.mixMode != 0;
    // The values 1-7 are the cases of AudioStatusPagePrint; any other value shows the level and
    // error table of the page.
    const bool subPage = a.displayMode >= 1 && a.displayMode <= 7;
    // These are the same four positions as in disp_audio_meter_4_draw, the second group 512 to the
    // right. Moving them in one place alone would part the ticks from their bars.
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
    // The x passed in places the level pair, and the phase ticks lie 260 to its right. With x =
    // 108 they start at 368, and with 620 at 880, which are the left ends of the bar
    // disp_audio_meter_draw paints in the dual and the other layout (403 - 35 and 915 - 35).
    auto twoChannel = [&](short x) {
        disp_audio_meter_draw(w);
        DispScaleLevelLRMemory(x, 100, w);
        DispMeterPhaseMemory(x + 260, 100, w);
        disp_audio_marker_LR(w, x, 100);
    };
    // noCh chooses between two separate page settings: dispMode16 when it is not 0, dispMode8
    // otherwise. The 16-channel branch returns, so the second switch is not reached from it.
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
        // The dual layout leaves out the level ticks and markers at 527, which lie in the right
        // half of the full-width page.
        if (dual()) {
            if (a.lissaDisp != 0)
                disp_audio_meter_4_draw(w, 0), phaseTicks(false);
        } else if (a.lissaDisp == 0) {
            if (!is_aud_input_analog(w) && GetIdSearch(ID_AUDIO_LOUDNESS))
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
            // The channel table goes in the left half and the decoded channels 512 to the right.
            // The final false keeps the second call from drawing the elapsed time, which the first
            // table has already drawn.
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
        // The chart settings belong to the input slot and not to the window, so the window is
        // converted first, and a window without a slot 0-3 draws no chart.
        const short slot = convert_window_to_slot(w);
        if (slot < 0 || slot > 3)
            break;
        if (last_mem->lstConfigInput[slot].pstAudConfig.chartMag == 1)
            disp_audio_chart_graph_mag(w, 15, 50, 0);
        else
            disp_audio_chart_graph(w, 15, 50, 0);
        // The dual layout gets the curves and the loudness table; the lock marks, peak values and
        // phase bars are drawn in the full layout alone, and there the table moves right to 527 to
        // make room for them.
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
    // The metadata is indexed by slot without a check. That holds because AudioDispPrint draws a
    // page only after AudioSlotData has found a slot 0-3 and an attached segment; a new caller
    // must ensure the same.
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
    // The locks are cleared before the slot is tested, so a window without data, or a page that
    // has no reader below, is left with all sixteen entries unlocked.
    memset(audioReadout.lock, 0, sizeof audioReadout.lock);
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(window);
    if (!d)
        return;
    const short w = GetWindow(window);
    const T_AUDIO &a = audio_of(w);
    const uint16_t mask = d->lock;
    const bool dolbyMix = a.audDolby != 1 && a.mixMode != 0;
    if (a.noCh != 0) {
        // Pages 0 and 2 show the channels in numeric order, while page 1 shows them through the
        // MULTI mapping. Entry k of lock[] therefore means channel k in one case and place k in
        // the other.
        if (a.dispMode16 == 0 || a.dispMode16 == 2)
            read_level_status_16ch(w, mask);
        else if (a.dispMode16 == 1)
            read_level_lissa_multi_16ch(w, mask);
        return;
    }
    // The chart page (4) has no reader here. disp_audio_chart_phase fetches its own correlations,
    // and the lock marks of the chart come straight from the segment.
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
    // For audDolby 1, group_lock reduces the mapped channel to its place within eight and adds 8
    // for the upper group: a mapped channel 3 with dispCh set tests bit 11, and so does channel
    // 11. For other values of audDolby every entry counts as locked.
    for (int k = 0; k < 8; k++)
        audioReadout.lock[k] = a.audDolby == 1 ? group_lock(mask, a.*MULTI[k + 8 * (a.dispCh != 0)], a.dispCh) : 1;
    copy_levels(d, 8);
    // There is one correlation word for each channel pair, so eight channels need four words and
    // the 16-channel reader copies eight.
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
        // The level is fetched from the mapped channel, so levelData[k] belongs to speaker k and
        // not to channel k. A mapping outside 0-15 gives level 0, which getAudio_level_dB shows as
        // its lowest value, and does not read past the array.
        const short c = a.*IMAGE[k];
        audioReadout.lock[k] = a.audDolby == 1 ? group_lock(mask, c, a.dispCh) : 1;
        audioReadout.levelData[k] = c >= 0 && c < 16 ? d.level[c] : 0;
    }
    // Each word packs two 16-bit correlations, the low half first, and words 3 and 7 are skipped.
    // Word 4, at j = 3, therefore fills surr_corr[6] and [7]. AudioSurroundLines uses entries 0-5,
    // which come from words 0, 1 and 2.
    static const int WORDS[6] = {0, 1, 2, 4, 5, 6};
    for (int j = 0; j < 6; j++) {
        d.surr_corr[2 * j] = d.correlation[WORDS[j]] & 0xFFFF;
        d.surr_corr[2 * j + 1] = d.correlation[WORDS[j]] >> 16;
    }
}

void MainWindow::read_level_status_8ch(short w, unsigned short mask)
{
    const T_AUDIO &a = audio_of(w);
    // Entry k here is simply channel k of the shown group, as the status table has no channel
    // mapping: with dispCh set, entry 2 tests bit 10.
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
    // Entries 0-7 follow the locks of the shown input channels. Entries 8-15 stand for the decoded
    // channels and are marked locked; disp_audio_status_dolby decides from the stream format
    // whether to show them.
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
    // The level word is scaled to 24 bits, so the shift brings it down to the word length in use:
    // 16-bit audio drops the low 8 bits. An index outside 0-15 is taken as level 0.
    uint32_t v = channel >= 0 && channel < 16 ? audioReadout.levelData[channel] >> (24 - res) : 0;
    // A zero has no logarithm, so silence is taken as one step of the word length: about -90.3 dB
    // for 16 bits and -138.5 dB for 24 bits.
    if (v == 0)
        v = 1;
    // Full scale is the largest positive value of the word length, so 32767 in 16 bits gives 0 dB.
    return 20 * std::log10(v / (std::pow(2.0, res - 1) - 1));
}

float MainWindow::disp_audio_level_value(short window, short channel)
{
    const double l = getAudio_level_dB(channel, window);
    // Rounds to a tenth, halves away from zero, before the text is formatted: -20.06 becomes
    // -201.1, is cut to -201 and gives -20.1, while -20.04 becomes -200.9 and gives -20.0.
    const int16_t n = (int16_t)(int)(l > 0 ? (l + 0.05) * 10 : (l - 0.05) * 10);
    const float v = n / 10.0f;
    // The table value is held within 90.3 either way, so the 24-bit floor of about -138.5 dB also
    // shows as -90.3.
    return v <= -90.3f ? -90.3f : v >= 90.3f ? 90.3f : v;
}

// The buffer needs at least six characters: the value is held within -90.3 to 90.3, so the longest
// text is five characters and the closing zero.
void MainWindow::make_string_level_value(short window, short channel, bool locked, char *text)
{
    if (locked)
        sprintf(text, "%5.1f", disp_audio_level_value(window, channel));
    else
        strcpy(text, strUnlock);
}

// A correlation of 1.0 (0x400000) becomes 100 percent. A pair outside 0-7 gives 0, the centre of
// the scale.
double MainWindow::getAudio_pha(short pair, short)
{
    return pair >= 0 && pair < 8 ? conv_24bits_to_q22(audioReadout.phaseData[pair]) * 100 : 0;
}

// Maps -100..100 percent to -42..42 pixels around the centre of a chart phase scale, rounding to
// the nearest pixel: 50 percent is 21.25 and gives 21, while 100 percent is 42.5 and is held at
// 42.
short MainWindow::getPhatoPixel_loudness(double percent)
{
    double v = percent * 0.425;
    v = v < -42 ? -42 : v > 42 ? 42 : v;
    return (short)(int)(v >= 0 ? v + 0.5 : v - 0.5);
}

// Channels count from 0 and are shown from 1. The result is the number of characters written, 1
// for channel 3 ("4") and 2 for channel 10 ("11"), except that 255 marks the Lt/Rt text of channel
// 16, so a caller must not take 255 for a length.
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
    // Values above 16 are decoded channels: 17 is shown as "D1" and 24 as "D8".
    if (channel > 16)
        return sprintf(text, "D%d", channel - 16);
    return sprintf(text, "%d", channel + 1);
}

// --- phase bars ----------------------------------------------------------------

void MainWindow::disp_audio_meter_draw(short window)
{
    // The percentage is negated because y grows downwards, so a higher correlation stands higher
    // on the scale. The position is held at 480 to keep the bar on the scale, which starts at y
    // 100.
    int p = getPhatoPixel(-getAudio_pha(0, 0));
    if (p > 480)
        p = 480;
    const short x = dual() ? 403 : 915;
    lineParam(x - 35, 99 + p, x, 101 + p, 0, 0, C_PHASE_BAR, window, FULL);
}

void MainWindow::disp_audio_meter_4_draw(short window, short group)
{
    static const short X[4] = {70, 325, 70, 325}, Y[4] = {280, 280, 590, 590};
    // Groups 0 and 1 both show pairs 0-3 at the left; group 2 shows pairs 4-7, moved 512 to the
    // right.
    const short b = group == 2 ? 4 : 0;
    for (short i = 0; i < 4; i++) {
        // The same position function as for the tall vertical scale is used and divided by 4, so
        // its 480 steps fit a width of 120. A position of 240 gives 60, which puts the first bar
        // at x 130.
        const int p = getPhatoPixel(getAudio_pha(b + i, 0));
        const short x = X[i] + (group == 2 ? 512 : 0) + (p <= 480 ? p / 4 : 120);
        lineParam(x - 1, Y[i], x + 1, Y[i] + 15, 0, 0, C_PHASE_BAR, window, FULL);
    }
}

void MainWindow::disp_audio_single_phase_draw(short window, short group)
{
    // The factor spreads 100 percent over 150 pixels: 150.5 is cut to 150, so the line moves
    // between x 104 and x 404 about its centre at 254. Group 2 reads the first pair of the second
    // half.
    int c = (int)(getAudio_pha(group == 2 ? 4 : 0, 0) * 1.505);
    c = c < -150 ? -150 : c > 150 ? 150 : c;
    // The origin is a member that keeps its value between calls, so it is set to zero before
    // positions counted from the window's corner are drawn.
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
    // The three levels are stored in tenths of a dB: -200 means -20.0 dB.
    const double r = a.audLevRefLevel / 10.0, wl = a.audLevWarningLevel / 10.0, o = a.audLevOverflowLevel / 10.0;
    // With meterDyna 2 a warning or overflow marker is left out when it lies more than 3 dB from
    // the reference. For a reference of -20 a warning at -18 is drawn and one at -10 is not. The
    // reference marker itself needs no such test.
    auto shown = [&](double v) { return a.meterDyna != 2 || (r - 3 <= v && v <= r + 3); };
    x += dx;
    // The reference is drawn first and the overflow marker last, so where levels coincide the more
    // severe colour is the one left on top.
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
        // The right end moves back one pixel for every two rows away from the middle, the same
        // above and below: rows 1 and 2 recede by 1 and row 7 by 4. With rows = 8 that makes a
        // marker 15 rows high.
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
    // The phantom table has six lines and the other five. Line i of the table belongs to
    // surr_corr[i], so the tables and the unpacking order in read_level_image must be changed
    // together.
    const DISP_SCALE_TBL *t = phantom ? s.sound71 : s.sound32;
    for (int i = 0; i < (phantom ? 6 : 5); i++) {
        // These values were unpacked by read_level_image earlier in the same refresh. The
        // comparison is strict: 0xE000, exactly -0.5, keeps the scale colour, and 0xDFFF is the
        // first value drawn in the other one.
        const double v = conv_16bits_to_q14(d->surr_corr[i]);
        line2(t[i].x1, t[i].y1, t[i].x2, t[i].y2, 0, 1, v < -0.5 ? C_OVER : C_SCALE, window, DIM);
    }
}

void MainWindow::disp_audio_surr_51_normal(short window, short, short) { AudioSurroundLines(window, false); }
void MainWindow::disp_audio_surr_51_phantom_c(short window, short, short) { AudioSurroundLines(window, true); }

// --- error counters and status tables -----------------------------------------------

namespace {

enum : unsigned short { C_TITLE = 13, C_ERROR = 16, C_VALUE = 18 };
// The largest count that fits the four places of a table cell.
const uint16_t SHOWN_MAX = 9999;

uint16_t capped(uint16_t v) { return v >= 10000 ? SHOWN_MAX : v; }

// "%4d" of a counter when its channel is locked and its detection on, else blanks.
void make_string_err_value(unsigned short count, bool locked, bool enabled, char *text)
{
    if (locked && enabled)
        snprintf(text, 8, "%4d", count);
    else
        strcpy(text, "    ");
}

// One counter row of the status tables: where it lies, its counter, the
// switch that turns its detection off (non-zero) and its own rule.
enum RowRule { PLAIN, MUTE_ON_MPEG, PARITY_ON_HD_OR_AUDIO, CRC_NEEDS_FORMAT };
struct ErrRow {
    short y;
    uint16_t (AUDIO_READOUT_ST::*counter)[16];
    int16_t T_AUDIO_CONFIG::*detectOff;
    RowRule rule;
};
// The rows stand 64 apart because each holds two lines, the first four channels of the table and
// 32 below them the other four.
const ErrRow PCM_ROWS[] = {
    {176, &AUDIO_READOUT_ST::errorLevelOver, &T_AUDIO_CONFIG::errLevelOver, PLAIN},
    {240, &AUDIO_READOUT_ST::errorClip, &T_AUDIO_CONFIG::errClip, PLAIN},
    {304, &AUDIO_READOUT_ST::errorMute, &T_AUDIO_CONFIG::errMute, MUTE_ON_MPEG},
    {368, &AUDIO_READOUT_ST::errorParity, &T_AUDIO_CONFIG::errParityError, PARITY_ON_HD_OR_AUDIO},
    {432, &AUDIO_READOUT_ST::errorValidity, &T_AUDIO_CONFIG::errVaridityError, PLAIN},
    {496, &AUDIO_READOUT_ST::errorCrcDisp, &T_AUDIO_CONFIG::errCrcError, CRC_NEEDS_FORMAT},
    {560, &AUDIO_READOUT_ST::errorCodeVio, &T_AUDIO_CONFIG::errCodeViolation, PLAIN},
};
// The decoded channels of the Dolby table, and the two AES channels of its stream.
const ErrRow DOLBY_ROWS[] = {
    {176, &AUDIO_READOUT_ST::errorLevelOver, &T_AUDIO_CONFIG::errLevelOver, PLAIN},
    {240, &AUDIO_READOUT_ST::errorClip, &T_AUDIO_CONFIG::errClip, PLAIN},
    {304, &AUDIO_READOUT_ST::errorMute, &T_AUDIO_CONFIG::errMute, PLAIN},
};
// These rows stand 32 apart, half of the spacing above, because the two stream channels lie side
// by side on one line.
const ErrRow DOLBY_PAIR_ROWS[] = {
    {496, &AUDIO_READOUT_ST::errorParity, &T_AUDIO_CONFIG::errParityError, PARITY_ON_HD_OR_AUDIO},
    {528, &AUDIO_READOUT_ST::errorValidity, &T_AUDIO_CONFIG::errVaridityError, PLAIN},
    {560, &AUDIO_READOUT_ST::errorCrcDisp, &T_AUDIO_CONFIG::errCrcError, CRC_NEEDS_FORMAT},
    {592, &AUDIO_READOUT_ST::errorCodeVio, &T_AUDIO_CONFIG::errCodeViolation, PLAIN},
};

// Each heading names the channel on the upper line and the one below it, so "2/ 6" stands over
// channels 2 and 6. The lists must match the channel order in which the tables below fill their
// columns.
const char *const COLUMNS_1_TO_8[4] = {"1/ 5", "2/ 6", "3/ 7", "4/ 8"};
const char *const COLUMNS_9_TO_16[4] = {"9/13", "10/14", "11/15", "12/16"};
const char *const COLUMNS_LEFT_16[4] = {"1/ 9", "2/10", "3/11", "4/12"};
const char *const COLUMNS_RIGHT_16[4] = {"5/13", "6/14", "7/15", "8/16"};
const char *const COLUMNS_DOLBY[4] = {"D1/D5", "D2/D6", "D3/D7", "D4/D8"};
const char *const DOLBY_STREAM_MODES[4] = {"mode:--", "mode:16bit mode", "mode:20bit mode", "mode:24bit mode"};

// The table settings of a window: its slot's error switches.
const T_AUDIO_CONFIG &config_of_slot(short slot) { return last_mem->lstConfigInput[slot].pstAudConfig; }

} // namespace

void MainWindow::read_param_error_data(short window)
{
    AUDIO_MEAS_DATA_ST *d = AudioSlotData(window);
    if (!d)
        return;
    AUDIO_READOUT_ST &r = audioReadout;
    // The request is read once and holds for the whole pass. The flag in the segment is cleared
    // after all sixteen channels and the stream counter are done, so one request resets them
    // together.
    const bool reset = d->count_reset != 0;
    for (int n = 0; n < 16; n++) {
        r.errorLevelOver[n] = capped(d->err_level_over[n]);
        r.errorClip[n] = capped(d->err_clip[n]);
        r.errorMute[n] = capped(d->err_mute[n]);
        r.errorParity[n] = capped(d->err_parity[n]);
        r.errorValidity[n] = capped(d->err_validity[n]);
        r.errorCodeVio[n] = capped(d->err_code_vio[n]);
        // The old raw count is saved before the new one is read. In the other order both would be
        // equal and the channel-status page would always report NORMAL for a valid channel.
        r.errorCrcRawPrev[n] = r.errorCrcRaw[n];
        r.errorCrcRaw[n] = d->err_crc[n];
        // The CRC display latches: once the count reaches 9999 it stays there until a reset, even
        // if the counter in the segment goes on to a lower value. The reset is tested first so
        // that it can release the latch. The other counters are just capped on each readout.
        if (reset)
            r.errorCrcDisp[n] = 0, r.errorCrcSat[n] = 0;
        else if (r.errorCrcSat[n] == 1)
            r.errorCrcDisp[n] = SHOWN_MAX;
        else if (r.errorCrcRaw[n] >= SHOWN_MAX)
            r.errorCrcSat[n] = 1, r.errorCrcDisp[n] = SHOWN_MAX;
        else
            r.errorCrcDisp[n] = r.errorCrcRaw[n], r.errorCrcSat[n] = 0;
    }
    // The difference of the two pointers is the slot number, as AudioSlotData returned an element
    // of this same array.
    auto &stream = audio_data->yametadata[d - audio_data->data];
    // The stream's CRC count follows the same latch as the channels. Here the reset also writes 0
    // into the segment's counter, whereas for the channel CRC counts it clears the display alone.
    if (reset)
        stream.dolby_crc = 0, r.errorDolbyCrc = 0, r.errorDolbyCrcSat = 0;
    else if (r.errorDolbyCrcSat == 1)
        r.errorDolbyCrc = SHOWN_MAX;
    else if (stream.dolby_crc >= SHOWN_MAX)
        r.errorDolbyCrc = SHOWN_MAX, r.errorDolbyCrcSat = 1;
    else
        r.errorDolbyCrc = stream.dolby_crc, r.errorDolbyCrcSat = 0;
    if (reset)
        d->count_reset = 0;
    memcpy(r.format, d->format, sizeof r.format);
}

namespace {

// One counter cell of channel n; `mpegMute` lets the mute row follow its MPEG rule.
void draw_err_cell(MainWindow &m, short w, const ErrRow &row, short x, short y, short n, bool locked,
                   bool mpegMute)
{
    const short slot = convert_window_to_slot(w);
    // The switch is stored the other way round: 0 means that the detection is on.
    const bool on = config_of_slot(slot).*row.detectOff == 0;
    const uint16_t count = (audioReadout.*row.counter)[n];
    const short id = m.GetId(w);
    char text[8];
    make_string_err_value(count, locked, on, text);
    // The colour follows the count even when the cell is blank. The rules below call fixed() to
    // replace both, so a dash or blank set by a rule does not take the error colour.
    unsigned short code = count != 0 ? C_ERROR : C_VALUE;
    auto fixed = [&](const char *t) { strcpy(text, t), code = C_VALUE; };
    switch (row.rule) {
    // On an MPEG input the mute counter is replaced by a dash, but only in tables drawn with
    // mpegMute set and with the detection on. With the detection off the cell keeps its blanks.
    case MUTE_ON_MPEG:
        if (mpegMute && id == ID_MPEG && on)
            fixed("   -");
        break;
    // The parity count is shown for an SDI input whose GetHdSd is 0 and for the audio boards;
    // other inputs get a dash. An unlocked channel or a detection that is off keeps the blanks
    // made above.
    case PARITY_ON_HD_OR_AUDIO:
        if (locked && !(id == ID_SDI && m.GetHdSd(w) == 0) && !is_audio_board(id) && on)
            fixed("   -");
        break;
    // With format 0 the CRC count is not shown, whatever its value: the cell has "----" when the
    // channel is locked and the detection on, and blanks otherwise.
    case CRC_NEEDS_FORMAT:
        if (audioReadout.format[n] == 0)
            fixed(!locked || !on ? "    " : "----");
        break;
    case PLAIN: break;
    }
    m.charaParam(x, y, 1, code, text, w, DIM);
}

// The level and the counter rows of one column.
template <size_t N>
void draw_err_column(MainWindow &m, short w, const ErrRow (&rows)[N], short x, short r, short n, bool locked,
                     bool mpegMute)
{
    for (const ErrRow &row : rows)
        draw_err_cell(m, w, row, x, row.y + r, n, locked, mpegMute);
}

void draw_level(MainWindow &m, short w, short x, short y, short channel, bool locked)
{
    char text[16];
    m.make_string_level_value(w, channel, locked, text);
    m.charaParam(x, y, 24, C_VALUE, text, w, DIM);
}

void draw_elapsed(MainWindow &m, short w)
{
    const T_DISP_QT &d = tDispQt;
    // Masking keeps the index within the four stored times.
    const short k = w & 3;
    char text[16];
    snprintf(text, sizeof text, "%02d:%02d:%02d", d.audioResetHour[k], d.audioResetMinute[k], d.audioResetSecond[k]);
    m.charaParam(266, 624, 1, C_VALUE, text, w, DIM);
}

// The eight-channel table of the shown group: level and lock of entry i,
// counters of channel b + i.
void draw_8ch_table(MainWindow &m, short w, bool mpegMute)
{
    // The readers have already picked the group, so level and lock are taken from entry i, while
    // the error counters cover all sixteen channels and need the offset b. For i = 2 in the upper
    // group that is entry 2 and counter 10.
    const bool upper = audio_of(w).dispCh != 0;
    const short b = upper ? 8 : 0;
    for (short j = 0; j < 4; j++)
        m.charaParam(186 + 80 * j, 80, upper && j > 0 ? 24 : 1, C_TITLE, (upper ? COLUMNS_9_TO_16 : COLUMNS_1_TO_8)[j],
                     w, DIM);
    for (short i = 0; i < 8; i++) {
        const short x = 186 + 80 * (i % 4), r = i > 3 ? 32 : 0;
        const bool locked = audioReadout.lock[i] != 0;
        draw_level(m, w, x, 112 + r, i, locked);
        draw_err_column(m, w, PCM_ROWS, x, r, b + i, locked, mpegMute);
    }
    draw_elapsed(m, w);
}

} // namespace

void MainWindow::disp_audio_status(short window, short type)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3 || !AudioSlotData(w))
        return;
    if (type == 0) {
        draw_8ch_table(*this, w, true);
        return;
    }
    const bool right = type == 2;
    const short x0 = right ? 618 : 186;
    for (short j = 0; j < 4; j++)
        charaParam(x0 + 80 * j, 80, 1, C_TITLE, (right ? COLUMNS_RIGHT_16 : COLUMNS_LEFT_16)[j], w, DIM);
    for (short i = 0; i < 8; i++) {
        const short x = x0 + 80 * (i % 4), r = i > 3 ? 32 : 0;
        // Each half of the 16-channel table pairs channels that lie eight apart. The left half
        // takes 0-3 and 8-11, the right one 4-7 and 12-15: i = 5 on the right is channel 13, the
        // lower number under the heading "6/14".
        const short n = right ? (i < 4 ? i + 4 : i + 8) : (i < 4 ? i : i + 4);
        const bool locked = audioReadout.lock[n] != 0;
        draw_level(*this, w, x, 112 + r, n, locked);
        draw_err_column(*this, w, PCM_ROWS, x, r, n, locked, true);
    }
    draw_elapsed(*this, w);
}

// The same table as for type 0 above, but the mute row keeps its count on an MPEG input instead of
// the dash.
void MainWindow::disp_audio_status_mix(short window, short)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3 && AudioSlotData(w))
        draw_8ch_table(*this, w, false);
}

void MainWindow::disp_audio_status_dolby(short window, short group, unsigned short dx, unsigned short dy, bool time)
{
    const short w = GetWindow(window);
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(w);
    if (w < 0 || w > 3 || !d)
        return;
    const T_AUDIO &a = audio_of(w);
    const auto &stream = audio_data->yametadata[d - audio_data->data];
    // The decoded values are shown when the stream matches the chosen kind: audDolby 0 needs
    // formats 4-6, the "DE" entries of the format names further down, and audDolby 2 needs 0-3,
    // the "DD" ones. Otherwise the levels read "U.L" and the counters are blank.
    const bool F = (a.audDolby == 0 && stream.bsfmt >= 4 && stream.bsfmt <= 6) || (a.audDolby == 2 && stream.bsfmt <= 3);
    for (short j = 0; j < 4; j++)
        charaParam(dx + 186 + 80 * j, 80 + dy, 24, C_TITLE, COLUMNS_DOLBY[j], w, DIM);
    for (short i = 0; i < 8; i++) {
        // Any group other than 0 reads entries 8-15, where read_level_status_8ch_mix leaves the
        // decoded channels behind the eight input channels.
        const short h = i + (group != 0 ? 8 : 0), x = dx + 186 + 80 * (i % 4), r = (i > 3 ? 32 : 0) + dy;
        draw_level(*this, w, x, 112 + r, h, F);
        draw_err_column(*this, w, DOLBY_ROWS, x, r, h, F, false);
    }
    char text[32];
    if (a.audDolby != 1 && F)
        snprintf(text, sizeof text, "%6d", audioReadout.errorDolbyCrc);
    else
        strcpy(text, "       ");
    charaParam(dx + 298, 368 + dy, 1, audioReadout.errorDolbyCrc != 0 ? C_ERROR : C_VALUE, text, w, DIM);
    if (!EnableStatusQ_Log(w)) {
        const char *mode = DOLBY_STREAM_MODES[0];
        // The position in the frame is shown for an SDI input with a matching stream; anything
        // else gets dashes. A dstrmstat outside 1-3 leaves the mode at "--" and so does not index
        // past the four names.
        if (GetId(w) == ID_SDI && F) {
            snprintf(text, sizeof text, "H:%4d V:%4d", stream.frameloc_h, stream.frameloc_v);
            if (stream.dstrmstat >= 1 && stream.dstrmstat <= 3)
                mode = DOLBY_STREAM_MODES[stream.dstrmstat];
        } else {
            strcpy(text, "H:---- V:----");
        }
        charaParam(dx + 282, 400 + dy, 1, C_VALUE, text, w, DIM);
        charaParam(dx + 282, 432 + dy, 24, C_VALUE, mode, w, DIM);
    }
    // The group picks the channel pair that carries the stream: group 3 gives channels 6 and 7,
    // shown as 7 and 8. A group outside 0-7 falls back to the first pair.
    const short g = a.audDolbyGroup >= 0 && a.audDolbyGroup <= 7 ? 2 * a.audDolbyGroup : 0;
    for (short i = 0; i < 2; i++) {
        const short n = g + i, x = dx + 298 + 112 * i;
        snprintf(text, sizeof text, "  %2d", n + 1);
        charaParam(x, 464 + dy, 1, C_TITLE, text, w, DIM);
        draw_err_column(*this, w, DOLBY_PAIR_ROWS, x, dy, n, F, false);
    }
    // Beside the mix table this is false, as that table has drawn the elapsed time already.
    if (time)
        draw_elapsed(*this, w);
}

// --- channel-status and user-bit pages ----------------------------------------------

namespace {

const char *const strFormat[2] = {"Consumer", "Professional"};
const char *const strAudioData[2] = {"PCM", "No-PCM"};
const char *const strEmphasis[8] = {"Not indicated", "No emphasis", "Reserved", "50/15-us",
                                    "Reserved",      "Reserved",    "Reserved", "CCITT J.17"};
const char *const strSignalLock[2] = {"Locked", "Unlocked"};
const char *const strReference[4] = {"Not reference", "Grade2", "Grade1", "Reserved"};
// The second text is the lower of two lines, and null means there is none. The reader then writes
// blanks of the same width, so that no old text stays on the screen.
const char *const strChMode[16][2] = {
    {"Not indicated", nullptr}, {"Double sampling", "- stereo left  "}, {"Stereophonic", nullptr},
    {"Reserved", nullptr},      {"Single-channel", nullptr},            {"Reserved", nullptr},
    {"User defined", nullptr},  {"Reserved", nullptr},                  {"Two-channel", nullptr},
    {"Double sampling", "- stereo right "}, {"User defined", nullptr},  {"Reserved", nullptr},
    {"Primary", "/secondary     "},         {"Reserved", nullptr},      {"Double sampling", nullptr},
    {"Multi-channel", nullptr}};
const char *const strChModeNoSecondLine = "               ";
// The length code is read from one of two lists: this one goes up to 20 bits, the next one up to
// 24. make_string_ch_status chooses between them by the low three bits of byte 2.
const char *const strResolution1[8] = {"Not indicated", "16bits", "18bits", "Reserved",
                                       "19bits",        "20bits", "17bits", "Reserved"};
const char *const strResolution2[8] = {"Not indicated", "20bits", "22bits", "Reserved",
                                       "23bits",        "24bits", "21bits", "Reserved"};
const char *const strResolution3 = "User defined";
const char *const strAlignment[4] = {"Not indicated", "EBU R68", "SMPTE RP155", "Reserved"};
const char *const strManagement[16] = {"Not indicated", "Reserved",     "IEC60958-3", "Reserved",
                                       "AES18",         "Reserved",     "Reserved",   "Reserved",
                                       "192-bit",       "Reserved",     "Reserved",   "Reserved",
                                       "User defined",  "Reserved",     "Reserved",   "Reserved"};
const char *const strStatusBlank = "                    ";

// A sampling rate: its name and sample period, plain and pulled down by 1.001.
struct SampleRate {
    const char *name, *name1001;
    double period, period1001;
};
// The pulled-down clock runs slower by 1.001, so its period is longer by that factor: 48 kHz has a
// period of 1/48000 s, or 1.001/48000 s when pulled down.
constexpr SampleRate rate(const char *name, const char *name1001, double hz)
{
    return {name, name1001, 1 / hz, 1.001 / hz};
}
// A period of 0 marks an entry without a known rate; the time of day is then shown as dashes
// instead of being worked out.
constexpr SampleRate none(const char *name) { return {name, name, 0, 0}; }
const SampleRate strSampleFreq1[4] = {none("Not indicated"), rate("44.1kHz", "44.1kHz/1.001", 44100),
                                      rate("48kHz", "48kHz/1.001", 48000), rate("32kHz", "32kHz/1.001", 32000)};
const SampleRate strSampleFreq2[16] = {
    none("Not indicated"),  rate("24kHz", "24kHz/1.001", 24000),       rate("96kHz", "96kHz/1.001", 96000),
    rate("192kHz", "192kHz/1.001", 192000), none("Reserved"),           none("Reserved"),
    none("Reserved"),       none("Reserved"),                           none("Reserved"),
    rate("22.05kHz", "22.05kHz/1.001", 22050), rate("88.2kHz", "88.2kHz/1.001", 88200),
    rate("176.4kHz", "176.4kHz/1.001", 176400), none("Reserved"),       none("Reserved"),
    none("Reserved"),       none("User defined")};

// Bits `first`.. of a byte as a number, the lowest-numbered bit least significant.
unsigned bits(unsigned char byte, int first, int count) { return (byte >> first) & ((1u << count) - 1); }

// The field must have room for 50 characters; a longer text is cut and still ends with a zero.
void put(char *field, const char *text) { snprintf(field, 50, "%s", text); }

// Four bytes as characters; one outside the printable range shows as a blank.
void put_chars(char *field, const unsigned char *b)
{
    for (int i = 0; i < 4; i++) {
        // The top bit of each byte is dropped before the test, so 0xC1 shows as "A" (0x41).
        const unsigned char c = b[i] & 0x7F;
        field[i] = c < 32 || c > 126 ? ' ' : (char)c;
    }
    field[4] = 0;
}

// The page channel of the channel-status or user-bit page.
short page_channel(const T_AUDIO &a, bool user)
{
    // The 16-channel pages have their own channel setting, while the 8-channel setting counts
    // within the shown group and gets 8 added for the upper one. A result outside 0-15 becomes -1,
    // which the pages treat as unlocked.
    const short c = a.noCh != 0 ? (user ? a.userCh16 : a.statusCh16)
                                : (short)((user ? a.userCh8 : a.statusCh8) + (a.dispCh == 1 ? 8 : 0));
    return c >= 0 && c < 16 ? c : -1;
}

} // namespace

// Bit 0 changes places with bit 7, and so on inwards: 0xB0 (10110000) becomes 0x0D (00001101).
unsigned char bit_reverse(unsigned char v)
{
    unsigned char r = 0;
    for (int i = 0; i < 8; i++)
        r |= ((v >> i) & 1) << (7 - i);
    return r;
}

void make_string_ch_status(short window, unsigned char *b, chStatusStrings *p, bool locked)
{
    char *const fields[14] = {p->format, p->audioData, p->emphasis, p->sampleFreq, p->signalLock,
                              p->reference, p->wordLength, p->chMode1, p->chMode2, p->alignment,
                              p->origin, p->destination, p->crc, p->timeOfDay};
    // The fields are all filled with blanks first, so the early returns below leave blanks and not
    // the text of an earlier readout.
    for (char *f : fields)
        put(f, strStatusBlank);
    if (!locked)
        return;
    put(p->format, strFormat[bits(b[0], 0, 1)]);
    // The meanings used below belong to the professional layout. For a consumer block the format
    // name is the one field that can be given, and the rest stays blank.
    if (bits(b[0], 0, 1) == 0)
        return;
    put(p->audioData, strAudioData[bits(b[0], 1, 1)]);
    put(p->emphasis, strEmphasis[bits(b[0], 2, 3)]);
    put(p->signalLock, strSignalLock[bits(b[0], 5, 1)]);
    // The two top bits of byte 0 give the rate; when they are 0 the finer code in bits 3-6 of byte
    // 4 is used. With byte 0 = 0x81 the top bits are 2, which is 48kHz.
    const SampleRate &r = bits(b[0], 6, 2) != 0 ? strSampleFreq1[bits(b[0], 6, 2)] : strSampleFreq2[bits(b[4], 3, 4)];
    const bool pulled = bits(b[4], 7, 1) != 0;
    put(p->sampleFreq, pulled ? r.name1001 : r.name);
    const double period = pulled ? r.period1001 : r.period;
    put(p->reference, strReference[bits(b[4], 0, 2)]);
    const unsigned use = bits(b[2], 0, 3), length = bits(b[2], 3, 3);
    // The low three bits of byte 2 choose the list and the next three the entry: 0x2C has 4 and 5,
    // which gives "24bits" from the second list. A use code other than 0, 2 or 4 shows "User
    // defined".
    put(p->wordLength, use == 0 || use == 2 ? strResolution1[length] : use == 4 ? strResolution2[length] : strResolution3);
    const auto &mode = strChMode[bits(b[1], 0, 4)];
    put(p->chMode1, mode[0]);
    put(p->chMode2, mode[1] ? mode[1] : strChModeNoSecondLine);
    put(p->alignment, strAlignment[bits(b[2], 6, 2)]);
    put_chars(p->origin, b + 6);
    put_chars(p->destination, b + 10);
    // The time of day is a 32-bit sample count with the lowest byte first. Times the sample period
    // it gives seconds: 172824000 samples at 48kHz are 3600.5 s, shown as 01:00:00.
    const uint32_t samples = b[18] | (uint32_t)b[19] << 8 | (uint32_t)b[20] << 16 | (uint32_t)b[21] << 24;
    const double t = period * samples;
    // A count beyond the last second of a day cannot be a time and shows stars. A rate without a
    // period makes t 0, passes this test and gets its dashes from the next one.
    if (t > 86399)
        put(p->timeOfDay, "**:**:**");
    else if (period == 0)
        put(p->timeOfDay, "--:--:--");
    else {
        const unsigned whole = (unsigned)t;
        snprintf(p->timeOfDay, 50, "%02u:%02u:%02u", whole / 3600, whole / 60 % 60, whole % 60);
    }
    // The CRC is judged by its counter, not worked out from the bytes: if the raw count did not
    // change between the last two readouts the text is NORMAL. A window outside 0-3 or a channel
    // outside 0-15 gives ERROR.
    const short c = window >= 0 && window <= 3 ? page_channel(audio_of(window), false) : -1;
    const bool still = c >= 0 && audioReadout.errorCrcRaw[c] == audioReadout.errorCrcRawPrev[c];
    put(p->crc, still ? "NORMAL" : "ERROR");
}

void make_string_user_bit(short, unsigned char *b, userBitStrings *p, bool locked)
{
    put(p->management, locked ? strManagement[bits(b[1], 4, 4)] : strStatusBlank);
}

void MainWindow::read_param_channel_status_byte(short window)
{
    if (const AUDIO_MEAS_DATA_ST *d = AudioSlotData(window))
        memcpy(audioReadout.chStatus, d->ch_status, sizeof audioReadout.chStatus);
}

void MainWindow::read_param_userbit_byte(short window)
{
    if (const AUDIO_MEAS_DATA_ST *d = AudioSlotData(window))
        memcpy(audioReadout.userBit, d->user_bit, sizeof audioReadout.userBit);
}

void MainWindow::disp_audio_status_status(short window)
{
    const short w = GetWindow(window);
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(w);
    if (w < 0 || w > 3 || !d)
        return;
    const T_AUDIO &a = audio_of(w);
    const short c = page_channel(a, false);
    // The lock comes from the segment's srclock mask here, while the level pages use its lock
    // mask. When it is off, the fields are blank and the byte table shows dashes.
    const bool locked = c >= 0 && lock_bit(d->srclock, c);
    chStatusStrings p;
    make_string_ch_status(w, audioReadout.chStatus, &p, locked);
    // This is the order of the rows on the page and differs from the order of the fields above.
    // The CRC text must stay at index 13, which the loop tests for the error colour.
    const char *const rows[14] = {p.format,     p.audioData, p.emphasis,  p.signalLock, p.sampleFreq,
                                  p.reference,  p.chMode1,   p.chMode2,   p.wordLength, p.alignment,
                                  p.origin,     p.destination, p.timeOfDay, p.crc};
    for (int i = 0; i < 14; i++) {
        const bool error = i == 13 && strcmp(p.crc, "ERROR") == 0;
        charaParam(250, 100 + 32 * i, 1, error ? C_ERROR : C_VALUE, rows[i], w, DIM);
    }
    // With the alignment setting at 0 the bytes are shown bit-reversed, the lowest bit leftmost.
    // Only the display changes, as the texts above are made from the bytes as read.
    disp_audio_status_byte(w, audioReadout.chStatus, locked, a.statusStatusAlign == 0);
}

void MainWindow::disp_audio_status_user(short window)
{
    const short w = GetWindow(window);
    const AUDIO_MEAS_DATA_ST *d = AudioSlotData(w);
    if (w < 0 || w > 3 || !d)
        return;
    const T_AUDIO &a = audio_of(w);
    const short u = page_channel(a, true);
    const bool locked = u >= 0 && lock_bit(d->srclock, u);
    userBitStrings p;
    make_string_user_bit(w, audioReadout.chStatus, &p, locked);
    charaParam(250, 100, 1, C_VALUE, p.management, w, DIM);
    disp_audio_status_byte(w, audioReadout.userBit, locked, a.statusUserAlign == 0);
}

void MainWindow::disp_audio_status_byte(short window, unsigned char *bytes, bool locked, bool reverse)
{
    // The 24 bytes stand in two columns of twelve: byte 13 is at x 880 on the second row, y 164.
    for (int i = 0; i < 24; i++) {
        // Eight digits and the closing zero; the dashes remain when the channel is not locked.
        unsigned char text[9] = "--------";
        if (locked)
            AncDec2Bin(text, reverse ? bit_reverse(bytes[i]) : bytes[i], 8);
        charaParam(i < 12 ? 624 : 880, 132 + 32 * (i % 12), 1, C_VALUE, (const char *)text, window, DIM);
    }
}

// --- Dolby metadata pages ------------------------------------------------------------

namespace {

const char *const strBitstreamFormat_E[8] = {"DD 32bit", "DD 16bit Ch1", "DD 16bit Ch2", "DD 16bit Ch1/2",
                                             "DE 24bit", "DE 20bit",     "DE 16bit",     "PCM"};
const char *const strProgramConfig_E[24] = {"5.1+2", "5.1+2*1", "4+4",     "4+2*2",   "4+2+2*1", "4+4*1",
                                            "4*2",   "3*2+2*1", "2*2+4*1", "2+6*1",   "8*1",     "5.1",
                                            "4+2",   "4+2*1",   "3*2",     "2*2+2*1", "2+4*1",   "6*1",
                                            "4",     "2+2",     "2+2*1",   "4*1",     "7.1",     "7.1Screen"};
const char *const strFramerate_E[10] = {"reserved", "23.98fps", "24fps",    "25fps",  "29.97fps",
                                        "30fps",    "50fps",    "59.94fps", "60fps",  "unknown"};
const char *const strDatarate_E[32] = {
    "32kbps",   "40kbps",   "48kbps",   "56kbps",   "64kbps",   "80kbps",   "96kbps",   "112kbps",
    "128kbps",  "160kbps",  "192kbps",  "224kbps",  "256kbps",  "320kbps",  "384kbps",  "448kbps",
    "512kbps",  "576kbps",  "640kbps",  "reserved", "reserved", "reserved", "reserved", "reserved",
    "reserved", "reserved", "reserved", "reserved", "reserved", "reserved", "reserved", "Not Specified"};
// Mode 7 is missing on purpose: its meaning depends on the coding mode, so bitstream_mode handles
// it before this table is used.
const char *const strBitstreamMode_E[7] = {"Main Complete", "Main M & E", "Visual Imp", "Hear Imp",
                                           "Dialogue",      "Commentary", "Emergency"};
const char *const strBitstreamModeReserved_E[3] = {"reserved", "Voice Over", "Karaoke"};
// The two coding-mode tables differ only in entry 0, which is reserved on the Dolby E page and
// "1+1" on the AC-3 page.
const char *const strCodingMode_E[8] = {"reserved", "1/0", "2/0", "3/0", "2/1", "3/1", "2/2", "3/2"};
const char *const strCodingMode_D[8] = {"1+1", "1/0", "2/0", "3/0", "2/1", "3/1", "2/2", "3/2"};
const char *const strCenterMixLvl_E[3] = {"-3.0dB", "-4.5dB", "-6.0dB"};
const char *const strSurroundMixLvl_E[3] = {"-3.0dB", "-6.0dB", "-inf dB"};
const char *const strDolbySurroundMode_E[3] = {"not indicate", "off", "on"};
const char *const strLfeChannel_E[2] = {"off", "on"};
const char *const strRoomType_E[3] = {"not indicate", "Large Room", "Small Room"};
const char *const strCopyrightBit_E[2] = {"Not Protected", "Protected"};
const char *const strOrgBitstream_E[2] = {"Not Original", "Original"};
const char *const strOnOff_E[2] = {"off", "on"};  // the DC, lowpass, LFE lowpass filters, phase shift, attenuator, RF protection
const char *const strSamplerate_D[3] = {"48kHz", "44.1kHz", "32kHz"};
const char *const strStereoDmixMode_Ebi[3] = {"not indicate", "Lt/Rt Preferred", "Lo/Ro Preferred"};
const char *const strMixLvl_Ebi[8] = {"+3.0dB", "+1.5dB", "0.0dB", "-1.5dB", "-3.0dB", "-4.5dB", "-6.0dB", "-inf dB"};
const char *const strSurroundExMode_Ebi[3] = {"not indicate", "off", "on"};
const char *const strAdConverterType_Ebi[2] = {"standard", "HDCD"};
const char *const strNotExist = "not exist";
const char *const strNotDefined = "not defined";

// The callers cast their signed fields to unsigned short, so a negative value becomes a large one,
// such as -1 to 65535, and falls outside the range. One test thus covers both ends before a table
// is indexed.
bool inRange(unsigned short low, unsigned short high, unsigned short value) { return low <= value && value <= high; }
const char *set_meta_str(unsigned short low, unsigned short high, unsigned short value, const char *const *table)
{
    return inRange(low, high, value) ? table[value] : strNotDefined;
}
const char *set_meta_str(unsigned short low, unsigned short high, unsigned short value, const char *text)
{
    return inRange(low, high, value) ? text : strNotDefined;
}
template <size_t N> const char *from(const char *const (&table)[N], int16_t value)
{
    return set_meta_str(0, N - 1, (unsigned short)value, table);
}

// One value of a metadata page, right-aligned at `right`.
struct MetaValue {
    short dy, right;
    std::string text;
};

// The texts of the rules shared by the Dolby E and AC-3 pages, of program k.
std::string bitstream_mode(const DOLBY_METADATA_ST &m, int k)
{
    // Mode 7 is named by the coding mode: 0 is reserved, 1 is "Voice Over" and anything else is
    // "Karaoke".
    if (m.bsmod[k] == 7)
        return strBitstreamModeReserved_E[m.acmod[k] == 0 ? 0 : m.acmod[k] == 1 ? 1 : 2];
    return from(strBitstreamMode_E, m.bsmod[k]);
}
std::string mix_level(const DOLBY_METADATA_ST &m, int k)
{
    if (m.adprodie[k] == 0)
        return strNotExist;
    // set_meta_str may hand back a pointer to this local buffer. Returning a std::string copies
    // the text before the buffer goes, which a plain pointer as return type would not do.
    char text[16];
    // The stored value counts up from 80 dB: 25 is shown as 105dB. Values outside 0-31 read "not
    // defined".
    snprintf(text, sizeof text, "%ddB", m.mixlev[k] + 80);
    return set_meta_str(0, 31, (unsigned short)m.mixlev[k], text);
}
std::string room_type(const DOLBY_METADATA_ST &m, int k) { return m.adprodie[k] == 0 ? strNotExist : from(strRoomType_E, m.rmtype[k]); }
std::string dialnorm(const DOLBY_METADATA_ST &m, int k)
{
    char text[16];
    snprintf(text, sizeof text, "-%ddB", m.dlnrm[k]);
    // Zero is not a valid level here, so the range starts at 1: a stored 27 reads "-27dB" and a
    // stored 0 "not defined".
    return set_meta_str(1, 31, (unsigned short)m.dlnrm[k], text);
}

std::vector<MetaValue> dolby_e_values(const DOLBY_METADATA_ST &m, int k)
{
    char tc[32];
    const int16_t t[4] = {m.tchrs, m.tcmin, m.tcsec, m.tcfrm};
    // The time code is shown when all four parts fit two digits; one part outside 0-99 turns the
    // whole text into stars.
    if (std::all_of(t, t + 4, [](int16_t v) { return inRange(0, 99, (unsigned short)v); }))
        snprintf(tc, sizeof tc, "%02d:%02d:%02d:%02d", t[0], t[1], t[2], t[3]);
    else
        strcpy(tc, "**:**:**:**");
    // The program name is cut at 49 characters even if it has no closing zero. The entries give
    // their place themselves, so their order in the list does not affect the page.
    return {{32, 980, std::string(m.pdtext_ascii[k], strnlen(m.pdtext_ascii[k], 49))},
            {64, 500, from(strBitstreamFormat_E, m.bsfmt)},
            {96, 500, from(strProgramConfig_E, m.pgmcfg)},
            {64, 980, tc},
            {96, 980, from(strFramerate_E, m.frmrate)},
            {168, 500, from(strDatarate_E, m.drate[k])},
            {200, 500, bitstream_mode(m, k)},
            {232, 500, from(strCodingMode_E, m.acmod[k])},
            {296, 500, from(strCenterMixLvl_E, m.cmxlev[k])},
            {328, 500, from(strSurroundMixLvl_E, m.smxlev[k])},
            {360, 500, from(strDolbySurroundMode_E, m.dsmod[k])},
            {392, 500, from(strLfeChannel_E, m.lfeon[k])},
            {424, 500, mix_level(m, k)},
            {456, 500, room_type(m, k)},
            {488, 500, from(strCopyrightBit_E, m.copyrtb[k])},
            {520, 500, from(strOrgBitstream_E, m.origbs[k])},
            {552, 500, from(strOnOff_E, m.hpfon[k])},
            {168, 980, from(strOnOff_E, m.bwlpfon[k])},
            {200, 980, from(strOnOff_E, m.lfelpfon[k])},
            {232, 980, from(strOnOff_E, m.sur90on[k])},
            {264, 980, from(strOnOff_E, m.suratton[k])},
            {296, 980, from(strOnOff_E, m.rfpremph[k])},
            {360, 980, dialnorm(m, k)}};
}

std::vector<MetaValue> ac3_values(const DOLBY_METADATA_ST &m)
{
    char id[16];
    snprintf(id, sizeof id, "%d", m.bsid);
    // AC-3 carries one program, so index 0 of each per-program field is used. The coding mode is
    // looked up in the AC-3 table, where 0 is valid.
    return {{32, 500, set_meta_str(0, 8, (unsigned short)m.bsid, id)},
            {64, 500, from(strBitstreamFormat_E, m.bsfmt)},
            {96, 500, from(strSamplerate_D, m.fscod)},
            {160, 500, from(strDatarate_E, m.drate[0])},
            {192, 500, bitstream_mode(m, 0)},
            {224, 500, from(strCodingMode_D, m.acmod[0])},
            {256, 500, from(strCenterMixLvl_E, m.cmxlev[0])},
            {288, 500, from(strSurroundMixLvl_E, m.smxlev[0])},
            {320, 500, from(strDolbySurroundMode_E, m.dsmod[0])},
            {352, 500, from(strLfeChannel_E, m.lfeon[0])},
            {384, 500, mix_level(m, 0)},
            {416, 500, room_type(m, 0)},
            {448, 500, from(strCopyrightBit_E, m.copyrtb[0])},
            {480, 500, from(strOrgBitstream_E, m.origbs[0])},
            {160, 980, dialnorm(m, 0)}};
}

std::vector<MetaValue> extended_values(const DOLBY_METADATA_ST &m, int k)
{
    // The extended data comes in two blocks with a presence flag each. The first covers the five
    // downmix values and the second the last three; values of an absent block read "not exist",
    // whatever their fields hold.
    const bool first = m.xbsile[k] != 0, second = m.xbsi2e[k] != 0;
    auto one = [](bool present, const std::string &text) { return present ? text : std::string(strNotExist); };
    return {{40, 740, one(first, from(strStereoDmixMode_Ebi, m.dmxm[k]))},
            {72, 740, one(first, from(strMixLvl_Ebi, m.ltrtcm[k]))},
            {104, 740, one(first, from(strMixLvl_Ebi, m.ltrtsm[k]))},
            {136, 740, one(first, from(strMixLvl_Ebi, m.lorocm[k]))},
            {168, 740, one(first, from(strMixLvl_Ebi, m.lorosm[k]))},
            {232, 740, one(second, from(strSurroundExMode_Ebi, m.dsrxm[k]))},
            {264, 740, one(second, strNotDefined)},  // the headphone mode is never decoded
            {296, 740, one(second, from(strAdConverterType_Ebi, m.adctyp[k]))}};
}

// Draws a page's values, or the empty text in each place when `shown` is false.
void draw_meta(MainWindow &m, short w, const std::vector<MetaValue> &values, bool shown)
{
    const short top = getAudioDispPosOffset_E_Meta();
    for (const MetaValue &v : values) {
        // The values are worked out even when they are not shown, and each place is still drawn
        // with an empty text.
        const std::string &text = shown ? v.text : std::string();
        // A character is 16 wide, so the start lies 16 times the length left of the right edge:
        // "48kHz" with its right edge at 500 starts at 420.
        m.charaParam(v.right - 16 * (short)text.size(), top + v.dy, 1, C_VALUE, text.c_str(), w, DIM);
    }
}

// A program outside 0-7 falls back to the first one, which keeps the per-program arrays within
// their bounds.
short program_of(short program) { return program >= 0 && program < 8 ? program : 0; }

} // namespace

void MainWindow::disp_audio_status_dolby_e_meta(short window, DOLBY_METADATA_ST *md, short program)
{
    // Valid metadata of another stream kind is not shown: this page takes formats 4-6 and the AC-3
    // page 0-3. The two extended pages below ask for validity alone.
    if (md)
        draw_meta(*this, window, dolby_e_values(*md, program_of(program)),
                  md->is_valid != 0 && inRange(4, 6, (unsigned short)md->bsfmt));
}

void MainWindow::disp_audio_status_dolby_d_meta(short window, DOLBY_METADATA_ST *md)
{
    if (md)
        draw_meta(*this, window, ac3_values(*md), md->is_valid != 0 && inRange(0, 3, (unsigned short)md->bsfmt));
}

void MainWindow::disp_audio_status_dolby_e_ebi_meta(short window, DOLBY_METADATA_ST *md, short program)
{
    if (md)
        draw_meta(*this, window, extended_values(*md, program_of(program)), md->is_valid != 0);
}

void MainWindow::disp_audio_status_dolby_d_ebi_meta(short window, DOLBY_METADATA_ST *md)
{
    if (md)
        draw_meta(*this, window, extended_values(*md, 0), md->is_valid != 0);
}

// --- loudness chart graph -----------------------------------------------------------

namespace {

enum : unsigned short { C_SHORT_CURVE = 38, C_LONG_CURVE = 39 };
// The chart data is a ring of this many columns, which starts at dispStart with the newest one and
// runs towards older ones.
const int CHART_COLUMNS = 750;

// One column's run of a curve: the heights below the chart top of its
// highest and lowest level.
struct Run {
    // Heights grow downwards, so a higher level has the smaller number and top is normally not
    // above bottom in value.
    int top, bottom;
};
bool is_point(const Run &r) { return r.top == r.bottom; }
template <typename T> bool same(const std::array<T, 4> &a, const std::array<T, 4> &b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}
bool is_thin(const Run &r) { return r.top - r.bottom >= -2 && r.top - r.bottom <= 2; }
// One pixel is added at each end, so a flat run at 100 becomes 99 to 101 and a level curve is
// three pixels thick.
Run widened(const Run &r) { return {r.top - 1, r.bottom + 1}; }
// Joined to the previous column's run so that the curve has no gap, then
// kept inside the chart.
Run joined(Run r, const Run &prev)
{
    // Here prev is the run of the newer neighbour. With prev 100-110, a run 120-125 is stretched
    // up to 110-125, and a run 80-90 is stretched down to 80-100. Runs that already overlap keep
    // their ends.
    if (r.top > prev.bottom)
        r.top = prev.bottom;
    else if (r.bottom < prev.top)
        r.bottom = prev.top;
    return {std::clamp(r.top, 0, 240), std::clamp(r.bottom, 0, 240)};
}

// A row of the scale layer looked at: where its pixel differs from the next
// one, and whether it holds one of the runs' colours (its value is seen at
// its first pixel and after each edge).
void look_at(MainWindow::ChartPicture::ScaleRow &row, const QRgb *pixels, int width, const std::vector<QRgb> &colours)
{
    auto curve = [&colours](QRgb v) { return std::find(colours.begin(), colours.end(), v) != colours.end(); };
    // Besides the edges this drops the shift lists kept for the row, which would be out of date
    // after the row is looked at again.
    row = {};
    row.known = true;
    row.curve = width > 0 && curve(pixels[0]);
    for (int x = 0; x + 1 < width; x++)
        if (pixels[x] != pixels[x + 1]) {
            row.edges.push_back(x);
            row.curve = row.curve || curve(pixels[x + 1]);
        }
}

// Each of `n` moved pixels that is the scale's pixel it came from
// (`moved`) gets the scale's pixel of its new place (`here`); elsewhere the
// two are the same, so that the whole row is gone through four pixels at
// a time, without a branch.
void mend_moved(QRgb *row, const QRgb *here, const QRgb *moved, int n)
{
    typedef QRgb Four __attribute__((vector_size(4 * sizeof(QRgb))));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        // The pixels are copied in and out with memcpy because the rows need not be aligned to the
        // vector's size.
        Four r, h, m;
        memcpy(&r, row + x, sizeof r);
        memcpy(&h, here + x, sizeof h);
        memcpy(&m, moved + x, sizeof m);
        // The comparison gives all ones in each lane that is equal and zeros in the others. It
        // then serves as a mask that takes the scale's pixel in the equal lanes and keeps the
        // moved pixel elsewhere.
        const Four scale = (Four)(r == m);
        r = (r & ~scale) | (h & scale);
        memcpy(row + x, &r, sizeof r);
    }
    for (; x < n; x++)
        if (row[x] == moved[x])
            row[x] = here[x];
}

} // namespace

void MainWindow::disp_audio_chart_graph(short window, short x, short y, short dx)
{
    disp_audio_chart_columns(window, x, y, dx, false);
}

void MainWindow::disp_audio_chart_graph_mag(short window, short x, short y, short dx)
{
    disp_audio_chart_columns(window, x, y, dx, true);
}

void MainWindow::disp_audio_chart_columns(short window, short x, short y, short dx, bool magnified)
{
    const short w = GetWindow(window), slot = convert_window_to_slot(w);
    if (slot < 0 || slot > 3 || !audio_data)
        return;
    const T_AUDIO_CONFIG &c = last_mem->lstConfigInput[slot].pstAudConfig;
    originX = originY = 0;
    double fx = 1, fy = 1;
    GetSize(&fx, &fy, window);
    // The dual layout has half the width, so two chart columns fall on one unit of x.
    const double s = dual() ? 0.5 : 1;
    // A period outside 0-7 falls back to the first chart, so the eight chart records are not
    // indexed out of bounds.
    const int span = c.chartPeriod >= 0 && c.chartPeriod <= 7 ? c.chartPeriod : 0;
    const AUDIO_CHART_ST &mainChart = audio_data->chart.mainData[span], &subChart = audio_data->chart.subData[span];
    const bool sub = c.audLoudChModeSub != 0;
    const double T = c.audLoudTargetLevel / 10.0;
    // The magnified chart begins 9 dB above the target. Heights are counted from there and
    // stretched by yz, so a level of target + 9 lies at height 0.
    const int top = get60dBtoPixel(T + 9);
    const float yz = audio_data->chart.mag.yz;
    const bool db90 = audio_of(w).meterDyna == 1;
    auto height = [&](float v) {
        if (magnified)
            return (int)(yz * (get60dBtoPixel(v) - top));
        return (int)(db90 ? get90dBtoPixelHalf(v) : get60dBtoPixelHalf(v));
    };
    // A column's heights are measured again only when its levels or the
    // scale they are measured on changed.
    LoudnessChart &chart = loudnessChart[w];
    // These four values are all that a height depends on besides the level itself. A new input to
    // the height function has to be added here, or heights measured on an old scale would be kept.
    const std::array<float, 4> scale = {magnified ? 1.0f : 0.0f, db90 ? 1.0f : 0.0f, yz, (float)top};
    if (chart.scale != scale || chart.levels.size() != CHART_COLUMNS) {
        chart.scale = scale;
        // NAN is unequal to every number and to itself, so each column fails the comparison with
        // its stored levels and is measured anew after a change of scale.
        chart.levels.assign(CHART_COLUMNS, {NAN, NAN, NAN, NAN});
        chart.heights.assign(CHART_COLUMNS, {});
    }
    // The layer pixels of each place and height (heights are kept inside
    // the chart, 0 to 240).
    const std::array<double, 5> places = {(double)(x + dx), (double)y, s, fx, fy};
    if (chart.placesFor != places || chart.placeX.size() != CHART_COLUMNS) {
        chart.placesFor = places;
        chart.placeX.resize(CHART_COLUMNS);
        for (int n = 0; n < CHART_COLUMNS; n++)
            chart.placeX[n] = (int)((short)(x + dx + 63 + (int)(n * s)) * fx);
        // The table has 241 entries because both ends, 0 and 240, are valid heights.
        chart.heightY.resize(241);
        for (int h = 0; h <= 240; h++)
            chart.heightY[h] = (int)((y + h) * fy);
    }
    // The two curves drawn: [0] painted first, [1] over it.
    const AUDIO_CHART_DATA_ST *first = mainChart.chartData[sub ? 1 : 0],
                              *second = sub ? subChart.chartData[1] : mainChart.chartData[1];
    auto levels_of = [&](int col) {
        const AUDIO_CHART_DATA_ST &a = first[col], &b = second[col];
        return std::array<float, 4>{a.peakLevel, a.minLevel, b.peakLevel, b.minLevel};
    };
    auto runs = [&](int col, Run out[2]) {
        const std::array<float, 4> levels = levels_of(col);
        std::array<int, 4> &h = chart.heights[col];
        // Levels are compared by ring position. A column keeps its position while the chart moves
        // on, so older columns are not measured again at each step.
        if (chart.levels[col] != levels) {
            chart.levels[col] = levels;
            for (int i = 0; i < 4; i++)
                h[i] = height(levels[i]);
        }
        out[0] = {h[0], h[1]};
        out[1] = {h[2], h[3]};
    };
    // With a sub chart the main curve takes the colour that the long-term curve has otherwise. The
    // colours follow the painting order: entry 0 lies underneath and entry 1 is painted over it.
    const unsigned short colours[2] = {sub ? C_LONG_CURVE : C_SHORT_CURVE, sub ? C_SHORT_CURVE : C_LONG_CURVE};
    const QRgb colour[2] = {GetColorData(colours[0], 1).rgb(), GetColorData(colours[1], 1).rgb()};
    // A step on moves every column by the columns it added: a column whose
    // levels and newer neighbour are those it had at its place before
    // keeps the run it had there, so that only the new columns and those
    // their runs join to are worked out again.
    const int steps = (chart.start - mainChart.dispStart + CHART_COLUMNS) % CHART_COLUMNS;
    // The start runs backwards through the ring as columns are added, so the step is old minus
    // new: from 10 to 8 is 2 steps, and across the end, from 1 to 749, it is also 2.
    chart.start = mainChart.dispStart;
    // A step of half the ring or more cannot be told from a move the other way: one column back
    // reads as 749. Such a step, no step at all or a change of the sub setting has each column
    // joined anew.
    const bool moved = steps > 0 && steps < CHART_COLUMNS / 2 && chart.joined.size() == CHART_COLUMNS &&
                       chart.joinedSub == sub;
    std::vector<std::array<int, 4>> &joinedNow = chart.joinedNext;
    joinedNow.resize(CHART_COLUMNS);
    std::vector<ChartRun> &runs_now = chart.runs;
    // Two runs for each of the places 1-749, the newest column first. Place 0 is not drawn, so the
    // two runs of place n stand at index 2 * (749 - n).
    runs_now.resize(2 * (CHART_COLUMNS - 1));
    ChartRun *out = runs_now.data();
    int col = mainChart.dispStart % CHART_COLUMNS;
    Run prev[2];
    // The newest column has no newer neighbour, so it is joined to its own run, held within the
    // chart like every other joined run.
    runs(col, prev);
    for (int k = 0; k < 2; k++)
        prev[k] = {std::clamp(prev[k].top, 0, 240), std::clamp(prev[k].bottom, 0, 240)};
    bool kept = false;  // the newer neighbour kept its run
    int highest = 240, lowest = 0;  // the heights the runs reach
    for (int n = CHART_COLUMNS - 1; n >= 1; n--) {
        std::array<int, 4> &j = joinedNow[n];
        // A run depends on the column's own levels and on the newer neighbour's run. If both are
        // as before, the joined run is copied from its old place, n + steps. After a change of
        // scale the stored levels are NAN, so the test fails.
        if (kept && same(chart.levels[col], levels_of(col))) {
            j = chart.joined[n + steps];
            prev[0] = {j[0], j[1]}, prev[1] = {j[2], j[3]};
        } else {
            Run r[2];
            runs(col, r);
            // Two flat curves at the same height would hide each other. At height 100 the second
            // one is moved to 101-102; with a sub chart the first one also grows upwards to
            // 99-100.
            const bool stacked = is_point(r[0]) && is_point(r[1]) && r[0].top == r[1].top;
            if (!sub) {
                // Curve 1 sits just below an equal curve 0; curve 0 is never widened.
                if (stacked)
                    r[1] = {r[1].top + 1, r[1].bottom + 2};
                else if (is_thin(r[1]))
                    r[1] = widened(r[1]);
            } else if (stacked) {
                r[0] = {r[0].top - 1, r[0].bottom};
                r[1] = {r[1].top + 1, r[1].bottom + 2};
            } else {
                for (Run &k : r)
                    if (is_thin(k))
                        k = widened(k);
            }
            // Joining comes after widening, so a run connects to the drawn extent of its neighbour
            // and not to the measured one.
            for (int k = 0; k < 2; k++)
                prev[k] = joined(r[k], prev[k]);
            j = {prev[0].top, prev[0].bottom, prev[1].top, prev[1].bottom};
            // Once a newly worked-out run equals the one that stood at its old place, the older
            // columns can be copied again, until one with changed levels comes. The bound on n +
            // steps leaves out columns that were not on the chart before.
            kept = moved && n + steps < CHART_COLUMNS && same(j, chart.joined[n + steps]);
        }
        const int X = chart.placeX[n];
        for (int k = 0; k < 2; k++)
            // The run's layer pixels, both ends included.
            *out++ = {X, chart.heightY[prev[k].top], chart.heightY[prev[k].bottom], colour[k]};
        highest = std::min(highest, std::min(prev[0].top, prev[1].top));
        lowest = std::max(lowest, std::max(prev[0].bottom, prev[1].bottom));
        if (++col == CHART_COLUMNS)
            col = 0;
    }
    // The new runs become the stored ones, and the old buffer is kept as the work space of the
    // next call.
    chart.joined.swap(joinedNow);
    chart.joinedSub = sub;
    // When two columns share a layer pixel, one step is half a pixel and cannot be made by
    // shifting pixels. Two pictures are therefore kept, one for even and one for odd starts, and
    // each of them moves by whole pixels.
    chart.shown = s * fx == 0.5 ? mainChart.dispStart & 1 : 0;
    ChartPicture &picture = chart.pictures[chart.shown];
    // The step is counted from this picture's own last start, as the other picture may have been
    // drawn in between. Each column has two runs, hence the factor 2 below, and 0 means that
    // nothing is shifted.
    const int pictureSteps = (picture.start - mainChart.dispStart + CHART_COLUMNS) % CHART_COLUMNS;
    picture.start = mainChart.dispStart;
    DrawChartRuns(picture, runs_now, pictureSteps < CHART_COLUMNS / 2 ? 2 * pictureSteps : 0,
                  QRect(QPoint(chart.placeX[1], chart.heightY[highest]),
                        QPoint(chart.placeX[CHART_COLUMNS - 1], chart.heightY[lowest])),
                  recordingReadouts ? GetLayer(w, 0) : nullptr);
}

// The picture is the scale layer's pixels with the runs over them, so that
// a composition copies it rather than blends it over the scale layer (a
// chart painted straight onto a layer, not composed, is drawn on black).
// It first moves by the runs' shift when they moved on by `moved` entries
// (entry j is now entry j + moved, each at the same shift to the left): its
// pixels shift once, and the runs moved stand in for the ones drawn. Then
// the pixel columns whose runs changed get the scale's pixels back under
// their old runs and are drawn again, each run over the ones before it; the
// picture goes into the readouts as one operation that names the part that
// changed. A scale layer drawn again gives a new picture.
void MainWindow::DrawChartRuns(ChartPicture &chart, std::vector<ChartRun> &runs, size_t moved, QRect extent,
                               const QPixmap *scale)
{
    const QPaintDevice *layer = activeLayer;
    if (!Drawing())
        return;
    QRect changed;
    const QSize size(layer->width(), layer->height());
    // An x of -1 marks an entry with nothing drawn: paint skips it, and it differs from any run on
    // the layer, so the run that takes its place is painted.
    const ChartRun none{-1, 0, -1, 0};
    // A shallow copy: the scale layer is not painted on meanwhile.
    QImage under = scale ? scale->toImage() : QImage();
    const qint64 scaleKey = scale ? scale->cacheKey() : 0;
    // The loops below read the scale as 32-bit pixels of the layer's size. A missing scale layer,
    // or one of another size or format, is replaced by plain black, and the runs can be drawn in
    // the same way.
    if (under.size() != size ||
        (under.format() != QImage::Format_RGB32 && under.format() != QImage::Format_ARGB32_Premultiplied)) {
        under = QImage(size, QImage::Format_RGB32);
        under.fill(Qt::black);
    }
    if (chart.image.size() != size || chart.runs.size() != runs.size() || chart.scaleKey != scaleKey) {
        chart.image = under.convertToFormat(QImage::Format_RGB32);
        // The conversion may return an image that shares its pixels with the scale's copy when the
        // format already fits. Detaching gives the picture pixels of its own to paint on.
        chart.image.detach();
        chart.scaleKey = scaleKey;
        // With all entries marked as not drawn, the comparison further down finds each run changed
        // and paints the whole chart.
        chart.runs.assign(runs.size(), none);
        changed = chart.image.rect();
        // The scale's rows looked at with the picture made (with the scale
        // layer drawn), for the runs' colours.
        for (const ChartRun &r : runs)
            if (std::find(chart.colours.begin(), chart.colours.end(), r.colour) == chart.colours.end())
                chart.colours.push_back(r.colour);
        chart.scaleRows.resize(size.height());
        // Scale rows are often the same, so each row notes the first row with equal pixels. The
        // work in shift_chart is then done once for all of them. The map's keys point into the
        // scale's copy and last as long as this block.
        chart.twins.resize(size.height());
        std::unordered_map<std::string_view, int> first;
        for (int y = 0; y < size.height(); y++) {
            const QRgb *pixels = reinterpret_cast<const QRgb *>(under.constScanLine(y));
            look_at(chart.scaleRows[y], pixels, size.width(), chart.colours);
            const std::string_view row(reinterpret_cast<const char *>(pixels), size.width() * sizeof(QRgb));
            chart.twins[y] = first.emplace(row, y).first->second;
        }
    }
    const QRect area = chart.image.rect();
    // Left and top start at the largest value and right and bottom at the smallest, which stands
    // for an empty area until something is painted.
    struct {
        int left, top, right, bottom;
    } reach = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    uchar *const bits = chart.image.bits();
    const uchar *const scaleBits = under.constBits();
    const qsizetype line = chart.image.bytesPerLine(), scaleLine = under.bytesPerLine();
    // With clear set, the scale's pixels are put back along the run; otherwise its colour is
    // painted. A run outside the layer's columns is skipped, and its rows are cut to the layer.
    auto paint = [&](const ChartRun &r, bool clear) {
        if (r.x < 0 || r.x >= area.width())
            return;
        const int top = std::max(r.top, 0), bottom = std::min(r.bottom, area.height() - 1);
        uchar *pixel = bits + r.x * sizeof(QRgb) + top * line;
        const uchar *from = scaleBits + r.x * sizeof(QRgb) + top * scaleLine;
        if (clear)
            for (int Y = top; Y <= bottom; Y++, pixel += line, from += scaleLine)
                *reinterpret_cast<QRgb *>(pixel) = *reinterpret_cast<const QRgb *>(from);
        else
            for (int Y = top; Y <= bottom; Y++, pixel += line)
                *reinterpret_cast<QRgb *>(pixel) = r.colour;
        // A colour new in the picture has the scale's rows looked at again
        // as they are needed.
        if (!clear && std::find(chart.colours.begin(), chart.colours.end(), r.colour) == chart.colours.end()) {
            chart.colours.push_back(r.colour);
            // A row's curve flag was worked out for the colours known at that time. A new colour
            // makes these flags out of date, so all rows are marked as not looked at.
            chart.scaleRows.assign(area.height(), {});
        }
        if (top <= bottom)
            reach = {std::min(reach.left, r.x), std::min(reach.top, top), std::max(reach.right, r.x),
                     std::max(reach.bottom, bottom)};
    };
    // The shift only saves work: it changes the pixels and the list of drawn runs together, and
    // the comparison below repaints whatever still differs. If the shift is refused, the changed
    // columns are simply drawn in place.
    if (moved > 0 && moved < runs.size() && chart.runs[0].x >= 0)
        shift_chart(chart, runs, moved, changed, under);
    // The runs as drawn from `tail` on are the same (compared a block at a
    // time from the end: after a step only the first ones differ).
    static_assert(sizeof(ChartRun) == 4 * sizeof(int), "runs compared as bytes");
    size_t tail = runs.size();
    // With 1498 runs the first block compared is 1434-1497, and the search goes on towards the
    // start while the blocks are equal. A block with a difference stays below tail as a whole; the
    // loop after it picks out the columns that really changed.
    while (tail > 0) {
        const size_t from = tail > 64 ? tail - 64 : 0;
        if (memcmp(&runs[from], &chart.runs[from], (tail - from) * sizeof(ChartRun)) != 0)
            break;
        tail = from;
    }
    // Runs that share a pixel column stand next to each other.
    for (size_t first = 0, end; first < tail; first = end) {
        bool same = true;
        for (end = first; end < runs.size() && runs[end].x == runs[first].x; end++)
            same = same && runs[end] == chart.runs[end];
        if (same)
            continue;
        // The old runs are all cleared before a new one is painted. In one loop, clearing a later
        // run would wipe out pixels just painted by an earlier one.
        for (size_t i = first; i < end; i++)
            paint(chart.runs[i], true);
        for (size_t i = first; i < end; i++)
            paint(runs[i], false);
    }
    // The picture keeps the new runs, and the caller's vector gets the old ones back as a buffer
    // to fill again. Its contents are no longer the runs passed in.
    chart.runs.swap(runs);
    if (reach.left <= reach.right)
        changed |= QRect(QPoint(reach.left, reach.top), QPoint(reach.right, reach.bottom));
    // The version goes up only when pixels changed, so an unchanged picture is recorded again
    // under the same version.
    if (!changed.isEmpty())
        chart.version++;
    // A caller may pass an empty extent; it is then found from the runs. Cut to the layer, it also
    // tells the next shift which part to move.
    if (extent.isNull()) {
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        for (const ChartRun &r : chart.runs) {
            left = std::min(left, r.x), right = std::max(right, r.x);
            top = std::min(top, r.top), bottom = std::max(bottom, r.bottom);
        }
        extent = left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
    }
    chart.extent = extent & area;
    ReadoutOp op(ReadoutOp::IMAGE, chart.version);
    // The operation holds a pointer to the picture and not a copy, so the picture must stay in
    // place while the operation is in use.
    op.image = &chart.image;
    op.under = scaleKey;
    op.rect = changed;
    op.bounds = chart.extent;
    Draw(std::move(op));
}

// Moves the picture's pixels and its runs as drawn by the shift of the runs
// that moved on: the pixel rows of the part the runs cover shift left, the
// pixel columns left behind and those the new runs take get the scale's
// pixels back, and so do the moved pixels that were the scale's where the
// scale differs from itself `shift` to the right; the runs as drawn are the
// moved ones at their new places (nothing where the new runs stand). Runs
// that did not keep one shift leave the picture as it is.
void MainWindow::shift_chart(ChartPicture &chart, const std::vector<ChartRun> &runs, size_t moved, QRect &changed,
                             const QImage &under)
{
    std::vector<ChartRun> &drawn = chart.runs;
    // The first drawn run is matched with its new place `moved` entries on, and the loop below
    // checks that all the others moved by the same distance.
    const int shift = drawn[0].x - runs[moved].x;
    const ChartRun *d = drawn.data();
    for (const ChartRun *r = runs.data() + moved, *end = runs.data() + runs.size(); r != end; d++, r++)
        if (d->x - shift != r->x)
            return;
    const int left = chart.extent.left(), right = chart.extent.right();
    const QRect area = chart.image.rect();
    // The part touched reaches `shift` further left than the drawn extent, since the oldest pixels
    // move out to there, and is cut to the picture.
    const QRect moving = QRect(QPoint(left - shift, chart.extent.top()), chart.extent.bottomRight()) & area;
    if (shift <= 0 || chart.extent.isEmpty() || moving.isEmpty())
        return;
    const uchar *const scaleBits = under.constBits();
    const qsizetype scaleLine = under.bytesPerLine();
    auto scale_row = [&](int y) { return reinterpret_cast<const QRgb *>(scaleBits + y * scaleLine); };
    // A row the runs cover that holds a run's colour does not shift.
    for (int y = moving.top(); y <= moving.bottom(); y++) {
        ChartPicture::ScaleRow &row = chart.scaleRows[y];
        if (!row.known)
            look_at(row, scale_row(y), area.width(), chart.colours);
        // Moved pixels are told from scale pixels by comparing colours, so a curve pixel over a
        // scale line of the same colour would be taken for the scale and wiped out. The check
        // comes before any pixel is changed, so giving up here leaves picture and runs in
        // agreement.
        if (row.curve)
            return;
    }
    uchar *const bits = chart.image.bits();
    const qsizetype line = chart.image.bytesPerLine();
    auto restore = [&](const ChartRun &r) {
        if (r.x >= 0 && r.x < area.width())
            for (int y = std::max(r.top, 0); y <= std::min(r.bottom, area.height() - 1); y++)
                reinterpret_cast<QRgb *>(bits + y * line)[r.x] = scale_row(y)[r.x];
    };
    // The oldest runs go: their pixels get the scale's back, and so do
    // those of the runs that stay in a pixel column they share (two columns
    // a pixel), which are drawn again once moved.
    const size_t stay = drawn.size() - moved;
    // Runs are stored from new to old, so the last `moved` entries drop out. With two columns a
    // pixel, the run just before them may share their x and would lose pixels when they are
    // cleared.
    size_t sharing = stay;  // the first run that stays in the oldest runs' column
    while (sharing > 0 && drawn[sharing - 1].x == drawn[stay].x)
        sharing--;
    for (size_t j = sharing; j < drawn.size(); j++)
        restore(drawn[j]);
    // The x of a row where the scale differs from itself `shift` to the
    // right: each lies at most `shift` before one of the row's edges.
    auto differing = [&](int y) -> const std::vector<int> & {
        const int twin = chart.twins[y];
        ChartPicture::ScaleRow &row = chart.scaleRows[twin];
        if (!row.known)
            look_at(row, scale_row(twin), area.width(), chart.colours);
        // The list is kept per shift on the first of the equal rows, as steady scrolling repeats
        // the same shift; later refreshes then find it ready.
        for (const auto &d : row.differing)
            if (d.first == shift)
                return d.second;
        const QRgb *scaleRow = scale_row(twin);
        std::vector<int> xs;
        // Holds the first x not yet looked at, so close edges do not enter an x twice and the list
        // stays sorted for the binary search below. With shift 2, an edge at 10 gives x 9 and 10,
        // which are compared with 11 and 12.
        int next = 0;
        for (int e : row.edges)
            for (int x = std::max(e - shift + 1, next); x <= e && x + shift < area.width(); x++, next = x)
                if (scaleRow[x] != scaleRow[x + shift])
                    xs.push_back(x);
        row.differing.emplace_back(shift, std::move(xs));
        return row.differing.back().second;
    };
    // Whole pixel rows of the part the runs cover, moved `shift` to the left.
    const int from = std::max(left, moving.left() + shift), to = from - shift, width = right - from + 1;
    // For an extent of 100-400 and a shift of 2, the 301 pixels from 100 on move to 98. Near the
    // left edge the source starts later: an extent from 1 would begin at -1, so pixel 2 moves to 0
    // and pixel 1 falls off.
    for (int y = moving.top(); y <= moving.bottom(); y++) {
        QRgb *row = reinterpret_cast<QRgb *>(bits + y * line);
        const QRgb *scaleRow = scale_row(y);
        if (width > 0) {
            // Source and target overlap whenever the shift is smaller than the width, so this has
            // to be memmove and not memcpy.
            memmove(row + to, row + from, width * sizeof(QRgb));
            // A moved pixel of the scale's where the scale is not the same
            // there: at those places, or over the whole row where they are
            // many (a dashed line's).
            const std::vector<int> &xs = differing(y);
            const auto first = std::lower_bound(xs.begin(), xs.end(), to),
                       last = std::lower_bound(first, xs.end(), to + width);
            // When more than a quarter of the places differ, going through the whole row four
            // pixels at a time takes over from single tests. Both ways change a pixel only if it
            // equals the scale at the place it came from, so curve pixels stay.
            if ((last - first) * 4 > width)
                mend_moved(row + to, scaleRow + to, scaleRow + from, width);
            else
                for (auto x = first; x != last; x++)
                    if (row[*x] == scaleRow[*x + shift])
                        row[*x] = scaleRow[*x];
        }
        // The scale's pixels back: the columns the oldest runs moved out to
        // and those the newest ones take.
        const int keptLeft = std::clamp(left, moving.left(), moving.right() + 1),
                  newRight = std::max(right - shift + 1, moving.left());
        // In the example above this restores columns 98-99 on the left and 399-400 on the right.
        // The bounds keep both ranges within the moved part even when the shift is larger than its
        // width.
        std::copy(scaleRow + moving.left(), scaleRow + keptLeft, row + moving.left());
        std::copy(scaleRow + newRight, scaleRow + moving.right() + 1, row + newRight);
    }
    changed |= moving;
    // Entry j becomes entry j + moved in the same vector, so the copy has to run from the back;
    // forwards it would overwrite entries not yet moved.
    std::move_backward(drawn.begin(), drawn.end() - (long)moved, drawn.end());
    for (ChartRun *r = drawn.data() + moved, *end = drawn.data() + drawn.size(); r != end; r++)
        r->x -= shift;
    // Nothing has been drawn yet where the new runs belong, so these entries are marked empty and
    // the comparison in DrawChartRuns paints them.
    std::fill(drawn.begin(), drawn.begin() + (long)moved, ChartRun{-1, 0, -1, 0});
    // Draws the runs again that lost pixels because they shared a column with the oldest ones;
    // they now stand `moved` entries later and `shift` further left.
    for (size_t j = sharing + moved; j < drawn.size(); j++) {
        const ChartRun &r = drawn[j];
        if (r.x >= 0 && r.x < area.width())
            for (int y = std::max(r.top, 0); y <= std::min(r.bottom, area.height() - 1); y++)
                reinterpret_cast<QRgb *>(bits + y * line)[r.x] = r.colour;
    }
}

// --- loudness readouts ------------------------------------------------------------------

double fround(double v, int n)
{
    const double k = std::pow(10.0, n);
    // Adds a half away from zero and cuts, so halves round outwards on both sides: -23.46 to one
    // place is -235.1, cut to -235, and gives -23.5. The value times 10^n has to fit 32 bits.
    const double t = v * k + (v > 0 ? 0.5 : -0.5);
    return (double)(int32_t)t / k;
}

namespace {

enum : unsigned short { C_LOUD_TEXT = 15, C_JUDGED = 16, C_UNLOCK = 18, C_STOP = 43, C_MEAS = 42, C_WAIT = 44 };
const short LABEL = 22, LARGE = 38;
// A peak at or below this value counts as none and shows dashes.
const float NO_PEAK = -99.9f;

using ConfigField = int16_t T_AUDIO_CONFIG::*;
// The order matches the bits of the channel mask from the top down: entry 0 belongs to 0x80 and
// entry 7 to 0x01.
const ConfigField LOUD_ASSIGN[8] = {&T_AUDIO_CONFIG::audLoudLch,  &T_AUDIO_CONFIG::audLoudRch,
                                    &T_AUDIO_CONFIG::audLoudCch,  &T_AUDIO_CONFIG::audLoudLFEch,
                                    &T_AUDIO_CONFIG::audLoudLsch, &T_AUDIO_CONFIG::audLoudRsch,
                                    &T_AUDIO_CONFIG::audLoudRlch, &T_AUDIO_CONFIG::audLoudRrch};

// Null for a window without a slot 0-3, so callers have to test the result.
const T_AUDIO_CONFIG *loud_config(short window)
{
    const short slot = convert_window_to_slot(window);
    return slot >= 0 && slot < 4 ? &last_mem->lstConfigInput[slot].pstAudConfig : nullptr;
}

// A value and its difference from the target as the table shows them.
struct Pair {
    char value[16], diff[16];
    unsigned short colour;
};
Pair shown(double v, double target, unsigned short colour)
{
    Pair p{};
    // The value is rounded before it is compared, so -69.96 becomes -70.0 and reads "<-70.0". The
    // difference is also taken from the rounded value, so the two figures shown agree with each
    // other: -23.04 against -24 reads -23.0 and 1.0.
    const double l = fround(v, 1);
    if (l > -70) {
        snprintf(p.value, sizeof p.value, "%6.1f", l);
        snprintf(p.diff, sizeof p.diff, "%6.1f", fround(l - target, 1));
    } else {
        snprintf(p.value, sizeof p.value, "%6s", "<-70.0");
        snprintf(p.diff, sizeof p.diff, "%6s", "<-70.0");
    }
    p.colour = colour;
    return p;
}
Pair text_pair(const char *text)
{
    Pair p{};
    snprintf(p.value, sizeof p.value, "%6s", text);
    snprintf(p.diff, sizeof p.diff, "%6s", text);
    p.colour = C_LOUD_TEXT;
    return p;
}

// The long-term pair: a running value while measuring, the judged final
// result once it is there, stars while neither is.
Pair long_term(const T_AUDIO_CONFIG &c, double v)
{
    const auto &f = audio_data->chart.flag.bit;
    const double T = c.audLoudTargetLevel / 10.0, thold = c.audLoudErrThold;
    // The final result is there when measuring has ended and disp is set. If the values are still
    // the defaults, the table reads NODATA instead of judging them.
    if (f.measure == 0 && f.disp == 1) {
        if (f.is_default)
            return text_pair("NODATA");
        const double l = fround(v, 1);
        // The target is stored in tenths and the threshold in whole dB, and a threshold of 0 turns
        // the judging off. With a target of -24 and a threshold of 1, -22.9 is judged as off
        // target and -23.0 is not.
        const bool ng = thold != 0 && (l > T + thold || l < T - thold);
        return shown(v, T, l > -70 && ng ? C_JUDGED : C_LOUD_TEXT);
    }
    // The final case is handled above, so this is the gap between the end of a measurement and its
    // result.
    if (f.measure == 0)
        return text_pair("*****");
    return shown(v, T, C_LOUD_TEXT);
}
// The short-term pair: red above the target.
Pair short_term(const T_AUDIO_CONFIG &c, double v)
{
    if (audio_data->chart.flag.bit.is_default)
        return text_pair("*****");
    const double T = c.audLoudTargetLevel / 10.0;
    return shown(v, T, fround(v, 1) > T ? C_JUDGED : C_LOUD_TEXT);
}

} // namespace

void MainWindow::disp_audio_chart_data(short window, short x, short y, short)
{
    const short w = GetWindow(window);
    const T_AUDIO_CONFIG *c = loud_config(w);
    if (!c || !audio_data)
        return;
    const bool sub = c->audLoudChModeSub != 0;
    disp_audio_chart_data_main(window, x, y);
    if (sub)
        disp_audio_chart_data_sub(window, x, y);
    // The state box; under the mute trigger a measurement that has just
    // ended makes the loudness files.
    const auto &f = audio_data->chart.flag.bit;
    const char *state;
    unsigned short colour;
    // Trigger 3 is the mute trigger. It needs three states, because the chart can be active while
    // no measurement runs.
    if (c->audLoudTrigger == 3) {
        if (c->chartActive == 0)
            state = "STOP", colour = C_STOP;
        else if (f.measure == 1)
            state = "MEAS", colour = C_MEAS;
        else {
            state = "WAIT", colour = C_WAIT;
            // loudMuteFlgBk holds the measure flag of the refresh before, so 1 here means the
            // measurement ended since then. The files are therefore made at its end and not at
            // every refresh spent waiting.
            if (tSystemD.usbMemory == 0 && loudMuteFlgBk == 1)
                make_audio_loudness_mute_file();
        }
        // The flag is stored after the test above, which needs the older value.
        loudMuteFlgBk = f.measure;
    } else {
        state = f.measure == 1 ? "MEAS" : "STOP";
        colour = f.measure == 1 ? C_MEAS : C_STOP;
    }
    const short xs = sub ? x : x + 121;
    originX = originY = 0;
    lineParam(xs, y - 52, xs + 96, y - 16, 0, 0, colour, window, DIM);
    charaParam(xs + 16, y - 24, 0, C_LOUD_TEXT, state, window, DIM);
}

void MainWindow::disp_audio_chart_table_column(short window, short column, short y, bool main)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c || !audio_data)
        return;
    originX = originY = 0;
    const auto &chart = audio_data->chart;
    const short p = 23, q = y - 4;
    const Pair l = long_term(*c, main ? chart.gating.main.rel : chart.gating.sub.rel);
    const Pair s = short_term(*c, main ? chart.s_term.main : chart.s_term.sub);
    charaParam(column, q + p, LARGE, l.colour, l.value, window, DIM);
    charaParam(column, q + 4 * p, LARGE, l.colour, l.diff, window, DIM);
    charaParam(column + 40, q + 7 * p, 0, s.colour, s.value, window, DIM);
    charaParam(column + 40, q + 9 * p, 0, s.colour, s.diff, window, DIM);
}

void MainWindow::disp_audio_chart_data_main(short window, short x, short y)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    // With a sub chart the main column moves left to make room for the sub column at 280; alone,
    // it takes that place itself.
    disp_audio_chart_table_column(window, c && c->audLoudChModeSub != 0 ? x + 130 : x + 280, y, true);
}

void MainWindow::disp_audio_chart_data_sub(short window, short x, short y) { disp_audio_chart_table_column(window, x + 280, y, false); }

void MainWindow::disp_audio_chart_peak_hold(short window, short x, short y, short)
{
    const T_AUDIO_CONFIG *c = loud_config(GetWindow(window));
    if (!c || !audio_data)
        return;
    originX = originY = 0;
    const auto &chart = audio_data->chart;
    for (int i = 0; i < 8; i++) {
        // The shift binds tighter than the &, so this tests bit 0x80 >> i. A channel that is not
        // in use leaves its row empty, and the rows below keep their places.
        if (!(chart.ch.all & 0x80 >> i))
            continue;
        const short a = c->*LOUD_ASSIGN[i];
        // The row's speaker is looked up in the settings to find the input channel whose peak it
        // shows. An assignment outside 0-7 is set to -100, below the limit, and so shows dashes.
        const float v = a >= 0 && a < 8 && chart.peakHold[a] > NO_PEAK ? chart.peakHold[a] : -100.0f;
        char text[16];
        if (v < NO_PEAK)
            snprintf(text, sizeof text, "-----");
        else
            snprintf(text, sizeof text, "%5.1f", v);
        charaParam(x + 912, y + 30 + 30 * i, LABEL, C_LOUD_TEXT, text, window, DIM);
    }
}

void MainWindow::disp_audio_chart_phase(short window, short x, short y, short)
{
    AUDIO_MEAS_DATA_ST *d = AudioSlotData(GetWindow(window));
    if (!d)
        return;
    const short centre[4] = {105, 205, 321, 421};
    for (int i = 0; i < 4; i++) {
        // The level reader copies nothing for the chart page, so the correlations are fetched here
        // before getAudio_pha reads them.
        audioReadout.phaseData[i] = d->correlation[i];
        // The offset lies within -42 to 42 of each scale's centre, and the bar covers two pixels
        // on either side of it.
        const short e = getPhatoPixel_loudness(getAudio_pha((short)i, 0));
        lineParam(x + centre[i] + e - 2, y - 18, x + centre[i] + e + 2, y - 2, 0, 0, C_UNLOCK, window, DIM);
    }
}

void MainWindow::disp_audio_chart_meter_status(short window, short x, short y, short)
{
    for (short n = 0; n < 8; n++)
        disp_audio_chart_meter_status_sub(window, x, y, 0, n);
}

void MainWindow::disp_audio_chart_meter_status_sub(short window, short x, short y, short, short n)
{
    const short w = GetWindow(window);
    const T_AUDIO &a = audio_of(w);
    AUDIO_MEAS_DATA_ST *d = AudioSlotData(w);
    // The mark is drawn for unlocked channels alone, and for audDolby 1 only. With dispCh set,
    // label n stands for channel n + 8.
    if (!d || a.audDolby != 1 || lock_bit(d->srclock, n + (a.dispCh != 0 ? 8 : 0)))
        return;
    charaParam(x + getMeterLabelXpos(n), y - 44, LABEL, C_UNLOCK, strUnlock, window, DIM);
}

// --- loudness files at the end of a mute-triggered measurement ---------------------------

namespace {
enum : unsigned short { P_LOUD_MAKE_FILE = 479 };
const int LOUD_WAIT_MS = 10000;
const unsigned char LOUDNESS_NOT_STORED = 24;  // message number
} // namespace

// Waits (on the event loop, bounded) for the final result, names the files
// by the time, hands them to c_core with 479 and waits for its answer.
int MainWindow::make_audio_loudness_mute_file()
{
    // The wait can be scaled as a percentage: 50 makes it 5000 ms.
    const int bound = LOUD_WAIT_MS * key_wait_time_percent / 100;
    // Ends the request in every case: an answer other than 1, or none in time, brings up the
    // message, and the memory indicator goes back to 0 either way.
    auto written = [this](bool answered) {
        if (!answered || comm->loudDone != 1)
            SubMessage(LOUDNESS_NOT_STORED, 1500);
        usbMemoryColor(0);
    };
    // The callbacks hold copies of bound and written, so they do not depend on this call's locals
    // still being there when the wait runs them.
    auto store = [this, bound, written](bool result) {
        if (!result)
            return;
        usbMemoryColor(1);
        tDispQt.fileKind = 18;
        char name[256];
        const time_t now = time(nullptr);
        struct tm local;
        localtime_r(&now, &local);
        strftime(name, sizeof name, "LOUD_%Y%m%d%H%M%S", &local);
        // The name is kept in tDispQt because currentFileName points to it and the local buffer
        // ends with this function. It is sent ahead of the request, so that it is there when
        // c_core is asked for the files.
        tDispQt.loudnessFileName = name;
        tDispQt.currentFileName = &tDispQt.loudnessFileName;
        FilenameSend(tDispQt.currentFileName);
        // The answer flag is cleared before the request goes out. An old 1 would otherwise end the
        // wait at once, and clearing it later could erase the new answer.
        comm->loudDone = 0;
        // A request that could not be sent has no answer to wait for, so the failure is reported
        // at once.
        if (send_parameter(P_LOUD_MAKE_FILE, 0, 0) < 0) {
            printf("GUI: loudness file request not sent\n");
            written(false);
            return;
        }
        KeyFrameWait([] { return comm->loudDone != 0; }, bound, "GUI: loudness file not stored within 10 s", written);
    };
    // With only default values, or no segment, there is no result to wait for, and the request
    // goes out straight away.
    if (!audio_data || audio_data->chart.flag.bit.is_default) {
        store(true);
        return 0;
    }
    // The wait also ends if the segment is gone, so the test does not read through a null pointer.
    // If the time runs out, store gets false and makes no files.
    KeyFrameWait([] { return !audio_data || audio_data->chart.flag.bit.disp; }, bound,
                 "GUI: loudness result not made within 10 s", store);
    return 0;
}
