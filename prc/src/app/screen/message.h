#pragma once
// The display program's link to c_core: the queues and segments it attaches
// at start-up, the pointers into them, and the client side of the parameter
// protocol through which every setting of c_core is changed or read.

#include <cstdint>

#include "audio_data.h"
#include "calib_data.h"
#include "caption_data.h"
#include "comm.h"
#include "error_table.h"
#include "eye_meas.h"
#include "mpeg_data.h"
#include "msg_records.h"
#include "sch_meas.h"
#include "status_data.h"

class MainWindow;
class QApplication;

extern int c_screen_pid;
extern int g_msgid_main_enb_dmy;  // c_core's ready marker
extern int m_msgid;               // queue 1, c_core's inbox: every request goes there
extern int g_msgid;               // queue 2: the start message and every reply
extern int err;                   // result of the latest queue operation or wrapper

extern MainWindow *c_mainWindow;
extern QApplication *c_a;

// How long a get waits for its reply before it fails (c_core may sit for
// seconds in a hardware reset); tests shorten it.
extern int gui_reply_timeout_ms;

// Segment ids and attach addresses, one pair per segment.
extern int shmid_base_mem_image, shmid_err, shmid_dmp, shmid_cal, shmid_comm, shmid_w00,
    shmid_w01, shmid_aud, shmid_analog, shmid_cc708, shmid_ccJp, shmid_mpeg;
extern uint8_t *shmaddr_base_mem_image, *shmaddr_err, *shmaddr_dmp, *shmaddr_cal,
    *shmaddr_comm, *shmaddr_w00, *shmaddr_w01, *shmaddr_aud, *shmaddr_analog, *shmaddr_cc708,
    *shmaddr_ccJp, *shmaddr_mpeg;

// Register image (`base_mem_image`): the image of bus address A of the
// display board lies at mainTopPos + A, that of slot s at inputSlotTop[s] + A.
extern uint8_t *mainTopPos;
extern uint8_t *inputSlotTop[4];
extern uint16_t *dumpY_Top[4], *dumpC_Top[4];  // luma and chroma dump line of window w

// Error tables (`err`): errTbl and the pointers at its members, set by
// error_table_pointers (error_table.h).

// Status and dump areas (`dmp`), calibration (`cal`), control area (`comm`).
extern STATUS_DATA_ST *pStatusBase;
extern uint8_t *pStatus[4];
extern T_DEBUG *pDebugD;
extern COMM_ST *comm;

// CEA-608 work area (`w00`), each pointer at the member of its name.
extern T_MAIN_PARAM *pMainParam;
extern T_MAP_PARAM *pCcDisplayMemory, *pCcNonDisplayMemory, *pCcDisplayMemory_Attrib,
    *pCcNonDisplayMemory_Attrib, *pCcDisplayMemory_BgAttrib, *pCcNonDisplayMemory_BgAttrib;
extern uint8_t *pCcDoubleControlFlag;
extern T_ETC_PARAM *pEtcParam;
extern uint16_t *pCcCcDecSelect, *pCcCcStatusClr, *pCcCcStatusRead, *pCcCdpPacketStatus,
    *pCcCdpPacketFlame, *pCcCdpPacketTimecode1, *pCcCdpPacketTimecode2, *pCcFifoStatus,
    *pCcCcFifoRead, *pCcCcFifoOutput, *pCcXdsFifoRead, *pCcXdsFifoOutput, *pCcPdPacketStatus;

// Measurement segments.
extern T_AUTO_MEAS *pMeasResult;    // `w01`
extern AUDIO_DATA_ST *audio_data;   // `aud`
extern T_SCH_MEAS *pMeansSch;       // `analog`
extern T_CC708 *pCc708;             // `cc708`
extern T_CC_JP *pCcJp;              // `ccJp`
extern MPEG_DATA_ST *pMpegData;     // `mpeg`

// Waits for c_core's ready marker, opens queues 1 and 2 and attaches the
// twelve segments; 0, or -1 after the first failure.
int init_msg_que(void);

// Waits for c_core's start message on queue 2; returns its size.
int get_start_msg(void);

// One request: mode 0 sets `*value`, mode 1 gets it. A set returns 0 without
// waiting; a get returns the reply's size with the value in `*value`. -1 when
// the send or the receive fails or no matching reply comes in time.
int comm_msg(unsigned short id, unsigned short mode, short index, GUI_MSG_UNI *value);

// Set or get of one parameter; 0, or -1 (then `*out` is left as it was).
int send_parameter(unsigned short id, short index, short value);
int read_parameter(unsigned short id, short index, short *out);
int send_flt_parameter(unsigned short id, short index, float value);
int read_flt_parameter(unsigned short id, short index, float *out);

// Sleeps `ns` nanoseconds (below one second); the result of nanosleep.
int nsleep_gui(unsigned long ns);
int c_core_nsleep(unsigned long ns);
