#include "c_core_act5_mpeg_sub.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "c_core.h"
#include "c_core_act5_mpeg.h"
#include "c_core_act5_mpeg_sub_io.h"
#include "c_core_init_conf.h"
#include "c_core_usbio.h"
#include "calib_data.h"
#include "comm.h"

ST_PARAM m_param[4];

namespace {

// A diagnostic line: the prefix with the function's name, then the message
// (which ends the line), printed at once.
void say(const char *function, const char *format, ...) __attribute__((format(printf, 2, 3)));
void say(const char *function, const char *format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    printf("[MPEG::SUB] %s:%s", function, text);
}
#define MPEG_PRINT(...) say(__func__, __VA_ARGS__)

const int BOARD_WAITS = 11;         // 200 ms each
const int PID_CHANGE_WAIT_MS = 100;  // bound of a wait for the board's PID take-over

MPEG_DATA_ST *segment() { return reinterpret_cast<MPEG_DATA_ST *>(manage.shmaddr_mpeg); }
T_MPEG_CONFIG &config(int slot) { return last_mem->lstConfigInput[slot].pstMpegConfig; }

}  // namespace

ST_PARAM *getParam(int slot)
{
    ST_PARAM *p = &m_param[slot];
    p->slot = slot;
    p->pMpegC = &segment()->control[slot];
    p->pMpegD = &segment()->dat[slot];
    return p;
}

uint16_t getDevVer(int slot) { return segment()->dat[slot].device_version; }

int16_t getBoardId(int inputNo)
{
    return inputNo >= 0 && inputNo <= 3 ? (int16_t)(last_mem->lstBoadId.idSlot[inputNo] & 0x3F) : 63;
}

// ---------------------------------------------------------------- parsers

namespace {

// The bytes of one capture area; reads past its end give 0 and every loop
// of the parsers ends there.
using Bytes = std::function<uint8_t(uint32_t)>;
uint16_t b16(const Bytes &b, uint32_t pos) { return (uint16_t)(b(pos) << 8 | b(pos + 1)); }
uint16_t b12(const Bytes &b, uint32_t pos) { return (uint16_t)((b(pos) & 0x0F) << 8 | b(pos + 1)); }
uint16_t b13(const Bytes &b, uint32_t pos) { return (uint16_t)((b(pos) & 0x1F) << 8 | b(pos + 1)); }
uint32_t b32(const Bytes &b, uint32_t pos) { return (uint32_t)b16(b, pos) << 16 | b16(b, pos + 2); }
bool inside(int pos) { return pos >= 0 && pos < MPEG_AREA_BYTES; }

// The common header of bytes 0-7 into the first eleven words of a record.
struct Header {
    uint16_t table_id, section_syntax_indicator, reserved_future_use, reserved_1, section_length, id, reserved_2,
        version_number, current_next_indicator, section_number, last_section_number;
};
template <class R>
void read_header(R *rec, const Bytes &b)
{
    static_assert(offsetof(R, last_section_number) == 20, "common header");
    Header h = {b(0),         (uint16_t)(b(1) >> 7),        (uint16_t)(b(1) >> 6 & 1), (uint16_t)(b(1) >> 4 & 3),
                b12(b, 1),    b16(b, 3),                    (uint16_t)(b(5) >> 6),     (uint16_t)(b(5) >> 1 & 0x1F),
                (uint16_t)(b(5) & 1), b(6),                 b(7)};
    memcpy(rec, &h, sizeof h);
}

// Tag and length of the descriptors from pos while below end, at most max.
int read_descriptors(const Bytes &b, int pos, int end, ST_DSCRPT_INFO *d, int max)
{
    int n = 0;
    for (; pos < end && inside(pos) && n < max; n++) {
        d[n].tag = b(pos);
        d[n].dscrpt_length = b(pos + 1);
        pos += d[n].dscrpt_length + 2;
    }
    return n;
}

template <class R>
void clear_record(R *r)
{
    memset(r, 0xFF, sizeof *r);
    r->section_length = 0;
    r->is_valid = 0;
}
void clear_descriptors(ST_DSCRPT_INFO *d, int n, uint16_t data)
{
    for (int i = 0; i < n; i++) {
        d[i].tag = 0xFFFF;
        d[i].dscrpt_length = 0;
        for (uint16_t &w : d[i].dscrpt_data)
            w = data;
    }
}

void parse_pmt(T_SECTION_PMT *pmt, const Bytes &b)
{
    read_header(pmt, b);
    pmt->reserved_3 = b(8) >> 5;
    pmt->pcr_pid = b13(b, 8);
    pmt->reserved_4 = b(10) >> 4;
    pmt->program_info_length = b12(b, 10);
    const int pil = pmt->program_info_length;
    if (pmt->table_id == 2 && pil != 0) {
        int tag = -1;
        for (int pos = 12; pos < 12 + pil && inside(pos) && tag != 9; pos += b(pos + 1) + 2) {
            tag = b(pos);
            if (tag == 9)
                pmt->ecm_pid = b13(b, pos + 4);
        }
    }
    const int bytes = pmt->section_length - pil - 13;
    if (pmt->table_id != 2 || bytes <= 0) {
        pmt->is_valid = 0;
        return;
    }
    const int start = 12 + pil;
    int pos = start, n = 0;
    for (; pos < start + bytes && inside(pos) && n < 100; n++) {
        ES_INFO &e = pmt->es_info[n];
        e.stream_type = b(pos);
        e.pid = b13(b, pos + 1);
        e.info_length = b12(b, pos + 3);
        if (e.stream_type == 6) {
            int d = 0;
            for (int dp = pos + 5; dp < pos + 5 + e.info_length && inside(dp) && d < 10; d++) {
                ST_DSCRPT_INFO &di = e.dscrpt_info[d];
                di.tag = b(dp);
                di.dscrpt_length = b(dp + 1);
                if (di.tag == 5) {
                    for (int k = 0; k < di.dscrpt_length && k < 20; k++)
                        di.dscrpt_data[k] = b(dp + 2 + k);
                    if (di.dscrpt_length >= 4 && b32(b, dp + 2) == 0x42535344)  // "BSSD"
                        e.stream_type = 130;
                }
                dp += di.dscrpt_length + 2;
            }
            e.dscrpt_count = d;
        }
        pos += e.info_length + 5;
    }
    pmt->es_info_count = n;
    pmt->crc = b32(b, pos);
    pmt->is_valid = 1;
}

Bytes reader(short slot, MpegByteReader f)
{
    return [slot, f](uint32_t rel) { return f(slot, rel); };
}

}  // namespace

void initSectionPAT(T_SECTION_PAT *pat)
{
    const int32_t count = pat->program_table_count;
    clear_record(pat);
    pat->program_table_count = count;
}
// A parse fills the stream loop from its first entry on, so the entries
// after the first cleared one are cleared already: only those before it
// are cleared again.
void initSectionPMT(T_SECTION_PMT *pmt)
{
    static const ES_INFO cleared = [] {
        ES_INFO e;
        memset(&e, 0xFF, sizeof e);
        e.info_length = 0;
        e.dscrpt_count = 0;
        clear_descriptors(e.dscrpt_info, 10, 0xFFFF);
        return e;
    }();
    for (ES_INFO &e : pmt->es_info) {
        if (memcmp(&e, &cleared, sizeof e) == 0)
            break;
        memcpy(&e, &cleared, sizeof e);
    }
    memset(pmt, 0xFF, offsetof(T_SECTION_PMT, es_info));
    pmt->section_length = 0;
    pmt->program_info_length = 0;
    pmt->crc = 0xFFFFFFFF;
    pmt->es_info_count = 0;
    pmt->is_valid = 0;
}
void initSectionBIT(T_SECTION_BIT *bit)
{
    clear_record(bit);
    bit->first_dscrpt_length = 0;
    bit->dscrpt_info_count = 0;
    bit->bc_info_count = 0;
    clear_descriptors(bit->first_dscrpt_info, 10, 0);
    for (T_BC_INFO &c : bit->bc_info) {
        c.bc_dscrpt_length = 0;
        c.dscrpt_info_count = 0;
        clear_descriptors(c.dscrpt_info, 10, 0xFFFF);
    }
}
void initSectionNIT(T_SECTION_NIT *nit)
{
    clear_record(nit);
    nit->net_dscrpt_length = 0;
    nit->ts_loop_length = 0;
    nit->dscrpt_info_count = 0;
    nit->ts_info_count = 0;
    clear_descriptors(nit->dscrpt_info, 10, 0xFFFF);
    for (ST_TS_INFO &t : nit->ts_info)
        t.ts_dscrpt_length = 0;
}
void initSectionCAT(T_SECTION_CAT *cat)
{
    clear_record(cat);
    cat->dscrpt_info_count = 0;
    clear_descriptors(cat->dscrpt_info, 10, 0xFFFF);
}
void initSectionSDT(T_SECTION_SDT *sdt)
{
    clear_record(sdt);
    sdt->service_info_count = 0;
    for (ST_SERVICE_INFO &s : sdt->service_info) {
        s.dscrpt_loop_length = 0;
        s.dscrpt_info_count = 0;
        clear_descriptors(s.dscrpt_info, 10, 0);
    }
}
void initPacketHead(T_PACKET_HEAD *head)
{
    memset(head, 0xFF, sizeof *head);
    head->is_valid = 0;
}

void getAndParseSectionPAT(short slot, T_SECTION_PAT *pat, int32_t *pmt_count)
{
    const Bytes b = reader(slot, mpeg_drv_get_1byte_data_pat);
    read_header(pat, b);
    const int entries = ((int)pat->section_length - 9) / 4;
    if (pat->table_id != 0 || entries <= 0) {
        pat->is_valid = 0;
        return;
    }
    int count = 0, i = 0;
    for (; i < entries && i < 50; i++) {
        const int pos = 8 + 4 * i;
        const uint16_t number = b16(b, pos), reserved = b(pos + 2) >> 5, pid = b13(b, pos + 2);
        if (number != 0) {
            pat->prog[count] = {number, reserved, pid};
            count++;
        } else {
            pat->nit.number = number;
            pat->nit.reserved = reserved;
            pat->nit.pid = pid;
        }
    }
    pat->program_table_count = count;
    if (pmt_count)
        *pmt_count = count;
    pat->crc = b32(b, 8 + 4 * i);
    pat->is_valid = 1;
}

void getAndParseSectionPMT(short slot, T_SECTION_PMT *pmt, MpegByteReader getByteFunc)
{
    parse_pmt(pmt, reader(slot, getByteFunc));
}

void getAndParseExtSectionPMT(short slot, T_SECTION_PMT *pmt, int area_idx)
{
    parse_pmt(pmt, [slot, area_idx](uint32_t rel) { return mpeg_drv_get_1byte_data_ext_section_area(slot, rel, area_idx); });
}

void getAndParseSectionCAT(short slot, T_SECTION_CAT *cat, MpegByteReader getByteFunc)
{
    const Bytes b = reader(slot, getByteFunc);
    cat->table_id = b(0);
    cat->section_syntax_indicator = b(1) >> 7;
    cat->bit_0 = b(1) >> 6 & 1;
    cat->reserved_1 = b(1) >> 4 & 3;
    cat->section_length = b12(b, 1);
    cat->reserved_2 = (uint16_t)(b(3) * 1024 + b(4) * 4 + (b(5) >> 6));
    cat->version_number = b(5) >> 1 & 0x1F;
    cat->current_next_indicator = b(5) & 1;
    cat->section_number = b(6);
    cat->last_section_number = b(7);
    int pos = 8;
    if ((int)cat->section_length - 9 > 0) {
        int n = 0;
        for (; pos < (int)cat->section_length - 1 && inside(pos) && n < 10; n++) {
            cat->dscrpt_info[n].tag = b(pos);
            cat->dscrpt_info[n].dscrpt_length = b(pos + 1);
            if (cat->dscrpt_info[n].tag == 9)
                cat->emmPid = b13(b, pos + 4);
            pos += cat->dscrpt_info[n].dscrpt_length + 2;
        }
        cat->dscrpt_info_count = n;
    }
    cat->crc = b32(b, pos);
    cat->is_valid = 1;
}

void getAndParseSectionNIT(short slot, T_SECTION_NIT *nit, MpegByteReader getByteFunc)
{
    const Bytes b = reader(slot, getByteFunc);
    read_header(nit, b);
    nit->reserved_future_use_2 = b(8) >> 4;
    nit->net_dscrpt_length = b12(b, 8);
    const int ndl = nit->net_dscrpt_length;
    if (nit->table_id == 0x40 && ndl != 0)
        nit->dscrpt_info_count = (uint16_t)read_descriptors(b, 10, 10 + ndl, nit->dscrpt_info, 10);
    nit->reserved_future_use_3 = b(10 + ndl) >> 4;
    nit->ts_loop_length = b12(b, 10 + ndl);
    if (nit->ts_loop_length != 0) {
        const int start = 12 + ndl;
        int n = 0;
        for (int pos = start; pos < start + nit->ts_loop_length && inside(pos) && n < 30; n++) {
            ST_TS_INFO &t = nit->ts_info[n];
            t.ts_stream_id = b16(b, pos);
            t.org_network_id = b16(b, pos + 2);
            t.reserved = b(pos + 4) >> 4;
            t.ts_dscrpt_length = b12(b, pos + 4);
            pos += t.ts_dscrpt_length + 6;
        }
        nit->ts_info_count = (uint16_t)n;
    }
    nit->crc = b32(b, nit->section_length - 1);
    nit->is_valid = 1;
}

