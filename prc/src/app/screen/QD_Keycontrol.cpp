// The front-panel key dispatcher: every key without the Control modifier
// runs here in its own frame (parameters 25 and 26 around it), passes the
// service-menu gate, and then runs its action by the key map below. A key
// that must wait for c_core (the screen capture) keeps its frame open while
// the event loop runs on; keys that come meanwhile queue and each runs in
// its own frame after it.

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "disp_qt.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

int key_wait_time_percent = 100;

namespace {

enum : unsigned short {
    P_KEY_START = 25, P_KEY_DONE = 26, P_FULL_SIZE = 13, P_MULTI_SEL = 11, P_CAPTURE_START = 41,
    P_KEYLOCK = 178, P_SHORTCUT = 256, P_AUDIO_DISPLAY_MODE = 1179, P_PICTURE_LINE = 826, P_PICTURE_SAMPLE = 825,
    P_MPEG_PICTURE_LINE = 1689, P_MPEG_PICTURE_SAMPLE = 1688, P_CS_PICTURE_LINE = 1500, P_CS_PICTURE_SAMPLE = 1499,
};
enum { ID_SDI = 1, ID_AUDIO = 3, ID_EYE = 4, ID_COMPOSITE = 5, ID_MPEG = 6, ID_AUDIO_LOUDNESS = 7, ID_EYE_NEW = 9,
       ID_3G = 10, ID_EYE_3G = 11 };
enum { MODE_WFM = 0, MODE_VECTOR = 1, MODE_PICTURE = 2, MODE_AUDIO = 3, MODE_STATUS = 4, MODE_EYE = 5,
       MODE_DEBUG = 6, MODE_CAPTURE = 7, MODE_SYSTEM = 8, MODE_MEMORY = 9, MODE_RECALL = 10, MODE_NONE = 11 };
const int KEY_HOME = 4112, KEY_END = 4113, KEY_F1 = 4144, KEY_F7 = 4150, KEY_F8 = 4151, KEY_F9 = 4152,
          KEY_F12 = 4155, KEY_LAYOUT = 'M';
const int FILE_LIST_FORM = 10;
const int CAPTURE_WAIT_MS = 10000;
const int WAIT_POLL_MS = 20;
const int POSITION_CENTRE = 0x7FFF;

// The key map: one row per key or run of keys.
struct KeyRow {
    int first, last;
    MainWindow::KeyAction action;
};
const KeyRow KEY_MAP[] = {
    {'.', '.', &MainWindow::KeyLock},
    {'/', '/', &MainWindow::KeyShortcut},
    {'0', '0', &MainWindow::KeyOverlay},
    {'1', '4', &MainWindow::KeyUnit},
    {'7', '9', &MainWindow::KeyChannel},
    {'A', 'A', &MainWindow::KeyMode},
    {'B', 'B', &MainWindow::KeyWide},
    {'E', 'E', &MainWindow::KeyMode},
    {'F', 'F', &MainWindow::KeyExtRef},
    {'G', 'H', &MainWindow::KeyWide},
    {'I', 'I', &MainWindow::KeyPush},
    {'K', 'L', &MainWindow::KeyPosition},
    {'M', 'M', &MainWindow::KeyLayout},
    {'N', 'N', &MainWindow::KeyWide},
    {'P', 'P', &MainWindow::KeyMode},
    {'S', 'S', &MainWindow::KeyMode},
    {'V', 'W', &MainWindow::KeyMode},
    {'X', 'X', &MainWindow::KeyLink},
    {'Z', 'Z', &MainWindow::KeyLink},
    {KEY_HOME, KEY_HOME, &MainWindow::KeyOptionEditor},
    {KEY_END, KEY_END, &MainWindow::KeyOptionPages},
    {KEY_F1, KEY_F7, &MainWindow::KeySoft},
    {KEY_F8, KEY_F8, &MainWindow::KeyRemote},
    {KEY_F9, KEY_F12, &MainWindow::KeyWindow},
};

// The display mode each mode key selects.
struct ModeKey {
    int key;
    short mode;
};
const ModeKey MODE_KEYS[] = {{'W', MODE_WFM}, {'V', MODE_VECTOR}, {'P', MODE_PICTURE},
                             {'A', MODE_AUDIO}, {'S', MODE_STATUS}, {'E', MODE_EYE}};

// The instrument-wide mode of each of its keys.
const ModeKey WIDE_KEYS[] = {{'B', MODE_CAPTURE}, {'G', MODE_MEMORY}, {'H', MODE_RECALL}, {'N', MODE_SYSTEM}};

bool one_of(short v, std::initializer_list<short> list)
{
    for (short x : list)
        if (x == v)
            return true;
    return false;
}


// --- the service-menu gate's setting ---------------------------------------
// The sequence of panel keys that opens the service menu is kept only as a
// salted SHA-256 digest, in one line "sha256 SALT DIGEST" of the setting
// file, where DIGEST is the hex digest of SALT ":" followed by the key codes
// in decimal, comma-separated. Without the file the built-in setting holds.
const char GATE_SETTING_FILE[] = "/mnt/cfg/service_menu.key";
const char GATE_DEFAULT_SALT[] = "kt34";
const char GATE_DEFAULT_DIGEST[] = "da3cd78744a33b5c8905be52c98d2cc2d006ec13a68ad0b25461c3344faf79d3";
const size_t GATE_MAX_KEYS = 16;

struct GateSetting {
    QByteArray salt, digest;  // digest empty: the gate never opens
};

GateSetting gate_setting()
{
    QFile f(GATE_SETTING_FILE);
    if (!f.exists())
        return {GATE_DEFAULT_SALT, GATE_DEFAULT_DIGEST};
    GateSetting g;
    if (!f.open(QIODevice::ReadOnly)) {
        printf("GUI: service menu key setting unreadable\n");
        return g;
    }
    const QList<QByteArray> words = f.readLine(512).simplified().split(' ');
    if (words.size() != 3 || words[0] != "sha256" || words[2].size() != 64) {
        printf("GUI: service menu key setting unreadable\n");
        return g;
    }
    g.salt = words[1];
    g.digest = words[2].toLower();
    return g;
}

QByteArray gate_digest(const QByteArray &salt, const int *keys, size_t n)
{
    QByteArray text = salt + ":";
    for (size_t i = 0; i < n; i++) {
        if (i)
            text += ',';
        text += QByteArray::number(keys[i]);
    }
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

} // namespace

// --- frame of every key --------------------------------------------------------

void MainWindow::key_command(int key)
{
    // A key that comes while an earlier key's frame is held open waits its turn.
    if (keyDepth == 0 && keyFrameOpen) {
        queuedKeys.push_back(key);
        return;
    }
    const bool outer = keyDepth == 0;
    keyDepth++;
    if (outer)
        keyFrameOpen = true;
    const KeyEntry e = {GetId(-1), GetTabStatus(), GetFormat(-1),
                        GetDispMode(0, -1), GetDispMode(1, -1), GetDispMode(2, -1)};
    tDispQt.idle = 0;
    send_parameter(P_KEY_START, 0, 0);
    // Only keys from the panel count towards the gate, not those the
    // dispatcher presses itself.
    if (outer)
        PasswordCheck(key);

    const bool acted = last_mem->lstPanel.displayFullSize != 0;
    if (!acted) {
        tPanel.displayFullSize = last_mem->lstPanel.displayFullSize = 1;
        send_parameter(P_FULL_SIZE, GetWindow(-1), 1);
    } else {
        if (tDispQt.memoryPageVariant == 1 &&
            !(e.id == ID_SDI && (key == 'V' || key == 'W' || key == 'G' || (key >= KEY_F1 && key <= KEY_F7))))
            tDispQt.memoryPageVariant = 0;
        for (const KeyRow &r : KEY_MAP)
            if (key >= r.first && key <= r.last) {
                (this->*r.action)(key, e);
                break;
            }
        if (optionRowFlag != backupFunctionMode && optionRowFlag == 0)
            EraseFunction(0);
        backupFunctionMode = optionRowFlag;
    }
    keyDepth--;
    if (outer && keyWaits > 0) {
        deferredEndKey = key;
        return;
    }
    KeyFrameEnd(acted ? key : 0, outer);
}

// The frame's last steps: 26, idle again, the file list after 'G'; after the
// outermost frame the next queued key runs in a frame of its own.
void MainWindow::KeyFrameEnd(int key, bool outer)
{
    send_parameter(P_KEY_DONE, 0, 0);
    tDispQt.idle = 1;
    if (key == 'G')
        TabMake(FILE_LIST_FORM, -1);
    if (!outer)
        return;
    keyFrameOpen = false;
    if (!queuedKeys.empty())
        QTimer::singleShot(0, this, [this] {
            if (queuedKeys.empty() || keyFrameOpen)
                return;
            const int next = queuedKeys.front();
            queuedKeys.erase(queuedKeys.begin());
            key_command(next);
        });
}

void MainWindow::KeyFrameWait(std::function<bool()> done, int boundMs, const char *timeoutLine,
                              std::function<void(bool)> then)
{
    keyWaits++;
    auto *timer = new QTimer(this);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(WAIT_POLL_MS);
    connect(timer, &QTimer::timeout, this, [=] {
        const bool ok = done();
        if (!ok && clock->elapsed() < boundMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!ok)
            printf("%s\n", timeoutLine);
        then(ok);
        if (--keyWaits == 0 && deferredEndKey != -1) {
            const int key = deferredEndKey;
            deferredEndKey = -1;
            KeyFrameEnd(key, true);
        }
    });
    timer->start();
}

// --- service-menu gate ----------------------------------------------------------

void MainWindow::PasswordCheck(int key)
{
    // Keys from the web page do not count, and restart the sequence.
    if (comm->webKeyCounter != 0) {
        gateKeys.clear();
        return;
    }
    if (gateKeys.size() == GATE_MAX_KEYS)
        gateKeys.erase(gateKeys.begin());
    gateKeys.push_back(key);
    const GateSetting g = gate_setting();
    if (g.digest.isEmpty())
        return;
    bool open = false;
    for (size_t n = 1; n <= gateKeys.size() && !open; n++)
        open = gate_digest(g.salt, gateKeys.data() + gateKeys.size() - n, n) == g.digest;
    if (!open)
        return;
    gateKeys.clear();
    printf("GUI: service menu opened\n");
    NextErase();
    if (tPanel.displayMultiSel != 1)
        key_command(KEY_LAYOUT);
    const short w = GetWindow(-1);
    realDisp = chRealDisp[w] = debugTopMenu;
    SetDispMode(MODE_DEBUG, w, 1);
    menuMainSubExec(0, 2, w);
}

// --- mode keys -------------------------------------------------------------------

void MainWindow::KeyMode(int key, const KeyEntry &e)
{
    short mode = 0;
    for (const ModeKey &m : MODE_KEYS)
        if (m.key == key)
            mode = m.mode;
    optionRowFlag = 0;
    bool ok;
    if (key == 'A') {
        ok = (GetIdSearchInputSlot(ID_AUDIO) || GetIdSearchInputSlot(ID_AUDIO_LOUDNESS)) &&
             one_of(e.id, {ID_SDI, ID_MPEG, ID_AUDIO, ID_AUDIO_LOUDNESS});
        if (ok) {
            NextErase();
            SerachAudioMode(-1);
        }
    } else if (key == 'E') {
        const short real = GetId_Real(-1);
        ok = (GetRealIdSearch(ID_EYE_3G) && real == ID_3G) ||
             ((GetRealIdSearch(ID_EYE) || GetRealIdSearch(ID_EYE_NEW)) && (real == ID_SDI || e.id == ID_MPEG));
        if (ok) {
            NextErase();
            SerachEyeMode(-1);
        }
    } else {
        NextErase();
        ok = one_of(e.id, {ID_SDI, ID_COMPOSITE, ID_MPEG});
    }
    if (ok) {
        FunctionPopClear(0);
        SetDispMode(mode, -1, 1);
        // A picture on a loaded STOPLUX table always restarts on its top page.
        bool top = e.m2 == MODE_NONE || e.m1 != mode ||
                   (key == 'P' && e.id == ID_SDI && SlogTableOfWindow(GetWindow(-1)) >= 0);
        if (!top) {
            RecallMenuDataGet(-1);
            top = RealDispMenuCheck(1, GetWindow(-1)) == 1;
        }
        if (top) {
            if (key == 'A') {
                tAudioD.displayMode = 0;
                send_parameter(P_AUDIO_DISPLAY_MODE, GetWindow(-1), 0);
            } else if (key == 'P') {
                PictureModeSet(0, -1);
            } else if (key == 'S') {
                StatusModeSet(0, -1);
                if (e.id == ID_MPEG)
                    MpegStatusModeSet(0);
            }
            menuExec(0, 255, -1);
        } else {
            menuExec(1, 255, -1);
        }
        CaptureClear();
    }
    if ((key == 'W' || key == 'V') && e.id == ID_SDI && tDispQt.memoryPageVariant == 1) {
        tDispQt.memoryPageVariant = 0;
        key_command(KEY_HOME);
    }
}

// --- capture, memory, recall and system keys ---------------------------------------

void MainWindow::EnterWideMode(short mode, const KeyEntry &e)
{
    const bool wide = GetDispMode(2, -1) != MODE_NONE;
    SetDispMode(mode, -1, 1);
    if (wide)
        menuExec(0, (unsigned char)e.m1, -1);
    menuExec(0, 255, -1);
}

void MainWindow::KeyWide(int key, const KeyEntry &e)
{
    optionRowFlag = 0;
    if (key == 'B' && e.form) {
        SubMessage(6, 900);
        return;
    }
    if (!GetIdSearchDetect())
        return;
    NextErase();
    FunctionPopClear(0);
    short mode = 0;
    for (const ModeKey &m : WIDE_KEYS)
        if (m.key == key)
            mode = m.mode;
    switch (key) {
    case 'B': {
        const short m1 = GetDispMode(1, -1);
        if (tCaptureD.target != 0 && !(e.id == ID_SDI && m1 >= MODE_WFM && m1 <= MODE_PICTURE)) {
            SubMessage(1, 900);
            return;
        }
        send_parameter(P_CAPTURE_START, GetWindow(-1), 0);
        if (tCaptureD.target != 0)
            break;
        // The screen capture: its mode follows once c_core has taken the picture.
        comm->captureEndFlag = 0;
        KeyFrameWait([] { return comm->captureEndFlag == 1; }, CAPTURE_WAIT_MS * key_wait_time_percent / 100,
                     "GUI: capture not finished within 10 s", [this, mode, e](bool) { EnterWideMode(mode, e); });
        return;
    }
    case 'G':
        SetDispMode(mode, -1, 1);
        if (last_mem->lstSystem.usbMemory != 0)
            tDispQt.memoryPageVariant = 0;
        menuExec(0, 255, -1);
        if (tDispQt.memoryPageVariant == 1) {
            tDispQt.fileKind = 7;
            tDispQt.memoryPageVariant = 0;
        } else {
            tDispQt.fileKind = 5;
        }
        CaptureClear();
        return;
    case 'H':
        tDispQt.recallNumber = 0;
        EnterWideMode(mode, e);
        tDispQt.fileKind = 5;
        CaptureClear();
        return;
    default:
        EnterWideMode(mode, e);
        CaptureClear();
        return;
    }
    EnterWideMode(mode, e);
}

// --- waveform overlay, external reference ------------------------------------------------

void MainWindow::KeyOverlay(int, const KeyEntry &e)
{
    if (!one_of(e.id, {ID_SDI, ID_COMPOSITE, ID_MPEG}) || e.form ||
        !(e.m0 == MODE_WFM || (e.m0 == MODE_CAPTURE && e.m1 == MODE_WFM)))
        return;
    FunctionPopClear(0);
    int16_t &overlay = e.id == ID_COMPOSITE ? tCsWfmD.overlaySel : e.id == ID_MPEG ? tMpegWfmD.overlaySel
                                                                                    : tWaveD.overlaySel;
    overlay = overlay == 0 ? 1 : 0;
    TagExec(1, e.id == ID_COMPOSITE ? 29 : 42, nullptr, 0);
    MainMenuDisply(255, realDisp, -1);
}

void MainWindow::KeyExtRef(int, const KeyEntry &e)
{
    if (e.form)
        return;
    const short w = GetWindow(-1);
    if (e.id == ID_COMPOSITE) {
        tCsWfmD.extRef = tCsWfmD.extRef == 0 ? 1 : 0;
        ExtParamSet(w);
        return;
    }
    if (e.id != ID_SDI)
        return;
    const short slot = GetSlot(w);
    const T_SDI_CONFIG *config = slot >= 0 && slot < 4 ? &last_mem->lstConfigInput[slot].pstSdiConfig : nullptr;
    if (config && config->linkType == 0 && (tSdiConfigD.linkFormat == 3 || tSdiConfigD.linkFormat == 4)) {
        // 3G level A/B on a linked unit: 1080p refuses the reference except on
        // the external-reference status page.
        if (e.fmt >= 60 && e.fmt <= 62 && !(e.m1 == MODE_STATUS && active_data().pstStatSdi.statusMode == 2))
            return;
    } else if (active_data().pstWfm.extRef == 0 && one_of(e.fmt, {58, 59, 60, 61, 62, 68, 69})) {
        return;
    }
    tWaveD.extRef = tWaveD.extRef == 0 ? 1 : 0;
    ExtParamSet(w);
}

// --- knob push ------------------------------------------------------------------------------

namespace {

enum PushKind { PUSH_REPEAT, PUSH_GAIN, PUSH_CLEAR, PUSH_FORM };
// The record fields a knob push acts on, by the menu copy they live in.
struct PushField {
    int16_t *field;     // the field cleared; the gain switch of a gain reset
    float *gain;        // the gain of a gain reset
    int16_t *stored;    // a cleared field's copy in the window's preset; null: none
};
// One row of the knob-push table: display mode, board (0 any), first and
// last knob-target code.
struct PushRow {
    short m0, id;
    uint8_t first, last;
    PushKind kind;
    PushField (*field)();
};

#define PUSH_FIELD(name, expr) PushField name() { return expr; }
PUSH_FIELD(waveGain, (PushField{&tWaveD.gainVar, &tWaveD.gainVarVal, nullptr}))
PUSH_FIELD(mpegWaveGain, (PushField{&tMpegWfmD.gainVar, &tMpegWfmD.gainVarVal, nullptr}))
PUSH_FIELD(csWaveGain, (PushField{&tCsWfmD.gainVar, &tCsWfmD.gainVarVal, nullptr}))
PUSH_FIELD(vectorGain, (PushField{&tVectorD.gainVar, &tVectorD.gainVarVal, nullptr}))
PUSH_FIELD(mpegVectorGain, (PushField{&tMpegVecD.gainVar, &tMpegVecD.gainVarVal, nullptr}))
PUSH_FIELD(csVectorGain, (PushField{&tCsVecD.gainVar, &tCsVecD.gainVarVal, nullptr}))
PUSH_FIELD(eyeGain, (PushField{&tEyeD.eyeGainVar, &tEyeD.eyeGainVarValue, nullptr}))
PUSH_FIELD(pictureCsLog, (PushField{&tPictureD.csLogVar, nullptr, &active_data().pstPicture.csLogVar}))
PUSH_FIELD(statusLog, (PushField{&tStatusD.logVar, nullptr, &active_data().pstStatSdi.logVar}))
#undef PUSH_FIELD

const PushRow PUSH_MAP[] = {
    {MODE_WFM, ID_SDI, 47, 49, PUSH_REPEAT, nullptr},
    {MODE_WFM, ID_MPEG, 47, 49, PUSH_REPEAT, nullptr},
    {MODE_WFM, ID_SDI, 51, 51, PUSH_GAIN, waveGain},
    {MODE_WFM, ID_MPEG, 51, 51, PUSH_GAIN, mpegWaveGain},
    {MODE_WFM, ID_SDI, 55, 55, PUSH_FORM, nullptr},
    {MODE_WFM, ID_MPEG, 55, 55, PUSH_FORM, nullptr},
    {MODE_WFM, ID_COMPOSITE, 34, 36, PUSH_REPEAT, nullptr},
    {MODE_WFM, ID_COMPOSITE, 38, 38, PUSH_GAIN, csWaveGain},
    {MODE_VECTOR, ID_SDI, 40, 42, PUSH_REPEAT, nullptr},
    {MODE_VECTOR, ID_SDI, 43, 43, PUSH_GAIN, vectorGain},
    {MODE_VECTOR, ID_SDI, 47, 47, PUSH_FORM, nullptr},
    {MODE_VECTOR, ID_MPEG, 26, 28, PUSH_REPEAT, nullptr},
    {MODE_VECTOR, ID_MPEG, 29, 29, PUSH_GAIN, mpegVectorGain},
    {MODE_VECTOR, ID_MPEG, 31, 31, PUSH_FORM, nullptr},
    {MODE_VECTOR, ID_COMPOSITE, 20, 22, PUSH_REPEAT, nullptr},
    {MODE_VECTOR, ID_COMPOSITE, 23, 23, PUSH_GAIN, csVectorGain},
    {MODE_PICTURE, ID_SDI, 96, 103, PUSH_REPEAT, nullptr},
    {MODE_PICTURE, ID_SDI, 105, 105, PUSH_REPEAT, nullptr},
    {MODE_PICTURE, ID_SDI, 108, 108, PUSH_REPEAT, nullptr},
    {MODE_PICTURE, ID_SDI, 111, 112, PUSH_REPEAT, nullptr},
    {MODE_PICTURE, ID_SDI, 117, 119, PUSH_REPEAT, nullptr},
    {MODE_PICTURE, ID_SDI, 113, 113, PUSH_CLEAR, pictureCsLog},
    {MODE_PICTURE, ID_SDI, 115, 115, PUSH_FORM, nullptr},
    {MODE_PICTURE, ID_MPEG, 26, 33, PUSH_REPEAT, nullptr},
    {MODE_PICTURE, ID_COMPOSITE, 18, 25, PUSH_REPEAT, nullptr},
    {MODE_AUDIO, 0, 143, 146, PUSH_REPEAT, nullptr},
    {MODE_AUDIO, 0, 147, 147, PUSH_CLEAR, statusLog},
    {MODE_AUDIO, 0, 152, 152, PUSH_FORM, nullptr},
    {MODE_STATUS, ID_SDI, 175, 175, PUSH_CLEAR, statusLog},
    {MODE_STATUS, ID_SDI, 192, 193, PUSH_REPEAT, nullptr},
    {MODE_STATUS, ID_SDI, 196, 196, PUSH_FORM, nullptr},
    {MODE_STATUS, ID_MPEG, 47, 47, PUSH_CLEAR, statusLog},
    {MODE_EYE, 0, 42, 43, PUSH_REPEAT, nullptr},
    {MODE_EYE, 0, 44, 44, PUSH_GAIN, eyeGain},
    {MODE_EYE, 0, 50, 50, PUSH_FORM, nullptr},
    {MODE_CAPTURE, 0, 34, 34, PUSH_FORM, nullptr},
    {MODE_MEMORY, 0, 35, 35, PUSH_FORM, nullptr},
    {MODE_RECALL, 0, 11, 11, PUSH_FORM, nullptr},
};

} // namespace

void MainWindow::KeyPush(int, const KeyEntry &e)
{
    const short m0 = GetDispMode(0, -1);
    if (m0 == MODE_SYSTEM) {
        if ((IsMpegPidSelectMode() && tEtc == 14) || (!IsMpegPidSelectMode() && tEtc == 49))
            TabSpaceTab();
        return;
    }
    for (const PushRow &r : PUSH_MAP) {
        if (r.m0 != m0 || (r.id != 0 && r.id != e.id) || tEtc < r.first || tEtc > r.last)
            continue;
        switch (r.kind) {
        case PUSH_REPEAT:
            MenuDisp(0, 4095);
            break;
        case PUSH_GAIN: {
            const PushField f = r.field();
            if (*f.field == 1) {
                *f.gain = 1.0f;
                TagExec(1, tEtc, nullptr, (unsigned char)m0);
            }
            break;
        }
        case PUSH_CLEAR: {
            const PushField f = r.field();
            *f.field = 0;
            *f.stored = 0;
            TagExec(1, tEtc, nullptr, 255);
            break;
        }
        case PUSH_FORM:
            TabSpaceTab();
            break;
        }
        return;
    }
}

// --- position resets -------------------------------------------------------------------------

void MainWindow::KeyPosition(int key, const KeyEntry &e)
{
    if (!one_of(e.id, {ID_SDI, ID_EYE, ID_COMPOSITE, ID_MPEG}) || e.form)
        return;
    const bool vertical = key == 'K';
    const short w = GetWindow(-1);
    switch (GetDispMode(0, -1)) {
    case MODE_WFM: {
        T_WFM *sdi = &tWaveD;
        int16_t &pos = e.id == ID_COMPOSITE ? (vertical ? tCsWfmD.vposEncValue : tCsWfmD.hposEncValue)
                       : e.id == ID_MPEG    ? (vertical ? tMpegWfmD.vposEncValue : tMpegWfmD.hposEncValue)
                                            : (vertical ? sdi->vposEncValue : sdi->hposEncValue);
        pos = POSITION_CENTRE;
        const short tag = e.id == ID_COMPOSITE ? (vertical ? 41 : 40) : (vertical ? 54 : 53);
        TagExec(1, tag, nullptr, 0);
        return;
    }
    case MODE_VECTOR:
        if (e.id == ID_COMPOSITE) {
            (vertical ? tCsVecD.vposEncValue : tCsVecD.hposEncValue) = POSITION_CENTRE;
            TagExec(1, vertical ? 27 : 26, nullptr, 1);
        }
        return;
    case MODE_PICTURE:
        if (e.id == ID_SDI && tPictureD.size == 1)
            send_parameter(vertical ? P_PICTURE_LINE : P_PICTURE_SAMPLE, w, POSITION_CENTRE);
        else if (e.id == ID_SDI && tPictureD.size == 0 && (tEtc == 109 || tEtc == 110) && vertical) {
            active_data().pstPicture.lineValue = getCenterVideoLineNo();
            LineMarkerCalc(0, -1, -2);
        } else if (e.id == ID_MPEG && tMpegPicD.size == 1)
            send_parameter(vertical ? P_MPEG_PICTURE_LINE : P_MPEG_PICTURE_SAMPLE, w, POSITION_CENTRE);
        else if (e.id == ID_COMPOSITE && tCsPicD.size == 1)
            send_parameter(vertical ? P_CS_PICTURE_LINE : P_CS_PICTURE_SAMPLE, w,
                           vertical ? active_data().pstAnalogPicture.lineValue : POSITION_CENTRE);
        return;
    case MODE_EYE: {
        const bool jitter = GetEyeModeSet(-1) == 1;
        if (vertical) {
            (jitter ? tEyeD.jit_vposValue : tEyeD.vposValue) = 0;
            TagExec(1, 49, nullptr, 5);
        } else {
            const bool eye3g = GetRealIdSearch(ID_EYE_3G) && GetId_Real(-1) == ID_3G;
            (jitter ? tEyeD.jit_hposValue : tEyeD.hposValue) = eye3g ? 84 : 0;
            TagExec(1, 48, nullptr, 5);
        }
        return;
    }
    default:
        return;
    }
}

// --- layout, links, windows ---------------------------------------------------------------------

void MainWindow::KeyLayout(int, const KeyEntry &e)
{
    optionRowFlag = 0;
    if (e.form)
        return;
    FunctionPopClear(0);
    if (tPanel.displayMultiSel == 1)
        tPanel.displayMultiSel = 0;
    else if (tPanel.displayMultiMode == 0 || tPanel.displayMultiMode == 1)
        tPanel.displayMultiSel = 1;
    TagExec(1, e.id == ID_COMPOSITE ? 43 : 56, nullptr, 0);
    send_parameter(P_MULTI_SEL, tPanel.displayNo, tPanel.displayMultiSel);
    SetGeometryFrameSize();
    TagExec(1, 0, nullptr, 255);
    MainMenuDisply(255, realDisp, -1);
    disp_scale_all();
    FunctionPopClear(0);
    CaptureClearMulti();
}

// A waveform in its special single form keeps its links and window.
bool MainWindow::SingleFormLock(short id)
{
    if (last_mem->lstPanel.displayMultiSel != 1 || GetDispMode(1, -1) != MODE_WFM)
        return false;
    const PRESET_DATA_ST &p = active_data();
    return (id == ID_SDI && p.pstWfm.spSingle == 3) || (id == ID_COMPOSITE && p.pstAnalogWfm.spSingle == 1) ||
           (id == ID_MPEG && p.pstMpegWfm.spSingle == 3);
}

void MainWindow::KeyLink(int key, const KeyEntry &e)
{
    if (e.id == ID_MPEG) {
        if (e.m0 != MODE_SYSTEM)
            key == 'X' ? MpegPidSelectNext(GetSlot(-1)) : MpegPidSelectPrev(GetSlot(-1));
        return;
    }
    if (SingleFormLock(e.id))
        return;
    KeyCommandChannelSub(key == 'X' ? 1 : 0, -1);
}

void MainWindow::KeyWindow(int key, const KeyEntry &e)
{
    optionRowFlag = 0;
    if (SingleFormLock(e.id))
        return;
    KeyCommandScreenSub(e.m0, key - KEY_F9);
}

// --- option pages -------------------------------------------------------------------------------

void MainWindow::KeyOptionEditor(int, const KeyEntry &e)
{
    if (e.id != ID_SDI || (e.m0 != MODE_WFM && e.m0 != MODE_VECTOR) || optionRowFlag) {
        optionRowFlag = 0;
        return;
    }
    optionRowFlag = 1;
    optionColumn = optionPageIndex = 0;
    const bool wave = e.m0 == MODE_WFM;
    realDisp = wave ? waveTopMenu : vectorTopMenu;
    topSubDisp = wave ? waveParamMenu1 : vectorParamMenu1;
    SetFunctionCharColorDefault(-1);
    menuExec(0, 255, -1);
    MainMenuDisply(255, realDisp, 1);
    MainMenuDisply(optionColumn, topSubDisp, 0);
    ShowFunction(0);
}

void MainWindow::KeyOptionPages(int, const KeyEntry &)
{
    topPageSetFlag = topPageSetFlag == 1 ? 0 : 1;
    tDispQt.menuVariant = topPageSetFlag;
    FunctionPopClear(0);
    menuExec(0, 255, -1);
}

// --- soft keys, remote notice, key lock, shortcut, units, channels -----------------------------------

void MainWindow::KeySoft(int key, const KeyEntry &e) { KeyCommandFunctionSub(e.m0, key - KEY_F1); }
void MainWindow::KeyRemote(int, const KeyEntry &) { KeyRemoteExec(); }

void MainWindow::KeyLock(int, const KeyEntry &)
{
    if (comm->model != 1)
        return;
    tSystemD.keylock = tSystemD.keylock == 0 ? 1 : 0;
    send_parameter(P_KEYLOCK, GetWindow(-1), tSystemD.keylock);
}

void MainWindow::KeyShortcut(int, const KeyEntry &)
{
    if (comm->model == 1)
        send_parameter(P_SHORTCUT, GetWindow(-1), 0);
}

void MainWindow::KeyUnit(int key, const KeyEntry &) { KeyCommandUnitKeySub(short(key - '1')); }
void MainWindow::KeyChannel(int key, const KeyEntry &) { KeyCommandCh123Sub(key); }
