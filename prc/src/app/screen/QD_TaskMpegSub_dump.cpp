// The table and packet dump page, the TMCC and SFN pages of an ISDB-T
// stream, the all-PID bit-rate page and the event-log page of an MPEG
// input: each builds its lines from segment `mpeg` afresh on every redraw.

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "QD_TaskMpegSub.h"
#include "last_mem.h"
#include "message.h"
#include "win_main.h"

namespace {

// These codes go to charaParam as its fourth argument and to lineParam as its seventh, and the
// bit-rate page also compares them to decide how a row's rate is drawn.
enum : unsigned short { TITLE = 23, LABEL = 15, GREEN = 17, GOOD = 18, WARN = 19, GREY = 30 };
// A PID has 13 bits and ends at 8191, so NO_PID cannot collide with a real one. ISDB_MARK is
// compared with layer fields, not with PIDs.
enum : uint16_t { NO_PID = 0xFFFF, ISDB_MARK = 0xFFFE };
// Node kinds of the dump choices.
enum : uint16_t { K_TS_ID = 0, K_PAT = 1, K_PMT = 2, K_CAT = 3, K_NIT = 4, K_SDT = 9, K_BIT = 14, K_IIP = 18,
                  K_DVB_ASI = 22 };

// The segment pointer is tested as well as the range, because control() indexes and dereferences
// without a check of its own. Call this before control() in each page method.
bool valid_slot(short slot) { return slot >= 0 && slot < 4 && pMpegData; }
// Returns a reference into the segment, not a copy, so the caller must have passed valid_slot()
// first.
const ST_MPEG_CONTROL &control(short slot) { return pMpegData->control[slot]; }
// The single and quad layouts; the dual layout when both settings are 0.
bool single_or_quad() { return last_mem->lstPanel.displayMultiSel != 0 || last_mem->lstPanel.displayMultiMode != 0; }

// The first shown row of a scrolled list of n rows, `capacity` per page:
// the stored row moved by the pending step and kept in range; the stored
// row and the step stay untouched while everything fits.
int first_row(int n, int capacity, int32_t &stored, int32_t &step)
{
    // A list that fits starts at row 0 whatever is stored, so the old position comes back if the
    // list grows beyond a page again.
    if (n <= capacity)
        return 0;
    int f = stored + step;
    // With n = 40 and capacity = 15 the last start is 25: a stored 20 moved by 10 gives 30 and is
    // cut to 25, while a stored 0 moved by -1 stays at 0.
    f = f < 0 ? 0 : f > n - capacity ? n - capacity : f;
    stored = f;
    // Clearing the step makes a key press count once; otherwise each redraw would scroll the list
    // further.
    step = 0;
    return f;
}

}  // namespace

// The lines of one dump page (also the rows of the SFN page): value in
// decimal, value in hexadecimal, name.
class CdumpStr {
public:
    // The add methods start from a zeroed ST_STR, so a column they do not fill prints as an empty
    // string.
    struct ST_STR {
        char decimal[20];
        char hex[20];
        char syntax[50];
    };
    // A field line: the value as "%6d" and by `hexFormat`.
    void add(const char *syntax, unsigned value, const char *hexFormat)
    {
        // A value of 8191 with the format "%04X" becomes "  8191" and "1FFF". Both number texts
        // are cut at nine characters, which leaves room for the eight digits that the largest
        // unsigned value takes in hexadecimal.
        ST_STR s{};
        snprintf(s.decimal, 10, "%6d", value);
        snprintf(s.hex, 10, hexFormat, value);
        snprintf(s.syntax, sizeof s.syntax, "%s", syntax);
        lines.push_back(s);
    }
    // The CRC line has no decimal text. It needs its own method because it takes a 32-bit value
    // padded to eight digits, where the field tables point only at 16-bit members.
    void crc(uint32_t value)
    {
        ST_STR s{};
        snprintf(s.hex, 10, "%08" PRIX32, value);
        snprintf(s.syntax, sizeof s.syntax, "CRC_32");
        lines.push_back(s);
    }
    // A row of the SFN page: the value in both columns.
    void row(const char *syntax, const char *value)
    {
        ST_STR s{};
        snprintf(s.decimal, sizeof s.decimal, "%s", value);
        snprintf(s.hex, sizeof s.hex, "%s", value);
        snprintf(s.syntax, sizeof s.syntax, "%s", syntax);
        lines.push_back(s);
    }
    std::vector<ST_STR> lines;
};

