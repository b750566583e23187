// The MPEG status pages and the PID selection over a fixture segment `mpeg`:
// the DVB-ASI, ISDB-T and bit-rate pages and the dump tree read back from
// the texts and lines the readout primitives were asked to draw, the
// choices from what they write into the segment and send, and the
// PID-select canvas and its painter from their pictures.

#include <QFrame>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QD_TaskMpegSub.h"
#include "menu_layer.h"
#include "mpeg_shots.h"
#include "page_fixture.h"
#include "test_wait.h"
#include "tpaint.h"

namespace {

enum { ID_MPEG = 6, MODE_STATUS = 4 };
const short SHOWN = 0, HIDDEN = 1;
const uint16_t NO_PID = 0xFFFF;

class MpegPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        start_core([this](const GUI_MSG_ST &r, int n) {
            // What the segment held when a decode choice arrived.
            if (r.getf == 0 && r.action >= 618 && r.action <= 620) {
                const ST_MPEG_CONTROL &c = seg->control[r.slot_disp & 3];
                const T_NODE &n = r.action == 618 ? c.nodeDecPMT : r.action == 619 ? c.nodeDecVideo : c.nodeDecAudio;
                std::lock_guard<std::mutex> hold(sendLock);
                pidsSent.push_back(n.pid);
            }
            return answer_from(image)(r, n);
        });
        seg.reset(new MPEG_DATA_ST());
        pMpegData = seg.get();
        for (ST_MPEG_CONTROL &c : seg->control) {
            for (T_TREE *t : {&c.decPidTree, &c.dumpPidTree})
                for (T_NODE &n : t->node)
                    n = NODE_DISABLE;
            c.nodeDecPMT = c.nodeDecVideo = c.nodeDecAudio = NODE_DISABLE;
        }
        seg->control[0].dvbAsiStatus = 1;
        seg->dat[0].device_version = 1;
        unit(0, ID_MPEG);
        last_mem_area.lstPresetData[0].pstDisplay.inputNo = 0;
        last_mem_area.lstPresetData[0].pstDisplay.mode = MODE_STATUS;
        last_mem_area.lstPanel.displayMultiSel = 1;
        last_mem_area.lstSystem.sourceMode = 1;
        for (T_MPEG_BITRATE *e : entries())
            e->pid = NO_PID;
        make_window();
        MpegInitPidSelect();
        sent();
    }
    void TearDown() override
    {
        PageTest::TearDown();
        pMpegData = nullptr;
    }
    std::vector<T_MPEG_BITRATE *> entries()
    {
        T_MPEG_BITRATE_G &b = seg->dat[0].bitRate;
        return {&b.ts, &b.null, &b.nit, &b.cat, &b.pat, &b.pmt, &b.pcr, &b.video, &b.audio};
    }
    T_MPEG_STATUS &status() { return last_mem_area.lstPresetData[0].pstMpegStatus; }
    T_MPEG_CONFIG &config() { return last_mem_area.lstConfigInput[0].pstMpegConfig; }
    // Window 0's MPEG status page of `mode` drawn afresh.
    void print(short mode)
    {
        status().statusMode = mode;
        window->textLog.clear();
        window->lineLog.clear();
        window->PrintStatusMpeg(0);
    }
    // The text drawn at (x, y), "?" when none; its colour code.
    std::string text_at(short x, short y, unsigned short *code = nullptr)
    {
        for (auto it = window->textLog.rbegin(); it != window->textLog.rend(); ++it)
            if (it->x == x && it->y == y) {
                if (code)
                    *code = it->code;
                return it->text;
            }
        return "?";
    }
    bool drawn(const std::string &text)
    {
        for (const MainWindow::TextCall &t : window->textLog)
            if (t.text == text)
                return true;
        return false;
    }
    bool line_drawn(short x1, short y1, short x2, short y2, unsigned short code)
    {
        for (const MainWindow::LineCall &l : window->lineLog)
            if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2 && l.code == code)
                return true;
        return false;
    }
    // A tree row.
    static T_NODE node(int32_t kind, uint16_t level, uint16_t pid, uint16_t streamType = 0x84, uint16_t layer = NO_PID)
    {
        T_NODE n = NODE_DISABLE;
        n.name = kind, n.level = level, n.pid = pid, n.stream_type = streamType, n.layer = layer;
        return n;
    }
    static void fill(T_TREE &t, const std::vector<T_NODE> &rows)
    {
        for (size_t i = 0; i < rows.size(); i++)
            t.node[i] = rows[i];
        t.line_count = (int32_t)rows.size();
        t.status = STATUS::NORMAL;
    }

    // The chosen PIDs the segment held as each decode choice reached c_core.
    std::vector<uint16_t> pidsAtSend()
    {
        std::lock_guard<std::mutex> hold(sendLock);
        return pidsSent;
    }
    bool sends_arrived(size_t n)
    {
        return QTest::qWaitFor([&] { return pidsAtSend().size() >= n; }, test_wait::scaled_ms(10000));
    }

    std::unique_ptr<MPEG_DATA_ST> seg;
    std::mutex sendLock;
    std::vector<uint16_t> pidsSent;
};

// --- DVB-ASI and ISDB-T error pages ----------------------------------------------------

TEST_F(MpegPage, DvbAsiPageShowsTheChecksBySyncAndSwitches)
{
    unsigned short code = 0;
    print(0);
    EXPECT_EQ(text_at(16, 10, &code), "DVB-ASI STATUS");
    EXPECT_EQ(code, 23);
    EXPECT_EQ(text_at(416, 74, &code), "NORMAL");
    EXPECT_EQ(code, 18);
    EXPECT_EQ(text_at(416, 490), "PACKET");

    // Out of sync: only the verdict and the ETC rows.
    seg->dat[0].error.ts_sync_loss = 1;
    seg->dat[0].error.pcr_jitter = 120;
    print(0);
    EXPECT_EQ(text_at(416, 74, &code), "ERROR");
    EXPECT_EQ(code, 16);
    for (auto [x, y] : {std::pair{816, 74}, {416, 106}, {416, 138}, {416, 362}, {816, 234}})
        EXPECT_EQ(text_at(x, y), "?") << x << "," << y;
    EXPECT_EQ(text_at(416, 426), "  120 ns");
    EXPECT_EQ(text_at(416, 458), "");
    EXPECT_EQ(text_at(416, 490), "");

    // A check switched off shows nothing, its neighbours still do.
    seg->dat[0].error.ts_sync_loss = 0;
    seg->dat[0].error.pmt_error = 1;
    config().pmtError = 1;
    print(0);
    EXPECT_EQ(text_at(416, 170), "?");
    EXPECT_EQ(text_at(416, 138), "NORMAL");
    config().pmtError = 0;
    print(0);
    EXPECT_EQ(text_at(416, 170, &code), "ERROR");
    EXPECT_EQ(code, 16);

    // A first-generation board has no ASI format row.
    seg->dat[0].device_version = 0;
    print(8);
    EXPECT_EQ(text_at(16, 10), "DVB-ASI STATUS");
    EXPECT_FALSE(drawn("ASI_FORMAT"));
    EXPECT_EQ(text_at(416, 490), "?");

    // Without a signal the page shows its labels only.
    seg->control[0].dvbAsiStatus = 0;
    print(0);
    EXPECT_EQ(text_at(192, 74), "TS_Sync_loss");
    EXPECT_EQ(text_at(416, 74), "?");
    EXPECT_EQ(text_at(416, 426), "?");
}

