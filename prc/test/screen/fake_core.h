// A stand-in for c_core's side of the parameter protocol, on two private
// queues that the display program's client is pointed at: it records every
// request and answers each with what its answer function returns.
#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <tuple>
#include <vector>

#include "last_memory.h"
#include "msg_records.h"
#include "test_wait.h"

// The wait of a get in tests where some gets fail and others are answered:
// short enough to keep them quick, long enough that a get the fake answers
// never runs out on a busy machine.
const int TEST_REPLY_TIMEOUT_MS = test_wait::scaled_ms(500);
// The wait of a get the case knows gets no reply: short, as nothing comes.
const int TEST_NO_REPLY_TIMEOUT_MS = test_wait::scaled_ms(20);

class FakeCore {
public:
    // The replies to one request, in the order they go out.
    using Answer = std::function<std::vector<GUI_MSG_ST>(const GUI_MSG_ST &request, int count)>;

    explicit FakeCore(Answer answer);
    ~FakeCore();
    FakeCore(const FakeCore &) = delete;
    FakeCore &operator=(const FakeCore &) = delete;

    std::vector<GUI_MSG_ST> requests();
    // Waits (within a generous bound) until `n` requests have come in.
    bool wait_requests(size_t n);
    int inbox() const { return inbox_; }
    int reply_queue() const { return replies_; }
    // Messages still waiting on the reply queue.
    unsigned long replies_waiting() const;

private:
    void serve();

    Answer answer_;
    int inbox_, replies_;
    std::mutex lock_;
    std::vector<GUI_MSG_ST> requests_;
    std::thread thread_;
};

// A set the display program sent: id, index, value.
using SentSet = std::tuple<int, int, int>;
// Every set `core` has received so far, in order. A get of `barrier_id`
// first, which the fake answers only after every earlier message, makes
// sure none is still on its way.
std::vector<SentSet> sets_sent(FakeCore &core, int barrier_id = 0);

// The sets `core` received after the first `seen` ones; `seen` moves on to
// all of them.
std::vector<SentSet> sets_since(FakeCore &core, size_t &seen);

// The sets of `sets` whose id is one of `ids`, in order.
inline std::vector<SentSet> only_ids(const std::vector<SentSet> &sets, std::initializer_list<int> ids)
{
    std::vector<SentSet> out;
    for (const SentSet &s : sets)
        for (int id : ids)
            if (std::get<0>(s) == id)
                out.push_back(s);
    return out;
}

// Whether thread `tid` of process `pid` is blocked in one of the system calls `nrs`.
bool blocked_in(pid_t pid, pid_t tid, std::initializer_list<long> nrs);

// Ids whose value travels in four bytes.
bool wire_float(int id);

// A reply of id 2 to `request` for index `slot_disp` carrying `bytes` value
// bytes of `value`; the value bytes that do not travel hold 0xEE, so that a
// client that takes too many shows it.
GUI_MSG_ST reply_of(const GUI_MSG_ST &request, short slot_disp, const void *value, size_t bytes);

// Answers gets as c_core does, from a store image: index -1 resolves to
// window 2, the value has its wire width; sets get no answer.
FakeCore::Answer answer_from(const LAST_MEMORY_ST &image);

// Where the value of `id` for `index` (resolved) lies in a store.
size_t field_offset(int id, int index);