void getAndParseSectionSDT(short slot, T_SECTION_SDT *sdt, MpegByteReader getByteFunc)
{
    const Bytes b = reader(slot, getByteFunc);
    read_header(sdt, b);
    sdt->org_net_id = b16(b, 8);
    sdt->reserved_future_use_2 = b(10);
    if (sdt->section_length > 12) {
        int n = 0;
        for (int pos = 11; pos < (int)sdt->section_length - 1 && inside(pos) && n < 30; n++) {
            ST_SERVICE_INFO &s = sdt->service_info[n];
            s.service_id = b16(b, pos);
            s.reserved = b(pos + 2) >> 5;
            s.eit_user_def_flag = b(pos + 2) >> 2 & 7;
            s.eit_schedule_flag = b(pos + 2) >> 1 & 1;
            s.eit_present_follow_flag = b(pos + 2) & 1;
            s.running_status = b(pos + 3) >> 5;
            s.free_ca_mode = b(pos + 3) >> 4 & 1;
            s.dscrpt_loop_length = b12(b, pos + 3);
            if (s.dscrpt_loop_length != 0)
                s.dscrpt_info_count =
                    (uint16_t)read_descriptors(b, pos + 5, pos + 5 + s.dscrpt_loop_length, s.dscrpt_info, 10);
            pos += s.dscrpt_loop_length + 5;
        }
        sdt->service_info_count = (uint16_t)n;
    }
    sdt->crc = b32(b, sdt->section_length - 1);
    sdt->is_valid = 1;
}

void getAndParseSectionBIT(short slot, T_SECTION_BIT *bit, MpegByteReader getByteFunc)
{
    const Bytes b = reader(slot, getByteFunc);
    read_header(bit, b);
    bit->reserved_3 = b(8) >> 5;
    bit->bc_view_propriety = b(8) >> 4 & 1;
    bit->first_dscrpt_length = b12(b, 8);
    const int fdl = bit->first_dscrpt_length;
    if (bit->table_id == 0xC4 && fdl != 0)
        bit->dscrpt_info_count = (uint16_t)read_descriptors(b, 10, 10 + fdl, bit->first_dscrpt_info, 10);
    if ((int)bit->section_length - fdl - 11 > 0) {
        int n = 0;
        for (int pos = 10 + fdl; pos < (int)bit->section_length - 1 && inside(pos) && n < 30; n++) {
            T_BC_INFO &c = bit->bc_info[n];
            c.bc_id = b(pos);
            c.reserved = b(pos + 1) >> 4;
            c.bc_dscrpt_length = b12(b, pos + 1);
            pos += c.bc_dscrpt_length + 3;
        }
        bit->bc_info_count = (uint16_t)n;
    }
    bit->crc = b32(b, bit->section_length - 1);
    bit->is_valid = 1;
}

void getAndParsePacketHead(short slot, T_PACKET_HEAD *head)
{
    uint8_t b[4];
    for (uint32_t i = 0; i < 4; i++)
        b[i] = mpeg_drv_get_1byte_data_packet(slot, i);
    parsePacketHead(b, head);
}

void parsePacketHead(const uint8_t b[4], T_PACKET_HEAD *head)
{
    head->sync_byte = b[0];
    head->transport_error_indicator = b[1] >> 7;
    head->payload_unit_start_indicator = b[1] >> 6 & 1;
    head->transport_priority = b[1] >> 5 & 1;
    head->pid = (uint16_t)((b[1] & 0x1F) << 8 | b[2]);
    head->transport_scrambling_control = b[3] >> 6;
    head->adaptation_field_control = b[3] >> 4 & 3;
    head->continuity_counter = b[3] & 0xF;
    head->is_valid = b[0] == 0x47;
}

// ---------------------------------------------------------------- board start and slot reset

namespace {

void initDataPidTree(T_TREE *tree)
{
    for (T_NODE &n : tree->node)
        n = NODE_DISABLE;
    tree->branchNode = NODE_DISABLE;
    tree->status = STATUS::PAT_MISSING;
    tree->line_count = 0;
}

const B_NODE BNODE_DISABLE = {0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, {}, 0, 0xFFFF};

void initData_BTree(B_TREE *btree)
{
    for (B_NODE &n : btree->node)
        n = BNODE_DISABLE;
    btree->branchNode = NODE_DISABLE;
    btree->line_count = 0;
    btree->status = STATUS::PAT_MISSING;
    btree->dec_status = NO_ARRAY;
}

void initParamTargetPsi(T_MANAGE_PSI *psi)
{
    psi->psi_count = 0;
    psi->idxBak = 0;
    for (uint16_t &pid : psi->psiPid)
        pid = 0xFFFF;
}

void init_bitrate_target_list(T_MANAGE_BR_AREA *area)
{
    for (uint16_t &pid : area->pid)
        pid = 0xFFFF;
    area->target_count = 0;
}

void initParamTargetAll(ST_TARGET *t)
{
    for (T_NODE *n : {&t->decPAT, &t->decPMT, &t->decES.videoES, &t->decES.audioES, &t->decPCR, &t->decNIT,
                      &t->dumpPAT, &t->dumpPMT, &t->dumpPacket})
        *n = NODE_DISABLE;
    t->secArea.pmt_count = 0;
    t->secArea.idxBak = 0;
    for (T_SEC_AREA_INFO &a : t->secArea.area)
        a = {0xFFFF, 0};
    initParamTargetPsi(&t->psi);
    init_bitrate_target_list(&t->brArea);
}

void initDataBitRate(T_MPEG_BITRATE *b) { *b = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0.0, 0.0, 0.0}; }

void init_decode_param(ST_PARAM *p)
{
    for (ST_TARGET *t : {&p->target, &p->targetBak, &p->request})
        initParamTargetAll(t);
    initSectionPAT(&p->decodePAT);
    for (T_SECTION_PMT *pmt : {&p->decodePMT, &p->dumpPMT})
        initSectionPMT(pmt);
    initSectionBIT(&p->dumpBIT);
    initSectionNIT(&p->dumpNIT);
    initSectionSDT(&p->dumpSDT);
    initSectionCAT(&p->dumpCAT);
    initPacketHead(&p->dumpPacket);
    initDataPidTree(&p->decodePidTree);
    initDataPidTree(&p->dumpPidTree);
    initData_BTree(&p->basicTree);
    initDataIipPacket(&p->iipPacket);
    p->status.decSequence = (int32_t)T_MPEG_DECODE_SEQ::ABORT_PAT_MISSING;
    p->status.videoMiss = p->status.audioMiss = 1;
    p->ts_data_write = 0;
    p->isDetected = {};
    p->wasDetected = {};
    p->psiListChanged = 0;
    ST_MPEG_CONTROL *c = p->pMpegC;
    for (T_NODE *n : {&c->nodeDecPMT, &c->nodeDecVideo, &c->nodeDecAudio, &c->nodeDumpPMT, &c->nodeDumpPacket})
        *n = NODE_DISABLE;
    c->dvbAsiStatus = 0;
    p->videoFormat.format = p->videoFormat.chroma = 0;
    c->searchDir = 1;
    p->waitCount = {0, 0, 0};
}

void init_analyze_data(ST_PARAM *p)
{
    ST_MPEG_CONTROL *c = p->pMpegC;
    ST_MPEG_DATA *d = p->pMpegD;
    c->decPidTree = p->decodePidTree;
    c->dumpPidTree = p->dumpPidTree;
    T_MPEG_BITRATE_G &br = d->bitRate;
    for (T_MPEG_BITRATE *b : {&br.ts, &br.null, &br.nit, &br.cat, &br.pat, &br.pmt, &br.pcr, &br.video, &br.audio})
        initDataBitRate(b);
    for (T_MPEG_BITRATE &b : br.allPid)
        initDataBitRate(&b);
    br.allPid_targetCount = 0;
    br.layerRate_real = br.layerRate_ideal = {0.0, 0.0, 0.0, 0.0};
    d->error.packet_length = 0xFFFF;
    d->error.pcr_jitter = 0;
    p->asi_format = 0xFFFF;
    d->asi_format = 0xFFFF;
    d->iipDetected = 0;
    initDataIipPacket(&c->iipPacket);
}

void init_error_data(ST_PARAM *p)
{
    T_MPEG_ERROR &e = p->pMpegD->error;
    for (int32_t *w : {&e.ts_sync_loss, &e.sync_byte_error, &e.continuity, &e.pat_error, &e.pid_error, &e.pmt_error,
                       &e.transport, &e.crc_error, &e.pts_error, &e.cat_error, &e.pcr_error, &e.pcr_accuracy})
        *w = -2;
}

// The board's reset of one kind of measurement, requested with 1.
void reset_items(short slot, std::initializer_list<T_MPEG_ITEM_RESET> items)
{
    for (T_MPEG_ITEM_RESET item : items)
        mpeg_drv_reset(slot, item, 1);
}
void reset_measurements(short slot)
{
    reset_items(slot, {MPEG_ITEM_RESET_PID_LIST, MPEG_ITEM_RESET_SECTION_DETECT, MPEG_ITEM_RESET_BITRATE_DETECT,
                       MPEG_ITEM_RESET_PID_CHANGE, MPEG_ITEM_RESET_PERIOD_CHANGE});
}

void disable_decode_targets(short slot)
{
    for (T_MPEG_ITEM_DECODE_TARGET t : {MPEG_ITEM_DEC_PMT, MPEG_ITEM_DEC_VIDEO, MPEG_ITEM_DEC_AUDIO})
        mpeg_drv_set_pid_decode_target(slot, t, 0, 1);
}
void disable_bitrate_pids(short slot)
{
    for (int k = MPEG_ITEM_PID_01; k <= MPEG_ITEM_PID_08; k++)
        mpeg_drv_set_bitrate_meas_pid(slot, (T_MPEG_ITEM_TARGET)k, 0, 1);
    mpeg_drv_set_bitrate_all_pid_init(slot);
}

struct SectionPid {
    T_MPEG_ITEM_TARGET item;
    uint16_t pid;
    int en;  // 1 switches the measurement off
};
void set_section_pids(short slot, std::initializer_list<SectionPid> rows)
{
    for (const SectionPid &r : rows)
        mpeg_drv_set_section_meas_pid(slot, r.item, r.pid, r.en);
}

void init_decode_setting(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    mpeg_drv_set_read_request(slot, MPEG_ITEM_REQ_READ_ALL, 0);
    disable_decode_targets(slot);
    set_section_pids(slot, {{MPEG_ITEM_NIT, 0, 1}, {MPEG_ITEM_PMT, 0, 1}, {MPEG_ITEM_PCR, 0, 1}});
    if (getDevVer(slot) >= 1) {
        set_section_pids(slot, {{MPEG_ITEM_hEIT, 18, 0}, {MPEG_ITEM_SDT, 17, 0}, {MPEG_ITEM_RST, 19, 0},
                                {MPEG_ITEM_TDT, 20, 0}, {MPEG_ITEM_BIT, 36, 0}, {MPEG_ITEM_lEIT, 39, 0},
                                {MPEG_ITEM_IIP, 8176, 0}});
        for (T_MPEG_ITEM_TARGET t : {MPEG_ITEM_PAT, MPEG_ITEM_CAT, MPEG_ITEM_PMT, MPEG_ITEM_NIT, MPEG_ITEM_SDT,
                                     MPEG_ITEM_BAT, MPEG_ITEM_TDT, MPEG_ITEM_RST, MPEG_ITEM_BIT})
            mpeg_drv_set_section_table_id(slot, t);
        for (int i = 0; i < 12; i++)
            mpeg_drv_set_target_pid_sec_area(slot, 0xFFFF, i, 1);
    }
    disable_bitrate_pids(slot);
    reset_measurements(slot);
}

// Reads until done() or the waits are used up; prints the wait lines of
// the step named `what`.
template <class Done, class Timeout>
void board_wait(const char *what, Done done, Timeout on_timeout)
{
    for (int waits = 0;; waits++) {
        const bool ok = done();
        if (waits > BOARD_WAITS - 1) {
            say("init_board", " %s: *** TIME OUT ***\n", what);
            on_timeout();
            return;
        }
        if (ok) {
            say("init_board", " %s: OK.\n", what);
            return;
        }
        c_core_nsleep(200000000);
        say("init_board", " %s: WAIT\n", what);
    }
}

const T_MPEG_ITEM_TARGET period_items[] = {
    MPEG_ITEM_PAT, MPEG_ITEM_PMT, MPEG_ITEM_PCR, MPEG_ITEM_NIT, MPEG_ITEM_CAT, MPEG_ITEM_PTS,
    MPEG_ITEM_BAT, MPEG_ITEM_SDT_ACTUAL, MPEG_ITEM_SDT_OTHERS, MPEG_ITEM_EIT_ACT_PRESENT,
    MPEG_ITEM_EIT_ACT_SCHEDULE, MPEG_ITEM_EIT_OTHER_PRESENT, MPEG_ITEM_EIT_OTHER_SCHEDULE, MPEG_ITEM_EIT_TDT,
    MPEG_ITEM_EIT_TOT,
};

