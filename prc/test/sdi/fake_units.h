#pragma once
// c_core's state (CoreMemory) with the SDI units behind its helper queues: a
// thread plays the USB I/O helpers and the units. It keeps every register
// write in order, answers each register read with the unit's register (0
// until written), and leaves unanswered the reads it is told to. Block
// transfers are kept too; they are completed only once a test asks for it.

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/msg.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "c_core_act1_sdi.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "ipc_msg.h"
#include "usb_mng.h"
#include "test_wait.h"

class FakeUnits : public CoreMemory {
protected:
    struct Write {
        uint32_t addr;  // bus address in the register image (slot base + offset)
        uint16_t value;
        bool operator==(const Write &o) const { return addr == o.addr && value == o.value; }
    };

    // A block transfer as c_core asked for it; a configuration write with
    // the bytes staged for it.
    struct Block {
        uint16_t code;
        uint32_t addr, len;
        std::vector<uint8_t> data;
        bool operator==(const Block &o) const { return code == o.code && addr == o.addr && len == o.len; }
    };

    void SetUp() override
    {
        CoreMemory::SetUp();
        usbio_reply_timeout_ms = test_wait::scaled_ms(100);
        for (int w = 0; w < 4; w++)
            ftFmt[w] = 2;
        for (auto &slot : backupFt)
            slot[0] = slot[1] = GAMUT_FT_NONE;
        stop = false;
        // While a case runs, the test thread and the fake (and what the case
        // starts) keep to the CPU the case began on: every command and reply
        // then hands over on one CPU, where a wake-up on another costs
        // several times the CPU time. Tear-down gives the thread its CPUs back.
        sched_getaffinity(0, sizeof test_cpus, &test_cpus);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        units = std::thread([this] { serve(); });
    }
    void TearDown() override
    {
        // A message of its own wakes the fake waiting on the queue; it is
        // taken back once the fake has stopped.
        stop = true;
        const struct {
            long type;
            char body;
        } wake = {WAKE_TYPE, 0};
        msgsnd(manage.msgid_usbio, &wake, sizeof wake.body, 0);
        units.join();
        sched_setaffinity(0, sizeof test_cpus, &test_cpus);
        MSG_BUF taken;
        msg_receive_buf(manage.msgid_usbio, taken, IPC_NOWAIT, WAKE_TYPE);
        CoreMemory::TearDown();
    }

    // Input slot s holds a unit of board id `real` (entered as `type`).
    void plug(int s, int16_t type, int16_t real)
    {
        last_mem->lstBoadId.idSlot[s] = type;
        last_mem->lstRealBoadId.idSlot[s] = real;
    }
    void plug_sdi(int s) { plug(s, BOARD_SDI, BOARD_SDI); }
    void plug_3g(int s) { plug(s, BOARD_SDI, BOARD_3G_SDI); }
    // Window w shows slot s, link `ch`.
    void show(int w, int16_t s, int16_t ch = 0)
    {
        last_mem->lstPresetData[w].pstDisplay.inputNo = s;
        last_mem->lstPresetData[w].pstWfm.inputCh = ch;
    }
    T_SDI_CONFIG &cfg(int s) { return last_mem->lstConfigInput[s].pstSdiConfig; }
    static uint32_t reg(int s, uint32_t offset) { return 0x80000u + 0x40000u * s + offset; }

