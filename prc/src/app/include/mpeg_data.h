/*
 * Defines the byte layout of a shared memory segment that separate programs read and write; it
 * holds types and compile-time checks but no functions. Descriptors nest in table sections, and
 * sections, PID trees and selections nest in one control record per input slot, while error flags,
 * bit rates and event words go in a second record per slot. Tree rows refer to table entries by
 * array index and the layout holds no pointers, so each process may map the segment at a different
 * address. The size and offset checks stop the build when an edit moves a checked field. The
 * standard headers are included before the packing starts, so their types keep normal alignment.
 */
#pragma once
// The MPEG analysis segment `mpeg` (MPEG_DATA_ST): per input slot the PID
// trees, the captured PSI/SI sections and packet headers, the ISDB-T IIP
// record, error flags, bit rates and the board's event words. c_core writes
// it; the display program writes only the selection nodes, `dumpPacketType`
// and `searchDir`.
//
// Table and packet fields are kept one per 16-bit word, right-aligned;
// 0xFFFF = not present. BOOL and ERROR words are 32-bit (0 false / Normal,
// 1 true / Error). Doubles sit on 4-byte boundaries as on the instrument,
// hence the packing of the whole file.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

// State of a PID tree.
enum class STATUS : int32_t {
    // Zero-filled memory reads as this state and not as a cleared tree, which is 1. Clearing a
    // tree therefore takes more than a memset to 0.
    NOT_READY = 0,
    PAT_MISSING = 1,            // a cleared tree
    PMT_MISSING = 2,
    ES_VIDEO_MISSING = 3,
    ES_AUDIO_MISSING = 4,
    // Has its own value and is not a bit mix of the two before it: 3 | 4 is 7, not 5. Compare
    // states for equality, not with masks.
    ES_VIDEO_AUDIO_MISSING = 5,
    NORMAL = 6,                 // a complete tree
};
// The state is stored in the segment as a 32-bit number, so the numeric values are part of the
// contract between the programs. Renumbering them breaks any program not rebuilt with the change,
// and this check would not notice.
static_assert(sizeof(STATUS) == 4, "STATUS");

// Outcome of the decode-target sequence.
enum class T_MPEG_DECODE_SEQ : int32_t {
    // A zeroed control record starts here, because this step has the value 0.
    START = 0,
    REQUEST_PAT = 1,
    GET_PAT = 2,
    REQUEST_PMT = 3,
    GET_PMT = 4,
    SET_ES_PID = 5,
    // The numbers fall into three runs: 0 to 5 are steps of the sequence, 6 to 9 are aborts and 10
    // to 12 are exits. A new value placed inside a run would shift the later ones and upset both
    // stored values and any range test.
    ABORT_PAT_MISSING = 6,
    ABORT_PMT_MISSING = 7,
    ABORT_ES_MISSING = 8,
    ABORT_NOT_READY = 9,
    NORMAL_EXIT = 10,
    // The two exits from here on report one missing stream, unlike ABORT_ES_MISSING, which belongs
    // to the aborts. A test for NORMAL_EXIT alone leaves out these partial results.
    EXIT_VIDEO_MISSING = 11,
    EXIT_AUDIO_MISSING = 12,
};
static_assert(sizeof(T_MPEG_DECODE_SEQ) == 4, "T_MPEG_DECODE_SEQ");

// One tree row or one selection.
struct T_NODE {
    // The marker is the positive number 65535 in a 32-bit signed field, so comparing it with -1
    // fails. Test this field to recognise a disabled node, because its level, index, es_index and
    // attribute are 0 and look like ordinary values.
    int32_t name;                // node kind; 0xFFFF in the disabled node
    uint16_t level;              // indent depth, 0 root
    // Only meaningful together with the table that the row was built from. Index 2 on a programme
    // row means prog[2] of the PAT, and on a stream row es_info[2] of that programme's PMT, so a
    // replaced table can leave the index pointing at a different entry.
    uint16_t index;              // position in the PAT's prog or the PMT's es_info
    // Signed, unlike its neighbours: a 0xFFFF stored here reads back as -1 and does not compare
    // equal to 0xFFFF.
    int16_t es_index;            // dump-tree detail rows: position among the programme's rows
    // A real PID has 13 bits and is at most 0x1FFF, so 0xFFFF cannot be one. A transport_stream_id
    // uses all 16 bits, so on a root row the value alone does not prove that the row is empty.
    uint16_t pid;                // root rows: transport_stream_id
    uint16_t stream_type;        // 0x84 on table rows of the dump tree
    uint16_t progNum;
    uint16_t attribute;          // decode tree: 1 on the current video / audio target
    // The codes follow the member order of T_MPEG_BITRATE_LAYER: 0 is layerN, 1 layerA, 2 layerB
    // and 3 layerC. The markers 0xFFFE and 0xFFFF must be ruled out before the value is used to
    // pick a layer.
    uint16_t layer;              // ISDB-T layer 0 N .. 3 C; 0xFFFE on an ISDB-T root
};
// One 4-byte word and eight 2-byte words give 4 + 16 = 20 with no padding. The trees multiply this
// by 1024, so one extra word here would move nearly everything behind the first tree.
static_assert(sizeof(T_NODE) == 20, "T_NODE");
static_assert(offsetof(T_NODE, level) == 4, "T_NODE.level");
static_assert(offsetof(T_NODE, index) == 6, "T_NODE.index");
static_assert(offsetof(T_NODE, es_index) == 8, "T_NODE.es_index");
static_assert(offsetof(T_NODE, pid) == 10, "T_NODE.pid");
static_assert(offsetof(T_NODE, stream_type) == 12, "T_NODE.stream_type");
static_assert(offsetof(T_NODE, progNum) == 14, "T_NODE.progNum");
static_assert(offsetof(T_NODE, attribute) == 16, "T_NODE.attribute");
static_assert(offsetof(T_NODE, layer) == 18, "T_NODE.layer");

// The disabled node: no row, nothing chosen.
inline constexpr T_NODE NODE_DISABLE = {0xFFFF, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF};

// A PID tree; rows from line_count on hold the disabled node.
struct T_TREE {
    STATUS status;
    // Row i starts at byte 4 + 20 * i of the tree. When all 1024 rows are in use no disabled row
    // is left to mark the end, so loops must be bounded by line_count and not by looking for a
    // disabled node.
    T_NODE node[1024];           // rows in display order
    // A node held by value and not a reference to a row, so rebuilding the rows does not update
    // it.
    T_NODE branchNode;           // decode tree: the decode-programme target
    // Valid rows are 0 to line_count - 1, and the array limits the count to 1024. An empty tree
    // has 0, in which case node[0] is a disabled node.
    int32_t line_count;
};
static_assert(sizeof(T_TREE) == 20508, "T_TREE");
static_assert(offsetof(T_TREE, node) == 4, "T_TREE.node");
static_assert(offsetof(T_TREE, branchNode) == 20484, "T_TREE.branchNode");
// 4 bytes of status, 1024 * 20 = 20480 bytes of rows and 20 bytes of branchNode put the count at
// 20504.
static_assert(offsetof(T_TREE, line_count) == 20504, "T_TREE.line_count");

// Tag and length of one descriptor (data kept only for registration descriptors).
struct ST_DSCRPT_INFO {
    uint16_t tag;
    // A descriptor length is one byte in the stream and can reach 255, while only 20 data words
    // are kept. Readers of dscrpt_data must stop at the smaller of this length and 20.
    uint16_t dscrpt_length;
    // Sixteen bits are used per stream byte, so a registration's four-character code fills
    // dscrpt_data[0] to [3]. It cannot be compared as a C string or with memcmp against four
    // characters.
    uint16_t dscrpt_data[20];    // one descriptor byte per word
};
static_assert(sizeof(ST_DSCRPT_INFO) == 44, "ST_DSCRPT_INFO");
static_assert(offsetof(ST_DSCRPT_INFO, dscrpt_length) == 2, "dscrpt_length");
static_assert(offsetof(ST_DSCRPT_INFO, dscrpt_data) == 4, "dscrpt_data");