void init_board(short slot, uint16_t *device_version)
{
    MPEG_PRINT(" \n");
    mpeg_drv_set_dump_section_pid(slot, 0, 1);
    mpeg_drv_set_dump_packet_pid(slot, 0, 1);
    mpeg_drv_reset(slot, MPEG_ITEM_RESET_IIP_PARAM, 0);
    mpeg_drv_reset(slot, MPEG_ITEM_RESET_BOARD, 0);
    reset_items(slot, {MPEG_ITEM_RESET_PID_LIST, MPEG_ITEM_RESET_SECTION_DETECT, MPEG_ITEM_RESET_BITRATE_DETECT});

    T_MPEG_BOARD_STATUS st{};
    board_wait(
        "INIT",
        [&] {
            mpeg_drv_get_board_status(slot, &st);
            return st.fpga_init == 1 && st.tx49_init == 1 && st.sh4_init == 1;
        },
        [&] {
            say("init_board", " INIT: fpga = %d\n", st.fpga_init);
            say("init_board", " INIT: tx49 = %d\n", st.tx49_init);
            say("init_board", " INIT: sh4  = %d\n", st.sh4_init);
        });
    board_wait("RESET", [&] { return mpeg_drv_get_reset_state(slot, MPEG_ITEM_RESET_BOARD) == 1; }, [] {});

    disable_decode_targets(slot);
    mpeg_drv_set_dump_section_pid(slot, 0, 1);
    mpeg_drv_set_dump_packet_pid(slot, 0, 1);
    set_section_pids(slot, {{MPEG_ITEM_PAT, 0, 0}, {MPEG_ITEM_CAT, 1, 0}, {MPEG_ITEM_NULL, 8191, 0},
                            {MPEG_ITEM_NIT, 0, 0}, {MPEG_ITEM_PMT, 0, 0}, {MPEG_ITEM_PCR, 0, 0},
                            {MPEG_ITEM_SDT, 17, 1}, {MPEG_ITEM_BAT, 17, 1}, {MPEG_ITEM_hEIT, 18, 1},
                            {MPEG_ITEM_RST, 19, 1}, {MPEG_ITEM_TDT, 20, 1}, {MPEG_ITEM_TOT, 20, 1}});
    mpeg_drv_set_pmt_count(slot, 10);
    for (T_MPEG_ITEM_TARGET item : period_items)
        mpeg_drv_set_section_period_error_permissible_range(slot, item, 0, 1);
    disable_bitrate_pids(slot);
    mpeg_drv_set_bitrate_average_count(slot, 10);
    mpeg_drv_set_dolby_ac3_mode(slot, 2);
    mpeg_drv_set_dolby_ac3_downmix(slot, 0);
    mpeg_drv_set_dolby_ac3_hcut_scaling(slot, 0);
    mpeg_drv_set_dolby_ac3_lboost_scaling(slot, 0);
    mpeg_drv_reset_read_request();
    mpeg_drv_set_read_request(slot, MPEG_ITEM_REQ_READ_ALL, 0);
    reset_measurements(slot);
    mpeg_drv_set_model_info(slot, manage.so_select == 4 ? 1 : 0);

    const uint16_t fpga = mpeg_drv_get_device_version(slot, MPEG_ITEM_VERSION_FPGA);
    const uint16_t cpu_d = mpeg_drv_get_device_version(slot, MPEG_ITEM_VERSION_SH3);
    const uint16_t cpu_a = mpeg_drv_get_device_version(slot, MPEG_ITEM_VERSION_SH4);
    if (fpga != 0 && cpu_d != 0 && cpu_a != 0) {
        MPEG_PRINT(" DEVICE INFO: OK.\n");
    } else {
        MPEG_PRINT(" DEVICE INFO: *** TIME OUT ***\n");
        MPEG_PRINT(" DEVICE INFO: Can't get device information.\n");
    }
    *device_version = fpga > 0x120 && cpu_d > 0x101 && cpu_a > 0x103 ? (cpu_a > 0x10F ? 2 : 1) : 0;

    T_UNIT_DEVINFO &info = manage.comm->unitDevInfo[slot];
    const T_DEVINFO devices[] = {{"FPGA", fpga}, {"CPU(D)", cpu_d}, {"CPU(A)", cpu_a}, {" ", 0xFFFF}};
    for (int i = 0; i < 4; i++)
        info.device[i] = devices[i];
    for (int i = 0; i < 3; i++)
        MPEG_PRINT(" DEVICE INFO: %s : %04x\n", devices[i].name, devices[i].version);
    reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal)->mpegEyeGain[slot] = (int16_t)mpeg_drv_get_eye_correction(slot);
}

void set_system_config(short slot, const T_MPEG_CONFIG *config)
{
    MPEG_PRINT(" \n");
    mpeg_drv_set_pmt_count(slot, 10);
    mpeg_drv_set_bitrate_average_count(slot, 10);
    const struct {
        T_MPEG_ITEM_TARGET item;
        int16_t range, check;
    } checks[] = {
        {MPEG_ITEM_PAT, config->patErrorCycle, config->patError}, {MPEG_ITEM_PMT, config->pmtErrorCycle, config->pmtError},
        {MPEG_ITEM_PCR, config->pcrErrorCycle, config->pcrError}, {MPEG_ITEM_NIT, 1000, 0},
        {MPEG_ITEM_CAT, config->catCycle, config->catError},      {MPEG_ITEM_PTS, config->ptsCycle, config->ptsError},
    };
    for (const auto &c : checks)
        mpeg_drv_set_section_period_error_permissible_range(slot, c.item, (uint16_t)c.range, c.check != 0);
    reset_items(slot, {MPEG_ITEM_RESET_SECTION_DETECT, MPEG_ITEM_RESET_PERIOD_CHANGE});
}

void slot_reset(ST_PARAM *p)
{
    init_decode_param(p);
    init_analyze_data(p);
}

}  // namespace

void act_mpeg_init(LAST_MEMORY_ST *)
{
    MPEG_PRINT(" \n");
    for (int s = 0; s < 4; s++) {
        ST_PARAM *p = getParam(s);
        slot_reset(p);
        init_error_data(p);
    }
    for (int s = 0; s < 4; s++) {
        if (getBoardId(s) != BOARD_MPEG)
            continue;
        ST_PARAM *p = getParam(s);
        MPEG_PRINT(" Initialize KT34SER04-MPEG in slot[%d]\n", s);
        init_board((short)s, &p->pMpegD->device_version);
        set_system_config((short)s, &config(s));
        init_decode_setting(p);
    }
}

void c_core_act_mpeg_set_system_config(short slot) { set_system_config(slot, &config(slot)); }

// ---------------------------------------------------------------- error read

namespace {

void getStreamStatus(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    ST_ERROR &e = p->error;
    e.level12.prev = e.level12.curr;
    mpeg_drv_get_error_level_12(slot, &e.level12.curr);
    mpeg_drv_get_error_pcr(slot, &e.pcr);
    T_MPEG_SECTION_STATUS changed{};
    mpeg_drv_get_section_status(slot, &changed);
    T_MPEG_ERROR_LEVEL1_2 &curr = e.level12.curr;
    const T_MPEG_ERROR_LEVEL1_2 &prev = e.level12.prev;
    curr.no_signal = (uint16_t)get_err_nosignal(slot);

    ST_STREAM_STATUS &s = p->streamStatus;
    s.dvbAsiAlive = curr.no_signal != 1;
    s.dvbAsiDetected = s.dvbAsiAlive && prev.no_signal == 1;
    s.syncAlive = curr.sync_loss != 1;
    s.syncDetected = s.syncAlive && prev.sync_loss == 1;
    s.hasChangedPAT = s.syncDetected || changed.pat == 1;
    s.hasChangedPMT = s.hasChangedPAT || changed.pmt == 1;
    s.hasChangedNIT = s.hasChangedPAT || changed.nit == 1;
    s.hasChangedCAT = s.hasChangedPAT || changed.cat == 1;
    s.hasChangedIIP = s.hasChangedPAT || changed.iip == 1;
    s.hasChangedPidList = s.hasChangedPAT;

    T_MPEG_ERROR &out = p->pMpegD->error;
    out.packet_length = curr.packet_length;
    out.ts_sync_loss = curr.sync_loss;
    out.sync_byte_error = curr.sync_byte;
    out.continuity = curr.continuity;
    out.pat_error = curr.pat;
    out.pid_error = curr.pid;
    out.pmt_error = curr.pmt;
    out.transport = curr.transport;
    out.crc_error = curr.crc;
    out.pts_error = curr.pts;
    out.cat_error = curr.cat;
    out.pcr_error = e.pcr.period;
    out.pcr_accuracy = e.pcr.pcr_accuracy;
    out.pcr_jitter = e.pcr.jitter;
    out.pic_freeze = 0;
    p->asi_format = mpeg_drv_get_asi_format(slot);
    p->pMpegD->asi_format = p->asi_format;
    p->pMpegD->iipDetected = (uint16_t)p->isDetected.iip;
}

bool permitted(short slot, uint16_t T_MPEG_READ_PERMISSION::*flag)
{
    T_MPEG_READ_PERMISSION perm{};
    mpeg_drv_get_reading_permission(slot, &perm);
    return perm.*flag == 1;
}

void getError(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    mpeg_drv_set_read_request(slot, MPEG_ITEM_REQ_READ_ERROR, 1);
    if (permitted(slot, &T_MPEG_READ_PERMISSION::error)) {
        getStreamStatus(p);
        mpeg_drv_set_read_request(slot, MPEG_ITEM_REQ_READ_ERROR, 0);
    }
}

}  // namespace

// ---------------------------------------------------------------- PID presence and capture

namespace {

// The well-known PIDs of the board's presence words.
bool well_known(uint16_t pid)
{
    static const uint16_t known[] = {0, 1, 16, 17, 18, 19, 20, 32, 33, 35, 36, 38, 39, 40, 41, 8176, 8191};
    for (uint16_t k : known)
        if (k == pid)
            return true;
    return false;
}

uint16_t getLayer(int slot, uint16_t pid)
{
    if (getDevVer(slot) == 0 || pid == 0xFFFF)
        return 0xFFFF;
    return well_known(pid) ? mpeg_drv_get_layer_def_pid((short)slot, pid) : mpeg_drv_get_layer_undef_pid((short)slot, pid);
}

}  // namespace

int isExistPid(int slot, uint16_t pid)
{
    switch (getDevVer(slot)) {
    case 0:
        return mpeg_drv_get_detect_pid((short)slot, pid);
    case 1:
    case 2:
        return well_known(pid) ? mpeg_drv_get_detect_def_pid((short)slot, pid)
                               : mpeg_drv_get_detect_undef_pid((short)slot, pid);
    default:
        return 0;
    }
}

