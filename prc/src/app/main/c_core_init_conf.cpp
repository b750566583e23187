// Board configuration loading.
//
// FPGA images stream from "/mnt/cfg" through the staging area of segment
// `altera_conf` with block transfers to the configuration port; the
// configuration lines (reset release, nSTATUS, CONF_DONE) are the
// CPU-interface board's. DSP programs go through board registers and the
// same port; the flash is programmed with serial flash commands.

#include "c_core_init_conf.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "c_core.h"
#include "c_core_act2_aud.h"
#include "c_core_cpuif.h"
#include "c_core_usbio.h"
#include "ipc_keys.h"
#include "QD_SoSelect.h"

namespace {

// Configuration targets: slot index (-1 for the platform), select code of the
// configuration register, DSP register base.
struct ConfTarget {
    // The key of the table, and also the bus address the image blocks are sent to: block i goes to
    // config_number + i.
    int config_number;
    int slot;
    // Goes into bits 4 to 7 of the configuration register, so code 4 becomes 0x40.
    int select;
    uint32_t dsp_base;
};
// The slot register bases lie 0x40000 apart, from 0x80000 for slot 1 to 0x1C0000 for slot 6. The
// two platform FPGAs have no DSP behind them.
const ConfTarget conf_targets[] = {
    {CONF_NO_SLOT1, 0, 4, 0x80000},  {CONF_NO_SLOT2, 1, 5, 0xC0000},
    {CONF_NO_SLOT3, 2, 6, 0x100000}, {CONF_NO_SLOT4, 3, 7, 0x140000},
    {CONF_NO_SLOT5, 4, 8, 0x180000}, {CONF_NO_SLOT6, 5, 9, 0x1C0000},
    {CONF_NO_U101, -1, 3, DSP_OFFSET_NONE}, {CONF_NO_U201, -1, 2, DSP_OFFSET_NONE},
};

// Null for a number outside the table. CONF_NO_FLASH is handled by c_core_altera_conf before it
// gets this far.
const ConfTarget *find_target(int config_number)
{
    for (const ConfTarget &t : conf_targets)
        if (t.config_number == config_number)
            return &t;
    return nullptr;
}

// Eye DSP registers and the DSP ports' bus windows.
const uint32_t EYE_DSP_RESET = 0x100, EYE_DSP_ADDR_LO = 0x200, EYE_DSP_ADDR_HI = 0x202,
               EYE_DSP_DATA = 0x204, EYE_DSP_CTRL = 0x206;
const uint32_t AUD_HPI_CTRL = 0x240, AUD_HPI_DATA = 0x242;
// A block address is the port plus the slot base plus the data register. The eye data of slot 2
// goes to 0x4800000 + 0xC0000 + 0x204 = 0x48C0204.
const uint32_t EYE_DSP_PORT = 0x48u * 0x100000u, AUD_DSP_PORT = 0x58u * 0x100000u;

// Bytes sent after an image: the extra clock cycles the FPGA needs.
const uint32_t CONF_TAIL_BYTES = 10;

// The serial flash commands and page size.
const uint8_t FLASH_WRITE_ENABLE = 0x06, FLASH_BULK_ERASE = 0xC7, FLASH_PAGE_PROGRAM = 0x02;
const uint32_t FLASH_PAGE = 256;

// Largest files the sub-CPU loader announces: the size field of the writer
// program is 2 bytes wide, the firmware is at most 0x20000 bytes.
const long WRITER_MAX = 0xFFFF, SUBCPU_MAX = 0x20000;

const char STAR_LINE[] = "*** * *** * *** * ***\n\r";

// The one buffer behind every block transfer: FPGA images, DSP programs and flash commands share
// it, each overwriting the last. Fill it immediately before the send that uses it.
uint8_t *staging(void) { return manage.shmaddr_altera_conf + SHM_BLOCK_HEADER; }

bool main_model(void) { return manage.comm->model != 1; }

const char *model_file(const char *kt3470, const char *kt6210) { return main_model() ? kt3470 : kt6210; }

// Reads up to n bytes, as many as the file holds.
ssize_t read_full(int fd, uint8_t *p, size_t n)
{
    size_t got = 0;
    while (got < n) {
        ssize_t k = read(fd, p + got, n - got);
        if (k < 0 && errno == EINTR)
            continue;
        // An error after some bytes gives the bytes read so far. An error on the first read gives
        // -1, and 0 means the end of the file.
        if (k <= 0)
            return got ? (ssize_t)got : k;
        got += (size_t)k;
    }
    return (ssize_t)got;
}

// Takes no value: callers first change the register copy in manage.iio_04_bak, then call this to
// write it out.
int conf_write(void) { return c_core_iio_conf_write(); }

int status_read(uint32_t *v) { return io_read(IO_AREA_DIRECT_RD, IIO_INPUT, 2, v, 0); }

// Up to 10 reads of the configuration lines, 100 ms apart, until `done`.
bool poll_lines(bool (*done)(uint32_t))
{
    // Ten reads with nine pauses between them, so the wait is about 0.9 s at most. A read that
    // fails uses up one of the ten.
    for (int i = 0; i < 10; i++) {
        if (i > 0)
            c_core_nsleep(100000000);
        uint32_t v;
        if (status_read(&v) == 0) {
            // Keeps the last reading that worked, whether or not it met the condition.
            manage.iio_00_bak = (int)v;
            if (done(v))
                return true;
        }
    }
    return false;
}

void config_error(int n)
{
    printf("\n");
    printf("**********************\n");
    printf("ALTERA CONFIG ERROR[%d]\n", n);
    printf("**********************\n");
    printf("\n");
}

// One block transfer of the staging area to the configuration port.
bool conf_send(uint32_t bus_addr, uint32_t len)
{
    // The transfer counts only when both the write and the finish check are good; after a failed
    // write the finish is not asked for.
    return usbio_blk_write(USBIO_BLK_WRITE_CONF, bus_addr, len) == 0 && usbio_check_fin() == USBIO_FIN_OK;
}

int image_write(uint32_t base, uint32_t reg, uint32_t v) { return io_write(IO_AREA_IMAGE_WR, base + reg, 2, &v, 0); }

int image_read(uint32_t base, uint32_t reg, uint32_t *v) { return io_read(IO_AREA_IMAGE_RD, base + reg, 2, v, 0); }

// The most significant byte comes first: 00 01 00 02 gives 0x10002.
uint32_t be32(const uint8_t *p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

const char *eye_dsp_file(short board_id)
{
    switch (BOARD_TYPE(board_id)) {
    case BOARD_EYE: {
        // Bits 8 and 9 of the id carry the board version; 0x200 and 0x300 share the R10 program,
        // the other two take the older one.
        int ver = board_id & 0x300;
        return ver == 0x200 || ver == 0x300 ? "/mnt/cfg/KT34SER02_U300_R10.bin" : "/mnt/cfg/KT34SER02_U300.bin";
    }
    case BOARD_EYE2:
        return "/mnt/cfg/KT34SER02_U300_R10.bin";
    case BOARD_3G_EYE:
        return "/mnt/cfg/KT34SER07_U401.bin";
    default:
        // Null tells the callers that the board has no eye program; audio boards end here.
        return nullptr;
    }
}

// Loads an eye unit's DSP program from `fd` (-1: no program file), which
// it closes.
int eye_dsp_load(uint32_t base, short board_id, int fd)
{
    const bool g3 = BOARD_TYPE(board_id) == BOARD_3G_EYE;
    printf("%s(2) config %s BOARD RESET\n\r%s", STAR_LINE, g3 ? "3G-EYE" : "EYE", STAR_LINE);
    // The reset line is taken high, low and high again. This comes before the test of fd, so the
    // board is reset even when no program file was opened.
    image_write(base, EYE_DSP_RESET, 1);
    image_write(base, EYE_DSP_RESET, 0);
    image_write(base, EYE_DSP_RESET, 1);
    uint32_t ctrl = 0;
    image_read(base, EYE_DSP_CTRL, &ctrl);
    // Bits 0 and 1 are set for the load; bit 0 is cleared again after the last section.
    image_write(base, EYE_DSP_CTRL, ctrl | 3);

    if (fd < 0)
        return -1;
    // The contents of the file header are not used, but it has to be read so that the first
    // section header comes next.
    uint8_t head[8];
    if (read_full(fd, head, sizeof head) <= 0) {
        close(fd);
        return -1;
    }
    // The number of sections follows from the board type and not from the file, so a program with
    // another number of sections needs a change here.
    const int sections = g3 ? 13 : 3;
    for (int s = 0; s < sections; s++) {
        uint8_t sec[8];
        if (read_full(fd, sec, sizeof sec) <= 0) {
            close(fd);
            return -1;
        }
        // A section header holds the length and then the byte address, four bytes each.
        uint32_t len = be32(sec), addr = be32(sec + 4);
        // The length is rounded up to an even number, 5 to 6, and the rounded length is read, so
        // the file must hold the filler byte as well. A length of 0 ends the load with -1, because
        // read_full then gives 0.
        len += len & 1;
        // A section larger than the staging area cannot be loaded.
        if (len > CONF_STAGING_SIZE) {
            printf("DSP section too large (%u bytes).\n", len);
            close(fd);
            return -1;
        }
        ssize_t got = read_full(fd, staging(), len);
        if (got <= 0) {
            close(fd);
            return -1;
        }
        // The DSP is addressed in 16-bit words, so the byte address is halved and split: 0x20002
        // becomes word 0x10001, with 0x0001 in the low register and 1 in the high one.
        image_write(base, EYE_DSP_ADDR_LO, (addr >> 1) & 0xFFFF);
        image_write(base, EYE_DSP_ADDR_HI, (addr >> 17) & 0xF);
        // The length sent is what was read, which is shorter than the header says when the file
        // ends early.
        if (!conf_send(EYE_DSP_PORT + base + EYE_DSP_DATA, (uint32_t)got)) {
            close(fd);
            return -1;
        }
    }
    close(fd);
    image_read(base, EYE_DSP_CTRL, &ctrl);
    // Only bit 0 is cleared, after the whole program is in; bit 1 stays as it was set above.
    image_write(base, EYE_DSP_CTRL, ctrl & ~1u);
    image_write(base, EYE_DSP_DATA, 1);
    const char *stars = g3 ? "**********************\n" : "*******************\n";
    printf("\n%s%s%s\n", stars, g3 ? "3G-EYE DSP CONFIG END.\n" : "EYE DSP CONFIG END.\n", stars);
    return 0;
}

// One byte to the sub-CPU and its reply. The sub-CPU's replies are waited
// for at most 10 s each, so that a silent node cannot hold the start forever.
int subcpu_reply(int fd, uint8_t *p, size_t n)
{
    struct pollfd pf = {fd, POLLIN, 0};
    if (poll(&pf, 1, 10000) <= 0)
        return -1;
    // An end of file counts as a failure like an error does, so a result of 0 or more means that
    // at least one byte came in.
    ssize_t k = read(fd, p, n);
    return k <= 0 ? -1 : (int)k;
}

// A partial write is a failure; the rest is not sent again.
bool subcpu_send(int fd, const uint8_t *p, size_t n) { return write(fd, p, n) == (ssize_t)n; }

// Sends `p` and expects the reply 0xAA; prints the reply with `label`.
bool subcpu_step(int fd, const uint8_t *p, size_t n, const char *label)
{
    uint8_t r = 0;
    // A missing reply and a wrong one both give false, but only a reply that arrived is printed.
    if (!subcpu_send(fd, p, n) || subcpu_reply(fd, &r, 1) < 0)
        return false;
    printf("%s=%02x\n", label, r);
    return r == 0xAA;
}

// Reads a firmware file of at most `max` bytes; -1 when it is missing or larger.
long subcpu_file(const char *path, uint8_t *buf, long max)
{
    int fd = open(path, O_RDONLY);
    printf("fd= %d\n", fd);
    if (fd < 0)
        return -1;
    // Asks for one byte more than allowed, so that a file over the limit shows as n > max. The
    // buffer must therefore hold max + 1 bytes.
    ssize_t n = read_full(fd, buf, (size_t)max + 1);
    close(fd);
    if (n < 0)
        return -1;
    printf("size= %ld\n", (long)n);
    if (n > max) {
        printf("USB_UPDT:FILE TOO LARGE (%s)\n", path);
        return -1;
    }
    return (long)n;
}

// Runs the exchange in fixed order: start byte, clock bytes, writer program, wait for its end,
// then the firmware. Each stage needs the reply of the one before, and the first wrong or missing
// reply ends it with false. The caller keeps fd and closes it.
bool subcpu_load(int fd)
{
    // Static because more than 128 KB is a lot for a stack. The writer program and the firmware
    // use it in turn, and the extra byte serves the oversize test in subcpu_file.
    static uint8_t file[SUBCPU_MAX + 1];
    const uint8_t start = 0x55, clk[] = {0x09, 0x60}, one = 0x01;
    uint8_t r = 0;
    if (!subcpu_send(fd, &start, 1) || subcpu_reply(fd, &r, 1) < 0)
        return false;
    printf("START=%02x\n", r);
    if (r != 0xAA)
        return false;
    // The first three bytes go out without waiting; one reply is expected after the second 0x01.
    if (!subcpu_send(fd, clk, 2) || !subcpu_send(fd, &one, 1) || !subcpu_step(fd, &one, 1, "CLK"))
        return false;

    // The writer program, with a check byte that makes its sum 0.
    long n = subcpu_file("/work/writer.bin", file, WRITER_MAX);
    if (n < 0)
        return false;
    uint8_t sum = 0;
    for (long i = 0; i < n; i++)
        sum += file[i];
    // The sum wraps at 256, so 0x34 gives the check byte 0xCC and 0x34 + 0xCC = 0x100, which is 0
    // in one byte. A sum of 0 gives 0x100, cut to 0.
    uint8_t check = (uint8_t)(0x100 - sum);
    printf("sum= %d\n", check);
    // High byte first: 0x1234 goes out as 12 34. The announced size leaves out the check byte,
    // although the transfer below is one byte longer.
    const uint8_t size2[] = {(uint8_t)(n >> 8), (uint8_t)n};
    if (!subcpu_step(fd, size2, 2, "SIZE"))
        return false;
    // The file is at most 0xFFFF bytes long, so the check byte lands well inside the buffer.
    file[n] = check;
    if (!subcpu_step(fd, file, (size_t)n + 1, "SEND"))
        return false;
    const uint8_t poll_end = 0x3A;
    do {
        // The question is repeated until the answer is 0x06. The answer 0xEE or 10 s of silence
        // ends the load as failed; other answers ask again.
        if (!subcpu_send(fd, &poll_end, 1) || subcpu_reply(fd, &r, 1) < 0)
            return false;
        printf("END=%02x\n", r);
        if (r == 0xEE)
            return false;
    } while (r != 0x06);

    // The firmware itself, written block by block.
    n = subcpu_file("/work/subcpu.bin", file, SUBCPU_MAX);
    if (n < 0)
        return false;
    // Four bytes this time, high byte first: 0x20000 goes out as 00 02 00 00. The firmware gets no
    // check byte.
    const uint8_t size4[] = {(uint8_t)(n >> 24), (uint8_t)(n >> 16), (uint8_t)(n >> 8), (uint8_t)n};
    uint8_t reply[16];
    int k;
    if (!subcpu_send(fd, size4, 4) || (k = subcpu_reply(fd, reply, sizeof reply)) < 0)
        return false;
    for (int i = 0; i < k; i++)
        printf("SIZE=%02x\n", reply[i]);
    // One read may bring several reply bytes; they are all printed, but only the first one
    // decides.
    if (reply[0] != 0xAA || !subcpu_send(fd, file, (size_t)n))
        return false;
    // One reply byte a block (0xAA), then 0x55; a read may bring several.
    for (int blocks = 0;;) {
        // The limit of 10 s starts anew with each read, so a long transfer passes as long as block
        // replies keep coming.
        if ((k = subcpu_reply(fd, reply, sizeof reply)) < 0)
            return false;
        for (int i = 0; i < k; i++) {
            if (reply[i] == 0x55)
                return true;
            if (reply[i] != 0xAA)
                return false;
            printf("BLK=%d\n", blocks++);
        }
    }
}

} // namespace

// Takes less than one second: nanosleep refuses a nanosecond part of 1000000000 or more. A signal
// ends the wait early with -1, and it is not resumed.
int c_core_nsleep(unsigned long nano_sec)
{
    struct timespec t = {0, (long)nano_sec};
    return nanosleep(&t, nullptr);
}

void c_core_sleep(unsigned int seconds)
{
    // The environment is read on the first call only. A value outside 1 to 1000 counts as 1000, so
    // waits can be shortened but not stretched: with 10, c_core_sleep(3) takes 30 ms.
    static const long second_ms = [] {
        const char *v = getenv("C_CORE_SECOND_MS");
        long ms = v ? atol(v) : 1000;
        return ms > 0 && ms <= 1000 ? ms : 1000;
    }();
    long ms = second_ms * seconds;
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000};
    // After a signal nanosleep leaves the remaining time in t, so the loop completes the full
    // wait.
    while (nanosleep(&t, &t) < 0 && errno == EINTR) {
    }
}

