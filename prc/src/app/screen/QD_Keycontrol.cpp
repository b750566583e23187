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

#include "QD_TaskScale.h"
#include "comment.h"
#include "disp_qt.h"
#include "file_view.h"
#include "last_mem.h"
#include "message.h"
#include "mpeg_pid.h"
#include "name_input.h"
#include "panel_keys.h"
#include "win_main.h"

int key_wait_time_percent = 100;

namespace {

enum : unsigned short {
    P_KEY_START = 25, P_KEY_DONE = 26, P_FULL_SIZE = 13, P_MULTI_SEL = 11, P_CAPTURE_START = 41,
    P_KEYLOCK = 178, P_SHORTCUT = 256, P_AUDIO_DISPLAY_MODE = 1179, P_PICTURE_LINE = 826, P_PICTURE_SAMPLE = 825,
    P_MPEG_PICTURE_LINE = 1689, P_MPEG_PICTURE_SAMPLE = 1688, P_CS_PICTURE_LINE = 1500, P_CS_PICTURE_SAMPLE = 1499,
};
const int KEY_HOME = 4112, KEY_END = 4113, KEY_F1 = 4144, KEY_F7 = 4150, KEY_F8 = 4151, KEY_F9 = 4152,
          KEY_F12 = 4155, KEY_LAYOUT = 'M';
const int CAPTURE_WAIT_MS = 10000;
const int WAIT_POLL_MS = 20;
const int POSITION_CENTRE = 0x7FFF;

// The key map: one row per key or run of keys. An open setup form (the
// on-screen keyboard and the file list among them) holds the keys of the
// window's input, links, channels, reference, overlay, positions, layout
// and windows: such a key does nothing, and its frame's end says so.
struct KeyRow {
    int first, last;
    MainWindow::KeyAction action;
    bool formHolds;
};
const KeyRow KEY_MAP[] = {
    {'.', '.', &MainWindow::KeyLock, false},
    {'/', '/', &MainWindow::KeyShortcut, false},
    {'0', '0', &MainWindow::KeyOverlay, true},
    {'1', '4', &MainWindow::KeyUnit, true},
    {'7', '9', &MainWindow::KeyChannel, true},
    {'A', 'A', &MainWindow::KeyMode, false},
    {'B', 'B', &MainWindow::KeyWide, false},
    {'E', 'E', &MainWindow::KeyMode, false},
    {'F', 'F', &MainWindow::KeyExtRef, true},
    {'G', 'H', &MainWindow::KeyWide, false},
    {'I', 'I', &MainWindow::KeyPush, false},
    {'K', 'L', &MainWindow::KeyPosition, true},
    {'M', 'M', &MainWindow::KeyLayout, true},
    {'N', 'N', &MainWindow::KeyWide, false},
    {'P', 'P', &MainWindow::KeyMode, false},
    {'S', 'S', &MainWindow::KeyMode, false},
    {'V', 'W', &MainWindow::KeyMode, false},
    {'X', 'X', &MainWindow::KeyLink, true},
    {'Z', 'Z', &MainWindow::KeyLink, true},
    {KEY_HOME, KEY_HOME, &MainWindow::KeyOptionEditor, false},
    {KEY_END, KEY_END, &MainWindow::KeyOptionPages, false},
    {KEY_F1, KEY_F7, &MainWindow::KeySoft, false},
    {KEY_F8, KEY_F8, &MainWindow::KeyRemote, false},
    {KEY_F9, KEY_F12, &MainWindow::KeyWindow, true},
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
    const bool outerIgnored = keyIgnored;
    keyIgnored = false;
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
        if (key == KEY_F8)  // the remote-change list is handled after the restore
            KeyRemoteExec();
    } else {
        if (tDispQt.memoryPageVariant == 1 &&
            !(e.id == ID_SDI && (key == 'V' || key == 'W' || key == 'G' || (key >= KEY_F1 && key <= KEY_F7))))
            tDispQt.memoryPageVariant = 0;
        const bool form = e.form || tDispQt.formNo != 0;
        for (const KeyRow &r : KEY_MAP)
            if (key >= r.first && key <= r.last) {
                if (r.formHolds && form)
                    IgnoreKey();
                else
                    (this->*r.action)(key, e);
                break;
            }
        if (optionRowFlag != backupFunctionMode && optionRowFlag == 0)
            EraseFunction(0);
        backupFunctionMode = optionRowFlag;
    }
    keyDepth--;
    const bool ignored = keyIgnored;
    keyIgnored = outerIgnored;
    if (outer && keyWaits > 0) {
        deferredEndKey = key;
        return;
    }
    KeyFrameEnd(key, outer, acted, ignored);
}

