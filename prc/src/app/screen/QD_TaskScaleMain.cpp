// The scale-layer driver: redraws a window's scale layer for its mode,
// board and page, shows the fault messages of windows that cannot be
// drawn, and leaves the window's readout origin for the readout printers.

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

enum { MODE_PRESET_MEMORY = 9 };
enum { FORMAT_525 = 22, FORMAT_625 = 23 };
const unsigned short P_ANC_CAPTURE = 1175;
// Word of tDebugMenu that the service pages set to the graticule to draw
// in debug mode: 1 or 3 the eye graticule, 2 the vector graticule.
const int DEBUG_MENU_GRATICULE = 30;

// Fault messages: text, place and dimming flag.
struct Message {
    const char *text;
    short x, y;
    unsigned char dim;
};
const Message M1 = {"The input board is not installed.", 80, 300, 0};
const Message M2 = {"This is an option board.", 170, 300, 0};
const Message M3 = {"Only one audio display allowed.", 170, 300, 0};
const Message M4 = {"      Unsupported format.      ", 128, 300, 1};

// Title function of each SDI status page; null: the page has none.
typedef void (MainWindow::*Title)();
const Title STATUS_TITLES[] = {
    &MainWindow::disp_multi_scale_status,          // 0 SDI status
    &MainWindow::disp_multi_scale_data,            // 1 data dump
    &MainWindow::DispExtRefDisp,                   // 2 external reference
    &MainWindow::disp_anc_packet_title_status,     // 3 ANC summary
    &MainWindow::disp_edh_title_status,            // 4 EDH
    &MainWindow::disp_format_id_title_status,      // 5 format ID
    &MainWindow::disp_multi_audio_scale_status,    // 6 audio control packet
    &MainWindow::disp_anc_cc_title_status,         // 7 ARIB caption
    &MainWindow::disp_anc_net_q_title_status,      // 8 Net-Q
    &MainWindow::disp_anc_user_data_title_status,  // 9 user data 1
    &MainWindow::disp_cc708_title_status,          // 10 EIA-708
    &MainWindow::disp_cc608_title_status,          // 11 EIA-608
    &MainWindow::disp_pd_title_status,             // 12 program description
    &MainWindow::disp_vbi_title_status,            // 13 VBI
    nullptr,                                       // 14 error log
    &MainWindow::DispTitleTrigger,                 // 15 data-broadcast trigger
    &MainWindow::DispTitleCustom,                  // 16 custom ANC packet
    &MainWindow::disp_anc_user_data_title_status,  // 17 user data 2
    &MainWindow::DispTitleCmCatch,                 // 18 Net-Q and CM catch
    &MainWindow::DispTitleCmData,                  // 19 CM data
    &MainWindow::DispTitleAfd,                     // 20 AFD
    &MainWindow::DispTitleAncList,                 // 21 ANC data viewer
    &MainWindow::DispTitleAncListDump,             // 22 ANC dump
    &MainWindow::DispLipSyncScale,                 // 23 lip sync
};
const int STATUS_TITLE_COUNT = sizeof(STATUS_TITLES) / sizeof(STATUS_TITLES[0]);

} // namespace

// Origin of the vector graticules, the centre of the window's circle.
static void vector_origin(MainWindow &m)
{
    switch (display_layout()) {
    case LAYOUT_SINGLE: m.originX = 512, m.originY = 336; break;
    case LAYOUT_DUAL: m.originX = 256, m.originY = 336; break;
    case LAYOUT_QUAD: m.originX = 256, m.originY = 164; break;
    default: break;
    }
}

// The histogram and CIE graticules draw from the layer's corner, and so do
// their readouts.
static void corner_origin(MainWindow &m, short w)
{
    m.originX = m.originY = 0;
    m.readoutX[w] = m.readoutY[w] = 0;
}

