// The shared-memory segment records. Their sizes and offsets are pinned by
// static_asserts in the headers, which this file compiles; what is left for
// run time is that every record fits the segment c_core creates for it, and
// that each named bit of a flag word is the bit the other programs test.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "audio_data.h"
#include "calib_data.h"
#include "caption_data.h"
#include "error_table.h"
#include "eye_meas.h"
#include "ipc_keys.h"
#include "mpeg_data.h"
#include "sch_meas.h"
#include "status_data.h"

namespace {

struct Segment {
    const char *name;
    size_t record;      // sizeof the record at the start of the segment
    size_t segment;     // bytes of the segment
};

// Segments created with the size of their record, and the 1 MiB segments
// whose record sits at the start.
const Segment kSegments[] = {
    {"err", sizeof(T_ERROR_TABLE), 1657932},
    {"dmp", sizeof(STATUS_DATA_ST), SHMSIZE_1M},
    {"cal", sizeof(T_DEBUG), SHMSIZE_1M},
    {"w00", sizeof(T_MAIN_PARAM), SHMSIZE_1M},
    {"w01", sizeof(T_AUTO_MEAS), SHMSIZE_1M},
    {"aud", sizeof(AUDIO_DATA_ST), 295228},
    {"analog", sizeof(T_SCH_MEAS), 72},
    {"cc708", sizeof(T_CC708), 323200},
    {"ccJp", sizeof(T_CC_JP), 15540},
    {"mpeg", sizeof(MPEG_DATA_ST), 486496},
};

TEST(SegmentRecords, EachRecordFitsItsSegment) {
    for (const Segment &s : kSegments) {
        EXPECT_LE(s.record, s.segment) << "segment " << s.name;
    }
}

// A named bit set in a zeroed record must show up as the documented bit of
// the whole word: bit-field order is the compiler's choice, not the language's.
struct BitView {
    const char *assignment;
    uint32_t (*wordAfter)();
    uint32_t word;
};

#define BIT_VIEW(Type, assignment, whole, expected) \
    {#Type "." #assignment, []() -> uint32_t { Type r{}; r.assignment; return r.whole; }, expected}

using ChartFlag = decltype(AUDIO_DATA_ST::chart.flag);
using ChartCh = decltype(AUDIO_DATA_ST::chart.ch);

const BitView kBitViews[] = {
    BIT_VIEW(T_ERROR_DETECT, error.bit.audioPosition = 1, error.all, 1u << 0),
    BIT_VIEW(T_ERROR_DETECT, error.bit.cableWarning = 1, error.all, 1u << 12),
    BIT_VIEW(T_ERROR_DETECT, error.bit.edhFound = 1, error.all, 1u << 19),
    BIT_VIEW(T_ERROR_DETECT, error.bit.crcY = 1, error.all, 1u << 21),
    BIT_VIEW(T_ERROR_DETECT, error.bit.dualDelay = 1, error.all, 1u << 22),
    BIT_VIEW(T_ERROR_DETECT, error.bit.sdiFormat = 1, error.all, 1u << 24),
    BIT_VIEW(T_ERROR_DETECT, error.bit.sdiSignal = 1, error.all, 1u << 25),
    BIT_VIEW(T_ERROR_DETECT, error.group.error = 0x7FFFFF, error.all, 0x007FFFFFu),
    BIT_VIEW(T_ERROR_DETECT, error.group.signal = 3, error.all, 0x03000000u),
    BIT_VIEW(T_ERROR_DETECT, timecode.bit.drop = 1, timecode.all, 0x08),
    BIT_VIEW(T_ERROR_DETECT, timecode.bit.flag = 1, timecode.all, 0x80),
    BIT_VIEW(T_ERROR_DETECT, input.bit.ref = 3, input.all, 0x03),
    BIT_VIEW(T_ERROR_DETECT, input.bit.sdi = 1, input.all, 0x04),
    BIT_VIEW(T_ERROR_DETECT, audio.bit.ch16 = 1, audio.all, 0x8000),
    BIT_VIEW(T_ERROR_DETECT, audio.group.g2 = 0xF, audio.all, 0x00F0),
    BIT_VIEW(T_ERROR_DETECT, edh.bit.FF_EDH = 1, edh.all, 1u << 5),
    BIT_VIEW(T_ERROR_DETECT, edh.bit.ANC_UES = 1, edh.all, 1u << 14),
    BIT_VIEW(T_ERROR_DETECT, eye.bit.sdT_Jit = 1, eye.all, 1u << 12),
    BIT_VIEW(T_ERROR_DETECT, eye.bit._3gUnderShoot = 1, eye.all, 1u << 23),
    BIT_VIEW(T_ERROR_DETECT, eye.group.nonoAll = 0xFF, eye.all, 0xFF000000u),
    BIT_VIEW(T_ERROR_DETECT, event_mpeg.error.bit.no_signal = 1, event_mpeg.error.all, 1u << 12),
    BIT_VIEW(T_ERROR_DETECT, event_mpeg.error.bit.ts_frame_count = 1, event_mpeg.error.all, 1u << 26),
    BIT_VIEW(T_ERROR_DETECT, event_mpeg.error.bit.pid_a = 1, event_mpeg.error.all, 1u << 31),
    BIT_VIEW(T_Q_COUNT, countQ.bit.q32 = 1, countQ.all, 1u << 31),
    BIT_VIEW(T_Q_COUNT, countQ.group.groupQ2 = 1, countQ.all, 1u << 16),
    BIT_VIEW(T_Q_COUNT, countS.bit.s16 = 1, countS.all, 0x8000),
    BIT_VIEW(ChartFlag, bit.is_default = 1, all, 0x08),
    BIT_VIEW(ChartFlag, bit.judge_sub = 1, all, 0x20),
    BIT_VIEW(ChartCh, bit.l = 1, all, 0x80),
    BIT_VIEW(ChartCh, bit.rr = 1, all, 0x01),
    BIT_VIEW(ST_LOUDNESS_TRIGGER_MUTE, trigger.bit.original = 1, trigger.all, 0x10),
    BIT_VIEW(CC708TX, prmtr.bit.i = 1, prmtr.all, 0x02),
};

TEST(SegmentRecords, NamedBitsAreTheWordsBits) {
    for (const BitView &v : kBitViews) {
        EXPECT_EQ(v.wordAfter(), v.word) << v.assignment;
    }
}

}  // namespace
