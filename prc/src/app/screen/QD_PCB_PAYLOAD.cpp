// The FORMAT ID status page: the four bytes of the window's video payload
// identifier and their fields, from the SMPTE 352 packet of the ANC dump
// area, from the payload identifier inside the ARIB STD-B39 packet, or from
// the receiver words of a 3G stream. The labels are the scale layer's.
//
// Each field's text comes from one table: a row per payload code and
// layout names, per field, the bits the field is read from and their
// texts, or a fixed text, or nothing (the field stays blank).

#include <cstdio>
#include <cstring>

#include "anc_register.h"
#include "comm.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// The GetId_Real value for which DualPayloadStart reads the receiver words and not the dump area.
const short REAL_3G = 10;
// Word of the dump area that holds byte 1: the SMPTE 352 packet's first
// user data word, the ARIB STD-B39 packet's video-current field.
const uint16_t SMPTE_BYTE1 = 7, ARIB_BYTE1 = 25;
// The presence flag of an identifier taken from the 3G receiver words.
const unsigned char PRESENT_3G = 0x81;

// Page state of one drawing pass, read by the field decoders of the pass.
uint16_t payloadPoint = SMPTE_BYTE1;
// Borrowed pointers into comm, set by a 3G pass and left as they are by the others. They are null
// until the first such pass, which payload_byte answers with 0.
const uint8_t *payload_1_2, *payload_3_4;

// The order is shared by FIELD_SPACE and by the rule columns of PAYLOAD_ROWS, both indexed with
// these values. A new field needs its place in all three, ahead of FIELD_COUNT.
enum Field {
    F_PAYLOAD, F_INTERFACE, F_TRANSPORT, F_PICTURE, F_RATE, F_ASPECT, F_H_SAMPLING, F_DISP_ASPECT, F_SAMPLING,
    F_CHANNEL, F_DYNAMIC, F_ASPECT2, F_MAPPING, F_BIT_DEPTH, FIELD_COUNT
};

// A field's text by the bits (shift, mask) of byte `byte` (0..3) of the
// identifier; a mask of 0 gives texts[0]. `ancText`, when set, is shown
// instead when the identifier comes from the ANC dump area.
struct FieldRule {
    // The masked value indexes texts directly, so the table behind it must hold at least mask + 1
    // entries: 16 for a mask of 0xF, 4 for a mask of 3.
    uint8_t byte, shift, mask;
    const char *const *texts;
    const char *ancText;
};

// The blanks of each field, the width of its texts.
const char *const FIELD_SPACE[FIELD_COUNT] = {
    "                      ", "                       ", "           ", "           ", "          ", "        ",
    "         ",              "        ",                "              ", "                     ", "        ",
    "        ",               "                  ",      "        ",
};

// The fixed rules below point at single entries of this table, so the order of the entries matters
// to P525, P750, P1125 and P_RES. Texts are padded to one width, and a new one should keep to it.
const char *const payloadId[] = {"525(483)/625(576) LINE", "750(720) LINE         ", "1125(1080) LINE       ",
                                 "RESERVED              "};
