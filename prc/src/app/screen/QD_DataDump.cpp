// The SDI data dump page: the raw 10-bit words of the selected line, sixteen
// samples a page, each labelled and coloured by the tag the display
// processor puts in bits 10-13 of its dump word.
//
// The sample address is the buffer index k of the first row, 0 at the
// first word of EAV; the page numbers samples SMPTE-wise, s = (k + A) mod L.
// A refresh copies only the sixteen samples it shows (plus neighbours) out
// of the shared dump line; HOLD and the dump files copy the whole line.

#include <cstdio>
#include <string>

#include "QD_LineTiming.h"
#include "QD_TaskScale.h"
#include "comm.h"
#include "data_dump.h"
#include "disp_qt.h"
#include "last_mem.h"
#include "menu_layer.h"
#include "message.h"
#include "text_colours.h"
#include "win_main.h"

uint16_t data_dump_y_ch[DUMP_BUFFER_WORDS], data_dump_c_ch[DUMP_BUFFER_WORDS];
uint16_t Dual_data_dump_y_ch[DUMP_BUFFER_WORDS], Dual_data_dump_c_ch[DUMP_BUFFER_WORDS];

namespace {

const short ROWS = 16, ROW_Y = 92, ROW_STEP = 28, TITLE_X = 112, TITLE_Y = 36, HEADER_Y = 64;
// Words of one luma or chroma dump area (0x3000 bytes); the second link's
// words of a line start at word 2750 of the same area.
const int DUMP_AREA_WORDS = 0x3000 / 2, LINK_B_WORD = 2750;
const short SD_EAV_WORD = 1440, SD_ACTIVE = 720;
const short DISPLAY_SERIAL = 0, DISPLAY_COMPO = 1, DISPLAY_BINARY = 2, DISPLAY_DECIMAL = 3;

const char *const strCode[] = {" ", "AP", "TRS", "SYNC", "LN", "CRC", "ADF", "DID", "SDID", "DBN", "DC", "UDW", "CS"};

// Label (an entry of strCode) and colour by dump word tag.
struct TagLook {
    unsigned char label;
    unsigned short colour;
};
const TagLook TAG_LOOK[16] = {
    {1, YELLOW},  // 0 active picture
    {0, WHITE},   {0, WHITE}, {0, WHITE}, {0, WHITE}, {0, WHITE}, {0, WHITE}, {0, WHITE},
    {6, CYAN},    // 8 ADF
    {7, CYAN},    // 9 DID
    {9, CYAN},    // 10 DBN
    {8, CYAN},    // 11 SDID
    {10, CYAN},   // 12 DC
    {11, CYAN},   // 13 UDW
    {12, MAGENTA},// 14 checksum
    {0, WHITE},
};

// A word without tag: blank label, white.
const uint16_t UNTAGGED = 0x3C00;

T_STATUS_SDI &dump_settings(short w) { return window_data(w).pstStatSdi; }

const T_V_SAMP &raster(short fmt) { return sys_v_samp_tbl[fmt > 0 && fmt < FORMAT_INDEX_COUNT ? fmt : 0]; }

// Active samples of the page's numbering by format index.
short page_active(short fmt)
{
    if (fmt >= 14 && fmt <= 21)
        return 1280;
    if (fmt >= 70 && fmt <= 73)
        return 2048;
    if (fmt == FORMAT_525 || fmt == FORMAT_625)
        return SD_ACTIVE;
    return 1920;
}

const T_SDI_CONFIG *slot_config(short slot)
{
    const CONFIG_INPUT_ST *c = slot_data(slot);
    return c ? &c->pstSdiConfig : nullptr;
}

bool level_a(short slot) { return comm && slot >= 0 && slot < 4 && comm->det3gLevel[slot] == 3; }

// Word `index` of a dump area, 0 past its end or without the area.
uint16_t area_word(const uint16_t *area, int index)
{
    return area && index >= 0 && index < DUMP_AREA_WORDS ? area[index] : 0;
}

void hex3(char *out, size_t n, uint16_t word) { snprintf(out, n, "%03X", word & 0x3FF); }
void dec4(char *out, size_t n, uint16_t word) { snprintf(out, n, "%4d", word & 0x3FF); }
void bin10(char *out, size_t n, uint16_t word)
{
    if (n < 11)
        return;
    for (int b = 0; b < 10; b++)
        out[b] = (word >> (9 - b)) & 1 ? '1' : '0';
    out[10] = 0;
}

// The value of `word` in the page's number format.
void dump_value(char *out, size_t n, uint16_t word, short display)
{
    if (display == DISPLAY_BINARY)
        bin10(out, n, word);
    else if (display == DISPLAY_DECIMAL)
        dec4(out, n, word);
    else
        hex3(out, n, word);
}

short row_y(int i) { return (short)(ROW_Y + ROW_STEP * i); }

} // namespace

