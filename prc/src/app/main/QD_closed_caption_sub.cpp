/*
 * Gives the caption code access to the decoder registers of the SDI unit and resets the CEA-608
 * state. A register call turns window and offset into a board address, checks that the window's
 * input is an SDI unit and goes through io_read or io_write, with the value mirrored in a shadow
 * array of the shared segment. CcInterrupt uses the reads to poll one window. CcRegInitSub and
 * CcMapCcMemoryInit reset different parts of the state, so a full reset needs both. Without the
 * segment, shadows and resets are skipped.
 */
#include "QD_closed_caption_sub.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "QD_closed_caption_ringbuff.h"
#include "c_core.h"
#include "c_core_act1_sdi_anc.h"
#include "c_core_act1_sdi_fmt.h"
#include "c_core_act2_aud_sub1.h"
#include "c_core_usbio.h"

namespace {

const uint32_t BLOCK_LINK_A = 0x10080, BLOCK_LINK_B = 0x18080, BLOCK_STEP = 0x2000;

// The shadow arrays in register order of the readers below.
uint16_t *shadow(uint16_t (T_MAIN_PARAM::*member)[4], short window)
{
    // Window numbers outside 0 to 3 share entry 3, as in cc_reg_addr, so the index stays inside
    // the array.
    T_MAIN_PARAM *p = cc_main_param();
    return p ? &(p->*member)[window < 0 || window > 3 ? 3 : window] : nullptr;
}
int16_t read_into(uint32_t reg, uint16_t (T_MAIN_PARAM::*member)[4], short window)
{
    const int16_t v = GetCcRead(cc_reg_addr(window, reg), window);
    // A refused or failed read comes back as 0, and the shadow takes that 0 too.
    if (uint16_t *s = shadow(member, window))
        *s = (uint16_t)v;
    return v;
}
// The shadow takes the new value before the board does, and keeps it when
// the write is refused or fails.
void write_from(uint32_t reg, uint16_t (T_MAIN_PARAM::*member)[4], uint16_t value, short window)
{
    if (uint16_t *s = shadow(member, window))
        *s = value;
    PutCcWrite(cc_reg_addr(window, reg), value, window);
}
}  // namespace

CcSettings cc_settings(short window, bool service)
{
    const PRESET_DATA_ST &d = last_mem->lstPresetData[window];
    const short slot = c_core_act_aud_return_module(window);
    CcSettings s;
    s.std = (uint8_t)d.pstPicture.ccStd;
    s.fmt = (uint8_t)d.pstPicture.ccFmt_Smpte;
    s.disp = (uint8_t)(service ? d.pstPicture.ccDisp_708 : d.pstPicture.ccDisp_Smpte);
    s.link = (uint8_t)GetAb(window, 0);
    // With no input slot there is no configuration to index, so the link format counts as 0.
    s.linkFormat = (uint8_t)(slot < 0 ? 0 : last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat);
    return s;
}
bool cc_picture_mode(short window) { return last_mem->lstPresetData[window].pstDisplay.mode == 2; }
bool cc_signal_lost(short window) { return last_mem->lstPresetData[window].pstSdiCommon.fmtSignal != 0; }

T_MAIN_PARAM *cc_main_param(void) { return reinterpret_cast<T_MAIN_PARAM *>(manage.shmaddr_w00); }

uint32_t cc_reg_addr(short window, uint32_t reg)
{
    // Window 1 on link A with CC_REG_FIFO_STATUS gives 0x10080 + 0x2000 + 0x20 = 0x120A0; on the
    // other link it is 0x1A0A0.
    const short w = window < 0 || window > 2 ? 3 : window;
    return (GetAb(window, 0) == 0 ? BLOCK_LINK_A : BLOCK_LINK_B) + w * BLOCK_STEP + reg;
}

int16_t GetCcRead(uint32_t addres, short window)
{
    if (c_core_act_aud_get_id(c_core_act_aud_return_module(window)) != BOARD_SDI)
        return 0;
    uint32_t v = 0;
    if (io_read(IO_AREA_IMAGE_RD, addres + (uint32_t)get_sdi_slot(window), 2, &v, 0) != 0) {
        printf("ERROR!:CC READ 0x%x\n", addres);
        return 0;
    }
    return (int16_t)(v & 0xFFFF);
}

void PutCcWrite(uint32_t addres, uint16_t data, short window)
{
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0) {
        printf("ERROR!:CC WRITE NO INPUTNO\n");
        return;
    }
    if (c_core_act_aud_get_id(slot) != BOARD_SDI) {
        printf("ERROR!:CC WRITE NO ID\n");
        return;
    }
    uint32_t v = data;
    if (io_write(IO_AREA_IMAGE_WR, addres + (uint32_t)get_sdi_slot(window), 2, &v, 0) != 0)
        printf("ERROR!:CC WRITE 0x%x\n", addres);
}

