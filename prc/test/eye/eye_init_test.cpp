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

// The start-up of the eye window with each of its displays: the eye runs the
// jitter and the eye part, the jitter only the jitter part, the FFT both
// parts, but the eye gain goes to the jitter coefficient (292) and neither
// the 2-UI mode of the second device nor an enable flag is set.
TEST_F(EyeInit, PowerOnWithEachEyeDisplay)
{
    const std::set<uint32_t> eye_part = {258, 260, 262, 266, 268, 270, 272, 274};
    const std::set<uint32_t> jitter_part = {288, 290, 292, 294, 296, 298, 300, 302, 304, 310};
    const struct {
        int16_t display;
        bool eye_part;
        int reg264, reg292;
        int device1;  // register 1 of the second device: bit 0 eye, bit 2 2-UI mode
        int eye_enable, jitter_enable;
    } cases[] = {
        {0, true, 2048, 1024, 0x05, 1, 0},
        {1, false, -1, 1024, 0x00, 0, 1},
        {2, true, -1, 2048, 0x01, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "eye display " << c.display);
        T_EYE &e = eye_of(0);
        e.eyeGainVar = 0;
        e.jitSwpGainGain = 0;
        e.eyeDisplay = 0;
        e.eyeSweepMode = 1;  // clears the 2-UI bit
        act_eye_init_sub(0);
        e.eyeSweepMode = 0;
        e.eyeDisplay = c.display;
        manage.eye_eye_enable = manage.eye_jitter_enable = 0;
        manage.comm->eye_4sec_flag = 1;
        manage.comm->eye_4sec_clear = 0;
        take_writes();
        act_eye_init_pwron();
        const auto w = take_writes();
        const auto r = registers(w);
        for (uint32_t reg : eye_part)
            EXPECT_EQ(r.count(reg), c.eye_part ? 1u : 0u) << reg;
        for (uint32_t reg : jitter_part)
            EXPECT_EQ(r.count(reg), 1u) << reg;
        EXPECT_EQ(last(w, 264), c.reg264);
        EXPECT_EQ(last(w, 292), c.reg292);
        EXPECT_EQ(device(w, 1) & 0x05, c.device1);
        EXPECT_EQ(last(w, 310) & 1, 1) << "the jitter measurement started";
        if (c.eye_part) {
            EXPECT_EQ(last(w, 274) & 1, 1) << "the eye measurement started";
        }
        EXPECT_EQ(manage.eye_eye_enable, c.eye_enable);
        EXPECT_EQ(manage.eye_jitter_enable, c.jitter_enable);
        EXPECT_EQ(manage.comm->eye_4sec_flag, 0);
        EXPECT_EQ(manage.comm->eye_4sec_clear, 1);
        EXPECT_EQ(eyeInitMode, 0);
    }
}

// The start-up takes the first window in eye mode, else window 0.
TEST_F(EyeInit, PowerOnStartsTheFirstEyeWindow)
{
    win(0).pstDisplay.mode = 0;
    show(2, SDI);
    win(2).pstDisplay.mode = 5;
    show(3, SDI);
    win(3).pstDisplay.mode = 5;
    eye_of(2).eyeDisplay = 1;
    eye_of(3).eyeDisplay = 0;
    manage.eye_eye_enable = manage.eye_jitter_enable = 0;
    act_eye_init_pwron();
    EXPECT_EQ(manage.eye_jitter_enable, 1) << "window 2's jitter display";
    EXPECT_EQ(manage.eye_eye_enable, 0);
    win(2).pstDisplay.mode = win(3).pstDisplay.mode = 0;
    take_writes();
    act_eye_init_pwron();
    EXPECT_EQ(manage.eye_eye_enable, 0) << "window 0 is not in eye mode";
    EXPECT_EQ(values(take_writes(), eye_reg(310)).size(), 1u) << "window 0's sequence";
}

// The reset runs the sequence of every window in eye mode, whatever it shows.
TEST_F(EyeInit, ResetStartsEveryEyeWindowWithItsDisplay)
{
    show(2, SDI);
    win(2).pstDisplay.mode = 5;
    eye_of(0).eyeDisplay = 2;
    eye_of(2).eyeDisplay = 1;
    manage.eye_eye_enable = manage.eye_jitter_enable = 0;
    take_writes();
    act_eye_init();
    const auto w = take_writes();
    EXPECT_EQ(values(w, eye_reg(310)).size(), 2u) << "two jitter starts";
    EXPECT_EQ(values(w, eye_reg(268)).size(), 1u) << "one eye part: the FFT window's";
    EXPECT_EQ(manage.eye_eye_enable, 0);
    EXPECT_EQ(manage.eye_jitter_enable, 1);
}