TEST_F(MpegPage, IsdbPageRateBoundsAndLayerChecks)
{
    unsigned short code = 0;
    struct Case {
        double bps;
        unsigned short code;
    };
    for (const Case &c : {Case{32507437, 19}, Case{32507900, 18}, Case{32508437, 19}}) {
        seg->dat[0].bitRate.ts.rate = c.bps;
        print(5);
        EXPECT_EQ(text_at(16, 10), "ISDB-T TS STATUS");
        text_at(240, 106, &code);
        EXPECT_EQ(code, c.code) << c.bps;
    }
    EXPECT_EQ(text_at(240, 74, &code), "188 Byte");
    EXPECT_EQ(code, 19);

    // A synced ISDB-T stream with the check on: each layer's verdict.
    seg->control[0].dumpPidTree.node[0].layer = 0xFFFE;
    seg->control[0].iipPacket.iipError.ts_layerB_count = 1;
    seg->control[0].iipPacket.ts_analyze_param.layerB_packet = 4096;
    print(5);
    EXPECT_EQ(text_at(864, 138, &code), "Error");
    EXPECT_EQ(code, 16);
    for (short y : {74, 106, 170, 202, 266, 298, 330}) {
        EXPECT_EQ(text_at(864, y, &code), "OK") << y;
        EXPECT_EQ(code, 18) << y;
    }
    EXPECT_EQ(text_at(736, 138), "(4096)");
    // Switched off: the counts stay, the verdicts go.
    config().isdbtError = 1;
    print(5);
    EXPECT_EQ(text_at(864, 138), "");
    EXPECT_EQ(text_at(736, 138), "(4096)");
}

// --- bit-rate page ------------------------------------------------------------------------

TEST_F(MpegPage, BitRateBarsAgainstTheTsRate)
{
    T_MPEG_BITRATE_G &b = seg->dat[0].bitRate;
    b.ts.pid = 0;
    b.video.pid = 0x0111;
    struct Case {
        const char *what;
        double ts, video;
        short scale;
        short x2;
        unsigned short code;
    };
    const Case cases[] = {
        {"a fifth of the TS rate", 30e6, 6e6, 0, 748, 17},
        {"factor 50: cut at the full length", 30e6, 6e6, 4, 992, 29},
        {"a rate next to nothing: a line", 30e6, 1, 0, 688, 17},
        {"no TS rate: the least bar", 0, 6e6, 0, 690, 29},
    };
    for (const Case &c : cases) {
        b.ts.rate = c.ts, b.video.rate = c.video;
        status().bitRateScale = c.scale;
        print(4);
        EXPECT_TRUE(line_drawn(688, 404, c.x2, 420, c.code)) << c.what;
    }
    EXPECT_EQ(text_at(16, 10), "BIT RATE DISPLAY (DECODE COMPONENT)");
    EXPECT_EQ(text_at(792, 74), " 50%");
    EXPECT_EQ(text_at(944, 74), "100%");
    EXPECT_TRUE(line_drawn(840, 96, 840, 490, 19));
}

TEST_F(MpegPage, BitRatePeriodsAndPidLabels)
{
    T_MPEG_BITRATE_G &b = seg->dat[0].bitRate;
    b.ts.pid = 0, b.ts.rate = 30e6;
    b.pat.pid = 0, b.pat.max = 0.1, b.pat.ave = 0.05, b.pat.rate = 15040;
    b.pcr.pid = 0x0100;
    status().bitRateDispMode = 2;  // not the all-PID page
    print(4);
    EXPECT_EQ(text_at(240, 266), "   100");
    EXPECT_EQ(text_at(368, 266), "    50");
    EXPECT_EQ(text_at(528, 266), " 0.0150");
    EXPECT_EQ(text_at(32, 394), "PCR   (0100)");
    EXPECT_EQ(text_at(240, 234), "");  // CAT not measured
    config().pidDisp = 1;
    print(4);
    EXPECT_EQ(text_at(32, 394), "PCR   ( 256)");
    // No signal: every PID "----", no values, no bars, the frame stays.
    seg->control[0].dvbAsiStatus = 0;
    print(4);
    EXPECT_EQ(text_at(32, 394), "PCR   (----)");
    EXPECT_EQ(text_at(240, 266), "?");
    EXPECT_EQ(window->lineLog.size(), 5u);

    status().bitRateDispMode = 1;
    print(4);
    EXPECT_EQ(text_at(16, 10), "BIT RATE DISPLAY (ALL PID)");
}

// --- trees ----------------------------------------------------------------------------------

TEST_F(MpegPage, DumpTreeRowsColoursAndConnectors)
{
    ST_MPEG_CONTROL &c = seg->control[0];
    c.dumpPAT.is_valid = 1;
    T_NODE pmt = node(2, 2, 0x0100);
    pmt.progNum = 1;
    fill(c.dumpPidTree, {node(22, 0, 0x0001), node(1, 1, 0x0000), pmt, node(5, 3, 0x0111, 0x02)});
    c.nodeDecPMT.pid = 0x0100;
    unsigned short code = 0;
    print(1);
    EXPECT_EQ(text_at(16, 10), "PID TREE DISPLAY");
    EXPECT_EQ(text_at(48, 70, &code), "DVB-ASI TS-ID (0001)");
    EXPECT_EQ(code, 18);
    EXPECT_EQ(text_at(112, 104), "PAT PID (0000)");
    EXPECT_EQ(text_at(176, 138, &code), "PMT PID (0100) Prog(0001)");
    EXPECT_EQ(code, 17);
    EXPECT_EQ(text_at(240, 172, &code), "PID (0111) MPEG2 VIDEO");
    EXPECT_EQ(code, 15);
    // The cursor bar on row 0, before the text; row 2 joined to row 1.
    EXPECT_TRUE(line_drawn(40, 44, 40 + 16 * 13 + 128, 76, 22));
    EXPECT_TRUE(line_drawn(168, 128, 136, 128, 15));
    EXPECT_TRUE(line_drawn(136, 110, 136, 128, 15));

    // Without a PAT the page draws no rows.
    c.dumpPAT.is_valid = 0;
    print(1);
    EXPECT_EQ(text_at(48, 70), "?");
    EXPECT_EQ(dumpTree[0].tree.line_count, 0);
}