namespace {

void request(const ST_PARAM *p, T_MPEG_ITEM_REQUEST_TYPE kind, uint16_t on)
{
    mpeg_drv_set_read_request((short)p->slot, kind, on);
}

// A ready test that first lets a negative wait count run up.
bool ready(ST_PARAM *p, int32_t *wait, uint16_t T_MPEG_READ_PERMISSION::*flag)
{
    if (wait && *wait < 0) {
        (*wait)++;
        return false;
    }
    return permitted((short)p->slot, flag);
}

int hasChangedPidSelect(T_NODE dut, T_NODE ref) { return dut.pid != ref.pid || dut.index != ref.index; }

void pulse_pid_change(const ST_PARAM *p) { mpeg_drv_reset((short)p->slot, MPEG_ITEM_RESET_PID_CHANGE, 1); }

// Waits for the board to take over a PID change, at most 100 ms; false
// (with the time-out line of `function`) when it does not.
bool wait_pid_change(const ST_PARAM *p, const char *function = "getDumpPSI")
{
    for (int ms = 0; ms <= PID_CHANGE_WAIT_MS; ms += 10) {
        if (mpeg_drv_get_reset_state((short)p->slot, MPEG_ITEM_RESET_PID_CHANGE) == 0)
            return true;
        c_core_nsleep(10000000);
    }
    say(function, " PID CHANGE: *** TIME OUT ***\n");
    return false;
}

int changePidList(const ST_DETECT_PID_LIST &now, const ST_DETECT_PID_LIST &was)
{
    for (int32_t ST_DETECT_PID_LIST::*f :
         {&ST_DETECT_PID_LIST::nit, &ST_DETECT_PID_LIST::cat, &ST_DETECT_PID_LIST::iip, &ST_DETECT_PID_LIST::l_eit,
          &ST_DETECT_PID_LIST::m_eit, &ST_DETECT_PID_LIST::h_eit, &ST_DETECT_PID_LIST::bit,
          &ST_DETECT_PID_LIST::tdt_tot, &ST_DETECT_PID_LIST::sdt, &ST_DETECT_PID_LIST::cdt,
          &ST_DETECT_PID_LIST::s_sdtt, &ST_DETECT_PID_LIST::w_sdtt, &ST_DETECT_PID_LIST::ert,
          &ST_DETECT_PID_LIST::lit, &ST_DETECT_PID_LIST::rst, &ST_DETECT_PID_LIST::emm, &ST_DETECT_PID_LIST::null})
        if (now.*f != was.*f)
            return 1;
    return 0;
}

void makePidList(ST_PARAM *p)
{
    const int slot = p->slot;
    if (setCache(slot, MPEG_AREA_DETECT, MPEG_AREA_BYTES) < 0)
        return;
    p->wasDetected = p->isDetected;
    ST_DETECT_PID_LIST &d = p->isDetected;
    const ST_TARGET &t = p->target;
    d.decPmt = isExistPid(slot, t.decPMT.pid);
    d.dmpPmt = isExistPid(slot, t.dumpPMT.pid);
    d.dmpPkt = isExistPid(slot, t.dumpPacket.pid);
    d.pcr = isExistPid(slot, t.decPCR.pid);
    d.video = isExistPid(slot, t.decES.videoES.pid);
    d.audio = isExistPid(slot, t.decES.audioES.pid);
    d.nit = isExistPid(slot, p->decodePAT.nit.pid);
    const struct {
        int32_t ST_DETECT_PID_LIST::*flag;
        uint16_t pid;
    } known[] = {
        {&ST_DETECT_PID_LIST::pat, 0},      {&ST_DETECT_PID_LIST::cat, 1},      {&ST_DETECT_PID_LIST::iip, 8176},
        {&ST_DETECT_PID_LIST::l_eit, 39},   {&ST_DETECT_PID_LIST::m_eit, 38},   {&ST_DETECT_PID_LIST::h_eit, 18},
        {&ST_DETECT_PID_LIST::bit, 36},     {&ST_DETECT_PID_LIST::tdt_tot, 20}, {&ST_DETECT_PID_LIST::sdt, 17},
        {&ST_DETECT_PID_LIST::cdt, 41},     {&ST_DETECT_PID_LIST::s_sdtt, 40},  {&ST_DETECT_PID_LIST::w_sdtt, 35},
        {&ST_DETECT_PID_LIST::ert, 33},     {&ST_DETECT_PID_LIST::lit, 32},     {&ST_DETECT_PID_LIST::rst, 19},
        {&ST_DETECT_PID_LIST::null, 8191},
    };
    for (const auto &k : known)
        d.*k.flag = isExistPid(slot, k.pid);
    if (d.cat && p->dumpCAT.emmPid != 0xFFFF && p->dumpCAT.emmPid != 8191)
        d.emm = isExistPid(slot, p->dumpCAT.emmPid);
    p->psiListChanged |= changePidList(p->isDetected, p->wasDetected);
}

void getPAT(ST_PARAM *p)
{
    if (setCache(p->slot, MPEG_AREA_PAT, MPEG_AREA_BYTES) < 0)
        return;
    initSectionPAT(&p->decodePAT);
    getAndParseSectionPAT((short)p->slot, &p->decodePAT, &p->request.secArea.pmt_count);
    request(p, MPEG_ITEM_REQ_READ_PAT, 0);
    request(p, MPEG_ITEM_REQ_READ_PAT, 1);
}

void getDecodePMT(ST_PARAM *p)
{
    if (hasChangedPidSelect(p->target.decPMT, p->targetBak.decPMT)) {
        initSectionPMT(&p->decodePMT);
    } else if (ready(p, &p->waitCount.decPMT, &T_MPEG_READ_PERMISSION::pmt)) {
        initSectionPMT(&p->decodePMT);
        if (p->isDetected.decPmt) {
            if (setCache(p->slot, MPEG_AREA_PMT, MPEG_AREA_BYTES) < 0)
                return;
            getAndParseSectionPMT((short)p->slot, &p->decodePMT, mpeg_drv_get_1byte_data_pmt);
            request(p, MPEG_ITEM_REQ_READ_PMT, 0);
        }
        if (p->decodePMT.is_valid) {
            p->status.decSequence = (int32_t)T_MPEG_DECODE_SEQ::NORMAL_EXIT;
        } else {
            initSectionPMT(&p->decodePMT);
            p->status.decSequence = (int32_t)T_MPEG_DECODE_SEQ::ABORT_PMT_MISSING;
        }
        makeDecodePidTree(p);
        p->decodePidTree.status = STATUS::NORMAL;
    }
    request(p, MPEG_ITEM_REQ_READ_PMT, 1);
}

uint16_t current_psi(const ST_TARGET &t) { return t.psi.psiPid[t.psi.idxBak]; }

void getDumpPsiTargetArray(ST_PARAM *p)
{
    if (!p->psiListChanged)
        return;
    p->psiListChanged = 0;
    for (ST_TARGET *t : {&p->request, &p->target, &p->targetBak})
        initParamTargetPsi(&t->psi);
    T_MANAGE_PSI &psi = p->request.psi;
    int n = 0;
    if (getDevVer(p->slot) >= 1 || p->decodePAT.program_table_count <= 0) {
        const ST_DETECT_PID_LIST &d = p->isDetected;
        const struct {
            int32_t on;
            uint16_t pid;
        } rows[] = {{d.cat, 1}, {d.nit, 16}, {d.sdt, 17}, {d.bit, 36}};
        for (const auto &r : rows)
            if (r.on)
                psi.psiPid[n++] = r.pid;
    } else {
        for (int i = 0; i < p->decodePAT.program_table_count && i < 50; i++)
            psi.psiPid[n++] = p->decodePAT.prog[i].pid;
    }
    psi.psi_count = n;
}

void advance_psi(T_MANAGE_PSI &psi)
{
    psi.idxBak++;
    if (psi.idxBak > 59 || psi.psiPid[psi.idxBak] == 0xFFFF)
        psi.idxBak = 0;
}

// The dump PMT of a parsed programme map.
void take_dump_pmt(ST_PARAM *p, const T_SECTION_PMT &pmt)
{
    if (pmt.program_number == p->target.dumpPMT.progNum && p->target.dumpPMT.pid != 0xFFFF)
        p->dumpPMT = pmt;
}

void getDumpPSI(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    getDumpPsiTargetArray(p);
    if (p->target.dumpPMT.pid != p->targetBak.dumpPMT.pid && getDevVer(slot) == 0) {
        if (p->target.dumpPMT.pid == 0xFFFF)
            return;
        mpeg_drv_set_dump_section_pid(slot, p->target.dumpPMT.pid, 0);
        pulse_pid_change(p);
        if (wait_pid_change(p))
            request(p, MPEG_ITEM_REQ_READ_SECTION_AR, 1);
        return;
    }
    if (current_psi(p->target) != current_psi(p->targetBak)) {
        if (wait_pid_change(p))
            request(p, MPEG_ITEM_REQ_READ_SECTION_AR, 1);
        return;
    }
    if (p->target.psi.psi_count == 0)
        return;
    if (!ready(p, &p->waitCount.dumpPMT, &T_MPEG_READ_PERMISSION::section_ar)) {
        if (++p->psiWaitCounter <= 5)
            return;
        advance_psi(p->request.psi);
        if (current_psi(p->request) != current_psi(p->target))
            request(p, MPEG_ITEM_REQ_READ_SECTION_AR, 0);
        p->psiWaitCounter = 0;
        return;
    }
    if (setCache(slot, MPEG_AREA_SECTION, MPEG_AREA_BYTES) < 0)
        return;
    const uint8_t table_id = mpeg_drv_get_1byte_data_section(slot, 0);
    const uint16_t pid = current_psi(p->request);
    if (pid == 1 && table_id == 0x01) {
        initSectionCAT(&p->dumpCAT);
        getAndParseSectionCAT(slot, &p->dumpCAT, mpeg_drv_get_1byte_data_section);
    } else if (pid == 16 && table_id == 0x40) {
        initSectionNIT(&p->dumpNIT);
        getAndParseSectionNIT(slot, &p->dumpNIT, mpeg_drv_get_1byte_data_section);
    } else if (pid == 17 && table_id == 0x42) {
        initSectionSDT(&p->dumpSDT);
        getAndParseSectionSDT(slot, &p->dumpSDT, mpeg_drv_get_1byte_data_section);
    } else if (pid == 36 && table_id == 0xC4) {
        initSectionBIT(&p->dumpBIT);
        getAndParseSectionBIT(slot, &p->dumpBIT, mpeg_drv_get_1byte_data_section);
    } else if (pid != 1 && pid != 16 && pid != 17 && pid != 36 && table_id == 0x02) {
        initSectionPMT(&p->makeTreePMT);
        getAndParseSectionPMT(slot, &p->makeTreePMT, mpeg_drv_get_1byte_data_section);
        setSubInfoToBtree(&p->basicTree, &p->makeTreePMT, slot);
        take_dump_pmt(p, p->makeTreePMT);
        makeTreeDetail(&p->dumpPidTree, &p->basicTree);
    }
    request(p, MPEG_ITEM_REQ_READ_SECTION_AR, 0);
    advance_psi(p->request.psi);
    if (current_psi(p->request) == current_psi(p->target))
        request(p, MPEG_ITEM_REQ_READ_SECTION_AR, 1);
    p->psiWaitCounter = 0;
}

void setDumpPSI(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    const uint16_t pid = current_psi(p->target);
    request(p, MPEG_ITEM_REQ_READ_SECTION_AR, 0);
    if (pid != 0xFFFF && isExistPid(slot, pid))
        mpeg_drv_set_dump_section_pid(slot, pid, 0);
    else
        mpeg_drv_set_dump_section_pid(slot, 0, 1);
    pulse_pid_change(p);
    p->waitCount.dumpPMT = 0;
}

void setDumpPacket(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    const uint16_t pid = p->target.dumpPacket.pid;
    if (pid < 8192)
        mpeg_drv_set_dump_packet_pid(slot, pid, 0);
    else
        mpeg_drv_set_dump_packet_pid(slot, 0, 1);
    pulse_pid_change(p);
    p->request.dumpPacket = p->target.dumpPacket;
    p->waitCount.dumpPacket = 0;
}

void getDumpPacket(ST_PARAM *p)
{
    if (hasChangedPidSelect(p->target.dumpPacket, p->targetBak.dumpPacket)) {
        initPacketHead(&p->dumpPacket);
    } else if (ready(p, &p->waitCount.dumpPacket, &T_MPEG_READ_PERMISSION::packet_ar)) {
        request(p, MPEG_ITEM_REQ_READ_PACKET_AR, 0);
        initPacketHead(&p->dumpPacket);
        getAndParsePacketHead((short)p->slot, &p->dumpPacket);
        if (!p->dumpPacket.is_valid || p->dumpPacket.pid != p->target.dumpPacket.pid)
            initPacketHead(&p->dumpPacket);
    }
    request(p, MPEG_ITEM_REQ_READ_PACKET_AR, 1);
}

void setReqGetExtSecArea(short slot, const T_MANAGE_SEC_AREA &sec)
{
    uint16_t mask = 0;
    for (int i = 0; i < 12; i++)
        if (sec.area[i].pid != 0xFFFF)
            mask |= (uint16_t)(1u << i);
    mpeg_drv_set_read_request_section_area(slot, mask);
}

int setChkExtSecArea(const T_MANAGE_SEC_AREA &sec, uint16_t pid)
{
    for (const T_SEC_AREA_INFO &a : sec.area)
        if (a.pid == pid)
            return 0;
    return 1;
}

void setExtSectionAreaTarget(ST_PARAM *p)
{
    const B_TREE &bt = p->basicTree;
    T_MANAGE_SEC_AREA &sec = p->request.secArea;
    int pmtStart = -1;
    for (int i = 0; i < bt.line_count; i++)
        if (bt.node[i].name == 2) {
            pmtStart = i;
            break;
        }
    if (pmtStart < 0 || sec.pmt_count <= 0)
        return;
    if (sec.idxBak < 0 || sec.idxBak >= sec.pmt_count)
        sec.idxBak = 0;
    const int start = pmtStart + sec.idxBak;
    int idx = start;
    for (int i = 0; i < 12; i++) {
        if (sec.area[i].pid != 0xFFFF)
            continue;
        const B_NODE &row = bt.node[idx < 100 ? idx : 99];
        if (row.name == 2 && isExistPid(p->slot, row.pid) && setChkExtSecArea(sec, row.pid)) {
            sec.area[i].pid = row.pid;
            mpeg_drv_set_target_pid_sec_area((short)p->slot, row.pid, i, 1);
        }
        sec.idxBak++;
        idx++;
        if (idx > pmtStart + sec.pmt_count - 1) {
            sec.idxBak = 0;
            idx = pmtStart;
        }
        if (idx == start)
            break;
    }
    pulse_pid_change(p);
}

void getExtSectionArea(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    const uint16_t permit = mpeg_drv_get_reading_permit_sec_area(slot);
    T_MANAGE_SEC_AREA &sec = p->request.secArea;
    for (int i = 0; i < 12; i++) {
        if (permit >> i & 1 && p->target.secArea.area[i].pid != 0xFFFF) {
            if (setCache(slot, MPEG_AREA_EXT_SECTION + MPEG_AREA_BYTES * (uint32_t)i, MPEG_AREA_BYTES) < 0)
                return;
            initSectionPMT(&p->makeTreePMT);
            getAndParseExtSectionPMT(slot, &p->makeTreePMT, i);
            take_dump_pmt(p, p->makeTreePMT);
            setSubInfoToBtree(&p->basicTree, &p->makeTreePMT, slot);
            sec.area[i].pid = 0xFFFF;
        } else if (sec.area[i].timeCount > 9) {
            sec.area[i].pid = 0xFFFF;
            sec.area[i].timeCount = 0;
        } else {
            sec.area[i].timeCount++;
        }
    }
    setReqGetExtSecArea(slot, sec);
    makeTreeDetail(&p->dumpPidTree, &p->basicTree);
    setExtSectionAreaTarget(p);
    setReqGetExtSecArea(slot, sec);
}

}  // namespace

// ---------------------------------------------------------------- PID trees

namespace {

bool isDecodableVideo(uint16_t stream_type) { return stream_type == 2; }
bool isDecodableAudio(uint16_t stream_type)
{
    return stream_type == 3 || stream_type == 15 || stream_type == 129 || stream_type == 130;
}

const int TREE_ROWS = 1024;
const int LIST_ROWS = 100;

B_NODE table_row(int32_t kind, uint16_t level, uint16_t pid, int32_t detail)
{
    return {kind, level, 0, pid, 132, 0xFFFF, 0, 1, detail, {}, 0, 0xFFFF};
}

// Appends a row to the dump list; a full list drops the list (status 1,
// built again from the next PAT).
bool add_row(B_TREE *bt, B_NODE row)
{
    if (bt->line_count >= LIST_ROWS) {
        bt->status = STATUS::PAT_MISSING;
        bt->dec_status = NO_ARRAY;
        return false;
    }
    bt->node[bt->line_count++] = std::move(row);
    return true;
}

// The table rows of the dump list, in list order, each only when present.
bool add_table_rows(ST_PARAM *p, bool rebuild)
{
    const ST_DETECT_PID_LIST &d = p->isDetected;
    const uint16_t emm = p->dumpCAT.emmPid;
    const struct {
        int32_t kind;
        uint16_t pid;
        bool present;
        int32_t detail;
    } rows[] = {
        {3, 1, d.cat != 0, 1},       {25, emm, d.emm != 0 && (!rebuild || emm != 0xFFFF), rebuild ? 1 : 0},
        {9, 17, d.sdt != 0, 0},      {17, 18, d.h_eit != 0, 0},  {10, 19, d.rst != 0, 0},
        {11, 20, d.tdt_tot != 0, 0}, {20, 32, d.lit != 0, 0},    {21, 33, d.ert != 0, 0},
        {13, 35, d.w_sdtt != 0, 0},  {14, 36, d.bit != 0, 0},    {16, 38, d.m_eit != 0, 0},
        {15, 39, d.l_eit != 0, 0},   {12, 40, d.s_sdtt != 0, 0}, {19, 41, d.cdt != 0, 0},
        {18, 8176, d.iip != 0, 0},   {8, 8191, d.null != 0, 0},
    };
    for (const auto &r : rows)
        if (r.present && !add_row(&p->basicTree, table_row(r.kind, 1, r.pid, r.detail)))
            return false;
    return true;
}

void setInfoBnode2Tnode(const B_NODE &b, T_NODE *t)
{
    t->name = b.name;
    t->level = b.level;
    t->index = b.index;
    t->pid = b.pid;
    t->progNum = b.progNum;
    t->stream_type = b.stream_type;
    t->attribute = b.attribute;
    t->layer = b.layer;
}

void getBasicStatusTree(ST_PARAM *p)
{
    if (!p->decodePAT.is_valid) {
        p->dumpPidTree.status = STATUS::PAT_MISSING;
        return;
    }
    makeDumpPidTree(p);
    p->dumpPidTree.status = STATUS::NORMAL;
    if (changePidList(p->isDetected, p->wasDetected) && p->decodePAT.program_table_count > 0 &&
        p->basicTree.dec_status == ES_MAKING)
        hasChangedPsiNode(p);
}

void decodeInfoStatus(ST_PARAM *p)
{
    if (p->decodePAT.is_valid)
        return;
    p->decodePidTree.status = STATUS::PAT_MISSING;
    p->dumpPidTree.status = STATUS::PAT_MISSING;
    p->basicTree.dec_status = NO_ARRAY;
}

}  // namespace

namespace {
bool buildDumpList(ST_PARAM *p);
}  // namespace

