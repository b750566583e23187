// Every page's texts on their character grid: on each page a user can reach
// (every mode and soft-key page of every unit kind, in the single, dual and
// quad layouts), as drawn on the window's layers, no text's pixels fall into
// a character cell of another text on its row, nor onto a drawn line of the
// page's table.

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "QD_TaskScale.h"
#include "overlay_fixture.h"
#include "text_ink.h"

namespace {

enum : short { EYE = 4, AUDIO_LOUDNESS = 7 };
// The register words of the ANC packet kinds found on link A.
const uint32_t PACKET1_A = 0x1114, PACKET2_A = 0x1116;

using Op = MainWindow::ReadoutOp;

struct Page {
    std::string name;
    short board, mode;
    short page;  // the status page of the status mode (SDI or MPEG), the picture mode of the picture mode
    void (*set)(PRESET_DATA_ST &p);
};

void Plain(PRESET_DATA_ST &) {}

#define SET(body) [](PRESET_DATA_ST &p) { body; }

// The pages beyond the status pages, and the Net-Q page's further views.
const Page PAGES[] = {
    {"SDI waveform", ID_SDI, MODE_WFM, 0, Plain},
    {"SDI vector", ID_SDI, MODE_VECTOR, 0, Plain},
    {"SDI 5-bar", ID_SDI, MODE_VECTOR, 0, SET(p.pstVector.modeVec5bar = 1)},
    {"SDI histogram", ID_SDI, MODE_VECTOR, 0, SET(p.pstVector.modeVec5bar = 2)},
    {"SDI CIE diagram", ID_SDI, MODE_VECTOR, 0, SET(p.pstVector.modeVec5bar = 3)},
    {"SDI CIE temperature", ID_SDI, MODE_VECTOR, 0, SET(p.pstVector.modeVec5bar = 3; p.pstVector.cieMode = 1)},
    {"SDI eye", ID_SDI, MODE_EYE, 0, Plain},
    {"SDI jitter", ID_SDI, MODE_EYE, 0, SET(p.pstEye.eyeMode = 1)},
    {"SDI FFT", ID_SDI, MODE_EYE, 0, SET(p.pstEye.eyeMode = 2)},
    {"SDI audio", ID_SDI, MODE_AUDIO, 0, Plain},
    {"SDI Net-Q words", ID_SDI, MODE_STATUS, 8, SET(p.pstStatSdi.ancNetQDisp = 1)},
    {"SDI Net-Q log", ID_SDI, MODE_STATUS, 8, SET(p.pstStatSdi.ancNetQDisp = 2)},
    {"SDI Net-Q two-channel check", ID_SDI, MODE_STATUS, 8, SET(p.pstStatSdi.ancNetQDisp = 3)},
    {"SDI status-Q log", ID_SDI, MODE_STATUS, 8, SET(p.pstStatSdi.ancNetQDisp = 4)},
    {"audio unit", AUDIO_LOUDNESS, MODE_AUDIO, 0, Plain},
    {"audio surround", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 1)},
    {"audio status", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 2)},
    {"audio Dolby metadata", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 2; p.pstAudio.displayMode = 3)},
    {"audio Dolby status", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 2; p.pstAudio.audDolby = 2)},
    {"audio 3", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 3)},
    {"audio loudness", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 4)},
    {"audio 8-channel", AUDIO_LOUDNESS, MODE_AUDIO, 0, SET(p.pstAudio.dispMode8 = 5)},
    {"composite waveform", ID_COMPOSITE, MODE_WFM, 0, Plain},
    {"composite vector", ID_COMPOSITE, MODE_VECTOR, 0, Plain},
    {"composite external reference", ID_COMPOSITE, MODE_STATUS, 0, Plain},
    {"MPEG waveform", ID_MPEG, MODE_WFM, 0, Plain},
    {"MPEG vector", ID_MPEG, MODE_VECTOR, 0, Plain},
    {"MPEG 5-bar", ID_MPEG, MODE_VECTOR, 0, SET(p.pstMpegVector.modeVec5bar = 1)},
    {"MPEG picture", ID_MPEG, MODE_PICTURE, 0, Plain},
    {"MPEG audio", ID_MPEG, MODE_AUDIO, 0, Plain},
    {"MPEG all bit rates", ID_MPEG, MODE_STATUS, 4, SET(p.pstMpegStatus.bitRateDispMode = 1)},
    {"MPEG eye", ID_MPEG, MODE_EYE, 0, Plain},
};

#undef SET

