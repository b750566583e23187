// Start-up and hardware reset.
//
// c_core_hard_init runs once, when the output helper reports the hardware
// ready; every step runs in its fixed order, a fatal step ends it with -1
// before the display program is told to start. Boot marker files under
// "/tmp" let an outside observer follow it.

#include "c_core_init.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "QD_Error.h"
#include "QD_SoSelect.h"
#include "QD_closed_caption_sub.h"
#include "QD_closed_caption_708.h"
#include "QD_closed_caption_jp.h"
#include "QD_kam_anc_data.h"
#include "c_core.h"
#include "c_core_act0_ctl_led.h"
#include "c_core_act0_ctl_phone.h"
#include "c_core_act0_ctl_rmt.h"
#include "c_core_act0_ctl_sys.h"
#include "c_core_act1_sdi.h"
#include "c_core_act1_sdi_com.h"
#include "c_core_act1_sdi_sub_plt_dump.h"
#include "c_core_act1_sdi_sub_plt_img.h"
#include "c_core_act2_aud.h"
#include "c_core_act3_eye.h"
#include "c_core_act4_cs.h"
#include "c_core_act5_mpeg.h"
#include "c_core_act6_output.h"
#include "c_core_cap.h"
#include "c_core_cpuif.h"
#include "c_core_init_lastmem.h"
#include "c_core_rem.h"
#include "c_core_snmp.h"
#include "c_core_usbio.h"
#include "ipc_msg.h"
#include "number_text.h"

namespace {

// c_core_driver_check tries this node up to three times and turns to the usbio node only when all
// three opens fail.
const char USB2IO_NODE[] = "/work/usb2io_Control";
const char USBIO_NODE[] = "/work/usbio_Control";
const char NETINFO[] = "/tmp/netinfo";

// Model 1 is the second model; every other value, 0 included, counts as the main one.
bool main_model(void) { return manage.comm->model != 1; }

// True when the path can be opened for reading, so a file that exists but cannot be opened counts
// as absent.
bool file_exists(const char *path)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// "/mnt/cfg" is read-only but for the moment of a removal.
void cfg_remove(const char *pattern)
{
    // The longest path passed here is 32 characters, so with "rm -fr " before it the command fits
    // with room to spare; keep that in mind when adding longer patterns. A "*" in the pattern is
    // left for the shell to expand.
    char cmd[128];
    snprintf(cmd, sizeof cmd, "rm -fr %s", pattern);
    c_core_shell("mount -o remount,rw /mnt/cfg");
    c_core_shell(cmd);
    c_core_shell("mount -o remount,ro /mnt/cfg");
}

// Platform files of the other model.
void remove_other_model_files(void)
{
    // The prefix is that of the model this unit is not: a main model looks for KT6210 files, the
    // second model for KT3470 files.
    const char *prefix = main_model() ? "KT6210" : "KT3470";
    const char *names[] = {"U101.rbf", "U201.rbf", "U701.rpd"};
    bool any = false;
    for (const char *n : names) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/cfg/%s_%s", prefix, n);
        any |= file_exists(path);
    }
    // Without a match the configuration area is not remounted, so an ordinary start leaves it
    // read-only throughout. One match is enough to remove everything under the prefix that begins
    // with "U", not just the three names tested.
    if (any) {
        char pattern[64];
        snprintf(pattern, sizeof pattern, "/mnt/cfg/%s_U*", prefix);
        cfg_remove(pattern);
    }
}

// c_core_altera_file_sel chooses neither of these images for a 3G board. Each one found costs its
// own remount to writable and back.
void remove_obsolete_3g_images(void)
{
    const char *obsolete[] = {"/mnt/cfg/KT34SER06_U481_3GA.rbf", "/mnt/cfg/KT34SER06_U481_DUAL.rbf"};
    for (const char *path : obsolete)
        if (file_exists(path))
            cfg_remove(path);
}

// Either mark is enough: the work directory or the marker file. c_core_hard_init stores the answer
// in manage.update_enable before load_store, which branches on it.
bool update_running(void)
{
    DIR *d = opendir("/tmp/p2/work");
    if (d) {
        closedir(d);
        return true;
    }
    return file_exists("/tmp/update_ram_only");
}