// Reverses the order of the bits: 0x06 becomes 0x60 and 0xC7 becomes 0xE3. SRunner uses it for
// flash commands and addresses; image data goes out unchanged.
unsigned char chg_sb(unsigned char pData)
{
    unsigned char r = 0;
    for (int i = 0; i < 8; i++)
        if (pData & (1 << i))
            r |= (unsigned char)(0x80 >> i);
    return r;
}

// Gives an open file that the caller must close, or -1 when the board has no image or the open
// fails. For SDI boards it also records the link settings the image was chosen for, even if the
// open then fails.
int c_core_altera_file_sel(unsigned short slot_number, short board_id)
{
    const char *path = nullptr;
    const int ver = board_id & 0x300;
    // Slots 5 and 6 have no input configuration, so index 0 stands in to keep the access in range;
    // the writes below are guarded by slot_number < 4.
    T_SDI_CONFIG &sdi = last_mem->lstConfigInput[slot_number < 4 ? slot_number : 0].pstSdiConfig;
    switch (BOARD_TYPE(board_id)) {
    case BOARD_SDI:
        path = "/mnt/cfg/KT34SER01_U481_SO_QVB.rbf";
        // The image is the same for every linkFormat; what is recorded here is what link_mismatch
        // later compares the setting with.
        if (slot_number < 4)
            manage.sdi_link_system_stat[slot_number] = sdi.linkFormat;
        break;
    case BOARD_DVI:
        path = "/mnt/cfg/test";
        break;
    case BOARD_AUDIO:
        path = "/mnt/cfg/KT34SER40_U34.rbf";
        break;
    case BOARD_EYE:
        path = ver == 0x200 || ver == 0x300 ? "/mnt/cfg/KT34SER02_U50_R10.rbf" : "/mnt/cfg/KT34SER02_U50.rbf";
        break;
    case BOARD_CS:
        path = GetSoSelect() == 8 ? "/mnt/cfg/KT34SER03_U1100_S1.rbf" : "/mnt/cfg/KT34SER03_U1100.rbf";
        break;
    case BOARD_MPEG:
        // Only versions 0 and 0x100 have an image. Others leave the path null, and the function
        // gives -1.
        if (ver == 0) {
            printf("MPEG: board ver. = 0x00\n");
            path = "/mnt/cfg/KT34SER04_U30.rbf";
        } else if (ver == 0x100) {
            printf("MPEG: board ver. = 0x01\n");
            path = "/mnt/cfg/KT34SER04_R01_U30.rbf";
        } else {
            printf("MPEG: board ver. = INVALID\n");
        }
        if (path)
            printf("MPEG: %s\n", path);
        break;
    case BOARD_AUDIO_LOUD:
        path = "/mnt/cfg/KT34SER40A_U34.rbf";
        break;
    case BOARD_ALO:
        path = "/mnt/cfg/KT34SER21_U1.rbf";
        break;
    case BOARD_EYE2:
        path = "/mnt/cfg/KT34SER02A_U56.rbf";
        printf("%s(3) ALTERA config SER02A <%s>\n\r%s", STAR_LINE, path, STAR_LINE);
        break;
    case BOARD_3G_SDI: {
        // A linkType of 0 takes the level B image and sets cfg3gLevel to 3; every other value
        // takes the single-link image and sets it to 0.
        const bool level_b = sdi.linkType == 0;
        path = level_b ? "/mnt/cfg/KT34SER06_U481_3GB.rbf" : "/mnt/cfg/KT34SER06_U481_SINGLE.rbf";
        printf(level_b ? "== KT34SER06 : 3G-LEVEL_B (TRIPLE) == \n" : "== KT34SER06 : SINGLE (HD/SD) == \n");
        if (slot_number < 4) {
            manage.comm->cfg3gLevel[slot_number] = level_b ? 3 : 0;
            manage.sdi_link_type_stat[slot_number] = sdi.linkType;
        }
        break;
    }
    case BOARD_3G_EYE:
        if (ver == 0) {
            path = "/mnt/cfg/KT34SER07_U150.rbf";
            printf("%s(3) ALTERA config SER07 <%s>\n\r%s", STAR_LINE, path, STAR_LINE);
        } else if (ver == 0x100) {
            path = "/mnt/cfg/KT34SER07_U150A.rbf";
            printf("%s(3) ALTERA config SER07A <%s>\n\r%s", STAR_LINE, path, STAR_LINE);
        } else {
            printf("3G-EYE: board ver. = INVALID\n");
        }
        break;
    case BOARD_CS2:
        path = "/mnt/cfg/KT34SER03A_U1301.rbf";
        break;
    default:
        break;
    }
    return path ? open(path, O_RDONLY) : -1;
}

