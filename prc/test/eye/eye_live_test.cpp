// The eye unit on the bridge simulator, run by this test process as c_core
// itself after a real start-up: the presets an erased EEPROM gives at
// start-up, and the auto-measurement of refresh requests (1176) with the
// simulator's busy bits that clear some reads after being set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "c_core_act.h"
#include "c_core_act1_sdi_cal.h"
#include "c_core_act3_eye.h"
#include "calib_data.h"
#include "live_core.h"
#include "record_log.h"

namespace {

// Comes to 0x8C0000, so result register 384 sits at bus address 0x8C0180. The scenarios below must
// keep the eye unit in slot 1 for this base to hold.
const uint32_t EYE_BUS = 0x800000 + 0x80000 + 0x40000;  // slot 1's window on the bus

class EyeLive : public LiveCore {
protected:
    // Results 384-414 of the eye unit, as scenario lines.
    static std::string results()
    {
        // Several values carry bits above those the collection keeps, so the masking shows: 0x0412
        // must arrive as 0x012 and 0x0C21 as 0x021. The sigmas take two registers, low half first:
        // 0x8000 in 408 and 1 in 410 give 0x18000.
        const struct {
            uint32_t reg, value;
        } r[] = {{384, 0x0412}, {386, 0x0155}, {388, 0x0C21}, {390, 0x0022}, {392, 0x0101}, {394, 0x0202},
                 {396, 0x0180}, {398, 0xFFFF}, {400, 0x0000}, {402, 0x0111}, {404, 0x0222}, {406, 0x0190},
                 {408, 0x8000}, {410, 0x0001}, {412, 0x0300}, {414, 0x0010}};
        std::string s;
        for (const auto &x : r)
            s += "reg " + std::to_string(EYE_BUS + x.reg) + " 2 " + std::to_string(x.value) + "\n";
        return s;
    }
    T_AUTO_MEAS &meas() { return *reinterpret_cast<T_AUTO_MEAS *>(manage.shmaddr_w01); }
    // Calls the handler directly in this process, so its results can be checked as soon as it
    // returns.
    void refresh(short window)
    {
        GUI_MSG_UNI u{};
        interpret_act(1176, window, &u);
    }
    // Window 0 shows slot 0 in eye mode.
    void show_eye()
    {
        PRESET_DATA_ST &w = last_mem->lstPresetData[0];
        w.pstDisplay.inputNo = 0;
        w.pstDisplay.mode = 5;
        w.pstWfm.inputCh = 0;
        // With filter 4 the filtered minimum and maximum are copies of the raw ones, which is why
        // registers 402 and 404 must stay unread.
        w.pstEye.jitSwpFilter = 4;
        // The count has to start at 0 for the tenth refresh to be the collecting one.
        auto_meas_ct = 0;
        // Clears from the start of the struct, which covers both sections only while eye and jit
        // are its first members. The zeros let a test tell "not collected" from a result.
        memset(&meas(), 0, sizeof(T_AUTO_MEAS::eye) + sizeof(T_AUTO_MEAS::jit));
    }
    // Reads of an eye register among accesses.
    static long reads_of(const std::vector<RecordAccess> &log, uint32_t reg)
    {
        return std::count(log.begin(), log.end(), RecordAccess{false, EYE_BUS + reg, 0});
    }
};

class EyeSecondGeneration : public EyeLive {
protected:
    std::string scenario() const override { return "slot 0 sdi\nslot 1 eye-9\n" + results(); }
};

class Eye3g : public EyeLive {
protected:
    std::string scenario() const override { return "slot 0 3g-sdi\nslot 1 3g-eye\n" + results(); }
};

TEST_F(EyeSecondGeneration, EveryTenthRefreshCollectsTheResults)
{
    show_eye();
    // The log already holds the accesses of the start-up; only those from this index on belong to
    // the refreshes.
    const size_t start = record_accesses().size();
    for (int n = 1; n <= 9; n++) {
        refresh(0);
        EXPECT_EQ(meas().eye.EyeLowData, 0) << "call " << n << " only polls";
    }
    const auto polls = record_accesses();
    const std::vector<RecordAccess> nine(polls.begin() + (long)start, polls.end());
    // Polling must leave the unit alone: not one write may fall in its 0x40000-byte window during
    // the nine calls.
    EXPECT_EQ(std::count_if(nine.begin(), nine.end(),
                            [](const RecordAccess &a) { return a.write && a.bus >= EYE_BUS && a.bus < EYE_BUS + 0x40000; }),
              0);
    // A lower bound, because a busy bit that clears only some reads later can make one call read
    // the register repeatedly.
    EXPECT_GE(reads_of(nine, 274), 9) << "both sections polled on every call";
    EXPECT_GE(reads_of(nine, 310), 9);
    const size_t before = polls.size();
    refresh(0);
    refresh(0);  // a call behind the collecting one: every access of that one is in the log
    const auto all = record_accesses();
    const std::vector<RecordAccess> log(all.begin() + (long)before, all.end());
    EXPECT_EQ(meas().eye.EyeLowData, 0x012);
    EXPECT_EQ(meas().eye.EyeHighData, 0x155);
    EXPECT_EQ(meas().eye.RiseSlope, 0x021);
    EXPECT_EQ(meas().jit.JitterMax, 0x202);
    EXPECT_EQ(meas().jit.JitterSigma, 65535) << "the low half taken unsigned";
    EXPECT_EQ(meas().jit.FilterJitterMin, meas().jit.JitterMin) << "timing filter";
    EXPECT_EQ(meas().jit.FilterJitterMax, meas().jit.JitterMax);
    EXPECT_EQ(meas().jit.FilterJitterAve, 0x190);
    EXPECT_EQ(meas().jit.FilterJitterSigma, 0x18000);
    EXPECT_EQ(reads_of(log, 402), 0);
    EXPECT_EQ(reads_of(log, 404), 0);
    // Registers 412 and 414 are preset to nonzero values, so zero here means they were not taken
    // over.
    EXPECT_EQ(meas().eye.OverShoot, 0) << "no 3G eye unit";
    EXPECT_EQ(meas().eye.UnderShoot, 0);
    // The tenth call put the count back to 0 and the eleventh raised it to 1.
    EXPECT_EQ(auto_meas_ct, 1);
}

TEST_F(EyeSecondGeneration, ADataSectionThatStaysBusyIsSkipped)
{
    // Holds only the eye section's busy bit; the jitter section, polled through 310, still
    // finishes, so its results must arrive.
    ASSERT_EQ(process_support::sim_control("eye 1 hold 274"), "ok");
    show_eye();
    for (int n = 1; n <= 10; n++)
        refresh(0);
    EXPECT_EQ(meas().eye.EyeLowData, 0) << "eye data never ready";
    EXPECT_EQ(meas().jit.JitterMin, 0x101);
}

TEST_F(Eye3g, ErasedEepromGivesDefaultFactorsAndThe3gResults)
{
    ASSERT_NE(pDebugD, nullptr);
    EXPECT_EQ(pDebugD->calJitAxB_3Gx12_A, 100);
    EXPECT_EQ(pDebugD->calJitAxB_SDx8__A, 100);
    EXPECT_EQ(pDebugD->calJitAxB_HDx8__B, 0);
    // The gains and positions get no default: an erased word, 0xFFFF, reads as -1 in a signed
    // 16-bit field.
    EXPECT_EQ(pDebugD->eye3g3gAGain, -1);
    EXPECT_EQ(pDebugD->eye3gHdVposi, -1);
    show_eye();
    for (int n = 1; n <= 10; n++)
        refresh(0);
    EXPECT_EQ(meas().eye.OverShoot, 0x300);
    EXPECT_EQ(meas().eye.UnderShoot, 0x010);
}

TEST_F(Eye3g, GainsWrittenToTheEepromAreReadBack)
{
    ASSERT_NE(pDebugD, nullptr);
    pDebugD->eye3gHdAGain = 321;
    pDebugD->eye3g3gVposi = -12;
    EyePresetWrite(0);
    // Wiped so that the values checked below can only come from the EEPROM; the -12 also shows
    // that the sign survives the round trip.
    pDebugD->eye3gHdAGain = 0;
    pDebugD->eye3g3gVposi = 0;
    EyePresetRead(0);
    EXPECT_EQ(pDebugD->eye3gHdAGain, 321);
    EXPECT_EQ(pDebugD->eye3g3gVposi, -12);
}

}  // namespace
