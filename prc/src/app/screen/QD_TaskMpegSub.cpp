// The MPEG status page frame, the PID selection and the PID trees: the
// working trees of each slot, the choices written into segment `mpeg`, the
// page dispatcher, the decoded-PID line, and the drawing of the decode tree
// on the PID-select canvas and of the dump tree on the status page.

#include "QD_TaskMpegSub.h"

#include <QColor>
#include <QSize>

#include <cstdio>
#include <cstring>
#include <vector>

#include "last_mem.h"
#include "message.h"
#include "mpeg_pid.h"
#include "tpaint.h"
#include "win_main.h"

// One working tree per slot, copied from the segment before use. The cursor and the selection live
// here and not in the segment, so they outlast a refresh.
CPidTree decTree[4];
CPidTree dumpTree[4];
int32_t m_cursorScroll[4], sfn_cursorScroll[4], bitRate_cursorScroll[4];
// Unlike the positions above, a scroll direction is one value shared by the four slots.
int32_t m_dumpScrollDir, sfn_scrollDir, bitRate_scrollDir;

namespace {

enum : unsigned short { P_DECODE_PMT = 618, P_DECODE_VIDEO = 619, P_DECODE_AUDIO = 620 };
// ISDB_MARK is looked for in the layer of a dump tree's first node; it marks the whole tree, not a
// layer of that row.
enum : uint16_t { NO_PID = 0xFFFF, ISDB_MARK = 0xFFFE };
enum : int32_t { NODE_TS_ID = 1, NODE_PCR = 23, NODE_ECM = 24 };

// Also covers a segment that is not attached. control() checks nothing itself, so this test has to
// come before each use of it.
bool valid_slot(short slot) { return slot >= 0 && slot < 4 && pMpegData; }
ST_MPEG_CONTROL &control(short slot) { return pMpegData->control[slot]; }
const T_MPEG_CONFIG &mpeg_config(short slot) { return last_mem->lstConfigInput[slot].pstMpegConfig; }
bool decimal(short slot) { return mpeg_config(slot).pidDisp == 1; }
short sign(short step) { return step > 0 ? 1 : step < 0 ? -1 : 0; }

// A PID as the slot shows PIDs: "%04X" or "%4d".
void pid_text(char *buf, size_t n, uint16_t pid, bool dec) { snprintf(buf, n, dec ? "%4d" : "%04X", pid); }

} // namespace

// --- working trees -------------------------------------------------------------

void CPidTree::empty(int first)
{
    // Both the present and the previous tree are blanked, so no node of an earlier stream can
    // still be found. The argument becomes the lowest row the cursor wraps to.
    for (T_TREE *t : {&oldTree, &tree}) {
        for (T_NODE &n : t->node)
            n = NODE_DISABLE;
        t->line_count = 0;
    }
    selectNode = NODE_DISABLE;
    decodeSeq = T_MPEG_DECODE_SEQ::START;
    firstRow = first;
    moveDir = 0;
    cursorPos = 0;
}

void CPidTree::refresh(const T_TREE &from, T_MPEG_DECODE_SEQ seq)
{
    // The old tree has to be saved before the new one is copied in; the other way round both would
    // hold the same rows. The cursor is left alone, so updateCursorPos must follow to fit it to
    // the new row count.
    oldTree = tree;
    tree = from;
    decodeSeq = seq;
}

void CPidTree::updateCursorPos()
{
    // The count comes from the segment: at most the rows a tree holds.
    const int n = tree.line_count < 0 ? 0 : tree.line_count > 1024 ? 1024 : tree.line_count;
    // With no rows the cursor waits on the first row, and a pending step is kept until a tree with
    // rows arrives.
    if (n == 0) {
        cursorPos = firstRow;
        return;
    }
    const int c = cursorPos + moveDir;
    // The cursor wraps at both ends. With firstRow 1 and 5 rows, a step down from row 4 gives 5
    // and wraps to 1; a step up from 1 gives 0 and wraps to 4. A cursor left at 9 by a longer tree
    // also returns to 1.
    cursorPos = c < firstRow ? n - 1 : c > n - 1 ? firstRow : c;
    // The step is used up here; otherwise the cursor would move again at each redraw.
    moveDir = 0;
}