// Every tenth call collects; the filtered minimum and maximum of the 10 Hz
// and timing filters are the raw ones, the others' are read from the unit.
TEST_F(EyeInit, CollectionTakesTheFilteredMinimumAndMaximumByFilter)
{
    const struct {
        uint32_t reg;
        uint16_t value;
    } results[] = {{392, 0xF123}, {394, 0x0345}, {396, 0x0111}, {398, 0xFFFF}, {400, 0},
                   {402, 0x0206}, {404, 0xFC07}, {406, 0x0222}, {408, 0x8000}, {410, 1}};
    for (const auto &x : results)
        set(eye_reg(x.reg), x.value);
    for (int16_t filter = 0; filter <= 5; filter++) {
        SCOPED_TRACE(testing::Message() << "filter " << filter);
        eye_of(0).jitSwpFilter = filter;
        memset(&meas(), 0, sizeof(T_AUTO_MEAS));
        auto_meas_ct = 8;
        c_core_act_auto_meas(0);
        EXPECT_EQ(meas().jit.JitterMin, 0) << "the ninth call only polls";
        EXPECT_EQ(auto_meas_ct, 9);
        c_core_act_auto_meas(0);
        EXPECT_EQ(auto_meas_ct, 0);
        const bool raw = filter == 3 || filter == 4;
        EXPECT_EQ(meas().jit.JitterMin, 0x123);
        EXPECT_EQ(meas().jit.JitterMax, 0x345);
        EXPECT_EQ(meas().jit.JitterAve, 0x111);
        EXPECT_EQ(meas().jit.JitterSigma, 65535);
        EXPECT_EQ(meas().jit.FilterJitterMin, raw ? 0x123 : 0x206);
        EXPECT_EQ(meas().jit.FilterJitterMax, raw ? 0x345 : 0x007);
        EXPECT_EQ(meas().jit.FilterJitterAve, 0x222);
        EXPECT_EQ(meas().jit.FilterJitterSigma, 0x18000);
    }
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

// Every row of the debug-rate table on both kinds of SDI unit: the forced
// format of both links, `adj_02a` (0 on an SDI unit for the 3G rates), and
// the payload words, written only by the 3G rates.
TEST_F(EyeInit, DebugRateTableRowByRow)
{
    const struct {
        short v;
        uint16_t fmt;
        int16_t adjSdi, adj3g;
        bool payload;
        uint16_t payload12, payload34;
    } rows[] = {
        {0, 0x2B42, 0, 1, true, 0x8A4B, 1}, {1, 0xAB42, 0, 1, true, 0x8A4A, 1},
        {2, 0x2B20, 1, 1, false, 0, 0},     {3, 0xAB20, 1, 1, false, 0, 0},
        {4, 0xDB10, 1, 1, false, 0, 0},     {-1, 0xDB10, 1, 1, false, 0, 0},
    };
    for (const auto &r : rows)
        for (int real : {BOARD_SDI, BOARD_3G_SDI}) {
            plug(SDI, BOARD_SDI, real);
            for (int link = 0; link < 2; link++) {
                manage.adj_02a[SDI][link] = 7;
                manage.dmy_payload_1_2[SDI][link] = 0x1234;
                manage.dmy_payload_3_4[SDI][link] = 0x5678;
            }
            act(1341, 0, r.v);
            for (int link = 0; link < 2; link++) {
                SCOPED_TRACE("rate " + std::to_string(r.v) + (real == BOARD_SDI ? ", SDI" : ", 3G-SDI") +
                             ", link " + std::to_string(link));
                EXPECT_EQ(manage.dmy_fmt_rd[SDI][link], r.fmt);
                EXPECT_EQ(manage.adj_02a[SDI][link], real == BOARD_SDI ? r.adjSdi : r.adj3g);
                EXPECT_EQ(manage.dmy_payload_1_2[SDI][link], r.payload ? r.payload12 : 0x1234);
                EXPECT_EQ(manage.dmy_payload_3_4[SDI][link], r.payload ? r.payload34 : 0x5678);
            }
        }
}

// A window set to EYE initialises the eye unit only when the measurement it
// shows is not yet initialised (eye mode 0: the eye flag, 1: the jitter
// flag); DEBUG always does, other modes never. The initialisation shows in
// its restart of the 4-second average (`eye_4sec_clear` 1).
TEST_F(EyeInit, ModeChangeInitialisesTheEyeOnlyWhenItsMeasurementIsNot)
{
    const struct {
        int16_t mode, eyeMode;
        int eyeEnable, jitterEnable;
        bool init;
    } cases[] = {
        {5, 0, 0, 0, true},  {5, 0, 1, 0, false}, {5, 0, 0, 1, true},  {5, 1, 1, 0, true},
        {5, 1, 0, 1, false}, {5, 1, 1, 1, false}, {5, 2, 0, 0, false}, {6, 0, 1, 1, true},
        {6, 1, 1, 1, true},  {0, 0, 0, 0, false}, {4, 1, 0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", eye mode " << c.eyeMode << ", flags "
                                        << c.eyeEnable << c.jitterEnable);
        win(0).pstDisplay.mode = c.mode;
        eye_of(0).eyeMode = c.eyeMode;
        manage.eye_eye_enable = c.eyeEnable;
        manage.eye_jitter_enable = c.jitterEnable;
        manage.comm->eye_4sec_clear = 0;
        act(666, 0);
        EXPECT_EQ(manage.comm->eye_4sec_clear, c.init ? 1 : 0);
    }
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