// Reached through the fixed rules alone: the interface follows from the payload code and is not
// read from bits of its own.
const char *const digitalInterface[] = {
    "270Mb/s 360Mb/s        ", "270Mb/s DUAL 360Mb/s   ", "540Mb/s                ", "1.485Gb/s              ",
    "1.485Gb/s DUAL LINK    ", "3Gb/s LEVEL-A          ", "3Gb/s LEVEL-B          ", "RESERVED               ",
};
// The one-bit rules TRANSPORT and PICTURE can reach the first two entries; the third is shown
// through S_RES.
const char *const structure[] = {"INTERLACED ", "PROGRESSIVE", "RESERVED   "};
// A full 16 entries, because the rate is a four-bit field and its value is used as the index
// without a range check.
const char *const pictureRate[16] = {
    "NO DEFINED", "RESERVED  ", "24/1.001  ", "24        ", "48/1.001  ", "25        ", "30/1.001  ", "30        ",
    "48        ", "50        ", "60/1.001  ", "60        ", "RESERVED  ", "RESERVED  ", "RESERVED  ", "RESERVED  ",
};
// ARIB STD-B39 knows no 48 Hz rates.
const char *const pictureRate_Arib[16] = {
    "NO DEFINED", "RESERVED  ", "24/1.001  ", "24        ", "RESERVED  ", "25        ", "30/1.001  ", "30        ",
    "RESERVED  ", "50        ", "60/1.001  ", "60        ", "RESERVED  ", "RESERVED  ", "RESERVED  ", "RESERVED  ",
};
// Bit value 0 is 4:3 and 1 is 16:9. The third entry lies beyond a one-bit field and is shown
// through A_RES or by DualAspectRatioDisp_CmCatch.
const char *const aspectRatio[] = {" 4:3    ", "16:9    ", "RESERVED"};
// A named pointer and not a bare literal, because a FieldRule stores the address of a text
// pointer; NOT_USED takes &notUsed, and DYNAMIC_3G takes the text itself.
const char *const notUsed = "NOT USED";
const char *const hSampling_720[] = {"720      ", "960      "};
const char *const hSampling_1920[] = {"1920     ", "2048     "};
const char *const hSampling_RESERVED = "RESERVED ";
// Entry 7 also serves as the fixed RESERVED text of SS_RES, so it must stay a RESERVED entry.
const char *const samplingStructure[16] = {
    "4:2:2 YCbCr   ", "4:4:4 YCbCr   ", "4:4:4 GBR     ", "4:2:0         ", "4:2:2:4 YCbCrA", "4:4:4:4 YCbCrA",
    "4:4:4:4 GBRA  ", "RESERVED      ", "4:2:2:4 YCbCrD", "4:4:4:4 YCbCrD", "4:4:4:4 GBRD  ", "RESERVED      ",
    "RESERVED      ", "RESERVED      ", "4:4:4 XYZ     ", "RESERVED      ",
};
// Must be defined before the three channel tables, which copy this pointer while they are being
// initialised.
const char *const channelAssignment_RESERVED = "RESERVED             ";
// Serves the two-bit rule CH_2 and the one-bit rule CH_ARIB; the latter can reach just the first
// two entries.
const char *const channelAssignment_2[4] = {"DUAL(SINGLE) LINK CH1", "DUAL LINK CH2        ",
                                            channelAssignment_RESERVED, channelAssignment_RESERVED};
const char *const channelAssignment_6[4] = {"CH1 ACTIVE           ", "CH1/2 ACTIVE         ",
                                            channelAssignment_RESERVED, channelAssignment_RESERVED};
const char *const channelAssignment_7[4] = {"DUAL LINK A          ", "DUAL LINK B          ",
                                            channelAssignment_RESERVED, channelAssignment_RESERVED};
const char *const dynamicRange[4] = {"100%    ", "200%    ", "400%    ", "RESERVED"};
// The MAPPING rule reads one bit and picks between the first two; NOT USED comes through M_NOT.
const char *const mappingMode[] = {"NORMAL MAPPING    ", "WHOLE LINE MAPPING", "NOT USED          "};
// The ARIB rule reads one bit, so it yields 8 or 10 bits. Entry 2 doubles as the fixed text of
// B_RES.
const char *const bitDepth[4] = {" 8BIT   ", "10BIT   ", "RESERVED", "RESERVED"};
// For payload codes 7 to 10, whose value 2 means 12 bits where the other table has RESERVED.
const char *const bitDepth_12BIT[4] = {" 8BIT   ", "10BIT   ", "12BIT   ", "RESERVED"};

// Fixed texts.
const FieldRule P525{0, 0, 0, &payloadId[0], nullptr}, P750{0, 0, 0, &payloadId[1], nullptr},
    P1125{0, 0, 0, &payloadId[2], nullptr}, P_RES{0, 0, 0, &payloadId[3], nullptr};
