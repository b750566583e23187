// Cable-length calibration against the unit's calibration registers (plain
// registers of the fake units): the EEPROM load and its write history, the
// sample tables, the cable-length code of a live indicator, the EEPROM word
// of each calibration step and the commit of a new calibration.

#include <chrono>
#include <cstring>

#include "c_core_act1_sdi_cal.h"
#include "calib_data.h"
#include "fake_units.h"
#include "test_wait.h"

namespace {

const int16_t HD_POINTS[8] = {900, 800, 700, 600, 500, 400, 300, 200};
const int16_t SD_POINTS[6] = {950, 800, 650, 500, 350, 200};
// Status: read and write done, write history 3, all four tables present.
const uint16_t ALL_PRESENT = 0x01 | 0x02 | 0x0C | 0xF0;

class Cal : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        memset(&dbg, 0, sizeof(dbg));
        manage.shmaddr_cal = reinterpret_cast<uint8_t *>(&dbg);
        plug_sdi(0);
        for (int link = 0; link < 2; link++) {
            const int base = link ? 17 : 1;
            word(base, 400 + link);
            for (int i = 0; i < 8; i++)
                word(base + 1 + i, HD_POINTS[i]);
            word(base + 9, 410 + link);
            for (int i = 0; i < 6; i++)
                word(base + 10 + i, SD_POINTS[i]);
        }
        for (int n = 33; n <= 36; n++)
            word(n, (int16_t)(300 + n));
    }
    void TearDown() override
    {
        manage.shmaddr_cal = nullptr;
        pDebugD = nullptr;
        FakeUnits::TearDown();
    }
    void word(int n, int16_t v) { set(reg(0, 0x7200 + 2 * n), (uint16_t)v); }
    void status(uint16_t v) { set(reg(0, 0x7002), v); }
    std::string load()
    {
        return printed([] {
            CalibrationInit(0, 0);
            CalibrationInit(0, 1);
            CalibrationLoad(0);
        });
    }
    std::vector<uint16_t> ctrl_writes() { return values(take_writes(), reg(0, 0x7000)); }
    T_DEBUG dbg;
};

TEST_F(Cal, LoadTakesTheEepromCalibrationAndBuildsTheSampleTables)
{
    status(ALL_PRESENT);
    EXPECT_EQ(load(), "EEP_RD_OK\nMESSAGE:CAL_WR_HISTORY_ENABLE\n");
    EXPECT_EQ(dbg.tSdiCalibHd[0][0].cal, 0);
    EXPECT_EQ(dbg.tSdiCalibHd[0][0].refTemp, 400);
    EXPECT_EQ(dbg.tSdiCalibHd_temp[0][1].refTemp, 401);
    EXPECT_EQ(dbg.tSdiCalibSd[0][1].refTemp, 411);
    EXPECT_EQ(0, memcmp(dbg.calibDataHd[0][1], HD_POINTS, sizeof(HD_POINTS)));
    EXPECT_EQ(0, memcmp(dbg.calibDataSd_temp[0][0], SD_POINTS, sizeof(SD_POINTS)));
    EXPECT_EQ(dbg.sdiEyeGain[0][0][0], 333);
    EXPECT_EQ(dbg.sdiEyeGain[0][1][0], 334);
    EXPECT_EQ(dbg.sdiEyeGain[0][0][1], 335);
    EXPECT_EQ(dbg.sdiEyeGain[0][1][1], 336);
    // HD: 900 + 100/6, then every 2/6 of the first step, every 2/8 of the
    // others; SD: every 1/20 of a step, two beyond each end; both end with 0.
    const int16_t hd[28] = {917, 883, 850, 817, 788, 763, 738, 713, 688, 663, 638, 613, 588, 563,
                            538, 513, 488, 463, 438, 413, 388, 363, 338, 313, 288, 263, 238, 0};
    EXPECT_EQ(0, memcmp(dbg.calSampleHd[0][0], hd, sizeof(hd)));
    const int16_t *sd = dbg.calSampleSd[0][0];
    EXPECT_EQ(sd[0], 965);
    EXPECT_EQ(sd[1], 958);
    EXPECT_EQ(sd[2], 943);
    EXPECT_EQ(sd[11], 808);
    EXPECT_EQ(sd[51], 208);
    EXPECT_EQ(sd[52], 193);
    EXPECT_EQ(sd[53], 185);
    EXPECT_EQ(sd[54], 0);
}

