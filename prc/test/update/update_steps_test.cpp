// Version display, boot-loader fix-ups and the completion step, checked
// against the trace of shell lines and the files they leave.
#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "process_support.h"
#include "update_fixture.h"

namespace {

// The helper files the fix-ups copy.
void system_files()
{
    // Each helper file holds its own name as its text, so a later read_file of a destination shows
    // which source the copy came from.
    for (const char* f : {"lilo", "lilo.conf_self_dual", "lilo.conf_self_dual_kt34a", "kt3470A_updt_101.eti", ".bashrc"})
        UpdateTest::write_file(std::string("/tmp/p2/work/system/") + f, f);
    // localtime is a symbolic link, not a file; cp -a copies such a link as a link. The -f and -n
    // options let a repeated call replace the link instead of failing on it.
    UpdateTest::sh("ln -sfn /usr/share/zoneinfo/Asia/Tokyo /tmp/p2/work/system/localtime");
}

}  // namespace

using VersionDisplay = UpdateTest;

TEST_F(VersionDisplay, VersionTextsInTenths)
{
    // The number is the whole part times ten plus the first decimal: "1.5" and "1.50" both give
    // 15, "10.2" gives 102. A leading letter, a missing dot or no digit after the dot gives 0, yet
    // the text itself is still kept and shown unchanged.
    struct Case {
        const char* text;
        unsigned tenths;
    } cases[] = {{"1.5", 15}, {"1.50", 15}, {"10.2", 102}, {"V1.0", 0}, {"3", 0}, {"1.", 0}};
    // The update's own file stays the same for all cases, so row 11 must keep showing 2.0 while
    // row 6 follows the installed text.
    write_file("/tmp/p2/work/model_info_new", HEAD + "Version= 2.0\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_file(INSTALLED, HEAD + "Version= " + c.text + "\n");
        version_display();
        EXPECT_EQ(internal_version_int, c.tenths);
        EXPECT_STREQ(internal_version_str, c.text);
        EXPECT_EQ(row(6, 17), c.text);
        EXPECT_EQ(row(11, 17), "2.0");
        EXPECT_EQ(internal_sys_valid, 1);
        EXPECT_EQ(card_sys_valid, 1);
    }
    EXPECT_EQ(trace().back(), "umount /mnt/updt_dst");
}

// A file that exists but cannot be parsed differs from a missing one: internal_sys_valid is still
// 1, while the version falls back to 0 and the dashes. The update's file written here is sound, so
// card_sys_valid being 0 comes from the installed file alone.
TEST_F(VersionDisplay, BrokenFileCountsAsNoVersionAndIsUnmounted)
{
    write_file("/tmp/p2/work/model_info_new", HEAD + "Version= 2.0\n");
    const std::string broken[] = {
        HEAD,                                     // three lines
        HEAD + "Version=1.5\n",                   // no blank
        "KT3470\n" + std::string(300, 'x') + "\nDate\nVersion= 1.5\n",  // line 2 too long
        HEAD + "Version= " + std::string(300, '1') + "\n",             // version text too long
    };
    for (const auto& text : broken) {
        write_file(INSTALLED, text);
        // The trace is started afresh for each text, because the check below compares the whole
        // list: one mount and one matching umount, even when parsing fails.
        std::remove(UPDATE_TRACE_FILE);
        version_display();
        EXPECT_EQ(internal_version_int, 0u);
        EXPECT_STREQ(internal_version_str, "---");
        EXPECT_EQ(internal_sys_valid, 1);
        EXPECT_EQ(card_sys_valid, 0);  // the update's file is not read
        EXPECT_EQ(trace(), (std::vector<std::string>{"mount -t ext2 /dev/hda2 /mnt/updt_dst", "umount /mnt/updt_dst"}));
    }
}