void makeDumpPidTree(ST_PARAM *p)
{
    B_TREE *bt = &p->basicTree;
    if (bt->dec_status == NO_ARRAY && !buildDumpList(p))
        return;
    // The board's layers of an ISDB-T stream, once its IIP has been read.
    if (checkIsTsIsdb(p) && p->iipPacket.is_valid && bt->line_count > 1) {
        for (int i = 1; i < bt->line_count; i++)
            bt->node[i].layer = getLayer(p->slot, bt->node[i].pid);
        makeTreeDetail(&p->dumpPidTree, bt);
    }
}

namespace {

// The list built afresh from the PAT and the present tables; false when it
// overflowed.
bool buildDumpList(ST_PARAM *p)
{
    B_TREE *bt = &p->basicTree;
    const T_SECTION_PAT &pat = p->decodePAT;
    initDataPidTree(&p->dumpPidTree);
    initData_BTree(bt);
    const int32_t details = config(p->slot).treeAllPmtDetails == 0 ? 1 : 0;
    bool ok = add_row(bt, {22, 0, 0, pat.transport_stream_id, 0xFFFF, 0xFFFF, 0, 1, 0, {}, 0, 0xFFFF}) &&
              add_row(bt, table_row(1, 1, 0, 0));
    if (ok && p->isDetected.nit)
        ok = add_row(bt, table_row(4, 2, pat.nit.pid, 0));
    for (int i = 0; ok && i < pat.program_table_count && i < 50; i++)
        ok = add_row(bt, {2, 2, (uint16_t)i, pat.prog[i].pid, 132, pat.prog[i].number, 0, 0, details, {}, 0, 0xFFFF});
    if (!ok || !add_table_rows(p, false))
        return false;
    bt->dec_status = ES_MAKING;
    bt->status = STATUS::NORMAL;
    makeTreeDetail(&p->dumpPidTree, bt);
    return true;
}

}  // namespace

void hasChangedPsiNode(ST_PARAM *p)
{
    B_TREE *bt = &p->basicTree;
    std::vector<B_NODE> programmes;
    int first = 0;
    while (first < bt->line_count && bt->node[first].name != 2)
        first++;
    for (int i = first; i < bt->line_count && bt->node[i].name == 2; i++)
        programmes.push_back(bt->node[i]);
    for (int i = 1; i < LIST_ROWS; i++)
        bt->node[i] = BNODE_DISABLE;
    bt->line_count = 1;
    bool ok = add_row(bt, table_row(1, 1, 0, 0));
    if (ok && p->isDetected.nit)
        ok = add_row(bt, table_row(4, 2, 16, 0));
    for (B_NODE &row : programmes) {
        row.layer = 0xFFFF;
        if (ok)
            ok = add_row(bt, std::move(row));
    }
    if (!ok || !add_table_rows(p, true))
        return;
    makeTreeDetail(&p->dumpPidTree, bt);
    bt->dec_status = ES_MAKING;
    bt->status = STATUS::NORMAL;
}

void setSubInfoToBtree(B_TREE *btree, const T_SECTION_PMT *pmt, int slot)
{
    int row = -1;
    for (int i = 0; i < btree->line_count; i++)
        if (btree->node[i].name == 2 && btree->node[i].progNum == pmt->program_number) {
            row = i;
            break;
        }
    if (row < 0)
        return;
    B_NODE &parent = btree->node[row];
    std::vector<T_NODE> rows;
    auto add = [&](int32_t kind, uint16_t pid, uint16_t stream_type) {
        T_NODE n = {kind, 3, (uint16_t)row, (int16_t)rows.size(), pid, stream_type, 0, 0, getLayer(slot, pid)};
        rows.push_back(n);
    };
    for (int k = 0; k < pmt->es_info_count && k < 100; k++)
        add(5, pmt->es_info[k].pid, pmt->es_info[k].stream_type);
    if (pmt->pcr_pid != 0xFFFF)
        add(23, pmt->pcr_pid, 132);
    if (pmt->ecm_pid != 0xFFFF)
        add(24, pmt->ecm_pid, 132);
    parent.pES = std::move(rows);
    parent.es_count = (uint16_t)parent.pES.size();
    parent.hasDecoded = 1;
}

void makeTreeDetail(T_TREE *tree, const B_TREE *btree)
{
    initDataPidTree(tree);
    int n = 0;
    auto append = [&](const T_NODE &row) {
        if (n < TREE_ROWS)
            tree->node[n++] = row;
    };
    for (int i = 0; i < btree->line_count && i < LIST_ROWS; i++) {
        const B_NODE &b = btree->node[i];
        T_NODE row = NODE_DISABLE;
        setInfoBnode2Tnode(b, &row);
        append(row);
        if (b.detailSw == 1 && b.hasDecoded == 1)
            for (const T_NODE &d : b.pES)
                append(d);
    }
    tree->line_count = n;
    tree->status = btree->status;
    tree->branchNode = btree->branchNode;
}

void makeDecodePidTree(ST_PARAM *p)
{
    T_TREE *tree = &p->decodePidTree;
    const T_SECTION_PAT &pat = p->decodePAT;
    const T_SECTION_PMT &pmt = p->decodePMT;
    const ST_TARGET &t = p->target;
    initDataPidTree(tree);
    int n = 0;
    auto add = [&](T_NODE row) {
        if (n >= TREE_ROWS)
            return false;
        tree->node[n++] = row;
        return true;
    };
    T_NODE root = NODE_DISABLE;
    root.name = 1;
    root.pid = pat.transport_stream_id;
    add(root);
    for (int i = 0; i < pat.program_table_count && i < 50; i++) {
        T_NODE prog = NODE_DISABLE;
        prog.name = 2;
        prog.level = 1;
        prog.index = (uint16_t)i;
        prog.pid = pat.prog[i].pid;
        if (!add(prog)) {
            tree->line_count = n;
            return;
        }
        if (i != t.decPMT.index || !p->isDetected.decPmt || !pmt.is_valid)
            continue;
        for (int k = 0; k < pmt.es_info_count && k < 100; k++) {
            const ES_INFO &e = pmt.es_info[k];
            if (!isDecodableVideo(e.stream_type) && !isDecodableAudio(e.stream_type))
                continue;
            T_NODE es = NODE_DISABLE;
            es.name = 5;
            es.level = 2;
            es.index = (uint16_t)k;
            es.pid = e.pid;
            es.stream_type = e.stream_type;
            es.attribute = e.pid == t.decES.videoES.pid || e.pid == t.decES.audioES.pid ? 1 : 0;
            if (!add(es)) {
                tree->line_count = n;
                return;
            }
        }
    }
    tree->line_count = n;
    tree->branchNode = t.decPMT;
    tree->status = STATUS::NORMAL;
}

// ---------------------------------------------------------------- decode targets and the cycle

namespace {

bool isPid_PMT(uint16_t pid) { return pid >= 2 && pid <= 8191; }
bool isSemiAutoSearch(const ST_PARAM *p) { return config(p->slot).semiAutoSearch == 0; }

bool isValid_PMT_in_PAT(const T_NODE &pmt, const T_SECTION_PAT &pat)
{
    return pmt.pid != 0xFFFF && pmt.index < 50 && pat.prog[pmt.index].pid == pmt.pid;
}
bool isValid_ES_in_PMT(const T_NODE &es, const T_SECTION_PMT &pmt)
{
    return es.pid != 0xFFFF && es.index < 100 && pmt.es_info[es.index].pid == es.pid;
}

T_NODE programme_node(int index, uint16_t pid)
{
    return {0xFFFF, 0, (uint16_t)index, 0, pid, 0xFFFF, 0xFFFF, 0, 0xFFFF};
}
T_NODE searchFirstPMT(const T_SECTION_PAT &pat)
{
    for (int i = 0; i < pat.program_table_count && i < 50; i++)
        if (isPid_PMT(pat.prog[i].pid))
            return programme_node(i, pat.prog[i].pid);
    return programme_node(0, 0xFFFF);
}
T_NODE searchNextPMT(const T_SECTION_PAT &pat, uint16_t nowIndex)
{
    if (nowIndex == 0xFFFF)
        return searchFirstPMT(pat);
    int next = nowIndex + 1;
    if (next > pat.program_table_count - 1 || next >= 50)
        next = 0;
    return programme_node(next, pat.prog[next].pid);
}
template <class Decodable>
T_NODE search_es(const T_SECTION_PMT &pmt, Decodable decodable)
{
    for (int k = 0; k < pmt.es_info_count && k < 100; k++) {
        const ES_INFO &e = pmt.es_info[k];
        if (isPid_PMT(e.pid) && decodable(e.stream_type))
            return {0xFFFF, 0, (uint16_t)k, 0, e.pid, e.stream_type, 0xFFFF, 0, 0xFFFF};
    }
    return NODE_DISABLE;
}

void applyPidSelectRequest(ST_PARAM *p)
{
    p->targetBak = p->target;
    p->target = p->request;
}

void searchTargetPid(ST_PARAM *p)
{
    ST_TARGET &t = p->target;
    const T_SECTION_PAT &pat = p->decodePAT;
    const T_SECTION_PMT &pmt = p->decodePMT;
    const bool semi = isSemiAutoSearch(p);
    if (!pat.is_valid) {
        for (T_NODE *n : {&t.decPMT, &t.decPCR, &t.decNIT, &t.decES.videoES, &t.decES.audioES, &t.dumpPMT,
                          &t.dumpPacket})
            *n = NODE_DISABLE;
        return;
    }
    t.decNIT.pid = pat.nit.pid;
    if (!isValid_PMT_in_PAT(t.decPMT, pat)) {
        t.decPMT = semi ? searchFirstPMT(pat) : NODE_DISABLE;
        t.decPCR = t.decES.videoES = t.decES.audioES = NODE_DISABLE;
        p->searchCount = 0;
    } else if (!isExistPid(p->slot, t.decPMT.pid)) {
        if (semi && p->searchCount == 1)
            t.decPMT = searchNextPMT(pat, t.decPMT.index);
        p->searchCount = !p->searchCount;
    } else if (pmt.is_valid) {
        t.decPCR.pid = pmt.pcr_pid;
        const bool video_ok = isValid_ES_in_PMT(t.decES.videoES, pmt);
        const bool audio_ok = isValid_ES_in_PMT(t.decES.audioES, pmt);
        if (semi) {
            if (!video_ok)
                t.decES.videoES = search_es(pmt, isDecodableVideo);
            if (!audio_ok)
                t.decES.audioES = search_es(pmt, isDecodableAudio);
            if (!isDecodableVideo(t.decES.videoES.stream_type) && !isDecodableAudio(t.decES.audioES.stream_type)) {
                printf("decodableES isn't Exist\n");
                t.decPMT = searchNextPMT(pat, t.decPMT.index);
            }
        } else if (!video_ok && !audio_ok) {
            t.decES.videoES = t.decES.audioES = NODE_DISABLE;
        }
    } else {
        t.decES.videoES = t.decES.audioES = t.decPCR = NODE_DISABLE;
    }
    if (!isValid_PMT_in_PAT(t.dumpPMT, pat))
        t.dumpPMT = NODE_DISABLE;
}

// Programs one decode stream: the decode PID and its bit-rate PID.
void set_decode_es(ST_PARAM *p, const T_NODE &es, bool decodable, T_MPEG_ITEM_DECODE_TARGET item,
                   T_MPEG_ITEM_TARGET rate, int32_t *miss)
{
    const short slot = (short)p->slot;
    const bool on = isPid_PMT(es.pid) && decodable;
    mpeg_drv_set_pid_decode_target(slot, item, on ? es.pid : 0, on ? 0 : 1);
    mpeg_drv_set_bitrate_meas_pid(slot, rate, on ? es.pid : 0, on ? 0 : 1);
    *miss = on ? 0 : 1;
    pulse_pid_change(p);
}
void setDecodeVideo(ST_PARAM *p)
{
    const T_NODE &v = p->target.decES.videoES;
    set_decode_es(p, v, isDecodableVideo(v.stream_type), MPEG_ITEM_DEC_VIDEO, MPEG_ITEM_PID_01, &p->status.videoMiss);
    p->request.decES.videoES = v;
    p->pMpegC->nodeDecVideo = v;
}
void setDecodeAudio(ST_PARAM *p)
{
    const T_NODE &a = p->target.decES.audioES;
    set_decode_es(p, a, isDecodableAudio(a.stream_type), MPEG_ITEM_DEC_AUDIO, MPEG_ITEM_PID_02, &p->status.audioMiss);
    p->request.decES.audioES = a;
    p->pMpegC->nodeDecAudio = a;
}
void setDecodePCR(ST_PARAM *p)
{
    const uint16_t pid = p->target.decPCR.pid;
    mpeg_drv_set_section_meas_pid((short)p->slot, MPEG_ITEM_PCR, pid < 8192 ? pid : 0, pid < 8192 ? 0 : 1);
    pulse_pid_change(p);
}
void setDecodeNIT(ST_PARAM *p)
{
    const bool nit = p->target.decNIT.pid == 16;
    mpeg_drv_set_section_meas_pid((short)p->slot, MPEG_ITEM_NIT, nit ? 16 : 0, nit ? 0 : 1);
    pulse_pid_change(p);
}
void setDecodePMT(ST_PARAM *p)
{
    ST_TARGET &t = p->target;
    const short slot = (short)p->slot;
    t.decES.videoES = t.decES.audioES = t.decPCR = NODE_DISABLE;
    setDecodeVideo(p);
    setDecodeAudio(p);
    setDecodePCR(p);
    const bool on = isPid_PMT(t.decPMT.pid);
    mpeg_drv_set_pid_decode_target(slot, MPEG_ITEM_DEC_PMT, on ? t.decPMT.pid : 0, on ? 0 : 1);
    mpeg_drv_set_section_meas_pid(slot, MPEG_ITEM_PMT, on ? t.decPMT.pid : 0, on ? 0 : 1);
    pulse_pid_change(p);
    p->request.decPMT = t.decPMT;
    p->waitCount.decPMT = 0;
    p->pMpegC->nodeDecPMT = t.decPMT;
    p->pMpegC->nodeDecVideo = t.decES.videoES;
    p->pMpegC->nodeDecAudio = t.decES.audioES;
}

void setTargetPid(ST_PARAM *p)
{
    const ST_TARGET &t = p->target, &b = p->targetBak;
    if (hasChangedPidSelect(t.decNIT, b.decNIT))
        setDecodeNIT(p);
    if (hasChangedPidSelect(t.decPMT, b.decPMT))
        setDecodePMT(p);
    if (hasChangedPidSelect(t.decPCR, b.decPCR))
        setDecodePCR(p);
    if (hasChangedPidSelect(t.decES.videoES, b.decES.videoES))
        setDecodeVideo(p);
    if (hasChangedPidSelect(t.decES.audioES, b.decES.audioES))
        setDecodeAudio(p);
    if (hasChangedPidSelect(t.dumpPacket, b.dumpPacket))
        setDumpPacket(p);
    if (getDevVer(p->slot) >= 1)
        setBitRateTarget(p);
    if (current_psi(t) != current_psi(b))
        setDumpPSI(p);
}

void getDecode(ST_PARAM *p)
{
    if (!ready(p, nullptr, &T_MPEG_READ_PERMISSION::pat)) {
        p->status.decSequence = (int32_t)T_MPEG_DECODE_SEQ::ABORT_PAT_MISSING;
        request(p, MPEG_ITEM_REQ_READ_PAT, 1);
        return;
    }
    getPAT(p);
    if (!p->decodePAT.is_valid)
        return;
    getBasicStatusTree(p);
    getDumpPSI(p);
    getDecodePMT(p);
    getDumpPacket(p);
    getBitRate(p);
    getVideoFormat(p);
    if (getDevVer(p->slot) >= 1) {
        getIIP(p);
        getExtSectionArea(p);
    }
}

void decodeControl(ST_PARAM *p)
{
    if (p->streamStatus.dvbAsiDetected || p->streamStatus.syncDetected) {
        slot_reset(p);
        init_decode_setting(p);
    }
    applyPidSelectRequest(p);
    searchTargetPid(p);
    setTargetPid(p);
    makePidList(p);
    getDecode(p);
}

void sendDecodeInfoToGUI(ST_PARAM *p)
{
    ST_MPEG_CONTROL *c = p->pMpegC;
    c->decPidTree = p->decodePidTree;
    c->dumpPidTree = p->dumpPidTree;
    c->dumpPAT = p->decodePAT;
    c->dumpDumpPMT = p->dumpPMT;
    c->dumpPacket = p->dumpPacket;
    c->chromaFormat = (uint16_t)p->videoFormat.chroma;
    c->unknownFormat = p->videoFormat.unknown;
    c->decodeStatus = getDecodeStatus(p);
    c->dvbAsiStatus = p->streamStatus.dvbAsiAlive;
    c->iipPacket = p->iipPacket;
    c->dumpBIT = p->dumpBIT;
    c->dumpNIT = p->dumpNIT;
    c->dumpSDT = p->dumpSDT;
    c->dumpCAT = p->dumpCAT;
}

}  // namespace