// One unpacked programme association section. Header bit fields are widened to a word each, so the
// struct cannot be overlaid on raw section bytes and has to be filled field by field.
struct T_SECTION_PAT {
    uint16_t table_id;
    uint16_t section_syntax_indicator;
    uint16_t reserved_future_use;
    uint16_t reserved_1;
    // Counts the bytes after this field up to and including the CRC. Nine of them are the rest of
    // the header and the CRC, and each entry takes four, so a length of 17 means (17 - 9) / 4 = 2
    // entries, the one for programme 0 included.
    uint16_t section_length;
    // Any 16-bit value is legal here, 0xFFFF too, so use is_valid and not this field to see
    // whether a table was captured.
    uint16_t transport_stream_id;
    uint16_t reserved_2;
    uint16_t version_number;
    uint16_t current_next_indicator;
    uint16_t section_number;
    uint16_t last_section_number;
    // Programme number 0 announces the network PID and not a PMT. Keeping it apart means that code
    // walking prog does not need to skip it.
    struct {
        uint16_t number;
        uint16_t reserved;
        uint16_t pid;
    } nit;                       // the entry with program_number 0
    // Fifty entries of 6 bytes take 300 bytes, from 28 to 328. Changing the capacity moves crc and
    // the two words after it, and with them every field behind dumpPAT in the control record.
    struct {
        uint16_t number;
        uint16_t reserved;
        uint16_t pid;
    } prog[50];                  // the other entries, in section order
    uint32_t crc;                // as read, not verified
    // The array size limits a usable count to 50. Check is_valid first, then use the count as the
    // bound for prog.
    int32_t program_table_count; // meaningful only while is_valid is 1
    int32_t is_valid;
};
static_assert(sizeof(T_SECTION_PAT) == 340, "T_SECTION_PAT");
static_assert(offsetof(T_SECTION_PAT, section_syntax_indicator) == 2, "PAT.section_syntax_indicator");
static_assert(offsetof(T_SECTION_PAT, reserved_future_use) == 4, "PAT.reserved_future_use");
static_assert(offsetof(T_SECTION_PAT, reserved_1) == 6, "PAT.reserved_1");
static_assert(offsetof(T_SECTION_PAT, section_length) == 8, "PAT.section_length");
static_assert(offsetof(T_SECTION_PAT, transport_stream_id) == 10, "PAT.transport_stream_id");
static_assert(offsetof(T_SECTION_PAT, reserved_2) == 12, "PAT.reserved_2");
static_assert(offsetof(T_SECTION_PAT, version_number) == 14, "PAT.version_number");
static_assert(offsetof(T_SECTION_PAT, current_next_indicator) == 16, "PAT.current_next_indicator");
static_assert(offsetof(T_SECTION_PAT, section_number) == 18, "PAT.section_number");
static_assert(offsetof(T_SECTION_PAT, last_section_number) == 20, "PAT.last_section_number");
static_assert(offsetof(T_SECTION_PAT, nit) == 22, "PAT.nit");
static_assert(offsetof(T_SECTION_PAT, prog) == 28, "PAT.prog");
static_assert(offsetof(T_SECTION_PAT, crc) == 328, "PAT.crc");
static_assert(offsetof(T_SECTION_PAT, program_table_count) == 332, "PAT.program_table_count");
static_assert(offsetof(T_SECTION_PAT, is_valid) == 336, "PAT.is_valid");

// One entry of a PMT's stream loop.
struct ES_INFO {
    // The value 130 depends on a descriptor as well as on the type byte, so this word is not
    // always the plain stream_type from the section.
    uint16_t stream_type;        // 130: private stream with a "BSSD" registration
    uint16_t pid;
    // A length in bytes covering all descriptors of the stream, not a number of descriptors;
    // dscrpt_count is the number to loop with.
    uint16_t info_length;        // ES_info_length
    ST_DSCRPT_INFO dscrpt_info[10];  // filled only for streams of type 6
    // The array size limits this to 10. For stream types whose descriptors are not filled in,
    // info_length can be above 0 although dscrpt_info holds nothing usable.
    int32_t dscrpt_count;
};
static_assert(sizeof(ES_INFO) == 452, "ES_INFO");
static_assert(offsetof(ES_INFO, pid) == 2, "ES_INFO.pid");
static_assert(offsetof(ES_INFO, info_length) == 4, "ES_INFO.info_length");
static_assert(offsetof(ES_INFO, dscrpt_info) == 6, "ES_INFO.dscrpt_info");
// Three words and ten descriptors end at 6 + 440 = 446, and two padding bytes follow so that the
// 32-bit count starts on a 4-byte boundary.
static_assert(offsetof(ES_INFO, dscrpt_count) == 448, "ES_INFO.dscrpt_count");

// One unpacked programme map section, by far the largest table here. Its header is followed by a
// fixed array of streams, and the CRC and bookkeeping come after the array and not at the position
// the real section length would give.
struct T_SECTION_PMT {
    uint16_t table_id;
    uint16_t section_syntax_indicator;
    uint16_t reserved_future_use;
    uint16_t reserved_1;
    uint16_t section_length;
    // Ties the section to its PAT entry: it carries the same number as prog[].number for the
    // programme that this PMT describes.
    uint16_t program_number;
    uint16_t reserved_2;
    uint16_t version_number;
    uint16_t current_next_indicator;
    uint16_t section_number;
    uint16_t last_section_number;
    uint16_t reserved_3;         // 3 bits before PCR_PID
    // A 13-bit PID. The PCR may travel on one of the listed streams or on a PID of its own, so it
    // need not match an es_info entry.
    uint16_t pcr_pid;
    uint16_t reserved_4;         // 4 bits before program_info_length
    // Length in bytes of the programme-level descriptors that stand before the stream loop. The
    // descriptors themselves have no array here; only ecm_pid keeps something of a CA descriptor.
    uint16_t program_info_length;
    // The first descriptor wins here, whereas emmPid in the CAT takes the last one, so with
    // several CA descriptors the two PIDs may belong to different systems.
    uint16_t ecm_pid;            // CA_PID of the first CA descriptor; 0xFFFF none
    ES_INFO es_info[100];        // stream loop in section order
    uint32_t crc;
    // Limits the loop over es_info and can be at most 100. Entry i starts at byte 32 + 452 * i, so
    // entry 1 is at 484.
    int32_t es_info_count;
    int32_t is_valid;
};
// The 100 streams take 45200 of these bytes. One more descriptor per stream would add 44 * 100 =
// 4400 bytes to this struct and to each slot's control record.
static_assert(sizeof(T_SECTION_PMT) == 45244, "T_SECTION_PMT");
static_assert(offsetof(T_SECTION_PMT, section_syntax_indicator) == 2, "PMT.section_syntax_indicator");
static_assert(offsetof(T_SECTION_PMT, reserved_future_use) == 4, "PMT.reserved_future_use");
static_assert(offsetof(T_SECTION_PMT, reserved_1) == 6, "PMT.reserved_1");
static_assert(offsetof(T_SECTION_PMT, section_length) == 8, "PMT.section_length");
static_assert(offsetof(T_SECTION_PMT, program_number) == 10, "PMT.program_number");
static_assert(offsetof(T_SECTION_PMT, reserved_2) == 12, "PMT.reserved_2");
static_assert(offsetof(T_SECTION_PMT, version_number) == 14, "PMT.version_number");
static_assert(offsetof(T_SECTION_PMT, current_next_indicator) == 16, "PMT.current_next_indicator");
static_assert(offsetof(T_SECTION_PMT, section_number) == 18, "PMT.section_number");
static_assert(offsetof(T_SECTION_PMT, last_section_number) == 20, "PMT.last_section_number");
static_assert(offsetof(T_SECTION_PMT, reserved_3) == 22, "PMT.reserved_3");
static_assert(offsetof(T_SECTION_PMT, pcr_pid) == 24, "PMT.pcr_pid");
static_assert(offsetof(T_SECTION_PMT, reserved_4) == 26, "PMT.reserved_4");
static_assert(offsetof(T_SECTION_PMT, program_info_length) == 28, "PMT.program_info_length");
static_assert(offsetof(T_SECTION_PMT, ecm_pid) == 30, "PMT.ecm_pid");
static_assert(offsetof(T_SECTION_PMT, es_info) == 32, "PMT.es_info");
static_assert(offsetof(T_SECTION_PMT, crc) == 45232, "PMT.crc");
static_assert(offsetof(T_SECTION_PMT, es_info_count) == 45236, "PMT.es_info_count");
static_assert(offsetof(T_SECTION_PMT, is_valid) == 45240, "PMT.is_valid");

