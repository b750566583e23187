// Picture markers on the scale layer of a PICTURE window: aspect frames
// (4:3, 16:9, AFD), safe-action and safe-title boxes, the picture frame, the
// centre cross and the AV-phase marker, for SDI, composite and MPEG units;
// and the mapping of line samples to picture columns for other pages.

#include "QD_LineTiming.h"
#include "comm.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// Marker rectangles in screen coordinates. HD rasters: 4:3 frame, 4:3 safe
// action, 4:3 safe title, 16:9 safe action, 16:9 safe title, full picture;
// SD rasters: 16:9 frame, 16:9 safe action, 16:9 safe title, 4:3 safe
// action, 4:3 safe title, full picture.
const ST_PIC_MKR pic_marker_1080_tbl[6] = {
    {152, 64, 872, 603}, {188, 90, 836, 576}, {224, 117, 800, 549},
    {80, 90, 944, 576},  {128, 117, 896, 549}, {29, 64, 988, 603},
};
// Rows keep the order described above, because marker_table's callers pick them by number; row 5
// must remain the full picture.
const ST_PIC_MKR pic_marker_720_tbl[6] = {
    {152, 64, 871, 603}, {188, 90, 835, 576}, {224, 117, 799, 549},
    {80, 90, 943, 576},  {128, 117, 895, 549}, {29, 64, 990, 602},
};
// In the SD tables row 0 is wider than high for the picture, with top and bottom moved in, while
// the HD tables move the sides in for their row 0.
const ST_PIC_MKR pic_marker_525_tbl[6] = {
    {152, 131, 869, 534}, {187, 153, 833, 514}, {223, 173, 797, 494},
    {187, 91, 833, 574},  {223, 118, 798, 547}, {148, 65, 868, 599},
};
const ST_PIC_MKR pic_marker_625_tbl[6] = {
    {152, 133, 871, 533}, {187, 153, 835, 513}, {223, 174, 799, 494},
    {187, 91, 835, 575},  {223, 119, 799, 548}, {148, 74, 868, 599},
};

// Rectangles in source-picture pixels.
const ST_PIC_MKR pic_mkr_ref_hd[2] = {{0, 0, 1920, 1080}, {0, 0, 2046, 1080}};
const ST_PIC_MKR pic_mkr_ref_sd[1] = {{0, 0, 719, 539}};
// Picked with afdMarkerHd - 1, so settings 1 to 4 take the first four rows.
const ST_PIC_MKR pic_mkr_aspect_hd[8] = {
    {120, 0, 1799, 1080}, {180, 0, 1739, 1080}, {240, 0, 1679, 1080}, {0, 138, 1919, 941},
    {184, 0, 1863, 1080}, {244, 0, 1803, 1080}, {304, 0, 1743, 1080}, {0, 111, 2046, 969},
};
// Picked with afdMarkerSd - 1 for settings 1 to 3.
const ST_PIC_MKR pic_mkr_aspect_sd[3] = {{0, 69, 719, 473}, {0, 41, 719, 501}, {0, 23, 719, 522}};

// Safe-area fractions by aspect case (HD default, AFD 1-4; SD default, AFD
// 1-3) and choice: action x, action y, title x, title y.
const double pic_safe_fraction_tbl[9][2][4] = {
    {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}}, {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}},
    {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}}, {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}},
    {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}}, {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}},
    {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}}, {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}},
    {{0.93, 0.93, 0.90, 0.90}, {0.90, 0.90, 0.80, 0.80}},
};

// The screen-marker table of a format index (no format uses the 1035-line
// raster's own table, so it is not kept).
const ST_PIC_MKR *marker_table(short fmt)
{
    // Anything not caught here or by the two SD tests falls through to the 1080 table, including
    // an index of 0 or below, so the result is never null.
    if (fmt >= 14 && fmt <= 21)
        return pic_marker_720_tbl;
    if (fmt == FORMAT_525)
        return pic_marker_525_tbl;
    if (fmt == FORMAT_625)
        return pic_marker_625_tbl;
    return pic_marker_1080_tbl;
}

// Where the source rectangles of a raster land: origin and scale.
struct Raster {
    // A source point lands at origin + point * s. For the HD raster the corner (1920, 1080)
    // becomes 31 + 960 = 991 and 64 + 540 = 604.
    short x0, y0;
    float s;
    const ST_PIC_MKR *ref;
};
const Raster RASTER_HD = {31, 64, 0.5f, &pic_mkr_ref_hd[0]}, RASTER_SD = {151, 64, 1.0f, &pic_mkr_ref_sd[0]};

