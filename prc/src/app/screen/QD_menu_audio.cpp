// The page handlers of the AUDIO family: a chosen entry becomes a request
// for the audio task, opens or closes a setup form or the file pages, and
// couples the mix and Dolby settings with the display choices they allow;
// the drawing handler decides which entries the audio unit, the layout and
// the decoder allow and composes the setup, Dolby and pop-up records. Also
// the audio queries of the other areas.

#include <cstring>

#include "QD_TaskScale.h"
#include "QD_menu_request.h"
#include "QD_menu_states.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "setup_form.h"
#include "win_main.h"

namespace {

enum : unsigned short {
    P_DISPLAY_MODE = 1179, P_NO_CH = 1211, P_DISP_CH = 1212, P_DISP_MODE8 = 1213, P_METER_DYNA = 1215,
    P_LISSA_DISP = 1220, P_IMAGE_SUR = 1225, P_PHONES_L_CH8_A = 1264,
};
enum { TASK_AUDIO = 2 };
enum { NAME_INPUT_FORM = 11 };
// Values of dispMode8. The order counts: the drawing handler tests <= MODE8_STATUS to catch
// LISSAJOU, SURROUND and STATUS together.
enum { MODE8_LISSAJOU = 0, MODE8_SURROUND = 1, MODE8_STATUS = 2, MODE8_METER = 3, MODE8_LOUDNESS = 4 };
using menu_page::SHOWN;
using menu_page::HIDDEN;

bool audio_unit(short type) { return type == ID_AUDIO || type == ID_AUDIO_LOUDNESS; }

// Groups 4-7 of the decoded pair lie on channels 9-16.
short dolby_disp_ch() { return tAudioD.audDolbyGroup >= 4 && tAudioD.audDolbyGroup <= 7 ? 1 : 0; }

// Tags whose request runs the task and redraws the scales: the pop-up
// choices, MIX MODE, DISPLAY MODE, the status sub-displays, COMPLETE of the
// meter, mapping, loudness and Dolby forms, INPUT SELECT.
const std::initializer_list<short> REDRAW_TAGS = {1,  2,  3,  4,  5,  7,  8,  11, 15, 21, 22, 23, 26, 33, 34,
                                                  37, 41, 42, 43, 44, 45, 47, 48, 49, 50, 65, 66, 67, 68, 69,
                                                  70, 71, 72, 73, 74, 75, 78, 80, 81, 82, 83, 84, 85, 86, 87,
                                                  88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 144};
// Page keys without an action of their own: item 0.
const std::initializer_list<short> NO_ACTION_TAGS = {0,  6,  13, 19, 20, 30, 31, 32, 39, 40, 53, 54, 55,
                                                     56, 59, 60, 61, 62, 63, 64, 76, 124, 142};
// The status sub-display each entry shows.
struct SubDisplay {
    // FORMS reuses this pair, and there the second member is the form number given to TabMake, not
    // a display mode.
    short tag, displayMode;
};
// Mode 7 lasts only on the loudness unit; on other units the drawing handler changes it to 1, the
// mode of tag 42.
const SubDisplay SUB_DISPLAYS[] = {{41, 7}, {42, 1}, {47, 2}, {87, 3}, {88, 4}, {89, 5}, {90, 6}};
// Setup forms the entries open.
const SubDisplay FORMS[] = {{10, 19}, {14, 29}, {25, 17}, {36, 18}, {77, 23}};

} // namespace

// Reads the stored preset, not the working record tAudioD. A window outside 0 to 3 would index
// past the four presets, so it yields 0, the same value as LISSAJOU.
short MainWindow::GetAudioModeSet(short window)
{
    const short w = GetWindow(window);
    return w >= 0 && w <= 3 ? last_mem->lstPresetData[w].pstAudio.dispMode8 : 0;
}

// Does nothing unless the window's unit is the loudness type and inputSelect_A is 1. Otherwise it
// returns the display to 8 channels, the lower channel half and LISSAJOU, then sends the settings.
void MainWindow::AudioForceSetLissaSingle(short window)
{
    if (GetId(window) != ID_AUDIO_LOUDNESS || tAudioD.inputSelect_A != 1)
        return;
    tAudioD.noCh = tAudioD.dispCh = tAudioD.dispMode8 = tAudioD.meterDyna = tAudioD.lissaDisp = 0;
    const short w = GetWindow(window);
    send_parameter(P_NO_CH, w, 0);
    send_parameter(P_DISP_CH, w, tAudioD.dispCh);
    send_parameter(P_DISP_MODE8, w, tAudioD.dispMode8);
    send_parameter(P_LISSA_DISP, w, tAudioD.lissaDisp);
    send_parameter(P_METER_DYNA, w, tAudioD.meterDyna);
    // displayMode is not among the members cleared above; its current value is sent.
    send_parameter(P_DISPLAY_MODE, w, tAudioD.displayMode);
}

