#pragma once
// The one sender and the one receiver of queue messages, for every program.
//
// Records are sent from and received into one zero-filled full-size buffer,
// so a record shorter than the 260 transmitted bytes is never read or written
// past its end, and a record longer than them gets zeros in its tail.

#include <sys/ipc.h>
#include <sys/msg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "msg_records.h"

// Body bytes of a record that travel (records start with their `long` type).
template <class R>
constexpr size_t msg_body_bytes()
{
    return std::min(sizeof(R) - sizeof(long), (size_t)MSG_BODY_SIZE);
}

// Text fields whose last bytes do not travel are cut so that their NUL does.
inline void msg_after_receive(GUI_MSG_ST &m) { m.param.str_par[GUI_STR_MAX] = 0; }
inline void msg_after_receive(USBFILE_MSG_ST &m) { m.filename[USBFILE_NAME_MAX] = 0; }
template <class R>
inline void msg_after_receive(R &) {}

// Sends a record with a 260-byte body, of type 1 unless `type` says
// otherwise; returns msgsnd's result.
template <class R>
int msg_send(int qid, const R &rec, int flags = 0, long type = 1)
{
    MSG_BUF buf;
    memset(&buf, 0, sizeof(buf));
    buf.my_msg_type = type;
    memcpy(buf.body, reinterpret_cast<const char *>(&rec) + sizeof(long), msg_body_bytes<R>());
    return msgsnd(qid, &buf, MSG_BODY_SIZE, flags);
}

// Receives one message (of any type, or of `type` when not 0) into the
// full-size buffer; returns its
// body length, or -1 with msgrcv's errno. A message longer than the 260-byte
// body is none of the system's: it is taken off the queue whole, dropped
// with a line, and the next one is received, so that an outside sender can
// neither stop a receive loop nor leave the message blocking the queue.
inline ssize_t msg_receive_buf(int qid, MSG_BUF &buf, int flags = 0, long type = 0)
{
    struct {
        long my_msg_type;
        uint8_t body[MSG_BODY_SIZE + 1];  // one byte more tells an oversized message
    } raw;
    for (;;) {
        const ssize_t n = msgrcv(qid, &raw, sizeof(raw.body), type, flags | MSG_NOERROR);
        if (n < 0)
            return n;
        if (n <= MSG_BODY_SIZE) {
            memset(&buf, 0, sizeof(buf));
            buf.my_msg_type = raw.my_msg_type;
            memcpy(buf.body, raw.body, (size_t)n);
            return n;
        }
        printf("msg receive: message of more than %d bytes dropped (queue %d)\n", MSG_BODY_SIZE, qid);
    }
}

// Copies a received message into its own record.
template <class R>
void msg_decode(const MSG_BUF &buf, R &rec)
{
    memset(&rec, 0, sizeof(rec));
    rec.my_msg_type = buf.my_msg_type;
    memcpy(reinterpret_cast<char *>(&rec) + sizeof(long), buf.body, msg_body_bytes<R>());
    msg_after_receive(rec);
}

// Receives one message (of any type, or of `type`) into a record; returns
// msgrcv's result.
template <class R>
ssize_t msg_receive(int qid, R &rec, int flags = 0, long type = 0)
{
    MSG_BUF buf;
    ssize_t n = msg_receive_buf(qid, buf, flags, type);
    if (n >= 0)
        msg_decode(buf, rec);
    return n;
}