TEST_F(MpegPage, DumpTreeOfAnIsdbStreamAndTheDualLayout)
{
    ST_MPEG_CONTROL &c = seg->control[0];
    c.dumpPAT.is_valid = 1;
    fill(c.dumpPidTree, {node(22, 0, 1, 0x84, 0xFFFE), node(1, 1, 0, 0x84, 1), node(4, 1, 0x10, 0x84, 2)});
    status().treeColorLayer = 1;
    unsigned short code = 0;
    print(2);
    EXPECT_EQ(text_at(560, 32, &code), "Hilight");
    EXPECT_EQ(code, 17);
    EXPECT_EQ(text_at(688, 32), "Layer( A )");
    text_at(48, 70, &code);
    EXPECT_EQ(code, 30);  // the root
    EXPECT_EQ(text_at(112, 104, &code), "PAT PID (0000)");
    EXPECT_EQ(code, 18);
    EXPECT_EQ(text_at(688, 104), "Layer( A )");
    EXPECT_EQ(text_at(112, 138, &code), "NIT PID (0010)");
    EXPECT_EQ(code, 30);
    EXPECT_EQ(text_at(688, 138), "Layer( B )");
    EXPECT_EQ(text_at(688, 70), "?");

    std::vector<T_NODE> rows(40, node(4, 0, 0x10));
    fill(c.dumpPidTree, rows);
    last_mem_area.lstPanel.displayMultiSel = 0;
    last_mem_area.lstPanel.displayMultiMode = 0;
    print(1);
    std::vector<short> ys;
    for (const MainWindow::TextCall &t : window->textLog)
        if (t.text == "NIT PID (0010)")
            ys.push_back(t.y);
    ASSERT_EQ(ys.size(), 31u);
    for (size_t r = 0; r < ys.size(); r++)
        EXPECT_EQ(ys[r], 21 + 3 + 15 + 18 * (int)r) << r;
}

TEST(MpegTexts, KindStreamAndLayerTables)
{
    struct Case {
        void (*get)(uint16_t, char *);
        uint16_t value;
        const char *text;
    };
    const Case cases[] = {
        {getStringStreamType, 132, ""},           {getStringStreamType, 16, "Unknown"},
        {getStringStreamType, 0x1B, "H.264 VIDEO"}, {getStringPacketType, 19, ""},
        {getStringDumpPacketType, 19, "CDT PID"}, {getStringPacketType, 23, "PCR_PID"},
        {getStringDumpPacketType, 26, "Unknown"}, {getStringLayerType, 3, "Layer( C )"},
        {getStringLayerType, 4, ""},
    };
    for (const Case &c : cases) {
        char buf[32];
        c.get(c.value, buf);
        EXPECT_STREQ(buf, c.text) << c.value;
    }
    char buf[32];
    getStringPacketTypeForBR(5, 0x81, buf);
    EXPECT_STREQ(buf, "AC3 AUDIO");
}

// --- selection ---------------------------------------------------------------------------

class PidSelection : public MpegPage {
protected:
    void SetUp() override
    {
        MpegPage::SetUp();
        canvas.resize(1024, 652);
        painter.init(&canvas);
    }
    // The decode tree drawn on the canvas, which takes it from the segment.
    void refresh() { window->MpegDispPidSelectTree(0, &painter); }

    QFrame canvas;
    TPaint painter;
};

TEST_F(PidSelection, CursorWrapsAboveTheFirstSelectableRow)
{
    fill(seg->control[0].decPidTree, {node(1, 0, 1), node(2, 1, 0x100), node(2, 1, 0x200)});
    decTree[0].cursorPos = 1;
    window->MpegPidSelectCursorMove(0, -3);
    refresh();
    EXPECT_EQ(decTree[0].cursorPos, 2);
    window->MpegPidSelectCursorMove(0, 1);
    refresh();
    EXPECT_EQ(decTree[0].cursorPos, 1);
    window->MpegPidSelectCursorPositionReset(0);
    EXPECT_EQ(decTree[0].cursorPos, decTree[0].firstRow);
}

// The pages of both trees, the decode tree on the canvas (18 rows) and the
// dump tree on the status page (15 rows in the single layout), move by the
// least that keeps the cursor row on them, and a cursor at row 1 brings the
// page back to the top, so that the root row stays in sight above it. Each
// step is read back from the page row where the cursor bar is drawn.
TEST_F(PidSelection, TreePagesFollowTheCursorAndComeBackToTheTopAtRowOne)
{
    std::vector<T_NODE> rows;
    for (uint16_t i = 0; i < 40; i++)
        rows.push_back(node(4, 0, (uint16_t)(0x100 + i)));
    fill(seg->control[0].decPidTree, rows);
    fill(seg->control[0].dumpPidTree, rows);
    seg->control[0].dumpPAT.is_valid = 1;

    const QSize cell = painter.getFontSizeHint(1, 0);
    const int rowH = cell.height() + 12;
    auto decodeBarRow = [&](int cursor) {
        decTree[0].cursorPos = cursor;
        refresh();
        // The bar's left margin, half a cell before the text: the canvas's
        // tree starts at y 76, each row's bar 4 px below its top.
        const QImage img = painter.picture()->toImage();
        for (int r = 0; r < 18; r++)
            if (img.pixelColor(35 - cell.width() / 2 + 1, 76 + rowH * r + (rowH + 4) / 2) == QColor(0, 50, 255))
                return r;
        return -1;
    };
    auto dumpBarRow = [&](int cursor) {
        dumpTree[0].cursorPos = cursor;
        print(1);
        for (const MainWindow::LineCall &l : window->lineLog)
            if (l.code == 22)
                return (l.y1 - 44) / 34;
        return -1;
    };
    const struct {
        const char *tree;
        int pageRows;
        std::function<int(int)> barRow;
    } trees[] = {{"decode tree", 18, decodeBarRow}, {"dump tree", 15, dumpBarRow}};
    for (const auto &t : trees) {
        const int last = t.pageRows - 1;
        const struct {
            int cursor, row;  // the cursor and the page row it is drawn on
        } steps[] = {
            {1, 1},            // the top page
            {last, last},      // the bottom row of the top page
            {last + 1, last},  // one row down: the page follows by one
            {2, 1},            // back up inside the page: it stays
            {1, 1},            // row 1: the page is at the top again
            {30, last},        // far down: the cursor is the bottom row
            {10, 0},           // above the page: the cursor is the top row
            {1, 1},
        };
        for (const auto &s : steps)
            EXPECT_EQ(t.barRow(s.cursor), s.row) << t.tree << ", cursor " << s.cursor;
    }
}