void CPidTree::searchPmt(int step)
{
    const int n = tree.line_count < 0 ? 0 : tree.line_count > 1024 ? 1024 : tree.line_count;
    // The search starts from the row with the selected node's PID, not from the cursor. If that
    // PID has gone from the tree, it starts from row 0.
    int a = 0;
    for (int i = 0; i < n; i++)
        if (tree.node[i].pid == selectNode.pid) {
            a = i;
            break;
        }
    // At most n rows are tried, so a tree without a PMT ends the loop and leaves the cursor where
    // it was. With 6 rows, firstRow 1, PMTs on rows 2 and 4 and row 4 selected, a forward search
    // tries 5, wraps to 1 and stops on 2.
    for (int k = 0; k < n; k++) {
        a += step;
        if (a > n - 1)
            a = firstRow;
        else if (a < 0)
            a = n - 1;
        if (tree.node[a].name == NODE_PMT) {
            cursorPos = a;
            return;
        }
    }
}

void CPidTree::searchNextPmt() { searchPmt(1); }
void CPidTree::searchPrevPmt() { searchPmt(-1); }

void MpegInitPidSelect()
{
    for (short s = 0; s < 4; s++) {
        bitRate_cursorScroll[s] = m_cursorScroll[s] = sfn_cursorScroll[s] = 0;
        // The decode cursor starts on row 1, so wrapping downwards skips the top row, while the
        // dump cursor may stand on row 0.
        decTree[s].empty(1);
        dumpTree[s].empty(0);
    }
    m_dumpScrollDir = sfn_scrollDir = bitRate_scrollDir = 0;
}

// --- cursor and scroll requests ----------------------------------------------------

void MainWindow::MpegPidSelectCursorMove(short slot, short step)
{
    // Only the direction is kept: a step of 5 moves one row, and a second request before the next
    // updateCursorPos replaces the first instead of adding to it.
    if (slot >= 0 && slot < 4 && step != 0)
        decTree[slot].moveDir = sign(step);
}

void MainWindow::MpegDumpCursorMove(short step)
{
    const short s = GetSlot(GetWindow(-1));
    if (s >= 0 && s < 4 && step != 0)
        dumpTree[s].moveDir = sign(step);
}

// A step of 0 clears a pending direction here, while the cursor moves above ignore it.
void MpegDumpScroll(short step) { m_dumpScrollDir = sign(step); }
void MpegSfnScroll(short step) { sfn_scrollDir = sign(step); }
void MpegBitRateScroll(short step) { bitRate_scrollDir = sign(step); }

void MainWindow::MpegPidSelectCursorPositionReset(short slot)
{
    if (slot >= 0 && slot < 4)
        decTree[slot].cursorPos = decTree[slot].firstRow;
}
void MainWindow::MpegDumpCursorPositionReset(short slot)
{
    if (slot >= 0 && slot < 4)
        dumpTree[slot].cursorPos = dumpTree[slot].firstRow;
}
void MainWindow::MpegDumpScrollPositionReset(short slot)
{
    if (slot >= 0 && slot < 4)
        m_cursorScroll[slot] = 0;
}
void MainWindow::MpegSfnScrollPositionReset(short slot)
{
    if (slot >= 0 && slot < 4)
        sfn_cursorScroll[slot] = 0;
}
void MainWindow::MpegBitRateScrollPositionReset(short slot)
{
    if (slot >= 0 && slot < 4)
        bitRate_cursorScroll[slot] = 0;
}

// --- decode and dump choices --------------------------------------------------------

bool isDecodableVideo(uint16_t streamType) { return streamType == 2; }
// Of the audio types named in STREAM_TEXTS, type 4 (MPEG2 AUDIO) is not accepted here, so such a
// row is listed but not sent for decoding.
bool isDecodableAudio(uint16_t streamType)
{
    return streamType == 3 || streamType == 15 || streamType == 0x81 || streamType == 0x82;
}

namespace {

// The node, written into the segment, and then the parameter that has
// c_core take it.
void decode(short slot, T_NODE ST_MPEG_CONTROL::*target, unsigned short id, const T_NODE &n)
{
    // The parameter carries only the slot and a 0; the node itself travels through the segment, so
    // it must be written first.
    control(slot).*target = n;
    send_parameter(id, slot, 0);
}

// The cursor row of the slot's decode tree when it is of `kind`, else null
// (the row becomes the selection).
const T_NODE *decode_row(short slot, int32_t kind)
{
    if (!valid_slot(slot))
        return nullptr;
    CPidTree &t = decTree[slot];
    const T_NODE n = t.cursorNode();
    if (n.name != kind)
        return nullptr;
    // The selection moves before the caller looks at the stream type. An ES row of type 6
    // therefore becomes the selection although nothing is sent for it, and the next PMT search
    // starts from its PID.
    t.selectNode = n;
    // The pointer leads into the slot's tree, so what it shows changes with the next selection;
    // callers use it at once.
    return &t.selectNode;
}

} // namespace