const char *MainWindow::DumpCharGet(unsigned short word) { return strCode[TAG_LOOK[(word >> 10) & 0xF].label]; }

unsigned short MainWindow::DumpColorGet(unsigned short word) { return TAG_LOOK[(word >> 10) & 0xF].colour; }

// 0 not 3G; 1 3G without level A; level A: 2 for 4:2:2 10-bit 1080p/60
// formats, else 3 for COMPO and 4 (two words a sample) for the others.
short MainWindow::is_dump_sample_double(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return 0;
    const short slot = GetSlot(w);
    const T_SDI_CONFIG *c = slot_config(slot);
    if (!c || (c->linkFormat != 3 && c->linkFormat != 4))
        return 0;
    if (!level_a(slot))
        return 1;
    const short fmt = GetFormat(w);
    if (fmt >= 60 && fmt <= 62)
        return 2;
    return dump_settings(w).dumpDisplay == DISPLAY_COMPO ? 3 : 4;
}

namespace {

// Stores the address fields of window w (and the active window's copy),
// then sends them to c_core: 966 first, 965 after.
void store_address(short w, short sample, short half)
{
    dump_settings(w).dumpFdValueSample = sample;
    dump_settings(w).dumpFdValueSample3ga = half;
    if (w == last_mem->lstPanel.displayNo) {
        tStatusD.dumpFdValueSample = sample;
        tStatusD.dumpFdValueSample3ga = half;
    }
    send_parameter(966, w, sample);
    send_parameter(965, w, half);
}

} // namespace

void MainWindow::DumpAddresSet(short delta, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const T_STATUS_SDI &s = dump_settings(w);
    const short c = is_dump_sample_double(w);
    int total = raster(GetFormat(w)).totalSamples;
    int a = s.dumpFdValueSample;
    if (c == 4) {
        total *= 2;
        a = s.dumpFdValueSample3ga + 2 * s.dumpFdValueSample;
    }
    int step = delta;
    if (s.dumpFd1Click == 1)
        step *= 10;
    else if (s.dumpFd1Click == 2)
        step *= 50;
    int v = a + step;
    if (total > 0) {
        v %= total;
        if (v < 0)
            v += total;
    }
    if (c == 4)
        store_address(w, (short)(v / 2), (short)(v % 2));
    else
        store_address(w, (short)v, 0);
}

void MainWindow::eav_address_set(short window)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        store_address(w, 0, 0);
}

void MainWindow::sav_address_set(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const short fmt = GetFormat(w);
    short sav;
    if (fmt == FORMAT_525)
        sav = 136;
    else if (fmt == FORMAT_625)
        sav = 142;
    else {
        const short c = is_dump_sample_double(w);
        sav = (short)(raster(fmt).totalSamples - (c == 3 || c == 4 ? 2 : 4) - page_active(fmt));
    }
    store_address(w, sav, 0);
}

// ---- copies into the dump buffers ------------------------------------------------

