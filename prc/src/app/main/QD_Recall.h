#pragma once
// Presets: the image of every stored parameter keyed by preset address, the
// internal preset files under "/mnt/pst/PST" and the preset tail of a BSG
// capture.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "recall_data.h"

#define RECALL_DIR "/mnt/pst/PST/"
#define RECALL_TABLE_COUNT 1649  // entries of tRecall, the end record included

extern T_RECALL tRecall[RECALL_TABLE_COUNT];
extern T_RECALL_BUF tRecallBuf;

// True when `name` is a bare file name that may be opened inside a file folder:
// at most 255 characters of letters, digits, '_', '-' and '.', not starting
// with '.', no "..".
bool recall_name_ok(const char *name, size_t size);

void RecallMake(void);
// Write `tRecallBuf` as the preset file RECALL_DIR + name, with `comment`;
// -1 for a name that recall_name_ok refuses.
int RecallSave(const char *name, const char *comment);
// Read the preset file RECALL_DIR + name and apply it; -1 (nothing changed)
// for a refused name, a file that cannot be opened or a broken record list.
int RecallLoad(const char *name);
// True when the `size` bytes of a preset file (at most the image's) parse
// whole: the header, then records each at an address of `tRecall` with that
// address's count, then the end record at the header's `bufferCount`. The
// check of every preset before it is applied or copied in.
bool RecallImageWhole(const uint8_t *file, size_t size);
// Copies every preset ("*.ktg") of the folder `from` into the folder `to`:
// all written whole beside their names and renamed into place together,
// then the presets of `to` that `from` lacks removed. With `check` every
// preset must pass `RecallImageWhole` first ("BROKEN PRESET FILE !! NAME").
// A copy that fails or is refused leaves `to` as it was; so does an empty
// or missing `from`.
enum PresetCopy { PRESET_COPY_DONE, PRESET_COPY_FAILED, PRESET_COPY_BROKEN };
PresetCopy RecallCopyAll(const char *from, const char *to, bool check);
// Apply a record list of `len` bytes; -1 (nothing changed) when it does not
// parse whole: a record at an address the table lacks or with another count
// than the address's, or no end record within those bytes.
int RecallLoadExec(const unsigned char *srcAddres, size_t len, uint16_t fileVersion);
void RecallFileVersion(uint16_t fileVersion);
// The capture's BSG: the BMP's `size` bytes, then the settings record
// (made by RecallMake) marked as a capture's.
std::vector<uint8_t> CaptureBsg(const uint8_t *bmp, size_t size);
// Apply the image of a capture tail of `len` bytes.
int CaptureLoad(const unsigned char *buf, size_t len);