// A fixed rule points texts at the wanted entry itself. With a mask of 0 the index is 0 whatever
// the byte holds, so I3G_A always gives entry 5, "3Gb/s LEVEL-A".
const FieldRule I270{0, 0, 0, &digitalInterface[0], nullptr}, I270_DUAL{0, 0, 0, &digitalInterface[1], nullptr},
    I540{0, 0, 0, &digitalInterface[2], nullptr}, I1485{0, 0, 0, &digitalInterface[3], nullptr},
    I1485_DUAL{0, 0, 0, &digitalInterface[4], nullptr}, I3G_A{0, 0, 0, &digitalInterface[5], nullptr},
    I3G_B{0, 0, 0, &digitalInterface[6], nullptr}, I_RES{0, 0, 0, &digitalInterface[7], nullptr};
const FieldRule S_RES{0, 0, 0, &structure[2], nullptr}, R_RES{0, 0, 0, &pictureRate[1], nullptr},
    A_RES{0, 0, 0, &aspectRatio[2], nullptr}, NOT_USED{0, 0, 0, &notUsed, nullptr},
    H_RES{0, 0, 0, &hSampling_RESERVED, nullptr}, SS_RES{0, 0, 0, &samplingStructure[7], nullptr},
    C_RES{0, 0, 0, &channelAssignment_RESERVED, nullptr}, M_NOT{0, 0, 0, &mappingMode[2], nullptr},
    B_RES{0, 0, 0, &bitDepth[2], nullptr};
// Texts by the bits of a byte.
const FieldRule TRANSPORT{1, 7, 1, structure, nullptr}, PICTURE{1, 6, 1, structure, nullptr},
    RATE{1, 0, 0xF, pictureRate, nullptr}, RATE_ARIB{1, 0, 0xF, pictureRate_Arib, nullptr},
    ASPECT{2, 7, 1, aspectRatio, nullptr}, H_720{2, 6, 1, hSampling_720, nullptr},
    H_1920{2, 6, 1, hSampling_1920, nullptr}, DISP_ASPECT{2, 5, 1, aspectRatio, nullptr},
    SAMPLING{2, 0, 0xF, samplingStructure, nullptr}, CH_2{3, 6, 3, channelAssignment_2, nullptr},
    CH_6{3, 6, 3, channelAssignment_6, nullptr}, CH_7{3, 6, 3, channelAssignment_7, nullptr},
    CH_ARIB{3, 6, 1, channelAssignment_2, nullptr}, DYNAMIC{3, 3, 3, dynamicRange, nullptr},
    DYNAMIC_3G{3, 3, 3, dynamicRange, notUsed},
    ASPECT2{3, 4, 1, aspectRatio, nullptr}, MAPPING{3, 3, 1, mappingMode, nullptr},
    BITS{3, 0, 3, bitDepth, nullptr}, BITS_12{3, 0, 3, bitDepth_12BIT, nullptr},
    BITS_ARIB{3, 0, 1, bitDepth, nullptr};