namespace {

// Where window w's dump words come from, by the input's class.
struct DumpSource {
    const uint16_t *luma, *chroma;
    const uint16_t *sdArea;  // SD: the area holding the serial words
    bool valid, sd, single, levelA;
    short dd;
};

// Buffer index k from source sample j of the line.
void copy_sample(const DumpSource &src, int k, int j)
{
    uint16_t y = 0, c = 0, yb = 0, cb = 0;
    bool dual = false;
    if (src.valid) {
        if (src.sd) {
            y = area_word(src.sdArea, 2 * j + 1), c = area_word(src.sdArea, 2 * j);
        } else if (src.single) {
            y = area_word(src.luma, j), c = area_word(src.chroma, j);
        } else {
            const int from = !src.levelA && src.dd == 1 ? j + LINK_B_WORD : j;
            y = area_word(src.luma, from), c = area_word(src.chroma, from);
            dual = src.levelA || src.dd == 2;
            if (dual)
                yb = area_word(src.luma, j + LINK_B_WORD), cb = area_word(src.chroma, j + LINK_B_WORD);
        }
    }
    data_dump_y_ch[k] = y, data_dump_c_ch[k] = c;
    // The link-B buffers change only where the input has a second link, or
    // are cleared with the rest without a signal.
    if (!src.valid || dual)
        Dual_data_dump_y_ch[k] = yb, Dual_data_dump_c_ch[k] = cb;
}

// The source of window w's copies. The sixteen-sample copy takes SD words
// from the luma area, the whole-line copy from the chroma area: the dump
// memory holds the serial stream in both.
DumpSource dump_source(MainWindow &m, short w, bool whole)
{
    const T_STATUS_SDI &s = dump_settings(w);
    const short slot = m.GetSlot(w);
    const T_SDI_CONFIG *c = slot_config(slot);
    DumpSource src{};
    src.luma = dumpY_Top[w], src.chroma = dumpC_Top[w];
    src.sdArea = whole ? src.chroma : src.luma;
    src.valid = m.Module1_FormatCheck(w) == 1;
    src.sd = m.GetHdSd(w) == 1;
    src.single = !c || c->linkFormat == 0;
    src.levelA = c && (c->linkFormat == 3 || c->linkFormat == 4) && level_a(slot);
    src.dd = m.GetEdition() == 11 || m.GetEdition() == 12 ? s.dumpDisplayDual / 3 : s.dumpDisplayDual;
    return src;
}

} // namespace

void MainWindow::data_dump_samp_read(unsigned short start, unsigned short count, unsigned short total,
                                     short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const DumpSource src = dump_source(*this, w, false);
    if (!src.single && src.dd == 2) {
        if (start != 0)
            start--;
        count += 2;
    }
    if (src.sd)
        count += 2;
    for (int k = start; k < start + count && k < DUMP_BUFFER_WORDS; k++) {
        // A stored address past the line wraps its source once; a row past
        // that reads nothing.
        const int j = k < total ? k : k - total;
        if (j < total)
            copy_sample(src, k, j);
        else
            copy_sample(DumpSource{}, k, 0);
    }
}

void MainWindow::data_dump_all_read(unsigned short total, short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    const DumpSource src = dump_source(*this, w, true);
    for (int k = 0; k < total && k < DUMP_BUFFER_WORDS; k++)
        copy_sample(src, k, k);
}

void MainWindow::data_dump_read(short, short sample, short window)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3 && sample >= 0)
        data_dump_samp_read((unsigned short)sample, ROWS, raster(GetFormat(w)).totalSamples, w);
}

void MainWindow::data_dump_read_all_hold(short window)
{
    const short w = GetWindow(window);
    if (w >= 0 && w <= 3)
        data_dump_all_read(raster(GetFormat(w)).totalSamples, w);
}

// ---- the page ----------------------------------------------------------------------

namespace {

// Reads the samples of the page (the held line in USB MEMORY mode, else
// from the first sample shown on); the first sample shown.
unsigned short read_page(MainWindow &m, short window)
{
    const T_STATUS_SDI &s = dump_settings(window);
    const unsigned short start = s.dumpFdValueSample < 0 ? 0 : s.dumpFdValueSample;
    if (s.dumpMode == 1)
        m.data_dump_read_all_hold(window);
    else
        m.data_dump_read(0, (short)start, window);
    return start;
}

} // namespace

void MainWindow::dump_data_regular(short window)
{
    const short w = GetWindow(window);
    if (w < 0 || w > 3)
        return;
    if (GetHdSd(w) == 1)
        dump_data525_regular(w);
    else
        dump_data_hd_regular(w);
    tDispQt.dumpPhase[w] = tDispQt.dumpPhase[w] >= 1 ? 0 : 1;
    AncInterrupt(w, -1);
}

void MainWindow::DispDumpLineNo(unsigned short line, short window)
{
    char text[40];
    snprintf(text, sizeof(text), "DATA DUMP LINE No. %4d", line);
    charaParam(TITLE_X, TITLE_Y, 1, WHITE, text, window, 0);
}

