// The display-memory side of the display board: the table files a window's
// settings name and their loading, the trace gains and offsets, the data
// dump and the change chains, against a fake register space behind c_core's
// queues. The table files are the generated stand-ins the sandbox installs
// in /mnt/cfg.

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act1_sdi_sub_plt_gain.h"
#include "c_core_act1_sdi_sub_plt_tbl.h"
#include "display_fixture.h"

namespace {

// Common ground of the tests below: window 0 fills the screen and shows the locked SDI input of
// slot 0 in display mode 0, the waveform. A test changes from there just what it is about, then
// reads back the register writes and block transfers that c_core queued.
class DisplayMemory : public DisplayRegs {
protected:
    void SetUp() override
    {
        DisplayRegs::SetUp();
        // The loader builds a table in this area before sending it, so the pointer handed to
        // manage must stay good for the whole test. The vector is a member and is not resized
        // after this.
        staging.assign(SHMSIZE_ALTERA_CONF, 0);
        manage.shmaddr_altera_conf = staging.data();
        // The vector offset test fills this with 1 to 8. Cleared here, those values cannot shift
        // the positions the other tests expect.
        offset = OFFSET_LIMIT_ST{};
        sdi_window(0, 0);
        manage.ft_slot_ch[0][0] = 0x0001;
        single(0);
    }
    // The values written to register `offset_reg` of window w's bank.
    std::vector<uint16_t> bank_values(const std::vector<Write> &w, int window, uint32_t offset_reg)
    {
        // The banks do not lie in ascending order, so the window number has to go through BANK:
        // register 0x240 of window 1 is 0x7C240, that of window 2 is 0x64240.
        return values(w, BANK[window] + offset_reg);
    }
    std::vector<uint8_t> staging;
};

// A table file replaced for one test and given back at its end.
class FileFixture {
public:
    // Takes the whole old content into memory before the file is overwritten, so two fixtures on
    // one path must not end in a different order than they nest.
    FileFixture(const std::string &path, const std::string &content) : path_(path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        saved_ = s.str();
        // A missing file leaves the stream failed and had_ false. An existing but empty file
        // counts as present, because reading through rdbuf() puts the failure on s and not on in.
        had_ = (bool)in;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the code under test opens the file.
        std::ofstream(path, std::ios::binary) << content;
    }
    // Runs on a failed ASSERT too, since that returns from the test body. A file that did not
    // exist before is removed rather than left behind empty.
    ~FileFixture()
    {
        if (had_)
            std::ofstream(path_, std::ios::binary) << saved_;
        else
            remove(path_.c_str());
    }

private:
    std::string path_, saved_;
    bool had_;
};

// Builds a table file's text: eight hex digits and CR LF make a record of ten bytes, the form the
// loader accepts.
std::string records(std::initializer_list<const char *> values)
{
    std::string s;
    for (const char *v : values)
        s += std::string(v) + "\r\n";
    return s;
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The stand-in number of a table file (stand-ins.txt).
uint32_t file_number(const std::string &relative)
{
    // Lines have the form "number path", split at the first space. A path that is not listed, or
    // an index that cannot be opened, gives 0. On a line without a space sp + 1 wraps to 0, so the
    // whole line is compared and a blank line matches nothing.
    std::ifstream index("/mnt/cfg/stand-ins.txt");
    for (std::string line; std::getline(index, line);) {
        const size_t sp = line.find(' ');
        if (line[0] != '#' && line.substr(sp + 1) == relative)
            return (uint32_t)std::stoul(line.substr(0, sp));
    }
    return 0;
}

// ---- table files ----------------------------------------------------------------------

using TableFiles = DisplayMemory;

// Gives the empty string when make_fname refuses the settings, so a caller can tell a refusal from
// a name. The record number of the format comes back through mb.
std::string name_of(short window, int type, int *mb)
{
    char name[TBL_NAME_MAX] = "";
    return make_fname(window, type, mb, name) == 0 ? name : "";
}

// How a name is put together shows in "3Vsweep_7_F1F2_1": three traces, vertical sweep, record 7
// of the format, both fields, X1. Step names leave out the record number, because the step file
// holds a row for each format and the number picks the row.
TEST_F(TableFiles, TheNamesFollowTheWindowsSettings)
{
    const struct {
        const char *what;
        // The sweep is read from the board's configuration word, not from the settings alone:
        // 0x1200 has 2 in bits 8-9, a 1V sweep, and bit 12 set, so the name gets F2. With 0x0200
        // the same sweep covers F1F2.
        uint16_t ft, cfg1;  // cfg1: bits 8-9 the sweep, bit 12 field 2
        std::function<void(T_WFM &)> set;
        const char *step, *sweep;
        // Record expected through mb. A format without an entry reports 0, the same as the first
        // record, and its sweep name carries no number at all.
        int record;
    } cases[] = {
        {"1080i/59.94, one trace, 1H, X10", 0x0001, 0x0000, [](T_WFM &w) { w.sweepMagH = 1; },
         "/mnt/cfg/step/1Hstep_10.txt", "/mnt/cfg/sweep/1Hsweep_0_10.txt", 0},
        {"720p/50, three traces, 1V, X1", 0x0108, 0x0200, [](T_WFM &w) { w.displayCh = 6, w.sweepMode = 1; },
         "/mnt/cfg/step/3Vstep_F1F2_1.txt", "/mnt/cfg/sweep/3Vsweep_7_F1F2_1.txt", 7},
        {"1080i, 1V, field 2", 0x0001, 0x1200, [](T_WFM &w) { w.sweepMode = 1; }, "/mnt/cfg/step/1Vstep_F2_1.txt",
         "/mnt/cfg/sweep/1Vsweep_0_F2_1.txt", 0},
        {"overlay ON, three YCbCr channels: one-trace files", 0x0001, 0x0000,
         [](T_WFM &w) { w.displayCh = 6, w.overlaySel = 0; }, "/mnt/cfg/step/1Hstep_1.txt",
         "/mnt/cfg/sweep/1Hsweep_0_1.txt", 0},
        {"2H BLANK", 0x0002, 0x0100, [](T_WFM &w) { w.sweepMagH = 4; }, "/mnt/cfg/step/2Hstep_B_2H.txt",
         "/mnt/cfg/sweep/2Hsweep_1_1B.txt", 1},
        {"progressive 1V overlay: 2V", 0x0108, 0x0200, [](T_WFM &w) { w.sweepMode = 1, w.sweepModeV = 1, w.overlaySel = 0; },
         "/mnt/cfg/step/1Vstep_F1F2_1.txt", "/mnt/cfg/sweep/1Vsweep_7_F1F2_1.txt", 7},
        {"no entry for the format", 0x0105, 0x0000, [](T_WFM &) {}, "/mnt/cfg/step/1Hstep_1.txt",
         "/mnt/cfg/sweep/1Hsweep_1.txt", 0},
        {"2048-sample 24PsF", 0x0084, 0x0000, [](T_WFM &) {}, "/mnt/cfg/step/1Hstep_1.txt",
         "/mnt/cfg/sweep/1Hsweep_16_1.txt", 16},
    };
    for (const auto &c : cases) {
        p(0).pstWfm = T_WFM{};
        // In these settings 0 means overlay on, so a cleared structure would start out overlaid.
        // Setting 1 first lets a case turn the overlay on explicitly.
        p(0).pstWfm.overlaySel = 1;
        c.set(p(0).pstWfm);
        manage.ft_slot_ch[0][0] = c.ft;
        set(BANK[0] + 0x202, c.cfg1);
        // Starts at a number no record has, so a call that leaves mb untouched fails the check
        // below.
        int mb = -1;
        EXPECT_EQ(name_of(0, TBL_STEP, &mb), c.step) << c.what;
        EXPECT_EQ(mb, c.record) << c.what;
        EXPECT_EQ(name_of(0, TBL_SWEEP, &mb), c.sweep) << c.what;
    }
}

TEST_F(TableFiles, FourYParadeCountsTheWaveformWindows)
{
    p(0).pstWfm.spSingle = 3;
    manage.count_4y_wfm = 3;
    int mb;
    EXPECT_EQ(name_of(0, TBL_STEP, &mb), "/mnt/cfg/step/3Hstep_1.txt");
    // count_4y_wfm is still 3 here, yet the MPEG name asks for four traces: the count of waveform
    // windows has no say in an MPEG parade.
    plug(0, BOARD_MPEG, BOARD_MPEG);
    p(0).pstMpegWfm.spSingle = 3;
    p(0).pstMpegWfm.overlaySel = 1;
    EXPECT_EQ(name_of(0, TBL_STEP, &mb), "/mnt/cfg/step/4Hstep_1.txt") << "an MPEG parade: four traces";
}

// Walks the combinations of board, format, sweep, channels, overlay and magnification and checks
// that a name make_fname builds is a file on disk. A name that is well formed but has no file
// would otherwise show up first as a failed load.
TEST_F(TableFiles, EveryNameBuiltExistsAmongTheTableFiles)
{
    // Drawn by fields, progressive, 2048-sample by fields, and without an entry.
    const uint16_t formats[] = {0x0001, 0x0108, 0x0085, 0x0105};
    int built = 0;
    for (int16_t board : {BOARD_SDI, BOARD_CS, BOARD_MPEG})
        for (uint16_t ft : formats)
            for (uint16_t cfg1 : {0x0000, 0x0100, 0x0200, 0x1200, 0x0300})
                for (int16_t ch : {0, 6})
                    for (int16_t overlay : {0, 1})
                        for (int16_t mag = 0; mag < 5; mag++) {
                            plug(0, board, board);
                            // Both channel entries get the format, so the result does not hang on
                            // which channel the input uses.
                            manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = ft;
                            set(BANK[0] + 0x202, cfg1);
                            // Generic because the SDI and MPEG settings are different types with
                            // the same field names. The analog settings are filled by hand below,
                            // without a channel choice.
                            auto settings = [&](auto &w) {
                                w.displayCh = ch, w.overlaySel = overlay, w.sweepMagH = mag;
                                // mag runs to 4 for the horizontal magnification, while the
                                // vertical one is kept to 0..2: mag 3 and 4 give 0 and 1 again.
                                // The sweep mode turns vertical from 0x0200 up, which takes in
                                // 0x1200 and 0x0300.
                                w.sweepMagV = (int16_t)(mag % 3), w.sweepMode = cfg1 >= 0x0200;
                            };
                            settings(p(0).pstWfm);
                            settings(p(0).pstMpegWfm);
                            T_ANALOG_WFM &a = p(0).pstAnalogWfm;
                            a.overlaySel = overlay, a.sweepMagH = mag, a.sweepMagV = (int16_t)(mag % 3);
                            for (int type : {TBL_STEP, TBL_SWEEP}) {
                                int mb;
                                const std::string name = name_of(0, type, &mb);
                                if (name.empty())
                                    continue;
                                built++;
                                EXPECT_TRUE(exists(name)) << name;
                            }
                        }
    // The loops make 3 x 4 x 5 x 2 x 2 x 5 = 1200 settings, two names apiece, so 2400 at most. The
    // bound keeps the test from passing because nearly all settings were refused.
    EXPECT_GT(built, 1000);
}

TEST_F(TableFiles, TheStepOfTheFormatsRecordReachesTheBank)
{
    manage.ft_slot_ch[0][0] = 0x0108;  // record 7
    take_writes();
    ASSERT_EQ(c_core_act_sdi_mem_step_tbl(0), 0);
    const std::vector<Write> w = take_writes();
    // Register 0x240 receives the record's index and 0x242 the number of its file, so the two
    // checks together prove the right row of the right file.
    EXPECT_EQ(bank_values(w, 0, 0x240), std::vector<uint16_t>{7});
    EXPECT_EQ(bank_values(w, 0, 0x242), std::vector<uint16_t>{(uint16_t)file_number("step/1Hstep_1.txt")});

    // A file without record 7: the step stays as it was.
    FileFixture shortFile("/mnt/cfg/step/1Hstep_1.txt", records({"00000001", "00000002", "00000003"}));
    // Record 7 lies past the end of a file of three records. That counts as nothing to do and not
    // as an error, so the answer is still 0.
    EXPECT_EQ(c_core_act_sdi_mem_step_tbl(0), 0);
    EXPECT_TRUE(bank_values(take_writes(), 0, 0x240).empty());
    EXPECT_TRUE(bank_values(take_writes(), 0, 0x242).empty());
}

TEST_F(TableFiles, ASweepTableGoesToTheBanksOfTheLayoutLowHalfFirst)
{
    // Lets block transfers complete. Without a completion a load ends with -1, as the filter test
    // shows.
    complete_blocks();
    // The middle record does not end in CR LF: it is skipped.
    FileFixture table("/mnt/cfg/sweep/1Hsweep_0_1.txt", "12345678\r\n00000000XX0000ABCD\r\n");
    ASSERT_EQ(c_core_act_sdi_mem_sweep_tbl(0), 0);
    std::vector<Block> b = take_blocks();
    // In the single layout the one window's table goes into all four banks, through ports
    // 0x3000000 to 0x3000003. Two good records of four bytes make the length 8.
    ASSERT_EQ(b.size(), 4u);
    for (uint32_t bank = 0; bank < 4; bank++)
        EXPECT_EQ(b[bank], (Block{USBIO_BLK_WRITE_CONF, 0x3000000 + bank, 8, {}})) << bank;
    // 0x12345678 goes out as its low half 0x5678, then its high half 0x1234, both high byte first.
    // 0x0000ABCD becomes AB CD 00 00 in the same way.
    EXPECT_EQ(b[0].data, (std::vector<uint8_t>{0x56, 0x78, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x00}));

    // Two windows, window 1 shown: window 1 into banks 1 and 3, window 2 nowhere.
    two(1);
    sdi_window(1, 0);
    sdi_window(2, 0);
    ASSERT_EQ(c_core_act_sdi_mem_sweep_tbl(1), 0);
    // A window that is not the one shown is no error: the call answers 0 and sends nothing.
    ASSERT_EQ(c_core_act_sdi_mem_sweep_tbl(2), 0);
    b = take_blocks();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].addr, 0x3000001u);
    EXPECT_EQ(b[1].addr, 0x3000003u);
}