void MpegPidSelectDecodePmt(short slot)
{
    if (const T_NODE *n = decode_row(slot, NODE_PMT))
        decode(slot, &ST_MPEG_CONTROL::nodeDecPMT, P_DECODE_PMT, *n);
}

void MpegPidSelectDecodeVideo(short slot)
{
    if (const T_NODE *n = decode_row(slot, NODE_ES); n && isDecodableVideo(n->stream_type))
        decode(slot, &ST_MPEG_CONTROL::nodeDecVideo, P_DECODE_VIDEO, *n);
}

void MpegPidSelectDecodeAudio(short slot)
{
    if (const T_NODE *n = decode_row(slot, NODE_ES); n && isDecodableAudio(n->stream_type))
        decode(slot, &ST_MPEG_CONTROL::nodeDecAudio, P_DECODE_AUDIO, *n);
}

void MpegPidSelectCursorDetermine(short slot)
{
    if (!valid_slot(slot))
        return;
    const int32_t kind = decTree[slot].cursorNode().name;
    if (kind == NODE_PMT) {
        // MpegPidSelectDecodePmt reads the cursor row again and makes it the selection. A row that
        // is neither PMT nor ES fails both branches and changes nothing.
        MpegPidSelectDecodePmt(slot);
    } else if (const T_NODE *n = decode_row(slot, NODE_ES)) {
        // The video type 2 and the audio types do not overlap, so at most one of the two
        // parameters is sent.
        if (isDecodableVideo(n->stream_type))
            decode(slot, &ST_MPEG_CONTROL::nodeDecVideo, P_DECODE_VIDEO, *n);
        if (isDecodableAudio(n->stream_type))
            decode(slot, &ST_MPEG_CONTROL::nodeDecAudio, P_DECODE_AUDIO, *n);
    }
}

void MainWindow::MpegPidSelectNext(short slot) { MpegPidSelectSearch(slot, 1); }
void MainWindow::MpegPidSelectPrev(short slot) { MpegPidSelectSearch(slot, -1); }

void MainWindow::MpegPidSelectSearch(short slot, int direction)
{
    if (!isMpegSemiAutoSearch() || !valid_slot(slot))
        return;
    CPidTree &t = decTree[slot];
    const T_MPEG_DECODE_SEQ seq = control(slot).decodeStatus;
    // The search must run on the segment's present tree, since the working copy may date from the
    // last draw.
    t.refresh(control(slot).decPidTree, seq);
    // This also applies a pending cursor step and brings the cursor within the new row count. If
    // the tree has no PMT, the row it ends on is the one determined below.
    t.updateCursorPos();
    direction > 0 ? t.searchNextPmt() : t.searchPrevPmt();
    // The direction is in the segment before the decode parameter goes out, so it is already there
    // when that parameter is taken.
    control(slot).searchDir = direction;
    // The PMT found becomes the selection as well, so the next key press continues from it rather
    // than finding it again.
    MpegPidSelectCursorDetermine(slot);
}

// Returns 0 when the cursor row is a PMT and has been taken, and -1 when nothing was changed. No
// parameter is sent; the choice is only written into the segment.
int MpegPmtDetailsDetermine(short slot)
{
    if (!valid_slot(slot))
        return -1;
    CPidTree &t = dumpTree[slot];
    const T_NODE n = t.cursorNode();
    if (n.name != NODE_PMT)
        return -1;
    t.selectNode = control(slot).nodeDumpPMT = n;
    return 0;
}

void MpegDumpDumpDetermine(short slot)
{
    if (!valid_slot(slot))
        return;
    CPidTree &t = dumpTree[slot];
    ST_MPEG_CONTROL &c = control(slot);
    const T_NODE n = t.cursorNode();
    // The row's kind is stored with the choice because a PMT and other packets use separate nodes
    // and separate dump buffers.
    c.dumpPacketType = (int16_t)n.name;
    t.selectNode = n;
    if (n.name == NODE_PMT) {
        // Clearing is_valid marks the dump of the earlier choice as no longer valid, so it does
        // not pass for the new one.
        c.dumpDumpPMT.is_valid = 0;
        c.nodeDumpPMT = n;
    } else {
        c.nodeDumpPacket = n;
        c.dumpPacket.is_valid = 0;
    }
    // A new dump is shown from its top; the old scroll position belonged to other data.
    m_cursorScroll[slot] = 0;
}

// --- segment queries ---------------------------------------------------------------

int getAsiFormat(short slot) { return valid_slot(slot) ? pMpegData->dat[slot].asi_format : 0; }
int getDeviceVersion(short slot) { return valid_slot(slot) ? pMpegData->dat[slot].device_version : 0; }
bool getTs_is_Isdb(short slot) { return valid_slot(slot) && control(slot).dumpPidTree.node[0].layer == ISDB_MARK; }

