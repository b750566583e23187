#pragma once
// The display program's one window: the whole 1024 x 768 screen on the main
// screen form. Its methods are spread over files by topic: construction here
// and in win_main.cpp, timers and input events in win_main_timer.cpp, soft
// keys in win_function.cpp, list boxes in win_listbox.cpp, and the services
// of the other areas in the file named after each area.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <ctime>
#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPolygon>
#include <QPalette>
#include "euc_jp.h"
#include <QTime>

#include "frm_main.h"
#include "anc_register.h"
#include "anc_text.h"
#include "error_table.h"
#include "menu_layer.h"

class CdumpStr;
class QDialog;
class QFrame;
class QLabel;
class SetupForm;
class NET_Q;
class FILE_VIEW;
class NAME_INPUT;
class DEBUG;
class EYE_ERROR;
class UNIT_SETUP;
class INFO;
class LISSA_CH;
class SOUND_CH;
class METER;
class AUDIO_ERROR;
class COMMENT;
class DOLBY;
class GENERAL;
class MPEG_PID;
class ANALOG_OUTPUT;
class LOUDNESS;
class CS_TIMECODE;
class TPaint;
struct ST_DRAW_PARAM;
struct T_TREE;
class QListWidget;
class QTimer;

// Kind of CIE diagram background: 1 the CIE 1931 diagram, any other value none.
typedef int T_BG_IMG_TYPE;

// The page families with a pair of page handlers each.
#define MENU_PAGE_FAMILIES(X)                                                                                          \
    X(Wave) X(Vector) X(Picture) X(Audio) X(Status) X(Eye) X(Debug) X(Capture) X(System) X(Memory) X(Recall)          \
    X(CsWfm) X(CsVec) X(CsPic) X(CsStatus) X(MpegWfm) X(MpegVec) X(MpegPic) X(MpegStatus) X(Mpeg)
#define MENU_LOG_KEEP 256
// Appends to a record of calls, keeping the latest MENU_LOG_KEEP; the
// drawing calls' records are rings (deques), whose oldest entry goes at
// no cost.
template <class E> void drop_oldest(std::deque<E> &log) { log.pop_front(); }
template <class E> void drop_oldest(std::vector<E> &log) { log.erase(log.begin()); }
template <class Log, class T> void keep_latest(Log &log, T &&entry)
{
    if (log.size() >= MENU_LOG_KEEP)
        drop_oldest(log);
    log.push_back(std::forward<T>(entry));
}

struct T_S_LOG;  // the STOPLUX user tables (QD_Stoplux.h)
class SHELL_COMMAND;
struct RESULT_EYE;  // an eye measurement result (comm.h)
extern T_S_LOG tSlog;

// --- status bars, clock, frames, composition and backgrounds -------------
// Text tables of the status bars.
extern const char *const scanTable[9], *const freqTable[9], *const signalTable[5], *const inputTable[10],
    *const videoTable[26], *const videoTableMpeg[28];
// The time-code words last read for each window: status, frames and
// seconds, minutes and hours.
extern uint16_t *pTimeCodeInfo1[4], *pTimeCodeInfo2[4], *pTimeCodeInfo3[4];
// The unit-name display: on/off word and eight names, index slot * 2 + link.
struct T_UNIT_DISP {
    int16_t disp;
    char name[8][8];
};
extern T_UNIT_DISP tUnitDisp;
// Put the status bars' state across refreshes (the latched fan alarm, the
// blink phases, the cleared mini labels) and the date's (its time-server
// file test) back as at start; for tests.
void reset_status_bars();
void reset_date_display();
// The general setup form's records while the on-screen keyboard edits a unit
// name (the pointers are set only then), and the name being edited.
extern T_SYSTEM tBackupSystemD;
extern T_CAPTURE tBackupCaptureD;
extern T_PANEL tBackupPanel;
extern T_UNIT_DISP tBackupUnitDisp;
extern T_SYSTEM *pBackupSystemD;
extern T_CAPTURE *pBackupCaptureD;
extern T_PANEL *pBackupPanel;
extern T_UNIT_DISP *pBackupUnitDisp;
extern uint8_t tabChangePos;
// Timed message boxes last this percentage of their time (tests shorten them).
extern int message_box_time_percent;
// Waits that hold a key frame open last this percentage of their bound
// (tests shorten them).
extern int key_wait_time_percent;
// The bound of a key-frame wait of `ms` milliseconds, so shortened.
inline int KeyWaitBound(int ms) { return ms * key_wait_time_percent / 100; }
// Scan and rate texts of a format index; blank for an index outside the table.
void FormatTexts(short index, bool composite, const char **scan, const char **rate);
// Label of a decoded Dolby channel, or of the Lt/Rt pair (16) by side (QD_TaskScaleAudio.cpp).
void DolbyLissaCharaGet(char *buf, short ch, short side);
// A label's text (and colour), each set only when it changes.
void SetLabelText(QLabel *l, const QString &text);
void SetLabelText(QLabel *l, const QString &text, const QColor &c);
// One cut-and-reduce copy of the CIE picture: source x0, y0, x1, y1 (ends
// exclusive), destination x0, y0, source steps x, y.
struct IMG_PARAM {
    int srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, stepX, stepY;
};
void initImgParam(IMG_PARAM &p);
// The CIE 1931 diagram that the backgrounds are cut from.
extern const char *cieImageFile;

// Message numbers of the message table the periodic timers and the file
// writers show.
enum {
    MESSAGE_SYSTEM_RECONFIGURATION = 0,
    MESSAGE_ERROR_FRAME_END = 2,
    MESSAGE_ERROR_FRAME_FAILED = 22,
    MESSAGE_NOT_WRITTEN = 25,
    MESSAGE_NOT_RECALLED = 26,
    MESSAGE_BROKEN_PRESET = 27,
};

// The readout printers that the readout refresh calls, each with the
// window, by the file that holds them.
#define READOUT_PRINTERS_AUDIO(X) X(AudioDispPrint)    // QD_TaskAudioSub.cpp
#define READOUT_PRINTERS_DUMP(X) X(dump_data_regular)  // QD_DataDump.cpp
// QD_TaskMpegSub.cpp, QD_TaskMpegSub_pages.cpp, QD_TaskMpegSub_dump.cpp
#define READOUT_PRINTERS_MPEG(X) X(PrintStatusMpeg) X(PrintStatusMpegTree) X(PrintStatusMpegError) \
    X(PrintStatusMpegIsdbError) X(PrintStatusMpegBitRate) X(PrintStatusMpegDumpDisplay) X(PrintStatusMpegSfn) \
    X(PrintStatusMpegTmcc) X(PrintStatusMpegAllBitRate) X(PrintStatusMpegEventLog)
#define READOUT_PRINTERS_WFM_STATUS(X) X(DispGainVar)  // QD_WfmStatus.cpp
#define READOUT_PRINTERS_EYE(X) X(EyeDispPrint)        // QD_EyeDisp.cpp
#define READOUT_PRINTERS_BAR(X) X(SetBarG_Data) X(AnalogDispPrint)  // QD_BarGraph.cpp
#define READOUT_PRINTERS_LOG(X) X(PrintStatus) X(PrintLog)  // QD_StatusSdi.cpp, QD_log.cpp
// QD_AncPacket.cpp, QD_AncEdh.cpp, QD_AncArib.cpp, QD_AncNetQ.cpp, QD_AncNetQStatus.cpp,
// QD_LogNetQ.cpp, QD_LogStatusQ.cpp
#define READOUT_PRINTERS_ANC(X) X(MakeAnc1Disp) X(PrintEdh) X(DispPrintAudioStatus) X(MakeAnc2Disp) X(MakeAnc3Disp) \
    X(NetQ_TwoChannelCheck) X(NetQ_PrintLog) X(StatusQ_PrintLog)
#define READOUT_PRINTERS(X)                                                                                            \
    READOUT_PRINTERS_LOG(X) READOUT_PRINTERS_ANC(X) READOUT_PRINTERS_DUMP(X) READOUT_PRINTERS_AUDIO(X) READOUT_PRINTERS_MPEG(X)     \
    READOUT_PRINTERS_WFM_STATUS(X) READOUT_PRINTERS_EYE(X) READOUT_PRINTERS_BAR(X)

// The clock of the log files' header (QD_log.cpp).
extern time_t (*LogFileClock)(void);
// The date (by `infoDate`: 1 y/m/d, 2 m/d/y, 3 d/m/y, else none), the
// separator and hh:mm:ss of a log file's header.
std::string LogFileDateTime(short infoDate, const char *separator);
// The lines of the records of a log ring oldest first, numbered from 1, by
// the next-write and count members of T_ERROR_COUNT; the count is read
// afresh each turn (c_core may append meanwhile), never past the ring.
std::string LogOldestFirst(uint16_t T_ERROR_COUNT::*next, uint16_t T_ERROR_COUNT::*stored,
                           const std::function<std::string(uint16_t, uint16_t)> &line);
// Copies a log record's NUL-terminated time text of `size` bytes; its length.
uint8_t LogCopyTime(char *buffer, const char *time, size_t size);
// The start of a Net-Q or status-Q page line: number, blank, time, six
// blanks (one after a 13-character time code), input text, blank; the
// columns written.
int LogQPagePrefix(char *text, short n, const char *time, size_t size, const char *input);
// A plain file name: no folder part, not "." or "..".
bool LogPlainName(const QString &name);
// Writes `text` as file `name` of folder `dir` (made when missing), whole
// or not at all (`replace_file_at`); a link at the name is refused. `opened`
// goes to the debug output once the file is in place. False when any step
// fails (a full medium cuts the write short).
bool WriteLogFile(const QString &dir, const QString &name, const std::string &text, const char *opened);
// A position of a log ring, wrapped into 0..4999 (a true modulo).
inline int LogRingIndex(int i) { return (i % ERROR_LOG_COUNT + ERROR_LOG_COUNT) % ERROR_LOG_COUNT; }
// Where the log pages put their title and lines, and the lines of a page.
const int LOG_TITLE_X = 32, LOG_TITLE_Y = 36, LOG_LINE_X = 32, LOG_LINE_Y = 92, LOG_LINE_STEP = 28, LOG_PAGE_LINES = 16;
// The records of a log ring newest first, `skip` newest ones left out, for
// at most `lines` page lines: line(page line, number from 0, record index).
void LogNewestFirst(uint16_t next, uint16_t stored, int skip, int lines,
                    const std::function<void(int, short, uint16_t)> &line);
// The same walk while `record(number from 0, record index)` asks for more.
void LogNewestFirstWhile(uint16_t next, uint16_t stored, int skip, const std::function<bool(short, uint16_t)> &record);

// Eye readouts (QD_EyeDisp.cpp): the y offset of the readouts by layout;
// the capture task's flag that a capture was taken (the pages lower it);
// whether a jitter peak lies above the window's range.
extern short hosei, capRefresh_flg;
bool peakRangeOver(short window, double ui);
// The rows of the 5-bar graph's ten values (QD_BarGraph.cpp): Y, composite,
// R, G and B, each maximum then minimum.
extern uint16_t Comp_GamutPosition_Y[10];
// Audio source text of a Dolby setting (QD_WfmStatus.cpp).
const char *getAudioSrcStr(short dolby);
// The rows of the ANC packet summary: maker name, detection word (1, 2 or
// 0 for the time-code status), the bits of which one set gives DETECT and
// the bit that gives DUMMY (0 none).
#define ANC_SUMMARY_ROWS(X)                                                                                          \
    X(Audio, 2, 0x000F, 0) X(Edh, 2, 0x0100, 0) X(Ltc, 0, 0x0004, 0) X(Vitc, 0, 0x0002, 0)                       \
    X(Payload, 2, 0x0200, 0) X(Eia_708_708cc, 1, 0x0400, 0) X(Eia_708_608cc, 2, 0x8000, 0)                     \
    X(Eia_608, 1, 0x0800, 0) X(Program, 1, 0x1000, 0) X(DataBroadcast, 1, 0x2000, 0) X(Vbi, 1, 0x4000, 0)     \
    X(Afd, 2, 0x4000, 0) X(ClosedCaption1, 1, 0x0001, 0x0002) X(ClosedCaption2, 1, 0x0004, 0x0008)             \
    X(ClosedCaption3, 1, 0x0010, 0x0020) X(ControlData, 1, 0x0040, 0) X(DataProgram, 1, 0x0080, 0)             \
    X(UserData1, 1, 0x0100, 0) X(UserData2, 1, 0x0200, 0)

// Restart flags of the ANC data viewer and ANC dump pages, per window
// (status_pages.cpp): non-zero makes the page start afresh.
extern int8_t holdAncList[4], holdAncListDump[4];

// One picture-marker rectangle: corners x1, y1, x2, y2.
struct ST_PIC_MKR {
    int16_t x1, y1, x2, y2;
};
// The whole active picture of the 525-line (`sd`) or 1080-line marker table.
const ST_PIC_MKR &PicMarkerFullPicture(bool sd);
// The interval of the caption-check message's loudness reads (tests shorten it).
extern int ccJpLoudPollMs;

struct COMM_ST;  // the shared control area (comm.h)
struct AUDIO_MEAS_DATA_ST;  // the audio segment's records (audio_data.h)
struct DOLBY_METADATA_ST;

// A Qt key value as the key dispatcher reads it (the special keys at
// 0x1000 + their low bits).
int qt3_key(int key);

class MainWindow : public frm_main {
    Q_OBJECT

public:
    MainWindow(QWidget *parent, const char *name, bool modal);
    ~MainWindow() override;

