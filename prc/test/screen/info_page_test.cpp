// The system information page: the version line from the model
// information file, the editions and the unit rows by board type.

#include <gtest/gtest.h>

#include <QLabel>

#include <cstdio>
#include <cstring>
#include <string>

#include "info.h"
#include "message.h"

namespace {

// With this value in a slot the page names no unit: its row reads NONE on models 0 and 2, so a
// case fills only the slots it is about.
const int16_t NO_BOARD = 63;

// A case sets the slot ids, SDI versions, audio flags, device list or model file first and calls
// open() after that, because the inputs reach the page only while it is built. GoogleTest makes a
// new fixture for each case, so changes to these members do not carry over; comm and the model
// file outlive it and need TearDown.
class InfoPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // comm is a global shared with the code under test, so the old pointer is kept and
        // TearDown puts it back before area goes away with the fixture.
        saved = comm;
        comm = &area;
        // Shown with a point before the last digit: 12 gives the 1.2 in each expected version
        // line.
        area.phone_cpld_ver = 12;
        for (T_UNIT_DEVINFO &u : devices)
            for (T_DEVINFO &d : u.device)
                d.version = 0xFFFF;
        for (int16_t &id : ids.idSlot)
            id = NO_BOARD;
        // Must come before the write below, which replaces the file's contents.
        kept = read_model_info();
        write_model_info("Model=KT3470\nSerial=1\nDate=2024\nVersion= 1.23a\n");
    }
    void TearDown() override
    {
        // The page goes first, while comm still points at area.
        delete page;
        comm = saved;
        // The run's own file, as the sandbox made it, for the next case.
        if (kept.empty())
            remove("/work/model_info");
        else
            write_model_info(kept.c_str());
    }
    // A missing file and an empty one both give an empty string, and TearDown then removes the
    // file.
    static std::string read_model_info()
    {
        std::string text;
        if (FILE *f = fopen("/work/model_info", "r")) {
            char buf[256];
            for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
                text.append(buf, n);
            fclose(f);
        }
        return text;
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this function:
    // the caller carries on with the old file.
    static void write_model_info(const char *text)
    {
        FILE *f = fopen("/work/model_info", "w");
        ASSERT_TRUE(f);
        fputs(text, f);
        fclose(f);
    }
    // The page as it opens on model `model`, edition `edition`.
    INFO &open(int16_t model, short edition = 0)
    {
        // Labels taken from an earlier page are dangling after this, so a case reads them through
        // page again after each open(). The first call deletes a null pointer, which does nothing.
        delete page;
        area.model = model;
        page = new INFO(nullptr);
        page->FlagInit(ids, &audio, sdi, edition, devices);
        return *page;
    }
    std::string text(const QLabel *l) { return l->text().toStdString(); }

    COMM_ST area{}, *saved = nullptr;
    T_BOARD_ID ids{};
    AUDIO_DATA_ST audio{};
    // Only slots 0 to 3 have an entry, while ids and devices cover six slots.
    unsigned short sdi[4] = {};
    T_UNIT_DEVINFO devices[6] = {};
    INFO *page = nullptr;
    std::string kept;
};

// The instrument's folder of a new run holds the model information file:
// the page shows the project's firmware version.
TEST_F(InfoPage, ANewRunShowsItsFirmwareVersion)
{
    // Puts back the text found before SetUp wrote its own 1.23a, so the line must show 1.00a and
    // not the fixture's version.
    write_model_info(kept.c_str());
    EXPECT_EQ(text(open(0).textKt3470Comment), "Board:0.0:1.2  Firmware:1.00a  STOPLUX NETQ_STATUS");
    EXPECT_EQ(text(open(1).textKt3470Comment), "Board:0.0:1.2  Firmware:1.00  STOPLUX NETQ_STATUS");
}

