// The PSI/SI parsers on hand-made sections in the capture areas, each held
// against libdvbpsi's reading of the same bytes (sent as transport packets);
// the BIT, which libdvbpsi does not read, against its byte layout.

#include <gtest/gtest.h>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/cat.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/sdt.h>
}

#include "mpeg_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// libdvbpsi fed one section as transport packets of one PID.
class Reference {
public:
    // No message callback is given, so libdvbpsi stays quiet about sections it rejects; a rejected
    // table shows only as a callback that never ran.
    Reference() : h(dvbpsi_new(nullptr, DVBPSI_MSG_NONE)) {}
    // The decoder attached to the handle has to be detached before this runs, which is why each
    // reference function calls its detach before its Reference goes out of scope.
    ~Reference() { dvbpsi_delete(h); }
    // Cuts the section into 188-byte packets, all on PID 0x0010 whatever the table, since the
    // decoder is chosen by what was attached and not by PID. The first packet holds 183 section
    // bytes after the header and pointer field, later ones 184. The 206-byte NIT section below
    // thus goes out as 183 + 23.
    void push(const Bytes &section)
    {
        size_t at = 0;
        // The second condition sends one packet even for an empty section.
        for (int cc = 0; at < section.size() || cc == 0; cc++) {
            uint8_t p[188];
            // Bytes behind the end of the section stay 0xFF, which is stuffing; a decoder would
            // take anything else there as the table_id of a further section.
            memset(p, 0xFF, sizeof p);
            p[0] = 0x47;
            // payload_unit_start_indicator goes on the first packet alone; it announces the
            // pointer field and lets the decoder begin a section.
            p[1] = (uint8_t)(cc == 0 ? 0x40 : 0x00);
            p[2] = 0x10;
            // Payload only, with a continuity counter that wraps after 15. It must rise by one per
            // packet, or libdvbpsi sees a gap and drops the section it is gathering.
            p[3] = (uint8_t)(0x10 | (cc & 0xF));
            size_t pos = 4;
            if (cc == 0)
                p[pos++] = 0;  // pointer field
            while (pos < 188 && at < section.size())
                p[pos++] = section[at++];
            dvbpsi_packet_push(h, p);
        }
    }
    dvbpsi_t *h;
};

struct PatResult {
    // Number of callback runs. Tests assert 1 before they compare fields, so a section that
    // libdvbpsi refused cannot pass as a table of defaults.
    int tables = 0;
    uint16_t ts_id = 0;
    std::vector<std::pair<uint16_t, uint16_t>> programs;
};
// The callback has no captures, so that it converts to a C function pointer, and reaches the
// result through the data argument. It runs inside push(), so r is complete before the decoder is
// detached.
PatResult reference_pat(const Bytes &section)
{
    PatResult r;
    Reference ref;
    dvbpsi_pat_attach(
        ref.h,
        [](void *data, dvbpsi_pat_t *pat) {
            auto *out = static_cast<PatResult *>(data);
            out->tables++;
            out->ts_id = pat->i_ts_id;
            // Entries of programme number 0, which give the network PID, are kept in this list
            // too; the test has to part them from real programmes.
            for (dvbpsi_pat_program_t *p = pat->p_first_program; p; p = p->p_next)
                out->programs.push_back({p->i_number, p->i_pid});
            // The callback owns the decoded table and must free it; whatever the test needs has
            // been copied out by then.
            dvbpsi_pat_delete(pat);
        },
        &r);
    ref.push(section);
    dvbpsi_pat_detach(ref.h);
    return r;
}

struct Descriptor {
    uint8_t tag;
    Bytes data;
};
// Copies the linked list into vectors, because the list dies with the table it belongs to. data
// holds the payload only, without the tag and length bytes.
std::vector<Descriptor> descriptors(dvbpsi_descriptor_t *d)
{
    std::vector<Descriptor> out;
    for (; d; d = d->p_next)
        out.push_back({d->i_tag, Bytes(d->p_data, d->p_data + d->i_length)});
    return out;
}
// Bytes 0 and 1 of a CA descriptor's payload are the system id; the PID is the low 13 bits of
// bytes 2 and 3, so 0xE5 0x00 gives 0x0500. The payload must have at least four bytes.
uint16_t ca_pid(const Descriptor &d) { return (uint16_t)((d.data[2] & 0x1F) << 8 | d.data[3]); }