short MainWindow::MpegGetChromaFormat(short window)
{
    const short s = GetSlot(window);
    // -1 stands for a window without a usable slot or segment, which keeps it apart from a format
    // of 0.
    return valid_slot(s) ? (short)control(s).chromaFormat : (short)-1;
}

short MainWindow::MpegIsDvbAsiExists(short window)
{
    const short s = GetSlot(window);
    return valid_slot(s) && control(s).dvbAsiStatus != 0;
}

int MainWindow::MpegGetDecodePidStr(short window, char *buf)
{
    const short s = GetSlot(window);
    // The dashes stay when no PID is decoded. Eight bytes are enough for the longest text, five
    // decimal digits and the terminator.
    char v[8] = "----", a[8] = "----";
    if (valid_slot(s)) {
        if (control(s).nodeDecVideo.pid != NO_PID)
            pid_text(v, sizeof v, control(s).nodeDecVideo.pid, decimal(s));
        if (control(s).nodeDecAudio.pid != NO_PID)
            pid_text(a, sizeof a, control(s).nodeDecAudio.pid, decimal(s));
    }
    // The caller's buffer needs 16 bytes: two five-digit PIDs give "V:" and " A:" with 10 digits,
    // 15 characters plus the terminator. Without PIDs the result is "V:---- A:----".
    return sprintf(buf, "V:%s A:%s", v, a);
}

void MainWindow::PrintMpegDecodePid(short window)
{
    if (last_mem->lstPanel.displayMultiSel != 1 && last_mem->lstSystem.sourceMode != 0)
        return;
    char buf[32];
    MpegGetDecodePidStr(window, buf);
    charaCursor(800, 24, 1, 15, buf, window, 1);
}

// --- page frame ----------------------------------------------------------------------

void MainWindow::PrintStatusMpeg(short window)
{
    const short w = GetWindow(window);
    const short s = GetSlot(window);
    if (w < 0 || w > 3 || !valid_slot(s))
        return;
    // Without a valid PAT the positions refer to a stream that is gone, so scrolls and dump cursor
    // go back to the start before a page is drawn.
    if (control(s).dumpPAT.is_valid == 0) {
        MpegDumpScrollPositionReset(s);
        MpegSfnScrollPositionReset(s);
        MpegBitRateScrollPositionReset(s);
        dumpTree[s].empty(0);
    }
    typedef void (MainWindow::*Printer)(short);
    struct Page {
        short mode;
        Printer printer;
    };
    static const Page PAGES[] = {
        {1, &MainWindow::PrintStatusMpegTree},       {2, &MainWindow::PrintStatusMpegTree},
        {3, &MainWindow::PrintStatusMpegDumpDisplay}, {4, &MainWindow::PrintStatusMpegBitRate},
        {5, &MainWindow::PrintStatusMpegIsdbError},  {6, &MainWindow::PrintStatusMpegSfn},
        {7, &MainWindow::PrintStatusMpegTmcc},       {9, &MainWindow::PrintStatusMpegAllBitRate},
        {10, &MainWindow::PrintStatusMpegEventLog},
    };
    const T_MPEG_STATUS &st = window_data(w).pstMpegStatus;
    // The error page is the fallback for a mode that is not in the table, such as 0 or 8.
    Printer printer = &MainWindow::PrintStatusMpegError;
    for (const Page &p : PAGES)
        if (p.mode == st.statusMode)
            printer = p.printer;
    // Mode 4 has two forms; the stored display mode 1 replaces the page found in the table with
    // the one that mode 9 uses.
    if (st.statusMode == 4 && st.bitRateDispMode == 1)
        printer = &MainWindow::PrintStatusMpegAllBitRate;
    (this->*printer)(w);
    // The PID line is drawn after the page so that it comes on top of it.
    PrintMpegDecodePid(w);
}

// --- texts ---------------------------------------------------------------------------