TEST_F(Cal, CableLengthCodeOfTheCorrectedIndicator)
{
    status(ALL_PRESENT);
    load();
    struct Case {
        short link, hdSd, type;
        uint16_t temp, live;
        short cliTemp, code;
    } cases[] = {
        {0, 0, 0, 400, 917, 917, 0},     // equal temperatures: the live indicator; not below sample 0
        {0, 0, 0, 400, 2000, 1023, 0},   // limited to 1023
        {0, 0, 0, 400, 0, 0, 27},        // the final 0 entry
        {0, 1, 0, 410, 0, 0, 61},        // SD index 54
        {0, 1, 2, 410, 0, 0, 61},
        {0, 0, 2, 400, 820, 820, 4},     // index 3 of the 7CHD table
        {0, 0, 0, 410, 820, 821, 3},     // 10 degrees x 0.0955 rounds to 1
        {1, 1, 0, 420, 500, 501, 40},    // link B against its 411: 9 x 0.1111 rounds to 1
        {0, 0, 3, 400, 820, 820, 0},     // unknown cable type
    };
    for (const Case &c : cases) {
        T_SDI_CONFIG &sc = cfg(0);
        sc.errCableHdType = sc.errCableSdType = c.type;
        dbg.tAdData[0].temp = c.temp;
        (c.hdSd ? dbg.tAdData[0].adSdCli : dbg.tAdData[0].adHdCli)[c.link] = c.live;
        EXPECT_EQ(LineIfDataGet(0, c.link, c.hdSd), c.code) << c.link << c.hdSd << " " << c.live;
        const T_SDI_CALIB &rec = c.hdSd ? dbg.tSdiCalibSd[0][c.link] : dbg.tSdiCalibHd[0][c.link];
        EXPECT_EQ(rec.cliTemp, c.cliTemp) << c.link << c.hdSd << " " << c.live;
    }
}

TEST_F(Cal, WriteHistoryOtherThan3LeavesTheSlotUncalibrated)
{
    struct Case {
        uint16_t history;
        const char *line;
        uint8_t cal;
    } cases[] = {
        {1, "", 0},  // unknown: the loaded tables stay in use
        {0, "MESSAGE:CAL_WR_HISTORY_ERROR\n", 1},
        {2, "MESSAGE:CAL_WR_HISTORY_DISABLE\n", 1},
    };
    status(ALL_PRESENT);
    load();
    for (const Case &c : cases) {
        status((uint16_t)(0x01 | 0xF0 | c.history << 2));
        EXPECT_EQ(load(), std::string("EEP_RD_OK\n") + c.line);
        for (int link = 0; link < 2; link++) {
            EXPECT_EQ(dbg.tSdiCalibHd[0][link].cal, c.cal) << c.history;
            EXPECT_EQ(dbg.tSdiCalibSd_temp[0][link].cal, c.cal) << c.history;
        }
        EXPECT_EQ(LineIfDataGet(0, 0, 0), c.cal ? 0 : 27) << c.history;
    }
    // A table not present: its records only.
    status(0x01 | 0x0C | 0x10);
    load();
    EXPECT_EQ(dbg.tSdiCalibHd[0][0].cal, 0);
    EXPECT_EQ(dbg.tSdiCalibSd[0][0].cal, 1);
    EXPECT_EQ(dbg.tSdiCalibHd_temp[0][1].cal, 1);
}