struct PmtResult {
    int tables = 0;
    uint16_t pcr = 0;
    std::vector<Descriptor> info;
    struct Es {
        uint8_t type;
        uint16_t pid;
        std::vector<Descriptor> descriptors;
    };
    std::vector<Es> es;
};
// program has to equal the programme number in the section: libdvbpsi passes over a PMT of another
// programme, and tables would stay 0.
PmtResult reference_pmt(uint16_t program, const Bytes &section)
{
    PmtResult r;
    Reference ref;
    dvbpsi_pmt_attach(
        ref.h, program,
        [](void *data, dvbpsi_pmt_t *pmt) {
            auto *out = static_cast<PmtResult *>(data);
            out->tables++;
            out->pcr = pmt->i_pcr_pid;
            out->info = descriptors(pmt->p_first_descriptor);
            for (dvbpsi_pmt_es_t *e = pmt->p_first_es; e; e = e->p_next)
                out->es.push_back({e->i_type, e->i_pid, descriptors(e->p_first_descriptor)});
            dvbpsi_pmt_delete(pmt);
        },
        &r);
    ref.push(section);
    dvbpsi_pmt_detach(ref.h);
    return r;
}

// No table count here: an empty result means either no descriptors or no table, so the test also
// holds the parser against a literal PID.
std::vector<Descriptor> reference_cat(const Bytes &section)
{
    std::vector<Descriptor> r;
    Reference ref;
    dvbpsi_cat_attach(
        ref.h,
        [](void *data, dvbpsi_cat_t *cat) {
            *static_cast<std::vector<Descriptor> *>(data) = descriptors(cat->p_first_descriptor);
            dvbpsi_cat_delete(cat);
        },
        &r);
    ref.push(section);
    dvbpsi_cat_detach(ref.h);
    return r;
}

// Tables behind the demultiplexer (NIT, SDT): the subtable's decoder is
// attached when the demultiplexer first sees it.
template <class Result>
struct Demuxed {
    Result result;
    int tables = 0;
};
struct NitTs {
    uint16_t ts_id, onid;
};
struct NitResult {
    uint16_t network_id = 0;
    std::vector<NitTs> ts;
};
// Two callbacks in a row: the outer one learns table_id and extension from the section and
// attaches a NIT decoder for just that subtable, the inner one receives the table. Both get the
// same data pointer, the address of r.
Demuxed<NitResult> reference_nit(const Bytes &section)
{
    Demuxed<NitResult> r;
    Reference ref;
    dvbpsi_AttachDemux(
        ref.h,
        [](dvbpsi_t *h, uint8_t table_id, uint16_t ext, void *data) {
            // Attached from within the demultiplexer's callback, the decoder still gets the very
            // section that caused the call, so one push is enough.
            dvbpsi_nit_attach(
                h, table_id, ext,
                [](void *d, dvbpsi_nit_t *nit) {
                    auto *out = static_cast<Demuxed<NitResult> *>(d);
                    out->tables++;
                    out->result.network_id = nit->i_network_id;
                    for (dvbpsi_nit_ts_t *t = nit->p_first_ts; t; t = t->p_next)
                        out->result.ts.push_back({t->i_ts_id, t->i_orig_network_id});
                    dvbpsi_nit_delete(nit);
                },
                data);
        },
        &r);
    ref.push(section);
    // Also releases the subtable decoders attached in the callback; they need no detach of their
    // own.
    dvbpsi_DetachDemux(ref.h);
    return r;
}
struct SdtService {
    uint16_t id;
    bool schedule, present;
    uint8_t running;
    bool free_ca;
    // Only the number of descriptors is compared, not their contents.
    size_t descriptors;
};
struct SdtResult {
    uint16_t ts_id = 0, onid = 0;
    std::vector<SdtService> services;
};
Demuxed<SdtResult> reference_sdt(const Bytes &section)
{
    Demuxed<SdtResult> r;
    Reference ref;
    dvbpsi_AttachDemux(
        ref.h,
        [](dvbpsi_t *h, uint8_t table_id, uint16_t ext, void *data) {
            dvbpsi_sdt_attach(
                h, table_id, ext,
                [](void *d, dvbpsi_sdt_t *sdt) {
                    auto *out = static_cast<Demuxed<SdtResult> *>(d);
                    out->tables++;
                    // The table_id_extension of an SDT is its transport_stream_id.
                    out->result.ts_id = sdt->i_extension;
                    out->result.onid = sdt->i_network_id;
                    for (dvbpsi_sdt_service_t *s = sdt->p_first_service; s; s = s->p_next)
                        out->result.services.push_back({s->i_service_id, s->b_eit_schedule, s->b_eit_present,
                                                        s->i_running_status, s->b_free_ca,
                                                        descriptors(s->p_first_descriptor).size()});
                    dvbpsi_sdt_delete(sdt);
                },
                data);
        },
        &r);
    ref.push(section);
    dvbpsi_DetachDemux(ref.h);
    return r;
}