// Loads one FPGA: choose the file, reset the device, stream the image, wait for CONF_DONE, then
// load the DSP of boards that have one. It gives 0 on success and -1 otherwise. The steps share
// the register copy `cr`, which is changed bit by bit and written by conf_write.
int c_core_altera_conf(int config_number, short board_id)
{
    if (config_number == CONF_NO_FLASH)
        return SRunner(config_number);
    int &cr = manage.iio_04_bak;
    printf("ALTERA CONFIG START[%d]\n", config_number);
    // Clears the select code in bits 4 to 7 and the reset release in bit 0, and keeps bits 1 to 3.
    cr &= 0xFFFFFF0E;

    const ConfTarget *t = find_target(config_number);
    int fd = -1;
    if (t && t->slot >= 0)
        fd = c_core_altera_file_sel((unsigned short)t->slot, board_id);
    else if (config_number == CONF_NO_U101)
        fd = open(model_file("/mnt/cfg/KT3470_U101.rbf", "/mnt/cfg/KT6210_U101.rbf"), O_RDONLY);
    else if (config_number == CONF_NO_U201)
        fd = open(model_file("/mnt/cfg/KT3470_U201.rbf", "/mnt/cfg/KT6210_U201.rbf"), O_RDONLY);
    // Puts in the select code with bit 0 set: slot 1 with code 4 gives 0x41, slot 6 with code 9
    // gives 0x91.
    if (t)
        cr |= t->select * 16 + 1;
    printf("fd= %d\n", fd);
    // The register has not been written yet at this point, so a missing image file does not reset
    // the FPGA.
    if (fd < 0)
        return -1;

    // Configuration reset: pulse, then hold until both lines are low.
    conf_write();
    c_core_nsleep(10000000);
    cr |= 1;
    conf_write();
    c_core_nsleep(10000000);
    cr &= ~1;
    conf_write();
    // Both lines low show that the FPGA has taken the reset and dropped its old configuration.
    // Error 1 means that they did not go low.
    if (!poll_lines([](uint32_t v) { return (v & (IIO_IN_NSTATUS | IIO_IN_CONF_DONE)) == 0; })) {
        config_error(1);
        close(fd);
        // 0xF1 keeps the reset released and puts 0xF in the select bits, a code that no target in
        // the table uses.
        cr |= 0xF1;
        conf_write();
        return -1;
    }
    cr |= 1;
    conf_write();
    cr |= 1;
    conf_write();
    // The FPGA raises nSTATUS when it is ready for data; bytes sent earlier would be lost. Error 2
    // means that it stayed low.
    if (!poll_lines([](uint32_t v) { return (v & IIO_IN_NSTATUS) != 0; })) {
        config_error(2);
        close(fd);
        cr |= 0xF1;
        conf_write();
        return -1;
    }

    // The image, one staging block at a time.
    long total = 0;
    int i = 0;
    // The index of the block is added to the bus address. An image of two and a half staging
    // blocks goes to offsets 0, 1 and 2, and the tail follows at offset 3.
    for (;; i++) {
        printf("i= %d\n", i);
        ssize_t len = read_full(fd, staging(), CONF_STAGING_SIZE);
        if (len < 0)
            len = 0;
        printf("len= %d\n", (int)len);
        if (len == 0)
            break;
        // A failed block only leaves the loop; CONF_DONE, which stays low on an incomplete image,
        // then decides the result.
        if (!conf_send((uint32_t)config_number + i, (uint32_t)len))
            break;
        total += len;
    }
    close(fd);
    printf("file size= %ld\n", total);
    // The tail is whatever the staging area still holds; it is there for the clock cycles, so its
    // contents do not matter.
    if (!conf_send((uint32_t)config_number + i, CONF_TAIL_BYTES))
        return -1;

    bool done = poll_lines([](uint32_t v) { return (v & IIO_IN_CONF_DONE) != 0; });
    printf("\n");
    if (done)
        printf("*****************\nCONF_DONE detect.\n*****************\n");
    else
        printf("**********************\nALTERA CONFIG ERROR[3]\n**********************\n");
    printf("\n");
    // Deselects the target whether or not it was configured, before the result is judged.
    cr |= 0xF1;
    conf_write();
    c_core_nsleep(100000000);
    if (!done)
        return -1;

    // The DSP is reached through registers of its board, so its program can be loaded only once
    // the board's FPGA is running.
    switch (BOARD_TYPE(board_id)) {
    case BOARD_AUDIO:
    case BOARD_EYE:
    case BOARD_AUDIO_LOUD:
    case BOARD_EYE2:
    case BOARD_3G_EYE:
        printf("%s(4) DSP config c_core_dsp_conf(%d, %d);\n\r%s", STAR_LINE, config_number, board_id, STAR_LINE);
        if (c_core_dsp_conf(config_number, board_id) == -1)
            return -1;
        break;
    default:
        break;
    }
    return 0;
}

