/*
 * Draws a window's scale layer under named, repeatable settings and stores the picture as a PNG.
 * RenderScaleShot selects the layout, lets SetShotWindow rebuild the window's record from zeros,
 * then has the window draw its scale and returns a copy of that layer. The settings travel through
 * the shared last_mem record, which is not restored afterwards, so a call leaves its shot's state
 * behind. If the window does not report the requested format, nothing is drawn and the image is
 * null. SaveScaleShot uses none of this state and works on any image.
 */
#include "scale_shots.h"

#include <QSet>
#include <QVector>

#include <cstring>

#include "QD_TaskScale.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "win_main.h"

namespace {
// Status page numbers, matching the positions in STATUS_PRINTERS of scale.cpp: 10 is MakeCc708Disp
// there and 20 is MakeAfdDisp. Page 0 needs no name here, since the zeroed record already selects
// it.
enum {
    STATUS_EXT_REF = 2,
    STATUS_ANC = 3,
    STATUS_EDH = 4,
    STATUS_EIA708 = 10,
    STATUS_AFD = 20,
    STATUS_ANC_VIEWER = 21,
    STATUS_LIP_SYNC = 23
};

// An audio window at full scale intensity with its level markers set.
void audio_page(PRESET_DATA_ST &p)
{
    // The intensity loop in SetShotWindow does not cover the audio scales, so without this line
    // they would stay 0.
    p.pstAudio.lissaScale = p.pstAudio.imageScale = 7;
    // The three levels must differ to be seen as separate markers; left zeroed they would
    // coincide.
    p.pstAudio.audLevRefLevel = -200, p.pstAudio.audLevWarningLevel = -170, p.pstAudio.audLevOverflowLevel = -100;
    p.pstAudio.audDolby = 1;
    p.pstAudio.audLisSglR = 1;
}
} // namespace

