/*
 * Translates between the MPEG analysis code's items and records and the 16-bit registers of a
 * slot's board. Setters look up an item's register in a constant table and write one masked field;
 * status getters read a word with mpeg_drv_read_register and spread its bits over a driver record.
 * Bit rates, PID presence and the PAT, PMT, section and IIP bytes go through mpeg_drv_read_cache
 * instead, while packet bytes, periods and status words do not. The one piece of state kept here
 * is t_request_reg, the copy of each slot's read-request word, which lets a request change its own
 * bits and resend the others.
 */
#include "c_core_act5_mpeg_sub_drv.h"

#include "c_core_act5_mpeg_sub_io.h"
#include "c_core_init_conf.h"

// Copy of register 832 for each slot, indexed 0 to 3. mpeg_drv_set_read_request edits it and
// writes it out whole, so a request bit stays set until it is written as 0 or
// mpeg_drv_reset_read_request clears the copy.
uint16_t t_request_reg[4];

namespace {

// An item's register; `fallback` marks the row that items without a row of
// their own use.
struct ItemReg {
    int item;
    uint32_t offset;
};
// An item without a row is not rejected: it gets the fallback offset, so a wrong item still
// reaches a real register. For example, an unlisted decode target ends up at 256, the PMT
// register.
template <size_t N>
uint32_t offset_of(const ItemReg (&map)[N], int item, uint32_t fallback)
{
    for (const ItemReg &r : map)
        if (r.item == item)
            return r.offset;
    return fallback;
}

const ItemReg version_regs[] = {{MPEG_ITEM_VERSION_FPGA, 0}, {MPEG_ITEM_VERSION_SH3, 2}, {MPEG_ITEM_VERSION_SH4, 4}};
// The IIP-parameter and board resets share register 16, which is also the fallback of both reset
// functions. Resetting either item therefore drives the same bit.
const ItemReg reset_regs[] = {
    {MPEG_ITEM_RESET_IIP_PARAM, 16},      {MPEG_ITEM_RESET_BOARD, 16},        {MPEG_ITEM_RESET_PID_LIST, 18},
    {MPEG_ITEM_RESET_SECTION_DETECT, 20}, {MPEG_ITEM_RESET_BITRATE_DETECT, 22}, {MPEG_ITEM_RESET_PID_CHANGE, 24},
    {MPEG_ITEM_RESET_PERIOD_CHANGE, 26},
};
const ItemReg decode_target_regs[] = {{MPEG_ITEM_DEC_PMT, 256}, {MPEG_ITEM_DEC_VIDEO, 258}, {MPEG_ITEM_DEC_AUDIO, 260}};
// The offsets are not evenly spaced, so they are listed instead of computed from the item number.
const ItemReg section_meas_regs[] = {
    {MPEG_ITEM_IIP, 304}, {MPEG_ITEM_BIT, 308}, {MPEG_ITEM_lEIT, 312}, {MPEG_ITEM_NIT, 324}, {MPEG_ITEM_CAT, 326},
    {MPEG_ITEM_PAT, 328}, {MPEG_ITEM_PMT, 330}, {MPEG_ITEM_PCR, 332}, {MPEG_ITEM_SDT, 334}, {MPEG_ITEM_BAT, 336},
    {MPEG_ITEM_hEIT, 338}, {MPEG_ITEM_RST, 340}, {MPEG_ITEM_TDT, 342}, {MPEG_ITEM_TOT, 344},
};
const uint32_t SECTION_MEAS_OTHER = 322;  // TS, NULL and every item not listed
const ItemReg period_regs[] = {
    {MPEG_ITEM_PAT, 512},
    {MPEG_ITEM_PMT, 514},
    {MPEG_ITEM_PCR, 516},
    {MPEG_ITEM_NIT, 518},
    {MPEG_ITEM_CAT, 520},
    {MPEG_ITEM_PTS, 522},
    {MPEG_ITEM_BAT, 772},
    {MPEG_ITEM_SDT_ACTUAL, 774},
    {MPEG_ITEM_SDT_OTHERS, 776},
    {MPEG_ITEM_EIT_ACT_PRESENT, 778},
    {MPEG_ITEM_EIT_ACT_SCHEDULE, 780},
    {MPEG_ITEM_EIT_OTHER_PRESENT, 782},
    {MPEG_ITEM_EIT_OTHER_SCHEDULE, 784},
    {MPEG_ITEM_EIT_TDT, 786},
    {MPEG_ITEM_EIT_TOT, 788},
};

// Table-id filters: low byte the first table id, high byte the second.
struct TableIdFilter {
    int item;
    uint32_t offset;
    uint16_t value;
};
// Example: 0x4140 holds table ids 0x40 and 0x41, the NIT of the actual and of other networks.
// 0x7370 holds 0x70 and 0x73, so the TDT row covers the TOT as well.
const TableIdFilter table_id_filters[] = {
    {MPEG_ITEM_PAT, 368, 0x0000}, {MPEG_ITEM_CAT, 370, 0x0001}, {MPEG_ITEM_PMT, 372, 0x0002},
    {MPEG_ITEM_NIT, 374, 0x4140}, {MPEG_ITEM_SDT, 376, 0x4642}, {MPEG_ITEM_BAT, 378, 0x004A},
    {MPEG_ITEM_TDT, 380, 0x7370}, {MPEG_ITEM_RST, 382, 0x7271}, {MPEG_ITEM_BIT, 386, 0x00C4},
};

// Request bits of register 832, in the order of T_MPEG_ITEM_REQUEST_TYPE.
const uint32_t request_fields[] = {
    mpeg_field(0x0200, 9), mpeg_field(0x0100, 8), mpeg_field(0x0010, 4), mpeg_field(0x0008, 3),
    mpeg_field(0x0004, 2), mpeg_field(0x0002, 1), mpeg_field(0x0001, 0), mpeg_field(0x8000, 15),
    MPEG_FIELD_WHOLE,
};

// Bit fields of a read register, one per word of its driver record, in the
// record's order.
struct ReadField {
    uint16_t mask;  // in place
    uint8_t shift;
};
// Writes N consecutive words from `record` on, so callers pass the address of the record's first
// member and the table order must match the member order. Example: 0x0205 through
// board_status_bits gives 0, 1, 0, 1, 0, 1.
template <size_t N>
void unpack(uint16_t word, const ReadField (&fields)[N], uint16_t *record)
{
    for (size_t i = 0; i < N; i++)
        record[i] = (uint16_t)((word & fields[i].mask) >> fields[i].shift);
}
const ReadField board_status_bits[] = {{0x400, 10}, {0x200, 9}, {0x100, 8}, {0x4, 2}, {0x2, 1}, {0x1, 0}};
const ReadField permission_bits[] = {{0x200, 9}, {0x100, 8}, {0x10, 4}, {0x8, 3},
                                     {0x4, 2},   {0x2, 1},   {0x1, 0},  {0x8000, 15}};
const ReadField level12_bits[] = {{0xC000, 14}, {0x400, 10}, {0x200, 9}, {0x100, 8}, {0x80, 7}, {0x40, 6},
                                  {0x20, 5},    {0x10, 4},   {0x8, 3},   {0x4, 2},   {0x2, 1},  {0x1, 0}};
const ReadField pcr_bits[] = {{0x40, 6}, {0x10, 4}};
const ReadField video_format_bits[] = {{0x0F00, 8}, {0x000F, 0}, {0x8000, 15}};
const ReadField section_status_bits[] = {{0x8, 3}, {0x4, 2}, {0x2, 1}, {0x1, 0}, {0x8000, 15}};
// These checks guard the writes of unpack, which treats a record as a plain run of 16-bit words.
// Adding a member without a table row, or a row without a member, stops the build; swapping two
// members does not, so the order needs checking by hand.
static_assert(sizeof(T_MPEG_BOARD_STATUS) == sizeof board_status_bits / sizeof(ReadField) * 2, "board status");
static_assert(sizeof(T_MPEG_READ_PERMISSION) == sizeof permission_bits / sizeof(ReadField) * 2, "permission");
static_assert(sizeof(T_MPEG_ERROR_LEVEL1_2) == sizeof level12_bits / sizeof(ReadField) * 2, "level 1/2");
static_assert(sizeof(T_MPEG_VIDEO_FORMAT) == sizeof video_format_bits / sizeof(ReadField) * 2, "video format");
static_assert(sizeof(T_MPEG_SECTION_STATUS) == sizeof section_status_bits / sizeof(ReadField) * 2, "sections");

// The ISDB-T TS-analysis registers: mode and TMCC identifier, then the
// packet counts of no layer, the frame and layers A, B, C.
const uint32_t REG_TS_ANALYZE_CHANGE = 14, REG_TS_ANALYZE = 36, REG_IIP_ERROR = 2084, REG_TS_ANALYZE_ERROR = 2086;
// COUNT_NOT_VALID is sent in place of a packet count. It has the same value as TS_ANALYZE_ON but
// goes to other registers, so the two must stay separate names.
const uint16_t TS_ANALYZE_ON = 0x8000, COUNT_NOT_VALID = 0x8000;
// Bits 5-0 of 2084 and 2086, in the order of the ST_IIP_ERROR words.
const ReadField iip_error_bits[] = {{0x20, 5}, {0x10, 4}, {0x8, 3}, {0x4, 2}, {0x2, 1}, {0x1, 0}};
// The rows follow the order in which mpeg_drv_get_iip_error stores them, not the bit order: layers
// A, B and C sit in bits 1, 2 and 3, and the frame count in bit 0.
const ReadField ts_analyze_error_bits[] = {{0x20, 5}, {0x10, 4}, {0x2, 1}, {0x4, 2}, {0x8, 3}, {0x1, 0}};

// REG_PID_LIST_END is the last valid word, not one past it: 3088 to 4094 in steps of 2 makes 504
// list words.
const uint32_t REG_MODEL_INFO = 28, REG_EYE = 32, REG_EYE_LOAD = 34, REG_SEC_AREA_PID = 232, REG_DUMP_SECTION = 272,
               REG_DUMP_PACKET = 274, REG_BITRATE_PID = 288, REG_PMT_COUNT = 768, REG_BITRATE_AVERAGE = 770,
               REG_READ_REQUEST = 832, REG_READ_REQUEST_AREA = 834, REG_AC3_MODE = 864, REG_AC3_HCUT = 866,
               REG_AC3_LBOOST_HI = 868, REG_AC3_LBOOST_LO = 870, REG_ALL_PID = 1024, REG_BOARD_STATUS = 2048,
               REG_PERMISSION = 2050, REG_VIDEO_FORMAT = 2052, REG_CHROMA = 2116, REG_EYE_READ = 2054, REG_PERMISSION_AREA = 2056, REG_ASI_FORMAT = 2062, REG_LEVEL12 = 2064,
               REG_PCR = 2078, REG_PCR_JITTER = 2112, REG_SECTION_STATUS = 2114, REG_DETECT = 3072,
               REG_PID_LIST = 3088, REG_PID_LIST_END = 4094, REG_BITRATE = 2304, REG_BITRATE_ALL = 20480;
const int VERSION_POLLS = 500;  // 10 ms each
// Bounds both the PID registers from 1024 to 1278 and the rate pairs from 20480 on. Entry i of one
// belongs to entry i of the other.
const int ALL_PID_ENTRIES = 128;

// The bit-rate words (two each, upper first) and the period words (an
// average and a maximum, each an integer word and a word of thousandths).
const ItemReg bitrate_regs[] = {
    {MPEG_ITEM_TS, 2304},     {MPEG_ITEM_NULL, 2308},   {MPEG_ITEM_NIT, 2312},    {MPEG_ITEM_CAT, 2316},
    {MPEG_ITEM_PAT, 2320},    {MPEG_ITEM_PMT, 2324},    {MPEG_ITEM_PCR, 2328},    {MPEG_ITEM_PID_01, 2332},
    {MPEG_ITEM_PID_02, 2336}, {MPEG_ITEM_PID_03, 2340}, {MPEG_ITEM_PID_04, 2344}, {MPEG_ITEM_PID_05, 2348},
    {MPEG_ITEM_PID_06, 2352}, {MPEG_ITEM_PID_07, 2356}, {MPEG_ITEM_PID_08, 2360},
};
// Each item takes four words. For the NIT, 2560 and 2562 hold the average and 2564 and 2566 the
// maximum, which is why PERIOD_MAX is 4.
const ItemReg period_read_regs[] = {
    {MPEG_ITEM_NIT, 2560}, {MPEG_ITEM_CAT, 2568}, {MPEG_ITEM_PAT, 2576}, {MPEG_ITEM_PMT, 2584}, {MPEG_ITEM_PCR, 2592},
};
const uint32_t PERIOD_MAX = 4;  // the maximum follows the average

// The upper half is at the lower address: 0x0012 followed by 0x3456 gives 0x00123456. The cast
// comes before the shift so that the upper half is shifted as an unsigned 32-bit value.
uint32_t cached32(short slot, uint32_t offset)
{
    return (uint32_t)mpeg_drv_read_cache(slot, offset) << 16 | mpeg_drv_read_cache(slot, offset + 2);
}
double period(short slot, uint32_t offset)
{
    return mpeg_drv_read_register(slot, offset) + mpeg_drv_read_register(slot, offset + 2) / 1000.0;
}

// The flag is added, not ORed, so `pid` must not carry it already. The same helper marks the
// period limits as disabled.
uint16_t flagged(uint16_t pid, bool disable) { return (uint16_t)(pid + (disable ? MPEG_PID_DISABLE : 0)); }

// The well-known PIDs of the presence words: word offset and the lowest
// bit of the PID's 3-bit group.
struct DefPid {
    uint16_t pid;
    uint32_t offset;
    uint8_t shift;
};
// In each group the lowest bit tells presence and the two above it the layer. For PID 0x0012, at
// shift 3 of word 3074, bit 3 is presence and bits 5-4 are the layer.
const DefPid def_pids[] = {
    {0x0000, 3072, 0}, {0x0001, 3072, 3}, {0x0010, 3072, 6}, {0x1FF0, 3072, 9}, {0x1FFF, 3072, 12},
    {0x0011, 3074, 0}, {0x0012, 3074, 3}, {0x0014, 3074, 6}, {0x0024, 3074, 9}, {0x0027, 3074, 12},
    {0x0023, 3076, 0}, {0x0028, 3076, 3}, {0x0029, 3076, 6}, {0x0026, 3078, 3}, {0x0013, 3078, 6},
    {0x0020, 3078, 9}, {0x0021, 3078, 12},
};
const DefPid *def_pid(uint16_t pid)
{
    for (const DefPid &d : def_pids)
        if (d.pid == pid)
            return &d;
    return nullptr;
}
// The other-PIDs list word of a PID, 0 when not listed.
uint16_t undef_word(short slot, uint16_t pid)
{
    // A word holds the PID in bits 12-0, the detected flag in bit 13 and the layer in bits 15-14.
    // Example: 0x6100 is PID 0x0100, detected, layer 1. A zero PID ends the list, so the search
    // stops there and PID 0 itself is never found.
    for (uint32_t a = REG_PID_LIST; a <= REG_PID_LIST_END; a += 2) {
        const uint16_t w = mpeg_drv_read_cache(slot, a);
        if ((w & 0x1FFF) == 0)
            return 0;
        if ((w & 0x1FFF) == pid)
            return w;
    }
    return 0;
}

// The words hold the byte stream with the earlier byte in the upper half. Example: rel 5 reads the
// word at base + 4 and returns its lower byte, rel 4 the upper byte of the same word. Past the
// area's end the result is 0, so a parser that follows a bad length cannot reach the next area,
// but it cannot tell this from a real 0 either.
uint8_t area_byte(short slot, uint32_t base, uint32_t size, uint32_t rel, bool cached)
{
    if (rel >= size)
        return 0;
    const uint32_t a = base + (rel & ~1u);
    const uint16_t w = cached ? mpeg_drv_read_cache(slot, a) : mpeg_drv_read_register(slot, a);
    return (uint8_t)(rel & 1 ? w & 0xFF : w >> 8);
}

}  // namespace