// Input slots come first, then the platform, then the output slots. A slot that fails is logged
// and passed over; a platform failure gives -1 and leaves the output slots unloaded. The marker
// files follow the attempts, so they show progress and not success.
int c_core_conf_fpga_ps(void)
{
    printf("c_core_init:CONF_FPGA(PS) start.\n");
    const int16_t *id = last_mem->lstRealBoadId.idSlot;
    const bool second = manage.comm->model == 1;
    // `named` is the slot number for the log. It differs from the configuration number on the
    // second model, where slot 5 is loaded through CONF_NO_SLOT3. Empty slots are skipped without
    // a message.
    auto load = [](int config_number, int16_t board_id, int named) {
        if (board_id != BOARD_ID_EMPTY && c_core_altera_conf(config_number, board_id) == -1)
            printf("c_core_init:CONF_FPGA(PS) slot-%d error.\n", named);
    };
    auto direct = [](short slot, short dir) {
        if (c_core_kt6210_slot_direct(slot, dir) == -1)
            printf("c_core_init:SLOT_DIRECTION(IN) slot-%d error.\n", slot + 1);
    };
    load(CONF_NO_SLOT1, id[0], 1);
    c_core_shell("touch /tmp/kt3470_boot_s0");
    load(CONF_NO_SLOT2, id[1], 2);
    c_core_shell("touch /tmp/kt3470_boot_s1");
    if (second)
        direct(2, 0);
    load(CONF_NO_SLOT3, id[2], 3);
    c_core_shell("touch /tmp/kt3470_boot_s2");
    if (second)
        direct(3, 0);
    load(CONF_NO_SLOT4, id[3], 4);
    c_core_shell("touch /tmp/kt3470_boot_s3");

    // A platform id other than 0 ends the configuration here, after the input slots have been
    // loaded.
    if (last_mem->lstBoadId.idPlatform != 0)
        return -1;
    if (c_core_altera_conf(CONF_NO_U201, 0) == -1)
        return -1;
    c_core_shell("touch /tmp/kt3470_boot_p0");
    if (c_core_altera_conf(CONF_NO_U101, 0) == -1)
        return -1;
    c_core_shell("touch /tmp/kt3470_boot_p1");

    // Slots 5 and 6 hold output boards; on the second model they sit in the
    // positions of slots 3 and 4, reached through the direction bits.
    if (!second) {
        if (BOARD_TYPE(id[4]) != BOARD_DVI)
            load(CONF_NO_SLOT5, id[4], 5);
    } else {
        // The position must be switched to the output board before the load below, or the image
        // would go to the input board of slot 3.
        if (id[4] != BOARD_ID_EMPTY)
            direct(2, 1);
        // A DVI board is left without an image load, here and for slot 6.
        if (BOARD_TYPE(id[4]) != BOARD_DVI)
            load(CONF_NO_SLOT3, id[4], 3);
    }
    c_core_shell("touch /tmp/kt3470_boot_s4");
    if (id[5] != BOARD_ID_EMPTY) {
        if (!second) {
            if (BOARD_TYPE(id[5]) != BOARD_DVI)
                load(CONF_NO_SLOT6, id[5], 6);
        } else {
            direct(3, 1);
            if (BOARD_TYPE(id[5]) != BOARD_DVI)
                load(CONF_NO_SLOT4, id[5], 4);
        }
    }
    c_core_shell("touch /tmp/kt3470_boot_s5");
    return 0;
}

