// The data dump of a window. The display board captures the requested line
// of the window's input into the window's dump buffers; c_core block-reads
// the part the dump page shows (32 samples, 34 for a dual-link display)
// into the register image, or the whole line after a change of the dump
// settings or for a dump file, so that the display program always holds a
// complete line when the user scrolls or saves.

#include "c_core_act1_sdi_sub_plt_dump.h"

#include <cstdio>

#include "QD_SoSelect.h"
#include "c_core.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_cfg.h"
#include "c_core_act1_sdi_sub_plt_mem.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_usbio.h"

namespace {

const uint32_t LINE_REQUEST[4] = {0x40020, 0x40022, 0x40024, 0x40026};
const uint32_t DUMP_Y[4] = {0x42000, 0x48000, 0x4E000, 0x54000};
const uint32_t DUMP_C[4] = {0x45000, 0x4B000, 0x51000, 0x57000};
const unsigned long MEM_LINE = 0x220;
const int LINK_B_SAMPLES = 2750;  // where a dual-link input's second link starts in each buffer
const short DUMP_HOLD = 1, DUMP_FRM_CAP = 2;  // any other mode: RUN

PRESET_DATA_ST &preset(short w) { return last_mem->lstPresetData[w]; }

// The dump settings a read was made with: dump mode, dumped line, slot,
// link, format word, link format of the slot, dual display choice.
struct DumpSettings {
    short mode = 0, line = 255, slot = 255, ch = 255;
    uint16_t ft = 255;
    short dual = 255, dualDisp = 255;
    bool operator==(const DumpSettings &o) const
    {
        return mode == o.mode && line == o.line && slot == o.slot && ch == o.ch && ft == o.ft && dual == o.dual &&
               dualDisp == o.dualDisp;
    }
};

// Remembered per window by the interval reader and by the frame capture.
DumpSettings bakDump[4], bakDump_Frmcap[4];
int initDumpGetFlag[4], sDumpFileCount[4];

// The window's slot and link, false for a window without an input there.
bool slot_link(short window, short &slot, short &link)
{
    if (window < 0 || window > 3)
        return false;
    slot = preset(window).pstDisplay.inputNo;
    link = preset(window).pstWfm.inputCh;
    return slot >= 0 && slot <= 3 && link >= 0 && link <= 1;
}

DumpSettings current(short window, short slot, short link)
{
    const T_STATUS_SDI &st = preset(window).pstStatSdi;
    const DispSlotInput in = disp_slot_input(slot, link);
    DumpSettings s;
    s.mode = st.dumpMode;
    s.line = st.dumpFdValueLine;
    s.slot = slot;
    s.ch = link;
    s.ft = in.ft;
    s.dual = in.cfg.pstSdiConfig.linkFormat;
    s.dualDisp = st.dumpDisplayDual;
    return s;
}

// Whether the dump shows both links of a dual-link input (34 samples from one earlier).
bool dual_display(short slot, short link, const DumpSettings &s)
{
    if (s.dual == 0)
        return false;
    if (s.dual == 3 || s.dual == 4)
        return (manage.comm->fmt_rd[slot][link] & 0xF0) == 0x80 || s.dualDisp == 2;
    const unsigned char edition = GetSoSelect();
    return edition == 11 || edition == 12 ? s.dualDisp > 5 : s.dualDisp == 2;
}

int read_fail(const char *text)
{
    printf("%s", text);
    return -1;
}

// One block read of `bytes` from `addr` with its completion.
int block_read(uint32_t addr, int bytes, const char *incomplete)
{
    if (usbio_blk_read(IO_AREA_IMAGE_RD, addr, (uint32_t)bytes) < 0)
        return read_fail("ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_dump_read()\n");
    return usbio_check_fin() == USBIO_FIN_OK ? 0 : read_fail(incomplete);
}

// Y then chroma of `count` samples from sample `first` of the window's buffers.
int read_samples(short window, int first, int count)
{
    if (block_read(DUMP_Y[window] + 2 * first, 2 * count, "ERROR!!:DUMP-Y RD INCOMPLETED.\n") < 0)
        return -1;
    return block_read(DUMP_C[window] + 2 * first, 2 * count, "ERROR!!:DUMP-C RD INCOMPLETED.\n");
}

int line_request(short window, short read, const char *message)
{
    return c_core_act_sdi_com_dump_cnt(window, read) < 0 ? read_fail(message) : 0;
}

const char *const CNT_FAILED = "ERROR!!:c_core_act_sdi_get_data_dump_cnt()\n";
const char *const READ_FAILED = "ERROR!!:c_core_act_sdi_get_data_dump_read()\n";

}  // namespace

int c_core_act_sdi_com_dump_cnt(short window, short read)
{
    if (window < 0 || window > 3)
        return read_fail("ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_dump_cnt()\n");
    const PRESET_DATA_ST &p = preset(window);
    const short line = disp_selected_line(window);
    uint32_t v = (uint16_t)(read == 1 ? line | 0x8000 : line);
    if (io_write(IO_AREA_IMAGE_WR, LINE_REQUEST[window], 2, &v, 0) < 0)
        return read_fail("ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_dump_cnt()\n");
    // A 5-bar vector measures the same line.
    if (p.pstDisplay.mode == 1 && p.pstVector.modeVec5bar == 1) {
        unsigned long base;
        uint32_t plain = (uint16_t)line;
        if (disp_addr_base(window, &base) == 0 && io_write(IO_AREA_IMAGE_WR, (uint32_t)(base + MEM_LINE), 2, &plain, 0) < 0)
            return read_fail("ERROR!!:c_core_act_plt_mem:c_core_act_sdi_com_dump_cnt()\n");
    }
    return 0;
}