// One broadcaster of the BIT's broadcaster loop.
struct T_BC_INFO {
    // The number that identifies the entry; its position in bc_info only reflects where it was
    // stored.
    uint16_t bc_id;              // broadcaster_id
    uint16_t reserved;
    uint16_t bc_dscrpt_length;   // broadcaster_descriptors_length
    ST_DSCRPT_INFO dscrpt_info[10];  // not filled
    // Because this stays 0, a loop bounded by it does not touch the unfilled array. The non-zero
    // byte length in bc_dscrpt_length must not be used as a bound instead.
    uint16_t dscrpt_info_count;  // stays 0
};
// Built from 16-bit words only, so the entries pack without padding: 6 + 440 + 2 = 448.
static_assert(sizeof(T_BC_INFO) == 448, "T_BC_INFO");
static_assert(offsetof(T_BC_INFO, reserved) == 2, "T_BC_INFO.reserved");
static_assert(offsetof(T_BC_INFO, bc_dscrpt_length) == 4, "T_BC_INFO.bc_dscrpt_length");
static_assert(offsetof(T_BC_INFO, dscrpt_info) == 6, "T_BC_INFO.dscrpt_info");
static_assert(offsetof(T_BC_INFO, dscrpt_info_count) == 446, "T_BC_INFO.dscrpt_info_count");

// One unpacked broadcaster information section, with two levels of descriptors: those for the
// whole network in first_dscrpt_info and a list per broadcaster in bc_info. Each level has its own
// count.
struct T_SECTION_BIT {
    uint16_t table_id;           // 0xC4
    uint16_t section_syntax_indicator;
    uint16_t reserved_future_use;
    uint16_t reserved_1;
    uint16_t section_length;
    uint16_t org_network_id;     // original_network_id
    uint16_t reserved_2;
    uint16_t version_number;
    uint16_t current_next_indicator;
    uint16_t section_number;
    uint16_t last_section_number;
    uint16_t reserved_3;
    uint16_t bc_view_propriety;  // broadcast_view_propriety
    // Length in bytes in the section. The matching number of entries is dscrpt_info_count, which
    // stands near the end of the struct.
    uint16_t first_dscrpt_length;    // first_descriptors_length
    ST_DSCRPT_INFO first_dscrpt_info[10];
    T_BC_INFO bc_info[30];
    uint32_t crc;
    uint16_t dscrpt_info_count;
    // At most 30 by the size of bc_info. Unlike the PAT and PMT counts, this one and the count
    // before it are 16 bits wide, and together they fill one 4-byte unit ahead of is_valid.
    uint16_t bc_info_count;
    int32_t is_valid;
};
static_assert(sizeof(T_SECTION_BIT) == 13920, "T_SECTION_BIT");
static_assert(offsetof(T_SECTION_BIT, section_syntax_indicator) == 2, "BIT.section_syntax_indicator");
static_assert(offsetof(T_SECTION_BIT, reserved_future_use) == 4, "BIT.reserved_future_use");
static_assert(offsetof(T_SECTION_BIT, reserved_1) == 6, "BIT.reserved_1");
static_assert(offsetof(T_SECTION_BIT, section_length) == 8, "BIT.section_length");
static_assert(offsetof(T_SECTION_BIT, org_network_id) == 10, "BIT.org_network_id");
static_assert(offsetof(T_SECTION_BIT, reserved_2) == 12, "BIT.reserved_2");
static_assert(offsetof(T_SECTION_BIT, version_number) == 14, "BIT.version_number");
static_assert(offsetof(T_SECTION_BIT, current_next_indicator) == 16, "BIT.current_next_indicator");
static_assert(offsetof(T_SECTION_BIT, section_number) == 18, "BIT.section_number");
static_assert(offsetof(T_SECTION_BIT, last_section_number) == 20, "BIT.last_section_number");
static_assert(offsetof(T_SECTION_BIT, reserved_3) == 22, "BIT.reserved_3");
static_assert(offsetof(T_SECTION_BIT, bc_view_propriety) == 24, "BIT.bc_view_propriety");
static_assert(offsetof(T_SECTION_BIT, first_dscrpt_length) == 26, "BIT.first_dscrpt_length");
static_assert(offsetof(T_SECTION_BIT, first_dscrpt_info) == 28, "BIT.first_dscrpt_info");
static_assert(offsetof(T_SECTION_BIT, bc_info) == 468, "BIT.bc_info");
// 28 header bytes, 440 bytes of network descriptors and 30 * 448 = 13440 bytes of broadcasters end
// at 13908, already a multiple of 4, so no padding is needed.
static_assert(offsetof(T_SECTION_BIT, crc) == 13908, "BIT.crc");
static_assert(offsetof(T_SECTION_BIT, dscrpt_info_count) == 13912, "BIT.dscrpt_info_count");
static_assert(offsetof(T_SECTION_BIT, bc_info_count) == 13914, "BIT.bc_info_count");
static_assert(offsetof(T_SECTION_BIT, is_valid) == 13916, "BIT.is_valid");

// One entry of the NIT's transport-stream loop.
struct ST_TS_INFO {
    // In a network table this id is unique only together with org_network_id, so look up an entry
    // by both.
    uint16_t ts_stream_id;
    uint16_t org_network_id;
    uint16_t reserved;
    // Only the length of the transport descriptors is kept, in bytes; this struct has no room for
    // their contents.
    uint16_t ts_dscrpt_length;   // transport_descriptors_length
};
static_assert(sizeof(ST_TS_INFO) == 8, "ST_TS_INFO");
static_assert(offsetof(ST_TS_INFO, org_network_id) == 2, "ST_TS_INFO.org_network_id");
static_assert(offsetof(ST_TS_INFO, reserved) == 4, "ST_TS_INFO.reserved");
static_assert(offsetof(ST_TS_INFO, ts_dscrpt_length) == 6, "ST_TS_INFO.ts_dscrpt_length");

// One unpacked network information section. Two variable loops of the section, network descriptors
// and transport streams, become fixed arrays of 10 and 30 entries, each with its own count behind
// the CRC.
struct T_SECTION_NIT {
    uint16_t table_id;           // 0x40
    uint16_t section_syntax_indicator;
    uint16_t reserved_future_use;
    uint16_t reserved_1;
    uint16_t section_length;
    uint16_t network_id;
    uint16_t reserved_2;
    uint16_t version_number;
    uint16_t current_next_indicator;
    uint16_t section_number;
    uint16_t last_section_number;
    uint16_t reserved_future_use_2;  // 4 bits before network_descriptors_length
    uint16_t net_dscrpt_length;      // network_descriptors_length
    ST_DSCRPT_INFO dscrpt_info[10];
    uint16_t reserved_future_use_3;  // 4 bits before transport_stream_loop_length
    // Length in bytes of the whole transport stream loop. Each entry takes 6 bytes plus its
    // descriptors in the section but 8 bytes in ts_info, so this value cannot be used to step
    // through the array.
    uint16_t ts_loop_length;         // transport_stream_loop_length
    ST_TS_INFO ts_info[30];
    uint32_t crc;
    uint16_t dscrpt_info_count;
    uint16_t ts_info_count;
    int32_t is_valid;
};
static_assert(sizeof(T_SECTION_NIT) == 724, "T_SECTION_NIT");
static_assert(offsetof(T_SECTION_NIT, section_syntax_indicator) == 2, "NIT.section_syntax_indicator");
static_assert(offsetof(T_SECTION_NIT, reserved_future_use) == 4, "NIT.reserved_future_use");
static_assert(offsetof(T_SECTION_NIT, reserved_1) == 6, "NIT.reserved_1");
static_assert(offsetof(T_SECTION_NIT, section_length) == 8, "NIT.section_length");
static_assert(offsetof(T_SECTION_NIT, network_id) == 10, "NIT.network_id");
static_assert(offsetof(T_SECTION_NIT, reserved_2) == 12, "NIT.reserved_2");
static_assert(offsetof(T_SECTION_NIT, version_number) == 14, "NIT.version_number");
static_assert(offsetof(T_SECTION_NIT, current_next_indicator) == 16, "NIT.current_next_indicator");
static_assert(offsetof(T_SECTION_NIT, section_number) == 18, "NIT.section_number");
static_assert(offsetof(T_SECTION_NIT, last_section_number) == 20, "NIT.last_section_number");
static_assert(offsetof(T_SECTION_NIT, reserved_future_use_2) == 22, "NIT.reserved_future_use_2");
static_assert(offsetof(T_SECTION_NIT, net_dscrpt_length) == 24, "NIT.net_dscrpt_length");
static_assert(offsetof(T_SECTION_NIT, dscrpt_info) == 26, "NIT.dscrpt_info");
static_assert(offsetof(T_SECTION_NIT, reserved_future_use_3) == 466, "NIT.reserved_future_use_3");
static_assert(offsetof(T_SECTION_NIT, ts_loop_length) == 468, "NIT.ts_loop_length");
static_assert(offsetof(T_SECTION_NIT, ts_info) == 470, "NIT.ts_info");
// The 30 streams end at 470 + 240 = 710, and two padding bytes bring the 32-bit CRC to 712.
static_assert(offsetof(T_SECTION_NIT, crc) == 712, "NIT.crc");
static_assert(offsetof(T_SECTION_NIT, dscrpt_info_count) == 716, "NIT.dscrpt_info_count");
static_assert(offsetof(T_SECTION_NIT, ts_info_count) == 718, "NIT.ts_info_count");
static_assert(offsetof(T_SECTION_NIT, is_valid) == 720, "NIT.is_valid");

