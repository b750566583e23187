// The CM catch page: the Net-Q values of an ARIB STD-B39 packet and the
// codes of a CM catch packet, each group held after its packet stops for
// 100 refreshes ("15SEC") or until a reset ("HOLD"). The Net-Q functions
// serve the CM data page too.

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "anc_register.h"
#include "anc_text.h"
#include "cm_catch_codes.h"
#include "cm_pages.h"
#include "last_mem.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// Draws the page on each refresh from held values, not straight from the packets.
// MakeAncCmCatchDisp drops the holds when the input or link changes or the format check fails,
// then runs the field methods in a fixed order: each group's mark method first, since it ages and
// clears the hold, then the methods that copy fresh bytes into it and draw what it holds. The
// state is tDispQt.netQHold and tDispQt.cmCatchHold, one entry per window. A held number of -1
// means nothing is held, and so does a text whose first byte is zero.
const char MARK_UTF16[] = "\x25\xCF";  // U+25CF black circle, big-endian

bool present(short w, uint16_t packet) { return *pAncPacket1[w] & packet; }
// The mask leaves 0 to 255, so a byte from the packet cannot be mistaken for the -1 that marks an
// empty field.
int16_t dump_byte(int k) { return AncDumpWord(k) & 0xFF; }
bool hold_mode(short w) { return last_mem->lstPresetData[w].pstStatSdi.cmCatchDisp != 0; }

void clear_cm_catch(T_CM_CATCH_HOLD &h)
{
    h.miss = 0;
    h.station = h.network = -1;
    h.material[0] = h.perStation[0] = h.common[0] = 0;
}

} // namespace

void NetQHoldClear(T_NETQ_HOLD &h)
{
    h.miss = 0;
    h.station[0] = 0;
    // Each held number that the Net-Q methods draw has to be in this list; a field left out would
    // still be drawn after the hold is cleared.
    for (int16_t *v : {&h.videoCurrent[0], &h.videoCurrent[1], &h.videoNext[0], &h.videoNext[1],
                       &h.aspectCurrent[0], &h.aspectCurrent[1], &h.aspectNext[0], &h.aspectNext[1],
                       &h.videoCountDown, &h.audioCurrent, &h.audioNext, &h.audioCountDown, &h.downMixCurrent,
                       &h.downMixNext, &h.q1Counter, &h.q1CountDown})
        *v = -1;
}

// Copies the low byte of each word until a zero byte, count words or a full buffer. The end mark
// is written in each case, so size must be at least 1, and eleven characters need a buffer of 12.
// A null area gives an empty text. Words 241h, 242h, 200h give "AB".
void CmAreaText(char *out, size_t size, const uint16_t *area, int first, int count)
{
    size_t n = 0;
    for (int i = 0; area && i < count && n + 1 < size; i++) {
        const char c = static_cast<char>(area[first + i] & 0xFF);
        if (c == 0)
            break;
        out[n++] = c;
    }
    out[n] = 0;
}

void MainWindow::AncCmCatchInit(short window)
{
    if (!cm_shown(window))
        return;
    NetQHoldClear(tDispQt.netQHold[window]);
    clear_cm_catch(tDispQt.cmCatchHold[window]);
}

void MainWindow::MakeAncCmCatchDisp(short window)
{
    static int16_t backupAb[4] = {255, 255, 255, 255}, backupInputNo[4] = {255, 255, 255, 255};
    const short w = GetWindow(window);
    if (!cm_shown(w))
        return;
    const short slot = GetSlot(w), link = GetAb(w, 1);
    // The backups start at 255, so a window's first refresh with any other slot or link counts as
    // a change and starts from empty holds.
    if (slot != backupInputNo[w] || link != backupAb[w]) {
        AncCmCatchInit(w);
        backupInputNo[w] = slot;
        backupAb[w] = link;
    }
    // A failed format check empties both groups at once, in hold mode too.
    if (Module1_FormatCheck(w) != 1) {
        AncCmCatchInit(w);
        return;
    }
    AncInterrupt(w, -1);
    for (void (MainWindow::*field)(unsigned char, short) :
         {&MainWindow::NetQ_Mark, &MainWindow::NetQ1, &MainWindow::NetQ2, &MainWindow::NetQ3, &MainWindow::NetQ4,
          &MainWindow::NetQ_MarkQ1, &MainWindow::CmCatch_Mark, &MainWindow::CmCatch1, &MainWindow::CmCatch2,
          &MainWindow::CmCatch3, &MainWindow::CmCatch4})
        (this->*field)(1, w);
}