// A record takes ten bytes in the file but four in the staging area: 262,145 records need
// 1,048,580 bytes, four more than the 0x100000 there are. The size must be settled before the
// first transfer, or some banks would hold a new table and others the old one.
TEST_F(TableFiles, ATableLargerThanTheStagingAreaIsRefusedBeforeAnythingIsSent)
{
    complete_blocks();
    std::string big;
    big.reserve(262145 * 10);
    for (int i = 0; i < 262145; i++)
        big += "00000001\r\n";
    {
        FileFixture table("/mnt/cfg/sweep/1Hsweep_0_1.txt", big);
        // printed() returns the text the call wrote, so the call's own result has to be checked
        // inside the lambda.
        EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_mem_sweep_tbl(0), -1); }),
                  "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_mem_sweep_tbl():table larger than the staging area\n");
        EXPECT_TRUE(take_blocks().empty());
    }
    // Cutting the last record leaves 262,144 x 4 = 0x100000 bytes, which must still be accepted:
    // the limit is inclusive.
    big.resize(262144 * 10);  // exactly the staging area
    FileFixture table("/mnt/cfg/sweep/1Hsweep_0_1.txt", big);
    EXPECT_EQ(c_core_act_sdi_mem_sweep_tbl(0), 0);
    const std::vector<Block> b = take_blocks();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].len, 0x100000u);
}

