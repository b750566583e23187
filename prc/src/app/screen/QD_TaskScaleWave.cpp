// Waveform, vector, lip-sync, histogram and CIE graticules.

#include <cmath>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "win_main.h"

namespace {

enum { FORMAT_525 = 22, FORMAT_625 = 23 };

// Component vector targets in the HD and SD colour spaces, and the I and Q
// axis angles.
struct ComponentVector {
    short target[6][2];
    double iAngle, qAngle;
};
const ComponentVector COMPONENT_HD = {
    {{-48, -211}, {162, -191}, {210, 19}, {48, 210}, {-162, 190}, {-210, -20}}, 310.55, 27.05};
const ComponentVector COMPONENT_SD = {
    {{-79, -234}, {155, -196}, {234, 38}, {79, 234}, {-155, 196}, {-234, -38}}, 312.48, 25.0};
// Each target's label, offset from the target.
const struct {
    const char *text;
    short dx, dy;
} COMPONENT_LABELS[6] = {{"R", 10, -38}, {"Mg", -30, -42}, {"B", 10, -38},
                         {"Cy", 16, -38}, {"G", -22, -38}, {"Yl", -50, -38}};

} // namespace

void MainWindow::disp_multi_scale_wave() {}
void MainWindow::disp_analog_scale_wave() {}

void MainWindow::disp_multi_scale_vector()
{
    if (currentWindow <= 3 && last_mem->lstPresetData[currentWindow].pstVector.clrMatrix == 1)
        DispScaleVectorComposit();
    else
        DispScaleVector();
}

void MainWindow::disp_mpeg_scale_vector()
{
    if (currentWindow <= 3 && last_mem->lstPresetData[currentWindow].pstMpegVector.clrMatrix == 1)
        DispScaleVectorComposit();
    else
        DispScaleVector();
}

void MainWindow::disp_analog_scale_vector() { DispScaleVectorComposit(); }

// The component vector graticule, computed from the colour-bar targets of
// the input's colour space.
void MainWindow::DispScaleVector()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const bool mpeg = GetId(w) == ID_MPEG;
    const unsigned short colour = mpeg ? p.pstMpegVector.scaleColor : p.pstVector.scaleColor;
    const short iq = mpeg ? p.pstMpegVector.scaleIQ : p.pstVector.scaleIQ;
    float aspect = 1.0f;
    GetAspectData(&aspect);
    circle2(0, 0, 300, 0, 360, 0, colour, 0);
    disp_scale_vector360();

    const short f = GetFormat(w);
    const ComponentVector &v = f == FORMAT_525 || f == FORMAT_625 ? COMPONENT_SD : COMPONENT_HD;
    for (int i = 0; i < 6; i++) {
        const short dx = i == 3 && f == FORMAT_525 ? -10 : COMPONENT_LABELS[i].dx;
        disp_scale_vector_chara(v.target[i][0] + dx, v.target[i][1] + COMPONENT_LABELS[i].dy,
                                COMPONENT_LABELS[i].text);
    }
    for (const auto &t : v.target)
        disp_scale_vector_box(t[0], t[1], 12, colour);
    disp_scale_vector_box(0, 0, 12, colour);

    if (iq == 1 || f == FORMAT_625)
        return;
    for (const double theta : {v.iAngle, v.qAngle}) {
        const short cx = round(std::cos(DegToRad(theta)) * 300), y = round(std::sin(DegToRad(theta)) * 300);
        const short x = round(-cx * aspect);
        line2(x, y, -x, -y, 2, 1, colour, w, 0);
    }
    disp_scale_vector_chara(-140, -140, "I");
    disp_scale_vector_chara(150, f == FORMAT_525 ? -148 : -120, "Q");
    disp_scale_vector_chara(112, 108, "-I");
    disp_scale_vector_chara(-158, f == FORMAT_525 ? 120 : 82, "-Q");
}

// The composite vector graticule of NTSC or PAL.
void MainWindow::DispScaleVectorComposit()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    const short board = GetId(w);
    const short iq = board == ID_COMPOSITE ? p.pstAnalogVector.scaleIQ
                     : board == ID_MPEG    ? p.pstMpegVector.scaleIQ
                                           : p.pstVector.scaleIQ;
    circle2(0, 0, 300, 0, 360, 0, vector_scale_colour(), 0);
    disp_scale_vector360();
    switch (GetNtscPal(w)) {
    case 1:
        DpTarVec_Ntsc();
        DpVertScale_Ntsc();
        break;
    case 2:
        DpTarVec_Pal();
        DpVertScale_Pal();
        DpMeasScale_Pal();
        break;
    default: break;
    }
    DpScaleSquare(180.0);
    if (iq == 1)
        return;
    DpIQScale(123.0);
    disp_scale_vector_chara(108, 146, "-I");
    DpIQScale(33.0);
    disp_scale_vector_chara(191, -114, "Q");
}

void MainWindow::DispScaleVectorHisto() {}
void MainWindow::DispScaleVectorHistoAlign() {}
void MainWindow::DispScaleVectorCie() {}
void MainWindow::DispLipSyncScale() {}
