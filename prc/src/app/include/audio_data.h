#pragma once
// The audio segment `aud` (AUDIO_DATA_ST): per digital audio unit its lock
// masks, levels, error counters and channel status, the Dolby decoder's
// metadata and stream status, and the loudness chart block. Arrays of four
// are indexed by the slot of the audio unit, not by display window.
// c_core writes it; the display program reads it and writes only
// `count_reset`, `dolby_crc`, `surr_corr` and `chart.ch`.

#include <cstddef>
#include <cstdint>

// What is fitted on one audio unit.
struct AUDIO_CFG_INFO_ST {
    int32_t is_exp_board_exists;  // 1: 16-channel expansion board fitted
    int32_t is_dolby_e_exists;    // non-zero: Dolby decoder module fitted
};
static_assert(sizeof(AUDIO_CFG_INFO_ST) == 8, "AUDIO_CFG_INFO_ST");
static_assert(offsetof(AUDIO_CFG_INFO_ST, is_dolby_e_exists) == 4, "is_dolby_e_exists");

// The unit's per-channel error masks of the last interval, bit n = channel n+1.
union AUDIO_EVENT_UN {
    uint16_t reg[7];
    struct {
        uint16_t valid;
        uint16_t crc;
        uint16_t clip;
        uint16_t mute;
        uint16_t over;
        uint16_t parity;
        uint16_t codevio;
    } elem;
};
static_assert(sizeof(AUDIO_EVENT_UN) == 14, "AUDIO_EVENT_UN");

// Measurements of one audio unit. Levels are linear magnitudes left-aligned
// in 24 bits; masks have bit n = channel n+1.
struct AUDIO_MEAS_DATA_ST {
    uint16_t lock;               // locked channels, after the Dolby override
    uint16_t srclock;            // locked channels as the unit reports them
    uint32_t level[16];          // loudness display: [8], [9] short-term main / sub
    uint32_t peak_level[16];
    uint32_t correlation[8];     // signed 24-bit, 22 fraction bits (+1.0 = 0x400000)
    uint16_t err_level_over[16];
    uint16_t err_clip[16];
    uint16_t err_mute[16];
    uint16_t err_parity[16];
    uint16_t err_validity[16];
    uint16_t err_crc[16];        // channel-status CRC
    uint16_t err_code_vio[16];   // bi-phase code violation
    uint16_t err_chart[16];      // reserved, stays zero
    uint8_t ch_status[24];       // channel-status bytes of the chosen channel
    uint8_t user_bit[24];        // user data of the chosen channel
    uint16_t resolution[16];     // [0]: detected word length in bits
    uint16_t format[16];         // 1: professional channel status
    int16_t is_pcm[2][16];       // [0] routing settled, [1] previous check
    int32_t count_reset;         // 1: error counters just reset
    uint32_t surr_corr[12];      // surround correlation words of the display program
    AUDIO_EVENT_UN event;
};
static_assert(sizeof(AUDIO_MEAS_DATA_ST) == 664, "AUDIO_MEAS_DATA_ST");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, srclock) == 2, "srclock");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, level) == 4, "level");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, peak_level) == 68, "peak_level");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, correlation) == 132, "correlation");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_level_over) == 164, "err_level_over");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_clip) == 196, "err_clip");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_mute) == 228, "err_mute");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_parity) == 260, "err_parity");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_validity) == 292, "err_validity");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_crc) == 324, "err_crc");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_code_vio) == 356, "err_code_vio");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, err_chart) == 388, "err_chart");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, ch_status) == 420, "ch_status");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, user_bit) == 444, "user_bit");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, resolution) == 468, "resolution");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, format) == 500, "format");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, is_pcm) == 532, "is_pcm");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, count_reset) == 596, "count_reset");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, surr_corr) == 600, "surr_corr");
static_assert(offsetof(AUDIO_MEAS_DATA_ST, event) == 648, "event");