// Changes the direction of one position and leaves the other, by reading the register and writing
// it back. Slot index 2 has bit 0 and any other index bit 1, so from 0 a call with (3, 1) gives 2.
// A direct of 1 sets the bit, other values clear it.
int c_core_kt6210_slot_direct(short slot, short direct)
{
    uint32_t v;
    if (io_read(IO_AREA_IMAGE_RD, PLAT_SLOT_DIR, 2, &v, 0) < 0)
        return -1;
    uint32_t bit = slot == 2 ? 1 : 2;
    v = direct == 1 ? (v | bit) : (v & ~bit);
    return io_write(IO_AREA_IMAGE_WR, PLAT_SLOT_DIR, 2, &v, 0) < 0 ? -1 : 0;
}

uint32_t c_core_dsp_conf_get_offset(int config_number)
{
    const ConfTarget *t = find_target(config_number);
    return t ? t->dsp_base : DSP_OFFSET_NONE;
}

// Gives -1 for boards without an eye program, audio boards among them, whose files are opened by
// their own loaders. The caller takes over the open file; eye_dsp_load closes it.
int c_core_dsp_file_sel(short board_id)
{
    const char *path = eye_dsp_file(board_id);
    if (!path)
        return -1;
    if (BOARD_TYPE(board_id) == BOARD_EYE2)
        printf("%s(1) DSP config SER02A <%s>\n\r%s", STAR_LINE, path, STAR_LINE);
    else if (BOARD_TYPE(board_id) == BOARD_3G_EYE)
        printf("%s(1) DSP config SER07 <%s>\n\r%s", STAR_LINE, path, STAR_LINE);
    return open(path, O_RDONLY);
}

