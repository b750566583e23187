// The general setup form off screen: the pages it keeps by the link flag
// and the name-page switch, what the model, the edition and a missing SDI
// unit change, its exclusive groups and how stored values fold into them,
// the knob edits of the address, time-server, zone and link fields, the
// MAC address, and the labels of the values the remote port sets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/general_form_words.h"
#include "general.h"

namespace {

struct Opening {
    T_SYSTEM system{};
    T_CAPTURE capture{};
    T_BOARD_ID boards{};
    T_PANEL panel{};
    COMM_ST comm{};
    short edition = 0;
    T_UNIT_DISP names{};
    short namePage = 1;
    Opening()
    {
        boards.idSlot[0] = 1;  // an SDI unit in slot 0
        comm.r01ConnectionFlag = 1;
    }
};

class GeneralForm : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (form)
            form->hide();
        form.reset();
    }
    GENERAL &Open(Opening o = Opening())
    {
        TearDown();
        form = std::make_unique<GENERAL>();
        form->FlagInit(o.system, o.capture, o.boards, o.panel, o.comm, o.edition, o.names, o.namePage);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> t;
        for (int i = 0; i < form->tabMaster->count(); i++)
            t.push_back(form->tabMaster->tabText(i).toStdString());
        return t;
    }
    // The knob on field `w` (on page `page`): focused and selected, then
    // turned by `delta` in edit mode.
    void Turn(QWidget *page, QLineEdit *w, short delta)
    {
        form->tabMaster->setCurrentWidget(page);
        w->setFocus();
        form->SlotSelect();
        ASSERT_NE(form->getSelect(), GENERAL::NO_FIELD) << w->objectName().toStdString();
        form->setData(delta);
    }
    std::unique_ptr<GENERAL> form;
};

// As built: the pages' widgets, the one focus chain over all pages, the
// looks the rows take and the captions before FlagInit.
TEST_F(GeneralForm, AsBuilt)
{
    form = std::make_unique<GENERAL>();
    const std::vector<std::pair<QWidget *, int>> pages = {
        {form->tab, 49}, {form->TabPage, 45}, {form->TabPage_2, 50}, {form->TabKt6210_01, 41}, {form->TabNameSet, 20}};
    for (auto &p : pages)
        EXPECT_EQ(p.first->findChildren<QWidget *>().size(), p.second) << p.first->objectName().toStdString();
    EXPECT_EQ(form->findChildren<QCheckBox *>().size(), 83);
    EXPECT_EQ(form->findChildren<QLineEdit *>().size(), 41);
    // The chain from "Single Input" through every page to the time zone
    // (the widgets without focus that lie between left out).
    std::vector<std::string> chain;
    for (QWidget *w = form->checkSourceSingle; chain.size() < 124; w = w->nextInFocusChain())
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QLineEdit *>(w))
            chain.push_back(w->objectName().toStdString());
    EXPECT_EQ(chain[31], "checkVeMenuOff");
    EXPECT_EQ(chain[32], "checkR01ControlOn");
    EXPECT_EQ(chain[52], "checkNetworkDhcp");
    EXPECT_EQ(chain[72], "checkRemoteBit");
    EXPECT_EQ(chain[113], "checkUnitDispOn");
    EXPECT_EQ(chain[123], "lineEdit_TimeZone");
    EXPECT_EQ(form->checkMulti4->palette().color(QPalette::WindowText), QColor(0, 100, 255));
    EXPECT_EQ(form->textTitle1_3->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(form->textLabel1_2->palette().color(QPalette::WindowText), QColor(170, 255, 0));
    EXPECT_EQ(form->textMacAddres->palette().color(QPalette::WindowText), QColor(255, 85, 0));
    EXPECT_EQ(form->textSource->font().pointSize(), 16);
    EXPECT_EQ(form->lineEdit_subnet_2->font().pointSize(), 16);  // from its group box
    EXPECT_TRUE(form->lineEdit_subnet_2->isReadOnly());
    EXPECT_EQ(form->lineEdit_subnet_2->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(form->lineEdit_subnet_2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(form->lineEdit_subnet_2->mapTo(form->TabPage, QPoint()), QPoint(290, 300));
    EXPECT_EQ(form->lineEdit_R01Other4->mapTo(form->TabKt6210_01, QPoint()), QPoint(800, 220));
    EXPECT_EQ(form->checkAlarm2Unit4->geometry(), QRect(628, 269, 88, 29));
    EXPECT_EQ(form->lineUnit4_B->geometry(), QRect(330, 410, 140, 31));
    EXPECT_EQ(form->lineEdit_tcpip_0->text(), "255");
    EXPECT_EQ(form->lineEdit_TimeZone->text(), "+");
    EXPECT_EQ(form->checkSourceMulti2->text(), "Multi Input and\n  Line Number");
    EXPECT_EQ(form->textTarget_3_8_9_2_8->text(), "UNIT 4 / B");
    EXPECT_EQ(form->windowTitle(), "Form1");
}

TEST_F(GeneralForm, PagesByTheLinkFlagAndTheNameSwitch)
{
    Open();
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"GENERAL SETUP", "ETHERNET", "REMOTE", "KT6210-01", "NAME SETUP"}));
    Opening o;
    o.comm.r01ConnectionFlag = 0;
    o.namePage = 0;
    Open(o);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"GENERAL SETUP", "ETHERNET", "REMOTE"}));
    EXPECT_EQ(form->tabMaster->currentIndex(), 0);
    EXPECT_TRUE(form->checkSourceSingle->hasFocus());
    EXPECT_EQ(form->getSelect(), GENERAL::NO_FIELD);
    for (int expected : {1, 2, 0}) {  // forward, wrapping over the three
        form->SlotTabSelect(1);
        EXPECT_EQ(form->tabMaster->currentIndex(), expected);
    }
    form->SlotTabSelect(-1);
    EXPECT_EQ(form->tabMaster->currentIndex(), 2);
}