namespace {

// One header line of a dump: label, member, hexadecimal format.
template <class R>
struct Field {
    const char *label;
    // The pointer to member lets one loop print different record types. It binds only to uint16_t
    // members, so a field of another width needs a line of its own, as the CRC has.
    uint16_t R::*member;
    const char *hex;
};
// The array is taken by reference so that N is deduced, and a line added to a table is printed
// without a count to update. The table order is the order of lines on the page.
template <class R, size_t N>
void add_fields(CdumpStr &d, const R &r, const Field<R> (&fields)[N])
{
    for (const Field<R> &f : fields)
        d.add(f.label, r.*f.member, f.hex);
}

// The widths in the formats follow the usual digits of a field. Padding with blanks or zeros does
// not shift the last digit, since PrintStatusMpegDump places the text by its right edge.
const Field<T_SECTION_PAT> PAT_HEAD[] = {
    {"table_id", &T_SECTION_PAT::table_id, "%02X"},
    {"section_syntax_indicator", &T_SECTION_PAT::section_syntax_indicator, "%4X"},
    {"section_length", &T_SECTION_PAT::section_length, "%03X"},
    {"transport_stream_id", &T_SECTION_PAT::transport_stream_id, "%04X"},
    {"version_number", &T_SECTION_PAT::version_number, "%02X"},
    {"current_next_indicator", &T_SECTION_PAT::current_next_indicator, "%4X"},
    {"section_number", &T_SECTION_PAT::section_number, "%02X"},
    {"last_section_number", &T_SECTION_PAT::last_section_number, "%02X"},
};
const Field<T_SECTION_PMT> PMT_HEAD[] = {
    {"table_id", &T_SECTION_PMT::table_id, "%02X"},
    {"section_syntax_indicator", &T_SECTION_PMT::section_syntax_indicator, "%4X"},
    {"section_length", &T_SECTION_PMT::section_length, "%03X"},
    {"program_number", &T_SECTION_PMT::program_number, "%04X"},
    {"version_number", &T_SECTION_PMT::version_number, "%02X"},
    {"current_next_indicator", &T_SECTION_PMT::current_next_indicator, "%4X"},
    {"section_number", &T_SECTION_PMT::section_number, "%02X"},
    {"last_section_number", &T_SECTION_PMT::last_section_number, "%02X"},
    {"PCR_PID", &T_SECTION_PMT::pcr_pid, "%04X"},
    {"program_info_length", &T_SECTION_PMT::program_info_length, "%02X"},
};
const Field<T_SECTION_CAT> CAT_HEAD[] = {
    {"table_id", &T_SECTION_CAT::table_id, "%02X"},
    {"section_syntax_indicator", &T_SECTION_CAT::section_syntax_indicator, "%4X"},
    {"section_length", &T_SECTION_CAT::section_length, "%3X"},
    {"version_number", &T_SECTION_CAT::version_number, "%02X"},
    {"current_next_indicator", &T_SECTION_CAT::current_next_indicator, "%4X"},
    {"section_number", &T_SECTION_CAT::section_number, "%02X"},
    {"last_section_number", &T_SECTION_CAT::last_section_number, "%02X"},
};
const Field<T_SECTION_NIT> NIT_HEAD[] = {
    {"table_id", &T_SECTION_NIT::table_id, "%02X"},
    {"section_syntax_indicator", &T_SECTION_NIT::section_syntax_indicator, "%4X"},
    {"section_length", &T_SECTION_NIT::section_length, "%03X"},
    {"network_id", &T_SECTION_NIT::network_id, "%04X"},
    {"version_number", &T_SECTION_NIT::version_number, "%02X"},
    {"current_next_indicator", &T_SECTION_NIT::current_next_indicator, "%4X"},
    {"section_number", &T_SECTION_NIT::section_number, "%2X"},
    {"last_section_number", &T_SECTION_NIT::last_section_number, "%2X"},
    {"network_dscrpt_length", &T_SECTION_NIT::net_dscrpt_length, "%3X"},
    {"TS_loop_length", &T_SECTION_NIT::ts_loop_length, "%3X"},
};
// These lines repeat for each entry of the transport stream loop. The first label opens an entry
// and the indented ones with dashes belong to it; the service and broadcaster tables below follow
// the same pattern.
const Field<ST_TS_INFO> NIT_TS[] = {
    {"TS_ID", &ST_TS_INFO::ts_stream_id, "%04X"},
    {" --original_network_id", &ST_TS_INFO::org_network_id, "%04X"},
    {" --TS_dscrpt_length", &ST_TS_INFO::ts_dscrpt_length, "%3X"},
};
const Field<T_SECTION_SDT> SDT_HEAD[] = {
    {"table_id", &T_SECTION_SDT::table_id, "%02X"},
    {"section_syntax_indicator", &T_SECTION_SDT::section_syntax_indicator, "%4X"},
    {"section_length", &T_SECTION_SDT::section_length, "%3X"},
    {"TS_ID", &T_SECTION_SDT::ts_id, "%04X"},
    {"version_number", &T_SECTION_SDT::version_number, "%02X"},
    {"current_next_indicator", &T_SECTION_SDT::current_next_indicator, "%4X"},
    {"section_number", &T_SECTION_SDT::section_number, "%02X"},
    {"last_section_number", &T_SECTION_SDT::last_section_number, "%02X"},
    {"original_network_id", &T_SECTION_SDT::org_net_id, "%02X"},
};
const Field<ST_SERVICE_INFO> SDT_SERVICE[] = {
    {"  service_id", &ST_SERVICE_INFO::service_id, "%04X"},
    {"   --EIT_user_def_flag", &ST_SERVICE_INFO::eit_user_def_flag, "%X"},
    {"   --EIT_schedule_flag", &ST_SERVICE_INFO::eit_schedule_flag, "%X"},
    {"   --EIT_present_follow_flag", &ST_SERVICE_INFO::eit_present_follow_flag, "%2X"},
    {"   --running_status", &ST_SERVICE_INFO::running_status, "%2X"},
    {"   --free_CA_mode", &ST_SERVICE_INFO::free_ca_mode, "%2X"},
    {"   --dscrpt_loop_length", &ST_SERVICE_INFO::dscrpt_loop_length, "%3X"},
};
const Field<T_SECTION_BIT> BIT_HEAD[] = {
    {"table_id", &T_SECTION_BIT::table_id, "%02X"},
    {"section_syntax_indicator", &T_SECTION_BIT::section_syntax_indicator, "%4X"},
    {"section_length", &T_SECTION_BIT::section_length, "%3X"},
    {"original_network_id", &T_SECTION_BIT::org_network_id, "%04X"},
    {"version_number", &T_SECTION_BIT::version_number, "%02X"},
    {"current_next_indicator", &T_SECTION_BIT::current_next_indicator, "%4X"},
    {"section_number", &T_SECTION_BIT::section_number, "%02X"},
    {"last_section_number", &T_SECTION_BIT::last_section_number, "%02X"},
    {"first_dscrpt_length", &T_SECTION_BIT::first_dscrpt_length, "%3X"},
};
const Field<T_BC_INFO> BIT_BROADCASTER[] = {
    {"  broadcaster_id", &T_BC_INFO::bc_id, "%02X"},
    {"   --B.C. dscrpt_length", &T_BC_INFO::bc_dscrpt_length, "%2X"},
};
const Field<T_PACKET_HEAD> PACKET_HEAD[] = {
    {"sync_byte", &T_PACKET_HEAD::sync_byte, "%02X"},
    {"transport_error_indicator", &T_PACKET_HEAD::transport_error_indicator, "%4X"},
    {"payload_unit_start_indicator", &T_PACKET_HEAD::payload_unit_start_indicator, "%4X"},
    {"transport_priority", &T_PACKET_HEAD::transport_priority, "%4X"},
    {"PID", &T_PACKET_HEAD::pid, "%04X"},
    {"transport_scrambling_control", &T_PACKET_HEAD::transport_scrambling_control, "%4X"},
    {"adaptation_field_control", &T_PACKET_HEAD::adaptation_field_control, "%4X"},
    {"continuity_counter", &T_PACKET_HEAD::continuity_counter, "%4X"},
};
// The four lines of an IIP layer, by label stem.
const Field<ST_LAYER_PARAM> IIP_LAYER[] = {
    {"Modulation_L", &ST_LAYER_PARAM::modulation_scheme, "%X"},
    {"Code_rate_L", &ST_LAYER_PARAM::coding_rate_of_inner_code, "%X"},
    {"Time_interleave_L", &ST_LAYER_PARAM::length_of_time_inter_leaving, "%X"},
    {"Segments_L", &ST_LAYER_PARAM::number_of_segments, "%X"},
};

// Counts come from the segment and drive loops over its arrays, so they are forced into
// 0..capacity first: 60 with capacity 50 gives 50, and -1 gives 0. The capacity passed must not
// exceed the array's size.
int bounded(int count, int capacity) { return count < 0 ? 0 : count > capacity ? capacity : count; }

// The builders: the lines of one record; whether the record is valid.
bool dump_pat(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    // As in the other builders, the lines are made even from a record that is not valid. The
    // result tells the caller whether to show them or drop them.
    const T_SECTION_PAT &r = c.dumpPAT;
    add_fields(d, r, PAT_HEAD);
    // The NIT entry is kept apart from the programme loop, and its line is left out when the PID
    // holds the no-PID mark.
    if (r.nit.pid != NO_PID)
        d.add("NIT_PID", r.nit.pid, "%04X");
    for (int i = 0; i < bounded(r.program_table_count, 50); i++) {
        d.add("PMT_PID", r.prog[i].pid, "%04X");
        d.add(" --program_number", r.prog[i].number, "%04X");
    }
    d.crc(r.crc);
    return r.is_valid != 0;
}
bool dump_pmt(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    const T_SECTION_PMT &r = c.dumpDumpPMT;
    add_fields(d, r, PMT_HEAD);
    for (int i = 0; i < bounded(r.es_info_count, 100); i++) {
        // The label of an elementary stream line is the text of its stream type, so the page reads
        // as type and PID. The size of 32 meets the minimum that getStringStreamType asks for.
        char type[32];
        getStringStreamType(r.es_info[i].stream_type, type);
        d.add(type, r.es_info[i].pid, "%04X");
    }
    d.crc(r.crc);
    return r.is_valid != 0;
}
bool dump_cat(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    const T_SECTION_CAT &r = c.dumpCAT;
    add_fields(d, r, CAT_HEAD);
    // Only the tag of a descriptor is listed, and the label repeats for as many descriptors as
    // there are, up to ten.
    for (int i = 0; i < bounded(r.dscrpt_info_count, 10); i++)
        d.add("dscrpt_tag", r.dscrpt_info[i].tag, "%02X");
    if (r.emmPid != NO_PID)
        d.add("EMM_PID", r.emmPid, "%04X");
    d.crc(r.crc);
    return r.is_valid != 0;
}
bool dump_nit(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    const T_SECTION_NIT &r = c.dumpNIT;
    add_fields(d, r, NIT_HEAD);
    // A full table gives 10 head lines, 30 entries of 3 lines and the CRC, 101 in total, which is
    // why the page has to scroll.
    for (int i = 0; i < bounded(r.ts_info_count, 30); i++)
        add_fields(d, r.ts_info[i], NIT_TS);
    d.crc(r.crc);
    return r.is_valid != 0;
}
bool dump_sdt(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    const T_SECTION_SDT &r = c.dumpSDT;
    add_fields(d, r, SDT_HEAD);
    // With 7 lines per service this is the longest of the loops over 30 entries: 9 + 30 * 7 + 1 =
    // 220 lines at most.
    for (int i = 0; i < bounded(r.service_info_count, 30); i++)
        add_fields(d, r.service_info[i], SDT_SERVICE);
    d.crc(r.crc);
    return r.is_valid != 0;
}
bool dump_bit(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    const T_SECTION_BIT &r = c.dumpBIT;
    add_fields(d, r, BIT_HEAD);
    for (int i = 0; i < bounded(r.bc_info_count, 30); i++)
        add_fields(d, r.bc_info[i], BIT_BROADCASTER);
    d.crc(r.crc);
    return r.is_valid != 0;
}
bool dump_iip(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    const ST_IIP_PACKET &r = c.iipPacket;
    const ST_MOD_CTRL_CFG_INFO &m = r.mcc_info;
    const ST_TMCC_INFO &t = m.tmcc_info;
    d.add("IIP_packet_pointer", r.iip_packet_pointer, "%02X");
    // These values sit in several nested structures, so a table of members of one type cannot
    // reach them. They are collected here as pairs of label and value in display order.
    const struct {
        const char *label;
        uint16_t value;
    } head[] = {
        {"TMCC_sync_word", m.TMCC_sync_word},
        {"AC_data_effective_position", m.AC_data_effective_pos},
        {"Reserved", m.reserved},
        {"Init_timing_indicator", m.gi_info.init_timing_indicator},
        {"MODE(current)", m.gi_info.current_mode},
        {"G.I.(current)", m.gi_info.current_GI},
        {"MODE(next)", m.gi_info.next_mode},
        {"G.I.(next)", m.gi_info.next_GI},
        {"System_identifier", t.system_identifier},
        {"Count_down_index", t.count_down_index},
        {"Emergency_broadcasting", t.sw_on_ctrl_flag},
    };
    for (const auto &h : head)
        d.add(h.label, h.value, "%X");
    // The sets hold references into the segment and a suffix for the labels. Each yields 1 + 3 * 4
    // = 13 lines, so the page comes to 1 + 11 + 26 + 2 = 40 lines.
    const struct {
        const ST_CFG_INFO &cfg;
        const char *when;
    } sets[] = {{t.current_cfg_info, "(current)"}, {t.next_cfg_info, "(next)"}};
    for (const auto &s : sets) {
        d.add((std::string("Partial_reception_flag") + s.when).c_str(), s.cfg.partial_reception_flag, "%X");
        const struct {
            const ST_LAYER_PARAM &layer;
            char name;
        } layers[] = {{s.cfg.layerA_param, 'A'}, {s.cfg.layerB_param, 'B'}, {s.cfg.layerC_param, 'C'}};
        // A label is put together from stem, layer and suffix, as in "Modulation_LA(current)". The
        // temporary string lives until add() returns, and add() copies the text, so passing
        // c_str() is sound.
        for (const auto &l : layers)
            for (const Field<ST_LAYER_PARAM> &f : IIP_LAYER)
                d.add((std::string(f.label) + l.name + s.when).c_str(), l.layer.*f.member, f.hex);
    }
    d.add("Phase_correct", t.phase_correct, "%X");
    d.crc(m.crc);
    // The packet's own flag is not enough: the first row of the dump tree must also carry the ISDB
    // mark in its layer field.
    return r.is_valid != 0 && c.dumpPidTree.node[0].layer == ISDB_MARK;
}
bool dump_packet(const ST_MPEG_CONTROL &c, CdumpStr &d)
{
    // The packet dump shows the header fields alone and has no CRC line. Its flag is read from the
    // same record the lines come from.
    add_fields(d, c.dumpPacket, PACKET_HEAD);
    return c.dumpPacket.is_valid != 0;
}

// What a dump choice shows: its title and builder; `full` only on units of
// device version 1 or 2, which capture that table (others dump the packet).
struct DumpKind {
    uint16_t kind;
    bool full;
    const char *title;
    // The builders share this signature so that the page can pick one from the table and call it
    // without knowing the record type.
    bool (*build)(const ST_MPEG_CONTROL &, CdumpStr &);
};
// No kind occurs twice here, so the order of entries does not matter. A kind that is absent is
// shown as a packet dump.
const DumpKind DUMPS[] = {
    {K_PAT, false, "PAT DUMP DISPLAY", dump_pat}, {K_PMT, false, "PMT DUMP DISPLAY", dump_pmt},
    {K_CAT, true, "CAT DUMP DISPLAY", dump_cat},  {K_NIT, true, "NIT DUMP DISPLAY", dump_nit},
    {K_SDT, true, "SDT DUMP DISPLAY", dump_sdt},  {K_BIT, true, "BIT DUMP DISPLAY", dump_bit},
    {K_IIP, true, "IIP DUMP DISPLAY", dump_iip},
};
// The kind of this entry is not used for matching, because it is the fallback and is not part of
// DUMPS.
const DumpKind PACKET_DUMP = {0, false, "PACKET DUMP DISPLAY", dump_packet};

}  // namespace

