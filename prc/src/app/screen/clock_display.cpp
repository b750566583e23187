// The date and time of the status line, with the time-server error.

#include "win_main.h"
#include "clock_display.h"

#include <QLabel>
#include <QTime>

#include <unistd.h>

#include "QD_TaskScale.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"

namespace {

// Left by the time-synchronisation script while its last query failed.
const char *const TIME_SERVER_ERROR = "/var/root/TimeServerError";

// The date's state from one tick to the next: the tick count of the file
// test (every ninth tick) and its last result.
struct DateState {
    uint8_t alarmCount = 0, errorFlag = 0;
} date;

} // namespace

void reset_date_display() { date = DateState(); }

QDateTime (*local_now)() = [] { return QDateTime::currentDateTime(); };

QTime MainWindow::getCurrentTime() { return local_now().time(); }

void MainWindow::DateTimeDisp()
{
    const short slot = GetSlot(last_mem->lstPanel.displayNo);
    DateOnlyDisp();
    short show = 1;
    const short kind = slot >= 0 && slot < 4 ? last_mem->lstConfigInput[slot].pstSdiConfig.infoTimeCode : 0;
    if ((last_mem->lstPanel.displayMultiSel != 0 || last_mem->lstSystem.sourceMode == 0) &&
        GetId(last_mem->lstPanel.displayNo) == ID_SDI && kind >= 1 && kind <= 3)
        show = 0;
    TimeOnlyDisp(show);
}

void MainWindow::TimeOnlyDisp(short show)
{
    const QTime now = getCurrentTime();
    if (last_mem->lstSystem.infoTime != 0)
        SetLabelText(statusLabelTime, QString());
    else if (show == 1)
        SetLabelText(statusLabelTime, now.toString(Qt::TextDate).left(8));
    const uint8_t second = (uint8_t)now.second();
    tDispQt.sdiResetTick = tDispQt.audioResetTick = tDispQt.mpegResetTick = second;
}

void MainWindow::DateOnlyDisp()
{
    uint8_t &_AlarmCount = date.alarmCount, &_errorFlag = date.errorFlag;
    const QDate today = local_now().date();
    const T_SYSTEM &sys = last_mem->lstSystem;
    if (sys.etherTimeServerSelect == 1) {
        if (_AlarmCount == 0)
            _errorFlag = access(TIME_SERVER_ERROR, F_OK) == 0 ? 1 : 0;
    } else {
        _errorFlag = 0;
    }
    QString text;
    QColor colour(255, 255, 255);
    if (_errorFlag) {
        text = "NTP ERROR";
        colour = QColor(255, 0, 0);
    } else if (sys.infoDate == 1) {
        text = QString::asprintf("%2d/%2d/%2d", today.year(), today.month(), today.day());
    } else if (sys.infoDate == 2) {
        text = QString::asprintf("%2d/%2d/%2d", today.month(), today.day(), today.year());
    } else if (sys.infoDate == 3) {
        text = QString::asprintf("%2d/%2d/%2d", today.day(), today.month(), today.year());
    }
    SetLabelText(statusLabelDate, text, colour);
    if (++_AlarmCount > 8)
        _AlarmCount = 0;
}