void mpeg_drv_reset(short slot, T_MPEG_ITEM_RESET item, uint16_t value)
{
    mpeg_drv_write_register(slot, offset_of(reset_regs, item, 16), value, mpeg_field(0x1, 0));
}
uint16_t mpeg_drv_get_reset_state(short slot, T_MPEG_ITEM_RESET item)
{
    return mpeg_drv_read_register(slot, offset_of(reset_regs, item, 16)) & 1;
}
void mpeg_drv_set_model_info(short slot, uint16_t value)
{
    mpeg_drv_write_register(slot, REG_MODEL_INFO, value, mpeg_field(0x1, 0));
}
// The new value has to be in register 32 before the load bit is raised and dropped, so that the
// pulse finds it there. The value read back comes from another register, 2054.
void mpeg_drv_set_eye_correction(short slot, uint16_t value)
{
    mpeg_drv_write_register(slot, REG_EYE, value, MPEG_FIELD_WHOLE);
    mpeg_drv_write_register(slot, REG_EYE_LOAD, 1, mpeg_field(0x1, 0));
    mpeg_drv_write_register(slot, REG_EYE_LOAD, 0, mpeg_field(0x1, 0));
}
uint16_t mpeg_drv_get_eye_correction(short slot) { return mpeg_drv_read_register(slot, REG_EYE_READ); }