// Code -1: every code without a row of its own.
struct PayloadRow {
    // The code is compared with byte 0 after its top bit has been removed, so real codes lie
    // between 0 and 127 and -1 cannot match one by accident.
    short code;
    bool arib;
    // One pointer per Field, in the order of that enum. A null pointer leaves the field blank,
    // which differs from a rule whose text says RESERVED or NOT USED.
    const FieldRule *rule[FIELD_COUNT];
};
#define BLANK nullptr
// Each layout needs its own row with code -1, since row_of relies on finding one. The place of a
// row within the table does not affect the lookup.
const PayloadRow PAYLOAD_ROWS[] = {
    // code, layout: payload, interface, transport, picture, rate, aspect, H sampling, display aspect;
    //               sampling, channel, dynamic range, aspect 2, mapping, bit depth
    {0, false, {BLANK, BLANK, BLANK, BLANK, &RATE, BLANK, BLANK, BLANK,
                &SAMPLING, BLANK, &NOT_USED, &NOT_USED, &M_NOT, BLANK}},
    {1, false, {&P525, &I270, &S_RES, &PICTURE, &RATE, &ASPECT, &H_720, BLANK,
                &SAMPLING, &C_RES, &NOT_USED, &NOT_USED, &M_NOT, &BITS}},
    {2, false, {&P525, &I270_DUAL, &S_RES, &PICTURE, &RATE, &ASPECT, &H_720, BLANK,
                &SAMPLING, &CH_2, &NOT_USED, &NOT_USED, &M_NOT, &BITS}},
    {3, false, {&P525, &I540, &S_RES, &PICTURE, &RATE, &ASPECT, &H_RES, BLANK,
                &SAMPLING, &C_RES, &NOT_USED, &NOT_USED, &M_NOT, &BITS}},
    {4, false, {&P750, &I1485, &S_RES, &PICTURE, &RATE, &A_RES, &H_RES, BLANK,
                &SAMPLING, &C_RES, &NOT_USED, &NOT_USED, &M_NOT, &BITS}},
    {5, false, {&P1125, &I1485, &TRANSPORT, &PICTURE, &RATE, &A_RES, &H_RES, BLANK,
                &SAMPLING, &C_RES, &NOT_USED, &NOT_USED, &M_NOT, &BITS}},
    {6, false, {&P525, &I1485, &S_RES, &S_RES, &RATE, &A_RES, &H_RES, BLANK,
                &SAMPLING, &CH_6, &NOT_USED, &ASPECT2, &MAPPING, &BITS}},
    {7, false, {&P1125, &I1485_DUAL, &TRANSPORT, &PICTURE, &RATE, &A_RES, &H_1920, BLANK,
                &SAMPLING, &CH_7, &DYNAMIC, &NOT_USED, &M_NOT, &BITS_12}},
    {8, false, {&P750, &I3G_A, &TRANSPORT, &PICTURE, &RATE, &A_RES, &H_RES, BLANK,
                &SAMPLING, &C_RES, &DYNAMIC_3G, &NOT_USED, &M_NOT, &BITS_12}},
    {9, false, {&P1125, &I3G_A, &TRANSPORT, &PICTURE, &RATE, &A_RES, &H_1920, BLANK,
                &SAMPLING, &C_RES, &DYNAMIC_3G, &NOT_USED, &M_NOT, &BITS_12}},
    {10, false, {&P1125, &I3G_B, &TRANSPORT, &PICTURE, &RATE, &A_RES, &H_1920, BLANK,
                 &SAMPLING, &CH_7, &DYNAMIC_3G, &NOT_USED, &M_NOT, &BITS_12}},
    {-1, false, {BLANK, BLANK, BLANK, BLANK, &RATE, BLANK, BLANK, BLANK,
                 &SAMPLING, BLANK, &NOT_USED, &NOT_USED, &M_NOT, BLANK}},
    {0, true, {BLANK, BLANK, &S_RES, &S_RES, &R_RES, &A_RES, &H_RES, &A_RES,
               &SS_RES, &C_RES, BLANK, BLANK, BLANK, &B_RES}},
    {1, true, {&P525, &I270, &S_RES, &PICTURE, &RATE_ARIB, &ASPECT, &H_720, &DISP_ASPECT,
               &SAMPLING, &C_RES, BLANK, BLANK, BLANK, &BITS_ARIB}},
    {2, true, {&P525, &I270_DUAL, &S_RES, &PICTURE, &RATE_ARIB, &ASPECT, &H_RES, &DISP_ASPECT,
               &SAMPLING, &CH_ARIB, BLANK, BLANK, BLANK, &BITS_ARIB}},
    {3, true, {&P525, &I540, &S_RES, &PICTURE, &RATE_ARIB, &ASPECT, &H_RES, &DISP_ASPECT,
               &SAMPLING, &C_RES, BLANK, BLANK, BLANK, &BITS_ARIB}},
    {4, true, {&P750, &I1485, &S_RES, &PICTURE, &RATE_ARIB, &ASPECT, &H_RES, &DISP_ASPECT,
               &SAMPLING, &C_RES, BLANK, BLANK, BLANK, &BITS_ARIB}},
    {5, true, {&P1125, &I1485, &TRANSPORT, &PICTURE, &RATE_ARIB, &ASPECT, &H_RES, &DISP_ASPECT,
               &SAMPLING, &C_RES, BLANK, BLANK, BLANK, &BITS_ARIB}},
    {6, true, {&P_RES, &I_RES, &S_RES, &S_RES, &R_RES, &A_RES, &H_RES, &A_RES,
               &SS_RES, &C_RES, BLANK, BLANK, BLANK, &B_RES}},
    {7, true, {&P_RES, &I_RES, &S_RES, &S_RES, &R_RES, &A_RES, &H_RES, &A_RES,
               &SS_RES, &C_RES, BLANK, BLANK, BLANK, &B_RES}},
    {-1, true, {BLANK, BLANK, &S_RES, &S_RES, &R_RES, &A_RES, &H_RES, &A_RES,
                &SAMPLING, &C_RES, BLANK, BLANK, BLANK, &B_RES}},
};
#undef BLANK

