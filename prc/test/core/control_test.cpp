// Presets, the front-panel key and LED record, and the panel, capture, preset,
// system and window handlers, on c_core's state with private queues.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QD_Recall.h"
#include "c_core_act.h"
#include "c_core_act0_ctl_cmd.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_gui.h"
#include "c_core_init_lastmem.h"
#include "c_core_param.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "file_bytes.h"
#include "full_medium.h"
#include "ipc_msg.h"
#include "param_dictionary.h"
#include "usbkey.h"

namespace {

// Runs c_core's handlers and preset functions inside the test process and checks what they leave
// behind. A case changes fields of the shared store through `win()`, `comm()` and `last_mem`,
// calls `act()`, `ctl_usbkey()` or a recall function, and then reads the done flags, the printed
// text, the preset folders or a message queue. A preset travels from the store through
// `RecallMake()` into `tRecallBuf` and a file, and back through `RecallLoad()` or
// `RecallLoadExec()`. The LED cases build on the same fixture: `Panel` reads records from the key
// queue, and `LedTable` compares whole records bit by bit. The store, `manage` and the folders are
// shared, so cases set the values they depend on before each call.
class Control : public CoreMemory {
protected:
    // Starts each case from the full default settings. The base set-up comes first because the
    // lines after it use `manage`. Messages left in the USB I/O queue are thrown away, so a case
    // does not begin with them. The internal preset folder is kept but emptied, while the USB
    // preset folder is removed altogether: a case that wants a USB memory has to create
    // `/mnt/ext/pst` itself.
    void SetUp() override
    {
        CoreMemory::SetUp();
        testing::internal::CaptureStdout();
        c_core_default_set_full();
        testing::internal::GetCapturedStdout();
        drain(manage.msgid_usbio);
        manage.remote_return_check_enum = REMOTE_NO_REPLY;
        mkdir("/mnt/pst/PST", 0755);
        system("rm -fr /mnt/pst/PST/* /mnt/ext/pst");
    }
    // Empties a queue without waiting: with `IPC_NOWAIT` a receive on an empty queue returns a
    // negative value at once, which ends the loop. Any other receive error ends it as well.
    void drain(int qid)
    {
        MSG_BUF m;
        while (msg_receive_buf(qid, m, IPC_NOWAIT) >= 0)
            ;
    }
    // Calls a handler the way a set from the display program would, with the value in the short
    // member of an otherwise zeroed union. The printed text goes to `out`, which the next call
    // overwrites, so it has to be checked first. Google Test allows one stdout capture at a time,
    // so a caller must not have its own capture open around this call.
    int act(int id, short index, int16_t value = 0)
    {
        GUI_MSG_UNI v;
        memset(&v, 0, sizeof(v));
        v.sht_par = value;
        testing::internal::CaptureStdout();
        int r = interpret_act((uint16_t)id, index, &v);
        out = testing::internal::GetCapturedStdout();
        return r;
    }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    COMM_ST &comm() { return *manage.comm; }
    // Puts the preset name where the store and recall handlers pick it up. A name too long for the
    // field is cut and still ends in a null; the case that needs a field without its end fills it
    // by `memset` instead.
    void name(const char *n) { snprintf(comm().pstName, sizeof(comm().pstName), "%s", n); }
    std::string out;
};

// Gives false for any failure of `stat`, so a path that cannot be reached counts as absent.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Replaces a file of that name, since an output stream opened this way truncates it. A size of 0
// leaves an empty file, which the cases with an empty preset use.
void write_bytes(const std::string &path, const uint8_t *p, size_t n)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(p), (std::streamsize)n);
}

// ---- the preset table and image ---------------------------------------------

TEST(RecallTable, HoldsEveryStoredIdOnceAndEndsWithTheEndRecord)
{
    // Both sets must take every insert, so a repeated id or address fails at the entry that
    // repeats it.
    std::set<int> ids, addresses;
    for (int i = 0; i < RECALL_TABLE_COUNT - 1; i++) {
        const T_RECALL &e = tRecall[i];
        // Actions 1595 and 1645 can stand in the table more than once. The entry at address 8669
        // is counted as id 1774 and the one at 8670 as id 1775; counted by their action they would
        // look like duplicates.
        int id = e.action == 1595 || e.action == 1645 ? (e.addres == 8669 ? 1774 : e.addres == 8670 ? 1775 : e.action)
                                                      : e.action;
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_TRUE(addresses.insert(e.addres).second) << e.addres;
        EXPECT_NE(PARAM_DICT_TBL[id].type, PARAM_COMMAND) << id;
        EXPECT_EQ(e.paramSize, e.type == RECALL_TYPE_FLOAT ? 4 : 2) << id;
    }
    // The ids found are distinct and none of them is a command. If there are also as many of them
    // as the dictionary has rows that are not commands, no stored id can be missing from the
    // table.
    int stored = 0;
    for (const PARAM_DICT_ST &row : PARAM_DICT_TBL)
        stored += row.type != PARAM_COMMAND;
    EXPECT_EQ((int)ids.size(), stored);
    const T_RECALL &end = tRecall[RECALL_TABLE_COUNT - 1];
    EXPECT_EQ(end.addres, RECALL_END_ADDRESS);
    EXPECT_EQ(end.group, 0);
}

// A record is an address of two bytes, low byte first, one byte with the length of its values, and
// the values. `bufferCount` covers the 17340 bytes of records but not the end record FF FF 00
// behind them, so the end record sits at `buf[17340]` to `buf[17342]`.
TEST_F(Control, AFreshImageHoldsTheWholeStoreAndItsEndRecord)
{
    RecallMake();
    EXPECT_EQ(tRecallBuf.bufferCount, 17340);
    EXPECT_EQ(tRecallBuf.buf[17340], 0xFF);
    EXPECT_EQ(tRecallBuf.buf[17341], 0xFF);
    EXPECT_EQ(tRecallBuf.buf[17342], 0x00);
}

// Adds one to every stored field of every copy a preset carries.
void bump_store(void)
{
    // Walks the recall table, not the dictionary, and leaves out its last entry, which is the end
    // record. The number of copies comes from the area of the id. Values are moved by `memcpy`
    // because the field is handed out as a byte pointer. The results may lie outside an id's
    // range; they only have to differ from what was stored.
    for (int i = 0; i < RECALL_TABLE_COUNT - 1; i++) {
        const T_RECALL &e = tRecall[i];
        const PARAM_DICT_ST &row = PARAM_DICT_TBL[e.action];
        int copies = PARAM_INDEX_TBL[PARAM_AREA_TBL[row.area].index].copies;
        for (int c = 0; c < copies; c++) {
            uint8_t *f = c_core_param_field(e.action, c);
            if (row.type == PARAM_FLOAT) {
                float v;
                memcpy(&v, f, 4);
                v += 1.0f;
                memcpy(f, &v, 4);
            } else {
                int16_t v;
                memcpy(&v, f, 2);
                v++;
                memcpy(f, &v, 2);
            }
        }
    }
}

// Compares three snapshots of the store: `saved` as the preset was stored, `bumped` after the
// fields were changed, and the store after the recall. A restored field must equal the first and a
// kept field the second.
TEST_F(Control, StoreThenRecallRestoresEveryPresetFieldButTheKeptOnes)
{
    name("3.ktg");
    snprintf(comm().pstComment, sizeof(comm().pstComment), "%s", "studio A");
    // The value 2 is one that the migration of a version 0 image turns into 3. Finding it still 2
    // at the end shows that the stored version 3 was honoured.
    win(2).pstWfm.sweepMagH = 2;
    EXPECT_EQ(act(110, 0), 0);
    EXPECT_EQ(comm().pstDone, 1);
    std::vector<uint8_t> file = file_bytes("/mnt/pst/PST/3.ktg");
    // The 20040 bytes are the whole `T_RECALL_BUF`, a header of 40 bytes and the record buffer,
    // whatever part of the buffer the records fill.
    ASSERT_EQ(file.size(), 20040u);
    T_RECALL_BUF image;
    memcpy(&image, file.data(), sizeof(image));
    EXPECT_EQ(image.bufferCount, 17340);
    EXPECT_EQ(image.fileVersion, 3);
    EXPECT_STREQ(image.comment, "studio A");
    EXPECT_EQ(0, memcmp(image.buf + 17340, "\xFF\xFF\x00", 3));

    // The order matters: the snapshot is taken after the store and before the bump, so it holds
    // the values that went into the file.
    std::vector<uint8_t> saved = last_preset;
    bump_store();
    std::vector<uint8_t> bumped = last_preset;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RecallLoad("3.ktg"), 0);
    testing::internal::GetCapturedStdout();

    // Kept: board ids, clock, network, key lock, time zone, and the fields a
    // preset does not carry (ids 1774 and 1775).
    const int kept_ids[] = {0, 44, 178, 203, 96, 1774, 1775};
    // `last_preset` is the whole shared block, and `last_mem` points behind its header. The offset
    // of a field within `last_mem` therefore needs `SHM_BLOCK_HEADER` added before it can index
    // the block or one of its snapshots.
    auto field_of = [](int id, int c) { return (size_t)(c_core_param_field(id, c) - (uint8_t *)last_mem) + SHM_BLOCK_HEADER; };
    for (int id : kept_ids) {
        size_t at = field_of(id, 0);
        EXPECT_EQ(0, memcmp(&last_preset[at], &bumped[at], 2)) << "kept id " << id;
    }
    // Restored: a global, a slot, a window, a float and the MPEG gain floats.
    const int restored_ids[] = {10, 258, 666, 713, 1595, 1645, 725, 124};
    // An id with a single copy is checked once; for the others copies 0 to 3 are read. An id added
    // to this list must therefore have one copy or at least four.
    for (int id : restored_ids)
        for (int c = 0; c < 4; c++) {
            if (PARAM_INDEX_TBL[PARAM_AREA_TBL[PARAM_DICT_TBL[id].area].index].copies == 1 && c > 0)
                break;
            size_t at = field_of(id, c);
            EXPECT_EQ(0, memcmp(&last_preset[at], &saved[at], PARAM_DICT_TBL[id].type == PARAM_FLOAT ? 4 : 2))
                << "restored id " << id << " copy " << c;
        }
    EXPECT_EQ(win(2).pstWfm.sweepMagH, 2);  // a version-3 image is not migrated
}