    void set(uint32_t addr, uint16_t v)
    {
        std::lock_guard<std::mutex> l(m);
        regs[addr] = v;
    }
    // A unit's own behaviour beyond plain registers: `written` sees every
    // register write after it is kept and may change any register; `answer`
    // gives the value a read of a register answers (its stored value when
    // not set). Both run on the fake's thread, under its lock.
    using WrittenHook = std::function<void(std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t value)>;
    using AnswerHook = std::function<uint16_t(uint32_t addr, uint16_t stored)>;
    void behave(WrittenHook written, AnswerHook answer = nullptr)
    {
        std::lock_guard<std::mutex> l(m);
        on_written = std::move(written);
        on_answer = std::move(answer);
    }
    // A unit whose registers a block read of the register image reads as
    // register reads do: `read` fills the image's bytes of [addr, addr + len)
    // before the completion goes (on the fake's thread, under its lock).
    using BlockReadHook = std::function<void(uint32_t addr, uint32_t len)>;
    void behave_in_block_reads(BlockReadHook read)
    {
        std::lock_guard<std::mutex> l(m);
        on_block_read = std::move(read);
    }
    // A register's value once every command sent has been taken.
    uint16_t stored(uint32_t addr)
    {
        drain();
        std::lock_guard<std::mutex> l(m);
        return regs[addr];
    }
    // The next read of `addr` gets no answer.
    void leave_unanswered(uint32_t addr)
    {
        wait_for_nothing();
        std::lock_guard<std::mutex> l(m);
        unanswered.insert(addr);
    }
    // The next read of `addr` after `skip` answered ones gets no answer.
    void leave_unanswered_after(uint32_t addr, int skip)
    {
        wait_for_nothing();
        std::lock_guard<std::mutex> l(m);
        unanswered_after[addr] = skip;
    }
    // Every block transfer from now on is completed, but the next one from
    // `fail_addr` (none when 0), which gets no completion.
    void complete_blocks(uint32_t fail_addr = 0)
    {
        // Completions do come: a busy machine must not turn one into a time-out.
        if (fail_addr == 0)
            usbio_reply_timeout_ms = test_wait::scaled_ms(2000);
        else
            wait_for_nothing();
        std::lock_guard<std::mutex> l(m);
        answer_blocks = true;
        failing_block = fail_addr;
    }
    // The block transfers so far, and then none.
    std::vector<Block> take_blocks()
    {
        drain();
        std::lock_guard<std::mutex> l(m);
        std::vector<Block> b;
        b.swap(blocks);
        return b;
    }
    // Every write so far (all commands taken), and then none.
    std::vector<Write> take_writes()
    {
        drain();
        std::lock_guard<std::mutex> l(m);
        std::vector<Write> w;
        w.swap(writes);
        return w;
    }
    // The values written to one register, in order.
    std::vector<uint16_t> values(const std::vector<Write> &w, uint32_t addr)
    {
        std::vector<uint16_t> v;
        for (const Write &x : w)
            if (x.addr == addr)
                v.push_back(x.value);
        return v;
    }
    // The display board's writes among w: its image registers lie below the
    // units' slots (0x80000 on).
    static std::vector<Write> board_only(const std::vector<Write> &w)
    {
        std::vector<Write> b;
        for (const Write &x : w)
            if (x.addr < 0x80000)
                b.push_back(x);
        return b;
    }
    // The display board's writes that `call` makes by itself; what was
    // written before is dropped.
    template <class F>
    std::vector<Write> board_writes_of(F call)
    {
        take_writes();
        call();
        return board_only(take_writes());
    }
    // The data bits of the headphone DAC words in its serial port writes: one bit on
    // each rising clock edge, the first sixteen edges of each word.
    static std::vector<uint16_t> dac_words(const std::vector<uint16_t> &port)
    {
        std::vector<uint16_t> words;
        uint16_t last = 0, word = 0;
        int bits = 0;
        for (uint16_t v : port) {
            if ((v & 0x09) == 0x09)  // frame and gap: a word begins
                bits = 0, word = 0;
            if (!(last & 0x02) && (v & 0x02) && bits < 16) {
                word = (uint16_t)(word << 1 | ((last >> 2) & 1));
                if (++bits == 16)
                    words.push_back(word);
            }
            last = v;
        }
        return words;
    }
    int reads()
    {
        drain();
        std::lock_guard<std::mutex> l(m);
        return read_count;
    }

