// The ARIB caption ANC page: the caption packet the input board caught for
// the window, its header words decoded field by field, or the packet's
// word list. The title and the row labels are the ANC titles of the scale
// layer; the value formatters return the texts of anc_text.h.

#include <cstdio>
#include <cstring>

#include "anc_register.h"
#include "anc_text.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// The second detection word's bit of each window's watched caption packet.
const int CAPTION_BIT[4] = {10, 12, 11, 13};
// Header words 1-4 of the caption packet in the dump area.
const int HEADER1 = 7, HEADER3 = 9, HEADER4 = 10;
// The last row of the word list, CHECKSUM.
const unsigned short LAST_ROW = 259;

} // namespace

// Takes a window index already resolved by the caller, because it goes straight into pAncPacket2
// and CAPTION_BIT after the range test. The shift binds before the mask, so the result is exactly
// 0 or 1: for window 1, a word of 0x1000 shifted right by 12 gives 1.
unsigned char MainWindow::AribCaptionDetect(unsigned char valid, short window)
{
    if (valid != 1 || window < 0 || window > 3)
        return 0;
    return *pAncPacket2[window] >> CAPTION_BIT[window] & 1;
}

const char *MainWindow::AribClosedCaptionType(unsigned char detected, short window)
{
    const short w = GetWindow(window);
    // The kind comes from the window's stored settings, not from the packet; the packet only
    // decides whether it is shown. A window out of range gives -1, which the test below turns into
    // the blank text.
    const int16_t kind = w >= 0 && w <= 3 ? last_mem->lstPresetData[w].pstStatSdi.ancAribCcType : -1;
    return detected == 1 && kind >= 0 && kind <= 3 ? ancClosedCaption[kind] : ancClosedCaptionSpace;
}

// Header word n (1..4) as ten binary digits.
#define ARIB_HEADER_WORD(n)                                                                                         \
    const char *MainWindow::AribHeaderWord##n(unsigned char detected, short)                                       \
    {                                                                                                              \
        if (detected != 1)                                                                                         \
            return ancHeaderWordSpace;                                                                             \
        AncDec2Bin(reinterpret_cast<unsigned char *>(ancBuff), AncDumpWord(HEADER1 + n - 1), 10);                  \
        return ancBuff;                                                                                            \
    }
// Each expansion defines one method that reads dump word HEADER1 + n - 1, so word 4 comes from
// index 10. The digits go into the shared ancBuff and last only until the next formatter writes
// there.
ARIB_HEADER_WORD(1)
ARIB_HEADER_WORD(2)
ARIB_HEADER_WORD(3)
ARIB_HEADER_WORD(4)
#undef ARIB_HEADER_WORD

const char *MainWindow::AribErrorCorrection(unsigned char detected, short)
{
    if (detected != 1)
        return ancErrorCorrectionSpace;
    // Header word 1 carries two fields: bit 7 here and the continuity index in its low four bits.
    // A word of 0x85 gives Yes and index 5.
    return AncDumpWord(HEADER1) & 0x80 ? ancErrorCorrection_Yes : ancErrorCorrection_No;
}

const char *MainWindow::AribContinuityIndex(unsigned char detected, short)
{
    if (detected != 1)
        return ancContinuitySpace;
    snprintf(ancBuff, sizeof(ancBuff), "%2d ", AncDumpWord(HEADER1) & 0xF);
    return ancBuff;
}

const char *MainWindow::AribStartPacketFlag(unsigned char detected, short)
{
    // Header word 3 is split over four formatters: bit 6 start, bit 5 end, bit 4 mode, bits 0-3
    // format. A word of 0x75 reads as start 1, end 1, Storage and format entry 5.
    return detected != 1 ? anc01Space : AncDumpWord(HEADER3) & 0x40 ? anc01_1 : anc01_0;
}

const char *MainWindow::AribEndPacketFlag(unsigned char detected, short)
{
    return detected != 1 ? anc01Space : AncDumpWord(HEADER3) & 0x20 ? anc01_1 : anc01_0;
}

const char *MainWindow::AribTransmissionMode(unsigned char detected, short)
{
    if (detected != 1)
        return ancTransmissionModeSpace;
    return AncDumpWord(HEADER3) & 0x10 ? ancTransmissionMode_Storage : ancTransmissionMode_Sequencial;
}

const char *MainWindow::AribFormatId(unsigned char detected, short)
{
    // The mask lets any value from 0 to 15 through, so ancFormatId needs sixteen entries.
    return detected != 1 ? ancFormatIdSpace : ancFormatId[AncDumpWord(HEADER3) & 0xF];
}

