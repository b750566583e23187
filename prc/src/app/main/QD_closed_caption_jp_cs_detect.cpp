/*
 * Writes one entry into the caption detection log for each page clear, and for the first character
 * shown after one. Callers pass the detection and its BCD time code to setCsLog, which corrects
 * the time for pending TIME waits, formats it as text, judges it against the slot's trigger range
 * and margins, and then advances the ring indexes. Three static values carry the previous
 * detection over to the next call, because a character is skipped after a character and a late
 * clear can change the flag of the entry before it. CcJpCsDetectClear resets those values but
 * leaves the log entries as they are.
 */
#include "QD_closed_caption_jp_cs_detect.h"

#include <cstdio>
#include <cstring>

#include "QD_Error.h"
#include "QD_closed_caption_jp.h"
#include "c_core.h"
#include "c_core_act1_sdi_reg.h"
#include "c_core_act2_aud_sub1.h"

namespace {

const int LOG_SIZE = 5000;
const uint32_t NO_TIMECODE = 0xFFFFFFFF;
// Waits and margins are counted at 30 whole frames a second, with no frame numbers skipped.
const int FPS = 30;

// Code of the last entry logged, -1 for none. It is set only once an entry is really written, so a
// detection turned away by the log settings does not suppress the next one.
int16_t backupDetectCode = -1;
// Time of the last entry in the binary form of Tc::packed, not BCD; 0 when that entry was logged
// without the trigger.
uint32_t backupNowTimecode = 0;
// BCD time reached by adding TIME waits, used in place of the word's own time code until that
// passes it.
uint32_t backupTimecodeTemp = NO_TIMECODE;

struct Tc {
    int h, m, s, f;
    // One byte per field with hours on top, so plain integer comparison orders times: 01:02:03:04
    // becomes 0x01020304.
    uint32_t packed() const { return (uint32_t)h << 24 | (uint32_t)m << 16 | (uint32_t)s << 8 | (uint32_t)f; }
};
int bcd(uint32_t b) { return (int)((b >> 4) * 10 + (b & 0x0F)); }
// The masks keep only the digit bits of each field, two bits for the tens of hours and frames and
// three for minutes and seconds.
Tc from_bcd(uint32_t t)
{
    return {bcd(t >> 24 & 0x3F), bcd(t >> 16 & 0x7F), bcd(t >> 8 & 0x7F), bcd(t & 0x3F)};
}
uint32_t to_bcd(const Tc &t)
{
    auto b = [](int v) { return (uint32_t)((v / 10) << 4 | (v % 10)); };
    return b(t.h) << 24 | b(t.m) << 16 | b(t.s) << 8 | b(t.f);
}
// "TC" and the eight digits of a BCD time code, each digit the character
// '0' plus its bits: a nibble above 9 shows as the character after '9'
// (0xF as '?'), so a broken time code reads as such.
void timecode_text(char *out, size_t size, uint32_t t)
{
    struct Digit {
        int shift;
        uint32_t mask;
    };
    const Digit DIGITS[8] = {{28, 3}, {24, 15}, {20, 7}, {16, 15}, {12, 7}, {8, 15}, {4, 3}, {0, 15}};
    char d[8];
    for (int k = 0; k < 8; k++)
        d[k] = char('0' + (t >> DIGITS[k].shift & DIGITS[k].mask));
    std::snprintf(out, size, "TC%c%c:%c%c:%c%c:%c%c", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}
// Frames added, carried up to the hours (which are not wrapped).
Tc add_frames(Tc t, int frames)
{
    t.f += frames;
    t.s += t.f / FPS, t.f %= FPS;
    t.m += t.s / 60, t.s %= 60;
    t.h += t.m / 60, t.m %= 60;
    return t;
}
Tc sub_frames(Tc t, int frames)
{
    t.f -= frames;
    // Each round borrows one second, so three rounds cover a subtraction of up to 90 frames. A
    // result before midnight ends as 00:00:00:00.
    for (int i = 0; i < 3 && t.f < 0; i++)
        t.f += FPS, t.s--;
    if (t.s < 0)
        t.s += 60, t.m--;
    if (t.m < 0)
        t.m += 60, t.h--;
    if (t.h < 0)
        t = {0, 0, 0, 0};
    return t;
}

// Time-information word of the input link: bit 2 LTC, 1 VITC, 0 D-VITC.
uint16_t time_info(short slot, int link)
{
    const uint32_t bus = (uint32_t)GetSlotInputNo(slot) + (link ? 0x1202u : 0x1102u);
    return *reinterpret_cast<const uint16_t *>(manage.shmaddr_base_mem_image + 10 + bus);
}

} // namespace

// At index 0 the previous entry is the last one of the ring, 4999.
T_CS_LOG_DETECT *GetPointCcJp(uint16_t count) { return &pCsLog[count == 0 ? LOG_SIZE - 1 : count - 1]; }

void CcJpCsDetectClear(void)
{
    backupDetectCode = -1;
    backupNowTimecode = 0;
    backupTimecodeTemp = NO_TIMECODE;
}

void setCsLog(short window, int16_t detectCode, uint32_t timecode)
{
    if (!pCsLog || !pErrorCount || !pErrorDetectCheck || !pCcJp)
        return;
    const PRESET_DATA_ST &win = last_mem->lstPresetData[window];
    const short slot = c_core_act_aud_return_module(window);
    if (slot < 0 || slot > 3)
        return;
    // Link -1 (a window showing both links) logs as link A.
    const int link = win.pstWfm.inputCh == 1 ? 1 : 0;
    const T_ERROR_DETECT &check = pErrorDetectCheck[slot][link];
    timecode &= 0x3F7F7F3F;
    // Only the first character after a clear is logged; the rest of the caption text ends here.
    if (detectCode == CS_DETECT_CHARACTER && backupDetectCode == CS_DETECT_CHARACTER)
        return;
    const PRESET_DATA_ST &w0 = last_mem->lstPresetData[0];
    T_ERROR_COUNT &n = *pErrorCount;
    if (w0.pstPicture.csLog != 0)
        return;
    if (w0.pstPicture.csLogMode != 0 && !(w0.pstPicture.csLogMode == 1 && n.csLog_Pt < LOG_SIZE))
        return;
    const int i = n.csLog_Count >= LOG_SIZE ? 0 : n.csLog_Count;

    T_CC_JP_WORK &k = tCcJpWork;
    // Waits are in tenths of a second, three frames each. A total of 25 starting at 01:00:00:00
    // adds 75 frames and gives 01:00:02:15. Zeroing the total lets the next wait record a new
    // starting time.
    if (k.waitTotal != 0) {
        backupTimecodeTemp = to_bcd(add_frames(from_bcd(k.backupWaitTimecode & 0x3F7F7F3F), 3 * (int)k.waitTotal));
        k.waitTotal = 0;
    }
    // BCD fields compare in time order, so the computed time holds until a word carries a later
    // one.
    if (backupTimecodeTemp != NO_TIMECODE) {
        if (timecode > backupTimecodeTemp)
            backupTimecodeTemp = NO_TIMECODE;
        else
            timecode = backupTimecodeTemp;
    }

    const T_SDI_CONFIG &sdi = last_mem->lstConfigInput[slot].pstSdiConfig;
    const T_PIC_CONFIG &pic = last_mem->lstConfigInput[slot].pstPicConfig;
    const int16_t source = sdi.infoTimeCode;
    T_CS_LOG_DETECT &e = pCsLog[i];
    if (source == 0) {
        std::memcpy(e.time, check.time, sizeof e.time);
        e.time[sizeof e.time - 1] = 0;
    } else {
        const uint16_t bit = source == 2 ? 0x02 : source == 3 ? 0x01 : 0x04;
        if (time_info(slot, link) & bit) {
            timecode_text(e.time, sizeof e.time, timecode);
        } else
            std::snprintf(e.time, sizeof e.time, "TC--:--:--:--");
    }

    if (pic.picCsTrigger != 0 && source != 0) {
        const uint32_t start = Tc{pic.picCsTriggerStartHour, pic.picCsTriggerStartMin, pic.picCsTriggerStartSec,
                                  pic.picCsTriggerStartFrame}.packed();
        const Tc stopTc{pic.picCsTriggerEndHour, pic.picCsTriggerEndMin, pic.picCsTriggerEndSec,
                        pic.picCsTriggerEndFrame};
        const uint32_t stop = stopTc.packed();
        const uint32_t now = from_bcd(timecode).packed();
        // Each full 5 units of a margin setting count 15 frames and the remainder is dropped: 12 /
        // 5 * 15 gives 30. The front margin end is capped at the last frame of the day.
        Tc f = add_frames(Tc{pic.picCsTriggerStartHour, pic.picCsTriggerStartMin, pic.picCsTriggerStartSec,
                             pic.picCsTriggerStartFrame},
                          pic.picCsTriggerFront / 5 * 15);
        if (f.h >= 24)
            f = {23, 59, 59, 29};
        const uint32_t front = f.packed();
        const uint32_t rear = sub_frames(stopTc, pic.picCsTriggerRear / 5 * 15).packed();
        pCcJp->startTimecode = start, pCcJp->stopTimecode = stop, pCcJp->nowTimecode = now;
        // This can only be a clear, as a second character returned earlier. The caption came up
        // between the margins but stayed on into the rear one, so the earlier entry is marked.
        // csLog_Count has not advanced yet, so GetPointCcJp finds that entry.
        if (backupDetectCode == CS_DETECT_CHARACTER && now > rear && front < backupNowTimecode &&
            backupNowTimecode < rear) {
            GetPointCcJp(n.csLog_Count)->timecodeFlag = 4;
            pCcJp->ccTimecodeError |= 0x10;
        }
        e.tcDispFlag = start <= now && now <= stop;
        const bool logging = win.pstPicture.csLog == 0;
        if (now < start) {
            e.timecodeFlag = 0;
            pCcJp->ccTimecodeError = 0;
        } else if (now > stop)
            e.timecodeFlag = 1;
        else if (detectCode == CS_DETECT_CHARACTER && now <= front) {
            e.timecodeFlag = 3;
            if (logging)
                pCcJp->ccTimecodeError |= 0x08;
        } else if (detectCode == CS_DETECT_CHARACTER && now >= rear) {
            e.timecodeFlag = 4;
            if (logging)
                pCcJp->ccTimecodeError |= 0x10;
        } else
            e.timecodeFlag = 2;
        backupDetectCode = detectCode;
        backupNowTimecode = now;
    } else {
        e.tcDispFlag = 0;
        e.timecodeFlag = 5;
        pCcJp->ccTimecodeError = 0;
        backupDetectCode = detectCode;
        backupNowTimecode = 0;
    }
    e.videoFormat = check.videoFormat;
    e.infoTimeCode = source;
    e.ch = (int16_t)link;
    e.unit = slot;
    e.detectCode = detectCode;
    e.selectMenuArib = win.pstPicture.ccFmt_Arib;
    e.trigger = (uint8_t)pic.picCsTrigger;

    // csLog_Pt counts the filled entries and stops at 5000, which ends logging in mode 1.
    // csLog_Count is the write index: in mode 0 it wraps to 0, otherwise it stays at 5000 after
    // the last entry.
    if (n.csLog_Pt < LOG_SIZE)
        n.csLog_Pt++;
    const int next = i + 1;
    n.csLog_Count = (uint16_t)(next < LOG_SIZE ? next : w0.pstPicture.csLogMode == 0 ? 0 : LOG_SIZE);
}