TEST_F(Control, OldImagesAreMigratedByTheirVersion)
{
    // Each row gives the values after the load, and the steps add up the older the image is.
    // Version 0 changes all three: 2 to 3, 1 to 2 and 6 to 0. Version 1 keeps the sweep at 2,
    // version 2 also keeps the scale at 6, and version 3 keeps everything.
    struct Case {
        uint16_t version;
        int16_t sweep, safe, scale;  // after loading 2, 1, 6
    } cases[] = {{0, 3, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 6}, {3, 2, 1, 6}};
    for (const Case &c : cases) {
        // Set anew on each pass because the pass before may have migrated them. They must be in
        // place before `RecallMake()`, which puts them into the image.
        win(1).pstWfm.sweepMagH = 2;
        win(1).pstPicture.mkrSafeAction = 1;
        win(1).pstMpegWfm.scaleUnit = 6;
        RecallMake();
        // Without the MPEG scale unit's record (address 8937), as an old image
        // may be: the value a preset brings would be range-checked, while
        // the migration reaches the store's own.
        std::vector<uint8_t> list(tRecallBuf.buf, tRecallBuf.buf + tRecallBuf.bufferCount + 3);
        // Steps from record to record by 3 header bytes plus the length in the third byte. The
        // bound leaves out the end record. The address 8937 is 0x22E9, so the bytes looked for are
        // E9 and 22. The loop stops after the erase, as positions behind it have moved.
        for (size_t pos = 0; pos < list.size() - 3; pos += 3 + list[pos + 2])
            if (list[pos] == (8937 & 0xFF) && list[pos + 1] == (8937 >> 8)) {
                list.erase(list.begin() + (long)pos, list.begin() + (long)pos + 3 + list[pos + 2]);
                break;
            }
        // The record removed had 3 header bytes and four values of 2 bytes, 11 in all. A different
        // size means that the record was not found or no longer has four copies.
        ASSERT_EQ(list.size(), tRecallBuf.bufferCount + 3u - 11u);
        // The version is passed as an argument, so the same kind of list can be loaded as an image
        // of each age.
        EXPECT_EQ(RecallLoadExec(list.data(), list.size(), c.version), 0);
        EXPECT_EQ(win(1).pstWfm.sweepMagH, c.sweep) << c.version;
        EXPECT_EQ(win(1).pstPicture.mkrSafeAction, c.safe) << c.version;
        EXPECT_EQ(win(1).pstMpegWfm.scaleUnit, c.scale) << c.version;
    }
}

// Record of preset address `addres` with the given 2-byte values.
std::vector<uint8_t> record(uint16_t addres, std::initializer_list<int16_t> values)
{
    // Values go in with the low byte first and the length counts bytes, not values. `record(8259,
    // {0, 1})` gives 43 20 04 00 00 01 00. The length is a single byte, so at most 127 values fit.
    // An empty list with the end address makes the end record.
    std::vector<uint8_t> r = {(uint8_t)addres, (uint8_t)(addres >> 8), (uint8_t)(2 * values.size())};
    for (int16_t v : values)
        r.insert(r.end(), {(uint8_t)v, (uint8_t)((uint16_t)v >> 8)});
    return r;
}

// Copies each float as it lies in memory, which is also how the store holds it. Four values make a
// length of 16; more than 63 would overflow the length byte.
std::vector<uint8_t> float_record(uint16_t addres, std::initializer_list<float> values)
{
    std::vector<uint8_t> r = {(uint8_t)addres, (uint8_t)(addres >> 8), (uint8_t)(4 * values.size())};
    for (float v : values) {
        uint8_t b[4];
        memcpy(b, &v, 4);
        r.insert(r.end(), b, b + 4);
    }
    return r;
}

// A preset value outside its id's range takes the id's ini value, as a set
// does, also for the ids the store's check leaves alone; the recall counts them.
TEST_F(Control, ARecalledValueOutOfItsRangeTakesTheRepairOfASet)
{
    // Five values are out of range: 0x7FFF and -1 for id 734, 9 for id 10, and the NaN and 0.1 for
    // id 713. The gain of 10.0 is on the limit and stays. The year is out of place too, but it is
    // kept from the instrument and so is not counted.
    std::vector<uint8_t> list;
    for (const std::vector<uint8_t> &r : {
             record(8259, {1, 0x7FFF, 0, -1}),  // id 734, the waveform's horizontal position mode 0..1
             record(10, {9}),                   // id 10, the current window 0..3
             float_record(8238, {2.5f, std::nanf(""), 0.1f, 10.0f}),  // id 713, the gain 0.2..10
             record(25, {31727}),               // id 44, the year: kept from the instrument
             record(RECALL_END_ADDRESS, {}),
         })
        list.insert(list.end(), r.begin(), r.end());
    last_mem->lstSystem.dateYear = 2020;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RecallLoadExec(list.data(), list.size(), RECALL_FILE_VERSION), 0);
    // The count is per value, not per record: the five come from three records.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PRESET: 5 VALUES OUT OF RANGE SET TO THEIR DEFAULTS.\n");
    // Windows 1 and 3 take the default mode 1 and windows 1 and 2 the default gain 1.0, while
    // their neighbours keep what the preset brought. The repair works on each copy by itself.
    const int16_t modes[] = {1, 1, 0, 1};
    const float gains[] = {2.5f, 1.0f, 1.0f, 10.0f};
    for (int w = 0; w < 4; w++) {
        EXPECT_EQ(win(w).pstWfm.hposMode, modes[w]) << w;
        EXPECT_EQ(win(w).pstWfm.gainVarVal, gains[w]) << w;
    }
    EXPECT_EQ(last_mem->lstPanel.displayNo, 0);
    EXPECT_EQ(last_mem->lstSystem.dateYear, 2020);

    // Nothing out of range: no line.
    std::vector<uint8_t> good_list = record(8259, {0, 1, 0, 1});
    good_list.insert(good_list.end(), {0xFF, 0xFF, 0});
    testing::internal::CaptureStdout();
    EXPECT_EQ(RecallLoadExec(good_list.data(), good_list.size(), RECALL_FILE_VERSION), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(win(1).pstWfm.hposMode, 1);
}