TEST_F(PidSelection, ChoicesWriteTheNodeBeforeTheyAsk)
{
    fill(seg->control[0].decPidTree,
         {node(1, 0, 1), node(2, 1, 0x100), node(5, 2, 0x111, 0x1B), node(5, 2, 0x112, 0x81)});
    refresh();
    decTree[0].cursorPos = 1;
    MpegPidSelectDecodePmt(0);
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, 0x100);
    ASSERT_TRUE(sends_arrived(1));
    EXPECT_EQ(only(sent(), {618, 619, 620}), (std::vector<Set>{{618, 0, 0}}));
    EXPECT_EQ(pidsAtSend(), std::vector<uint16_t>{0x100});

    // H.264 is chosen but not decoded; an audio row is not a video.
    decTree[0].cursorPos = 2;
    MpegPidSelectDecodeVideo(0);
    EXPECT_EQ(decTree[0].selectNode.pid, 0x111);
    EXPECT_EQ(seg->control[0].nodeDecVideo.pid, NO_PID);
    decTree[0].cursorPos = 3;
    MpegPidSelectDecodeVideo(0);
    MpegPidSelectDecodeAudio(0);
    EXPECT_EQ(seg->control[0].nodeDecVideo.pid, NO_PID);
    EXPECT_EQ(seg->control[0].nodeDecAudio.pid, 0x112);
    ASSERT_TRUE(sends_arrived(2));
    EXPECT_EQ(only(sent(), {618, 619, 620}), (std::vector<Set>{{620, 0, 0}}));
    // A programme choice on a stream row does nothing.
    MpegPidSelectDecodePmt(0);
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, 0x100);
}

TEST_F(PidSelection, SemiAutomaticSearchWrapsRoundTheProgrammes)
{
    fill(seg->control[0].decPidTree, {node(1, 0, 1), node(2, 1, 0x100), node(5, 2, 0x111, 2), node(2, 1, 0x200),
                                      node(5, 2, 0x211, 2)});
    tMpegConfigD.semiAutoSearch = 1;  // off: nothing
    window->MpegPidSelectNext(0);
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, NO_PID);

    tMpegConfigD.semiAutoSearch = 0;
    window->MpegPidSelectNext(0);  // nothing chosen yet: the first programme
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, 0x100);
    window->MpegPidSelectNext(0);
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, 0x200);
    window->MpegPidSelectNext(0);  // from the last: round to the first
    EXPECT_EQ(decTree[0].cursorPos, 1);
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, 0x100);
    EXPECT_EQ(seg->control[0].searchDir, 1);
    window->MpegPidSelectPrev(0);
    EXPECT_EQ(seg->control[0].nodeDecPMT.pid, 0x200);
    EXPECT_EQ(seg->control[0].searchDir, -1);
    ASSERT_TRUE(sends_arrived(4));
    EXPECT_EQ(only(sent(), {618, 619, 620}), (std::vector<Set>(4, Set{618, 0, 0})));
}

TEST_F(MpegPage, DumpChoicesAndTheDecodedPidLine)
{
    ST_MPEG_CONTROL &c = seg->control[0];
    c.dumpPAT.is_valid = 1;
    fill(c.dumpPidTree, {node(22, 0, 1), node(1, 1, 0), node(2, 1, 0x100)});
    print(1);  // the page takes the tree
    EXPECT_EQ(MpegPmtDetailsDetermine(0), -1);
    dumpTree[0].cursorPos = 2;
    m_cursorScroll[0] = 5;
    c.dumpDumpPMT.is_valid = 1;
    EXPECT_EQ(MpegPmtDetailsDetermine(0), 0);
    EXPECT_EQ(c.nodeDumpPMT.pid, 0x100);
    MpegDumpDumpDetermine(0);
    EXPECT_EQ(c.dumpPacketType, 2);
    EXPECT_EQ(c.dumpDumpPMT.is_valid, 0);
    EXPECT_EQ(m_cursorScroll[0], 0);
    EXPECT_TRUE(sent().empty());

    // The decoded PIDs by the cursor readout, after every page.
    c.nodeDecVideo.pid = 0x0100;
    print(8);
    unsigned short code = 0;
    EXPECT_EQ(text_at(800, 24, &code), "V:0100 A:----");
    EXPECT_EQ(code, 15);
    config().pidDisp = 1;
    char buf[32];
    EXPECT_EQ(window->MpegGetDecodePidStr(0, buf), 13);
    EXPECT_STREQ(buf, "V: 256 A:----");
    print(6);
    EXPECT_EQ(text_at(48, 10), "IIP INTERPRETED DISPLAY");
}

