#!/usr/bin/env python3
"""Opens COUNT connections to 127.0.0.1:PORT at once, sends LINE on each and
prints how many were answered REPLY (and CR LF) within BOUND seconds."""
import selectors
import socket
import sys
import time

port, count, bound = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
line, reply = sys.argv[4].encode() + b"\n", sys.argv[5].encode() + b"\r\n"
sel = selectors.DefaultSelector()
got = {}
for _ in range(count):
    s = socket.socket()
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    sel.register(s, selectors.EVENT_WRITE)
    got[s] = b""
end = time.monotonic() + bound
answered = 0
while sel.get_map() and time.monotonic() < end:
    for key, events in sel.select(0.5):
        s = key.fileobj
        try:
            if events & selectors.EVENT_WRITE:
                s.send(line)
                sel.modify(s, selectors.EVENT_READ)
                continue
            data = s.recv(256)
        except OSError:  # refused or reset: not answered
            data = b""
        got[s] += data
        if not data or got[s].endswith(b"\r\n"):
            sel.unregister(s)
            answered += got[s] == reply
print(answered)