TEST_F(TableFiles, TheFilterGoesToTheFourBanksHighByteFirst)
{
    complete_blocks();
    ASSERT_EQ(c_core_act_sdi_mem_filter(), 0);
    const std::vector<Block> b = take_blocks();
    ASSERT_EQ(b.size(), 4u);
    // The filter has one port for each bank, 0x100 apart and starting at 0x2000100, and 512 bytes
    // are its 256 words of 16 bits.
    for (uint32_t bank = 0; bank < 4; bank++)
        EXPECT_EQ(b[bank], (Block{USBIO_BLK_WRITE_CONF, 0x2000000 + 0x100 * (bank + 1), 512, {}})) << bank;
    EXPECT_EQ(std::vector<uint8_t>(b[0].data.begin(), b[0].data.begin() + 4), (std::vector<uint8_t>{0xF0, 0x00, 0xF0, 0x01}));

    // A bank that does not complete ends the load there.
    complete_blocks(0x2000200);
    // The first bank completes, the second is sent and gets no answer, and banks three and four
    // are not tried: two transfers in all.
    EXPECT_EQ(c_core_act_sdi_mem_filter(), -1);
    EXPECT_EQ(take_blocks().size(), 2u);
}


// ---- gains and offsets ------------------------------------------------------------------

using TraceGains = DisplayMemory;

