// USB memory and capture file transfer in c_core, on the fake register
// space: the USB memory event from the usbmem stand-in and the size reader
// on the df stand-in, the df and ls listings, and the store and recall
// requests, with this test playing the USB file helper.

#include <sys/msg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "ipc_msg.h"
#include "usb_file_kinds.h"

namespace {

const size_t BSG_BYTES = 2379390;

class UsbTransfer : public CaptureBoard {
protected:
    void SetUp() override
    {
        CaptureBoard::SetUp();
        manage.msgid_usbfile = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_usbfile, 0);
        mkdir("/mnt/ext/BMP", 0755);
        symlink("BMP", "/mnt/ext/bmp");
        // A black grab of the whole screen.
        std::vector<uint8_t> grab(54 + 3 * 1024 * 768, 0);
        grab[0] = 'B', grab[1] = 'M';
        write_file("/tmp/cap_xga.bmp", grab);
        capture().target = 0;
        capture().fileBmp = capture().fileBsg = 0;
        T_SYSTEM &sys = last_mem->lstSystem;
        sys.capFileDpx = sys.capFileTif = sys.capFileFrm = 0;
    }
    void TearDown() override
    {
        msgctl(manage.msgid_usbfile, IPC_RMID, nullptr);
        if (manage.msgid_main > 0)
            msgctl(manage.msgid_main, IPC_RMID, nullptr);
        CaptureBoard::TearDown();
    }
    // The requests sent to the helper since the last call.
    static std::vector<USBFILE_MSG_ST> requests()
    {
        std::vector<USBFILE_MSG_ST> got;
        USBFILE_MSG_ST m;
        while (msg_receive(manage.msgid_usbfile, m, IPC_NOWAIT) >= 0)
            got.push_back(m);
        return got;
    }
    // The helper's reply to a request; what c_core printed on it.
    static std::string reply(const USBFILE_MSG_ST &request, uint16_t result)
    {
        USBFILE_MSG_ST r = request;
        r.id = MSGID_USBFILE;
        r.command = result;
        testing::internal::CaptureStdout();
        interpret_usbfile(&r);
        return testing::internal::GetCapturedStdout();
    }
    static std::string store(int *result = nullptr)
    {
        testing::internal::CaptureStdout();
        const int r = c_core_cap_usbmem_write();
        if (result)
            *result = r;
        return testing::internal::GetCapturedStdout();
    }
    static void recall(const char *name, int expect = 0)
    {
        snprintf(manage.comm->capName, sizeof manage.comm->capName, "%s", name);
        EXPECT_EQ(c_core_cap_usbmem_read(), expect) << name;
    }
    // The date name of a local time.
    static std::string date_name(time_t t)
    {
        char name[16];
        struct tm tm;
        strftime(name, sizeof name, "%Y%m%d%H%M%S", localtime_r(&t, &tm));
        return name;
    }
    static time_t mtime(const char *path)
    {
        struct stat st;
        return stat(path, &st) == 0 ? st.st_mtime : 0;
    }
    static bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
    uint16_t done() const { return manage.comm->capDone; }
};

// ---- the USB memory --------------------------------------------------------------