namespace {

struct KindText {
    const char *decode, *dump, *bitRate;  // bitRate null: the stream type's text
};
// The position in the table is the node kind, so a new row may only go at the end. Index 23 is PCR
// and 24 is ECM, matching NODE_PCR and NODE_ECM.
const KindText KIND_TEXTS[] = {
    {"TS_ID", "TS_ID", "TS"},           {"PAT_PID", "PAT PID", "PAT"},     {"PMT_PID", "PMT PID", "PMT"},
    {"CAT_PID", "CAT PID", "CAT"},      {"NIT_PID", "NIT PID", "NIT"},     {"PID", "PID", nullptr},
    {"", "Unknown", "Unknown"},         {"", "Unknown", "Unknown"},        {"NULL_PID", "NULL PID", "NULL"},
    {"SDT_PID", "SDT PID", "SDT"},      {"RST_PID", "RST PID", "RST"},     {"TOT_PID", "TOT PID", "TOT"},
    {"SDTT_PID", "SDTT PID", "SDTT"},   {"SDTT_PID", "SDTT PID", "SDTT"},  {"BIT_PID", "BIT PID", "BIT"},
    {"L-EIT_PID", "L-EIT PID", "L-EIT"}, {"M-EIT_PID", "M-EIT PID", "M-EIT"}, {"H-EIT_PID", "H-EIT PID", "H-EIT"},
    {"IIP_PID", "IIP PID", "IIP"},      {"", "CDT PID", "CDT"},            {"LIT_PID", "LIT PID", "LIT"},
    {"ERT_PID", "ERT PID", "ERT"},      {"DVB_ASI", "DVB-ASI TS-ID", "DVB_ASI"}, {"PCR_PID", "PCR", "PCR"},
    {"ECM_PID", "ECM", "ECM"},          {"EMM_PID", "EMM PID", "EMM"},
};
const KindText UNKNOWN_KIND = {"", "Unknown", "Unknown"};
const KindText &kind_text(uint16_t kind)
{
    // Callers cast the node's signed kind to 16 bits, so -1 arrives as 65535 and gets the unknown
    // texts instead of indexing before the table.
    return kind < sizeof KIND_TEXTS / sizeof KIND_TEXTS[0] ? KIND_TEXTS[kind] : UNKNOWN_KIND;
}

struct StreamText {
    uint16_t type;
    const char *text;
};
// Rows are found by type, not by position, so gaps are allowed: 0x1B is listed, while 0x1A gives
// "Unknown". The tree printers copy these texts into 32-byte buffers without a length check, so a
// text must stay below 32 characters.
const StreamText STREAM_TEXTS[] = {
    {0, "RESERVED"},          {1, "MPEG1 VIDEO"},      {2, "MPEG2 VIDEO"},      {3, "MPEG1 AUDIO"},
    {4, "MPEG2 AUDIO"},       {5, "Private Section"},  {6, "PES packet"},       {7, "MHEG"},
    {8, "Annex A-DSM CC"},    {9, "ITU-T Rec.H222.1"}, {10, "DSM-CC type A"},   {11, "DSM-CC type B"},
    {12, "DSM-CC type C"},    {13, "DSM-CC type D"},   {14, "Auxiliary"},       {15, "AAC AUDIO"},
    {0x1B, "H.264 VIDEO"},    {0x81, "AC3 AUDIO"},     {0x82, "LPCM(SMPTE302M)"}, {0x83, "PES packet"},
    {0x84, ""},
};

const char *const LAYER_TEXTS[] = {"Layer( N )", "Layer( A )", "Layer( B )", "Layer( C )"};

} // namespace

void getStringPacketType(uint16_t kind, char *buf) { sprintf(buf, "%s", kind_text(kind).decode); }
void getStringDumpPacketType(uint16_t kind, char *buf) { sprintf(buf, "%s", kind_text(kind).dump); }
void getStringPacketTypeForBR(uint16_t kind, uint16_t streamType, char *buf)
{
    // Only kind 5 has a null text. Its name comes from the stream type instead, so kind 5 with
    // type 15 reads "AAC AUDIO".
    if (const char *t = kind_text(kind).bitRate)
        sprintf(buf, "%s", t);
    else
        getStringStreamType(streamType, buf);
}
void getStringStreamType(uint16_t streamType, char *buf)
{
    const char *text = "Unknown";
    for (const StreamText &s : STREAM_TEXTS)
        if (s.type == streamType)
            text = s.text;
    sprintf(buf, "%s", text);
}
// Values above 3, ISDB_MARK among them, give an empty text.
void getStringLayerType(uint16_t layer, char *buf) { sprintf(buf, "%s", layer < 4 ? LAYER_TEXTS[layer] : ""); }

// --- tree drawing ----------------------------------------------------------------------

