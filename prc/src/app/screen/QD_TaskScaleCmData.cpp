// The labels of the CM data page and the text primitives of its Japanese
// texts, which are held in EUC-JP and drawn through the program's one
// EUC-JP converter with the program's monospace font.

#include <cstring>

#include "QD_ScaleData.h"
#include "text_colours.h"
#include "win_main.h"

namespace {

// The labels in EUC-JP (the characters they stand for in the comments).
char *cap_CM_DATA_TITLE = const_cast<char *>("NET-Q & CM DATA MONITOR for Dov");
char *cap_CM_DATA_NET_Q = const_cast<char *>("NET-Q:");
char *cap_CM_DATA_STATION_ID = const_cast<char *>("\xC8\xAF\xB6\xC9ID");  // 発局ID
char *cap_CM_DATA_VIDEO = const_cast<char *>("\xB1\xC7\xC1\xFC");        // 映像
char *cap_CM_DATA_AUDIO = const_cast<char *>("\xB2\xBB\xC0\xBC");        // 音声
char *cap_CM_DATA_DOWNMIX = const_cast<char *>("DOWNMIX");
char *cap_CM_DATA_Q1 = const_cast<char *>("Q1");
char *cap_CM_DATA = const_cast<char *>("CM DATA");
char *cap_CM_DATA_PROGRAM = const_cast<char *>("\xC8\xD6\xC1\xC8:");                           // 番組:
char *cap_CM_DATA_CHANCE = const_cast<char *>("CM\xA5\xC1\xA5\xE3\xA5\xF3\xA5\xB9:");          // CMチャンス:
char *cap_CM_DATA_MATERIAL = const_cast<char *>("CM\xC1\xC7\xBA\xE0:");                        // CM素材:
char *cap_CM_DATA_STATION = const_cast<char *>("\xC8\xAF\xB6\xC9:");                           // 発局:

// ROW_Q1 must stay the index of the Q1 row below, and the count must match the rows: a larger
// count would leave zeroed rows whose null text pointer the drawing loop dereferences.
const unsigned short SCALE_CHAR_CM_DATA_TBL_COUNT = 12, ROW_Q1 = 6;  // Q1 in yellow, the rest white
// Each row holds the address of a label pointer, so the text is looked up when the row is drawn.
// Positions are unscaled and relative to the origin.
const DISP_SCALE_CHAR_TBL scale_char_CM_DATA_tbl[SCALE_CHAR_CM_DATA_TBL_COUNT] = {
    {32, 10, &cap_CM_DATA_TITLE},        {32, 66, &cap_CM_DATA_NET_Q},     {64, 94, &cap_CM_DATA_STATION_ID},
    {64, 122, &cap_CM_DATA_VIDEO},       {64, 178, &cap_CM_DATA_AUDIO},    {64, 206, &cap_CM_DATA_DOWNMIX},
    {64, 234, &cap_CM_DATA_Q1},          {32, 290, &cap_CM_DATA},          {64, 318, &cap_CM_DATA_PROGRAM},
    {192, 318, &cap_CM_DATA_CHANCE},     {400, 318, &cap_CM_DATA_MATERIAL}, {560, 318, &cap_CM_DATA_STATION},
};

// The text as big-endian 16-bit characters, as the wide-text primitive takes them.
std::string utf16_be(const QString &text)
{
    std::string out;
    for (QChar c : text) {
        // High byte first: 発 (U+767A) becomes 76 7A. A character beyond 16 bits is two QChars and
        // so takes four bytes.
        out += static_cast<char>(c.unicode() >> 8);
        out += static_cast<char>(c.unicode() & 0xFF);
    }
    return out;
}

} // namespace

void MainWindow::DispTitleCmData()
{
    const short w = GetWindow(-1);
    // The table is drawn in three parts: rows 0-5 in white, row 6 in yellow, then 12 - 6 - 1 = 5
    // rows from row 7 in white.
    DispJpScaleCharaTbl(scale_char_CM_DATA_tbl, ROW_Q1, w);
    const DISP_SCALE_CHAR_TBL &q1 = scale_char_CM_DATA_tbl[ROW_Q1];
    DispJpScaleChara(q1.x, q1.y, 1, YELLOW, *q1.text, w, 0);
    DispJpScaleCharaTbl(scale_char_CM_DATA_tbl + ROW_Q1 + 1, SCALE_CHAR_CM_DATA_TBL_COUNT - ROW_Q1 - 1, w);
}

void MainWindow::DispJpScaleCharaTbl(const DISP_SCALE_CHAR_TBL *table, unsigned short count, short window)
{
    for (unsigned short i = 0; i < count; i++)
        DispJpScaleChara(table[i].x, table[i].y, 1, WHITE, *table[i].text, window, 0);
}

QString MainWindow::JpText(const char *text) const
{
    // The length comes from strlen, so the text must be non-null and zero-terminated.
    return eucJpCodec.decode(reinterpret_cast<const unsigned char *>(text), strlen(text));
}

void MainWindow::DrawJpChara(short x, short y, unsigned short size, unsigned short colour, const char *text,
                             short window, unsigned char flag)
{
    const std::string wide = utf16_be(JpText(text));
    // The byte count is passed along because ASCII characters have a zero high byte, so a zero
    // does not mark the end.
    charaUnicode(x, y, size, colour, wide.data(), window, flag, wide.size());
}

void MainWindow::DispJpScaleChara(short x, short y, unsigned short size, unsigned short colour, const char *text,
                                  short window, unsigned char flag)
{
    // The log takes the position before scaling and the text as UTF-8.
    keep_latest(scaleTextLog, TextCall{x, y, (short)size, colour, JpText(text).toStdString(), window});
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    // Only the position is scaled, not the character size or the origin: with sx 0.5 and originX
    // 0, x 64 lands at 32.
    DrawJpChara(round(x * sx) + originX, round(y * sy) + originY, size, colour, text, window, flag);
}

// Places text from the origin that disp_scale stored for this window, since originX and originY
// follow whichever window's scale was drawn last.
void MainWindow::DispJpParamChara(short x, short y, unsigned short size, unsigned short colour, const char *text,
                                  short window, unsigned char flag)
{
    const short w = GetWindow(window);
    keep_latest(textLog, TextCall{x, y, (short)size, colour, JpText(text).toStdString(), w});
    // Text for a window outside 0-3 is logged but not drawn, as w indexes the readout origins
    // below.
    if (w < 0 || w > 3)
        return;
    double sx = 1.0, sy = 1.0;
    GetSize(&sx, &sy, window);
    DrawJpChara(round(x * sx) + readoutX[w], round(y * sy) + readoutY[w], size, colour, text, window, flag);
}