// Gives -1 for a target without DSP registers or a board without a DSP.
int c_core_dsp_conf(int config_number, short board_id)
{
    uint32_t base = c_core_dsp_conf_get_offset(config_number);
    if (base == DSP_OFFSET_NONE)
        return -1;
    // The eye program is opened first: its banner comes before the lines
    // of the load.
    const int fd = c_core_dsp_file_sel(board_id);
    const char *name = eye_dsp_file(board_id);
    printf("%s[%d : %x] : %s\n", "c_core_dsp_conf", config_number, board_id, name ? name : "");
    switch (BOARD_TYPE(board_id)) {
    case BOARD_EYE:
    case BOARD_EYE2:
    case BOARD_3G_EYE:
        return eye_dsp_load(base, board_id, fd);
    case BOARD_AUDIO:
    case BOARD_AUDIO_LOUD:
        // The audio loader reports no result, so an audio board gives 0 here and its FPGA load
        // counts as done.
        c_core_dsp_conf_audio(config_number, board_id);
        return 0;
    default:
        return -1;
    }
}

void c_core_dsp_conf_audio(int config_number, short board_id)
{
    printf("========================\n\r");
    printf("%s()\r\n", "c_core_dsp_conf_audio");
    printf("========================\n\r");
    if (BOARD_TYPE(board_id) == BOARD_AUDIO_LOUD) {
        // The program follows the window that shows the first input slot
        // with this board; without one the normal program is loaded.
        int slot = -1;
        for (int s = 0; s < 4 && slot < 0; s++)
            if (c_core_act_aud_get_id(s) == BOARD_AUDIO_LOUD)
                slot = s;
        int w = slot >= 0 ? last_mem->lstConfigInput[slot].pstAudConfig.relSlot_Window : -1;
        // The window number comes from the settings and indexes lstPresetData, so it is tested
        // first; -1 stands for no matching slot.
        if (w >= 0 && w < 4) {
            const T_AUDIO &a = last_mem->lstPresetData[w].pstAudio;
            // Loudness needs noCh 0 together with audDolby 1 or mixMode 0. With noCh 0, audDolby 0
            // and mixMode 1 the normal program is loaded.
            if (a.noCh == 0 && (a.audDolby == 1 || a.mixMode == 0))
                c_core_dsp_conf_audio_loudness(config_number, board_id);
            else
                c_core_dsp_conf_audio_normal(config_number, board_id);
            // Records the settings the choice was made from; they are left as they were when no
            // window was found.
            manage.comm->audio_no_ch = a.noCh;
            manage.comm->audio_dolby = a.audDolby;
            manage.comm->audio_mix_mode = a.mixMode;
        } else {
            c_core_dsp_conf_audio_normal(config_number, board_id);
        }
    } else {
        c_core_dsp_conf_audio_normal(config_number, board_id);
    }
    printf("\n***********************\n");
    printf("AES/EBU DSP CONFIG END.\n");
    printf("***********************\n\n");
}