// Fractions of a safe-box choice: 0 and 1 pick the choice, 2 is off (the
// callers skip it), anything else gives the whole box.
void safe_fractions(short aspectCase, short choice, int first, float *fx, float *fy)
{
    *fx = *fy = 1.0f;
    // first is 0 for the action pair and 2 for the title pair. Choice 1 with first 2 thus reads
    // 0.80 for both directions.
    if (choice == 0 || choice == 1) {
        *fx = (float)pic_safe_fraction_tbl[aspectCase][choice][first];
        *fy = (float)pic_safe_fraction_tbl[aspectCase][choice][first + 1];
    }
}

// Colour codes passed to line2; a separate one keeps the AV-phase marker distinct from the other
// markers.
const short MARKER_CODE = 0, AV_PHASE_CODE = 15;

} // namespace

// Refers to a static table, so the reference stays valid. For SD it gives the 525-line rectangle.
const ST_PIC_MKR &PicMarkerFullPicture(bool sd) { return sd ? pic_marker_525_tbl[5] : pic_marker_1080_tbl[5]; }

// X of a vertical stroke at x, offset d, compressed about cx by the aspect.
static short aspect_x(short cx, int x, int d, float g) { return (short)(cx + (int)((float)(x - cx + d) * g)); }

// Draws a box with strokes two pixels thick. The aspect factor squeezes x about the middle of the
// box and leaves y alone. For x from 152 to 872 the middle is 512; with a factor of 0.75 the left
// stroke starts at 512 + (int)(-363 * 0.75) = 240.
void MainWindow::picSafeLine_sq_w(short x1, short y1, short x2, short y2)
{
    float g;
    GetAspectData(&g);
    const short cx = round((x1 + x2) * 0.5);
    const short w = currentWindow;
    // The offsets -3 and -2 on the left and -2 and -1 on the right give the strokes their
    // thickness; the horizontal ones below run between the -2 columns to meet them.
    line2(aspect_x(cx, x1, -3, g), y1 + 1, aspect_x(cx, x1, -2, g), y2 + 1, 0, 0, MARKER_CODE, w, 0);
    line2(aspect_x(cx, x2, -2, g), y1 + 1, aspect_x(cx, x2, -1, g), y2 + 1, 0, 0, MARKER_CODE, w, 0);
    line2(aspect_x(cx, x1, -2, g), y1, aspect_x(cx, x2, -2, g), y1 + 1, 0, 0, MARKER_CODE, w, 0);
    line2(aspect_x(cx, x1, -2, g), y2 + 1, aspect_x(cx, x2, -2, g), y2 + 2, 0, 0, MARKER_CODE, w, 0);
}

// w and h are half lengths, measured from the centre. The aspect factor shortens the horizontal
// arm alone, and both strokes are doubled to two pixels.
void MainWindow::picSafeLine_plus_w(short x, short y, short w, short h)
{
    float g;
    GetAspectData(&g);
    const short e = round(w * (double)g);
    const short win = currentWindow;
    line2(x - 2, y - h, x - 2, y + h, 0, 0, MARKER_CODE, win, 0);
    line2(x - 3, y - h, x - 3, y + h, 0, 0, MARKER_CODE, win, 0);
    line2(x - e - 2, y, x + e - 2, y, 0, 0, MARKER_CODE, win, 0);
    line2(x - e - 2, y - 1, x + e - 2, y - 1, 0, 0, MARKER_CODE, win, 0);
}

// The scaled value is rounded before the origin is added. Row 0 of the HD aspect table has x1 120,
// which gives 31 + 60 = 91 on the HD raster.
void MainWindow::draw_pic_marker_box(const ST_PIC_MKR *r, short x0, short y0, float s)
{
    picSafeLine_sq_w(x0 + round(r->x1 * s), y0 + round(r->y1 * s), x0 + round(r->x2 * s), y0 + round(r->y2 * s));
}