// The frame's last steps: 26 with the code of the panel key it carried out
// (0 for none; the code negated when a form or layout held the key and it did
// nothing, or when the act its frame waited for failed), so that c_core
// knows whose key has ended and how, idle again, the file list after 'G';
// after the outermost frame the next queued key runs in a frame of its own.
void MainWindow::KeyFrameEnd(int key, bool outer, bool acted, bool ignored)
{
    const short code = (short)panel_key_code_of_screen_key(key);
    send_parameter(P_KEY_DONE, 0, ignored ? (short)-code : code);
    tDispQt.idle = 1;
    if (acted && key == 'G')
        TabMake(FILE_LIST_FORM, -1);
    if (!outer)
        return;
    keyFrameOpen = false;
    std::vector<short> held;
    held.swap(heldKeyCodes);
    for (short c : held) {
        send_parameter(P_KEY_START, 0, 0);
        send_parameter(P_KEY_DONE, 0, (short)-c);
    }
    if (!queuedKeys.empty())
        QTimer::singleShot(0, this, [this] {
            if (queuedKeys.empty() || keyFrameOpen)
                return;
            const int next = queuedKeys.front();
            queuedKeys.erase(queuedKeys.begin());
            key_command(next);
        });
}

void MainWindow::KeyHeld(int qtKey)
{
    // c_core's notice of a remote change is no person's key: a box lets it
    // through, so that the change is shown and its entry freed.
    if (qt3_key(qtKey) == KEY_F8)
        return key_command(KEY_F8);
    const short code = (short)panel_key_code_of_screen_key(qt3_key(qtKey));
    if (code == 0)
        return;
    if (keyFrameOpen) {
        heldKeyCodes.push_back(code);
        return;
    }
    send_parameter(P_KEY_START, 0, 0);
    send_parameter(P_KEY_DONE, 0, (short)-code);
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
        if (--keyWaits == 0) {
            const int key = deferredEndKey;
            const bool failed = keyFailed;
            deferredEndKey = -1;
            keyFailed = false;
            if (key != -1)
                KeyFrameEnd(key, true, true, failed);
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
    } else {
        IgnoreKey();  // the window's unit cannot show the mode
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
        IgnoreKey();
        SubMessage(6, 900);
        return;
    }
    if (!GetIdSearchDetect())
        return IgnoreKey();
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
            IgnoreKey();
            SubMessage(1, 900);
            return;
        }
        send_parameter(P_CAPTURE_START, GetWindow(-1), 0);
        if (tCaptureD.target != 0)
            break;
        // The screen capture: its mode follows once c_core has taken the
        // picture; a capture that failed shows none.
        comm->captureEndFlag = 0;
        KeyFrameWait([] { return comm->captureEndFlag != 0; }, CAPTURE_WAIT_MS * key_wait_time_percent / 100,
                     "GUI: capture not finished within 10 s", [this, mode, e](bool) {
                         if (comm->captureEndFlag == 2) {
                             printf("GUI: capture failed\n");
                             FailKey();
                             SubMessage(MESSAGE_NOT_WRITTEN, 1500);
                             return;
                         }
                         EnterWideMode(mode, e);
                     });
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
    if (!one_of(e.id, {ID_SDI, ID_COMPOSITE, ID_MPEG}) || !(e.m0 == MODE_WFM || (e.m0 == MODE_CAPTURE && e.m1 == MODE_WFM)))
        return IgnoreKey();
    FunctionPopClear(0);
    int16_t &overlay = e.id == ID_COMPOSITE ? tCsWfmD.overlaySel : e.id == ID_MPEG ? tMpegWfmD.overlaySel
                                                                                    : tWaveD.overlaySel;
    overlay = overlay == 0 ? 1 : 0;
    TagExec(1, e.id == ID_COMPOSITE ? 29 : 42, nullptr, 0);
    MainMenuDisply(255, realDisp, -1);
}