// --- table and packet dump page --------------------------------------------------------------

void MainWindow::PrintStatusMpegDumpDisplay(short row)
{
    const short s = GetSlot(row);
    if (!valid_slot(s))
        return;
    // The y0 and pitch values must agree with those in PrintStatusMpegDump, which places the rows
    // starting three pitches below y0, just under the column heads drawn here.
    const int y0 = single_or_quad() ? 10 : 5, pitch = single_or_quad() ? 32 : 20;
    const int v = getDeviceVersion(s);
    const bool captures = v == 1 || v == 2;
    charaParam(144, (short)(y0 + 2 * pitch), 1, TITLE, "DECIMAL", row, 1);
    charaParam(368, (short)(y0 + 2 * pitch), 1, TITLE, "HEX", row, 1);
    charaParam(464, (short)(y0 + 2 * pitch), 1, TITLE, "SYNTAX", row, 1);
    const uint16_t k = control(s).dumpPacketType;
    // These two kinds have no table or packet to show, so the page prints a hint and stops before
    // a builder is chosen. The three lines stand two rows apart, at rows 8, 10 and 12 on units
    // that capture tables, otherwise at 7, 9 and 11.
    if (k == K_TS_ID || k == K_DVB_ASI) {
        static const char *const SORRY[] = {"Sorry!!", "You selected an invalid node.",
                                            "Plese push F7(up menu) and return PID_TREE_DISPLAY."};
        for (int i = 0; i < 3; i++)
            charaParam(96, (short)(y0 + (captures ? 8 : 7) * pitch + 2 * i * pitch), 1, WARN, SORRY[i], row, 1);
        return;
    }
    // Start from the packet dump and replace it only on a match. On a unit of version 3 a CAT
    // choice keeps the packet dump, since its entry is marked full, while a PAT choice still gets
    // its table.
    const DumpKind *dump = &PACKET_DUMP;
    for (const DumpKind &d : DUMPS)
        if (d.kind == k && (captures || !d.full))
            dump = &d;
    charaParam(16, (short)y0, 1, TITLE, dump->title, row, 1);
    CdumpStr lines;
    // An invalid record draws no lines, and the scroll position is reset so that an offset from
    // the earlier record is not carried over to the next one.
    if (dump->build(control(s), lines))
        PrintStatusMpegDump(row, lines);
    else
        MpegDumpScrollPositionReset(s);
}