void MainWindow::dump_line525_disp(unsigned short x, unsigned short y, unsigned short line, short window)
{
    DispDumpLineNo(line, window);
    const short display = dump_settings(window).dumpDisplay;
    charaParam((short)x, (short)y, 1, CYAN,
               display == DISPLAY_COMPO || display == DISPLAY_DECIMAL
                   ? "        SAMPLE     Y        C.ADR     Cb        Cr"
                   : "        SAMPLE    COLOR     DATA",
               window, 0);
}

void MainWindow::dump_line_disp(unsigned short x, unsigned short y, unsigned short line, short window)
{
    DispDumpLineNo(line, window);
    const T_SDI_CONFIG *c = slot_config(GetSlot(window));
    if (c && c->linkFormat != 0) {
        dump_line_dual_header(window);
        return;
    }
    static const char *const SINGLE[] = {
        "        SAMPLE     Y       Cb/Cr",
        "        SAMPLE     Y        Cb        Cr",
        "        SAMPLE     Y            Cb/Cr",
        "        SAMPLE     Y        Cb        Cr",
    };
    const short display = dump_settings(window).dumpDisplay;
    charaParam((short)x, (short)y, 1, CYAN, SINGLE[display >= 0 && display <= 3 ? display : 0], window, 0);
}

void MainWindow::dump_data525_regular(short window)
{
    const unsigned short total = raster(GetFormat(window)).totalSamples;
    const unsigned short start = read_page(*this, window);
    dump_line525_disp(TITLE_X, HEADER_Y, LineNoGet(window), window);
    if (Module1_FormatCheck(window) != 1)
        return;
    dump_sample525_disp(240, ROW_Y, start, total, window);
    dump_525_disp(400, ROW_Y, start, total, window);
}

// SD labels and numbers: by sample in COMPO and DECIMAL, by serial word in
// SERIAL and BINARY.
void MainWindow::dump_sample525_disp(unsigned short x, unsigned short y, unsigned short start,
                                     unsigned short total, short window)
{
    const short display = dump_settings(window).dumpDisplay;
    char text[16];
    for (int i = 0; i < ROWS; i++) {
        const short ry = (short)(y + ROW_STEP * i);
        if (display == DISPLAY_COMPO || display == DISPLAY_DECIMAL) {
            const int k = start + i;
            if (k >= total || k + 1 >= DUMP_BUFFER_WORDS)
                break;
            int o = k + SD_ACTIVE;
            if (o >= total)
                o -= total;
            unsigned short colour = WHITE;
            if (k < 2 || (o >= total - 2 && o <= total - 1)) {
                charaParam(16, ry, 1, WHITE, k < 2 ? "[EAV]" : "[SAV]", window, 0);
            } else {
                colour = DumpColorGet(data_dump_y_ch[k]);
                charaParam(16, ry, 1, colour, DumpCharGet(data_dump_y_ch[k]), window, 0);
                if (k % 2 == 0) {
                    charaParam(96, ry, 1, DumpColorGet(data_dump_c_ch[k]), DumpCharGet(data_dump_c_ch[k]), window, 0);
                    colour = DumpColorGet(data_dump_c_ch[k + 1]);
                    charaParam(176, ry, 1, colour, DumpCharGet(data_dump_c_ch[k + 1]), window, 0);
                }
            }
            snprintf(text, sizeof(text), "<%4d>", o);
            charaParam((short)x, ry, 1, colour, text, window, 0);
        } else {
            const int k = start + i / 2, n = 2 * start + i;
            if (k >= total || k >= DUMP_BUFFER_WORDS)
                break;
            const uint16_t word = n % 2 == 0 ? data_dump_c_ch[k] : data_dump_y_ch[k];
            int number = n + SD_EAV_WORD;
            if (number >= 2 * total)
                number -= 2 * total;
            unsigned short colour = WHITE;
            if (number >= SD_EAV_WORD && number <= SD_EAV_WORD + 3)
                charaParam(48, ry, 1, WHITE, "[EAV]", window, 0);
            else if (number >= 2 * total - 4)
                charaParam(48, ry, 1, WHITE, "[SAV]", window, 0);
            else {
                colour = DumpColorGet(word);
                charaParam(48, ry, 1, colour, DumpCharGet(word), window, 0);
            }
            snprintf(text, sizeof(text), "<%4d>", number);
            charaParam((short)x, ry, 1, colour, text, window, 0);
            static const char *const NAME[] = {" Cb", " Y", " Cr", " Y'"};
            charaParam(400, ry, 1, colour, NAME[n % 4], window, 0);
        }
    }
}