// A preset file whose every value word is 0x7FFF, recalled through the
// recall handler: afterwards no stored value of any id is outside its range.
TEST_F(Control, AnAllOutOfRangePresetLeavesNoValueOutsideItsRange)
{
    RecallMake();
    tRecallBuf.fileVersion = RECALL_FILE_VERSION;
    // Overwrites the values and leaves addresses and lengths alone, so the image still parses. The
    // length is read before the values change, and the walk ends at the address FF FF.
    for (size_t pos = 0; tRecallBuf.buf[pos] != 0xFF || tRecallBuf.buf[pos + 1] != 0xFF;) {
        const unsigned count = tRecallBuf.buf[pos + 2];
        for (unsigned k = 0; k < count; k += 2) {
            // The bytes FF 7F are the short 0x7FFF. Two such words in a float field give
            // 0x7FFF7FFF, which is a NaN, so the float ids are out of range as well.
            tRecallBuf.buf[pos + 3 + k] = 0xFF;
            tRecallBuf.buf[pos + 4 + k] = 0x7F;
        }
        pos += 3 + count;
    }
    write_bytes("/mnt/pst/PST/9.ktg", reinterpret_cast<const uint8_t *>(&tRecallBuf), sizeof(tRecallBuf));
    name("9.ktg");
    act(114, 0);
    // The preset loads; no unit answers here, so the hardware reset that
    // follows fails, and the recall says so.
    EXPECT_EQ(out.find("BROKEN PRESET FILE"), std::string::npos) << out;
    EXPECT_NE(out.find("PRESET: HARDWARE RESET FAILED !!"), std::string::npos) << out;
    // The done flag covers the whole recall, hardware reset included. It reports a failure here
    // although the values were loaded.
    EXPECT_EQ(comm().pstDone, 2);
    // Finds the first line that starts with this text and reads the number behind its 8
    // characters. The line with the count must come before the one about the hardware reset, for
    // which `atoi` would give 0.
    const size_t at = out.find("PRESET: ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_GT(atoi(out.c_str() + at + 8), 0) << out;

    int checked = 0;
    // Goes through the dictionary and not through the recall table, so fields that a preset does
    // not carry are checked too.
    for (int id = 0; id < PARAM_ID_COUNT; id++) {
        const PARAM_DICT_ST &row = PARAM_DICT_TBL[id];
        if (row.type == PARAM_COMMAND)
            continue;
        checked++;
        const int copies = PARAM_INDEX_TBL[PARAM_AREA_TBL[row.area].index].copies;
        for (int c = 0; c < copies; c++) {
            const uint8_t *f = c_core_param_field(id, c);
            float v;
            if (row.type == PARAM_FLOAT) {
                memcpy(&v, f, 4);
            } else {
                int16_t s;
                memcpy(&s, f, 2);
                v = s;
            }
            // The limits belong to the range. A NaN or an infinity fails through `isfinite`,
            // whatever the limits are.
            EXPECT_TRUE(std::isfinite(v) && v >= row.min && v <= row.max)
                << "id " << id << " copy " << c << " holds " << v << ", range " << row.min << ".." << row.max;
        }
    }
    // Guards against a loop that passes because it checked next to nothing.
    EXPECT_GT(checked, 1600);
}

// The record has room for four copies, but only two outputs exist. The second half is written as
// zeros, and on the way back it must be dropped instead of landing in some other record of the
// store.
TEST_F(Control, OutputSettingsTravelTwiceAndNeverReachTheWindowRecords)
{
    RecallMake();
    // The record of id 657 (address 4261): four copies, the last two zero.
    size_t pos = 0;
    // Walks by record length to address 4261, which is 0x10A5. The loop has no test for the end of
    // the image, so it relies on the record being there.
    while (!(tRecallBuf.buf[pos] == (4261 & 0xFF) && tRecallBuf.buf[pos + 1] == (4261 >> 8)))
        pos += 3 + tRecallBuf.buf[pos + 2];
    ASSERT_EQ(tRecallBuf.buf[pos + 2], 8);
    // Offset 7 is the 3 header bytes plus the two values of 2 bytes that are in use.
    EXPECT_EQ(0, memcmp(tRecallBuf.buf + pos + 7, "\0\0\0\0", 4));

    // Two values of 1 for the two outputs, then two of 0x5555 that have no output to go to. Window
    // 0's display record is compared before and after, as a place where they might wrongly end up.
    const uint8_t list[] = {4261 & 0xFF, 4261 >> 8, 8, 1, 0, 1, 0, 0x55, 0x55, 0x55, 0x55, 0xFF, 0xFF, 0};
    T_DISPLAY before = win(0).pstDisplay;
    EXPECT_EQ(RecallLoadExec(list, sizeof(list), 3), 0);
    EXPECT_EQ(last_mem->lstConfigOutput[0].pstAloConfig.opeMode, 1);
    EXPECT_EQ(last_mem->lstConfigOutput[1].pstAloConfig.opeMode, 1);
    EXPECT_EQ(0, memcmp(&before, &win(0).pstDisplay, sizeof(before)));
}

// A store on a preset memory with no room, or room for part of the file,
// fails and keeps the preset of that name as it was; a new name leaves no
// file; every preset listed recalls.
TEST_F(Control, AStoreOnAFullPresetMemoryKeepsThePresetItHad)
{
    name("3.ktg");
    win(0).pstWfm.inten = 11;
    act(110, 0);
    ASSERT_EQ(comm().pstDone, 1) << out;
    const std::vector<uint8_t> good = file_bytes("/mnt/pst/PST/3.ktg");
    // The comparison with the good file below means something only if this first store wrote a
    // whole preset.
    ASSERT_EQ(good.size(), sizeof(T_RECALL_BUF));
    // Neither 0 nor 8192 bytes holds a preset of 20040 bytes. The first fails before any byte is
    // written, the second part way through the file.
    for (rlim_t room : {0, 8192}) {
        SCOPED_TRACE(room);
        full_medium::with_room_for(room, [&] {
            win(0).pstWfm.inten = 22;
            act(110, 0);
            EXPECT_EQ(comm().pstDone, 2);
            name("4.ktg");
            act(110, 0);
            EXPECT_EQ(comm().pstDone, 2);
        });
        EXPECT_EQ(file_bytes("/mnt/pst/PST/3.ktg"), good);
        // Lists the whole folder, so a half-written file left under any other name would be found
        // too.
        std::vector<std::string> listed;
        for (const auto &e : std::filesystem::directory_iterator("/mnt/pst/PST"))
            listed.push_back(e.path().filename());
        EXPECT_EQ(listed, std::vector<std::string>{"3.ktg"});
        for (const std::string &f : listed) {
            testing::internal::CaptureStdout();
            EXPECT_EQ(RecallLoad(f.c_str()), 0) << f;
            testing::internal::GetCapturedStdout();
            // The store held 22 during the failed attempts. Reading 11 shows that the recall
            // brought back the content of the preset kept on disk.
            EXPECT_EQ(win(0).pstWfm.inten, 11) << f;
        }
    }
}

// A file is checked to its end before a value is applied. Each case must return -1, print the one
// line and leave the shared block byte for byte as it was.
TEST_F(Control, BrokenPresetFilesAreRefusedAndChangeNothing)
{
    RecallMake();
    tRecallBuf.fileVersion = 3;
    std::vector<uint8_t> good(reinterpret_cast<uint8_t *>(&tRecallBuf),
                              reinterpret_cast<uint8_t *>(&tRecallBuf) + sizeof(tRecallBuf));
    std::vector<uint8_t> runaway = good;
    runaway[40 + 2] = 0xFF;  // the first record's count runs over the next records
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut in the records", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"cut before the end record", std::vector<uint8_t>(good.begin(), good.begin() + 40 + 17340)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"empty", {}},
    };
    // Changed after the image was made and before the snapshot, so the store is not simply the
    // state the image was taken from.
    win(0).pstWfm.inten = 77;
    std::vector<uint8_t> before = last_preset;
    for (const Case &c : cases) {
        write_bytes("/mnt/pst/PST/t.ktg", c.bytes.data(), c.bytes.size());
        testing::internal::CaptureStdout();
        EXPECT_EQ(RecallLoad("t.ktg"), -1) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "BROKEN PRESET FILE !!\n") << c.what;
        EXPECT_EQ(last_preset, before) << c.what;
    }
    testing::internal::CaptureStdout();
    // The same check guards the path that loads from memory. With 1000 bytes the data ends within
    // the records, with 30 it ends within the 40-byte header.
    EXPECT_EQ(CaptureLoad(good.data(), 1000), -1);
    EXPECT_EQ(CaptureLoad(good.data(), 30), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(last_preset, before);

    // The display program hears of the failed recall.
    write_bytes("/mnt/pst/PST/t.ktg", good.data(), 1000);
    name("t.ktg");
    act(114, 0);
    EXPECT_EQ(comm().pstDone, 2);
}

// A capture is the picture followed by a complete preset image. The image starts at the picture's
// length, here 100, and that part alone is what `CaptureLoad()` takes.
TEST_F(Control, ACaptureCarriesTheSettingsItWasTakenWith)
{
    const uint8_t picture[100] = {'B', 'M'};
    win(3).pstVector.gainSel = 1;
    RecallMake();
    std::vector<uint8_t> bsg = CaptureBsg(picture, sizeof(picture));
    ASSERT_EQ(bsg.size(), sizeof(picture) + 20040);
    EXPECT_EQ(0, memcmp(bsg.data(), picture, sizeof(picture)));
    EXPECT_STREQ(reinterpret_cast<const char *>(&bsg[100]), "CAPTURE             ");
    // The file version lies at offset 34 of the preset header. One byte is enough to compare, as
    // the low byte comes first.
    EXPECT_EQ(bsg[100 + 34], RECALL_FILE_VERSION);

    // Set back before the load, so the 1 found afterwards can come only from the capture.
    win(3).pstVector.gainSel = 0;
    EXPECT_EQ(CaptureLoad(&bsg[100], 20040), 0);
    EXPECT_EQ(win(3).pstVector.gainSel, 1);
}