// Sets linkFormat to 0 in every input configuration. It runs ahead of the store check in both the
// start and the reset, so the check and link_mismatch see the forced value rather than the stored
// one.
void force_single_link_in_edition_4(void)
{
    if (GetSoSelect() == 4)
        for (CONFIG_INPUT_ST &c : last_mem->lstConfigInput)
            c.pstSdiConfig.linkFormat = 0;
}

// When `check` finds the store bad (and says which field): `defaults` (if
// any) into it, said in the log, then save it; false, with the start-up's
// error line, when the save fails.
bool store_checked(int (*check)(void), void (*defaults)(void), const char *what)
{
    // A result of 0 or more means the store is good, and then nothing is written.
    if (check() >= 0)
        return true;
    // With null defaults the store is saved just as the check left it; c_core_hard_reset uses it
    // this way.
    if (defaults) {
        printf("c_core_init: %s loaded: a field out of range in the store check\n", what);
        defaults();
    }
    if (c_core_last_memory_write() == USBIO_FIN_OK)
        return true;
    printf("c_core_init:ERR:LAST MEMORY WRITE.\n");
    return false;
}

// Step 9 of the start: the parameter store; -1 when it cannot be read or saved.
int load_store(void)
{
    // An update start returns 0 without checking or saving the store, and a failed read is only
    // logged because the defaults replace its contents.
    if (manage.update_enable) {
        printf("********* UPDATE **********\n");
        c_core_shell("rm -fr /tmp/p1/*");
        // An update takes the measurement defaults whatever the memory gave.
        if (c_core_last_memory_read() != USBIO_FIN_OK)
            printf("c_core_init:update start: store not read, defaults taken.\n");
        printf("c_core_init: measurement defaults loaded: an update start\n");
        c_core_default_set();
        return 0;
    }
    printf("********* Not UPDATE **********\n");
    // The result is kept while the MPEG recovery step runs, so that step takes place after a
    // failed read too; only then does a failure end the start.
    int rc = c_core_last_memory_read();
    c_core_act_mpeg_recovoery_param();
    if (rc != USBIO_FIN_OK) {
        printf("c_core_init:ERR:LAST MEMORY WRITE.\n");
        return -1;
    }
    force_single_link_in_edition_4();
    if (!store_checked(c_core_last_memory_check, c_core_default_set, "measurement defaults"))
        return -1;
    c_core_jdg_analog_output_param();
    // This copy is what link_mismatch compares a 3G slot's linkType with. It is taken after the
    // check, so it holds the value that the check or the defaults left. c_core_sdi_link_change
    // renews it after a successful reload.
    for (int s = 0; s < 4; s++)
        manage.bak3gLinkType[s] = last_mem->lstConfigInput[s].pstSdiConfig.linkType;
    return 0;
}

// The scan refreshes lstRealBoadId, so a caller that needs the previous ids must copy them first,
// as c_core_hard_init does.
int scan_ids(void)
{
    if (c_core_get_id_ver() == -1) {
        printf("c_core_init:ERR:GET_ID/VER.\n");
        return -1;
    }
    return 0;
}

// Prints and state resets per input slot before the interval transfers start.
void reset_slot_state(void)
{
    for (int s = 0; s < 4; s++) {
        // The ids are signed 16-bit values. Without the cast an id such as 0x8001 would be
        // sign-extended and printed as ffff8001.
        printf("last_mem->lstBoadId.idSlot[%d] = %04x\n", s, (uint16_t)last_mem->lstBoadId.idSlot[s]);
        printf("last_mem->lstRealBoadId.idSlot[%d] = %04x\n", s, (uint16_t)last_mem->lstRealBoadId.idSlot[s]);
        manage.slot_old[s].fmt_rd[0] = manage.slot_old[s].fmt_rd[1] = -1;
        // Slot s owns rows 2s and 2s + 1 of the table, so slot index 3 clears rows 6 and 7.
        slot_ivl[s * 2][1] = slot_ivl[s * 2 + 1][1] = 0;
        manage.cs_sync_lock_old[s] = manage.cs_sync_lock[s] = 0xFFFF;
    }
}

