// Titles of the SDI status and ANC pages: the fixed captions each page's
// printer writes its values beside.

#include <initializer_list>

#include "QD_ScaleData.h"
#include "QD_TaskScale.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

const unsigned short CAPTION_COLOUR = 15, HEAD_COLOUR = 23;
enum { HD = 0, SD = 1 };
enum { REAL_ID_3G = 10 };
// A bit to be masked, not a whole version number: a version of 0x6 counts as optical too.
const uint16_t VERSION_OPTICAL = 0x4;

// Turns row numbers into a mask with bit r standing for row r, so rows({0, 1, 12}) is 0x1003. Row
// numbers must stay below 32, the width of the mask.
constexpr uint32_t rows(std::initializer_list<int> list)
{
    uint32_t mask = 0;
    for (int r : list)
        mask |= 1u << r;
    return mask;
}

// The SDI status tables' section heads and the rows each input hides: the
// EDH row on HD, the CRC, line-number and audio BCH and parity rows on SD,
// "Format" where the page prints the field frequency, and the gamut rows
// beside the status-Q log.
struct StatusRows {
    // The table's address is the key by which disp_scale_char_c_tbl finds its rule.
    const DISP_SCALE_CHAR_TBL *table;
    // Bits count positions in `table`, so inserting or moving a caption there means renumbering
    // the rows here.
    uint32_t heads, hiddenHd, hiddenSd;
    // When set, row 3 is left out while FreqReadoutOn holds for the window.
    bool formatByFrequency;
    uint32_t hiddenByQLog;
};
// A table not listed here, such as the optical ones, is drawn whole and in the plain caption
// colour. In the first entry an SD input loses rows 4, 5, 10, 23 and 24, an HD input only row 6.
const StatusRows STATUS_ROWS[] = {
    {scale_char_status_3470_tbl, rows({0, 1, 12, 15, 22}), rows({6}), rows({4, 5, 10, 23, 24}), true, rows({16, 17})},
    {scale_char_status_3470_dual_tbl, rows({0, 1, 13, 16, 19}), 0, 0, false, 0},
    {scale_char_status_3470_kt34ser06_tbl, rows({0, 1, 11, 14, 21}), rows({6}), rows({4, 5, 10, 22, 23}), true, 0},
    {scale_char_status_3470_kt34ser06_dual_tbl, rows({0, 1, 11, 14, 17}), 0, 0, false, 0},
    {scale_char_status_3470_kt34ser06_3g_tbl, rows({0, 1, 9, 12, 15}), 0, 0, false, 0},
};

// Link format and board version of the window's slot; a window without a
// slot counts as a single-link electrical unit.
short link_format(MainWindow &m, short w)
{
    // The slot is checked against both ends before it is used as an index, since GetSlot can give
    // a negative value for a window without input.
    const short s = m.GetSlot(w);
    return s >= 0 && s < 4 ? last_mem->lstConfigInput[s].pstSdiConfig.linkFormat : 0;
}
uint16_t board_version(MainWindow &m, short w)
{
    const short s = m.GetSlot(w);
    return s >= 0 && s < 4 ? comm->sdiBoardVersion[s] : 0;
}

// Does not limit the index, so callers check that the window is at most 3 before they come here.
const T_STATUS_SDI &status(short w) { return last_mem->lstPresetData[w].pstStatSdi; }

// The Japanese captions of the CM catch page, UTF-16BE.
const struct {
    short x, y;
    const char *text;
} CM_CATCH_WIDE[] = {
    {64, 94, "\x76\x7A\x5C\x40"},   {64, 318, "\x76\x7A\x5C\x40"}, {64, 122, "\x66\x20\x50\xCF"},
    {64, 178, "\x97\xF3\x58\xF0"},  {96, 346, "\x7D\x20\x67\x50"}, {176, 374, "\x53\x3A\x52\x06"},
    {64, 402, "\x5C\x40\x52\x25"},  {64, 430, "\x51\x71\x90\x1A\x30\xB3\x30\xFC\x30\xC9"},
};

} // namespace

