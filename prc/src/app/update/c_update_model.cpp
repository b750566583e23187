// The models' update files and command lists, one row per model.
#include "c_update.h"

namespace {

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

const UPDT_MODEL_TBL models[] = {
    {"KT3470", "update_kt3470", "/tmp/p2/work/model_info_new", "/tmp/p2/work/updt.conf",
     kt3470_fixup, sizeof(kt3470_fixup) / sizeof(kt3470_fixup[0]),
     "ln -s kt3470_logo_110.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3",
     "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3"},
    {"KT3470A", "update_kt34a", "/tmp/p2/work/model_info_kt34a_new", "/tmp/p2/work/updt_kt34a.conf",
     kt34a_fixup, sizeof(kt34a_fixup) / sizeof(kt34a_fixup[0]),
     "ln -s kt3470A_logo_100.eti /mnt/updt_dst/boot/logo.eti > /dev/tty3",
     "lilo -w -r /mnt/updt_dst -C etc/lilo_self_kt34a.conf > /dev/tty3"},
};

}  // namespace

const UPDT_MODEL_TBL &update_model() { return models[_model_verA == 2 ? 1 : 0]; }
