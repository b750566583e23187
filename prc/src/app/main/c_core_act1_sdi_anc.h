#pragma once
// The ANC capture of each display window on its SDI unit: the filter that
// looks for one packet (DID/SDID) by the window's status page, and the
// per-refresh readers that bring the caught packet, its lines, the
// line/sample and CM areas and the external-reference phase into the
// register image, from which the display program draws. Windows are 0..3.

#include <cstdint>

// The 10-bit word of an 8-bit identifier: bit 8 even parity of bits 0-7,
// bit 9 its inverse.
constexpr uint16_t anc_parity(uint16_t value)
{
    int bits = 0;
    for (int b = 0; b < 8; b++)
        bits += value >> b & 1;
    return (uint16_t)(value | (bits & 1 ? 0x100 : 0x200));
}

// Link choice of the register groups: 0 A, 1 B, -1 no access.
enum AncGroup { ANC_GROUP_CAPTURE, ANC_GROUP_YC, ANC_GROUP_CM, ANC_GROUP_LINE_SAMPLE };
int anc_link(short window, AncGroup group);
// Offset of the window's 1024-byte ANC data area on a link.
uint32_t anc_data_area(short window, int link);

// Bus base of the window's slot when it holds an SDI unit, else 0.
int get_sdi_slot(int window);
// 1 when the window's input is a 525 or 625 signal.
int chk_hd_sd(short window);

void set_did_sdid(short window);
void get_v_anc(short window);
void get_ivl(short window);

void regDidSdid(uint16_t did, uint16_t sdid, uint16_t control, short window);
void regYCselect(uint16_t select, short window);
// 1 a packet was caught, 0 none, -1 no SDI unit or a failed read.
int chkAncEnb(int window);
void setAncEnd(short window);
void regAncDidSdidSetRam(short window);
void regAncLine(int window);
void regAncUserLine(short window);
// 0 after a complete read (or nothing caught), -1 without SDI unit or when
// the area did not arrive.
int regDumpArea(short window);
int regCmCatchArea(short window);
int regCmDataArea(short window);
int regLineSampleArea(short window);
void regExtRef(short window);
