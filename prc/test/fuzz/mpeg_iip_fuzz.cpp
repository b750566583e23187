// The ISDB-T IIP parser under libFuzzer: an input fills the IIP area and the
// PID detection list of an MPEG slot whose stream is ISDB-T; the cycle's IIP
// step reads and parses the packet, derives the TS-analysis counts and
// writes them to the board, and the dump tree takes each PID's layer.
//
// Input layout: parts of a two-byte length and its bytes: the IIP area, the
// PAT area and the PID detection list.

#include "c_core_act5_mpeg_sub.h"
#include "core_state.h"

namespace {


const short S = 2;
const uint32_t REG_PERMISSION = 2050;
const uint16_t PERMISSION_IIP = 0x8000;
const double ISDB_TS_RATE = 32507937.0;

core_state::Saved pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::start_on_image(S, BOARD_MPEG);
    getParam(S)->pMpegD->device_version = 2;
    pristine.keep(manage.shmaddr_base_mem_image, SHMSIZE_BASE_MEM_IMAGE);
    pristine.keep(manage.shmaddr_mpeg, sizeof(MPEG_DATA_ST));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pristine.restore();
    core_state::Parts parts(data, size);
    const uint32_t offsets[] = {MPEG_AREA_IIP, MPEG_AREA_PAT, MPEG_AREA_DETECT};
    const uint32_t sizes[] = {MPEG_IIP_BYTES, MPEG_AREA_BYTES, MPEG_AREA_BYTES};
    for (int i = 0; i < 3; i++) {
        const uint8_t *part;
        const size_t n = parts.next(sizes[i], &part);
        core_state::put_bytes(slot_window(S) + offsets[i], part, n);
    }
    const uint8_t permission[] = {PERMISSION_IIP >> 8, 0};
    core_state::put_bytes(slot_window(S) + REG_PERMISSION, permission, 2);

    m_param[S] = ST_PARAM{};
    ST_PARAM *p = getParam(S);
    p->error.level12.curr.packet_length = 1;  // 204-byte packets
    p->pMpegD->bitRate.ts.rate = ISDB_TS_RATE;
    p->isDetected.iip = 1;
    if (!checkIsTsIsdb(p))
        __builtin_trap();
    getAndParseSectionPAT(S, &p->decodePAT, nullptr);
    getIIP(p);
    makeDumpPidTree(p);
    core_state::drain();
    return 0;
}