    // Standard output while `f` runs.
    template <typename F>
    static std::string printed(F f)
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        f();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // The case leaves a request unanswered: its wait is one for nothing and
    // gets a short bound, which the fake's own answers still meet.
    static void wait_for_nothing() { usbio_reply_timeout_ms = test_wait::scaled_ms(20); }

private:
    // Until every command c_core sent has been taken.
    void drain()
    {
        for (;;) {
            {
                std::lock_guard<std::mutex> l(m);
                msqid_ds ds;
                if (msgctl(manage.msgid_usbio, IPC_STAT, &ds) != 0 || ds.msg_qnum == 0)
                    return;
            }
            usleep(200);
        }
    }
    void serve()
    {
        // c_core's reply time-out is a process signal; it must reach the
        // waiting test thread, never this one.
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &s, nullptr);
        while (!stop) {
            // Until a message waits: a receive of no bytes fails on it and
            // leaves it queued, so that drain() still sees it until it is
            // taken below, under the lock.
            long type;
            if (msgrcv(manage.msgid_usbio, &type, 0, 0, 0) < 0 && errno != E2BIG) {
                if (errno != EINTR)
                    usleep(100);  // no queue: nothing to wait on
                continue;
            }
            if (stop)
                break;
            std::unique_lock<std::mutex> l(m);
            IO_SND_MSG_ST c;
            if (msg_receive(manage.msgid_usbio, c, IPC_NOWAIT) < 0)
                continue;
            const uint32_t addr = c.offset[0] - IO_BUS_IMAGE;
            if (c.usbio_message == USBIO_REG_WRITE) {
                writes.push_back({addr, (uint16_t)c.len_dat[0]});
                regs[addr] = (uint16_t)c.len_dat[0];
                if (on_written)
                    on_written(regs, addr, (uint16_t)c.len_dat[0]);
            } else if (c.usbio_message == USBIO_REG_READ) {
                read_count++;
                if (unanswered.erase(addr))
                    continue;
                auto after = unanswered_after.find(addr);
                if (after != unanswered_after.end() && after->second-- == 0) {
                    unanswered_after.erase(after);
                    continue;
                }
                IO_SND_MSG_ST r = c;
                r.id = MSGID_USBIO_REPLY;
                r.len_dat[0] = on_answer ? on_answer(addr, regs[addr]) : regs[addr];
                msg_send(manage.msgid_main_usbio, r);
            } else if (usbio_blk_area(c.usbio_message)) {
                Block b{c.usbio_message, c.offset[0], c.len_dat[0], {}};
                if (c.usbio_message == USBIO_BLK_WRITE_CONF) {
                    const uint8_t *staged = manage.shmaddr_altera_conf + SHM_BLOCK_HEADER;
                    b.data.assign(staged, staged + c.len_dat[0]);
                }
                blocks.push_back(b);
                if (!answer_blocks)
                    continue;
                if (failing_block != 0 && failing_block == c.offset[0]) {
                    failing_block = 0;
                    continue;
                }
                if (c.usbio_message == USBIO_BLK_READ_IMAGE && on_block_read)
                    on_block_read(c.offset[0] & 0xFFFFFF, c.len_dat[0]);
                IO_SND_MSG_ST r = c;
                r.id = MSGID_USBIO_REPLY;
                msg_send(manage.msgid_main_usbio, r);
            }
        }
    }

    static constexpr long WAKE_TYPE = 0x57414B45;  // no command's type (1)
    std::thread units;
    cpu_set_t test_cpus;
    std::atomic<bool> stop{false};
    std::mutex m;
    std::map<uint32_t, uint16_t> regs;
    WrittenHook on_written;
    AnswerHook on_answer;
    BlockReadHook on_block_read;
    std::set<uint32_t> unanswered;
    std::map<uint32_t, int> unanswered_after;
    std::vector<Write> writes;
    std::vector<Block> blocks;
    bool answer_blocks = false;
    uint32_t failing_block = 0;
    int read_count = 0;
};