// Vector mode: the graticule of the board's vector display or its 5-bar
// graph; a composite input locked to an HD format has no vector graticule.
static void scale_vector(MainWindow &m, short w, const PRESET_DATA_ST &p, short board, bool drawable)
{
    if (board == ID_COMPOSITE) {
        if (drawable) {
            vector_origin(m);
            m.disp_analog_scale_vector();
        }
        return;
    }
    if (board == ID_MPEG) {
        if (p.pstMpegVector.modeVec5bar != 0) {
            m.DispBarG();
        } else {
            vector_origin(m);
            m.disp_mpeg_scale_vector();
        }
        return;
    }
    switch (p.pstVector.modeVec5bar) {
    case 0:
        vector_origin(m);
        m.disp_multi_scale_vector();
        m.readoutX[w] = m.originX, m.readoutY[w] = m.originY;
        break;
    case 2:
        corner_origin(m, w);
        if (p.pstVector.histoMode == 1)
            m.DispScaleVectorHistoAlign();
        else
            m.DispScaleVectorHisto();
        break;
    case 3:
        corner_origin(m, w);
        if (p.pstVector.cieColor == 0 && p.pstVector.cieMode == 0)
            m.setBackGroundImg(w, 1);
        m.DispScaleVectorCie();
        m.CieCursorPosMove(w, 0, 0);
        break;
    default: m.DispBarG(); break;
    }
}

// Picture mode: the markers of the picture and the HUEMAP scale beside it.
static void scale_picture(MainWindow &m, short w, const PRESET_DATA_ST &p, short board, DisplayLayout l)
{
    const short page = m.GetPictureModeSet(w);
    m.originX = 0;
    if (l == LAYOUT_DUAL)
        m.originY = 167;
    else if (page != 6)  // the CS log page keeps its origin
        m.originY = 0;
    const bool markers = page != 1 && page != 6 && page != 7 && page != 8;
    if (board == ID_COMPOSITE) {
        if (p.pstAnalogPicture.size == 0)
            m.picture_analog_safety_marker_display();
        return;
    }
    if (board == ID_MPEG) {
        if (p.pstMpegPicture.size == 0 && p.pstMpegPicture.ccStd == 0)
            m.picture_mpeg_safety_marker_display();
        return;
    }
    if (p.pstPicture.size == 0 && markers) {
        m.draw_pic_aspect_marker();
        m.draw_pic_fix_safe_marker();
    }
    if (page == 8)
        m.draw_pic_avPhase_marker();
    if (markers && p.pstPicture.huemap == 1) {
        const unsigned short saveX = m.originX, saveY = m.originY;
        m.originX = 0;
        m.originY = l == LAYOUT_SINGLE ? 72 : last_mem->lstPanel.displayMultiMode != 0 ? 36 : 206;
        m.picture_huemap_display(w);
        m.originX = saveX, m.originY = saveY;
    }
}

// Status mode: the composite unit's external-reference page, nothing for
// MPEG (its pages draw on the parameter layer), otherwise the title of the
// SDI status page after the request that arms its ANC capture.
static void scale_status(MainWindow &m, short w, const PRESET_DATA_ST &p, short board, DisplayLayout l)
{
    m.originY = l == LAYOUT_QUAD ? 32 : 36;
    if (board == ID_COMPOSITE) {
        m.DispExtRefDisp();
        return;
    }
    if (board == ID_MPEG)
        return;
    send_parameter(P_ANC_CAPTURE, w, 0);
    const short page = p.pstStatSdi.statusMode;
    if (page >= 0 && page < STATUS_TITLE_COUNT && STATUS_TITLES[page])
        (m.*STATUS_TITLES[page])();
}

static void scale_eye(MainWindow &m, short w, const PRESET_DATA_ST &p, DisplayLayout l)
{
    m.originY = l == LAYOUT_QUAD ? 26 : 36;
    switch (m.GetEyeModeSet(w)) {
    case 0:
        if (m.GetEyeVer(w) < 2 || p.pstEye.eyeTimingJitter != 0)
            m.disp_multi_scale_eye();
        else
            m.disp_multi_scale_eye_jitter();
        break;
    case 1: m.disp_multi_scale_eye_jitter(); break;
    case 2: m.disp_multi_scale_fft(); break;
    default: break;
    }
}

// Debug mode: the service pages draw the eye or vector graticule by lending
// the window that mode for one nested drawing, which sends nothing. The
// selector is a stored word, so any value but 1-3 counts as none.
static void scale_debug(MainWindow &m, short w, PRESET_DATA_ST &p)
{
    const short s = tDebugMenu[DEBUG_MENU_GRATICULE];
    const short lent = s == 1 || s == 3 ? MODE_EYE : s == 2 ? MODE_VECTOR : -1;
    if (lent < 0)
        return;
    const bool active = w == last_mem->lstPanel.displayNo;
    p.pstDisplay.mode = lent;
    if (active)
        tDisplay.mode = lent;
    m.disp_scale(w, 0);
    p.pstDisplay.mode = MODE_DEBUG;
    if (active)
        tDisplay.mode = MODE_DEBUG;
}