// The SDI status pages by number, the picture modes by number and the MPEG
// status pages with their numbers.
const char *const SDI_STATUS[] = {
    "status", "data dump", "external reference", "ANC packets", "EDH", "payload ID", "audio status",
    "audio control packet", "Net-Q", "ARIB captions", "CEA-708", "CEA-608", "program delivery", "VBI",
    "error log", "ANC trigger", "ANC custom", "ANC 5", "CM catch", "CM data", "AFD", "ANC list",
    "ANC list dump", "lip sync",
};
const char *const PICTURE[] = {
    "picture", "captions", "f-stop", "f-stop calibration", "f-stop display", "f-stop display 2", "caption log",
};
const std::pair<short, const char *> MPEG_STATUS[] = {
    {0, "errors"}, {1, "PID tree"}, {2, "PID tree 2"}, {3, "dump"}, {4, "bit rate"},
    {5, "ISDB errors"}, {6, "SFN"}, {7, "TMCC"}, {10, "event log"},
};

// Every page of the check.
std::vector<Page> AllPages()
{
    std::vector<Page> all(std::begin(PAGES), std::end(PAGES));
    for (short k = 0; k < short(std::size(SDI_STATUS)); k++)
        all.push_back({std::string("SDI ") + SDI_STATUS[k], ID_SDI, MODE_STATUS, k, Plain});
    for (short k = 0; k < short(std::size(PICTURE)); k++)
        all.push_back({std::string("SDI ") + PICTURE[k], ID_SDI, MODE_PICTURE, k, Plain});
    for (const auto &[k, name] : MPEG_STATUS)
        all.push_back({std::string("MPEG ") + name, ID_MPEG, MODE_STATUS, k, Plain});
    return all;
}

// One text as drawn: its pen start, its character cells (the pen's advance
// per character) between the cap line and the baseline, and its ink.
struct Text {
    const Op *op;
    qreal cell;
    int top, base;
    std::vector<QPoint> ink;
    bool InCharacterCell(const QPoint &p) const
    {
        if (p.y() < top || p.y() > base)
            return false;
        const int k = (int)std::floor((p.x() - op->x1) / cell);
        return k >= 0 && k < op->text.size() && op->text[k] != ' ';
    }
};

class CellText : public RegisterImageTest {
protected:
    // The drawing operations of window 0's scale and parameter layers; only
    // the parameter layer's with `readoutsOnly`.
    std::vector<Op> DrawPage(bool readoutsOnly)
    {
        std::vector<Op> ops;
        for (unsigned char layer : {0, 1}) {
            window->recordedLayer = window->GetLayer(0, layer);
            window->recordedReadouts.clear();
            if (layer == 0)
                window->disp_scale(0, -1);
            else
                window->WriteParam(0);
            if (layer == 1 || !readoutsOnly)
                for (Op &op : window->recordedReadouts)
                    ops.push_back(std::move(op));
        }
        window->recordedLayer = nullptr;
        window->recordedReadouts.clear();
        return ops;
    }
};

// What is wrong with the texts of `ops`: each text whose ink falls into a
// character cell of another text on its row, or onto a line.
std::vector<std::string> CellFaults(const std::vector<Op> &ops, const QSize &layer, int gridPixels, bool table)
{
    QImage lines(layer, QImage::Format_RGB32);
    lines.fill(Qt::black);
    {
        QPainter p(&lines);
        for (const Op &op : ops) {
            const bool thin = op.kind == Op::FILL && std::min(op.rect.width(), op.rect.height()) <= 2;
            if (table && (op.kind == Op::LINE || thin)) {
                Op white = op;
                white.colour = Qt::white;
                white.Play(p);
            }
        }
    }
    std::vector<Text> texts;
    for (const Op &op : ops) {
        if (op.kind != Op::TEXT || op.hscale != 1.0f || op.text.isEmpty() || op.font->pixelSize() != gridPixels)
            continue;
        const QFontMetricsF fm(*op.font);
        Text t{&op, fm.horizontalAdvance(op.text) / op.text.size(), (int)std::lround(op.y1 - fm.capHeight()), op.y1,
               {}};
        const QRect area = fm.boundingRect(op.text).toAlignedRect().translated(op.x1, op.y1).adjusted(-4, -4, 4, 4);
        for (const QPoint &p : drawn_alone(op, area))
            if (p.y() >= t.top && p.y() <= t.base)
                t.ink.push_back(p);
        texts.push_back(std::move(t));
    }
    std::vector<std::string> faults;
    auto where = [](const Text &t) {
        return "\"" + t.op->text.toStdString() + "\" at (" + std::to_string(t.op->x1) + ", " +
               std::to_string(t.op->y1) + ")";
    };
    for (const Text &t : texts) {
        for (const Text &u : texts) {
            if (&t == &u || (t.op->x1 == u.op->x1 && t.op->y1 == u.op->y1))
                continue;
            const auto into =
                std::find_if(t.ink.begin(), t.ink.end(), [&](const QPoint &p) { return u.InCharacterCell(p); });
            if (into != t.ink.end())
                faults.push_back(where(t) + " runs into " + where(u) + " at (" + std::to_string(into->x()) + ", " +
                                 std::to_string(into->y()) + ")");
        }
        const auto crossing = std::find_if(t.ink.begin(), t.ink.end(), [&](const QPoint &p) {
            return lines.rect().contains(p) && qGray(lines.pixel(p)) > 128;
        });
        if (crossing != t.ink.end())
            faults.push_back(where(t) + " crosses a line at (" + std::to_string(crossing->x()) + ", " +
                             std::to_string(crossing->y()) + ")");
    }
    return faults;
}