// Each setter runs on a zeroed record, so it names only what differs from zero: wfm_07v_x5 is
// wfm_07v plus gainMag = 1. The formats used must have an entry in FORMAT_SETTINGS. The extern
// declaration in the header is what makes this const array visible to other sources.
const ScaleShot SCALE_SHOTS[] = {
    {"wfm_07v", ID_SDI, MODE_WFM, 2, [](PRESET_DATA_ST &) {}},
    {"wfm_07v_x5", ID_SDI, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstWfm.gainMag = 1; }},
    {"wfm_100p_sd", ID_SDI, MODE_WFM, 22, [](PRESET_DATA_ST &) {}},
    {"wfm_150p", ID_SDI, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 3; }},
    {"wfm_1023", ID_SDI, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 6; }},
    {"wfm_3ff", ID_SDI, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 7; }},
    {"wfm_1023_255_gbr", ID_SDI, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstWfm.scaleUnit = 8, p.pstWfm.clrMatrix = 1; }},
    {"wfm_mpeg_255", ID_MPEG, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstMpegWfm.scaleUnit = 4; }},
    {"wfm_mpeg_ff", ID_MPEG, MODE_WFM, 2, [](PRESET_DATA_ST &p) { p.pstMpegWfm.scaleUnit = 5; }},
    {"wfm_composite_pal", ID_COMPOSITE, MODE_WFM, 23, [](PRESET_DATA_ST &) {}},
    {"wfm_composite_ntsc", ID_COMPOSITE, MODE_WFM, 22, [](PRESET_DATA_ST &) {}},
    {"vector_component_hd", ID_SDI, MODE_VECTOR, 2, [](PRESET_DATA_ST &) {}},
    {"vector_component_sd", ID_SDI, MODE_VECTOR, 22, [](PRESET_DATA_ST &) {}},
    {"vector_composite_ntsc", ID_COMPOSITE, MODE_VECTOR, 22, [](PRESET_DATA_ST &) {}},
    {"vector_composite_pal", ID_COMPOSITE, MODE_VECTOR, 23, [](PRESET_DATA_ST &) {}},
    {"histogram", ID_SDI, MODE_VECTOR, 2, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 2; }},
    {"histogram_align", ID_SDI, MODE_VECTOR, 2,
     [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 2, p.pstVector.histoMode = 1; }},
    {"cie_diagram", ID_SDI, MODE_VECTOR, 2,
     [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 3, p.pstVector.cieColor = 1, p.pstVector.cieFigure = 2; }},
    {"cie_temp", ID_SDI, MODE_VECTOR, 2,
     [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 3, p.pstVector.cieColor = 1, p.pstVector.cieMode = 1; }},
    {"five_bar", ID_SDI, MODE_VECTOR, 22, [](PRESET_DATA_ST &p) { p.pstVector.modeVec5bar = 1; }},
    {"eye", ID_SDI, MODE_EYE, 2, [](PRESET_DATA_ST &) {}},
    {"jitter", ID_SDI, MODE_EYE, 2, [](PRESET_DATA_ST &p) { p.pstEye.eyeMode = 1; }},
    {"fft", ID_SDI, MODE_EYE, 2, [](PRESET_DATA_ST &p) { p.pstEye.eyeMode = 2; }},
    {"ext_ref", ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_EXT_REF; }},
    {"status_sdi", ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &) {}},
    {"status_anc", ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_ANC; }},
    {"status_edh", ID_SDI, MODE_STATUS, 22, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_EDH; }},
    {"status_eia708", ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_EIA708; }},
    {"status_afd", ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_AFD; }},
    {"status_anc_viewer", ID_SDI, MODE_STATUS, 2,
     [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_ANC_VIEWER; }},
    {"lip_sync", ID_SDI, MODE_STATUS, 2, [](PRESET_DATA_ST &p) { p.pstStatSdi.statusMode = STATUS_LIP_SYNC; }},
    // Audio pages of a type-3 unit (type 7: the loudness unit), 8 channels
    // unless said.
    {"audio_lissa_single", ID_AUDIO, MODE_AUDIO, 2, [](PRESET_DATA_ST &p) { audio_page(p); }},
    {"audio_lissa_single_ms_90db", ID_AUDIO, MODE_AUDIO, 2,
     [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.lissaForm = 1, p.pstAudio.meterDyna = 1; }},
    {"audio_lissa_single_loudness_unit", ID_AUDIO_LOUDNESS, MODE_AUDIO, 2, [](PRESET_DATA_ST &p) { audio_page(p); }},
    {"audio_lissa_multi", ID_AUDIO, MODE_AUDIO, 2, [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.lissaDisp = 1; }},
    {"audio_lissa_multi_ms_magnified", ID_AUDIO, MODE_AUDIO, 2,
     [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.lissaDisp = 1, p.pstAudio.lissaForm = 1, p.pstAudio.meterDyna = 2; }},
    {"audio_surround_31", ID_AUDIO, MODE_AUDIO, 2, [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.dispMode8 = 1; }},
    {"audio_surround_32", ID_AUDIO, MODE_AUDIO, 2,
     [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.dispMode8 = 1, p.pstAudio.imageSur = 1; }},
    {"audio_surround_phantom", ID_AUDIO, MODE_AUDIO, 2,
     [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.dispMode8 = 1, p.pstAudio.imageSur = 2; }},
    {"audio_meter_16ch", ID_AUDIO, MODE_AUDIO, 2, [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.noCh = 1; }},
    {"audio_lissa_multi_16ch", ID_AUDIO, MODE_AUDIO, 2,
     [](PRESET_DATA_ST &p) { audio_page(p), p.pstAudio.noCh = 1, p.pstAudio.dispMode16 = 1, p.pstAudio.lissaDisp = 1; }},
};
// The header declares the array without a size, so users cannot apply sizeof to it and need this
// count.
const int SCALE_SHOT_COUNT = sizeof(SCALE_SHOTS) / sizeof(SCALE_SHOTS[0]);

namespace {
// The single-link settings the format index reads as each shot's format.
struct FormatSettings {
    short index, scanning, frequency;
};
// Covers the format indexes used in SCALE_SHOTS; for example, 23 is set as scanning 5 with
// frequency 2.
const FormatSettings FORMAT_SETTINGS[] = {{2, 0, 1}, {22, 4, 1}, {23, 5, 2}};
} // namespace

