/*
 * Plays the answering end of the parameter queues and lets a test read back what was sent. The
 * constructor points the client's queue ids at two private queues and starts a thread, which
 * records a request under the lock and then sends the replies its answer function returns.
 * answer_from builds such a function from a store image. sets_sent and sets_since pick the sets
 * out of the record once a get has been through the queue behind them.
 */
#include "fake_core.h"

#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/msg.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "ipc_keys.h"
#include "ipc_msg.h"
#include "message.h"
#include "param_dictionary.h"

FakeCore::FakeCore(Answer answer)
    : answer_(std::move(answer)),
      inbox_(msgget(IPC_PRIVATE, IPC_CREAT | IPC_MODE)),
      replies_(msgget(IPC_PRIVATE, IPC_CREAT | IPC_MODE))
{
    m_msgid = inbox_;
    g_msgid = replies_;
    // Started last, because serve uses both queues from its first step.
    thread_ = std::thread(&FakeCore::serve, this);
}

FakeCore::~FakeCore()
{
    // The removal ends the thread's receive.
    msgctl(inbox_, IPC_RMID, nullptr);
    // Must also go before the join: a send blocked on a full reply queue ends only when that queue
    // is removed.
    msgctl(replies_, IPC_RMID, nullptr);
    thread_.join();
}

std::vector<GUI_MSG_ST> FakeCore::requests()
{
    std::lock_guard<std::mutex> g(lock_);
    return requests_;
}

bool FakeCore::wait_requests(size_t n)
{
    return test_wait::until([&] { return requests().size() >= n; }, std::chrono::seconds(60));
}

unsigned long FakeCore::replies_waiting() const
{
    struct msqid_ds info;
    return msgctl(replies_, IPC_STAT, &info) == 0 ? info.msg_qnum : 0;
}

void FakeCore::serve()
{
    GUI_MSG_ST request;
    while (msg_receive(inbox_, request) >= 0) {
        int count;
        {
            // The lock is released before answer_ runs, so an answer function may call requests()
            // without a deadlock. The count includes this request, so the first one is 1.
            std::lock_guard<std::mutex> g(lock_);
            requests_.push_back(request);
            count = (int)requests_.size();
        }
        for (const GUI_MSG_ST &reply : answer_(request, count))
            msg_send(replies_, reply);
    }
}

bool blocked_in(pid_t pid, pid_t tid, std::initializer_list<long> nrs)
{
    // The kernel starts this file with the call number, or the word "running" for a thread that is
    // not blocked; that word fails the read into nr and gives false.
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/syscall");
    long nr;
    return f >> nr && std::find(nrs.begin(), nrs.end(), nr) != nrs.end();
}

bool wire_float(int id)
{
    return id == 713 || id == 763 || (id >= 906 && id <= 914) || id == 1290 || id == 1407 ||
           id == 1462 || id == 1595 || id == 1645;
}

GUI_MSG_ST reply_of(const GUI_MSG_ST &request, short slot_disp, const void *value, size_t bytes)
{
    GUI_MSG_ST reply;
    memset(&reply, 0, sizeof(reply));
    reply.my_msg_type = 1;
    reply.id = MSGID_GUI;
    reply.action = request.action;
    reply.slot_disp = slot_disp;
    memset(&reply.param, 0xEE, 4);
    memcpy(&reply.param, value, bytes);
    return reply;
}

size_t field_offset(int id, int index)
{
    const PARAM_DICT_ST &row = PARAM_DICT_TBL[id];
    const PARAM_INDEX_ST &copies = PARAM_INDEX_TBL[PARAM_AREA_TBL[row.area].index];
    // With base 100, stride 20 and offset 6, index 2 lies at 100 + 40 + 6 = 146.
    return copies.base + copies.stride * index + row.offset;
}

FakeCore::Answer answer_from(const LAST_MEMORY_ST &image)
{
    // The image is held by reference: it must outlive the answer function, and later changes to it
    // show in later replies.
    return [&image](const GUI_MSG_ST &request, int) {
        if (request.getf == 0)
            return std::vector<GUI_MSG_ST>{};
        short index = request.slot_disp == -1 ? 2 : request.slot_disp;
        const uint8_t *store = reinterpret_cast<const uint8_t *>(&image);
        // A command has its own value echoed instead of one read from the store.
        const uint8_t *value = PARAM_DICT_TBL[request.action].type == PARAM_COMMAND
                                   ? reinterpret_cast<const uint8_t *>(&request.param)
                                   : store + field_offset(request.action, index);
        return std::vector<GUI_MSG_ST>{reply_of(request, index, value, wire_float(request.action) ? 4 : 2)};
    };
}

std::vector<SentSet> sets_sent(FakeCore &core, int barrier_id)
{
    short v;
    EXPECT_EQ(read_parameter((unsigned short)barrier_id, -1, &v), 0);
    std::vector<SentSet> out;
    for (const GUI_MSG_ST &r : core.requests())
        if (r.getf == 0)
            out.emplace_back(r.action, r.slot_disp, r.param.sht_par);
    return out;
}

std::vector<SentSet> sets_since(FakeCore &core, size_t &seen)
{
    std::vector<SentSet> all = sets_sent(core);
    // With seen at 2 and 5 sets in all, the last 3 are returned and seen becomes 5. The min keeps
    // a seen beyond the end from forming a bad iterator.
    std::vector<SentSet> fresh(all.begin() + std::min(seen, all.size()), all.end());
    seen = all.size();
    return fresh;
}
