#pragma once
// The caption segments that c_core's decoders fill and the display program
// draws over the picture: `w00` (CEA-608 planes and caption register shadows,
// T_MAIN_PARAM at the start of a 1 MiB segment), `cc708` (T_CC708) and
// `ccJp` (ARIB caption page, T_CC_JP). Arrays of four are per display window.

#include <cstddef>
#include <cstdint>

// One CEA-608 plane: 32 columns x 15 rows, [column][row]; 255 = empty.
struct T_MAP_PARAM {
    uint8_t map[32][15];
};
static_assert(sizeof(T_MAP_PARAM) == 480, "T_MAP_PARAM");

// CEA-608 decoder state of one window, and the display program's XDS reader.
struct T_ETC_PARAM {
    uint16_t ccParamStartFlag;   // XDS packet type being collected
    uint8_t ccParamData[2];      // XDS bytes collected
    uint8_t ccParamCount;        // XDS byte count
    uint32_t ccParamCopy;        // the display program's own pointer word; c_core only zeroes it
    uint32_t ccParamContent;     // likewise
    int8_t ccPosX;               // cursor column 0..31
    int8_t ccPosY;               // cursor row 0..14
    int8_t rollup_ccPosY;        // roll-up growth counter
    uint16_t ccMapCcStartFlag;   // caption mode in force (RCL, RU2-RU4, RDC, TR, RTD code)
    uint8_t ccAtrFlag;           // attribute of the next character
    uint8_t ccAtrBgFlag;         // background of the next character
    int16_t statusCount;         // XDS display countdown
    int16_t textCount;           // caption time-out countdown, -1 = off
};
static_assert(sizeof(T_ETC_PARAM) == 28, "T_ETC_PARAM");
static_assert(offsetof(T_ETC_PARAM, ccParamData) == 2, "ccParamData");
static_assert(offsetof(T_ETC_PARAM, ccParamCount) == 4, "ccParamCount");
static_assert(offsetof(T_ETC_PARAM, ccParamCopy) == 8, "ccParamCopy");
static_assert(offsetof(T_ETC_PARAM, ccParamContent) == 12, "ccParamContent");
static_assert(offsetof(T_ETC_PARAM, ccPosX) == 16, "ccPosX");
static_assert(offsetof(T_ETC_PARAM, ccPosY) == 17, "ccPosY");
static_assert(offsetof(T_ETC_PARAM, rollup_ccPosY) == 18, "rollup_ccPosY");
static_assert(offsetof(T_ETC_PARAM, ccMapCcStartFlag) == 20, "ccMapCcStartFlag");
static_assert(offsetof(T_ETC_PARAM, ccAtrFlag) == 22, "ccAtrFlag");
static_assert(offsetof(T_ETC_PARAM, ccAtrBgFlag) == 23, "ccAtrBgFlag");
static_assert(offsetof(T_ETC_PARAM, statusCount) == 24, "statusCount");
static_assert(offsetof(T_ETC_PARAM, textCount) == 26, "textCount");