// Runs for the four input slots whatever board they hold. Both the start and the reset call it
// after act_cs_init.
void sdi_3g_outputs(void)
{
    for (int s = 0; s < 4; s++) {
        sdi_3g_internal_output_switch(s);
        sdi_3g_pattern_format(s);
        sdi_3g_pattern_select(s);
    }
}

// Sets the image mask again between the early start steps, with the step number in the log before
// and after. The matching calls with 0, one per window, stand near the end of c_core_hard_init.
void masked_step(int n)
{
    printf("[INIT:img%ds]\n", n);
    c_core_act_sdi_img_mask(1, 0);
    printf("[INIT:img%de]\n", n);
}

// The configured type of the slot's loaded image no longer fits its settings.
bool link_mismatch(short slot)
{
    const T_SDI_CONFIG &c = last_mem->lstConfigInput[slot].pstSdiConfig;
    switch (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[slot])) {
    case BOARD_SDI:
        // Only zero against non-zero counts here: a linkFormat of 2 against a recorded 1 still
        // fits, while 0 against 1 does not. The 0xFFFF set at start-up counts as non-zero.
        return (c.linkFormat == 0) != (manage.sdi_link_system_stat[slot] == 0);
    case BOARD_3G_SDI:
        // A 3G board is compared by exact value, so every change of linkType asks for another
        // image load.
        return manage.bak3gLinkType[slot] != c.linkType;
    default:
        return false;
    }
}

// Turns a slot index from 0 to 3 into the configuration number c_core_altera_conf expects; the
// output slots 5 and 6 have no entry.
const int slot_config_number[4] = {CONF_NO_SLOT1, CONF_NO_SLOT2, CONF_NO_SLOT3, CONF_NO_SLOT4};

} // namespace

// Looks for "HW" from the start of the text and takes the first place where a whole address
// follows. A place that fails does not end the search. With a len of 0 or less the loop does not
// run, so a failed read can be passed straight in.
bool c_core_mac_parse(const char *text, int len, uint8_t mac[6])
{
    // Filled first, so that every path without a match leaves the six 0xFF bytes.
    memset(mac, 0xFF, 6);
    // "HWaddr 02:00:5E:10:0A:3C": the last digit sits at p + 23; an address
    // that is not six pairs of hexadecimal digits is no address.
    for (int p = 0; p + 23 < len; p++) {
        if (text[p] != 'H' || text[p + 1] != 'W')
            continue;
        // The digits gather here and reach mac only when all six pairs are good, so a half-read
        // address does not show in the result.
        uint8_t found[6];
        bool ok = true;
        for (int j = 0; j < 6 && ok; j++) {
            unsigned long byte = 0;
            // Pair j starts at p + 7 + 3j, which gives p + 7 for the first and p + 22 for the
            // last, and its colon sits at p + 9 + 3j. The last pair has no colon after it, hence
            // the exception for j == 5.
            ok = number_text::whole_unsigned({text + p + 7 + 3 * j, 2}, 16, 0xFF, byte) &&
                 (j == 5 || text[p + 9 + 3 * j] == ':');
            found[j] = (uint8_t)byte;
        }
        if (ok) {
            memcpy(mac, found, 6);
            return true;
        }
    }
    return false;
}