// The bytes come from the 3G receiver words rather than the dump area.
bool from3G(unsigned char present, short arib) { return arib == 0 && (present & 0x80); }

// Byte 0..3 of the identifier of this pass.
uint8_t payload_byte(int index, unsigned char present, short arib)
{
    // The receiver keeps two identifier bytes per word with the earlier one at the higher address.
    // Index 0 thus reads payload_1_2[1], index 1 payload_1_2[0], index 2 payload_3_4[1] and index
    // 3 payload_3_4[0].
    if (from3G(present, arib)) {
        const uint8_t *word = index < 2 ? payload_1_2 : payload_3_4;
        return word ? word[index % 2 == 0 ? 1 : 0] : 0;
    }
    // Dump words are wider than a byte; the mask keeps the eight data bits. With SMPTE_BYTE1 as
    // the start, index 2 reads word 9.
    return AncDumpWord(payloadPoint + index) & 0xFF;
}

// Looks for the exact code within one layout and falls back on that layout's -1 row. Code 11
// without ARIB gets the fallback, which still decodes rate and sampling but leaves payload and
// interface blank.
const PayloadRow &row_of(uint8_t code, bool arib)
{
    const PayloadRow *other = nullptr;
    for (const PayloadRow &r : PAYLOAD_ROWS)
        if (r.arib == arib) {
            if (r.code == code)
                return r;
            if (r.code < 0)
                other = &r;
        }
    // Not checked for null: it holds as long as PAYLOAD_ROWS has a -1 row for both layouts.
    return *other;
}

// Common decoder behind the thirteen-odd field methods: byte 0 picks the row, the field picks the
// rule, and the rule's own byte picks the text. Bytes 0x89 and 0xCB select row 9; the rate index
// is 0xCB & 0xF = 11, "60", and bits 7 and 6 both give PROGRESSIVE.
const char *field_text(Field field, unsigned char valid, unsigned char present, short arib)
{
    // Tested before any byte is read, so a blanked pass never touches the dump area or the
    // receiver words through this function.
    if (valid == 0 || present == 0)
        return FIELD_SPACE[field];
    // Bit 7 of byte 0 is the version flag and not part of the code, hence the mask of 0x7F.
    const FieldRule *rule = row_of(payload_byte(0, present, arib) & 0x7F, arib != 0).rule[field];
    if (!rule)
        return FIELD_SPACE[field];
    // Affects the dynamic range of codes 8 to 10, which is decoded from the receiver words but
    // shown as NOT USED for a dump-area identifier.
    if (rule->ancText && !from3G(present, arib))
        return rule->ancText;
    // The shift binds tighter than the mask, so the field is moved down first and then cut to its
    // width.
    return rule->texts[payload_byte(rule->byte, present, arib) >> rule->shift & rule->mask];
}

} // namespace