T_MPEG_DECODE_SEQ getDecodeStatus(const ST_PARAM *p)
{
    using S = T_MPEG_DECODE_SEQ;
    switch ((S)p->status.decSequence) {
    case S::ABORT_PAT_MISSING:
        return S::ABORT_PAT_MISSING;
    case S::ABORT_PMT_MISSING:
        return S::ABORT_PMT_MISSING;
    case S::NORMAL_EXIT:
        if (p->status.videoMiss && p->status.audioMiss)
            return S::ABORT_ES_MISSING;
        if (p->status.videoMiss)
            return S::EXIT_VIDEO_MISSING;
        return p->status.audioMiss ? S::EXIT_AUDIO_MISSING : S::NORMAL_EXIT;
    default:
        return S::NORMAL_EXIT;
    }
}

void c_core_act_mpeg_control_main(int slot)
{
    ST_PARAM *p = getParam(slot);
    getError(p);
    if (p->streamStatus.dvbAsiAlive && p->streamStatus.syncAlive) {
        decodeControl(p);
        decodeInfoStatus(p);
    } else {
        slot_reset(p);
        init_decode_setting(p);
    }
    sendDecodeInfoToGUI(p);
}

short c_core_act_mpeg_get_fmt(short slot) { return m_param[slot & 3].videoFormat.format; }

int setCache(int slot, unsigned addr, unsigned size)
{
    if (slot < 0 || slot > 3 || usbio_blk_read(USBIO_BLK_READ_IMAGE, slot_window(slot) + addr, size) < 0)
        return -1;
    return usbio_check_fin() == USBIO_FIN_OK ? 0 : -1;
}

// ---------------------------------------------------------------- entry points of the parameter handlers

namespace {

bool isValidSlot(int slot) { return slot >= 0 && slot <= 3; }

// The input slot a window shows; -1 when its board is not an MPEG board.
short toSlot(short window)
{
    if (window < 0 || window > 3)
        return -1;
    const int16_t input = last_mem->lstPresetData[window].pstDisplay.inputNo;
    if (getBoardId(input) != BOARD_MPEG)
        return -1;
    return input >= 1 && input <= 3 ? input : 0;
}

// The slot of a window, or -1 after the invalid-slot line of `function`.
short window_slot(const char *function, short window)
{
    const short slot = toSlot(window);
    if (!isValidSlot(slot)) {
        say(function, " !! Invalid Slot No. [%d]\n", slot);
        return -1;
    }
    return slot;
}

void publish_dump_tree(ST_PARAM *p)
{
    makeTreeDetail(&p->dumpPidTree, &p->basicTree);
    p->pMpegC->dumpPidTree = p->dumpPidTree;
}

void take_dump_pmt_choice(ST_PARAM *p)
{
    p->request.dumpPMT = p->pMpegC->nodeDumpPMT;
    initSectionPMT(&p->dumpPMT);
}

}  // namespace

void c_core_act_mpeg_set_semi_auto_search(short slot)
{
    if (!isValidSlot(slot) || config(slot).semiAutoSearch != 0)
        return;
    ST_PARAM *p = getParam(slot);
    for (T_NODE *es : {&p->target.decES.videoES, &p->target.decES.audioES})
        if (es->pid == 0xFFFF)
            *es = NODE_DISABLE;
}

void c_core_act_mpeg_set_decode_pmt(short slot)
{
    if (!isValidSlot(slot))
        return;
    ST_PARAM *p = getParam(slot);
    p->request.decPMT = p->pMpegC->nodeDecPMT;
    for (T_NODE *n : {&p->target.decPMT, &p->target.decES.videoES, &p->target.decES.audioES, &p->target.decPCR,
                      &p->request.decES.videoES, &p->request.decES.audioES, &p->request.decPCR})
        *n = NODE_DISABLE;
    request(p, MPEG_ITEM_REQ_READ_PMT, 0);
    initSectionPMT(&p->decodePMT);
    makeDecodePidTree(p);
    p->pMpegC->decPidTree = p->decodePidTree;
}

void c_core_act_mpeg_set_decode_es_video(short slot)
{
    if (isValidSlot(slot))
        getParam(slot)->request.decES.videoES = getParam(slot)->pMpegC->nodeDecVideo;
}

void c_core_act_mpeg_set_decode_es_audio(short slot)
{
    if (isValidSlot(slot))
        getParam(slot)->request.decES.audioES = getParam(slot)->pMpegC->nodeDecAudio;
}

void c_core_act_mpeg_set_all_pmt_details(short slot)
{
    if (!isValidSlot(slot)) {
        MPEG_PRINT(" !! Invalid Slot No. [%d]\n", slot);
        return;
    }
    ST_PARAM *p = getParam(slot);
    B_TREE &bt = p->basicTree;
    if (bt.dec_status == ES_MAKING)
        for (int i = 0; i < bt.line_count; i++)
            if (bt.node[i].name == 2)
                bt.node[i].detailSw = config(slot).treeAllPmtDetails != 1 ? 1 : 0;
    publish_dump_tree(p);
}

void c_core_act_mpeg_set_dump_pmt_details(short window)
{
    const short slot = window_slot(__func__, window);
    if (slot < 0)
        return;
    ST_PARAM *p = getParam(slot);
    B_TREE &bt = p->basicTree;
    for (int i = 0; i < bt.line_count; i++)
        if (bt.node[i].pid == p->pMpegC->nodeDumpPMT.pid) {
            bt.node[i].detailSw = !bt.node[i].detailSw;
            break;
        }
    publish_dump_tree(p);
}

void c_core_act_mpeg_set_dump_dump_pmt(short window)
{
    const short slot = window_slot(__func__, window);
    if (slot >= 0)
        take_dump_pmt_choice(getParam(slot));
}

void c_core_act_mpeg_set_dump_dump_display(short window)
{
    const short slot = window_slot(__func__, window);
    if (slot < 0)
        return;
    ST_PARAM *p = getParam(slot);
    switch (p->pMpegC->dumpPacketType) {
    case 1:
        break;
    case 2:
        take_dump_pmt_choice(p);
        break;
    default:
        p->request.dumpPacket = p->pMpegC->nodeDumpPacket;
        initPacketHead(&p->dumpPacket);
        request(p, MPEG_ITEM_REQ_READ_PACKET_AR, 0);
        p->pMpegC->dumpPacket = p->dumpPacket;
        break;
    }
}

void c_core_act_mpeg_set_eye_correction(short window)
{
    const short slot = window_slot(__func__, window);
    if (slot >= 0)
        mpeg_drv_set_eye_correction(slot, (uint16_t)reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal)->mpegEyeGain[slot]);
}

void c_core_act_mpeg_get_eye_correction(short window)
{
    const short slot = window_slot(__func__, window);
    if (slot >= 0)
        reinterpret_cast<T_DEBUG *>(manage.shmaddr_cal)->mpegEyeGain[slot] = (int16_t)mpeg_drv_get_eye_correction(slot);
}

// ---------------------------------------------------------------- bit rates and video format