void MainWindow::PrintStatusMpegDump(short row, CdumpStr &lines)
{
    const short s = GetSlot(row);
    if (!valid_slot(s))
        return;
    const bool large = single_or_quad();
    // The capacity goes with the pitch: 15 rows of 32 end at y = 10 + 17 * 32 = 554, and 28 rows
    // of 20 end at 5 + 30 * 20 = 605. Change them together.
    const int y0 = large ? 10 : 5, pitch = large ? 32 : 20, capacity = large ? 15 : 28;
    const int n = (int)lines.lines.size();
    // This runs before the status test below, so a pending step is used up on a long list even
    // when the input shows nothing.
    const int f = first_row(n, capacity, m_cursorScroll[s], m_dumpScrollDir);
    const int e = f + capacity < n ? f + capacity : n;
    if (control(s).dvbAsiStatus == 0 || f >= e)
        return;
    for (int i = f; i < e; i++) {
        const CdumpStr::ST_STR &l = lines.lines[(size_t)i];
        const short y = (short)(y0 + 3 * pitch + (i - f) * pitch);
        charaParam((short)(pitch + 128), y, 1, LABEL, l.decimal, row, 1);
        // The text is right-aligned on a grid of 16 pixels per character. In the large layout
        // "1FFF" starts at 32 + 20 * 16 = 352 and an eight-digit CRC at 288, and both end at 416.
        charaParam((short)(pitch + (24 - (int)strlen(l.hex)) * 16), y, 1, LABEL, l.hex, row, 1);
        charaParam((short)(pitch + 432), y, 1, LABEL, l.syntax, row, 1);
    }
}

