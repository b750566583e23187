// The device side of the bridge: records in, packets out, the bus behind.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "usbio_sim.h"

// ---- the bus ---------------------------------------------------------------

namespace {

// Plays the bridge end of the link: it parses the byte stream of records, carries them out on a
// bus kept in memory, and queues the packets that go back. sim_feed gathers a record's head,
// passes payload on as it arrives, and has complete() act on the whole and queue any answer.
// sim_tick queues interval blocks separately, and sim_next_packet draws from both queues, interval
// packets first. Parser, queues and armed faults all live in sim_dev, so a record may be split
// over several calls. sim_sram_open must have mapped the SRAM before an access touches its range.
const uint32_t PAGE = 4096;

// The lower bound is tested first, so the subtraction cannot wrap; adding the size to the base
// instead might overflow 32 bits.
bool in_sram(uint32_t addr) { return addr >= USBIO_BUS_SRAM && addr - USBIO_BUS_SRAM < USBIO_SRAM_SIZE; }

// Bytes from `addr` that lie in one stretch of storage.
size_t run_length(uint32_t addr, size_t n)
{
    // Outside the SRAM a stretch ends at the page end, or earlier where the SRAM begins: 5 bytes
    // at 0x1FFE would give 2, up to 0x2000. The sums are 64-bit because the end of the topmost
    // page is 2^32, which a uint32_t would turn into 0.
    const uint64_t end = in_sram(addr) ? (uint64_t)USBIO_BUS_SRAM + USBIO_SRAM_SIZE
                         : addr < USBIO_BUS_SRAM ? std::min<uint64_t>(USBIO_BUS_SRAM, addr / PAGE * PAGE + PAGE)
                                                 : (uint64_t)addr / PAGE * PAGE + PAGE;
    return (size_t)std::min<uint64_t>(n, end - addr);
}

}  // namespace

bool sim_sram_open(sim_bus &bus, const std::string &path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0)
        return false;
    void *p = MAP_FAILED;
    // The file gets its full size before it is mapped, since touching mapped pages beyond the end
    // of a file raises SIGBUS. An existing file of that size keeps its contents.
    if (ftruncate(fd, USBIO_SRAM_SIZE) == 0)
        p = mmap(nullptr, USBIO_SRAM_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // close() may change errno, so the cause of a failed ftruncate or mmap is kept for the caller.
    // The mapping itself outlives the descriptor.
    const int err = errno;
    close(fd);
    errno = err;
    if (p == MAP_FAILED)
        return false;
    bus.sram = static_cast<uint8_t *>(p);
    return true;
}

void sim_sram_close(sim_bus &bus)
{
    if (!bus.sram)
        return;
    msync(bus.sram, USBIO_SRAM_SIZE, MS_SYNC);
    munmap(bus.sram, USBIO_SRAM_SIZE);
    bus.sram = nullptr;
}

// Splits the range with run_length, so one transfer may cross pages and run into or out of the
// SRAM. Each pass handles at least one byte.
void sim_bus_write(sim_bus &bus, uint32_t addr, const uint8_t *p, size_t n)
{
    while (n > 0) {
        const size_t k = run_length(addr, n);
        if (in_sram(addr)) {
            memcpy(bus.sram + (addr - USBIO_BUS_SRAM), p, k);
        } else {
            auto &page = bus.pages[addr / PAGE];
            // A page is created zeroed at its first write, so the bytes around a partial write
            // read as 0.
            if (!page)
                page.reset(new uint8_t[PAGE]());
            memcpy(page.get() + addr % PAGE, p, k);
        }
        addr += (uint32_t)k;
        p += k;
        n -= k;
    }
}

void sim_bus_read(const sim_bus &bus, uint32_t addr, uint8_t *p, size_t n)
{
    while (n > 0) {
        const size_t k = run_length(addr, n);
        if (in_sram(addr)) {
            memcpy(p, bus.sram + (addr - USBIO_BUS_SRAM), k);
        } else {
            // A page never written reads as zeros and is not created, which keeps the bus const
            // here.
            const auto page = bus.pages.find(addr / PAGE);
            if (page == bus.pages.end())
                memset(p, 0, k);
            else
                memcpy(p, page->second.get() + addr % PAGE, k);
        }
        addr += (uint32_t)k;
        p += k;
        n -= k;
    }
}

