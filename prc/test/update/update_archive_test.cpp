// Archives on the update medium, made with GNU tar: the archive test, the
// member checks, the restore from base and the refill of /mnt/cfg and
// /tmp/p2 through the staging folders.
#include <algorithm>
#include <filesystem>

#include "process_support.h"
#include "update_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string ARCHIVE = "/mnt/updt_src/update_kt3470_v20.tgz";
const std::string OLD_INFO = HEAD + "Version= 1.9\n";

class Archives : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        // What the system holds before the update.
        write_file("/mnt/cfg/KTold", "old");
        write_file("/mnt/cfg/table.txt", "kept");
        write_file("/tmp/p2/marker", "old");
        // The update as unpacked before the program started.
        write_file("/tmp/p2/work/model_info_new", OLD_INFO);
        write_file("/tmp/p2/work/updt.conf", "$END\n");
        // The update: board files and the second part.
        write_file("/tmp/fix/u/p1/KTnew", "new");
        write_file("/tmp/fix/u/p1/notes", "not a board file");
        write_file("/tmp/fix/u/p2/work/model_info_new", HEAD + "Version= 2.1\n");
        write_file("/tmp/fix/u/p2/work/updt.conf", "$END\n");
        // base: a whole system partition.
        write_file("/tmp/fix/b/work/model_info", HEAD + "Version= 2.0\n");
        fs::create_directories("/tmp/fix/b/boot");
        internal_version_int = 20;  // no boot-loader fix-ups
    }

    static void make_update(const std::string& path = ARCHIVE)
    {
        ASSERT_TRUE(sh("tar czf " + path + " -C /tmp/fix/u p1 p2"));
    }
    static void make_base() { ASSERT_TRUE(sh("tar czf /mnt/updt_src/base -C /tmp/fix/b .")); }
    static void truncate_file(const std::string& path)
    {
        ASSERT_TRUE(sh("head -c $(($(stat -c %s " + path + ") / 2)) " + path + " > /tmp/half && mv /tmp/half " + path));
    }

    // The system as it was: nothing removed, nothing added.
    void expect_untouched()
    {
        EXPECT_EQ(read_file("/mnt/cfg/KTold"), "old");
        EXPECT_FALSE(exists("/mnt/cfg/KTnew"));
        EXPECT_EQ(read_file("/tmp/p2/marker"), "old");
        EXPECT_EQ(read_file("/tmp/p2/work/model_info_new"), OLD_INFO);
        for (const auto& l : trace()) {
            EXPECT_EQ(l.find("tar zxvf"), std::string::npos) << l;
            EXPECT_EQ(l.find("mke2fs"), std::string::npos) << l;
        }
        expect_mounts_undone();
    }

    static size_t count(const std::vector<std::string>& t, const std::string& prefix)
    {
        return std::count_if(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    static void expect_mounts_undone()
    {
        const auto t = trace();
        EXPECT_EQ(count(t, "mount -t vfat /dev/sda1 /mnt/updt_src"), count(t, "umount /mnt/updt_src"));
        EXPECT_EQ(count(t, "mount -t ext2 /dev/hda2 /mnt/updt_dst"), count(t, "umount /mnt/updt_dst"));
    }
};

}  // namespace

TEST_F(Archives, SoundArchivesRestoreBaseAndRefillCfgAndP2)
{
    make_update();
    make_base();
    write_file("/mnt/updt_src/system.txt", "");
    ASSERT_EQ(chk_file(0), 0);
    EXPECT_STREQ(update_archive, ARCHIVE.c_str());
    ASSERT_EQ(system_recovery(0), 0);

    EXPECT_EQ(read_file("/mnt/cfg/KTnew"), "new");
    EXPECT_FALSE(exists("/mnt/cfg/KTold"));
    EXPECT_FALSE(exists("/mnt/cfg/notes"));
    EXPECT_EQ(read_file("/mnt/cfg/table.txt"), "kept");
    EXPECT_EQ(read_file("/tmp/p2/work/model_info_new"), HEAD + "Version= 2.1\n");
    EXPECT_FALSE(exists("/tmp/p2/marker"));
    EXPECT_EQ(read_file("/mnt/updt_dst/work/model_info"), HEAD + "Version= 2.0\n");
    // The staging folder beside /mnt/cfg is gone again.
    for (const auto& e : fs::directory_iterator("/mnt/cfg"))
        EXPECT_NE(e.path().filename().string().rfind(".c_update", 0), 0u) << e.path();

    // Every archive was tested before the first removal or format.
    const auto t = trace();
    const auto at = [&](const std::string& prefix) {
        return std::find_if(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) - t.begin();
    };
    const auto mke2fs = at("mke2fs /dev/hda2 > /dev/tty3");
    ASSERT_LT(mke2fs, (long)t.size());
    EXPECT_LT(at("tar ztvPf /mnt/updt_src/base "), mke2fs);
    EXPECT_LT(at("tar zxvf " + ARCHIVE + " -C /tmp/c_update."), mke2fs);
    EXPECT_LT(mke2fs, at("tar zxvf /mnt/updt_src/base -C /mnt/updt_dst > /dev/tty3"));
    EXPECT_LT(mke2fs, at("rm -fr /mnt/cfg/KT* > /dev/tty3"));
    expect_mounts_undone();
    const auto log = process_support::command_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "mke2fs /dev/hda2"), log.end());
}

