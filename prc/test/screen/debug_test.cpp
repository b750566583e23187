// The debug page: what its setters show of the calibration record, and its
// refresh by the 150 ms timer while it is the open form.

#include <QLabel>

#include <cstring>
#include <string>

#include "debug.h"
#include "menu_layer.h"
#include "screen_fixture.h"

namespace {

std::string text(QWidget &form, const char *label)
{
    QLabel *l = form.findChild<QLabel *>(label);
    EXPECT_NE(l, nullptr) << label;
    return l ? l->text().toStdString() : "";
}

class DebugPage : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        memset(&cal, 0, sizeof(cal));
        pDebugD = &cal;
        make_window();
        // Slot 2 is shown in window 0, the active one.
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = 2;
        form = new DEBUG(window.get());
        form->init();
    }
    void TearDown() override
    {
        pDebugD = nullptr;
        ScreenTest::TearDown();
    }

    T_DEBUG cal;
    DEBUG *form = nullptr;
};

TEST_F(DebugPage, PointsAboveTheIndicatorRangeAreAbsent)
{
    for (int i = 0; i < 8; i++)
        cal.calibDataHd[2][0][i] = cal.calibDataHd_temp[2][1][i] = 0x7FFF;
    cal.calibDataHd[2][0][0] = 1023, cal.calibDataHd[2][0][1] = 1024, cal.calibDataHd[2][0][2] = -5;
    cal.tSdiCalibHd[2][0].refTemp = 31;
    cal.tSdiCalibHd_temp[2][1] = {0, 0, 0, 40, 512};
    cal.calibDataHd_temp[2][1][7] = 900;
    cal.tAdData[2] = {{300, 301}, {150, 151}, 45};
    cal.tSdiCalibHd_temp[2][0].refTemp = 0x7FFF;  // link A's working calibration was reset
    form->setHdTitle();
    form->setHd(2, cal);
    form->setHdTemp(2, cal);
    struct Row {
        const char *label, *want;
    };
    for (const Row &r : {
             Row{"text_1", "HD_SDI"}, Row{"text_6", "HD_5M"}, Row{"text_13", "HD_140M"},
             Row{"ach_1", "---"}, Row{"ach_2", "---"}, Row{"ach_3", "31"}, Row{"ach_4", "---"},
             Row{"ach_5", "1023"}, Row{"ach_6", "---"}, Row{"ach_7", "-5"}, Row{"ach_12", "---"},
             // Link A's working column: the live values, nothing else.
             Row{"ach_1_2", "300"}, Row{"ach_2_2", "45"}, Row{"ach_3_2", "---"}, Row{"ach_12_2", "---"},
             Row{"bch_1_2", "301"}, Row{"bch_2_2", "45"}, Row{"bch_3_2", "40"}, Row{"bch_4_2", "512"},
             Row{"bch_5_2", "---"}, Row{"bch_12_2", "900"},
         })
        EXPECT_EQ(text(*form, r.label), r.want) << r.label;
    // The SD class has six points; rows 11 and 12 are empty in every column.
    cal.calibDataSd[2][1][5] = 77;
    form->setSdTitle();
    form->setSd(2, cal);
    form->setSdTemp(2, cal);
    for (const Row &r : {Row{"text_12", ""}, Row{"text_13", ""}, Row{"bch_10", "77"}, Row{"bch_11", ""},
                         Row{"ach_12_2", ""}, Row{"ach_10_2", "0"}, Row{"ach_1_2", "150"}, Row{"text_11", "SD_300M"}})
        EXPECT_EQ(text(*form, r.label), r.want) << r.label;
    // No input slot: no values at all.
    form->setHd(-1, cal);
    form->setHdTemp(-1, cal);
    for (const char *l : {"ach_3", "bch_5", "ach_1_2", "bch_12_2"})
        EXPECT_EQ(text(*form, l), "---") << l;
}

TEST_F(DebugPage, RefreshFollowsTheInputAndWarnsOfAnotherClass)
{
    tDispQt.formNo = 13;
    window->calStartHdSd = 0;  // calibration started on an HD input
    cal.calibDataHd[2][0][0] = 111;
    cal.calibDataSd[2][0][0] = 222;
    cal.tSdiCalibSd[2][1].cal = 1;
    window->WriteDisp();
    EXPECT_EQ(text(*form, "statusFormat"), "");
    EXPECT_EQ(text(*form, "ach_5"), "111");
    // The input is now 525 lines: the SD values, and the warning.
    set_format(0, 22);
    // The working SD values of both links are compensated on the way:
    // 10 degrees above the calibration raise each reading by 1.
    cal.tAdData[2].adSdCli[0] = 300, cal.tAdData[2].adSdCli[1] = 400, cal.tAdData[2].temp = 40;
    cal.tSdiCalibSd_temp[2][0].refTemp = cal.tSdiCalibSd_temp[2][1].refTemp = 30;
    window->WriteDisp();
    EXPECT_EQ(text(*form, "statusFormat"), "FORMAT ERROR !!");
    EXPECT_EQ(text(*form, "ach_5"), "222");
    EXPECT_EQ(text(*form, "ach_11"), "");
    EXPECT_EQ(text(*form, "statusA_Hd"), "OK");
    EXPECT_EQ(text(*form, "statusB_Hd"), "OK");
    EXPECT_EQ(text(*form, "statusA_Sd"), "OK");
    EXPECT_EQ(text(*form, "statusB_Sd"), "ERROR");
    EXPECT_EQ(cal.tSdiCalibSd_temp[2][0].cliTemp, 301);
    EXPECT_EQ(cal.tSdiCalibSd_temp[2][1].cliTemp, 401);
    // Back on HD the warning goes.
    set_format(0, 2);
    window->WriteDisp();
    EXPECT_EQ(text(*form, "statusFormat"), "");
    // Another form open: the page is left alone.
    tDispQt.formNo = 10;
    cal.calibDataHd[2][0][0] = 5;
    window->WriteDisp();
    EXPECT_EQ(text(*form, "ach_5"), "111");
}

} // namespace