// Stores the value low byte first: 0x1234 of size 2 becomes 34 12 on the bus, although the records
// and answer packets carry it high byte first. `size` must not exceed USBIO_REG_MAX, the length of
// the local buffer.
void sim_reg_write(sim_bus &bus, uint32_t addr, uint32_t size, uint32_t value)
{
    uint8_t b[USBIO_REG_MAX];
    for (uint32_t i = 0; i < size; i++)
        b[i] = (uint8_t)(value >> (8 * i));
    sim_bus_write(bus, addr, b, size);
}

uint32_t sim_reg_read(const sim_bus &bus, uint32_t addr, uint32_t size)
{
    uint8_t b[USBIO_REG_MAX];
    sim_bus_read(bus, addr, b, size);
    uint32_t v = 0;
    // Runs from the last byte down, the reverse of sim_reg_write: 34 12 gives 0x12, then 0x1234.
    for (uint32_t i = size; i-- > 0;)
        v = (v << 8) | b[i];
    return v;
}

// ---- packets ---------------------------------------------------------------

namespace {

// Inverts every byte, the two head bytes included, so a damaged packet no longer carries its own
// marks.
void damage(sim_packet &p)
{
    for (uint8_t &b : p)
        b = (uint8_t)~b;
}

sim_packet answer_packet()
{
    sim_packet p{};
    p[0] = USBIO_PKT_ANSWER;
    p[1] = USBIO_PKT_ANSWER;
    return p;
}

// Where answers go: behind a held answer while one is held.
std::deque<sim_packet> &answers(sim_dev &dev) { return dev.holding ? dev.held_out : dev.answer_out; }

// A block's data in answer packets of 62 bytes, the last one partly
// filled. A block of no bytes still gets one packet, so that its request
// completes.
void queue_block_answer(sim_dev &dev, uint32_t addr, uint32_t len)
{
    uint32_t done = 0;
    // 130 bytes go out as 62, 62 and 6; the rest of the last packet stays zero from
    // answer_packet().
    do {
        sim_packet p = answer_packet();
        const uint32_t n = std::min<uint32_t>(USBIO_PKT_DATA, len - done);
        sim_bus_read(dev.bus, addr + done, p.data() + USBIO_PKT_HEAD, n);
        sim_loud_block_read(dev, addr + done, p.data() + USBIO_PKT_HEAD, n);
        answers(dev).push_back(p);
        done += n;
    } while (done < len);
}

void queue_reg_answer(sim_dev &dev, uint32_t addr, uint32_t size)
{
    sim_packet p = answer_packet();
    usbio_put_be(p.data() + USBIO_PKT_HEAD, sim_reg_answer(dev, addr, size), size);
    sim_reg_answered(dev, addr, size);
    answers(dev).push_back(p);
}

// Whether the read of [addr, addr + len) is the one to hold back; when it
// is, its answer is held from now on, or, never to be answered, dropped
// (the result is then true and nothing is to be queued).
bool hold_read(sim_dev &dev, uint32_t addr, uint32_t len)
{
    // The ranges overlap when each starts before the other ends: a read of 4 bytes at 0x100 meets
    // a hold of 1 byte at 0x102. A read of length 0 counts as one byte, and 64-bit ends do not
    // wrap at the top of the address space.
    const uint64_t end = (uint64_t)addr + (len ? len : 1), hold_end = (uint64_t)dev.hold_addr + dev.hold_len;
    if (!dev.hold_armed || addr >= hold_end || end <= dev.hold_addr)
        return false;
    // Disarmed before the outcome is chosen, so one arming affects one read.
    dev.hold_armed = false;
    char text[64];
    if (dev.hold_ms < 0) {
        snprintf(text, sizeof text, "read of 0x%X left unanswered", addr);
        sim_log(dev, text);
        return true;
    }
    snprintf(text, sizeof text, "read of 0x%X held %d ms", addr, dev.hold_ms);
    sim_log(dev, text);
    // From here answers() picks held_out, so the caller, told false, queues this very answer
    // there, and later ones line up behind it in order.
    dev.holding = true;
    dev.held_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(dev.hold_ms);
    return false;
}

// Whether a block transfer of [addr, addr + len) is the one to fail; it is
// then logged and left without its answer.
bool fail_block(sim_dev &dev, uint32_t addr, uint32_t len)
{
    const uint64_t end = (uint64_t)addr + (len ? len : 1), fail_end = (uint64_t)dev.fail_addr + dev.fail_len;
    // The same overlap test as in hold_read, but a counter instead of a flag, so several matching
    // transfers in a row can fail.
    if (!dev.fail_count || addr >= fail_end || end <= dev.fail_addr)
        return false;
    dev.fail_count--;
    char text[64];
    snprintf(text, sizeof text, "block of 0x%X failed", addr);
    sim_log(dev, text);
    return true;
}

bool table_port(uint32_t addr)
{
    return (addr >= 0x3000000 && addr <= 0x3000003) || (addr >= 0x2000100 && addr <= 0x2000400 && addr % 0x100 == 0);
}

// ---- records ---------------------------------------------------------------

void show(sim_dev &dev, const uint8_t *p, size_t n)
{
    // Only what still fits in `shown` is copied; the rest of a long payload is left out of the log
    // but handled as usual.
    const size_t k = std::min(n, sizeof dev.shown - dev.shown_len);
    memcpy(dev.shown + dev.shown_len, p, k);
    dev.shown_len += k;
}

// One log line per record: its bytes in hex, cut after the first 64.
void log_record(sim_dev &dev)
{
    // Counted before the log is looked at, so the number of records is right without a log file
    // too.
    dev.records++;
    if (!dev.log)
        return;
    for (size_t i = 0; i < dev.shown_len; i++)
        fprintf(dev.log, i ? " %02X" : "%02X", dev.shown[i]);
    const uint64_t total = USBIO_REC_HEAD + (uint64_t)dev.rec.payload;
    if (total > dev.shown_len)
        fprintf(dev.log, " ... (%llu bytes)", (unsigned long long)total);
    fputc('\n', dev.log);
    fflush(dev.log);
}

// A record whose head and payload have all arrived.
void complete(sim_dev &dev)
{
    const USBIO_REC &r = dev.rec;
    switch (r.what) {
    case USBIO_R_REG_WRITE:
        // The bus is updated first, so sim_reg_written runs with the new value already stored. A
        // register write queues no answer here.
        sim_reg_write(dev.bus, r.addr, r.len, usbio_get_be(dev.value, r.len));
        sim_reg_written(dev, r.addr, r.len, usbio_get_be(dev.value, r.len));
        break;
    case USBIO_R_REG_READ:
        // The stray answer is queued before the real one, so the reader meets it first. The flag
        // is cleared, so it happens once.
        if (dev.inject_armed && dev.inject_addr == r.addr) {
            dev.inject_armed = false;
            char text[64];
            snprintf(text, sizeof text, "unasked answer before the read of 0x%X", r.addr);
            sim_log(dev, text);
            sim_stray_answer(dev);
        }
        if (!hold_read(dev, r.addr, r.len))
            queue_reg_answer(dev, r.addr, r.len);
        break;
    case USBIO_R_BLK_WRITE:
        // The payload already went to the bus in take_payload; a failed write therefore leaves its
        // data there and lacks only the answer.
        if (!fail_block(dev, r.addr, r.payload))
            answers(dev).push_back(answer_packet());
        break;
    case USBIO_R_CONF:
        sim_conf_received(dev, r.addr, r.payload);
        if (!fail_block(dev, r.addr, r.payload))
            answers(dev).push_back(answer_packet());
        break;
    case USBIO_R_BLK_READ:
        // The failure is tested first: a read that fails does not use up an armed hold.
        if (!fail_block(dev, r.addr, r.len) && !hold_read(dev, r.addr, r.len))
            queue_block_answer(dev, r.addr, r.len);
        break;
    case USBIO_R_IVL_START:
        dev.interval_on = true;
        break;
    case USBIO_R_IVL_STOP:
        dev.interval_on = false;
        break;
    case USBIO_R_MODE:
        // A mode record keeps its setting and value in the head itself; a setting outside the
        // table is ignored, which keeps the index within `modes`.
        if (const uint8_t setting = dev.head[2]; setting < USBIO_SET_COUNT)
            dev.modes[setting] = dev.head[3];
        break;
    }
    log_record(dev);
    // An empty head makes sim_feed start on the next record.
    dev.head_len = 0;
}

// Payload bytes of the record being received.
size_t take_payload(sim_dev &dev, const uint8_t *p, size_t n)
{
    USBIO_REC &r = dev.rec;
    // Stops at the end of this record's payload; whatever follows in the buffer belongs to the
    // next record and stays with sim_feed.
    const size_t k = std::min<size_t>(n, r.payload - dev.taken);
    show(dev, p, k);
    switch (r.what) {
    case USBIO_R_REG_WRITE:
        memcpy(dev.value + dev.taken, p, k);
        break;
    case USBIO_R_BLK_WRITE:
        // Written as it arrives, at the offset already taken, so a block of any length needs no
        // buffer of its own.
        sim_bus_write(dev.bus, r.addr + dev.taken, p, k);
        break;
    case USBIO_R_CONF:
        dev.conf_bytes += k;
        // Data for a table port is also collected, piece by piece; sim_feed emptied the port's
        // list when the head arrived, so it holds the latest transfer only.
        if (table_port(r.addr))
            dev.table_ports[r.addr].insert(dev.table_ports[r.addr].end(), p, p + k);
        break;
    }
    dev.taken += (uint32_t)k;
    return k;
}

}  // namespace

