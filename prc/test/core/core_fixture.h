#pragma once
// c_core's state with its segments replaced by plain memory and its helper
// queues by private queues, so that its functions run in a test process.

#include <gtest/gtest.h>

#include <sys/msg.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "QD_closed_caption_jp.h"
#include "QD_kam_anc_data.h"
#include "audio_data.h"
#include "c_core.h"
#include "c_core_act2_aud_sub1.h"
#include "c_core_act3_eye_sub1.h"
#include "c_core_act4_cs_sub1.h"
#include "c_core_usbio.h"
#include "ipc_keys.h"
#include "ipc_msg.h"
#include "mpeg_data.h"
#include "test_wait.h"

class CoreMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(&manage, 0, sizeof(manage));
        // No helper answers here: a reply comes only when the case queued it
        // (usbio_reply, completion_ready); until then a wait is one for
        // nothing and runs out at once.
        usbio_reply_timeout_ms = 2;
        // The parts' pointers into their segments are taken when a part
        // starts; an earlier case's point into its freed memory.
        aud_seg = nullptr;
        pDataId = nullptr;
        pCcJp = nullptr;
        pMeasResult = nullptr;
        pMeansSch = nullptr;
        manage.remote_return_check_enum = REMOTE_NO_REPLY;  // no remote reply awaited
        last_preset.assign(SHMSIZE_LAST_PRESET, 0);
        image.assign(SHMSIZE_BASE_MEM_IMAGE, 0);
        interval.assign(SHMSIZE_INTERVAL_READ, 0);
        comm.assign(sizeof(COMM_ST), 0);
        aud.assign(sizeof(AUDIO_DATA_ST), 0);
        mpeg.assign(sizeof(MPEG_DATA_ST), 0);
        manage.shmaddr_last_preset = last_preset.data();
        manage.shmaddr_base_mem_image = image.data();
        manage.shmaddr_interval_read = interval.data();
        manage.shmaddr_aud = aud.data();
        manage.shmaddr_mpeg = mpeg.data();
        manage.comm = reinterpret_cast<COMM_ST *>(comm.data());
        for (int s = 0; s < 4; s++) {
            manage.inputSlotTop[s] = reinterpret_cast<uint16_t *>(image.data() + 0x8000A + 0x40000 * s);
            // Each window's data-dump lines (luminance, chroma) in the image.
            manage.dumpY_Top[s] = reinterpret_cast<uint16_t *>(image.data() + 0x4200A + 0x6000 * s);
            manage.dumpC_Top[s] = reinterpret_cast<uint16_t *>(image.data() + 0x4500A + 0x6000 * s);
        }
        last_mem = reinterpret_cast<LAST_MEMORY_ST *>(last_preset.data() + SHM_BLOCK_HEADER);
        for (int s = 0; s < 6; s++)
            last_mem->lstBoadId.idSlot[s] = last_mem->lstRealBoadId.idSlot[s] = BOARD_ID_EMPTY;
        for (int w = 0; w < 4; w++)
            last_mem->lstPresetData[w].pstDisplay.inputNo = -1;
        manage.msgid_usbio = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_main_usbio = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_usbio_ivl = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_gui = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_usbkey = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_usbrmtpnl = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_usbkey, 0);
        ASSERT_GE(manage.msgid_usbrmtpnl, 0);
        ASSERT_GE(manage.msgid_gui, 0);
        ASSERT_GE(manage.msgid_usbio, 0);
        ASSERT_GE(manage.msgid_main_usbio, 0);
        ASSERT_GE(manage.msgid_usbio_ivl, 0);
    }
    void TearDown() override
    {
        msgctl(manage.msgid_usbio, IPC_RMID, nullptr);
        msgctl(manage.msgid_main_usbio, IPC_RMID, nullptr);
        msgctl(manage.msgid_usbio_ivl, IPC_RMID, nullptr);
        msgctl(manage.msgid_gui, IPC_RMID, nullptr);
        msgctl(manage.msgid_usbkey, IPC_RMID, nullptr);
        msgctl(manage.msgid_usbrmtpnl, IPC_RMID, nullptr);
        usbio_reply_timeout_ms = USBIO_REPLY_TIMEOUT_MS;
    }
    // A reply of the input helper to the command `code` for bus address
    // `addr`, waiting on c_core's queue.
    void usbio_reply(uint16_t id, uint16_t code, uint32_t type, uint32_t value, uint32_t addr)
    {
        queue_reply(id, code, type, value, addr, reply_no(code));
    }
    void queue_reply(uint16_t id, uint16_t code, uint32_t type, uint32_t value, uint32_t addr, uint32_t req_no)
    {
        IO_SND_MSG_ST r = {};
        r.id = id;
        r.usbio_message = code;
        r.type = type;
        r.offset[0] = addr;
        r.offset[1] = USBIO_ADDR_END;
        r.len_dat[0] = value;
        r.req_no = req_no;
        ASSERT_EQ(msg_send(manage.msgid_main_usbio, r), 0);
    }
    // The reply to the request c_core sent last, queued after it.
    void sent_reply(uint16_t code, uint32_t type, uint32_t value, uint32_t addr)
    {
        queue_reply(MSGID_USBIO_REPLY, code, type, value, addr, manage.last_usbio_req_no);
    }
    // Block writes of the store sent to the output helper since the last call.
    int saves()
    {
        int n = 0;
        IO_SND_MSG_ST m;
        while (msg_receive(manage.msgid_usbio, m, IPC_NOWAIT) >= 0)
            n += m.usbio_message == USBIO_BLK_WRITE_SRAM;
        return n;
    }
    // The completion of the next store write, waiting on c_core's queue.
    void completion_ready()
    {
        IO_SND_MSG_ST done = {};
        done.id = MSGID_USBIO_REPLY;
        done.usbio_message = USBIO_BLK_WRITE_SRAM;
        done.req_no = reply_no(USBIO_BLK_WRITE_SRAM);
        ASSERT_EQ(msg_send(manage.msgid_main_usbio, done), 0);
    }
    // Takes back the completion that completion_ready queued when no save
    // used it, so that the next one answers the next save.
    void completion_unused()
    {
        IO_SND_MSG_ST unused;
        if (msg_receive(manage.msgid_main_usbio, unused, IPC_NOWAIT) >= 0 &&
            unused.req_no == ahead[USBIO_BLK_WRITE_SRAM])
            ahead[USBIO_BLK_WRITE_SRAM]--;
    }
    // The request number a reply queued ahead of its request carries, as the
    // input helper would echo it: that of the next request of the command.
    uint32_t reply_no(uint16_t code)
    {
        return ahead[code] = std::max(ahead[code], manage.last_usbio_req_no) + 1;
    }
    std::map<uint16_t, uint32_t> ahead;  // by command: the last number given to a reply queued ahead
    std::vector<uint8_t> last_preset, image, interval, comm, aud, mpeg;
};