// The second model: its titles, no LCD rows, their values folded back.
TEST_F(GeneralForm, SecondModelHasItsTitlesAndNoLcdRows)
{
    Opening o;
    o.comm.model = 1;
    o.system.displayBackLight = 1;
    o.system.displayAutoOff = 3;
    Open(o);
    EXPECT_EQ(form->textTitle1->text(), "KT6210 GENERAL SETUP");
    EXPECT_EQ(form->textTitle1_3->text(), "KT6210 ETHERNET SETUP");
    EXPECT_EQ(form->textTitle1_4->text(), "KT6210 REMOTE SETUP");
    EXPECT_EQ(form->textTitle1_3_2->text(), "KT6210 UNIT NAME SETUP");
    for (QWidget *w : {(QWidget *)form->textLabel1_2_2, (QWidget *)form->checkBacklightLow,
                       (QWidget *)form->checkAutoOff60})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    const T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.displayBackLight, 1);
    EXPECT_EQ(s.displayAutoOff, 3);
    for (short model : {0, 2}) {
        o.comm.model = model;
        Open(o);
        EXPECT_EQ(form->textTitle1->text(), "KT3470 GENERAL SETUP") << model;
        EXPECT_FALSE(form->checkBacklightLow->isHidden()) << model;
    }
}

// Edition 10 hides Remote Mode, Remote Select and Alarm4; they come back as
// loaded. Any edition but 3 hides the link select; the VE menu row is never
// shown.
TEST_F(GeneralForm, EditionTenHidesTheRemoteRowsAndReturnsThem)
{
    Opening o;
    o.edition = 10;
    o.system.interfaceRemote = 1;
    o.system.interfaceBitSelect = 2;
    o.system.alarmUnit[3] = 2;
    o.system.alarmAb[3] = 1;
    o.system.autoFormat = 5;
    o.system.displayVeMenu = 1;
    Open(o);
    for (QWidget *w : {(QWidget *)form->textTarget_3_8, (QWidget *)form->checkRemoteBinary,
                       (QWidget *)form->checkBitSelectRecLoud, (QWidget *)form->textTarget_3_8_7,
                       (QWidget *)form->checkAlarm4Unit3, (QWidget *)form->checkAlarm4B,
                       (QWidget *)form->groupBoxMirel, (QWidget *)form->checkVeMenuOn})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(form->checkAlarm3Unit1->isHidden());
    const T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.interfaceRemote, 1);
    EXPECT_EQ(s.interfaceBitSelect, 2);
    EXPECT_EQ(s.alarmUnit[3], 2);
    EXPECT_EQ(s.alarmAb[3], 1);
    EXPECT_EQ(s.autoFormat, 1);
    EXPECT_EQ(s.displayVeMenu, 1);
    o.edition = 3;
    Open(o);
    EXPECT_FALSE(form->groupBoxMirel->isHidden());
}

