#pragma once
// MAIN_MNG_ST: c_core's private control block `manage`. It holds the ids and
// addresses of every inter-process object and the run-time state that the
// parts of c_core share. It is not in shared memory; no other program sees it.

#include <ctime>
#include <cstdint>

#include "comm.h"
#include "msg_records.h"
#include "status_data.h"

#define EXT_IMAGE_COUNT 8

// Receiver status words of one input slot.
struct T_SLOT_INFO {
    int16_t fpga_ver;
    int16_t fmt_wr[2];
    int16_t fmt_rd[2];          // per link: bits 10-14 format, bit 15 1/1.001, bit 8 locked; 0xFFFE no input
    int16_t eye_cnt;
    uint16_t payload_1_2[2];    // payload identifier words, in the interval block's byte order
    uint16_t payload_3_4[2];
    int16_t payload_change[2];  // a payload word changed since the last format check
};

struct MAIN_MNG_ST {
    // Inter-process objects.
    int msgid_main, msgid_gui, msgid_usbkey, msgid_remote, msgid_usbio, msgid_usbio_ivl,
        msgid_main_usbio, msgid_usbfile, msgid_snmp, msgid_rmtpnl, msgid_usbrmtpnl,
        msgid_snmptrap, msgid_main_enb_dmy;
    int shmid_parameter, shmid_last_preset, shmid_interval_read, shmid_base_mem_image;
    int shmid_ext_image[EXT_IMAGE_COUNT];
    int shmid_altera_conf, shmid_err, shmid_dmp, shmid_cal, shmid_comm, shmid_w00, shmid_w01,
        shmid_aud, shmid_analog, shmid_cc708, shmid_ccJp, shmid_mpeg;
    int semid_main_gui, semid_main_io;
    uint8_t *shmaddr_parameter, *shmaddr_last_preset, *shmaddr_interval_read, *shmaddr_base_mem_image;
    uint8_t *shmaddr_ext_image[EXT_IMAGE_COUNT];
    uint8_t *shmaddr_altera_conf, *shmaddr_err, *shmaddr_dmp, *shmaddr_cal, *shmaddr_comm,
        *shmaddr_w00, *shmaddr_w01, *shmaddr_aud, *shmaddr_analog, *shmaddr_cc708,
        *shmaddr_ccJp, *shmaddr_mpeg;

    // Register access and interval state.
    uint32_t ivl_ofs[8], ivl_len[8];
    int last_usbio_message;          // command code last sent to the USB I/O helper
    uint32_t last_usbio_req_no;      // number of the last request waited for (IO_SND_MSG_ST req_no)
    char remote_return_string[256];  // pending reply text of a remote or SNMP command
    int iio_00_bak, iio_00_rem_bak, iio_00_ch_a_bak, iio_00_ch_b_bak, iio_02_bak, iio_04_bak,
        iio_00_unit_1_bak, iio_00_unit_2_bak, iio_00_unit_3_bak, iio_00_unit_4_bak, iio_06_bak;
    int iio_00_last_read;            // the connector word the last poll read, confirmed or not (-1: none)
    T_SLOT_INFO slot_old[4], slot[4];
    uint16_t ft_slot_ch_base[4][2], ft_slot_ch[4][2];
    uint16_t lk_slot_ch[4][2];       // 0 locked, 1 unlocked
    uint16_t lk_sub_slot_ch[4][2];
    uint16_t dual_link_change[4], dual_link_match[4];
    uint16_t _3g_level_match[4];

    // Clock and panel.
    struct tm time_ptr;              // date and time last set on the instrument
    MSG_ST led_msg;                  // key and LED message as last sent (USBKEY_MSG_ST layout)
    int aes_lvl_gui_read;