const char *MainWindow::AribDataId(unsigned char detected, short)
{
    return detected != 1 ? ancDataIdSpace : ancDataId[AncDumpWord(HEADER4) >> 3 & 7];
}

const char *MainWindow::AribLanguageId(unsigned char detected, short)
{
    if (detected != 1)
        return ancLanguageIdSpace;
    // Bits 0-2 count languages from 0 and the text counts from 1. With header word 4 at 0x2A, the
    // data id is 5 and this prints LANGUAGE 3.
    snprintf(ancBuff, sizeof(ancBuff), "LANGUAGE %d", (AncDumpWord(HEADER4) & 7) + 1);
    return ancBuff;
}

void MainWindow::MakeAribHeader(unsigned short number, unsigned char *out, short window)
{
    strcpy(reinterpret_cast<char *>(out), DataCaptionDisp[4]);
    MakeNoSet(number, out, window);
    // One character holds the number, which works because CharReturnArib passes only 1 to 4 here.
    out[10] = static_cast<unsigned char>('0' + number);
}

void MainWindow::MakeAribData(unsigned short number, unsigned char *out, short window)
{
    strcpy(reinterpret_cast<char *>(out), DataCaptionDisp[5]);
    MakeNoSet(number, out, window);
    // A second count starts at the first data word: numbers 5 to 249 become 1 to 245. The label
    // has to be copied before either number is set, or strcpy would write over them.
    MakeNoSet2(number - 4, out + 8, window);
}

void MainWindow::MakeAribEcc(unsigned short number, unsigned char *out, short window)
{
    strcpy(reinterpret_cast<char *>(out), DataCaptionDisp[6]);
    MakeNoSet(number, out, window);
}

// Turns a list row into its label. Word numbers are the row less 3, because rows 0 to 3 are fixed
// labels: row 100 is word 97 and data word 93. A row past LAST_ROW leaves the buffer as it was.
void MainWindow::CharReturnArib(unsigned short row, unsigned char *out, short window)
{
    if (row <= 3)
        strcpy(reinterpret_cast<char *>(out), DataCaptionDisp[row]);
    else if (row <= 7)
        MakeAribHeader(row - 3, out, window);
    else if (row <= 252)
        MakeAribData(row - 3, out, window);
    else if (row <= 258)
        MakeAribEcc(row - 3, out, window);
    else if (row == LAST_ROW)
        strcpy(reinterpret_cast<char *>(out), DataCaptionDisp[7]);
}

void MainWindow::MakeAnc2Disp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    AncInterrupt(w, -1);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    const unsigned char detected = AribCaptionDetect(Module1_FormatCheck(w), w);
    unsigned char colour = CYAN;
    // AribLine receives the address of colour, so it runs in its own statement; inside the
    // charaParam call, colour could be read before it was set.
    const char *line = AribLine(detected, &colour, w);
    charaParam(336, 38, 1, colour, line, w, 1);
    if (st.ancAribCcDisp != 0) {
        AncWordList(w, &MainWindow::CharReturnArib, LAST_ROW, st.ccVar, detected == 1, st.ancAribCcDump != 0);
        return;
    }
    struct Cell {
        short x, y;
        const char *(MainWindow::*value)(unsigned char, short);
    };
    static const Cell CELLS[] = {
        {432, 66, &MainWindow::AribClosedCaptionType}, {272, 122, &MainWindow::AribHeaderWord1},
        {432, 150, &MainWindow::AribErrorCorrection},  {432, 178, &MainWindow::AribContinuityIndex},
        {272, 234, &MainWindow::AribHeaderWord2},      {272, 290, &MainWindow::AribHeaderWord3},
        {432, 318, &MainWindow::AribStartPacketFlag},  {432, 346, &MainWindow::AribEndPacketFlag},
        {432, 374, &MainWindow::AribTransmissionMode}, {432, 402, &MainWindow::AribFormatId},
        {272, 458, &MainWindow::AribHeaderWord4},      {432, 486, &MainWindow::AribDataId},
        {432, 514, &MainWindow::AribLanguageId},
    };
    // Every value is handed over before the next formatter runs, because several return the same
    // ancBuff; pointers collected first would all show the last text. Without a packet each
    // formatter returns its blank text, which is still drawn.
    for (const Cell &c : CELLS)
        charaParam(c.x, c.y, 1, CYAN, (this->*c.value)(detected, w), w, 1);
}