void MainWindow::KeyExtRef(int, const KeyEntry &e)
{
    const short w = GetWindow(-1);
    if (e.id == ID_COMPOSITE) {
        tCsWfmD.extRef = tCsWfmD.extRef == 0 ? 1 : 0;
        ExtParamSet(w);
        return;
    }
    if (e.id != ID_SDI)
        return IgnoreKey();
    const short slot = GetSlot(w);
    const T_SDI_CONFIG *config = slot >= 0 && slot < 4 ? &last_mem->lstConfigInput[slot].pstSdiConfig : nullptr;
    if (config && config->linkType == 0 && (tSdiConfigD.linkFormat == 3 || tSdiConfigD.linkFormat == 4)) {
        // 3G level A/B on a linked unit: 1080p refuses the reference except on
        // the external-reference status page.
        if (e.fmt >= 60 && e.fmt <= 62 && !(e.m1 == MODE_STATUS && active_data().pstStatSdi.statusMode == 2))
            return IgnoreKey();
    } else if (active_data().pstWfm.extRef == 0 && one_of(e.fmt, {58, 59, 60, 61, 62, 68, 69})) {
        return IgnoreKey();
    }
    tWaveD.extRef = tWaveD.extRef == 0 ? 1 : 0;
    ExtParamSet(w);
}

// --- knob push ------------------------------------------------------------------------------