// Without an SDI unit the capture row shows Screen, disabled: 1 returns 0.
TEST_F(GeneralForm, NoSdiUnitForcesScreenCapture)
{
    Opening o;
    o.boards.idSlot[0] = 3;
    o.capture.target = 1;
    Open(o);
    EXPECT_TRUE(form->checkTargetScreen->isChecked());
    EXPECT_FALSE(form->checkTargetFrame->isChecked());
    EXPECT_FALSE(form->checkTargetFrame->isEnabled());
    EXPECT_FALSE(form->textTarget->isEnabled());
    EXPECT_EQ(form->FlagExec_Capture(o.capture).target, 0);
    o.boards.idSlot[2] = 64 + 1;  // an SDI unit by its low six bits
    Open(o);
    EXPECT_TRUE(form->checkTargetFrame->isChecked());
    EXPECT_EQ(form->FlagExec_Capture(o.capture).target, 1);
}

// Stored values fold into their groups: outside a group's values nothing
// is checked and the value goes back; pairs and Remote Select take a default.
TEST_F(GeneralForm, StoredValuesFoldIntoTheirGroups)
{
    Opening o;
    o.system.sourceMode = 3;
    o.system.interfaceBitSelect = 5;
    o.system.etherTimeServerSelect = 2;
    o.system.alarmUnit[1] = 5;
    o.system.alarmAb[1] = 3;
    o.names.disp = 2;
    o.panel.displayMultiMode = 7;
    Open(o);
    for (QCheckBox *b : {form->checkSourceSingle, form->checkSourceMulti, form->checkSourceMulti2,
                         form->checkAlarm2Unit1, form->checkAlarm2UnitAll, form->checkAlarm2A, form->checkAlarm2AB})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_TRUE(form->checkBitSelectNormal->isChecked());
    EXPECT_TRUE(form->checkNetworkTimeServer_Off->isChecked());
    EXPECT_TRUE(form->checkUnitDispOff->isChecked());
    EXPECT_TRUE(form->checkMulti4->isChecked());
    const T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.sourceMode, 3);
    EXPECT_EQ(s.interfaceBitSelect, 0);
    EXPECT_EQ(s.etherTimeServerSelect, 0);
    EXPECT_EQ(s.alarmUnit[1], 5);
    EXPECT_EQ(s.alarmAb[1], 3);
    EXPECT_EQ(form->FlagExec_UnitDisp(o.names).disp, 0);
    EXPECT_EQ(form->FlagExec_Panel(o.panel).displayMultiMode, 1);
}