// Draws `count` captions of a status-page table; the SDI status tables show
// their section heads in colour 23 and hide the rows the input has not.
void MainWindow::disp_scale_char_c_tbl(const DISP_SCALE_CHAR_TBL *table, unsigned short count)
{
    const short w = currentWindow;
    if (w > 3)
        return;
    // Stays null for a table without a rule, which leaves nothing hidden and no section heads.
    const StatusRows *rule = nullptr;
    for (const StatusRows &r : STATUS_ROWS)
        if (r.table == table)
            rule = &r;
    uint32_t hidden = 0;
    if (rule) {
        // Only the value SD selects the SD mask; any other answer from GetHdSd is handled as HD.
        hidden = GetHdSd(w) == SD ? rule->hiddenSd : rule->hiddenHd;
        if (rule->formatByFrequency && FreqReadoutOn(w))
            hidden |= rows({3});
        // Has an effect only on the first table of STATUS_ROWS, where it hides rows 16 and 17; the
        // other masks are 0.
        if (EnableStatusQ_Log(w))
            hidden |= rule->hiddenByQLog;
    }
    // `count` may be smaller than the table: the dump and log views pass 1 or 2 to draw just the
    // leading title rows.
    for (unsigned short i = 0; i < count; i++) {
        // The masks have 32 bits and a shift by 32 or more is undefined, so the index is tested
        // first. Rows from 32 on are always drawn, in the caption colour.
        if (i < 32 && (hidden >> i & 1))
            continue;
        const unsigned short colour = rule && i < 32 && (rule->heads >> i & 1) ? HEAD_COLOUR : CAPTION_COLOUR;
        // Each caption has its own coordinates in the table, so a hidden row leaves its place
        // empty and the rows below do not move up.
        chara2(table[i].x, table[i].y, 1, colour, *table[i].text, w, 0);
    }
}

// The SDI status page of an optical, 3G or electrical unit in its link mode.
void MainWindow::disp_multi_scale_status()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const short link = link_format(*this, w);
    // The optical bit is tested before the unit's id, so an optical board gets the optical
    // captions even when GetId_Real reports the 3G id.
    if (board_version(*this, w) & VERSION_OPTICAL) {
        if (link == 0)
            disp_scale_char_c_tbl(scale_char_status_3470_OPT_P_tbl, SCALE_CHAR_STATUS_3470_OPT_P_TBL_COUNT);
        else
            disp_scale_char_c_tbl(scale_char_status_3470_dual_OPT_P_tbl, SCALE_CHAR_STATUS_3470_DUAL_OPT_P_TBL_COUNT);
    } else if (GetId_Real(w) == REAL_ID_3G) {
        // Link format 0 is the single-link page, 3 and 4 share the 3G page, and what remains, such
        // as 1 and 2, gets the dual-link page.
        if (link == 0)
            disp_scale_char_c_tbl(scale_char_status_3470_kt34ser06_tbl, SCALE_CHAR_STATUS_3470_KT34SER06_TBL_COUNT);
        else if (link == 3 || link == 4)
            disp_scale_char_c_tbl(scale_char_status_3470_kt34ser06_3g_tbl,
                                  SCALE_CHAR_STATUS_3470_KT34SER06_3G_TBL_COUNT);
        else
            disp_scale_char_c_tbl(scale_char_status_3470_kt34ser06_dual_tbl,
                                  SCALE_CHAR_STATUS_3470_KT34SER06_DUAL_TBL_COUNT);
    } else if (link == 0) {
        disp_scale_char_c_tbl(scale_char_status_3470_tbl, SCALE_CHAR_STATUS_3470_TBL_COUNT);
    } else {
        // On an electrical unit every link format other than 0 comes here, 3 and 4 included.
        disp_scale_char_c_tbl(scale_char_status_3470_dual_tbl, SCALE_CHAR_STATUS_3470_DUAL_TBL_COUNT);
    }
}

