// The general setup form's choice rows that the remote port also sets: for
// each value (its index) the form's box, the label it shows and the remote
// word. A row's words are its labels as remote words (upper case, blanks
// "_"), except where the command set names the values itself (`named`).

#pragma once

#include <string>
#include <vector>

struct FormChoice {
    std::string box, label, word;
};
struct FormWordRow {
    int id;
    std::string command;
    std::vector<FormChoice> choices;  // for the values 0, 1, ...
    bool named = false;
};

inline std::vector<FormWordRow> general_form_words()
{
    // ON is 0 on every row of the information display and the error beep.
    auto on_off = [](int id, const std::string &command, const std::string &name) {
        return FormWordRow{id, command, {{"check" + name + "On", "ON", "ON"}, {"check" + name + "Off", "OFF", "OFF"}}};
    };
    std::vector<FormWordRow> rows = {
        {12, "SYS:PLATFORM:DISPLAY:MULTI_MODE", {{"checkMulti2", "2Multi", "2MULTI"}, {"checkMulti4", "4Multi", "4MULTI"}}},
        // The dictionary names the value 1 frame capture, the capture menu FRAME.
        {30,
         "SYS:PLATFORM:CAPTURE_MODE",
         {{"checkTargetScreen", "Screen", "SCREEN"}, {"checkTargetFrame", "Video Frame (SDI Only)", "FRAME"}},
         true},
        {42, "SYS:PLATFORM:DISPLAY:BACKLIGHT", {{"checkBacklightHigh", "High", "HIGH"}, {"checkBacklightLow", "Low", "LOW"}}},
        {43,
         "SYS:PLATFORM:DISPLAY:AUTO_OFF",
         {{"checkAutoOffOff", "OFF", "OFF"},
          {"checkAutoOff5", "5min", "5MIN"},
          {"checkAutoOff30", "30min", "30MIN"},
          {"checkAutoOff60", "60min", "60MIN"}}},
        {55, "SYS:PLATFORM:REMOTE_MODE", {{"checkRemoteBit", "BIT", "BIT"}, {"checkRemoteBinary", "BINARY", "BINARY"}}},
        on_off(81, "SYS:PLATFORM:DISPLAY:INFO:FORMAT", "Format"),
        {82,
         "SYS:PLATFORM:DISPLAY:INFO:DATE",
         {{"checkDateOff", "OFF", "OFF"},
          {"checkDateYmd", "y/m/d", "Y/M/D"},
          {"checkDateMdy", "m/d/y", "M/D/Y"},
          {"checkDateDmy", "d/m/y", "D/M/Y"}}},
        on_off(83, "SYS:PLATFORM:DISPLAY:INFO:TIME", "Time"),
        on_off(84, "SYS:PLATFORM:DISPLAY:INFO:COLOR", "Color"),
        on_off(85, "SYS:PLATFORM:DISPLAY:INFO:INPUT", "Input"),
        {94,
         "SYS:PLATFORM:WINDOW_MARKER",
         {{"checkWindowOff", "OFF", "OFF"}, {"checkWindowBlue", "Blue", "BLUE"}, {"checkWindowWhite", "White", "WHITE"}}},
        {95,
         "SYS:PLATFORM:SOURCE_MODE",
         {{"checkSourceSingle", "Single Input", "SINGLE"},
          {"checkSourceMulti", "Multi Input", "MULTI"},
          {"checkSourceMulti2", "Multi Input and\n  Line Number", "MULTI_LINE"}},
         true},
        {96,
         "SYS:PLATFORM:ALARM:POLARITY",
         {{"checkErrorPositive", "Positive", "POSITIVE"}, {"checkErrorNegative", "Negative", "NEGATIVE"}}},
        on_off(119, "SYS:PLATFORM:ERROR_BEEP", "Beep"),
    };
    for (int a = 1; a <= 4; a++) {
        const std::string n = std::to_string(a), box = "checkAlarm" + n, command = "SYS:PLATFORM:ALARM" + n;
        FormWordRow unit{85 + a, command + ":UNIT", {}};
        for (int u = 1; u <= 4; u++)
            unit.choices.push_back({box + "Unit" + std::to_string(u), "UNIT" + std::to_string(u), "UNIT" + std::to_string(u)});
        unit.choices.push_back({box + "UnitAll", "ALL UNIT", "ALL_UNIT"});
        rows.push_back(unit);
        rows.push_back({89 + a, command + ":CH", {{box + "A", "A", "A"}, {box + "B", "B", "B"}, {box + "AB", "A/B", "A/B"}}});
    }
    return rows;
}