namespace {

// The page shown of a tree of `rows` rows per page: the first row moves only
// when the cursor leaves the page (to the top at rows 0 and 1).
struct TreePage {
    int start = 0;
    void follow(int cursor, int rows)
    {
        // With 18 rows and start 0, cursor 20 moves the start to 3, showing rows 3 to 20. Going
        // back to 10 leaves it at 3, and cursor 2 moves it to 2. Cursor 1 gives 0, so that row 0
        // is seen even in the decode tree, whose cursor wraps to row 1.
        if (cursor <= start)
            start = cursor < 2 ? 0 : cursor;
        else if (cursor > start + rows - 1)
            start = cursor - rows + 1;
    }
};

// The parent of each row, found in one pass: the nearest row above with a
// smaller level, -1 for none.
std::vector<int> parents(const T_TREE &t, int n)
{
    std::vector<int> parent(n), open;
    for (int i = 0; i < n; i++) {
        // The stack holds the chain of rows that can still be a parent, with rising levels. Rows
        // at the same or a deeper level are closed by row i. Levels 0, 1, 2, 2, 1 give parents -1,
        // 0, 1, 1, 0. Each row is pushed once and popped at most once, so the pass stays linear.
        while (!open.empty() && t.node[open.back()].level >= t.node[i].level)
            open.pop_back();
        parent[i] = open.empty() ? -1 : open.back();
        open.push_back(i);
    }
    return parent;
}

// The page row of the parent of row i (page start `start`): -1 above the
// page, 0 when the row has none.
int parent_row(const std::vector<int> &parent, int i, int start)
{
    const int p = parent[i];
    // Callers start the vertical line at result + 1 rows, so -1 makes it begin at the top edge of
    // the page. With start 5, parent 3 gives -1 and parent 7 gives 2.
    return p < 0 ? 0 : p < start ? -1 : p - start;
}

// The result sizes the parent list and bounds the node index, so the count from the segment is
// limited first: -3 gives 0 and 2000 gives 1024.
int row_count(const T_TREE &t) { return t.line_count < 0 ? 0 : t.line_count > 1024 ? 1024 : t.line_count; }

// The decode tree's texts and lines in the canvas's cell metrics.
const int CANVAS_ROWS = 18;
// Each page start is kept between draws and shared by the four slots. Drawing a slot whose cursor
// lies elsewhere moves it, and follow() must run before the start is used.
TreePage decodePage, dumpPage;

void print_pid_select_title(TPaint &p, int x, int y) { p.text(x, y, 1, 0, Qt::white, "PID SELECT"); }

void print_pid_select_disable(TPaint &p, int x, int y)
{
    p.text(x, y + p.getFontSizeHint(1, 0).height() + 6, 1, 0, Qt::white, "PAT MISSING.");
}

void print_pid_select_tree_status(TPaint &p, int x, int y, T_MPEG_DECODE_SEQ seq)
{
    // The other sequence states have no message and draw an empty text.
    const char *text = seq == T_MPEG_DECODE_SEQ::ABORT_PMT_MISSING    ? "PMT MISSING."
                       : seq == T_MPEG_DECODE_SEQ::ABORT_ES_MISSING   ? "VIDEO, AUDIO MISSING."
                       : seq == T_MPEG_DECODE_SEQ::EXIT_VIDEO_MISSING ? "VIDEO MISSING."
                       : seq == T_MPEG_DECODE_SEQ::EXIT_AUDIO_MISSING ? "AUDIO MISSING."
                                                                      : "";
    p.text(x, y, 1, 0, Qt::white, text);
}

void print_pid_select_tree(TPaint &p, int x, int y, const T_TREE &tree, int cursor, short slot)
{
    const QSize cell = p.getFontSizeHint(1, 0);
    const int cw = cell.width(), ch = cell.height(), rowH = ch + 12, last = CANVAS_ROWS - 1;
    const int n = row_count(tree);
    decodePage.follow(cursor, CANVAS_ROWS);
    const int start = decodePage.start, curRow = cursor - start;
    // Covers the empty tree, where start and n are both 0.
    if (start >= n)
        return;
    const bool dec = decimal(slot);
    const std::vector<int> parent = parents(tree, n);
    // The loop runs to the end of the tree, not of the page: a row below the page may have its
    // parent on it, and its connecting line must still be drawn down to the page's foot.
    for (int i = start; i < n; i++) {
        const T_NODE &node = tree.node[i];
        const int r = i - start, X = x + node.level * 4 * cw;
        char kind[32], stream[32], line[96];
        getStringPacketType((uint16_t)node.name, kind);
        getStringStreamType(node.stream_type, stream);
        QColor colour = Qt::white;
        if (node.name == NODE_ES) {
            // The stream type alone is not enough; the node's attribute must be 1 too, or the row
            // stays white.
            if (isDecodableVideo(node.stream_type) && node.attribute == 1)
                colour = Qt::green;
            else if (isDecodableAudio(node.stream_type) && node.attribute == 1)
                colour = Qt::cyan;
            snprintf(line, sizeof line, dec ? "%s (%4d) %s" : "%s (%04X) %s", kind, node.pid, stream);
        } else if (node.name == NODE_TS_ID) {
            // In this kind of row the pid field holds the TS ID, while the PID shown is a fixed 0.
            // A value of 0x7FE0 reads "PAT_PID (0000) TS_ID(7FE0)".
            snprintf(line, sizeof line, dec ? "%s (   0) TS_ID(%4d)" : "%s (0000) TS_ID(%04X)", kind, node.pid);
        } else {
            snprintf(line, sizeof line, dec ? "%s (%4d)" : "%s (%04X)", kind, node.pid);
        }
        // The cursor mark is drawn before the row's text, which would otherwise be covered.
        if (r == curRow && r <= last && cursor >= 0 && cursor < 1024) {
            char ck[32];
            getStringPacketType((uint16_t)tree.node[cursor].name, ck);
            const int bx = x + tree.node[cursor].level * 4 * cw - cw / 2;
            // The width spans the kind text and the 7 characters of a PID such as " (0100)", with
            // half a cell on each side; the stream text after it is not included.
            p.line(bx, y + rowH * r + 4, bx + ((int)strlen(ck) + 7) * cw + 2 * (cw / 2), y + rowH * (r + 1), 0, 2,
                   QColor(0, 50, 255));
        }
        if (r <= last)
            p.text(X, y + ch + 6 + r * rowH, 1, 0, colour, line);
        if (node.level == 0)
            continue;
        // The vertical line stands two and a half cells left of the row's text. As a level is four
        // cells wide, that is under the text of a parent one level up.
        const int pr = parent_row(parent, i, start), vx = X - 2 * cw - cw / 2;
        if (r <= last) {
            const int c = y + ch / 2 + 7 + r * rowH;
            p.line(X - cw / 2, c, vx, c, 0, 0, Qt::white);
            // It starts at the lower edge of the parent's row. Siblings draw over the same upper
            // part, so together they form one line with a branch for each.
            p.line(vx, y + rowH * (pr + 1), vx, c, 0, 0, Qt::white);
        } else if (pr <= last) {
            // A child below the page leaves only its vertical line, cut at the page's foot. If the
            // parent is below the page too, nothing is drawn.
            p.line(vx, y + rowH * (pr + 1), vx, y + 7 + rowH * CANVAS_ROWS, 0, 0, Qt::white);
        }
    }
}

void print_pid_select(TPaint &p, int x, int y, const T_TREE &tree, T_MPEG_DECODE_SEQ seq, int cursor, short slot)
{
    p.clear();
    print_pid_select_title(p, x, y + 18);
    // In these two states only the title and the missing-PAT message appear; the tree and the
    // sequence text are left out.
    if (tree.status == STATUS::NOT_READY || tree.status == STATUS::PAT_MISSING) {
        print_pid_select_disable(p, x, y + 36);
    } else {
        print_pid_select_tree(p, x, y + 36, tree, cursor, slot);
        print_pid_select_tree_status(p, 350, 100, seq);
    }
    p.exec();
}

} // namespace