TEST_F(VersionDisplay, MissingFilesLeaveTheDashes)
{
    version_display();
    EXPECT_STREQ(internal_version_str, "---");
    EXPECT_EQ(internal_sys_valid, 0);
    EXPECT_EQ(card_sys_valid, 0);
    // The KT3470A reads its own update file.
    _model_verA = 2;
    // Both update files exist with different versions, so only reading the KT3470A's own file can
    // put 1.2 on row 11.
    write_file("/tmp/p2/work/model_info_new", HEAD + "Version= 2.0\n");
    write_file("/tmp/p2/work/model_info_kt34a_new", HEAD + "Version= 1.2\n");
    version_display();
    EXPECT_EQ(row(11, 17), "1.2");
}

// The fix-ups run only once the update in /tmp/p2 is known sound: its
// information and script for both models.
class Fixups : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        for (const char* f : {"model_info_new", "model_info_kt34a_new"})
            write_file(std::string("/tmp/p2/work/") + f, HEAD + "Version= 3.50\n");
        // A script of nothing but the end line is accepted and has no shell line to run, so the
        // traces below hold only the mounts and the fix-ups.
        for (const char* f : {"updt.conf", "updt_kt34a.conf"})
            write_file(std::string("/tmp/p2/work/") + f, "$END\n");
    }
};

TEST_F(Fixups, BootLoaderFixupsByInstalledVersion)
{
    // The order matters: the root is made writable before the first copy, and lilo runs only after
    // its program and the configuration named by -C have been copied. The read-only remount and
    // the switch back to console 2 close the list.
    const std::vector<std::string> lilo = {
        "chvt 3",
        "mount -o remount,rw / > /dev/tty3",
        "cp -arv /tmp/p2/work/system/lilo /sbin > /dev/tty3",
        "cp -arv /tmp/p2/work/system/lilo.conf_self_dual /etc > /dev/tty3",
        "lilo -w -C /etc/lilo.conf_self_dual > /dev/tty3",
        "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3",
        "cp -arv /tmp/p2/work/system/.bashrc /var.ram/root > /dev/tty3",
        "mount -o remount,ro /",
        "chvt 2",
    };
    // The same frame without the boot loader: only the time zone link and the shell settings are
    // copied.
    const std::vector<std::string> remount = {
        "chvt 3",
        "mount -o remount,rw / > /dev/tty3",
        "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3",
        "cp -arv /tmp/p2/work/system/.bashrc /var.ram/root > /dev/tty3",
        "mount -o remount,ro /",
        "chvt 2",
    };
    // This model has its own configuration and an extra file for /boot, which is copied before
    // lilo runs.
    const std::vector<std::string> kt34a = {
        "chvt 3",
        "mount -o remount,rw / > /dev/tty3",
        "cp -arv /tmp/p2/work/system/lilo /sbin > /dev/tty3",
        "cp -arv /tmp/p2/work/system/lilo.conf_self_dual_kt34a /etc > /dev/tty3",
        "cp -arv /tmp/p2/work/system/kt3470A_updt_101.eti /boot > /dev/tty3",
        "lilo -w -C /etc/lilo.conf_self_dual_kt34a > /dev/tty3",
        "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3",
        "cp -arv /tmp/p2/work/system/.bashrc /var.ram/root > /dev/tty3",
        "mount -o remount,ro /",
        "chvt 2",
    };
    const std::vector<std::string> none;
    // Versions are in tenths, so 10 is 1.0. Model 0 gets the boot loader only at exactly 10, the
    // short list at 0, 11 and 15, and nothing from 16. Model 2 gets its list at 0 and 10 and
    // nothing at 11. The fixup member is a reference, so the lists above must outlive the table.
    struct Case {
        int16_t model;
        unsigned version;
        const std::vector<std::string>& fixup;
    } cases[] = {
        {0, 10, lilo}, {0, 0, remount}, {0, 11, remount}, {0, 15, remount}, {0, 16, none},
        {2, 10, kt34a}, {2, 0, kt34a}, {2, 11, none},
    };
    system_files();
    for (const auto& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " version " + std::to_string(c.version));
        std::remove(UPDATE_TRACE_FILE);
        _model_verA = c.model;
        internal_version_int = c.version;
        // Without system.txt the update restores and unpacks nothing; the
        // medium is looked at before the fix-ups change the system.
        EXPECT_EQ(system_recovery(0), 0);
        std::vector<std::string> want = {"mount -t vfat /dev/sda1 /mnt/updt_src >> /dev/tty2",
                                         "umount /mnt/updt_src > /dev/tty2"};
        // For the empty list nothing is appended, and the trace must then be the two mount lines
        // alone.
        want.insert(want.end(), c.fixup.begin(), c.fixup.end());
        EXPECT_EQ(trace(), want);
        EXPECT_EQ(internal_version_int_old, c.version);
    }
    // The copies landed in the sandbox's own folders, in its state.
    const std::string state = process_support::state_dir();
    EXPECT_TRUE(exists(state + "/sbin/lilo"));
    EXPECT_TRUE(exists(state + "/boot/kt3470A_updt_101.eti"));
    EXPECT_TRUE(exists(state + "/var.ram/root/.bashrc"));
    EXPECT_EQ(read_file("/sbin/lilo"), "lilo");
    EXPECT_EQ(read_file("/boot/kt3470A_updt_101.eti"), "kt3470A_updt_101.eti");
    EXPECT_EQ(read_file("/var.ram/root/.bashrc"), ".bashrc");
    EXPECT_EQ(read_file("/etc/lilo.conf_self_dual_kt34a"), "lilo.conf_self_dual_kt34a");
}