// One entry of the SDT's service loop.
struct ST_SERVICE_INFO {
    uint16_t service_id;
    uint16_t reserved;
    // Holds the bits that lie between reserved and the schedule flag in the same byte of the
    // section, which is why it sits before the two EIT flags.
    uint16_t eit_user_def_flag;  // EIT_user_defined_flags
    uint16_t eit_schedule_flag;
    uint16_t eit_present_follow_flag;
    // A 3-bit code and not a yes/no flag, so a non-zero value does not by itself mean that the
    // service is running.
    uint16_t running_status;
    uint16_t free_ca_mode;
    uint16_t dscrpt_loop_length; // descriptors_loop_length
    ST_DSCRPT_INFO dscrpt_info[10];
    // At most 10 by the array. The loop length above is in bytes and must not replace it as the
    // bound.
    uint16_t dscrpt_info_count;
};
// The size is 458, which is not a multiple of 4. That is allowed because the struct holds only
// 16-bit words, and entries in an array follow each other without a gap.
static_assert(sizeof(ST_SERVICE_INFO) == 458, "ST_SERVICE_INFO");
static_assert(offsetof(ST_SERVICE_INFO, reserved) == 2, "ST_SERVICE_INFO.reserved");
static_assert(offsetof(ST_SERVICE_INFO, eit_user_def_flag) == 4, "ST_SERVICE_INFO.eit_user_def_flag");
static_assert(offsetof(ST_SERVICE_INFO, eit_schedule_flag) == 6, "ST_SERVICE_INFO.eit_schedule_flag");
static_assert(offsetof(ST_SERVICE_INFO, eit_present_follow_flag) == 8, "ST_SERVICE_INFO.eit_present_follow_flag");
static_assert(offsetof(ST_SERVICE_INFO, running_status) == 10, "ST_SERVICE_INFO.running_status");
static_assert(offsetof(ST_SERVICE_INFO, free_ca_mode) == 12, "ST_SERVICE_INFO.free_ca_mode");
static_assert(offsetof(ST_SERVICE_INFO, dscrpt_loop_length) == 14, "ST_SERVICE_INFO.dscrpt_loop_length");
static_assert(offsetof(ST_SERVICE_INFO, dscrpt_info) == 16, "ST_SERVICE_INFO.dscrpt_info");
static_assert(offsetof(ST_SERVICE_INFO, dscrpt_info_count) == 456, "ST_SERVICE_INFO.dscrpt_info_count");

// One unpacked service description section. Services sit in a fixed array of 30, each with its own
// descriptor list, and service_id corresponds to the programme number used in the PAT and PMT.
struct T_SECTION_SDT {
    uint16_t table_id;           // 0x42
    uint16_t section_syntax_indicator;
    uint16_t reserved_future_use;
    uint16_t reserved_1;
    uint16_t section_length;
    uint16_t ts_id;              // transport_stream_id
    uint16_t reserved_2;
    uint16_t version_number;
    uint16_t current_next_indicator;
    uint16_t section_number;
    uint16_t last_section_number;
    uint16_t org_net_id;         // original_network_id
    uint16_t reserved_future_use_2;  // the byte after original_network_id
    ST_SERVICE_INFO service_info[30];
    uint32_t crc;
    // Bounds the loop over service_info and can be at most 30. Two padding bytes follow it,
    // because is_valid is a 32-bit word.
    uint16_t service_info_count;
    int32_t is_valid;
};
static_assert(sizeof(T_SECTION_SDT) == 13780, "T_SECTION_SDT");
static_assert(offsetof(T_SECTION_SDT, section_syntax_indicator) == 2, "SDT.section_syntax_indicator");
static_assert(offsetof(T_SECTION_SDT, reserved_future_use) == 4, "SDT.reserved_future_use");
static_assert(offsetof(T_SECTION_SDT, reserved_1) == 6, "SDT.reserved_1");
static_assert(offsetof(T_SECTION_SDT, section_length) == 8, "SDT.section_length");
static_assert(offsetof(T_SECTION_SDT, ts_id) == 10, "SDT.ts_id");
static_assert(offsetof(T_SECTION_SDT, reserved_2) == 12, "SDT.reserved_2");
static_assert(offsetof(T_SECTION_SDT, version_number) == 14, "SDT.version_number");
static_assert(offsetof(T_SECTION_SDT, current_next_indicator) == 16, "SDT.current_next_indicator");
static_assert(offsetof(T_SECTION_SDT, section_number) == 18, "SDT.section_number");
static_assert(offsetof(T_SECTION_SDT, last_section_number) == 20, "SDT.last_section_number");
static_assert(offsetof(T_SECTION_SDT, org_net_id) == 22, "SDT.org_net_id");
static_assert(offsetof(T_SECTION_SDT, reserved_future_use_2) == 24, "SDT.reserved_future_use_2");
static_assert(offsetof(T_SECTION_SDT, service_info) == 26, "SDT.service_info");
// Thirty services of 458 bytes end at 26 + 13740 = 13766, so the CRC moves on to the next multiple
// of 4, 13768.
static_assert(offsetof(T_SECTION_SDT, crc) == 13768, "SDT.crc");
static_assert(offsetof(T_SECTION_SDT, service_info_count) == 13772, "SDT.service_info_count");
static_assert(offsetof(T_SECTION_SDT, is_valid) == 13776, "SDT.is_valid");

// One unpacked conditional access section. It has no id field of its own: the place where the
// other tables keep a stream or network id is taken up by reserved bits.
struct T_SECTION_CAT {
    uint16_t table_id;           // 1
    uint16_t section_syntax_indicator;
    uint16_t bit_0;              // the '0' bit
    uint16_t reserved_1;
    uint16_t section_length;
    // A stream that sets all 18 reserved bits to 1 gives 0x3FFFF, whose low 16 bits are 0xFFFF,
    // the same as the marker for a missing field. This word therefore cannot show whether a CAT is
    // present.
    uint16_t reserved_2;         // low 16 of the 18 reserved bits
    uint16_t version_number;
    uint16_t current_next_indicator;
    uint16_t section_number;
    uint16_t last_section_number;
    ST_DSCRPT_INFO dscrpt_info[10];
    uint32_t crc;
    // The descriptor array keeps tag and length but CA descriptor data is not stored there, so
    // this word is where the PID must be read from.
    uint16_t emmPid;             // CA_PID of the last CA descriptor; 0xFFFF none
    int32_t is_valid;
    // Stands after is_valid, the reverse of the order in the PAT and PMT. Code that handles the
    // tables by raw offset cannot assume one common tail.
    int32_t dscrpt_info_count;
};
static_assert(sizeof(T_SECTION_CAT) == 476, "T_SECTION_CAT");
static_assert(offsetof(T_SECTION_CAT, section_syntax_indicator) == 2, "CAT.section_syntax_indicator");
static_assert(offsetof(T_SECTION_CAT, bit_0) == 4, "CAT.bit_0");
static_assert(offsetof(T_SECTION_CAT, reserved_1) == 6, "CAT.reserved_1");
static_assert(offsetof(T_SECTION_CAT, section_length) == 8, "CAT.section_length");
static_assert(offsetof(T_SECTION_CAT, reserved_2) == 10, "CAT.reserved_2");
static_assert(offsetof(T_SECTION_CAT, version_number) == 12, "CAT.version_number");
static_assert(offsetof(T_SECTION_CAT, current_next_indicator) == 14, "CAT.current_next_indicator");
static_assert(offsetof(T_SECTION_CAT, section_number) == 16, "CAT.section_number");
static_assert(offsetof(T_SECTION_CAT, last_section_number) == 18, "CAT.last_section_number");
static_assert(offsetof(T_SECTION_CAT, dscrpt_info) == 20, "CAT.dscrpt_info");
static_assert(offsetof(T_SECTION_CAT, crc) == 460, "CAT.crc");
static_assert(offsetof(T_SECTION_CAT, emmPid) == 464, "CAT.emmPid");
// emmPid ends at 466, and two padding bytes put this 32-bit word at 468.
static_assert(offsetof(T_SECTION_CAT, is_valid) == 468, "CAT.is_valid");
static_assert(offsetof(T_SECTION_CAT, dscrpt_info_count) == 472, "CAT.dscrpt_info_count");