// The function knob on the status page: 66 the dump-tree cursor, 67 and 68
// the SFN and dump steps, 69 the bit-rate step while the all-PID list is
// shown; one row whatever the turn.
TEST_F(MpegPage, FunctionKnobStepsTheTreeCursorAndThePages)
{
    struct Case {
        uint8_t etc;
        short bitRateDispMode, step;
        std::vector<int> after;  // dump-tree move, SFN, dump and bit-rate steps
    };
    const Case cases[] = {
        {66, 0, -7, {-1, 0, 0, 0}}, {67, 0, 9, {0, 1, 0, 0}},  {68, 0, -2, {0, 0, -1, 0}},
        {69, 1, 4, {0, 0, 0, 1}},   {69, 0, 4, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        dumpTree[0].moveDir = sfn_scrollDir = m_dumpScrollDir = bitRate_scrollDir = 0;
        status().bitRateDispMode = c.bitRateDispMode;
        tEtc = c.etc;
        window->func_nob_set(MODE_STATUS, c.step);
        EXPECT_EQ((std::vector<int>{dumpTree[0].moveDir, sfn_scrollDir, m_dumpScrollDir, bitRate_scrollDir}), c.after)
            << int(c.etc);
    }
}

// --- TMCC and SFN pages ---------------------------------------------------------------------------

class IsdbPage : public MpegPage {
protected:
    void SetUp() override
    {
        MpegPage::SetUp();
        ST_MPEG_CONTROL &c = seg->control[0];
        fill(c.dumpPidTree, {node(22, 0, 1, 0x84, 0xFFFE)});
        c.dumpPAT.is_valid = 1;
        ST_IIP_PACKET &iip = c.iipPacket;
        iip.is_valid = 1;
        iip.isdbtInfo.TMCC_identifier = 2;
        iip.mcc_info.gi_info = {0, 3, 2, 3, 2};
        iip.mcc_info.tmcc_info.current_cfg_info.layerA_param = {3, 2, 2, 12, 1};
        iip.mcc_info.tmcc_info.current_cfg_info.layerB_param = {7, 7, 7, 15, 0};
        iip.mcc_info.tmcc_info.current_cfg_info.layerC_param = {7, 7, 7, 15, 0};
        iip.mcc_info.crc = 0x12345678;
        iip.net_sync_info.sync_id = 0;
        iip.net_sync_info.sync_time_stamp = 123456;
        iip.net_sync_info.max_delay = 789;
    }
    // The rows the SFN page drew (single layout: names at x 112).
    std::vector<std::string> sfn_rows()
    {
        std::vector<std::string> r;
        for (const MainWindow::TextCall &t : window->textLog)
            if (t.x == 112)
                r.push_back(t.text);
        return r;
    }
};

TEST_F(IsdbPage, TmccPageOfTheCurrentSet)
{
    unsigned short code = 0;
    print(7);
    EXPECT_EQ(text_at(48, 0), "IIP INTERPRETED DISPLAY");
    EXPECT_EQ(text_at(48, 140), "TMCC(current)");
    EXPECT_EQ(text_at(80, 204, &code), "Mode");
    EXPECT_EQ(code, 15);
    EXPECT_EQ(text_at(624, 204, &code), " 3");
    EXPECT_EQ(code, 18);
    EXPECT_EQ(text_at(624, 236), "1/8 ");
    EXPECT_EQ(text_at(432, 300), "64QAM");
    EXPECT_EQ(text_at(432, 332), "3/4");
    EXPECT_EQ(text_at(432, 364), " 2");
    EXPECT_EQ(text_at(624, 396), "Reserved");
    EXPECT_EQ(text_at(80, 460), "AC Data Pos");
    EXPECT_EQ(text_at(624, 492), "Television");
    EXPECT_EQ(text_at(80, 556), "CRC32");
    EXPECT_EQ(text_at(624, 556), "12345678");

    // Neither set: titles, heads and the closing rows only.
    status().tmccDispMode = 2;
    print(7);
    EXPECT_EQ(text_at(80, 172), "");
    EXPECT_EQ(text_at(80, 204), "AC Data Pos");
    EXPECT_EQ(text_at(608, 92), "Layer B");
    EXPECT_FALSE(drawn("Mode"));
    EXPECT_FALSE(drawn("TMCC(current)"));

    // Dual layout: both sets, the next one's title on the second empty row.
    status().tmccDispMode = 0;
    last_mem_area.lstPanel.displayMultiSel = 0;
    print(7);
    EXPECT_EQ(text_at(80, 132), "Partial Reception");
    EXPECT_EQ(text_at(48, 292), "TMCC(next)");
    EXPECT_EQ(text_at(80, 532), "CRC32");

    // Not an ISDB-T IIP: titles and heads only.
    seg->control[0].iipPacket.isdbtInfo.TMCC_identifier = 1;
    print(7);
    EXPECT_EQ(text_at(80, 532), "?");
    EXPECT_EQ(text_at(96, 72), "Syntax");
}

TEST(TmccTexts, InterleaveSegmentsModulationAndCodingRate)
{
    char b[16];
    const struct {
        void (*fn)(char *, uint16_t);
        uint16_t v;
        const char *text;
    } one[] = {{getStringNumOfSegments, 14, "NO USE"}, {getStringNumOfSegments, 15, "Reserved"},
               {getStringNumOfSegments, 13, "13"},    {getStringModulation, 1, "QPSK"},
               {getStringModulation, 4, "Reserved"},  {getStringCodingRate, 4, "7/8"},
               {getStringCodingRate, 5, "Reserved"}};
    for (const auto &c : one) {
        c.fn(b, c.v);
        EXPECT_STREQ(b, c.text) << c.v;
    }
    const struct {
        uint16_t I, mode;
        const char *text;
    } interleave[] = {{7, 3, "Reserved"}, {2, 3, " 2"}, {0, 3, " 0"}, {1, 1, " 4"}, {3, 1, "16"}, {3, 2, " 8"}};
    for (const auto &c : interleave) {
        getStringInterleave(b, c.I, c.mode);
        EXPECT_STREQ(b, c.text) << c.I << " in mode " << c.mode;
    }
}

TEST_F(IsdbPage, SfnRowsScrollAndSyncId)
{
    ST_NET_SYNC_INFO &n = seg->control[0].iipPacket.net_sync_info;
    n.equip_loop_length = 20;
    for (int k = 0; k < 4; k++)
        n.equip_info[k] = {(uint16_t)(k + 1), 0, 1, 0, 1, 40000.0};
    n.crc = 0xABCD0123;
    print(6);
    std::vector<std::string> rows = sfn_rows();
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0], "Branch No.");
    EXPECT_EQ(text_at(512, 106 + 4 * 32), " 12.3456 ms");
    EXPECT_EQ(text_at(512, 106 + 5 * 32), "   78900 ns");
    EXPECT_EQ(text_at(512, 106 + 8 * 32), "      ON");
    EXPECT_EQ(text_at(512, 106 + 9 * 32), "NEGATIVE");
    EXPECT_EQ(text_at(512, 106 + 10 * 32), "  4.0000 ms");
    // 27 rows: the knob moves the first from 0 to 12 and no further.
    for (int step = 0; step < 20; step++) {
        sfn_scrollDir = 1;
        print(6);
    }
    EXPECT_EQ(sfn_cursorScroll[0], 12);
    rows = sfn_rows();
    EXPECT_EQ(rows.back(), "CRC");
    EXPECT_EQ(text_at(512, 106 + 14 * 32), "ABCD0123");
    sfn_scrollDir = -1;
    print(6);
    EXPECT_EQ(sfn_cursorScroll[0], 11);
    for (int step = 0; step < 20; step++) {
        sfn_scrollDir = -1;
        print(6);
    }
    EXPECT_EQ(sfn_cursorScroll[0], 0);

    // Dual layout, 28 rows a page: no scrolling, the step stays pending.
    last_mem_area.lstPanel.displayMultiSel = 0;
    sfn_cursorScroll[0] = 3;
    sfn_scrollDir = 1;
    print(6);
    EXPECT_EQ(text_at(100, 65), "Branch No.");
    EXPECT_EQ(sfn_cursorScroll[0], 3);
    EXPECT_EQ(sfn_scrollDir, 1);
    last_mem_area.lstPanel.displayMultiSel = 1;
    sfn_scrollDir = 0;

    // Another synchronisation ID: no time stamp, delay nor CRC.
    n.sync_id = 1;
    n.equip_loop_length = 0;
    print(6);
    EXPECT_EQ(text_at(512, 106 + 3 * 32), "      01");
    EXPECT_EQ(text_at(512, 106 + 4 * 32), "      -- ms");
    EXPECT_EQ(text_at(512, 106 + 5 * 32), "      -- ns");
    EXPECT_EQ(text_at(512, 106 + 6 * 32), "      --");
}