// The dump page prints everything on the parameter layer.
void MainWindow::disp_multi_scale_data() {}

// The link format decides first; the status-Q log changes the captions only when the format is
// none of 1 to 4, as on a single link or a window without a slot.
void MainWindow::disp_anc_packet_title_status()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const short link = link_format(*this, w);
    if (link == 3 || link == 4)
        disp_scale_char_c_tbl(scale_char_ANC_PACKET_3G_tbl, SCALE_CHAR_ANC_PACKET_3G_TBL_COUNT);
    else if (link == 1 || link == 2)
        disp_scale_char_c_tbl(scale_char_ANC_PACKET_DUAL_tbl, SCALE_CHAR_ANC_PACKET_DUAL_TBL_COUNT);
    else if (EnableStatusQ_Log(w))
        disp_scale_char_c_tbl(scale_char_ANC_PACKET_QVB_tbl, SCALE_CHAR_ANC_PACKET_QVB_TBL_COUNT);
    else
        disp_scale_char_c_tbl(scale_char_ANC_PACKET_tbl, SCALE_CHAR_ANC_PACKET_TBL_COUNT);
}

void MainWindow::disp_edh_title_status()
{
    // This check has to come before status(), which indexes the presets with the window as it
    // stands; the same check further down the drawing path would be too late.
    if (currentWindow > 3)
        return;
    if (status(currentWindow).edhDisplay != 0)
        disp_scale_char_c_tbl(scale_char_edh_status_dump_tbl, SCALE_CHAR_EDH_STATUS_DUMP_TBL_COUNT);
    else
        disp_scale_char_c_tbl(scale_char_edh_status_tbl, SCALE_CHAR_EDH_STATUS_TBL_COUNT);
}

// ARIB captions only on a single-link input.
void MainWindow::disp_format_id_title_status()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    // A window without a slot has link format 0 here, so it can show the ARIB captions as well.
    if (status(w).ancIdPacket != 0 && link_format(*this, w) == 0)
        disp_scale_char_c_tbl(scale_char_format_id_tbl_arib, SCALE_CHAR_FORMAT_ID_TBL_ARIB_COUNT);
    else
        disp_scale_char_c_tbl(scale_char_format_id_tbl_smpte, SCALE_CHAR_FORMAT_ID_TBL_SMPTE_COUNT);
}

// The dump views keep the title rows only.
void MainWindow::disp_multi_audio_scale_status()
{
    const short w = currentWindow;
    if (w > 3)
        return;
    const bool sd = GetHdSd(w) == SD, dump = status(w).audioDisplay != 0;
    // The dump view draws rows 0 and 1 of whichever table fits the input, so both audio tables
    // must keep their title rows in front.
    disp_scale_char_c_tbl(sd ? scale_char_audio_status_sd_tbl : scale_char_audio_status_hd_tbl,
                          dump ? 2 : sd ? SCALE_CHAR_AUDIO_STATUS_SD_TBL_COUNT : SCALE_CHAR_AUDIO_STATUS_HD_TBL_COUNT);
}

void MainWindow::disp_anc_cc_title_status()
{
    if (currentWindow <= 3)
        disp_scale_char_c_tbl(scale_char_ANC_CC_tbl,
                              status(currentWindow).ancAribCcDisp != 0 ? 2 : SCALE_CHAR_ANC_CC_TBL_COUNT);
}

// TEXT all rows, DUMP the title and line, the logs the title only.
void MainWindow::disp_anc_net_q_title_status()
{
    if (currentWindow > 3)
        return;
    // Views 0, 1, 2 and 4 draw from one table and differ only in how many leading rows they take;
    // view 3 has a table of its own. An unknown view draws no captions.
    switch (status(currentWindow).ancNetQDisp) {
    case 0: disp_scale_char_c_tbl(scale_char_ANC_NET_Q_tbl, SCALE_CHAR_ANC_NET_Q_TBL_COUNT); break;
    case 1: disp_scale_char_c_tbl(scale_char_ANC_NET_Q_tbl, 2); break;
    case 2:
    case 4: disp_scale_char_c_tbl(scale_char_ANC_NET_Q_tbl, 1); break;
    case 3: disp_scale_char_c_tbl(scale_char_ANC_NET_Q_STATUS_tbl, SCALE_CHAR_ANC_NET_Q_STATUS_TBL_COUNT); break;
    default: break;
    }
}