// Here en equal to 1 leaves the disable flag off and any other value sets it. The range check
// keeps the write within the twelve registers 232 to 254.
void mpeg_drv_set_target_pid_sec_area(short slot, uint16_t pid, int area, int en)
{
    if (area < 0 || area > 11)
        return;
    mpeg_drv_write_register(slot, REG_SEC_AREA_PID + 2 * area, flagged(pid, en != 1), MPEG_FIELD_WHOLE);
}
// In this setter, and in the dump, bit-rate, section and period setters below, a nonzero en sets
// the disable flag and 0 leaves it off. That is the reverse of mpeg_drv_set_target_pid_sec_area,
// so check the argument when moving a call from one to the other.
void mpeg_drv_set_pid_decode_target(short slot, T_MPEG_ITEM_DECODE_TARGET item, uint16_t pid, int en)
{
    mpeg_drv_write_register(slot, offset_of(decode_target_regs, item, 256), flagged(pid, en), MPEG_FIELD_WHOLE);
}
void mpeg_drv_set_dump_section_pid(short slot, uint16_t pid, int en)
{
    mpeg_drv_write_register(slot, REG_DUMP_SECTION, flagged(pid, en), MPEG_FIELD_WHOLE);
}
void mpeg_drv_set_dump_packet_pid(short slot, uint16_t pid, int en)
{
    mpeg_drv_write_register(slot, REG_DUMP_PACKET, flagged(pid, en), MPEG_FIELD_WHOLE);
}
void mpeg_drv_set_bitrate_meas_pid(short slot, T_MPEG_ITEM_TARGET item, uint16_t pid, int en)
{
    const bool known = item >= MPEG_ITEM_PID_01 && item <= MPEG_ITEM_PID_08;
    // The offset is computed, so the eight PID items must keep consecutive enum values: the third
    // one gives 288 + 4 = 292. An item outside them falls back to 288, the register of the first.
    const uint32_t offset = REG_BITRATE_PID + (known ? 2u * (item - MPEG_ITEM_PID_01) : 0u);
    mpeg_drv_write_register(slot, offset, flagged(pid, en), MPEG_FIELD_WHOLE);
}
void mpeg_drv_set_section_meas_pid(short slot, T_MPEG_ITEM_TARGET item, uint16_t pid, int en)
{
    mpeg_drv_write_register(slot, offset_of(section_meas_regs, item, SECTION_MEAS_OTHER), flagged(pid, en),
                            MPEG_FIELD_WHOLE);
}
// An item without a filter row writes nothing, unlike the setters that fall back to a default
// register.
void mpeg_drv_set_section_table_id(short slot, T_MPEG_ITEM_TARGET item)
{
    for (const TableIdFilter &f : table_id_filters)
        if (f.item == item)
            mpeg_drv_write_register(slot, f.offset, f.value, MPEG_FIELD_WHOLE);
}
void mpeg_drv_set_section_period_error_permissible_range(short slot, T_MPEG_ITEM_TARGET item, uint16_t range, int en)
{
    mpeg_drv_write_register(slot, offset_of(period_regs, item, 512), flagged(range, en), MPEG_FIELD_WHOLE);
}
// The field is eight bits wide, so counts above 255 do not fit.
void mpeg_drv_set_pmt_count(short slot, uint16_t count)
{
    mpeg_drv_write_register(slot, REG_PMT_COUNT, count, mpeg_field(0xFF, 0));
}
// The field is six bits wide, so 63 is the longest average it can hold.
void mpeg_drv_set_bitrate_average_count(short slot, uint16_t seconds)
{
    mpeg_drv_write_register(slot, REG_BITRATE_AVERAGE, seconds, mpeg_field(0x3F, 0));
}

