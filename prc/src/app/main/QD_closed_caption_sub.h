#pragma once
// The CEA-608/708 caption decoder of the SDI unit: 16-bit register access by
// display window (the block of the link the window shows), the register
// shadows in segment `w00`, the status-mode poll and the reset routines of
// the CEA-608 state. Windows are 0..3.

#include <cstdint>

#include "caption_data.h"

// Register offsets in a window's decoder block.
enum : uint32_t {
    CC_REG_DEC_SELECT = 0x000,
    CC_REG_STATUS = 0x002,
    CC_REG_CDP_STATUS = 0x004,
    CC_REG_CDP_FRAME = 0x006,
    CC_REG_CDP_TIMECODE1 = 0x008,
    CC_REG_CDP_TIMECODE2 = 0x00A,
    CC_REG_PD_STATUS = 0x00C,
    CC_REG_FIFO_STATUS = 0x020,
    CC_REG_STATUS_CLR = 0x080,
    CC_REG_XDS_FIFO = 0x380,
};

// Segment `w00`, or null while it is not attached.
T_MAIN_PARAM *cc_main_param(void);
// Board offset of register `reg` of the window's decoder block.
uint32_t cc_reg_addr(short window, uint32_t reg);

// 0 without access (no input slot, not an SDI unit) or after a failed read.
int16_t GetCcRead(uint32_t addres, short window);
void PutCcWrite(uint32_t addres, uint16_t data, short window);

int16_t CcCcStatusRead(short window);
void CcCdpPacketStatusRead(short window);
void CcCdpPacketFlameRead(short window);
int16_t CcCdpPacketTimecode1Read(short window);
void CcCdpPacketTimecode2Read(short window);
void CcPdPacketStatusRead(short window);
void CcFifoStatusRead(short window);
int16_t CcXdsFifoOutputRead(short window);

void CcCcDecSelectChWrite(short writeDisp, short writeStd, short window);
void CcCcDecSelectSysWrite(short writeData, short window);
void CcCcStatusClrWrite(uint16_t writeData, short window);

// Status-mode poll of the decoder registers (ANC status pages).
void CcInterrupt(short window);

void CcRegInit(short window);
void CcRegInitSub(short window);
void CcMapCcMemoryInit(short window);
// Caption time-out: the window's planes emptied, white attribute.
void exe_almCc(short window);

// The caption settings a decoder watches for changes, as bytes; all 255
// marks a copy that matches nothing.
struct CcSettings {
    uint8_t std = 255, fmt = 255, disp = 255, link = 255, linkFormat = 255;
    bool operator==(const CcSettings &o) const
    {
        return std == o.std && fmt == o.fmt && disp == o.disp && link == o.link && linkFormat == o.linkFormat;
    }
    bool operator!=(const CcSettings &o) const { return !(*this == o); }
};
// The window's settings now; `disp` is its CEA-608 channel or, with
// `service` true, its CEA-708 service.
CcSettings cc_settings(short window, bool service);
// Parameters 666 and 672 of the window.
bool cc_picture_mode(short window);
bool cc_signal_lost(short window);