TEST_F(Cal, A3gUnitHasNoCalibration)
{
    plug_3g(0);
    status(ALL_PRESENT);
    take_writes();
    EXPECT_EQ(load(), "");
    EXPECT_EQ(ctrl_writes(), (std::vector<uint16_t>{0, 0})) << "only the two resets' calibration mode 0";
    dbg.tSdiCalibHd[0][0].cal = 0;
    EXPECT_EQ(LineIfDataGet(0, 0, 0), 0);
    printed([] {
        CalWriteDataParam(0, 0, 0, 0);
        CalWriteDataDone(0);
    });
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(Cal, EachCalibrationStepSelectsItsEepromWord)
{
    status(ALL_PRESENT);
    load();
    struct Case {
        short link, scanning, setPos, word;
    } cases[] = {
        {0, 0, 255, 1}, {0, 0, 0, 2},   {0, 1, 7, 9},   {0, 4, 255, 10}, {0, 4, 0, 11},  {0, 5, 5, 16},
        {1, 0, 255, 17}, {1, 3, 0, 18}, {1, 0, 7, 25},  {1, 5, 255, 26}, {1, 4, 5, 32},  {0, 0, 15, 33},
        {0, 4, 15, 34}, {1, 0, 15, 35}, {1, 5, 15, 36}, {0, 0, 8, 0},    {0, 4, 6, 0},   {2, 0, 0, 0},
    };
    dbg.sdiEyeGain[0][0][0] = 111;
    dbg.sdiEyeGain[0][1][0] = 222;
    dbg.sdiEyeGain[0][0][1] = 333;
    dbg.sdiEyeGain[0][1][1] = 444;
    for (const Case &c : cases) {
        take_writes();
        CalWriteDataParam(0, c.link, c.scanning, c.setPos);
        const std::vector<Write> w = take_writes();
        const std::vector<uint16_t> ctrl = values(w, reg(0, 0x7000));
        ASSERT_EQ(ctrl.size(), 4u) << c.word;
        EXPECT_EQ(ctrl[0] >> 8 & 0x3F, c.word) << c.setPos;
        // The data-write strobe: clear, set, clear, the word kept selected.
        EXPECT_EQ(ctrl[1] & 0x08, 0);
        EXPECT_EQ(ctrl[2], ctrl[1] | 0x08);
        EXPECT_EQ(ctrl[3], ctrl[1]);
        const std::vector<uint16_t> data = values(w, reg(0, 0x700E));
        if (c.setPos == 15 && c.link < 2)
            EXPECT_EQ(data, (std::vector<uint16_t>{(uint16_t)dbg.sdiEyeGain[0][c.scanning >= 4][c.link]}));
        else
            EXPECT_TRUE(data.empty()) << c.word;
    }
}

class CalCommit : public Cal {
protected:
    // The points being calibrated: falling, or all 0x7FFF (no sample).
    void trial(int link, bool falling)
    {
        for (int i = 0; i < 8; i++)
            dbg.calibDataHd_temp[0][link][i] = falling ? HD_POINTS[i] : 0x7FFF;
        for (int i = 0; i < 6; i++)
            dbg.calibDataSd_temp[0][link][i] = falling ? SD_POINTS[i] : 0x7FFF;
    }
};

TEST_F(CalCommit, FallingPointsAreWrittenAndReloaded)
{
    status(ALL_PRESENT);
    load();
    trial(0, true);
    trial(1, false);
    dbg.calibDataSd_temp[0][1][0] = 1;  // link B SD rises
    take_writes();
    const std::string out = printed([] { CalWriteDataDone(0); });
    EXPECT_EQ(out, "EEP_WR_OK\nEEP_RD_OK\nMESSAGE:CAL_WR_HISTORY_ENABLE\n");
    const std::vector<uint16_t> ctrl = ctrl_writes();
    ASSERT_GE(ctrl.size(), 9u);
    EXPECT_EQ(ctrl[0] & 0x01, 1) << "calibration mode";
    // Done bits of A HD and A SD set, B HD and B SD clear; then the write strobe.
    const uint16_t done = ctrl[4];
    EXPECT_EQ(done & 0xF0, 0x30);
    EXPECT_EQ(ctrl[6], done | 0x04);
    EXPECT_EQ(ctrl[8] & 0x01, 0) << "calibration mode left";
    EXPECT_EQ(dbg.calibDataSd[0][1][0], 950) << "reloaded from the EEPROM";
}

TEST_F(CalCommit, FourOutOfOrderTablesWriteNothing)
{
    status(ALL_PRESENT);
    load();
    trial(0, false);
    trial(1, false);
    take_writes();
    EXPECT_EQ(printed([] { CalWriteDataDone(0); }), "EEPROM:ALL_ERROR_DATA\nEEPROM:BREAK END\n");
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(dbg.calibDataHd[0][0][0], 0x7FFF) << "the new points stay";
}

TEST_F(CalCommit, ASilentEepromFailsWithinTheBound)
{
    status(0x0C | 0xF0);  // no done bit ever
    const auto start = std::chrono::steady_clock::now();
    const std::string read = load();
    EXPECT_EQ(read.substr(0, 18), "ERROR:EEP_RD_DONE\n") << read;
    trial(0, true);
    const std::string write = printed([] { CalWriteDataDone(0); });
    EXPECT_EQ(write, "ERROR:EEP_WR_DONE\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, test_wait::scaled(std::chrono::seconds(20)));
    EXPECT_EQ(ctrl_writes().back() & 0x01, 1) << "the unit stays in calibration mode";
}

} // namespace