void mpeg_drv_set_read_request(short slot, T_MPEG_ITEM_REQUEST_TYPE type, uint16_t value)
{
    // The check protects both t_request_reg and request_fields from an index out of range. The
    // table is indexed by the enum value, so the two must keep the same order.
    if (slot < 0 || slot > 3 || type < 0 || type > MPEG_ITEM_REQ_READ_ALL)
        return;
    const uint32_t field = request_fields[type];
    const uint16_t mask = (uint16_t)(field >> 16);
    // The upper half of a field is its mask, the lower half its shift. Only the masked bits are
    // replaced: with 0x0300 stored, writing 1 to the field of mask 0x0010 and shift 4 sends
    // 0x0310. The value is not masked, so it must fit its field or it changes neighbouring request
    // bits.
    t_request_reg[slot] = (uint16_t)((t_request_reg[slot] & ~mask) | (uint16_t)(value << (field & 0xFFFF)));
    mpeg_drv_write_register(slot, REG_READ_REQUEST, t_request_reg[slot], MPEG_FIELD_WHOLE);
}
// Drops the stored bits of all four slots, so a slot's next mpeg_drv_set_read_request starts from
// 0 and sends no request made earlier. The section-area requests have no stored copy and are
// cleared in their register.
void mpeg_drv_reset_read_request(void)
{
    for (short s = 0; s < 4; s++) {
        t_request_reg[s] = 0;
        mpeg_drv_write_register(s, REG_READ_REQUEST_AREA, 0, MPEG_FIELD_WHOLE);
    }
}
// Takes the request bits of all areas at once, so the caller must pass every bit it wants to stay
// set.
void mpeg_drv_set_read_request_section_area(short slot, uint16_t mask)
{
    mpeg_drv_write_register(slot, REG_READ_REQUEST_AREA, mask, MPEG_FIELD_WHOLE);
}