// --- dump page --------------------------------------------------------------------------------------

TEST_F(MpegPage, DumpPageLinesScrollAndChoices)
{
    ST_MPEG_CONTROL &c = seg->control[0];
    c.dumpPacketType = 1;
    T_SECTION_PAT &pat = c.dumpPAT;
    pat.is_valid = 1;
    pat.table_id = 0, pat.section_length = 0x11, pat.transport_stream_id = 1;
    pat.nit.pid = NO_PID;
    pat.program_table_count = 0;
    pat.crc = 0x0A0B0C0D;
    auto lines = [&] {
        std::vector<std::string> v;
        for (const MainWindow::TextCall &t : window->textLog)
            if (t.x == (last_mem_area.lstPanel.displayMultiSel ? 32 : 20) + 432 &&
                t.y >= (last_mem_area.lstPanel.displayMultiSel ? 10 + 3 * 32 : 5 + 3 * 20))
                v.push_back(t.text);
        return v;
    };
    print(3);
    EXPECT_EQ(text_at(16, 10), "PAT DUMP DISPLAY");
    EXPECT_EQ(text_at(464, 74), "SYNTAX");
    EXPECT_EQ(lines().size(), 9u);
    EXPECT_EQ(lines().back(), "CRC_32");
    // The hex column ends at one x: two digits and the eight of the CRC.
    EXPECT_EQ(text_at(32 + 22 * 16, 106), "00");
    EXPECT_EQ(text_at(32 + 16 * 16, 106 + 8 * 32), "0A0B0C0D");
    EXPECT_EQ(text_at(160, 106 + 8 * 32), "");
    EXPECT_EQ(text_at(160, 106 + 2 * 32), "    17");

    // 40 lines in the dual layout (28 a page): first line 0..12.
    last_mem_area.lstPanel.displayMultiSel = 0;
    pat.nit.pid = 0x10;
    pat.program_table_count = 15;
    for (int i = 0; i < 15; i++)
        pat.prog[i] = {(uint16_t)(i + 1), 0, (uint16_t)(0x100 + i)};
    print(3);
    EXPECT_EQ(lines().size(), 28u);
    EXPECT_EQ(lines()[8], "NIT_PID");
    EXPECT_EQ(lines()[10], " --program_number");
    for (int step = 0; step < 15; step++) {
        m_dumpScrollDir = 1;
        print(3);
    }
    EXPECT_EQ(m_cursorScroll[0], 12);
    EXPECT_EQ(lines().back(), "CRC_32");
    m_dumpScrollDir = -1;
    print(3);
    EXPECT_EQ(m_cursorScroll[0], 11);
    last_mem_area.lstPanel.displayMultiSel = 1;

    // A unit of device version 3 dumps the packet header for a table choice.
    c.dumpCAT.is_valid = c.dumpNIT.is_valid = c.dumpSDT.is_valid = c.dumpBIT.is_valid = 1;
    c.iipPacket.is_valid = 1;
    c.dumpPacket.is_valid = 1;
    c.dumpPacket.sync_byte = 0x47;
    const struct {
        int16_t kind;
        const char *title;
    } tables[] = {{3, "CAT DUMP DISPLAY"}, {4, "NIT DUMP DISPLAY"}, {9, "SDT DUMP DISPLAY"},
                  {14, "BIT DUMP DISPLAY"}, {18, "IIP DUMP DISPLAY"}};
    for (const auto &t : tables) {
        c.dumpPacketType = t.kind;
        seg->dat[0].device_version = 3;
        print(3);
        EXPECT_EQ(text_at(16, 10), "PACKET DUMP DISPLAY") << t.kind;
        EXPECT_EQ(lines().front(), "sync_byte") << t.kind;
        EXPECT_EQ(lines().size(), 8u) << t.kind;
        seg->dat[0].device_version = 1;
        print(3);
        EXPECT_EQ(text_at(16, 10), t.title);
    }
    c.iipPacket.is_valid = 0;

    // The IIP dump needs the ISDB-T mark on the root row.
    c.dumpPacketType = 18;
    c.iipPacket.is_valid = 1;
    fill(c.dumpPidTree, {node(22, 0, 1)});
    print(3);
    EXPECT_EQ(text_at(16, 10), "IIP DUMP DISPLAY");
    EXPECT_TRUE(lines().empty());
    c.dumpPidTree.node[0].layer = 0xFFFE;
    print(3);
    EXPECT_EQ(lines().front(), "IIP_packet_pointer");
    EXPECT_EQ(lines().size(), 15u);  // of 40

    // The root row: the invalid-node message.
    c.dumpPacketType = 22;
    unsigned short code = 0;
    print(3);
    EXPECT_EQ(text_at(96, 10 + 8 * 32, &code), "Sorry!!");
    EXPECT_EQ(code, 19);
    EXPECT_EQ(text_at(96, 10 + 12 * 32), "Plese push F7(up menu) and return PID_TREE_DISPLAY.");
    EXPECT_EQ(text_at(16, 10), "?");
}

// The SDT dump page lists every service of the record c_core fills (the
// live MPEG test shows the record filled from a stream whose PAT names no
// NIT): one service_id row a service, with its id.
TEST_F(MpegPage, SdtDumpListsEveryService)
{
    ST_MPEG_CONTROL &c = seg->control[0];
    c.dumpPacketType = 9;
    T_SECTION_SDT &sdt = c.dumpSDT;
    sdt.is_valid = 1;
    sdt.table_id = 0x42, sdt.ts_id = 1, sdt.org_net_id = 1;
    sdt.service_info_count = 3;
    for (int i = 0; i < 3; i++)
        sdt.service_info[i].service_id = (uint16_t)(0x101 * (i + 1));
    last_mem_area.lstPanel.displayMultiSel = 0;  // the dual layout's 28 lines hold all three
    print(3);
    last_mem_area.lstPanel.displayMultiSel = 1;
    EXPECT_TRUE(drawn("SDT DUMP DISPLAY"));
    std::vector<std::string> ids;  // each row's decimal and hexadecimal value
    for (const MainWindow::TextCall &label : window->textLog)
        if (label.text == "  service_id")
            for (const MainWindow::TextCall &value : window->textLog)
                if (value.y == label.y && value.x < label.x)
                    ids.push_back(value.text);
    EXPECT_EQ(ids, (std::vector<std::string>{"   257", "0101", "   514", "0202", "   771", "0303"}));
}

