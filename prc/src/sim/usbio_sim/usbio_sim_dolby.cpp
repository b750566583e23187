// The Dolby decoder module of an audio unit (window 0x880000 + 0x40000 x
// position). 0x200 bit 8: module fitted. 0x054 bit 0: reset released (1);
// from then on the status register 0x058 reads bit 8 (module running) once
// it has been read `ready_polls` times. Serial port: bytes written to 0x4A4;
// a write of 0xFF is the read strobe that moves the module's next byte into
// 0x4A6 (0 when it has none), so no frame byte may be 0xFF. Metadata FIFO:
// 0x4A0 bit 0 set while a subset is loaded, a write of bit 15 resets it;
// each read of 0x4A2 gives the next entry (bits 9-15 word position, bit 8
// upper or lower byte, bits 0-7 the byte).
//
// The exchanges the module speaks (0xFB starts a new one):
//   0x82 0x80 0x02 n <n bytes> check  command; answers 0x04 when the check
//                                     makes the sum of n, the bytes and
//                                     itself zero, else 0x05
//   0x82 0x81                         reply poll; answers 0x08 once a get's
//                                     reply is ready, else 0x00
//   0x82 0x80 0x09                    reply read: 0x00, L, L bytes, check
//   0x04 / 0x05                       host confirms / rejects the reply
// A set is {funckey, command, value high, value low}, a get {funckey,
// command}; a get's reply is {funckey, command, value high, value low} or,
// for a programme text, {funckey, command, 0, 0, 32 characters}.

#include "usbio_sim_dolby.h"

#include "usbio_sim.h"

namespace {

const uint32_t UNIT_WINDOW = 0x40000;
uint32_t window_of(int pos) { return USBIO_BUS_IMAGE + 0x80000 + UNIT_WINDOW * (uint32_t)pos; }

const uint32_t BOARD_STATUS = 0x200, PARAM = 0x054, STATUS = 0x058, MD_STATUS = 0x4A0, MD_DATA = 0x4A2,
               SERIAL_OUT = 0x4A4, SERIAL_IN = 0x4A6;
const uint32_t FITTED = 0x0100, RUNNING = 0x0100, RESET_RELEASED = 0x0001, MD_SET = 0x0001, MD_EMPTY = 0x0004,
               MD_RESET = 0x8000;
enum : uint8_t { START = 0xFB, STROBE = 0xFF, ADDR = 0x82, WRITE = 0x80, POLL = 0x81, FRAME = 0x02, READ = 0x09,
                 ACCEPTED = 0x04, REJECTED = 0x05, READY = 0x08 };
enum { FK_VERSION = 112, FK_CRC = 114, FK_TEXT = 122, CMD_D_CRC = 12, CMD_E_CRC = 14, CMD_TEXT = 11 };

bool audio_unit(const sim_dev &dev, int pos)
{
    const uint32_t type = sim_reg_read(dev.bus, SIM_ID_REG(pos), 2) & 0x3F;
    return type == 3 || type == 7;
}

// The position and register offset of a 2-byte access to an audio unit; -1 for none.
int module_reg(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t &offset)
{
    for (int pos = 0; pos < SIM_POSITIONS && size == 2; pos++)
        if (addr >= window_of(pos) && addr < window_of(pos) + UNIT_WINDOW && audio_unit(dev, pos)) {
            offset = addr - window_of(pos);
            return pos;
        }
    return -1;
}

void put_value(std::vector<uint8_t> &r, uint16_t v)
{
    r.push_back((uint8_t)(v >> 8));
    r.push_back((uint8_t)v);
}

// The reply of a get (funckey, command).
std::vector<uint8_t> get_reply(const sim_dolby &m, uint8_t fk, uint8_t cmd)
{
    std::vector<uint8_t> r{fk, cmd};
    if (fk == FK_VERSION)
        put_value(r, m.version);
    else if (fk == FK_CRC)
        put_value(r, cmd == CMD_E_CRC ? m.crc[0] : cmd == CMD_D_CRC ? m.crc[1] : 0);
    else if (fk == FK_TEXT && cmd >= CMD_TEXT && cmd <= CMD_TEXT + 14 && (cmd - CMD_TEXT) % 2 == 0) {
        put_value(r, 0);
        const std::string &t = m.text[(cmd - CMD_TEXT) / 2];
        for (size_t i = 0; i < 32; i++)
            r.push_back(i < t.size() ? (uint8_t)t[i] : ' ');
    } else {
        put_value(r, 0);
    }
    return r;
}

// A whole command frame {0x82, 0x80, 0x02, n, bytes..., check}.
void command(sim_dolby &m, const std::vector<uint8_t> &f)
{
    const size_t n = f[3];
    uint8_t sum = 0;
    for (size_t i = 3; i < f.size(); i++)
        sum = (uint8_t)(sum + f[i]);
    if (sum != 0) {
        m.out.push_back(REJECTED);
        return;
    }
    m.out.push_back(ACCEPTED);
    m.last_frame.assign({START});
    m.last_frame.insert(m.last_frame.end(), f.begin(), f.end());
    const uint8_t *b = f.data() + 4;
    if (n == 4) {
        m.settings[b[0] << 8 | b[1]] = (uint16_t)(b[2] << 8 | b[3]);
    } else if (n == 2) {
        m.reply = get_reply(m, b[0], b[1]);
        m.reply_ready = true;
    }
}

// The exchange received so far, once it is whole.
void exchange(sim_dolby &m)
{
    const std::vector<uint8_t> &s = m.in;
    bool whole = true;
    if (s.size() == 1 && (s[0] == ACCEPTED || s[0] == REJECTED)) {
        if (s[0] == ACCEPTED)
            m.reply_ready = false;
    } else if (s[0] != ADDR) {
    } else if (s.size() < 2) {
        whole = false;
    } else if (s[1] == POLL) {
        m.out.push_back(m.reply_ready ? READY : 0);
    } else if (s[1] != WRITE) {
    } else if (s.size() < 3) {
        whole = false;
    } else if (s[2] == READ) {
        m.out.push_back(0);
        m.out.push_back((uint8_t)m.reply.size());
        uint8_t sum = (uint8_t)m.reply.size();
        for (uint8_t b : m.reply) {
            m.out.push_back(b);
            sum = (uint8_t)(sum + b);
        }
        m.out.push_back((uint8_t)-sum);
    } else if (s[2] == FRAME) {
        whole = s.size() >= 4 && s.size() == 5u + s[3];
        if (whole)
            command(m, s);
    }
    if (whole)
        m.in.clear();
}

void serial_written(sim_dev &dev, int pos, uint8_t b)
{
    sim_dolby &m = dev.dolby[pos];
    if (b == STROBE) {
        uint8_t next = 0;
        if (!m.out.empty()) {
            next = m.out.front();
            m.out.pop_front();
        }
        sim_reg_write(dev.bus, window_of(pos) + SERIAL_IN, 2, next);
        return;
    }
    if (b == START) {
        m.in.clear();
        return;
    }
    m.in.push_back(b);
    exchange(m);
}

}  // namespace