int c_core_act_sdi_com_dump_read(short window, bool for_file)
{
    if (window < 0 || window > 3)
        return 0;
    DUMP_FILE_STATUS &file = manage.comm->tDumpFileStatus;
    const bool file_asked = file.window == window && file.dumpFileFlag == 1;
    if (file_asked) {
        file.dumpFileFlag = 0;
        sDumpFileCount[window] = 2;
    }
    short slot, link;
    if (!slot_link(window, slot, link))
        return 0;
    const T_STATUS_SDI &st = preset(window).pstStatSdi;
    const DumpSettings now = current(window, slot, link);
    const bool unchanged = bakDump[window] == now;
    int start = st.dumpFdValueSample, length = manage.dump_sample_full[slot][link], count = 32;
    bool changed = false;
    if (st.dumpMode != DUMP_FRM_CAP) {
        changed = initDumpGetFlag[window] == 0 || !unchanged;
        initDumpGetFlag[window] = 1;
    }
    if (length < start)
        return 0;
    if (dual_display(slot, link, now)) {
        if (start > 0)
            start--;
        count = 34;
    }
    // A file is made of the whole line as it is now, never of what an
    // earlier read left.
    bool whole = true;
    if (for_file) {
    } else if (st.dumpMode == DUMP_HOLD) {
        if (unchanged)  // the remembered mode is HOLD too
            return 0;
    } else if (st.dumpMode == DUMP_FRM_CAP) {
        if (manage.cap_frm_ddump_enable != 1)
            return 0;
    } else if (file.window == window && (file_asked || sDumpFileCount[window] != 0)) {
        if (sDumpFileCount[window] > 0)
            sDumpFileCount[window]--;
    } else {
        whole = changed;
    }
    if (whole) {
        start = 0;
        count = length;
    }
    const int16_t scan = preset(window).pstSdiCommon.fmtScanning;
    if (scan == 4 || scan == 5) {  // SD: the words of both interleaved components
        start *= 2;
        length *= 2;
        count *= 2;
    }
    const int passes = now.dual == 0 ? 1 : 2;
    for (int pass = 0; pass < passes; pass++) {
        const int base = pass * LINK_B_SAMPLES;
        if (start + count > length) {
            // The window runs past the end of the line: its end, then the line's start.
            if (read_samples(window, base + start, length - start) < 0 ||
                read_samples(window, base, start + count - length) < 0)
                return -1;
        } else if (read_samples(window, base + start, count) < 0) {
            return -1;
        }
    }
    // Remembered only once the whole interval was read, so that a failed
    // read of a whole line is made again.
    bakDump[window] = now;
    return 0;
}

void c_core_act_sdi_dump_forget(void)
{
    for (int w = 0; w < 4; w++) {
        bakDump[w] = bakDump_Frmcap[w] = DumpSettings{};
        initDumpGetFlag[w] = sDumpFileCount[w] = 0;
    }
}

int c_core_act_sdi_init_data_dump(void)
{
    manage.status_base = reinterpret_cast<STATUS_DATA_ST *>(manage.shmaddr_dmp);
    for (int n = 0; n < 4; n++)
        manage.status[n] = manage.shmaddr_dmp + n * STATUS_AREA_SIZE;
    return 0;
}

int c_core_act_sdi_get_data_dump(short window)
{
    short slot, link;
    if (!slot_link(window, slot, link))
        return 0;
    const DumpSettings now = current(window, slot, link);
    if (now.mode == DUMP_FRM_CAP && manage.comm->frmCapStoreEnable[slot][link] == 0) {
        if (!(bakDump_Frmcap[window] == now)) {
            c_core_disp_wave_ctrl(0);
            c_core_capture_sub(1);
            if (manage.act_boot_io_phase == 4)
                c_core_disp_wave_ctrl(1);
        }
    } else {
        if (line_request(window, 1, CNT_FAILED) < 0)
            return -1;
        if (c_core_act_sdi_com_dump_read(window, false) < 0)
            return read_fail(READ_FAILED);
        if (line_request(window, 0, CNT_FAILED) < 0)
            return -1;
    }
    bakDump_Frmcap[window] = now;
    return 0;
}

int c_core_act_sdi_set_data_dump_line_number(short window)
{
    if (window < 0 || window > 3 || preset(window).pstStatSdi.dumpMode != DUMP_FRM_CAP)
        return 0;
    return line_request(window, 0, "ERROR!!:c_core_act_sdi_set_data_dump_line_number()\n");
}

int c_core_act_sdi_get_data_dump_frmcap(short window, int mode)
{
    if (window < 0 || window > 3 || preset(window).pstStatSdi.dumpMode != DUMP_FRM_CAP)
        return 0;
    manage.cap_frm_ddump_enable = 1;
    int rc = line_request(window, 1, CNT_FAILED);
    if (rc == 0 && c_core_act_sdi_com_dump_read(window, false) < 0)
        rc = read_fail(READ_FAILED);
    if (rc == 0)
        rc = line_request(window, 0, CNT_FAILED);
    manage.cap_frm_ddump_enable = 0;
    return rc;
}