// The edges of r shrunk to fx, fy about its centre, scaled and offset.
static void safe_box_edges(const ST_PIC_MKR *r, float fx, float fy, short x0, short y0, float s, short *left,
                           short *top, short *right, short *bottom)
{
    const int16_t W = (int16_t)(r->x2 - r->x1), H = (int16_t)(r->y2 - r->y1);
    // The margin taken off each side is half of what the fraction removes. A width of 1920 at 0.90
    // loses 96 per side, so the HD edges fall at 31 + 48 = 79 and 31 + 912 = 943. A fraction of 1
    // leaves the rectangle as it is.
    const float dx = (float)((W - W * fx) * 0.5), dy = (float)((H - H * fy) * 0.5);
    *left = x0 + MainWindow::round((r->x1 + dx) * s);
    *top = y0 + MainWindow::round((r->y1 + dy) * s);
    *right = x0 + MainWindow::round((r->x2 - dx) * s);
    *bottom = y0 + MainWindow::round((r->y2 - dy) * s);
}

void MainWindow::draw_pic_safe_marker_box(float fx, float fy, const ST_PIC_MKR *r, short x0, short y0, float s)
{
    short l, t, rt, b;
    safe_box_edges(r, fx, fy, x0, y0, s, &l, &t, &rt, &b);
    picSafeLine_sq_w(l, t, rt, b);
}

void MainWindow::draw_pic_marker_center(const ST_PIC_MKR *r, short x0, short y0, float s)
{
    // Counts both end pixels, unlike safe_box_edges, which takes the plain difference.
    const int W = r->x2 - r->x1 + 1, H = r->y2 - r->y1 + 1;
    // Leaves 45 percent free on either side, so the cross spans a tenth of the picture. For the HD
    // reference l and m are 432 and 528, a half length of 48; vertically it comes to 27.
    const float dx = (float)((W - 0.1 * W) * 0.5), dy = (float)((H - 0.1 * H) * 0.5);
    const short l = round((r->x1 + dx) * s), m = round((r->x2 - dx) * s);
    const short u = round((r->y1 + dy) * s), v = round((r->y2 - dy) * s);
    // The centre is taken from the size alone, without r->x1 and r->y1. That fits the reference
    // rectangles, which start at 0, 0.
    picSafeLine_plus_w(x0 + round(s * W * 0.5), y0 + round(s * H * 0.5), (m - l) / 2, (v - u) / 2);
}

void MainWindow::draw_pic_aspect_marker()
{
    // currentWindow indexes lstPresetData and the comm arrays below, so a number above 3 must not
    // get past this point.
    if (currentWindow > 3)
        return;
    const short w = currentWindow;
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    // The transmitted area is in source pixels, so it goes through the same scaling as the fixed
    // rectangles.
    const ST_PIC_MKR afd = {(int16_t)comm->afdLeft[w], (int16_t)comm->afdTop[w], (int16_t)comm->afdRight[w],
                            (int16_t)comm->afdBottom[w]};
    if (GetHdSd(w) == 0) {
        // Settings 1 to 3 are the side-cropped frames, 4 is the letterbox frame and 5 the received
        // AFD area, drawn just while shadow is 0. Other values draw nothing.
        const short k = p.afdMarkerHd;
        if (k >= 1 && k <= 3)
            draw_pic_marker_box(&pic_mkr_aspect_hd[k - 1], 31, 64, 0.5f);
        else if (k == 4)
            draw_pic_marker_box(&pic_mkr_aspect_hd[3], 31, 63, 0.5f);
        else if (k == 5 && p.shadow == 0)
            draw_pic_marker_box(&afd, 31, 63, 0.5f);
        return;
    }
    // The SD setting has one fixed frame fewer, so the AFD area is 4 here and not 5.
    const short k = p.afdMarkerSd;
    if (k >= 1 && k <= 3)
        draw_pic_marker_box(&pic_mkr_aspect_sd[k - 1], 151, 63, 1.0f);
    else if (k == 4 && p.shadow == 0)
        draw_pic_marker_box(&afd, 151, 63, 1.0f);
}

