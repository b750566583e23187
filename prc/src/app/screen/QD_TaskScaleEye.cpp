// Eye, jitter and FFT graticules, the 5-bar graph scale and the
// external-reference page.

#include "QD_ScaleData.h"
#include "last_mem.h"
#include "win_main.h"

namespace {
const unsigned short EYE_SCALE_COLOUR = 13;
}

// The jitter spectrum: its grid and the amplitude labels of the 0.1 UI or
// 0.4 UI scale.
void MainWindow::disp_multi_scale_fft()
{
    disp_scale_line_tbl(scale_fft_tbl, SCALE_FFT_TBL_COUNT, EYE_SCALE_COLOUR);
    const bool ui4 = currentWindow < 4 && last_mem->lstPresetData[currentWindow].pstEye.jitFftAmplScale != 0;
    disp_scale_char_tbl(ui4 ? scale_char_fft_4ui_tbl : scale_char_fft_1ui_tbl, SCALE_CHAR_FFT_TBL_COUNT,
                        EYE_SCALE_COLOUR);
}

// The eye pattern: level lines every 0.2 and the time ticks.
void MainWindow::disp_multi_scale_eye()
{
    disp_scale_line_tbl(scale_eye_tbl, SCALE_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
    disp_scale_char_tbl(scale_char_eye_tbl, SCALE_CHAR_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
}

// The jitter display: its grid and the amplitude labels of the sweep gain;
// a gain the menu does not offer has no labels.
void MainWindow::disp_multi_scale_eye_jitter()
{
    static const DISP_SCALE_CHAR_TBL *const LABELS[] = {scale_char_eye_jitter_x1_tbl, scale_char_eye_jitter_x2_tbl,
                                                        scale_char_eye_jitter_x8_tbl};
    disp_scale_line_tbl(scale_eye_jitter_tbl, SCALE_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
    const short gain = currentWindow < 4 ? last_mem->lstPresetData[currentWindow].pstEye.jitSwpGainGain : -1;
    if (gain >= 0 && gain < 3)
        disp_scale_char_tbl(LABELS[gain], SCALE_CHAR_EYE_TBL_COUNT, EYE_SCALE_COLOUR);
}

// Placeholders until these scales are built (docs/pending.md).
void MainWindow::DispBarG() {}
void MainWindow::DispExtRefDisp() {}