// --- all-PID bit-rate page ---------------------------------------------------------------------------

TEST_F(MpegPage, AllPidRowsScrollLabelsAndLayers)
{
    T_MPEG_BITRATE_G &b = seg->dat[0].bitRate;
    b.ts.pid = 0, b.ts.rate = 32.5e6, b.ts.name = 0;
    b.pat = {1, 0, 0x84, 0xFFFF, 0.0, 0.0, 15040.0};
    b.allPid[0].pid = NO_PID;
    seg->control[0].dumpPAT.is_valid = 1;  // the page keeps its scroll only while there is a PAT
    auto rows = [&] {
        std::vector<std::string> v;
        for (const MainWindow::TextCall &t : window->textLog)
            if (t.x == 48 && t.y >= 10 + 7 * 32)
                v.push_back(t.text);
        return v;
    };
    print(9);
    EXPECT_EQ(rows(), std::vector<std::string>{"0000"});
    EXPECT_EQ(text_at(48, 10 + 5 * 32), "----  NULL");

    // 131 rows in the dual layout (23 a page): first row 0..108, one per step.
    last_mem_area.lstPanel.displayMultiSel = 0;
    b.cat.pid = 1, b.nit.pid = 16;
    for (int i = 0; i < 128; i++)
        b.allPid[i] = {5, (uint16_t)(0x100 + i), 2, 0xFFFF, 0.0, 0.0, 1000.0};
    b.allPid[127].pid = 8191;
    print(9);
    EXPECT_EQ(bitRate_cursorScroll[0], 0);
    bitRate_scrollDir = 1;
    print(9);
    EXPECT_EQ(bitRate_cursorScroll[0], 1);
    for (int step = 0; step < 120; step++) {
        bitRate_scrollDir = 1;
        print(9);
    }
    EXPECT_EQ(bitRate_cursorScroll[0], 108);
    EXPECT_EQ(text_at(48, 5 + (7 + 22) * 20), "1FFF");
    config().pidDisp = 1;
    print(9);
    EXPECT_EQ(text_at(48, 5 + (7 + 22) * 20), "8191");
    config().pidDisp = 0;
    last_mem_area.lstPanel.displayMultiSel = 1;
    window->MpegBitRateScrollPositionReset(0);

    // An ISDB-T stream with layer B highlighted.
    b.ts.layer = 0xFFFE;
    b.cat.pid = 0, b.nit.pid = 0;
    b.allPid[0] = {5, 0x100, 2, 2, 0.0, 0.0, 1000.0};
    b.allPid[1] = {5, 0x101, 2, 2, 0.0, 0.0, 1000.0};
    b.allPid[2] = {5, 0x102, 2, 1, 0.0, 0.0, 1000.0};
    b.allPid[3].pid = NO_PID;
    seg->control[0].nodeDecVideo.pid = 0x100;
    status().treeColorLayer = 2;
    print(9);
    unsigned short code = 0;
    EXPECT_EQ(text_at(176, 10 + 3 * 32, &code), "Layer( B )");
    EXPECT_EQ(code, 17);
    EXPECT_EQ(text_at(48, 10 + 7 * 32, &code), "0000");  // the PAT, layer 0xFFFF
    EXPECT_EQ(code, 30);
    EXPECT_EQ(text_at(48, 10 + 8 * 32, &code), "0100");
    EXPECT_EQ(code, 17);
    EXPECT_EQ(text_at(48, 10 + 9 * 32, &code), "0101");
    EXPECT_EQ(code, 15);
    EXPECT_EQ(text_at(48, 10 + 10 * 32, &code), "0102");
    EXPECT_EQ(code, 30);
    EXPECT_EQ(text_at(432, 10 + 10 * 32, &code), " 0.0010");
    EXPECT_EQ(code, 30);
}

// --- canvas and painter ---------------------------------------------------------------------