// The title belongs to the 3G source; the other sources get blanks of the same width.
const char *MainWindow::DualTitleDisp(unsigned char valid, unsigned char present, short arib)
{
    return valid != 0 && present != 0 && from3G(present, arib) ? "SMPTE 352M  " : "            ";
}

// The buffer must hold nine characters, eight digits or blanks and the terminator. An index above
// 3 is answered with blanks, since the identifier has four bytes.
void MainWindow::DualByteDisp(unsigned char valid, unsigned char byteIndex, char *out, unsigned char present,
                              short arib)
{
    if (valid == 0 || present == 0 || byteIndex > 3) {
        strcpy(out, "        ");
        return;
    }
    AncDec2Bin(reinterpret_cast<unsigned char *>(out), payload_byte(byteIndex, present, arib), 8);
}

// The 3G source shows its version whatever bit 7 says; the fields after it
// are then blanked by the drawing pass.
const char *MainWindow::DualVersionIdDisp(unsigned char valid, unsigned char present, short arib)
{
    const char *const blank = "               ";
    if (valid == 0 || present == 0)
        return blank;
    if (from3G(present, arib))
        return "SMPTE 352M-2002";
    // With bit 7 clear the identifier is of version 0, and no version text is shown.
    if (!(payload_byte(0, present, arib) & 0x80))
        return blank;
    return arib != 0 ? "1              " : "SMPTE 352M-2002";
}

// Generates one method per field with identical signatures, which is what lets DualPayloadStart
// keep them as member pointers in its CELLS table.
#define PAYLOAD_FIELD(name, field)                                                                                 \
    const char *MainWindow::name(unsigned char valid, unsigned char present, short arib)                          \
    {                                                                                                              \
        return field_text(field, valid, present, arib);                                                            \
    }
PAYLOAD_FIELD(DualPayloadIdDisp, F_PAYLOAD)
PAYLOAD_FIELD(DualDigitalInterfaceDisp, F_INTERFACE)
PAYLOAD_FIELD(DualTransportStructureDisp, F_TRANSPORT)
PAYLOAD_FIELD(DualPictureStructureDisp, F_PICTURE)
PAYLOAD_FIELD(DualPictureRateDisp, F_RATE)
PAYLOAD_FIELD(DualAspectRatioDisp, F_ASPECT)
PAYLOAD_FIELD(DualH_SamplingDisp, F_H_SAMPLING)
PAYLOAD_FIELD(DualDispAspectRatioDisp, F_DISP_ASPECT)
PAYLOAD_FIELD(DualSamplingStructureDisp, F_SAMPLING)
PAYLOAD_FIELD(DualChannelAssignmentDisp, F_CHANNEL)
PAYLOAD_FIELD(DualDynamicRangeDisp, F_DYNAMIC)
PAYLOAD_FIELD(DualAspectRatio2Disp, F_ASPECT2)
PAYLOAD_FIELD(DualMappingModeDisp, F_MAPPING)
PAYLOAD_FIELD(DualBitDepthDisp, F_BIT_DEPTH)
#undef PAYLOAD_FIELD

const char *MainWindow::DualAspectRatioDisp_CmCatch(unsigned short byte1, unsigned short byte3)
{
    // Works from the bytes passed in and not from the page state. Codes 1 to 5 decode bit 7 of
    // byte3, as the ARIB rows do: 0x85 and 0x80 give code 5 and "16:9". Other codes give RESERVED.
    const unsigned code = byte1 & 0x7F;
    return code >= 1 && code <= 5 ? aspectRatio[byte3 >> 7 & 1] : aspectRatio[2];
}