void sim_feed(sim_dev &dev, const uint8_t *p, size_t n)
{
    while (n > 0) {
        if (dev.head_len < USBIO_REC_HEAD) {
            const size_t k = std::min(n, USBIO_REC_HEAD - dev.head_len);
            memcpy(dev.head + dev.head_len, p, k);
            dev.head_len += k;
            p += k;
            n -= k;
            if (dev.head_len < USBIO_REC_HEAD)
                return;
            dev.rec = usbio_rec_decode(dev.head);
            if (dev.rec.what == USBIO_R_UNKNOWN) {
                // Its length is unknown: skip its first byte and look for a
                // record from the next one.
                char text[32];
                snprintf(text, sizeof text, "unknown byte %02X skipped", dev.head[0]);
                sim_log(dev, text);
                dev.unknown_bytes++;
                // The remaining head bytes move down by one, and the loop needs just one more byte
                // before it tries to decode again.
                memmove(dev.head, dev.head + 1, --dev.head_len);
                continue;
            }
            if (dev.rec.what == USBIO_R_CONF) {
                dev.conf_addr = dev.rec.addr;
                if (table_port(dev.rec.addr))
                    dev.table_ports[dev.rec.addr].clear();
            }
            dev.taken = 0;
            dev.shown_len = 0;
            show(dev, dev.head, USBIO_REC_HEAD);
        }
        // Reached even when the head used up the last byte of the input: a record without payload
        // must complete now, not at the next call, while one with payload takes 0 bytes and waits.
        const size_t k = take_payload(dev, p, n);
        p += k;
        n -= k;
        // A record without payload completes with its head.
        if (dev.taken == dev.rec.payload)
            complete(dev);
    }
}

