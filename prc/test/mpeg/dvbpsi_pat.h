#pragma once
// The PAT and the SDT of a transport stream as libdvbpsi reads them, the
// reference of the MPEG tests (link libdvbpsi).

extern "C" {
#include <dvbpsi/dvbpsi.h>
// after dvbpsi.h
#include <dvbpsi/demux.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/sdt.h>
}

#include <cstdint>
#include <utility>
#include <vector>

namespace mpeg_sections {

// The packets of one PID below 256 into libdvbpsi.
inline void push_pid(dvbpsi_t *h, const std::vector<uint8_t> &stream, uint8_t pid)
{
    for (size_t i = 0; i + 188 <= stream.size(); i += 188)
        if ((stream[i + 1] & 0x1F) == 0 && stream[i + 2] == pid)
            dvbpsi_packet_push(h, const_cast<uint8_t *>(&stream[i]));
}

struct RefPat {
    int version = -1;
    uint16_t ts_id = 0;
    std::vector<std::pair<uint16_t, uint16_t>> programs;  // number, PID (number 0: the NIT)
};

// The PID 0 packets of a stream of 188-byte packets through libdvbpsi.
inline RefPat dvbpsi_read_pat(const std::vector<uint8_t> &stream)
{
    RefPat ref;
    dvbpsi_t *h = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
    dvbpsi_pat_attach(
        h,
        [](void *data, dvbpsi_pat_t *pat) {
            auto *out = static_cast<RefPat *>(data);
            out->version = pat->i_version;
            out->ts_id = pat->i_ts_id;
            out->programs.clear();
            for (dvbpsi_pat_program_t *p = pat->p_first_program; p; p = p->p_next)
                out->programs.push_back({p->i_number, p->i_pid});
            dvbpsi_pat_delete(pat);
        },
        &ref);
    push_pid(h, stream, 0);
    dvbpsi_pat_detach(h);
    dvbpsi_delete(h);
    return ref;
}

struct RefSdt {
    int version = -1;
    uint16_t ts_id = 0, network_id = 0;
    std::vector<uint16_t> services;  // service ids in table order
};

// The actual-TS SDT (PID 17, table 0x42) of a stream through libdvbpsi.
inline RefSdt dvbpsi_read_sdt(const std::vector<uint8_t> &stream)
{
    RefSdt ref;
    dvbpsi_t *h = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
    dvbpsi_AttachDemux(
        h,
        [](dvbpsi_t *d, uint8_t table_id, uint16_t extension, void *data) {
            if (table_id != 0x42)
                return;
            dvbpsi_sdt_attach(
                d, table_id, extension,
                [](void *out, dvbpsi_sdt_t *sdt) {
                    auto *r = static_cast<RefSdt *>(out);
                    r->version = sdt->i_version;
                    r->ts_id = sdt->i_extension;
                    r->network_id = sdt->i_network_id;
                    r->services.clear();
                    for (dvbpsi_sdt_service_t *s = sdt->p_first_service; s; s = s->p_next)
                        r->services.push_back(s->i_service_id);
                    dvbpsi_sdt_delete(sdt);
                },
                data);
        },
        &ref);
    push_pid(h, stream, 17);
    dvbpsi_DetachDemux(h);
    dvbpsi_delete(h);
    return ref;
}

}  // namespace mpeg_sections