void mpeg_drv_set_dolby_ac3_mode(short slot, uint16_t mode)
{
    mpeg_drv_write_register(slot, REG_AC3_MODE, mode, mpeg_field(0x3, 0));
}
// Downmix shares register 864 with the mode: bit 4 here, bits 1-0 there. Each setter passes its
// own field for that reason.
void mpeg_drv_set_dolby_ac3_downmix(short slot, uint16_t downmix)
{
    mpeg_drv_write_register(slot, REG_AC3_MODE, downmix, mpeg_field(0x1 << 4, 4));
}
void mpeg_drv_set_dolby_ac3_hcut_scaling(short slot, uint32_t scale)
{
    mpeg_drv_write_register(slot, REG_AC3_HCUT, (uint16_t)(scale >> 16), mpeg_field(0x7F, 0));
    mpeg_drv_write_register(slot, REG_AC3_HCUT, (uint16_t)scale, MPEG_FIELD_WHOLE);
}
// Splits the scale into bits 22-16 and the lower sixteen bits. Example: 0x123456 is written as
// 0x12 to register 868 and 0x3456 to 870.
void mpeg_drv_set_dolby_ac3_lboost_scaling(short slot, uint32_t scale)
{
    mpeg_drv_write_register(slot, REG_AC3_LBOOST_HI, (uint16_t)(scale >> 16), mpeg_field(0x7F, 0));
    mpeg_drv_write_register(slot, REG_AC3_LBOOST_LO, (uint16_t)scale, MPEG_FIELD_WHOLE);
}