void sim_tick(sim_dev &dev)
{
    sim_loud_tick(dev);
    if (!dev.interval_on)
        return;
    // When the reader lags, whole blocks are skipped rather than queued. `blocks` does not advance
    // then, so the numbers in the queued blocks stay consecutive.
    if (dev.ivl_out.size() >= SIM_IVL_BACKLOG * USBIO_IVL_PACKETS) {
        dev.blocks_skipped++;
        return;
    }
    sim_cc_tick(dev);
    uint8_t block[USBIO_IVL_BLOCK];
    // The count and the stamp go into a copy, leaving the values in dev.ivl as they were set.
    memcpy(block, dev.ivl, sizeof block);
    if (dev.count_slot >= 0)
        usbio_put_be(block + dev.count_slot * USBIO_IVL_SLOT_AREA + 2 * dev.count_word, dev.blocks, 2);
    if (dev.stamp)
        sim_stamp_block(block, dev.blocks);
    for (int i = 0; i < USBIO_IVL_PACKETS; i++) {
        sim_packet pkt;
        pkt[0] = USBIO_PKT_MARK;
        pkt[1] = USBIO_PKT_IVL;
        memcpy(pkt.data() + USBIO_PKT_HEAD, block + i * USBIO_PKT_DATA, USBIO_PKT_DATA);
        if (dev.ivl_fault != SIM_FAULT_NONE && i == dev.ivl_fault_pkt) {
            const bool drop = dev.ivl_fault == SIM_FAULT_DROP;
            // The fault is cleared once used. A dropped packet leaves the block one packet short,
            // yet the block still counts in `blocks`.
            dev.ivl_fault = SIM_FAULT_NONE;
            sim_log(dev, "packet " + std::to_string(i) + " of block " + std::to_string(dev.blocks) +
                             (drop ? " dropped" : " damaged"));
            if (drop)
                continue;
            damage(pkt);
        }
        dev.ivl_out.push_back(pkt);
    }
    dev.blocks++;
}

