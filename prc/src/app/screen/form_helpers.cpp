// Helpers shared by the setup forms, the timers and the menu layer: the
// message box with its table of texts and the follow-ups of a link change.


#include <cstdio>

#include "win_main.h"

namespace {

struct MessageRow {
    const char *text;
    bool red;  // text colour: red RGB(255, 43, 43), else blue RGB(85, 0, 255)
};

// Message numbers 21 and above without a row give an empty, invisible box.
const MessageRow MESSAGES[] = {
    {"System reconfiguration.", false},
    {"Frame capture is the mode which is not effective.", false},
    {"Error Frame capture ends.\n Push Any Key", false},
    {"Error Frame capture is being preserved.", false},
    {"Saving file - Please wait.", false},
    {"No Empty Capacity.", true},
    {"Capture is invalid.", false},
    {"Audio System Reconfiguration.", false},
    {"LOG is measured.\n -OK- \n\n Push Any Key", false},
    {"LOG is measured.\n Front NG \n\n Push Any Key", true},
    {"LOG is measured.\n Rear NG \n\n Push Any Key", true},
    {"LOG is measured.\n Front/Rear NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG -OK- \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Front NG \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Rear NG \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Front/Rear NG \n LONGTERM LOUDNESS NG \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG -OK- \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", false},
    {"LOG is measured.\n CS LOG Front NG \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Rear NG \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", true},
    {"LOG is measured.\n CS LOG Front/Rear NG \n LONGTERM LOUDNESS -OK- \n\n Push Any Key", true},
    {"SubMessage[TEST]", false},
    {nullptr, false},
    // An error frame whose store did not finish in time.
    {"Error Frame capture failed.\n Push Any Key", true},
};

} // namespace

// Placeholder until the message box is built: the text goes to the console.
void MainWindow::SubMessage(unsigned char number, int time)
{
    if (number < sizeof(MESSAGES) / sizeof(MESSAGES[0]) && MESSAGES[number].text)
        printf("GUI: message %d (%d ms): %s\n", number, time, MESSAGES[number].text);
}

// Placeholders until the unit-setup follow-ups are built.
void MainWindow::UnitSetupSubSingle(short, short) {}
void MainWindow::UnitSetupSubDual(short, short) {}