// The result is 0 in every case. A failure shows only as an address of six 0xFF bytes in
// manage.comm->macAddr.
int c_core_get_mac(void)
{
    // The file is made afresh by c_core before ifconfig writes it, so that a
    // link planted at its name cannot send root's output elsewhere.
    unlink(NETINFO);
    // O_EXCL makes the open fail if the name has come back since the unlink. In that case ifconfig
    // is not run, len stays -1 and the parse gives the 0xFF address.
    int fd = open(NETINFO, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    if (fd >= 0)
        close(fd);
    char text[100];
    int len = -1;
    if (fd >= 0) {
        c_core_shell("ifconfig eth0 > /tmp/netinfo");
        fd = open(NETINFO, O_RDONLY | O_NOFOLLOW);
    }
    printf("fd= %d\n", fd);
    if (fd >= 0) {
        // The text gets no terminating zero; the parser relies on len alone, and it accepts the -1
        // of a failed read.
        len = (int)read(fd, text, sizeof text);
        printf("len = %08x\n", len);
        close(fd);
    }
    uint8_t mac[6];
    c_core_mac_parse(text, len, mac);
    memcpy(manage.comm->macAddr, mac, 6);
    printf("MAC ADDRESS = %02x:%02x:%02x:%02x:%02x:%02x\n", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return 0;
}

// Every device entry of every unit gets an empty name and version 0xFFFF, so that nothing from
// before the start is left in the shared table.
void c_core_init_unit_devinfo(void)
{
    for (T_UNIT_DEVINFO &u : manage.comm->unitDevInfo)
        for (T_DEVINFO &d : u.device) {
            d.name[0] = 0;
            d.version = 0xFFFF;
        }
}

// The first input slot with either audio board decides: with BOARD_AUDIO in slot 2 and
// BOARD_AUDIO_LOUD in slot 4 the result is BOARD_AUDIO. Without one it stays 0. It reads the
// scanned ids, so it must follow scan_ids.
void c_core_chk_new_audio_board(void)
{
    manage.audio_board = 0;
    for (int s = 0; s < 4; s++) {
        int t = BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]);
        if (t == BOARD_AUDIO || t == BOARD_AUDIO_LOUD) {
            manage.audio_board = (uint8_t)t;
            return;
        }
    }
}

int c_core_conf_sys_phase(void) { return usbio_wr_cs(); }

int c_core_conf_cc_phase(void)
{
    printf("c_core_init:CC PHASE = NEW\n");
    return usbio_wr_cc_new();
}

// The main model and the second model have separate writes; c_core_hard_init does not look at the
// result.
int c_core_conf_mdl(void)
{
    if (main_model()) {
        printf("c_core_init:MODEL = KT3470\n");
        return usbio_wr_mdl_3470();
    }
    printf("c_core_init:MODEL = KT6210\n");
    return usbio_wr_mdl_6210();
}

// A result of -1 does not stop the start: c_core_hard_init logs it as no input card and goes on.
int c_core_conf_ivl(void)
{
    printf("c_core_init:CONF_INTERVAL start.\n");
    return usbio_wr_ivl_start();
}

// c_core_hard_init calls this only when GetSoSelect gives 10.
int c_core_conf_sp(void)
{
    printf("c_core_init:SPECIAL(So.No.0517246) = ENABLE\n");
    return usbio_wr_sp_enb();
}

// Each failed open unloads both USB host drivers and loads them again, with a pause after either
// half, before the next try. The reload also follows the third failure, so the older node is tried
// with freshly loaded drivers.
void c_core_driver_check(void)
{
    bool opened = false;
    for (int i = 0; i < 3 && !opened; i++) {
        manage.usb2io_fd = open(USB2IO_NODE, O_RDWR);
        if (manage.usb2io_fd >= 0) {
            printf("USB_IO:USB2-I/O fd = %x\n", manage.usb2io_fd);
            opened = true;
            continue;
        }
        printf("USB_IO:USB2-I/O OPEN ERROR\n");
        c_core_shell("rmmod ohci_hcd");
        c_core_shell("rmmod ehci_hcd");
        c_core_sleep(3);
        // The high-speed ehci driver is loaded ahead of ohci, the order Linux asks for, so that it
        // claims the ports first.
        c_core_shell("insmod /lib/modules/2.6.11-geode-02.03.0100/kernel/drivers/usb/host/ehci-hcd.ko");
        c_core_shell("insmod /lib/modules/2.6.11-geode-02.03.0100/kernel/drivers/usb/host/ohci-hcd.ko");
        c_core_sleep(3);
    }
    // Only the older bridge answers: the drivers need a fresh start.
    if (!opened) {
        manage.usbio_fd = open(USBIO_NODE, O_RDWR);
        if (manage.usbio_fd >= 0)
            c_core_shell("reboot");
    }
    // The marker is written whether or not a node was opened, so it tells that the check ended,
    // not that it succeeded.
    c_core_shell("touch /tmp/kt3470_boot_b0");
}