    // --- members --------------------------------------------------------
    short menuRedirect = 0;  // 1: the soft-key menu display drops the open pop-up list
    QPainter layerPainter;   // the one painter of the drawing primitives
    QTimer *listBoxTimer = nullptr;   // auto-hide of the pop-up lists
    QTimer *functionTimer = nullptr;  // auto-hide of the soft keys; nothing starts it
    int countdownTimerId = 0;  // 1000 ms job
    int fiveBarTimerId = 0;    // 50 ms job
    unsigned char secondTick = 0;  // 1000 ms ticks, wrapping at 256
    QListWidget *currentListBox = nullptr;
    QListWidget *listBoxTable[7] = {};
    uint8_t listBoxCount[7] = {};  // entries appended since the last clear; wraps after 255
    int statusTimerId = 0;     // 500 ms job
    bool statusBarsFilled = false;  // the 500 ms job has put the instrument's values into the status bars
    QPixmap *layerPixmap[16] = {};  // see win_main.cpp
    unsigned char listBoxTimedOut = 0;  // the list boxes were hidden by the time-out
    int timecodeTimerId = 0;   // 150 ms job
    QPixmap *cieBackground[3] = {};  // quarter, half and full window

    // --- status bars, clock, frames and composition ----------------------
    // Colour groups of the frame bevels, each kept in the active group.
    QPalette frameMarkerGroup, frameSingleGroup, frameGreyGroup, frameDarkGroup, frameOtherGroup;
    // The composed screen: what each frame shows, kept between refreshes,
    // in the pixel format of the window's backing store once a frame has
    // painted.
    QPixmap screenFrame;
    uint8_t backupLogStatus[4] = {}, backupNetQ_LogStatus[4] = {}, backupNetQ_StatusStatus[4] = {},
            backupAncViewStatus[4] = {};
    uint8_t composedWindows = 0;    // bit w: window w's readouts were written by the last refresh
    uint8_t recomposedWindows = 0;  // bit w: and its picture changed, so its frame repaints
    std::vector<QRect> changedParts;  // ComposeChanged's, kept for their memory
    QRegion recomposedRect[4];      // the parts of window w's layer that changed (recomposed windows)
    // What each window's picture on the composed screen was made of: the
    // scale layer and its cache key (which moves whenever anything paints on
    // the layer), the frame, and the readouts' drawing as recorded. A window
    // is recomposed only when one of them differs; `scale` null: to be composed.
    // One drawing call of the readouts with everything it paints by: a
    // filled rectangle (`rect`, `colour`, brush `style`), a point or line
    // (`x1` .. `y2`, `colour`), points (`points`, `colour`), a text at
    // (`x1`, `y1`) in `font` squeezed by `hscale`, or an outlined box
    // (`rect`, pen `colour`, `width` and `style`, `fill` colour).
    struct ReadoutOp {
        // IMAGE: `image` at the layer's origin, in version x1; `rect` is the
        // part that changed since the version before, `bounds` the part its
        // pixels lie in (the whole image when not given); `under`, when not
        // 0, the cache key of the scale layer whose pixels the image holds
        // around its own.
        enum Kind : uint8_t { FILL, POINT, LINE, POINTS, TEXT, BOX, IMAGE } kind;
        const QImage *image = nullptr;
        qint64 under = 0;
        int x1, y1, x2, y2;
        QRect rect;
        QColor colour, fill;
        uint8_t style = 0, width = 1;
        float hscale = 1.0f;
        std::optional<QFont> font;
        QString text;
        QPolygon points;
        explicit ReadoutOp(Kind k, int ax1 = 0, int ay1 = 0, int ax2 = 0, int ay2 = 0)
            : kind(k), x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}
        bool operator==(const ReadoutOp &o) const;
        void Play(QPainter &p) const;
        // The layer pixels the operation may touch; measured once (a text's
        // shaping) and kept with the operation while it stays the same.
        const QRect &Bounds() const;
        mutable std::optional<QRect> bounds;
    };
    struct ComposedPicture {
        const QPixmap *scale = nullptr;
        qint64 scaleKey = 0;
        QRect frame;
        std::vector<ReadoutOp> readouts;
    };
    ComposedPicture composedPicture[4];
    // The window's last readouts drawn whole over its scale layer into its
    // frame; or only the readouts of `now` that differ from them, drawn
    // again over the scale layer within the part they cover.
    void ComposeOnScreen(short window, QPixmap *scaleLayer, QPixmap *parameterLayer, const QRect &frame);
    void ComposeChanged(short window, QPixmap *scaleLayer, QPixmap *parameterLayer, const QRect &frame,
                        std::vector<ReadoutOp> &now);
    // While a window is composed: its parameter layer, on which the readouts'
    // drawing calls are recorded instead of painted.
    const QPixmap *recordedLayer = nullptr;
    bool recordingReadouts = false;  // the painter's layer is recordedLayer
    std::vector<ReadoutOp> recordedReadouts;
    bool Drawing() const { return activeLayer && (recordingReadouts || layerPainter.isActive()); }
    void Draw(ReadoutOp op);  // painted on the active layer or recorded
    void DrawText(int x, int y, const QColor &colour, const QFont &font, const QString &text, float hscale = 1.0f);
    QImage cieSource;  // the CIE picture while the backgrounds are cut from it

    // State of the 500 ms job between ticks. 255 everywhere at start, so the
    // first tick treats every window as changed.
    uint8_t bakScan[4], bakFreq[4], bakSignal[4], bakFt[4], bakId[4], bakLink[4], bak3gLevel[4], bakDual[4];
    uint8_t bakUsbMemory = 255;
    char _frmErrorCaptureForGui[4];
    short _frmErrorCaptureForGuiSlot[4], _frmErrorCaptureForGuiCh[4];
    uint8_t bSlotAb[4];  // automatic single/dual-link decision per slot
    uint8_t messageDispFlag[4] = {};  // a caption-presence measurement runs in the window
    char _loopFlag = 0;    // the error-capture follow-up runs (its message box nests the event loop)
    char messageFlag = 0;  // a link or 3G correction message is shown

    // --- periodic timers and input events (win_main_timer.cpp) -----------
    void InitTimerSet();
    void FunctionDispOnAndTimerOn();

    // --- soft-key panels (win_function.cpp) -----------------------------
    static const short funcPosX[7], funcPosY[7];
    void InitButton();
    QPushButton *GetFunctionPos(unsigned char key, short row);
    void SetGeometryFunction(short row);
    void ShowFunction(short row);
    void EraseFunction(short row);
    void SetFunctionDisp(unsigned char hide, short row);
    void SetFunctionColorSelect(unsigned char key, short row);
    void SetFunctionCharColorDefault(short row);
    void SetFunctionChar(unsigned char key, const char *line1, const char *line2, short row);
    void SetFunctionChar(unsigned char key, const QString &text, short row);
    void SetFunctionParam(unsigned char key, short value, short row);
    void SetFunctionParam(unsigned char key, float value, short row);
    void SetFunctionParam(unsigned char key, const unsigned char *text, short row);
    void SetFunctionParam_Hm(unsigned char key, float value, short row);
    void SetFunctionParamRecall(unsigned char key, const unsigned char *name, short row);
    void SetFunctionParamSet(unsigned char key, const QString &value, short row);
    void SetFunctionParamSetRecall(unsigned char key, const QString &value, short row);

    // --- pop-up list boxes (win_listbox.cpp) ----------------------------
    void InitListBox();
    void show_listbox(unsigned char key);
    void ShowListBox(QListWidget *l);
    void EraseListBox(QListWidget *l);
    void EraseAllListBox();
    void ClearListBox(unsigned char key);
    void SetListBox(QListWidget *l, const char *text);
    void SetListBox(unsigned char key, const char *text, unsigned char flag);
    void SelectListBox(unsigned char key, unsigned char n);
    void SetGeometryListBox(unsigned char key);
    void DisableListBox();
    // The menu layer's pop-up adapters.
    void FunctionPopChar(unsigned char key, unsigned char n, unsigned char count, const char *text, char selected);
    void FunctionPopDisplay(unsigned char key);
    void FunctionPopClear(unsigned char keep);

    // --- menu layer: queries and start-up (menu_layer.cpp) --------------
    short GetWindow(short window);
    short GetSlot(short window);
    short GetId(short window);
    short GetId_Real(short window);
    short GetVer(short window);
    short GetIdSub(short slot);
    short GetIdSub_Real(short slot);
    short GetRealIdSub(short slot);
    short GetVerSub(short slot);
    short GetEyeVerSub(short slot);
    short GetEyeVer(short window);
    short GetIdStatus(short window);
    short GetIdStatusSlot(short slot);
    short GetIdSearch(short type);
    short GetRealIdSearch(short type);
    short GetIdSearchInputSlot(short type);
    short GetIdSearchDetect();
    short GetEyeSlotSearch(short window);
    short GetAb(short window, short both);
    short GetAb(short both);
    short GetAb3gDisCh(short window, short both);
    short GetAb3gDisCh(short both);
    short GetDispMode(unsigned char kind, short window);
    void SetDispMode(short mode, short window, short send);
    void SetDispModeSub(short mode, short window, short send);
    short GetWaveSweep(short window);
    short GetMpegWfmSweep(short window);
    short GetStatusModeSet(short window);
    short GetPictureModeSet(short window);
    void StatusModeSet(short page, short window);
    void PictureModeSet(short page, short window);
    void NextErase();
    // The special-order edition of the instrument (0 standard, 1-15), the
    // edition word of tDebugMenu; every edition test reads it here.
    short GetEdition();

    // --- video format index (QD_Format.cpp) ------------------------------
    // The display program's own format numbering, 0 none, 1 1080I/60 ...
    // 79 3GB 1080P/50 (videoFormatName), derived from the mirrored window and
    // slot settings; a window without an input has no format.
    short GetFormat(short window);
    short GetFormat_normal(short window);
    short GetFormat_3g_sdi(short window);
    short GetFormat3GA_B(short window);
    short GetFt2Fmt(short window, unsigned short word);
    short GetHdSd(short window);
    short GetInterProg(short window);
    int Get3GHdSdfmt(short window);
    int Get3GHdSdDetect(short window);
    short GetNtscPal(short window);
    short GetNtscPal_noAuto(short window);
    short GetScale(short window);
    short GetScaleMpeg(short window);

    // --- key operations and unit searches (QD_KeyOperation.cpp) ----------
    // The larger key actions of the dispatcher and of a closing setup form;
    // window and slot -1 mean the active window's.
    short optionRowFlag = 0;  // 1: the option editor's source row has the cursor
    short optionColumn = 0;   // the source entry under the option editor's cursor
    void KeyCommandInputSub(short slot);
    void KeyCommandUnitKeySub(short slot);
    void KeyCommandChannelSub(short link, short mode);
    void KeyCommandCh123Sub(int key);
    void KeyCommandScreenSub(short m0, short window);
    void KeyCommandFunctionSub(short m0, short n);
    void InputModeSelect(short window);
    void SetModeDisplay(short window);
    void SerachAudioMode(short window);
    void SerachAudioModeAb(short window);
    void ForceSetAudioInput(short slot);
    void SerachEyeMode(short window);
    void ModeChangeWaveform(short window);
    void ExtParamSet(short window);
    void CaptureClear();
    void CaptureClearFrame(short window);
    void CaptureClearMulti();
    void CaptureClearAll();
    // --- end of key operations -------------------------------------------

    void FromResetMake();
    void key_command(int key);
    void encorder_sel(int key);
    void ini_pcb();

    // --- STOPLUX user tables (QD_Stoplux.cpp) ----------------------------
    // Loads "/mnt/pst/<n>.slx" into table n; 1 when loaded.
    short LoadS_logGet(T_S_LOG *tables, short n);
    short SlogTableOfGamma(short gamma);
    short SlogTableOfWindow(short window);
    // Copy the file list's chosen file into table `slParmNumber`, or delete
    // that table; `done` runs once the commands have ended.
    void LoadFileSlux(std::function<void()> done);
    void delS_logTable(std::function<void()> done);
    void setS_logName();
    void SyncThenReload(std::shared_ptr<SHELL_COMMAND> cmd, short n, std::function<void()> done);
    // Waits on the event loop (key frame held) for a child command; `then`
    // gets its exit status, -1 when it could not start or did not end in time.
    void ShellWait(std::shared_ptr<SHELL_COMMAND> cmd, const char *timeoutLine, std::function<void(int)> then);
    void FileViewMessage(const QString &text);
    // --- end of STOPLUX user tables --------------------------------------

    // --- menu layer: engine, page codes and mirroring (QD_menu.cpp,
    // QD_menu_data.cpp); page handlers and task dispatch stand in
    // (QD_menu_standin.cpp) -----------------------------------------------
    short menuMoveCtrl = 0;    // set by a handler during a navigating key's tag call: 1 stay on the page
    short topPageSetFlag = 0;  // 1: the option pages are in use
    void MenuDisp(unsigned short key, short step);
    void MainMenuDisply(unsigned short key, TOP *page, short panel);
    SUB_POP *MainPopDisply(unsigned short key, short *variable, short count, short length, SUB_POP *list);
    const char *MenuPopStatusGet(unsigned short key, short = 0);
    int MenuInputMode(unsigned short key, short step);
    void MenuItemValue(unsigned short key, short *variable, VALUE *value);
    void TagExec(unsigned char exec, short tag, SUB_POP *line, unsigned char mode);
    void menuExec(unsigned char keep, unsigned char mode, char close);
    void Menu2Task(T_MENU2TASK request);
    void InitDispFlag(SUB_POP **lines);
    int InitMenuFlag(short, void *);
    void FunctionList(unsigned char key, const char *line1, const char *line2, unsigned char selected, short panel);
    void FunctionFrame();
    void FunctionStatusShort(unsigned char key, short value);
    void FunctionStatusFloat(unsigned char key, float value);
    void FunctionStatusFloat_Hm(unsigned char key, float value);
    void FunctionStatusChar(unsigned char key, const char *text);
    void FunctionStatusCharRecall(unsigned char key, const char *text);
    void MenuPointer(unsigned short key, short mode);
    void MenuTop2Top(TOP **page);
    const char *MenuPresetStatusGet(unsigned short key, short = 0);
    void RecallMenuDataMake(short window, TOP *page, char force);
    void RecallMenuDataGet(short window);
    unsigned short MenuCheck(TOP *page);
    void exe_MenuTsk(T_MENU2TASK request);
    // Mirroring of the working copies: direction 0 loads, other stores; a
    // conditional store waits for the copy-enable byte.
    void ParamInternal(unsigned char direction, short window, char conditional);
    void ParamPanel(unsigned char direction, char conditional);
    void ParamCapture(unsigned char direction, char conditional);
    void ParamSystem(unsigned char direction, char conditional);
    void ParamDisplay(unsigned char direction, short window, char conditional);
    void ParamSdiConfig(unsigned char direction, short window, char conditional);
    void ParamWave(unsigned char direction, short window, char conditional);
    void ParamVector(unsigned char direction, short window, char conditional);
    void ParamPicture(unsigned char direction, short window, char conditional);
    void ParamStatusSdi(unsigned char direction, short window, char conditional);
    void ParamAudioConfig(unsigned char direction, short window, char conditional);
    void ParamAudioConfigExtSetting(unsigned char direction, short window, char conditional);
    void ParamAudio(unsigned char direction, short window, char conditional);
    void ParamStatusAudio(unsigned char direction, short window, char conditional);
    void ParamEyeConfig(unsigned char direction, short window, char conditional);
    void ParamEye(unsigned char direction, short window, char conditional);
    void ParamAnalogConfig(unsigned char direction, short window, char conditional);
    void ParamMpegConfig(unsigned char direction, short window, char conditional);
    void ParamPicConfig(unsigned char direction, short window, char conditional);
    void ParamBoardId(unsigned char direction, char conditional);
    bool PanelParamCheck(short);
    void ParamIpcSet(short window);
    void ParamCopy(short window, char conditional);
    // Page handlers, a pair per family: Tag<Family>Exec and
    // Tag<Family>DispExec, called only through TagExec.