void MainWindow::MpegDispPidSelectTree(short slot, TPaint *painter)
{
    if (!valid_slot(slot) || !painter)
        return;
    CPidTree &t = decTree[slot];
    const T_MPEG_DECODE_SEQ seq = control(slot).decodeStatus;
    t.refresh(control(slot).decPidTree, seq);
    // A step asked for by MpegPidSelectCursorMove takes effect here, at the next draw, after the
    // refresh has supplied the row count it wraps at.
    t.updateCursorPos();
    print_pid_select(*painter, 35, 40, t.tree, t.decodeSeq, t.cursorPos, slot);
}

void MainWindow::PrintStatusMpegTree(short window)
{
    const short s = GetSlot(window);
    if (!valid_slot(s))
        return;
    charaParam(16, 10, 1, 23, "PID TREE DISPLAY", window, 1);
    CPidTree &t = dumpTree[s];
    const ST_MPEG_CONTROL &c = control(s);
    // The dump tree keeps its own sequence value: it is passed back in unchanged, and only the
    // rows come from the segment.
    t.refresh(c.dumpPidTree, t.decodeSeq);
    t.updateCursorPos();
    // This has to come after the refresh, which would bring the segment's rows back. The emptied
    // tree then draws no rows, only the title above.
    if (c.dumpPAT.is_valid == 0)
        t.empty(0);
    PrintStatusMpegPidDumpTree(window, 48, 42, &t.tree, t.cursorPos, (short)c.nodeDecPMT.pid,
                               (short)c.nodeDecVideo.pid, (short)c.nodeDecAudio.pid, s);
}

