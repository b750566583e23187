// The general setup form (form 26); its constructor and languageChange()
// are generated from general_form.txt.

#include "QD_TaskScale.h"
#include "general.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QtDebug>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

using GeneralBox = QCheckBox *GENERAL::*;

// The order matters: FlagInit uses these values as the index into its `records` array, so a record
// added here needs its pointer at the same position there.
enum Record : uint8_t { SYSTEM, CAPTURE, PANEL, UNIT_DISP };
// How a stored value picks its box: EXACT the box of that value or none;
// ELSE_SECOND the first box for the first box's value, else the second;
// ELSE_FIRST the box of that value, else the first.
enum Fold : uint8_t { EXACT, ELSE_SECOND, ELSE_FIRST };
// What a group switches besides its boxes.
enum Effect : uint8_t { NONE, NETWORK, TIME_SERVER, NAME_DISPLAY };

// One exclusive group: its field (offset into its record), its boxes in
// order and the value each stands for.
struct Group {
    Record record;
    // Field() reads and writes this place as an int16_t, so only 16-bit fields may be listed.
    size_t field;
    // Used only when a record is loaded; writing back goes by the checked box alone.
    Fold fold;
    // Shorter groups leave null pointers at the end, and Boxes() takes the first null as the end.
    // A group of five fills the array and has none.
    GeneralBox boxes[5];
    // Runs parallel to `boxes`. Unused places are 0 too, so a search must stop at Boxes() or a
    // stored 0 could match a box that does not exist.
    int16_t values[5];
    Effect effect = NONE;
};