void sim_stamp_block(uint8_t *block, uint32_t number)
{
    for (int slot = 0; slot < USBIO_IVL_SLOTS; slot++) {
        uint8_t *area = block + slot * USBIO_IVL_SLOT_AREA;
        uint32_t sum = 0;
        for (int w = 1; w < SIM_STAMP_SUM_WORD; w++) {
            // Word 1 holds the block number and each later word the number plus its own index,
            // modulo 65536: for block 10, word 2 would hold 12. Word 0 is left alone, and the sum
            // word gets the low 16 bits of the total.
            const uint16_t v = (uint16_t)(w == 1 ? number : number + w);
            usbio_put_be(area + 2 * w, v, 2);
            sum += v;
        }
        usbio_put_be(area + 2 * SIM_STAMP_SUM_WORD, sum & 0xFFFF, 2);
    }
}

void sim_empty_packets(sim_dev &dev, int n)
{
    sim_packet pkt{};
    pkt[0] = USBIO_PKT_MARK;
    pkt[1] = USBIO_PKT_EMPTY;
    // These share the interval queue, so they count towards the backlog limit of sim_tick, but not
    // as blocks.
    for (int i = 0; i < n; i++)
        dev.ivl_out.push_back(pkt);
}

void sim_stray_answer(sim_dev &dev)
{
    sim_packet p = answer_packet();
    std::fill(p.begin() + USBIO_PKT_HEAD, p.end(), 0xEE);
    // Goes straight to answer_out, so it overtakes answers that are being held.
    dev.answer_out.push_back(p);
}

bool sim_next_packet(sim_dev &dev, sim_packet &pkt)
{
    // No timer ends a hold; it ends at the first call after its time. The held answers then join
    // behind those already waiting, and new ones go to answer_out again.
    if (dev.holding && std::chrono::steady_clock::now() >= dev.held_until) {
        dev.answer_out.insert(dev.answer_out.end(), dev.held_out.begin(), dev.held_out.end());
        dev.held_out.clear();
        dev.holding = false;
    }
    for (;;) {
        // Chosen anew on each pass: answers are handed out only while no interval packet waits. An
        // armed answer fault leaves interval packets alone.
        const bool ivl = !dev.ivl_out.empty();
        std::deque<sim_packet> &q = ivl ? dev.ivl_out : dev.answer_out;
        if (q.empty())
            return false;
        pkt = q.front();
        q.pop_front();
        if (ivl || dev.answer_fault == SIM_FAULT_NONE)
            return true;
        // Lets the set number of answer packets through unharmed before the fault strikes: with 2,
        // the third is hit.
        if (dev.answer_fault_skip > 0) {
            dev.answer_fault_skip--;
            return true;
        }
        const bool drop = dev.answer_fault == SIM_FAULT_DROP;
        dev.answer_fault = SIM_FAULT_NONE;
        sim_log(dev, drop ? "answer packet dropped" : "answer packet damaged");
        // A dropped packet is already off the queue, so the loop goes on to the next one, or
        // returns false when nothing is left.
        if (!drop) {
            damage(pkt);
            return true;
        }
    }
}

void sim_log(sim_dev &dev, const std::string &text)
{
    if (!dev.log)
        return;
    fprintf(dev.log, "# %s\n", text.c_str());
    fflush(dev.log);
}
