#pragma once
// c_core's state with private queues for the remote command tests: commands
// in, replies and pressed keys out. RemoteQueues adds the queues to any of
// c_core's state fixtures (the fake units' too).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "c_core_cpuif.h"
#include "c_core_init_lastmem.h"
#include "c_core_rem.h"
#include "c_core_usbio.h"
#include "core_fixture.h"
#include "ipc_msg.h"
#include "usbkey.h"

template <class Base>
class RemoteQueues : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        manage.msgid_remote = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        manage.msgid_snmp = msgget(IPC_PRIVATE, IPC_CREAT | 0600);
        ASSERT_GE(manage.msgid_remote, 0);
        ASSERT_GE(manage.msgid_snmp, 0);
        c_core_rem_reply_reset();  // nothing a test before left waiting
        manage.remote_gui_enum = REMOTE_GUI_NONE;
        for (PARM_CHG_ST &p : manage.comm->param)
            p.action = PARM_CHG_FREE;
        last_mem->lstSystem.remote_reply = 1;
    }
    void TearDown() override
    {
        msgctl(manage.msgid_remote, IPC_RMID, nullptr);
        msgctl(manage.msgid_snmp, IPC_RMID, nullptr);
        Base::TearDown();
    }
    // Interprets one message of the given words; fewer than four are closed
    // by the end word.
    std::string command(const std::vector<std::string> &words, uint16_t id = MSGID_REMOTE, long type = 1,
                        long read_type = 0)
    {
        REM_MSG_ST m;
        memset(&m, 0, sizeof(m));
        m.my_msg_type = type;
        m.id = id;
        for (size_t k = 0; k < 4; k++)
            if (k < words.size())
                memcpy(m.string.multi[k], words[k].data(), std::min(words[k].size(), sizeof(m.string.multi[k])));
            else if (k == words.size())
                strcpy(m.string.multi[k], REM_MSG_END);
        testing::internal::CaptureStdout();
        interpret_rem(&m);
        printed = testing::internal::GetCapturedStdout();
        return reply(id == MSGID_REMOTE ? manage.msgid_remote : manage.msgid_snmp, read_type);
    }
    // The next reply on a queue (of a type when not 0), or "(none)".
    std::string reply(int qid, long type = 0)
    {
        MSG_ST r;
        if (msg_receive(qid, r, IPC_NOWAIT, type) < 0)
            return "(none)";
        EXPECT_EQ(r.id, MSGID_TEXT_OR_IO);
        return r.temp;
    }
    std::string printed;
};

// No helper answers: a unit read fails after a short wait.
using Remote = RemoteQueues<CoreMemory>;

// Window 0 shows an SDI unit in slot 0 on a format word, in a display mode.
class RemoteSet : public Remote {
protected:
    void SetUp() override
    {
        Remote::SetUp();
        show(BOARD_SDI, 0);
        manage.ft_slot_ch[0][0] = manage.ft_slot_ch[0][1] = FT_525I;
        last_mem->lstSystem.sourceMode = 1;  // each window its own line
        manage.act_boot_io_phase = 4;        // the display program has started: it takes keys
    }
    // The unit's board id is stored as the instrument stores it: the type it
    // is configured as (a 3G-SDI unit as an SDI unit) and its own beside it.
    void show(int board, int16_t mode, int slot = 0)
    {
        last_mem->lstRealBoadId.idSlot[slot] = (int16_t)board;
        last_mem->lstBoadId.idSlot[slot] = c_core_virtual_id((int16_t)board);
        last_mem->lstPanel.displayNo = 0;
        last_mem->lstPanel.displayMultiSel = 1;
        last_mem->lstPresetData[0].pstDisplay.inputNo = (int16_t)slot;
        last_mem->lstPresetData[0].pstDisplay.mode = mode;
    }
    // A set that is saved, noticed and answered after parameter 26.
    std::string set(const std::vector<std::string> &words)
    {
        const std::string now = refused(words);
        if (now != "(none)")
            return "at once: " + now;
        display_carries_out_keys();
        return reply(manage.msgid_remote);
    }
    // The display program carries out every key on the key queue, each in a
    // key operation that it ends with parameter 26 and the key's code, and
    // ends one more operation (a change c_core posted without a key).
    void display_carries_out_keys()
    {
        USBKEY_MSG_ST k;
        while (msg_receive(manage.msgid_usbkey, k, IPC_NOWAIT) >= 0) {
            pressed.push_back(k.command);
            c_core_rem_key_operation(25, 0);
            c_core_rem_key_operation(26, (short)k.command);
        }
        c_core_rem_return_msg(26, manage.id_remote_snmp);
    }
    // The immediate answer to a command while its save would succeed, so that
    // an "ERR 2" is the command's own refusal and never a failed save.
    std::string refused(const std::vector<std::string> &words)
    {
        completion_ready();
        const std::string now = command(words);
        if (now != "(none)")
            completion_unused();
        return now;
    }
    // The key codes pressed since the last call.
    std::vector<int> keys()
    {
        std::vector<int> codes;
        codes.swap(pressed);
        USBKEY_MSG_ST k;
        while (msg_receive(manage.msgid_usbkey, k, IPC_NOWAIT) >= 0)
            codes.push_back(k.command);
        return codes;
    }
    std::vector<int> pressed;  // keys the display program has carried out, not yet asked for
    PRESET_DATA_ST &win() { return last_mem->lstPresetData[0]; }
    static const uint16_t FT_525I = 0x201, FT_1080I = 0x001;  // format rows 21 and 2
};

