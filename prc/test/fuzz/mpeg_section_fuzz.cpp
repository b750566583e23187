// The PSI/SI parsers and the PID trees of the MPEG analysis under libFuzzer:
// an input fills the capture areas of an MPEG slot in the register image;
// every parser reads its area into its record, then the dump, detail and
// decode trees are built from the PAT and PMTs read.
//
// Input layout: one byte of switches (bit 0 NIT present, bit 1 all PMT
// details, bits 2-3 the decoded programme, bits 4-7 the extended area), then
// parts of a two-byte length and its bytes: the PAT area, the PMT area, the
// section area (read by the CAT, NIT, SDT and BIT parsers), the extended
// area, the packet area and the PID detection list.

#include "c_core_act5_mpeg_sub.h"
#include "core_state.h"

namespace {


const short S = 1;

struct Area {
    uint32_t offset, size;
};
const Area areas[] = {{MPEG_AREA_PAT, MPEG_AREA_BYTES},     {MPEG_AREA_PMT, MPEG_AREA_BYTES},
                      {MPEG_AREA_SECTION, MPEG_AREA_BYTES}, {MPEG_AREA_EXT_SECTION, MPEG_AREA_BYTES},
                      {MPEG_AREA_PACKET, MPEG_PACKET_BYTES}, {MPEG_AREA_DETECT, MPEG_AREA_BYTES}};

core_state::Saved pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::start_on_image(S, BOARD_MPEG);
    getParam(S)->pMpegD->device_version = 2;  // a board that tells the layers of its PIDs
    pristine.keep(manage.shmaddr_base_mem_image, SHMSIZE_BASE_MEM_IMAGE);
    pristine.keep(manage.shmaddr_mpeg, sizeof(MPEG_DATA_ST));
    pristine.keep_store();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    pristine.restore();
    const uint8_t switches = data[0];
    const int ext_area = switches >> 4 & 0x0F;
    core_state::Parts parts(data + 1, size - 1);
    for (const Area &a : areas) {
        const uint8_t *part;
        const size_t n = parts.next(a.size, &part);
        const uint32_t offset = a.offset == MPEG_AREA_EXT_SECTION ? a.offset + MPEG_AREA_BYTES * (ext_area % 12) : a.offset;
        core_state::put_bytes(slot_window(S) + offset, part, n);
    }

    m_param[S] = ST_PARAM{};
    ST_PARAM *p = getParam(S);
    int32_t pmt_count = 0;
    initSectionPAT(&p->decodePAT);
    getAndParseSectionPAT(S, &p->decodePAT, &pmt_count);
    initSectionPMT(&p->decodePMT);
    getAndParseSectionPMT(S, &p->decodePMT, mpeg_drv_get_1byte_data_pmt);
    initSectionPMT(&p->makeTreePMT);
    getAndParseExtSectionPMT(S, &p->makeTreePMT, ext_area);
    initSectionCAT(&p->dumpCAT);
    getAndParseSectionCAT(S, &p->dumpCAT, mpeg_drv_get_1byte_data_section);
    initSectionNIT(&p->dumpNIT);
    getAndParseSectionNIT(S, &p->dumpNIT, mpeg_drv_get_1byte_data_section);
    initSectionSDT(&p->dumpSDT);
    getAndParseSectionSDT(S, &p->dumpSDT, mpeg_drv_get_1byte_data_section);
    initSectionBIT(&p->dumpBIT);
    getAndParseSectionBIT(S, &p->dumpBIT, mpeg_drv_get_1byte_data_section);
    initPacketHead(&p->dumpPacket);
    getAndParsePacketHead(S, &p->dumpPacket);

    p->isDetected.nit = switches & 1;
    last_mem->lstConfigInput[S].pstMpegConfig.treeAllPmtDetails = switches >> 1 & 1;
    makeDumpPidTree(p);
    setSubInfoToBtree(&p->basicTree, &p->decodePMT, S);
    setSubInfoToBtree(&p->basicTree, &p->makeTreePMT, S);
    makeTreeDetail(&p->dumpPidTree, &p->basicTree);
    p->target.decPMT.index = switches >> 2 & 3;
    p->isDetected.decPmt = 1;
    makeDecodePidTree(p);
    hasChangedPsiNode(p);
    makeDumpPidTree(p);
    core_state::drain();
    return 0;
}