// The waveform gains scale from 982 (A) and 960 (B) at X1. X5 in the 150 % scale gives 960 x 5 /
// 1.5 = 3200, a variable gain of 0.5 gives 480, and the narrower X is three quarters, 960 x 0.75 =
// 720.
TEST_F(TraceGains, ByModeMatrixMagnificationAndLayout)
{
    const struct {
        const char *what;
        std::function<void(DisplayMemory &)> set;
        std::vector<uint16_t> gains;  // X A, Y A, X B, Y B
    } cases[] = {
        {"waveform X1, second model, aspect 16:9: X only narrower",
         [](DisplayMemory &) { manage.comm->model = 1, last_mem->lstSystem.aspect = 2; }, {736, 982, 720, 960}},
        {"waveform X1, main model", [](DisplayMemory &) { last_mem->lstSystem.aspect = 2; }, {982, 982, 960, 960}},
        {"waveform X5 in 150 %", [](DisplayMemory &t) { t.p(0).pstWfm.gainMag = 1, t.p(0).pstWfm.scaleUnit = 3; },
         {3273, 3273, 3200, 3200}},
        {"waveform variable 0.5", [](DisplayMemory &t) { t.p(0).pstWfm.gainVar = 1, t.p(0).pstWfm.gainVarVal = 0.5f; },
         {491, 491, 480, 480}},
        {"component vector, 75 %, IQ, SD", [](DisplayMemory &t) {
             t.p(0).pstDisplay.mode = 1, t.p(0).pstVector.clrColorBar = 1, t.p(0).pstVector.gainMag = 2;
             t.p(0).pstSdiCommon.fmtScanning = 4;
         }, {982, 982, 4005, 4005}},
        {"composite vector, NTSC, 7.5 % setup, X5, two windows", [](DisplayMemory &t) {
             t.two(0);
             T_VECTOR &v = t.p(0).pstVector;
             t.p(0).pstDisplay.mode = 1, v.clrMatrix = 1, v.clrCmpFmt = 1, v.clrSetup = 1, v.clrColorBar = 1, v.gainMag = 1;
         }, {5290, 5290, 766, 766}},
        {"picture", [](DisplayMemory &t) { t.p(0).pstDisplay.mode = 2; }, {982, 982, 766, 766}},
    };
    // The model, aspect, layout and settings outlive a case, so all that a case may change is put
    // back first. The composite vector case, for one, leaves the two-window layout behind.
    for (const auto &c : cases) {
        manage.comm->model = 0;
        last_mem->lstSystem.aspect = 0;
        p(0).pstDisplay.mode = 0;
        p(0).pstWfm = T_WFM{};
        p(0).pstVector = T_VECTOR{};
        p(0).pstSdiCommon = T_SDI_COMMON{};
        single(0);
        c.set(*this);
        take_writes();
        ASSERT_EQ(c_core_act_sdi_mem_gain(0), 0) << c.what;
        const std::vector<Write> w = take_writes();
        std::vector<uint16_t> got;
        // Collects all writes to the four registers, not just the last, so a gain written twice or
        // left out changes the length of the list and fails.
        for (uint32_t reg : {0x222u, 0x224u, 0x226u, 0x228u})
            for (uint16_t v : bank_values(w, 0, reg))
                got.push_back(v);
        EXPECT_EQ(got, c.gains) << c.what;
    }
}