int16_t CcCcStatusRead(short w) { return read_into(CC_REG_STATUS, &T_MAIN_PARAM::tCcCcStatusRead, w); }
void CcCdpPacketStatusRead(short w) { read_into(CC_REG_CDP_STATUS, &T_MAIN_PARAM::tCcCdpPacketStatus, w); }
void CcCdpPacketFlameRead(short w) { read_into(CC_REG_CDP_FRAME, &T_MAIN_PARAM::tCcCdpPacketFlame, w); }
int16_t CcCdpPacketTimecode1Read(short w)
{
    return read_into(CC_REG_CDP_TIMECODE1, &T_MAIN_PARAM::tCcCdpPacketTimecode1, w);
}
void CcCdpPacketTimecode2Read(short w) { read_into(CC_REG_CDP_TIMECODE2, &T_MAIN_PARAM::tCcCdpPacketTimecode2, w); }
void CcPdPacketStatusRead(short w) { read_into(CC_REG_PD_STATUS, &T_MAIN_PARAM::tCcPdPacketStatus, w); }
void CcFifoStatusRead(short w) { read_into(CC_REG_FIFO_STATUS, &T_MAIN_PARAM::tCcFifoStatus, w); }
int16_t CcXdsFifoOutputRead(short w) { return read_into(CC_REG_XDS_FIFO, &T_MAIN_PARAM::tCcXdsFifoOutput, w); }

void CcCcDecSelectChWrite(short writeDisp, short writeStd, short window)
{
    uint16_t *s = shadow(&T_MAIN_PARAM::tCcCcDecSelect, window);
    // The bits to keep come from the shadow, not from the board; without the segment they count as
    // 0. Channel 2 with standard 1 turns 0x0300 into 0x030A, while a standard other than 1 clears
    // the low four bits.
    const uint16_t old = s ? *s : 0;
    const uint16_t ch = writeStd == 1 ? (uint16_t)((writeDisp & 0xF) | 8) : 0;
    write_from(CC_REG_DEC_SELECT, &T_MAIN_PARAM::tCcCcDecSelect, (uint16_t)((old & 0xFFF0) | ch), window);
}

void CcCcDecSelectSysWrite(short writeData, short window)
{
    uint16_t *s = shadow(&T_MAIN_PARAM::tCcCcDecSelect, window);
    const uint16_t old = s ? *s : 0;
    // Replaces bits 8 to 10 only: 3 over 0x000A gives 0x030A, so the channel bits set by
    // CcCcDecSelectChWrite survive.
    write_from(CC_REG_DEC_SELECT, &T_MAIN_PARAM::tCcCcDecSelect, (uint16_t)((old & 0xF8FF) | (writeData & 7) << 8),
               window);
}

void CcCcStatusClrWrite(uint16_t writeData, short window)
{
    write_from(CC_REG_STATUS_CLR, &T_MAIN_PARAM::tCcCcStatusClr, writeData, window);
}

void CcInterrupt(short window)
{
    if (window < 0 || window > 3)
        return;
    if (cc_signal_lost(window)) {
        CcRegInitSub(window);
        return;
    }
    CcCcStatusRead(window);
    CcCdpPacketStatusRead(window);
    CcCdpPacketFlameRead(window);
    CcCdpPacketTimecode1Read(window);
    CcCdpPacketTimecode2Read(window);
    CcFifoStatusRead(window);
    CcPdPacketStatusRead(window);
    T_MAIN_PARAM *p = cc_main_param();
    // Needs the FIFO status read above to be current. An empty FIFO is not read and its shadow
    // becomes 0; without the segment there is no flag to test, and the FIFO is read anyway.
    if (p && T_CC_FIFO_STATUS{p->tCcFifoStatus[window]}.bit.CC_XDS_FIFO_EMPTY) {
        p->tCcXdsFifoOutput[window] = 0;
    } else {
        CcXdsFifoOutputRead(window);
        if (p)
            p->tEtcParam[window].statusCount = 16;
    }
    CcCcStatusClrWrite(0, window);
}

void CcRegInit(short window) { CcRegInitSub(window); }

void CcRegInitSub(short window)
{
    T_MAIN_PARAM *p = cc_main_param();
    if (!p || window < 0 || window > 3)
        return;
    T_ETC_PARAM &e = p->tEtcParam[window];
    e.ccParamStartFlag = 0;
    e.ccParamData[0] = e.ccParamData[1] = 0;
    e.ccParamCount = 0;
    e.ccParamCopy = e.ccParamContent = 0;
    // Makes keep_word wait for a repeated mode code before it treats codes as doubled again.
    // Planes, cursor and caption mode are left to CcMapCcMemoryInit.
    p->CcDoubleControlFlag[window] = 0;
}

void CcMapCcMemoryInit(short window)
{
    T_MAIN_PARAM *p = cc_main_param();
    if (!p || window < 0 || window > 3)
        return;
    T_ETC_PARAM &e = p->tEtcParam[window];
    // At 0 no mode is set, so CcMapCcDecode writes no text until the next mode code.
    e.ccMapCcStartFlag = 0;
    e.ccAtrFlag = 255;
    e.ccAtrBgFlag = 0;
    e.ccPosX = e.ccPosY = e.rollup_ccPosY = 0;
    // Each plane array holds one map per window, and only this window's map is filled.
    for (T_MAP_PARAM *plane : {p->CcDisplayMemory, p->CcNonDisplayMemory, p->CcDisplayMemory_Attrib,
                               p->CcNonDisplayMemory_Attrib, p->CcDisplayMemory_BgAttrib, p->CcNonDisplayMemory_BgAttrib})
        memset(plane[window].map, 255, sizeof plane[window].map);
}

void exe_almCc(short window)
{
    T_MAIN_PARAM *p = cc_main_param();
    if (!p || window < 0 || window > 3 || !cc_picture_mode(window))
        return;
    CcMapCcMemoryInit(window);
    // Set after the reset, which leaves 255 here. The mode is back at 0 as well, so captions
    // resume only with a new mode code.
    p->tEtcParam[window].ccAtrFlag = 1;
    p->tEtcParam[window].ccAtrBgFlag = 0;
}