// Version 10 selects the boot loader list, whose first copy has no source file. The failure must
// still reach the closing steps, or the root would stay writable and the wrong console would stay
// in front.
TEST_F(Fixups, AFailedCopyStopsTheStepAndRemountsReadOnly)
{
    internal_version_int = 10;  // the helper files are missing
    EXPECT_EQ(system_recovery(0), -3);
    const auto t = trace();
    // This stops the test on a short trace; t.size() - 2 is unsigned and would wrap round to a
    // huge index.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], "mount -o remount,ro /");
    EXPECT_EQ(t.back(), "chvt 2");
    // Nothing of the update after the failed copy.
    EXPECT_EQ(std::find(t.begin(), t.end(), "cp -arv /tmp/p2/work/system/localtime /etc > /dev/tty3"), t.end());
}

TEST_F(Fixups, AnUpdateWhoseScriptIsRefusedRunsNoFixup)
{
    system_files();
    internal_version_int = 10;
    // The first script has no end line and the second has a line of 301 characters. Both elements
    // must be std::string, because the loop's braced list needs a single type. Helper files and
    // version 10 are in place, so a fix-up would run if the refusal did not prevent it.
    for (const std::string& script : {std::string("$touch /tmp/ran\n"), "$" + std::string(300, 'x') + "\n$END\n"}) {
        SCOPED_TRACE(script);
        std::remove(UPDATE_TRACE_FILE);
        write_file("/tmp/p2/work/updt.conf", script);
        EXPECT_EQ(system_recovery(0), -3);
        EXPECT_EQ(trace(), (std::vector<std::string>{"mount -t vfat /dev/sda1 /mnt/updt_src >> /dev/tty2",
                                                     "umount /mnt/updt_src > /dev/tty2"}));
    }
    // So is one without its update information.
    std::remove(UPDATE_TRACE_FILE);
    // The script is made acceptable again, so the missing information file is the only reason left
    // to refuse.
    write_file("/tmp/p2/work/updt.conf", "$END\n");
    std::remove("/tmp/p2/work/model_info_new");
    EXPECT_EQ(system_recovery(0), -3);
    EXPECT_EQ(trace().size(), 2u);
}

using Completion = UpdateTest;