// With type 0 the display program gets its start message part-way through; other values leave that
// block out and run the same steps.
int c_core_hard_init(int type)
{
    printf("c_core_init:INIT START\n");
    c_core_init_unit_devinfo();
    manage.fpga_init_done = 0;
    manage.enable_lastmemory = 1;

    DIR *pst = opendir("/mnt/pst/PST");
    if (pst)
        closedir(pst);
    else
        c_core_shell("mkdir /mnt/pst/PST");
    c_core_get_mac();
    c_core_inter_io_init();
    // The edition was read at process start (manage.so_select); reading it
    // again here keeps the instrument's order and gives the same result.
    InitSoSelect();
    remove_other_model_files();
    remove_obsolete_3g_images();
    // Must be set before load_store, which chooses between the update and the normal path by it.
    manage.update_enable = update_running() ? 1 : 0;
    if (load_store() < 0)
        return -1;
    // Whether the USB memory is in, and its sizes, are the mount's, not the
    // store's: a memory inserted before the store was read stays in.
    info_usbmem();

    // Done after the store is read, so it overrides the stored key lock on the main model.
    if (main_model())
        last_mem->lstSystem.keylock = 1;
    manage.shortcut_led_count = 0;

    // A board exchanged while the power was off resets the measurement settings once.
    int16_t stored[6];
    // The scan below overwrites these ids, so the ones from the store are copied first. They cover
    // six slots, the two output slots included.
    memcpy(stored, last_mem->lstRealBoadId.idSlot, sizeof stored);
    if (scan_ids() < 0)
        return -1;
    if (memcmp(stored, last_mem->lstRealBoadId.idSlot, sizeof stored) != 0) {
        for (int s = 0; s < 6; s++)
            if (stored[s] != last_mem->lstRealBoadId.idSlot[s])
                printf("c_core_init: measurement defaults loaded: the unit of Slot-%d exchanged (id 0x%04x, was "
                       "0x%04x)\n",
                       s + 1, (uint16_t)last_mem->lstRealBoadId.idSlot[s], (uint16_t)stored[s]);
        c_core_default_set();
    }
    // The ids are read again after the defaults may have been set, so the steps below work from a
    // fresh scan.
    if (scan_ids() < 0)
        return -1;

    // These resets must come before c_core_conf_fpga_ps: while it chooses the images it records
    // the link settings of the slots in the same fields, and a later reset would wipe them.
    for (int s = 0; s < 4; s++) {
        manage.sdi_link_system_stat[s] = 0xFFFF;
        manage.stat_duallink[s] = 0;
        manage.stat_duallink_ch[s][0] = manage.stat_duallink_ch[s][1] = 0;
        manage.sdi_link_type_stat[s] = 0xFFFF;
        // No link has a format until detection finds one.
        for (int l = 0; l < 2; l++) {
            manage.ft_slot_ch[s][l] = manage.ft_slot_ch_base[s][l] = 0xFFFF;
            manage.lk_slot_ch[s][l] = 1;
        }
    }
    c_core_plat_irq_enable();
    init_usbkey();
    for (int s = 0; s < 4; s++) {
        // Starting values; choosing the image of a 3G SDI board replaces cfg3gLevel of its slot
        // with 3 or 0.
        manage.comm->cfg3gLevel[s] = 3;
        manage.comm->det3gLevel[s] = 4;
    }

    // A slot board that fails to load is only logged inside; -1 comes back for the platform,
    // without which the start cannot go on.
    if (c_core_conf_fpga_ps() == -1) {
        printf("c_core_init:ERR:CONF_FPGA(PS).\n");
        return -1;
    }
    for (short s = 0; s < 4; s++)
        Sdi2BoardVersion(s);
    manage.fpga_init_done = 1;
    // The 3G settings have a check and defaults of their own, run once the images are loaded and
    // the board versions read.
    if (!store_checked(c_core_last_memory_check_3g, c_core_default_last_memory_meas_3g, "3G defaults"))
        return -1;

    network_set();
    for (int s = 0; s < 4; s++)
        manage.adj_02a[s][0] = manage.adj_02a[s][1] = 0;
    fan_status();
    c_core_shell("touch /tmp/kt3470_boot_e");

    if (type == 0) {
        c_core_sleep(1);
        // Both flags are set before the message goes out, so they already hold when the display
        // program reacts to it.
        manage.act_sweep_enable = 1;
        manage.act_boot_io_phase = 1;
        printf("send message [GUI:START]\n");
        MSG_ST start = {};
        start.my_msg_type = 1;
        msg_send(manage.msgid_gui, start);
    }

    // The mask is set six times but only five steps have work; the sixth is the mask alone.
    // Results of the five are not looked at, so none of them can stop the start.
    for (int n = 1; n <= 6; n++) {
        masked_step(n);
        switch (n) {
        case 1: c_core_read_version_phone_cpld(); break;
        case 2: c_core_rmt_err_out(0); break;
        case 3: c_core_conf_sys_phase(); break;
        case 4: c_core_conf_cc_phase(); break;
        case 5: c_core_conf_mdl(); break;
        default: break;
        }
    }

    printf("[INIT:sdi]\n");
    for (short s = 0; s < 4; s++)
        if (c_core_act_sdi_init_sdi(s) == -1) {
            printf("c_core_init:ERR:c_core_act_sdi_init_sdi.\n");
            return -1;
        }
    masked_step(7);
    // The buffers are enabled only after every slot has passed its SDI initialisation.
    for (short s = 0; s < 4; s++)
        Sdi2BuffEna(s);
    masked_step(8);
    for (int s = 0; s < 4; s++)
        sdi_3g_internal_input_switch(s);

    printf("[INIT:img]\n");
    c_core_act_sdi_init_img();
    c_core_disp_4y_wfm();
    printf("[INIT:mem]\n");
    if (c_core_act_sdi_init_mem() == -1) {
        printf("c_core_init:ERR:c_core_act_sdi_init_mem.\n");
        return -1;
    }
    printf("[INIT:cap]\n");
    c_core_cap_init();
    lcd_auto_off_init();

    reset_slot_state();
    if (c_core_conf_ivl() == -1)
        printf("c_core_init:No Input Card.\n");
    else
        printf("send message [INTERVAL:START]\n");

    printf("[INIT:dump]\n");
    c_core_act_sdi_init_data_dump();
    printf("[INIT:phone]\n");
    c_core_phone_init(0);
    c_core_sel_aes_ebu_init();
    printf("[INIT:aes/ebu]\n");
    act_aes_init(0);
    printf("[INIT:cs]\n");
    act_cs_init();
    sdi_3g_outputs();
    printf("[INIT:mpeg]\n");
    act_mpeg_init(last_mem);

    printf("[INIT:cal]\n");
    // The load follows both init calls of the slot, so they cannot overwrite what it brings.
    for (short s = 0; s < 4; s++) {
        CalibrationInit(s, 0);
        CalibrationInit(s, 1);
        CalibrationLoad(s);
    }

    StatusErrorInit();
    StatusErrorClearAll();
    InitKamAncData();
    QvbInit();
    PictureCsLogInit();
    CmDataFlagClear();
    c_core_cap_frm_error_capture_init();
    for (short w = 0; w < 4; w++) {
        CcRegInit(w);
        CcMapCcMemoryInit(w);
    }
    SoMirelFreqDetectInit();
    cc708_init();
    CcJpInit();
    // The common part is set up by CcJpInit first, then the part of each of the four windows.
    for (short w = 0; w < 4; w++)
        CcJpInitSub(w);

    for (short s = 0; s < 4; s++)
        SlotGamutSet(s);
    EyeCalInit();
    printf("[INIT:eye]\n");
    act_eye_init_pwron();
    Sdi2Init();

    printf("[INIT:output(select)]\n");
    c_core_output_board_init_sel();
    printf("[INIT:output(data)]\n");
    c_core_output_board_init_data();

    // Lifts the image mask window by window, now that the boards, the memory and the outputs are
    // set up.
    for (short w = 0; w < 4; w++)
        c_core_act_sdi_img_mask(0, w);
    c_core_init_persistence();
    manage.gui_wave_disp_cont = 1;
    picture_menu_off();
    c_core_chk_new_audio_board();

    // Only the setting 0 takes its result from DHCP; the pause gives the request more time before
    // the result is read.
    if (last_mem->lstSystem.etherSelect == 0) {
        c_core_sleep(2);
        dhcp_result_set();
    }
    snmp_init();
    NtpInit();
    if (GetSoSelect() == 10)
        c_core_conf_sp();
    c_core_conf_rmt_sel();

    printf("c_core_init:INIT END\n");
    return 0;
}