int c_core_dsp_conf_print_mode(void)
{
    printf(manage.comm->audio_cfg_mode == 1 ? "AUDIO DSP CONFIG MODE[ LOUDNESS ]\r\n"
                                            : "AUDIO DSP CONFIG MODE[ NORMAL ]\r\n");
    return 0;
}

// Loads one program into both DSPs, target 2 of the sub-loader. The mode is recorded and printed
// before the file is opened, so it shows what was asked for even when the file is missing.
int c_core_dsp_conf_audio_normal(int config_number, short board_id)
{
    manage.comm->audio_cfg_mode = 0;
    c_core_dsp_conf_print_mode();
    int fd = open(BOARD_TYPE(board_id) == BOARD_AUDIO ? "/mnt/cfg/KT34SER40_U1.bin" : "/mnt/cfg/KT34SER40A_U1.bin",
                  O_RDONLY);
    if (fd < 0)
        return -1;
    c_core_dsp_conf_audio_sub(config_number, board_id, fd, 2);
    close(fd);
    return 0;
}

int c_core_dsp_conf_audio_loudness(int config_number, short board_id)
{
    manage.comm->audio_cfg_mode = 1;
    c_core_dsp_conf_print_mode();
    // The index is also the DSP number: the first gets the normal program, the second the loudness
    // program. If the second file is missing, -1 comes back with the first DSP already loaded.
    const char *files[2] = {"/mnt/cfg/KT34SER40A_U1.bin", "/mnt/cfg/KT34SER40A_LOUDNESS_U1.bin"};
    for (short dsp = 0; dsp < 2; dsp++) {
        int fd = open(files[dsp], O_RDONLY);
        if (fd < 0)
            return -1;
        c_core_dsp_conf_audio_sub(config_number, board_id, fd, dsp);
        close(fd);
    }
    return 0;
}

// Writes one register of the audio DSP port after waiting for bit 8 of the control register to
// clear. `add` is the register and `add_offset` the slot base. Ten reads 10 ms apart are allowed,
// and a read that fails gives -1 at once.
int c_core_audio_dsp_hpi_write(unsigned long add, unsigned long add_offset, unsigned long data)
{
    for (int i = 0;; i++) {
        uint32_t v;
        if (image_read((uint32_t)add_offset, AUD_HPI_CTRL, &v) < 0)
            return -1;
        if (!(v & 0x100))
            break;
        if (i == 9)
            return -1;
        c_core_nsleep(10000000);
    }
    return image_write((uint32_t)add_offset, (uint32_t)add, (uint32_t)data) < 0 ? -1 : 0;
}

int c_core_dsp_conf_audio_sub(int config_number, short, int fd, short dsp)
{
    uint32_t base = c_core_dsp_conf_get_offset(config_number);
    if (base == DSP_OFFSET_NONE)
        return -1;
    // The program is taken in one read, so it has to fit the staging area; bytes beyond that are
    // not loaded.
    ssize_t n = read_full(fd, staging(), CONF_STAGING_SIZE);
    if (n <= 0)
        return -1;
    // The port takes 16-bit words, so an odd length is rounded up, 5 to 6.
    n += n & 1;
    uint32_t s;
    // These bits pick the DSP and are repeated in each control write below: 8 for the first, 4 for
    // the second, 0 for both.
    if (dsp == 0) {
        s = 8;
        printf("CONFIG TAGET [ DSP 1 ]\n\r");
    } else if (dsp == 1) {
        s = 4;
        printf("CONFIG TAGET [ DSP 2 ]\n\r");
    } else {
        s = 0;
        printf("CONFIG TAGET [ BOTH ]\n\r");
    }
    // Waits for bit 9 set with bit 8 clear. 500 reads 10 ms apart make about 5 s at most, and a
    // failed read counts as not ready.
    for (int i = 0;; i++) {
        uint32_t v;
        if (image_read(base, AUD_HPI_CTRL, &v) == 0 && (v & 0x300) == 0x200)
            break;
        if (i == 499)
            return -1;
        c_core_nsleep(10000000);
    }
    // The order matters: each control write sets what the data writes after it reach. Every data
    // value is written twice, and the last control write, with bit 1 set, prepares the block
    // transfer.
    const uint32_t start[][2] = {
        {AUD_HPI_CTRL, s},     {AUD_HPI_DATA, 1}, {AUD_HPI_DATA, 1}, {AUD_HPI_CTRL, s | 1}, {AUD_HPI_DATA, 0},
        {AUD_HPI_DATA, 0},     {AUD_HPI_CTRL, s | 1}, {AUD_HPI_DATA, 0}, {AUD_HPI_DATA, 0}, {AUD_HPI_CTRL, s | 2},
    };
    for (const auto &w : start)
        if (c_core_audio_dsp_hpi_write(w[0], base, w[1]) < 0)
            return -1;
    // For slot 1 the block goes to 0x5800000 + 0x80000 + 0x242 = 0x5880242.
    if (!conf_send(AUD_DSP_PORT + base + AUD_HPI_DATA, (uint32_t)n))
        return -1;
    const uint32_t end[][2] = {{AUD_HPI_CTRL, s}, {AUD_HPI_DATA, 3}, {AUD_HPI_DATA, 3}};
    for (const auto &w : end)
        if (c_core_audio_dsp_hpi_write(w[0], base, w[1]) < 0)
            return -1;
    return 0;
}