TEST_F(UsbTransfer, TheToolsInsertAndRemoveTheMemoryAndDfTellsItsSize)
{
    manage.msgid_main = msgget(ftok("/etc/hostname", MSGKEY_MAIN), IPC_CREAT | IPC_MODE);
    ASSERT_GE(manage.msgid_main, 0);
    rmdir("/mnt/ext/BMP");
    auto event = [](const char *command) {
        EXPECT_EQ(system(command), 0) << command;
        MSG_BUF m;
        EXPECT_GT(msg_receive_buf(manage.msgid_main, m, IPC_NOWAIT), 0) << command << ": no event";
        testing::internal::CaptureStdout();
        c_core_dispatch(m);
        return testing::internal::GetCapturedStdout();
    };
    const T_SYSTEM &sys = last_mem->lstSystem;
    const COMM_ST &c = *manage.comm;
    std::string out = event("usbmem insert 1001952 1000000");
    EXPECT_TRUE(has(out, "USB-MEM MAX  = 1001952 kB\nUSB-MEM FREE = 1000000 kB\n")) << out;
    for (const int16_t v : {sys.usbMemory, c.usbMemory})
        EXPECT_EQ(v, 0);
    for (const int16_t v : {sys.usbMemoryMaxU, c.usbMemoryMaxU})
        EXPECT_EQ(v, 15);
    for (const int16_t v : {sys.usbMemoryMaxL, c.usbMemoryMaxL})
        EXPECT_EQ(v, 18912);
    for (const int16_t v : {sys.usbMemoryFreeU, c.usbMemoryFreeU})
        EXPECT_EQ(v, 15);
    for (const int16_t v : {sys.usbMemoryFreeL, c.usbMemoryFreeL})
        EXPECT_EQ(v, 16960);
    struct stat before[5];
    const char *folders[] = {"BMP", "PST", "DUMP", "LOG", "LOUDNESS"};
    for (int i = 0; i < 5; i++) {
        const std::string upper = std::string("/mnt/ext/") + folders[i];
        ASSERT_EQ(stat(upper.c_str(), &before[i]), 0) << upper;
        EXPECT_TRUE(S_ISDIR(before[i].st_mode)) << upper;
        std::string lower = folders[i];
        for (char &ch : lower)
            ch = (char)tolower(ch);
        struct stat st;
        ASSERT_EQ(stat(("/mnt/ext/" + lower).c_str(), &st), 0) << lower;
        EXPECT_EQ(st.st_ino, before[i].st_ino) << lower << " is the folder " << folders[i];
    }
    // A second event finds every folder and makes none.
    write_file("/mnt/ext/bmp/kept.bmp", {1});
    event("usbmem insert 1001952 999000");
    for (int i = 0; i < 5; i++) {
        struct stat st;
        ASSERT_EQ(stat((std::string("/mnt/ext/") + folders[i]).c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, before[i].st_ino) << folders[i];
    }
    EXPECT_TRUE(exists("/mnt/ext/bmp/kept.bmp"));

    // The size reader asks df.
    testing::internal::CaptureStdout();
    EXPECT_EQ(info_usbmem(), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "USB-MEM MAX  = 1001952 kB\nUSB-MEM FREE = 999000 kB\n")) << out;
    EXPECT_EQ(c.usbMemory, 0);

    out = event("usbmem remove");
    EXPECT_EQ(sys.usbMemory, 1);
    EXPECT_EQ(c.usbMemory, 1);
    manage.comm->usbMemoryMaxL = last_mem->lstSystem.usbMemoryMaxL = 7;
    testing::internal::CaptureStdout();
    info_usbmem();
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "USB-MEM MAX  = 0 kB\nUSB-MEM FREE = 0 kB\n")) << out;
    for (const int16_t v : {sys.usbMemory, c.usbMemory})
        EXPECT_EQ(v, 1);
    for (const int16_t v : {sys.usbMemoryMaxU, sys.usbMemoryMaxL, sys.usbMemoryFreeU, sys.usbMemoryFreeL,
                            c.usbMemoryMaxU, c.usbMemoryMaxL, c.usbMemoryFreeU, c.usbMemoryFreeL})
        EXPECT_EQ(v, 0);
}

TEST(UsbListings, DfListingFields)
{
    struct Case {
        const char *what, *listing;
        int result;
        const char *fields[4];
    };
    const char *head = "Filesystem     1K-blocks    Used Available Use% Mounted on\n";
    const Case cases[] = {
        {"mounted", "/dev/sdb1        1001952    1952   1000000   1% /mnt/ext\n", 0,
         {"/dev/sdb1", "1001952", "1952", "1000000"}},
        {"nothing mounted", "rootfs 8125880 4062940 4062940 50% /\n", 0, {"rootfs", "8125880", "4062940", "4062940"}},
        {"a long device name on a line of its own", "/dev/disk/by-id/usb-VENDOR_STICK-0:0-part1\n"
                                                    "                 1001952    1952   1000000   1% /mnt/ext\n",
         0, {"/dev/disk/by-id/usb-VENDOR_STICK-0:0-part1", "1001952", "1952", "1000000"}},
        {"cut after the size", "/dev/sdb1 1001952", -1, {}},
        {"no data line", "", -1, {}},
    };
    for (const Case &c : cases) {
        std::string text = std::string(head) + c.listing;
        FILE *f = fmemopen(text.data(), text.size(), "r");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(parse(f), c.result) << c.what;
        fclose(f);
        for (int i = 0; i < 4 && c.result == 0; i++)
            EXPECT_STREQ(usbmem_str[i], c.fields[i]) << c.what << " field " << i;
    }
    FILE *f = fmemopen(const_cast<char *>("no line end"), 11, "r");
    EXPECT_EQ(parse(f), -1) << "a heading without a line end";
    fclose(f);
}