// Brings the running hardware back in line with the store. Unlike the start it reads no store,
// sends no start message and reloads an FPGA only where the link settings no longer fit.
int c_core_hard_reset(void)
{
    printf("c_core_init:HARDWARE RESET START\n");
    force_single_link_in_edition_4();
    // A store the check found bad is saved as the check left it.
    if (!store_checked(c_core_last_memory_check, nullptr, nullptr))
        return -1;
    c_core_jdg_analog_output_param();
    if (scan_ids() < 0)
        return -1;
    // Both calls do nothing for a slot whose image still fits. Slots with a 3G SDI board are left
    // out of this loop.
    for (short s = 0; s < 4; s++)
        if (BOARD_TYPE(last_mem->lstRealBoadId.idSlot[s]) != BOARD_3G_SDI) {
            c_core_sdi_link_change_pre(s);
            c_core_sdi_link_change(s);
        }
    c_core_rmt_err_out(0);
    for (int s = 0; s < 4; s++) {
        manage.adj_02a[s][0] = manage.adj_02a[s][1] = 0;
        sdi_3g_internal_input_switch(s);
    }

    // The image mode and the memory format are both set from the same display number, so the two
    // agree.
    short display = last_mem->lstPanel.displayNo;
    printf("[INIT:img]\n");
    act_sdi_img_multi_mode_change(display);
    c_core_disp_4y_wfm();
    printf("[INIT:mem]\n");
    act_sdi_mem_format_change(display);
    printf("[INIT:cap]\n");
    c_core_cap_init();
    // Clears the per-slot state as at start-up, but the interval transfers are not started again
    // here.
    reset_slot_state();

    printf("[INIT:dump]\n");
    c_core_act_sdi_init_data_dump();
    printf("[INIT:phone]\n");
    c_core_phone_init(0);
    c_core_sel_aes_ebu_init();
    printf("[INIT:aes/ebu]\n");
    act_aes_init(1);
    printf("[INIT:eye]\n");
    act_eye_init();
    printf("[INIT:cs]\n");
    act_cs_init();
    sdi_3g_outputs();
    printf("[INIT:mpeg]\n");
    act_mpeg_init(last_mem);

    for (short s = 0; s < 4; s++)
        SlotGamutSet(s);
    c_core_cap_frm_error_capture_init();
    Sdi2Init();

    printf("[INIT:output(select)]\n");
    c_core_output_board_init_sel();
    printf("[INIT:output(data)]\n");
    c_core_output_board_init_data();
    c_core_init_persistence();
    manage.gui_wave_disp_cont = 1;
    picture_menu_off();

    printf("c_core_init:HARDWARE RESET END\n");
    return 0;
}