void MainWindow::draw_pic_fix_safe_marker()
{
    if (currentWindow > 3)
        return;
    const short w = currentWindow;
    const T_PICTURE &p = last_mem->lstPresetData[w].pstPicture;
    const bool hd = GetHdSd(w) == 0;
    const Raster &r = hd ? RASTER_HD : RASTER_SD;
    // For these marker settings 0 means shown.
    if (p.mkrCenter == 0)
        draw_pic_marker_center(r.ref, r.x0, r.y0, r.s);
    if (p.mkrFrame == 0)
        draw_pic_safe_marker_box(1.0f, 1.0f, r.ref, r.x0, r.y0, r.s);
    const ST_PIC_MKR *box = r.ref;
    short aspectCase;
    if (hd) {
        // With the AFD frame selected there are no safe boxes, but the centre cross and picture
        // frame above have already been drawn.
        if (p.afdMarkerHd == 5)
            return;
        const bool aspect = p.afdMarkerHd >= 1 && p.afdMarkerHd <= 4;
        // Row of pic_safe_fraction_tbl: 0 without an aspect frame, otherwise the setting itself, 1
        // to 4.
        aspectCase = aspect ? p.afdMarkerHd : 0;
        // The safe boxes then shrink from the aspect frame and not from the whole picture.
        if (aspect)
            box = &pic_mkr_aspect_hd[p.afdMarkerHd - 1];
    } else {
        if (p.afdMarkerSd == 4)
            return;
        const bool aspect = p.afdMarkerSd >= 1 && p.afdMarkerSd <= 3;
        // The SD rows follow the five HD ones. Setting 2 gives row 7 together with rectangle 1 of
        // the SD table.
        aspectCase = aspect ? 5 + p.afdMarkerSd : 5;
        if (aspect)
            box = &pic_mkr_aspect_sd[p.afdMarkerSd - 1];
    }
    float fx, fy;
    // Choice 2 has to be skipped here, because safe_fractions would answer it with the full box.
    if (p.mkrSafeAction != 2) {
        safe_fractions(aspectCase, p.mkrSafeAction, 0, &fx, &fy);
        draw_pic_safe_marker_box(fx, fy, box, r.x0, r.y0, r.s);
    }
    if (p.mkrSafeTitle != 2) {
        safe_fractions(aspectCase, p.mkrSafeTitle, 2, &fx, &fy);
        draw_pic_safe_marker_box(fx, fy, box, r.x0, r.y0, r.s);
    }
}

void MainWindow::draw_pic_avPhase_marker()
{
    if (currentWindow > 3)
        return;
    const Raster &r = GetHdSd(currentWindow) == 0 ? RASTER_HD : RASTER_SD;
    // Fractions of 1 make the edges those of the whole picture, so the marker positions relate to
    // its full width.
    draw_pic_avPhase_marker(1.0f, 1.0f, r.ref, r.x0, r.y0, r.s);
}

void MainWindow::draw_pic_avPhase_marker(float fx, float fy, const ST_PIC_MKR *r, short x0, short y0, float s)
{
    const T_STATUS_SDI &st = last_mem->lstPresetData[currentWindow].pstStatSdi;
    short left, top, right, bottom;
    safe_box_edges(r, fx, fy, x0, y0, s, &left, &top, &right, &bottom);
    // One hundredth of the picture width on the screen. The HD reference is 960 wide, so p is 9.6
    // and an avPhase_left of 25 lands at 31 + 240 = 271.
    const double p = (right - left) / 100.0;
    const short xl = x0 + round(p * st.avPhase_left), xr = x0 + round(p * st.avPhase_right);
    picAvPhaseLine(left, right, top, bottom, xl, xr, AvPhaseLineMarker(currentWindow, st.avPhase_line));
}

void MainWindow::picAvPhaseLine(short left, short right, short top, short bottom, short xl, short xr, short row)
{
    float g;
    GetAspectData(&g);
    const short cx = round((left + right) * 0.5);
    const short w = currentWindow;
    line2(aspect_x(cx, xl, -3, g), top + 1, aspect_x(cx, xl, -2, g), bottom + 1, 0, 0, AV_PHASE_CODE, w, 0);
    line2(aspect_x(cx, xr, -2, g), top + 1, aspect_x(cx, xr, -1, g), bottom + 1, 0, 0, AV_PHASE_CODE, w, 0);
    // A row of -1 means there is no line to mark; the two vertical strokes are drawn regardless.
    if (row != -1)
        line2(left, row + 1, right, row + 2, 0, 0, AV_PHASE_CODE, w, 0);
}

