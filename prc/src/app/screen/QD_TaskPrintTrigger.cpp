// The data-trigger page: the ARIB STD-B35 data broadcast trigger packet the
// window caught, as its four header words decoded, or as its word list with
// the row labels of the caption packet's list. The labels are the scale
// layer's.

#include <cstdio>

#include "anc_register.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// First detection word: the data broadcast trigger packet.
const int TRIGGER_BIT = 7;
// Header word 1 of the packet in the dump area.
const int HEADER1 = 7;

uint8_t header(int n) { return AncDumpWord(HEADER1 + n - 1) & 0xFF; }

const char *number(unsigned char valid, int value)
{
    if (valid != 1)
        return "";
    snprintf(ancBuff, sizeof(ancBuff), "%d", value);
    return ancBuff;
}

} // namespace

const char *MainWindow::TriggerHeaderWord(unsigned char valid, unsigned char n, short)
{
    if (valid != 1 || n < 1 || n > 4)
        return "          ";
    AncDec2Bin(reinterpret_cast<unsigned char *>(ancBuff), header(n), 8);
    return ancBuff;
}

const char *MainWindow::TriggerErrorCorrection(unsigned char valid, short)
{
    if (valid != 1)
        return "";
    return header(1) & 0x80 ? "YES       " : "NO        ";
}

const char *MainWindow::TriggerContinuityIndex(unsigned char valid, short) { return number(valid, header(1) & 0xF); }
const char *MainWindow::TriggerPacketNumber(unsigned char valid, short) { return number(valid, header(2)); }
const char *MainWindow::TriggerLastPacketNumber(unsigned char valid, short) { return number(valid, header(3)); }
const char *MainWindow::TriggerTriggerId(unsigned char valid, short) { return number(valid, header(4)); }

void MainWindow::MakeAncTriggerDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const unsigned char valid = AncPacket1PageStart(w, TRIGGER_BIT);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    if (st.ancAribCcTrigger != 0) {
        AncUserList(w, valid, st.TriggerVar, st.ancAribCcTriggerDump != 0,
                    [this, w](unsigned short n, unsigned char *out) { CharReturnArib(n, out, w); });
        return;
    }
    static const short HEADER_Y[4] = {94, 206, 290, 374};
    for (unsigned char n = 1; n <= 4; n++)
        charaParam(240, HEADER_Y[n - 1], 1, CYAN, TriggerHeaderWord(valid, n, w), w, 1);
    if (valid != 1)
        return;
    struct Cell {
        short y;
        const char *(MainWindow::*text)(unsigned char, short);
    };
    static const Cell CELLS[] = {
        {122, &MainWindow::TriggerErrorCorrection}, {150, &MainWindow::TriggerContinuityIndex},
        {234, &MainWindow::TriggerPacketNumber},    {318, &MainWindow::TriggerLastPacketNumber},
        {402, &MainWindow::TriggerTriggerId},
    };
    for (const Cell &c : CELLS)
        charaParam(432, c.y, 1, CYAN, (this->*c.text)(valid, w), w, 1);
}