// Names with a folder part, the parent folder, a bare extension and an empty name must each be
// refused before anything is written. The done flag is cleared on each pass, so the 2 belongs to
// the name just tried.
TEST_F(Control, HandedNamesOutsideThePresetFolderAreRefused)
{
    const char *names[] = {"../x", "../../etc/x.ktg", "/tmp/x.ktg", "a/b.ktg", "..", ".ktg", ""};
    for (const char *n : names) {
        name(n);
        comm().pstDone = 0;
        act(110, 0);
        EXPECT_EQ(comm().pstDone, 2) << n;
        EXPECT_NE(out.find("ILLEGAL PRESET FILE NAME !!"), std::string::npos) << n;
    }
    // A name without its end in the hand-over field.
    memset(comm().pstName, 'a', sizeof(comm().pstName));
    act(110, 0);
    EXPECT_EQ(comm().pstDone, 2);
    EXPECT_FALSE(exists("/mnt/pst/x"));
    EXPECT_FALSE(exists("/mnt/x"));
    EXPECT_FALSE(exists("/tmp/x.ktg"));
    // `ls -A` also lists names that begin with a dot, so a file written as ".ktg" would be found.
    EXPECT_EQ(system("test -z \"$(ls -A /mnt/pst/PST)\""), 0) << "nothing written in the preset folder";

    name("../x");
    comm().pstDone = 0;
    act(114, 0);
    EXPECT_EQ(comm().pstDone, 2);

    // c_core's own callers get the same check.
    testing::internal::CaptureStdout();
    // Called directly, without the handler in between. The two refused calls give the expected
    // text twice, once for each.
    EXPECT_EQ(RecallSave("../x", ""), -1);
    EXPECT_EQ(RecallLoad("../../etc/hostname"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ILLEGAL PRESET FILE NAME !!\nILLEGAL PRESET FILE NAME !!\n");
    EXPECT_FALSE(exists("/mnt/pst/x"));
}

// A preset image as stored, its intensity of window 0 set to `inten`.
std::vector<uint8_t> preset_bytes(int16_t inten)
{
    // Has two side effects that callers must allow for: window 0 of the store keeps `inten`, and
    // `tRecallBuf` holds the new image. The version is set so that the image loads as a current
    // one, without migration.
    last_mem->lstPresetData[0].pstWfm.inten = inten;
    RecallMake();
    tRecallBuf.fileVersion = RECALL_FILE_VERSION;
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&tRecallBuf);
    return std::vector<uint8_t>(p, p + sizeof(tRecallBuf));
}

// Action 116 copies from the instrument to the USB memory and 117 the other way. In `pstCpyDone` 1
// stands for a complete copy and 2 for a failed one.
TEST_F(Control, PresetCopiesReportTheirOwnResult)
{
    name("3.ktg");
    act(110, 0);
    ASSERT_TRUE(exists("/mnt/pst/PST/3.ktg"));

    // No USB memory: both copies fail and the internal set survives.
    act(116, 0);
    EXPECT_EQ(comm().pstCpyDone, 2);
    EXPECT_NE(out.find("*** USB FILE WRITE FAILED ***"), std::string::npos);
    act(117, 0);
    EXPECT_EQ(comm().pstCpyDone, 2);
    EXPECT_TRUE(exists("/mnt/pst/PST/3.ktg"));

    // USB memory with a preset folder: the copy is the source's set.
    const std::vector<uint8_t> usb = preset_bytes(44);
    ASSERT_EQ(system("mkdir -p /mnt/ext/pst"), 0);
    write_bytes("/mnt/ext/pst/7.ktg", usb.data(), usb.size());
    act(116, 0);
    EXPECT_EQ(comm().pstCpyDone, 1);
    EXPECT_NE(out.find("*** USB FILE WRITE COMPLETE ***"), std::string::npos);
    // Equal digests mean that 7.ktg is gone from the USB memory: a copy makes the destination the
    // same set as the source and does not merge the two.
    EXPECT_EQ(folder_digest("/mnt/ext/pst"), folder_digest("/mnt/pst/PST"));

    ASSERT_EQ(system("rm /mnt/ext/pst/*.ktg"), 0);
    write_bytes("/mnt/ext/pst/7.ktg", usb.data(), usb.size());
    act(117, 0);
    EXPECT_EQ(comm().pstCpyDone, 1);
    EXPECT_EQ(folder_digest("/mnt/pst/PST"), folder_digest("/mnt/ext/pst"));
    EXPECT_EQ(file_bytes("/mnt/pst/PST/7.ktg"), usb);

    // An empty USB folder copies nothing and removes nothing.
    ASSERT_EQ(system("rm /mnt/ext/pst/*.ktg"), 0);
    act(117, 0);
    EXPECT_EQ(comm().pstCpyDone, 2);
    EXPECT_EQ(file_bytes("/mnt/pst/PST/7.ktg"), usb);
}

// A copy that cannot be made whole, in either direction, fails and leaves
// every preset of the destination byte for byte, those the source lacks
// too; a copy in of a broken preset is refused (3) and changes nothing.
TEST_F(Control, APresetCopyIsWholeOrLeavesTheDestinationAsItWas)
{
    ASSERT_EQ(system("mkdir -p /mnt/ext/pst"), 0);
    // The three images differ in intensity, so a file can be traced to its origin. Name 0 exists
    // on both sides with different content, 1 only inside and 7 only on the USB memory. One copy
    // would thus have to replace, add and remove.
    const std::vector<uint8_t> a = preset_bytes(11), b = preset_bytes(22), old = preset_bytes(33);
    write_bytes("/mnt/pst/PST/0.ktg", a.data(), a.size());
    write_bytes("/mnt/pst/PST/1.ktg", b.data(), b.size());
    write_bytes("/mnt/ext/pst/0.ktg", old.data(), old.size());
    write_bytes("/mnt/ext/pst/7.ktg", old.data(), old.size());
    // Both digests are taken before the first copy. Each failed or refused copy below is held
    // against them.
    const auto internal = folder_digest("/mnt/pst/PST"), usb = folder_digest("/mnt/ext/pst");
    struct Case {
        int id;
        const char *to;
        uint16_t done;
    };
    // Both directions are tried with no room and with room for part of one file. Source and
    // destination are both compared, so a copy that harmed its source would fail too.
    for (const Case &c : {Case{116, "/mnt/ext/pst", 2}, Case{117, "/mnt/pst/PST", 2}}) {
        for (rlim_t room : {0, 8192}) {
            SCOPED_TRACE(std::to_string(c.id) + " with room for " + std::to_string(room));
            full_medium::with_room_for(room, [&] { act(c.id, 0); });
            EXPECT_EQ(comm().pstCpyDone, c.done) << out;
            EXPECT_EQ(folder_digest("/mnt/pst/PST"), internal);
            EXPECT_EQ(folder_digest("/mnt/ext/pst"), usb);
        }
    }

    struct Broken {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    // The last entry is one byte longer than a preset. A file must have the exact size, not just
    // enough bytes.
    const Broken broken[] = {
        {"cut short", std::vector<uint8_t>(old.begin(), old.begin() + 8192)},
        {"cut before its end record", std::vector<uint8_t>(old.begin(), old.begin() + 40 + 17340)},
        {"empty", {}},
        {"longer than a preset", std::vector<uint8_t>(sizeof(T_RECALL_BUF) + 1, 0)},
    };
    for (const Broken &k : broken) {
        SCOPED_TRACE(k.what);
        // Each broken file takes the same name and lies beside two good ones, 0.ktg and 7.ktg. The
        // unchanged digest shows that the good ones are not copied either: one broken file refuses
        // the whole copy.
        write_bytes("/mnt/ext/pst/5.ktg", k.bytes.data(), k.bytes.size());
        act(117, 0);
        EXPECT_EQ(comm().pstCpyDone, PST_COPY_REFUSED) << out;
        EXPECT_NE(out.find("BROKEN PRESET FILE !! 5.ktg"), std::string::npos) << out;
        EXPECT_EQ(folder_digest("/mnt/pst/PST"), internal);
    }
    // Has to go before the next copy in, which would otherwise be refused again.
    remove("/mnt/ext/pst/5.ktg");

    // With room both copies are whole: the destination is the source's set.
    act(117, 0);
    EXPECT_EQ(comm().pstCpyDone, 1);
    EXPECT_EQ(folder_digest("/mnt/pst/PST"), usb);
    // After the copy in, both folders are equal. A further preset makes them differ, so the copy
    // out has something to do.
    write_bytes("/mnt/pst/PST/2.ktg", b.data(), b.size());
    act(116, 0);
    EXPECT_EQ(comm().pstCpyDone, 1);
    EXPECT_EQ(folder_digest("/mnt/ext/pst"), folder_digest("/mnt/pst/PST"));
}

// ALL COPY INT->USB onto a USB memory with less room than the presets fails
// and leaves every USB file as it was, the room the files would take
// counted as the memory counts it; a copy that leaves the memory with no
// free block is a failed copy as well; with room it is whole.
TEST_F(Control, ACopyOntoAUsbMemoryWithoutRoomFailsAndKeepsItsFiles)
{
    ASSERT_EQ(system("mkdir -p /mnt/ext/pst"), 0);
    const std::vector<uint8_t> a = preset_bytes(11), b = preset_bytes(22), old = preset_bytes(33);
    write_bytes("/mnt/pst/PST/0.ktg", a.data(), a.size());
    write_bytes("/mnt/pst/PST/1.ktg", b.data(), b.size());
    write_bytes("/mnt/ext/pst/7.ktg", old.data(), old.size());
    const auto usb = folder_digest("/mnt/ext/pst");
    // Rounds up to whole KiB: 20040 + 1023 is 21063, and divided by 1024 that gives 20... so a
    // preset counts as 20 KiB here and the two internal ones as 40.
    const uint32_t preset_kib = (uint32_t)(sizeof(T_RECALL_BUF) + 1023) / 1024;
    // With a preset at 20 KiB the rooms are 0, 5, 20 and 39 KiB: nothing, part of a file, one
    // file, and one KiB less than both files need.
    for (uint32_t room : {0u, 5u, preset_kib, 2 * preset_kib - 1}) {
        SCOPED_TRACE("room " + std::to_string(room) + " KiB");
        // Cleared first, so a 2 left by the pass before cannot pass for this one's result.
        comm().pstCpyDone = 0;
        full_medium::with_usb_room(room, [&] { act(116, 0); });
        EXPECT_EQ(comm().pstCpyDone, 2) << out;
        EXPECT_NE(out.find("*** USB FILE WRITE FAILED ***"), std::string::npos) << out;
        EXPECT_EQ(out.find("*** USB FILE WRITE COMPLETE ***"), std::string::npos) << out;
        EXPECT_EQ(folder_digest("/mnt/ext/pst"), usb);
    }
    // Room for the copy and none after it.
    remove("/mnt/ext/pst/7.ktg");
    full_medium::with_usb_room(2 * preset_kib, [&] { act(116, 0); });
    EXPECT_EQ(comm().pstCpyDone, 2) << out;
    EXPECT_NE(out.find("*** USB FILE WRITE FAILED ***"), std::string::npos) << out;
    // Room to spare.
    full_medium::with_usb_room(10 * preset_kib, [&] { act(116, 0); });
    EXPECT_EQ(comm().pstCpyDone, 1) << out;
    EXPECT_EQ(folder_digest("/mnt/ext/pst"), folder_digest("/mnt/pst/PST"));
}

// A preset is taken only when it parses whole. Each damage of a good
// preset is refused by the recall (nothing applied) and by the copy in from
// the USB memory (the internal presets byte for byte); the good one is kept.
TEST_F(Control, ADamagedPresetIsRefusedByTheRecallAndTheCopyIn)
{
    ASSERT_EQ(system("mkdir -p /mnt/ext/pst"), 0);
    const std::vector<uint8_t> good = preset_bytes(11);
    write_bytes("/mnt/pst/PST/0.ktg", good.data(), good.size());
    const auto internal = folder_digest("/mnt/pst/PST");
    // The damages are placed by `offsetof`, so they follow the layout of the structure instead of
    // repeating its numbers.
    const size_t first = offsetof(T_RECALL_BUF, buf), count_at = offsetof(T_RECALL_BUF, bufferCount);
    struct Case {
        const char *what;
        std::function<void(std::vector<uint8_t> &)> damage;
    } cases[] = {
        {"cut short", [](std::vector<uint8_t> &f) { f.resize(8192); }},
        {"zero length", [](std::vector<uint8_t> &f) { f.clear(); }},
        // The first record's (address 0, one 2-byte value) count 2 made 255.
        {"count changed", [&](std::vector<uint8_t> &f) { f[first + 2] = 255; }},
        // Address 94 is no preset address.
        {"address changed", [&](std::vector<uint8_t> &f) { f[first] = 94; }},
        // The header puts the end record one record early, and late.
        {"end moved early", [&](std::vector<uint8_t> &f) { f[count_at] = (uint8_t)(f[count_at] - 11); }},
        {"end moved late", [&](std::vector<uint8_t> &f) { f[count_at] = (uint8_t)(f[count_at] + 3); }},
        {"end record lost", [&](std::vector<uint8_t> &f) { f[first + 17340] = 0; }},
    };
    // Differs from the 11 inside the images, so a recall that applied the intensity before it
    // refused the file would show in the snapshot.
    win(0).pstWfm.inten = 55;
    const std::vector<uint8_t> before = last_preset;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        // A damage that changed nothing would make the refusals below meaningless. With
        // `bufferCount` at 17340, or 0x43BC, the low byte 188 becomes 177 or 191. Neither case
        // carries into the high byte, so the header says 17329 or 17343.
        ASSERT_NE(bad, good);
        write_bytes("/mnt/ext/pst/0.ktg", bad.data(), bad.size());
        act(117, 0);
        EXPECT_EQ(comm().pstCpyDone, PST_COPY_REFUSED) << out;
        EXPECT_NE(out.find("BROKEN PRESET FILE !! 0.ktg"), std::string::npos) << out;
        EXPECT_EQ(folder_digest("/mnt/pst/PST"), internal);

        // The same bytes go straight into the internal folder, past the check of the copy. The
        // recall has to find the damage itself.
        write_bytes("/mnt/pst/PST/9.ktg", bad.data(), bad.size());
        testing::internal::CaptureStdout();
        EXPECT_EQ(RecallLoad("9.ktg"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "BROKEN PRESET FILE !!\n");
        EXPECT_EQ(last_preset, before);
        // Removed again because the next pass compares the internal folder with a digest taken
        // without this file.
        remove("/mnt/pst/PST/9.ktg");
    }
    // The good one is taken: copied in and recalled.
    write_bytes("/mnt/ext/pst/0.ktg", good.data(), good.size());
    act(117, 0);
    EXPECT_EQ(comm().pstCpyDone, 1) << out;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RecallLoad("0.ktg"), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(win(0).pstWfm.inten, 11);
}

// Action 256 with preset mode 1 stores the current settings. On model 0 it does nothing; on model
// 1 it writes `shortcut.lsa` and starts the LED blink by setting its step to 1. The name handed
// over by the display program is neither used nor changed.
TEST_F(Control, TheShortcutUsesItsOwnNameOnTheSecondModelOnly)
{
    name("5.ktg");
    last_mem->lstPanel.presetMode = 1;
    comm().model = 0;
    act(256, 0);
    EXPECT_FALSE(exists("/mnt/pst/PST/shortcut.lsa"));
    EXPECT_EQ(manage.shortcut_led_count, 0);

    comm().model = 1;
    act(256, 0);
    EXPECT_EQ(file_bytes("/mnt/pst/PST/shortcut.lsa").size(), 20040u);
    EXPECT_EQ(manage.shortcut_led_count, 1);
    EXPECT_STREQ(comm().pstName, "5.ktg");
    EXPECT_FALSE(exists("/mnt/pst/PST/5.ktg"));
}

// In recall mode the shortcut loads "shortcut.lsa" and hands the change to
// the display program as a remote change: the first change entry names the
// shortcut and key code 8 has the store read again. While that entry still
// holds a change not taken, the recall announces nothing.
TEST_F(Control, TheShortcutRecallLoadsItsPresetAndAnnouncesItAsARemoteChange)
{
    comm().model = 1;
    name("5.ktg");
    last_mem->lstPanel.presetMode = 1;
    win(2).pstWfm.sweepMagH = 2;
    act(256, 0);
    ASSERT_TRUE(exists("/mnt/pst/PST/shortcut.lsa"));
    // Empties the key queue and returns the key codes found, in order. LED records share the queue
    // and carry `PANEL_KEY_NONE`, so they are left out.
    auto keys = [] {
        std::vector<int> codes;
        USBKEY_MSG_ST k;
        while (msg_receive(manage.msgid_usbkey, k, IPC_NOWAIT) >= 0)
            if (k.command != PANEL_KEY_NONE)  // not an LED record
                codes.push_back(k.command);
        return codes;
    };
    // Throws away what the store just sent, so that the first case sees only its own messages.
    keys();

    // An entry counts as taken if it is `PARM_CHG_FREE` or 0; both get 256, the shortcut's action.
    // Entry 812 is still waiting for the display program and must survive, and then no key code is
    // sent.
    const struct {
        const char *name;
        uint16_t entry;      // the first change entry before the recall
        uint16_t announced;  // ... and after it
        std::vector<int> keys;
    } cases[] = {
        {"free entry", PARM_CHG_FREE, 256, {PANEL_KEY_REMOTE_CHANGE}},
        {"entry 0", 0, 256, {PANEL_KEY_REMOTE_CHANGE}},
        {"entry not taken yet", 812, 812, {}},
    };
    for (const auto &c : cases) {
        last_mem->lstPanel.presetMode = 0;
        win(2).pstWfm.sweepMagH = 0;
        // The 3 is a marker. An announcement writes 0 over it, so a 3 afterwards shows that the
        // entry was left alone.
        comm().param[0] = {c.entry, 3};
        comm().pstDone = 0;
        act(256, 0);
        EXPECT_EQ(win(2).pstWfm.sweepMagH, 2) << c.name << ": the shortcut's preset is loaded\n" << out;
        EXPECT_EQ(comm().param[0].action, c.announced) << c.name;
        EXPECT_EQ(comm().param[0].slot_disp, c.announced == c.entry ? 3 : 0) << c.name;
        EXPECT_EQ(keys(), c.keys) << c.name;
        EXPECT_EQ(comm().pstDone, 0) << c.name << ": no done flag";
        EXPECT_STREQ(comm().pstName, "5.ktg") << c.name;
    }
}

// A recall on behalf of a remote command (the remote refresh flag at 1)
// loads nothing, blanks no window and gives no done flag, but resets the
// hardware; it ends the remote refresh, so that the next recall from the
// keys loads its preset again.
TEST_F(Control, ARemoteRefreshRecallLoadsNothingAndTheNextRecallLoadsAgain)
{
    c_core_rem_take_sdi_unit_changes();  // no unit settings of a case before
    name("3.ktg");
    win(2).pstWfm.sweepMagH = 2;
    act(110, 0);
    ASSERT_TRUE(exists("/mnt/pst/PST/3.ktg"));
    win(2).pstWfm.sweepMagH = 0;

    // With the flag at 1 the recall takes its short path. The values set next are the ones this
    // path must not touch; the preset on disk would bring 2 for the field that now holds 0.
    manage.remote_gui_refresh = 1;
    manage.display_change = 0;
    comm().pstDone = 0;
    act(114, 0);
    EXPECT_EQ(win(2).pstWfm.sweepMagH, 0) << "nothing loaded";
    EXPECT_EQ(manage.display_change, 0) << "no window blanked";
    EXPECT_EQ(comm().pstDone, 0);
    EXPECT_NE(out.find("HARDWARE RESET START"), std::string::npos) << out;
    EXPECT_EQ(manage.remote_gui_refresh, 0);

    // The first pass shows that the refresh has ended, the second that an ordinary recall does not
    // start it again. The done flag is only checked to be set, because the hardware reset may fail
    // without units.
    for (int recall = 1; recall <= 2; recall++) {
        win(2).pstWfm.sweepMagH = 0;
        comm().pstDone = 0;
        act(114, 0);
        EXPECT_EQ(win(2).pstWfm.sweepMagH, 2) << "recall " << recall << " from the keys loads\n" << out;
        EXPECT_NE(comm().pstDone, 0) << recall;
    }
}

// ---- the key and LED record -----------------------------------------------

class Panel : public Control {
protected:
    // Takes one record and fails the case if the queue is empty. The record is filled with 0xEE
    // beforehand, so a field that the message does not fill cannot look like a zero.
    USBKEY_MSG_ST next_key(int qid)
    {
        USBKEY_MSG_ST k;
        memset(&k, 0xEE, sizeof(k));
        EXPECT_GE(msg_receive(qid, k, IPC_NOWAIT), 0) << "a record was sent";
        return k;
    }
    // Takes a message off the queue when there is one. A call that returns false has therefore
    // used up that record, and repeated calls empty the queue.
    bool nothing_sent() { MSG_BUF m; return msg_receive_buf(manage.msgid_usbkey, m, IPC_NOWAIT) < 0; }
    // Reads the bright bits only; the dim level of an LED is in `mid` and is checked apart.
    std::set<int> lit(const USBKEY_MSG_ST &k)
    {
        std::set<int> s;
        for (int i = 0; i < USBKEY_LED_COUNT; i++)
            if (usbkey_led_lit(k.brt, i))
                s.insert(i);
        return s;
    }
    // Goes through `interpret_gui()` with a complete message, where `act()` calls the handler
    // directly. The set thus takes the whole path from message to key record.
    int send_set(int id, int16_t value)
    {
        GUI_MSG_ST m;
        memset(&m, 0, sizeof(m));
        m.id = MSGID_GUI;
        m.action = (uint16_t)id;
        m.slot_disp = 0;
        m.param.sht_par = value;
        testing::internal::CaptureStdout();
        int r = interpret_gui(&m);
        testing::internal::GetCapturedStdout();
        return r;
    }
    // Window 2 current, waveform mode, slot 1 holding an SDI unit, link A, and
    // every other panel setting that lights an LED switched off.
    void sdi_window_2(void)
    {
        // The LED-off value is not 0 everywhere. Key lock, layout, overlay, gain and sweep light
        // their LED at 0 and are therefore set to 1.
        last_mem->lstPanel = T_PANEL{};
        last_mem->lstPanel.displayNo = 2;
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstSystem.keylock = 1;
        // The configured and the real board id are set together, as the LED conditions look at
        // both.
        last_mem->lstBoadId.idSlot[1] = last_mem->lstRealBoadId.idSlot[1] = BOARD_SDI;
        last_mem->lstConfigInput[1].pstSdiConfig.linkFormat = 0;
        T_DISPLAY &d = win(2).pstDisplay;
        d.inputNo = 1;
        d.mode = 0;
        T_WFM &w = win(2).pstWfm;
        w.inputCh = 0;
        w.extRef = 0;
        w.overlaySel = 1;
        w.gainSel = 1;
        w.sweepSel = 1;
        w.displayCh = 0;
    }
};

// For ids 15 and 16 the value becomes the count, but not less than 1: 3 stays 3, while 0 and -2
// become 1. Id 17 sends a count of 1 even for the value 5. Each set must send exactly one record.
TEST_F(Panel, KeyParametersCarryTheirKeyCodeAndCount)
{
    const struct {
        int id;
        int16_t value;
        uint16_t code, count;
    } cases[] = {{15, 3, 38, 3}, {15, 0, 38, 1}, {16, -2, 123, 1}, {16, 2, 123, 2},
                 {17, 5, 97, 1}, {18, 0, 88, 1}, {19, 0, 105, 1}, {20, 0, 106, 1}, {21, 0, 104, 1}};
    for (const auto &c : cases) {
        ASSERT_EQ(send_set(c.id, c.value), 0);
        USBKEY_MSG_ST k = next_key(manage.msgid_usbkey);
        EXPECT_EQ(k.id, MSGID_USBKEY) << c.id;
        EXPECT_EQ(k.command, c.code) << c.id;
        EXPECT_EQ(k.count, c.count) << c.id << " " << c.value;
        EXPECT_TRUE(nothing_sent()) << c.id;
    }
    ctl_usbkey(USBKEY_ACT_REMOTE_CHANGE, 1);
    EXPECT_EQ(next_key(manage.msgid_usbkey).command, PANEL_KEY_REMOTE_CHANGE);
}

// The start's record sets the levels and asks for no key.
TEST_F(Panel, TheFirstRecordAsksForNoKey)
{
    sdi_window_2();
    init_usbkey();
    const USBKEY_MSG_ST k = next_key(manage.msgid_usbkey);
    EXPECT_EQ(k.command, PANEL_KEY_NONE);
    EXPECT_EQ(k.count, 1);
    EXPECT_EQ(k.brightness, 31);
    EXPECT_EQ(k.middle, 2);
    EXPECT_TRUE(nothing_sent());
}

TEST_F(Panel, TheLedsOfTheCurrentWindowAndOnlyThoseAreLit)
{
    sdi_window_2();
    init_usbkey();
    // Takes the start's record off the queue, so the next one read is the LED record asked for
    // below.
    next_key(manage.msgid_usbkey);
    ctl_usbkey(0, 1);
    USBKEY_MSG_ST k = next_key(manage.msgid_usbkey);
    EXPECT_EQ(k.command, PANEL_KEY_NONE);
    // Link A, slot 1, LED 13, waveform mode, display channel 0 and window 2. The sets are compared
    // whole, so an LED too many fails as well as one missing.
    EXPECT_EQ(lit(k), (std::set<int>{6, 7, 13, 21, 29, 40}));
    for (int i = 0; i < USBKEY_LED_COUNT; i++)
        EXPECT_TRUE(usbkey_led_lit(k.mid, i)) << i;
    EXPECT_EQ(k.brightness, 31);
    EXPECT_EQ(k.middle, 2);
    EXPECT_EQ(k.darkness, 0);
    // The state keeps a copy of the 15 bytes of lit bits for the remote panel.
    EXPECT_EQ(0, memcmp(manage.rmtpnl_led, k.brt, 15));

    // Link B of a dual-link input lights both link LEDs.
    last_mem->lstConfigInput[1].pstSdiConfig.linkFormat = 1;
    win(2).pstWfm.inputCh = 1;
    ctl_usbkey(0, 1);
    std::set<int> both = lit(next_key(manage.msgid_usbkey));
    EXPECT_TRUE(both.count(6) && both.count(9));

    // A window without input lights none of the input LEDs.
    win(2).pstDisplay.inputNo = -1;
    // External reference would light its LED for an SDI input. Here it must stay dark because the
    // window has no input to refer to.
    win(2).pstWfm.extRef = 1;
    ctl_usbkey(0, 1);
    EXPECT_EQ(lit(next_key(manage.msgid_usbkey)), (std::set<int>{13, 21, 40}));
}

// The LED record is compared with the one before, and a repeat is not sent. The first one after
// the start also goes to the remote panel's queue, with the same bytes.
TEST_F(Panel, OnlyAChangedRecordIsSentAndTheFirstAlsoToTheRemotePanel)
{
    sdi_window_2();
    init_usbkey();
    next_key(manage.msgid_usbkey);
    testing::internal::CaptureStdout();
    ctl_usbkey(675, 1);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "USB KEY for USB REMOTE PANEL INIT.<<SEND DATA>>\n");
    USBKEY_MSG_ST first = next_key(manage.msgid_usbkey);
    USBKEY_MSG_ST remote = next_key(manage.msgid_usbrmtpnl);
    EXPECT_EQ(0, memcmp(&first, &remote, sizeof(first)));

    ctl_usbkey(675, 1);  // a waveform intensity: no LED moves
    EXPECT_TRUE(nothing_sent());
    // Vector mode moves an LED, number 24, so this call sends again. The remote panel's queue
    // stays empty this time.
    win(2).pstDisplay.mode = 1;
    ctl_usbkey(666, 1);
    EXPECT_EQ(lit(next_key(manage.msgid_usbkey)).count(24), 1u);
    MSG_BUF m;
    EXPECT_LT(msg_receive_buf(manage.msgid_usbrmtpnl, m, IPC_NOWAIT), 0);
}

TEST_F(Panel, BacklightFollowsTheSettingAndTheDisplayOffActions)
{
    sdi_window_2();
    last_mem->lstSystem.displayBackLight = 1;
    init_usbkey();
    next_key(manage.msgid_usbkey);
    // Each step gives a level that differs from the one before: 3, 4, 3, 4, 0, 3. This matters
    // because an unchanged record is not sent and `next_key()` would then fail. A display-off
    // action gives 4, and the next other action returns to the setting.
    const struct {
        int action;
        int16_t setting;
        uint8_t bklt;
    } steps[] = {{0, 1, 3}, {100, 1, 4}, {0, 1, 3}, {USBKEY_ACT_DISPLAY_OFF, 1, 4},
                 {USBKEY_ACT_BACKLIGHT, 0, 0}, {USBKEY_ACT_BACKLIGHT, 1, 3}};
    for (const auto &s : steps) {
        last_mem->lstSystem.displayBackLight = s.setting;
        ctl_usbkey(s.action, 1);
        EXPECT_EQ(next_key(manage.msgid_usbkey).bklt, s.bklt) << s.action;
    }
    // Power off adds 0x80 to the level, so 3 becomes 0x83.
    manage.power_off = 1;
    testing::internal::CaptureStdout();
    ctl_usbkey(0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Power Off : [ ENABLE ] 0083\n");
    EXPECT_EQ(next_key(manage.msgid_usbkey).bklt, 0x83);
}

// The 41 LED conditions row by row. Every case starts from one panel state
// (window 2 current, waveform mode, slot 1 an SDI unit shown on link A, every
// other LED setting off) and changes it; the whole record, every byte of its
// lit and middle bits, must then be what the instrument's LED places give for
// the LEDs lit.
class LedTable : public Panel {
protected:
    // The place {byte, bit} of each LED in the record.
    static constexpr uint8_t PLACE[41][2] = {
        {0, 0x10}, {0, 0x08}, {0, 0x04}, {0, 0x02}, {0, 0x01}, {1, 0x04}, {1, 0x02}, {1, 0x01}, {2, 0x04},
        {2, 0x02}, {2, 0x01}, {3, 0x04}, {3, 0x02}, {3, 0x01}, {4, 0x04}, {4, 0x02}, {4, 0x01}, {5, 0x02},
        {5, 0x01}, {6, 0x04}, {6, 0x02}, {6, 0x01}, {7, 0x04}, {7, 0x02}, {7, 0x01}, {8, 0x04}, {8, 0x02},
        {8, 0x01}, {9, 0x02}, {9, 0x01}, {10, 0x02}, {10, 0x01}, {11, 0x02}, {11, 0x01}, {12, 0x04},
        {12, 0x02}, {12, 0x01}, {13, 0x02}, {13, 0x01}, {14, 0x02}, {14, 0x01},
    };
    // Builds the 15 bytes from LED numbers. LEDs 6 and 7 share byte 1 with the bits 0x02 and 0x01,
    // so together they give 0x03 there. Bits are joined by OR, and the order of the numbers does
    // not matter.
    static std::vector<uint8_t> bits_of(const std::set<int> &leds)
    {
        std::vector<uint8_t> b(15, 0);
        for (int i : leds)
            b[PLACE[i][0]] |= PLACE[i][1];
        return b;
    }
    // The starting state; lights 6 (link A), 7 (slot 1), 13, 21 (waveform),
    // 29 (display channel 0) and 40 (window 2).
    void start_state()
    {
        // Resets what any case may have changed, so the cases do not depend on their order. A case
        // that changes a further field needs that field reset here too.
        LAST_MEMORY_ST &m = *last_mem;
        m.lstPanel = T_PANEL{};
        m.lstPanel.displayNo = 2;
        m.lstPanel.displayMultiSel = 1;
        m.lstSystem.keylock = 1;
        manage.shortcut_led_count = 0;
        memset(manage.ft_slot_ch, 0, sizeof(manage.ft_slot_ch));
        for (int s = 0; s < 4; s++) {
            m.lstBoadId.idSlot[s] = m.lstRealBoadId.idSlot[s] = 1;
            m.lstConfigInput[s] = CONFIG_INPUT_ST{};
        }
        // All four windows get the same content. A case that makes another window the current one
        // then moves the window's LED and nothing else.
        for (int w = 0; w < 4; w++) {
            PRESET_DATA_ST &p = win(w);
            p = PRESET_DATA_ST{};
            p.pstDisplay.inputNo = 1;
            p.pstWfm.overlaySel = p.pstWfm.gainSel = p.pstWfm.sweepSel = 1;
            p.pstVector.gainSel = 1;
            p.pstEye.eyeGainSel = p.pstEye.eyeSweepSel = 1;
            p.pstMpegWfm.overlaySel = p.pstMpegWfm.gainSel = p.pstMpegWfm.sweepSel = 1;
            p.pstMpegVector.gainSel = 1;
        }
    }
    // Reads the record kept in the state, not one from the queue. A case whose record equals the
    // one before sends nothing and can still be checked.
    const USBKEY_MSG_ST &record() { return reinterpret_cast<const USBKEY_MSG_ST &>(manage.led_msg); }
};

constexpr uint8_t LedTable::PLACE[41][2];

// Shorthands for the cases: the current window's record and its slot's.
PRESET_DATA_ST &W2() { return last_mem->lstPresetData[2]; }
CONFIG_INPUT_ST &S1() { return last_mem->lstConfigInput[1]; }
// Sets the configured and the real id apart from each other, for a slot set up for one unit while
// another or none is fitted. In the real id the high byte may carry a revision: 0x020A counts as
// the same unit as 10.
void slot1_type(int16_t configured, int16_t real)
{
    last_mem->lstBoadId.idSlot[1] = configured;
    last_mem->lstRealBoadId.idSlot[1] = real;
}

TEST_F(LedTable, EachConditionLightsItsLedAndOnlyWhenMet)
{
    const std::set<int> start = {6, 7, 13, 21, 29, 40};
    // Each row gives only the difference from the starting state. The setters are plain function
    // pointers, so the lambdas capture nothing and work on the shared state alone.
    const struct {
        const char *what;
        void (*set)();
        std::set<int> on, off;  // against the starting state
    } cases[] = {
        {"as it starts", [] {}, {}, {}},
        // 0: the shortcut blink's steps 1 and 3.
        {"shortcut step 1", [] { manage.shortcut_led_count = 1; }, {0}, {}},
        {"shortcut step 2", [] { manage.shortcut_led_count = 2; }, {}, {}},
        {"shortcut step 3", [] { manage.shortcut_led_count = 3; }, {0}, {}},
        {"shortcut step 4", [] { manage.shortcut_led_count = 4; }, {}, {}},
        {"key lock off", [] { last_mem->lstSystem.keylock = 0; }, {1}, {}},
        // 2: external reference of an SDI input, and its 3G exception.
        {"external reference", [] { W2().pstWfm.extRef = 1; }, {2}, {}},
        {"external reference 2", [] { W2().pstWfm.extRef = 2; }, {}, {}},
        {"3G single link below the 3G formats",
         [] { W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, manage.ft_slot_ch[1][0] = 0xA05; }, {2}, {}},
        {"3G on format 0xA06",
         [] { W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, manage.ft_slot_ch[1][0] = 0xA06; }, {}, {}},
        {"3G on format 0xA08",
         [] { W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 4, manage.ft_slot_ch[1][0] = 0xA08; }, {}, {}},
        {"3G above the 3G formats",
         [] { W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 4, manage.ft_slot_ch[1][0] = 0xA09; }, {2}, {}},
        {"3G format of the unit's link B",
         [] {
             // Input channel 1 makes the second format count. Link A holds 0x001, which would
             // light the LED, and link B holds 0xA07, inside the range 0xA06 to 0xA08 that keeps
             // it dark.
             W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, S1().pstAnalogConfig.inputCh = 1;
             manage.ft_slot_ch[1][0] = 0x001, manage.ft_slot_ch[1][1] = 0xA07;
         },
         {}, {}},
        {"3G link B outside the 3G formats",
         [] {
             // The two formats swapped: the one in the range now belongs to the link that is not
             // shown, and the LED lights.
             W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, S1().pstAnalogConfig.inputCh = 1;
             manage.ft_slot_ch[1][0] = 0xA07, manage.ft_slot_ch[1][1] = 0x001;
         },
         {2}, {}},
        {"3G of link type 1",
         [] {
             // With link type 1 the format no longer matters. The value 0x001 lies outside the
             // range, and still the LED stays dark.
             W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, S1().pstSdiConfig.linkType = 1;
             manage.ft_slot_ch[1][0] = 0x001;
         },
         {}, {}},
        {"3G of link type 1 on status page 2",
         [] {
             // The way back from link type 1: status mode together with page 2 lights the
             // reference LED again. The next two cases take one of the two conditions away each.
             W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, S1().pstSdiConfig.linkType = 1;
             W2().pstDisplay.mode = 4, W2().pstStatSdi.statusMode = 2;
         },
         {2, 23}, {21}},
        {"3G of link type 1 on status page 1",
         [] {
             // Status mode with page 1. The mode LEDs change from 21 to 23, but the reference LED
             // stays dark.
             W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, S1().pstSdiConfig.linkType = 1;
             W2().pstDisplay.mode = 4, W2().pstStatSdi.statusMode = 1;
         },
         {23}, {21}},
        {"3G link type 1, status page 2 in waveform mode",
         [] {
             // Page 2 is selected but not shown, as the window is in waveform mode, so it has no
             // effect.
             W2().pstWfm.extRef = 1, S1().pstSdiConfig.linkFormat = 3, S1().pstSdiConfig.linkType = 1;
             W2().pstStatSdi.statusMode = 2;
         },
         {}, {}},
        {"3G exception met, reference off",
         [] { S1().pstSdiConfig.linkFormat = 3, manage.ft_slot_ch[1][0] = 0x001; }, {}, {}},
        {"composite reference", [] { slot1_type(5, 5), W2().pstAnalogWfm.extRef = 1; }, {2}, {}},
        {"composite takes its own reference", [] { slot1_type(5, 5), W2().pstWfm.extRef = 1; }, {}, {}},
        {"MPEG has no reference LED nor link LEDs", [] { slot1_type(6, 6), W2().pstWfm.extRef = 1; }, {}, {6}},
        {"a slot set up for MPEG without its unit", [] { slot1_type(6, 63), W2().pstWfm.extRef = 1; }, {}, {6}},
        // 3, 4, 7, 10: the input slot.
        {"slot 0", [] { W2().pstDisplay.inputNo = 0; }, {4}, {7}},
        {"slot 2", [] { W2().pstDisplay.inputNo = 2; }, {10}, {7}},
        {"slot 3", [] { W2().pstDisplay.inputNo = 3; }, {3}, {7}},
        {"system mode 1", [] { last_mem->lstPanel.systemMode = 1; }, {5}, {}},
        {"system mode 2", [] { last_mem->lstPanel.systemMode = 2; }, {}, {}},
        {"capture mode 1", [] { last_mem->lstPanel.captureMode = 1; }, {8}, {}},
        {"capture mode 2", [] { last_mem->lstPanel.captureMode = 2; }, {}, {}},
        // 6 and 9: the link shown, or both when the input carries both.
        {"link B shown", [] { W2().pstWfm.inputCh = 1; }, {9}, {6}},
        {"link B shown of a dual link", [] { W2().pstWfm.inputCh = 1, S1().pstSdiConfig.linkFormat = 1; }, {9}, {}},
        {"dual link", [] { S1().pstSdiConfig.linkFormat = 1; }, {9}, {}},
        {"2K dual link", [] { S1().pstSdiConfig.linkFormat = 2; }, {9}, {}},
        {"3G level A", [] { S1().pstSdiConfig.linkFormat = 3; }, {}, {}},
        {"3G level B", [] { S1().pstSdiConfig.linkFormat = 4; }, {}, {}},
        {"3G unit, manual format on both links",
         [] { slot1_type(1, 10), S1().pstSdiConfig.manualFormat = 1, S1().pstSdiConfig.manLink = 2; }, {9}, {}},
        {"3G unit of a later revision, manual format on both links",
         [] { slot1_type(1, 0x020A), S1().pstSdiConfig.manualFormat = 1, S1().pstSdiConfig.manLink = 2; }, {9}, {}},
        {"3G unit, manual format on one link of a dual link",
         [] {
             // In manual format the link setting decides and the detected link format is ignored:
             // one link asked for, so link format 1 does not light LED 9. The case after it shows
             // the reverse for automatic format.
             slot1_type(1, 10), S1().pstSdiConfig.manualFormat = 1, S1().pstSdiConfig.manLink = 1;
             S1().pstSdiConfig.linkFormat = 1;
         },
         {}, {}},
        {"3G unit, automatic format, dual link",
         [] { slot1_type(1, 10), S1().pstSdiConfig.linkFormat = 1, S1().pstSdiConfig.manLink = 1; }, {9}, {}},
        {"3G unit, automatic format, both links asked for",
         [] { slot1_type(1, 10), S1().pstSdiConfig.manLink = 2; }, {}, {}},
        {"SDI unit, manual format on both links",
         [] { S1().pstSdiConfig.manualFormat = 1, S1().pstSdiConfig.manLink = 2; }, {}, {}},
        {"composite link B", [] { slot1_type(5, 5), S1().pstAnalogConfig.inputCh = 1; }, {9}, {6}},
        {"composite ignores the waveform's link and the link format",
         [] { slot1_type(5, 5), W2().pstWfm.inputCh = 1, S1().pstSdiConfig.linkFormat = 1; }, {}, {}},
        {"preset mode 1", [] { last_mem->lstPanel.presetMode = 1; }, {19}, {}},
        {"preset mode 2", [] { last_mem->lstPanel.presetMode = 2; }, {22}, {}},
        {"preset mode 3", [] { last_mem->lstPanel.presetMode = 3; }, {}, {}},
        // 20, 21, 23, 24, 26, 27: the display mode.
        {"vector mode", [] { W2().pstDisplay.mode = 1; }, {24}, {21}},
        {"picture mode", [] { W2().pstDisplay.mode = 2; }, {27}, {21}},
        {"audio mode", [] { W2().pstDisplay.mode = 3; }, {20}, {21}},
        {"status mode", [] { W2().pstDisplay.mode = 4; }, {23}, {21}},
        {"eye mode", [] { W2().pstDisplay.mode = 5; }, {26}, {21}},
        // 28: overlay off.
        {"overlay off", [] { W2().pstWfm.overlaySel = 0; }, {28}, {}},
        {"MPEG overlay setting of an SDI input", [] { W2().pstMpegWfm.overlaySel = 0; }, {}, {}},
        {"MPEG overlay off", [] { slot1_type(6, 6), W2().pstMpegWfm.overlaySel = 0; }, {28}, {6}},
        {"waveform overlay setting of an MPEG input", [] { slot1_type(6, 6), W2().pstWfm.overlaySel = 0; }, {}, {6}},
        {"composite overlay", [] { slot1_type(5, 5), W2().pstWfm.overlaySel = 0; }, {}, {}},
        // 29, 31, 33: the display channels.
        {"channel 1", [] { W2().pstWfm.displayCh = 1; }, {31}, {29}},
        {"channel 2", [] { W2().pstWfm.displayCh = 2; }, {33}, {29}},
        {"channels 0 and 1", [] { W2().pstWfm.displayCh = 3; }, {31}, {}},
        {"channels 0 and 2", [] { W2().pstWfm.displayCh = 4; }, {33}, {}},
        {"channels 1 and 2", [] { W2().pstWfm.displayCh = 5; }, {31, 33}, {29}},
        {"all channels", [] { W2().pstWfm.displayCh = 6; }, {31, 33}, {}},
        {"channel 7", [] { W2().pstWfm.displayCh = 7; }, {}, {29}},
        {"MPEG channel of an SDI input", [] { W2().pstMpegWfm.displayCh = 1; }, {}, {}},
        {"MPEG channel", [] { slot1_type(6, 6), W2().pstMpegWfm.displayCh = 1; }, {31}, {6, 29}},
        {"composite channel", [] { slot1_type(5, 5), W2().pstAnalogWfm.displayCh = 2; }, {33}, {29}},
        // 30: gain x1 of the current mode.
        {"waveform gain", [] { W2().pstWfm.gainSel = 0; }, {30}, {}},
        {"vector gain", [] { W2().pstDisplay.mode = 1, W2().pstVector.gainSel = 0; }, {24, 30}, {21}},
        {"waveform gain in vector mode", [] { W2().pstDisplay.mode = 1, W2().pstWfm.gainSel = 0; }, {24}, {21}},
        {"vector gain in waveform mode", [] { W2().pstVector.gainSel = 0; }, {}, {}},
        {"eye gain", [] { W2().pstDisplay.mode = 5, W2().pstEye.eyeGainSel = 0; }, {26, 30}, {21}},
        {"no gain LED in picture mode",
         [] { W2().pstDisplay.mode = 2, W2().pstWfm.gainSel = W2().pstVector.gainSel = W2().pstEye.eyeGainSel = 0; },
         {27}, {21}},
        {"MPEG waveform gain", [] { slot1_type(6, 6), W2().pstMpegWfm.gainSel = 0; }, {30}, {6}},
        {"MPEG vector gain", [] { slot1_type(6, 6), W2().pstDisplay.mode = 1, W2().pstMpegVector.gainSel = 0; },
         {24, 30}, {6, 21}},
        {"SDI gains of an MPEG input",
         [] { slot1_type(6, 6), W2().pstWfm.gainSel = 0, W2().pstVector.gainSel = 0; }, {}, {6}},
        {"SDI vector gain of an MPEG input in vector mode",
         [] { slot1_type(6, 6), W2().pstDisplay.mode = 1, W2().pstVector.gainSel = 0; }, {24}, {6, 21}},
        {"no eye gain LED for MPEG",
         [] { slot1_type(6, 6), W2().pstDisplay.mode = 5, W2().pstEye.eyeGainSel = 0; }, {26}, {6, 21}},
        {"no gain LED for composite", [] { slot1_type(5, 5), W2().pstWfm.gainSel = 0; }, {}, {}},
        // 32: sweep of the current mode.
        {"waveform sweep", [] { W2().pstWfm.sweepSel = 0; }, {32}, {}},
        {"eye sweep", [] { W2().pstDisplay.mode = 5, W2().pstEye.eyeSweepSel = 0; }, {26, 32}, {21}},
        {"eye sweep in waveform mode", [] { W2().pstEye.eyeSweepSel = 0; }, {}, {}},
        {"no sweep LED in vector mode", [] { W2().pstDisplay.mode = 1, W2().pstWfm.sweepSel = 0; }, {24}, {21}},
        {"MPEG sweep", [] { slot1_type(6, 6), W2().pstMpegWfm.sweepSel = 0; }, {32}, {6}},
        {"SDI sweep of an MPEG input", [] { slot1_type(6, 6), W2().pstWfm.sweepSel = 0; }, {}, {6}},
        {"no eye sweep LED for MPEG",
         [] { slot1_type(6, 6), W2().pstDisplay.mode = 5, W2().pstEye.eyeSweepSel = 0; }, {26}, {6, 21}},
        {"no sweep LED for composite", [] { slot1_type(5, 5), W2().pstWfm.sweepSel = 0; }, {}, {}},
        // 35-38, 40: the current window and the layout.
        {"window 0", [] { last_mem->lstPanel.displayNo = 0; }, {36}, {40}},
        {"window 1", [] { last_mem->lstPanel.displayNo = 1; }, {38}, {40}},
        {"window 3", [] { last_mem->lstPanel.displayNo = 3; }, {35}, {40}},
        {"multi-window layout", [] { last_mem->lstPanel.displayMultiSel = 0; }, {37}, {}},
        {"layout 2", [] { last_mem->lstPanel.displayMultiSel = 2; }, {}, {}},
        {"a window without input",
         [] {
             // Sets each value that would light the reference, overlay, gain and sweep LEDs for an
             // input that exists. Without an input none of them may light, and the slot, link and
             // channel LEDs go out.
             W2().pstDisplay.inputNo = -1;
             W2().pstWfm.extRef = 1, W2().pstWfm.overlaySel = W2().pstWfm.gainSel = W2().pstWfm.sweepSel = 0;
         },
         {}, {6, 7, 29}},
    };
    init_usbkey();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before the case's own change, and the expected set is built from the
        // same starting point.
        start_state();
        c.set();
        std::set<int> lit = start;
        for (int i : c.off)
            lit.erase(i);
        lit.insert(c.on.begin(), c.on.end());
        testing::internal::CaptureStdout();
        ctl_usbkey(0, 1);
        testing::internal::GetCapturedStdout();
        const USBKEY_MSG_ST &k = record();
        // Compares the 15 bytes whole, so a bit that belongs to none of the 41 LEDs would fail as
        // well.
        EXPECT_EQ(std::vector<uint8_t>(k.brt, k.brt + 15), bits_of(lit));
        EXPECT_EQ(std::vector<uint8_t>(manage.rmtpnl_led, manage.rmtpnl_led + 15), bits_of(lit));
    }
    // The dim bits do not depend on the state, so one check after the last case is enough.
    std::set<int> all;
    for (int i = 0; i < 41; i++)
        all.insert(i);
    EXPECT_EQ(std::vector<uint8_t>(record().mid, record().mid + 15), bits_of(all)) << "every LED at least dim";
}

// While the shortcut blink runs (steps 1 to 4) every call sends its record,
// even one that moves no LED.
TEST_F(Panel, EveryStepOfTheShortcutBlinkIsSent)
{
    sdi_window_2();
    init_usbkey();
    next_key(manage.msgid_usbkey);
    ctl_usbkey(0, 1);
    next_key(manage.msgid_usbkey);
    // The first call of each step may send because the LED changed. The second call changes
    // nothing and must send all the same, so that is the one tested.
    for (int step : {2, 4, 1, 3}) {
        manage.shortcut_led_count = step;
        ctl_usbkey(0, 1);
        next_key(manage.msgid_usbkey);
        ctl_usbkey(0, 1);
        EXPECT_FALSE(nothing_sent()) << "step " << step << " again";
    }
    // The counts on either side of the blink, 0 and 5. The first call may send a changed record,
    // which the loop takes away; the repeat must then send nothing.
    for (int other : {0, 5}) {
        manage.shortcut_led_count = other;
        ctl_usbkey(0, 1);
        while (!nothing_sent())
            ;
        ctl_usbkey(0, 1);
        EXPECT_TRUE(nothing_sent()) << "count " << other;
    }
}

// ---- panel, key and window handlers -----------------------------------------

TEST_F(Control, ChangingWindowsBlanksOnlyAcrossThePairs)
{
    last_mem->lstPanel.displayMultiSel = 0;
    last_mem->lstPanel.displayMultiMode = 0;
    // The window shown last is 0. Going to window 1 only records the new window; nothing is
    // blanked and no persistence refresh is asked for.
    manage.persist_last_disp = 0;
    last_mem->lstPanel.displayNo = 1;
    act(10, 1);
    EXPECT_EQ(manage.display_change, 0);
    EXPECT_EQ(manage.persist_reflesh, 0);
    EXPECT_EQ(manage.persist_last_disp, 1);

    // Action 25 opens a key operation and 26 closes it. The change from window 1 to 2 falls in
    // between and blanks the display; closing the operation takes back the blanking and the
    // refresh request along with the enable flag.
    act(25, 2);
    EXPECT_EQ(manage.key_action_enable, 1);
    last_mem->lstPanel.displayNo = 2;
    act(10, 2);
    EXPECT_EQ(manage.display_change, 1);
    EXPECT_EQ(manage.persist_reflesh, 1);
    EXPECT_EQ(manage.persist_selsect, 1);

    act(26, 2);
    EXPECT_EQ(manage.display_change, 0);
    EXPECT_EQ(manage.persist_reflesh, 0);
    EXPECT_EQ(manage.key_action_enable, 0);
}

TEST_F(Control, WindowInputAndModeChanges)
{
    // No input: nothing beyond the store.
    win(1).pstDisplay.inputNo = -1;
    act(663, 1);
    EXPECT_EQ(manage.display_change, 0);

    // A composite unit asks for the decoder reset of its slot; no signal yet.
    last_mem->lstBoadId.idSlot[2] = BOARD_CS;
    manage.ft_slot_ch[2][0] = manage.ft_slot_ch[2][1] = 0xFFFF;
    manage.lk_slot_ch[2][0] = manage.lk_slot_ch[2][1] = 1;
    // Put to idle first, so the request seen afterwards comes from this input change.
    manage.adv7180reset[2] = ADV7180_RESET_IDLE;
    win(1).pstDisplay.inputNo = 2;
    act(663, 1);
    EXPECT_EQ(manage.adv7180reset[2], ADV7180_RESET_REQUEST);
    EXPECT_EQ(manage.display_change, 1);

    // Inside a key operation, the first change to a new mode blanks the window.
    manage.display_change = manage.persist_reflesh = 0;
    manage.key_action_enable = 1;
    // The mode last seen for this window is 0. A call with mode 0 is therefore no change, while
    // mode 1 blanks the window and is remembered as the new last mode.
    manage.persist_last_mode[1] = 0;
    win(1).pstDisplay.mode = 0;
    act(666, 1);
    EXPECT_EQ(manage.display_change, 0);
    EXPECT_EQ(manage.persist_reflesh, 0);
    win(1).pstDisplay.mode = 1;
    act(666, 1);
    EXPECT_EQ(manage.display_change, 1);
    EXPECT_EQ(manage.persist_reflesh, 1);
    EXPECT_EQ(manage.persist_last_mode[1], 1);

    // Leaving the last eye window clears both eye flags.
    for (int w = 0; w < 4; w++)
        win(w).pstDisplay.mode = 0;
    manage.eye_eye_enable = manage.eye_jitter_enable = 1;
    act(666, 1);
    EXPECT_EQ(manage.eye_eye_enable, 0);
    EXPECT_EQ(manage.eye_jitter_enable, 0);
}

TEST_F(Control, CaptureAndRemoteUnitFlags)
{
    last_mem->lstCapture.target = 1;
    manage.display_change = 1;
    comm().captureEndFlag = 0;
    // A capture with target 1 reports success at once and also ends a blanking that was in
    // progress.
    act(41, 0);
    EXPECT_EQ(comm().captureEndFlag, 1);
    EXPECT_EQ(manage.display_change, 0);
    // A screen capture without its display board fails, and says so.
    last_mem->lstCapture.target = 0;
    act(41, 0);
    EXPECT_EQ(comm().captureEndFlag, 2);

    // The value 1 leaves the completion flag alone and 0 sets it. The flag is cleared first, so
    // the last check sees the effect of the second call.
    completeR01Control = 0;
    act(196, 0, 1);
    EXPECT_EQ(completeR01Control, 0);
    act(196, 0, 0);
    EXPECT_EQ(completeR01Control, 1);
}

} // namespace