// The CRC_32 as it stands in the section, most significant byte first. Needs at least four bytes.
uint32_t last_four(const Bytes &s)
{
    const size_t n = s.size();
    return (uint32_t)s[n - 4] << 24 | (uint32_t)s[n - 3] << 16 | (uint32_t)s[n - 2] << 8 | s[n - 1];
}

class MpegParsers : public MpegUnits {
protected:
    T_SECTION_PAT parse_pat(const Bytes &s)
    {
        put_image(0, 0x1000, s);
        T_SECTION_PAT pat;
        // A mark that shows whether anything wrote the count: the short section below expects to
        // find 77 again after both the init and the parse.
        pat.program_table_count = 77;
        initSectionPAT(&pat);
        // No real count can be -1, so it tells "not written" from "zero programmes".
        count = -1;
        getAndParseSectionPAT(0, &pat, &count);
        return pat;
    }
    // Shared by the tables that are read byte by byte through mpeg_drv_get_1byte_data_section. The
    // record starts uninitialised, so init must run before parse.
    template <class R, class Parse>
    R parse_section(const Bytes &s, void (*init)(R *), Parse parse)
    {
        // Clears the whole area first, so that bytes of a longer section from an earlier call
        // cannot follow this one.
        clear_image(0, 0x1800, 1024);
        put_image(0, 0x1800, s);
        R r;
        init(&r);
        parse(0, &r, mpeg_drv_get_1byte_data_section);
        return r;
    }
    int32_t count = -1;
};

TEST_F(MpegParsers, PatAgainstLibdvbpsi)
{
    const Bytes one = section(0x00, 0x1234, pat_body({{1, 0x100}}));
    // 5 header bytes after the length field, 4 for the one programme and 4 of CRC.
    ASSERT_EQ(one[2], 13) << "section_length";
    const T_SECTION_PAT pat = parse_pat(one);
    const PatResult ref = reference_pat(one);
    ASSERT_EQ(ref.tables, 1);
    EXPECT_EQ(pat.is_valid, 1);
    EXPECT_EQ(pat.transport_stream_id, ref.ts_id);
    ASSERT_EQ(pat.program_table_count, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::make_pair(pat.prog[0].number, pat.prog[0].pid), ref.programs.at(0));
    EXPECT_EQ(pat.prog[0].reserved, 7);
    EXPECT_EQ(pat.crc, last_four(one));

    // Three loop bytes are less than one programme entry and give a section_length of 12, one
    // below the 13 of a PAT with a single programme.
    const Bytes short_one = section(0x00, 0x1234, {0x00, 0x01, 0xE1});
    ASSERT_EQ(short_one[2], 12);
    const T_SECTION_PAT bad = parse_pat(short_one);
    EXPECT_EQ(bad.is_valid, 0);
    EXPECT_EQ(bad.program_table_count, 77) << "the count of an earlier PAT stays";
    EXPECT_EQ(count, -1) << "no programme count written";

    // Two network entries mixed in with two programmes: the later network PID, 0x1F, wins, and
    // neither takes a slot in prog[], so programmes 1 and 2 land at indexes 0 and 1.
    const Bytes twice = section(0x00, 7, pat_body({{0, 0x10}, {1, 0x100}, {0, 0x1F}, {2, 0x200}}));
    const T_SECTION_PAT nit = parse_pat(twice);
    const PatResult ref2 = reference_pat(twice);
    uint16_t last_nit = 0;
    std::vector<std::pair<uint16_t, uint16_t>> programmes;
    for (auto [n, pid] : ref2.programs)
        if (n == 0)
            last_nit = pid;
        else
            programmes.push_back({n, pid});
    EXPECT_EQ(nit.nit.pid, last_nit);
    EXPECT_EQ(nit.nit.pid, 0x1F);
    ASSERT_EQ(nit.program_table_count, (int)programmes.size());
    for (size_t i = 0; i < programmes.size(); i++)
        EXPECT_EQ(std::make_pair(nit.prog[i].number, nit.prog[i].pid), programmes[i]);
}

