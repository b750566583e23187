#pragma once
// The register pointers of the ANC, caption and Net-Q pages: where in the
// register image of a window's input slot (`inputSlotTop`) each ANC item of
// the window's link lies. MainWindow::AncInterrupt and the Reg_* routines
// (QD_AncRegister.cpp) point them; the pages read through them. Each
// per-window pointer starts at a zero word of its own, the others null.

#include <cstdint>

// The time-code status word (pTimeCodeInfo1) is the status bar's (win_main.h).
extern uint16_t *pErrStatus[4], *pEdhFlag[4];
extern uint16_t *pQ_Status1[4], *pQ_Status2[4], *pS_Status[4];
extern uint16_t *pAncPacket1[4], *pAncPacket2[4], *pAncCcType[4];
// The second detection word of link A and of link B while the window's
// slot carries a dual-link or 3G signal.
extern uint16_t *pAncPacket2_DualA, *pAncPacket2_DualB;
// The dump area of the window drawn last re-pointed: 512 words.
extern uint16_t *pAncData;
extern uint16_t *pAncRam[4], *pAncUserLine[4], *pAncLineW1[4], *pAncLineW2[4];
extern uint16_t *pAncListLine, *pAncListSample, *pt_CmCatchUdw, *pt_CmDataUdw;
// The two-channel Net-Q check words of links A and B and their comparison,
// and the first detection words of links A and B.
extern uint16_t *pQvbA_Video, *pQvbB_Video, *pQvbA_Audio, *pQvbB_Audio, *pQvbA_Q_Count, *pQvbB_Q_Count,
    *pQvbA_StatusCode, *pQvbB_StatusCode, *pQvbA_Error1, *pQvbB_Error1, *pQvbA_Error2, *pQvbB_Error2,
    *pQvbC_Error, *pQvbA_StationMoji1, *pQvbA_StationMoji2, *pQvbA_StationMoji3, *pQvbB_StationMoji1,
    *pQvbB_StationMoji2, *pQvbB_StationMoji3, *pAncPacketA1, *pAncPacketB1;

// The external-reference registers of the window last read (ReadExtRefData)
// and their copies; for composite inputs the two state words stand in for
// the registers.
extern uint16_t *pExtRefV, *pExtRefH, *pExtRefPcb, *pExtRefDual;
extern uint16_t tempExtRefV, tempExtRefH, tempExtRefPcb, tempExtRefDual;
extern uint16_t analogExtRefPcb, analogExtRefDual;

// The text that AribLine, AribUserLine and the value formatters of the pages
// return; each call overwrites it.
extern char ancBuff[40];

// Word k of the dump area (0..511); 0 outside it or before the first re-point.
const int ANC_DUMP_WORDS = 512;
uint16_t AncDumpWord(int k);
