#pragma once
// The platform board's capture engine behind c_core's queues: plain
// registers, where a capture request (0x12 <- 0x2000) sets status bit 13
// unless the engine is told to stay silent, and the acknowledge (bit 14)
// clears it. The picture memory's segment is the fixture's own.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "c_core_cap.h"
#include "c_core_cap_xga.h"
#include "fake_units.h"
#include "file_bytes.h"
#include "ipc_keys.h"

class CaptureBoard : public FakeUnits {
protected:
    void SetUp() override
    {
        FakeUnits::SetUp();
        remove_capture_files();
        ext.assign(SHMSIZE_EXT_IMAGE, 0);
        manage.shmaddr_ext_image[0] = ext.data();
        complete_blocks();
        behave([this](std::map<uint32_t, uint16_t> &regs, uint32_t addr, uint16_t v) {
            if (addr != CAP_CTRL)
                return;
            if (v & CAP_ACK)
                regs[CAP_STATUS] &= ~0x2000;
            else if (v == CAP_REQUEST && !silent)
                regs[CAP_STATUS] |= 0x2000;
        });
    }
    void TearDown() override
    {
        manage.shmaddr_ext_image[0] = nullptr;
        FakeUnits::TearDown();
    }

    T_PANEL &panel() { return last_mem->lstPanel; }
    T_CAPTURE &capture() { return last_mem->lstCapture; }
    PRESET_DATA_ST &win(int w) { return last_mem->lstPresetData[w]; }
    void single(int w)
    {
        panel().displayMultiSel = 1;
        panel().displayNo = (int16_t)w;
    }
    void two(int w)
    {
        panel().displayMultiSel = 0;
        panel().displayMultiMode = 0;
        panel().displayNo = (int16_t)w;
    }
    void four()
    {
        panel().displayMultiSel = 0;
        panel().displayMultiMode = 1;
    }
    // Picture word of pixel (x, y), rows from the top.
    uint8_t *word(int x, int y) { return ext.data() + SHM_EXT_IMAGE_HEADER + 4 * (y * 1024 + x); }

    static std::vector<uint8_t> file(const std::string &path) { return file_bytes(path); }
    static void write_file(const std::string &path, const std::vector<uint8_t> &bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    static uint32_t le32(const std::vector<uint8_t> &b, size_t at)
    {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
    }
    static bool exists(const char *path)
    {
        struct stat st;
        return lstat(path, &st) == 0;
    }

    // The capture files a case before left: c_core's (and the cases' own)
    // in /tmp, and the USB memory's capture folder.
    static void remove_capture_files()
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry &e : fs::directory_iterator("/tmp")) {
            const std::string name = e.path().filename();
            for (const char *prefix : {"cap_", "web_flag", "victim"})
                if (name.rfind(prefix, 0) == 0)
                    fs::remove_all(e.path());
        }
        fs::remove_all("/mnt/ext/BMP");
        fs::remove_all("/mnt/ext/bmp");
    }

    std::atomic<bool> silent{false};  // capture requests are never completed
    std::vector<uint8_t> ext;
};