TEST_F(MpegParsers, PmtAgainstLibdvbpsi)
{
    Bytes info = ca_descriptor(0x0500);
    const Bytes second = ca_descriptor(0x0600);
    // The parser must step over this one by its length to reach the CA descriptors. Of those the
    // first, 0x0500, counts, unlike in the CAT.
    info.insert(info.begin(), {0x0E, 2, 0xAA, 0xBB});  // another descriptor first
    info.insert(info.end(), second.begin(), second.end());
    const Bytes bssd = {5, 4, 'B', 'S', 'S', 'D'};
    // 4 identifier bytes and 18 more make up the length of 22.
    Bytes other = {5, 22, 'A', 'C', '-', '3'};
    for (int k = 0; k < 18; k++)
        other.push_back((uint8_t)(0x30 + k));
    // Four cases: a type whose descriptor is dropped, type 6 registered as BSSD, type 6 with
    // another registration, and a stream with no descriptors.
    const Bytes s = section(0x02, 1,
                            pmt_body(0x1FFF, info,
                                     {{0x1B, 0x101, {0x0A, 4, 'e', 'n', 'g', 0}},
                                      {0x06, 0x102, bssd},
                                      {0x06, 0x103, other},
                                      {0x81, 0x104, {}}}));
    const T_SECTION_PMT pmt = parse_section(s, initSectionPMT, getAndParseSectionPMT);
    const PmtResult ref = reference_pmt(1, s);
    ASSERT_EQ(ref.tables, 1);
    EXPECT_EQ(pmt.is_valid, 1);
    EXPECT_EQ(pmt.program_number, 1);
    EXPECT_EQ(pmt.pcr_pid, ref.pcr);
    uint16_t first_ca = 0xFFFF;
    for (const Descriptor &d : ref.info)
        if (d.tag == 9) {
            first_ca = ca_pid(d);
            break;
        }
    EXPECT_EQ(pmt.ecm_pid, first_ca);
    EXPECT_EQ(pmt.ecm_pid, 0x0500);
    ASSERT_EQ(pmt.es_info_count, (int)ref.es.size());
    for (size_t i = 0; i < ref.es.size(); i++) {
        const ES_INFO &e = pmt.es_info[i];
        EXPECT_EQ(e.pid, ref.es[i].pid) << i;
        // libdvbpsi reports the type as sent, 6, so the parser's change to 130 is worked out here
        // from the stream's first descriptor: tag 5 and the four letters BSSD.
        const bool bssd_registered = ref.es[i].type == 6 && !ref.es[i].descriptors.empty() &&
                                     ref.es[i].descriptors[0].tag == 5 &&
                                     Bytes(ref.es[i].descriptors[0].data.begin(), ref.es[i].descriptors[0].data.begin() + 4) ==
                                         Bytes{'B', 'S', 'S', 'D'};
        EXPECT_EQ(e.stream_type, bssd_registered ? 130 : ref.es[i].type) << i;
        if (ref.es[i].type != 6) {
            EXPECT_EQ(e.dscrpt_count, 0) << "descriptors of type " << (int)ref.es[i].type << " are not kept";
        }
    }
    const ES_INFO &kept = pmt.es_info[2];
    EXPECT_EQ(kept.dscrpt_count, 1);
    EXPECT_EQ(kept.dscrpt_info[0].dscrpt_length, 22);
    // The recorded length is the full 22, but only the first 20 payload bytes are compared.
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(kept.dscrpt_info[0].dscrpt_data[k], ref.es[2].descriptors[0].data[k]) << "registration byte " << k;
    EXPECT_EQ(pmt.crc, last_four(s));

    // Correct framing and CRC do not suffice: a PMT without any stream is reported as not valid.
    const T_SECTION_PMT empty = parse_section(section(0x02, 1, pmt_body(0x100, {}, {})), initSectionPMT,
                                              getAndParseSectionPMT);
    EXPECT_EQ(empty.is_valid, 0) << "no stream loop";
}