void MainWindow::dump_525_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                               short window)
{
    const short display = dump_settings(window).dumpDisplay;
    char text[16];
    for (int i = 0; i < ROWS; i++) {
        const short ry = (short)(y + ROW_STEP * i);
        if (display == DISPLAY_COMPO || display == DISPLAY_DECIMAL) {
            const int k = start + i;
            if (k >= total || k + 1 >= DUMP_BUFFER_WORDS)
                break;
            const uint16_t yw = data_dump_y_ch[k];
            dump_value(text, sizeof(text), yw, display);
            charaParam((short)x, ry, 1, DumpColorGet(yw), text, window, 0);
            if (k % 2 != 0)
                continue;
            snprintf(text, sizeof(text), "<%3d>", (k + SD_ACTIVE) % total / 2);
            charaParam(560, ry, 1, DumpColorGet(yw), text, window, 0);
            const uint16_t cb = data_dump_c_ch[k], cr = data_dump_c_ch[k + 1];
            dump_value(text, sizeof(text), cb, display);
            charaParam(720, ry, 1, DumpColorGet(cb), text, window, 0);
            dump_value(text, sizeof(text), cr, display);
            charaParam(880, ry, 1, DumpColorGet(cr), text, window, 0);
        } else {
            const int k = start + i / 2, n = 2 * start + i;
            if (k >= total || k >= DUMP_BUFFER_WORDS)
                break;
            const uint16_t word = n % 2 == 0 ? data_dump_c_ch[k] : data_dump_y_ch[k];
            dump_value(text, sizeof(text), word, display);
            charaParam(560, ry, 1, DumpColorGet(word), text, window, 0);
        }
    }
}

void MainWindow::dump_data_hd_regular(short window)
{
    const T_STATUS_SDI &s = dump_settings(window);
    const short fmt = GetFormat(window);
    const unsigned short total = raster(fmt).totalSamples;
    const unsigned short start = read_page(*this, window);
    dump_line_disp(TITLE_X, HEADER_Y, LineNoGet(window), window);
    if (Module1_FormatCheck(window) != 1)
        return;
    const T_SDI_CONFIG *c = slot_config(GetSlot(window));
    if (c && c->linkFormat != 0) {
        dump_dual_disp(start, total, window);
        return;
    }
    if (fmt >= 14 && fmt <= 21)
        dump_sample720_disp(240, ROW_Y, start, total, window);
    else
        dump_sample_disp(240, ROW_Y, start, total, window);
    dump_y_ch_disp(400, ROW_Y, start, total, window);
    dump_c_ch_disp(s.dumpDisplay == DISPLAY_BINARY ? 624 : 560, ROW_Y, start, total, window, fmt == 20 || fmt == 21);
}

// The labels of a Y and a C word at x 48 and 128, each in its colour; the
// sample number's colour: white, else the Y label's, else the C label's.
unsigned short MainWindow::DumpWordLabels(short y, uint16_t yw, uint16_t cw, short window)
{
    charaParam(48, y, 1, DumpColorGet(yw), DumpCharGet(yw), window, 0);
    charaParam(128, y, 1, DumpColorGet(cw), DumpCharGet(cw), window, 0);
    unsigned short colour = WHITE;
    if (DumpColorGet(yw) != WHITE)
        colour = DumpColorGet(yw);
    if (DumpColorGet(cw) != WHITE)
        colour = DumpColorGet(cw);
    return colour;
}

namespace {

// The sample number of buffer index k on an HD page.
int hd_sample(int k, int active, int total) { return k + active >= total ? k + active - total : k + active; }

} // namespace

void MainWindow::dump_sample_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                                  short window)
{
    const int active = page_active(GetFormat(window));
    char text[16];
    for (int i = 0; i < ROWS; i++) {
        const int k = start + i;
        if (k >= total || k >= DUMP_BUFFER_WORDS)
            break;
        const short ry = (short)(y + ROW_STEP * i);
        const int s = hd_sample(k, active, total);
        unsigned short colour = WHITE;
        if (s >= active && s <= active + 3)
            charaParam(48, ry, 1, WHITE, "[EAV]", window, 0);
        else if (s >= total - 4)
            charaParam(48, ry, 1, WHITE, "[SAV]", window, 0);
        else {
            colour = DumpWordLabels(ry, data_dump_y_ch[k], data_dump_c_ch[k], window);
        }
        snprintf(text, sizeof(text), "<%4d>", s);
        charaParam((short)x, ry, 1, colour, text, window, 0);
    }
}