void MainWindow::PrintStatusMpegEventLog(short row) { PrintLog(row); }

// --- TMCC and SFN pages ----------------------------------------------------------------------------

namespace {

// Texts of one TMCC parameter set: 0 partial reception, 1 mode, 2 guard
// interval, 3-5 modulation, 6-8 coding rate, 9-11 interleave and 12-14
// segments of layers A-C.
struct TMCC_STR {
    // The layer groups are addressed as 3 + 3 * parameter + layer, so the coding rate of layer B
    // is cell 7. Ten bytes is the size the text functions assume for their buffer.
    char cell[15][10];
};

// In this table and the two below, the position of a text is the field value it stands for, so
// entries must not be reordered.
const char *const MODULATIONS[] = {"DQPSK", "QPSK", "16QAM", "64QAM"};
const char *const CODING_RATES[] = {"1/2", "2/3", "3/4", "5/6", "7/8"};
// The blanks after the shorter fractions bring the texts to four characters each, so that they
// line up.
const char *const GUARD_INTERVALS[] = {"1/32", "1/16", "1/8 ", "1/4 "};
template <size_t N>
void table_text(char *buf, const char *const (&table)[N], uint16_t v)
{
    // Values beyond the table are treated as reserved: coding rate 4 gives "7/8" and 5 gives
    // "Reserved". That word and its terminator take nine of the ten bytes.
    snprintf(buf, 10, "%s", v < N ? table[v] : "Reserved");
}

}  // namespace

void getStringModulation(char *buf, uint16_t v) { table_text(buf, MODULATIONS, v); }
void getStringCodingRate(char *buf, uint16_t v) { table_text(buf, CODING_RATES, v); }
void getStringInterleave(char *buf, uint16_t I, uint16_t mode)
{
    const int exponent = (int)I - (int)mode + 2;
    // A negative shift count is undefined in C++, so I = 1 with mode 4, which gives -1, must end
    // here. The upper bound keeps the result at 65536 or less, which fits the buffer.
    if (I == 7 || (I != 0 && (exponent < 0 || exponent > 16)))
        snprintf(buf, 10, "Reserved");
    else
        snprintf(buf, 10, "%2d", I == 0 ? 0 : 1 << exponent);
}
void getStringNumOfSegments(char *buf, uint16_t v)
{
    // The two highest codes are not counts: 14 marks a layer that is not used and 15 is reserved.
    // Other values print as they are.
    if (v == 15 || v == 14)
        snprintf(buf, 10, "%s", v == 15 ? "Reserved" : "NO USE");
    else
        snprintf(buf, 10, "%2d", v);
}

namespace {

// Fills cell 0 and cells 3 to 14. Cells 1 and 2 come from getStringGiInfo, so both calls are
// needed before the set is handed to CTmcc::block. The mode must belong to the same set as cfg,
// because the interleave length depends on it.
void getStringTmccInfo(TMCC_STR *out, const ST_CFG_INFO *cfg, uint16_t mode)
{
    snprintf(out->cell[0], 10, "%s", cfg->partial_reception_flag == 1 ? " ON" : "OFF");
    const ST_LAYER_PARAM *layers[] = {&cfg->layerA_param, &cfg->layerB_param, &cfg->layerC_param};
    for (int k = 0; k < 3; k++) {
        getStringModulation(out->cell[3 + k], layers[k]->modulation_scheme);
        getStringCodingRate(out->cell[6 + k], layers[k]->coding_rate_of_inner_code);
        getStringInterleave(out->cell[9 + k], layers[k]->length_of_time_inter_leaving, mode);
        getStringNumOfSegments(out->cell[12 + k], layers[k]->number_of_segments);
    }
}
void mode_text(char *buf, uint16_t mode)
{
    if (mode == 0)
        snprintf(buf, 10, "Reserved");
    else
        snprintf(buf, 10, "%2d", mode);
}
// One record carries the mode and guard interval of both sets, so a single call fills cells 1 and
// 2 of the current and the next one.
void getStringGiInfo(TMCC_STR *cur, TMCC_STR *next, const ST_MODE_GI_INFO *gi)
{
    mode_text(cur->cell[1], gi->current_mode);
    table_text(cur->cell[2], GUARD_INTERVALS, gi->current_GI);
    mode_text(next->cell[1], gi->next_mode);
    table_text(next->cell[2], GUARD_INTERVALS, gi->next_GI);
}

}  // namespace

// One row of the TMCC page: the layer A, B, C texts and the syntax name.
class CTmcc {
public:
    struct ST_TMCC_STR {
        char layerA[20], layerB[20], layerC[20], syntax[50];
    };
    // The default arguments allow rows without values; add("") makes a blank row that only takes
    // up height.
    void add(const char *syntax, const char *a = "", const char *b = "", const char *c = "")
    {
        ST_TMCC_STR r{};
        snprintf(r.layerA, sizeof r.layerA, "%s", a);
        snprintf(r.layerB, sizeof r.layerB, "%s", b);
        snprintf(r.layerC, sizeof r.layerC, "%s", c);
        snprintf(r.syntax, sizeof r.syntax, "%s", syntax);
        rows.push_back(r);
    }
    // The parameter block of one set, with or without its empty row.
    void block(const TMCC_STR &t, bool emptyRow)
    {
        // Parameters that hold for the whole set go into the column of layer B, which puts them in
        // the middle of the three.
        add("Partial Reception", "", t.cell[0]);
        add("Mode", "", t.cell[1]);
        add("Guard Interval", "", t.cell[2]);
        if (emptyRow)
            add("");
        static const char *const NAMES[] = {"Modulation Scheme", "Coding Rate", "Interleave", "Segments"};
        // Parameter k takes three neighbouring cells; for the coding rate, k = 1, these are 6, 7
        // and 8 for layers A, B and C.
        for (int k = 0; k < 4; k++)
            add(NAMES[k], t.cell[3 + 3 * k], t.cell[4 + 3 * k], t.cell[5 + 3 * k]);
    }
    std::vector<ST_TMCC_STR> rows;
};