// Bracket -1 opens and closes the painter on the window's scale layer; 0
// draws with the painter the caller has open. The origin in force at the
// end becomes the window's readout origin.
void MainWindow::disp_scale(short w, signed char bracket)
{
    if (w < 0 || w > 3)
        return;
    PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const DisplayLayout l = display_layout();
    originX = 0, originY = 36;
    tDispQt.idle = 0;
    currentWindow = w;
    const short f = GetFormat(w);
    if (bracket == -1)
        DispBegin(w, 0);
    DispClearPlain(w);

    const short board = GetId(w);
    const bool audio = is_audio_board(board);
    // A composite input shows its graticules unlocked or on SD formats only.
    const bool drawable = p.pstSdiCommon.fmtSignal == 1 || f == FORMAT_525 || f == FORMAT_625;
    // The preset-memory page shows every window black.
    const bool preset = GetDispMode(0, w) == MODE_PRESET_MEMORY;
    const Message *fault = preset                                 ? nullptr
                           : GetSlot(w) == -1 || board == ID_NONE   ? &M1
                           : !GetIdStatus(w) && !audio              ? &M2
                           : audio && GetDispMode(1, w) == MODE_WFM ? &M3
                                                                    : nullptr;
    if (fault) {
        chara2(fault->x, fault->y, 42, 15, fault->text, w, fault->dim);
    } else if (!preset) {
        const short mode = GetDispMode(1, w);
        if (board == ID_COMPOSITE && (mode == MODE_VECTOR || mode == MODE_PICTURE) && !drawable) {
            originX = 0, originY = 0;
            chara2(M4.x, M4.y, 42, 15, M4.text, w, M4.dim);
        }
        switch (mode) {
        case MODE_VECTOR: scale_vector(*this, w, p, board, drawable); break;
        case MODE_PICTURE: scale_picture(*this, w, p, board, l); break;
        case MODE_AUDIO:
            // The loudness page draws from the layer's corner.
            if (p.pstAudio.dispMode8 == 4 && (l == LAYOUT_SINGLE || p.pstAudio.dispCh == 0))
                corner_origin(*this, w);
            disp_multi_scale_audio();
            break;
        case MODE_STATUS: scale_status(*this, w, p, board, l); break;
        case MODE_EYE: scale_eye(*this, w, p, l); break;
        case MODE_DEBUG: scale_debug(*this, w, p); break;
        case 7: case 8: case 9: case 10: break;  // capture, system, memory, recall
        default:  // waveform, and any mode above 10
            if (board == ID_COMPOSITE)
                disp_analog_scale_wave();
            else
                disp_multi_scale_wave();
            break;
        }
    }

    if (bracket == -1)
        DispEnd();
    readoutX[w] = originX, readoutY[w] = originY;
    tDispQt.idle = 1;
}

// Every window of the layout: the active one, the active pair or all four.
void MainWindow::disp_scale_all()
{
    const short active = last_mem->lstPanel.displayNo;
    switch (display_layout()) {
    case LAYOUT_SINGLE: disp_scale(active, -1); break;
    case LAYOUT_QUAD:
        for (short w = 0; w < 4; w++)
            disp_scale(w, -1);
        break;
    case LAYOUT_DUAL:
        if (active >= 0 && active <= 3) {
            disp_scale(active & 2, -1);
            disp_scale((active & 2) + 1, -1);
        }
        break;
    default: break;
    }
}

// The other shown windows that have the picture AV-phase page on their
// soft keys follow a change made on that page in `window`.
void MainWindow::disp_scale_avPhase_only(short window)
{
    const short active = last_mem->lstPanel.displayNo;
    short first = 0, last = -1;
    switch (display_layout()) {
    case LAYOUT_SINGLE: first = last = active; break;
    case LAYOUT_QUAD: first = 0, last = 3; break;
    case LAYOUT_DUAL:
        if (active >= 0 && active <= 3)
            first = active & 2, last = first + 1;
        break;
    default: break;
    }
    for (short i = first; i <= last; i++)
        if (i >= 0 && i <= 3 && i != window && chRealDisp[i] == pictureAvPhaseMenu)
            disp_scale(i, -1);
}