// 720p lines number from their 1280 active samples; the sample column
// itself is the same.
void MainWindow::dump_sample720_disp(unsigned short x, unsigned short y, unsigned short start,
                                     unsigned short total, short window)
{
    dump_sample_disp(x, y, start, total, window);
}

void MainWindow::dump_y_ch_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                                short window)
{
    const short display = dump_settings(window).dumpDisplay;
    char text[16];
    for (int i = 0; i < ROWS; i++) {
        const int k = start + i;
        if (k >= total || k >= DUMP_BUFFER_WORDS)
            break;
        dump_value(text, sizeof(text), data_dump_y_ch[k], display);
        charaParam((short)x, row_y(i) + (short)(y - ROW_Y), 1, DumpColorGet(data_dump_y_ch[k]), text, window, 0);
    }
}

// COMPO and DECIMAL split the chroma words into Cb and Cr columns by the
// parity of the sample number, which for the odd 720p/24 and /23.98 lines
// differs from the buffer index's after the wrap.
void MainWindow::dump_c_ch_disp(unsigned short x, unsigned short y, unsigned short start, unsigned short total,
                                short window, short)
{
    const short display = dump_settings(window).dumpDisplay;
    const int active = page_active(GetFormat(window));
    const bool split = display == DISPLAY_COMPO || display == DISPLAY_DECIMAL;
    char text[16];
    for (int i = 0; i < ROWS; i++) {
        const int k = start + i;
        if (k >= total || k >= DUMP_BUFFER_WORDS)
            break;
        const short cx = split && hd_sample(k, active, total) % 2 != 0 ? 720 : (short)x;
        dump_value(text, sizeof(text), data_dump_c_ch[k], display);
        charaParam(cx, row_y(i) + (short)(y - ROW_Y), 1, DumpColorGet(data_dump_c_ch[k]), text, window, 0);
    }
}

// In RUN the whole line is read for a file, unless a captured screen is
// shown; HOLD writes the frozen line as it stands.
void MainWindow::DumpReadForFile(short w)
{
    if (window_data(w).pstStatSdi.dumpMode == 0 && last_mem->lstCapture.display == 0)
        data_dump_read_all_hold(w);
}

// ---- the dump file body ----------------------------------------------------------

namespace {

enum DumpNumbers { NUMBERS_HEX, NUMBERS_DECIMAL, NUMBERS_BINARY };

void append_rows(std::string &text, const uint16_t *first, const uint16_t *second, int total, int active,
                 DumpNumbers numbers)
{
    char row[40];
    for (int i = 0; i < total && i < DUMP_BUFFER_WORDS; i++) {
        const int number = (i + active) % total;
        if (numbers == NUMBERS_BINARY) {
            char a[11], b[11];
            bin10(a, sizeof(a), first[i]);
            bin10(b, sizeof(b), second[i]);
            snprintf(row, sizeof(row), "%04d:%s,%s\r\n", number, a, b);
        } else if (numbers == NUMBERS_DECIMAL) {
            snprintf(row, sizeof(row), "%04d:%4d,%4d\r\n", number, first[i] & 0x3FF, second[i] & 0x3FF);
        } else {
            snprintf(row, sizeof(row), "%04d:%03X,%03X\r\n", number, first[i] & 0x3FF, second[i] & 0x3FF);
        }
        text += row;
    }
}

} // namespace