void MainWindow::disp_anc_user_data_title_status()
{
    // No window check is needed here, because no preset is read and disp_scale_char_c_tbl returns
    // by itself for a window above 3.
    disp_scale_char_c_tbl(scale_char_ANC_USER_DATA_tbl, SCALE_CHAR_ANC_USER_DATA_TBL_COUNT);
}

void MainWindow::disp_cc708_title_status()
{
    // The window is tested before the call because its argument already reads the preset. A
    // non-zero display setting keeps only the first row.
    if (currentWindow <= 3)
        disp_scale_char_c_tbl(scale_char_cc708_tbl,
                              status(currentWindow).ancSmpte708Disp != 0 ? 1 : SCALE_CHAR_CC708_TBL_COUNT);
}

void MainWindow::disp_cc608_title_status()
{
    if (currentWindow <= 3)
        disp_scale_char_c_tbl(scale_char_cc608_tbl,
                              status(currentWindow).ancSmpte608Disp != 0 ? 1 : SCALE_CHAR_CC608_TBL_COUNT);
}

void MainWindow::disp_pd_title_status() { disp_scale_char_c_tbl(scale_char_pd_tbl, SCALE_CHAR_PD_TBL_COUNT); }

void MainWindow::disp_vbi_title_status() { disp_scale_char_c_tbl(scale_char_vbi_tbl, SCALE_CHAR_VBI_TBL_COUNT); }

void MainWindow::DispTitleTrigger()
{
    // Any trigger view other than 0 keeps the first two rows of the table.
    if (currentWindow <= 3)
        disp_scale_char_c_tbl(scale_char_TRIGGER_tbl,
                              status(currentWindow).ancAribCcTrigger != 0 ? 2 : SCALE_CHAR_TRIGGER_TBL_COUNT);
}

void MainWindow::DispTitleCustom()
{
    disp_scale_char_c_tbl(scale_char_CUSTOM_tbl, SCALE_CHAR_CUSTOM_TBL_COUNT);
}

void MainWindow::DispTitleCmCatch()
{
    disp_scale_char_c_tbl(scale_char_CM_CATCH_tbl, SCALE_CHAR_CM_CATCH_TBL_COUNT);
    // These captions are drawn one by one through chara2Unicode because their text is two bytes
    // per character, while the table above goes through chara2.
    for (const auto &c : CM_CATCH_WIDE)
        chara2Unicode(c.x, c.y, 1, CAPTION_COLOUR, c.text, currentWindow, 0, 255);
}

void MainWindow::DispTitleAfd()
{
    if (currentWindow > 3)
        return;
    // Dump and text views have separate tables here, so each is drawn in full instead of being cut
    // to its title rows.
    if (status(currentWindow).afdDisp != 0)
        disp_scale_char_c_tbl(scale_char_status_afd_dump_tbl, SCALE_CHAR_STATUS_AFD_DUMP_TBL_COUNT);
    else
        disp_scale_char_c_tbl(scale_char_status_afd_text_tbl, SCALE_CHAR_STATUS_AFD_TEXT_TBL_COUNT);
}

void MainWindow::DispTitleAncList()
{
    disp_scale_char_c_tbl(scale_char_status_anc_list_tbl, SCALE_CHAR_STATUS_ANC_LIST_TBL_COUNT);
}

void MainWindow::DispTitleAncListDump()
{
    disp_scale_char_c_tbl(scale_char_status_anc_list_dump_tbl, SCALE_CHAR_STATUS_ANC_LIST_DUMP_TBL_COUNT);
}