class TraceOffsets : public DisplayMemory {
protected:
    // The sixteen offset words of window w's bank as last written.
    std::vector<uint16_t> words(int window)
    {
        // Four traces take four words apiece: X low, X high, Y low, Y high. Word 4 * t is
        // therefore the X position of trace t + 1, and register 0x288 that of trace 2. 0xDEAD
        // marks a register that was not written.
        const std::vector<Write> w = take_writes();
        std::vector<uint16_t> out;
        for (uint32_t reg = 0x280; reg <= 0x29E; reg += 2) {
            const std::vector<uint16_t> v = bank_values(w, window, reg);
            out.push_back(v.empty() ? 0xDEAD : v.back());
        }
        return out;
    }
    T_WFM &wfm() { return p(0).pstWfm; }
};

TEST_F(TraceOffsets, AVectorPlacesTraceOneAndRepeatsTheOthers)
{
    offset = {1, 2, 3, 4, 5, 6, 7, 8};
    two(0);
    p(0).pstDisplay.mode = 1;
    ASSERT_EQ(c_core_act_sdi_mem_offset(0), 0);
    // Trace 1 gets its place on the screen, X 259 and Y 309. Traces 2 to 4 get the bare values 3
    // to 8 from offset, with high words of 0.
    EXPECT_EQ(words(0), (std::vector<uint16_t>{259, 0, 309, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}));
}

TEST_F(TraceOffsets, TheKnobMovesTheTraceWithinTheScreen)
{
    wfm().overlaySel = 1;
    wfm().hposValueSign = 1;
    wfm().hposValue = 32000;
    wfm().hposEncValue = 1;  // one X1 step: 40 of 1/40
    ASSERT_EQ(c_core_act_sdi_mem_offset(0), 0);
    const std::vector<uint16_t> w = words(0);
    // 32000 / 40 = 800, plus one for the step and 63 for the origin, is 864, beyond the edge at
    // 860.
    EXPECT_EQ(w[0], 860) << "clamped at the right edge";
    // (860 - 63) x 40 = 31880. Were the unclamped position kept, turning the knob back would at
    // first seem to do nothing.
    EXPECT_EQ(wfm().hposValue, 31880) << "the position stored back from the clamped trace";
    // The step is used up, so the next call does not apply the same turn again.
    EXPECT_EQ(wfm().hposEncValue, 0);

    // At X10 one step moves the trace one unit and the position by 4.
    wfm().hposValue = 0;
    wfm().sweepMagH = 1;
    wfm().hposEncValue = 1;
    ASSERT_EQ(c_core_act_sdi_mem_offset(0), 0);
    const std::vector<uint16_t> x10 = words(0);
    // The sum is -3986, that is 0xF06E in the low word. The position counts in X1 units, so one
    // step at X10 is 40 / 10 = 4.
    EXPECT_EQ((int16_t)x10[0], 1 + 63 - 4500 + 450);
    EXPECT_EQ(x10[1], 0xFFFF) << "the high word keeps the sign";
    EXPECT_EQ(wfm().hposValue, 4);

    // A fast step counts four; a reset goes back to the origin.
    wfm().sweepMagH = 0;
    wfm().hposValue = 0;
    // 25 steps counted four times move the trace 100 units from its origin at 63, where the single
    // step above moved it by one.
    wfm().hposEncValue = 25;
    ASSERT_EQ(c_core_act_sdi_mem_offset(0), 0);
    EXPECT_EQ(words(0)[0], 63 + 100);
    // This value is not a count of steps but the request to reset the position.
    wfm().hposEncValue = 0x7FFF;
    ASSERT_EQ(c_core_act_sdi_mem_offset(0), 0);
    EXPECT_EQ(words(0)[0], 63);
    EXPECT_EQ(wfm().hposValue, 0);
}