// The cleared state of a PMT: every word 0xFFFF but the lengths, counts
// and validity, whatever the record held: zeros at process start, a longer
// stream loop parsed before.
TEST_F(MpegParsers, AClearedPmtKeepsNothingOfAnEarlierOne)
{
    static T_SECTION_PMT cleared, pmt;
    // The expected state is built bytewise, because memcmp below compares whole records: any byte
    // that initSectionPMT left at zero would fail the first check.
    memset(&cleared, 0xFF, sizeof cleared);
    cleared.section_length = cleared.program_info_length = 0;
    cleared.es_info_count = cleared.is_valid = 0;
    for (ES_INFO &e : cleared.es_info) {
        e.info_length = 0;
        e.dscrpt_count = 0;
        for (ST_DSCRPT_INFO &d : e.dscrpt_info)
            d.dscrpt_length = 0;
    }
    // Static storage starts at zero only once per process; this keeps the starting point the same
    // if the test is repeated.
    memset(&pmt, 0, sizeof pmt);
    initSectionPMT(&pmt);
    EXPECT_EQ(memcmp(&pmt, &cleared, sizeof pmt), 0) << "from zeros";
    const Bytes bssd = {5, 4, 'B', 'S', 'S', 'D'};
    // Three streams, then one, parsed into the same record, which parse_section would not do as it
    // makes a new one each time.
    for (const Bytes &s : {section(0x02, 1, pmt_body(0x101, ca_descriptor(0x500),
                                                     {{0x1B, 0x101, {}}, {0x06, 0x102, bssd}, {0x81, 0x103, {}}})),
                           section(0x02, 2, pmt_body(0x201, {}, {{0x02, 0x201, {}}}))}) {
        clear_image(0, 0x1800, 1024);
        put_image(0, 0x1800, s);
        getAndParseSectionPMT(0, &pmt, mpeg_drv_get_1byte_data_section);
        ASSERT_EQ(pmt.is_valid, 1);
        initSectionPMT(&pmt);
        EXPECT_EQ(memcmp(&pmt, &cleared, sizeof pmt), 0) << "after programme " << (int)s[4];
    }
}

TEST_F(MpegParsers, CatAgainstLibdvbpsi)
{
    Bytes body = ca_descriptor(0x0700);
    const Bytes second = ca_descriptor(0x0710);
    body.insert(body.end(), second.begin(), second.end());
    // The extension field is reserved in a CAT, hence all ones.
    const Bytes s = section(0x01, 0xFFFF, body);
    const T_SECTION_CAT cat = parse_section(s, initSectionCAT, getAndParseSectionCAT);
    const std::vector<Descriptor> ref = reference_cat(s);
    // Every CA descriptor overwrites the one before, so the last PID, 0x0710, is expected; in the
    // PMT it is the first.
    uint16_t last_ca = 0xFFFF;
    for (const Descriptor &d : ref)
        if (d.tag == 9)
            last_ca = ca_pid(d);
    EXPECT_EQ(cat.emmPid, last_ca);
    EXPECT_EQ(cat.emmPid, 0x0710);
    EXPECT_EQ(cat.dscrpt_info_count, (int)ref.size());
    EXPECT_EQ(cat.crc, last_four(s));
    EXPECT_EQ(cat.is_valid, 1);
}