// Decoded Dolby metadata of one audio unit. Per-programme fields are [8]
// for programmes 0..7; the AC-3 pages use index 0.
struct DOLBY_METADATA_ST {
    int16_t bsfmt;               // 4..6 Dolby E, 0..3 AC-3
    int16_t frmrate;
    int16_t frmcnt;
    int16_t bsid;
    int16_t stream;
    int16_t fscod;
    int16_t pgmcfg;
    int16_t pdtext[8];
    char pdtext_ascii[8][50];    // programme description, 32 characters used
    int16_t lfeon[8];
    int16_t bsmod[8];
    int16_t cmxlev[8];
    int16_t smxlev[8];
    int16_t acmod[8];
    int16_t dlnrm[8];
    int16_t rmtype[8];
    int16_t mixlev[8];
    int16_t adprodie[8];
    int16_t rfpremph[8];
    int16_t dsmod[8];
    int16_t drate[8];
    int16_t xbsile[8];
    int16_t ltrtsm[8];
    int16_t ltrtcm[8];
    int16_t dmxm[8];
    int16_t lorosm[8];
    int16_t lorocm[8];
    int16_t xbsi2e[8];
    int16_t dsrxm[8];
    int16_t dhphm[8];
    int16_t adctyp[8];
    int16_t dynrnge[8];
    int16_t compre[8];
    int16_t origbs[8];
    int16_t copyrtb[8];
    int16_t hpfon[8];
    int16_t bwlpfon[8];
    int16_t lfelpfon[8];
    int16_t suratton[8];
    int16_t sur90on[8];
    int16_t compr[8];
    int16_t dynrng[8];
    int16_t tchrs;
    int16_t tcmin;
    int16_t tcsec;
    int16_t tcfrm;
    int16_t dropfrm;
    int16_t tcdly;
    int16_t majrev;
    int16_t minrev;
    int16_t intrev;
    int16_t patch;
    int16_t errcnte;
    int16_t errcntd;
    int16_t chksm;
    int16_t is_valid;            // 1 after every readout
};
static_assert(sizeof(DOLBY_METADATA_ST) == 986, "DOLBY_METADATA_ST");
static_assert(offsetof(DOLBY_METADATA_ST, frmrate) == 2, "frmrate");
static_assert(offsetof(DOLBY_METADATA_ST, frmcnt) == 4, "frmcnt");
static_assert(offsetof(DOLBY_METADATA_ST, bsid) == 6, "bsid");
static_assert(offsetof(DOLBY_METADATA_ST, stream) == 8, "stream");
static_assert(offsetof(DOLBY_METADATA_ST, fscod) == 10, "fscod");
static_assert(offsetof(DOLBY_METADATA_ST, pgmcfg) == 12, "pgmcfg");
static_assert(offsetof(DOLBY_METADATA_ST, pdtext) == 14, "pdtext");
static_assert(offsetof(DOLBY_METADATA_ST, pdtext_ascii) == 30, "pdtext_ascii");
static_assert(offsetof(DOLBY_METADATA_ST, lfeon) == 430, "lfeon");
static_assert(offsetof(DOLBY_METADATA_ST, bsmod) == 446, "bsmod");
static_assert(offsetof(DOLBY_METADATA_ST, cmxlev) == 462, "cmxlev");
static_assert(offsetof(DOLBY_METADATA_ST, smxlev) == 478, "smxlev");
static_assert(offsetof(DOLBY_METADATA_ST, acmod) == 494, "acmod");
static_assert(offsetof(DOLBY_METADATA_ST, dlnrm) == 510, "dlnrm");
static_assert(offsetof(DOLBY_METADATA_ST, rmtype) == 526, "rmtype");
static_assert(offsetof(DOLBY_METADATA_ST, mixlev) == 542, "mixlev");
static_assert(offsetof(DOLBY_METADATA_ST, adprodie) == 558, "adprodie");
static_assert(offsetof(DOLBY_METADATA_ST, rfpremph) == 574, "rfpremph");
static_assert(offsetof(DOLBY_METADATA_ST, dsmod) == 590, "dsmod");
static_assert(offsetof(DOLBY_METADATA_ST, drate) == 606, "drate");
static_assert(offsetof(DOLBY_METADATA_ST, xbsile) == 622, "xbsile");
static_assert(offsetof(DOLBY_METADATA_ST, ltrtsm) == 638, "ltrtsm");
static_assert(offsetof(DOLBY_METADATA_ST, ltrtcm) == 654, "ltrtcm");
static_assert(offsetof(DOLBY_METADATA_ST, dmxm) == 670, "dmxm");
static_assert(offsetof(DOLBY_METADATA_ST, lorosm) == 686, "lorosm");
static_assert(offsetof(DOLBY_METADATA_ST, lorocm) == 702, "lorocm");
static_assert(offsetof(DOLBY_METADATA_ST, xbsi2e) == 718, "xbsi2e");
static_assert(offsetof(DOLBY_METADATA_ST, dsrxm) == 734, "dsrxm");
static_assert(offsetof(DOLBY_METADATA_ST, dhphm) == 750, "dhphm");
static_assert(offsetof(DOLBY_METADATA_ST, adctyp) == 766, "adctyp");
static_assert(offsetof(DOLBY_METADATA_ST, dynrnge) == 782, "dynrnge");
static_assert(offsetof(DOLBY_METADATA_ST, compre) == 798, "compre");
static_assert(offsetof(DOLBY_METADATA_ST, origbs) == 814, "origbs");
static_assert(offsetof(DOLBY_METADATA_ST, copyrtb) == 830, "copyrtb");
static_assert(offsetof(DOLBY_METADATA_ST, hpfon) == 846, "hpfon");
static_assert(offsetof(DOLBY_METADATA_ST, bwlpfon) == 862, "bwlpfon");
static_assert(offsetof(DOLBY_METADATA_ST, lfelpfon) == 878, "lfelpfon");
static_assert(offsetof(DOLBY_METADATA_ST, suratton) == 894, "suratton");
static_assert(offsetof(DOLBY_METADATA_ST, sur90on) == 910, "sur90on");
static_assert(offsetof(DOLBY_METADATA_ST, compr) == 926, "compr");
static_assert(offsetof(DOLBY_METADATA_ST, dynrng) == 942, "dynrng");
static_assert(offsetof(DOLBY_METADATA_ST, tchrs) == 958, "tchrs");
static_assert(offsetof(DOLBY_METADATA_ST, tcmin) == 960, "tcmin");
static_assert(offsetof(DOLBY_METADATA_ST, tcsec) == 962, "tcsec");
static_assert(offsetof(DOLBY_METADATA_ST, tcfrm) == 964, "tcfrm");
static_assert(offsetof(DOLBY_METADATA_ST, dropfrm) == 966, "dropfrm");
static_assert(offsetof(DOLBY_METADATA_ST, tcdly) == 968, "tcdly");
static_assert(offsetof(DOLBY_METADATA_ST, majrev) == 970, "majrev");
static_assert(offsetof(DOLBY_METADATA_ST, minrev) == 972, "minrev");
static_assert(offsetof(DOLBY_METADATA_ST, intrev) == 974, "intrev");
static_assert(offsetof(DOLBY_METADATA_ST, patch) == 976, "patch");
static_assert(offsetof(DOLBY_METADATA_ST, errcnte) == 978, "errcnte");
static_assert(offsetof(DOLBY_METADATA_ST, errcntd) == 980, "errcntd");
static_assert(offsetof(DOLBY_METADATA_ST, chksm) == 982, "chksm");
static_assert(offsetof(DOLBY_METADATA_ST, is_valid) == 984, "is_valid");