// Titles and column heads are drawn first, then the rows are collected, and they reach the screen
// only if the stream and the packet pass the test near the end.
void MainWindow::PrintStatusMpegTmcc(short window)
{
    const short s = GetSlot(window);
    // The slot selects the input data and the window selects the display settings. They are
    // separate indexes, so both are checked before use.
    const short w = GetWindow(window);
    if (!valid_slot(s) || w < 0 || w > 3)
        return;
    T_MPEG_ERROR e{};
    readDvbAsiErrorInfo(s, &e);
    const ST_IIP_PACKET &iip = control(s).iipPacket;
    const ST_MOD_CTRL_CFG_INFO &m = iip.mcc_info;
    const bool valid = getTs_is_Isdb(s) && e.ts_sync_loss == 0;
    char crc[16];
    snprintf(crc, sizeof crc, "%08" PRIX32, m.crc);
    const char *acPos = !valid ? "-" : m.AC_data_effective_pos != 0 ? "Dummy Byte Area" : "Invalid Layer";
    const char *system = !valid ? "-" : m.tmcc_info.system_identifier == 0 ? "Television" : "Audio";
    const char *swOn = !valid ? "-" : m.tmcc_info.sw_on_ctrl_flag != 0 ? "ON" : "OFF";

    charaParam(48, 0, 1, TITLE, "IIP INTERPRETED DISPLAY", window, 1);
    charaParam(64, 32, 1, TITLE, "modulation control configuration", window, 1);
    TMCC_STR cur{}, next{};
    getStringGiInfo(&cur, &next, &m.gi_info);
    const short d = window_data(w).pstMpegStatus.tmccDispMode;
    CTmcc rows;
    const bool large = single_or_quad();
    const int pitch = large ? 32 : 20, first = large ? 5 : 6, heads = large ? 92 : 72;
    static const struct {
        short x;
        const char *text;
    } HEADS[] = {{96, "Syntax"}, {416, "Layer A"}, {608, "Layer B"}, {800, "Layer C"}};
    for (const auto &h : HEADS)
        charaParam(h.x, (short)heads, 1, TITLE, h.text, window, 1);
    if (large) {
        // The large layout has room for one set and tccDispMode picks it, 0 for current and 1 for
        // next. With another value the block is left out and only the common rows below remain.
        if (d == 0 || d == 1) {
            charaParam(48, 140, 1, TITLE, d == 0 ? "TMCC(current)" : "TMCC(next)", window, 1);
            TMCC_STR &t = d == 0 ? cur : next;
            getStringTmccInfo(&t, d == 0 ? &m.tmcc_info.current_cfg_info : &m.tmcc_info.next_cfg_info,
                              d == 0 ? m.gi_info.current_mode : m.gi_info.next_mode);
            rows.block(t, true);
        }
    } else {
        // The heads stand one row above their blocks. Row k is drawn at 20 * (k + 6) + 12, so the
        // first block starts at 132 and the second, at k = 9, at 312.
        charaParam(48, 112, 1, TITLE, "TMCC(current)", window, 1);
        charaParam(48, 292, 1, TITLE, "TMCC(next)", window, 1);
        getStringTmccInfo(&cur, &m.tmcc_info.current_cfg_info, m.gi_info.current_mode);
        getStringTmccInfo(&next, &m.tmcc_info.next_cfg_info, m.gi_info.next_mode);
        rows.block(cur, false);
        // Of these two blank rows, the second lies at y = 292, where the "TMCC(next)" head is
        // already drawn. Adding or removing a row in block() would move the values away from that
        // head.
        rows.add("");
        rows.add("");
        rows.block(next, false);
    }
    rows.add("");
    rows.add("AC Data Pos", "", acPos);
    rows.add("Systsm Identifier", "", system);
    rows.add("Sw On Ctrl Flag", "", swOn);
    rows.add("CRC32", "", valid ? crc : "-");
    // The test comes after the heads so that the page keeps its frame when there is nothing to
    // interpret. It also keeps values of an unusable packet off the screen.
    if (!valid || iip.is_valid == 0 || iip.isdbtInfo.TMCC_identifier != 2)
        return;
    for (size_t k = 0; k < rows.rows.size(); k++) {
        const CTmcc::ST_TMCC_STR &r = rows.rows[k];
        const short y = (short)(pitch * ((int)k + first) + 12);
        charaParam(80, y, 1, LABEL, r.syntax, window, 1);
        charaParam(432, y, 1, GOOD, r.layerA, window, 1);
        charaParam(624, y, 1, GOOD, r.layerB, window, 1);
        charaParam(816, y, 1, GOOD, r.layerC, window, 1);
    }
}

