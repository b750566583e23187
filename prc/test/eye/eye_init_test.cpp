// The eye unit's initialisation sequences and its parameter handlers.

#include <set>

#include "eye_fixture.h"
#include "param_dictionary.h"

namespace {

class EyeInit : public EyeUnits {
protected:
    // The eye registers the writes reached.
    static std::set<uint32_t> registers(const std::vector<Write> &w)
    {
        std::set<uint32_t> r;
        for (const auto &p : eye_writes(w))
            r.insert(p.first);
        return r;
    }
};

TEST_F(EyeInit, QuadLayoutLowersTheStoredPosition)
{
    eye(FIRST);
    last_mem->lstPanel.displayMultiSel = 0;
    last_mem->lstPanel.displayMultiMode = 1;
    eye_of(0).vposValue = 100;
    take_writes();
    act(1348, 0, 100);
    EXPECT_EQ(eye_writes(take_writes()), (Pairs{{268, 942}}));
    act_eye_init_vpos();
    EXPECT_EQ(eye_writes(take_writes()), (Pairs{{268, 942}}));
    eye_of(0).eyeDisplay = 1;
    eye_of(0).jit_vposValue = 100;
    act_eye_init_vpos();
    EXPECT_EQ(eye_writes(take_writes()), (Pairs{{296, 942}}));
}

TEST_F(EyeInit, JitterDisplayRunsOnlyTheJitterPart)
{
    eye_of(0).eyeDisplay = 1;
    manage.eye_jitter_enable = 0;
    take_writes();
    act(1356, 0, 1);
    const auto w = take_writes();
    const auto r = registers(w);
    for (uint32_t eye_part : {258u, 260u, 262u, 264u, 266u, 268u, 272u})
        EXPECT_EQ(r.count(eye_part), 0u) << eye_part;
    EXPECT_EQ(manage.eye_jitter_enable, 1);
    EXPECT_EQ(manage.eye_eye_enable, 0);
    EXPECT_EQ(last(w, 304), 15);
    EXPECT_EQ(last(w, 302), 0xFFFF);
    EXPECT_EQ(last(w, 310) & 1, 1) << "the jitter measurement started";
    EXPECT_EQ(manage.comm->eye_4sec_clear, 1);
    // The eye display runs both parts.
    eye_of(0).eyeDisplay = 0;
    act(1356, 0, 0);
    const auto both = take_writes();
    EXPECT_EQ(registers(both).count(268), 1u);
    EXPECT_EQ(last(both, 274) & 1, 1);
    EXPECT_EQ(manage.eye_eye_enable, 1);
}

TEST_F(EyeInit, PowerOnWithoutAnEyeUnitWritesNoUnit)
{
    plug(EYE, BOARD_ID_EMPTY, BOARD_ID_EMPTY);
    take_writes();
    act_eye_init_pwron();
    EXPECT_TRUE(unit_writes(take_writes()).empty());
    EXPECT_EQ(eyeInitMode, 0);
    EXPECT_EQ(eyeReg40[3], 0x4080);
}

TEST_F(EyeInit, PowerOnAddressesTheEyeUnitBySlot)
{
    show(0, -1);  // no window input: only the slot-addressed steps reach the unit
    take_writes();
    act_eye_init_pwron();
    const auto w = take_writes();
    EXPECT_EQ(last(w, 1032), 512);
    EXPECT_EQ(last(w, 308), 1023);
    EXPECT_EQ(device(w, 64), 0x80) << "the reset pulse ends set";
    EXPECT_EQ(device(w, 4), 0x0C) << "the reference clock initialised, then released";
    EXPECT_EQ(device(w, 5), 0x07);
    EXPECT_EQ(eyeInitMode, 0);
}

TEST_F(EyeInit, DebugRateForcesTheFormatOnBothLinks)
{
    plug(SDI, BOARD_SDI, BOARD_3G_SDI);
    act(1341, 0, 2);
    EXPECT_EQ(flg_dbg, 1);
    for (int link = 0; link < 2; link++) {
        EXPECT_EQ(manage.dmy_fmt_rd[SDI][link], 0x2B20);
        EXPECT_EQ(manage.adj_02a[SDI][link], 1);
        EXPECT_EQ(manage.dmy_payload_1_2[SDI][link], 0) << "unchanged";
    }
    act(1341, 0, 0);
    EXPECT_EQ(manage.dmy_fmt_rd[SDI][1], 0x2B42);
    EXPECT_EQ(manage.dmy_payload_1_2[SDI][1], 0x8A4B);
    EXPECT_EQ(manage.adj_02a[SDI][0], 1) << "3G-SDI unit";
    plug(SDI, BOARD_SDI, BOARD_SDI);
    act(1341, 0, 1);
    EXPECT_EQ(manage.adj_02a[SDI][0], 0) << "an SDI unit has no 3G rate";
    act(1341, 0, 9);
    EXPECT_EQ(manage.dmy_fmt_rd[SDI][0], 0xDB10);
}

TEST_F(EyeInit, JitterGainOnlyForAWindowInEyeMode)
{
    win(0).pstDisplay.mode = 0;
    take_writes();
    act(1309, 0, 1);
    EXPECT_TRUE(take_writes().empty());
    win(0).pstDisplay.mode = 5;
    act(1309, 0, 0);
    EXPECT_EQ(last(take_writes(), 292), 1024);
}

TEST_F(EyeInit, BindingASlotWithoutAnEyeUnitDoesNothing)
{
    take_writes();
    act(556, SDI, 0);
    EXPECT_TRUE(take_writes().empty());
    act(556, EYE, 0);
    EXPECT_FALSE(eye_writes(take_writes()).empty()) << "the eye unit's slot: the current window's sequence";
}

TEST_F(EyeInit, OnlyTheRowsWithAnEffectWrite)
{
    // Window 0 shows the SDI unit in eye mode; slot ids take slot 0.
    const std::set<int> effect = {556,  1284, 1286, 1289, 1290, 1292, 1293, 1309, 1311, 1312, 1326, 1341, 1342,
                                  1343, 1348, 1353, 1354, 1355, 1356, 1358, 1359, 1362, 1363, 1364, 1365, 1366,
                                  1367, 1368, 1369, 1370, 1371};
    const std::set<int> silent_effect = {556, 1286};  // slot 0 holds no eye unit; the contrast writes nothing
    for (int id = 556; id <= 1375; id++) {
        if (id > 614 && id < 1284)
            continue;
        const bool slot_id = id <= 614;
        take_writes();
        flg_dbg = 0;
        GUI_MSG_UNI u{};
        if (id == 1290)
            u.flt_par = 1.5f;
        else
            u.sht_par = 1;
        interpret_act((uint16_t)id, slot_id ? SDI : 0, &u);
        const bool wrote = !take_writes().empty();
        const bool expected = effect.count(id) && !silent_effect.count(id);
        EXPECT_EQ(wrote, expected) << "id " << id;
    }
}

}  // namespace
