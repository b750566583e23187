// The user-data pages (the two ARIB TR-B23 user data packets) and the
// custom page (the packet of the DID and SDID the user chose): the words
// of the captured packet as a list of fifteen rows from the window's scroll
// position. The titles are the scale layer's.

#include <algorithm>
#include <cstring>

#include "anc_register.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

const unsigned short P_CUSTOM_VAR = 981;
// The last row of a list, CHECKSUM.
const int LAST_ROW = 259;
// First detection word: the user data packets 1 and 2.
const int USER1_BIT = 8, USER2_BIT = 9;

const char *const DataUserDisp[] = {"    LINE            ", "    DID             ", "    SDID            ",
                                    "    DC              "};
const char *const userDbn = "    DBN             ", *const userChecksum = "    CHECKSUM        ",
                  *const userSpace = "                    ";

} // namespace

void MainWindow::MakeUserHeader(unsigned short number, unsigned char *out)
{
    strcpy(reinterpret_cast<char *>(out), userSpace);
    MakeNoSet(number, out, 0);
}

void MainWindow::CharReturnUser(unsigned short index, unsigned char *out)
{
    if (index <= 3)
        strcpy(reinterpret_cast<char *>(out), DataUserDisp[index]);
    else if (index < LAST_ROW)
        MakeUserHeader(index - 3, out);
    else if (index == LAST_ROW)
        strcpy(reinterpret_cast<char *>(out), userChecksum);
}

void MainWindow::CharReturnCustom(unsigned short index, unsigned char *out, short window)
{
    const short w = GetWindow(window);
    if (index == 2 && w >= 0 && w <= 3 && last_mem->lstPresetData[w].pstStatSdi.ancCustomSdid == 0)
        strcpy(reinterpret_cast<char *>(out), userDbn);
    else
        CharReturnUser(index, out);
}

unsigned char MainWindow::AncPacket1PageStart(short window, int bit)
{
    AncInterrupt(window, -1);
    const unsigned char valid = Module1_FormatCheck(window) == 1 && (*pAncPacket1[window] >> bit & 1) ? 1 : 0;
    unsigned char colour = CYAN;
    const char *line = AribLine(valid, &colour, window);
    charaParam(336, 38, 1, colour, line, window, 1);
    return valid;
}

void MainWindow::AncUserList(short window, unsigned char valid, short scroll, bool binary,
                             const std::function<void(unsigned short, unsigned char *)> &label)
{
    AncWordList(
        window,
        [&](int n) -> const char * {
            if (n < 0 || n > LAST_ROW)
                return nullptr;
            label(static_cast<unsigned short>(n), reinterpret_cast<unsigned char *>(ancBuff));
            return ancBuff;
        },
        scroll, LAST_ROW, valid == 1, binary);
}

// User data 1 and 2 differ in their detection bit, scroll and format.
void MainWindow::AncUserPage(short window, int bit, int16_t T_STATUS_SDI::*scroll, int16_t T_STATUS_SDI::*format)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const unsigned char valid = AncPacket1PageStart(w, bit);
    const T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    AncUserList(w, valid, st.*scroll, st.*format != 0,
                [this](unsigned short n, unsigned char *out) { CharReturnUser(n, out); });
}

void MainWindow::MakeAnc4Disp(short window)
{
    AncUserPage(window, USER1_BIT, &T_STATUS_SDI::userVar, &T_STATUS_SDI::ancAribUserDump);
}

void MainWindow::MakeAnc5Disp(short window)
{
    AncUserPage(window, USER2_BIT, &T_STATUS_SDI::user2Var, &T_STATUS_SDI::ancAribUser2Dump);
}

void MainWindow::MakeAncCustomDisp(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    AncInterrupt(w, -1);
    // The custom packet is the window's watched packet, as the caption's.
    const unsigned char valid = AribCaptionDetect(static_cast<unsigned char>(Module1_FormatCheck(w)), w);
    charaParam(416, 38, 1, CYAN, AribUserLine(valid, w), w, 1);
    T_STATUS_SDI &st = last_mem->lstPresetData[w].pstStatSdi;
    // The capture-length word holds the dump index of the checksum word:
    // the list ends on its row. Signed, so that a short packet scrolls to 0.
    const int checksumRow = (*pAncRam[w] & 0x3FF) - 3;
    if (st.CustomVar + 15 > checksumRow) {
        const int16_t top = static_cast<int16_t>(std::max(checksumRow - 15, 0));
        st.CustomVar = top;
        if (w == last_mem->lstPanel.displayNo)
            tStatusD.CustomVar = top;
        send_parameter(P_CUSTOM_VAR, w, top);
    }
    AncWordList(
        w,
        [&](int n) -> const char * {
            if (valid == 1 && n == checksumRow)
                return userChecksum;
            if (valid == 1 && n > checksumRow)
                return userSpace;
            if (n < 0 || n > LAST_ROW)
                return nullptr;
            CharReturnCustom(static_cast<unsigned short>(n), reinterpret_cast<unsigned char *>(ancBuff), w);
            return ancBuff;
        },
        st.CustomVar, std::min(LAST_ROW, checksumRow - 1), valid == 1, st.ancCustomDump != 0);
}