TEST_F(TraceOffsets, YWithGbrOverlaidStandsAtTraceOne)
{
    wfm().clrMatrix = 1;
    wfm().clrYgbr = 0;
    wfm().overlaySel = 0;
    ASSERT_EQ(c_core_act_sdi_mem_offset(0), 0);
    const std::vector<uint16_t> w = words(0);
    for (int t = 0; t < 4; t++)
        EXPECT_EQ(w[4 * t], 63) << "trace " << t + 1;
}

// The settings are checked before the first register is written, so a refused call leaves neither
// half-placed traces on the board nor a changed position in the settings.
TEST_F(TraceOffsets, SettingsOutOfRangeWriteNothing)
{
    const struct {
        std::function<void(T_WFM &)> set;
        const char *line;
    } cases[] = {
        {[](T_WFM &w) { w.sweepMagH = 5; }, "ERROR!!:c_core_act_plt_mem:c_core_act_sdi_mem_offset()\n"},
        {[](T_WFM &w) { w.overlaySel = 1, w.displayCh = 7; }, "ERROR!!<1>:\n"},
    };
    for (const auto &c : cases) {
        wfm() = T_WFM{};
        // A knob step waiting to be used: the refused call must leave it for a later one.
        wfm().hposEncValue = 1;
        c.set(wfm());
        take_writes();
        EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_mem_offset(0), -1); }), c.line);
        EXPECT_TRUE(take_writes().empty());
        EXPECT_EQ(wfm().hposEncValue, 1) << "the store unchanged";
    }
}

// ---- data dump ---------------------------------------------------------------------------

class DataDump : public DisplayMemory {
protected:
    void SetUp() override
    {
        DisplayMemory::SetUp();
        complete_blocks();
        p(0).pstDisplay.mode = 4;
        p(0).pstStatSdi.statusMode = 1;
        manage.dump_sample_full[0][0] = 2200;  // 1080i
        // The reader's remembered settings outlive a test: a line of its own
        // makes each test's first interval a change.
        static short line = 100;
        p(0).pstStatSdi.dumpFdValueLine = line++;
    }
    // Runs one dump interval and gives the address and length of its block reads in order.
    // take_blocks empties the list, so a second call shows just its own reads.
    std::vector<std::pair<uint32_t, uint32_t>> reads_of(int window)
    {
        EXPECT_EQ(c_core_act_sdi_get_data_dump((short)window), 0);
        std::vector<std::pair<uint32_t, uint32_t>> r;
        for (const Block &b : take_blocks())
            r.push_back({b.addr, b.len});
        return r;
    }
    using Reads = std::vector<std::pair<uint32_t, uint32_t>>;
};

TEST_F(DataDump, RunReadsTheWholeLineOnceThenTheSamplesShownAcrossTheLineEnd)
{
    p(0).pstStatSdi.dumpFdValueSample = 2190;
    take_writes();
    // A change of line reads all 2200 samples at two bytes each, 4400 bytes of luma from 0x42000
    // and as many of chroma from 0x45000.
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 4400}, {0x45000, 4400}}));
    const uint16_t line = (uint16_t)p(0).pstStatSdi.dumpFdValueLine;
    // The line number is written twice, first with bit 15 set and then without it.
    EXPECT_EQ(values(take_writes(), 0x40020), (std::vector<uint16_t>{(uint16_t)(line | 0x8000), line}));
    // The 32 samples shown start at 2190, byte 4380 = 0x111C. Ten samples, 20 bytes, reach the end
    // of the line, and the other 22, 44 bytes, come from its start.
    EXPECT_EQ(reads_of(0), (Reads{{0x4311C, 20}, {0x4611C, 20}, {0x42000, 44}, {0x45000, 44}}));
}

TEST_F(DataDump, HoldReadsNothingOnceTheLineIsRead)
{
    p(0).pstStatSdi.dumpMode = 1;
    // Hold stops the refresh, but a line not yet read is still fetched once, or the display would
    // have nothing to hold.
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 4400}, {0x45000, 4400}}));
    EXPECT_EQ(reads_of(0), Reads{});
}

