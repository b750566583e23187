#pragma once
// The general setup form (form 26): source mode, multi display, window
// marker, capture mode, link select, information display, LCD and VE menu
// (GENERAL SETUP); DHCP or fixed address, time server and zone, MAC address
// (ETHERNET); remote interface, alarm outputs and error beep (REMOTE); the
// remote controller's link (KT6210-01, only while a controller is
// connected); the eight unit names (NAME SETUP, only with the name-page
// switch on). 41 knob-edited fields, 30 exclusive check-box groups. A push
// on a unit name hands it to the on-screen keyboard. Widgets from
// general_form.txt.

#include "setup_form.h"
#include "comm.h"
#include "general_ui.h"
#include "last_memory.h"

#include "win_main.h"

class GENERAL : public SetupForm {
    Q_OBJECT

public:
    GENERAL(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags fl = {});

    // Removes the pages that do not apply, adapts the rows to the model and
    // the edition, and shows the records' values unclamped.
    void FlagInit(T_SYSTEM system, T_CAPTURE capture, T_BOARD_ID boards, T_PANEL panel, COMM_ST comm,
                  short edition, T_UNIT_DISP unitDisp, short namePage);
    // Each the given record with the form's fields written in; a group with
    // no box checked leaves its field as given.
    T_SYSTEM FlagExec_System(T_SYSTEM system);
    T_CAPTURE FlagExec_Capture(T_CAPTURE capture);
    T_PANEL FlagExec_Panel(T_PANEL panel);
    T_UNIT_DISP FlagExec_UnitDisp(T_UNIT_DISP unitDisp);
    void setData(short delta) override;

    GENERAL_WIDGETS

    // One slot per check box: it checks its box and unchecks the others of
    // its group; DHCP/IP, the time server and the name display switch more.
    GENERAL_SLOTS
    // The zone text of index `index` ("-----" with the time server off).
    void SlotNetTimeZone(short index);

    static constexpr int EDITS = 41, NAMES = 8, NAME_BYTES = 8;

protected slots:
    void languageChange();

private:
    void Choose(QCheckBox *GENERAL::*box);
    // The setters and printers of the value fields, by their index within
    // their family: the address octets 0-11 (into the DHCP or the fixed
    // copy by the network select), the time-server octets, the link octets
    // and the names.
    void SlotNetAddress(int i, short v);
    void SlotNetTimeServerIp(int i, short v);
    void SlotR01(int i, short v);
    void SlotUnitName(int i, const char *name);

    int16_t manualAddress[12] = {}, dhcpAddress[12] = {}, r01Address[16] = {}, timeServerIp[4] = {};
    int16_t timeZone = 0;
    char unitName[NAMES][NAME_BYTES] = {};
};