// Stops at the 0xFFFF end mark or after 128 entries. Registers past the end mark are left as they
// were, so a list shorter than the last one leaves old PIDs behind unless
// mpeg_drv_set_bitrate_all_pid_init has run first.
void mpeg_drv_set_bitrate_all_pid_target(short slot, const T_MANAGE_BR_AREA *area)
{
    for (int i = 0; i < ALL_PID_ENTRIES && area->pid[i] != 0xFFFF; i++)
        mpeg_drv_write_register(slot, REG_ALL_PID + 2 * i, area->pid[i], MPEG_FIELD_WHOLE);
}
void mpeg_drv_set_bitrate_all_pid_init(short slot)
{
    for (int i = 0; i < ALL_PID_ENTRIES; i++)
        mpeg_drv_write_register(slot, REG_ALL_PID + 2 * i, 0xFFFF, MPEG_FIELD_WHOLE);
}

void mpeg_drv_set_ts_analyze_mode(short slot, uint16_t on)
{
    mpeg_drv_write_register(slot, REG_TS_ANALYZE, on, mpeg_field(TS_ANALYZE_ON, 15));
}
void mpeg_drv_set_ts_analyze_data(short slot, const ST_TS_ANALYZE_PARAM *param, uint16_t tmcc_identifier)
{
    // Both mode words have bit 15 set, the bit that mpeg_drv_set_ts_analyze_mode controls, so this
    // call also turns that bit on whatever it was before.
    const uint16_t mode = tmcc_identifier == 2 ? TS_ANALYZE_ON : 0xFFFF;
    mpeg_drv_write_register(slot, REG_TS_ANALYZE, mode, MPEG_FIELD_WHOLE);
    const struct {
        uint32_t count;
        int32_t valid;
    } counts[] = {{param->layerInval_packet, param->layerInval_is_valid}, {param->frm_packet, param->layerInval_is_valid},
                  {param->layerA_packet, param->layerA_is_valid},         {param->layerB_packet, param->layerB_is_valid},
                  {param->layerC_packet, param->layerC_is_valid}};
    // The counts go to 38, 40, 42, 44 and 46 in the order of the array, so its rows must not be
    // reordered. If layer B is not valid, for example, 44 receives 0x8000 and the stale count in
    // the record is ignored.
    uint32_t reg = REG_TS_ANALYZE + 2;
    for (const auto &c : counts) {
        mpeg_drv_write_register(slot, reg, c.valid ? (uint16_t)c.count : COUNT_NOT_VALID, MPEG_FIELD_WHOLE);
        reg += 2;
    }
}
// Sets the bit and does not clear it. It has a register of its own, so writing new analysis data
// does not touch it.
void mpeg_drv_set_change_ts_analyze_data(short slot)
{
    mpeg_drv_write_register(slot, REG_TS_ANALYZE_CHANGE, 1, mpeg_field(0x1, 0));
}