TEST_F(DataDump, DualLinkAbReadsBothLinks)
{
    cfg(0).linkFormat = 1;
    p(0).pstStatSdi.dumpDisplayDual = 2;
    // Uses up the whole-line read that a changed line brings, so the next interval shows the
    // regular one.
    reads_of(0);
    // Link B's samples lie 0x157C = 5500 bytes, 2750 samples, after link A's in both buffers. 68
    // bytes are 34 samples of each link.
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 68}, {0x45000, 68}, {0x4357C, 68}, {0x4657C, 68}}));
}

TEST_F(DataDump, AFailedWholeLineReadIsMadeAgain)
{
    complete_blocks(0x45000);  // the first chroma read gets no completion
    EXPECT_EQ(printed([] { EXPECT_EQ(c_core_act_sdi_get_data_dump(0), -1); }),
              "usbio_i_fin read msg receive timeout.\nERROR!!:DUMP-C RD INCOMPLETED.\n"
              "ERROR!!:c_core_act_sdi_get_data_dump_read()\n");
    take_blocks();
    // The luma part had arrived, yet both parts are read again: the line counts as read just when
    // the whole read succeeded. Otherwise old chroma would stay beside new luma.
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 4400}, {0x45000, 4400}}));
}

TEST_F(DataDump, ADumpFileReadsTheWholeLineTwice)
{
    reads_of(0);
    manage.comm->tDumpFileStatus.window = 0;
    manage.comm->tDumpFileStatus.dumpFileFlag = 1;
    // The first of the two reads, luma and chroma, serves the file request and clears its flag.
    // The interval after it takes the whole line once more, and then the display goes back to its
    // 32 samples, 64 bytes from sample 0.
    EXPECT_EQ(reads_of(0).size(), 2u);
    EXPECT_EQ(manage.comm->tDumpFileStatus.dumpFileFlag, 0);
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 4400}, {0x45000, 4400}}));
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 64}, {0x45000, 64}}));
}

TEST_F(DataDump, AWindowWithoutAnInputReadsNoDump)
{
    show(0, -1);
    take_writes();
    // No input is not an error: the call answers 0, and even the line register is left alone.
    EXPECT_EQ(reads_of(0), Reads{});
    EXPECT_TRUE(take_writes().empty());
}

TEST_F(DataDump, FrameCaptureModeRunsACaptureOnceForItsSettings)
{
    p(0).pstStatSdi.dumpMode = 2;
    last_mem->lstCapture.target = 1;
    set(0x10, 0x2000);  // every capture completes at once
    take_writes();
    EXPECT_EQ(reads_of(0), (Reads{{0x42000, 4400}, {0x45000, 4400}})) << "the capture reads its frame's dump";
    // With the same settings the second interval neither captures nor reads.
    EXPECT_EQ(reads_of(0), Reads{});
    const std::vector<uint16_t> ctrl = values(take_writes(), 0x12);
    EXPECT_EQ(std::count(ctrl.begin(), ctrl.end(), 0x2000), 1) << "one capture request";
}

// ---- change chains -------------------------------------------------------------------------

class Chains : public DisplayMemory {
protected:
    void SetUp() override
    {
        DisplayMemory::SetUp();
        complete_blocks();
        // The change functions do their work while this is 1. The first test below sets it to 0,
        // and they leave the registers alone.
        manage.act_sweep_enable = 1;
        for (int w = 0; w < 4; w++) {
            sdi_window(w, 1);  // vector: no tables
            manage.ft_slot_ch[w][0] = 0x0001;
        }
        four();
    }
    // The windows whose banks or 5-bar blocks the writes reach, in turn.
    static std::vector<int> windows_of(const std::vector<Write> &w)
    {
        // A window shows up in two places, its bank and a 5-bar block of 0x20 bytes, and writes
        // elsewhere are passed over. Just neighbouring repeats are merged, so 0, 0, 1, 0 gives {0,
        // 1, 0}, and {0, 1, 2, 3} proves that a window is finished before the next begins.
        static const uint32_t BAR5[4] = {0x40200, 0x40400, 0x40600, 0x40800};
        std::vector<int> out;
        for (const Write &x : w)
            for (int k = 0; k < 4; k++)
                if ((x.addr >= BANK[k] && x.addr < BANK[k] + 0x1000) || (x.addr >= BAR5[k] && x.addr < BAR5[k] + 0x20))
                    if (out.empty() || out.back() != k)
                        out.push_back(k);
        return out;
    }
};

TEST_F(Chains, NothingIsTouchedDuringASweepAction)
{
    manage.act_sweep_enable = 0;
    take_writes();
    const int before = reads();
    // Answers 0, so a caller sees no difference from a change that was carried out. The read count
    // is checked as well, because a chain also reads configuration words.
    EXPECT_EQ(act_sdi_mem_format_change(0), 0);
    EXPECT_TRUE(take_writes().empty());
    EXPECT_EQ(reads(), before);
}