TEST_F(MpegParsers, NitAndSdtLoopsStopAtTheirLimits)
{
    Bytes nit_body = {0xF0, 0x04, 0x40, 0x02, 'N', 'W'};  // one network descriptor
    Bytes loop;
    // One transport stream more than the 30 the record takes. Each entry is 6 bytes: stream id,
    // original network id, and an empty descriptor loop under four reserved bits.
    for (int i = 0; i < 31; i++) {
        u16(loop, (uint16_t)(0x100 + i));
        u16(loop, 0x7FE0);
        u16(loop, 0xF000);
    }
    // 31 entries of 6 bytes are 186, so the length field reads 0xF0BA.
    u16(nit_body, (uint16_t)(0xF000 | loop.size()));
    nit_body.insert(nit_body.end(), loop.begin(), loop.end());
    const Bytes nit_s = section(0x40, 0x0AB1, nit_body);
    const T_SECTION_NIT nit = parse_section(nit_s, initSectionNIT, getAndParseSectionNIT);
    const Demuxed<NitResult> nit_ref = reference_nit(nit_s);
    ASSERT_EQ(nit_ref.tables, 1);
    // Proves that the section really carries 31 entries, so that the 30 below is the parser's
    // limit and not a short input.
    ASSERT_EQ(nit_ref.result.ts.size(), 31u);
    EXPECT_EQ(nit.network_id, nit_ref.result.network_id);
    EXPECT_EQ(nit.dscrpt_info_count, 1);
    EXPECT_EQ(nit.dscrpt_info[0].tag, 0x40);
    ASSERT_EQ(nit.ts_info_count, 30);
    for (int i = 0; i < 30; i++) {
        EXPECT_EQ(nit.ts_info[i].ts_stream_id, nit_ref.result.ts[i].ts_id) << i;
        EXPECT_EQ(nit.ts_info[i].org_network_id, nit_ref.result.ts[i].onid) << i;
    }
    // The parser stops one entry early, yet the CRC must come from the end of the section and not
    // from the bytes where the loop stopped.
    EXPECT_EQ(nit.crc, last_four(nit_s));

    Bytes sdt_body;
    u16(sdt_body, 0x7FE0);
    sdt_body.push_back(0xFF);
    for (int i = 0; i < 31; i++) {
        u16(sdt_body, (uint16_t)(0x400 + i));
        // Bit 1 is the schedule flag, bit 0 present/following: service 2 has the first without the
        // second. The ones above them include the three user-defined bits checked below.
        sdt_body.push_back((uint8_t)(0xFC | (i & 3)));                        // EIT flags
        // Only service 0 has a descriptor, 5 bytes in all; service 1 is found only if these are
        // skipped.
        const Bytes d = i == 0 ? Bytes{0x48, 3, 1, 0, 0} : Bytes{};          // a service descriptor
        // running_status in the top three bits, free_CA_mode in bit 4, then the high bits of the
        // descriptor length. Service 3 gives 0x70: status 3, scrambled.
        sdt_body.push_back((uint8_t)((i % 5) << 5 | (i & 1) << 4 | d.size() >> 8));
        sdt_body.push_back((uint8_t)d.size());
        sdt_body.insert(sdt_body.end(), d.begin(), d.end());
    }
    const Bytes sdt_s = section(0x42, 0x1234, sdt_body);
    const T_SECTION_SDT sdt = parse_section(sdt_s, initSectionSDT, getAndParseSectionSDT);
    const Demuxed<SdtResult> sdt_ref = reference_sdt(sdt_s);
    ASSERT_EQ(sdt_ref.tables, 1);
    ASSERT_EQ(sdt_ref.result.services.size(), 31u);
    EXPECT_EQ(sdt.ts_id, sdt_ref.result.ts_id);
    EXPECT_EQ(sdt.org_net_id, sdt_ref.result.onid);
    ASSERT_EQ(sdt.service_info_count, 30);
    for (int i = 0; i < 30; i++) {
        const ST_SERVICE_INFO &s = sdt.service_info[i];
        const SdtService &r = sdt_ref.result.services[i];
        EXPECT_EQ(s.service_id, r.id) << i;
        EXPECT_EQ(s.eit_schedule_flag, r.schedule) << i;
        EXPECT_EQ(s.eit_present_follow_flag, r.present) << i;
        EXPECT_EQ(s.running_status, r.running) << i;
        EXPECT_EQ(s.free_ca_mode, r.free_ca) << i;
        EXPECT_EQ(s.dscrpt_info_count, r.descriptors) << i;
        EXPECT_EQ(s.eit_user_def_flag, 7) << "ARIB: three user-defined bits";
    }
    EXPECT_EQ(sdt.crc, last_four(sdt_s));
}

