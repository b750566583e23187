#include "form_shots.h"

#include <QApplication>
#include <QTabWidget>

#include <cstring>

#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "win_main.h"

namespace {

enum : int16_t { SDI = 1, AUDIO_LOUDNESS = 7, MPEG = 6, SDI_3G = 10, EYE_3G = 11 };

// The units of the shots: SDI, digital audio with loudness, 3G eye, MPEG.
void Units(int16_t slot0)
{
    const int16_t ids[6] = {slot0, AUDIO_LOUDNESS, EYE_3G, MPEG, 0, 0};
    for (int s = 0; s < 6; s++)
        last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = ids[s];
}

void Plain() { Units(SDI); }
// Every page of the SDI unit form: the manual format on, the frequency
// detection of the special edition and board that have it.
void AllSdiPages()
{
    Units(SDI);
    last_mem->lstConfigInput[0].pstSdiConfig.manualFormat = 1;
    tDebugMenu[DEBUG_MENU_EDITION] = 9;
    comm->sdiBoardVersion[0] = 0x8;
}
void Unit3g() { Units(SDI_3G); }
// The form of the active window's unit: the audio unit's.
void AudioWindow()
{
    Units(SDI);
    last_mem->lstPresetData[last_mem->lstPanel.displayNo].pstDisplay.inputNo = 1;
}
// Every page of the general setup: the unit-name page switched on, the
// remote panel connected.
void AllGeneralPages()
{
    Units(SDI);
    tDispQt.generalFlag = 1;
    comm->r01ConnectionFlag = 1;
}

// The MPEG PID form's error-setup pages over its PID page.
void MpegErrorSetup(MainWindow &m, bool on)
{
    if (on)
        m.EnterMpegErrorSetupMode(0);
    else
        m.ExitMpegErrorSetupMode();
}

} // namespace

const FormShot FORM_SHOTS[] = {
    {"05_net_q", 5, -1, Plain},
    {"10_file_list", 10, -1, Plain},
    {"11_name_entry", 11, -1, Plain},
    {"13_debug", 13, -1, Plain},
    {"14_eye_error", 14, 2, Plain},
    {"15_unit_setup_sdi", 15, 0, AllSdiPages},
    {"15_unit_setup_3g", 15, 0, Unit3g},
    {"16_info", 16, -1, Plain},
    {"17_lissajous", 17, -1, Plain},
    {"18_sound_ch", 18, -1, Plain},
    {"19_meter", 19, -1, Plain},
    {"20_audio_error", 20, 1, Plain},
    {"21_keyboard", 21, -1, Plain},
    {"23_dolby", 23, -1, Plain},
    {"26_general", 26, -1, AllGeneralPages},
    {"27_mpeg_pid", 27, 3, Plain, MpegErrorSetup},
    {"28_analog_output", 28, 4, Plain},
    {"29_loudness", 29, 1, AudioWindow},
    {"30_cs_timecode", 30, 0, Plain},
};
const int FORM_SHOT_COUNT = sizeof(FORM_SHOTS) / sizeof(FORM_SHOTS[0]);

namespace {

QTabWidget *Pages(MainWindow &m)
{
    return m.tabBase ? m.tabBase->findChild<QTabWidget *>("tabMaster") : nullptr;
}

// The tab pages a form's mode lays over its one page.
QTabWidget *OverPages(MainWindow &m)
{
    return m.tabBase ? m.tabBase->findChild<QTabWidget *>("tabErrorSetup") : nullptr;
}

} // namespace

int OpenFormShot(MainWindow &m, const FormShot &shot)
{
    if (m.GetTabStatus())
        m.TabErase(1);
    memset(last_mem, 0, sizeof(*last_mem));
    tDispQt.generalFlag = 0;
    comm->r01ConnectionFlag = 0;
    comm->sdiBoardVersion[0] = 0;
    tDebugMenu[DEBUG_MENU_EDITION] = 0;
    shot.set();
    m.TabMake(shot.form, shot.slot);
    if (!m.GetTabStatus())
        return 0;
    if (const QTabWidget *pages = Pages(m))
        return pages->count();
    const QTabWidget *over = shot.over ? OverPages(m) : nullptr;
    return over ? 1 + over->count() : 1;
}

QString ShowFormPage(MainWindow &m, const FormShot &shot, int page)
{
    if (shot.over && !Pages(m)) {
        shot.over(m, page > 0);
        QTabWidget *over = OverPages(m);
        if (page > 0 && over) {
            over->setCurrentIndex(page - 1);
            QApplication::processEvents();
            return QString("%1_%2_%3.png")
                .arg(shot.name)
                .arg(page, 2, 10, QChar('0'))
                .arg(over->widget(page - 1)->objectName());
        }
        QApplication::processEvents();
        return QString("%1.png").arg(shot.name);
    }
    QTabWidget *pages = Pages(m);
    if (pages)
        pages->setCurrentIndex(page);
    QApplication::processEvents();
    if (!pages)
        return QString("%1.png").arg(shot.name);
    return QString("%1_%2_%3.png").arg(shot.name).arg(page + 1, 2, 10, QChar('0')).arg(pages->widget(page)->objectName());
}