#define MENU_HANDLER_DECLARE(family)                                                                                   \
    void Tag##family##Exec(short tag, SUB_POP *line);                                                                  \
    void Tag##family##DispExec(short tag, SUB_POP *line);
    MENU_PAGE_FAMILIES(MENU_HANDLER_DECLARE)
#undef MENU_HANDLER_DECLARE
    // What the stand-ins were asked to do, the latest MENU_LOG_KEEP calls.
    struct PageHandlerCall {
        const char *handler;
        short tag;
        SUB_POP *line;
    };
    std::vector<PageHandlerCall> pageHandlerLog;
    std::vector<T_MENU2TASK> menuTaskLog;
    // Shared steps of the menu layer.
    short LinkShown(short window, short both, bool level_modes_single);
    void ChangeDispMode(short mode, short window, short send, bool clear_always);
    void RecordPageHandler(const char *handler, short tag, SUB_POP *line);
    // The option next-records of the current display mode (MenuPointer).
    TOP *optionNext = nullptr;
    short optionMode = -1;

    // --- readouts: refresh driver (scale.cpp), cursor values
    // (QD_CursorValue.cpp), line select (QD_LineSelect.cpp) and measurement
    // cursors (QD_Cursor.cpp) -------------------------------------------------
    void WriteDisp();
    void CursorCalc(short window, double distance);
    void CursorCalcEyeJitter(short window, double distance, unsigned short sweep);
    float GetDeltaSecValue(short window);
    float GetDeltaSecValueAutoMeas(short window);
    float GetUIp_pValue(short window);
    float JitterGetDeltaSecValue(short window, short gain);
    short spfunc_check_eye02_and_mpeg_set(short window);
    void LineMarkerCalc(short step, short window, signed char mode);
    void LineSelectParamSet(short value, short sourceMode, short mode, short window, signed char send);
    void LineOnOffParamSet(short value, short sourceMode, short mode, short window, signed char send);
    void FieldParamSet(short value, short sourceMode, short mode, short window, signed char send);
    void SingleChangeParamSet(short window);
    short LineNoGet(short window);
    void LineNoDisp(short window);
    short VideoDispLineNoGet(short line, short window);
    short getCenterVideoLineNo();
    void VideoLineMarker(short window);
    short AvPhaseLineMarker(short window, short percent);
    void DispCursor(short step, short window);
    void DispCursorEye(short step, short window);
    void DispCursorMain(short window);
    void DispCursorLineVolt(unsigned short value, unsigned char code, short window);
    void DispCursorLineTime(unsigned short value, unsigned char code, short window);
    void DispCursorVoltSelect(unsigned short value, unsigned char code, short window);
    void DispCursorTimeSelect(unsigned short value, unsigned char code, short window);
    void CursorSetScale(short window);
    void CursorInfoDisp(short window);
    void WriteParam(short window);
#define READOUT_PRINTER_DECLARE(name) void name(short window);
    READOUT_PRINTERS(READOUT_PRINTER_DECLARE)
