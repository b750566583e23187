#pragma once
// The MPEG-TS analysis of c_core: board start, the 992 ms control cycle,
// section and packet capture, the PSI/SI parsers, the PID trees and the
// decode-target selection. Each slot's private context is m_param[slot];
// the results go to segment `mpeg`.

#include <cstdint>
#include <vector>

#include "c_core_act5_mpeg_sub_drv.h"
#include "error_table.h"
#include "last_memory.h"
#include "mpeg_data.h"

struct T_SEC_AREA_INFO {
    uint16_t pid;  // 0xFFFF free
    int32_t timeCount;
};
struct T_MANAGE_SEC_AREA {
    int32_t pmt_count;
    int32_t idxBak;
    T_SEC_AREA_INFO area[12];
};
struct T_MANAGE_PSI {
    int32_t psi_count;
    int32_t idxBak;
    uint16_t psiPid[60];  // 0xFFFF ends the list
};
struct ST_ES_PACKET_INFO {
    T_NODE videoES, audioES;
};
struct ST_TARGET {
    T_NODE decPAT, decPMT;
    ST_ES_PACKET_INFO decES;
    T_NODE decPCR, decNIT, dumpPAT, dumpPMT, dumpPacket;
    T_MANAGE_SEC_AREA secArea;
    T_MANAGE_BR_AREA brArea;
    T_MANAGE_PSI psi;
};

enum DEC_STATUS : int32_t { NO_ARRAY = 0, ES_MAKING = 1, DONE_ALL = 2 };
struct B_NODE {
    int32_t name;
    uint16_t level, index, pid, stream_type, progNum, attribute;
    int32_t hasDecoded;  // 0 not yet, 1 done
    int32_t detailSw;    // 0 off, 1 on
    std::vector<T_NODE> pES;  // the programme's detail rows
    uint16_t es_count;        // rows in pES
    uint16_t layer;           // 0xFFFE on the first row: an ISDB-T stream
};
struct B_TREE {
    STATUS status;
    B_NODE node[100];
    T_NODE branchNode;
    int32_t line_count;
    DEC_STATUS dec_status;
};

struct ST_DETECT_PID_LIST {
    int32_t pat, decPmt, dmpPmt, dmpPkt, pcr, video, audio, cat, nit, sdt, h_eit, rst, tdt_tot, lit, ert, w_sdtt, bit,
        m_eit, l_eit, s_sdtt, cdt, iip, null, emm;
};
struct ST_STREAM_STATUS {
    int32_t dvbAsiAlive, dvbAsiDetected, syncAlive, syncDetected, hasChangedPAT, hasChangedPMT, hasChangedCAT,
        hasChangedNIT, hasChangedIIP, hasChangedPidList;
};
struct ST_ERROR {
    struct {
        T_MPEG_ERROR_LEVEL1_2 curr, prev;
    } level12;
    T_MPEG_ERROR_PCR pcr;
    T_MPEG_ERROR_PIC pic;
};
struct ST_VIDEO_FORMAT {
    int16_t format, chroma;
    int32_t unknown;
};
struct ST_READ_WAIT_COUNT {
    int32_t decPMT, dumpPMT, dumpPacket;
};

struct ST_PARAM {
    int32_t slot;
    ST_TARGET target, targetBak, request;
    T_SECTION_PAT decodePAT;
    T_SECTION_PMT decodePMT, dumpPMT, makeTreePMT;
    T_PACKET_HEAD dumpPacket;
    T_TREE decodePidTree, dumpPidTree;
    B_TREE basicTree;
    ST_DETECT_PID_LIST isDetected, wasDetected;
    // The table set changed and the dump-PSI list has not been made from it
    // yet: kept over cycles that end before the dump step (PAT not ready).
    int32_t psiListChanged;
    ST_STREAM_STATUS streamStatus;
    uint16_t asi_format;
    ST_VIDEO_FORMAT videoFormat;
    ST_ERROR error;
    ST_READ_WAIT_COUNT waitCount;
    ST_IIP_PACKET iipPacket;
    T_SECTION_BIT dumpBIT;
    T_SECTION_NIT dumpNIT;
    T_SECTION_SDT dumpSDT;
    T_SECTION_CAT dumpCAT;
    int32_t ts_data_write;
    struct {
        int32_t decSequence;
        int32_t videoMiss, audioMiss;
    } status;
    int32_t psiWaitCounter;  // cycles spent waiting for a dump section
    int32_t searchCount;     // the semi-automatic search's every-second-cycle toggle
    int32_t bitRateWait;     // paces the bit-rate reads: 1 just read, 2 re-arm, 0 armed
    int32_t signalCount;     // event records in a row without the board's no-signal bit, up to 30
    int32_t noSignal;        // the no-signal rule's verdict, read by the stream status
    ST_MPEG_CONTROL *pMpegC;
    ST_MPEG_DATA *pMpegD;
};