// Lines 2 to the end of a dump file of window w (the caller writes the date
// line): slot, link, reference, format, line and the sections of the dump
// buffers. `plainReference` maps `extRef` as it stands; otherwise an input
// without an external-reference link type shows INT unless the window shows
// the external-reference page.
std::string MainWindow::DumpFileBody(short w, bool plainReference)
{
    const PRESET_DATA_ST &d = window_data(w);
    const T_STATUS_SDI &s = d.pstStatSdi;
    const short slot = GetSlot(w);
    const T_SDI_CONFIG *c = slot_config(slot);
    const short linkFormat = c ? c->linkFormat : 0;
    const bool g3 = linkFormat == 3 || linkFormat == 4, levelA = g3 && level_a(slot);
    const bool edition = GetEdition() == 11 || GetEdition() == 12;
    const short dd = edition && !g3 ? s.dumpDisplayDual / 3 : s.dumpDisplayDual;
    std::string text;
    char line[64];

    const short input = d.pstDisplay.inputNo;
    if (input >= 0 && input <= 3)
        snprintf(line, sizeof(line), "SLOT %d\r\n", input + 1);
    else
        snprintf(line, sizeof(line), "SLOT NONE\r\n");
    text += line;

    if (!g3) {
        static const char *const DUAL[] = {" SDI DUAL LINK A\r\n", " SDI DUAL LINK B\r\n", " SDI DUAL LINK AB\r\n"};
        const short ab = GetAb(w, 1);
        if (ab == 0)
            text += " SDI A\r\n";
        else if (ab == 1)
            text += " SDI B\r\n";
        else if (ab == 2) {
            if (dd >= 0 && dd <= 2)
                text += DUAL[dd];
        } else
            text += " SDI NONE\r\n";
    } else {
        const char input3g = GetAb(w, 0) == 0 ? 'A' : 'B';
        const char *stream = dd == 0 ? " STREAM 1" : dd == 1 ? " STREAM 2" : " STREAM 1/2";
        if (levelA)
            snprintf(line, sizeof(line), " 3GA %c \r\n", input3g);
        else
            snprintf(line, sizeof(line), " 3GB %c%s\r\n", input3g, stream);
        text += line;
    }

    const short ref = d.pstWfm.extRef;
    const bool mapped = plainReference || (c && c->linkType != 0) ||
                        (d.pstDisplay.mode == MODE_STATUS && s.statusMode == 2);
    if (mapped)
        text += ref == 0 ? " REF INT\r\n" : ref == 1 ? " REF EXT\r\n" : " REF NONE\r\n";
    else
        text += ref == 0 || ref == 1 ? " REF INT\r\n" : " REF NONE\r\n";

    char scan[16], rate[16];
    GetBarFormat(scan, rate, w);
    text += std::string("FORMAT ") + scan + "/" + rate + "\r\n";
    snprintf(line, sizeof(line), "LINE NUMBER %4d\r\n", LineNoGet(w));
    text += line;
    text += "SAMPLE:DATA\r\n";

    const short fmt = GetFormat(w);
    const int total = raster(fmt).totalSamples, active = page_active(fmt);
    if (total <= 0)
        return text;
    const char *const YC = "ADDR:Y  ,C\r\n";
    if (linkFormat == 0) {
        text += YC;
        append_rows(text, data_dump_y_ch, data_dump_c_ch, total, active,
                    s.dumpDisplay == DISPLAY_BINARY    ? NUMBERS_BINARY
                    : s.dumpDisplay == DISPLAY_DECIMAL ? NUMBERS_DECIMAL
                                                       : NUMBERS_HEX);
        return text;
    }
    if (levelA) {
        text += YC;
        append_rows(text, data_dump_y_ch, data_dump_c_ch, total, active, NUMBERS_HEX);
        return text;
    }
    // Two sections: link A (stream 1) from the shown buffers, link B
    // (stream 2) from the shown buffers when it alone is shown, else from
    // the second link's.
    static const DumpNumbers EDITION_NUMBERS[] = {NUMBERS_BINARY, NUMBERS_DECIMAL, NUMBERS_HEX};
    const DumpNumbers numbers = edition && !g3 ? EDITION_NUMBERS[(s.dumpDisplayDual % 3 + 3) % 3] : NUMBERS_HEX;
    const char *header = g3 || !c || c->dualLinkSystem != 0 ? YC : "ADDR:G  ,B/R\r\n";
    if (dd == 0 || dd == 2) {
        text += g3 ? "STREAM 1\r\n" : "LINK A\r\n";
        text += header;
        append_rows(text, data_dump_y_ch, data_dump_c_ch, total, active, numbers);
    }
    if (dd == 1 || dd == 2) {
        text += g3 ? "STREAM 2\r\n" : "LINK B\r\n";
        text += header;
        if (dd == 1)
            append_rows(text, data_dump_y_ch, data_dump_c_ch, total, active, numbers);
        else
            append_rows(text, Dual_data_dump_y_ch, Dual_data_dump_c_ch, total, active, numbers);
    }
    return text;
}