// Stops the wave display and disables the slot's buffers ahead of a reload. It reloads nothing
// itself, and its result is 0 in every case.
int c_core_sdi_link_change_pre(short slot)
{
    if (link_mismatch(slot)) {
        c_core_disp_wave_ctrl(0);
        Sdi2BuffDis(slot);
    }
    return 0;
}

// Returns 0 at once when the loaded image still fits. Otherwise it loads the image, initialises
// the slot and only then enables the buffers again; -1 leaves before that point.
int c_core_sdi_link_change(short slot)
{
    if (!link_mismatch(slot))
        return 0;
    c_core_disp_wave_ctrl(0);
    short id = last_mem->lstRealBoadId.idSlot[slot];
    if (c_core_altera_conf(slot_config_number[slot], id) == -1) {
        printf("c_core_init:ERR:c_core_sdi_link_change().\n");
        return -1;
    }
    printf("[INIT:sdi]\n");
    if (c_core_act_sdi_init_sdi(slot) == -1) {
        printf("c_core_init:ERR:c_core_sdi_link_change().\n");
        return -1;
    }
    c_core_act_sdi_com_cfg1_rst_active(slot);
    Sdi2BuffEna(slot);
    SlotGamutSet(slot);
    Sdi2Init();
    c_core_cap_frm_init_check(slot);
    // Renewed only after every step has worked. After a failure the old value stays, so
    // link_mismatch still reports the slot and a later call tries again.
    if (BOARD_TYPE(id) == BOARD_3G_SDI)
        manage.bak3gLinkType[slot] = last_mem->lstConfigInput[slot].pstSdiConfig.linkType;
    return 0;
}