// Every value of a row the remote port also sets opens with its own box, the
// one checked box of the row, shown with the label the remote word is made
// of (the remote side of the table: RemoteSwitch.GeneralFormRows...).
TEST_F(GeneralForm, EachStoredValueShowsTheLabelOfItsRemoteWord)
{
    auto field = [](Opening &o, int id) -> int16_t & {
        T_SYSTEM &s = o.system;
        if (id >= 86 && id <= 89)
            return s.alarmUnit[id - 86];
        if (id >= 90 && id <= 93)
            return s.alarmAb[id - 90];
        const std::map<int, int16_t *> f = {
            {12, &o.panel.displayMultiMode}, {30, &o.capture.target},     {42, &s.displayBackLight},
            {43, &s.displayAutoOff},         {55, &s.interfaceRemote},    {81, &s.infoFormat},
            {82, &s.infoDate},               {83, &s.infoTime},           {84, &s.infoColor},
            {85, &s.infoInput},              {94, &s.windowMarker},       {95, &s.sourceMode},
            {96, &s.interfacePolarity},      {119, &s.error_beep}};
        return *f.at(id);
    };
    for (const FormWordRow &row : general_form_words())
        for (size_t v = 0; v < row.choices.size(); v++) {
            SCOPED_TRACE(row.command + " " + std::to_string(v));
            Opening o;
            field(o, row.id) = (int16_t)v;
            Open(o);
            for (size_t k = 0; k < row.choices.size(); k++) {
                const QCheckBox *box = form->findChild<QCheckBox *>(QString::fromStdString(row.choices[k].box));
                ASSERT_NE(box, nullptr) << row.choices[k].box;
                EXPECT_EQ(box->isChecked(), k == v) << row.choices[k].box;
                if (k == v) {
                    for (int t = 0; t < form->tabMaster->count(); t++)
                        if (form->tabMaster->widget(t)->isAncestorOf(box))
                            form->tabMaster->setCurrentIndex(t);
                    EXPECT_TRUE(box->isVisible()) << "on its page";
                    EXPECT_EQ(box->text().toStdString(), row.choices[k].label);
                }
            }
        }
}

// The window marker: "OFF", "Blue" and "White" stand for 0, 1 and 2. A
// stored value checks its box, none outside 0..2, and goes back as stored;
// each click returns its box's value, a second click on the checked box
// too. Its neighbours in the record (alarm 4's link before it, the source
// mode after it) hold other values and come back as they were.
TEST_F(GeneralForm, WindowMarkerValues)
{
    const struct {
        short stored;
        int box;  // -1: none checked
    } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, -1}};
    for (const auto &c : cases) {
        Opening o;
        o.system.windowMarker = c.stored;
        o.system.alarmAb[3] = 2;
        o.system.sourceMode = 1;
        Open(o);
        QCheckBox *const boxes[] = {form->checkWindowOff, form->checkWindowBlue, form->checkWindowWhite};
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(boxes[k]->isChecked(), k == c.box) << c.stored << " box " << k;
        T_SYSTEM s = form->FlagExec_System(o.system);
        EXPECT_EQ(s.windowMarker, c.stored);
        EXPECT_EQ(s.alarmAb[3], 2) << c.stored;
        EXPECT_EQ(s.sourceMode, 1) << c.stored;
        for (int clicked : {2, 0, 1, 1}) {
            boxes[clicked]->click();
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(boxes[k]->isChecked(), k == clicked) << c.stored << " click " << clicked << " box " << k;
            s = form->FlagExec_System(o.system);
            EXPECT_EQ(s.windowMarker, clicked) << c.stored << " click " << clicked;
            EXPECT_EQ(s.alarmAb[3], 2) << c.stored;
            EXPECT_EQ(s.sourceMode, 1) << c.stored;
        }
    }
}

// A click checks its box and unchecks the rest of its group only: ALL UNIT
// of alarm 2 leaves alarm 2's link and the other alarms; the checked box
// stays checked when clicked again.
TEST_F(GeneralForm, ClickKeepsItsGroupExclusive)
{
    Opening o;
    for (int a = 0; a < 4; a++)
        o.system.alarmUnit[a] = 2, o.system.alarmAb[a] = 1;
    Open(o);
    form->tabMaster->setCurrentWidget(form->TabPage_2);
    form->checkAlarm2UnitAll->click();
    EXPECT_TRUE(form->checkAlarm2UnitAll->isChecked());
    EXPECT_FALSE(form->checkAlarm2Unit3->isChecked());
    EXPECT_TRUE(form->checkAlarm2B->isChecked());
    EXPECT_TRUE(form->checkAlarm1Unit3->isChecked());
    EXPECT_TRUE(form->checkAlarm3Unit3->isChecked());
    form->checkAlarm2UnitAll->click();
    EXPECT_TRUE(form->checkAlarm2UnitAll->isChecked());
    const T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ((std::vector<int>{s.alarmUnit[0], s.alarmUnit[1], s.alarmUnit[2], s.alarmUnit[3]}),
              (std::vector<int>{2, 4, 2, 2}));
}

