// The models' update files and command lists, one row per model.
#include "c_update.h"

namespace {

// Turns one array name into two initialisers, its address and its element count, so a single ROWS
// fills two neighbouring fields of a model row. It needs the array itself: for a pointer the
// sizeof division would give a wrong count.
#define ROWS(a) a, sizeof(a) / sizeof(a[0])

// Boot-loader fix-ups of an old KT3470 installation: 15 (1.5) or lower, the
// boot loader itself only for exactly 10 (1.0).
const UPDT_CMD_ROW kt3470_fixup[] = {
    {0, 15, "chvt 3"},
    {0, 15, "mount -o remount,rw / > /dev/tty3"},
    {10, 10, "cp -arv /tmp/p2/work/system/lilo /sbin > /dev/tty3"},
    {10, 10, "cp -arv /tmp/p2/work/system/lilo.conf_self_dual /etc > /dev/tty3"},
    {10, 10, "lilo -w -C /etc/lilo.conf_self_dual > /dev/tty3"},
    {0, 15, "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3"},
    {0, 15, "cp -arv /tmp/p2/work/system/.bashrc /var.ram/root > /dev/tty3"},
    {0, 15, "mount -o remount,ro /"},
    {0, 15, "chvt 2"},
};

// KT3470A: 10 (1.0) or lower.
const UPDT_CMD_ROW kt34a_fixup[] = {
    {0, 10, "chvt 3"},
    {0, 10, "mount -o remount,rw / > /dev/tty3"},
    {0, 10, "cp -arv /tmp/p2/work/system/lilo /sbin > /dev/tty3"},
    {0, 10, "cp -arv /tmp/p2/work/system/lilo.conf_self_dual_kt34a /etc > /dev/tty3"},
    {0, 10, "cp -arv /tmp/p2/work/system/kt3470A_updt_101.eti /boot > /dev/tty3"},
    {0, 10, "lilo -w -C /etc/lilo.conf_self_dual_kt34a > /dev/tty3"},
    {0, 10, "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3"},
    {0, 10, "cp -arv /tmp/p2/work/system/.bashrc /var.ram/root > /dev/tty3"},
    {0, 10, "mount -o remount,ro /"},
    {0, 10, "chvt 2"},
};

// KT6210: an installation without version information is converted to the
// KT6210's boot set-up.
const UPDT_CMD_ROW kt6210_fixup[] = {
    {0, 0, "chvt 3"},
    {0, 0, "mount -o remount,rw / > /dev/tty3"},
    {0, 0, "rm -fr /boot/kt3470_logo_100.eti > /dev/tty3"},
    {0, 0, "rm -fr /boot/kt3470_updt_100.eti > /dev/tty3"},
    {0, 0, "rm -fr /boot/kt3470A_logo_100.eti > /dev/tty3"},
    {0, 0, "rm -fr /boot/kt3470A_updt_101.eti > /dev/tty3"},
    {0, 0, "cp -arv /tmp/p2/work/system/kt6210_updt_100.eti /boot > /dev/tty3"},
    {0, 0, "cp -arv /tmp/p2/work/system/lilo /sbin > /dev/tty3"},
    {0, 0, "cp -arv /tmp/p2/work/system/lilo.conf_self_dual_kt6210 /etc > /dev/tty3"},
    {0, 0, "lilo -w -C /etc/lilo.conf_self_dual_kt6210 > /dev/tty3"},
    {0, 0, "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3"},
    {0, 0, "cp -arv /tmp/p2/work/system/.bashrc /var.ram/root > /dev/tty3"},
    {0, 0, "mount -o remount,ro /"},
    {0, 0, "chvt 2"},
};

// Settings fix-ups: "4" network and SNMP defaults, "5" settings of versions
// before 3.3.
const UPDT_INIT_ROW kt3470_settings[] = {{0, 30, "4", true}, {0, 33, "5", false}};
// run_update compares the old version with both bounds inclusively and runs the matching rows in
// table order. Version 10 gets "4", then the SNMP file removal, the syncs and a 2000 ms wait, then
// "5" without them; version 11 gets neither.
const UPDT_INIT_ROW kt34a_settings[] = {{0, 10, "4", true}, {0, 10, "5", false}};
// Only version 0 matches, the same range as kt6210_fixup.
const UPDT_INIT_ROW kt6210_settings[] = {{0, 0, "4", true}, {0, 0, "5", false}};

// Shared by the KT3470 and KT3470A rows. It has to run before the row's "ln -s" command, which
// fails while logo.eti still exists; "rm -f" accepts names that are already gone.
const char *const kt3470_cleanup[] = {
    "rm -fr /mnt/updt_dst/boot/logo.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3470_logo_100.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3490_logo_100.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3490_logo_110.eti > /dev/tty3",
};

// Not interchangeable with the list above: it also deletes kt3470_logo_110.eti and
// kt3470A_logo_100.eti, the files that the other two models' logo.eti links point to.
const char *const kt6210_cleanup[] = {
    "rm -fr /mnt/updt_dst/boot/logo.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3470_logo_100.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3470_logo_110.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3470A_logo_100.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3470_updt_100.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3470A_updt_101.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3490_logo_100.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3490_logo_110.eti > /dev/tty3",
    "rm -fr /mnt/updt_dst/boot/kt3490_logo_120.eti > /dev/tty3",
};

// The order matters, as update_model() picks rows by fixed index, and it is not the order of the
// model numbers: KT3470A is model 2 but row 1. The initialisers are positional too, so they must
// follow the field order of UPDT_MODEL_TBL. The logo link targets are bare names, so they resolve
// beside the link wherever the tree is mounted, and "lilo -r" changes its root first, so the -C
// path is taken inside /mnt/updt_dst.
const UPDT_MODEL_TBL models[] = {
    {"KT3470", "********************* KT3470 SYSTEM UPDATE **********************", "update_kt3470",
     "/mnt/updt_dst/work/model_info", "/tmp/p2/work/model_info_new", false, "/tmp/p2/work/updt.conf",
     ROWS(kt3470_fixup), false, ROWS(kt3470_settings), ROWS(kt3470_cleanup),
     "ln -s kt3470_logo_110.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3",
     "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3"},
    {"KT3470A", "********************* KT3470A SYSTEM UPDATE *********************", "update_kt34a",
     "/mnt/updt_dst/work/model_info", "/tmp/p2/work/model_info_kt34a_new", false, "/tmp/p2/work/updt_kt34a.conf",
     ROWS(kt34a_fixup), false, ROWS(kt34a_settings), ROWS(kt3470_cleanup),
     "ln -s kt3470A_logo_100.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3",
     "lilo -w -r /mnt/updt_dst -C etc/lilo_self_kt34a.conf > /dev/tty3"},
    {"KT6210", "********************* KT6210 SYSTEM UPDATE **********************", "update_kt6210",
     "/mnt/updt_dst/work/model_info_kt6210_new", "/tmp/p2/work/model_info_kt6210_new", true,
     "/tmp/p2/work/updt_kt6210.conf", ROWS(kt6210_fixup), true, ROWS(kt6210_settings), ROWS(kt6210_cleanup),
     "ln -s kt6210_logo_100.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3",
     "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3"},
};

}  // namespace

// Model 1 gives row 2, model 2 gives row 1 and every other value row 0, so the index stays inside
// the table. ChkModel leaves _model_verA alone when it fails, yet titl_disp still gets a title for
// the reject screen.
const UPDT_MODEL_TBL &update_model() { return models[_model_verA == 1 ? 2 : _model_verA == 2 ? 1 : 0]; }