TEST(UsbListings, DateNameOfAFileListing)
{
    ASSERT_EQ(system("touch -d '2008-05-12 13:45:12' /tmp/dated && ls --full-time /tmp/dated > /tmp/listing"), 0);
    char name[256] = {};
    EXPECT_EQ(c_core_cap_get_file_date("/tmp/listing", name), 0);
    EXPECT_STREQ(name, "20080512134512");

    const std::string whole = "-rw-r--r-- 1 root root 5 2008-05-12 13:45:12.000000000 +0000 /tmp/dated\n";
    for (size_t cut : {(size_t)0, (size_t)12, (size_t)26, (size_t)35, (size_t)43, whole.size() - 40}) {
        const std::string part = whole.substr(0, cut);
        FILE *f = fopen("/tmp/listing", "w");
        fputs(part.c_str(), f);
        fclose(f);
        char cut_name[256] = {};
        EXPECT_EQ(c_core_cap_get_file_date("/tmp/listing", cut_name), -1) << "\"" << part << "\"";
    }
    EXPECT_EQ(c_core_cap_get_file_date("/tmp/no_listing", name), -1);
}

// ---- the store -----------------------------------------------------------------------

// The kinds that are ON are sent in order under one date name, the
// modification time of the first; the last reply ends the store.
TEST_F(UsbTransfer, AScreenStoreSendsItsKindsUnderOneNameAndEndsWithTheLastReply)
{
    struct Case {
        int16_t bmp, bsg;
        std::vector<uint16_t> types;
    };
    const Case cases[] = {{0, 0, {0, 1}}, {0, 1, {0}}, {1, 0, {1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE("BMP " + std::to_string(c.bmp) + " BSG " + std::to_string(c.bsg));
        capture().fileBmp = c.bmp, capture().fileBsg = c.bsg;
        manage.comm->capDone = 0;
        int r = -1;
        store(&r);
        EXPECT_EQ(r, 0);
        const std::vector<USBFILE_MSG_ST> sent = requests();
        ASSERT_EQ(sent.size(), c.types.size());
        const std::string stem = date_name(mtime(usbfile_kinds[c.types[0]].local));
        for (size_t i = 0; i < sent.size(); i++) {
            EXPECT_EQ(sent[i].command, 0);
            EXPECT_EQ(sent[i].handle, 111);
            EXPECT_EQ(sent[i].type, c.types[i]);
            EXPECT_EQ(std::string(sent[i].filename), "/mnt/ext/bmp/" + stem + usbfile_kinds[c.types[i]].ext);
        }
        for (size_t i = 0; i + 1 < sent.size(); i++) {
            EXPECT_EQ(reply(sent[i], 0), "") << "an earlier reply only counts";
            EXPECT_EQ(done(), 0);
        }
        EXPECT_TRUE(has(reply(sent.back(), 0), "*** USB FILE WRITE COMPLETE ***\n"));
        EXPECT_EQ(done(), 1);
        EXPECT_EQ(reply(sent.back(), 0), "") << "a reply to no store is dropped";
    }
}

// A store waits only for the answers to its own requests, in order: the
// late answers of an earlier store, or answers out of order, count nothing.
TEST_F(UsbTransfer, AStoreCountsOnlyTheAnswersToItsOwnRequests)
{
    store();
    const std::vector<USBFILE_MSG_ST> earlier = requests();
    ASSERT_EQ(earlier.size(), 2u);
    // The earlier capture is on the memory: the next takes a name of its own.
    mkdir("/mnt/ext/bmp", 0755);
    std::ofstream(earlier[0].filename) << "BM";
    manage.comm->capDone = 0;
    store();
    const std::vector<USBFILE_MSG_ST> sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_NE(std::string(sent[0].filename), earlier[0].filename);
    for (const USBFILE_MSG_ST &late : earlier)
        EXPECT_EQ(reply(late, 0), "");
    EXPECT_EQ(reply(sent[1], 0), "") << "out of order";
    EXPECT_EQ(done(), 0);
    EXPECT_EQ(reply(sent[0], 0), "");
    EXPECT_EQ(done(), 0);
    EXPECT_TRUE(has(reply(sent[1], 0), "*** USB FILE WRITE COMPLETE ***\n"));
    EXPECT_EQ(done(), 1);
}

TEST_F(UsbTransfer, AStoreFailsWhenAnyReplyFailsAndEndsAtOnceWithNothingToSend)
{
    store();
    std::vector<USBFILE_MSG_ST> sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(reply(sent[0], 1), "");
    EXPECT_TRUE(has(reply(sent[1], 0), "*** USB FILE WRITE FAILED ***\n"));
    EXPECT_EQ(done(), 2);

    // Every kind OFF: done, nothing sent.
    capture().fileBmp = capture().fileBsg = 1;
    manage.comm->capDone = 0;
    int r = -1;
    store(&r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(done(), 1);
    EXPECT_TRUE(requests().empty());

    // A capture whose files cannot be written: failed, nothing sent (here no
    // BSG can be made where a folder stands at its name).
    capture().fileBmp = capture().fileBsg = 0;
    manage.comm->capDone = 0;
    unlink("/tmp/cap_org.bsg");
    ASSERT_EQ(mkdir("/tmp/cap_org.bsg", 0755), 0);
    write_file("/tmp/cap_org.bsg/x", {1});
    struct stat before, after;
    ASSERT_EQ(stat("/tmp/cap_org.bmp", &before), 0);
    const std::string out = store(&r);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(has(out, "ERROR!:capture files not written")) << out;
    ASSERT_EQ(stat("/tmp/cap_org.bmp", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the BMP of the set was replaced without its BSG";
    EXPECT_EQ(done(), 2);
    EXPECT_TRUE(requests().empty());
}

// A failed store leaves no part of its set on the memory: what the helper
// copied is removed when the last reply fails, when the memory is removed
// while the store waits (it fails at once: the helper's later replies no
// longer count, a late copy is removed as it reports back), and when that
// memory comes back with what was copied before it went.
TEST_F(UsbTransfer, AFailedStoreLeavesNoPartOfItsSet)
{
    const auto copied = [](const USBFILE_MSG_ST &m) { write_file(m.filename, {1}); };
    const auto event = [](uint16_t command) {
        USBMEM_MSG_ST e{};
        e.id = MSGID_USBMEM;
        e.command = command;
        e.max_1k_blk = e.free_1k_blk = command == 0 ? 1000 : 0;
        testing::internal::CaptureStdout();
        interpret_usbmem(&e);
        return testing::internal::GetCapturedStdout();
    };

    store();
    std::vector<USBFILE_MSG_ST> sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    copied(sent[0]);
    EXPECT_EQ(reply(sent[0], 0), "");
    EXPECT_TRUE(has(reply(sent[1], 1), "*** USB FILE WRITE FAILED ***\n"));
    EXPECT_EQ(done(), 2);
    EXPECT_FALSE(exists(sent[0].filename)) << "the BMP of a set whose BSG failed";

    manage.comm->capDone = 0;
    store();
    sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    copied(sent[0]);
    EXPECT_EQ(reply(sent[0], 0), "");
    EXPECT_EQ(done(), 0);
    EXPECT_TRUE(has(event(1), "*** USB FILE WRITE FAILED ***\n"));
    EXPECT_EQ(done(), 2);
    EXPECT_FALSE(exists(sent[0].filename));
    copied(sent[1]);
    EXPECT_EQ(reply(sent[1], 0), "") << "a reply after the store ended";
    EXPECT_EQ(done(), 2);
    EXPECT_FALSE(exists(sent[1].filename)) << "the late copy";
    copied(sent[0]);  // what the memory held when it went
    event(0);
    EXPECT_FALSE(exists(sent[0].filename)) << "on the memory inserted again";

    // A reply to an earlier store's request does not count for this one.
    manage.comm->capDone = 0;
    write_file("/mnt/ext/bmp/kept.bmp", {1});
    store();
    const std::vector<USBFILE_MSG_ST> next = requests();
    ASSERT_EQ(next.size(), 2u);
    USBFILE_MSG_ST stray = next[0];
    snprintf(stray.filename, sizeof stray.filename, "/mnt/ext/bmp/kept.bmp");
    EXPECT_EQ(reply(stray, 0), "");
    EXPECT_EQ(reply(next[0], 0), "");
    EXPECT_EQ(done(), 0);
    EXPECT_TRUE(has(reply(next[1], 0), "*** USB FILE WRITE COMPLETE ***\n"));
    EXPECT_TRUE(exists("/mnt/ext/bmp/kept.bmp"));
}

TEST_F(UsbTransfer, ATakenDateNameMovesOnToTheNextFreeSecond)
{
    // Every name from a second before now to half a minute on is taken, by
    // a capture of one kind or another.
    const time_t now = time(nullptr);
    for (time_t t = now - 1; t <= now + 30; t++)
        write_file("/mnt/ext/bmp/" + date_name(t) + (t % 2 ? ".bsg" : ".tif"), {1});
    store();
    const std::vector<USBFILE_MSG_ST> sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    const std::string stem = date_name(now + 31);
    EXPECT_EQ(std::string(sent[0].filename), "/mnt/ext/bmp/" + stem + ".bmp");
    EXPECT_EQ(std::string(sent[1].filename), "/mnt/ext/bmp/" + stem + ".bsg");
}

// ---- the recall ----------------------------------------------------------------------

TEST_F(UsbTransfer, ARecallAsksForTheBsgOrFrmOfTheChosenNameAndRemovesTheOldOne)
{
    struct Case {
        int16_t target;
        const char *name, *asked;
        uint16_t type;
    };
    const Case cases[] = {
        {0, "20080512134512.bmp", "/mnt/ext/bmp/20080512134512.bsg", 1},
        {1, "20080512134512.bmp", "/mnt/ext/bmp/20080512134512.frm", 2},
        {0, "abc", "/mnt/ext/bmp/abc.bsg", 1},
    };
    for (const Case &c : cases) {
        capture().target = c.target;
        write_file(usbfile_kinds[c.type].local, {1, 2, 3});
        recall(c.name);
        const std::vector<USBFILE_MSG_ST> sent = requests();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].command, 1);
        EXPECT_EQ(sent[0].handle, 36);
        EXPECT_EQ(sent[0].type, c.type);
        EXPECT_STREQ(sent[0].filename, c.asked);
        EXPECT_FALSE(exists(usbfile_kinds[c.type].local)) << "the hand-over file is removed first";
        reply(sent[0], 1);
    }
}

// A recall of a BSG made while the target was frame brings back its settings
// and picture, and skips the hardware reset.
TEST_F(UsbTransfer, ARecalledBsgRestoresItsSettingsAndPicture)
{
    capture().target = 1;
    capture().fileBmp = 1;
    *word(5, 7) = 0x5A;
    ASSERT_EQ(c_core_gen_xga_img(), 0);
    const std::vector<uint8_t> bsg = file("/tmp/cap_org.bsg");
    ASSERT_EQ(bsg.size(), BSG_BYTES);
    capture().target = 0;
    capture().fileBmp = 0;
    *word(5, 7) = 0;
    take_blocks();

    recall("20080512134512.bmp");
    const std::vector<USBFILE_MSG_ST> sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    write_file("/tmp/cap_org.bsg", bsg);
    const std::string out = reply(sent[0], 0);
    EXPECT_EQ(done(), 1);
    EXPECT_EQ(capture().target, 1);
    EXPECT_EQ(capture().fileBmp, 1);
    EXPECT_EQ(*word(5, 7), 0x5A);
    EXPECT_FALSE(has(out, "HARDWARE RESET")) << out;
    const std::vector<Block> moved = take_blocks();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (Block{USBIO_BLK_WRITE_EXT, XGA_MEMORY, XGA_BYTES, {}})) << "the picture memory written";
}

TEST_F(UsbTransfer, AFailedRecallAppliesNothing)
{
    capture().fileBmp = 1;
    ASSERT_EQ(c_core_gen_xga_img(), 0);
    const std::vector<uint8_t> good = file("/tmp/cap_org.bsg");
    ASSERT_EQ(good.size(), BSG_BYTES);
    capture().fileBmp = 0;
    std::vector<uint8_t> narrow = good;
    narrow[18] = 0xFF;  // 1023 pixels wide
    narrow[19] = 0x03;
    std::vector<uint8_t> shallow = good;
    shallow[28] = 32;

    struct Case {
        const char *what;
        uint16_t result;
        std::vector<uint8_t> bsg;
    };
    const Case cases[] = {
        {"the helper failed", 1, good},
        {"a BSG a byte short", 0, std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a picture 1023 wide", 0, narrow},
        {"a 32-bit picture", 0, shallow},
    };
    for (const Case &c : cases) {
        manage.comm->capDone = 0;
        recall("20080512134512.bmp");
        const std::vector<USBFILE_MSG_ST> sent = requests();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        write_file("/tmp/cap_org.bsg", c.bsg);
        reply(sent[0], c.result);
        EXPECT_EQ(done(), 2) << c.what;
        EXPECT_EQ(capture().fileBmp, 0) << c.what;
    }

    // Names that are no plain file name, or too long a path: nothing asked.
    const std::string long_name = std::string(236, 'a') + ".bmp";  // a path of 13 + 236 + 4 = 253 characters
    for (const std::string &name : {std::string("../x.bmp"), std::string("."), std::string(".."),
                                    std::string("a\nb.bmp"), std::string(""), long_name}) {
        manage.comm->capDone = 0;
        recall(name.c_str(), -1);
        EXPECT_TRUE(requests().empty()) << name;
        EXPECT_EQ(done(), 2) << name;
    }
    // A name that just fits.
    recall((std::string(234, 'a') + ".bmp").c_str());
    EXPECT_EQ(requests().size(), 1u);
}

}  // namespace