void MainWindow::PrintStatusMpegSfn(short window)
{
    const short s = GetSlot(window);
    if (!valid_slot(s))
        return;
    T_MPEG_ERROR e{};
    readDvbAsiErrorInfo(s, &e);
    const ST_IIP_PACKET &iip = control(s).iipPacket;
    const ST_NET_SYNC_INFO &n = iip.net_sync_info;
    // A stream can be ISDB-T and still have lost sync. In that case the row names stay and the
    // values are blank, whereas a stream of another kind gets only the titles.
    const bool isdb = getTs_is_Isdb(s), valid = isdb && e.ts_sync_loss == 0, sync0 = n.sync_id == 0;

    CdumpStr rows;
    // The format is chosen at run time, so its specifier must match the type of the argument
    // passed with it. The value is then set right-aligned in eight characters, which lines the
    // rows up with those of time_row.
    auto row = [&](const char *name, const char *format, auto... v) {
        char value[20] = "", field[24] = "";
        if (valid) {
            snprintf(value, sizeof value, format, v...);
            snprintf(field, sizeof field, "%8s", value);
        }
        rows.row(name, field);
    };
    // A time in units of 100 ns shown in ms, or "--".
    auto time_row = [&](const char *name, bool shown, const char *format, double value, const char *unit) {
        char number[20] = "--", field[24] = "";
        if (shown)
            snprintf(number, sizeof number, format, value);
        if (valid)
            snprintf(field, sizeof field, "%8s %s", number, unit);
        rows.row(name, field);
    };
    // The loop length counts five units per entry, and a remainder is ignored: 23 gives 4 entries.
    // A length of 200 gives 40, of which 30 are listed, while the count row still shows 40.
    const unsigned entries = n.equip_loop_length / 5 < 30 ? n.equip_loop_length / 5 : 30;
    row("Branch No.", "%X", iip.branch_number);
    row("Last Branch No.", "%X", iip.last_branch_number);
    row("Equip Info Count", "%ld", (long)(n.equip_loop_length / 5));
    row("Sync ID", "%02X", n.sync_id);
    // The time stamp, the maximum delay and the CRC are shown only for sync ID 0, and otherwise as
    // "--". A stamp of 25000 reads 2.5000 ms, and a delay of 25 reads 2500 ns.
    time_row("Sync Time Stamp", sync0, "%7.4f", n.sync_time_stamp * 0.0001, "ms");
    time_row("Max Delay", sync0, "%7.0f", n.max_delay * 100, "ns");
    // Five rows per entry, so a full list has 6 + 30 * 5 + 1 = 157 rows.
    for (unsigned k = 0; k < entries; k++) {
        const ST_EQUIP_CTRL_INFO &q = n.equip_info[k];
        row("Equip ID", "%d", q.equipment_id);
        row("Renewal Flag", "%d", q.renewal_flag);
        row("Static Delay Flag", "%s", q.static_delay_flag != 0 ? "ON" : "OFF");
        row("Time Offset Polarity", "%s", q.time_offset_polarity != 0 ? "NEGATIVE" : "POSITIVE");
        time_row("Time Offset", true, "%7.4f", q.time_offset * 0.0001, "ms");
    }
    if (sync0)
        row("CRC", "%08" PRIX32, n.crc);
    else
        row("CRC", "%s", "--");

    const bool large = single_or_quad();
    const int pitch = large ? 32 : 20, y0 = large ? 10 : 5, capacity = large ? 15 : 28;
    charaParam((short)(pitch + 16), (short)y0, 1, TITLE, "IIP INTERPRETED DISPLAY", window, 1);
    charaParam((short)(pitch + 32), (short)(y0 + pitch), 1, TITLE, "network synchronization information", window, 1);
    if (!isdb)
        return;
    const int count = (int)rows.lines.size();
    const int f = first_row(count, capacity, sfn_cursorScroll[s], sfn_scrollDir);
    // The scroll is reset here, after first_row() has stored a position, so that rows which cannot
    // be shown leave no offset behind.
    if (control(s).dvbAsiStatus == 0 || iip.isdbtInfo.TMCC_identifier != 2 || iip.is_valid == 0) {
        MpegSfnScrollPositionReset(s);
        return;
    }
    for (int j = 0; f + j < count && j < capacity; j++) {
        const CdumpStr::ST_STR &l = rows.lines[(size_t)(f + j)];
        const short y = (short)(y0 + 3 * pitch + j * pitch);
        charaParam((short)(pitch + 80), y, 1, GOOD, l.syntax, window, 1);
        // The SFN rows hold the same text in both value columns, so printing the decimal one is
        // enough.
        charaParam((short)(pitch + 480), y, 1, LABEL, l.decimal, window, 1);
    }
}

// --- all-PID bit-rate page -------------------------------------------------------------------------

// The text form of one bit-rate entry (the TS and NULL rows).
class CStrAllBitRate {
public:
    explicit CStrAllBitRate(const T_MPEG_BITRATE *b)
    {
        if (b->pid == NO_PID) {
            snprintf(type, sizeof type, "Unknown");
            snprintf(rate, sizeof rate, "%7.4f", 0.0);
            // The mark becomes -1 in a signed 16-bit field. Readers have to cast back to uint16_t
            // before comparing with NO_PID, or the comparison fails.
            pid = layer = (int16_t)NO_PID;
            return;
        }
        char t[32];
        getStringPacketTypeForBR((uint16_t)b->name, b->stream_type, t);
        // The type text may be longer than the column, so it is cut to 19 characters plus the
        // terminator.
        snprintf(type, sizeof type, "%.19s", t);
        snprintf(rate, sizeof rate, "%7.4f", b->rate);
        pid = (int16_t)b->pid;
        layer = (int16_t)b->layer;
    }
    char type[20];
    char rate[10];
    int16_t pid;
    int16_t layer;
};

// The rows of the PID list.
class CAllBitRate {
public:
    struct ST_BITRATE_STR {
        char type[20];
        int16_t pid;
        // The rate stays a number here, unlike in CStrAllBitRate, because the drawing loop needs
        // it for the bar as well as for the text.
        double rate;
        int16_t layer;
    };
    void add(const T_MPEG_BITRATE &b)
    {
        ST_BITRATE_STR r{};
        char t[32];
        getStringPacketTypeForBR((uint16_t)b.name, b.stream_type, t);
        snprintf(r.type, sizeof r.type, "%.19s", t);
        r.pid = (int16_t)b.pid;
        r.rate = b.rate;
        r.layer = (int16_t)b.layer;
        rows.push_back(r);
    }
    std::vector<ST_BITRATE_STR> rows;
};