// The order matters: zeros first, then the common defaults, then the shot's setter, which may
// override them, and last the format fields, which the setter therefore cannot change. `w` must be
// a valid index for the slot, preset and input arrays.
bool SetShotWindow(MainWindow &m, short w, short board, short mode, short format, void (*set)(PRESET_DATA_ST &p))
{
    // Both board records get the same id, so code reading either one finds the same unit.
    last_mem->lstBoadId.idSlot[w] = last_mem->lstRealBoadId.idSlot[w] = board;
    PRESET_DATA_ST &p = last_mem->lstPresetData[w];
    // Keeps a shot independent of whatever was rendered before it. This needs PRESET_DATA_ST to
    // remain plain data.
    memset(&p, 0, sizeof p);
    p.pstDisplay.inputNo = w;
    p.pstDisplay.mode = mode;
    for (short *i : {&p.pstWfm.intenScale, &p.pstMpegWfm.intenScale, &p.pstAnalogWfm.intenScale,
                     &p.pstVector.intenScale, &p.pstMpegVector.intenScale, &p.pstAnalogVector.intenScale,
                     &p.pstEye.intenScale})
        *i = 7;
    set(p);
    // Lies outside the preset record, so the memset does not reset it; the settings in
    // FORMAT_SETTINGS hold for the single link only.
    last_mem->lstConfigInput[w].pstSdiConfig.linkFormat = 0;
    for (const FormatSettings &f : FORMAT_SETTINGS)
        if (f.index == format)
            p.pstSdiCommon.fmtScanning = f.scanning, p.pstSdiCommon.fmtFrequency = f.frequency;
    // Reads the format back instead of trusting the table. A format without an entry keeps the
    // scanning and frequency already in the record, and passes only if those happen to give it.
    return m.GetFormat(w) == format;
}

QImage RenderScaleShot(MainWindow &m, const ScaleShot &shot, bool quad)
{
    // The two layout fields are set as opposites: quad gives 0 and 1, single gives 1 and 0. They
    // stay set even when a null image is returned.
    last_mem->lstPanel.displayMultiSel = quad ? 0 : 1;
    last_mem->lstPanel.displayMultiMode = quad ? 1 : 0;
    last_mem->lstPanel.displayNo = 0;
    if (!SetShotWindow(m, 0, shot.board, shot.mode, shot.format, shot.set))
        return QImage();
    // Must run before the layer is fetched, so that the picture shows this shot and not the
    // previous drawing.
    m.disp_scale(0, -1);
    const QPixmap *layer = m.GetLayer(0, 0);
    // toImage copies the pixels, so the result outlives later redraws; RGB32 drops any
    // transparency. A missing layer gives the same null image as a refused format.
    return layer ? layer->toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

bool SaveScaleShot(const QImage &img, const QString &path)
{
    // A graticule has few colours: kept as a palette image whenever that
    // loses none, at the strongest compression.
    QVector<QRgb> colours;
    // The set answers quickly whether a colour is known, while the vector keeps the order of first
    // appearance, which becomes the palette. The limit is tested once per row, so the vector can
    // pass 256 before the scan stops: 300 colours in row 0 end it at y = 1.
    QSet<QRgb> seen;
    for (int y = 0; y < img.height() && colours.size() <= 256; y++)
        for (int x = 0; x < img.width(); x++) {
            const QRgb c = img.pixel(x, y);
            if (!seen.contains(c)) {
                seen.insert(c);
                colours.push_back(c);
            }
        }
    // Exactly 256 colours still fit an 8-bit index; with 257 the image is written as it came. Each
    // pixel's colour is in the table, so the conversion changes none.
    const QImage out = colours.size() <= 256 ? img.convertToFormat(QImage::Format_Indexed8, colours) : img;
    // For PNG this last argument affects only the compression, not the pixels. A null image makes
    // save return false.
    return out.save(path, "PNG", 0);
}