namespace {

const int NAME_INPUT_FORM = 11, COMMENT_FORM = 21;
const short FILE_KIND_VE = 7;
// The system pages while the MPEG PID selection or its error setup is on:
// a row group of their own.
const short PUSH_PID_PAGES = 100;

enum PushKind { PUSH_REPEAT, PUSH_GAIN, PUSH_STEP, PUSH_CLEAR, PUSH_FORM, PUSH_NAME, PUSH_COMMENT, PUSH_FILE_NAME,
                PUSH_OWN };
// The record fields a knob push acts on, by the menu copy they live in.
struct PushField {
    int16_t *field;                   // the field stepped or cleared; the gain switch of a gain reset
    int16_t *stored;                  // a cleared field's copy in the window's preset
    float *gain;                      // the gain of a gain reset
    const VALUE *limits;              // a stepped field's limits
    short tag;                        // the tag a step runs
    SUB_POP *pop;                     // the pop-up list a step runs its tag with
    int16_t *field2, *stored2;        // a second field a clear sets with the first
};
PushField gain_of(int16_t &on, float &gain) { return {&on, nullptr, &gain, nullptr, 0, nullptr, nullptr, nullptr}; }
PushField step_of(int16_t &field, const VALUE &limits, short tag, SUB_POP &pop)
{
    return {&field, nullptr, nullptr, &limits, tag, &pop, nullptr, nullptr};
}
PushField clear_of(int16_t &field, int16_t &stored)
{
    return {&field, &stored, nullptr, nullptr, 0, nullptr, nullptr, nullptr};
}
// A status field, or two, cleared in the menu copy and the active window's preset.
PushField status_clear(int16_t T_STATUS_SDI::*m, int16_t T_STATUS_SDI::*m2 = nullptr)
{
    T_STATUS_SDI &stored = active_data().pstStatSdi;
    PushField f = clear_of(tStatusD.*m, stored.*m);
    if (m2) {
        f.field2 = &(tStatusD.*m2);
        f.stored2 = &(stored.*m2);
    }
    return f;
}
// The Net-Q push clears the position of the list the ANC page shows; the
// status task sends the one of that list.
PushField status_net_q()
{
    switch (active_data().pstStatSdi.ancNetQDisp) {
    case 2: return status_clear(&T_STATUS_SDI::netQlogVar);
    case 4: return status_clear(&T_STATUS_SDI::netQstatusVar);
    default: return status_clear(&T_STATUS_SDI::dumpNetQVar);
    }
}

// One row of the knob-push table: display mode, board (0 any), first and
// last knob-target code, what is done, on which fields or by which function.
struct PushRow {
    short m0, id;
    uint8_t first, last;
    PushKind kind;
    PushField (*field)();
    void (*own)(MainWindow &w, short m0);
};

#define PUSH_FIELD(expr) [] { return expr; }
#define STATUS_CLEAR(m) PUSH_FIELD(status_clear(&T_STATUS_SDI::m))

void name_push(MainWindow &w)
{
    if (w.GetTabStatus() && tDispQt.formNo == NAME_INPUT_FORM && w.tabNameInput)
        w.tabNameInput->PushPos();
}
void comment_push(MainWindow &w)
{
    if (w.GetTabStatus() && tDispQt.formNo == COMMENT_FORM && w.tabComment)
        w.tabComment->PushPos();
}
// The name to store under becomes the chosen file's (without its
// extension) or, for a preset, its comment; the list shows it.
void file_name_from_list(MainWindow &w, bool comment)
{
    FILE_VIEW *list = w.OpenFileView();
    if (!list || !tDispQt.currentFileName)
        return;
    *tDispQt.currentFileName = comment ? list->GetFileComment() : list->GetFileMemoryNonEx();
    w.FileList(0);
}

const PushRow PUSH_MAP[] = {
    {MODE_WFM, ID_SDI, 47, 49, PUSH_REPEAT, nullptr, nullptr},
    {MODE_WFM, ID_MPEG, 47, 49, PUSH_REPEAT, nullptr, nullptr},
    {MODE_WFM, ID_SDI, 51, 51, PUSH_GAIN, PUSH_FIELD(gain_of(tWaveD.gainVar, tWaveD.gainVarVal)), nullptr},
    {MODE_WFM, ID_MPEG, 51, 51, PUSH_GAIN, PUSH_FIELD(gain_of(tMpegWfmD.gainVar, tMpegWfmD.gainVarVal)), nullptr},
    {MODE_WFM, ID_SDI, 52, 52, PUSH_STEP, PUSH_FIELD(step_of(tWaveD.curVar, waveCurVarValue, 23, wavePopCurVarMenu)),
     nullptr},
    {MODE_WFM, ID_MPEG, 52, 52, PUSH_STEP,
     PUSH_FIELD(step_of(tMpegWfmD.curVar, waveCurVarValue, 23, mpegWfmPopCurVarMenu)), nullptr},
    {MODE_WFM, ID_SDI, 55, 55, PUSH_FORM, nullptr, nullptr},
    {MODE_WFM, ID_MPEG, 55, 55, PUSH_FORM, nullptr, nullptr},
    {MODE_WFM, ID_COMPOSITE, 34, 36, PUSH_REPEAT, nullptr, nullptr},
    {MODE_WFM, ID_COMPOSITE, 38, 38, PUSH_GAIN, PUSH_FIELD(gain_of(tCsWfmD.gainVar, tCsWfmD.gainVarVal)), nullptr},
    {MODE_WFM, ID_COMPOSITE, 39, 39, PUSH_STEP,
     PUSH_FIELD(step_of(tCsWfmD.curVar, waveCurVarValue, 20, csWfmPopCurVarMenu)), nullptr},
    {MODE_VECTOR, ID_SDI, 40, 42, PUSH_REPEAT, nullptr, nullptr},
    {MODE_VECTOR, ID_SDI, 43, 43, PUSH_GAIN, PUSH_FIELD(gain_of(tVectorD.gainVar, tVectorD.gainVarVal)), nullptr},
    {MODE_VECTOR, ID_SDI, 47, 47, PUSH_FORM, nullptr, nullptr},
    {MODE_VECTOR, ID_MPEG, 26, 28, PUSH_REPEAT, nullptr, nullptr},
    {MODE_VECTOR, ID_MPEG, 29, 29, PUSH_GAIN, PUSH_FIELD(gain_of(tMpegVecD.gainVar, tMpegVecD.gainVarVal)), nullptr},
    {MODE_VECTOR, ID_MPEG, 31, 31, PUSH_FORM, nullptr, nullptr},
    {MODE_VECTOR, ID_COMPOSITE, 20, 22, PUSH_REPEAT, nullptr, nullptr},
    {MODE_VECTOR, ID_COMPOSITE, 23, 23, PUSH_GAIN, PUSH_FIELD(gain_of(tCsVecD.gainVar, tCsVecD.gainVarVal)), nullptr},
    // The phase of the field-variable knob back to 0.
    {MODE_VECTOR, ID_COMPOSITE, 24, 24, PUSH_OWN, nullptr,
     [](MainWindow &w, short m0) {
         if (tCsVecD.fdMode == 0) {
             tCsVecD.fdValue = 0;
             w.TagExec(1, 17, nullptr, (unsigned char)m0);
         }
     }},
    {MODE_PICTURE, ID_SDI, 96, 103, PUSH_REPEAT, nullptr, nullptr},
    {MODE_PICTURE, ID_SDI, 105, 105, PUSH_REPEAT, nullptr, nullptr},
    {MODE_PICTURE, ID_SDI, 108, 108, PUSH_REPEAT, nullptr, nullptr},
    {MODE_PICTURE, ID_SDI, 111, 112, PUSH_REPEAT, nullptr, nullptr},
    {MODE_PICTURE, ID_SDI, 117, 119, PUSH_REPEAT, nullptr, nullptr},
    // The STOPLUX knob moves the line or the sample: the other one.
    {MODE_PICTURE, ID_SDI, 109, 109, PUSH_OWN, nullptr,
     [](MainWindow &w, short m0) {
         tPictureD.slFdMode = tPictureD.slFdMode == 0 ? 1 : 0;
         w.MainMenuDisply(255, realDisp, -1);
         w.TagExec(1, 43, &picturePopClFdMenu, (unsigned char)m0);
     }},
    {MODE_PICTURE, ID_SDI, 113, 113, PUSH_CLEAR,
PUSH_FIELD(clear_of(tPictureD.csLogVar, active_data().pstPicture.csLogVar)),
     nullptr},
    {MODE_PICTURE, ID_SDI, 114, 114, PUSH_NAME, nullptr, nullptr},
    {MODE_PICTURE, ID_SDI, 115, 115, PUSH_FORM, nullptr, nullptr},
    {MODE_PICTURE, ID_SDI, 116, 116, PUSH_FILE_NAME, nullptr, nullptr},
    {MODE_PICTURE, ID_MPEG, 26, 33, PUSH_REPEAT, nullptr, nullptr},
    {MODE_PICTURE, ID_COMPOSITE, 18, 25, PUSH_REPEAT, nullptr, nullptr},
    {MODE_AUDIO, 0, 143, 146, PUSH_REPEAT, nullptr, nullptr},
    {MODE_AUDIO, 0, 147, 147, PUSH_CLEAR, STATUS_CLEAR(logVar), nullptr},
    {MODE_AUDIO, 0, 148, 148, PUSH_NAME, nullptr, nullptr},
    {MODE_AUDIO, 0, 150, 150, PUSH_FILE_NAME, nullptr, nullptr},
    {MODE_AUDIO, 0, 152, 152, PUSH_FORM, nullptr, nullptr},
    {MODE_STATUS, ID_SDI, 175, 175, PUSH_CLEAR, STATUS_CLEAR(logVar), nullptr},
    {MODE_STATUS, ID_SDI, 176, 176, PUSH_NAME, nullptr, nullptr},
    {MODE_STATUS, ID_SDI, 177, 177, PUSH_FILE_NAME, nullptr, nullptr},
    {MODE_STATUS, ID_SDI, 178, 178, PUSH_CLEAR,
     PUSH_FIELD(status_clear(&T_STATUS_SDI::dumpFdValueSample3ga, &T_STATUS_SDI::dumpFdValueSample)), nullptr},
    {MODE_STATUS, ID_SDI, 180, 180, PUSH_CLEAR, STATUS_CLEAR(EdhVar), nullptr},
    {MODE_STATUS, ID_SDI, 181, 181, PUSH_CLEAR, STATUS_CLEAR(AudioVar), nullptr},
    {MODE_STATUS, ID_SDI, 182, 182, PUSH_CLEAR, STATUS_CLEAR(ccVar), nullptr},
    {MODE_STATUS, ID_SDI, 183, 183, PUSH_CLEAR, status_net_q, nullptr},
    {MODE_STATUS, ID_SDI, 184, 184, PUSH_CLEAR, STATUS_CLEAR(TriggerVar), nullptr},
    {MODE_STATUS, ID_SDI, 185, 185, PUSH_CLEAR, STATUS_CLEAR(userVar), nullptr},
    {MODE_STATUS, ID_SDI, 186, 186, PUSH_CLEAR, STATUS_CLEAR(user2Var), nullptr},
    {MODE_STATUS, ID_SDI, 187, 187, PUSH_CLEAR, STATUS_CLEAR(dump708Var), nullptr},
    {MODE_STATUS, ID_SDI, 188, 188, PUSH_CLEAR, STATUS_CLEAR(dump608Var), nullptr},
    {MODE_STATUS, ID_SDI, 189, 189, PUSH_CLEAR, STATUS_CLEAR(PdVar), nullptr},
    {MODE_STATUS, ID_SDI, 190, 190, PUSH_CLEAR, STATUS_CLEAR(VbiVar), nullptr},
    {MODE_STATUS, ID_SDI, 191, 191, PUSH_CLEAR, STATUS_CLEAR(CustomVar), nullptr},
    {MODE_STATUS, ID_SDI, 192, 193, PUSH_REPEAT, nullptr, nullptr},
    {MODE_STATUS, ID_SDI, 194, 194, PUSH_CLEAR, STATUS_CLEAR(ancListVar), nullptr},
    {MODE_STATUS, ID_SDI, 195, 195, PUSH_CLEAR, STATUS_CLEAR(ancListDumpVar), nullptr},
    {MODE_STATUS, ID_SDI, 196, 196, PUSH_FORM, nullptr, nullptr},
    {MODE_STATUS, ID_MPEG, 47, 47, PUSH_CLEAR, STATUS_CLEAR(logVar), nullptr},
    {MODE_STATUS, ID_MPEG, 48, 48, PUSH_NAME, nullptr, nullptr},
    {MODE_STATUS, ID_MPEG, 49, 49, PUSH_FILE_NAME, nullptr, nullptr},
    // The cursor and scroll positions of the MPEG status pages, on the unit.
    {MODE_STATUS, ID_MPEG, 66, 66, PUSH_OWN, nullptr,
     [](MainWindow &w, short) { w.MpegDumpCursorPositionReset(w.GetSlot(-1)); }},
    {MODE_STATUS, ID_MPEG, 67, 67, PUSH_OWN, nullptr,
     [](MainWindow &w, short) { w.MpegSfnScrollPositionReset(w.GetSlot(-1)); }},
    {MODE_STATUS, ID_MPEG, 68, 68, PUSH_OWN, nullptr,
     [](MainWindow &w, short) { w.MpegDumpScrollPositionReset(w.GetSlot(-1)); }},
    {MODE_STATUS, ID_MPEG, 69, 69, PUSH_OWN, nullptr,
     [](MainWindow &w, short) {
         if (active_data().pstMpegStatus.bitRateDispMode == 1)
             w.MpegBitRateScrollPositionReset(w.GetSlot(-1));
     }},
    {MODE_EYE, 0, 42, 43, PUSH_REPEAT, nullptr, nullptr},
    {MODE_EYE, 0, 44, 44, PUSH_GAIN, PUSH_FIELD(gain_of(tEyeD.eyeGainVar, tEyeD.eyeGainVarValue)), nullptr},
    {MODE_EYE, 0, 45, 45, PUSH_STEP, PUSH_FIELD(step_of(tEyeD.eyeCurVar, eyeCurFdValue, 13, eyePopFdMenu)), nullptr},
    {MODE_EYE, 0, 46, 46, PUSH_STEP, PUSH_FIELD(step_of(tEyeD.jitSwpCurVar, eyeCurJ_FdValue, 21, eyePopJ_FdMenu)),
     nullptr},
    {MODE_EYE, 0, 50, 50, PUSH_FORM, nullptr, nullptr},
    {MODE_CAPTURE, 0, 32, 32, PUSH_FILE_NAME, nullptr, nullptr},
    {MODE_CAPTURE, 0, 33, 33, PUSH_NAME, nullptr, nullptr},
    {MODE_CAPTURE, 0, 34, 34, PUSH_FORM, nullptr, nullptr},
    {PUSH_PID_PAGES, 0, 13, 13, PUSH_OWN, nullptr,
     [](MainWindow &w, short) {
         if (MPEG_PID *form = w.MpegPidForm())
             w.MpegPidSelectCursorPositionReset(form->GetTagData());
     }},
    {PUSH_PID_PAGES, 0, 14, 14, PUSH_FORM, nullptr, nullptr},
    {MODE_SYSTEM, 0, 49, 49, PUSH_FORM, nullptr, nullptr},
    {MODE_SYSTEM, 0, 58, 58, PUSH_COMMENT, nullptr, nullptr},
    // The option-key files take a name, the presets a comment.
    {MODE_MEMORY, 0, 33, 33, PUSH_OWN, nullptr,
     [](MainWindow &w, short) {
         if (tDispQt.fileKind == FILE_KIND_VE)
             name_push(w);
         else
             comment_push(w);
     }},
    {MODE_MEMORY, 0, 34, 34, PUSH_OWN, nullptr,
     [](MainWindow &w, short) { file_name_from_list(w, tDispQt.fileKind != FILE_KIND_VE); }},
    {MODE_MEMORY, 0, 35, 35, PUSH_FORM, nullptr, nullptr},
    {MODE_RECALL, 0, 11, 11, PUSH_FORM, nullptr, nullptr},
};
#undef STATUS_CLEAR
#undef PUSH_FIELD

} // namespace

