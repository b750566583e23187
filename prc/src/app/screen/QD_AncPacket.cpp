// The ANC packet summary page: for each packet kind the input board
// watches, whether it was found in the last interval. The row labels are
// the ANC titles of the scale layer.

#include "anc_register.h"
#include "anc_text.h"
#include "comm.h"
#include "last_mem.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// Turns detection bits into texts and draws them as the rows of the summary page. ANC_SUMMARY_ROWS
// is expanded three times, into the row numbers, the bit table and one MakeAnc1_ method per row,
// so the three stay in step. MakeAnc1Disp first calls AncInterrupt to point the packet words and
// ask for a read, then draws each row through AncSummaryRow, or the payload rows through the
// dual-link and 3G variants.
const short REAL_3G = 10;

enum SummaryRowId {
#define ROW_ID(name, word, bits, dummy) ROW_##name,
    ANC_SUMMARY_ROWS(ROW_ID)
#undef ROW_ID
};
struct SummaryRow {
    int word;  // 0 time-code status, 1 first, 2 second detection word
    uint16_t bits, dummy;
};
const SummaryRow SUMMARY_ROWS[] = {
#define ROW(name, word, bits, dummy) {word, bits, dummy},
    ANC_SUMMARY_ROWS(ROW)
#undef ROW
};

// Where a row is drawn: the first five in the upper column, the others below.
short row_x(int row) { return row <= ROW_Payload ? 384 : 512; }
// The upper rows step by 28 from 38, so row 4 lies at 150; the lower block starts at 206 with
// ROW_Eia_708_708cc.
short row_y(int row) { return row <= ROW_Payload ? 38 + 28 * row : 206 + 28 * (row - ROW_Eia_708_708cc); }

} // namespace

const char *MainWindow::AncSummaryRow(unsigned char valid, short window, int row)
{
    const short w = GetWindow(window);
    if (valid != 1 || w < 0 || w > 3)
        return ancSpace;
    const SummaryRow &r = SUMMARY_ROWS[row];
    const uint16_t word = *(r.word == 0 ? pTimeCodeInfo1 : r.word == 1 ? pAncPacket1 : pAncPacket2)[w];
    if (row == ROW_Edh && GetHdSd(w) != 1)
        return ancMissing;
    // The dummy bits are tested first, so a packet with both kinds of bit set reads as dummy.
    if (word & r.dummy)
        return ancDummy;
    return word & r.bits ? ancDetect : ancMissing;
}

#define ROW_MAKER(name, word, bits, dummy)                                                                          \
    const char *MainWindow::MakeAnc1_##name(unsigned char valid, short window)                                     \
    {                                                                                                              \
        return AncSummaryRow(valid, window, ROW_##name);                                                           \
    }
ANC_SUMMARY_ROWS(ROW_MAKER)
#undef ROW_MAKER

const char *MainWindow::MakeAnc1_Payload_Dual(unsigned char valid, short, const uint16_t *word)
{
    if (valid != 1)
        return ancSpace;
    // A null word, as before RegPoint has set the dual pointers, counts as missing.
    return word && (*word & SUMMARY_ROWS[ROW_Payload].bits) ? ancDetect : ancMissing;
}

const char *MainWindow::MakeAnc1_Payload_3G(unsigned char valid, short window, int stream)
{
    const short slot = GetSlot(window);
    if (valid != 1)
        return ancSpace;
    if (slot < 0 || slot > 3 || stream < 0 || stream > 1)
        return ancMissing;
    return comm->fmt_rd[slot][stream] & 0x0002 ? ancDetect : ancMissing;
}

void MainWindow::MakeAnc1Disp(short window)
{
    const short w = GetWindow(window), slot = GetSlot(w);
    if (w < 0 || w > 3)
        return;
    const short link = slot >= 0 && slot < 4 ? last_mem->lstConfigInput[slot].pstSdiConfig.linkFormat : 0;
    AncInterrupt(w, -1);
    const unsigned char valid = Module1_FormatCheck(w);
    auto draw = [&](short x, short y, const char *text) {
        // The colour hangs on the first letter of the text, so rewording the ANC texts can change
        // it.
        charaParam(x, y, 1, text[0] == 'D' ? CYAN : YELLOW, text, w, 1);
    };
    auto row = [&](int r) { draw(row_x(r), row_y(r), AncSummaryRow(valid, w, r)); };
    row(ROW_Audio);
    if (link == 0)
        row(ROW_Edh);
    row(ROW_Ltc);
    row(ROW_Vitc);
    if (link != 0) {
        // With a link format set, two payload rows, one per stream or link, replace the single one
        // at 150 and 178, and the lower block is not drawn.
        const bool g3 = GetId_Real(w) == REAL_3G;
        for (int k = 0; k < 2; k++)
            draw(384, 150 + 28 * k,
                 g3 ? MakeAnc1_Payload_3G(valid, w, k)
                    : MakeAnc1_Payload_Dual(valid, w, k == 0 ? pAncPacket2_DualA : pAncPacket2_DualB));
        return;
    }
    row(ROW_Payload);
    const int first = EnableStatusQ_Log(w) ? ROW_Afd : ROW_Eia_708_708cc;
    for (int r = first; r <= ROW_UserData2; r++)
        row(r);
}