// Transport packet header; cleared: all words 0xFFFF, is_valid 0.
struct T_PACKET_HEAD {
    uint16_t sync_byte;
    // A set bit marks a packet damaged before it arrived. The sync byte can still be correct, so
    // is_valid may be 1 on such a packet and both fields need checking.
    uint16_t transport_error_indicator;
    uint16_t payload_unit_start_indicator;
    uint16_t transport_priority;
    uint16_t pid;
    uint16_t transport_scrambling_control;
    // A 2-bit code in which the low bit means payload and the high bit means adaptation field: 1
    // is payload only, 2 adaptation field only and 3 both.
    uint16_t adaptation_field_control;
    // Counts 0 to 15 and wraps, so the successor of 15 is 0 and a comparison between packets has
    // to be made modulo 16.
    uint16_t continuity_counter;
    // A cleared header has 0 here while its words hold 0xFFFF, so this is the one field that can
    // be tested as a plain flag.
    int32_t is_valid;            // 1 when the sync byte is 0x47
};
static_assert(sizeof(T_PACKET_HEAD) == 20, "T_PACKET_HEAD");
static_assert(offsetof(T_PACKET_HEAD, transport_error_indicator) == 2, "transport_error_indicator");
static_assert(offsetof(T_PACKET_HEAD, payload_unit_start_indicator) == 4, "payload_unit_start_indicator");
static_assert(offsetof(T_PACKET_HEAD, transport_priority) == 6, "transport_priority");
static_assert(offsetof(T_PACKET_HEAD, pid) == 8, "T_PACKET_HEAD.pid");
static_assert(offsetof(T_PACKET_HEAD, transport_scrambling_control) == 10, "transport_scrambling_control");
static_assert(offsetof(T_PACKET_HEAD, adaptation_field_control) == 12, "adaptation_field_control");
static_assert(offsetof(T_PACKET_HEAD, continuity_counter) == 14, "continuity_counter");
static_assert(offsetof(T_PACKET_HEAD, is_valid) == 16, "T_PACKET_HEAD.is_valid");

// ISDB-T IIP: modulation control configuration information.
struct ST_MODE_GI_INFO {
    uint16_t init_timing_indicator;
    // The mode and guard interval appear twice, as current and next, in the same way as the two
    // layer configurations in ST_TMCC_INFO. The next pair announces a coming change and does not
    // describe the present signal.
    uint16_t current_mode;
    uint16_t current_GI;
    uint16_t next_mode;
    uint16_t next_GI;
};
static_assert(sizeof(ST_MODE_GI_INFO) == 10, "ST_MODE_GI_INFO");
static_assert(offsetof(ST_MODE_GI_INFO, current_mode) == 2, "current_mode");
static_assert(offsetof(ST_MODE_GI_INFO, current_GI) == 4, "current_GI");
static_assert(offsetof(ST_MODE_GI_INFO, next_mode) == 6, "next_mode");
static_assert(offsetof(ST_MODE_GI_INFO, next_GI) == 8, "next_GI");

// Transmission settings of one hierarchical layer. The words are codes from the stream, so
// modulation and coding rate need translating before they are shown or used in a calculation.
struct ST_LAYER_PARAM {
    uint16_t modulation_scheme;
    uint16_t coding_rate_of_inner_code;
    uint16_t length_of_time_inter_leaving;
    // The layers in use share the 13 segments of an ISDB-T channel, for example 1 + 12 + 0. Add up
    // only layers whose is_valid is 1, since the field of an unused layer is not a segment count.
    uint16_t number_of_segments;
    int32_t is_valid;            // 0: layer unused
};
static_assert(sizeof(ST_LAYER_PARAM) == 12, "ST_LAYER_PARAM");
static_assert(offsetof(ST_LAYER_PARAM, coding_rate_of_inner_code) == 2, "coding_rate_of_inner_code");
static_assert(offsetof(ST_LAYER_PARAM, length_of_time_inter_leaving) == 4, "length_of_time_inter_leaving");
static_assert(offsetof(ST_LAYER_PARAM, number_of_segments) == 6, "number_of_segments");
static_assert(offsetof(ST_LAYER_PARAM, is_valid) == 8, "ST_LAYER_PARAM.is_valid");

// One complete set of layer settings. ST_TMCC_INFO holds it twice, so a routine written for this
// type serves both the current and the next configuration.
struct ST_CFG_INFO {
    uint16_t partial_reception_flag;
    ST_LAYER_PARAM layerA_param;
    ST_LAYER_PARAM layerB_param;
    ST_LAYER_PARAM layerC_param;
};
static_assert(sizeof(ST_CFG_INFO) == 40, "ST_CFG_INFO");
// The flag takes 2 bytes, and 2 padding bytes follow because each layer record contains a 32-bit
// word. Layers then follow at steps of 12: 4, 16 and 28.
static_assert(offsetof(ST_CFG_INFO, layerA_param) == 4, "layerA_param");
static_assert(offsetof(ST_CFG_INFO, layerB_param) == 16, "layerB_param");
static_assert(offsetof(ST_CFG_INFO, layerC_param) == 28, "layerC_param");

// Pairs the configuration on air with the one announced to follow, plus the countdown that links
// them. Readers that describe the present signal must take current_cfg_info.
struct ST_TMCC_INFO {
    uint16_t system_identifier;
    uint16_t count_down_index;
    uint16_t sw_on_ctrl_flag;
    ST_CFG_INFO current_cfg_info;
    ST_CFG_INFO next_cfg_info;
    uint16_t phase_correct;
};
static_assert(sizeof(ST_TMCC_INFO) == 92, "ST_TMCC_INFO");
static_assert(offsetof(ST_TMCC_INFO, count_down_index) == 2, "count_down_index");
static_assert(offsetof(ST_TMCC_INFO, sw_on_ctrl_flag) == 4, "ST_TMCC_INFO.sw_on_ctrl_flag");
// Three words end at 6, so the first configuration starts at 8 after padding, and the second
// follows 40 bytes later at 48.
static_assert(offsetof(ST_TMCC_INFO, current_cfg_info) == 8, "current_cfg_info");
static_assert(offsetof(ST_TMCC_INFO, next_cfg_info) == 48, "next_cfg_info");
static_assert(offsetof(ST_TMCC_INFO, phase_correct) == 88, "phase_correct");

// The modulation control part of the IIP, with a CRC of its own. The network synchronisation part
// carries a separate CRC, so one part can be damaged while the other is good, and ST_IIP_ERROR has
// a flag for each.
struct ST_MOD_CTRL_CFG_INFO {
    uint16_t TMCC_sync_word;
    uint16_t AC_data_effective_pos;
    uint16_t reserved;
    ST_MODE_GI_INFO gi_info;
    ST_TMCC_INFO tmcc_info;
    uint32_t crc;
};
static_assert(sizeof(ST_MOD_CTRL_CFG_INFO) == 112, "ST_MOD_CTRL_CFG_INFO");
static_assert(offsetof(ST_MOD_CTRL_CFG_INFO, AC_data_effective_pos) == 2, "AC_data_effective_pos");
static_assert(offsetof(ST_MOD_CTRL_CFG_INFO, reserved) == 4, "ST_MOD_CTRL_CFG_INFO.reserved");
static_assert(offsetof(ST_MOD_CTRL_CFG_INFO, gi_info) == 6, "gi_info");
// The three leading words and the 10 bytes of gi_info add up to 16, so the TMCC block needs no
// padding.
static_assert(offsetof(ST_MOD_CTRL_CFG_INFO, tmcc_info) == 16, "tmcc_info");
static_assert(offsetof(ST_MOD_CTRL_CFG_INFO, crc) == 108, "ST_MOD_CTRL_CFG_INFO.crc");