#undef READOUT_PRINTER_DECLARE
    // Signal class (`GetHdSd`: 0 HD, 1 SD) of the active window when the
    // service menu started the SDI calibration; WriteDisp warns when it changes.
    short calStartHdSd = 0;
    // --- end of readouts ----------------------------------------------------

    // --- graticule layers ------------------------------------------------
    // Drawing state of the layers (QD_TaskScaleSub.cpp). Only the scale-layer
    // driver sets the current window and the readout origins.
    QPaintDevice *activeLayer = nullptr;  // layer the painter was last begun on; null: none
    unsigned short currentWindow = 0;     // window whose scale layer was drawn last
    unsigned short originX = 0, originY = 0;           // current origin of the scale drawing
    unsigned short readoutX[4] = {}, readoutY[4] = {};  // readout origin per window
    unsigned short cursorReadoutX = 0, cursorReadoutY = 0;  // set by the cursor module
    unsigned short cursorLineX = 0, cursorLineY = 0;
    QFont textFont, caption708Font, wideTextFont, aribFont1, aribFont2;
    // The letter spacing that fits the text font's advance at the pixel size
    // `cellFitSize` to a cell `cellFitWidth` pixels wide (0: none fitted yet).
    int cellFitSize = 0;
    qreal cellFitWidth = 0, cellFitSpacing = 0;

    // Layers, coordinates and colours (QD_TaskScaleSub.cpp).
    void InitDrawFonts();
    void DispBegin(short window, short layer);
    void DispEnd();
    QPixmap *GetLayer(short window, unsigned char param);
    void DispClearPlain(short window);
    void setBackGroundImg(short window, T_BG_IMG_TYPE type);
    void GetSize(double *sx, double *sy, short window);
    void GetSizeCursor(double *sx, double *sy, short window);
    void GetAspectData(float *factor);
    QColor GetColorData(short code, short dim);
    static short round(double x);
    double DegToRad(double x);

    // Base primitives and their wrappers (QD_TaskScaleSub_draw.cpp).
    void line(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
              unsigned short code, short window, unsigned char dim);
    void line(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
              const QColor &colour, short window, unsigned char dim);
    void line_set(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                  const QColor &colour, unsigned char fill);
    void pset(short x, short y, unsigned short code, short window, unsigned char dim);
    void drawcircle(short cx, short cy, short r, short start, short end, short step, unsigned short code,
                    short window, unsigned char dim);
    void chara(short x, short y, short size, unsigned short code, const char *text, short window,
               unsigned char dim);
    void chara708(short x, short y, short size, const QColor &colour, const char *text, bool underline,
                  bool italic, short window);
    void charaUnicode(short x, short y, short size, unsigned short code, const char *text, short window,
                      unsigned char dim, unsigned short length);
    void charaUnicodeJp(short x, short y, short size, float hscale, const QColor &fg, const QColor &bg,
                        const QString *text, unsigned char underline, signed char font, short window);
    void line2(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
               unsigned short code, short window, unsigned char dim);
    void lineParam(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                   unsigned short code, short window, unsigned char dim);
    void lineCursor(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                    unsigned short code, short window, unsigned char dim);
    void lineParamJp(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                     const QColor &colour, unsigned char fill, short window, unsigned char unused);
    void line2_ColorZone(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                         const QColor &colour, short window, unsigned char dim);
    void chara2(short x, short y, short size, unsigned short code, const char *text, short window,
                unsigned char dim);
    void chara2Unicode(short x, short y, short size, unsigned short code, const char *text, short window,
                       unsigned char dim, unsigned short length);
    void charaParam(short x, short y, short size, unsigned short code, const char *text, short window,
                    unsigned char dim);
    void charaCursor(short x, short y, short size, unsigned short code, const char *text, short window,
                     unsigned char dim);
    void charaParam708(short x, short y, short size, const QColor &colour, const char *text, bool underline,
                       bool italic, short window);
    void charaUnicodeParam(short x, short y, short size, unsigned short code, const char *text, short window,
                           unsigned char dim, unsigned short length);
    void charaUnicodeParamJp(short x, short y, short size, float hscale, const QColor &fg, const QColor &bg,
                             const QString *text, unsigned char underline, signed char font, short window);
    void circle2(short x, short y, short r, short start, short end, short step, unsigned short code,
                 unsigned char dim);
    void circleParam(short x, short y, short r, short start, short end, short step, unsigned short code,
                     short window, unsigned char dim);
    void dot2(short x, short y, unsigned short code, short window, unsigned char dim);
    void psetDrcsJp(short x, short y, unsigned short cell, float hscale, const QColor &colour, const QColor &bg,
                    unsigned char flag, unsigned char columns, unsigned char rows, unsigned short glyph,
                    short window, unsigned char reserved);
    void MakeWindow(short x, short y, short w, short h, Qt::PenStyle penStyle, int penWidth,
                    const QColor &penColour, const QColor &brushColour, short window);
    void drawChartLine(short x, short y1, short y2, unsigned short codeLow, unsigned short codeHigh, short split,
                       short window);
    void devLine(short x1, short y1, short x2, short y2, unsigned short pattern, unsigned short mode,
                 unsigned short codeA, unsigned short codeB, short split, short axis, short window,
                 unsigned char dim);

    // Table-driven graticules (QD_TaskScaleSub_tbl.cpp).
    void disp_scale_line_tbl(const struct DISP_SCALE_TBL *table, unsigned short count, unsigned short code);
    void scale_line_int(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                        unsigned short code);
    void scale_line_chain(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                          unsigned short code);
    void disp_scale_char_tbl(const struct DISP_SCALE_CHAR_TBL *table, unsigned short count, unsigned short code);
    void disp_scale_char_s_tbl(const struct DISP_SCALE_CHAR_TBL *table, unsigned short count,
                               unsigned short code);

    // Scale-layer driver (QD_TaskScaleMain.cpp).
    void disp_scale(short window, signed char bracket);
    void disp_scale_all();
    void disp_scale_avPhase_only(short window);

    // The eye mode the driver needs beyond the menu layer's queries (scale_queries.cpp).
    short GetEyeModeSet(short window);

    // Graticules and titles of the modes (files named after their areas;
    // docs/pending.md lists those still standing in).
    void disp_multi_scale_wave();       // QD_TaskScaleWave.cpp
    void disp_analog_scale_wave();
    void disp_multi_scale_vector();
    void disp_analog_scale_vector();
    void disp_mpeg_scale_vector();
    void DispScaleVectorHisto();
    void DispScaleVectorHistoAlign();
    void DispScaleVectorCie();
    void DispLipSyncScale();
    void disp_multi_scale_eye();        // QD_TaskScaleEye.cpp
    void disp_multi_scale_eye_jitter();
    void disp_multi_scale_fft();
    void DispBarG();
    void DispExtRefDisp();
    void ExtRefPhaseModelTypeDisp();
    void disp_scale_char_c_tbl(const struct DISP_SCALE_CHAR_TBL *table, unsigned short count);
    void disp_multi_scale_status();     // QD_TaskStatusSub.cpp
    void disp_multi_scale_data();
    void disp_anc_packet_title_status();
    void disp_edh_title_status();
    void disp_format_id_title_status();
    void disp_multi_audio_scale_status();
    void disp_anc_cc_title_status();
    void disp_anc_net_q_title_status();
    void disp_anc_user_data_title_status();
    void disp_cc708_title_status();
    void disp_cc608_title_status();
    void disp_pd_title_status();
    void disp_vbi_title_status();
    void DispTitleTrigger();
    void DispTitleCustom();
    void DispTitleCmCatch();
    void DispTitleAfd();
    void DispTitleAncList();
    void DispTitleAncListDump();
    void picture_huemap_display(short window);  // QD_TaskScaleHueMap.cpp
    void draw_pic_aspect_marker();      // QD_PictureMarker.cpp
    void draw_pic_fix_safe_marker();
    void draw_pic_avPhase_marker();
    void picture_analog_safety_marker_display();
    void picture_mpeg_safety_marker_display();
    void DispTitleCmData();             // QD_TaskScaleCmData.cpp
    void CieCursorPosMove(short window, int dx, int dy);
    // --- mode graticules (QD_TaskScaleSub_vector.cpp, QD_TaskScaleWave.cpp,
    // scale_queries.cpp) ---------------------------------------------------
    short ssX1 = 0, ssY1 = 0, ssX2 = 0, ssY2 = 0, ssX3 = 0, ssY3 = 0;  // anchors of the last arc
    unsigned short vector_scale_colour();
    void vector_dotted(double x1, short y1, double x2, short y2);
    void circle3(short x, short y, short r, double a, double b, unsigned short code, double step);
    void disp_scale_vector360();
    void disp_scale_vector_chara(short x, short y, const char *text);
    void disp_scale_vector_box(short x, short y, short c, unsigned short code);
    void DpCompVecBox(unsigned short radius, short half, double angle, double halfAngle);
    void DpOutLine(double angle, unsigned short innerR, unsigned short innerMark, unsigned short outerR,
                   unsigned short outerMark);
    void DpTarVec_Ntsc();
    void DpTarVec_Pal();
    void DpVertScale_Ntsc();
    void DpVertScale_Pal();
    void DpMeasScale_Pal();
    void DpScaleSquare(double angle);
    void DpIQScale(double angle);
    void DispScaleVector();
    void DispScaleVectorComposit();
    void DispScaleWaveV(unsigned short colour, unsigned short kind);
    void DispScaleWaveP(unsigned short colour, unsigned short kind);
    short getScaleVectorHisto_vStart();
    short getScaleVectorHisto_hPos();
    short getScaleVectorHisto_lineLength();
    short getScaleVectorHistoAlign_vStart();
    short getScaleVectorHistoAlign_hPos();
    short getScaleVectorHistoAlign_lineLength();
    void getLipSyncScale(short scale, char *positive, char *negative, char *unit);
    // --- end of mode graticules ----------------------------------------------
    // --- end of graticule layers -------------------------------------------

    // --- status bars (status_bar.cpp) and clock (clock_display.cpp) -----
    void GetBarFormat(char *scan, char *rate, short window);
    void GetBarMatrix(char *out, short window);
    short Get3gMatrixPoint(short window);
    short GetDualMatrixPoint(short window);
    void GetBarInput(char *input, char *link, char *ref, short window);
    void GetBarTimecode(char *out, short window);
    void SetTimecode(char *out, short window);
    QColor GetBarSignal(char *out, short window);
    QString MakeSoMirelFreq(short slot, short link, QColor *colour);
    void MakeSoMirelFreqChangeHtml(QString *text);
    void BarMainStatusFormat();
    void BarMainStatusMatrix();
    void BarMainStatusSignal();
    void BarMainStatusInput();
    void BarMainStatusTimecode();
    void BarMiniStatusMulti();
    void BarMiniStatusMultiTimecode();
    void BarMiniStatusFormat(short window);
    void BarMiniStatusSignal(short window);
    void BarMiniStatusTimecode(short window);
    void ShowStatusLabelMini1();
    void ShowStatusLabelMini2();
    void ShowStatusLabelMini3();
    void ShowStatusLabelMini4();
    void ShowStatusLabelMiniAll();
    void EraseStatusLabelMini1();
    void EraseStatusLabelMini2();
    void EraseStatusLabelMini3();
    void EraseStatusLabelMini4();
    void EraseStatusLabelMiniAll();
    void SetMultiBarMini();
    void SetDualBarMini();
    void DateTimeDisp();
    void DateOnlyDisp();
    void TimeOnlyDisp(short show);
    QTime getCurrentTime();

    // --- window frames (win_frame.cpp) ----------------------------------
    void InitFrame();
    void SetGeometryFrameSize();
    void SelectFrameMulti(unsigned char active);
    void FrameColorChange();
    void SetGeoMetryFrameOne(short window);
    void SetGeoMetryFrameTwo(short left, short right);
    void SetGeometryFrameMulti();
    void SetGeometryFrame_0();
    void SetGeometryFrame_1();
    void SetGeometryFrame_2();
    void SetGeometryFrame_3();
    QFrame *GetFrame(short window);
    void ShowFrameAll();
    void EraseFrameAll();

    // --- window composition (win_composition.cpp) -----------------------
    void redraw_play_Sub_1();
    void redraw_play_Sub_2();
    void redraw_play_Sub_4();
    short ccJpDisp(short mode, short window, char layout);
    // The 150 ms repaint: composes the shown windows and repaints the
    // frames of those composed, nothing else.
    void RefreshWindows();
    void GetKamData();

    // --- setup forms: manager (form_manager.cpp), write-back
    // (form_writeback.cpp), focus and knob (form_focus.cpp) and helpers
    // (form_helpers.cpp) -------------------------------------------------
    // The open form lives in `tabBase` (null: none). A form pointer keeps its
    // value after its form is deleted: only `formNo` tells which is valid.
    QWidget *tabBase = nullptr;
    SetupForm *tabForm = nullptr;  // the open form, whichever it is
    NET_Q *tabNetQ = nullptr;
    FILE_VIEW *tabFileView = nullptr;
    NAME_INPUT *tabNameInput = nullptr;
    DEBUG *tabDebug = nullptr;
    EYE_ERROR *tabEyeError = nullptr;
    UNIT_SETUP *tabUnitSetup = nullptr;
    INFO *tabInfo = nullptr;
    LISSA_CH *tabLissaCh = nullptr;
    SOUND_CH *tabSoundCh = nullptr;
    METER *tabMeter = nullptr;
    AUDIO_ERROR *tabAudioError = nullptr;
    COMMENT *tabComment = nullptr;
    DOLBY *tabDolby = nullptr;
    GENERAL *tabGeneral = nullptr;
    MPEG_PID *tabMpegPid = nullptr;
    ANALOG_OUTPUT *tabAnalogOutput = nullptr;
    LOUDNESS *tabLoudness = nullptr;
    CS_TIMECODE *tabCsTimecode = nullptr;
    short tabEditMode = 0;  // 1 while the knob edits the selected value
    QDialog *subMessageDialog = nullptr;  // holder of the message box; null: none
    short veMenuMode = 0;   // the option pages are offered (general setup)
    void TabInit();
    void TimezoneInit();
    short GetTabStatus();
    void TabMake(unsigned char form, short slot);
    void TabMakeInit();
    void TabShow();
    void TabErase(unsigned char cancel);
    void TabErase();
    void FileViewMessageErase();
    void TabFocusTab(short delta);
    void TabFocusFocus(short delta);
    void TabFocusEdit(short delta);
    void TabSpaceTab();
    void TabEditMode();
    void TabEditModeOff();
    void TabChangeTab(short direction);
    void TabIpSet(short);
    void TagChangeCommentDisp();
    void TagChangeGeneralDisp();
    // The sub-message that repaints the screen after a store or capture.
    static constexpr unsigned char MESSAGE_REPAINT = 21;
    void SubMessage(unsigned char number, int time);
    void FilenameSend(QString *name);
    void FileList(char mode);
    int UsbSizeCheck(unsigned long size);
    void CopyLoudTimecode(short slot, short window);
    void CopyLoudTimecodeOff(short slot, short window);
    void CopyLoudTimecodeSub(short slot);
    void UnitSetupSubSingle(short slot, short window);
    void UnitSetupSubDual(short slot, short window);
    void AnalogOutputChangeSelFix(short slot, short link);

    // --- other areas ----------------------------------------------------
    void makeBackGroundImg(T_BG_IMG_TYPE type);  // cie_background.cpp
    // --- audio pages: page decision, meter scales, mappers and graticules
    // (QD_TaskScaleAudio.cpp); readouts (QD_TaskAudioSub.cpp) -------------
    typedef void (MainWindow::*Drawer)();
    void disp_multi_scale_audio();
    bool is_aud_input_analog(short window);
    void DispSingleLissa8();
    void DispSingleLissa16();
    void DispMultiLissa8();
    void DispMultiLissa16();
    void DispMultiLissa16_MixDolby();
    void DispAudioImage8();
    void DispAudioMeter16();
    void DispAudioMeter16_MixDolby();
    void DispAudioStatus8();
    void DispAudioStatus16();
    void DispAudioStatus8_Dolby();
    void DispAudioStatus16_MixDolby();
    void DispAudioStatusEventLog();
    void DispAudioChart8();
    void AudioLRGroup(short x);      // L/R meter with its phase meter beside a single Lissajous
    void AudioMeter8Group(short x);  // 8-bar meter with its ticks and markers
    // Offsets below the top of a 480-pixel scale (240 for the half ones);
    // the phase one counts up from the bottom.
    short get60dBtoPixel(double dB);
    short get90dBtoPixel(double dB);
    short get60dBtoPixelHalf(double dB);
    short get90dBtoPixelHalf(double dB);
    short getMagdBtoPixel(double dB);
    short getPhatoPixel(double correlation);
    short AudioLevelToPixel(short window, double dB);  // by the window's meter range
    short getMeterLabelXpos(short k);
    void DispScaleLevel8(unsigned short x, unsigned short y, short set, short kind);
    void DispAudioSubMeter8(short kind);
    void DispScaleLevel8Memory(unsigned short x, unsigned short y, short window);
    void DispScaleLevel8MemoryChar(unsigned short x, unsigned short y, short window);
    void DispScaleLevelLR(unsigned short x, unsigned short y);
    void DispScaleLevelLRMemory(unsigned short x, unsigned short y, short window);
    void DispScaleLevelLRMemoryChar(unsigned short x, unsigned short y, short window);
    void disp_chart_loudness_marker(short window, unsigned short x, unsigned short y, short width, short offset,
                                    short fixed);
    void disp_chart_level_marker(short window, unsigned short x, unsigned short y, short offset);
    short DispAudioPosition(short window);
    void DispAudioSubLissajous8();
    void DispAudioSubMultiLissajous8();
    void DispAudioSubMultiLissajous16();
    void AudioMultiLissaSet();
    void DispAudioSubImage8();
    void DispMeterPhase(unsigned short x, unsigned short y);
    void DispMeterPhaseMemory(short x, short y, short window);
    void DispMeterPhaseMemoryChar(unsigned short x, unsigned short y, short window);
    void DispMeterMultiPhase(short x, short y);
    void DispMeterMultiPhaseMemory(short x, short y, short window);
    void DispMeterMultiPhaseMemoryChar(unsigned short x, unsigned short y, short window);
    void DispMeterPhaseSingleHoriz(unsigned short x, unsigned short y);
    // Readout refresh, readers, levels, phase bars, markers and surround lines.
    void clear_audio_meas_data();
    bool is_display_mode_multi2();
    bool is_display_mode_multi4();
    AUDIO_MEAS_DATA_ST *AudioSlotData(short window);
    void AudioPagePrint(short window);
    void AudioStatusPagePrint(short window);
    void read_param_level_data(short window);
    void read_level_lissa_multi_8ch(short window, unsigned short mask);
    void read_level_lissa_multi_16ch(short window, unsigned short mask);
    void read_level_image(short window, unsigned short mask);
    void read_level_status_8ch(short window, unsigned short mask);
    void read_level_status_16ch(short window, unsigned short mask);
    void read_level_status_8ch_mix(short window, unsigned short mask);
    double getAudio_level_dB(short channel, short window);
    float disp_audio_level_value(short window, short channel);
    void make_string_level_value(short window, short channel, bool locked, char *text);
    double getAudio_pha(short pair, short);
    short getPhatoPixel_loudness(double percent);
    int SingleLissa_CharaGet(char *text, short channel, short side);
    int SingleLissaMix_CharaGet(char *text, short channel, short side);
    void disp_audio_meter_draw(short window);
    void disp_audio_meter_4_draw(short window, short group);
    void disp_audio_single_phase_draw(short window, short group);
    void disp_audio_marker(short window, unsigned short x, unsigned short y, short dx);
    void disp_audio_marker_8(short window, short x, short y, short dx);
    void disp_audio_marker_LR(short window, short x, short y);
    void draw_marker_r(unsigned short x, unsigned short y, unsigned short colour, short window, unsigned short rows);
    void AudioSurroundLines(short window, bool phantom);
    void disp_audio_surr_51_normal(short window, short, short);
    void disp_audio_surr_51_phantom_c(short window, short, short);
    void disp_audio_status_event_log(short window);
    // The status-page titles and readouts; the loudness page's scales and readouts.
    void DispAudioStatus8(unsigned short x, unsigned short y);
    void DispAudioStatus16(unsigned short x, unsigned short y);
    void DispAudioStatus8_Dolby(unsigned short x, unsigned short y);
    void DispAudioStatus8_Dolby_FromReset(unsigned short x, unsigned short y, short colour);
    void DispAudioStatusTable(unsigned short x, unsigned short y, short ruleLength);
    void DispAudioStatusByte(unsigned short x, unsigned short y, bool lsbFirst);
    void DispAudioStatusStatus();
    void DispAudioStatusUser();
    void DispAudioStatusDolby_E_Meta();
    void DispAudioStatusDolby_D_Meta();
    void DispAudioStatusDolby_Ebi_Meta();
    void DispScaleLoudnessChart(unsigned short x, unsigned short y, short window);
    void DispScaleLoudnessData(unsigned short x, unsigned short y, short window);
    void DispScaleChartLevel(unsigned short x, unsigned short y, short window);
    void DispScaleLoudnessPeakLv(unsigned short x, unsigned short y, short window);
    void DispScaleLoudnessPhase(unsigned short x, unsigned short y, short window);
    void DispScaleChartTics(unsigned short x, unsigned short y, short kind, short window);
    void DispScaleChartLevelLufs(unsigned short x, unsigned short y, short kind, short window);
    void DispScaleLoudnessMeter(unsigned short x, unsigned short y, short window);
    void DispScaleLoudnessMeasuring(unsigned short x, unsigned short y, short window);
    void DispScaleChartMemory(unsigned short x, unsigned short y, short window);
    void DispScaleChartMagMemory(unsigned short x, unsigned short y, short window);
    void DispScaleChartMagLevelLufs(unsigned short x, unsigned short y, short window);
    void DispScaleChartLevelLu(unsigned short x, unsigned short y, short window);
    void DispScaleChartMagLevelLu(unsigned short x, unsigned short y, short window);
    void DispChartMeasuringPeriod(unsigned short x, unsigned short y, short window);
    void read_param_error_data(short window);
    void read_param_channel_status_byte(short window);
    void read_param_userbit_byte(short window);
    void disp_audio_status(short window, short type);
    void disp_audio_status_mix(short window, short type);
    void disp_audio_status_dolby(short window, short group, unsigned short dx, unsigned short dy, bool time);
    void disp_audio_status_status(short window);
    void disp_audio_status_user(short window);
    void disp_audio_status_byte(short window, unsigned char *bytes, bool locked, bool reverse);
    void disp_audio_status_dolby_e_meta(short window, DOLBY_METADATA_ST *metadata, short program);
    void disp_audio_status_dolby_d_meta(short window, DOLBY_METADATA_ST *metadata);
    void disp_audio_status_dolby_e_ebi_meta(short window, DOLBY_METADATA_ST *metadata, short program);
    void disp_audio_status_dolby_d_ebi_meta(short window, DOLBY_METADATA_ST *metadata);
    void disp_audio_chart_graph(short window, short x, short y, short dx);
    void disp_audio_chart_graph_mag(short window, short x, short y, short dx);
    void disp_audio_chart_data(short window, short x, short y, short flag);
    void disp_audio_chart_meter_status(short window, short x, short y, short flag);
    void disp_audio_chart_peak_hold(short window, short x, short y, short flag);
    void disp_audio_chart_phase(short window, short x, short y, short flag);
    void disp_audio_chart_columns(short window, short x, short y, short dx, bool magnified);
    // A window's loudness chart as last drawn: its pixels on a clear layer-
    // sized picture and the column runs (layer x, top, bottom, colour) they
    // were drawn from, so that only the pixel columns whose runs changed
    // are drawn again.
    struct ChartRun {
        int x, top, bottom;
        QRgb colour;
        bool operator==(const ChartRun &o) const
        {
            return x == o.x && top == o.top && bottom == o.bottom && colour == o.colour;
        }
    };
    struct ChartPicture {
        QImage image;  // the scale layer's pixels with the runs over them
        qint64 scaleKey = 0;  // the scale layer's cache key when `image` was made (0: black)
        // Per row of the scale layer, once looked at: whether it holds one
        // of the runs' `colours` (a moved pixel is told from the scale's by
        // its colour, so the picture shifts only over rows that hold none),
        // the x where its pixel differs from the next one, and per shift
        // the x where it differs from the one `shift` to its right.
        struct ScaleRow {
            bool known = false, curve = false;
            std::vector<int> edges;
            std::vector<std::pair<int, std::vector<int>>> differing;
        };
        std::vector<ScaleRow> scaleRows;
        // Per row, the first row of the same pixels: rows alike (the
        // graticule's ground and its lines) share how the scale differs
        // from itself shifted, worked out once.
        std::vector<int> twins;
        std::vector<QRgb> colours;
        std::vector<ChartRun> runs;
        QRect extent;  // the pixels the runs cover: the rest is the scale's
        int version = 0;
        int start = 0;  // the newest column at its last drawing
    };
    // A window's chart: per chart column its four levels (the curves' peak
    // and minimum) and their heights, measured on `scale`; per place n the
    // two runs (top and bottom below the chart's top) that its column had,
    // joined to its neighbour, and whether the sub group's curves were
    // drawn. Where a pixel column holds two chart columns (the quad layout,
    // and the dual's where x is not scaled) a step of one column pairs them
    // anew, so there are two pictures, one for each pairing (the newest
    // column's place even or odd): each moves on by whole pixels from its
    // own last drawing.
    struct LoudnessChart {
        std::array<float, 4> scale{};
        std::vector<std::array<float, 4>> levels;
        std::vector<std::array<int, 4>> heights;
        std::vector<std::array<int, 4>> joined, joinedNext;
        std::vector<ChartRun> runs;  // the runs a drawing is made of, kept for their memory
        bool joinedSub = false;
        int start = 0;  // the newest column at the last drawing
        ChartPicture pictures[2];
        int shown = 0;  // the picture drawn last
        // The layer x of each place and the layer y of each height, and what
        // they were worked out for.
        std::vector<int> placeX, heightY;
        std::array<double, 5> placesFor{};
        const QImage &Shown() const { return pictures[shown].image; }
    };
    LoudnessChart loudnessChart[4];
    // On return `runs` holds the runs the picture had (kept for their memory).
    // `extent`: the part the runs cover, worked out from them when not given.
    // `scale`: the window's scale layer, under the runs.
    void DrawChartRuns(ChartPicture &chart, std::vector<ChartRun> &runs, size_t moved = 0, QRect extent = {},
                       const QPixmap *scale = nullptr);
    void shift_chart(ChartPicture &chart, const std::vector<ChartRun> &runs, size_t moved, QRect &changed,
                     const QImage &under);
    void disp_audio_chart_table_column(short window, short column, short y, bool main);
    void disp_audio_chart_data_main(short window, short x, short y);
    void disp_audio_chart_data_sub(short window, short x, short y);
    void disp_audio_chart_meter_status_sub(short window, short x, short y, short flag, short n);
    // The mute trigger's loudness files; `loudMuteFlgBk` is the measure bit
    // the previous refresh of the loudness page saw in trigger mode 3.
    int make_audio_loudness_mute_file();
    int loudMuteFlgBk = -1;
    // --- end of audio pages ---------------------------------------------------
    // --- MPEG status pages and PID selection (QD_TaskMpegSub.cpp,
    // QD_TaskMpegSub_pages.cpp) ---------------------------------------------------
    void MpegDispPidSelectTree(short slot, TPaint *painter);
    short MpegGetChromaFormat(short window);
    short MpegIsDvbAsiExists(short window);
    int MpegGetDecodePidStr(short window, char *out);
    void MpegPidSelectCursorMove(short slot, short step);
    void MpegDumpCursorMove(short step);
    void MpegPidSelectNext(short slot);
    void MpegPidSelectPrev(short slot);
    void MpegPidSelectSearch(short slot, int direction);
    void MpegDumpCursorPositionReset(short slot);
    void MpegSfnScrollPositionReset(short slot);
    void MpegDumpScrollPositionReset(short slot);
    void MpegBitRateScrollPositionReset(short slot);
    void MpegPidSelectCursorPositionReset(short slot);
    void PrintStatusMpegPidDumpTree(short window, int x, int y, T_TREE *tree, int cursor, short pmtPid,
                                    short videoPid, short audioPid, short slot);
    void drawBar(int index, double value, short window, ST_DRAW_PARAM *p);
    // Draws a dump page's lines from the slot's first shown line on.
    void PrintStatusMpegDump(short row, CdumpStr &lines);
    // --- end of MPEG status pages ------------------------------------------------
    // Cable length and optical power (QD_CableLength.cpp): the compensated
    // readings (`cliTemp`), the index in the link's samples, the texts.
    void SampleCalLastDataHd(short slot, short link);
    void SampleCalLastDataSd(short slot, short link);
    void SampleCalLastDataHd_temp(short slot, short link);
    void SampleCalLastDataSd_temp(short slot, short link);
    short TableSearch(unsigned char sd, short slot, short link);
    const char *LineCharaGet(unsigned char sd, unsigned char index, unsigned char cableType);
    const char *LineCharaDisp(short window, short link);
    // With `level`, the power in whole dBm there and no text; else "  %2ddBm".
    const char *OptiPowerCharaDisp(short window, short link, short *level);
    // A count as a percentage of the fields since the last reset of the
    // window's link (QD_StatusSdi.cpp); the count itself without a field rate.
    void CharReturnPerField(unsigned char *buffer, float fieldRate, unsigned long count, short window, short link);
    bool EnableStatusQ_Log(short window);
    void AncDec2Bin(unsigned char *text, unsigned short value, unsigned char n);
    void DispJpTimecodeMessage();
    short Module1_FormatCheck(short window);
    // Caption status pages and packet dump (QD_closed_caption_disp_sub.cpp,
    // QD_closed_caption_status.cpp, QD_closed_caption_dump.cpp): each
    // formatter returns a text of cc_text.h, its blank unless `valid` is 1.
    void MakeCc708Disp(short window);
    void MakeCc608Disp(short window);
    void MakePdDisp(short window);
    void MakeVbiDisp(short window);
    void CcParamSet(short window);
    const char *MakeCcCdpFr(unsigned char valid, short window);
    const char *MakeCcTimeCodeDetect(unsigned char valid, short window);
    const char *MakeCcTimeCodeData(unsigned char valid, const char *detect, short window);
    const char *MakeCcCcDetect(unsigned char valid, short window);
    const char *MakeCcSvcinfo(unsigned char valid, short window);
    const char *MakeCcData(unsigned char valid, unsigned char column, short window);
    const char *MakeCcCsErr(unsigned char valid, short window);
    const char *MakeCcContent(unsigned char valid, unsigned char a, unsigned char b);
    const char *MakeCcCopy(unsigned char valid, unsigned char a, unsigned char b);
    const char *MakeCcPd(unsigned char valid, unsigned short mask, short window);
    void CcTextDecode(unsigned char valid, short window);
    void CcCommonRows(unsigned char valid, short window);
    void CcDataDump(short window, unsigned short mode);
    void MakeCcFutureData(unsigned short index, unsigned char *text);
    void CcDumpView(short window, bool cea608);
    // The program-description descriptors seen in the current second, the
    // two before and their union, and the second tick of the last look.
    struct CcPdHistory {
        uint16_t s1, s2, s3, all;
        uint8_t bakCount;
    };
    CcPdHistory ccPdHistory[4] = {};
    char CcDataTitleDump[259][23] = {};  // the dump view's row labels

    // --- menu start-up, window restore (QD_menu_init.cpp), task dispatch
    // (QD_menu_task.cpp) and the mode tasks (QD_TaskWfm.cpp, QD_TaskEye.cpp,
    // QD_TaskSystem.cpp; the others stand in, QD_menu_standin.cpp) -----------
    EucJpCodec eucJpCodec;  // caption text and CM labels in EUC-JP
    void InitCodecs();
    void initProcess(uint8_t restore);
    void menuMainSubExec(uint8_t keep, uint8_t redraw, short window);
    void MakeDisp2Menu(short window);
    int RealDispMenuCheck(uint8_t check, short window);
    int RealDispFileMenuCheck();
    // The start-up hooks of the mode tasks, in the order ini_pcb runs them.