// One committed chart column; -999 in both levels marks an empty column.
struct AUDIO_CHART_DATA_ST {
    float peakLevel;
    float minLevel;
    uint8_t qExist;              // always 0
};
static_assert(sizeof(AUDIO_CHART_DATA_ST) == 12, "AUDIO_CHART_DATA_ST");
static_assert(offsetof(AUDIO_CHART_DATA_ST, minLevel) == 4, "minLevel");
static_assert(offsetof(AUDIO_CHART_DATA_ST, qExist) == 8, "qExist");

// The column being accumulated; -999 while nothing has arrived.
struct AUDIO_CHART_DATA_BUF_ST {
    float peakLevelBuf;
    float minLevelBuf;
    int16_t sampleCount;         // always 0
};
static_assert(sizeof(AUDIO_CHART_DATA_BUF_ST) == 12, "AUDIO_CHART_DATA_BUF_ST");
static_assert(offsetof(AUDIO_CHART_DATA_BUF_ST, minLevelBuf) == 4, "minLevelBuf");
static_assert(offsetof(AUDIO_CHART_DATA_BUF_ST, sampleCount) == 8, "sampleCount");

// The chart of one loudness group for one chart span. [0] short-term curve,
// [1] long-term (integrated) curve.
struct AUDIO_CHART_ST {
    AUDIO_CHART_DATA_ST chartData[2][750];
    AUDIO_CHART_DATA_BUF_ST chartBufData[2];
    uint16_t dispStart;          // newest column; older ones follow modulo 750
};
static_assert(sizeof(AUDIO_CHART_ST) == 18028, "AUDIO_CHART_ST");
static_assert(offsetof(AUDIO_CHART_ST, chartBufData) == 18000, "chartBufData");
static_assert(offsetof(AUDIO_CHART_ST, dispStart) == 18024, "dispStart");