// The CEA-608/708 decoder registers of the SDI unit, as the 16-bit shadows
// of `w00` hold them: the whole word and its fields (bit 0 least
// significant).
union T_CC_CC_DEC_SELECT {
    uint16_t regDataAll;
    struct {
        uint16_t dec_ch : 4;     // CEA-608 channel 0-7, bit 3 enable
        uint16_t none1 : 4;
        uint16_t dec_sys : 3;    // caption system (ccFmt_Smpte)
        uint16_t none2 : 5;
    } group;
};
union T_CC_CC_STATUS_READ {
    uint16_t regDataAll;
    struct {
        uint16_t CC1 : 1, CC2 : 1, CC3 : 1, CC4 : 1;
        uint16_t TEXT1 : 1, TEXT2 : 1, TEXT3 : 1, TEXT4 : 1;
        uint16_t XDS : 1;
        uint16_t : 2;
        uint16_t CC_PARITY_ERR : 1;
        uint16_t CC_CCS_ERR : 1;
        uint16_t : 3;
    } bit;
};
union T_CC_CDP_PACKET_STATUS {
    uint16_t regDataAll;
    struct {
        uint16_t CDP_ST0 : 1, CDP_ST1 : 1, CDP_ST2 : 1, CDP_ST3 : 1, CDP_ST4 : 1, CDP_ST5 : 1, CDP_ST6 : 1, CDP_ST7 : 1;
        uint16_t : 8;
    } bit;
};
union T_CC_CDP_PACKET_FLAME {
    uint16_t regDataAll;
    struct {
        uint16_t CDP_FR : 4;
        uint16_t : 12;
    } group;
};
// BCD hours and minutes.
union T_CC_CDP_PACKET_TIMECODE1 {
    uint16_t regDataAll;
    struct {
        uint16_t TC_MIN_1 : 4, TC_MIN_10 : 3, : 1;
        uint16_t TC_HR_1 : 4, TC_HR_10 : 2, : 2;
    } group;
    struct {
        uint8_t TC_MIN, TC_HR;
    } group2;
};
// BCD seconds and frames.
union T_CC_CDP_PACKET_TIMECODE2 {
    uint16_t regDataAll;
    struct {
        uint16_t TC_FR_1 : 4, TC_FR_10 : 3, : 1;
        uint16_t TC_SEC_1 : 4, TC_SEC_10 : 3, : 1;
    } group;
    struct {
        uint8_t TC_FR, TC_SEC;
    } group2;
};
union T_CC_PD_PACKET_STATUS {
    uint16_t regDataAll;
    struct {
        uint16_t PD_ST0 : 1, PD_ST1 : 1, PD_ST2 : 1, PD_ST3 : 1, PD_ST4 : 1, PD_ST5 : 1, PD_ST6 : 1, PD_ST7 : 1,
            PD_ST8 : 1, PD_ST9 : 1, PD_ST10 : 1;
        uint16_t : 5;
    } bit;
};
union T_CC_FIFO_STATUS {
    uint16_t regDataAll;
    struct {
        uint16_t CC_FIFO_EMPTY : 1, CC_FIFO_OVERFLOW : 1, CC_XDS_FIFO_EMPTY : 1, CC_XFS_FIFO_OVERFLOW : 1;
        uint16_t : 12;
    } bit;
};
union T_CC_CC_STATUS_CLR {
    uint16_t regDataAll;
};
union T_CC_CC_FIFO_OUTPUT {
    uint16_t regDataAll;
    struct {
        uint16_t CC_FIFO;
    } group;
};
union T_CC_XDS_FIFO_OUTPUT {
    uint16_t regDataAll;
    struct {
        uint16_t XDS_FIFO;
    } group;
};
static_assert(sizeof(T_CC_CC_DEC_SELECT) == 2 && sizeof(T_CC_CC_STATUS_READ) == 2 &&
                  sizeof(T_CC_CDP_PACKET_TIMECODE1) == 2 && sizeof(T_CC_CDP_PACKET_TIMECODE2) == 2 &&
                  sizeof(T_CC_PD_PACKET_STATUS) == 2 && sizeof(T_CC_FIFO_STATUS) == 2,
              "caption decoder registers");

// CEA-608 work area at the start of segment `w00`; the rest of the segment
// is unused.
struct T_MAIN_PARAM {
    T_MAP_PARAM CcDisplayMemory[4];             // displayed characters
    T_MAP_PARAM CcNonDisplayMemory[4];          // characters being built for pop-on
    T_MAP_PARAM CcDisplayMemory_Attrib[4];
    T_MAP_PARAM CcNonDisplayMemory_Attrib[4];
    T_MAP_PARAM CcDisplayMemory_BgAttrib[4];
    T_MAP_PARAM CcNonDisplayMemory_BgAttrib[4];
    uint8_t CcDoubleControlFlag[4];             // doubled-control state
    T_ETC_PARAM tEtcParam[4];
    // Shadows of the caption decoder registers.
    uint16_t tCcCcDecSelect[4];
    uint16_t tCcCcStatusClr[4];
    uint16_t tCcCcStatusRead[4];
    uint16_t tCcCdpPacketStatus[4];
    uint16_t tCcCdpPacketFlame[4];
    uint16_t tCcCdpPacketTimecode1[4];
    uint16_t tCcCdpPacketTimecode2[4];
    uint16_t tCcFifoStatus[4];
    uint16_t tCcCcFifoRead[4];                  // never written
    uint16_t tCcCcFifoOutput[4];                // the word being decoded
    uint16_t tCcXdsFifoRead[4];                 // never written
    uint16_t tCcXdsFifoOutput[4];               // last XDS word, 0 when none
    uint16_t tCcPdPacketStatus[4];
};
static_assert(sizeof(T_MAIN_PARAM) == 11740, "T_MAIN_PARAM");
static_assert(offsetof(T_MAIN_PARAM, CcDisplayMemory) == 0, "CcDisplayMemory");
static_assert(offsetof(T_MAIN_PARAM, CcNonDisplayMemory) == 1920, "CcNonDisplayMemory");
static_assert(offsetof(T_MAIN_PARAM, CcDisplayMemory_Attrib) == 3840, "CcDisplayMemory_Attrib");
static_assert(offsetof(T_MAIN_PARAM, CcNonDisplayMemory_Attrib) == 5760, "CcNonDisplayMemory_Attrib");
static_assert(offsetof(T_MAIN_PARAM, CcDisplayMemory_BgAttrib) == 7680, "CcDisplayMemory_BgAttrib");
static_assert(offsetof(T_MAIN_PARAM, CcNonDisplayMemory_BgAttrib) == 9600, "CcNonDisplayMemory_BgAttrib");
static_assert(offsetof(T_MAIN_PARAM, CcDoubleControlFlag) == 11520, "CcDoubleControlFlag");
static_assert(offsetof(T_MAIN_PARAM, tEtcParam) == 11524, "tEtcParam");
static_assert(offsetof(T_MAIN_PARAM, tCcCcDecSelect) == 11636, "tCcCcDecSelect");
static_assert(offsetof(T_MAIN_PARAM, tCcCcStatusClr) == 11644, "tCcCcStatusClr");
static_assert(offsetof(T_MAIN_PARAM, tCcCcStatusRead) == 11652, "tCcCcStatusRead");
static_assert(offsetof(T_MAIN_PARAM, tCcCdpPacketStatus) == 11660, "tCcCdpPacketStatus");
static_assert(offsetof(T_MAIN_PARAM, tCcCdpPacketFlame) == 11668, "tCcCdpPacketFlame");
static_assert(offsetof(T_MAIN_PARAM, tCcCdpPacketTimecode1) == 11676, "tCcCdpPacketTimecode1");
static_assert(offsetof(T_MAIN_PARAM, tCcCdpPacketTimecode2) == 11684, "tCcCdpPacketTimecode2");
static_assert(offsetof(T_MAIN_PARAM, tCcFifoStatus) == 11692, "tCcFifoStatus");
static_assert(offsetof(T_MAIN_PARAM, tCcCcFifoRead) == 11700, "tCcCcFifoRead");
static_assert(offsetof(T_MAIN_PARAM, tCcCcFifoOutput) == 11708, "tCcCcFifoOutput");
static_assert(offsetof(T_MAIN_PARAM, tCcXdsFifoRead) == 11716, "tCcXdsFifoRead");
static_assert(offsetof(T_MAIN_PARAM, tCcXdsFifoOutput) == 11724, "tCcXdsFifoOutput");
static_assert(offsetof(T_MAIN_PARAM, tCcPdPacketStatus) == 11732, "tCcPdPacketStatus");

