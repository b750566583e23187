// The error records of the SDI links: the check of each interval against the
// register image, the log rings, the format recognition, the eye limits, the
// one-second summary with its alarms, the clears and the time texts. The
// wall clock of the check is the test's own, stepped second by second.

#include <gtest/gtest.h>

#include <sys/msg.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "QD_Error.h"
#include "QD_SoSelect.h"
#include "calib_data.h"
#include "fake_units.h"
#include "ipc_msg.h"

namespace {

time_t fakeNow;
time_t fake_clock() { return fakeNow; }

const uint32_t CRC_Y = 1u << 21, CABLE_WARNING = 1u << 12, EDH_FOUND = 1u << 19, SDI_FORMAT = 1u << 24,
               SDI_SIGNAL = 1u << 25;
const uint16_t HD_1080I_5994 = 0xA900;  // format register: code 10, rate bit, locked

class ErrorCheck : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        err.assign(sizeof(T_ERROR_TABLE), 0);
        manage.shmaddr_err = err.data();
        manage.msgid_snmptrap = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_snmptrap, 0);
        setenv("TZ", "UTC0", 1);
        tzset();
        // Every test starts in a second of its own.
        static time_t next = 1700000000;
        fakeNow = next += 1000;
        savedClock = StatusErrorClock;
        StatusErrorClock = fake_clock;
        StatusErrorInit();
        plug_sdi(0);
        show(0, 0, 0);
        for (int s = 0; s < 4; s++)
            cfg(s).errCable = 1;
        feed(0, 0, HD_1080I_5994);
    }
    void TearDown() override
    {
        StatusErrorClock = savedClock;
        msgctl(manage.msgid_snmptrap, IPC_RMID, nullptr);
        manage.shmaddr_err = nullptr;
        StatusErrorInit();
        soSelectNo = 0;
        FakeUnits::TearDown();
    }

    // The link block of slot s, link l in the register image.
    static uint16_t *block(int s, int l) { return manage.inputSlotTop[s] + (l ? 0x1200 : 0x1100) / 2; }
    static uint16_t &signal(int s) { return manage.inputSlotTop[s][0x1000 / 2]; }
    // Slot s, link l carries a signal of format register `format` with the
    // error and video-error words given.
    static void feed(int s, int l, uint16_t format, uint16_t error = 0, uint16_t video = 0)
    {
        signal(s) |= l ? 0x1000 : 0x10;
        block(s, l)[0] = format;
        block(s, l)[4] = error;
        block(s, l)[6] = video;
    }
    static void lose(int s, int l) { signal(s) &= l ? ~0x1000 : ~0x10; }

    void pass(int n = 1)
    {
        for (int i = 0; i < n; i++)
            StatusErrorCheck();
    }
    void next_second() { fakeNow++; }
    // Trap requests waiting on the trap queue.
    int traps()
    {
        int n = 0;
        SNMPTRAP_MSG_ST t;
        while (msg_receive(manage.msgid_snmptrap, t, IPC_NOWAIT) > 0) {
            EXPECT_EQ(t.my_msg_type, 1);
            EXPECT_EQ(t.command, 0xFFFF);
            n++;
        }
        return n;
    }
    T_STATUS_SDI &status0() { return last_mem->lstPresetData[0].pstStatSdi; }
    T_ERROR_DETECT &check(int s, int l) { return pErrorDetectCheck[s][l]; }
    T_ERROR_DETECT &second(int s, int l) { return pErrorDetect1s[s][l]; }
    static std::string text_of(time_t t)
    {
        struct tm lt;
        localtime_r(&t, &lt);
        char b[32];
        strftime(b, sizeof b, "%Y/%m/%d %H:%M:%S", &lt);
        return b;
    }

    std::vector<uint8_t> err;
    time_t (*savedClock)(void) = nullptr;
};

// ---- the check and its logs ----------------------------------------------------

