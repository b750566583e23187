// The MPEG PID selection and error setup form (form 27) of one input slot.
// Its canvas shows the PID tree; until its pages are built it only remembers
// the error-setup choices.

#include "mpeg_pid.h"

#include <QFrame>

#include "QD_TaskMpegSub.h"

void MPEG_PID::FlagInit(T_MPEG_CONFIG, short s)
{
    slot = s;
    MpegInitPidSelect();
    if (baseFrame)
        return;
    baseFrame = new QFrame(this);
    baseFrame->setGeometry(0, 0, 1024, 652);
    baseFrame->setAutoFillBackground(true);
    QPalette p = baseFrame->palette();
    p.setColor(QPalette::Window, QColor(5, 5, 5));
    baseFrame->setPalette(p);
    canvas.init(baseFrame);
}

void MPEG_PID::showErrorSetupTab(T_MPEG_CONFIG config)
{
    errorSetup = config;
    errorTabShown = true;
}

T_MPEG_CONFIG MPEG_PID::FlagExec(T_MPEG_CONFIG config) const
{
    for (const MpegErrorSetting &e : MPEG_ERROR_SETTINGS)
        config.*e.member = errorSetup.*e.member;
    return config;
}
