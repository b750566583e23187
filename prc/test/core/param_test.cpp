// The parameter controller, the store's range check and default sets, the
// edition selector, the action table and the display-protocol server.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "QD_SoSelect.h"
#include "c_core_act.h"
#include "c_core_gui.h"
#include "c_core_init_lastmem.h"
#include "c_core_param.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "ipc_msg.h"
#include "param_dictionary.h"

namespace {

// Puts values into the parameter store, directly or by message, and compares the stored fields,
// the printed lines and the queues with what is expected. Tests on this fixture begin with the
// full default set of edition 0 and an emptied I/O queue. The display-protocol fixture extends it:
// a request is built, handed to interpret_gui, and its answer is read from the GUI queue. Where a
// save has to succeed, its completion must be queued beforehand, because nothing else runs that
// could supply it later. The edition and action-table tests work without the fixture.
class Store : public CoreMemory {
protected:
    void SetUp() override
    {
        CoreMemory::SetUp();
        // The edition is a global that another test may have left changed, as the edition-rule
        // test does, so it is put back before the defaults are loaded.
        soSelectNo = 0;
        testing::internal::CaptureStdout();
        c_core_default_set_full();
        testing::internal::GetCapturedStdout();
        drain(manage.msgid_usbio);  // the id scan's register reads
    }
    void drain(int qid)
    {
        MSG_BUF m;
        // IPC_NOWAIT makes the receive fail on an empty queue instead of blocking, and that
        // failure ends the loop.
        while (msg_receive_buf(qid, m, IPC_NOWAIT) >= 0)
            ;
    }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    GUI_MSG_UNI cell(int16_t v)
    {
        GUI_MSG_UNI c;
        // The union is cleared first because the short fills two bytes while the float member
        // spans four; the rest would otherwise be indeterminate.
        memset(&c, 0, sizeof(c));
        c.sht_par = v;
        return c;
    }
};

TEST_F(Store, AFreshlyDefaultedStorePassesTheRangeCheckUnchanged)
{
    // The copy is of the whole byte block, so a change anywhere in it would show, not just in a
    // field the test names.
    std::vector<uint8_t> before = last_preset;
    testing::internal::CaptureStdout();
    EXPECT_EQ(c_core_last_memory_check(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(last_preset, before);
}

TEST_F(Store, TheCheckRepairsEveryBadFieldAndReportsIt)
{
    win(2).pstWfm.vposMode = 5;       // id 729, range 0..1
    win(3).pstEye.inten = 1000;       // a later id: still visited
    // Comparisons such as "below the minimum" and "above the maximum" are both false for NaN, so a
    // plain range test would let it through. The expected reset to the default shows that it
    // counts as out of range.
    float nan = std::nanf("");
    memcpy(&win(1).pstWfm.gainVarVal, &nan, 4);  // not a number: out of range
    testing::internal::CaptureStdout();
    EXPECT_EQ(c_core_last_memory_check(), PARM_RESET);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(win(2).pstWfm.vposMode, 1);
    EXPECT_EQ(win(3).pstEye.inten, (int16_t)PARAM_DICT_TBL[1284].ini);
    EXPECT_EQ(win(1).pstWfm.gainVarVal, PARAM_DICT_TBL[713].ini);
    EXPECT_NE(out.find("Param Change slot_disp=2, Enum=729 Data=0005 MIN=0000 MAX=0001 INT=0001\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Enum=713 Data=nan"), std::string::npos) << out;
    // A second pass finds nothing to repair, so the values put in by the first are themselves
    // within range.
    EXPECT_EQ(c_core_last_memory_check(), 0);
}

TEST_F(Store, EncoderPositionsAreNotCheckedButClearedInEveryWindow)
{
    // The check returns 0 for these fields, so clearing them is not counted as a repair, although
    // 7 and 9 both become 0.
    for (int w = 0; w < 4; w++) {
        win(w).pstWfm.vposEncValue = 7;
        win(w).pstMpegWfm.hposEncValue = 9;
    }
    last_mem->lstSystem.dateYear = 32000;  // exempt: a date word
    EXPECT_EQ(c_core_last_memory_check(), 0);
    for (int w = 0; w < 4; w++) {
        EXPECT_EQ(win(w).pstWfm.vposEncValue, 0);
        EXPECT_EQ(win(w).pstMpegWfm.hposEncValue, 0);
    }
    EXPECT_EQ(last_mem->lstSystem.dateYear, 32000);
}

TEST_F(Store, EditionRulesOfTheCheck)
{
    // An edition rule changes a value without counting as a repair, hence the return of 0 in each
    // case. Picture mode 5 becomes 0 in editions 0 and 11 and stays in 12; a dump display of 3 is
    // cut to 2 in edition 0, where the dual one drops from 5 to 0.
    struct Case {
        int edition;
        int16_t picture_mode, dump, dump_dual;
    } cases[] = {{0, 0, 2, 0}, {11, 0, 3, 5}, {12, 5, 3, 5}};
    for (const Case &c : cases) {
        soSelectNo = c.edition;
        // The check overwrites these fields, so the three starting values are put in again for
        // each edition.
        win(0).pstPicture.mode = 5;
        win(0).pstStatSdi.dumpDisplay = 3;
        win(0).pstStatSdi.dumpDisplayDual = 5;
        EXPECT_EQ(c_core_last_memory_check(), 0) << c.edition;
        EXPECT_EQ(win(0).pstPicture.mode, c.picture_mode) << c.edition;
        EXPECT_EQ(win(0).pstStatSdi.dumpDisplay, c.dump) << c.edition;
        EXPECT_EQ(win(0).pstStatSdi.dumpDisplayDual, c.dump_dual) << c.edition;
    }
}

TEST_F(Store, RemoteSetsRefuseOutOfRangeValues)
{
    // Unlike the start-up check, which replaces a bad value with the default, a remote set leaves
    // the field as it was: 2 lies outside 0..1, so the mode remains 0 and the range line is still
    // printed.
    GUI_MSG_UNI v = cell(2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c_core_parm_cont(PARM_REMOTE_SET, 8, 0, 0, &v), PARM_REFUSED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Param Change slot_disp=0, Enum=8 Data=0002 MIN=0000 MAX=0001 INT=0000\n");
    EXPECT_EQ(last_mem->lstPanel.systemMode, 0);
    v = cell(1);
    // A successful call returns the type of the parameter, not 0.
    EXPECT_EQ(c_core_parm_cont(PARM_REMOTE_SET, 8, 0, 0, &v), PARAM_SHORT);
    EXPECT_EQ(last_mem->lstPanel.systemMode, 1);
}

// Rows of the global and input-slot parameter tables, worked by hand from
// them: after the full default set each holds its default, and a remote set
// takes its two ends and refuses one past either.
TEST_F(Store, TableRowsHoldTheirDefaultsAndRanges)
{
    // The index picks the input slot for the per-slot ids; the rows of the global ids use 0.
    const struct {
        int id;
        short index;
        int16_t min, def, max;
    } rows[] = {
        {12, 0, 0, 1, 1},          // lstPanel.displayMultiMode
        {44, 0, 1970, 2006, 2038}, // lstSystem.dateYear
        {75, 0, 0, 255, 255},      // lstSystem.etherMask[2]
        {93, 0, 0, 2, 2},          // lstSystem.alarmAb[3]
        {129, 0, 0, 0, 1023},      // lstSystem.slFDispCal[0][2][1]
        {301, 2, 0, 0, 7},         // pstSdiConfig.manLinkFreq[6], slot 2
        {316, 1, 50, 300, 300},    // pstSdiConfig.errCableSdWar
        {331, 3, 908, 1094, 1094}, // pstSdiConfig.errGamutUp
        {346, 0, 2, 2, 300},       // pstSdiConfig.errFreezeDuration
        {406, 2, 0, 1, 1},         // pstSdiConfig.netQ_AudioMode[2]
        {496, 1, -1, -1, 3},       // pstAudConfig.relSlot
        {526, 0, 0, 1, 8},         // pstAudConfig.audLoudRch
    };
    auto get = [](int id, short index) {
        GUI_MSG_UNI out;
        memset(&out, 0, sizeof(out));
        // The return code is checked here as well, so a row whose id is not a short fails at the
        // read.
        EXPECT_EQ(c_core_parm_cont(PARM_REMOTE_GET, (uint16_t)id, 0, index, &out), PARAM_SHORT) << id;
        return out.sht_par;
    };
    auto set = [this](int id, short index, int16_t v) {
        GUI_MSG_UNI c = cell(v);
        testing::internal::CaptureStdout();
        const int r = c_core_parm_cont(PARM_REMOTE_SET, (uint16_t)id, 0, index, &c);
        testing::internal::GetCapturedStdout();
        // Whatever the set sent to the I/O queue is discarded, so that messages do not pile up
        // over the rows.
        drain(manage.msgid_usbio);
        return r;
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(get(r.id, r.index), r.def) << "default";
        // One step outside the range stays well within 16 bits for these rows, so the casts do not
        // wrap: id 496 with -1..3 is tried with -2 and 4.
        EXPECT_EQ(set(r.id, r.index, (int16_t)(r.min - 1)), PARM_REFUSED);
        EXPECT_EQ(set(r.id, r.index, (int16_t)(r.max + 1)), PARM_REFUSED);
        EXPECT_EQ(get(r.id, r.index), r.def) << "a refused set changes nothing";
        // Both ends belong to the range. Reading each one back shows that it was stored and not
        // just accepted.
        for (int16_t v : {r.min, r.max}) {
            EXPECT_EQ(set(r.id, r.index, v), PARAM_SHORT) << v;
            EXPECT_EQ(get(r.id, r.index), v);
        }
    }
}

TEST_F(Store, TheControllerFindsEachIdsFieldInItsCopy)
{
    // The same index argument means a slot or a window depending on the id: 616 with index 2
    // writes the third slot's copy, 706 with index 1 the second window's.
    GUI_MSG_UNI v = cell(3);
    EXPECT_EQ(c_core_parm_cont(PARM_GUI, 616, 0, 2, &v), PARAM_SHORT);   // per slot
    EXPECT_EQ(last_mem->lstConfigInput[2].pstAnalogConfig.inputCh, 3);
    EXPECT_EQ(c_core_parm_cont(PARM_GUI, 706, 0, 1, &v), PARAM_SHORT);   // per window
    EXPECT_EQ(win(1).pstWfm.inputCh, 3);
    memset(&v, 0, sizeof(v));
    v.flt_par = 2.5f;
    EXPECT_EQ(c_core_parm_cont(PARM_GUI, 713, 0, 3, &v), PARAM_FLOAT);
    EXPECT_EQ(win(3).pstWfm.gainVarVal, 2.5f);
    GUI_MSG_UNI out;
    // Clearing the cell first makes sure the 2.5 comes from the store and not from the cell used
    // for the set.
    memset(&out, 0, sizeof(out));
    EXPECT_EQ(c_core_parm_cont(PARM_REMOTE_GET, 713, 0, 3, &out), PARAM_FLOAT);
    EXPECT_EQ(out.flt_par, 2.5f);
    // A command id is accepted with a return code of its own, while 1785, the id that closes the
    // action table, is answered with -1 and a message.
    EXPECT_EQ(c_core_parm_cont(PARM_GUI, 256, 0, 0, &v), PARAM_COMMAND);
    testing::internal::CaptureStdout();
    EXPECT_EQ(c_core_parm_cont(PARM_GUI, 1785, 0, 0, &v), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nERROR! Area missmatch [No.= 1785]\n");
}

TEST_F(Store, MeasurementDefaultsWithoutUnits)
{
    // With all slots empty the windows still get a fixed layout. The modes equal those given for a
    // video unit, but the pages differ: the third window has mode 4 on page 5 here, and on page 14
    // when a BOARD_CS unit is fitted.
    const int16_t modes[] = {1, 0, 4, 2}, pages[] = {1, 0, 5, 2};
    for (int w = 0; w < 4; w++) {
        EXPECT_EQ(win(w).pstDisplay.inputNo, 0);
        EXPECT_EQ(win(w).pstDisplay.mode, modes[w]);
        EXPECT_EQ(win(w).pstDisplay.menuUp, pages[w]);
    }
    for (int s = 0; s < 6; s++)
        EXPECT_EQ(last_mem->lstBoadId.idSlot[s], BOARD_ID_EMPTY);
    EXPECT_EQ(last_mem->lstSystem.etherIp[0], 192);
    EXPECT_EQ(last_mem->lstSystem.etherIp[3], 1);
    EXPECT_EQ(last_mem->lstSystem.etherTimeZone, 21);
    EXPECT_EQ(last_mem->lstSnmp.snmpTrapIp4Act, 1);
    EXPECT_EQ(last_mem->lstConfigInput[3].pstEyeConfig.relSlot, -1);
}

TEST_F(Store, TheChartResponseKeepsItsValueThroughEveryDefaultSet)
{
    // The value is planted after the defaults were loaded in SetUp, then both default sets run
    // over it; losing the 3 in either one fails the test.
    last_mem->lstConfigInput[1].pstAudConfig.chartResponse = 3;
    c_core_default_set_full();
    c_core_default_set();
    EXPECT_EQ(last_mem->lstConfigInput[1].pstAudConfig.chartResponse, 3);
}

TEST_F(Store, WindowDefaultsFollowTheFirstVideoUnitElseTheFirstAudioUnit)
{
    // An audio unit decides the layout when there is no video unit. Among video units the lower
    // slot wins, so slot 1 beats slot 3; a video unit in slot 2 still beats an audio unit in slot
    // 0.
    struct Case {
        std::vector<std::pair<int, int>> units;  // slot, board type
        int16_t input;
        int16_t modes[4];
        int16_t pages[4];
    } cases[] = {
        {{{2, BOARD_AUDIO}}, 2, {3, 0, 0, 0}, {3, 0, 0, 0}},
        {{{1, BOARD_CS}, {3, BOARD_SDI}}, 1, {1, 0, 4, 2}, {12, 11, 14, 13}},
        {{{0, BOARD_AUDIO_LOUD}, {2, BOARD_MPEG}}, 2, {1, 0, 4, 2}, {16, 15, 18, 17}},
    };
    for (const Case &c : cases) {
        // The units are planted after the default set because that set scans the slots for ids
        // itself; the window defaults then work from the planted ids.
        c_core_default_set_full();
        for (auto [slot, type] : c.units)
            last_mem->lstBoadId.idSlot[slot] = (int16_t)type;
        c_core_default_window_by_board();
        for (int w = 0; w < 4; w++) {
            EXPECT_EQ(win(w).pstDisplay.inputNo, c.input);
            EXPECT_EQ(win(w).pstDisplay.mode, c.modes[w]) << w;
            EXPECT_EQ(win(w).pstDisplay.menuUp, c.pages[w]) << w;
            EXPECT_EQ(win(w).pstDisplay.menuDown, 0);
        }
    }
}

TEST_F(Store, SaveAndLoadMoveTheWholeStoreAndKeepTheExternalInputSetting)
{
    last_mem->lstConfigInput[2].pstAudConfig.extBnc = 1;
    // Queued before the write, which waits for its completion in this same thread.
    completion_ready();
    EXPECT_EQ(c_core_last_memory_write(), USBIO_FIN_OK);
    // The save copies the external input setting into a backup word, one per slot; the read below
    // relies on it.
    EXPECT_EQ(last_mem->lstSystem.AudioExtBncBak[2], 1);
    IO_SND_MSG_ST m;
    // The save must appear as one block write that starts at offset 0 and covers 13472 bytes.
    ASSERT_GE(msg_receive(manage.msgid_usbio, m, IPC_NOWAIT), 0);
    EXPECT_EQ(m.usbio_message, USBIO_BLK_WRITE_SRAM);
    EXPECT_EQ(m.offset[0], 0u);
    EXPECT_EQ(m.len_dat[0], 13472u);

    // The field is cleared by hand after the save, so the 1 expected after the read has to come
    // from the backup word.
    last_mem->lstConfigInput[2].pstAudConfig.extBnc = 0;
    usbio_reply(MSGID_USBIO_REPLY, USBIO_BLK_READ_SRAM, 0, 0, 0);
    EXPECT_EQ(c_core_last_memory_read(), USBIO_FIN_OK);
    EXPECT_EQ(last_mem->lstConfigInput[2].pstAudConfig.extBnc, 1);
}

// --- edition ----------------------------------------------------------------

TEST(Edition, IsReadOnceFromTheEditionFileAndTheMarker)
{
    // The marker file overrides the number in the edition file and gives 4. The edition is kept in
    // an unsigned char, so "300" becomes 300 - 256 = 44. An empty file gives 0, as a missing one
    // does.
    struct Case {
        const char *file;  // nullptr: no edition file
        bool marker;
        unsigned char edition;
    } cases[] = {{"12", false, 12}, {"12", true, 4}, {nullptr, false, 0}, {"300", false, 44}, {"", false, 0}};
    for (const Case &c : cases) {
        // Both files are removed before each case, since one left by the case before would decide
        // the result.
        remove(SO_SELECT_FILE);
        remove(SO_SELECT_ONLY_FILE);
        if (c.file)
            std::ofstream(SO_SELECT_FILE) << c.file;
        if (c.marker)
            std::ofstream(SO_SELECT_ONLY_FILE) << "";
        testing::internal::CaptureStdout();
        InitSoSelect();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(GetSoSelect(), c.edition) << (c.file ? c.file : "none");
        // The complaint belongs to a missing file alone; an empty one opens and yields 0 without
        // it.
        EXPECT_EQ(out.find("DONT OPEN SO SELECT FILE !!") != std::string::npos, c.file == nullptr);
        // The number is printed before it is narrowed: "300" is reported as 300 although
        // GetSoSelect returns 44.
        EXPECT_NE(out.find("SO SELECT NO " + std::to_string(c.marker ? 4 : atoi(c.file ? c.file : "0")) + " !!"),
                  std::string::npos)
            << out;
    }
    remove(SO_SELECT_FILE);
    remove(SO_SELECT_ONLY_FILE);
}

// --- action table -----------------------------------------------------------

TEST(ActionTable, HoldsOneRecordPerHandlerInIdOrderClosedById1785)
{
    ASSERT_EQ(ACTION_TBL_COUNT, 1769);
    // Strictly rising ids also rule out duplicates, so an id leads to at most one record.
    for (int i = 1; i < ACTION_TBL_COUNT; i++)
        ASSERT_LT(ACTION_TBL[i - 1].action, ACTION_TBL[i].action) << i;
    EXPECT_EQ(ACTION_TBL[ACTION_TBL_COUNT - 1].action, 1785);
    EXPECT_EQ(ACTION_TBL[1767].action, 1784);
    int with_handler = 0;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL)
        with_handler += row.handler != nullptr;
    // The closing record for 1785 has no handler in the dictionary, so 1769 records stand against
    // 1768 handlers.
    EXPECT_EQ(with_handler, ACTION_TBL_COUNT - 1);
}

TEST(ActionTable, IdsWithoutARecordAndTheEndIdsDispatchNothing)
{
    GUI_MSG_UNI v = {};
    // 1767 is the result when nothing is dispatched. The ids 1784 and 1785 give it too, although
    // both have records in the table; 0xFFFF is the largest id a message can carry.
    std::vector<int> none = {1717, 1784, 1785, 1786, 0xFFFF};
    // These 16 ids sit in a gap of the table: they can have a stored field, as 480 does, but no
    // action follows a set.
    for (int id = 480; id <= 495; id++)
        none.push_back(id);
    for (int id : none)
        EXPECT_EQ(interpret_act((uint16_t)id, 0, &v), 1767) << id;
    EXPECT_EQ(interpret_act(258, 0, &v), 0);  // a handler that does nothing beyond the store
}

TEST(ActionTable, TwoDumpHandlersServeTwoIdsEach)
{
    // Looks the id up in the table itself, without dispatching anything. The cast on the null
    // result gives both returns the same type, which the lambda needs.
    auto handler_of = [](int id) {
        for (int i = 0; i < ACTION_TBL_COUNT; i++)
            if (ACTION_TBL[i].action == id)
                return ACTION_TBL[i].func;
        return (ACTION_FUNC) nullptr;
    };
    EXPECT_EQ(handler_of(982), handler_of(1248));
    EXPECT_EQ(handler_of(983), handler_of(1249));
    // This also fails if all the lookups came back null, which the two equalities alone would
    // accept.
    EXPECT_NE(handler_of(982), handler_of(983));
}

// --- display-protocol server -------------------------------------------------

class DisplayProtocol : public Store {
protected:
    // A nonzero getf asks for the value and 0 sets it. An index of -1 stands for the window
    // currently shown.
    GUI_MSG_ST request(uint16_t id, int16_t index, uint16_t getf = 0, int16_t value = 0)
    {
        GUI_MSG_ST m;
        memset(&m, 0, sizeof(m));
        m.id = MSGID_GUI;
        m.action = id;
        m.getf = getf;
        m.slot_disp = index;
        m.param.sht_par = value;
        return m;
    }
    // Does not wait, so a request that was not answered shows up as false instead of hanging the
    // test.
    bool reply(GUI_MSG_ST &r) { return msg_receive(manage.msgid_gui, r, IPC_NOWAIT) >= 0; }
};

TEST_F(DisplayProtocol, AGetOfAFloatAnswersFourBytesForTheCurrentWindow)
{
    last_mem->lstPanel.displayNo = 2;
    win(2).pstWfm.gainVarVal = 3.25f;
    // The request names no window, and the answer must carry the one it was resolved to: 2, the
    // number put into displayNo.
    GUI_MSG_ST m = request(713, -1, 1);
    EXPECT_EQ(interpret_gui(&m), 0);
    GUI_MSG_ST r;
    ASSERT_TRUE(reply(r));
    EXPECT_EQ(r.id, MSGID_GUI);
    EXPECT_EQ(r.action, 713);
    EXPECT_EQ(r.slot_disp, 2);
    EXPECT_EQ(r.param.flt_par, 3.25f);

    // A short travels in two bytes; a command's answer is the cell as received.
    m = request(666, 1, 1);
    interpret_gui(&m);
    ASSERT_TRUE(reply(r));
    EXPECT_EQ(r.param.sht_par, 0);
    m = request(256, 0, 1, 77);
    interpret_gui(&m);
    ASSERT_TRUE(reply(r));
    EXPECT_EQ(r.param.sht_par, 77);
}

TEST_F(DisplayProtocol, BadIdsAndIndexesAreRefusedUntouched)
{
    // The first index past the copies is tried: 4 for ids with four slots or windows, 2 for 660,
    // which has two copies. For an unknown id the line shows the id instead of the index.
    struct Case {
        uint16_t id;
        int16_t index;
        const char *line;
    } cases[] = {
        {467, 4, "ERR[4]:Out of Slot parameter.\n"},
        {660, 2, "ERR[2]:Out of Slot parameter.\n"},
        {700, 4, "ERR[4]:Out of Display parameter.\n"},
        {1785, 0, "ERR[1785]:Out of action parameter.\n"},
    };
    std::vector<uint8_t> before = last_preset;
    for (const Case &c : cases) {
        GUI_MSG_ST m = request(c.id, c.index, 0, 5);
        testing::internal::CaptureStdout();
        EXPECT_EQ(interpret_gui(&m), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    // A refusal comes before anything is written: the bytes are unchanged and no save was
    // requested.
    EXPECT_EQ(last_preset, before);
    EXPECT_EQ(saves(), 0);
}

// The current window stands for index -1; with write-back off a set of id
// 10 stores any number, and the window it names is checked like any index.
TEST_F(DisplayProtocol, TheCurrentWindowIsCheckedLikeAnIndexTheMessageBrings)
{
    // Id 25 begins a key operation, during which sets are not saved until id 26 ends it.
    GUI_MSG_ST m = request(25, 0);
    interpret_gui(&m);
    m = request(10, 0, 0, 32767);
    ASSERT_EQ(interpret_gui(&m), 0);
    ASSERT_EQ(last_mem->lstPanel.displayNo, 32767);
    const std::vector<uint8_t> before = last_preset;

    m = request(700, -1, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(interpret_gui(&m), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERR[32767]:Out of Display parameter.\n");
    GUI_MSG_ST r;
    EXPECT_FALSE(reply(r)) << "a refused get is not answered";

    // 4 is the first number past the last window. A set through it would aim just beyond the last
    // valid copy, so it is the value most likely to slip through a wrong bound.
    m = request(10, 0, 0, 4);
    interpret_gui(&m);
    m = request(663, -1, 0, 2);
    testing::internal::CaptureStdout();
    EXPECT_EQ(interpret_gui(&m), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERR[4]:Out of Display parameter.\n");
    // Compares the bytes behind the store, where a write for a fifth window could have landed. The
    // reference copy was taken after id 10 had stored its number.
    for (size_t i = 10 + sizeof(LAST_MEMORY_ST); i < last_preset.size(); i++)
        ASSERT_EQ(last_preset[i], before[i]) << "written past the store at " << i;

    // Still answering for a window that exists.
    m = request(700, 1, 1);
    EXPECT_EQ(interpret_gui(&m), 0);
    ASSERT_TRUE(reply(r));
    EXPECT_EQ(r.slot_disp, 1);
}

TEST_F(DisplayProtocol, AnIndexPastTheIdsCopiesAddressesNoField)
{
    // At this level -1 is simply a bad index; reading it as the current window is done by the
    // display server, before the field is looked up.
    struct Case {
        int id, index;
    } cases[] = {{467, 4}, {467, -1}, {660, 2}, {663, 4}, {663, 32767}, {700, -2}};
    for (const Case &c : cases)
        EXPECT_EQ(c_core_param_field(c.id, c.index), nullptr) << c.id << " " << c.index;
    EXPECT_NE(c_core_param_field(10, 32767), nullptr) << "a global id has one copy, whatever the index";
}

TEST_F(DisplayProtocol, ALineSelectionInSourceMode0LandsInEveryWindow)
{
    last_mem->lstSystem.sourceMode = 0;
    // With write-back off the sets do not wait for a save, so no completion has to be queued.
    manage.enable_lastmemory = 0;
    GUI_MSG_ST m = request(682, 1, 0, 321);
    EXPECT_EQ(interpret_gui(&m), 0);
    for (int w = 0; w < 4; w++)
        EXPECT_EQ(win(w).pstWfm.lineValue, 321) << w;

    // In source mode 1 the window index counts again: the second window takes 5 and the first
    // keeps the 321 from the shared selection.
    last_mem->lstSystem.sourceMode = 1;
    m = request(682, 1, 0, 5);
    interpret_gui(&m);
    EXPECT_EQ(win(1).pstWfm.lineValue, 5);
    EXPECT_EQ(win(0).pstWfm.lineValue, 321);
}

TEST_F(DisplayProtocol, EachWindowRunsTheLineHandlerOfItsModeAndBoard)
{
    last_mem->lstBoadId.idSlot[0] = BOARD_SDI;
    last_mem->lstBoadId.idSlot[1] = BOARD_CS;
    last_mem->lstBoadId.idSlot[2] = BOARD_MPEG;
    // A shared id is turned into the handler that fits the window's mode and the board in its
    // input slot, and 0 means there is none. In mode 0 the line id gives 682 on the SDI board but
    // 1385 on the BOARD_CS one. Input 3, input -1 and mode 3 give 0 for both ids, and mode 4 on
    // SDI has a line handler but no field handler.
    struct Case {
        int16_t input, mode;
        int line_handler, field_handler;
    } cases[] = {
        {0, 0, 682, 681},   {0, 1, 756, 755},   {0, 2, 823, 822}, {0, 4, 964, 0},
        {1, 0, 1385, 1384}, {1, 4, 0, 0},       {2, 2, 1686, 1685}, {2, 1, 1638, 1637},
        {3, 0, 0, 0},       {-1, 0, 0, 0},      {0, 3, 0, 0},
    };
    for (const Case &c : cases) {
        win(0).pstDisplay.inputNo = c.input;
        win(0).pstDisplay.mode = c.mode;
        EXPECT_EQ(c_core_gui_shared_line_handler(0, 1497), c.line_handler) << c.input << " " << c.mode;
        EXPECT_EQ(c_core_gui_shared_line_handler(0, 1454), c.field_handler) << c.input << " " << c.mode;
    }
}

// The sets of these tests (677, a waveform setting) reach no board, so the
// save's completion waiting on the queue is the save's own.
TEST_F(DisplayProtocol, AKeyOperationIsSavedOnceAtItsEnd)
{
    manage.enable_lastmemory = 1;
    // The shown window has no input: the key's end reads no external-reference register.
    last_mem->lstPanel.displayNo = 0;
    win(0).pstDisplay.inputNo = -1;
    GUI_MSG_ST m = request(25, 0);
    interpret_gui(&m);
    for (int16_t v : {1, 2, 3}) {
        // The remainder turns 1, 2, 3 into 1, 0, 1, which keeps the values to 0 and 1 while
        // changing the setting each time.
        m = request(677, 0, 0, v % 2);
        interpret_gui(&m);
    }
    EXPECT_EQ(saves(), 0);
    // Queued only now, since the three sets before it must not save and the end of the key
    // operation must save once.
    completion_ready();
    m = request(26, 0);
    EXPECT_EQ(interpret_gui(&m), 0);
    EXPECT_EQ(saves(), 1);
    // Ending the operation turns write-back on again for later sets.
    EXPECT_EQ(manage.enable_lastmemory, 1);
}

TEST_F(DisplayProtocol, AStoreTheCheckRepairedIsStillSaved)
{
    manage.enable_lastmemory = 1;
    // The bad field is in another window than the set that follows, so its repair shows that the
    // check before a save covers the whole store.
    win(3).pstWfm.vposMode = 7;
    completion_ready();
    GUI_MSG_ST m = request(677, 0, 0, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(interpret_gui(&m), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(win(3).pstWfm.vposMode, 1);
}

// The start-up check leaves the date words, the raw audio levels and the
// waveform positions alone; a set of one of them is checked by itself, as
// the check does every other set, whether the store is saved or not.
TEST_F(DisplayProtocol, ASetOfAnIdTheStartUpCheckLeavesAloneIsCheckedAgainstItsRange)
{
    // The last column is what the field holds afterwards. A year of 31727 is past 2038 and falls
    // back to the default 2006, while 2024 is kept; -5 as an audio level becomes 0.
    struct Case {
        uint16_t id;
        int16_t index, value, stored;
    };
    const Case cases[] = {
        {44, 0, 31727, 2006},   // the year
        {45, 0, -31268, 1},     // the month
        {44, 0, 2024, 2024},
        {734, 2, 32767, 1},     // the SDI waveform's horizontal position mode, 0..1
        {1428, 1, -1, 1},       // the composite waveform's
        {733, 3, 32767, 32767}, // the vertical position may be any value
        {480, 1, -5, 0},        // a raw audio level, 0..32767
    };
    for (int write_back : {0, 1}) {
        manage.enable_lastmemory = write_back;
        for (const Case &c : cases) {
            GUI_MSG_ST m = request(c.id, c.index, 0, c.value);
            // Without write-back there is no save to take the completion, and it would stay queued
            // for a later case.
            if (write_back)
                completion_ready();
            testing::internal::CaptureStdout();
            EXPECT_EQ(interpret_gui(&m), 0) << c.id;
            const std::string out = testing::internal::GetCapturedStdout();
            int16_t v;
            memcpy(&v, c_core_param_field(c.id, c.index), 2);
            EXPECT_EQ(v, c.stored) << c.id << " set to " << c.value << ", write-back " << write_back;
            // Ties the two facts together: the range line must be printed exactly when the stored
            // value differs from the one sent.
            EXPECT_EQ(out.find("Param Change slot_disp=" + std::to_string(c.index) + ", Enum=" + std::to_string(c.id)) !=
                          std::string::npos,
                      v != c.value)
                << out;
            saves();
        }
    }
    // The start-up check keeps its exemption: a stored date word stays.
    last_mem->lstSystem.dateYear = 32000;
    EXPECT_EQ(c_core_last_memory_check(), 0);
    EXPECT_EQ(last_mem->lstSystem.dateYear, 32000);
}

// The set is put back and the display program told of the change, so that
// it shows the value the store keeps.
TEST_F(DisplayProtocol, ASaveThatDoesNotCompleteFailsTheSet)
{
    manage.enable_lastmemory = 1;
    int16_t was;
    memcpy(&was, c_core_param_field(706, 0), 2);
    // The new value is chosen to differ from the stored one, so that finding the old value
    // afterwards proves it was put back.
    GUI_MSG_ST m = request(706, 0, 0, (int16_t)(was == 1 ? 0 : 1));
    // Frees the first notice entry so that the change can be announced. No completion is queued in
    // this test, and that is what makes the save fail.
    manage.comm->param[0].action = PARM_CHG_FREE;
    testing::internal::CaptureStdout();
    EXPECT_EQ(interpret_gui(&m), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR!!:last memory Write Not Complete.\n"),
              std::string::npos);
    int16_t now;
    memcpy(&now, c_core_param_field(706, 0), 2);
    EXPECT_EQ(now, was);
    // The notice may sit in the first shared entry or still be held in remote_gui_enum; either
    // place is accepted.
    EXPECT_EQ(manage.comm->param[0].action == 706 ? 706 : (int)manage.remote_gui_enum, 706);
    // Both places are emptied again so that the pending notice does not reach later code.
    manage.comm->param[0].action = PARM_CHG_FREE;
    manage.remote_gui_enum = REMOTE_GUI_NONE;
}

TEST_F(DisplayProtocol, TheStartHandshakeFinishesTheDisplaySetUp)
{
    manage.enable_lastmemory = 1;
    manage.act_boot_io_phase = 1;
    // The same id with index 2 leaves the phase at 1; index 3 is what moves it on to 2.
    GUI_MSG_ST m = request(1784, 2, 1);
    interpret_gui(&m);
    EXPECT_EQ(manage.act_boot_io_phase, 1);
    m = request(1784, 3, 1);
    interpret_gui(&m);
    EXPECT_EQ(manage.act_boot_io_phase, 2);

    // The next set does the display set-up and nothing else: no save.
    m = request(706, 0, 0, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(interpret_gui(&m), 0);
    // rfind with position 0 can match at the start alone, so this asks whether the output begins
    // with the line; more may follow.
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("[INIT:xga-pll]\n", 0), 0u);
    EXPECT_EQ(manage.act_boot_io_phase, 4);
    EXPECT_EQ(saves(), 0);

    manage.enable_lastmemory = 0;
    // The last step of the start is a set of id 966 with index 3, after which rmt_start_up is 1.
    // Write-back is off here, so no save is involved.
    m = request(966, 3, 0, 0);
    testing::internal::CaptureStdout();
    interpret_gui(&m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[INIT:GUI-LAST]\n");
    EXPECT_EQ(manage.rmt_start_up, 1);
}

} // namespace