void sim_dolby_plugged(sim_dev &dev, int pos) { dev.dolby[pos] = sim_dolby{}; }

bool sim_dolby_answer(const sim_dev &dev, uint32_t addr, uint32_t size, uint32_t stored, uint32_t &value)
{
    uint32_t offset;
    const int pos = module_reg(dev, addr, size, offset);
    if (pos < 0)
        return false;
    const sim_dolby &m = dev.dolby[pos];
    switch (offset) {
    case BOARD_STATUS:
        value = (stored & ~FITTED) | (m.fitted ? FITTED : 0);
        return true;
    case STATUS: {
        const bool released = sim_reg_read(dev.bus, window_of(pos) + PARAM, 2) & RESET_RELEASED;
        value = (stored & ~RUNNING) | (m.fitted && released && m.polls >= m.ready_polls ? RUNNING : 0);
        return true;
    }
    case MD_STATUS:
        value = (stored & MD_RESET) | (m.loaded ? MD_SET : MD_EMPTY);
        return true;
    case MD_DATA:
        value = m.loaded ? (uint32_t)(m.next / 2) << 9 | (uint32_t)(m.next % 2) << 8 | m.subset[m.next] : 0;
        return true;
    default:
        return false;
    }
}

void sim_dolby_answered(sim_dev &dev, uint32_t addr, uint32_t size)
{
    uint32_t offset;
    const int pos = module_reg(dev, addr, size, offset);
    if (pos < 0)
        return;
    sim_dolby &m = dev.dolby[pos];
    const bool released = sim_reg_read(dev.bus, window_of(pos) + PARAM, 2) & RESET_RELEASED;
    if (offset == STATUS && released)
        m.polls++;
    else if (offset == MD_DATA && m.loaded)
        m.next = (m.next + 1) % SIM_DOLBY_SUBSET;
}

void sim_dolby_written(sim_dev &dev, uint32_t addr, uint32_t size, uint32_t value)
{
    uint32_t offset;
    const int pos = module_reg(dev, addr, size, offset);
    if (pos < 0)
        return;
    sim_dolby &m = dev.dolby[pos];
    if (offset == PARAM && !(value & RESET_RELEASED)) {
        m.polls = 0;
    } else if (offset == MD_STATUS && (value & MD_RESET)) {
        m.resets++;
        if (!m.stuck)
            m.next = 0;
    } else if (offset == SERIAL_OUT && m.fitted) {
        serial_written(dev, pos, (uint8_t)value);
    }
}