// The SD markers of a composite or MPEG window: the 16:9 frame and its safe
// boxes, or the 4:3 safe boxes, and the centre cross.
static void sd_safety_markers(MainWindow &m, short fmt, short mkr16_9, short action, short title, short centre)
{
    // Callers let just the 525 and 625 formats through; anything else would be drawn with the 625
    // table.
    const ST_PIC_MKR *t = fmt == FORMAT_525 ? pic_marker_525_tbl : pic_marker_625_tbl;
    auto box = [&](int row) { m.picSafeLine_sq_w(t[row].x1, t[row].y1, t[row].x2, t[row].y2); };
    // Rows 1 and 2 are the 16:9 safe boxes, 3 and 4 the 4:3 ones, action ahead of title. A mkr16_9
    // of 1 turns the 16:9 frame off and so selects row 3.
    const int first = mkr16_9 == 1 ? 3 : 1;
    if (mkr16_9 != 1)
        box(0);
    if (action == 0)
        box(first);
    if (title == 0)
        box(first + 1);
    if (centre == 0)
        m.picSafeLine_plus_w(511, fmt == FORMAT_525 ? 334 : 333, 36, 27);
}

void MainWindow::picture_analog_safety_marker_display()
{
    if (currentWindow > 3)
        return;
    const short fmt = GetFormat(currentWindow);
    const T_ANALOG_PICTURE &p = last_mem->lstPresetData[currentWindow].pstAnalogPicture;
    // Other formats draw no markers in a composite window.
    if (fmt == FORMAT_525 || fmt == FORMAT_625)
        sd_safety_markers(*this, fmt, p.mkr16_9, p.mkrSafeAction, p.mkrSafeTitle, p.mkrCenter);
}

void MainWindow::picture_mpeg_safety_marker_display()
{
    if (currentWindow > 3)
        return;
    const short fmt = GetFormat(currentWindow);
    const T_MPEG_PICTURE &p = last_mem->lstPresetData[currentWindow].pstMpegPicture;
    // Formats outside 1 to 73 draw nothing; without this test marker_table would give them the
    // 1080 rectangles.
    if (fmt <= 0 || fmt > 73)
        return;
    if (fmt == FORMAT_525 || fmt == FORMAT_625) {
        sd_safety_markers(*this, fmt, p.mkr16_9, p.mkrSafeAction, p.mkrSafeTitle, p.mkrCenter);
        return;
    }
    const ST_PIC_MKR *t = marker_table(fmt);
    auto box = [&](int row) { picSafeLine_sq_w(t[row].x1, t[row].y1, t[row].x2, t[row].y2); };
    // The reverse of the SD case: an HD picture is 16:9 by itself, so the optional frame is 4:3,
    // and a mkr4_3 of 1 selects the 16:9 safe boxes in rows 3 and 4.
    const int first = p.mkr4_3 == 1 ? 3 : 1;
    if (p.mkr4_3 != 1)
        box(0);
    if (p.mkrSafeAction == 0)
        box(first);
    if (p.mkrSafeTitle == 0)
        box(first + 1);
    if (p.mkrCenter == 0)
        picSafeLine_plus_w(512, 334, 48, 27);
}

// The raster row of the window's format; the empty row 0 outside the table.
static const T_V_SAMP &raster_of(short fmt) { return sys_v_samp_tbl[fmt > 0 && fmt < FORMAT_INDEX_COUNT ? fmt : 0]; }

short MainWindow::getCenter_sampleNo(short window)
{
    // Counts from the start of blanking, so the blanking is added to half the active part: 280
    // blank and 1920 active samples would give 1240.
    const T_V_SAMP &r = raster_of(GetFormat(window));
    return r.blankSamples + r.activeSamples / 2;
}

short MainWindow::picture_get_sample_display_posX(short sample, short window)
{
    const short fmt = GetFormat(window);
    const T_V_SAMP &r = raster_of(fmt);
    const ST_PIC_MKR &full = marker_table(fmt)[5];
    // The samples from the SAV address to the end of the line are what the picture width is
    // divided among.
    const int span = r.totalSamples - sav_address_get(window);
    // Rejects samples outside the active part and a span of 0, which would be divided by below.
    // Callers have to expect -1 in place of a column.
    if (sample < 0 || sample >= r.activeSamples || span == 0)
        return -1;
    // Adding 0.5 before the cast rounds to the nearest column. On the 1080 table, 959 wide from x
    // 29, sample 960 of a span of 1920 gives 479.5 + 0.5 = 480, so column 509.
    return (short)((int)(sample * (double)(full.x2 - full.x1) / span + 0.5) + full.x1);
}

short MainWindow::picture_get_sample_display_posX_center(short window)
{
    // Taken from the drawn rectangle and not from a sample number, so it needs no range check; the
    // halves are cut, as in (29 + 988) / 2 = 508.
    const ST_PIC_MKR &full = marker_table(GetFormat(window))[5];
    return (full.x1 + full.x2) / 2;
}