// The two settings act separately: the model picks the lilo configuration, while edition 4 picks
// the kt3490 logo for both models. With edition 0 the logo follows the model.
TEST_F(Completion, BootLogoAndBootLoaderByModelAndEdition)
{
    struct Case {
        int16_t model;
        int edition;
        const char* logo;
        const char* lilo;
    } cases[] = {
        {0, 0, "kt3470_logo_110.eti", "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3"},
        {2, 0, "kt3470A_logo_100.eti", "lilo -w -r /mnt/updt_dst -C etc/lilo_self_kt34a.conf > /dev/tty3"},
        {0, 4, "kt3490_logo_120.eti", "lilo -w -r /mnt/updt_dst -C etc/lilo_self.conf > /dev/tty3"},
        {2, 4, "kt3490_logo_120.eti", "lilo -w -r /mnt/updt_dst -C etc/lilo_self_kt34a.conf > /dev/tty3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logo);
        std::remove(UPDATE_TRACE_FILE);
        // An old logo and an old link are laid down again for each case, since the previous pass
        // removed the one and replaced the other.
        write_file("/mnt/updt_dst/boot/kt3490_logo_100.eti", "old");
        sh("ln -sfn old.eti /mnt/updt_dst/boot/logo.eti");
        _model_verA = c.model;
        so_select = c.edition;
        EXPECT_EQ(update_completion(), 0);
        // The old link has to go before ln -s, which without -f fails on an existing name. lilo
        // comes after the new link, and its -r makes the partition the root, which is why the
        // configuration path is given relative to it.
        EXPECT_EQ(trace(), (std::vector<std::string>{
                               "mount -t ext2 /dev/hda2 /mnt/updt_dst > /dev/tty3",
                               "rm -fr /mnt/updt_dst/boot/logo.eti > /dev/tty3",
                               "rm -fr /mnt/updt_dst/boot/kt3470_logo_100.eti > /dev/tty3",
                               "rm -fr /mnt/updt_dst/boot/kt3490_logo_100.eti > /dev/tty3",
                               "rm -fr /mnt/updt_dst/boot/kt3490_logo_110.eti > /dev/tty3",
                               std::string("ln -s ") + c.logo + " /mnt/updt_dst/boot/logo.eti > /dev/tty3",
                               c.lilo,
                               "umount /mnt/updt_dst > /dev/tty3",
                           }));
        EXPECT_FALSE(exists("/mnt/updt_dst/boot/kt3490_logo_100.eti"));
        std::error_code ec;
        // read_symlink returns the link's text, so the logo file need not exist. With the error
        // code it returns an empty path instead of throwing, and a missing link shows as a plain
        // mismatch.
        EXPECT_EQ(std::filesystem::read_symlink("/mnt/updt_dst/boot/logo.eti", ec), c.logo);
    }
}

// A new system whose boot folder is a link (base may hold absolute links)
// would have the steps remove and link in the running system's /boot.
TEST_F(Completion, ABootFolderThatIsALinkChangesNothingBehindIt)
{
    write_file("/tmp/running_boot/kt3490_logo_100.eti", "running");
    ASSERT_TRUE(sh("mkdir -p /mnt/updt_dst && ln -sfn /tmp/running_boot /mnt/updt_dst/boot"));
    EXPECT_EQ(update_completion(), -1);
    // No rm appears between mount and umount: the link is noticed before the first step that would
    // change anything through it.
    EXPECT_EQ(trace(), (std::vector<std::string>{"mount -t ext2 /dev/hda2 /mnt/updt_dst > /dev/tty3",
                                                 "umount /mnt/updt_dst > /dev/tty3"}));
    EXPECT_EQ(read_file("/tmp/running_boot/kt3490_logo_100.eti"), "running");
    EXPECT_FALSE(exists("/tmp/running_boot/logo.eti"));
    // rm -rf removes the boot link itself and does not follow it; without this, the link could be
    // left for a later test that expects no boot folder.
    sh("rm -rf /tmp/running_boot /mnt/updt_dst/boot");
}

TEST_F(Completion, AFailedStepFailsAndStillUnmounts)
{
    // No boot folder on the partition: the link cannot be made.
    EXPECT_EQ(update_completion(), -1);
    const auto t = trace();
    EXPECT_EQ(t.back(), "umount /mnt/updt_dst > /dev/tty3");
    // rfind with position 0 matches only at the start of a line, so this counts lilo commands and
    // not paths containing the word. The rm -fr steps tolerate missing files, so making the link
    // is the step that fails, and lilo must not run after it.
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.rfind("lilo", 0) == 0; }), 0);
}