// ISDB-T IIP: network synchronisation information.
struct ST_EQUIP_CTRL_INFO {
    uint16_t equipment_id;
    uint16_t renewal_flag;
    uint16_t static_delay_flag;
    uint16_t reserved;
    // Kept as a separate word beside time_offset, so look at both fields before using the offset
    // as a signed time.
    uint16_t time_offset_polarity;
    double time_offset;
};
// With the usual 8-byte alignment of double on 64-bit builds, time_offset would start at 16 and
// the entry would take 24 bytes. The packing keeps it at 12 and 20, which saves 120 bytes over the
// 30 entries and holds the shared layout.
static_assert(sizeof(ST_EQUIP_CTRL_INFO) == 20, "ST_EQUIP_CTRL_INFO");
static_assert(offsetof(ST_EQUIP_CTRL_INFO, renewal_flag) == 2, "renewal_flag");
static_assert(offsetof(ST_EQUIP_CTRL_INFO, static_delay_flag) == 4, "static_delay_flag");
static_assert(offsetof(ST_EQUIP_CTRL_INFO, reserved) == 6, "ST_EQUIP_CTRL_INFO.reserved");
static_assert(offsetof(ST_EQUIP_CTRL_INFO, time_offset_polarity) == 8, "time_offset_polarity");
static_assert(offsetof(ST_EQUIP_CTRL_INFO, time_offset) == 12, "time_offset");

// Timing data for a single frequency network, with one entry per addressed transmitter in
// equip_info. The struct has no entry count, only the byte length of the loop.
struct ST_NET_SYNC_INFO {
    uint16_t sync_id;
    // A double holds any 24-bit number exactly, up to 16777215, so storing the field this way
    // loses nothing. The value is still the raw field and has not been converted to seconds.
    double sync_time_stamp;      // the 24-bit field as a number
    double max_delay;            // the 24-bit field as a number
    // Counts bytes of the loop in the packet, not entries of equip_info. The array has 30 places
    // of 20 bytes each, a size that has nothing to do with the entry size in the stream.
    uint32_t equip_loop_length;
    ST_EQUIP_CTRL_INFO equip_info[30];
    uint32_t crc;
};
static_assert(sizeof(ST_NET_SYNC_INFO) == 628, "ST_NET_SYNC_INFO");
// Offset 4 is not a multiple of 8. Read the doubles through the struct or copy them out, because a
// plain double pointer to this address would not have the alignment that the type normally has.
static_assert(offsetof(ST_NET_SYNC_INFO, sync_time_stamp) == 4, "sync_time_stamp");
static_assert(offsetof(ST_NET_SYNC_INFO, max_delay) == 12, "max_delay");
static_assert(offsetof(ST_NET_SYNC_INFO, equip_loop_length) == 20, "equip_loop_length");
static_assert(offsetof(ST_NET_SYNC_INFO, equip_info) == 24, "equip_info");
static_assert(offsetof(ST_NET_SYNC_INFO, crc) == 624, "ST_NET_SYNC_INFO.crc");

// ISDB-T information carried after the 188 packet bytes.
struct ST_ISDB_T_INFO {
    uint16_t TMCC_identifier;
    uint16_t reserved;
    uint16_t buff_rst_ctrl;
    uint16_t sw_on_ctrl_flag;
    uint16_t init_timing_head_pckt_flag;
    uint16_t frm_head_pckt_flag;
    uint16_t frame_indicator;
    uint16_t layer_indicator;
    // Has a counterpart in ST_TMCC_INFO.count_down_index, and the switch-on flag is doubled in the
    // same way. These copies come from the bytes behind the packet and the others from the IIP
    // payload, so they are separate readings.
    uint16_t count_down_idx;
    uint16_t AC_data_inval_flag;
    uint16_t AC_data_effective_bytes;
    uint16_t TSP_counter;
    // The one 32-bit field of the record. The twelve words before it end at 24, so it is aligned
    // without padding.
    uint32_t AC_data;
};
static_assert(sizeof(ST_ISDB_T_INFO) == 28, "ST_ISDB_T_INFO");
static_assert(offsetof(ST_ISDB_T_INFO, reserved) == 2, "ST_ISDB_T_INFO.reserved");
static_assert(offsetof(ST_ISDB_T_INFO, buff_rst_ctrl) == 4, "buff_rst_ctrl");
static_assert(offsetof(ST_ISDB_T_INFO, sw_on_ctrl_flag) == 6, "ST_ISDB_T_INFO.sw_on_ctrl_flag");
static_assert(offsetof(ST_ISDB_T_INFO, init_timing_head_pckt_flag) == 8, "init_timing_head_pckt_flag");
static_assert(offsetof(ST_ISDB_T_INFO, frm_head_pckt_flag) == 10, "frm_head_pckt_flag");
static_assert(offsetof(ST_ISDB_T_INFO, frame_indicator) == 12, "frame_indicator");
static_assert(offsetof(ST_ISDB_T_INFO, layer_indicator) == 14, "layer_indicator");
static_assert(offsetof(ST_ISDB_T_INFO, count_down_idx) == 16, "count_down_idx");
static_assert(offsetof(ST_ISDB_T_INFO, AC_data_inval_flag) == 18, "AC_data_inval_flag");
static_assert(offsetof(ST_ISDB_T_INFO, AC_data_effective_bytes) == 20, "AC_data_effective_bytes");
static_assert(offsetof(ST_ISDB_T_INFO, TSP_counter) == 22, "TSP_counter");
static_assert(offsetof(ST_ISDB_T_INFO, AC_data) == 24, "AC_data");

// TS packets per OFDM frame, per layer.
struct ST_TS_ANALYZE_PARAM {
    // The total for the frame, and the only count here without a validity word of its own.
    uint32_t frm_packet;
    uint32_t layerInval_packet;
    // Each layer count is followed by its own validity word, so a count of 0 can be told from a
    // count that is not known. Test the word that belongs to the count being read.
    int32_t layerInval_is_valid;
    uint32_t layerA_packet;
    int32_t layerA_is_valid;
    uint32_t layerB_packet;
    int32_t layerB_is_valid;
    uint32_t layerC_packet;
    int32_t layerC_is_valid;
};
static_assert(sizeof(ST_TS_ANALYZE_PARAM) == 36, "ST_TS_ANALYZE_PARAM");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerInval_packet) == 4, "layerInval_packet");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerInval_is_valid) == 8, "layerInval_is_valid");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerA_packet) == 12, "layerA_packet");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerA_is_valid) == 16, "layerA_is_valid");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerB_packet) == 20, "layerB_packet");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerB_is_valid) == 24, "layerB_is_valid");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerC_packet) == 28, "layerC_packet");
static_assert(offsetof(ST_TS_ANALYZE_PARAM, layerC_is_valid) == 32, "layerC_is_valid");

// IIP and TS-analysis error flags, ERROR words.
struct ST_IIP_ERROR {
    int32_t iip_cycle;
    int32_t iip_crc_tmcc;
    int32_t iip_crc_net_info;
    int32_t iip_continuity_counter;
    int32_t iip_transport_error_indicator;
    int32_t iip_scrambling_ctrl;
    int32_t ts_tsp_counter;
    int32_t ts_layerInval_count;
    int32_t ts_layerA_count;
    int32_t ts_layerB_count;
    int32_t ts_layerC_count;
    int32_t ts_frame_count;
};
// Only the total size is checked, 12 * 4 = 48. Swapping two flags would still compile and would
// silently change what another program reads, so keep the order.
static_assert(sizeof(ST_IIP_ERROR) == 48, "ST_IIP_ERROR");