void MainWindow::KeyPush(int, const KeyEntry &e)
{
    const short m0 = GetDispMode(0, -1);
    const short rows =
        m0 == MODE_SYSTEM && (IsMpegPidSelectMode() || IsMpegErrorSetupMode()) ? PUSH_PID_PAGES : m0;
    for (const PushRow &r : PUSH_MAP) {
        if (r.m0 != rows || (r.id != 0 && r.id != e.id) || tEtc < r.first || tEtc > r.last)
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
        case PUSH_STEP: {
            const PushField f = r.field();
            *f.field = *f.field + 1 > f.limits->maximum ? f.limits->minimum : *f.field + 1;
            MainMenuDisply(255, realDisp, -1);
            TagExec(1, f.tag, f.pop, (unsigned char)m0);
            break;
        }
        case PUSH_CLEAR: {
            const PushField f = r.field();
            for (int16_t *p : {f.field, f.stored, f.field2, f.stored2})
                if (p)
                    *p = 0;
            TagExec(1, tEtc, nullptr, 255);
            break;
        }
        case PUSH_FORM:
            TabSpaceTab();
            break;
        case PUSH_NAME:
            name_push(*this);
            break;
        case PUSH_COMMENT:
            comment_push(*this);
            break;
        case PUSH_FILE_NAME:
            file_name_from_list(*this, false);
            break;
        case PUSH_OWN:
            r.own(*this, m0);
            break;
        }
        return;
    }
}