// A zero reading counts as not ready and is polled again, which can block the caller for about 5
// seconds (500 waits of 10 ms). A result of 0 means that the board never gave a version in that
// time.
uint16_t mpeg_drv_get_device_version(short slot, T_MPEG_ITEM_VERSION item)
{
    const uint32_t offset = offset_of(version_regs, item, 0);
    uint16_t v = mpeg_drv_read_register(slot, offset);
    for (int n = 0; v == 0 && n < VERSION_POLLS; n++) {
        c_core_nsleep(10000000);
        v = mpeg_drv_read_register(slot, offset);
    }
    return v;
}
void mpeg_drv_get_board_status(short slot, T_MPEG_BOARD_STATUS *st)
{
    unpack(mpeg_drv_read_register(slot, REG_BOARD_STATUS), board_status_bits, &st->fpga_init);
}
void mpeg_drv_get_reading_permission(short slot, T_MPEG_READ_PERMISSION *perm)
{
    unpack(mpeg_drv_read_register(slot, REG_PERMISSION), permission_bits, &perm->section);
}
// Keeps the low twelve bits, matching the twelve section areas, numbered 0 to 11.
uint16_t mpeg_drv_get_reading_permit_sec_area(short slot)
{
    return mpeg_drv_read_register(slot, REG_PERMISSION_AREA) & 0x0FFF;
}
uint16_t mpeg_drv_get_asi_format(short slot) { return mpeg_drv_read_register(slot, REG_ASI_FORMAT) & 1; }
void mpeg_drv_get_error_level_12(short slot, T_MPEG_ERROR_LEVEL1_2 *err)
{
    unpack(mpeg_drv_read_register(slot, REG_LEVEL12), level12_bits, &err->packet_length);
}
void mpeg_drv_get_error_pcr(short slot, T_MPEG_ERROR_PCR *err)
{
    // The flags go through a local array because the record also holds the jitter, which comes
    // from register 2112 and is no bit of this word.
    uint16_t flags[2];
    unpack(mpeg_drv_read_register(slot, REG_PCR), pcr_bits, flags);
    err->pcr_accuracy = flags[0];
    err->period = flags[1];
    err->jitter = mpeg_drv_get_pcr_jitter(slot);
}
uint16_t mpeg_drv_get_pcr_jitter(short slot) { return mpeg_drv_read_register(slot, REG_PCR_JITTER); }
void mpeg_drv_get_section_status(short slot, T_MPEG_SECTION_STATUS *st)
{
    unpack(mpeg_drv_read_register(slot, REG_SECTION_STATUS), section_status_bits, &st->pmt);
}

void mpeg_drv_get_video_format(short slot, T_MPEG_VIDEO_FORMAT *fmt)
{
    unpack(mpeg_drv_read_register(slot, REG_VIDEO_FORMAT), video_format_bits, &fmt->format);
}
uint16_t mpeg_drv_get_chroma_format(short slot) { return mpeg_drv_read_register(slot, REG_CHROMA) & 3; }

void mpeg_drv_get_iip_error(short slot, ST_IIP_ERROR *error)
{
    uint16_t flags[6];
    unpack(mpeg_drv_read_register(slot, REG_IIP_ERROR), iip_error_bits, flags);
    // The record's members are 32-bit, so unpack cannot fill them directly: the flags land in
    // 16-bit words and are copied through these pointers. The pointer order must match the rows of
    // the bit tables.
    int32_t *const iip[] = {&error->iip_cycle, &error->iip_crc_tmcc, &error->iip_crc_net_info,
                            &error->iip_continuity_counter, &error->iip_transport_error_indicator,
                            &error->iip_scrambling_ctrl};
    for (int i = 0; i < 6; i++)
        *iip[i] = flags[i];
    unpack(mpeg_drv_read_register(slot, REG_TS_ANALYZE_ERROR), ts_analyze_error_bits, flags);
    int32_t *const ts[] = {&error->ts_tsp_counter, &error->ts_layerInval_count, &error->ts_layerA_count,
                           &error->ts_layerB_count, &error->ts_layerC_count, &error->ts_frame_count};
    for (int i = 0; i < 6; i++)
        *ts[i] = flags[i];
}

uint32_t mpeg_drv_get_bitrate(short slot, T_MPEG_ITEM_TARGET item)
{
    return cached32(slot, offset_of(bitrate_regs, item, REG_BITRATE));
}
// `i` is the entry's position in the list given to mpeg_drv_set_bitrate_all_pid_target, not a PID.
// Entry 3, whose PID is in register 1030, has its rate at 20492 and 20494. An index out of range
// gives 0, the same as an idle PID.
uint32_t mpeg_drv_get_bitrate_all_pid_target(short slot, int i)
{
    return i >= 0 && i < ALL_PID_ENTRIES ? cached32(slot, REG_BITRATE_ALL + 4u * (uint32_t)i) : 0;
}
double mpeg_drv_get_section_average_period(short slot, T_MPEG_ITEM_TARGET item)
{
    return period(slot, offset_of(period_read_regs, item, 2560));
}
double mpeg_drv_get_section_max_period(short slot, T_MPEG_ITEM_TARGET item)
{
    return period(slot, offset_of(period_read_regs, item, 2560) + PERIOD_MAX);
}

