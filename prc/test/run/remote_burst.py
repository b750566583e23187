#!/usr/bin/env python3
"""Opens COUNT connections to 127.0.0.1:PORT at once, sends LINE on each and
prints how many were answered REPLY (and CR LF) within BOUND seconds; what
the others got (an error, an end, another text) goes to the error output."""
import selectors
import socket
import sys
import time

port, count, bound = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
line, reply = sys.argv[4].encode() + b"\n", sys.argv[5].encode() + b"\r\n"
sel = selectors.DefaultSelector()
got = {}
missed = []  # what the connections not answered got, and when
start = time.monotonic()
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
        failed = None
        try:
            if events & selectors.EVENT_WRITE:
                s.send(line)
                sel.modify(s, selectors.EVENT_READ)
                continue
            data = s.recv(256)
        except OSError as e:  # refused or reset: not answered
            data, failed = b"", e
        got[s] += data
        if not data or got[s].endswith(b"\r\n"):
            sel.unregister(s)
            answered += got[s] == reply
            if got[s] != reply:
                missed.append("%s after %.0f s" % (failed or "ended with %r" % got[s], time.monotonic() - start))
missed += ["no reply within %g s" % bound] * len(sel.get_map())
if missed:
    print("remote_burst: %d not answered: %s" % (len(missed), "; ".join(sorted(set(missed))[:5])), file=sys.stderr)
print(answered)