// The last parsed ISDB-T IIP packet.
struct ST_IIP_PACKET {
    // Has its own is_valid, separate from the one at the end of the record. A good header shows
    // only that the sync byte was right, not that the payload was parsed.
    T_PACKET_HEAD packet_head;
    uint16_t iip_packet_pointer;
    ST_MOD_CTRL_CFG_INFO mcc_info;
    uint16_t branch_number;      // IIP_branch_number
    uint16_t last_branch_number; // last_IIP_branch_number
    // Length in bytes of the synchronisation data in the packet. The struct below has a fixed size
    // of 628 bytes whatever this says.
    uint16_t net_sync_info_length;
    ST_NET_SYNC_INFO net_sync_info;
    ST_ISDB_T_INFO isdbtInfo;
    ST_TS_ANALYZE_PARAM ts_analyze_param;
    uint16_t ts_analyze_mode;    // 1 while the board's TS analysis is wanted this cycle
    // Shares a 4-byte unit with ts_analyze_mode, so iipError starts at 840 without padding.
    uint16_t ts_analyze_mode_bak;
    ST_IIP_ERROR iipError;
    int32_t is_valid;
};
static_assert(sizeof(ST_IIP_PACKET) == 892, "ST_IIP_PACKET");
static_assert(offsetof(ST_IIP_PACKET, iip_packet_pointer) == 20, "iip_packet_pointer");
static_assert(offsetof(ST_IIP_PACKET, mcc_info) == 24, "mcc_info");
static_assert(offsetof(ST_IIP_PACKET, branch_number) == 136, "branch_number");
static_assert(offsetof(ST_IIP_PACKET, last_branch_number) == 138, "last_branch_number");
static_assert(offsetof(ST_IIP_PACKET, net_sync_info_length) == 140, "net_sync_info_length");
// The three words after mcc_info end at 142, and two padding bytes bring this block, which holds
// doubles and 32-bit words, to 144.
static_assert(offsetof(ST_IIP_PACKET, net_sync_info) == 144, "net_sync_info");
static_assert(offsetof(ST_IIP_PACKET, isdbtInfo) == 772, "isdbtInfo");
static_assert(offsetof(ST_IIP_PACKET, ts_analyze_param) == 800, "ts_analyze_param");
static_assert(offsetof(ST_IIP_PACKET, ts_analyze_mode) == 836, "ts_analyze_mode");
static_assert(offsetof(ST_IIP_PACKET, ts_analyze_mode_bak) == 838, "ts_analyze_mode_bak");
static_assert(offsetof(ST_IIP_PACKET, iipError) == 840, "iipError");
static_assert(offsetof(ST_IIP_PACKET, is_valid) == 888, "ST_IIP_PACKET.is_valid");

// Per slot: trees, table dumps, selections and status.
struct ST_MPEG_CONTROL {
    T_TREE decPidTree;           // decode PID tree
    T_TREE dumpPidTree;          // dump PID tree
    T_SECTION_PAT dumpPAT;       // the PAT used for decoding
    // There is room for one PMT only, so it has to be matched to a programme through
    // program_number. Changing the selection does not by itself change the contents.
    T_SECTION_PMT dumpDumpPMT;   // PMT of the programme on the table-dump page
    T_PACKET_HEAD dumpPacket;    // header of the last packet of the packet-dump PID
    // A 16-bit signed copy of a node kind, whereas T_NODE.name has 32 bits. The marker 0xFFFF
    // becomes -1 when stored here, so it no longer equals the value in the node.
    int16_t dumpPacketType;      // display program: node kind of the chosen dump-tree row
    ST_IIP_PACKET iipPacket;
    T_SECTION_BIT dumpBIT;
    T_SECTION_NIT dumpNIT;
    T_SECTION_SDT dumpSDT;
    T_SECTION_CAT dumpCAT;
    // The selections are whole nodes stored by value. They survive a rebuild of the trees, but
    // their index may then no longer fit the new tables, so pid and progNum are the fields to
    // match on.
    T_NODE nodeDecPMT;           // programme to decode
    T_NODE nodeDecVideo;         // video stream to decode
    T_NODE nodeDecAudio;         // audio stream to decode
    T_NODE nodeDumpPMT;          // display program: programme of the table dump
    // Chooses the PID whose header appears in dumpPacket, so just after a change that header may
    // still belong to the PID chosen before.
    T_NODE nodeDumpPacket;       // display program: PID of the packet dump
    uint16_t chromaFormat;       // of the decoded video
    int32_t unknownFormat;       // BOOL: decoded video format not known
    int32_t searchDir;           // display program's last semi-automatic step, +1 / -1
    int32_t dvbAsiStatus;        // BOOL: DVB-ASI signal present
    T_MPEG_DECODE_SEQ decodeStatus;
};
// Two trees of 20508 bytes and a PMT of 45244 bytes make up most of this. The segment contains
// four such records, so each byte added here moves the dat array by four.
static_assert(sizeof(ST_MPEG_CONTROL) == 116536, "ST_MPEG_CONTROL");
static_assert(offsetof(ST_MPEG_CONTROL, decPidTree) == 0, "decPidTree");
static_assert(offsetof(ST_MPEG_CONTROL, dumpPidTree) == 20508, "dumpPidTree");
static_assert(offsetof(ST_MPEG_CONTROL, dumpPAT) == 41016, "dumpPAT");
static_assert(offsetof(ST_MPEG_CONTROL, dumpDumpPMT) == 41356, "dumpDumpPMT");
static_assert(offsetof(ST_MPEG_CONTROL, dumpPacket) == 86600, "dumpPacket");
static_assert(offsetof(ST_MPEG_CONTROL, dumpPacketType) == 86620, "dumpPacketType");
// dumpPacketType takes 2 bytes at 86620, and two padding bytes follow before the 4-byte aligned
// IIP record.
static_assert(offsetof(ST_MPEG_CONTROL, iipPacket) == 86624, "iipPacket");
static_assert(offsetof(ST_MPEG_CONTROL, dumpBIT) == 87516, "dumpBIT");
static_assert(offsetof(ST_MPEG_CONTROL, dumpNIT) == 101436, "dumpNIT");
static_assert(offsetof(ST_MPEG_CONTROL, dumpSDT) == 102160, "dumpSDT");
static_assert(offsetof(ST_MPEG_CONTROL, dumpCAT) == 115940, "dumpCAT");
static_assert(offsetof(ST_MPEG_CONTROL, nodeDecPMT) == 116416, "nodeDecPMT");
static_assert(offsetof(ST_MPEG_CONTROL, nodeDecVideo) == 116436, "nodeDecVideo");
static_assert(offsetof(ST_MPEG_CONTROL, nodeDecAudio) == 116456, "nodeDecAudio");
static_assert(offsetof(ST_MPEG_CONTROL, nodeDumpPMT) == 116476, "nodeDumpPMT");
static_assert(offsetof(ST_MPEG_CONTROL, nodeDumpPacket) == 116496, "nodeDumpPacket");
static_assert(offsetof(ST_MPEG_CONTROL, chromaFormat) == 116516, "chromaFormat");
static_assert(offsetof(ST_MPEG_CONTROL, unknownFormat) == 116520, "unknownFormat");
static_assert(offsetof(ST_MPEG_CONTROL, searchDir) == 116524, "searchDir");
static_assert(offsetof(ST_MPEG_CONTROL, dvbAsiStatus) == 116528, "dvbAsiStatus");
static_assert(offsetof(ST_MPEG_CONTROL, decodeStatus) == 116532, "decodeStatus");

// DVB-ASI error flags of the last error read: 0 no error, 1 error; the words
// from ts_sync_loss to cat_error hold -2 until the first read.
struct T_MPEG_ERROR {
    // The reset value is 65535 in a signed 32-bit field and not -1. Rule it out before using the
    // code to look up a packet size.
    int32_t packet_length;       // 0 188, 1 204, 2 208 bytes; 0xFFFF after reset
    int32_t no_signal;           // not written
    // The initial -2 counts as true in a plain condition, so testing the word without a comparison
    // would report an error before the first read. Compare with 1 for an error and with 0 for no
    // error.
    int32_t ts_sync_loss;
    int32_t sync_byte_error;
    int32_t continuity;
    int32_t pat_error;
    int32_t pid_error;
    int32_t pmt_error;
    int32_t pcr_error;
    int32_t pcr_accuracy;
    int32_t transport;
    int32_t crc_error;
    int32_t pts_error;
    int32_t cat_error;
    // Lies outside the range that starts at -2, so its value does not show whether a first read
    // has taken place.
    int32_t pic_freeze;
    uint16_t pcr_jitter;
};
static_assert(sizeof(T_MPEG_ERROR) == 64, "T_MPEG_ERROR");
static_assert(offsetof(T_MPEG_ERROR, no_signal) == 4, "no_signal");
static_assert(offsetof(T_MPEG_ERROR, ts_sync_loss) == 8, "ts_sync_loss");
static_assert(offsetof(T_MPEG_ERROR, sync_byte_error) == 12, "sync_byte_error");
static_assert(offsetof(T_MPEG_ERROR, continuity) == 16, "continuity");
static_assert(offsetof(T_MPEG_ERROR, pat_error) == 20, "pat_error");
static_assert(offsetof(T_MPEG_ERROR, pid_error) == 24, "pid_error");
static_assert(offsetof(T_MPEG_ERROR, pmt_error) == 28, "pmt_error");
static_assert(offsetof(T_MPEG_ERROR, pcr_error) == 32, "pcr_error");
static_assert(offsetof(T_MPEG_ERROR, pcr_accuracy) == 36, "pcr_accuracy");
static_assert(offsetof(T_MPEG_ERROR, transport) == 40, "transport");
static_assert(offsetof(T_MPEG_ERROR, crc_error) == 44, "crc_error");
static_assert(offsetof(T_MPEG_ERROR, pts_error) == 48, "pts_error");
static_assert(offsetof(T_MPEG_ERROR, cat_error) == 52, "cat_error");
static_assert(offsetof(T_MPEG_ERROR, pic_freeze) == 56, "pic_freeze");
// Fifteen 32-bit words end at 60. The jitter takes 2 bytes and two padding bytes bring the size to
// the multiple of 4 that the checks expect.
static_assert(offsetof(T_MPEG_ERROR, pcr_jitter) == 60, "pcr_jitter");