// One CEA-708 character cell. Colour components are 0x04, 0x55, 0xAA or 0xFF;
// 0,0,0 means no colour.
struct CC708TX {
    uint16_t text;               // character code, 0 = empty cell
    uint8_t fr, fg, fb;          // foreground
    uint8_t br, bg, bb;          // background
    uint8_t er, eg, eb;          // edge
    union {
        uint8_t all;
        struct {
            uint8_t u : 1;       // underline
            uint8_t i : 1;       // italics
            uint8_t : 6;
        } bit;
    } prmtr;
};
static_assert(sizeof(CC708TX) == 12, "CC708TX");
static_assert(offsetof(CC708TX, fr) == 2, "CC708TX.fr");
static_assert(offsetof(CC708TX, er) == 8, "CC708TX.er");
static_assert(offsetof(CC708TX, prmtr) == 11, "CC708TX.prmtr");

// Segment `cc708`: eight caption windows per display window.
struct T_CC708 {
    struct {
        int16_t id;              // caption window 0-7; 255 after a buffer clear
        int16_t en;              // 1 visible
        int16_t priority;        // 0-7, 0 highest
        uint8_t cwfr, cwfg, cwfb;    // fill colour
        uint8_t cwbr, cwbg, cwbb;    // border colour
        int16_t cwrow;           // top of the caption window, display pixels
        int16_t cwcolumn;        // left of the caption window, display pixels
        int16_t ctrow;           // rows, 1-16
        int16_t ctcolumn;        // columns, 1-64
        CC708TX capt[20][42];    // [row][column]
    } Window[4][8];
};
static_assert(sizeof(T_CC708) == 323200, "T_CC708");
static_assert(sizeof(T_CC708::Window[0][0]) == 10100, "T_CC708 window record");
static_assert(offsetof(T_CC708, Window[0][0].en) == 2, "Window.en");
static_assert(offsetof(T_CC708, Window[0][0].priority) == 4, "Window.priority");
static_assert(offsetof(T_CC708, Window[0][0].cwfr) == 6, "Window.cwfr");
static_assert(offsetof(T_CC708, Window[0][0].cwbr) == 9, "Window.cwbr");
static_assert(offsetof(T_CC708, Window[0][0].cwrow) == 12, "Window.cwrow");
static_assert(offsetof(T_CC708, Window[0][0].cwcolumn) == 14, "Window.cwcolumn");
static_assert(offsetof(T_CC708, Window[0][0].ctrow) == 16, "Window.ctrow");
static_assert(offsetof(T_CC708, Window[0][0].ctcolumn) == 18, "Window.ctcolumn");
static_assert(offsetof(T_CC708, Window[0][0].capt) == 20, "Window.capt");