TEST_F(Archives, WithoutSystemTxtNothingIsUnpacked)
{
    make_update();
    ASSERT_EQ(chk_file(0), 0);
    EXPECT_EQ(system_recovery(0), 0);
    expect_untouched();
}

TEST_F(Archives, TruncatedUpdateArchiveIsBroken)
{
    make_update();
    truncate_file(ARCHIVE);
    EXPECT_EQ(chk_file(0), -1);
    EXPECT_STREQ(update_archive, "");
    expect_untouched();
}

TEST_F(Archives, RefusedUpdateArchives)
{
    struct Case {
        const char* what;
        const char* make;  // run in /tmp/fix/u, after which the archive is made from p1 p2
    } cases[] = {
        {"absolute name", "tar czPf " "/mnt/updt_src/update_kt3470.tgz --transform 's,^p1/KTnew,/etc/x,' p1/KTnew"},
        {"\"..\"", "tar czPf /mnt/updt_src/update_kt3470.tgz --transform 's,^p1/KTnew,../x,' p1/KTnew"},
        {"link to /", "ln -s / p2/lnk && tar czf /mnt/updt_src/update_kt3470.tgz p1 p2"},
        {"link out of p2", "ln -s ../../x p2/lnk && tar czf /mnt/updt_src/update_kt3470.tgz p1 p2"},
        {"outside p1 and p2", "mkdir -p p3 && echo x > p3/x && tar czf /mnt/updt_src/update_kt3470.tgz p1 p2 p3"},
        {"a second archive", "tar czf /mnt/updt_src/update_kt3470_a.tgz p1 p2 && tar czf /mnt/updt_src/update_kt3470_b.tgz p1 p2"},
        {"device node",
         "python3 -c \"import tarfile; t = tarfile.open('/mnt/updt_src/update_kt3470.tgz', 'w:gz'); "
         "i = tarfile.TarInfo('p2/null'); i.type = tarfile.CHRTYPE; i.devmajor = 1; i.devminor = 3; t.addfile(i)\""},
        {"larger than the free space", "truncate -s 1T p2/big && tar czSf /mnt/updt_src/update_kt3470.tgz p1 p2"},
        {"none for the model", "tar czf /mnt/updt_src/update_kt34a.tgz p1 p2"},
        {"a name the shell would read", "tar czf '/mnt/updt_src/update_kt3470;x.tgz' p1 p2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sh("rm -rf /mnt/updt_src/* /tmp/fix/u/p2/lnk /tmp/fix/u/p2/big /tmp/fix/u/p3 " UPDATE_TRACE_FILE);
        ASSERT_TRUE(sh(std::string("cd /tmp/fix/u && ") + c.make));
        write_file("/mnt/updt_src/system.txt", "");
        make_base();
        EXPECT_EQ(chk_file(0), -1);
        expect_untouched();
    }
}

TEST_F(Archives, BrokenOrMissingBaseKeepsCfgAndP2)
{
    make_update();
    write_file("/mnt/updt_src/system.txt", "");
    ASSERT_EQ(chk_file(0), 0);
    EXPECT_EQ(system_recovery(0), -1);  // no base
    expect_untouched();

    make_base();
    truncate_file("/mnt/updt_src/base");
    EXPECT_EQ(system_recovery(0), -2);
    expect_untouched();

    // A base with a link out of the partition, or a device node, is refused
    // as well; its absolute links name the partition's own files.
    for (const char* make : {"ln -s ../../x /tmp/fix/b/work/lnk && tar czf /mnt/updt_src/base -C /tmp/fix/b .",
                             "python3 -c \"import tarfile; t = tarfile.open('/mnt/updt_src/base', 'w:gz'); "
                             "i = tarfile.TarInfo('dev/console'); i.type = tarfile.CHRTYPE; t.addfile(i)\""}) {
        SCOPED_TRACE(make);
        sh("rm -f /tmp/fix/b/work/lnk");
        ASSERT_TRUE(sh(make));
        EXPECT_EQ(system_recovery(0), -2);
        expect_untouched();
    }
    sh("rm -f /tmp/fix/b/work/lnk");
    ASSERT_TRUE(sh("ln -s /usr/share/zoneinfo/UTC /tmp/fix/b/work/localtime"));
    make_base();
    EXPECT_EQ(system_recovery(0), 0);
    EXPECT_EQ(read_file("/mnt/cfg/KTnew"), "new");
}

TEST_F(Archives, ARecoveryAlwaysNeedsBase)
{
    make_update();
    ASSERT_EQ(chk_file(0), 0);
    EXPECT_EQ(system_recovery(2), -1);
    expect_untouched();
}

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// The sound update's and base's files.
const Members UPDATE_FILES = {
    {"p1/KTnew", "new"}, {"p2/work/model_info_new", HEAD + "Version= 2.1\n"}, {"p2/work/updt.conf", "$END\n"}};
const Members BASE_FILES = {{"work/model_info", HEAD + "Version= 2.0\n"}};

}  // namespace

// A chain of relative links each of which looks inside on its own: the
// second and third run through the first, and the last points at /.
TEST_F(Archives, LinkChainsAndEveryOtherLinkInAnUpdateAreRefused)
{
    const std::vector<Members> updates = {
        {{"p2/x", "."}, {"p2/x/y", ".."}, {"p2/x/x/z", "../.."}},
        {{"p1/KTx", "."}, {"p1/KTx/y", ".."}, {"p1/KTx/KTx/KTz", "../.."}},
        {{"p2/work/system/lnk", "lilo"}},  // even a harmless one: an update needs none
    };
    for (const auto& links : updates) {
        SCOPED_TRACE(links[0].first);
        sh("rm -f /mnt/updt_src/*");
        special_archive(ARCHIVE, UPDATE_FILES, links);
        write_file("/mnt/updt_src/system.txt", "");
        make_base();
        EXPECT_EQ(chk_file(0), -1);
        expect_untouched();
    }
    // A hard link, too.
    sh("rm -f /mnt/updt_src/*");
    special_archive(ARCHIVE, UPDATE_FILES, {}, {{"p1/KTcopy", "p1/KTnew"}});
    EXPECT_EQ(chk_file(0), -1);
}

// base needs links, but none that a later member runs through, no hard link
// to one, and none that leaves the partition when followed through its other
// links.
TEST_F(Archives, BaseWithAPathThroughOneOfItsLinksIsBroken)
{
    make_update();
    write_file("/mnt/updt_src/system.txt", "");
    ASSERT_EQ(chk_file(0), 0);
    struct Case {
        const char* what;
        Members links, hard;
    } cases[] = {
        {"chain", {{"x", "."}, {"x/y", ".."}, {"x/x/z", "../.."}}, {}},
        {"absolute link as a folder", {{"lib", "/usr/lib"}, {"lib/evil/so", "x"}}, {}},
        {"hard link to a link", {{"deep/a/b/up", "../../x"}}, {{"h", "deep/a/b/up"}}},
        {"link as the member's own folder", {{"a/lib", "/usr/lib"}, {"a/lib/so", "x"}}, {}},
        {"hard link out of the partition", {}, {{"h", "../../etc/shadow"}}},
        {"hard link to an absolute name", {}, {{"h", "/etc/shadow"}}},
        // Each looks inside on its own; followed, b leads above the partition.
        {"target through a link", {{"d/a", ".."}, {"b", "d/a/.."}}, {}},
        {"target through two links", {{"d/a", ".."}, {"e/c", "../d/a"}, {"b", "e/c/.."}}, {}},
        {"link loop", {{"a", "b"}, {"b", "a"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        special_archive("/mnt/updt_src/base", BASE_FILES, c.links, c.hard);
        EXPECT_EQ(system_recovery(0), -2);
        expect_untouched();
    }
    // Its absolute and inward links pass, also followed through one another
    // (the root's ".." is the root).
    special_archive("/mnt/updt_src/base", BASE_FILES,
                    {{"etc/localtime", "/usr/share/zoneinfo/UTC"}, {"usr/lib/l.so", "../../lib/l.so"},
                     {"d/a", ".."}, {"b", "d/a/work"}, {"r", "/"}, {"up", "r/../.."}});
    EXPECT_EQ(system_recovery(0), 0);
    EXPECT_EQ(read_file("/mnt/cfg/KTnew"), "new");
}

// The sizes of tar's listing: digits only, their sums saturated.
TEST_F(Archives, SizesAreDigitsOnlyAndTheirSumsSaturate)
{
    const std::string max = "18446744073709551615";  // 2^64 - 1
    struct Case {
        std::vector<std::string> sizes;  // of p1/KTa, p2/b, ...
        int result;
        uint64_t total, p1_total;
    } cases[] = {
        {{"-5"}, -1, 0, 0},
        {{"+5"}, -1, 0, 0},
        {{"5x"}, -1, 0, 0},
        {{"12", "30"}, 0, 42, 12},
        {{max, "2"}, 0, UINT64_MAX, UINT64_MAX},
        {{"2", max}, 0, UINT64_MAX, 2},
        {{"123456789012345678901234567890"}, 0, UINT64_MAX, UINT64_MAX},
    };
    for (const auto& c : cases) {
        std::string listing;
        for (size_t i = 0; i < c.sizes.size(); i++)
            listing += "-rw-r--r-- 0/0 " + c.sizes[i] + " 2026-01-01 10:00:00 \"" + (i == 0 ? "p1/KTa" : "p2/b" + std::to_string(i)) +
                       "\"\n";
        SCOPED_TRACE(listing);
        write_file("/tmp/fix/list.txt", listing);
        uint64_t total = 0, p1_total = 0;
        EXPECT_EQ(archive_check_list("/tmp/fix/list.txt", true, &total, &p1_total), c.result);
        if (c.result == 0) {
            EXPECT_EQ(total, c.total);
            EXPECT_EQ(p1_total, c.p1_total);
        }
    }
}

namespace {

// A tar first on PATH that runs the real one and then, for the command lines
// holding `fails`, exits 2 without a word or, with `warns`, writes a warning
// and exits 0: tar's exit status and its error output each count alone.
class TarOnPath {
public:
    TarOnPath(const std::string& fails, bool warns) : path_(getenv("PATH"))
    {
        const std::string end = warns ? "echo 'tar: A lone zero block at 4' >&2; exit 0" : "exit 2";
        UpdateTest::write_file("/tmp/fix/bin/tar", "#!/bin/sh\n/usr/bin/tar \"$@\" || exit $?\ncase \"$*\" in *'" +
                                                       fails + "'*) " + end + ";; esac\n");
        EXPECT_TRUE(UpdateTest::sh("chmod +x /tmp/fix/bin/tar"));
        setenv("PATH", ("/tmp/fix/bin:" + path_).c_str(), 1);
    }
    ~TarOnPath() { setenv("PATH", path_.c_str(), 1); }

private:
    std::string path_;
};

}  // namespace

TEST_F(Archives, ATarThatFailsOnlyByItsStatusOrOnlyByItsWarningFailsTheStep)
{
    struct Case {
        const char* fails;  // part of the tar command line that fails
        bool warns;
        int check, recovery;  // chk_file(0), then system_recovery(0) when the check passed
    } cases[] = {
        {"ztvPf /mnt/updt_src/update_", false, -1, 0},
        {"ztvPf /mnt/updt_src/update_", true, -1, 0},
        {"ztvPf /mnt/updt_src/base", false, 0, -2},
        {"ztvPf /mnt/updt_src/base", true, 0, -2},
        {"zxvf /mnt/updt_src/update_", false, 0, -3},
        {"zxvf /mnt/updt_src/base", false, 0, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fails) + (c.warns ? " warns" : " exits 2"));
        sh("rm -f /mnt/updt_src/* " UPDATE_TRACE_FILE);
        make_update();
        make_base();
        write_file("/mnt/updt_src/system.txt", "");
        TarOnPath tar(c.fails, c.warns);
        ASSERT_EQ(chk_file(0), c.check);
        if (c.check != 0) {
            EXPECT_STREQ(update_archive, "");
            expect_untouched();
            continue;
        }
        EXPECT_EQ(system_recovery(0), c.recovery);
        // Neither /mnt/cfg nor /tmp/p2 is refilled from an archive tar failed on.
        EXPECT_EQ(read_file("/mnt/cfg/KTold"), "old");
        EXPECT_FALSE(exists("/mnt/cfg/KTnew"));
        EXPECT_EQ(read_file("/tmp/p2/marker"), "old");
        expect_mounts_undone();
    }
}
