// The PID-select canvas golden: slot 0's decode tree of a stream with two
// programmes, the second row under the cursor, drawn from a segment of its
// own (the program's segment pointer is given back afterwards).

#include "mpeg_shots.h"

#include <QFrame>

#include <memory>

#include "QD_TaskMpegSub.h"
#include "last_mem.h"
#include "message.h"
#include "tpaint.h"
#include "win_main.h"

namespace {

struct Row {
    int32_t name;
    uint16_t level, pid, streamType, progNum, attribute;
};
// The rows run depth first: the three level 2 rows after PID 0x0100 share its progNum 1, and the
// two after 0x0200 share progNum 2.
const Row ROWS[] = {
    {1, 0, 0x0001, 0xFFFF, 0xFFFF, 0}, {2, 1, 0x0100, 0xFFFF, 1, 0}, {5, 2, 0x0111, 0x02, 1, 1},
    {5, 2, 0x0112, 0x81, 1, 1},        {23, 2, 0x0111, 0xFFFF, 1, 0}, {2, 1, 0x0200, 0xFFFF, 2, 0},
    {5, 2, 0x0211, 0x1B, 2, 0},        {5, 2, 0x0212, 0x03, 2, 0},   {4, 1, 0x0010, 0xFFFF, 0xFFFF, 0},
};

} // namespace

QImage RenderPidSelectShot(MainWindow &m)
{
    std::unique_ptr<MPEG_DATA_ST> seg(new MPEG_DATA_ST());
    T_TREE &tree = seg->control[0].decPidTree;
    // Every node is first set to NODE_DISABLE, so those beyond the nine rows hold a defined state.
    for (T_NODE &n : tree.node)
        n = NODE_DISABLE;
    int i = 0;
    for (const Row &r : ROWS) {
        T_NODE &n = tree.node[i++];
        n.name = r.name, n.level = r.level, n.pid = r.pid, n.stream_type = r.streamType;
        n.progNum = r.progNum, n.attribute = r.attribute, n.layer = 0xFFFF;
    }
    // After the loop i is the number of rows copied, 9.
    tree.line_count = i;
    tree.status = STATUS::NORMAL;
    seg->control[0].decodeStatus = T_MPEG_DECODE_SEQ::EXIT_AUDIO_MISSING;

    // The pointer and the slot's pidDisp are global state of the running program, so both are
    // saved before the test data replaces them.
    MPEG_DATA_ST *const kept = pMpegData;
    const int16_t pidDisp = last_mem->lstConfigInput[0].pstMpegConfig.pidDisp;
    pMpegData = seg.get();
    last_mem->lstConfigInput[0].pstMpegConfig.pidDisp = 0;
    MpegInitPidSelect();
    // Set after MpegInitPidSelect, so that this cursor position is the one in force for the
    // drawing call.
    decTree[0].cursorPos = 2;

    QFrame canvas;
    // Size and background match baseFrame as MPEG_PID::FlagInit sets it up.
    canvas.resize(1024, 652);
    QPalette p = canvas.palette();
    p.setColor(QPalette::Window, QColor(5, 5, 5));
    canvas.setPalette(p);
    TPaint painter(&canvas);
    m.MpegDispPidSelectTree(0, &painter);
    const QImage out = painter.picture()->toImage().convertToFormat(QImage::Format_RGB32);

    // The pointer must be put back before the function returns, because seg then frees the test
    // segment. The selection is initialised again once the real data is back in place.
    pMpegData = kept;
    last_mem->lstConfigInput[0].pstMpegConfig.pidDisp = pidDisp;
    MpegInitPidSelect();
    return out;
}