TEST_F(GeneralForm, OctetsStopAtTheirBounds)
{
    Opening o;
    o.system.etherSelect = 1;
    o.system.etherIp[0] = 250;
    o.system.etherIp[1] = 3;
    Open(o);
    Turn(form->TabPage, form->lineEdit_tcpip_0, 25);
    EXPECT_EQ(form->getSelect(), 0);
    EXPECT_EQ(form->lineEdit_tcpip_0->text(), "255");
    Turn(form->TabPage, form->lineEdit_tcpip_1, -8);
    EXPECT_EQ(form->lineEdit_tcpip_1->text(), "0");
    const T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.etherIp[0], 255);
    EXPECT_EQ(s.etherIp[1], 0);
    EXPECT_EQ(s.etherSelect, 1);
}

// DHCP disables the twelve address fields and shows the DHCP octets; the
// fixed ones go back, with etherSelect 0; IP shows them again.
TEST_F(GeneralForm, DhcpShowsItsAddressAndReturnsTheFixedOne)
{
    Opening o;
    o.system.etherSelect = 0;
    const int16_t dhcp[4] = {10, 0, 0, 5}, fixed[4] = {192, 168, 1, 20};
    std::copy(dhcp, dhcp + 4, o.system.etherDhcpIp);
    std::copy(fixed, fixed + 4, o.system.etherIp);
    o.system.etherMask[0] = 255;
    Open(o);
    QLineEdit *const edits[12] = {form->lineEdit_tcpip_0,   form->lineEdit_tcpip_1,   form->lineEdit_tcpip_2,
                                  form->lineEdit_tcpip_3,   form->lineEdit_subnet_0,  form->lineEdit_subnet_1,
                                  form->lineEdit_subnet_2,  form->lineEdit_subnet_3,  form->lineEdit_gateway_0,
                                  form->lineEdit_gateway_1, form->lineEdit_gateway_2, form->lineEdit_gateway_3};
    for (QLineEdit *e : edits)
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    EXPECT_EQ(form->lineEdit_tcpip_0->text(), "10");
    EXPECT_EQ(form->lineEdit_tcpip_3->text(), "5");
    EXPECT_EQ(form->lineEdit_subnet_0->text(), "0");
    T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.etherSelect, 0);
    EXPECT_EQ(std::vector<int16_t>(s.etherIp, s.etherIp + 4), std::vector<int16_t>(fixed, fixed + 4));
    EXPECT_EQ(s.etherMask[0], 255);
    form->checkNetworkIp->click();
    EXPECT_TRUE(form->lineEdit_tcpip_0->isEnabled());
    EXPECT_EQ(form->lineEdit_tcpip_0->text(), "192");
    EXPECT_EQ(form->lineEdit_subnet_0->text(), "255");
    form->checkNetworkDhcp->click();
    EXPECT_EQ(form->lineEdit_tcpip_0->text(), "10");
    s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.etherIp[0], 192);
}