// Chooses the source of the identifier and sets the page state for it, then draws the title, the
// bytes, the version and the fields. The state must be set first, because the decoders take the
// source position from it and not from their arguments.
void MainWindow::DualPayloadStart(short window)
{
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3 || slot < 0 || slot > 3)
        return;
    unsigned char valid = static_cast<unsigned char>(Module1_FormatCheck(w));
    AncInterrupt(w, -1);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    const short linkFormat = last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat;
    // The ARIB layout can be chosen just with a linkFormat of 0; otherwise the selection is
    // ignored and the SMPTE layout applies.
    const short arib = linkFormat == 0 ? st.ancIdPacket : 0;
    unsigned char present;
    if (arib != 0) {
        payloadPoint = ARIB_BYTE1;
        // Leaves 0 or 1, so bit 7 of present stays clear and from3G says no.
        present = *pAncPacket1[w] >> 6 & 1;
    } else if (GetId_Real(w) == REAL_3G) {
        // The mask keeps the link at 0 or 1, as it indexes fmt_rd and both payload arrays.
        const short link = (linkFormat == 0 ? GetAb(w, 0) : st.ancIdLink) & 1;
        // The flag does two jobs: being nonzero it says an identifier is there, and its bit 7
        // tells from3G to read the receiver words.
        present = comm->fmt_rd[slot][link] & 0x2 ? PRESENT_3G : 0;
        payload_1_2 = reinterpret_cast<const uint8_t *>(&comm->payload_1_2[slot][link]);
        payload_3_4 = reinterpret_cast<const uint8_t *>(&comm->payload_3_4[slot][link]);
    } else {
        payloadPoint = SMPTE_BYTE1;
        present = *pAncPacket2[w] >> 9 & 1;
    }
    // Without an identifier everything after this is treated as invalid, including the line that
    // AribLine supplies.
    if (present == 0)
        valid = 0;
    charaParam(432, 10, 1, CYAN, DualTitleDisp(valid, present, arib), w, 1);
    unsigned char colour = CYAN;
    // AribLine may change the colour through the pointer, so it has to run before the charaParam
    // call that uses it.
    const char *line = AribLine(valid, &colour, w);
    charaParam(416, 38, 1, colour, line, w, 1);
    // Each byte stands 28 above the first line decoded from it: 66 and the version at 94, 178 and
    // 206, 290 and 318, 430 and 458.
    static const short BYTE_Y[4] = {66, 178, 290, 430};
    for (unsigned char i = 0; i < 4; i++) {
        char bits[9];
        DualByteDisp(valid, i, bits, present, arib);
        charaParam(240, BYTE_Y[i], 1, CYAN, bits, w, 1);
    }
    // Drawn before present can be cleared below. The 3G source shows its version even with bit 7
    // clear, and a cleared flag would blank it.
    charaParam(432, 94, 1, CYAN, DualVersionIdDisp(valid, present, arib), w, 1);
    // A version-0 identifier shows its bytes and nothing of its fields.
    if (!(payload_byte(0, present, arib) & 0x80))
        present = 0;
    struct Cell {
        short y;
        const char *(MainWindow::*text)(unsigned char, unsigned char, short);
    };
    // The y values leave gaps for the byte rows of BYTE_Y, so the two lists have to be moved
    // together.
    static const Cell CELLS[] = {
        {122, &MainWindow::DualPayloadIdDisp},         {150, &MainWindow::DualDigitalInterfaceDisp},
        {206, &MainWindow::DualTransportStructureDisp}, {234, &MainWindow::DualPictureStructureDisp},
        {262, &MainWindow::DualPictureRateDisp},       {318, &MainWindow::DualAspectRatioDisp},
        {346, &MainWindow::DualH_SamplingDisp},        {374, &MainWindow::DualDispAspectRatioDisp},
        {402, &MainWindow::DualSamplingStructureDisp}, {458, &MainWindow::DualChannelAssignmentDisp},
        {486, &MainWindow::DualDynamicRangeDisp},      {514, &MainWindow::DualAspectRatio2Disp},
        {542, &MainWindow::DualMappingModeDisp},       {570, &MainWindow::DualBitDepthDisp},
    };
    // A field without a text is drawn as blanks, not skipped, so every cell is written in each
    // pass.
    for (const Cell &c : CELLS)
        charaParam(432, c.y, 1, CYAN, (this->*c.text)(valid, present, arib), w, 1);
}