// --- position resets -------------------------------------------------------------------------

void MainWindow::KeyPosition(int key, const KeyEntry &e)
{
    if (!one_of(e.id, {ID_SDI, ID_EYE, ID_COMPOSITE, ID_MPEG}))
        return IgnoreKey();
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
    case MODE_VECTOR: {
        if (e.id == ID_COMPOSITE) {
            (vertical ? tCsVecD.vposEncValue : tCsVecD.hposEncValue) = POSITION_CENTRE;
            TagExec(1, vertical ? 27 : 26, nullptr, 1);
            return;
        }
        if (e.id != ID_SDI)
            return;
        const T_VECTOR &v = window_data(w).pstVector;
        if (v.cieCursor == 0 && v.modeVec5bar == 3) {
            if (v.cieMode == 0)
                vertical ? initCieDiaCursorVPos(w) : initCieDiaCursorHPos(w);
            else if (v.cieMode == 1)
                vertical ? initCieTempCursorVPos(w) : initCieTempCursorHPos(w);
        } else if (GetEdition() == 14 && v.marker == 1 && v.modeVec5bar == 0) {
            vertical ? initVecMkrCursorVPos(w) : initVecMkrCursorHPos(w);
            TagExec(1, vertical ? 46 : 45, nullptr, 1);
        }
        return;
    }
    case MODE_PICTURE:
        if (e.id == ID_SDI && tPictureD.size == 1)
            send_parameter(vertical ? P_PICTURE_LINE : P_PICTURE_SAMPLE, w, POSITION_CENTRE);
        else if (e.id == ID_SDI && tPictureD.size == 0 && (tEtc == 109 || tEtc == 110) && vertical) {
            active_data().pstPicture.lineValue = getCenterVideoLineNo();
            LineMarkerCalc(0, -1, -2);
        } else if (e.id == ID_SDI && tPictureD.size == 0 && (tEtc == 109 || tEtc == 110)) {
            // The STOPLUX sample to the middle of the active line.
            const short shown = last_mem->lstPanel.displayNo & 3;
            window_data(shown).pstPicture.slSampleVal = getCenter_sampleNo(shown);
            fstopCalcDataSampleNo(0, shown);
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
    // The single window opens a layout only of the two multi-window modes.
    if (tPanel.displayMultiSel != 1 && tPanel.displayMultiMode != 0 && tPanel.displayMultiMode != 1)
        return IgnoreKey();
    FunctionPopClear(0);
    tPanel.displayMultiSel = tPanel.displayMultiSel == 1 ? 0 : 1;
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
        if (e.m0 == MODE_SYSTEM)
            return IgnoreKey();
        key == 'X' ? MpegPidSelectNext(GetSlot(-1)) : MpegPidSelectPrev(GetSlot(-1));
        return;
    }
    if (SingleFormLock(e.id))
        return IgnoreKey();
    KeyCommandChannelSub(key == 'X' ? 1 : 0, -1);
}

void MainWindow::KeyWindow(int key, const KeyEntry &e)
{
    optionRowFlag = 0;
    if (SingleFormLock(e.id))
        return IgnoreKey();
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