TEST_F(MpegParsers, BitByItsLayout)
{
    // reserved 7, broadcast_view_propriety 1, two first-loop descriptors
    Bytes body = {0xF0, 0x07, 0xC4, 0x01, 0xAA, 0xD6, 0x02, 0xBB, 0xCC};
    // Again one more than the 30 kept, with ids 0x40 to 0x5E.
    for (int i = 0; i < 31; i++) {
        body.push_back((uint8_t)(0x40 + i));
        // Broadcaster 1 alone has a descriptor. If its 3 bytes were not skipped, 0xD8 would be
        // read as the id of broadcaster 2.
        const Bytes d = i == 1 ? Bytes{0xD8, 1, 0x11} : Bytes{};
        body.push_back((uint8_t)(0xF0 | d.size() >> 8));
        body.push_back((uint8_t)d.size());
        body.insert(body.end(), d.begin(), d.end());
    }
    const Bytes s = section(0xC4, 0x0004, body, 3);
    const T_SECTION_BIT bit = parse_section(s, initSectionBIT, getAndParseSectionBIT);
    EXPECT_EQ(bit.is_valid, 1);
    EXPECT_EQ(bit.org_network_id, 4);
    EXPECT_EQ(bit.version_number, 3);
    EXPECT_EQ(bit.reserved_3, 7);
    EXPECT_EQ(bit.bc_view_propriety, 1);
    // 3 bytes for the first descriptor and 4 for the second, headers included.
    EXPECT_EQ(bit.first_dscrpt_length, 7);
    ASSERT_EQ(bit.dscrpt_info_count, 2);
    EXPECT_EQ(bit.first_dscrpt_info[0].tag, 0xC4);
    EXPECT_EQ(bit.first_dscrpt_info[1].tag, 0xD6);
    EXPECT_EQ(bit.first_dscrpt_info[1].dscrpt_length, 2);
    // The section has 0xAA here: of the first loop the parser records tag and length, but not the
    // payload.
    EXPECT_EQ(bit.first_dscrpt_info[0].dscrpt_data[0], 0) << "first-loop data stay cleared";
    ASSERT_EQ(bit.bc_info_count, 30);
    EXPECT_EQ(bit.bc_info[0].bc_id, 0x40);
    EXPECT_EQ(bit.bc_info[1].bc_dscrpt_length, 3);
    EXPECT_EQ(bit.bc_info[2].bc_id, 0x42) << "the descriptors of broadcaster 1 skipped";
    EXPECT_EQ(bit.bc_info[29].bc_id, 0x40 + 29);
    EXPECT_EQ(bit.bc_info[0].reserved, 0xF);
    EXPECT_EQ(bit.crc, last_four(s));
}

// The header lies in two 16-bit registers, high byte first. 0x4750 holds the sync byte, then 0x50:
// no error, unit start set, PID bits 0x10. 0x1135 adds the low PID byte 0x11, giving 0x1011, then
// 0x35: not scrambled, adaptation field control 3, counter 5.
TEST_F(MpegParsers, PacketHeader)
{
    set(reg(0, 0x1C00), 0x4750);
    set(reg(0, 0x1C02), 0x1135);
    T_PACKET_HEAD h;
    initPacketHead(&h);
    getAndParsePacketHead(0, &h);
    EXPECT_EQ(h.is_valid, 1);
    EXPECT_EQ(h.sync_byte, 0x47);
    EXPECT_EQ(h.payload_unit_start_indicator, 1);
    EXPECT_EQ(h.transport_error_indicator, 0);
    EXPECT_EQ(h.pid, 0x1011);
    EXPECT_EQ(h.adaptation_field_control, 3);
    EXPECT_EQ(h.continuity_counter, 5);
    set(reg(0, 0x1C00), 0x4650);
    initPacketHead(&h);
    // With 0x46 in place of the sync byte the parser clears is_valid but does not stop there, so
    // callers have to look at is_valid before using the PID.
    getAndParsePacketHead(0, &h);
    EXPECT_EQ(h.is_valid, 0);
    EXPECT_EQ(h.pid, 0x1011) << "fields filled all the same";
}

}  // namespace