// Time server OFF: "0" and "-----", the stored octets and zone go back; ON
// shows them; the zone text from "-12:00" to "+12:00".
TEST_F(GeneralForm, TimeServerAndZone)
{
    Opening o;
    o.system.etherTimeServerSelect = 0;
    const int16_t server[4] = {192, 168, 1, 1};
    std::copy(server, server + 4, o.system.etherTimeServerIp);
    o.system.etherTimeZone = 21;
    Open(o);
    EXPECT_EQ(form->lineEdit_TimeServer_Ip_0->text(), "0");
    EXPECT_EQ(form->lineEdit_TimeZone->text(), "-----");
    EXPECT_FALSE(form->lineEdit_TimeZone->isEnabled());
    T_SYSTEM s = form->FlagExec_System(o.system);
    EXPECT_EQ(s.etherTimeServerSelect, 0);
    EXPECT_EQ(std::vector<int16_t>(s.etherTimeServerIp, s.etherTimeServerIp + 4),
              std::vector<int16_t>(server, server + 4));
    EXPECT_EQ(s.etherTimeZone, 21);
    form->checkNetworkTimeServer_On->click();
    EXPECT_EQ(form->lineEdit_TimeServer_Ip_0->text(), "192");
    EXPECT_EQ(form->lineEdit_TimeZone->text(), "+9:00");

    struct {
        short zone;
        const char *text;
    } zones[] = {{0, "-12:00"}, {12, "+0:00"}, {24, "+12:00"}, {3, "-9:00"}, {25, "-----"}};
    for (auto &z : zones) {
        form->SlotNetTimeZone(z.zone);
        EXPECT_EQ(form->lineEdit_TimeZone->text().toStdString(), z.text) << z.zone;
    }
    Turn(form->TabPage, form->lineEdit_TimeZone, 30);  // stops at +12:00
    EXPECT_EQ(form->lineEdit_TimeZone->text(), "+12:00");
    EXPECT_EQ(form->FlagExec_System(o.system).etherTimeZone, 24);
}

// A link octet stored as 300 shows and returns 300 until edit mode clamps it.
TEST_F(GeneralForm, LinkOctetIsClampedOnEnteringEditMode)
{
    Opening o;
    o.system.etherR01Mask[2] = 300;
    Open(o);
    EXPECT_EQ(form->lineEdit_R01Mask3->text(), "300");
    EXPECT_EQ(form->FlagExec_System(o.system).etherR01Mask[2], 300);
    form->tabMaster->setCurrentWidget(form->TabKt6210_01);
    form->lineEdit_R01Mask3->setFocus();
    form->SlotSelect();
    ASSERT_EQ(form->getSelect(), 30);
    form->setEditColor(form->getSelect());
    EXPECT_EQ(form->lineEdit_R01Mask3->text(), "255");
    EXPECT_EQ(form->FlagExec_System(o.system).etherR01Mask[2], 255);
}

TEST_F(GeneralForm, MacAddressInUpperCaseHex)
{
    Opening o;
    const uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x0C, 0x0D, 0x0E};
    memcpy(o.comm.macAddr, mac, 6);
    Open(o);
    EXPECT_EQ(form->textMacAddres->text(), "00:1A:2B:0C:0D:0E");
}

// Names go into the form's 8-byte buffers with at most 7 characters and
// the terminator, also from a record name without one; Name Display OFF
// disables the fields, ON enables them at once.
TEST_F(GeneralForm, UnitNamesAndTheirSwitch)
{
    Opening o;
    memcpy(o.names.name[2], "ABCDEFGH", 8);  // no terminator
    strcpy(o.names.name[5], " 3/B ");
    o.names.disp = 0;
    Open(o);
    EXPECT_EQ(form->lineUnit2_A->text(), "ABCDEFG");
    EXPECT_EQ(form->lineUnit3_B->text(), " 3/B ");
    EXPECT_FALSE(form->lineUnit3_B->isEnabled());
    form->checkUnitDispOn->click();
    EXPECT_TRUE(form->lineUnit3_B->isEnabled());
    // The knob does not edit a name: it only writes the field's tag.
    static std::vector<std::string> lines;
    lines.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            lines.push_back(m.toStdString());
        });
    Turn(form->TabNameSet, form->lineUnit3_B, 5);
    qInstallMessageHandler(before);
    EXPECT_EQ(form->getSelect(), 17);
    EXPECT_EQ(lines, std::vector<std::string>{"SEL_UNIT_3_B"});
    EXPECT_EQ(form->lineUnit3_B->text(), " 3/B ");
    const T_UNIT_DISP u = form->FlagExec_UnitDisp(o.names);
    EXPECT_EQ(u.disp, 1);
    EXPECT_STREQ(u.name[2], "ABCDEFG");
    EXPECT_STREQ(u.name[5], " 3/B ");
}

} // namespace