extern ST_PARAM m_param[4];

ST_PARAM *getParam(int slot);
uint16_t getDevVer(int slot);
int16_t getBoardId(int inputNo);

// Entry points of the parameter handlers: the slot's requests from the
// selection nodes of segment `mpeg`, taken over by the next cycle. Those
// with a window take the slot the window shows.
void c_core_act_mpeg_set_semi_auto_search(short slot);
void c_core_act_mpeg_set_decode_pmt(short slot);
void c_core_act_mpeg_set_decode_es_video(short slot);
void c_core_act_mpeg_set_decode_es_audio(short slot);
void c_core_act_mpeg_set_all_pmt_details(short slot);
void c_core_act_mpeg_set_dump_pmt_details(short window);
void c_core_act_mpeg_set_dump_dump_pmt(short window);
void c_core_act_mpeg_set_dump_dump_display(short window);
void c_core_act_mpeg_set_eye_correction(short window);
void c_core_act_mpeg_get_eye_correction(short window);
// Clears the bit-rate readings of the slot the window shows (PIDs and names
// stay) and restarts the board's measurement.
void c_core_act_mpeg_reset_cycle_bitrate(short window);

// The no-signal verdict of a slot, written by the event record and read by
// the stream status.
void set_err_nosignal(int slot, int flag);
int16_t get_err_nosignal(int slot);
// 1 when the slot's board keeps an event log (generation 2), else 0.
int c_core_act_mpeg_is_enable_event_log(short slot);
// The event record of the slot's current interval (runs the no-signal rule).
T_EVENT_MPEG c_core_act_mpeg_get_event(short slot);
void c_core_act_mpeg_reset_event(void);

// Section parsers: fill a record cleared by its initSection* first.
void initSectionPAT(T_SECTION_PAT *pat);
void initSectionPMT(T_SECTION_PMT *pmt);
void initSectionBIT(T_SECTION_BIT *bit);
void initSectionNIT(T_SECTION_NIT *nit);
void initSectionCAT(T_SECTION_CAT *cat);
void initSectionSDT(T_SECTION_SDT *sdt);
void initPacketHead(T_PACKET_HEAD *head);
void getAndParseSectionPAT(short slot, T_SECTION_PAT *pat, int32_t *pmt_count);
void getAndParseSectionPMT(short slot, T_SECTION_PMT *pmt, MpegByteReader getByteFunc);
void getAndParseExtSectionPMT(short slot, T_SECTION_PMT *pmt, int area_idx);
void getAndParseSectionCAT(short slot, T_SECTION_CAT *cat, MpegByteReader getByteFunc);
void getAndParseSectionNIT(short slot, T_SECTION_NIT *nit, MpegByteReader getByteFunc);
void getAndParseSectionSDT(short slot, T_SECTION_SDT *sdt, MpegByteReader getByteFunc);
void getAndParseSectionBIT(short slot, T_SECTION_BIT *bit, MpegByteReader getByteFunc);
void getAndParsePacketHead(short slot, T_PACKET_HEAD *head);

// The control cycle's steps, for the tests.
void makeDumpPidTree(ST_PARAM *p);
void hasChangedPsiNode(ST_PARAM *p);
void setSubInfoToBtree(B_TREE *btree, const T_SECTION_PMT *pmt, int slot);
void makeTreeDetail(T_TREE *tree, const B_TREE *btree);
void makeDecodePidTree(ST_PARAM *p);
int isExistPid(int slot, uint16_t pid);
T_MPEG_DECODE_SEQ getDecodeStatus(const ST_PARAM *p);
void setBitRateTarget(ST_PARAM *p);
void getBitRate(ST_PARAM *p);
void getVideoFormat(ST_PARAM *p);

// ISDB-T: the IIP step of the cycle, the stream test (204-byte packets, the
// ISDB-T TS rate, the IIP PID present), the cleared IIP record, the IIP
// parser over a capture-area byte reader and the TS packets per OFDM frame.
void getIIP(ST_PARAM *p);
bool checkIsTsIsdb(const ST_PARAM *p);
void initDataIipPacket(ST_IIP_PACKET *iip);
void getAndParseIIP(short slot, ST_IIP_PACKET *iip, MpegByteReader getByte);
void getTsAnalyzeParam(const ST_MOD_CTRL_CFG_INFO *mcc, ST_TS_ANALYZE_PARAM *param);
uint32_t getLayerPacketCount(uint32_t mode, const ST_LAYER_PARAM *layer);
// A transport packet header from its four bytes.
void parsePacketHead(const uint8_t b[4], T_PACKET_HEAD *head);