TEST_F(MpegPage, PidSelectCanvasAsKept)
{
    const QImage kept(QString(MPEG_GOLDEN_DIR) + "/pid_select.png");
    ASSERT_FALSE(kept.isNull()) << "regenerate with c_screen_shot --pid-select";
    EXPECT_TRUE(RenderPidSelectShot(*window) == kept.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PidSelection, TreeWithoutPatShowsOnlyTheTitleAndPatMissing)
{
    seg->control[0].decPidTree.status = STATUS::PAT_MISSING;
    seg->control[0].decodeStatus = T_MPEG_DECODE_SEQ::ABORT_PMT_MISSING;
    refresh();
    QFrame other;
    other.resize(1024, 652);
    TPaint expect(&other);
    const int ch = expect.getFontSizeHint(1, 0).height();
    expect.text(35, 58, 1, 0, Qt::white, "PID SELECT");
    expect.text(35, 76 + ch + 6, 1, 0, Qt::white, "PAT MISSING.");
    EXPECT_TRUE(painter.picture()->toImage() == expect.picture()->toImage());
    // The canvas shows the picture when it paints.
    EXPECT_TRUE(canvas.grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                painter.picture()->toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(TPaint, UnboundStrokesAndSizes)
{
    TPaint unbound;
    testing::internal::CaptureStderr();
    unbound.init(nullptr);
    unbound.line(0, 0, 10, 10, 0, 0, Qt::white);
    unbound.exec();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TPaint::init Error.obj = 0.\nTPaint::line Error.obj = 0.\nTPaint::exec Error.obj = 0.\n");
    EXPECT_EQ(unbound.picture(), nullptr);

    for (auto [size, px] : {std::pair{0, 14}, {1, 18}, {2, 27}, {3, 16}, {-1, 16}})
        EXPECT_EQ(TPaint::getFontPixelSize(size), px) << size;

    // Lit pixels along a line of 40 of each stroke: type 3 strokes as dotted.
    QFrame canvas;
    canvas.resize(64, 16);
    auto lit = [&](int type) {
        TPaint p(&canvas);
        p.line(10, 8, 50, 8, type, 0, Qt::white);
        const QImage img = p.picture()->toImage();
        int n = 0;
        for (int x = 10; x <= 50; x++)
            n += img.pixelColor(x, 8) == QColor(Qt::white);
        return n;
    };
    EXPECT_EQ(lit(0), 41);
    EXPECT_LT(lit(2), 30);
    EXPECT_EQ(lit(3), lit(2));
    EXPECT_NE(lit(1), lit(2));
}

// --- the MPEG status menu ----------------------------------------------------------

// TREE DISPLAY shows the tree; DUMP DISPLAY on a PMT row dumps that PMT;
// PMT DETAIL on another row changes and sends nothing; the page's up key
// drops the dump target.
TEST_F(MpegPage, StatusMenuTreeAndDumpChoices)
{
    ST_MPEG_CONTROL &c = seg->control[0];
    c.dumpPAT.is_valid = 1;
    fill(c.dumpPidTree, {node(22, 0, 1), node(1, 1, 0), node(2, 1, 0x100)});
    window->TagMpegStatusExec(24, nullptr);
    EXPECT_EQ(status().statusMode, 1);
    EXPECT_EQ(only(sent(), {1710, 1718}), (std::vector<Set>{{1710, 0, 1}, {1718, 0, 1}}));
    print(1);  // the page takes the tree

    dumpTree[0].cursorPos = 1;
    window->TagMpegStatusExec(30, nullptr);
    EXPECT_EQ(status().statusMode, 1);
    EXPECT_TRUE(sent().empty());

    dumpTree[0].cursorPos = 2;
    window->TagMpegStatusExec(32, nullptr);
    EXPECT_EQ(status().statusMode, 3);
    EXPECT_EQ(c.dumpPacketType, 2);
    EXPECT_EQ(only(sent(), {1710, 1724}), (std::vector<Set>{{1710, 0, 3}, {1724, 0, 1}}));

    window->TagMpegStatusExec(35, nullptr);
    EXPECT_EQ(status().statusMode, 1);
    EXPECT_EQ(std::make_pair(c.nodeDumpPMT.pid, c.nodeDumpPMT.progNum), std::make_pair(NO_PID, NO_PID));
    EXPECT_EQ(only(sent(), {1710, 1724}), (std::vector<Set>{{1710, 0, 1}}));
}

// The unit's generation decides the keys: the first keeps no event log (and
// a window left on it goes back to the error page), generation 0 offers no
// ISDB-T, bit-rate DISPLAY or layer keys; USB MEMORY needs the memory.
TEST_F(MpegPage, StatusMenuKeysFollowTheUnitVersionAndUsbMemory)
{
    struct Case {
        uint16_t version;
        short bitRateMode;
        std::vector<short> words;  // 20, 21, 23, 24
    } cases[] = {{0, 0, {HIDDEN, HIDDEN, HIDDEN, -7}}, {1, 0, {SHOWN, SHOWN, HIDDEN, HIDDEN}},
                 {2, 1, {SHOWN, SHOWN, SHOWN, SHOWN}}};
    for (const Case &c : cases) {
        seg->dat[0].device_version = c.version;
        status().bitRateDispMode = c.bitRateMode;
        tMpegStatDisp[24] = -7;  // version 0 leaves it
        window->TagMpegStatusDispExec(0, nullptr);
        EXPECT_EQ((std::vector<short>{tMpegStatDisp[20], tMpegStatDisp[21], tMpegStatDisp[23], tMpegStatDisp[24]}),
                  c.words)
            << "version " << c.version;
    }
    seg->dat[0].device_version = 1;
    status().statusMode = 10;
    window->TagMpegStatusDispExec(0, nullptr);
    EXPECT_EQ(status().statusMode, 0);
    EXPECT_EQ(only(sent(), {1710}), (std::vector<Set>{{1710, 0, 0}}));
    EXPECT_EQ(mpegStatTopMenu[0].flag->state, &tMpegStatDisp[24]);

    for (short usb : {0, 1}) {
        tSystemD.usbMemory = usb;
        window->TagMpegStatusDispExec(0, nullptr);
        EXPECT_EQ(tStatusDisp[15], usb ? HIDDEN : SHOWN) << "usbMemory " << usb;
    }
}

// CYCLE RESET and the list items send their settings; the error reset
// restarts the time since reset of every window on the slot.
TEST_F(MpegPage, StatusMenuResetsAndLists)
{
    window->TagMpegStatusExec(40, nullptr);
    EXPECT_EQ(only(sent(), {1730}), (std::vector<Set>{{1730, 0, 1}}));
    status().bitRateScale = 3;  // the list has stored it
    window->TagMpegStatusExec(37, nullptr);
    EXPECT_EQ(only(sent(), {1727}), (std::vector<Set>{{1727, 0, 3}}));
    tMpegConfigD.treeAllPmtDetails = 1;
    window->TagMpegStatusExec(31, &mpegStatPopAllPmtMenu1);
    EXPECT_EQ(only(sent(), {641}), (std::vector<Set>{{641, 0, 1}}));
    EXPECT_EQ(config().treeAllPmtDetails, 1);

    last_mem_area.lstPresetData[1].pstDisplay.inputNo = 1;
    for (int w = 0; w < 4; w++)
        tDispQt.mpegResetHour[w] = tDispQt.mpegResetMinute[w] = tDispQt.mpegResetSecond[w] = 5;
    tDispQt.mpegResetTick = 9;
    window->TagMpegStatusExec(43, nullptr);
    for (int w = 0; w < 4; w++)
        EXPECT_EQ((std::vector<int>{tDispQt.mpegResetHour[w], tDispQt.mpegResetMinute[w], tDispQt.mpegResetSecond[w]}),
                  std::vector<int>(3, w == 1 ? 5 : 0))
            << "window " << w;
    EXPECT_EQ(tDispQt.mpegResetLastTick, 9);
    EXPECT_EQ(only(sent(), {1717}), (std::vector<Set>{{1717, 0, 1}}));
}

// The event-log items run the SDI status task with their own item.
TEST_F(MpegPage, StatusMenuEventLogItemsRunTheSdiStatusTask)
{
    window->TagMpegStatusExec(1, nullptr);
    EXPECT_EQ(status().statusMode, 10);
    tStatusD.logLog = 0;
    window->TagMpegStatusExec(3, &mpegStatPopLogMenu);
    EXPECT_EQ(only(sent(), {1710, 940}), (std::vector<Set>{{1710, 0, 10}, {940, 0, 0}, {940, 1, 0}, {940, 2, 0}, {940, 3, 0}}));
}

} // namespace