// Builds the request first, then lets the tag change tAudioD, send parameters or open and close
// forms, and sends the request last, when those changes are in place. Tags without a case still
// send their request.
void MainWindow::TagAudioExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagAudioExec", tag, line);
    const short w = GetWindow(-1);
    T_MENU2TASK r = {};
    r.task = TASK_AUDIO;
    // Tags outside 1 to 146 and the page keys become item 0, but their request still runs with
    // kind 1. Example: tag 6 gives tag 0, kind 1.
    r.tag = tag > 0 && tag <= 146 && !tag_in(tag, NO_ACTION_TAGS) ? (uint8_t)tag : 0;
    r.kind = tag_in(tag, REDRAW_TAGS) ? 2 : 1;
    // Read before the switch, so corrections made there do not alter the value in the request. A
    // line passed in must carry a value with a variable.
    r.value = line ? *line->value->variable : 255;
    for (const SubDisplay &s : SUB_DISPLAYS)
        if (tag == s.tag)
            tAudioD.displayMode = s.displayMode;
    for (const SubDisplay &f : FORMS)
        if (tag == f.tag)
            TabMake(f.displayMode, -1);
    switch (tag) {
    case 3:
        // With the mix off, METER is given up and a phones position above 4 returns to 0; for
        // example 9 becomes 0 and 4 stays.
        if (tAudioD.mixMode == 0) {
            if (tAudioD.dispMode8 == MODE8_METER)
                tAudioD.dispMode8 = MODE8_LISSAJOU;
            if (tAudioD.phonesLCh8_A > 4)
                tAudioD.phonesLCh8_A = 0;
        }
        tAudioD.dispCh = dolby_disp_ch();
        send_parameter(P_DISP_CH, w, tAudioD.dispCh);
        // With the mix off, dispMode8 is sent whether or not it changed. With it on, SURROUND and
        // LOUDNESS fall back to LISSAJOU, and METER is kept.
        if (tAudioD.mixMode == 0) {
            send_parameter(P_DISP_MODE8, w, tAudioD.dispMode8);
        } else if (tAudioD.dispMode8 == MODE8_SURROUND) {
            tAudioD.dispMode8 = MODE8_LISSAJOU;
            send_parameter(P_DISP_MODE8, w, 0);
        } else if (tAudioD.dispMode8 == MODE8_LOUDNESS) {
            tAudioD.dispMode8 = MODE8_LISSAJOU;
            // Leaving LOUDNESS also drops the status sub-display, so both settings are sent, and a
            // message is shown.
            tAudioD.displayMode = 0;
            send_parameter(P_DISP_MODE8, w, 0);
            send_parameter(P_DISPLAY_MODE, w, 0);
            SubMessage(7, 15000);
        }
        send_parameter(P_PHONES_L_CH8_A, w, tAudioD.phonesLCh8_A);
        break;
    case 4:
    case 5:
        tAudioD.displayMode = 0;
        break;
    case 46:
    // One key press sends two requests: the nested call sends item 4 for 8 channels or 5
    // otherwise, and the request for 46 or 51 follows after the switch. Tags 4 and 5 do not nest
    // further.
    case 51: {
        // The display-mode request first, carrying the current 8-channel display.
        TagAudioExec(tAudioD.noCh == 0 ? 4 : 5, &audioPopDispMode);
        tAudioD.displayMode = 0;
        break;
    }
    case 11: case 26: case 37:
        TabErase(0);
        break;
    case 15:
        TabErase(0);
        tAudioConfigD.chartActive = 0;
        break;
    case 78:
        TabErase(0);
        // audDolby 1 means decoding is off. Then 16 channels or no mix only clear the sub-display,
        // and METER is left only with 8 channels and the mix on.
        if (tAudioD.audDolby == 1) {
            if (tAudioD.noCh == 1 || tAudioD.mixMode == 0) {
                tAudioD.displayMode = 0;
            } else if (tAudioD.dispMode8 == MODE8_METER) {
                tAudioD.dispMode8 = MODE8_LISSAJOU;
                send_parameter(P_DISP_MODE8, w, 0);
            }
        } else {
            // Decoding needs 8 channels, the half that holds the decoded group, and no SURROUND
            // while mixing. The drawing handler enforces the same three rules on each pass.
            tAudioD.noCh = 0;
            send_parameter(P_NO_CH, w, 0);
            tAudioD.dispCh = dolby_disp_ch();
            send_parameter(P_DISP_CH, w, tAudioD.dispCh);
            if (tAudioD.mixMode != 0 && tAudioD.dispMode8 == MODE8_SURROUND) {
                tAudioD.dispMode8 = MODE8_LISSAJOU;
                send_parameter(P_DISP_MODE8, w, 0);
            }
        }
        break;
    case 12: case 16: case 29: case 38: case 79:
        TabErase(1);
        break;
    case 17: case 27: TabChangeTab(-1); break;
    case 18: case 28: TabChangeTab(1); break;
    case 96:
        AudioForceSetLissaSingle(w);
        break;
    case 106:
    case 125:
        // Set before the list form opens. Tags 114 and 135 open the list without setting it, so
        // they use whichever kind was set last.
        tDispQt.fileKind = tag == 106 ? 0 : 18;
        TabMake(FILE_LIST_FORM, -1);
        break;
    case 107: case 126: TabMake(NAME_INPUT_FORM, -1); break;
    case 114:
    case 135:
        TabErase(0);
        TabMake(FILE_LIST_FORM, -1);
        break;
    // Replaces the kind chosen above; the request runs only if the result is 1 or 2.
    case 115: case 127: r.kind = StoreKeyKind(); break;
    case 123: case 141: TabErase(0); break;
    default:
        // Both key ranges map to 0 to 5: 110 and 131 each give key 2.
        if ((tag >= 108 && tag <= 113) || (tag >= 129 && tag <= 134))
            NameEntryKey(tag - (tag <= 113 ? 108 : 129));
        break;
    }
    Menu2Task(r);
}