void MainWindow::PrintStatusMpegAllBitRate(short row)
{
    const short s = GetSlot(row);
    const short w = GetWindow(row);
    if (!valid_slot(s) || w < 0 || w > 3)
        return;
    T_MPEG_BITRATE_G block{};
    readBitRateInfo(s, &block);
    const CStrAllBitRate ts(&block.ts), null(&block.null);
    CAllBitRate list;
    // The PAT is added without a test; if its PID holds the no-PID mark, the drawing loop skips
    // the row. The CAT and NIT are listed only on their standard PIDs, 1 and 16.
    list.add(block.pat);
    if (block.cat.pid == 1)
        list.add(block.cat);
    if (block.nit.pid == 16)
        list.add(block.nit);
    // The list ends at the first free entry or after 128, so entries behind a gap are not shown.
    for (int i = 0; i < 128 && block.allPid[i].pid != NO_PID; i++)
        list.add(block.allPid[i]);
    const int n = (int)list.rows.size();

    const bool decimal = last_mem->lstConfigInput[s].pstMpegConfig.pidDisp == 1;
    const ST_MPEG_CONTROL &c = control(s);
    char nullText[24] = "----";
    if (c.dvbAsiStatus != 0 && (uint16_t)null.pid != NO_PID)
        snprintf(nullText, sizeof nullText, decimal ? "%4d" : "%04X", (uint16_t)null.pid);
    // The longest number is five digits, so with these six characters and the terminator the text
    // stays well within 24 bytes.
    strcat(nullText, "  NULL");

    const bool large = single_or_quad();
    const int y0 = large ? 10 : 5, p = large ? 32 : 20, capacity = large ? 11 : 23, top = large ? 96 : 60,
              grid = large ? 448 : 520;
    charaParam(16, (short)y0, 1, TITLE, "BIT RATE DISPLAY (ALL PID)", row, 1);
    charaParam(48, (short)(y0 + 2 * p), 1, TITLE, "PID", row, 1);
    charaParam(144, (short)(y0 + 2 * p), 1, TITLE, "TYPE", row, 1);
    charaParam(432, (short)(y0 + 2 * p), 1, TITLE, "BIT RATE", row, 1);
    charaParam(432, (short)(y0 + 3 * p), 1, TITLE, " (Mbps)", row, 1);

    const T_MPEG_STATUS &st = window_data(w).pstMpegStatus;
    const BarScale &scale = bar_scale(st.bitRateScale);
    if (c.dvbAsiStatus != 0) {
        charaParam(144, (short)(y0 + 4 * p), 1, LABEL, "TS", row, 1);
        charaParam(432, (short)(y0 + 4 * p), 1, GOOD, ts.rate, row, 1);
        // The bars start at 16 + 560 = 576 and are 400 long, which matches the vertical lines at
        // 576 and 976 drawn at the end. The total rate of the stream is handed over as fullScale.
        ST_DRAW_PARAM bar = {16, y0, 560, top, block.ts.rate, 400, p, scale.factor};
        drawBar(4, block.ts.rate, row, &bar);
        drawBar(5, block.null.rate, row, &bar);
        // Called only while the input has a signal, so a pending step waits until rows are drawn
        // again.
        const int f = first_row(n, capacity, bitRate_cursorScroll[s], bitRate_scrollDir);
        const int e = f + capacity < n ? f + capacity : n;
        const short sel = st.treeColorLayer;
        // Highlighting needs an ISDB-T stream and a selected layer: 0 to 3 stand for N, A, B and C
        // as in LAYERS, and 4 switches it off.
        const bool highlight = block.ts.layer == ISDB_MARK && sel != 4;
        const bool nullGrey = highlight && (uint16_t)null.layer != (uint16_t)sel;
        charaParam(48, (short)(y0 + 5 * p), 1, nullGrey ? GREY : LABEL, nullText, row, 1);
        charaParam(432, (short)(y0 + 5 * p), 1, nullGrey ? GREY : GOOD, null.rate, row, 1);
        if (highlight) {
            static const char *const LAYERS[] = {"Layer( N )", "Layer( A )", "Layer( B )", "Layer( C )"};
            charaParam(48, (short)(y0 + 3 * p), 1, GREEN, "Hilight", row, 1);
            if (sel >= 0 && sel <= 3)
                charaParam(176, (short)(y0 + 3 * p), 1, GREEN, LAYERS[sel], row, 1);
        }
        int y = y0 + 7 * p;
        for (int j = f; j < e; j++) {
            const CAllBitRate::ST_BITRATE_STR &r = list.rows[(size_t)j];
            const uint16_t pid = (uint16_t)r.pid;
            // An absent PID was stored as -1 and is 65535 again after the cast, so this test drops
            // it together with other values outside the PID range.
            if (pid > 8191)
                continue;
            unsigned short colour = pid == c.nodeDecPMT.pid || pid == c.nodeDecVideo.pid || pid == c.nodeDecAudio.pid
                                        ? GREEN : LABEL;
            // This comes after the choice of green on purpose of order: a PID being decoded still
            // turns grey when it belongs to a layer other than the selected one.
            if (highlight && r.layer != sel)
                colour = GREY;
            char pidText[8], rate[16];
            snprintf(pidText, sizeof pidText, decimal ? "%4d" : "%04X", pid);
            snprintf(rate, sizeof rate, "%7.4f", r.rate);
            charaParam(48, (short)y, 1, colour, pidText, row, 1);
            charaParam(144, (short)y, 1, colour, r.type, row, 1);
            charaParam(432, (short)y, 1, colour == GREY ? GREY : GOOD, rate, row, 1);
            drawBar(j - f + 7, r.rate, row, &bar);
            y += p;
        }
    }
    charaParam(728, (short)(y0 + 2 * p), 1, TITLE, scale.half, row, 1);
    charaParam(928, (short)(y0 + 2 * p), 1, TITLE, scale.full, row, 1);
    const int t = y0 + top;
    // The frame and the scale labels are drawn with or without a signal. The lines at 576, 776 and
    // 976 mark zero, half and full scale, and the last is only a short tick.
    lineParam(576, (short)(t - 10), 976, (short)(t - 10), 0, 0, WARN, row, 1);
    lineParam(576, (short)(t - 10), 576, (short)(t + grid), 0, 0, WARN, row, 1);
    lineParam(776, (short)(t - 10), 776, (short)(t + grid), 0, 0, WARN, row, 1);
    lineParam(976, (short)(t - 10), 976, (short)(t + 10), 0, 0, WARN, row, 1);
}