// Treats the words from 3072 to 4094 as a bitmap with one bit per PID: PID 0x0012 is bit 2 of word
// 3074. The functions below read the same words as 3-bit groups and a PID list, so a caller must
// use the set that fits the slot's board. PIDs above 0x1FFF would fall outside the bitmap.
int mpeg_drv_get_detect_pid(short slot, uint16_t pid)
{
    if (pid > 0x1FFF)
        return 0;
    return mpeg_drv_read_cache(slot, REG_DETECT + 2u * (pid / 16)) >> (pid % 16) & 1;
}
// Covers only the PIDs in def_pids. A result of 0 can mean absent or not in that table, and the
// other PIDs need mpeg_drv_get_detect_undef_pid.
int mpeg_drv_get_detect_def_pid(short slot, uint16_t pid)
{
    const DefPid *d = def_pid(pid);
    return d ? mpeg_drv_read_cache(slot, d->offset) >> d->shift & 1 : 0;
}
uint16_t mpeg_drv_get_layer_def_pid(short slot, uint16_t pid)
{
    const DefPid *d = def_pid(pid);
    return d ? (uint16_t)(mpeg_drv_read_cache(slot, d->offset) >> (d->shift + 1) & 3) : 0;
}
int mpeg_drv_get_detect_undef_pid(short slot, uint16_t pid)
{
    // PID 0x1FFF, the null packets, is answered without a search: always detected here, and layer
    // 3 in mpeg_drv_get_layer_undef_pid.
    if (pid == 0x1FFF)
        return 1;
    if (pid > 0x1FFF)
        return 0;
    return undef_word(slot, pid) >> 13 & 1;
}
uint16_t mpeg_drv_get_layer_undef_pid(short slot, uint16_t pid)
{
    if (pid == 0x1FFF)
        return 3;
    return pid > 0x1FFF ? 0 : (uint16_t)(undef_word(slot, pid) >> 14);
}
// Appends to the entries already in `area`, so target_count must be set before the call, to 0 for
// a fresh list. The copying ends at the first zero PID, where 0xFFFF is stored as the end mark but
// not counted, or at 128 entries, where no mark is stored. Readers therefore have to check the
// limit as well as the mark. Duplicates of earlier entries are not removed.
void mpeg_drv_get_detect_all_pid_bitrate(short slot, T_MANAGE_BR_AREA *area)
{
    int idx = area->target_count;
    for (uint32_t a = REG_PID_LIST; a <= REG_PID_LIST_END && idx < ALL_PID_ENTRIES; a += 2) {
        const uint16_t pid = mpeg_drv_read_cache(slot, a) & 0x1FFF;
        if (pid == 0) {
            area->pid[idx] = 0xFFFF;
            break;
        }
        area->pid[idx++] = pid;
    }
    area->target_count = (uint16_t)idx;
}

uint8_t mpeg_drv_get_1byte_data_pat(short slot, uint32_t rel)
{
    return area_byte(slot, MPEG_AREA_PAT, MPEG_AREA_BYTES, rel, true);
}
uint8_t mpeg_drv_get_1byte_data_pmt(short slot, uint32_t rel)
{
    return area_byte(slot, MPEG_AREA_PMT, MPEG_AREA_BYTES, rel, true);
}
uint8_t mpeg_drv_get_1byte_data_section(short slot, uint32_t rel)
{
    return area_byte(slot, MPEG_AREA_SECTION, MPEG_AREA_BYTES, rel, true);
}
// The one area read straight from the registers: two neighbouring bytes cost two register reads of
// the same word.
uint8_t mpeg_drv_get_1byte_data_packet(short slot, uint32_t rel)
{
    return area_byte(slot, MPEG_AREA_PACKET, MPEG_PACKET_BYTES, rel, false);
}
// The twelve areas lie back to back, MPEG_AREA_BYTES apart. The limit on `rel` applies within the
// chosen area, so a read past its end gives 0 and not the first bytes of the next one.
uint8_t mpeg_drv_get_1byte_data_ext_section_area(short slot, uint32_t rel, int area)
{
    if (area < 0 || area > 11)
        return 0;
    return area_byte(slot, MPEG_AREA_EXT_SECTION + MPEG_AREA_BYTES * (uint32_t)area, MPEG_AREA_BYTES, rel, true);
}
uint8_t mpeg_drv_get_1byte_data_iip(short slot, uint32_t rel)
{
    return area_byte(slot, MPEG_AREA_IIP, MPEG_IIP_BYTES, rel, true);
}
