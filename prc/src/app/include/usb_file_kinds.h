#pragma once
// The capture files that the USB file helper copies between /tmp and the USB
// memory: the request's `type` names the kind, which fixes the file in /tmp
// that it copies from (store) or to (recall) and the extension of the copy.

#include <cstdint>

#define USB_MEMORY_ROOT "/mnt/ext"
// The folder of every capture on the USB memory (the one made as "BMP": the
// memory's file system does not tell letter case apart).
#define USB_CAPTURE_FOLDER "/mnt/ext/bmp/"

// USBFILE_MSG_ST.command of a request, and of a reply: 0 success.
enum : uint16_t { USBFILE_TO_USB = 0, USBFILE_FROM_USB = 1 };
enum : uint16_t { USBFILE_OK = 0, USBFILE_FAILED = 1 };
// USBFILE_MSG_ST.handle: the parameter that started the transfer.
enum : uint16_t { USBFILE_HANDLE_RECALL = 36, USBFILE_HANDLE_STORE = 111 };

enum : uint16_t { USBFILE_BMP, USBFILE_BSG, USBFILE_FRM, USBFILE_DPX, USBFILE_TIF, USBFILE_KINDS };

struct USBFILE_KIND {
    const char *local;  // the file in /tmp
    const char *ext;    // extension on the USB memory
    const char *name;   // as the messages name it
};

inline constexpr USBFILE_KIND usbfile_kinds[USBFILE_KINDS] = {
    {"/tmp/cap_mpx.bmp", ".bmp", "BMP"},
    {"/tmp/cap_org.bsg", ".bsg", "BSG"},
    {"/tmp/cap_frm.frm", ".frm", "FRM"},
    {"/tmp/cap_frm.dpx", ".dpx", "DPX"},
    {"/tmp/cap_frm.tif", ".tif", "TIF"},
};