namespace {

const uint16_t IIP_PID = 0x1FF0;
const int ALL_PIDS = 128;

void clearDataBitRate(T_MPEG_BITRATE *b) { b->max = b->ave = b->rate = 0.0; }

T_MPEG_BITRATE *fixed_items(T_MPEG_BITRATE_G &br, int k)
{
    T_MPEG_BITRATE *items[] = {&br.ts, &br.null, &br.nit, &br.cat, &br.pat, &br.pmt, &br.pcr, &br.video, &br.audio};
    return items[k];
}
const int FIXED_ITEMS = 9;

void clearDataBitRateAll(ST_PARAM *p)
{
    T_MPEG_BITRATE_G &br = p->pMpegD->bitRate;
    for (int k = 0; k < FIXED_ITEMS; k++)
        clearDataBitRate(fixed_items(br, k));
    for (T_MPEG_BITRATE &b : br.allPid)
        clearDataBitRate(&b);
}

// The bit-rate requests: BITRATE, then SECTION, both set or both cleared.
void setReqGetBitRate(const ST_PARAM *p, uint16_t on)
{
    request(p, MPEG_ITEM_REQ_READ_BITRATE, on);
    request(p, MPEG_ITEM_REQ_READ_SECTION, on);
}
bool isReadyToGetBitRate(const ST_PARAM *p)
{
    T_MPEG_READ_PERMISSION perm{};
    mpeg_drv_get_reading_permission((short)p->slot, &perm);
    return perm.bitrate == 1 && perm.section == 1;
}

// The kind of a PID of the decoded programme (its PMT, its decodable
// streams), which a new stream's tree may not list while it keeps its rows.
bool decoded_kind(const ST_PARAM *p, T_MPEG_BITRATE *item)
{
    const T_TREE &dt = p->decodePidTree;
    for (int i = 0; i < dt.line_count && i < TREE_ROWS; i++) {
        const T_NODE &n = dt.node[i];
        if (n.level >= 1 && n.pid == item->pid) {
            item->name = (uint16_t)n.name;
            item->stream_type = n.stream_type;
            item->layer = getLayer(p->slot, n.pid);
            return true;
        }
    }
    return false;
}

// Name, stream type and layer of the basic-tree line or detail row with
// the item's PID, else of the decoded programme's; unchanged when neither
// has it.
void getBitRateSubInfo(const ST_PARAM *p, T_MPEG_BITRATE *item)
{
    const B_TREE &bt = p->basicTree;
    for (int i = 0; i < bt.line_count && i < 100; i++) {
        const B_NODE &n = bt.node[i];
        if (n.pid == item->pid) {
            item->name = n.name;
            item->stream_type = n.stream_type;
            item->layer = n.layer;
            return;
        }
        for (int k = 0; k < n.es_count && k < (int)n.pES.size(); k++)
            if (n.pES[k].pid == item->pid) {
                item->name = n.pES[k].name;
                item->stream_type = n.pES[k].stream_type;
                item->layer = n.pES[k].layer;
                return;
            }
    }
    decoded_kind(p, item);
}

// The fixed items after the TS: the segment's entry, whether its PID is in
// the stream, the PID, the board's rate item and whether it has periods.
struct FixedItem {
    T_MPEG_BITRATE T_MPEG_BITRATE_G::*entry;
    int32_t ST_DETECT_PID_LIST::*present;
    T_MPEG_ITEM_TARGET item;
    bool periods;
};
const FixedItem FIXED[] = {
    {&T_MPEG_BITRATE_G::null, &ST_DETECT_PID_LIST::null, MPEG_ITEM_NULL, false},
    {&T_MPEG_BITRATE_G::nit, &ST_DETECT_PID_LIST::nit, MPEG_ITEM_NIT, true},
    {&T_MPEG_BITRATE_G::cat, &ST_DETECT_PID_LIST::cat, MPEG_ITEM_CAT, true},
    {&T_MPEG_BITRATE_G::pat, &ST_DETECT_PID_LIST::pat, MPEG_ITEM_PAT, true},
    {&T_MPEG_BITRATE_G::pmt, &ST_DETECT_PID_LIST::decPmt, MPEG_ITEM_PMT, true},
    {&T_MPEG_BITRATE_G::pcr, &ST_DETECT_PID_LIST::pcr, MPEG_ITEM_PCR, true},
    {&T_MPEG_BITRATE_G::video, &ST_DETECT_PID_LIST::video, MPEG_ITEM_PID_01, false},
    {&T_MPEG_BITRATE_G::audio, &ST_DETECT_PID_LIST::audio, MPEG_ITEM_PID_02, false},
};
uint16_t fixed_pid(const ST_TARGET &t, T_MPEG_ITEM_TARGET item)
{
    switch (item) {
    case MPEG_ITEM_NULL:
        return 8191;
    case MPEG_ITEM_NIT:
        return t.decNIT.pid;
    case MPEG_ITEM_CAT:
        return 1;
    case MPEG_ITEM_PAT:
        return 0;
    case MPEG_ITEM_PMT:
        return t.decPMT.pid;
    case MPEG_ITEM_PCR:
        return t.decPCR.pid;
    case MPEG_ITEM_PID_01:
        return t.decES.videoES.pid;
    default:
        return t.decES.audioES.pid;
    }
}

// An entry takes `pid`; the kind, stream type and layer of the PID it had
// before go with that PID, so that a PID the tree does not list (yet) is of
// no kind rather than of the old list's at this place.
void take_pid(T_MPEG_BITRATE &b, uint16_t pid)
{
    if (b.pid != pid)
        initDataBitRate(&b);
    b.pid = pid;
}

void fill_bitrates(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    T_MPEG_BITRATE_G &br = p->pMpegD->bitRate;
    br.ts.pid = 0;
    br.ts.rate = mpeg_drv_get_bitrate(slot, MPEG_ITEM_TS);
    br.ts.name = 22;
    br.ts.stream_type = 0xFFFF;
    br.ts.layer = p->basicTree.node[0].layer;
    for (const FixedItem &f : FIXED) {
        T_MPEG_BITRATE &b = br.*f.entry;
        if (!(p->isDetected.*f.present)) {
            initDataBitRate(&b);
            continue;
        }
        take_pid(b, fixed_pid(p->target, f.item));
        b.rate = mpeg_drv_get_bitrate(slot, f.item);
        if (f.periods) {
            b.ave = mpeg_drv_get_section_average_period(slot, f.item);
            b.max = mpeg_drv_get_section_max_period(slot, f.item);
        }
        getBitRateSubInfo(p, &b);
    }
    if (getDevVer(slot) < 1)
        return;
    const T_MANAGE_BR_AREA &area = p->target.brArea;
    for (int i = 0; i < area.target_count && i < ALL_PIDS; i++) {
        T_MPEG_BITRATE &b = br.allPid[i];
        if (isExistPid(slot, area.pid[i])) {
            take_pid(b, area.pid[i]);
            b.rate = mpeg_drv_get_bitrate_all_pid_target(slot, i);
            getBitRateSubInfo(p, &b);
        } else {
            initDataBitRate(&b);
        }
    }
    // A shorter list leaves none of the longer one's entries behind it.
    for (int i = std::max(0, (int)area.target_count); i < ALL_PIDS; i++)
        if (br.allPid[i].pid != 0xFFFF)
            initDataBitRate(&br.allPid[i]);
    br.allPid_targetCount = area.target_count;
}

// Puts the IIP PID into the list before the entries above it (PIDs
// 0x1FF1-0x1FFF), keeping the tail in order; a full list loses its last
// entry.
void insert_iip(T_MANAGE_BR_AREA &area)
{
    int at = area.target_count;
    while (at > 0 && area.pid[at - 1] != 0xFFFF && area.pid[at - 1] > IIP_PID)
        at--;
    const int last = area.target_count < ALL_PIDS ? area.target_count : ALL_PIDS - 1;
    for (int i = last; i > at; i--)
        area.pid[i] = area.pid[i - 1];
    area.pid[at < ALL_PIDS ? at : ALL_PIDS - 1] = IIP_PID;
    if (area.target_count < ALL_PIDS)
        area.target_count++;
}

// The PID of each SI stream present, in list order.
const struct {
    int32_t ST_DETECT_PID_LIST::*present;
    uint16_t pid;
} SI_PIDS[] = {
    {&ST_DETECT_PID_LIST::sdt, 17},    {&ST_DETECT_PID_LIST::h_eit, 18},  {&ST_DETECT_PID_LIST::rst, 19},
    {&ST_DETECT_PID_LIST::tdt_tot, 20}, {&ST_DETECT_PID_LIST::ert, 33},    {&ST_DETECT_PID_LIST::w_sdtt, 35},
    {&ST_DETECT_PID_LIST::bit, 36},    {&ST_DETECT_PID_LIST::m_eit, 38},  {&ST_DETECT_PID_LIST::l_eit, 39},
    {&ST_DETECT_PID_LIST::s_sdtt, 40}, {&ST_DETECT_PID_LIST::cdt, 41},
};

}  // namespace

void setBitRateTarget(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    if (setCache(slot, 3088, MPEG_AREA_BYTES) < 0)
        return;
    T_MANAGE_BR_AREA &req = p->request.brArea;
    init_bitrate_target_list(&req);
    init_bitrate_target_list(&p->target.brArea);
    for (const auto &si : SI_PIDS)
        if (p->isDetected.*si.present)
            req.pid[req.target_count++] = si.pid;
    mpeg_drv_get_detect_all_pid_bitrate(slot, &req);
    if (p->isDetected.iip)
        insert_iip(req);
    p->target.brArea = req;

    const T_MANAGE_BR_AREA &now = p->target.brArea, &was = p->targetBak.brArea;
    for (int i = 0; i < ALL_PIDS && !(now.pid[i] == 0xFFFF && was.pid[i] == 0xFFFF); i++) {
        if (now.pid[i] != was.pid[i]) {
            setReqGetBitRate(p, 0);
            mpeg_drv_set_bitrate_all_pid_init(slot);
            for (T_MPEG_BITRATE &b : p->pMpegD->bitRate.allPid)
                clearDataBitRate(&b);
            mpeg_drv_set_bitrate_all_pid_target(slot, &now);
            reset_items(slot, {MPEG_ITEM_RESET_PID_CHANGE, MPEG_ITEM_RESET_BITRATE_DETECT});
            p->streamStatus.hasChangedPidList = 1;
            return;
        }
        p->streamStatus.hasChangedPidList = 0;
    }
}

void getBitRate(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    int32_t &wait = p->bitRateWait;
    if (p->streamStatus.hasChangedPidList == 1) {
        wait_pid_change(p, __func__);
        wait = 0;
    } else if (wait > 1) {
        setReqGetBitRate(p, 1);
        wait = 0;
    } else if (isReadyToGetBitRate(p)) {
        if (setCache(slot, MPEG_AREA_BITRATE, 60) < 0 || setCache(slot, MPEG_AREA_BITRATE_ALL, 512) < 0)
            return;
        fill_bitrates(p);
        setReqGetBitRate(p, 0);
        wait = 1;
    } else {
        wait++;
    }
}

namespace {

// The format word of a known board format: per board format the interlace
// bit 9, then (frame rate, format code, 1/1.001 bit 15) rows; a rate without
// a row gives code 0. A board format without a row gives code 10.
struct RateCode {
    uint16_t frame_rate, code, rate1001;
};
struct BoardFormat {
    uint16_t format, interlaced;
    RateCode rates[3];
};
const BoardFormat BOARD_FORMATS[] = {
    {0, 1, {{0, 10, 0}, {1, 10, 1}, {2, 12, 0}}},
    {1, 0, {{6, 0, 0}, {7, 0, 1}, {8, 4, 0}}},
    {2, 1, {{1, 22, 1}, {2, 24, 0}, {0xFFFF, 0, 0}}},
    {10, 0, {{6, 10, 0}, {7, 10, 1}, {8, 12, 0}}},
};
const uint16_t FORMAT_LOCK = 0x100, FORMAT_UNKNOWN = 0xF700;

uint16_t format_word(const T_MPEG_VIDEO_FORMAT &f)
{
    for (const BoardFormat &b : BOARD_FORMATS) {
        if (b.format != f.format)
            continue;
        uint16_t w = (uint16_t)(FORMAT_LOCK | b.interlaced << 9);
        for (const RateCode &r : b.rates)
            if (r.frame_rate == f.frame_rate)
                w = (uint16_t)(w | r.code << 10 | r.rate1001 << 15);
        return w;
    }
    return (uint16_t)(FORMAT_LOCK | 10 << 10);
}

}  // namespace

void getVideoFormat(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    T_MPEG_VIDEO_FORMAT f{};
    mpeg_drv_get_video_format(slot, &f);
    T_SDI_CONFIG &sdi = last_mem->lstConfigInput[slot].pstSdiConfig;
    ST_VIDEO_FORMAT &v = p->videoFormat;
    v.chroma = (int16_t)mpeg_drv_get_chroma_format(slot);
    if (f.unknown == 1) {
        v.format = (int16_t)FORMAT_UNKNOWN;
        v.unknown = 1;
        sdi.linkFormat = 0;
        return;
    }
    v.format = (int16_t)format_word(f);
    v.unknown = 0;
    // Read as the SDI side reads its own format words: board format 10 as a
    // dual link in 4:4:4.
    if (f.format == 10) {
        sdi.linkFormat = 1;
        sdi.manLinkColorSys[1] = 2;
        sdi.manLinkColorSys[0] = 0;
    } else {
        sdi.linkFormat = 0;
    }
}

void c_core_act_mpeg_reset_cycle_bitrate(short window)
{
    const short slot = window_slot(__func__, window);
    if (slot < 0)
        return;
    ST_PARAM *p = getParam(slot);
    clearDataBitRateAll(p);
    setReqGetBitRate(p, 0);
    reset_items(slot, {MPEG_ITEM_RESET_SECTION_DETECT, MPEG_ITEM_RESET_BITRATE_DETECT});
    setReqGetBitRate(p, 1);
}

// ---------------------------------------------------------------- ISDB-T IIP and TMCC

namespace {

const double ISDB_RATE_LOW = 32507437.0, ISDB_RATE_HIGH = 32508437.0;  // bit/s, both excluded
const uint16_t PACKETS_204 = 1;                                       // packet-length code
const uint16_t ISDB_MARK = 0xFFFE;                                    // root-row layer of an ISDB-T stream

void initLayerParam(ST_LAYER_PARAM *l)
{
    l->modulation_scheme = l->coding_rate_of_inner_code = l->length_of_time_inter_leaving = l->number_of_segments =
        0xFFFF;
    l->is_valid = 0;
}
void initCfgInfo(ST_CFG_INFO *c)
{
    c->partial_reception_flag = 0xFFFF;
    for (ST_LAYER_PARAM *l : {&c->layerA_param, &c->layerB_param, &c->layerC_param})
        initLayerParam(l);
}
void initTmccInfo(ST_TMCC_INFO *t)
{
    t->system_identifier = t->count_down_index = t->sw_on_ctrl_flag = t->phase_correct = 0xFFFF;
    initCfgInfo(&t->current_cfg_info);
    initCfgInfo(&t->next_cfg_info);
}
void initModCtrlCfgInfo(ST_MOD_CTRL_CFG_INFO *m)
{
    m->TMCC_sync_word = m->AC_data_effective_pos = m->reserved = 0xFFFF;
    ST_MODE_GI_INFO &g = m->gi_info;
    g.init_timing_indicator = g.current_mode = g.current_GI = g.next_mode = g.next_GI = 0xFFFF;
    initTmccInfo(&m->tmcc_info);
    m->crc = 0xFFFF;
}
void initNetSyncInfo(ST_NET_SYNC_INFO *n)
{
    n->sync_id = 0xFFFF;
    n->sync_time_stamp = n->max_delay = 0.0;
    n->equip_loop_length = 0;
    for (ST_EQUIP_CTRL_INFO &e : n->equip_info) {
        e.equipment_id = e.renewal_flag = e.static_delay_flag = e.reserved = e.time_offset_polarity = 0xFFFF;
        e.time_offset = 0.0;
    }
    n->crc = 0xFFFF;
}

// MSB-first bit fields of the capture area.
struct BitReader {
    short slot;
    MpegByteReader get;
    uint32_t bits(uint32_t bit, int n) const
    {
        uint32_t v = 0;
        for (int k = 0; k < n; k++, bit++)
            v = v << 1 | (get(slot, bit / 8) >> (7 - bit % 8) & 1);
        return v;
    }
    uint16_t u16(uint32_t byte, int first, int n) const { return (uint16_t)bits(byte * 8 + 7 - first, n); }
};

// Layer fields from bit `at`: modulation, coding rate, interleave (3 bits
// each), segments (4 bits).
uint32_t parse_layer(const BitReader &r, uint32_t at, ST_LAYER_PARAM *l)
{
    l->modulation_scheme = (uint16_t)r.bits(at, 3);
    l->coding_rate_of_inner_code = (uint16_t)r.bits(at + 3, 3);
    l->length_of_time_inter_leaving = (uint16_t)r.bits(at + 6, 3);
    l->number_of_segments = (uint16_t)r.bits(at + 9, 4);
    l->is_valid = l->modulation_scheme != 7 && l->coding_rate_of_inner_code != 7 &&
                  l->length_of_time_inter_leaving != 7 && l->number_of_segments != 14;
    return at + 13;
}
uint32_t parse_cfg_layers(const BitReader &r, uint32_t at, ST_CFG_INFO *c)
{
    for (ST_LAYER_PARAM *l : {&c->layerA_param, &c->layerB_param, &c->layerC_param})
        at = parse_layer(r, at, l);
    return at;
}

// The factors of the packet counts by code; 0 for the codes that carry none
// (a layer with such a code is not counted).
const uint32_t MODE_FACTOR[] = {0, 1, 2, 4};        // current_mode 0-3
const uint32_t GI_DIVISOR[] = {32, 16, 8, 4};       // current_GI 0-3
const uint32_t MODULATION_Q[] = {1, 1, 2, 3};       // DQPSK, QPSK, 16QAM, 64QAM
const uint32_t CODING_R[] = {2, 3, 4, 6, 8};        // 1/2, 2/3, 3/4, 5/6, 7/8
template <size_t N>
uint32_t factor(const uint32_t (&table)[N], uint16_t code)
{
    return code < N ? table[code] : 0;
}

}  // namespace