#define MODE_TASK_HOOKS(X)                                                                                             \
    X(WaveForm) X(Vector) X(System) X(Status) X(Scale) X(Recall) X(Picture) X(Eye) X(Memory) X(Capture) X(Audio)      \
    X(AnalogWaveForm) X(AnalogVector) X(AnalogPicture) X(AnalogStatus)
#define MODE_TASK_HOOK_DECLARE(name) void ini_##name##Tsk();
    MODE_TASK_HOOKS(MODE_TASK_HOOK_DECLARE)
#undef MODE_TASK_HOOK_DECLARE
    // The mode tasks, each taking the request with the window filled in.
#define MODE_TASKS_BUILT(X)                                                                                            \
    X(WaveForm) X(Vector) X(Eye) X(System) X(Mpeg) X(Picture) X(AnalogWaveForm) X(AnalogVector) X(AnalogPicture)       \
    X(AnalogStatus) X(Status) X(Audio) X(Memory) X(Recall) X(Capture) X(MpegWaveForm) X(MpegVector) X(MpegPicture)  \
    X(MpegStatus)
#define MODE_TASK_DECLARE(name) void exe_##name##Tsk(T_MENU2TASK request);
    MODE_TASKS_BUILT(MODE_TASK_DECLARE)
#undef MODE_TASK_DECLARE
    void exe_ScaleTsk();
    // Shared steps of the mode tasks.
    void DidSdidRefresh(short window);
    bool Linked3g(short window);
    void SystemInitDone();
    // --- end of menu start-up and mode tasks --------------------------------

    // --- key dispatcher, service-menu gate and key-frame waits
    // (QD_Keycontrol.cpp) ----------------------------------------------------
    // Values every key takes at its start, before its action changes them.
    struct KeyEntry {
        short id, form, fmt, m0, m1, m2;
    };
    using KeyAction = void (MainWindow::*)(int key, const KeyEntry &e);
    short optionPageIndex = 0;    // source page of that row
    TOP *topSubDisp = nullptr;    // the second row's page
    short backupFunctionMode = 0; // optionRowFlag at the end of the previous key
    void PasswordCheck(int key);
    // Holds the key frame open (and queues arriving keys) until `done` holds,
    // checked on the event loop, or `boundMs` pass; then runs `then` with
    // whether `done` came, after printing `timeoutLine` on a time-out.
    void KeyFrameWait(std::function<bool()> done, int boundMs, const char *timeoutLine,
                      std::function<void(bool)> then);
    bool KeyFrameOpen() const { return keyFrameOpen; }
    void KeyMode(int key, const KeyEntry &e);
    void KeyWide(int key, const KeyEntry &e);
    void KeyOverlay(int key, const KeyEntry &e);
    void KeyExtRef(int key, const KeyEntry &e);
    void KeyPush(int key, const KeyEntry &e);
    void KeyPosition(int key, const KeyEntry &e);
    void KeyLayout(int key, const KeyEntry &e);
    void KeyLink(int key, const KeyEntry &e);
    void KeyWindow(int key, const KeyEntry &e);
    void KeyOptionEditor(int key, const KeyEntry &e);
    void KeyOptionPages(int key, const KeyEntry &e);
    void KeySoft(int key, const KeyEntry &e);
    void KeyRemote(int key, const KeyEntry &e);
    void KeyLock(int key, const KeyEntry &e);
    void KeyShortcut(int key, const KeyEntry &e);
    void KeyUnit(int key, const KeyEntry &e);
    void KeyChannel(int key, const KeyEntry &e);
    void EnterWideMode(short mode, const KeyEntry &e);
    void KeyFrameEnd(int key, bool outer, bool acted, bool ignored);
    bool SingleFormLock(short id);
    // The key of the frame is held by an open setup form or a locked layout
    // and does nothing: its frame's end says so.
    void IgnoreKey() { keyIgnored = true; }
    // The act a key frame waits for (KeyFrameWait) failed: the frame's end,
    // after the wait, says so as for a key that did nothing.
    void FailKey() { keyFailed = true; }
    bool keyFailed = false;       // the held frame's awaited act failed
    // A panel key that a message box took, and that therefore did nothing:
    // a frame of its own ends with its code negated, after the frame open
    // now, if any.
    void KeyHeld(int qtKey);
    std::vector<short> heldKeyCodes;  // such keys taken while a frame was open
    int keyDepth = 0;             // key_command calls on the stack
    bool keyIgnored = false;      // the innermost frame's key did nothing
    bool keyFrameOpen = false;    // the outermost key's frame has not ended
    int keyWaits = 0;             // waits holding the outermost frame open
    int deferredEndKey = -1;      // key whose frame end waits for them
    std::vector<int> queuedKeys;  // keys that came while a frame was held open
    std::vector<int> gateKeys;    // the latest panel keys, for the service-menu gate
    // --- end of key dispatcher ------------------------------------------------

    // The remote-change list of COMM_ST.param, on F8 (QD_KeyRemote.cpp).
    void KeyRemoteExec();

    // --- operations of other areas the key layer calls, still to come
    // (QD_menu_standin.cpp) -----------------------------------------------------
    void NetQ_HoldClear_All();
    void iniSystemTopF6();
    // The CIE diagram, colour-temperature and vector-marker cursors of a
    // window back to their start (QD_CieCursor.cpp).
    void initCieDiaCursorVPos(short window);
    void initCieDiaCursorHPos(short window);
    void initCieTempCursorVPos(short window);
    void initCieTempCursorHPos(short window);
    void initVecMkrCursorVPos(short window);
    void initVecMkrCursorHPos(short window);
    // --- end of operations still to come ----------------------------------------
    // --- picture markers (QD_PictureMarker.cpp), HUEMAP key
    // (QD_TaskScaleHueMap.cpp), status line (QD_WfmStatus.cpp), eye
    // readouts (QD_EyeDisp.cpp), SC-H and 5-bar readouts (QD_BarGraph.cpp) ---
    void picSafeLine_sq_w(short x1, short y1, short x2, short y2);
    void picSafeLine_plus_w(short x, short y, short w, short h);
    void draw_pic_marker_box(const ST_PIC_MKR *r, short x0, short y0, float s);
    void draw_pic_safe_marker_box(float fx, float fy, const ST_PIC_MKR *r, short x0, short y0, float s);
    void draw_pic_marker_center(const ST_PIC_MKR *r, short x0, short y0, float s);
    void draw_pic_avPhase_marker(float fx, float fy, const ST_PIC_MKR *r, short x0, short y0, float s);
    void picAvPhaseLine(short left, short right, short top, short bottom, short xl, short xr, short row);
    short getCenter_sampleNo(short window);
    short picture_get_sample_display_posX(short sample, short window);
    short picture_get_sample_display_posX_center(short window);
    short sav_address_get(short window);  // status_pages.cpp
    // --- SDI data dump page (QD_DataDump.cpp) ------------------------------
    // The sample address (the buffer index of the first row, 0 at the EAV)
    // moved by the knob and the EAV/SAV jumps; the copies of the window's
    // dump line into the dump buffers; the SD and HD page builders.
    void DumpAddresSet(short delta, short window);
    void eav_address_set(short window);
    void sav_address_set(short window);
    short is_dump_sample_double(short window);
    void data_dump_read(short line, short sample, short window);
    void data_dump_read_all_hold(short window);
    void data_dump_samp_read(unsigned short start, unsigned short count, unsigned short total, short window);
    void data_dump_all_read(unsigned short total, short window);
    void dump_data525_regular(short window);
    void dump_data_hd_regular(short window);
    void DispDumpLineNo(unsigned short line, short window);
    void dump_line525_disp(unsigned short x, unsigned short y, unsigned short line, short window);
    void dump_line_disp(unsigned short x, unsigned short y, unsigned short line, short window);
    void dump_sample525_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                             short window);
    void dump_525_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                       short window);
    void dump_sample_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                          short window);
    void dump_sample720_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                             short window);
    void dump_y_ch_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                        short window);
    void dump_c_ch_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                        short window, short oddLength);
    // Dual-link, 2K and 3G inputs (QD_DataDumpDual.cpp).
    void dump_line_dual_header(short window);
    void dump_dual_disp(unsigned short start, unsigned short total, short window);
    const char *DumpCharGet(unsigned short word);
    unsigned short DumpWordLabels(short y, uint16_t yw, uint16_t cw, short window);
    unsigned short DumpColorGet(unsigned short word);
    // A dump file of window w after its date line (the writers are in QD_log.cpp).
    std::string DumpFileBody(short w, bool plainReference);
    void DumpReadForFile(short w);
    void picture_huemap_scale_display();
    void picture_huemap_frame_display(short window);
    void StatusLineParade();
    void StatusLinePicture(short window);
    void StatusLineAudio(short window);
    void Get4yParade(char *slotText, char *linkText, char *out, short window);
    void KamDisp(short window);
    void PrintMpegDecodePid(short window);  // QD_TaskMpegSub.cpp
    // ANC register images (QD_AncRegister.cpp, anc_register.h): the
    // pointers of the window's status page re-pointed, and parameter 1176
    // sent by the request rule (request -1 asks for a read, 0 re-points only).
    void AncInterrupt(short window, short request);
    void RegPoint(int reg, short window);
    void Reg_TimeCodeInfo1(short window);
    void Reg_ErrStatus(short window);
    void Reg_EdhFlag(short window);
    void Reg_NetQ(short window);
    void Reg_AncPacket1(short window);
    void Reg_AncPacket2(short window);
    void Reg_AncCcType(short window);
    void Reg_AncLine(short window);
    void Reg_AncUserLine(short window);
    void Reg_Ram(short window);
    void Reg_DumpArea(short window);
    void Reg_AncList(short window);
    void Reg_CmCatch(short window);
    void Reg_CmData(short window);
    void Reg_NetQ_Status(short window);
    void ReadExtRefData(short window);
    // The interface lines of the watched packet ("%4d" or "%4d,%4d" in
    // ancBuff), red in `colour` when they differ from the standard lines.
    const char *AribLine(unsigned char detected, unsigned char *colour, short window);
    const char *AribUserLine(unsigned char detected, short window);
    const char *AncDec2Bin(unsigned char value);
    void MakeNoSet(unsigned short number, unsigned char *destination, short window);
    void MakeNoSet2(unsigned short number, unsigned char *destination, short window);
    // The rows of a packet's word list (fifteen from y 122 unless given):
    // label row scroll + r + 1 (none when `label` gives null) and, while
    // `shown` and scroll + r is at most `lastValue`, dump word scroll + r + 4
    // in binary or hexadecimal.
    void AncWordList(short window, const std::function<const char *(int row)> &label, int scroll, int lastValue,
                     bool shown, bool binary, int rows = 15, short top = 122);
    // The same with the labels of rows 0..lastRow written by `label` into
    // ancBuff, and a value on every row.
    void AncWordList(short window, void (MainWindow::*label)(unsigned short, unsigned char *, short), int lastRow,
                     int scroll, bool shown, bool binary);
    // A word of a list: ten binary digits, or three hexadecimal digits of
    // bits 8-11, 4-7 and 0-3; `text` holds at least 11 characters.
    void AncWordText(uint16_t word, bool binary, char *text);

    // EDH and audio control packet pages (QD_AncEdh.cpp).
    void CharReturnEdh(unsigned short row, unsigned char *buffer, short window);
    void CharReturnAudio(unsigned short row, unsigned char *buffer, unsigned char sd, short window);
    void DispPrintAudioGroup(short x, short y, unsigned char received, unsigned short group, short window);
    void DispPrintAudioFrame(short x, short y, unsigned char received, unsigned short word, short window);
    void DispPrintAudioSample(short x, short y, unsigned char received, unsigned short rate, short window);
    void DispPrintAudioSync(short x, short y, unsigned char received, unsigned short async, short window);
    void DispPrintAudioActive(short x, short y, unsigned char received, unsigned short mask, short window);
    // The delay of the three dump words from `firstWord`.
    void DispPrintAudioDelay(short x, short y, unsigned char received, unsigned short firstWord, short window);

    // ANC packet summary (QD_AncPacket.cpp): one maker per row, each
    // (valid, window) -> ancDetect, ancMissing, ancDummy or ancSpace.
