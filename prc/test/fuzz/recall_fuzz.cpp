// Preset recall under libFuzzer: an input is either an internal preset file,
// recalled from the preset folder by name, or the tail of a BSG capture (the
// settings record after the picture), recalled from memory; its record list
// is applied to the store on the default settings. Runs inside the sandbox
// (the preset folder is the sandbox's; the handlers run the instrument's
// shell commands).
//
// Input layout: one byte choosing the file (even) or the capture tail
// (odd), then the bytes.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "QD_Recall.h"
#include "core_state.h"

namespace {

const char NAME[] = "FUZZ";
const std::string PATH = std::string(RECALL_DIR) + NAME;

MAIN_MNG_ST pristine_manage;
core_state::Saved pristine;

void write_preset(const uint8_t *data, size_t size)
{
    const int fd = open(PATH.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, data, size) != (ssize_t)size || close(fd) != 0) {
        perror(PATH.c_str());
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    core_state::start();
    if (access(RECALL_DIR, W_OK) != 0 && mkdir(RECALL_DIR, 0755) != 0) {
        perror("recall_fuzz: " RECALL_DIR);
        exit(1);
    }
    pristine_manage = manage;
    pristine.keep_store();
    pristine.keep_control();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    manage = pristine_manage;
    pristine.restore();
    if (data[0] & 1) {
        CaptureLoad(data + 1, size - 1);
    } else {
        write_preset(data + 1, size - 1);
        RecallLoad(NAME);
    }
    core_state::drain();
    return 0;
}