TEST_F(InfoPage, TheVersionLineTakesTheFirmwareVersionByModel)
{
    // The blank after "Version=" in the fixture's file is dropped. Model 0 keeps the trailing
    // letter, while models 1 and 2 show 1.23 without it.
    EXPECT_EQ(text(open(0).textKt3470Comment), "Board:0.0:1.2  Firmware:1.23a  STOPLUX NETQ_STATUS");
    EXPECT_EQ(text(page->textKtTitle), "KT3470 :");
    EXPECT_EQ(text(page->textKt3470), "MULTI MONITOR");
    EXPECT_EQ(text(open(1).textKt3470Comment), "Board:0.0:1.2  Firmware:1.23  STOPLUX NETQ_STATUS");
    EXPECT_EQ(text(page->textKt3470), "MULTI RASTERIZER");
    // The high byte is the second board number: 0x0300 gives Board:0.3. It stays set for the model
    // 0 check below, which shows 0.3 as well.
    ids.idPlatform = 0x0300;
    EXPECT_EQ(text(open(2).textKt3470Comment), "Board:0.3:1.2  Firmware:1.23  STOPLUX NETQ_STATUS");
    EXPECT_EQ(text(page->textKtTitle), "KT3470A:");
    // The next open() reads the file anew, so the missing line shows at once.
    write_model_info("Model=KT3470\nSerial=1\nDate=2024\n");
    EXPECT_EQ(text(open(0).textKt3470Comment), "Board:0.3:1.2  Firmware:  STOPLUX NETQ_STATUS")
        << "no Version=: no version";
}

TEST_F(InfoPage, EditionsChangeTheMainframeRow)
{
    open(0, 4);
    EXPECT_EQ(text(page->textKtTitle), "KT3490 :");
    EXPECT_EQ(text(page->textKt3470), "SD MULTI MONITOR");
    EXPECT_EQ(text(page->textKt3470Comment), "Board:0.0:1.2  Firmware:1.23a  STOPLUX NETQ_STATUS");
    open(1, 4);
    EXPECT_EQ(text(page->textKtTitle), "KT3490 :");
    for (short edition : {1, 15}) {
        const std::string line = text(open(0, edition).textKt3470Comment);
        // The prefix takes 8 characters and the number after it 7, hence the rest from 15; the
        // number itself is not compared.
        EXPECT_EQ(line.substr(0, 8), "  So.No.") << edition;
        EXPECT_EQ(line.substr(15), "  Board:0.0:1.2  Firmware:1.23a  STOPLUX NETQ_STATUS") << edition;
    }
    // The values just outside 1 to 15 give the plain line, with no number before it.
    for (short edition : {-1, 16})
        EXPECT_EQ(text(open(0, edition).textKt3470Comment), "Board:0.0:1.2  Firmware:1.23a  STOPLUX NETQ_STATUS");
}

TEST_F(InfoPage, UnitRowsNameTheBoardOfEachSlot)
{
    // The low byte of id picks the unit and the high byte is the board revision: 0x0203 is unit 03
    // with Board:2. For unit 01 the sdi value picks the variant, and for the audio units 03 and 07
    // exp and dolby pick the So.No.
    struct Case {
        int16_t id;
        unsigned short sdi;
        int32_t exp, dolby;
        const char *name, *comment;
    };
    const Case cases[] = {
        {0x0101, 0, 0, 0, "KT34SER01 SDI Input Unit", "Board:1  "},
        {0x0001, 1, 0, 0, "KT34SER01A SDI Input Unit", "Board:0  "},
        {0x0001, 5, 0, 0, "KT34SER05 Optical SDI Input Unit", "Board:0  "},
        {0x0203, 0, 0, 0, "KT34SER40 Digital Audio Unit", "Board:2  "},
        {0x0003, 0, 1, 1, "KT34SER40 Digital Audio Unit (So.No.3474001)", "Board:0  "},
        {0x0007, 0, 1, 0, "KT34SER40A Digital Audio Unit (So.No.3474002)", "Board:0  "},
        {0x0007, 0, 0, 1, "KT34SER40A Digital Audio Unit (So.No.3474003)", "Board:0  "},
        {0x0006, 0, 0, 0, "KT34SER04 MPEG Decoder Unit", "Board:0  :ffff  :ffff  :ffff"},
        {0x000A, 0, 0, 0, "KT34SER06 3G-SDI Input Unit", "Board:0  "},
        {0x0022, 0, 0, 0, "KT34SER03A ANALOG Input Unit", "Board:0  "},
        {0x0030, 0, 0, 0, "NONE", ""},
    };
    // Each input is set again on every pass, so no case inherits flags from the one before. Index
    // 1 is the second slot, shown in row textUnit2.
    for (const Case &c : cases) {
        ids.idSlot[1] = c.id;
        sdi[1] = c.sdi;
        audio.info[1].is_exp_board_exists = c.exp;
        audio.info[1].is_dolby_e_exists = c.dolby;
        open(0);
        EXPECT_EQ(text(page->textUnit2), c.name) << std::hex << c.id;
        EXPECT_EQ(text(page->textUnit2Comment), c.comment) << std::hex << c.id;
    }
    ids.idSlot[1] = 0x0006;
    strcpy(devices[1].device[0].name, "FPGA");
    // Versions print as four hex digits after the name, so this one reads FPGA:0102; the next two
    // devices keep an empty name and ffff from SetUp.
    devices[1].device[0].version = 0x0102;
    strcpy(devices[1].device[3].name, "MORE");
    EXPECT_EQ(text(open(0).textUnit2Comment), "Board:0  FPGA:0102  :ffff  :ffff") << "the fourth device is not shown";
    // Slots 4 and 5 have no SDI version: an SDI board there is the plain unit.
    ids.idSlot[4] = 0x0001;
    EXPECT_EQ(text(open(0).textUnit5), "KT34SER01 SDI Input Unit");
    EXPECT_EQ(text(page->textLabel3_6), "UNIT5 :");
    EXPECT_EQ(text(page->textUnit6), "NONE");
}