#define ANC_SUMMARY_MAKER_DECLARE(name, word, bits, dummy) const char *MakeAnc1_##name(unsigned char valid, short window);
    ANC_SUMMARY_ROWS(ANC_SUMMARY_MAKER_DECLARE)
#undef ANC_SUMMARY_MAKER_DECLARE
    const char *AncSummaryRow(unsigned char valid, short window, int row);
    const char *MakeAnc1_Payload_Dual(unsigned char valid, short window, const uint16_t *word);
    const char *MakeAnc1_Payload_3G(unsigned char valid, short window, int stream);

    // ARIB caption page and its value formatters (QD_AncArib.cpp).
    unsigned char AribCaptionDetect(unsigned char valid, short window);
    const char *AribClosedCaptionType(unsigned char detected, short window);
    const char *AribHeaderWord1(unsigned char detected, short window);
    const char *AribHeaderWord2(unsigned char detected, short window);
    const char *AribHeaderWord3(unsigned char detected, short window);
    const char *AribHeaderWord4(unsigned char detected, short window);
    const char *AribErrorCorrection(unsigned char detected, short window);
    const char *AribContinuityIndex(unsigned char detected, short window);
    const char *AribStartPacketFlag(unsigned char detected, short window);
    const char *AribEndPacketFlag(unsigned char detected, short window);
    const char *AribTransmissionMode(unsigned char detected, short window);
    const char *AribFormatId(unsigned char detected, short window);
    const char *AribDataId(unsigned char detected, short window);
    const char *AribLanguageId(unsigned char detected, short window);
    void CharReturnArib(unsigned short row, unsigned char *out, short window);
    void MakeAribHeader(unsigned short number, unsigned char *out, short window);
    void MakeAribData(unsigned short number, unsigned char *out, short window);
    void MakeAribEcc(unsigned short number, unsigned char *out, short window);

    // Net-Q page and its value formatters (QD_AncNetQ.cpp), each returning
    // its blank text unless `detected` is 1.
    unsigned char BroadcastDetect(unsigned char valid, short window);
    const char *BroadcastStationCode(unsigned char detected, short window);  // 16 bytes of UTF-16
    const char *BroadcastDateTime(unsigned char detected, short window);
    const char *BroadcastVideoCurrent(unsigned char detected, short window);
    const char *BroadcastVideoNext(unsigned char detected, short window);
    const char *BroadcastVideoCountDown(unsigned char detected, short window);
    const char *BroadcastAudioCountDown(unsigned char detected, short window);
    const char *BroadcastAudioCurrent(unsigned char detected, short window);
    const char *BroadcastAudioNext(unsigned char detected, short window);
    const char *BroadcastDownMixCurrent(unsigned char detected, short window);  // 16 bytes of UTF-16
    const char *BroadcastDownMixNext(unsigned char detected, short window);
    const char *BroadcastTriggerSignal(unsigned char detected, unsigned char index, short window);
    const char *BroadcastStatusSignal(unsigned char detected, unsigned char index, short window);
    const char *BroadcastCounterQ(unsigned char detected, unsigned char k, short window);
    const char *BroadcastCountDownQ(unsigned char detected, unsigned char k, short window);
    const char *BroadcastCount(unsigned char detected, int userWord, const char *blank);
    const char *BroadcastVideoCurrentSub(unsigned short format, unsigned short flags, short window);
    const char *BroadcastVideoCurrent_ipSelect(unsigned char progressive, short window);
    // The 8-character format text completed by the rate of `flags`, or the blank text.
    const char *BroadcastVideoCurrent_Freq(const char *text, unsigned short flags, short window);
    const char *BroadcastAudioCurrentSub(unsigned short mode, short window);
    const char *BroadcastAudioCurrentSub_NetQ(unsigned short mode, short window);
    const char *BroadcastDownMixCurrentSub(unsigned short coefficient, short window);
    const char *BroadcastDownMixCurrentSub_NetQ(unsigned short coefficient, short window);
    void CharReturnBroadcast(unsigned short row, unsigned char *out, short window);

    // AFD readouts (QD_TaskPrintAfd.cpp, QD_TaskPrintAfd2.cpp): the AFD code
    // held per window, drawn on the picture and decoded on the AFD page.
    void AfdInit(short window);
    void AfdReadData(short window);
    void AfdMakeDisp(unsigned char valid, short window, short mode);
    void AfdPrint(short window, unsigned short code);
    void MakePictureAfd(short window);
    void MakeAfdDisp(short window);
    int16_t _dataBackup[4] = {-1, -1, -1, -1};  // the last AFD word per window, -1 none
    // Eye readouts: the peak holds of the program (cleared to 0 by the
    // peak-clear command) and the values the eye and jitter pages showed
    // last, which a frozen capture display keeps showing.
    struct JitterPeak {
        uint16_t sec;  // ps
        float ui;
    };
    struct EyeHeld {
        double amp = 0;
        uint16_t tr = 0, tf = 0;
        JitterPeak timing{}, alignment{};
        double over = 0, under = 0;
    };
    struct JitterColumns {
        short label, value, over;  // x of the label, of the value, of OVER and *UNDER RANGE*
        const char *overLabel;     // the timing label above the range
    };
    JitterPeak timingPeak{}, alignmentPeak{};
    EyeHeld eyeHeld, jitterHeld;
    void EyeMakeData(short window);
    void EyeMakeData02(short window);
    void EyeMakeData07(short window);
    short jitDispCorrection(short window);
    void HoldJitterPeak(bool alignment, uint16_t sec, float ui);
    unsigned short EyeErrorColour(short window, int rateClass, int item);
    unsigned short EyeNoSignalColour(short window, int rateClass, int item);
    bool EyeFrozen(short window);
    void EyeFilterRow(short window, short f, short slot, const char *format);
    void EyeJitterValue(short window, int rateClass, bool alignment, uint16_t sec, double ui,
                        const JitterColumns &col, bool showOver);
    struct EyeReadout {
        int c;  // signal class 0-2
        const RESULT_EYE *live;
        bool frozen, noSignal, newer, debugMode, debugView;
    };
    bool EyeReadoutOf(short window, EyeReadout &r);
    void EyeJitterRows(short window, const EyeReadout &r, const JitterColumns &col, bool low, bool showOver,
                       EyeHeld &held);
    void EyeDispParamEye(short window);
    void EyeDispParamJitter(short window);
    void EyeDispParamFft(short window);
    void SchDisp(short window);
    void BarDisp(short window, const uint16_t values[10]);
    // The texts the readout primitives charaParam and charaCursor were
    // asked to draw, in logical coordinates, the latest MENU_LOG_KEEP.
    struct TextCall {
        short x, y, size;
        unsigned short code;
        std::string text;
        short window;
        unsigned short originX = 0, originY = 0;  // the scale drawing's origin at the call (scaleTextLog)
    };
    std::deque<TextCall> textLog;
    std::deque<TextCall> scaleTextLog;  // the texts of the scale layers, as textLog
    void RecordText(short x, short y, short size, unsigned short code, const char *text, short window);
    // The lines and boxes lineParam was asked to draw, in logical
    // coordinates, the latest MENU_LOG_KEEP.
    struct LineCall {
        short x1, y1, x2, y2;
        unsigned short code;
        short window;
        unsigned char dim;  // 0: dimmed by the scale intensity
    };
    std::deque<LineCall> lineLog;
    // The circles circleParam was asked to draw, as lineLog.
    struct CircleCall {
        short x, y, r;
        unsigned short code;
        short window;
    };
    std::deque<CircleCall> circleLog;
    // CM catch and CM data pages (QD_TaskPrintCmCatch.cpp, QD_TaskPrintCmData.cpp, QD_TaskScaleCmData.cpp).
    void MakeAncCmCatchDisp(short window);
    void AncCmCatchInit(short window);
    void NetQ_Mark(unsigned char valid, short window);
    void NetQ1(unsigned char valid, short window);
    void NetQ2(unsigned char valid, short window);
    void NetQ3(unsigned char valid, short window);
    void NetQ4(unsigned char valid, short window);
    void NetQ_MarkQ1(unsigned char valid, short window);
    bool NetQ_HoldQ1(short window);
    void CmCatch_Mark(unsigned char valid, short window);
    void CmCatch1(unsigned char valid, short window);
    void CmCatch2(unsigned char valid, short window);
    void CmCatch3(unsigned char valid, short window);
    void CmCatch4(unsigned char valid, short window);
    void CmHeldNumber(short x, short y, unsigned short colour, int16_t value, short window);
    void MakeAncCmDataDisp(short window);
    void AncCmDataInit(short window);
    void AncCmDataBuffInit(short window);
    void NetQ_MarkQ1Disp(unsigned char valid, short window);
    void DispCmDataStatus(short window);
    void DispProgramData(short window);
    void DispCmChanceData(short window);
    void DispCmMaterialData(short window);
    void DispStationPickOutData(short window);
    void DispCmEvent(short window, uint8_t kind);
    void GetAncTimeStamp(unsigned char kind);
    // EUC-JP texts: the scale-layer labels of a table in white, one label on
    // the scale or the parameter layer (recorded converted, as UTF-8, in
    // scaleTextLog or textLog), and the base primitive in layer pixels.
    void DispJpScaleCharaTbl(const struct DISP_SCALE_CHAR_TBL *table, unsigned short count, short window);
    void DispJpScaleChara(short x, short y, unsigned short size, unsigned short colour, const char *text,
                          short window, unsigned char flag);
    void DispJpParamChara(short x, short y, unsigned short size, unsigned short colour, const char *text,
                          short window, unsigned char flag);
    void DrawJpChara(short x, short y, unsigned short size, unsigned short colour, const char *text, short window,
                     unsigned char flag);
    QString JpText(const char *text) const;
    // --- end of picture markers and readouts ---------------------------------

    // --- memory page, presets and option-key files (QD_menu_memory.cpp,
    // QD_TaskMemory.cpp), capture pages and task (QD_menu_capture.cpp,
    // QD_TaskCapture.cpp), system pages and the unit-name hand-over
    // (QD_menu_system.cpp) ------------------------------------------------------
    // The file list while it is the open form, else null.
    FILE_VIEW *OpenFileView();
    void RecallRead(short n);
    void SaveFileVe();
    void LoadFileVe();
    void MemoryFileStart(const char *message);
    void MemoryFileEnd();
    bool MemoryListShown();
    void RecallErrorCaptureClear();
    // The file list's kind of a capture recall by the target and file kinds.
    unsigned short CaptureFileKind();
    void CaptureFrameKeys(char storeFlag);
    short GetFrameFormatStatus(short fmt);
    void CaptureDisarm(short window, short slot, short link);
    void CaptureStore();
    void RecallCapture();
    short TagSlotFlag(short slot);
    void TagSlotDisp(short slot);
    // Ends the unit-name hand-over: the backup records are no longer used.
    void EndUnitNameHandOver();
    bool unitNameSwitching = false;  // the hand-over itself swaps the general form and the keyboard
    // --- end of memory, capture and system pages -------------------------------

