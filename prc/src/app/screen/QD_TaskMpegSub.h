#pragma once
// The MPEG status pages and the PID selection: the working PID trees of each
// input slot with their cursors, the scroll state of the scrolled pages, the
// choices that write a tree row into segment `mpeg`, and the texts of node
// kinds, stream types and ISDB-T layers.

#include <cstdint>

#include "last_memory.h"
#include "mpeg_data.h"

class TPaint;

// One working PID tree: a copy of a tree of the segment, the row last
// chosen and the cursor, which rests on firstRow or below.
class CPidTree {
public:
    CPidTree() { empty(0); }
    virtual ~CPidTree() = default;

    // No rows, nothing chosen, the cursor on row 0 (firstRow as given).
    void empty(int first);
    // The tree taken from the segment, the previous one kept.
    void refresh(const T_TREE &from, T_MPEG_DECODE_SEQ seq);
    // The cursor to the next / previous programme row from the chosen one.
    void searchNextPmt();
    void searchPrevPmt();
    // The pending one-row move applied, wrapping round.
    void updateCursorPos();
    const T_NODE &cursorNode() const { return tree.node[cursorPos]; }

    T_TREE oldTree;
    T_TREE tree;
    T_NODE selectNode;
    T_MPEG_DECODE_SEQ decodeSeq;
    int32_t firstRow;
    int32_t moveDir;
    int32_t cursorPos;

private:
    void searchPmt(int step);
};

// The decode tree (PID-select canvas) and the dump tree (status page) of
// each input slot.
extern CPidTree decTree[4];
extern CPidTree dumpTree[4];

// First shown rows of the table-dump, SFN and all-PID bit-rate pages per
// slot, and the pending one-row step of each.
extern int32_t m_cursorScroll[4], sfn_cursorScroll[4], bitRate_cursorScroll[4];
extern int32_t m_dumpScrollDir, sfn_scrollDir, bitRate_scrollDir;

// Node kinds of the rows that can be chosen.
enum : int32_t { NODE_PMT = 2, NODE_ES = 5 };

void MpegInitPidSelect();
void MpegDumpScroll(short step);
void MpegSfnScroll(short step);
void MpegBitRateScroll(short step);

// Decode choices from the cursor row of the slot's decode tree: the row is
// written into the segment, then the parameter that makes c_core take it is
// sent (618 programme, 619 video, 620 audio).
void MpegPidSelectDecodePmt(short slot);
void MpegPidSelectDecodeVideo(short slot);
void MpegPidSelectDecodeAudio(short slot);
void MpegPidSelectCursorDetermine(short slot);
// Dump choices from the cursor row of the slot's dump tree.
int MpegPmtDetailsDetermine(short slot);
void MpegDumpDumpDetermine(short slot);

// Queries of the segment.
int getAsiFormat(short slot);
int getDeviceVersion(short slot);
bool getTs_is_Isdb(short slot);
bool isDecodableVideo(uint16_t streamType);
bool isDecodableAudio(uint16_t streamType);

// Copies out of the segment: the error flags, the ISDB-T packet counts and
// IIP checks, and the bit rates in Mbit/s with the periods in ms.
void readDvbAsiErrorInfo(short slot, T_MPEG_ERROR *out);
void readTsAnalyzeParam(short slot, ST_TS_ANALYZE_PARAM *out);
void readIipError(short slot, ST_IIP_ERROR *out);
void readBitRateInfo(short slot, T_MPEG_BITRATE_G *out);

// Texts into a buffer of at least 32 bytes.
void getStringPacketType(uint16_t kind, char *buf);
void getStringDumpPacketType(uint16_t kind, char *buf);
void getStringPacketTypeForBR(uint16_t kind, uint16_t streamType, char *buf);
void getStringStreamType(uint16_t streamType, char *buf);
void getStringLayerType(uint16_t layer, char *buf);

// TMCC texts into a buffer of at least 10 bytes.
void getStringModulation(char *buf, uint16_t v);
void getStringCodingRate(char *buf, uint16_t v);
void getStringInterleave(char *buf, uint16_t I, uint16_t mode);
void getStringNumOfSegments(char *buf, uint16_t v);

// The bar scale of the bit-rate pages by `bitRateScale`: the factor and the
// labels at half and full scale.
struct BarScale {
    int factor;
    const char *half, *full;
};
const BarScale &bar_scale(short bitRateScale);

// The geometry of a bar column of the bit-rate pages.
struct ST_DRAW_PARAM {
    int x, y, xOffset, top;
    double fullScale;
    int barLength, pitch, scale;
};
