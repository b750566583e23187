// The composite parameter handlers: which unit a slot setting reaches, the
// vector phase, the calibration commands, and the ids that only store.

#include "c_core_act.h"
#include "composite_fixture.h"

namespace {

// Runs composite parameter handlers by id through ACTION_TBL and checks which unit's registers
// they write, or that they write none. SetUp puts a composite unit in all four input slots and
// lets window w show slot w, so an index names both until a test calls show again. The handlers
// read the shared settings, calibration data and window layout, so these must be set before act is
// called.
class CompositeHandlers : public CompositeUnits {
protected:
    void SetUp() override
    {
        CompositeUnits::SetUp();
        // The buffer must have its full size before its address is handed to manage; resizing it
        // later could leave that pointer dangling.
        staging.assign(SHMSIZE_ALTERA_CONF, 0);
        manage.shmaddr_altera_conf = staging.data();
        for (int s = 0; s < 4; s++)
            composite(s);
        for (int w = 0; w < 4; w++)
            show(w, (int16_t)w);
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPanel.displayMultiSel = 1;
        manage.act_sweep_enable = 1;
    }
    // Runs the handler of `id` with (index, value) as the parameter
    // controller does after storing the value.
    void act(uint16_t id, short index, int16_t value = 0)
    {
        for (int i = 0; i < ACTION_TBL_COUNT; i++)
            if (ACTION_TBL[i].action == id) {
                GUI_MSG_UNI u{};
                u.sht_par = value;
                ACTION_TBL[i].func(index, &u);
                return;
            }
        // An id without a table entry fails the test, so the checks for "no writes" cannot pass
        // merely because nothing ran.
        ADD_FAILURE() << "no handler for " << id;
    }
    // Collects the last write to each of the eight registers 52 to 66. A register not written
    // gives -1, which no 16-bit word can equal.
    std::vector<int> rotation(const std::vector<Write> &w, int s)
    {
        std::vector<int> v;
        for (uint32_t r = 52; r <= 66; r += 2)
            v.push_back(last(w, s, r));
        return v;
    }
    std::vector<uint8_t> staging;
};

TEST_F(CompositeHandlers, InputSelectReachesTheSlotsOwnUnit)
{
    // Breaking the one-to-one layout shows that index 2 is taken as the slot, not as the window,
    // which now shows slot 0.
    show(2, 0);  // no window shows slot 2
    show(0, 1);
    take_writes();
    act(616, 2, 1);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, reg(2, 16)).front(), 0x22);
    for (int s : {0, 1, 3})
        EXPECT_TRUE(values(w, reg(s, 16)).empty()) << "slot " << s;
    EXPECT_EQ(csInitMode, 0);
    EXPECT_EQ(manage.display_change, 1);
    EXPECT_EQ(manage.persist_reflesh, 1);
}

TEST_F(CompositeHandlers, StandardSelectProgramsTheSlotsUnit)
{
    act(615, 1, 2);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(values(w, reg(1, 130)), (std::vector<uint16_t>{0, 2064}));
    EXPECT_EQ(values(w, reg(1, 22)).front(), 0) << "detection off";
    EXPECT_TRUE(values(w, reg(0, 130)).empty());
    EXPECT_EQ(csInitMode, 0);
}

// Phases wrap at 3600: 3700 + 200 = 3900 becomes 300, and -3700 + 400 = -3300 also becomes 300,
// hence the same words.
TEST_F(CompositeHandlers, VectorPhaseAddsTheCalibrationPhase)
{
    const struct {
        int16_t value, ntsc_phase;
        std::vector<int> words;
    } cases[] = {
        {3700, 200, {0x1980, 0x0B42, 0x1980, 0x0B42, 0x1980, 0x0B42, 0x1980, 0x0B42}},  // 100 + 200
        {-100, 0, {577, 3277, 577, 3277, 577, 3277, 577, 3277}},                          // 3500
        {-3700, 400, {0x1980, 0x0B42, 0x1980, 0x0B42, 0x1980, 0x0B42, 0x1980, 0x0B42}},  // -100 + 400
    };
    set(reg(3, 22), 1);
    for (const auto &c : cases) {
        sch()->analogInit[3].analogNtscPhase = c.ntsc_phase;
        take_writes();
        act(1478, 3, c.value);
        EXPECT_EQ(rotation(take_writes(), 3), c.words) << c.value;
    }
    sch()->analogInit[3].analogNtscPhase = 300;
    act(1482, 3);
    EXPECT_EQ(rotation(take_writes(), 3), cases[0].words) << "the phase key: the calibration phase alone";
}

TEST_F(CompositeHandlers, CalibrationCommandsAndScHRestart)
{
    sch()->analogInit[1] = {2000, 0, 100, 0};
    act(1441, 1);
    // Tenths become whole units in the half-turn range: 2000 / 10 = 200, less 360 is -160, while
    // 100 / 10 = 10 stays.
    EXPECT_EQ(sch()->debug.analogNtscPhase, -160);
    EXPECT_EQ(sch()->debug.analogPalPhase, 10);
    sch()->debug.analogNtscSch = 0x1F4;
    take_writes();
    act(1443, 1);
    // Only the low byte reaches register 122: 0x1F4 is written as 0xF4.
    EXPECT_EQ(values(take_writes(), reg(1, 122)), std::vector<uint16_t>{0xF4});
    sch()->Data[1].SchValue = 3;
    act(1480, 1);
    EXPECT_EQ(sch()->Data[1].SchValue, -1180.0);
}

TEST_F(CompositeHandlers, ExternalReferenceSwitchesTheWindowsUnit)
{
    set(reg(2, 20), 0x0500);
    act(1401, 2, 0);
    // The mask limits the check to the bits that matter: bits 8 and 10 are cleared and bit 0 is
    // set.
    EXPECT_EQ(stored(reg(2, 20)) & 0x0501, 0x0001);
}

TEST_F(CompositeHandlers, StatusAndStoreOnlyIdsTouchNoRegister)
{
    take_writes();
    for (uint16_t id = 1514; id <= 1556; id++)
        act(id, 0, 1);
    for (uint16_t id : {1376, 1381, 1406, 1409, 1440, 1461, 1477, 1496})
        act(id, 0, 1);
    EXPECT_TRUE(take_writes().empty());
    act(1464, 0, 1);
    EXPECT_FALSE(take_writes().empty()) << "the vector twin re-runs the display memory";
}

// 4 and -1 lie just outside the valid 0 to 3, so both bounds are tried.
TEST_F(CompositeHandlers, IndexOutsideTheWindowsDoesNothing)
{
    take_writes();
    act(1478, 4, 100);
    act(616, -1, 1);
    EXPECT_TRUE(take_writes().empty());
}

}  // namespace