public slots:
    void function_1_pressed() override;
    void function_2_pressed() override;
    void function_3_pressed() override;
    void function_4_pressed() override;
    void function_5_pressed() override;
    void function_6_pressed() override;
    void function_7_pressed() override;
    void redraw_play();  // win_composition.cpp
    void listbox_disable_timer();
    void listbox_disable();
    void function_erase();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;  // the frames paint the composed screen
    void timerEvent(QTimerEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    // A plain Space while a setup form is open acts on the form's focused
    // widget: the window holds the keyboard for the knob, not for Space.
    bool SpaceToForm(QKeyEvent *e);
    // Setup forms: creating and deleting the open one, its apply steps, the
    // file kinds and the sends of mirrored fields.
    void MakeForm(unsigned char form, short slot);
    void DeleteTabBase();
    SetupForm *KnobForm();
    bool ApplyForm();
    bool ApplyUnitSetup(short w, short s);
    void ApplyGeneral(short w);
    void ApplyLoudness();
    QString *FileKindName(unsigned short kind, short *numberingOff, short *counter);
    short CsAndLoudness(short slot);
    short FirstInputSlotOf(short type);
    void ResetLoudnessChart(short slot);
    void SendMirrorIds(short index, const struct IdRun *runs, size_t count);

    // Status bars: the labels of a window's mini bar, and the rules both bars share.
    struct MiniLabels {
        QLabel *format, *timecode, *signal;
    };
    MiniLabels GetMiniLabels(short window);
    void ShowStatusLabelMini(short window);
    void EraseStatusLabelMini(short window);
    bool MainBarActive();
    bool MiniBarActive();
    bool BarQualifies(short window);
    bool FreqReadoutOn(short window);
    std::vector<short> MiniBarWindows();
    QString MiniFormatText(short window);
    std::string UnitName(short window);
    // Composition of one window into its layers and the screen.
    void ComposeWindow(short window, int scale, int parameter, char layout);
    void makeBackGroundImg_4Multi(T_BG_IMG_TYPE type, QPixmap *target);
    void makeBackGroundImg_2Multi(T_BG_IMG_TYPE type, QPixmap *target);
    void makeBackGroundImg_single(T_BG_IMG_TYPE type, QPixmap *target);
    void cutAndReduceImage(T_BG_IMG_TYPE type, QPixmap *target, const IMG_PARAM &p);

    // The jobs of the four periodic timers.
    void StatusTimerJob();
    void TimecodeTimerJob();
    void CountdownTimerJob();
    void FiveBarTimerJob();
    // Steps of the 500 ms job.
    void CsLogEndCheck(short cur);
    void ErrorCaptureFollowUp(short cur);
    void Read3gLinkSettings(short cur);
    void AutoLinkFormat(short cur);
    void ForcedSingleLink(short cur);
    void Check3gLevel();
    void PollWindow(short w, short cur);
    void ClearExtRef(short w, short cur);
    void Apply3gExtRef(short w, short cur, short link, short fmt);
    void UsbMemoryCheck(short cur);
    // Page helpers of the 500 ms job.
    TOP *WindowPage(short w, short cur);
    bool WindowShown(short w);
    void MoveToPage(short w, short cur, TOP *page);
    bool StatusPageTwo(short w);

    // --- waveform and vector pages (QD_menu_wfm.cpp), knobs (QD_Encoder.cpp),
    // option pages (QD_menu_option.cpp) and the recall page (QD_menu_recall.cpp)
public:
    short GetWaveGainVar(short window);
    short GetWaveGainMag(short window);
    short GetWaveSweepH(short window);
    short GetWaveSweepMagH(short window);
    short GetVectorGainVar(short window);
    short GetVectorGainMag(short window);
    // The same of an MPEG window (QD_menuMpegWfm.cpp).
    short GetMpegWfmGainVar(short window);
    short GetMpegWfmGainMag(short window);
    short GetMpegWfmSweepH(short window);
    short GetMpegWfmSweepMagH(short window);
    short GetMpegVecGainVar(short window);
    short GetMpegVecGainMag(short window);
    void LayoutClearAudio();
    struct PositionKnobTarget {
        short id, mode, window, pictureSize;
    };
    bool PositionKnobOf(short mode, PositionKnobTarget &t);
    void EyePositionKnob(bool vertical, short step);
    void x_pos_nob_set(short mode, short step);
    void y_pos_nob_set(short mode, short step);
    void func_nob_set(short mode, short step);
    short KnobScale(short step, short factor);
    void KnobGain(float &gain, short step, bool fine);
    void KnobBrowse(short step, TOP *const *list);
    void VectorCursorKnob(short window, short dx, short dy);
    void PictureKnob(short step);
    void StatusKnob(short step);
    void ServiceKnob(short step);
    void CieTempCursorPosMove(short window, int dx, int dy);
    void VecCursorPosMove(short window, int dx, int dy);
    void fstopCalcDataSampleNo(short step, short window);
    void factoryFormatErrorMessage(int formatClass);
    void MenuOptionCopy(short key, TOP entry, short mode);
    void MenuOptionEmpty(short mode);
    void RecallNumberCalc(short direction);
    void RecallNumberSet();
    // What the stand-ins of unbuilt areas the knobs call were asked to do.
    std::vector<std::string> knobStandinLog;

    // --- picture page and task (QD_menu_picture.cpp, QD_TaskPicture.cpp) ---
    bool PictureLeavePages(std::initializer_list<TOP *> pages);
    void PictureGammaSegments(short window);
    void PictureCalPoint(short k, short level);
    void PictureAllWindows(int16_t T_PICTURE::*member, short v, unsigned short id);
    void PictureFileBegin(const char *text);
    void PictureFileEnd(bool keepMessage);
    void PictureCsLogStore(short w, short s);
    // STOPLUX f-stop conversions (QD_Fstop.cpp): a level as the f-stop of
    // gamma type 0-8 (0 the standard curve, 1-3 the fitted user tables,
    // 4-8 the loaded tables), the user table's segments (0 when two points
    // share an f-stop), the zero point, the window's gamma type (-1: a
    // file table choice without a loaded table), the sample numbering.
    float calcCalFValue(short window, short level, short type, float reference, int16_t (*points)[2]);
    short getTyokusenAB(short window, short gamma, int16_t (*points)[2]);
    void setFZero(short window, short level, short type, float *out, int16_t (*points)[2]);
    short fstopGammaType(short window);
    short fstopGetDataSampleNo(short window, short sample);
    void disp_Picture_Bar(short window, float r, float g, float b);
    short fstopTextOffset(short full);
    // The three STOPLUX printers (picture modes 2, 3 and 4-5) and their parts.
    void MakeFstopPicture(short window);
    void MakeFstopCalPicture(short window);
    void MakeFstopDisplayPicture(short window);
    void MakeFstop(short window, bool calTable);
    float fstopValueOf(short window, short level);
    short getFstopLinePos(short window, short line);
    short fstopSampleX(short window, short sample);
    void fstopDispSampleNo(short window);
    void fstopDispSampleLine(short window);
    void fstopDispRefPosLine(short window);
    void fstopDispRefDiffValue(short window);
    void fstopDispCalTable(short window);
    // The CS log file of the readout area, still a stand-in (QD_menu_standin.cpp).
    short SaveCs_Log();
    // --- end of picture page and task ----------------------------------------
    // --- composite pages (QD_menu_cs.cpp) and tasks (QD_TaskCs.cpp), MPEG
    // pages, PID-select and error-setup modes (QD_menu_mpeg.cpp) ------------
public:
    void LayoutFollow();
    std::vector<short> SameSlotWindows(short window);
    void MpegStatusModeSet(short page);
    short MpegGetStatusModeSet(short window);
    bool IsMpegPidSelectMode();
    bool IsMpegErrorSetupMode();
    void EnterMpegPidSelectMode(short slot);
    void ExitMpegPidSelectMode();
    MPEG_PID *MpegPidForm();
    void EnterMpegErrorSetupMode(short unused);
    void ExitMpegErrorSetupMode();
    void SendMpegConfig();
    uint8_t mpegPidSelectMode = 0, mpegErrorSetupMode = 0;
    // What entry saved: window 3's input and mode, and the layout.
    short tagBak = 0, modeBak = 0, displayNoBak = 0;
    int32_t multiSelBak = 0, multiModeBak = 0;
    // --- end of composite and MPEG pages ----------------------------------
    // --- status, audio and eye pages (QD_menu_status.cpp, QD_menu_audio.cpp,
    // QD_menu_eye.cpp) and their tasks (QD_TaskStatus.cpp, QD_TaskAudio.cpp);
    // the log and dump writers, external-reference memory, Net-Q hold and
    // dump position stand in (QD_menu_standin.cpp) --------------------------
    void NameEntryKey(short n);
    uint8_t StoreKeyKind();
    bool EnableNet_Log();
    void delegateToMainStatus(T_MENU2TASK request, short item);
    void StatusAllWindows(int16_t T_STATUS_SDI::*member, unsigned short id, short value);
    bool StatusFileItem(uint8_t item, short value);
    void StatusFileStore(const struct StatusFileFamily &family);
    void StatusErrorClear(short window);
    void FileOperationEnd();
    void FileOperationWait(uint16_t COMM_ST::*done, const char *timeoutLine, std::function<void()> send);
    void FileDeleteSelected();
    short SaveLog();
    short SaveQ_StatusLog();
    short SaveNet_Log();
    short SaveDump(short which);
    short SaveLog_sub(short window);               // QD_log.cpp
    // Writes the text that `make` builds as a log file, as SaveLog does.
    short SaveLogFile(const std::function<std::string()> &make);
    // WriteLogFile; a failure shows "File not written." in a message box.
    bool SaveTextFile(const QString &dir, const QString &name, const std::string &text, const char *opened);
    // --- error log page and file (QD_log.cpp), format names (QD_LogKinds.cpp);
    // the log files' header reads the clock `LogFileClock` (tests set one)
    // The 12-character name of a format word; a code without a name gives
    // twelve blanks on a window of an MPEG unit, else "UnKnown     ".
    // Returns 12; `known` tells whether the code has a name.
    uint8_t SaveFormatCharGet(char *buffer, uint16_t format, short window, bool *known = nullptr);
    uint8_t LogVideoFormatChar(char *buffer, const T_ERROR_DETECT &record, short window);
    static uint8_t LogNoChar(char *buffer, uint16_t n);
    static uint8_t LogSpaceChar(char *buffer, uint8_t count);
    static uint8_t LogKanmaChar(char *buffer, uint8_t before, uint8_t after);
    static uint8_t LogTimeChar(char *buffer, const T_ERROR_DETECT &record);
    static uint8_t LogInputInfoChar(char *buffer, const T_ERROR_DETECT &record);
    static uint8_t LogSingleInputInfoChar(char *buffer, const T_ERROR_DETECT &record);
    uint8_t LogTitleChar(char *buffer, const T_ERROR_COUNT *count);
    // Appends a kind's text and its comma at buffer + position within
    // `limit`; -1 (position unchanged) when the text or comma does not fit.
    static int appendLog(char *buffer, uint16_t &position, const T_ERROR_DETECT &record,
                         uint8_t (*formatter)(char *, const T_ERROR_DETECT &), uint8_t &listed, uint16_t limit,
                         bool everyColumn);
    void LogDispTitle(short window);
    // An error log page line laid out in rows of `cells` character cells:
    // each text at the current column, one that would pass the row's end
    // going on in the next row at `wrapColumn` (split when longer than a row).
    struct LogRows {
        int cells, column = 0, row = 0, wrapColumn = 0;
        struct Span {
            int column, row;
            unsigned short colour;
            std::string text;
        };
        std::vector<Span> spans;
        void put(const char *text, unsigned short colour);
    };
    void LogMake1Line(short n, uint16_t index, LogRows &line, short window);
    void LogMake1LineAud(short n, uint16_t index, LogRows &line, short window);
    void LogMake1LineMpeg(short n, uint16_t index, LogRows &line, short window);
    // One whole file line (CR LF included) of record `index`, numbered `number`.
    std::string MakeLog1Line(uint16_t number, uint16_t index);
    std::string SaveLogMake1Line(uint16_t number, uint16_t index);
    std::string SaveLogMake1LineAud(uint16_t number, uint16_t index);
    std::string SaveLogMake1LineMpeg(uint16_t number, uint16_t index);
    // --- Net-Q log page and file (QD_LogNetQ.cpp) ---
    static uint8_t NetQ_LogTimeChar(char *buffer, const T_Q_COUNT &record);
    static uint8_t NetQ_LogInputInfoChar(char *buffer, const T_Q_COUNT &record);
    void NetQ_LogDispTitle(short window);
    void NetQ_LogMake1Line(short n, uint16_t index, short x, short y, short window);
    std::string SaveNet_Make1Line(uint16_t number, uint16_t index);
    // --- status-Q log page and file (QD_LogStatusQ.cpp) ---
    // "NORMAL", "ERROR" or "NO SIGNAL".
    static const char *StatusQ_LogFlagChar(const T_QVB_ERROR_DETECT &record);
    static uint8_t StatusQ_LogTimeChar(char *buffer, const T_QVB_ERROR_DETECT &record);
    static uint8_t StatusQ_LogInputInfoChar(char *buffer, const T_QVB_ERROR_DETECT &record);
    void StatusQ_LogDispTitle(short window);
    void StatusQ_LogMake1Line(short n, uint16_t index, bool first, short x, short y, short window);
    void StatusQ_SelectLog(uint16_t index, short window);
    std::string SaveQ_StatusMake1Line(uint16_t number, uint16_t index);
    short SaveDump_sub(short first, short window);
    // CIE and vector-marker cursors (QD_CieCursor.cpp): positions per
    // window in pixels of the CIE drawing, the display program's only.
    int m_cieDiaCursor_x[4] = {240, 240, 240, 240}, m_cieDiaCursor_y[4] = {253, 253, 253, 253};
    int m_cieTempCursor_x[4] = {326, 326, 326, 326}, m_cieTempCursor_y[4] = {352, 352, 352, 352};
    void PrintCieCursor(short window, int x, int y, bool diagram);
    void PrintCieDiaCursor(short window);
    void PrintCieTempCursor(short window);
    void PrintVecMkrCursor(short window);
    // Lip-sync page (QD_LipSync.cpp).
    void PrintLipSync(short window);
    // External-reference phase page (QD_ExtRef.cpp): the texts, the two
    // phase circles, and the memory and user-reference actions.
    void SetExtRefDisp_Data(short window);
    void DispExtRefDisp_Param(short window);
    void ExtRefCelWrite(short window);
    void ExtRefCircleV_Set(long linesPerField, short link, short on, short window);
    void ExtRefCircleH_Set(long samplesPerLine, short link, short on, short window);
    void ExtRefMemorySet(short window);
    void ExtRefMemoeyClear(short window);
    void ExtRefUserSet(short window);
    void ExtRefUserDefault(short window);
    void NetQ_HoldClear(short slot);
    // Five station-code characters as five UTF-16 characters, high byte
    // first, and a NUL byte (QD_AncNetQStatus.cpp).
    static void NetQ_Station_Sub(const uint8_t *characters, uint8_t *out);
    short GetAudioModeSet(short window);
    void AudioForceSetLissaSingle(short window);
    void AudioErrorClear(short window);
    void AudioLoudnessStore();
    void AudioReconfigurationCheck(short window);
    void EyeModeSet(short mode, short window);
    short GetEyeItemSearch(short except, short value);
    short GetEyeNoItemSearch(short except);
    short GetEyeWindowSearch(short except);
    void GetEyeToWaveform(short except);
    void ChangeEyeMode(short window);
    void PushEye(short window, short count, short same);
    void EyeDisplaySet(short window, short display);
    // ANC data viewer and ANC dump pages (QD_TaskPrintAncList.cpp).
    void MakeAncList(short window);
    void MakeAncListDump(short window);
    void CharReturnAncListDump(unsigned short index, unsigned char type, unsigned char *out);
    // FORMAT ID, user-data, custom, trigger pages (QD_PCB_PAYLOAD.cpp, QD_TaskPrintUser.cpp, QD_TaskPrintTrigger.cpp)
    void DualPayloadStart(short window);
    // The payload field decoders take (valid, presence, ARIB layout): the
    // presence is 0 none, 1 in the dump area, 0x81 in the 3G receiver words.
    const char *DualTitleDisp(unsigned char valid, unsigned char present, short arib);
    void DualByteDisp(unsigned char valid, unsigned char byteIndex, char *out, unsigned char present, short arib);
    const char *DualVersionIdDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualPayloadIdDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualDigitalInterfaceDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualTransportStructureDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualPictureStructureDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualPictureRateDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualAspectRatioDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualH_SamplingDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualDispAspectRatioDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualSamplingStructureDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualChannelAssignmentDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualDynamicRangeDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualAspectRatio2Disp(unsigned char valid, unsigned char present, short arib);
    const char *DualMappingModeDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualBitDepthDisp(unsigned char valid, unsigned char present, short arib);
    const char *DualAspectRatioDisp_CmCatch(unsigned short byte1, unsigned short byte3);
    void MakeAnc4Disp(short window);
    void MakeAnc5Disp(short window);
    void MakeAncCustomDisp(short window);
    void MakeAncTriggerDisp(short window);
    void AncUserPage(short window, int bit, int16_t T_STATUS_SDI::*scroll, int16_t T_STATUS_SDI::*format);
    // The start of a page of a packet of the first detection word: the
    // window's images re-pointed and read, the interface line drawn; 1 when
    // the window has a signal and the packet (its bit).
    unsigned char AncPacket1PageStart(short window, int bit);
    // The fifteen rows of a user-data or trigger list: labels up to the
    // CHECKSUM row, and the words while valid.
    void AncUserList(short window, unsigned char valid, short scroll, bool binary,
                     const std::function<void(unsigned short, unsigned char *)> &label);
    void CharReturnUser(unsigned short index, unsigned char *out);
    void CharReturnCustom(unsigned short index, unsigned char *out, short window);
    void MakeUserHeader(unsigned short number, unsigned char *out);
    // Header word n (1..4) in binary, and the decoded fields of the trigger
    // header; each empty (the header words blank) unless valid is 1.
    const char *TriggerHeaderWord(unsigned char valid, unsigned char n, short window);
    const char *TriggerErrorCorrection(unsigned char valid, short window);
    const char *TriggerContinuityIndex(unsigned char valid, short window);
    const char *TriggerPacketNumber(unsigned char valid, short window);
    const char *TriggerLastPacketNumber(unsigned char valid, short window);
    const char *TriggerTriggerId(unsigned char valid, short window);
    // Caption pictures: the entry, the CEA-608 overlay and its tables
    // (QD_closed_caption_main.cpp), the CEA-708 overlay (QD_closed_caption_708_main.cpp).
    void MakeCcPicture(short window);
    void MakeCcPictureSmpte608(short window);
    void MakeCcPictureSmpte708(short window);
    static unsigned short CcMapCcColorGet(unsigned char attribute);
    static unsigned short CcMapCcBgColorGet(unsigned char attribute);
    static unsigned short CcReg2Disp(unsigned char code);
    // --- ARIB caption overlay and caption-check message (QD_closed_caption_jp_disp.cpp),
    // caption-check log page (QD_CsLog.cpp) and file (QD_saveData.cpp) ---
    void MakeCcPictureAribJp(short window);
    short DispDrcsJp(short x, short y, unsigned short size, float hscale, unsigned short code, const QColor &fg,
                     const QColor &bg, unsigned char fill, short window);
    short EnableCcJp_Cs();
    // The DRCS glyphs of the caption page: each slot's lit dots (column,
    // row), found again only when the slot's record changes
    // (QD_TaskScaleSub_draw.cpp, for psetDrcsJp).
    struct DrcsGlyph {
        std::vector<uint8_t> record;
        std::vector<std::pair<uint8_t, uint8_t>> dots;
    };
    DrcsGlyph drcsGlyphs[8];
    const std::vector<std::pair<uint8_t, uint8_t>> &DrcsDots(unsigned short glyph);
    // The EUC-JP decodings of the caption's JIS X 0208 codes seen so far.
    std::map<uint16_t, QString> ccJpTextCache;
    // The caption-check message waits for the loudness verdict on this
    // timer, reading `chart.flag` once a second (`ccJpLoudPollMs`), at most
    // 50 times, while the display goes on.
    QTimer *ccJpLoudTimer = nullptr;
    int ccJpLoudReads = 0;
    void DispJpTimecodeLoudRead();
    void DispJpTimecodeMessageShow(uint8_t loudness);
    static uint8_t CsLogTimecodeFlagChar(char *buffer, const T_CS_LOG_DETECT &record);
    static uint8_t CsLogTimeChar(char *buffer, const T_CS_LOG_DETECT &record);
    static uint8_t CsLogInputInfoChar(char *buffer, const T_CS_LOG_DETECT &record);
    static uint8_t CsLogSelectMenuChar(char *buffer, const T_CS_LOG_DETECT &record);
    uint8_t CsLogVideoFormatChar(char *buffer, const T_CS_LOG_DETECT &record, short window);
    static uint8_t CsLogDetectCodeChar(char *buffer, const T_CS_LOG_DETECT &record);
    static uint8_t CsLogTcResultChar(char *buffer, const T_CS_LOG_DETECT &record);
    uint8_t CsLogTitleChar(char *buffer, const T_ERROR_COUNT *count);
    void PrintCsLog(short window);
    void CsLogDispTitle(short window);
    void CsLogMake1Line(short n, uint16_t index, short x, short y, short window);
    // One file line (CR LF included), after the result line of the check
    // it ends when due; the check state lives from one line to the next.
    std::string SaveCsLogMake1Line(uint16_t number, uint16_t index);
    static std::string SaveCsLogMake1LineResult(uint16_t errorBits);
    // --- end of status, audio and eye pages -----------------------------------
    // --- service pages (QD_menu_debug.cpp) -------------------------------------
    short selectMenuOn = 0;  // follows the SELECT MENU switch of the service pages
    void FlashWriteExec();
    int16_t *axb_a();
    int16_t *axb_b();
    int16_t *JitterAxB(int coefficient);
    short ServiceEyeLink(short window);
    void ServiceEyeSet(int16_t T_EYE::*member, unsigned short id, short value);
    void ServiceCalibrationStep(short tag);
    void ServiceStartHold();
    // --- end of service pages --------------------------------------------------
};

// The character cell of the pages' texts at the text font's default size,
// in logical units: the pages place their columns on that grid.
const short TEXT_CELL = 16;