    // Boot, display and dump state.
    int act_boot_io_phase;
    int act_sweep_enable;
    STATUS_DATA_ST *status_base;
    uint8_t *status[4];
    int dump_sample_full[4][2];
    uint16_t *inputPlatformTop, *inputSlotTop[4], *dumpY_Top[4], *dumpC_Top[4];
    COMM_ST *comm;
    int fileVersion;
    int persist_reflesh, persist_selsect, persist_last_disp;
    int persist_last_mode[4];
    int par_rem_count, par_rem_diff, par_rem_ch_a_count, par_rem_ch_a_diff, par_rem_ch_b_count,
        par_rem_ch_b_diff, par_rem_unit_1_count, par_rem_unit_1_diff, par_rem_unit_2_count,
        par_rem_unit_2_diff, par_rem_unit_3_count, par_rem_unit_3_diff, par_rem_unit_4_count,
        par_rem_unit_4_diff;

    // Devices and panel control.
    int usbupdt_fd, usbio_fd, usb2io_fd;
    int div_fmt_count;               // interval blocks since the last format check
    int lcd_auto_off_counter;        // seconds since the last panel activity
    int net_param_change;
    int key_action_enable;
    int display_change;
    int cap_frm_enable_window[4];
    int cap_frm_enable, cap_frm_bmp_end, cap_frm_ddump_enable;
    int power_off, pwsw_no_act;
    int gui_wave_disp_cont;          // 1 while the waveform display runs
    int cs_wfm_var_ofs[4];
    uint16_t cs_sync_lock_old[4], cs_sync_lock[4];
    uint16_t disp_4y_wfm[4];
    uint16_t count_4y_wfm;
    int sdi_link_system_stat[4], sdi_link_type_stat[4];
    int eye_eye_enable, eye_jitter_enable;

    // Caption rings, per display window.
    uint8_t ccRingBuff[4][8192];
    uint16_t ccRingBuffReadCounter[4], ccRingBuffWriteCounter[4];
    uint8_t *ccRingBuffReadPt[4], *ccRingBuffWritePt[4];

    // Remote and SNMP state.
    uint16_t remote_gui_refresh;
    uint16_t remote_slot_number;
    uint32_t remote_gui_enum, remote_gui_slot_disp;
    uint32_t remote_return_check_enum; // parameter id whose application releases the reply
    uint32_t remote_usbio_enable;
    uint32_t remote_capture_enable;
    int id_remote_snmp;
    int snmp_eye_detect;
    float snmp_eye_resultDataAmp;
    uint16_t snmp_eye_resultDataTr, snmp_eye_resultDataTf, snmp_eye_resultDataTrTf,
        snmp_eye_resultDataT_Jit_Sec, snmp_eye_resultDataA_Jit_Sec;
    float snmp_eye_resultDataT_Jit_Ui, snmp_eye_resultDataA_Jit_Ui;
    double snmp_eye_resultDataOverShoot, snmp_eye_resultDataUnderShoot;

    // Editions, boards and flags.
    uint8_t so_select;               // edition number
    uint8_t audio_board;
    uint8_t error_beep;              // an alarm asks for the error beep
    uint8_t slux_dual_422_ab[4];
    int adv7180reset[4];             // 0xFFFE decoder reset requested, 0xFFFF idle
    int shortcut_led_count;
    int fpga_init_done;
    uint8_t rmtpnl_led[100];
    uint8_t usbrmtpnl_enb;
    uint8_t rmt_start_up;
    int16_t bak3gLinkType[4];
    int16_t stat_duallink[4];
    int16_t stat_duallink_ch[4][2];
    uint16_t adj_02a[4][2], dmy_fmt_rd[4][2], dmy_payload_1_2[4][2], dmy_payload_3_4[4][2];
    uint8_t update_enable;
    int enable_lastmemory;           // 1: every stored change is written back
    int enable_debug;
};

#define REMOTE_NO_REPLY 1785         // remote_return_check_enum: nothing awaited
#define ADV7180_RESET_REQUEST 0xFFFE
#define ADV7180_RESET_IDLE 0xFFFF