// Expands to two initialisers, the record and the offset, so one SYS(...) fills the first two
// members of a Group.
#define SYS(f) SYSTEM, offsetof(T_SYSTEM, f)
#define G(name) &GENERAL::check##name
// One alarm output gives two independent groups, the unit and the A/B choice. Outputs count from 1
// while the record's arrays count from 0, hence n - 1.
#define ALARM(n)                                                                                                       \
    {SYS(alarmUnit[n - 1]),                                                                                            \
     EXACT,                                                                                                            \
     {G(Alarm##n##Unit1), G(Alarm##n##Unit2), G(Alarm##n##Unit3), G(Alarm##n##Unit4), G(Alarm##n##UnitAll)},          \
     {0, 1, 2, 3, 4}},                                                                                                 \
        {SYS(alarmAb[n - 1]), EXACT, {G(Alarm##n##A), G(Alarm##n##B), G(Alarm##n##AB)}, {0, 1, 2}}

// Loading, saving and the box slots all work from this table, so a new group needs one row here
// and a slot for each box. Each box stands in one group only, because Choose stops at the first
// match. Check the value order: most On boxes store 0, but VE menu, time server and unit name
// display store 1 for On.
const Group GROUPS[] = {
    {SYS(sourceMode), EXACT, {G(SourceSingle), G(SourceMulti), G(SourceMulti2)}, {0, 1, 2}},
    {PANEL, offsetof(T_PANEL, displayMultiMode), ELSE_SECOND, {G(Multi2), G(Multi4)}, {0, 1}},
    {SYS(windowMarker), EXACT, {G(WindowOff), G(WindowBlue), G(WindowWhite)}, {0, 1, 2}},
    {CAPTURE, offsetof(T_CAPTURE, target), ELSE_SECOND, {G(TargetScreen), G(TargetFrame)}, {0, 1}},
    {SYS(autoFormat), ELSE_SECOND, {G(AutoFormatOn), G(AutoFormatOff)}, {0, 1}},
    {SYS(infoFormat), ELSE_SECOND, {G(FormatOn), G(FormatOff)}, {0, 1}},
    {SYS(infoDate), EXACT, {G(DateOff), G(DateYmd), G(DateMdy), G(DateDmy)}, {0, 1, 2, 3}},
    {SYS(infoTime), ELSE_SECOND, {G(TimeOn), G(TimeOff)}, {0, 1}},
    {SYS(infoColor), ELSE_SECOND, {G(ColorOn), G(ColorOff)}, {0, 1}},
    {SYS(infoInput), ELSE_SECOND, {G(InputOn), G(InputOff)}, {0, 1}},
    {SYS(displayBackLight), ELSE_SECOND, {G(BacklightHigh), G(BacklightLow)}, {0, 1}},
    {SYS(displayAutoOff), EXACT, {G(AutoOffOff), G(AutoOff5), G(AutoOff30), G(AutoOff60)}, {0, 1, 2, 3}},
    {SYS(displayVeMenu), ELSE_SECOND, {G(VeMenuOn), G(VeMenuOff)}, {1, 0}},
    {SYS(etherSelect), ELSE_SECOND, {G(NetworkDhcp), G(NetworkIp)}, {0, 1}, NETWORK},
    {SYS(etherTimeServerSelect),
     ELSE_SECOND,
     {G(NetworkTimeServer_On), G(NetworkTimeServer_Off)},
     {1, 0},
     TIME_SERVER},
    {SYS(interfaceRemote), ELSE_SECOND, {G(RemoteBit), G(RemoteBinary)}, {0, 1}},
    {SYS(interfaceBitSelect), ELSE_FIRST, {G(BitSelectNormal), G(BitSelectUnit), G(BitSelectRecLoud)}, {0, 1, 2}},
    {SYS(interfacePolarity), ELSE_SECOND, {G(ErrorPositive), G(ErrorNegative)}, {0, 1}},
    ALARM(1),
    ALARM(2),
    ALARM(3),
    ALARM(4),
    {SYS(error_beep), ELSE_SECOND, {G(BeepOn), G(BeepOff)}, {0, 1}},
    {SYS(etherR01Control), ELSE_SECOND, {G(R01ControlOn), G(R01ControlOff)}, {0, 1}},
    {SYS(etherR01Connection), ELSE_SECOND, {G(R01ConnectionOn), G(R01ConnectionOff)}, {0, 1}},
    {UNIT_DISP, offsetof(T_UNIT_DISP, disp), ELSE_SECOND, {G(UnitDispOn), G(UnitDispOff)}, {1, 0}, NAME_DISPLAY},
};

#undef ALARM
#undef SYS

// Counts the boxes up to the first null; with all five used, find returns the end and the count is
// 5.
int Boxes(const Group &g) { return int(std::find(std::begin(g.boxes), std::end(g.boxes), nullptr) - g.boxes); }

// `record` must be of the type the group's offset was taken from; nothing here checks it, so
// callers match it by `g.record`.
int16_t &Field(void *record, const Group &g) { return *reinterpret_cast<int16_t *>(static_cast<char *>(record) + g.field); }

// The box a stored value checks, -1 for none.
int BoxOf(const Group &g, int16_t v)
{
    // With values {0, 1}, a stored 7 gives the second box under ELSE_SECOND. The bit select group
    // (ELSE_FIRST) gives its first box for 7, and the source mode group (EXACT) gives -1.
    const int n = Boxes(g);
    for (int k = 0; k < n; k++)
        if (g.values[k] == v)
            return k;
    return g.fold == EXACT ? -1 : g.fold == ELSE_SECOND ? 1 : 0;
}

// Writes the checked box's value of every group of `record` into it.
void WriteGroups(const GENERAL &form, Record which, void *record)
{
    for (const Group &g : GROUPS) {
        if (g.record != which)
            continue;
        // An unknown value in an EXACT group checks no box on loading and so survives a save,
        // while a 7 folded to the second box of {0, 1} is saved as 1.
        for (int k = 0; k < Boxes(g); k++)
            if ((form.*g.boxes[k])->isChecked())
                Field(record, g) = g.values[k];
    }
}

// Clamping happens in int before the narrowing, so the result fits as long as both limits fit in
// 16 bits.
int16_t Clamp(int v, int lo, int hi) { return int16_t(std::clamp(v, lo, hi)); }

// Zones are stored as an index from 0 to 24, where 12 is offset zero, giving -12 to +12 hours.
const int OCTET_MAX = 255, ZONE_MAX = 24, ZONE_UTC = 12;
// The value fields by their edit-list index.
const int ADDRESS_FIRST = 0, NAME_FIRST = 12, TIME_SERVER_FIRST = 20, R01_FIRST = 24, ZONE_FIELD = 40;
const short EDITION_LINK_SELECT = 3, EDITION_NO_REMOTE_ROWS = 10;

// In the order of the name fields in the edit list, so that setData can index it by field number
// less NAME_FIRST.
const char *const NAME_TAGS[GENERAL::NAMES] = {"SEL_UNIT_1_A", "SEL_UNIT_1_B", "SEL_UNIT_2_A", "SEL_UNIT_2_B",
                                               "SEL_UNIT_3_A", "SEL_UNIT_3_B", "SEL_UNIT_4_A", "SEL_UNIT_4_B"};

// The context must be the class name, because these free functions have no tr() of their own and
// the translations are looked up by context.
QString TrGeneral(const char *text) { return QCoreApplication::translate("GENERAL", text); }

} // namespace

// The check-box slots: each checks its box and unchecks the rest of its group.
#define CHOICE(name)                                                                                                   \
    void GENERAL::Slot##name() { Choose(G(name)); }
#define ALARM_CHOICES(n)                                                                                               \
    CHOICE(Alarm##n##Unit1)                                                                                            \
    CHOICE(Alarm##n##Unit2)                                                                                            \
    CHOICE(Alarm##n##Unit3)                                                                                            \
    CHOICE(Alarm##n##Unit4)                                                                                            \
    CHOICE(Alarm##n##UnitAll) CHOICE(Alarm##n##A) CHOICE(Alarm##n##B) CHOICE(Alarm##n##AB)
CHOICE(SourceSingle)
CHOICE(SourceMulti)
CHOICE(SourceMulti2)
CHOICE(Multi2)
CHOICE(Multi4)
CHOICE(TargetScreen)
CHOICE(TargetFrame)
CHOICE(AutoFormatOn)
CHOICE(AutoFormatOff)
CHOICE(FormatOn)
CHOICE(FormatOff)
CHOICE(WindowOff)
CHOICE(WindowBlue)
CHOICE(WindowWhite)
CHOICE(DateOff)
CHOICE(DateYmd)
CHOICE(DateMdy)
CHOICE(DateDmy)
CHOICE(TimeOn)
CHOICE(TimeOff)
CHOICE(ColorOn)
CHOICE(ColorOff)
CHOICE(InputOn)
CHOICE(InputOff)
CHOICE(BacklightHigh)
CHOICE(BacklightLow)
CHOICE(AutoOffOff)
CHOICE(AutoOff5)
CHOICE(AutoOff30)
CHOICE(AutoOff60)
CHOICE(VeMenuOn)
CHOICE(VeMenuOff)
CHOICE(NetworkDhcp)
CHOICE(NetworkIp)
CHOICE(RemoteBit)
CHOICE(RemoteBinary)
CHOICE(BitSelectNormal)
CHOICE(BitSelectUnit)
CHOICE(BitSelectRecLoud)
CHOICE(ErrorPositive)
CHOICE(ErrorNegative)
ALARM_CHOICES(1)
ALARM_CHOICES(2)
ALARM_CHOICES(3)
ALARM_CHOICES(4)
CHOICE(BeepOn)
CHOICE(BeepOff)
CHOICE(UnitDispOn)
CHOICE(UnitDispOff)
CHOICE(R01ControlOn)
CHOICE(R01ControlOff)
CHOICE(R01ConnectionOn)
CHOICE(R01ConnectionOff)
void GENERAL::SlotNetworkTimeServerOn() { Choose(G(NetworkTimeServer_On)); }
// The time-server slots are written out because their boxes have an underscore that the slot names
// lack, so CHOICE cannot build both names from one word.
void GENERAL::SlotNetworkTimeServerOff() { Choose(G(NetworkTimeServer_Off)); }
#undef ALARM_CHOICES
#undef CHOICE

// Shared by the slots and by FlagInit, so loading a record switches the dependent fields just as a
// press does. The box is identified by member pointer, which is compared with the table rows.
void GENERAL::Choose(QCheckBox *GENERAL::*box)
{
    for (const Group &g : GROUPS) {
        const int n = Boxes(g);
        if (std::find(g.boxes, g.boxes + n, box) == g.boxes + n)
            continue;
        // The chosen box is set as well as the others, so it ends up checked even if it was
        // toggled off before the call.
        for (int k = 0; k < n; k++)
            (this->*g.boxes[k])->setChecked(g.boxes[k] == box);
        // Until then the effects below would index an unfilled list, so an early call changes the
        // boxes and nothing else.
        if (editCount != EDITS)  // the fields are listed by FlagInit
            return;
        switch (g.effect) {
        case NETWORK: {
            const bool dhcp = checkNetworkDhcp->isChecked();
            // The boxes are already set here, and SlotNetAddress picks its copy by them. Each
            // value therefore goes back into the copy it came from, and the real effect is the new
            // text. Both sets survive switching back and forth.
            for (int i = 0; i < 12; i++) {
                editList[ADDRESS_FIRST + i]->setEnabled(!dhcp);
                SlotNetAddress(i, dhcp ? dhcpAddress[i] : manualAddress[i]);
            }
            break;
        }
        case TIME_SERVER: {
            const bool on = checkNetworkTimeServer_On->isChecked();
            for (int i = 0; i < 4; i++) {
                editList[TIME_SERVER_FIRST + i]->setEnabled(on);
                // With the server off the fields show 0, but SlotNetTimeServerIp does not store
                // it, so switching on again brings the old address back.
                SlotNetTimeServerIp(i, on ? timeServerIp[i] : 0);
            }
            editList[ZONE_FIELD]->setEnabled(on);
            SlotNetTimeZone(timeZone);
            break;
        }
        case NAME_DISPLAY:
            for (int i = 0; i < NAMES; i++)
                editList[NAME_FIRST + i]->setEnabled(checkUnitDispOn->isChecked());
            break;
        case NONE:
            break;
        }
        return;
    }
}

// Stores into the copy that the network select points to, so the select must be right before the
// call. `i` runs 0-3 for the address, 4-7 for the mask and 8-11 for the gateway.
void GENERAL::SlotNetAddress(int i, short v)
{
    (checkNetworkDhcp->isChecked() ? dhcpAddress : manualAddress)[i] = v;
    editList[ADDRESS_FIRST + i]->setText(QString::asprintf("%d", v));
}

void GENERAL::SlotNetTimeServerIp(int i, short v)
{
    // The value is kept only while the server is on, yet it is printed either way; this lets
    // callers show 0 without losing the address.
    if (checkNetworkTimeServer_On->isChecked())
        timeServerIp[i] = v;
    editList[TIME_SERVER_FIRST + i]->setText(QString::asprintf("%d", v));
}

// Prints only; unlike the two setters above, it leaves storing in r01Address to the caller.
void GENERAL::SlotR01(int i, short v) { editList[R01_FIRST + i]->setText(QString::asprintf("%d", v)); }

void GENERAL::SlotNetTimeZone(short index)
{
    QString text = "-----";
    if (checkNetworkTimeServer_On->isChecked() && index >= 0 && index <= ZONE_MAX) {
        // Index 21 gives 21 - 12 = 9 and "+9:00", index 3 gives "-9:00", and index 12 gives
        // "+0:00". The sign is printed separately, so the number is made positive.
        const int hours = index - ZONE_UTC;
        text = QString::asprintf("%c%d:00", hours >= 0 ? '+' : '-', std::abs(hours));
    }
    lineEdit_TimeZone->setText(text);
}

// A name of at most 7 characters and its terminator, also from a record
// name that has none.
void GENERAL::SlotUnitName(int i, const char *name)
{
    const size_t n = strnlen(name, NAME_BYTES - 1);
    // Clearing all the bytes first supplies the terminator and removes the tail of a longer
    // earlier name. `name` must not point into this same buffer, or it would be wiped before the
    // copy.
    memset(unitName[i], 0, NAME_BYTES);
    memcpy(unitName[i], name, n);
    editList[NAME_FIRST + i]->setText(QString::fromLatin1(unitName[i]));
}

// The order of the steps counts: the edit list comes first, then the value copies, then the
// groups, since choosing a box prints from those copies into the listed fields.
void GENERAL::FlagInit(T_SYSTEM system, T_CAPTURE capture, T_BOARD_ID boards, T_PANEL panel, COMM_ST comm,
                       short edition, T_UNIT_DISP unitDisp, short namePage)
{
    if (namePage == 0)
        tabMaster->removeTab(tabMaster->indexOf(TabNameSet));
    if (comm.r01ConnectionFlag == 0)
        tabMaster->removeTab(tabMaster->indexOf(TabKt6210_01));

    select = NO_FIELD;
    // The order must match the *_FIRST constants: 0-11 address, mask and gateway, 12-19 unit
    // names, 20-23 time server, 24-39 R01 octets, 40 time zone. That makes 41 entries, equal to
    // EDITS.
    editList = {lineEdit_tcpip_0,   lineEdit_tcpip_1,   lineEdit_tcpip_2,   lineEdit_tcpip_3,   lineEdit_subnet_0,
                lineEdit_subnet_1,  lineEdit_subnet_2,  lineEdit_subnet_3,  lineEdit_gateway_0, lineEdit_gateway_1,
                lineEdit_gateway_2, lineEdit_gateway_3, lineUnit1_A,        lineUnit1_B,        lineUnit2_A,
                lineUnit2_B,        lineUnit3_A,        lineUnit3_B,        lineUnit4_A,        lineUnit4_B,
                lineEdit_TimeServer_Ip_0, lineEdit_TimeServer_Ip_1, lineEdit_TimeServer_Ip_2,
                lineEdit_TimeServer_Ip_3, lineEdit_R01Ip1, lineEdit_R01Ip2, lineEdit_R01Ip3, lineEdit_R01Ip4,
                lineEdit_R01Mask1, lineEdit_R01Mask2, lineEdit_R01Mask3, lineEdit_R01Mask4, lineEdit_R01Gate1,
                lineEdit_R01Gate2, lineEdit_R01Gate3, lineEdit_R01Gate4, lineEdit_R01Other1, lineEdit_R01Other2,
                lineEdit_R01Other3, lineEdit_R01Other4, lineEdit_TimeZone};
    // From here on Choose also applies the effects of a group.
    editCount = EDITS;

    const bool main = comm.model == 0 || comm.model == 2;
    textTitle1->setText(TrGeneral(main ? "KT3470 GENERAL SETUP" : "KT6210 GENERAL SETUP"));
    textTitle1_3->setText(TrGeneral(main ? "KT3470 ETHERNET SETUP" : "KT6210 ETHERNET SETUP"));
    textTitle1_4->setText(TrGeneral(main ? "KT3470 REMOTE SETUP" : "KT6210 REMOTE SETUP"));
    textTitle1_3_2->setText(TrGeneral(main ? "KT3470 UNIT NAME SETUP" : "KT6210 UNIT NAME SETUP"));
    if (!main)
        for (QWidget *w : std::initializer_list<QWidget *>{textLabel1_2_2, textLabel1_2_3_3, checkBacklightHigh,
                                                           checkBacklightLow, textLabel1_2_3_4, checkAutoOffOff,
                                                           checkAutoOff5, checkAutoOff30, checkAutoOff60})
            w->hide();
    checkSourceSingle->setFocus();
    SlotSelect();
    if (edition != EDITION_LINK_SELECT)
        groupBoxMirel->hide();
    // Hiding rows does not take their groups out of the table: their values are still loaded and
    // written back.
    if (edition == EDITION_NO_REMOTE_ROWS)
        for (QWidget *w : std::initializer_list<QWidget *>{
                 textTarget_3_8, textTarget_3_8_8, textTarget_3_8_7, checkRemoteBit, checkRemoteBinary,
                 checkBitSelectNormal, checkBitSelectUnit, checkBitSelectRecLoud, checkAlarm4Unit1, checkAlarm4Unit2,
                 checkAlarm4Unit3, checkAlarm4Unit4, checkAlarm4UnitAll, checkAlarm4A, checkAlarm4B, checkAlarm4AB})
            w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{textLabelVeMenu, checkVeMenuOn, checkVeMenuOff})
        w->hide();

    // The values the switches show, then every group from its field.
    std::copy(system.etherDhcpIp, system.etherDhcpIp + 4, dhcpAddress);
    std::copy(system.etherDhcpMask, system.etherDhcpMask + 4, dhcpAddress + 4);
    std::copy(system.etherDhcpGateway, system.etherDhcpGateway + 4, dhcpAddress + 8);
    // The fixed and the DHCP values are kept apart, so the select can show either without reading
    // the record again.
    std::copy(system.etherIp, system.etherIp + 4, manualAddress);
    std::copy(system.etherMask, system.etherMask + 4, manualAddress + 4);
    std::copy(system.etherGateway, system.etherGateway + 4, manualAddress + 8);
    std::copy(system.etherR01Ip, system.etherR01Ip + 4, r01Address);
    std::copy(system.etherR01Mask, system.etherR01Mask + 4, r01Address + 4);
    std::copy(system.etherR01Gate, system.etherR01Gate + 4, r01Address + 8);
    std::copy(system.etherR01Other, system.etherR01Other + 4, r01Address + 12);
    std::copy(system.etherTimeServerIp, system.etherTimeServerIp + 4, timeServerIp);
    timeZone = system.etherTimeZone;
    // No check-box group prints these octets, so they are shown here directly.
    for (int i = 0; i < 16; i++)
        SlotR01(i, r01Address[i]);
    textMacAddres->setText(QString::asprintf("%02X:%02X:%02X:%02X:%02X:%02X", comm.macAddr[0], comm.macAddr[1],
                                             comm.macAddr[2], comm.macAddr[3], comm.macAddr[4], comm.macAddr[5]));
    for (int i = 0; i < NAMES; i++)
        SlotUnitName(i, unitDisp.name[i]);

    // Must follow the order of the Record enum, which indexes it.
    void *const records[] = {&system, &capture, &panel, &unitDisp};
    for (const Group &g : GROUPS) {
        // With -1 no box is chosen and the group's boxes stay as they are.
        const int k = BoxOf(g, Field(records[g.record], g));
        if (k >= 0)
            Choose(g.boxes[k]);
    }
    bool sdi = false;
    // The low six bits of a slot's id are the board type; higher bits are masked off so that they
    // do not disturb the comparison.
    for (int s = 0; s < 4; s++)
        sdi = sdi || (boards.idSlot[s] & 0x3F) == ID_SDI;
    if (!sdi) {
        // Must come after the groups are loaded, to override the stored target. The forced choice
        // is also what FlagExec_Capture then writes, 0 for the screen.
        Choose(G(TargetScreen));
        for (QWidget *w : std::initializer_list<QWidget *>{textTarget, checkTargetScreen, checkTargetFrame})
            w->setEnabled(false);
    }
}

// The DHCP addresses are not written, so the record passed in keeps its own. The fixed address is
// written even while DHCP is selected.
T_SYSTEM GENERAL::FlagExec_System(T_SYSTEM s)
{
    WriteGroups(*this, SYSTEM, &s);
    std::copy(manualAddress, manualAddress + 4, s.etherIp);
    std::copy(manualAddress + 4, manualAddress + 8, s.etherMask);
    std::copy(manualAddress + 8, manualAddress + 12, s.etherGateway);
    std::copy(r01Address, r01Address + 4, s.etherR01Ip);
    std::copy(r01Address + 4, r01Address + 8, s.etherR01Mask);
    std::copy(r01Address + 8, r01Address + 12, s.etherR01Gate);
    std::copy(r01Address + 12, r01Address + 16, s.etherR01Other);
    std::copy(timeServerIp, timeServerIp + 4, s.etherTimeServerIp);
    // A zone outside 0-24 goes back unchanged unless the knob has moved it, because loading does
    // not clamp.
    s.etherTimeZone = timeZone;
    return s;
}

T_CAPTURE GENERAL::FlagExec_Capture(T_CAPTURE c)
{
    WriteGroups(*this, CAPTURE, &c);
    return c;
}

T_PANEL GENERAL::FlagExec_Panel(T_PANEL p)
{
    WriteGroups(*this, PANEL, &p);
    return p;
}

T_UNIT_DISP GENERAL::FlagExec_UnitDisp(T_UNIT_DISP u)
{
    WriteGroups(*this, UNIT_DISP, &u);
    // Copies the whole buffer with its zero padding, so no bytes of the previous name remain in
    // these eight.
    for (int i = 0; i < NAMES; i++)
        memcpy(u.name[i], unitName[i], NAME_BYTES);
    return u;
}

// Applies a knob step to the selected field. The branches test the families in rising index order,
// so each needs only its upper limit.
void GENERAL::setData(short delta)
{
    if (select < 0 || select > ZONE_FIELD)
        return;
    const int i = select;
    if (i < NAME_FIRST) {
        // Under DHCP the step is ignored and the octet is printed again. Otherwise it stops at the
        // ends: 250 with a step of 10 gives 255, and 3 with -5 gives 0.
        if (checkNetworkDhcp->isChecked())
            SlotNetAddress(i, dhcpAddress[i]);
        else
            SlotNetAddress(i, Clamp(int16_t(manualAddress[i] + delta), 0, OCTET_MAX));
    } else if (i < TIME_SERVER_FIRST) {
        // The knob does not alter a name; only the field's tag is logged.
        qDebug("%s", NAME_TAGS[i - NAME_FIRST]);
    } else if (i < R01_FIRST) {
        const int k = i - TIME_SERVER_FIRST;
        // While the server is off, the 0 passed here is shown but not stored.
        SlotNetTimeServerIp(k, checkNetworkTimeServer_On->isChecked()
                                   ? Clamp(int16_t(timeServerIp[k] + delta), 0, OCTET_MAX)
                                   : int16_t(0));
    } else if (i < ZONE_FIELD) {
        const int k = i - R01_FIRST;
        // Stored here because SlotR01 only prints.
        r01Address[k] = Clamp(int16_t(r01Address[k] + delta), 0, OCTET_MAX);
        SlotR01(k, r01Address[k]);
    } else {
        // The index stops at 0 and 24 rather than wrapping round. With the server off it stays
        // unchanged and the field shows dashes.
        if (checkNetworkTimeServer_On->isChecked())
            timeZone = Clamp(int16_t(timeZone + delta), 0, ZONE_MAX);
        SlotNetTimeZone(timeZone);
    }
}

#undef G