// Programs the platform's serial flash: erase it whole, write it page by page, then make the FPGA
// reload from it. After the erase the old image is gone, so a later failure leaves the flash
// incomplete. The local helpers share `cr` and the staging area.
int SRunner(int config_number)
{
    int &cr = manage.iio_04_bak;
    // Every failure after the file is open goes through here: bit 3 is cleared, the target
    // deselected and the file closed.
    auto fail = [&](int fd) {
        cr = (cr & ~8) | 0xF1;
        conf_write();
        close(fd);
        return -1;
    };
    // A 2-byte flash command: the command byte twice, bit-reversed.
    auto command = [config_number](uint8_t c) {
        // A command overwrites the first bytes of the staging area, so a page must be put together
        // after write_enable and not before.
        staging()[0] = staging()[1] = chg_sb(c);
        return conf_send((uint32_t)config_number, 2);
    };
    cr |= 0xF9;
    conf_write();
    int fd = open(model_file("/mnt/cfg/KT3470_U701.rpd", "/mnt/cfg/KT6210_U701.rpd"), O_RDONLY);
    printf("fd= %d\n", fd);
    if (fd < 0)
        return -1;
    // An image over the flash size would wrap to address 0 after the erase.
    struct stat st;
    if (fstat(fd, &st) < 0 || st.st_size > (off_t)FLASH_SIZE) {
        printf("SRunner: image larger than the flash (%ld bytes).\n", (long)st.st_size);
        return fail(fd);
    }
    // The flash's chip select is bit 2 of the configuration register, active low.
    auto chip_select = [&](bool selected) {
        cr = selected ? cr & ~4 : cr | 4;
        conf_write();
    };
    // Write Enable, which every erase and page write needs, leaves the flash selected.
    auto write_enable = [&] {
        if (!command(FLASH_WRITE_ENABLE))
            return false;
        // The rising chip select completes the command in the flash; it is then selected again for
        // the command that follows.
        chip_select(false);
        c_core_nsleep(10000000);
        chip_select(true);
        return true;
    };
    // Keeps bits 0, 1 and 3 and sets bits 2 and 4: select code 1 for the flash, with its chip
    // select still high.
    cr = (cr & ~0xFF) | (cr & 0x0B) | 0x14;
    conf_write();
    c_core_nsleep(10000000);
    chip_select(true);

    if (!write_enable() || !command(FLASH_BULK_ERASE))
        return fail(fd);
    // The flash starts the erase when its chip select rises.
    chip_select(false);
    c_core_nsleep(10000000);
    // The full 40 s, eight waits of 5 s, are spent each time; the flash is not asked whether it
    // has finished.
    for (int t = 5; t <= 40; t += 5) {
        c_core_sleep(5);
        printf("wait = %dsec. (MAX = 40sec.)\n", t);
    }

    uint32_t p = 0;
    for (;; p++) {
        chip_select(true);
        // The flash drops its write permission after each page, so it is given again every time
        // round.
        if (!write_enable())
            return fail(fd);
        uint8_t *b = staging();
        // The header is the command and a three-byte address, high byte first. Page 0x123 has
        // address 0x012300, so the bytes before reversal are 01, 23 and 00. The low byte is 0
        // because writes start on a page boundary.
        b[0] = chg_sb(FLASH_PAGE_PROGRAM);
        b[1] = chg_sb((p >> 8) & 0x0F);
        b[2] = chg_sb(p & 0xFF);
        b[3] = 0x00;
        ssize_t n = read_full(fd, b + 4, FLASH_PAGE);
        if (n <= 0)
            break;
        // A short last page is filled with the erased flash's value.
        memset(b + 4 + n, 0xFF, FLASH_PAGE - n);
        // Four header bytes and a full page, 260 bytes, also for a short last page.
        if (!conf_send((uint32_t)config_number, 4 + FLASH_PAGE))
            return fail(fd);
        chip_select(false);
        // Leaves the flash time to program the page, which starts when chip select rises.
        c_core_nsleep(5000000);
        if ((p + 1) % 1000 == 0)
            printf("write data = %dbyte\n", (int)((p + 1) * FLASH_PAGE));
    }
    printf("write data = %dbyte\n", (int)(p * FLASH_PAGE));
    // The platform FPGA reloads from the new flash contents.
    cr = (cr & ~0xFF) | (cr & 0x0B) | 0x14;
    conf_write();
    // Bit 0 goes low for 10 ms and high again, the same reset pulse c_core_altera_conf uses.
    cr &= ~1;
    conf_write();
    c_core_nsleep(10000000);
    cr |= 1;
    conf_write();
    cr = (cr & ~8) | 0xF1;
    conf_write();
    close(fd);
    return 0;
}

// Loads the update driver, runs the whole exchange with the sub-CPU and removes the driver again,
// whether or not the exchange worked. It falls back to the usb2io node when the update node does
// not open.
int c_core_sub_cpu_conf(void)
{
    c_core_shell("insmod /work/usbupdt.ko");
    c_core_sleep(3);
    manage.usbupdt_fd = open("/work/usbupdt_Control", O_RDWR);
    if (manage.usbupdt_fd < 0)
        manage.usbupdt_fd = open("/work/usb2io_Control", O_RDWR);
    if (manage.usbupdt_fd < 0) {
        printf("USB_UPDT:USB-UPDATE OPEN ERROR\n");
        return -1;
    }
    printf("USB_UPDT:USB-UPDATE fd = %x\n", manage.usbupdt_fd);
    bool ok = subcpu_load(manage.usbupdt_fd);
    // Closed before the rmmod, since Linux does not unload a module whose device is still open.
    close(manage.usbupdt_fd);
    manage.usbupdt_fd = 0;
    c_core_shell("rmmod usbupdt");
    return ok ? 0 : -1;
}

int c_core_read_version_phone_cpld(void)
{
    uint32_t v;
    int rc = io_read(IO_AREA_IMAGE_RD, 0x5F000, 2, &v, 0);
    if (rc < 0) {
        printf("ERROR!!:PHONE CPLD VER.\n");
        return rc;
    }
    // The two version digits sit in bits 8 to 11 and 0 to 3: 0x0102 gives 1 * 10 + 2 = 12, printed
    // as 1.2. A failed read returns earlier and leaves the stored version as it was.
    manage.comm->phone_cpld_ver = (int16_t)(((v >> 8) & 0xF) * 10 + (v & 0xF));
    printf("PHONE CPLD VER.= %1.1f\n", manage.comm->phone_cpld_ver / 10.0);
    return rc;
}