// Bit rate of one PID, bits per second. Unused: name and the words 0xFFFF,
// the doubles 0.0.
struct T_MPEG_BITRATE {
    int32_t name;                // node kind of the PID
    uint16_t pid;
    uint16_t stream_type;
    uint16_t layer;
    // The unit depends on the kind of item: seconds for section items, bits per second for the
    // others. Code that prints or compares this field has to look at name first; the same holds
    // for ave.
    double max;                  // section items: maximum repetition period, s
    double ave;                  // section items: average repetition period, s
    // Remains a bit rate for section items too, so this is the field to use when items of
    // different kinds are compared.
    double rate;
};
static_assert(sizeof(T_MPEG_BITRATE) == 36, "T_MPEG_BITRATE");
static_assert(offsetof(T_MPEG_BITRATE, pid) == 4, "T_MPEG_BITRATE.pid");
static_assert(offsetof(T_MPEG_BITRATE, stream_type) == 6, "T_MPEG_BITRATE.stream_type");
static_assert(offsetof(T_MPEG_BITRATE, layer) == 8, "T_MPEG_BITRATE.layer");
// One 32-bit word and three 16-bit words end at 10, and two padding bytes bring the first double
// to 12. Under 8-byte alignment it would start at 16.
static_assert(offsetof(T_MPEG_BITRATE, max) == 12, "T_MPEG_BITRATE.max");
static_assert(offsetof(T_MPEG_BITRATE, ave) == 20, "T_MPEG_BITRATE.ave");
static_assert(offsetof(T_MPEG_BITRATE, rate) == 28, "T_MPEG_BITRATE.rate");

// Bit rates of the ISDB-T layers, bits per second.
struct T_MPEG_BITRATE_LAYER {
    double layerN;
    double layerA;
    double layerB;
    double layerC;
};
// Only the size is checked, so exchanging two layers would pass. The order N, A, B, C must stay in
// step with the codes in T_NODE.layer: code 2 corresponds to layerB at byte 16.
static_assert(sizeof(T_MPEG_BITRATE_LAYER) == 32, "T_MPEG_BITRATE_LAYER");

// The rates of one slot: nine fixed items, then a list with one record per PID, then the layer
// rates as two sets of the same type. A PID may appear both as a fixed item and in the list, so
// adding everything together would count it twice.
struct T_MPEG_BITRATE_G {
    T_MPEG_BITRATE ts;
    // The rate of the stuffing packets on PID 0x1FFF. The member is an ordinary lower-case name
    // and has nothing to do with a null pointer.
    T_MPEG_BITRATE null;
    T_MPEG_BITRATE nit;
    T_MPEG_BITRATE cat;
    T_MPEG_BITRATE pat;
    T_MPEG_BITRATE pmt;
    T_MPEG_BITRATE pcr;
    T_MPEG_BITRATE video;
    T_MPEG_BITRATE audio;
    T_MPEG_BITRATE allPid[128];
    // Bounds the loop over allPid and can be at most 128, the size of the array. Places beyond it
    // carry the unused marking and not a rate of 0 for a real PID.
    uint16_t allPid_targetCount;
    T_MPEG_BITRATE_LAYER layerRate_real;
    T_MPEG_BITRATE_LAYER layerRate_ideal;
};
static_assert(sizeof(T_MPEG_BITRATE_G) == 5000, "T_MPEG_BITRATE_G");
static_assert(offsetof(T_MPEG_BITRATE_G, null) == 36, "bitRate.null");
static_assert(offsetof(T_MPEG_BITRATE_G, nit) == 72, "bitRate.nit");
static_assert(offsetof(T_MPEG_BITRATE_G, cat) == 108, "bitRate.cat");
static_assert(offsetof(T_MPEG_BITRATE_G, pat) == 144, "bitRate.pat");
static_assert(offsetof(T_MPEG_BITRATE_G, pmt) == 180, "bitRate.pmt");
static_assert(offsetof(T_MPEG_BITRATE_G, pcr) == 216, "bitRate.pcr");
static_assert(offsetof(T_MPEG_BITRATE_G, video) == 252, "bitRate.video");
static_assert(offsetof(T_MPEG_BITRATE_G, audio) == 288, "bitRate.audio");
static_assert(offsetof(T_MPEG_BITRATE_G, allPid) == 324, "bitRate.allPid");
static_assert(offsetof(T_MPEG_BITRATE_G, allPid_targetCount) == 4932, "bitRate.allPid_targetCount");
// The list ends at 324 + 128 * 36 = 4932. The 2-byte count and two padding bytes put the layer
// rates at 4936.
static_assert(offsetof(T_MPEG_BITRATE_G, layerRate_real) == 4936, "bitRate.layerRate_real");
static_assert(offsetof(T_MPEG_BITRATE_G, layerRate_ideal) == 4968, "bitRate.layerRate_ideal");

// The board's eight event words of the current interval.
union UN_MPEG_EVENT {
    // The same 16 bytes as elem, seen as an array, so a block of registers can be copied in one
    // loop. reg[0] is format, reg[1] level12, reg[2] iip and reg[3] ts.
    uint16_t reg[8];
    struct {
        uint16_t format;
        // The numbers are bit positions: PCR is mask 1 << 11 = 0x0800 and PCR accuracy is 1 << 12
        // = 0x1000. A word of 0x1800 therefore reports both.
        uint16_t level12;        // level-1/2 error bits, 11 PCR, 12 PCR accuracy
        uint16_t iip;
        uint16_t ts;
        uint16_t reserve1;
        uint16_t reserve2;
        uint16_t reserve3;
        uint16_t reserve4;
    } elem;
};
// Guards only the total of eight words. The pairing of reg with the named words depends on the
// order of the members in elem.
static_assert(sizeof(UN_MPEG_EVENT) == 16, "UN_MPEG_EVENT");

// Per slot: error flags, bit rates, board facts and event words.
struct ST_MPEG_DATA {
    T_MPEG_ERROR error;
    T_MPEG_BITRATE_G bitRate;
    // Takes three values: 0, 1 and the marker. The marker also has bit 0 set, so compare the whole
    // word and do not mask it.
    uint16_t asi_format;         // bit 0 of the ASI-format register; 0xFFFF before the first read
    uint16_t device_version;     // board generation 0, 1, 2
    uint16_t iipDetected;        // 1: IIP PID present
    UN_MPEG_EVENT event;
};
static_assert(sizeof(ST_MPEG_DATA) == 5088, "ST_MPEG_DATA");
static_assert(offsetof(ST_MPEG_DATA, bitRate) == 64, "bitRate");
static_assert(offsetof(ST_MPEG_DATA, asi_format) == 5064, "asi_format");
static_assert(offsetof(ST_MPEG_DATA, device_version) == 5066, "device_version");
static_assert(offsetof(ST_MPEG_DATA, iipDetected) == 5068, "iipDetected");
// The three words before it end at 5070. The union holds 16-bit words only and can start there
// without padding; the two spare bytes come at the end of the record, from 5086 to 5088.
static_assert(offsetof(ST_MPEG_DATA, event) == 5070, "event");

// Segment `mpeg`, one record per input slot.
struct MPEG_DATA_ST {
    // Both arrays use the same slot number, 0 to 3, so control[n] and dat[n] describe the same
    // input.
    ST_MPEG_CONTROL control[4];
    ST_MPEG_DATA dat[4];
};
// 4 * 116536 + 4 * 5088 = 466144 + 20352 = 486496. This is the least size the shared segment
// needs, so a change here also concerns whatever creates the segment.
static_assert(sizeof(MPEG_DATA_ST) == 486496, "MPEG_DATA_ST");
static_assert(offsetof(MPEG_DATA_ST, control) == 0, "control");
// The second array starts right after the four control records. Any growth of ST_MPEG_CONTROL
// moves it, so a program built with the former layout would read error flags from the wrong place.
static_assert(offsetof(MPEG_DATA_ST, dat) == 466144, "dat");

#pragma pack(pop)