// The KT6210 shows the board of output slot 4 in row 3 while slot 2 is
// empty and that of slot 5 in row 4 while slot 3 is, with its revision; a
// unit in slot 2 or 3 is shown in its own row. Rows 5 and 6 stay blank.
TEST_F(InfoPage, TheSecondModelShowsItsOutputSlotsInRowsThreeAndFour)
{
    const struct {
        const char *what;
        int16_t slot2, slot3, slot4, slot5;
        const char *row3, *comment3, *row4, *comment4;
    } cases[] = {
        {"slot 4's board", NO_BOARD, NO_BOARD, 0x0108, NO_BOARD, "KT34SER21 Analog Output Unit", "Board:1  ", "NONE",
         ""},
        {"slot 5's board", NO_BOARD, NO_BOARD, NO_BOARD, 0x0202, "NONE", "", "KT34SER20 DVI-I Output Unit",
         "Board:2  "},
        {"both output boards", NO_BOARD, NO_BOARD, 0x0308, 0x0102, "KT34SER21 Analog Output Unit", "Board:3  ",
         "KT34SER20 DVI-I Output Unit", "Board:1  "},
        {"units in slots 2 and 3", 0x0004, 0x0201, 0x0108, 0x0202, "KT34SER02 EYE Pattern Unit", "Board:0  ",
         "KT34SER01 SDI Input Unit", "Board:2  "},
    };
    for (const auto &c : cases) {
        // All four slots are written for each case, so a board from the previous case cannot fill
        // a row. In the last case slots 4 and 5 hold boards too, which shows that units in slots 2
        // and 3 win the rows.
        ids.idSlot[2] = c.slot2, ids.idSlot[3] = c.slot3, ids.idSlot[4] = c.slot4, ids.idSlot[5] = c.slot5;
        open(1);
        EXPECT_EQ(text(page->textUnit3), c.row3) << c.what;
        EXPECT_EQ(text(page->textUnit3Comment), c.comment3) << c.what;
        EXPECT_EQ(text(page->textUnit4), c.row4) << c.what;
        EXPECT_EQ(text(page->textUnit4Comment), c.comment4) << c.what;
        // Seven spaces, as wide as "UNIT5 :", and the unit names below are four spaces, not the
        // NONE that an empty slot gives on model 0.
        for (const QLabel *title : {page->textLabel3_6, page->textLabel3_7})
            EXPECT_EQ(text(title), "       ") << c.what;
        EXPECT_EQ(text(page->textUnit5), "    ") << c.what;
        EXPECT_EQ(text(page->textUnit6), "    ") << c.what;
    }
}

} // namespace
