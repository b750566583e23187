// The whole 992 ms cycle of the MPEG analysis under libFuzzer, on a board
// whose registers and capture areas an input sets: a generation-2 board
// started once, then per input the slot's state as the start left it, the
// input written over the board's registers, and three cycles. The board
// answers register reads with its words, keeps what is written, completes a
// reset and a PID change at once, raises the reading permissions that the
// input offers when they are requested, and a block read copies its words
// into the register image.
//
// Input layout: two bytes of permission bits (register 2050's layout), two
// of area bits (2056's), then records of a two-byte register offset, a
// count and that many bytes, written from the offset on (the even byte in
// the upper half of a word).

#include "c_core_act5_mpeg.h"
#include "c_core_act5_mpeg_sub.h"
#include "core_state.h"

namespace {


const short S = 1;
const int CYCLES = 3;
const uint32_t BOARD_BYTES = 0x6000;  // the registers and areas of the slot window the analysis uses
const uint32_t REG_RESET = 16, REG_PID_CHANGE = 24, REG_REQUEST = 832, REG_REQUEST_AREA = 834,
               REG_PERMISSION = 2050, REG_PERMISSION_AREA = 2056;

uint16_t board[BOARD_BYTES / 2], pristine_board[BOARD_BYTES / 2];
uint16_t offered, offered_areas;

// The board word at a bus offset of the register image; null outside it.
uint16_t *word(uint32_t addr)
{
    const uint32_t offset = addr - slot_window(S);
    return addr >= slot_window(S) && offset < BOARD_BYTES ? &board[offset / 2] : nullptr;
}

uint32_t read(uint32_t addr)
{
    const uint16_t *w = word(addr);
    return w ? *w : 0;
}

void write(uint32_t addr, uint32_t value)
{
    uint16_t *w = word(addr);
    if (!w)
        return;
    *w = (uint16_t)value;
    switch (addr - slot_window(S)) {
    case REG_RESET:
        if ((value & 1) == 0)
            *w = 1;  // reset done
        break;
    case REG_PID_CHANGE: *w = 0; break;  // taken over
    case REG_REQUEST: board[REG_PERMISSION / 2] = (uint16_t)(value & offered); break;
    case REG_REQUEST_AREA: board[REG_PERMISSION_AREA / 2] = (uint16_t)(value & offered_areas); break;
    }
}

void block_read(uint32_t addr, uint32_t len)
{
    for (uint32_t i = 0; i + 1 < len; i += 2)
        if (const uint16_t *w = word(addr + i))
            memcpy(manage.shmaddr_base_mem_image + SHM_BLOCK_HEADER + addr + i, w, 2);
}

ST_PARAM pristine_param;
uint16_t pristine_requests[4];
core_state::Saved pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::board = {read, write, block_read};
    core_state::start(core_state::ANSWERED_MS);
    core_state::plug(S, BOARD_MPEG);
    board[0] = 0x0121;  // FPGA, and the two processors' firmware
    board[1] = 0x0102;
    board[2] = 0x0110;
    board[2048 / 2] = 0x0700;  // started
    act_mpeg_init(last_mem);
    core_state::drain();
    memcpy(pristine_board, board, sizeof board);
    pristine_param = m_param[S];
    memcpy(pristine_requests, t_request_reg, sizeof t_request_reg);
    pristine.keep(manage.shmaddr_base_mem_image, SHMSIZE_BASE_MEM_IMAGE);
    pristine.keep(manage.shmaddr_mpeg, sizeof(MPEG_DATA_ST));
    pristine.keep_store();
    pristine.keep_control();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    pristine.restore();
    memcpy(board, pristine_board, sizeof board);
    m_param[S] = pristine_param;
    memcpy(t_request_reg, pristine_requests, sizeof t_request_reg);
    offered = (uint16_t)(data[0] << 8 | data[1]);
    offered_areas = (uint16_t)(data[2] << 8 | data[3]);
    for (size_t at = 4; at + 3 <= size;) {
        uint32_t offset = (uint32_t)(data[at] << 8 | data[at + 1]) % BOARD_BYTES & ~1u;
        const size_t n = data[at + 2];
        at += 3;
        for (size_t i = 0; i < n && at < size && offset < BOARD_BYTES; i += 2, offset += 2) {
            const uint8_t low = at + 1 < size ? data[at + 1] : 0;
            board[offset / 2] = (uint16_t)(data[at] << 8 | low);
            at += 2;
        }
    }
    for (int i = 0; i < CYCLES; i++)
        c_core_act_mpeg_control_main(S);
    core_state::drain();
    return 0;
}
