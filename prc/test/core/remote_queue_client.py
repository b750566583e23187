#!/usr/bin/python3
"""A remote client on c_core's queues, as an outside transport (the SNMP
agent's extension) or the update program is: sends one command of up to four
words with its process id as the message type and prints "reply: TEXT" for
the reply of that type.

  remote_queue_client.py ID WORD...   ID 5 reads queue key 5, any other key 11
"""

import os
import signal
import struct
import sys

import sysv_ipc

BODY = 260          # the message body, the type word not counted
SLOT = 64           # one word's slot
END = b'KT3470_MSG_END'
KEY_PATH = '/etc/hostname'
MAIN, REMOTE, SNMP = 1, 5, 11


def main():
    msg_id, words = int(sys.argv[1]), [w.encode() for w in sys.argv[2:6]]
    slots = words + ([END] if len(words) < 4 else [])
    body = struct.pack('<HH', msg_id, 0) + b''.join(w[:SLOT - 1].ljust(SLOT, b'\0') for w in slots)
    body = body.ljust(BODY, b'\0')
    main_q = sysv_ipc.MessageQueue(sysv_ipc.ftok(KEY_PATH, MAIN, True))
    reply_q = sysv_ipc.MessageQueue(sysv_ipc.ftok(KEY_PATH, REMOTE if msg_id == REMOTE else SNMP, True))
    signal.alarm(120)  # no reply: the test that runs it fails on its own bound first
    main_q.send(body, True, os.getpid())
    text, _ = reply_q.receive(True, os.getpid())
    print('reply: ' + text[4:].split(b'\0', 1)[0].decode(errors='replace'), flush=True)


if __name__ == '__main__':
    main()