// The check itself on a label and its value one cell after it: the value
// in the font's own advance covers the label's colon, on its grid it does
// not; a table line through a character is found, one beside it is not.
TEST_F(CellText, FindsATextInTheNextCellAndOnALine)
{
    QFont own = window->textFont;
    own.setPixelSize(27);
    own.setLetterSpacing(QFont::PercentageSpacing, 100);
    QFont grid = own;
    grid.setLetterSpacing(QFont::AbsoluteSpacing, 16 - QFontMetricsF(own).horizontalAdvance(QLatin1Char('0')));
    auto text = [](const QFont &f, int x, const char *s) {
        Op op(Op::TEXT, x, 100);
        op.colour = Qt::white;
        op.font = f;
        op.text = s;
        return op;
    };
    auto line = [](int x) {
        Op op(Op::LINE, x, 60, x, 140);
        op.colour = Qt::white;
        return op;
    };
    struct Case {
        const char *what;
        std::vector<Op> ops;
        bool table, faulty;
    };
    const Case cases[] = {
        {"own advance", {text(own, 0, "COUNTDOWN:"), text(own, 160, "200")}, false, true},
        {"on the grid", {text(grid, 0, "COUNTDOWN:"), text(grid, 160, "200")}, false, false},
        {"line through a character", {text(grid, 0, "COUNTDOWN:"), line(40)}, true, true},
        {"line beside the text", {text(grid, 0, "COUNTDOWN:"), line(161)}, true, false},
        {"lines of a page without a table", {text(grid, 0, "COUNTDOWN:"), line(40)}, false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CellFaults(c.ops, QSize(240, 200), 27, c.table).empty(), !c.faulty) << c.what;
}

TEST_F(CellText, EveryPageKeepsItsTextsInTheirCells)
{
    const std::pair<short, short> layouts[] = {{1, 0}, {0, 0}, {0, 1}};  // single, dual, quad
    const char *names[] = {"single", "dual", "quad"};
    for (int l = 0; l < 3; l++)
        for (const Page &page : AllPages()) {
            for (int s = 0; s < 4; s++)
                last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = 63;
            last_mem->lstBoadId.idSlot[1] = last_mem->lstRealBoadId.idSlot[1] = AUDIO_LOUDNESS;
            last_mem->lstBoadId.idSlot[2] = last_mem->lstRealBoadId.idSlot[2] = EYE;
            layout(layouts[l].first, layouts[l].second);
            PRESET_DATA_ST &p = win(0);
            memset(&p, 0, sizeof p);
            last_mem->lstBoadId.idSlot[0] = last_mem->lstRealBoadId.idSlot[0] = page.board;
            p.pstDisplay.inputNo = 0;
            p.pstDisplay.mode = page.mode;
            if (page.mode == MODE_STATUS)
                p.pstStatSdi.statusMode = p.pstMpegStatus.statusMode = page.page;
            if (page.mode == MODE_PICTURE)
                p.pstPicture.mode = page.page;
            page.set(p);
            if (page.board == ID_SDI) {
                ASSERT_NO_FATAL_FAILURE(set_format(0, 2));  // 1080i/59.94
            }
            // Every ANC packet kind found, so that the ANC pages show their values.
            reg(PACKET1_A) = reg(PACKET2_A) = 0xFFFF;
            window->Reg_DumpArea(0);
            window->SetGeometryFrameSize();
            // A graticule's labels stand by its lines, not on the text grid.
            const bool graticule = page.mode == MODE_WFM || page.mode == MODE_VECTOR || page.mode == MODE_EYE;
            const std::vector<Op> ops = DrawPage(graticule);
            const int grid = l == 0 ? 27 : 14;  // the text font's default size in pixels
            const bool table = page.mode == MODE_STATUS;
            for (const std::string &fault : CellFaults(ops, window->GetLayer(0, 1)->size(), grid, table))
                ADD_FAILURE() << page.name << ", " << names[l] << ": " << fault;
        }
}

} // namespace
