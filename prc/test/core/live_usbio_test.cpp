// Register waits and the interval hand-over against the bridge simulator and
// the real USB I/O helpers: this test process is c_core itself after a real
// start-up, and it drives c_core's main loop.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "c_core_init_lastmem.h"
#include "c_core_usbio.h"
#include "live_core.h"
#include "usbio_dev.h"
#include "test_wait.h"

using namespace std::chrono_literals;
using process_support::sim_control;

namespace {

class LiveUsbio : public LiveCore {
protected:
    std::string scenario() const override { return ""; }
    void TearDown() override
    {
        usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
        LiveCore::TearDown();
    }
};

TEST_F(LiveUsbio, AReplyAfterItsTimeOutAnswersNoLaterWait)
{
    usbio_reply_timeout_ms = test_wait::scaled_ms(500);
    ASSERT_EQ(sim_control("reg 0x400006 2 0x0001"), "ok");
    // The status register's answer comes between the first wait's end and
    // the end of the next one.
    ASSERT_EQ(sim_control("hold 0x400000 2 " + std::to_string(usbio_reply_timeout_ms * 3 / 2)), "ok");
    uint32_t value = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400000, 2, &value, 0), -1);
    EXPECT_EQ(io_read(IO_AREA_DIRECT_RD, 0x400006, 2, &value, 0), 0);
    const int save = c_core_last_memory_write();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(value, 0x0001u) << out;
    EXPECT_EQ(save, USBIO_FIN_OK) << out;
    EXPECT_NE(out.find("usbio_read msg receive timeout."), std::string::npos) << out;
    EXPECT_NE(out.find("reply to no waiting request dropped.(id=6 code=13 addr=400000)"), std::string::npos) << out;
}

// Whether a copy of the interval block is one stamped block (the
// simulator's "stamp"): one number in every slot area, every sum right.
bool stamped_whole(const uint8_t *block, uint16_t &number)
{
    auto word = [](const uint8_t *area, int w) { return (uint16_t)(area[2 * w] << 8 | area[2 * w + 1]); };
    number = word(block, 1);
    for (int slot = 0; slot < 4; slot++) {
        const uint8_t *area = block + 248 * slot;
        uint32_t sum = 0;
        for (int w = 1; w < 123; w++) {
            if (word(area, w) != (uint16_t)(w == 1 ? number : number + w))
                return false;
            sum += word(area, w);
        }
        if (word(area, 123) != (sum & 0xFFFF))
            return false;
    }
    return true;
}

// c_core reads each block slowly and now and then stops for a long handler,
// so that blocks pile up in the input helper: every tick still sees a block
// of its own, whole, and the blocks come in order.
TEST_F(LiveUsbio, EveryTickReadsAWholeBlockOfItsOwnBehindASlowHandler)
{
    ASSERT_EQ(sim_control("stamp on"), "ok");
    int ticks = 0, checked = 0, torn = 0, repeated = 0;
    bool started = false;
    uint16_t last = 0;
    const bool done = run_loop([&] { return checked >= 120; }, 120s, [&](const MSG_BUF &m) {
        IO_SND_MSG_ST e;
        msg_decode(m, e);
        if (e.id != MSGID_USBIO_EVENT || e.usbio_message != USBIO_IVL_READY)
            return;
        ticks++;
        uint8_t copy[USBIO_IVL_BLOCK];
        memcpy(copy, manage.shmaddr_interval_read, USBIO_IVL_BLOCK / 2);
        usleep(2000);
        memcpy(copy + USBIO_IVL_BLOCK / 2, manage.shmaddr_interval_read + USBIO_IVL_BLOCK / 2, USBIO_IVL_BLOCK / 2);
        uint16_t number;
        const bool whole = stamped_whole(copy, number);
        if (!started) {
            // The blocks from before the stamp went on are plain.
            started = whole;
        } else {
            checked++;
            if (!whole)
                torn++;
            else if ((uint16_t)(number - last) == 0 || (uint16_t)(number - last) > 200)
                repeated++;
        }
        if (whole)
            last = number;
        if (ticks % 10 == 0)
            usleep(120000);  // a long handler: about seven blocks wait behind it
    });
    ASSERT_TRUE(done) << "ticks " << ticks << ", checked " << checked;
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(repeated, 0) << "a tick saw a block that an earlier tick had seen, or one out of order";
}

}  // namespace