TEST_F(Chains, ACompositeWindowTakesItsOwnChainInWindowOrder)
{
    plug(2, BOARD_CS, BOARD_CS);
    take_writes();
    ASSERT_EQ(act_sdi_mem_format_change(0), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_EQ(windows_of(w), (std::vector<int>{0, 1, 2, 3}));
    // The composite vector places every trace and has no 5-bar block.
    EXPECT_EQ(values(w, BANK[2] + 0x288), (std::vector<uint16_t>{519}));
    EXPECT_EQ(values(w, BANK[1] + 0x288), (std::vector<uint16_t>{0}));
    for (const Write &x : w)
        EXPECT_FALSE(x.addr >= 0x40600 && x.addr < 0x40620) << std::hex << x.addr;
}

TEST_F(Chains, AFailingStepEndsTheChainOfEveryLaterWindow)
{
    plug(2, BOARD_CS, BOARD_CS);
    leave_unanswered_after(BANK[1] + 0x202, 3);  // the fourth cfg1 read of window 1: the layout bit
    take_writes();
    const std::string out = printed([] { EXPECT_EQ(c_core_act_sdi_display_change(0), -1); });
    // The failing step prints its line first, then the chain that called it, so the output reads
    // from the inside out.
    EXPECT_NE(out.find("ERROR!!:c_core_act_sdi_mem_cfg1_multi()\nERROR!!:c_core_act_sdi_set_mem_201()\n"), std::string::npos)
        << out;
    // Window 1 is in the list because its earlier steps had already written to its bank; these are
    // not undone.
    EXPECT_EQ(windows_of(take_writes()), (std::vector<int>{0, 1})) << "window 2's chain never ran";
}

// A failing 5-bar step ends the window's 5-bar chain (its first step reads
// the bank's configuration word 2 at 0x204): the chain answers -1, while
// the 5-bar entry of the input-control handlers answers 0 all the same.
TEST_F(Chains, TheFiveBarEntryAnswersZeroWhenItsChainFails)
{
    const struct {
        const char *name;
        int (*entry)(short);
        int result;
    } entries[] = {{"the 5-bar chain", c_core_act_sdi_set_mem_101, -1},
                   {"the 5-bar entry", c_core_act_sdi_set_mem_5bar, 0}};
    for (const auto &e : entries) {
        leave_unanswered(BANK[0] + 0x204);
        take_writes();
        // A value that neither entry answers.
        int got = 99;
        const std::string out = printed([&] { got = e.entry(0); });
        EXPECT_EQ(got, e.result) << e.name;
        EXPECT_NE(out.find("ERROR!!:c_core_act_sdi_com_mode1()\n"), std::string::npos) << e.name << ": " << out;
        EXPECT_TRUE(windows_of(take_writes()).empty()) << e.name << ": the later steps never ran";
    }
}

TEST_F(Chains, AVectorWindowGetsNoTables)
{
    single(0);
    take_writes();
    ASSERT_EQ(c_core_act_sdi_chg_dep_os(0), 0);
    const std::vector<Write> w = take_writes();
    EXPECT_FALSE(bank_values(w, 0, 0x280).empty()) << "offsets";
    EXPECT_FALSE(bank_values(w, 0, 0x206).empty()) << "matrix";
    EXPECT_FALSE(bank_values(w, 0, 0x222).empty()) << "gains";
    // 0x240 is where a step table lands, and a sweep table would go out as a block. Both belong to
    // the waveform, so a vector window gets neither.
    EXPECT_TRUE(bank_values(w, 0, 0x240).empty());
    EXPECT_TRUE(take_blocks().empty());
}

TEST_F(Chains, AStartUpResetFailureNamesItsSlotAndStopsBeforeTheBankResets)
{
    // Reads of the reset word: the common reset, then slots 0, 1, 2.
    leave_unanswered_after(0x40010, 3);
    take_writes();
    const std::string out = printed([] { EXPECT_EQ(c_core_act_sdi_init_mem(), -1); });
    // Three answered reads cover the common reset and slots 0 and 1, so the fourth, for slot 2, is
    // the one that fails and is named.
    EXPECT_NE(out.find("ERROR!!:c_core_act_sdi_com_cfg1_rst_active( 2 )\n"), std::string::npos) << out;
    const std::vector<Write> w = take_writes();
    for (int bank = 0; bank < 4; bank++)
        EXPECT_TRUE(bank_values(w, bank, 0x010).empty()) << bank;
    const std::vector<Block> b = take_blocks();
    ASSERT_GE(b.size(), 4u);
    // The order of the start-up is filter, slot resets, bank resets. The last block being the
    // filter's fourth bank shows that the load was complete when the slot reset failed.
    EXPECT_EQ(b.back().addr, 0x2000400u) << "the filter was loaded before";
}

}  // namespace