// Segment `ccJp`: the one ARIB caption page of the instrument. Timecodes are
// packed hour<<24 | minute<<16 | second<<8 | frame as plain numbers.
struct T_CC_JP {
    char ccErrorAlart;           // 1 after the caption buffer overflowed
    uint16_t ccTimecodeError;    // bit 3 front NG, bit 4 rear NG
    uint32_t startTimecode;      // trigger start
    uint32_t stopTimecode;       // trigger end
    uint32_t nowTimecode;        // last logged caption event
    // The page proper.
    struct {
        uint8_t format;          // writing format 0..12
        float charaDotX;         // character width in dots
        float charaDotY;         // character height in dots
        uint8_t rasterColorR, rasterColorG, rasterColorB;
        uint16_t writeDataPos;   // character records in use, 0..150
        // JIS X 0208 row/cell code, bit 15 set: DRCS code, 0: empty cell.
        uint16_t dataText[150];
        struct {
            uint8_t frontColorR, frontColorG, frontColorB, frontColorA;
            uint8_t backColorR, backColorG, backColorB, backColorA;
            uint8_t underLine;   // 1 underline
            float realX;         // dot position of the character
            float realY;
            float spaceX;        // spacing in force
            float spaceY;
            uint8_t fontSize;    // character size code
            uint8_t fontSizeSub; // deformation factor, 0 none
        } attrib[150];
        struct {
            uint16_t drcsCode;   // 0xFFFF free, else code high << 8 | low
            uint8_t width;
            uint8_t hight;
            uint8_t data[36][36];    // [x][y]; non-zero = lit dot
        } drcs[8];
        char csFlagAlart;        // 3 after a clear-screen, counted down per redraw
    } window;
};
static_assert(sizeof(T_CC_JP) == 15540, "T_CC_JP");
static_assert(offsetof(T_CC_JP, ccTimecodeError) == 2, "ccTimecodeError");
static_assert(offsetof(T_CC_JP, startTimecode) == 4, "startTimecode");
static_assert(offsetof(T_CC_JP, stopTimecode) == 8, "stopTimecode");
static_assert(offsetof(T_CC_JP, nowTimecode) == 12, "nowTimecode");
static_assert(offsetof(T_CC_JP, window.format) == 16, "format");
static_assert(offsetof(T_CC_JP, window.charaDotX) == 20, "charaDotX");
static_assert(offsetof(T_CC_JP, window.charaDotY) == 24, "charaDotY");
static_assert(offsetof(T_CC_JP, window.rasterColorR) == 28, "rasterColorR");
static_assert(offsetof(T_CC_JP, window.writeDataPos) == 32, "writeDataPos");
static_assert(offsetof(T_CC_JP, window.dataText) == 34, "dataText");
static_assert(offsetof(T_CC_JP, window.attrib) == 336, "attrib");
static_assert(offsetof(T_CC_JP, window.drcs) == 5136, "drcs");
static_assert(offsetof(T_CC_JP, window.csFlagAlart) == 15536, "csFlagAlart");
static_assert(sizeof(T_CC_JP::window.attrib[0]) == 32, "attrib record");
static_assert(offsetof(T_CC_JP, window.attrib[0].backColorR) == 336 + 4, "attrib.backColorR");
static_assert(offsetof(T_CC_JP, window.attrib[0].underLine) == 336 + 8, "attrib.underLine");
static_assert(offsetof(T_CC_JP, window.attrib[0].realX) == 336 + 12, "attrib.realX");
static_assert(offsetof(T_CC_JP, window.attrib[0].realY) == 336 + 16, "attrib.realY");
static_assert(offsetof(T_CC_JP, window.attrib[0].spaceX) == 336 + 20, "attrib.spaceX");
static_assert(offsetof(T_CC_JP, window.attrib[0].spaceY) == 336 + 24, "attrib.spaceY");
static_assert(offsetof(T_CC_JP, window.attrib[0].fontSize) == 336 + 28, "attrib.fontSize");
static_assert(offsetof(T_CC_JP, window.attrib[0].fontSizeSub) == 336 + 29, "attrib.fontSizeSub");
static_assert(sizeof(T_CC_JP::window.drcs[0]) == 1300, "drcs record");
static_assert(offsetof(T_CC_JP, window.drcs[0].width) == 5136 + 2, "drcs.width");
static_assert(offsetof(T_CC_JP, window.drcs[0].hight) == 5136 + 3, "drcs.hight");
static_assert(offsetof(T_CC_JP, window.drcs[0].data) == 5136 + 4, "drcs.data");
