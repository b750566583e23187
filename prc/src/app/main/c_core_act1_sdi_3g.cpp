// 3G-SDI unit: crosspoint codes from the slot's settings and the windows
// that show it, written with the unit's strobe sequence; the test signal.

#include "c_core_act1_sdi_3g.h"

#include <cstdio>

#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act3_eye.h"

namespace {

const int REG_INPUT_XPT = 0x092, REG_OUTPUT_XPT = 0x094, REG_TEST_FORMAT = 0x096, REG_TEST_PATTERN = 0x098;

const T_SDI_CONFIG &config(int slot) { return last_mem->lstConfigInput[slot].pstSdiConfig; }

// 1 when the window shows link B (its channel is not 0), else 0.
int channel_of(int w) { return last_mem->lstPresetData[w].pstWfm.inputCh != 0 ? 1 : 0; }

// The slot's channel: that of the first window showing it, else the backup.
int slot_channel(int slot)
{
    for (int w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.inputNo == slot)
            return channel_of(w);
    return config(slot).s3gChBakup;
}

// The first window in eye mode, or -1.
int eye_window()
{
    for (int w = 0; w < 4; w++)
        if (last_mem->lstPresetData[w].pstDisplay.mode == 5)
            return w;
    return -1;
}

int eye_dual_link_channel()
{
    const int w = eye_window();
    return w < 0 ? 0 : last_mem->lstPresetData[w].pstEye.eyeDualLink;
}

// The codes in order, each with the strobe sequence; -1 after a failed write.
int write_codes(int slot, int reg, const int *codes, int n, const char *name)
{
    for (int i = 0; i < n; i++)
        if (int step = SdiDataWriteStrobe(reg, (uint16_t)codes[i], (short)slot)) {
            printf("ERROR:c_core_act1_sdi_3g:%s()[%d]\n", name, step);
            return -1;
        }
    return 0;
}

}  // namespace

int sdi_3g_internal_input_switch(int slot)
{
    if (!Sdi3gBoard(slot))
        return -1;
    const T_SDI_CONFIG &c = config(slot);
    const int ch = slot_channel(slot);
    // A single link (or a 3G structure) routes the shown link to the first
    // path and the eye board; a dual link keeps link A there.
    bool single;
    int eye;
    if (c.linkType != 0) {
        single = false;
        const int w = eye_window();
        eye = w < 0 ? 0 : last_mem->lstPresetData[w].pstWfm.inputCh;
    } else {
        single = c.manualFormat == 0 ? (c.linkFormat == 0 || c.linkFormat == 3 || c.linkFormat == 4)
                                     : (c.manLink == 0 || c.manLink == 1 || c.manLink == 3 || c.manLink == 4);
        eye = single ? ch : eye_dual_link_channel();
    }
    const int codes[3] = {single && ch ? 3 : 0, ch ? 11 : 8, 7};
    c_core_act_eye2_mode_ser07_input_ch((short)eye);
    return write_codes(slot, REG_INPUT_XPT, codes, 3, "sdi_3g_internal_input_switch");
}

int sdi_3g_internal_output_switch(int slot)
{
    if (!Sdi3gBoard(slot))
        return -1;
    const T_SDI_CONFIG &c = config(slot);
    int codes[2];
    if (c.linkType == 0) {
        codes[0] = c.s3gOutABch == 0 ? 14 : 12;
        codes[1] = c.s3gOutBch == 0 ? 1 : 0;
    } else {
        const short display = last_mem->lstPanel.displayNo;
        int ch = c.s3gChBakup;
        if (display >= 0 && display <= 3 && last_mem->lstPresetData[display].pstDisplay.inputNo == slot)
            ch = channel_of(display);
        codes[0] = c.abSelect == 0 && ch != 0 ? 13 : 14;
        codes[1] = 1;
    }
    return write_codes(slot, REG_OUTPUT_XPT, codes, 2, "sdi_3g_internal_output_switch");
}

int sdi_3g_pattern_format(int slot)
{
    if (!Sdi3gBoard(slot))
        return -1;
    const T_SDI_CONFIG &c = config(slot);
    // Level A words in the first row, level B in the second; by frame rate 0, 1, other.
    static const uint16_t formats[2][3] = {{0x40A, 0x48A, 0x40C}, {0x84A, 0x8CA, 0x84C}};
    const int rate = c.testSgFrameRate == 0 ? 0 : c.testSgFrameRate == 1 ? 1 : 2;
    if (SdiDataWriteInput(REG_TEST_FORMAT, formats[c.testSg3gLevel != 0 ? 0 : 1][rate], (short)slot) < 0) {
        printf("ERROR:c_core_act1_sdi_3g:sdi_3g_pattern_format()\n");
        return -1;
    }
    return 0;
}

int sdi_3g_pattern_select(int slot)
{
    if (!Sdi3gBoard(slot))
        return -1;
    const T_SDI_CONFIG &c = config(slot);
    static const uint16_t pattern_code[] = {0, 1, 5, 6, 7, 2, 3};
    uint16_t v = c.testSgPattern >= 0 && c.testSgPattern < 7 ? pattern_code[c.testSgPattern] : 4;
    if (c.testSgPatChg != 0)
        v |= 0x10;
    const int interval = c.testSgPatChgIvl < 5 ? 5 : c.testSgPatChgIvl > 300 ? 300 : c.testSgPatChgIvl;
    v |= (uint16_t)(interval << 5);
    if (SdiDataWriteInput(REG_TEST_PATTERN, v, (short)slot) < 0) {
        printf("ERROR:c_core_act1_sdi_3g:sdi_3g_pattern_select()\n");
        return -1;
    }
    return 0;
}