void MainWindow::PrintStatusMpegPidDumpTree(short window, int x, int y, T_TREE *tree, int cursor, short pmtPid,
                                            short videoPid, short audioPid, short slot)
{
    if (!valid_slot(slot) || !tree)
        return;
    const T_PANEL &panel = last_mem->lstPanel;
    const bool dual = panel.displayMultiSel == 0 && panel.displayMultiMode == 0;
    if (dual)
        x /= 2, y /= 2;
    // The smaller layout uses closer rows and shows more of them: 31 rows of 18 give 558, against
    // 15 rows of 34, which give 510.
    const int g = dual ? 3 : 6, h = dual ? 15 : 22, pitch = dual ? 18 : 34, R = dual ? 31 : 15;
    const short layer = window_data(GetWindow(window)).pstMpegStatus.treeColorLayer;
    // Layer 4 switches the highlight off even for an ISDB tree; the layer names beside the rows
    // remain.
    const bool isdb = tree->node[0].layer == ISDB_MARK, highlight = isdb && layer != 4;
    if (highlight) {
        char name[32];
        getStringLayerType((uint16_t)layer, name);
        charaParam(560, (short)(y - 10), 1, 17, "Hilight", window, 1);
        charaParam(688, (short)(y - 10), 1, 17, name, window, 1);
    }
    const int n = row_count(*tree);
    dumpPage.follow(cursor, R);
    const int start = dumpPage.start, curRow = cursor - start;
    if (start >= n)
        return;
    const bool dec = decimal(slot);
    const std::vector<int> parent = parents(*tree, n);
    for (int i = start; i < n; i++) {
        const T_NODE &node = tree->node[i];
        const int r = i - start, X = x + 64 * node.level;
        char kind[32], stream[32], line[96];
        getStringDumpPacketType((uint16_t)node.name, kind);
        getStringStreamType(node.stream_type, stream);
        unsigned short colour = 18;
        if (node.name == NODE_PMT) {
            // The PID came in as a signed short. Without the cast back, one of 0x8000 or more
            // would compare as negative and never match.
            colour = node.pid == (uint16_t)pmtPid ? 17 : 18;
            snprintf(line, sizeof line, dec ? "%s (%4d) Prog(%4d)" : "%s (%04X) Prog(%04X)", kind, node.pid,
                     node.progNum);
        } else if (node.name == NODE_ES || node.name == NODE_PCR || node.name == NODE_ECM) {
            // PCR and ECM rows are compared as well, so a PCR carried on the decoded video PID
            // gets the same colour as the video row.
            colour = node.pid == (uint16_t)videoPid || node.pid == (uint16_t)audioPid ? 17 : 15;
            snprintf(line, sizeof line, dec ? "%s (%4d) %s" : "%s (%04X) %s", kind, node.pid, stream);
        } else {
            snprintf(line, sizeof line, dec ? "%s (%4d)" : "%s (%04X)", kind, node.pid);
        }
        // This comes last so that it overrides the decode colours: with layer 1 chosen, even the
        // decoded video row turns to 30 if it is on layer 2.
        if (highlight && node.layer != (uint16_t)layer)
            colour = 30;
        if (r == curRow && r < R && cursor >= 0 && cursor < 1024) {
            char ck[32];
            getStringDumpPacketType((uint16_t)tree->node[cursor].name, ck);
            const int bx = x + 64 * tree->node[cursor].level - 8;
            // At 16 per character, the added 128 covers the 7 characters of the PID part and a
            // margin of 8 on each side.
            lineParam((short)bx, (short)(y + pitch * r + 2), (short)(bx + 16 * (int)strlen(ck) + 128),
                      (short)(y + pitch * (r + 1)), 0, 0, 22, window, 1);
        }
        const int ty = y + g + h + r * pitch;
        if (r < R) {
            charaParam((short)X, (short)ty, 1, colour, line, window, 1);
            // Row 0 is skipped because its layer field holds the ISDB mark instead of a layer.
            if (isdb && i != 0) {
                char name[32];
                getStringLayerType(node.layer, name);
                charaParam(688, (short)ty, 1, colour, name, window, 1);
            }
        }
        if (node.level == 0)
            continue;
        const int pr = parent_row(parent, i, start), vx = X - 40;
        if (r < R) {
            const int c = y + g + h / 2 + 1 + r * pitch;
            lineParam((short)(X - 8), (short)c, (short)vx, (short)c, 0, 0, 15, window, 1);
            lineParam((short)vx, (short)(y + pitch * (pr + 1)), (short)vx, (short)c, 0, 0, 15, window, 1);
        } else if (pr < R) {
            // As in the decode tree, a child below the page still continues its parent's vertical
            // line to the page's foot.
            lineParam((short)vx, (short)(y + pitch * (pr + 1)), (short)vx, (short)(y + g + 1 + pitch * R), 0, 0, 15,
                      window, 1);
        }
    }
}
