#!/usr/bin/env python3
"""The remote fuzz target's dictionary: every command name and value word of
the remote command table, one libFuzzer dictionary entry a line."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'src', 'app', 'main'))
import gen_remote_table  # noqa: E402

entries = set()
for row in gen_remote_table.load():
    entries.add(row['command'])
    entries.update(word for word, *_ in row['pairs'])
with open(sys.argv[1], 'w', encoding='ascii') as out:
    for e in sorted(entries):
        out.write(f'"{e}"\n')