// The numbered steps depend on their order: step 3 corrects tAudioD before later steps read it,
// and step 7 reads word 23 from step 1 and word 11 from step 5.
void MainWindow::TagAudioDispExec(short tag, SUB_POP *line)
{
    RecordPageHandler("TagAudioDispExec", tag, line);
    int16_t *d = tAudioDisp;
    const short w = GetWindow(-1), input = GetId(-1);
    const short unit = get_id(convert_window_to_slot(w));
    const bool loudUnit = unit == ID_AUDIO_LOUDNESS;
    const bool twoWin = tPanel.displayMultiSel == 0 && last_mem->lstPanel.displayMultiMode == 0;
    // audDolby is 0 for Dolby E, 1 for off and 2 for Dolby D, so decoding counts as on for
    // anything but 1.
    const bool dolbyOn = tAudioD.audDolby != 1, mixOn = tAudioD.mixMode != 0;

    // 1. A Dolby-E decoder serves the window.
    d[23] = HIDDEN;
    // For an audio input any slot may supply the decoder; for other inputs only a slot whose
    // relSlot is this window's slot, -1 meaning none. Without audio_data the word stays hidden.
    for (short s = 0; s < 4; s++) {
        const short rel = last_mem->lstConfigInput[s].pstAudConfig.relSlot;
        const bool qualifies = (rel != -1 && rel == GetSlot(-1)) || audio_unit(input);
        if (qualifies && audio_data && audio_data->info[s].is_dolby_e_exists) {
            d[23] = SHOWN;
            break;
        }
    }
    // 2. The chart periods the memory allows.
    d[33] = comm->mountRamSize == 1 ? HIDDEN : SHOWN;
    d[34] = comm->mountRamSize == 1 ? SHOWN : HIDDEN;
    // 3. Decoding on: 8 channels, the group the decoded pair lies in.
    if (dolbyOn) {
        // Holds the last value sent, so repeated redraws do not send it again. It starts from
        // dispCh before the line below forces the half, so a change on the first pass is still
        // sent.
        static short dispChBk = tAudioD.dispCh;
        if (tAudioD.noCh != 0) {
            tAudioD.noCh = 0;
            send_parameter(P_NO_CH, w, 0);
        }
        tAudioD.dispCh = dolby_disp_ch();
        if (tAudioD.dispCh != dispChBk) {
            send_parameter(P_DISP_CH, w, tAudioD.dispCh);
            dispChBk = tAudioD.dispCh;
        }
        if (mixOn && tAudioD.dispMode8 == MODE8_SURROUND) {
            tAudioD.dispMode8 = MODE8_LISSAJOU;
            send_parameter(P_DISP_MODE8, w, 0);
        }
    }
    // 4. LOUDNESS entries.
    if (!loudUnit)
        set_states(d, {31, 32}, HIDDEN);
    else if (twoWin)
        d[31] = SHOWN, d[32] = HIDDEN;
    else
        d[31] = HIDDEN, d[32] = tAudioD.noCh == 1 || (dolbyOn && mixOn) ? HIDDEN : SHOWN;
    // 5.
    d[11] = audio_unit(input) ? HIDDEN : SHOWN;
    // Hidden by default; only the loudness branch of step 7 can show it.
    d[20] = HIDDEN;
    d[24] = d[11] == SHOWN ? HIDDEN : SHOWN;
    d[30] = tAudioConfigD.audLoudTrigger != 0 && tAudioConfigD.audLoudTrigger != 3 ? HIDDEN : SHOWN;

    // Sets the phones flag, volume flag and meter list together, so all three belong to the same
    // variant.
    auto heads = [&](bool a) {
        audioPhonesFlag0 = a ? audioPhones_A_Flag : audioPhonesFlag;
        audioPhonesVolumeFlag0 = a ? audioPhonesVolume_A_Flag : audioPhonesVolumeFlag;
        audioPopMeterRes0 = a ? audioPopMeterResA : audioPopMeterRes;
    };
    if (tAudioD.noCh == 1) {
        // 6. 16 channels.
        set_states(d, {0, 9, 19}, SHOWN);
        set_states(d, {1, 2, 3, 4, 6, 7, 8, 10, 13, 14, 15, 16, 17, 18}, HIDDEN);
        audioPopPhone0 = loudUnit ? audioPopPhoneChA : audioPopLCh;
        heads(loudUnit);
        audioPopDispMode0 = audioPopDispMode;
        d[29] = HIDDEN;
    } else if (tAudioD.noCh == 0) {
        // 7. 8 channels.
        d[7] = tAudioD.dispCh == 0 ? SHOWN : HIDDEN;
        d[8] = tAudioD.dispCh == 0 ? HIDDEN : SHOWN;
        set_states(d, {9, 10}, HIDDEN);
        d[21] = SHOWN;
        d[22] = loudUnit ? SHOWN : HIDDEN;
        if (twoWin) {
            set_states(d, {1, 2, 3}, SHOWN);
            set_states(d, {4, 6, 0}, HIDDEN);
        } else {
            d[1] = SHOWN, d[2] = HIDDEN, d[3] = HIDDEN, d[4] = SHOWN, d[6] = HIDDEN;
            // Decoding with the mix on swaps word 4 for word 6; later lines read word 6 as the
            // sign of this case.
            if (dolbyOn && mixOn)
                d[4] = HIDDEN, d[6] = SHOWN;
            d[0] = tAudioD.dispMode8 == MODE8_LOUDNESS ? HIDDEN : SHOWN;
        }
        // Must follow the layout branches, which have just shown words 0 and 1.
        if (dolbyOn)
            set_states(d, {0, 1}, HIDDEN);
        if (!loudUnit) {
            audioPopPhone0 = dolbyOn ? audioPopLChD : audioPopLCh;
            heads(false);
            // Takes copies of words 7, 8, 6 and 9 once they are final. Word 6 is hidden two lines
            // further down, so word 18 must get its value first.
            d[16] = d[7], d[17] = d[8], d[18] = d[6], d[19] = d[9];
            set_states(d, {25, 26}, SHOWN);
            set_states(d, {13, 14, 24, 6}, HIDDEN);
            d[27] = d[23];
            audioPopDispMode0 = audioPopDispMode;
        } else {
            audioPopPhone0 = !dolbyOn || mixOn ? audioPopPhoneChA : audioPopPhoneChAD;
            heads(true);
            if (tAudioD.inputSelect_A == 1 && d[11] == HIDDEN) {
                set_states(d, {13, 14, 16, 17, 18, 19, 21, 22, 25, 26, 27}, HIDDEN);
                d[15] = SHOWN;
                audioPopDispMode0 = twoWin ? audioPopDispModeAna : audioPopDispModeAnalog;
                // Shows word 1 again, which decoding may have hidden above.
                d[1] = SHOWN;
                if (tAudioD.dispMode8 == MODE8_LOUDNESS)
                    d[0] = HIDDEN;
            } else {
                d[16] = d[7], d[17] = d[8], d[19] = d[9], d[18] = d[6];
                d[15] = HIDDEN;
                // Word 13 is the usual choice; 14 takes over when a decoder serves the window,
                // decoding is on and word 6 is hidden. The position that shows word 20 differs: 4
                // with word 14, 9 with word 13. Example: decoding on, mix off and position 4 show
                // words 14 and 20.
                if (d[23] == HIDDEN || !dolbyOn) {
                    d[13] = SHOWN, d[14] = HIDDEN;
                } else if (d[6] == HIDDEN) {
                    d[13] = HIDDEN, d[14] = SHOWN;
                    if (tAudioD.phonesLCh8_A == 4)
                        d[20] = SHOWN;
                } else {
                    d[13] = SHOWN, d[14] = HIDDEN;
                    if (tAudioD.phonesLCh8_A == 9)
                        d[20] = SHOWN;
                }
                d[27] = d[23];
                set_states(d, {25, 26}, SHOWN);
                audioPopDispMode0 = audioPopDispMode;
            }
        }
        if (!(loudUnit && dolbyOn))
            d[29] = HIDDEN;
        else if (twoWin)
            d[29] = HIDDEN, d[25] = HIDDEN;
        else
            d[29] = tAudioD.dispMode8 == MODE8_LOUDNESS ? HIDDEN : SHOWN;
    }
    // 8. The event log only on the loudness unit.
    d[36] = loudUnit ? SHOWN : HIDDEN;
    if (!loudUnit && tAudioD.displayMode == 7)
        tAudioD.displayMode = 1;
    // 9.
    TOP *dolby = tAudioD.audDolby == 0 ? audioDolby_E_Menu : tAudioD.audDolby == 2 ? audioDolby_D_Menu : audioDolbyOffMenu;
    // Copies all seven entries, so audioDolbyMenu keeps its address while its contents follow the
    // decoder setting.
    memcpy(audioDolbyMenu, dolby, sizeof(TOP) * MENU_KEYS);
    // 10. The setup page behind F4.
    TOP *status = tAudioD.audDolby == 0   ? audioStatusDolby_E_Menu
                  : tAudioD.audDolby == 2 ? audioStatusDolby_D_Menu
                                          : audioStatusMenu;
    // Name, page and flag change together; otherwise the key's label could lead to another mode's
    // page.
    auto setup = [&](const char *name, TOP *page, const FLAG &flag) {
        strcpy(audioSetupName, name);
        memcpy(audioSetupMenu, page, sizeof(TOP) * MENU_KEYS);
        audioSetupFlag = flag;
    };
    if (tAudioD.noCh == 0) {
        d[12] = SHOWN;
        switch (tAudioD.dispMode8) {
        case MODE8_LISSAJOU: setup("LISSAJOU", audioLissaMenu, audioLissaFlag); break;
        case MODE8_SURROUND: setup("SURROUND", audioImageMenu, audioImageFlag); break;
        case MODE8_STATUS: setup("STATUS", status, audioStatusFlag); break;
        case MODE8_METER:
            // METER has no page of its own and borrows LISSAJOU's, with the off flag in two
            // windows or when decoding is mixed.
            setup("LISSAJOU", audioLissaMenu, twoWin || (dolbyOn && mixOn) ? audioLissaOffFlag : audioLissaFlag);
            break;
        case MODE8_LOUDNESS: setup("LOUDNESS", audioChartMenu, audioChartFlag); break;
        default: break;
        }
        // Overrides the word shown above; METER and LOUDNESS keep it in two windows.
        if (twoWin && tAudioD.dispMode8 <= MODE8_STATUS)
            d[12] = HIDDEN;
    } else if (tAudioD.noCh == 1) {
        switch (tAudioD.dispMode16) {
        case 0:
            setup("LISSAJOU", audioLissaMenu, audioLissaOffFlag);
            d[12] = SHOWN;
            break;
        case 1:
            setup("LISSAJOU", audioLissaMenu, audioLissaFlag);
            // With dispMode16 at 1 the key also depends on lissaDisp, and 1 hides it.
            d[12] = tAudioD.lissaDisp == 1 ? HIDDEN : SHOWN;
            break;
        case 2:
            setup("STATUS", status, audioStatusFlag);
            d[12] = HIDDEN;
            break;
        default: break;
        }
    }
    // 11. "3-1" surround is never kept.
    if (tAudioD.imageSur == 0) {
        // Stored as well as sent, so the next pass finds 1 and does not send again.
        tAudioD.imageSur = 1;
        send_parameter(P_IMAGE_SUR, w, 1);
    }
    // 12. PHONES VOLUME by the model.
    d[35] = comm->model != 0 && comm->model != 2 ? HIDDEN : loudUnit ? SHOWN : d[11];
    // 13. The USB MEMORY keys of the event-log and LOUDNESS pages.
    tStatusDisp[15] = tStatusDisp[20] = tSystemD.usbMemory != 0 ? HIDDEN : SHOWN;
}