void initDataIipPacket(ST_IIP_PACKET *iip)
{
    initPacketHead(&iip->packet_head);
    iip->iip_packet_pointer = 0xFFFF;
    initModCtrlCfgInfo(&iip->mcc_info);
    iip->branch_number = iip->last_branch_number = 0xFFFF;
    iip->net_sync_info_length = 0;
    initNetSyncInfo(&iip->net_sync_info);
    ST_ISDB_T_INFO &i = iip->isdbtInfo;
    for (uint16_t *w : {&i.TMCC_identifier, &i.reserved, &i.buff_rst_ctrl, &i.sw_on_ctrl_flag,
                        &i.init_timing_head_pckt_flag, &i.frm_head_pckt_flag, &i.frame_indicator, &i.layer_indicator,
                        &i.count_down_idx, &i.AC_data_inval_flag, &i.AC_data_effective_bytes, &i.TSP_counter})
        *w = 0xFFFF;
    i.AC_data = 0xFFFF;
    iip->ts_analyze_param = ST_TS_ANALYZE_PARAM{};
    iip->ts_analyze_mode = iip->ts_analyze_mode_bak = 0;
    ST_IIP_ERROR &e = iip->iipError;
    for (int32_t *w : {&e.iip_cycle, &e.iip_crc_tmcc, &e.iip_crc_net_info, &e.iip_continuity_counter,
                       &e.iip_transport_error_indicator, &e.iip_scrambling_ctrl, &e.ts_tsp_counter,
                       &e.ts_layerInval_count, &e.ts_layerA_count, &e.ts_layerB_count, &e.ts_layerC_count,
                       &e.ts_frame_count})
        *w = 1;
    iip->is_valid = 0;
}

uint32_t getLayerPacketCount(uint32_t mode, const ST_LAYER_PARAM *layer)
{
    const uint32_t q = factor(MODULATION_Q, layer->modulation_scheme), r = factor(CODING_R, layer->coding_rate_of_inner_code);
    const uint32_t segments = layer->number_of_segments <= 13 ? layer->number_of_segments : 0;
    return r ? 24 / r * (r - 1) * q * mode * segments : 0;
}

void getTsAnalyzeParam(const ST_MOD_CTRL_CFG_INFO *mcc, ST_TS_ANALYZE_PARAM *param)
{
    const uint32_t m = factor(MODE_FACTOR, mcc->gi_info.current_mode), d = factor(GI_DIVISOR, mcc->gi_info.current_GI);
    const bool frame = m != 0 && d != 0;
    param->frm_packet = frame ? 1024 / d * (d + 1) * m : 0;
    param->layerInval_is_valid = frame;
    const ST_CFG_INFO &cfg = mcc->tmcc_info.current_cfg_info;
    const struct {
        const ST_LAYER_PARAM &layer;
        uint32_t &packets;
        int32_t &valid;
    } layers[] = {{cfg.layerA_param, param->layerA_packet, param->layerA_is_valid},
                  {cfg.layerB_param, param->layerB_packet, param->layerB_is_valid},
                  {cfg.layerC_param, param->layerC_packet, param->layerC_is_valid}};
    uint64_t used = 0;
    for (const auto &l : layers) {
        // A reserved mode, modulation or coding rate gives no count.
        const bool counted = l.layer.is_valid == 1 && m != 0 && factor(MODULATION_Q, l.layer.modulation_scheme) != 0 &&
                             factor(CODING_R, l.layer.coding_rate_of_inner_code) != 0;
        l.packets = counted ? getLayerPacketCount(m, &l.layer) : 0;
        l.valid = counted;
        used += l.packets;
    }
    // Layers that need more than the frame leave no valid remainder.
    if (used > param->frm_packet) {
        param->layerInval_packet = 0;
        param->layerInval_is_valid = 0;
    } else {
        param->layerInval_packet = param->frm_packet - (uint32_t)used;
    }
}

void getAndParseIIP(short slot, ST_IIP_PACKET *iip, MpegByteReader getByte)
{
    const BitReader r{slot, getByte};
    uint8_t head[4];
    for (uint32_t i = 0; i < 4; i++)
        head[i] = getByte(slot, i);
    parsePacketHead(head, &iip->packet_head);
    iip->packet_head.is_valid = 0;
    iip->iip_packet_pointer = (uint16_t)r.bits(4 * 8, 16);

    ST_MOD_CTRL_CFG_INFO &m = iip->mcc_info;
    m.TMCC_sync_word = r.u16(6, 7, 1);
    m.AC_data_effective_pos = r.u16(6, 6, 1);
    m.reserved = r.u16(6, 5, 2);
    m.gi_info.init_timing_indicator = r.u16(6, 3, 4);
    m.gi_info.current_mode = r.u16(7, 7, 2);
    m.gi_info.current_GI = r.u16(7, 5, 2);
    m.gi_info.next_mode = r.u16(7, 3, 2);
    m.gi_info.next_GI = r.u16(7, 1, 2);
    ST_TMCC_INFO &t = m.tmcc_info;
    t.system_identifier = r.u16(8, 7, 2);
    t.count_down_index = r.u16(8, 5, 4);
    t.sw_on_ctrl_flag = r.u16(8, 1, 1);
    t.current_cfg_info.partial_reception_flag = r.u16(8, 0, 1);
    uint32_t at = parse_cfg_layers(r, 9 * 8, &t.current_cfg_info);
    t.next_cfg_info.partial_reception_flag = (uint16_t)r.bits(at, 1);
    at = parse_cfg_layers(r, at + 1, &t.next_cfg_info);
    t.phase_correct = (uint16_t)r.bits(at, 3);
    m.crc = r.bits(22 * 8, 32);

    iip->branch_number = r.u16(26, 7, 8);
    iip->last_branch_number = r.u16(27, 7, 8);
    iip->net_sync_info_length = r.u16(28, 7, 8);
    ST_NET_SYNC_INFO &n = iip->net_sync_info;
    n.sync_id = r.u16(29, 7, 8);
    if (n.sync_id == 0) {
        n.sync_time_stamp = r.bits(30 * 8, 24);
        n.max_delay = r.bits(33 * 8, 24);
        n.equip_loop_length = r.bits(36 * 8, 8);
        uint32_t byte = 37;
        for (uint32_t k = 0; k < n.equip_loop_length / 5 && k < 30; k++, byte += 5) {
            ST_EQUIP_CTRL_INFO &e = n.equip_info[k];
            e.equipment_id = (uint16_t)r.bits(byte * 8, 12);
            e.renewal_flag = r.u16(byte + 1, 3, 1);
            e.static_delay_flag = r.u16(byte + 1, 2, 1);
            e.reserved = r.u16(byte + 1, 1, 1);
            e.time_offset_polarity = r.u16(byte + 1, 0, 1);
            e.time_offset = r.bits((byte + 2) * 8, 24);
        }
        n.crc = r.bits(byte * 8, 32);
    }

    getTsAnalyzeParam(&m, &iip->ts_analyze_param);

    ST_ISDB_T_INFO &i = iip->isdbtInfo;
    i.TMCC_identifier = r.u16(188, 7, 2);
    i.reserved = r.u16(188, 5, 1);
    i.buff_rst_ctrl = r.u16(188, 4, 1);
    i.sw_on_ctrl_flag = r.u16(188, 3, 1);
    i.init_timing_head_pckt_flag = r.u16(188, 2, 1);
    i.frm_head_pckt_flag = r.u16(188, 1, 1);
    i.frame_indicator = r.u16(188, 0, 1);
    i.layer_indicator = r.u16(189, 7, 4);
    i.count_down_idx = r.u16(189, 3, 4);
    i.AC_data_inval_flag = r.u16(190, 7, 1);
    i.AC_data_effective_bytes = r.u16(190, 6, 2);
    i.TSP_counter = r.u16(190, 4, 13);
    i.AC_data = i.AC_data_inval_flag == 0 ? r.bits(192 * 8, 32) : 0xFFFF;
    iip->is_valid = 1;
}

bool checkIsTsIsdb(const ST_PARAM *p)
{
    const double ts = p->pMpegD->bitRate.ts.rate;
    return p->error.level12.curr.packet_length == PACKETS_204 && ts > ISDB_RATE_LOW && ts < ISDB_RATE_HIGH &&
           p->isDetected.iip != 0;
}

namespace {

void setChangeTsAnalyzeData(short slot) { mpeg_drv_set_change_ts_analyze_data(slot); }
void startTsAnalyzeMode(const ST_PARAM *p)
{
    mpeg_drv_set_ts_analyze_mode((short)p->slot, 1);
    setChangeTsAnalyzeData((short)p->slot);
}
void setTsAnalyzeData(short slot, const ST_TS_ANALYZE_PARAM &param, uint16_t tmcc)
{
    mpeg_drv_set_ts_analyze_data(slot, &param, tmcc);
    setChangeTsAnalyzeData(slot);
}

}  // namespace

void getIIP(ST_PARAM *p)
{
    const short slot = (short)p->slot;
    ST_IIP_PACKET &iip = p->iipPacket;
    iip.ts_analyze_mode = 1;
    if (iip.ts_analyze_mode_bak == 0)
        startTsAnalyzeMode(p);
    if (checkIsTsIsdb(p)) {
        if (permitted(slot, &T_MPEG_READ_PERMISSION::iip)) {
            if (setCache(slot, MPEG_AREA_IIP, MPEG_IIP_BYTES) == -1)
                return;
            initDataIipPacket(&iip);
            getAndParseIIP(slot, &iip, mpeg_drv_get_1byte_data_iip);
            request(p, MPEG_ITEM_REQ_READ_IIP, 0);
            setTsAnalyzeData(slot, iip.ts_analyze_param, iip.isdbtInfo.TMCC_identifier);
        }
        request(p, MPEG_ITEM_REQ_READ_IIP, 1);
        if (p->basicTree.line_count > 0)
            p->basicTree.node[0].layer = ISDB_MARK;
        mpeg_drv_get_iip_error(slot, &iip.iipError);
    }
    iip.ts_analyze_mode_bak = iip.ts_analyze_mode;
}

// ---------------------------------------------------------------- event word

void set_err_nosignal(int slot, int flag) { m_param[slot & 3].noSignal = flag; }
int16_t get_err_nosignal(int slot) { return (int16_t)m_param[slot & 3].noSignal; }

int c_core_act_mpeg_is_enable_event_log(short slot) { return getDevVer(slot & 3) > 1 ? 1 : 0; }

void c_core_act_mpeg_reset_event(void) {}

namespace {

const int SIGNAL_RECORDS = 30;  // records without the no-signal bit before the signal counts
const uint16_t EVENT_NO_SIGNAL = 0x0400, EVENT_SYNC_LOSS = 0x0002;

// Event bits of the board's level-1/2 word that a check item switches on.
const struct {
    uint16_t mask;
    uint32_t bit;
    int16_t T_MPEG_CONFIG::*check;
} LEVEL12_EVENTS[] = {
    {0x1000, 1u << 14, &T_MPEG_CONFIG::pcrAccuracyError}, {0x0800, 1u << 13, &T_MPEG_CONFIG::pcrError},
    {0x0200, 1u << 10, &T_MPEG_CONFIG::ptsError},         {0x0100, 1u << 11, &T_MPEG_CONFIG::catError},
    {0x0080, 1u << 7, &T_MPEG_CONFIG::pmtError},          {0x0040, 1u << 5, &T_MPEG_CONFIG::patError},
    {0x0020, 1u << 9, &T_MPEG_CONFIG::crcError},          {0x0010, 1u << 8, &T_MPEG_CONFIG::transportError},
    {0x0008, 1u << 6, &T_MPEG_CONFIG::pidError},          {0x0004, 1u << 4, &T_MPEG_CONFIG::continuityError},
    {0x0001, 1u << 2, &T_MPEG_CONFIG::syncByteError},
};
// ISDB-T bits of the IIP error word (2084 layout) and the TS-analysis word
// (2086 layout).
const struct {
    uint16_t mask;
    uint32_t bit;
} IIP_EVENTS[] = {{0x10, 1u << 16}, {0x08, 1u << 17}, {0x04, 1u << 18}},
  TS_EVENTS[] = {{0x10, 1u << 22}, {0x02, 1u << 23}, {0x04, 1u << 24}, {0x08, 1u << 25}, {0x01, 1u << 26}};

bool isdbt_checked(short slot, const T_MPEG_CONFIG &config)
{
    const ST_MPEG_DATA &d = segment()->dat[slot];
    const double ts = d.bitRate.ts.rate;
    return config.isdbtError == 0 && d.iipDetected != 0 && d.error.packet_length == 1 && ts > 32507437.0 &&
           ts < 32508437.0 && segment()->control[slot].iipPacket.isdbtInfo.TMCC_identifier == 2;
}

void get_event_ivl(short slot, UN_MPEG_EVENT *event) { *event = segment()->dat[slot].event; }

}  // namespace

T_EVENT_MPEG c_core_act_mpeg_get_event(short slot)
{
    slot &= 3;
    ST_PARAM *p = getParam(slot);
    UN_MPEG_EVENT ev;
    get_event_ivl(slot, &ev);
    const uint16_t level12 = ev.elem.level12;
    T_EVENT_MPEG out{};
    if (level12 & EVENT_NO_SIGNAL)
        p->signalCount = 0;
    else if (p->signalCount < SIGNAL_RECORDS)
        p->signalCount++;
    const bool noSignal = p->signalCount < SIGNAL_RECORDS;
    set_err_nosignal(slot, noSignal ? 1 : 0);
    UN_MPEG_ERROR &e = out.error;
    if (noSignal) {
        e.bit.detect = 1;
        e.bit.no_signal = 1;
        return out;
    }
    const T_MPEG_CONFIG &config = last_mem->lstConfigInput[slot].pstMpegConfig;
    e.bit.unknown = p->pMpegC->unknownFormat != 0;
    for (const auto &k : LEVEL12_EVENTS)
        if ((level12 & k.mask) && config.*k.check == 0)
            e.all |= k.bit;
    e.bit.sync_loss = (level12 & EVENT_SYNC_LOSS) || p->error.level12.curr.sync_loss != 0;
    if (isdbt_checked(slot, config)) {
        for (const auto &k : IIP_EVENTS)
            if (ev.elem.iip & k.mask)
                e.all |= k.bit;
        for (const auto &k : TS_EVENTS)
            if (ev.elem.ts & k.mask)
                e.all |= k.bit;
    }
    if (e.bit.sync_loss)
        e.all = 1u << 3;
    return out;
}