// ---- Net-Q part ----------------------------------------------------------------------

void MainWindow::NetQ_Mark(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_NETQ_HOLD &h = tDispQt.netQHold[window];
    const bool b39 = present(window, B39_PACKET);
    // CmHoldExpired comes first in the condition so that it runs on each refresh and keeps its
    // count of misses, even when hold mode then forbids the clearing.
    if (CmHoldExpired(h.miss, b39) && !hold_mode(window))
        NetQHoldClear(h);
    if (b39)
        charaUnicodeParam(144, 66, 1, YELLOW, MARK_UTF16, window, 1, 2);
}

void MainWindow::NetQ1(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_NETQ_HOLD &h = tDispQt.netQHold[window];
    if (present(window, B39_PACKET))
        memcpy(h.station, BroadcastStationCode(1, window), sizeof(h.station));
    if (h.station[0])
        charaUnicodeParam(256, 94, 1, YELLOW, h.station, window, 1, 16);
}

// Draws a held number "%3d" unless it is none.
void MainWindow::CmHeldNumber(short x, short y, unsigned short colour, int16_t value, short window)
{
    if (value == -1)
        return;
    char text[8];
    snprintf(text, sizeof(text), "%3d", value & 0xFF);
    charaParam(x, y, 1, colour, text, window, 1);
}

void MainWindow::NetQ2(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_NETQ_HOLD &h = tDispQt.netQHold[window];
    if (present(window, B39_PACKET)) {
        // One byte serves both fields: the video text below takes its low seven bits, the aspect
        // text the whole byte. 83h gives 03h to the first and 83h to the second.
        h.videoCurrent[0] = h.aspectCurrent[0] = dump_byte(25);
        h.videoCurrent[1] = dump_byte(26);
        h.aspectCurrent[1] = dump_byte(27);
        h.videoNext[0] = h.aspectNext[0] = dump_byte(29);
        h.videoNext[1] = dump_byte(30);
        h.aspectNext[1] = dump_byte(31);
        h.videoCountDown = dump_byte(33);
    }
    const struct {
        short x;
        const int16_t *video, *aspect;
    } columns[2] = {{256, h.videoCurrent, h.aspectCurrent}, {512, h.videoNext, h.aspectNext}};
    for (const auto &c : columns) {
        if (c.video[0] != -1) {
            const char *text = BroadcastVideoCurrentSub(c.video[0] & 0x7F, c.video[1], window);
            // Compared by address, not by content: the blank text is recognised only as that very
            // pointer, and is then not drawn.
            if (text != ancVideoCurrentSpace)
                charaParam(c.x, 122, 1, CYAN, text, window, 1);
        }
        if (c.aspect[0] != -1)
            charaParam(c.x, 150, 1, CYAN, DualAspectRatioDisp_CmCatch(c.aspect[0], c.aspect[1]), window, 1);
    }
    CmHeldNumber(768, 122, CYAN, h.videoCountDown, window);
}

void MainWindow::NetQ3(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_NETQ_HOLD &h = tDispQt.netQHold[window];
    if (present(window, B39_PACKET)) {
        // The low five bits go to the audio text; the top three of the same byte are taken by
        // NetQ4 for the down-mix. 65h splits into 5 and 3.
        h.audioCurrent = dump_byte(34) & 0x1F;
        h.audioNext = dump_byte(35) & 0x1F;
        h.audioCountDown = dump_byte(36);
    }
    if (h.audioCurrent != -1)
        charaParam(256, 178, 1, CYAN, BroadcastAudioCurrentSub(h.audioCurrent, window), window, 1);
    if (h.audioNext != -1)
        charaParam(512, 178, 1, CYAN, BroadcastAudioCurrentSub(h.audioNext, window), window, 1);
    CmHeldNumber(768, 178, CYAN, h.audioCountDown, window);
}