// Mute-trigger state of the loudness measurement.
struct ST_LOUDNESS_TRIGGER_MUTE {
    union {
        uint8_t all;
        struct {
            uint8_t active : 1;
            uint8_t mute1 : 1;
            uint8_t wave1kHz : 1;
            uint8_t mute2 : 1;
            uint8_t original : 1;
            uint8_t : 3;
        } bit;
    } trigger;
    uint16_t err;                // raw mute bits of input channels 0..15
};
static_assert(sizeof(ST_LOUDNESS_TRIGGER_MUTE) == 4, "ST_LOUDNESS_TRIGGER_MUTE");
static_assert(offsetof(ST_LOUDNESS_TRIGGER_MUTE, err) == 2, "ST_LOUDNESS_TRIGGER_MUTE.err");

// Segment `aud`.
struct AUDIO_DATA_ST {
    AUDIO_CFG_INFO_ST info[4];
    AUDIO_MEAS_DATA_ST data[4];
    DOLBY_METADATA_ST metadata[4];
    // Dolby stream status.
    struct {
        int16_t dstrmstat;       // embedded Dolby stream status on the related SDI input
        int16_t frameloc_h;      // frame location of that stream
        int16_t frameloc_v;
        uint16_t dolby_crc_raw;  // decoder's running CRC error count
        uint16_t dolby_crc_ref;  // raw count at the last error reset
        uint16_t dolby_crc;      // count shown: raw - ref
        uint16_t bsfmt;          // copy of metadata bsfmt
    } yametadata[4];
    // Loudness chart and gating results of the measured unit. LKFS; -999 = none.
    struct {
        int16_t inputSlot;       // not written
        union {
            uint8_t all;
            struct {
                uint8_t measure : 1;     // measurement running
                uint8_t disp : 1;        // final result of the last measurement available
                uint8_t clear : 1;       // reset requested
                uint8_t is_default : 1;  // reset, nothing measured since
                uint8_t judge_main : 1;  // 1 = OK
                uint8_t judge_sub : 1;   // 1 = OK
                uint8_t : 2;
            } bit;
        } flag;
        union {
            uint8_t all;
            struct {
                uint8_t rr : 1, rl : 1, rs : 1, ls : 1, lfe : 1, c : 1, r : 1, l : 1;
            } bit;
        } ch;                    // loudness channels in use
        AUDIO_CHART_ST mainData[8];  // one per chart span
        AUDIO_CHART_ST subData[8];
        float peakHold[8];       // peak hold of input channels 0..7, dBFS; -999.9 after reset
        struct {
            struct {
                float abs;       // absolute-gated long-term loudness
                float rel;       // relative-gated: the integrated loudness shown
            } main, sub;
        } gating;
        struct {
            float main;          // highest short-term loudness of the newest 2-minute column
            float sub;
        } s_term;
        struct {
            float main;
            float sub;
        } l_term;
        struct {
            int32_t timecode;    // BCD hh mm ss ff of the input
            int32_t start;       // trigger start, frames 0
            int32_t end;         // trigger end, frames 0
        } trigger;
        struct {
            float yz;            // vertical magnification of the magnified chart
        } mag;
        ST_LOUDNESS_TRIGGER_MUTE mute;
        uint32_t pBuffer;        // pointer word, not written
    } chart;
};
static_assert(sizeof(AUDIO_DATA_ST) == 295228, "AUDIO_DATA_ST");
static_assert(offsetof(AUDIO_DATA_ST, info) == 0, "info");
static_assert(offsetof(AUDIO_DATA_ST, data) == 32, "data");
static_assert(offsetof(AUDIO_DATA_ST, metadata) == 2688, "metadata");
static_assert(offsetof(AUDIO_DATA_ST, yametadata) == 6632, "yametadata");
static_assert(sizeof(AUDIO_DATA_ST::yametadata[0]) == 14, "yametadata record");
static_assert(offsetof(AUDIO_DATA_ST, yametadata[0].frameloc_h) == 6634, "frameloc_h");
static_assert(offsetof(AUDIO_DATA_ST, yametadata[0].frameloc_v) == 6636, "frameloc_v");
static_assert(offsetof(AUDIO_DATA_ST, yametadata[0].dolby_crc_raw) == 6638, "dolby_crc_raw");
static_assert(offsetof(AUDIO_DATA_ST, yametadata[0].dolby_crc_ref) == 6640, "dolby_crc_ref");
static_assert(offsetof(AUDIO_DATA_ST, yametadata[0].dolby_crc) == 6642, "dolby_crc");
static_assert(offsetof(AUDIO_DATA_ST, yametadata[0].bsfmt) == 6644, "bsfmt");
static_assert(offsetof(AUDIO_DATA_ST, chart) == 6688, "chart");
static_assert(sizeof(AUDIO_DATA_ST::chart) == 288540, "chart block");
static_assert(offsetof(AUDIO_DATA_ST, chart.flag) == 6690, "chart.flag");
static_assert(offsetof(AUDIO_DATA_ST, chart.ch) == 6691, "chart.ch");
static_assert(offsetof(AUDIO_DATA_ST, chart.mainData) == 6692, "chart.mainData");
static_assert(offsetof(AUDIO_DATA_ST, chart.subData) == 150916, "chart.subData");
static_assert(offsetof(AUDIO_DATA_ST, chart.peakHold) == 295140, "chart.peakHold");
static_assert(offsetof(AUDIO_DATA_ST, chart.gating.main.abs) == 295172, "gating.main.abs");
static_assert(offsetof(AUDIO_DATA_ST, chart.gating.main.rel) == 295176, "gating.main.rel");
static_assert(offsetof(AUDIO_DATA_ST, chart.gating.sub.abs) == 295180, "gating.sub.abs");
static_assert(offsetof(AUDIO_DATA_ST, chart.gating.sub.rel) == 295184, "gating.sub.rel");
static_assert(offsetof(AUDIO_DATA_ST, chart.s_term.main) == 295188, "s_term.main");
static_assert(offsetof(AUDIO_DATA_ST, chart.s_term.sub) == 295192, "s_term.sub");
static_assert(offsetof(AUDIO_DATA_ST, chart.l_term.main) == 295196, "l_term.main");
static_assert(offsetof(AUDIO_DATA_ST, chart.l_term.sub) == 295200, "l_term.sub");
static_assert(offsetof(AUDIO_DATA_ST, chart.trigger.timecode) == 295204, "trigger.timecode");
static_assert(offsetof(AUDIO_DATA_ST, chart.trigger.start) == 295208, "trigger.start");
static_assert(offsetof(AUDIO_DATA_ST, chart.trigger.end) == 295212, "trigger.end");
static_assert(offsetof(AUDIO_DATA_ST, chart.mag.yz) == 295216, "mag.yz");
static_assert(offsetof(AUDIO_DATA_ST, chart.mute) == 295220, "mute");
static_assert(offsetof(AUDIO_DATA_ST, chart.mute.err) == 295222, "mute.err");
static_assert(offsetof(AUDIO_DATA_ST, chart.pBuffer) == 295224, "pBuffer");