// The first pass logs the link, an interval with CRC Y its error, the next
// clean interval the error's end; the SNMP ring gets the same three.
TEST_F(ErrorCheck, AnErrorIsLoggedWithItsFormatAndItsEnd)
{
    pass();
    feed(0, 0, HD_1080I_5994, 0x20);
    pass(3);
    feed(0, 0, HD_1080I_5994);
    pass(2);

    const T_ERROR_COUNT &n = *pErrorCount;
    ASSERT_EQ(n.logCount, 3);
    EXPECT_EQ(n.logPt, 3);
    const T_ERROR_DETECT *log = pErrorDetectLog;
    EXPECT_EQ(log[0].error.all, 0u);
    EXPECT_EQ(log[1].error.all, CRC_Y);
    EXPECT_EQ(log[2].error.all, 0u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(log[i].videoFormat, 0xA800) << i;
        EXPECT_EQ(log[i].flag, 1) << i;
        EXPECT_EQ(log[i].input.all, 0) << i;
        EXPECT_EQ(std::string(log[i].time), text_of(fakeNow)) << i;
    }
    EXPECT_EQ(check(0, 0).count[error_count::crcY], 3u) << "intervals with the error";
    ASSERT_EQ(pErrorCountSnmp->logCount, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(pErrorDetectLogSnmp[i].error.all, log[i].error.all) << i;
    EXPECT_EQ(traps(), 1) << "one trap request for the one new second";
}

// Counts, the audio and EDH words and the per-second fields do not log.
TEST_F(ErrorCheck, ChangesBesideTheLoggedFieldsAddNoEntry)
{
    pass();
    block(0, 0)[12] = 0x0003;  // audio channels
    block(0, 0)[5] = 0x0001;   // an EDH flag
    pass(3);
    EXPECT_EQ(pErrorCount->logCount, 1);
    EXPECT_EQ(pErrorCountSnmp->logCount, 1);
    EXPECT_EQ(check(0, 0).audio.all, 0x0003);
}

// One trap request and one more errored second for every second with CRC Y;
// the per-second record keeps the bit after the error has gone.
TEST_F(ErrorCheck, ErroredSecondsCountOnePerSecond)
{
    pass();
    traps();
    feed(0, 0, HD_1080I_5994, 0x20);
    for (int sec = 1; sec <= 3; sec++) {
        next_second();
        pass(5);
        EXPECT_EQ(second(0, 0).count[error_count::crcY], (uint32_t)sec) << "second " << sec;
        EXPECT_EQ(traps(), 1) << "second " << sec;
    }
    EXPECT_EQ(pErrorDetectPrint[0].statusFlag, 1) << "the status page shows an alarm-class error";
    EXPECT_EQ(manage.error_beep & 1, 1) << "slot 0 link A";
    feed(0, 0, HD_1080I_5994);
    pass();
    EXPECT_NE(second(0, 0).error.all & CRC_Y, 0u) << "the second goes on with what it saw";
    next_second();
    pass();
    EXPECT_EQ(second(0, 0).count[error_count::crcY], 4u) << "the second that saw the error's last interval";
    EXPECT_EQ(second(0, 0).count[error_count::crcC], 0u);
    next_second();
    pass();
    EXPECT_EQ(second(0, 0).error.all & CRC_Y, 0u);
    EXPECT_EQ(second(0, 0).count[error_count::crcY], 4u);
    EXPECT_EQ(manage.error_beep & 1, 0) << "the alarm is off again";
}

// Loss of signal clears the 23 error bits at once and logs it.
TEST_F(ErrorCheck, LossOfSignalClearsTheErrorsAtOnce)
{
    pass();
    feed(0, 0, HD_1080I_5994, 0x20, 0x10);
    pass();
    EXPECT_EQ(check(0, 0).error.all, CRC_Y | (1u << 9));
    lose(0, 0);
    pass();
    EXPECT_EQ(check(0, 0).error.all, SDI_SIGNAL);
    EXPECT_EQ(check(0, 0).videoFormat, 0);
    EXPECT_EQ(pErrorCount->logCount, 3);
    EXPECT_NE(second(0, 0).error.all & CRC_Y, 0u) << "the second keeps what it saw";
}

// Each error kind by its register bit, on an HD and an SD link.
TEST_F(ErrorCheck, ErrorKindsByTheirRegisterBitsAndTheLinksClass)
{
    struct Case {
        const char *name;
        uint16_t format;
        int word, bit;       // register word of the link block and its bit
        uint32_t expected;   // error bits
    } cases[] = {
        {"CRC Y", HD_1080I_5994, 4, 5, CRC_Y},
        {"CRC C", HD_1080I_5994, 4, 6, 1u << 20},
        {"CRC Y on SD", 0x5900, 4, 5, EDH_FOUND},
        {"TRS position", HD_1080I_5994, 4, 3, 1u << 17},
        {"line number", HD_1080I_5994, 4, 7, 1u << 14},
        {"line number on SD", 0x5900, 4, 7, EDH_FOUND},
        {"ANC checksum", HD_1080I_5994, 4, 2, 1u << 11},
        {"gamut", HD_1080I_5994, 6, 4, 1u << 9},
        {"freeze", HD_1080I_5994, 6, 0, 1u << 5},
        {"EDH error on SD", 0x5900, 4, 8, EDH_FOUND},  // without an EDH packet only its absence shows
        {"EDH error on HD", HD_1080I_5994, 4, 8, 0},
        {"dual-link delay on a single link", HD_1080I_5994, 4, 14, 0},
    };
    for (const Case &c : cases) {
        feed(0, 0, c.format);
        block(0, 0)[c.word] = (uint16_t)(1u << c.bit);
        pass();
        EXPECT_EQ(check(0, 0).error.all, c.expected) << c.name;
    }
    // An SD link with its EDH packet: the EDH error bits count.
    feed(0, 0, 0x5900, 0x100);
    block(0, 0)[11] = 0x100;
    pass();
    EXPECT_EQ(check(0, 0).error.all, 1u << 18) << "EDH";
}

TEST_F(ErrorCheck, ACounterStopsAtOneHundredThousand)
{
    feed(0, 0, HD_1080I_5994, 0x20);
    check(0, 0).count[error_count::crcY] = 99999;
    pass(3);
    EXPECT_EQ(check(0, 0).count[error_count::crcY], 100000u);
}

// The cable-length check against the unit's limits: the figure is five times
// the cable-length code the unit's calibration gives; at or above the error
// limit only the error, else at or above the warning limit the warning. SD
// links are held to the SD limits, HD links to the HD ones; an optical unit,
// the check switched off or a link without signal sets neither.
TEST_F(ErrorCheck, TheCableLengthAgainstTheLimitsOfTheLinksClass)
{
    const uint32_t CABLE_ERROR = 1u << 13, CABLE = CABLE_ERROR | CABLE_WARNING;
    const uint16_t SD_525I = 0x5900;
    // A calibrated unit whose indicator reads sample n of its tables for
    // the reading 1000 - 10 n: the HD cable code of sample n is n, the SD
    // code n + 8 (n from 1).
    std::vector<T_DEBUG> cal(1);
    manage.shmaddr_cal = reinterpret_cast<uint8_t *>(cal.data());
    T_DEBUG &d = cal[0];
    for (int n = 0; n < 28; n++)
        d.calSampleHd[0][0][n] = (int16_t)(1000 - 10 * n);
    for (int n = 0; n < 55; n++)
        d.calSampleSd[0][0][n] = (int16_t)(1000 - 10 * n);
    T_SDI_CONFIG &c = cfg(0);
    c.errCableHdType = c.errCableSdType = 0;
    c.errCableHdErr = 100, c.errCableHdWar = 80;
    c.errCableSdErr = 250, c.errCableSdWar = 200;
    struct Case {
        const char *name;
        uint16_t format;
        int code;
        uint32_t expected;
        bool optical = false, off = false, signal = true;
    } cases[] = {
        {"HD 75 m", HD_1080I_5994, 15, 0},
        {"HD 80 m: the warning limit", HD_1080I_5994, 16, CABLE_WARNING},
        {"HD 95 m", HD_1080I_5994, 19, CABLE_WARNING},
        {"HD 100 m: the error limit", HD_1080I_5994, 20, CABLE_ERROR},
        {"HD 105 m", HD_1080I_5994, 21, CABLE_ERROR},
        {"SD 195 m", SD_525I, 39, EDH_FOUND},
        {"SD 200 m: the warning limit", SD_525I, 40, EDH_FOUND | CABLE_WARNING},
        {"SD 245 m", SD_525I, 49, EDH_FOUND | CABLE_WARNING},
        {"SD 250 m: the error limit", SD_525I, 50, EDH_FOUND | CABLE_ERROR},
        {"SD 255 m", SD_525I, 51, EDH_FOUND | CABLE_ERROR},
        {"HD 105 m on an optical unit", HD_1080I_5994, 21, 0, true},
        {"HD 105 m, the check off", HD_1080I_5994, 21, 0, false, true},
        {"HD 105 m without a signal", HD_1080I_5994, 21, SDI_SIGNAL, false, false, false},
    };
    for (const Case &k : cases) {
        const bool sd = k.format == SD_525I;
        const int sample = sd ? k.code - 8 : k.code;
        (sd ? d.tAdData[0].adSdCli : d.tAdData[0].adHdCli)[0] = (uint16_t)(1000 - 10 * sample);
        manage.comm->sdiBoardVersion[0] = k.optical ? 0x4 : 0;
        c.errCable = k.off ? 1 : 0;
        feed(0, 0, k.format);
        if (!k.signal)
            lose(0, 0);
        pass();
        EXPECT_EQ(check(0, 0).error.all & (CABLE | EDH_FOUND | SDI_SIGNAL), k.expected) << k.name;
    }
    manage.shmaddr_cal = nullptr;
}

// Edition 7 raises the CM data flags of a link from bits 8-12 of its CM data
// word (programme start, CM chance, CM material, station, programme end) and
// keeps each until the CM data page takes it; a programme start or end drops
// every other flag, the start first. A link without signal has none. Other
// editions leave the flags alone.
TEST_F(ErrorCheck, TheCmDataFlagsOfTheCmDataEdition)
{
    // Flags as bits 0-4: programme start, CM chance, CM material, station, programme end.
    const int START = 1, CHANCE = 2, MATERIAL = 4, STATION = 8, END = 16;
    auto flags_of = [](const T_CM_DATA &m) {
        return m.programStart | m.cmChance << 1 | m.cmMaterials << 2 | m.station << 3 | m.programEnd << 4;
    };
    struct Case {
        const char *name;
        int edition;
        int before;
        uint16_t word;
        int after;
        bool signal = true;
    } cases[] = {
        {"a CM chance", 7, 0, 0x0200, CHANCE},
        {"chance, material and station together", 7, 0, 0x0E00, CHANCE | MATERIAL | STATION},
        {"a flag not yet taken stays", 7, CHANCE, 0, CHANCE},
        {"a flag not yet taken and a new one", 7, CHANCE, 0x0800, CHANCE | STATION},
        {"a programme start drops the others", 7, CHANCE | STATION, 0x0100, START},
        {"a programme end drops the others", 7, CHANCE | STATION, 0x1000, END},
        {"a start beside an end", 7, 0, 0x1100, START},
        {"a start not yet taken and an end", 7, START, 0x1000, START},
        {"every event at once", 7, 0, 0x1F00, START},
        {"the word's other bits", 7, 0, 0xE0FF, 0},
        {"no signal", 7, CHANCE, 0x0400, 0, false},
        {"another edition", 0, MATERIAL, 0x0300, MATERIAL},
        {"another edition without signal", 2, MATERIAL, 0x0300, MATERIAL, false},
    };
    for (const Case &k : cases) {
        soSelectNo = k.edition;
        T_CM_DATA &m = pCmDataFlag[0][0];
        m.programStart = k.before & START ? 1 : 0;
        m.cmChance = k.before & CHANCE ? 1 : 0;
        m.cmMaterials = k.before & MATERIAL ? 1 : 0;
        m.station = k.before & STATION ? 1 : 0;
        m.programEnd = k.before & END ? 1 : 0;
        feed(0, 0, HD_1080I_5994);
        if (!k.signal)
            lose(0, 0);
        block(0, 0)[14] = k.word;
        pass();
        EXPECT_EQ(flags_of(m), k.after) << k.name;
    }
    // Each link of a dual link has its own flags, from its own word.
    soSelectNo = 7;
    pCmDataFlag[0][0] = pCmDataFlag[0][1] = T_CM_DATA{};
    cfg(0).linkFormat = 1;
    feed(0, 0, HD_1080I_5994);
    feed(0, 1, HD_1080I_5994);
    block(0, 0)[14] = 0x0200;
    block(0, 1)[14] = 0x0800;
    pass();
    EXPECT_EQ(flags_of(pCmDataFlag[0][0]), CHANCE);
    EXPECT_EQ(flags_of(pCmDataFlag[0][1]), STATION);
}

// A 3G input's link block holds bits that mean nothing on a 3G link: the
// check masks them out of the register image (error word to 0x88BF, EDH word
// to 0xFCFF, EDH flags to 0, video errors to 0xFFF0), in the one block a
// single-type 3G unit has, whichever link a window shows. Other link formats
// keep every bit.
TEST_F(ErrorCheck, A3gInputMasksItsLinkBlockInTheImage)
{
    struct Case {
        const char *name;
        int16_t linkFormat;
        int16_t shown;  // the link window 0 shows
        uint16_t error, edh, edhFlags, video;  // the block at 0x1100 after the pass
    } cases[] = {
        {"3G", 3, 0, 0x88BF, 0xFCFF, 0, 0xFFF0},
        {"3G 2K", 4, 0, 0x88BF, 0xFCFF, 0, 0xFFF0},
        {"3G, link B shown", 3, 1, 0x88BF, 0xFCFF, 0, 0xFFF0},
        {"single link", 0, 0, 0xFFFF, 0xFFFF, 0x7FFF, 0xFFFF},
        {"dual link", 1, 0, 0xFFFF, 0xFFFF, 0x7FFF, 0xFFFF},
    };
    plug_3g(0);
    for (const Case &k : cases) {
        cfg(0).linkFormat = k.linkFormat;
        show(0, 0, k.shown);
        for (int l : {0, 1}) {
            feed(0, l, HD_1080I_5994, 0xFFFF, 0xFFFF);
            block(0, l)[5] = 0x7FFF;
            block(0, l)[11] = 0xFFFF;
        }
        pass();
        const uint16_t *a = block(0, 0), *b = block(0, 1);
        EXPECT_EQ(a[4], k.error) << k.name;
        EXPECT_EQ(a[11], k.edh) << k.name;
        EXPECT_EQ(a[5], k.edhFlags) << k.name;
        EXPECT_EQ(a[6], k.video) << k.name;
        const bool masked = k.linkFormat == 3 || k.linkFormat == 4;
        if (masked) {
            EXPECT_EQ(b[4], 0xFFFF) << k.name << ": link B's block is not read";
            EXPECT_EQ(b[5], 0x7FFF) << k.name;
        }
    }
}

// A single-link input checks the link its first window shows; the other
// link's records keep what they had.
TEST_F(ErrorCheck, ASingleLinkInputChecksTheLinkItsWindowShows)
{
    feed(0, 1, HD_1080I_5994, 0x20);
    show(0, 0, 1);
    check(0, 0).error.all = 0x12345;
    pass();
    EXPECT_EQ(check(0, 1).error.all, CRC_Y);
    EXPECT_EQ(check(0, 0).error.all, 0x12345u);
    EXPECT_EQ(cfg(0).s3gChBakup, 1);
    show(0, 0, -1);
    pass();
    EXPECT_EQ(cfg(0).s3gChBakup, 0) << "no link is link A";
    EXPECT_EQ(check(0, 0).videoFormat, 0xA800);
}

// ---- what changes between passes ------------------------------------------------

// Eight links checked on every pass, each link's words kept as they were but
// for one: each pass sees the error of the one link that has it now, on that
// link alone, and its end on the pass after.
TEST_F(ErrorCheck, AChangeOfOneLinkIsSeenOnTheNextPassOnThatLinkAlone)
{
    for (int s = 0; s < 4; s++) {
        plug_sdi(s);
        cfg(s).linkType = 1;  // both links checked
        feed(s, 0, HD_1080I_5994);
        feed(s, 1, HD_1080I_5994);
    }
    pass(2);
    for (int k = 0; k < 8; k++) {
        block(k / 2, k % 2)[4] = 0x20;
        pass();
        for (int j = 0; j < 8; j++)
            EXPECT_EQ(check(j / 2, j % 2).error.all, j == k ? CRC_Y : 0u) << "error on link " << k << ", link " << j;
        EXPECT_EQ(check(k / 2, k % 2).count[error_count::crcY], 1u) << k;
        pass();
        EXPECT_EQ(check(k / 2, k % 2).count[error_count::crcY], 2u) << "each interval with the error counts, " << k;
        block(k / 2, k % 2)[4] = 0;
        pass();
        EXPECT_EQ(check(k / 2, k % 2).error.all, 0u) << "its end, link " << k;
    }
}

// A setting, the unit or the partner link changes while the link's own
// words (CRC Y on a 1080i link) stay as they were: the next pass finds what
// the change makes of them.
struct BesideTheWords {
    const char *name;
    void (*change)(T_SDI_CONFIG &);
    uint32_t error;
    uint16_t videoFormat;
    const char *time = nullptr;  // the record's time text; null: the date
};
void PrintTo(const BesideTheWords &b, std::ostream *os) { *os << b.name; }
class ChangeBesideTheWords : public ErrorCheck, public ::testing::WithParamInterface<BesideTheWords> {};

TEST_P(ChangeBesideTheWords, IsSeenOnTheNextPass)
{
    feed(0, 0, HD_1080I_5994, 0x20);
    pass(2);
    ASSERT_EQ(check(0, 0).error.all, CRC_Y);
    GetParam().change(cfg(0));
    pass();
    EXPECT_EQ(check(0, 0).error.all, GetParam().error);
    EXPECT_EQ(check(0, 0).videoFormat, GetParam().videoFormat);
    EXPECT_EQ(check(0, 0).count[error_count::crcY], GetParam().error & CRC_Y ? 3u : 2u);
    EXPECT_EQ(std::string(check(0, 0).time), GetParam().time ? GetParam().time : text_of(fakeNow));
}

INSTANTIATE_TEST_SUITE_P(
    ErrorCheck, ChangeBesideTheWords,
    ::testing::Values(
        BesideTheWords{"CrcSwitchedOff", [](T_SDI_CONFIG &c) { c.errCrc = 1; }, 0, 0xA800},
        BesideTheWords{"TimecodeShown", [](T_SDI_CONFIG &c) { c.infoTimeCode = 1; }, CRC_Y, 0xA800, "TC--:--:--:--"},
        BesideTheWords{"ManualFormatOfAnotherPicture",
                       [](T_SDI_CONFIG &c) {
                           c.manualFormat = 1;
                           c.manualFmt = 3;
                       },
                       SDI_FORMAT, 0x7C00},
        BesideTheWords{"DualLinkWithoutLinkB", [](T_SDI_CONFIG &c) { c.linkFormat = 1; }, SDI_FORMAT, 0x7C00},
        BesideTheWords{"DualLinkWithLinkBOfAnotherFormat",
                       [](T_SDI_CONFIG &c) {
                           c.linkFormat = 1;
                           manage.inputSlotTop[0][0x1000 / 2] |= 0x1000;
                           manage.inputSlotTop[0][0x1200 / 2] = 0x3000;
                       },
                       SDI_FORMAT, 0x7C00},
        BesideTheWords{"DualLinkWithLinkBAlike",
                       [](T_SDI_CONFIG &c) {
                           c.linkFormat = 1;
                           manage.inputSlotTop[0][0x1000 / 2] |= 0x1000;
                           manage.inputSlotTop[0][0x1200 / 2] = HD_1080I_5994;
                       },
                       CRC_Y, 0xA800},
        BesideTheWords{"UnlockedThreeGigabitUnit",
                       [](T_SDI_CONFIG &) {
                           last_mem->lstRealBoadId.idSlot[0] = BOARD_3G_SDI;
                           manage.lk_slot_ch[0][0] = 1;
                       },
                       SDI_FORMAT, 0x7C00}),
    [](const ::testing::TestParamInfo<BesideTheWords> &i) { return std::string(i.param.name); });

// A dual link whose link B alone changes its format: link A, whose words
// stay, is unknown from the next pass on.
TEST_F(ErrorCheck, ADualLinksPartnerChangingItsFormatIsSeenOnTheNextPass)
{
    cfg(0).linkFormat = 1;
    feed(0, 1, HD_1080I_5994);
    pass(2);
    ASSERT_EQ(check(0, 0).videoFormat, 0xA800);
    block(0, 1)[0] = 0x3000;
    pass();
    EXPECT_EQ(check(0, 0).error.all, SDI_FORMAT);
    EXPECT_EQ(check(0, 0).videoFormat, 0x7C00);
}

// An error that goes on through a clear: the next pass sets it again and
// counts from 0, and the event log takes it again.
TEST_F(ErrorCheck, AnErrorGoingOnThroughAClearIsSeenAgainOnTheNextPass)
{
    feed(0, 0, HD_1080I_5994, 0x20);
    pass(3);
    ASSERT_EQ(check(0, 0).count[error_count::crcY], 3u);
    StatusErrorClearAll();
    EXPECT_EQ(check(0, 0).error.all, 0u);
    pass();
    EXPECT_EQ(check(0, 0).error.all, CRC_Y);
    EXPECT_EQ(check(0, 0).count[error_count::crcY], 1u);
    ASSERT_EQ(pErrorCount->logCount, 1) << "the cleared log starts with the error";
    EXPECT_EQ(pErrorDetectLog[0].error.all, CRC_Y);

    StatusErrorClear(0);
    EXPECT_EQ(check(0, 0).count[error_count::crcY], 0u);
    pass();
    EXPECT_EQ(check(0, 0).count[error_count::crcY], 1u);
    EXPECT_EQ(pErrorCountSnmp->logCount, 3) << "the error, and the error again after the window's clear";
}

// ---- the rings -----------------------------------------------------------------

class Rings : public ErrorCheck {
protected:
    T_ERROR_DETECT entry(uint32_t error)
    {
        T_ERROR_DETECT r{};
        r.error.all = error;
        r.videoFormat = 0xA800;
        return r;
    }
    T_ERROR_COUNT &n() { return *pErrorCount; }
};

TEST_F(Rings, AStopModeLogStopsFullButKeepsTheLastState)
{
    status0().logMode = 1;
    n().logCount = n().logPt = 4999;
    T_ERROR_DETECT r = entry(1);
    StatusErrorLogAppend(r, 0, 0);
    EXPECT_EQ(n().logCount, 5000);
    EXPECT_EQ(n().logPt, 5000);
    EXPECT_EQ(pErrorDetectLog[4999].error.all, 1u);
    T_ERROR_DETECT later = entry(2);
    StatusErrorLogAppend(later, 0, 0);
    EXPECT_EQ(n().logCount, 5000);
    EXPECT_EQ(pErrorDetectLog[4999].error.all, 1u);
    EXPECT_EQ(pErrorDetectLog[0].error.all, 0u);
    EXPECT_EQ(check(0, 0).error.all, 0u) << "nothing lands past the ring";
    EXPECT_EQ(pBackupDetect_Log[0][0].error.all, 2u);
    EXPECT_EQ(later.flag, 1);
}

TEST_F(Rings, AnOverwritingLogWrapsToItsStart)
{
    n().logCount = n().logPt = 4999;
    T_ERROR_DETECT r = entry(1);
    StatusErrorLogAppend(r, 0, 0);
    EXPECT_EQ(n().logCount, 0);
    EXPECT_EQ(n().logPt, 5000);
    EXPECT_EQ(n().loopFlag, 1);
    T_ERROR_DETECT again = entry(2);
    StatusErrorLogAppend(again, 0, 0);
    EXPECT_EQ(pErrorDetectLog[0].error.all, 2u) << "the 5001st entry overwrites the first";
    EXPECT_EQ(n().logCount, 1);
    EXPECT_EQ(n().logPt, 5000);
}

TEST_F(Rings, AStoppedFullLogSwitchedToOverwritingGoesOnAtItsStart)
{
    n().logCount = n().logPt = 5000;
    status0().logMode = 0;
    T_ERROR_DETECT r = entry(3);
    StatusErrorLogAppend(r, 1, 1);
    EXPECT_EQ(pErrorDetectLog[0].error.all, 3u);
    EXPECT_EQ(n().logCount, 1);
    EXPECT_EQ(n().logPt, 5000);
    EXPECT_EQ(n().loopFlag, 1);
    T_ERROR_DETECT zero{};
    EXPECT_EQ(memcmp(&check(0, 0), &zero, sizeof zero), 0) << "the record after the ring is untouched";
}

TEST_F(Rings, TheSnmpRingNeverOvertakesTheTrapSender)
{
    struct Case {
        uint32_t pos;
        uint16_t index;
        bool stored;
    } cases[] = {{0, 999, false}, {5, 4, false}, {0, 998, true}, {5, 6, true}, {1, 999, true}};
    for (const Case &c : cases) {
        manage.comm->snmp_trap_pos = c.pos;
        pErrorCountSnmp->logCount = c.index;
        pErrorDetectLogSnmp[c.index] = T_ERROR_DETECT{};
        snmpTrapCableWarn[c.index] = 0;
        StatusErrorSnmpAppend(entry(7), 2, 1, true, 55);
        EXPECT_EQ(pErrorDetectLogSnmp[c.index].error.all, c.stored ? 7u : 0u) << c.pos << "/" << c.index;
        EXPECT_EQ(snmpTrapCableWarn[c.index], c.stored ? 55 : 0);
        EXPECT_EQ(pErrorCountSnmp->logCount, c.stored ? (c.index + 1) % 1000 : c.index);
        EXPECT_EQ(pBackupDetect_Snmp[2][1].error.all, 7u) << "kept whether stored or not";
        EXPECT_EQ(manage.comm->snmp_trap_semaphore, 0);
        pBackupDetect_Snmp[2][1] = T_ERROR_DETECT{};
    }
}

// While logging stops, a change reaches the SNMP ring only; started again,
// the first pass logs the state that differs from the last one logged.
TEST_F(Rings, AStoppedLogLeavesChangesToTheSnmpRing)
{
    status0().logLog = 1;
    feed(0, 0, HD_1080I_5994, 0x20);
    pass();
    EXPECT_EQ(n().logCount, 0);
    EXPECT_EQ(check(0, 0).flag, 0);
    EXPECT_EQ(pErrorCountSnmp->logCount, 1);
    status0().logLog = 0;
    pass();
    EXPECT_EQ(n().logCount, 1);
    EXPECT_EQ(pErrorDetectLog[0].error.all, CRC_Y);
}

TEST_F(Rings, TheNetQLogTakesEachChangeOfTheQBits)
{
    block(0, 0)[7] = 0x0001;
    block(0, 0)[8] = 0x8000;
    pass(2);
    ASSERT_EQ(n().netQ_Count, 1) << "the first pass and no more";
    EXPECT_EQ(pQ_CountErrorLog[0].countQ.all, 0x80000001u);
    EXPECT_EQ(pQ_CountErrorLog[0].input, 0);
    EXPECT_EQ(std::string(pQ_CountErrorLog[0].time), text_of(fakeNow).substr(11));
    block(0, 0)[7] = 0;
    pass();
    EXPECT_EQ(n().netQ_Count, 2);
    n().netQ_Count = 4999;
    block(0, 0)[7] = 2;
    pass();
    EXPECT_EQ(n().netQ_Count, 0) << "the ring wraps";
}

// ---- format recognition --------------------------------------------------------

class Formats : public ErrorCheck {
protected:
    struct Setting {
        bool unit3g;
        int16_t linkFormat, linkType, manualFormat, iPsfSelect;
        // manual link entry: format, frequency, colour system, depth, scan
        int16_t f = 0, r = 0, k = 0, d = 0, s = 0;
        int16_t dualSystem = 0, dualPix = 0, dualScan = 0;
    };
    SdiFormatVerdict recognise(const Setting &x, uint16_t format, uint16_t other = 0xFFFF)
    {
        x.unit3g ? plug_3g(0) : plug_sdi(0);
        T_SDI_CONFIG &c = cfg(0);
        c.linkFormat = x.linkFormat;
        c.linkType = x.linkType;
        c.manualFormat = x.manualFormat;
        c.iPsfSelect = x.iPsfSelect;
        c.manualFmt = x.f;
        c.manualFreq = x.r;
        c.manLink = 2;
        c.manLinkFormat[2] = x.f;
        c.manLinkFreq[2] = x.r;
        c.manLinkColorSys[2] = x.k;
        c.manLinkPixDep[2] = x.d;
        c.manLinkScan[2] = x.s;
        c.dualLinkSystem = x.dualSystem;
        c.dualLinkPix = x.dualPix;
        c.dualLinkScan = x.dualScan;
        return SdiFormatRecognise(0, 0, format, other == 0xFFFF ? format : other, 0x1010);
    }
};

TEST_F(Formats, AcceptedFormatsByUnitAndSetting)
{
    struct Case {
        const char *name;
        Setting set;
        uint16_t format, expected;  // 0x7C00: unknown
    } cases[] = {
        {"SDI automatic, PsF chosen", {false, 0, 0, 0, 1}, 0xA800, 0xA801},
        {"SDI automatic, interlace chosen", {false, 0, 0, 0, 0}, 0xA800, 0xA800},
        {"SDI automatic, 625i", {false, 0, 0, 0, 0}, 0x6000, 0x6000},
        {"SDI manual 720p/50", {false, 0, 0, 1, 0, 3, 2}, 0x1000, 0x1000},
        {"SDI manual 720p/50 gets 720p/60", {false, 0, 0, 1, 0, 3, 2}, 0x0000, 0x7C00},
        {"SDI manual PsF/29.97 while PsF chosen", {false, 0, 0, 1, 1, 1, 4}, 0xA800, 0xA801},
        {"SDI manual 1080i/59.94 while PsF chosen", {false, 0, 0, 1, 1, 0, 1}, 0xA800, 0x7C00},
        {"3G manual single link F1 R4", {true, 0, 0, 1, 0, 1, 4}, 0xA800, 0xA801},
        {"3G manual single link F0 R1", {true, 0, 0, 1, 1, 0, 1}, 0xA800, 0xA800},
        {"3G manual single link, wrong rate", {true, 0, 0, 1, 0, 0, 0}, 0xA800, 0x7C00},
        {"3G manual single link 1080PsF/24", {true, 0, 0, 1, 0, 1, 6}, 0x4400, 0x4401},
        {"3G manual multi-link 1080p/60", {true, 3, 0, 1, 0, 2, 0, 1, 0, 0}, 0x2800, 0x7000},
        {"3G manual multi-link 1080PsF/23.98", {true, 3, 0, 1, 0, 1, 7, 0, 1, 1}, 0xC400, 0xC401},
        {"3G manual multi-link progressive scan, 1080i", {true, 3, 0, 1, 0, 0, 1, 0, 1, 1}, 0xA800, 0x7C00},
        {"3G automatic single link 720p", {true, 0, 0, 0, 0}, 0x8000, 0x8000},
        {"3G automatic multi-link 720p", {true, 3, 0, 0, 0}, 0x8000, 0x7C00},
        {"3G multi-link type, dual link", {true, 1, 1, 0, 0}, 0xA800, 0x7C00},
        {"dual link, interlace scan", {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}, 0xA800, 0xA800},
        {"dual link, PsF scan, 1080PsF/24", {false, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, 0x4400, 0x4401},
        {"dual link, progressive scan, 1080i", {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, 0xA800, 0x7C00},
        {"dual link 1080p/59.94 from 1080i", {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2}, 0xA800, 0xF400},
        {"dual link 1080p/50 from 1080i", {false, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3}, 0x3000, 0x7800},
        {"dual link system 2, pixel 0", {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2}, 0x4000, 0x7C00},
        {"dual link system 2, 1080p/24", {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2}, 0x4000, 0x4000},
    };
    for (const Case &c : cases) {
        const SdiFormatVerdict v = recognise(c.set, c.format);
        EXPECT_EQ(v.videoFormat, c.expected) << c.name;
        EXPECT_EQ(v.unknown, c.expected == 0x7C00) << c.name;
        EXPECT_EQ(v.noSignal, c.expected == 0x7C00) << c.name;
    }
}

TEST_F(Formats, CodesOutsideTheTableAreUnknownInEveryMode)
{
    const Setting settings[] = {
        {false, 0, 0, 0, 0},                           // SDI automatic
        {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // dual link
        {true, 0, 0, 0, 0},                            // 3G automatic single link
        {true, 3, 0, 0, 0},                            // 3G automatic multi-link
        {true, 0, 1, 0, 0},                            // 3G multi-link type
        {true, 3, 0, 1, 0, 0, 0, 0, 1, 0},             // 3G manual multi-link
    };
    for (int code : {9, 14, 15, 18, 19, 20, 21})
        for (uint16_t rate : {0x0000, 0x8000})
            for (const Setting &s : settings) {
                const SdiFormatVerdict v = recognise(s, (uint16_t)(rate | code << 10));
                EXPECT_TRUE(v.unknown) << "code " << code;
                EXPECT_EQ(v.videoFormat, 0x7C00) << "code " << code;
            }
}

TEST_F(Formats, The3gUnitTakesThePayloadPsfAndRelabels1080p)
{
    manage.comm->pyid_ipsf[0][0] = 1;
    EXPECT_EQ(recognise({true, 3, 0, 0, 0}, 0xA800).videoFormat, 0xA801);
    manage.comm->pyid_ipsf[0][0] = 2;
    EXPECT_EQ(recognise({true, 3, 0, 0, 1}, 0xA800).videoFormat, 0xA801) << "no payload value: the setting";
    manage.comm->pyid_ipsf[0][0] = 0;
    manage.ft_slot_ch[0][0] = 0x0A08;
    EXPECT_EQ(recognise({true, 3, 0, 0, 0}, 0x3000).videoFormat, 0x7800) << "1080p/50";
    manage.ft_slot_ch[0][0] = 0x7A07;  // bits 12-14 do not count
    EXPECT_EQ(recognise({true, 4, 0, 0, 0}, 0xA800).videoFormat, 0xF400) << "1080p/59.94";
}

TEST_F(Formats, AnUnlocked3gUnitIsUnknownWhateverTheCode)
{
    manage.lk_slot_ch[0][0] = 1;
    for (uint16_t format : {0xA800, 0x8000, 0x6000})
        EXPECT_TRUE(recognise({true, 0, 0, 0, 0}, format).unknown) << format;
    EXPECT_FALSE(recognise({false, 0, 0, 0, 0}, 0xA800).unknown) << "the SDI unit has no lock word";
}

TEST_F(Formats, ADualLinkNeedsBothLinksAlike)
{
    const Setting dual = {false, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(recognise(dual, 0xA800, 0x3000).unknown) << "formats differ";
    EXPECT_FALSE(recognise(dual, 0xA800, 0xA8FF).unknown) << "only bits 10-15 count";

    // Through the check: link B without signal.
    cfg(0).linkFormat = 1;
    feed(0, 0, HD_1080I_5994, 0x20);
    block(0, 1)[0] = HD_1080I_5994;
    lose(0, 1);
    pass();
    EXPECT_EQ(check(0, 0).videoFormat, 0x7C00);
    EXPECT_EQ(check(0, 0).error.all, SDI_FORMAT) << "no error kind is evaluated";
    EXPECT_EQ(check(0, 1).error.all, SDI_SIGNAL);
    EXPECT_EQ(check(0, 1).videoFormat, 0);
}

// ---- eye limits ------------------------------------------------------------------

class EyeLimits : public ErrorCheck {
protected:
    void SetUp() override
    {
        ErrorCheck::SetUp();
        last_mem->lstBoadId.idSlot[1] = BOARD_EYE | 2 << 8;  // eye unit, version 2
        win().pstDisplay.mode = 5;
        feed(0, 1, HD_1080I_5994);
        for (CONFIG_INPUT_ST &c : last_mem->lstConfigInput)
            c.pstEyeConfig.relSlot = -1;
        T_EYE_CONFIG &e = eyeCfg();
        e.relSlot = 0;
        int16_t *sel[] = {&e.errHdEyeTrSel, &e.errHdEyeTfSel, &e.errHdEyeTrTfSel, &e.errHdEyeT_JitSel,
                          &e.errHdEyeA_JitSel, &e.errHdEyeOverShootSel, &e.errHdEyeUnderShootSel};
        for (int16_t *s : sel)
            *s = 1;
        e.errHdEyeAmpUp = 100;
        e.errHdEyeAmpLo = 0;
        pass();  // the first pass only remembers the format and link
    }
    PRESET_DATA_ST &win() { return last_mem->lstPresetData[0]; }
    T_EYE_CONFIG &eyeCfg() { return last_mem->lstConfigInput[1].pstEyeConfig; }
    RESULT_EYE &hd() { return manage.comm->eyeResult[0]; }
    uint32_t eye_after_pass(float amp, int link = 0)
    {
        hd().resultEyeFlag = 1;
        hd().resultDataAmp = amp;
        pass();
        return check(0, link).eye.all;
    }
};

TEST_F(EyeLimits, TheAmplitudeLimitIsExceededOnlyAboveIt)
{
    EXPECT_EQ(eye_after_pass(800.0f), 0u) << "exactly 100 x 800 / 100";
    EXPECT_EQ(eye_after_pass(800.5f), 1u);
    EXPECT_EQ(check(0, 0).errorEyeInputNo, 1);
    EXPECT_EQ(manage.snmp_eye_detect, 1);
    EXPECT_FLOAT_EQ(manage.snmp_eye_resultDataAmp, 800.5f);
    eyeCfg().errHdEyeAmpSel = 1;
    EXPECT_EQ(eye_after_pass(900.0f), 0u) << "check switched off";
    eyeCfg().errHdEyeAmpSel = 0;
    eyeCfg().errHdEyeTrSel = 0;
    eyeCfg().errHdEyeTrUp = 10;
    hd().resultDataTr = 28;
    EXPECT_EQ(eye_after_pass(100.0f), 2u) << "rise time above 10 x 270 / 100";
    hd().resultDataTr = 27;
    EXPECT_EQ(eye_after_pass(100.0f), 0u);
}

TEST_F(EyeLimits, AnEyeBoardOfVersionOneSetsNoBitsAndDropsTheResults)
{
    last_mem->lstBoadId.idSlot[1] = BOARD_EYE | 1 << 8;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(eye_after_pass(900.0f), 0u);
        EXPECT_EQ(hd().resultEyeFlag, 0) << "pass " << i;
        EXPECT_EQ(manage.snmp_eye_detect, 0);
    }
}

TEST_F(EyeLimits, ALinkChangeLeavesOnePassWithoutBits)
{
    ASSERT_EQ(eye_after_pass(900.0f), 1u);
    win().pstWfm.inputCh = 1;
    EXPECT_EQ(eye_after_pass(900.0f, 1), 0u);
    EXPECT_EQ(hd().resultEyeFlag, 0);
    EXPECT_EQ(eye_after_pass(900.0f, 1), 1u) << "the new link's limits apply";
}

TEST_F(EyeLimits, AnHdEyeErrorRaisesTheAlarmOfTheEyeLink)
{
    ASSERT_EQ(eye_after_pass(900.0f), 1u);
    next_second();
    pass();
    EXPECT_EQ(second(0, 0).error.all, 0u);
    EXPECT_EQ(manage.error_beep & 1, 1);
}

// Every limit item of every signal class, over the whole range of its limit
// setting: a result at the limit sets no bit, one just beyond it sets the
// item's bit (the jitter limits are whole picoseconds).
TEST_F(EyeLimits, EveryItemOfEveryClassAtAndJustBeyondItsLimit)
{
    struct Item {
        const char *name;
        int16_t lo, hi;   // the limit setting's range
        int64_t num, den; // limit x num / den
    };
    using C = T_EYE_CONFIG;
    struct Class {
        const char *name;
        uint16_t format;
        bool unit3g;
        int16_t C::*sel[8], C::*up[8], C::*ampLo;
        Item items[8];
    };
#define ITEMS(cls) \
    {&C::err##cls##EyeAmpSel, &C::err##cls##EyeTrSel, &C::err##cls##EyeTfSel, &C::err##cls##EyeTrTfSel, \
     &C::err##cls##EyeT_JitSel, &C::err##cls##EyeA_JitSel, &C::err##cls##EyeOverShootSel, \
     &C::err##cls##EyeUnderShootSel}, \
        {&C::err##cls##EyeAmpUp, &C::err##cls##EyeTrUp, &C::err##cls##EyeTfUp, &C::err##cls##EyeTrTfUp, \
         &C::err##cls##EyeT_JitUp, &C::err##cls##EyeA_JitUp, &C::err##cls##EyeOverShootUp, \
         &C::err##cls##EyeUnderShootUp}, \
        &C::err##cls##EyeAmpLo
    const Class classes[] = {
        {"HD", HD_1080I_5994, false, ITEMS(Hd),
         {{"Amp", 80, 140, 800, 100}, {"Tr", 40, 140, 270, 100}, {"Tf", 40, 140, 270, 100},
          {"TrTf", 40, 140, 100, 100}, {"T_Jit", 10, 200, 674, 100}, {"A_Jit", 10, 200, 135, 100},
          {"OverShoot", 0, 200, 1, 10}, {"UnderShoot", 0, 200, 1, 10}}},
        {"SD", 0x5900, false, ITEMS(Sd),
         {{"Amp", 80, 140, 800, 100}, {"Tr", 40, 140, 1500, 100}, {"Tf", 40, 140, 1500, 100},
          {"TrTf", 40, 140, 500, 100}, {"T_Jit", 10, 200, 740, 100}, {"A_Jit", 10, 200, 740, 100},
          {"OverShoot", 0, 200, 1, 10}, {"UnderShoot", 0, 200, 1, 10}}},
        {"3G", 0xA940, true, ITEMS(3g),
         {{"Amp", 80, 140, 800, 100}, {"Tr", 40, 140, 270, 200}, {"Tf", 40, 140, 270, 200},
          {"TrTf", 40, 140, 50, 100}, {"T_Jit", 10, 200, 674, 100}, {"A_Jit", 10, 200, 10125, 10000},
          {"OverShoot", 0, 200, 1, 10}, {"UnderShoot", 0, 200, 1, 10}}},
    };
#undef ITEMS
    for (int k = 0; k < 3; k++) {
        const Class &c = classes[k];
        c.unit3g ? plug_3g(0) : plug_sdi(0);
        feed(0, 0, c.format);
        T_EYE_CONFIG &e = eyeCfg();
        RESULT_EYE &r = manage.comm->eyeResult[k];
        // Results well inside every limit.
        const auto inside = [&] {
            r = RESULT_EYE{};
            r.resultEyeFlag = 1;
            r.resultDataAmp = 700.0f;
            for (int16_t C::*sel : c.sel)
                e.*sel = 1;
            e.*c.up[0] = 140;
            e.*c.ampLo = 40;
        };
        const auto bits_with = [&](int item, double v) {
            r.resultEyeFlag = 1;
            switch (item) {
            case 0: r.resultDataAmp = (float)v; break;
            case 1: r.resultDataTr = (uint16_t)v; break;
            case 2: r.resultDataTf = (uint16_t)v; break;
            case 3: r.resultDataTrTf = (uint16_t)v; break;
            case 4: r.resultDataT_Jit_Sec = (uint16_t)v; break;
            case 5: r.resultDataA_Jit_Sec = (uint16_t)v; break;
            case 6: r.resultDataOverShoot = v; break;
            default: r.resultDataUnderShoot = v;
            }
            pass();
            return check(0, 0).eye.all;
        };
        inside();
        pass(2);  // the format changed: the first pass only remembers it
        ASSERT_EQ(bits_with(0, 700.0), 0u) << c.name << ": results inside the limits";
        ASSERT_EQ(manage.snmp_eye_detect, k + 1) << c.name;
        for (int item = 0; item < 8; item++) {
            const Item &it = c.items[item];
            const uint32_t bit = 1u << (8 * k + item);
            for (int16_t limit = it.lo; limit <= it.hi; limit++) {
                inside();
                e.*c.sel[item] = 0;
                e.*c.up[item] = limit;
                const std::string what = std::string(c.name) + " " + it.name + " limit " + std::to_string(limit);
                // The float results against the exact limit, the whole ones against its whole part.
                const bool whole = item >= 1 && item <= 5;
                const double at = whole ? (double)(limit * it.num / it.den) : (double)limit * it.num / it.den;
                const double beyond = whole ? at + 1 : at + (item == 0 ? 0.5 : 0.05);
                EXPECT_EQ(bits_with(item, at), 0u) << what;
                EXPECT_EQ(bits_with(item, beyond), bit) << what;
            }
        }
        // The amplitude's lower limit.
        for (int16_t limit = 40; limit <= 100; limit++) {
            inside();
            e.*c.sel[0] = 0;
            e.*c.ampLo = limit;
            const std::string what = std::string(c.name) + " Amp lower limit " + std::to_string(limit);
            EXPECT_EQ(bits_with(0, limit * 8.0), 0u) << what;
            EXPECT_EQ(bits_with(0, limit * 8.0 - 0.5), 1u << 8 * k) << what;
        }
    }
}

// While the eye unit's own slot is set to a 3G link format, the HD class
// checks no amplitude or edge; its jitter and overshoot limits still apply.
TEST_F(EyeLimits, AThreeGigabitLinkFormatLeavesOutTheHdAmplitudeAndEdges)
{
    T_EYE_CONFIG &e = eyeCfg();
    e.errHdEyeAmpSel = e.errHdEyeTrSel = e.errHdEyeTfSel = e.errHdEyeTrTfSel = e.errHdEyeT_JitSel = 0;
    e.errHdEyeTrUp = e.errHdEyeTfUp = e.errHdEyeTrTfUp = 40;
    e.errHdEyeT_JitUp = 10;
    hd().resultDataTr = hd().resultDataTf = hd().resultDataTrTf = 1000;
    hd().resultDataT_Jit_Sec = 1000;
    for (int16_t lf : {3, 4}) {
        cfg(1).linkFormat = lf;
        EXPECT_EQ(eye_after_pass(2000.0f), 1u << 4) << "link format " << lf;
    }
    cfg(1).linkFormat = 0;
    EXPECT_EQ(eye_after_pass(2000.0f), 0x1Fu);
}

// ---- the one-second summary --------------------------------------------------------

TEST_F(ErrorCheck, TheSecondsStatusAndAlarmFollowTheErrorClass)
{
    struct Case {
        const char *name;
        int16_t linkFormat, linkType, chosen;  // chosen: s3gChBakup
        uint32_t errorA, errorB;               // the second's error words
        uint8_t alarms;                        // bit 0 link A, bit 1 link B
        uint8_t statusA, statusB;
    } cases[] = {
        {"cable warning alone", 0, 0, 0, CABLE_WARNING, 0, 0, 0, 0},
        {"cable warning and CRC Y", 0, 0, 0, CABLE_WARNING | CRC_Y, 0, 1, 1, 0},
        {"no EDH packet alone", 0, 0, 0, EDH_FOUND, 0, 0, 0, 0},
        {"no signal alone", 0, 0, 0, SDI_SIGNAL, 0, 0, 0, 0},
        {"CRC Y on the link not chosen", 0, 0, 0, 0, CRC_Y, 0, 0, 0},
        {"CRC Y on the chosen link B", 0, 0, 1, 0, CRC_Y, 2, 0, 1},
        {"3G, no EDH packet alone", 3, 0, 0, EDH_FOUND, 0, 0, 0, 0},
        {"dual link, audio error only on B", 1, 0, 0, 0, 0x1, 0, 0, 0},
        {"dual link, audio error on A", 1, 0, 0, 0x1, 0, 3, 1, 1},
        {"dual link, CRC Y on B", 2, 0, 0, 0, CRC_Y, 3, 1, 1},
        {"multi-link type, single link B", 0, 1, 0, 0, CRC_Y, 2, 0, 1},
    };
    for (const Case &c : cases) {
        cfg(0).linkFormat = c.linkFormat;
        cfg(0).linkType = c.linkType;
        cfg(0).s3gChBakup = c.chosen;
        second(0, 0).error.all = c.errorA;
        second(0, 1).error.all = c.errorB;
        StatusError1s();
        EXPECT_EQ(manage.error_beep, c.alarms) << c.name;
        EXPECT_EQ(second(0, 0).statusFlag, c.statusA) << c.name;
        EXPECT_EQ(second(0, 1).statusFlag, c.statusB) << c.name;
    }
}

// The status page of a window: its link's second, the counters by its
// counter mode (a dual link sums the video kinds of both links).
TEST_F(ErrorCheck, TheStatusPageRecordFollowsItsWindowsLinkAndCounterMode)
{
    cfg(0).linkFormat = 1;
    for (int l = 0; l < 2; l++)
        for (int k = 0; k < error_count::kinds; k++) {
            second(0, l).count[k] = 10 * (l + 1);
            check(0, l).count[k] = 100 * (l + 1);
        }
    second(0, 1).error.all = 1u << 9;
    show(1, 0, 1);
    show(2, -1);
    pErrorDetectPrint[2].error.all = 0xFF;
    last_mem->lstPresetData[1].pstStatSdi.counter = 1;
    StatusError1s();
    const T_ERROR_DETECT &a = pErrorDetectPrint[0], &b = pErrorDetectPrint[1];
    EXPECT_EQ(a.count[error_count::crcY], 30u) << "errored seconds of both links";
    EXPECT_EQ(a.count[error_count::audioBch], 10u) << "link A's";
    EXPECT_EQ(b.count[error_count::crcY], 300u) << "intervals of both links";
    EXPECT_EQ(b.count[error_count::dualDelay], 100u);
    EXPECT_EQ(b.error.all, 1u << 9) << "link B's second";
    EXPECT_EQ(pErrorDetectPrint[2].error.all, 0u) << "a window without input";
}

// ---- clears ------------------------------------------------------------------------

TEST_F(ErrorCheck, ClearingAllKeepsTheSignalBits)
{
    T_ERROR_DETECT (*kinds[])[2] = {pErrorDetectCheck, pErrorDetect1s, pBackupDetect_Log, pBackupDetect_Snmp};
    for (auto *k : kinds)
        for (int s = 0; s < 4; s++)
            for (int l = 0; l < 2; l++) {
                k[s][l].error.all = 0xFFFFFFFF;
                k[s][l].eye.all = 0xFF;
                k[s][l].count[3] = 9;
            }
    pErrorCount->logCount = pErrorCount->logPt = 12;
    pErrorCount->loopFlag = 1;
    StatusErrorClearAll();
    for (auto *k : kinds)
        for (int s = 0; s < 4; s++)
            for (int l = 0; l < 2; l++) {
                EXPECT_EQ(k[s][l].error.all, 0xFF800000u);
                EXPECT_EQ(k[s][l].eye.all, 0u);
                EXPECT_EQ(k[s][l].count[3], 0u);
            }
    EXPECT_EQ(pErrorCount->logCount, 0);
    EXPECT_EQ(pErrorCount->logPt, 0);
    EXPECT_EQ(pErrorCount->loopFlag, 0);
}

TEST_F(ErrorCheck, ClearingAWindowsErrorsClearsOnlyTheLinksItShows)
{
    for (int l = 0; l < 2; l++) {
        check(0, l).count[0] = second(0, l).count[0] = 5;
        check(0, l).error.all = CRC_Y;
    }
    show(0, 0, 1);
    take_writes();
    StatusErrorClear(0);
    EXPECT_EQ(check(0, 1).count[0], 0u);
    EXPECT_EQ(second(0, 1).count[0], 0u);
    EXPECT_EQ(check(0, 1).error.all, 0u);
    EXPECT_EQ(check(0, 0).count[0], 5u) << "link A keeps its counters";
    EXPECT_EQ(second(0, 0).count[0], 5u);
    EXPECT_EQ(values(take_writes(), reg(0, 0x002)), (std::vector<uint16_t>{0x19})) << "the unit's link B latches";

    cfg(0).linkFormat = 1;
    StatusErrorClear(0);
    EXPECT_EQ(check(0, 0).count[0], 0u) << "a dual link clears both";
}

// A window without input has no link: nothing is cleared, nothing written.
TEST_F(ErrorCheck, ClearingAWindowWithoutInputDoesNothing)
{
    show(3, -1);
    memset(err.data(), 0x5A, err.size());
    const std::vector<uint8_t> before = err;
    take_writes();
    StatusErrorClear(3);
    EXPECT_TRUE(err == before);
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(ErrorCheck, AfterALogClearTheNextPassLogsEveryCheckedLink)
{
    cfg(0).linkFormat = 1;
    feed(0, 1, HD_1080I_5994, 0x20);
    pass(2);
    ASSERT_EQ(pErrorCount->logCount, 2);
    StatusErrorClearLogOnly(0);
    EXPECT_EQ(pErrorCount->logCount, 0);
    pass();
    EXPECT_EQ(pErrorCount->logCount, 2);
    EXPECT_EQ(pErrorDetectLog[1].input.all, 0x4) << "link B";
}

TEST(ErrorTexts, InterlacedPicturesOfTheTimecodeCheck)
{
    struct Case {
        uint16_t format;
        uint8_t kam;
    } cases[] = {{0xA800, 1}, {0x2800, 0}, {0xA801, 0}, {0x3000, 1}, {0x3001, 0},
                 {0x5800, 1}, {0x6C00, 1}, {0x2C00, 0}, {0x7C00, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(GetKamFormat(c.format), c.kam) << std::hex << c.format;
}

TEST(ErrorTexts, TheDateOrderOfTheTimeText)
{
    struct tm t = {};
    t.tm_year = 124;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = t.tm_sec = 59;
    struct Case {
        int16_t infoDate;
        const char *text;
    } cases[] = {{3, "31/12/2024 23:59:59"}, {2, "12/31/2024 23:59:59"}, {0, "2024/12/31 23:59:59"},
                 {1, "2024/12/31 23:59:59"}, {-1, "2024/12/31 23:59:59"}};
    for (const Case &c : cases) {
        char out[32];
        memset(out, 'x', sizeof out);
        StatusErrorTimeText(out, t, c.infoDate);
        EXPECT_STREQ(out, c.text) << c.infoDate;
    }
}

// The texts are formatted once a second: a change of the date order or of
// the time zone within the second still reaches the next pass's records.
TEST_F(ErrorCheck, TheDateTextFollowsTheDateOrderAndTheZoneWithinTheSecond)
{
    auto expected = [](const char *format) {
        struct tm t;
        localtime_r(&fakeNow, &t);
        char text[32];
        strftime(text, sizeof text, format, &t);
        return std::string(text);
    };
    pass();
    EXPECT_EQ(check(0, 0).time, expected("%Y/%m/%d %H:%M:%S"));
    EXPECT_EQ(pQ_CountErrorCheck[0][0].time, expected("%H:%M:%S"));
    last_mem->lstSystem.infoDate = 3;
    pass();
    EXPECT_EQ(check(0, 0).time, expected("%d/%m/%Y %H:%M:%S"));
    const std::string utc = expected("%H:%M:%S");
    setenv("TZ", "UTC-1", 1);  // as the zone setting's tzset after relinking the zone file
    tzset();
    pass();
    EXPECT_EQ(pQ_CountErrorCheck[0][0].time, expected("%H:%M:%S"));
    EXPECT_NE(pQ_CountErrorCheck[0][0].time, utc);
}

TEST_F(ErrorCheck, TheTimecodeTextReplacesTheDate)
{
    cfg(0).infoTimeCode = 1;  // LTC
    block(0, 0)[1] = 0x4;
    block(0, 0)[2] = 0x5923;  // 59 s, frame 23
    block(0, 0)[3] = 0x2359;  // 23 h 59 min
    pass();
    EXPECT_STREQ(check(0, 0).time, "TC23:59:59:23");
    EXPECT_STREQ(pQ_CountErrorCheck[0][0].time, "TC23:59:59:23");
    block(0, 0)[1] = 0x2;  // only VITC
    pass();
    EXPECT_STREQ(check(0, 0).time, "TC--:--:--:--");
}

// ---- the audio unit's record --------------------------------------------------

// A loudness audio unit in slot 1 whose audio belongs to link A of an SDI
// input: while that input has no signal, a change of the unit's error words
// adds no entry to the event log nor to the SNMP ring, a change of the input
// it belongs to does; with the signal back its error changes are logged.
TEST_F(ErrorCheck, AnAudioUnitOfAnInputWithoutSignalLogsItsRelationButNotItsErrors)
{
    const int A = 1;
    plug(A, BOARD_AUDIO_LOUD, BOARD_AUDIO_LOUD);
    plug_sdi(2);  // no signal either
    T_AUDIO_CONFIG &audio = last_mem->lstConfigInput[A].pstAudConfig;
    audio.relSlot = 0;
    audio.relSlot_Ab = 0;
    audio.relSlot_Window = 0;
    aud_seg = reinterpret_cast<AUDIO_DATA_ST *>(aud.data());
    AUDIO_EVENT_UN &event = aud_seg->data[A].event;
    const auto entries = [&](const T_ERROR_DETECT *ring, const T_ERROR_COUNT &n) {
        int k = 0;
        for (int i = 0; i < n.logCount; i++)
            k += ring[i].input.bit.ref == A;
        return k;
    };
    const auto logged = [&] { return entries(pErrorDetectLog, *pErrorCount); };
    const auto in_snmp = [&] { return entries(pErrorDetectLogSnmp, *pErrorCountSnmp); };
    const auto errors_change = [&] {
        for (uint16_t &r : event.reg)
            r = (uint16_t)~r;
        pass();
    };
    lose(0, 0);
    pass();
    ASSERT_EQ(check(A, 0).error.bit.sdiSignal, 1) << "the related input's state";
    const int log0 = logged(), snmp0 = in_snmp();
    ASSERT_EQ(log0, 1) << "the first pass logs the unit";
    const uint16_t before = check(A, 0).event_audio.error.word[0];
    errors_change();
    ASSERT_NE(check(A, 0).event_audio.error.word[0], before) << "the unit's error words changed";
    EXPECT_EQ(logged(), log0) << "an error change without signal";
    EXPECT_EQ(in_snmp(), snmp0) << "an error change without signal";

    audio.relSlot = 2;  // another input without signal
    pass();
    EXPECT_EQ(logged(), log0 + 1) << "the relation changed";
    EXPECT_EQ(in_snmp(), snmp0 + 1) << "the relation changed";
    errors_change();
    EXPECT_EQ(logged(), log0 + 1);
    EXPECT_EQ(in_snmp(), snmp0 + 1);

    audio.relSlot = 0;
    feed(0, 0, HD_1080I_5994);
    pass();
    ASSERT_EQ(check(A, 0).error.bit.sdiSignal, 0);
    const int log1 = logged(), snmp1 = in_snmp();
    errors_change();
    EXPECT_EQ(logged(), log1 + 1) << "an error change with signal";
    EXPECT_EQ(in_snmp(), snmp1 + 1) << "an error change with signal";
}

// Edition 1 checks the timecode of interlaced pictures.
TEST_F(ErrorCheck, TimecodeErrorsOfTheTimecodeEdition)
{
    soSelectNo = 1;
    cfg(0).infoTimeCode = 1;
    feed(0, 0, HD_1080I_5994, 0x1000);  // duplicate
    pass();
    EXPECT_EQ(check(0, 0).timecode.group.error, 0x3) << "missing LTC, duplicate";
    feed(0, 0, 0xAD00, 0x1000);  // 1080p/29.97
    pass();
    EXPECT_EQ(check(0, 0).timecode.group.error, 0) << "not an interlaced picture";
}

}  // namespace