void MainWindow::NetQ4(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_NETQ_HOLD &h = tDispQt.netQHold[window];
    if (present(window, B39_PACKET)) {
        h.downMixCurrent = dump_byte(34) >> 5;
        h.downMixNext = dump_byte(35) >> 5;
    }
    if (h.downMixCurrent != -1)
        charaUnicodeParam(256, 206, 1, CYAN, BroadcastDownMixCurrentSub(h.downMixCurrent, window), window, 1, 16);
    if (h.downMixNext != -1)
        charaUnicodeParam(512, 206, 1, CYAN, BroadcastDownMixCurrentSub(h.downMixNext, window), window, 1, 16);
}

// Copies the Q1 counter and countdown while the packet is present; true
// when Q1 is on in it.
bool MainWindow::NetQ_HoldQ1(short window)
{
    // The window is not checked here, so the caller has to do it first. Without the packet the
    // counters keep their last values, but the result is false.
    T_NETQ_HOLD &h = tDispQt.netQHold[window];
    if (!present(window, B39_PACKET))
        return false;
    h.q1Counter = dump_byte(41);
    h.q1CountDown = dump_byte(45);
    return *pQ_Status1[window] & 1;
}

void MainWindow::NetQ_MarkQ1(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    const T_NETQ_HOLD &h = tDispQt.netQHold[window];
    // Has to run before the numbers are drawn, because it updates the same hold that h refers to.
    if (NetQ_HoldQ1(window))
        charaUnicodeParam(256, 234, 1, YELLOW, MARK_UTF16, window, 1, 2);
    CmHeldNumber(512, 234, CYAN, h.q1Counter, window);
    CmHeldNumber(768, 234, CYAN, h.q1CountDown, window);
}

// ---- CM catch part -------------------------------------------------------------------

void MainWindow::CmCatch_Mark(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_CM_CATCH_HOLD &h = tDispQt.cmCatchHold[window];
    const bool cm = present(window, CM_PACKET);
    // This group has its own count of misses, so it can run out while the Net-Q values stay, and
    // the other way round.
    if (CmHoldExpired(h.miss, cm) && !hold_mode(window))
        clear_cm_catch(h);
    if (cm)
        charaUnicodeParam(192, 290, 1, YELLOW, MARK_UTF16, window, 1, 2);
}

void MainWindow::CmCatch1(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_CM_CATCH_HOLD &h = tDispQt.cmCatchHold[window];
    if (present(window, CM_PACKET) && pt_CmCatchUdw)
        h.station = pt_CmCatchUdw[0] & 0xFF;
    if (h.station != -1)
        charaParam(256, 318, 1, CYAN, CmCatchCodeText(cmCatchStationTbl, CM_CATCH_STATIONS, h.station), window, 1);
}

void MainWindow::CmCatch2(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_CM_CATCH_HOLD &h = tDispQt.cmCatchHold[window];
    if (present(window, CM_PACKET) && pt_CmCatchUdw) {
        // The packet's words are split without gaps: 0 station, 1 to 11 material, 12 network, 13
        // to 20 perStation, 21 to 30 common. A zero first byte empties the held text, so nothing
        // is drawn.
        CmAreaText(h.material, sizeof(h.material), pt_CmCatchUdw, 1, 11);
        h.network = pt_CmCatchUdw[12] & 0xFF;
    }
    if (h.material[0])
        charaParam(256, 346, 1, CYAN, h.material, window, 1);
    if (h.network != -1)
        charaParam(256, 374, 1, CYAN, CmCatchCodeText(cmCatchNetworkTbl, CM_CATCH_NETWORKS, h.network), window, 1);
}

void MainWindow::CmCatch3(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_CM_CATCH_HOLD &h = tDispQt.cmCatchHold[window];
    if (present(window, CM_PACKET) && pt_CmCatchUdw)
        CmAreaText(h.perStation, sizeof(h.perStation), pt_CmCatchUdw, 13, 8);
    if (h.perStation[0])
        charaParam(256, 402, 1, CYAN, h.perStation, window, 1);
}

void MainWindow::CmCatch4(unsigned char valid, short window)
{
    if (valid != 1 || !cm_shown(window))
        return;
    T_CM_CATCH_HOLD &h = tDispQt.cmCatchHold[window];
    // Reads up to word 30, so the area must hold 31 words unless a zero byte ends the text
    // earlier.
    if (present(window, CM_PACKET) && pt_CmCatchUdw)
        CmAreaText(h.common, sizeof(h.common), pt_CmCatchUdw, 21, 10);
    if (h.common[0])
        charaParam(256, 430, 1, CYAN, h.common, window, 1);
}
