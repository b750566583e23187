#!/usr/bin/env python3
"""Generates the remote command table, `REMOTE_FUNC_TBL`, from
remote_func_tbl.tsv (one row per command, the end record last).

  --table FILE      writes the table, with a stand-in answering "ERR 3" for
                    every handler that no c_core source file defines yet
  --tsv FILE        the table's rows (default: remote_func_tbl.tsv here)
  --sources FILES   the c_core sources searched for handler definitions
  --pending         prints the handlers that are stand-ins, one a line

The words of every row whose value a soft-key menu shows are the menus'
labels (remote_menu_words.py); a table that says otherwise is refused.
"""

import argparse
import csv
import os
import re
import sys

import remote_menu_words

HERE = os.path.dirname(os.path.abspath(__file__))
TSV = os.path.join(HERE, 'remote_func_tbl.tsv')
WORDS = 32          # value words of a row (REMOTE_WORDS)
WORD_MAX = 63       # characters of one word on the wire
SERIES_MAINT, SERIES_END = 40000, 60000
LAST_ID = 1784
HANDLER_DEF = re.compile(r'^int\s+(c_core_rem_\w+)\s*\(', re.M)


class TableError(Exception):
    pass


# The units on which a word is the one a query answers (WORD=value@WHEN):
# those whose setup form shows the value so; a set takes it there only.
# Window rows: 3G_SCALE the window's unit is a 3G-SDI unit on a link format
# 1..4 (its scale units), 3G_LINK the unit receives a 3G link (format 3, 4),
# DUAL_3G_LINK a dual or a 3G link (format 1..4),
# 3G_STREAMS one whose dump shows its two streams, DUAL_LINK a dual link
# (format 1, 2) outside editions 11 and 12, DUAL_LINK_11 one in them,
# FRM_CAP the dump can capture a frame (capture mode FRAME, no frame waiting
# to be stored), SCALE_GBR and SCALE_YCBCR the window's colour matrix (GBR or
# RGB; YCbCr), OTHER_EDITION an edition other than 11 and 12. OLD: a word the row had before its menu's label, which a set
# still takes and a query never answers. A word hidden in ANY (WORD~ANY)
# names a value no list offers: answered, never taken.
WHEN = {'': 'REMOTE_WHEN_ALWAYS', '3G': 'REMOTE_WHEN_3G_UNIT', 'DOLBY': 'REMOTE_WHEN_DOLBY_SURROUND',
        'DOLBY_LIS': 'REMOTE_WHEN_DOLBY_LISSAJOU', '3G_SCALE': 'REMOTE_WHEN_3G_SCALE', '3G_LINK': 'REMOTE_WHEN_3G_LINK',
        'DUAL_3G_LINK': 'REMOTE_WHEN_DUAL_3G_LINK',
        '3G_STREAMS': 'REMOTE_WHEN_3G_STREAMS', 'DUAL_LINK': 'REMOTE_WHEN_DUAL_LINK',
        'DUAL_LINK_11': 'REMOTE_WHEN_DUAL_LINK_11', 'FRM_CAP': 'REMOTE_WHEN_FRM_CAP',
        'SCALE_GBR': 'REMOTE_WHEN_SCALE_GBR', 'SCALE_YCBCR': 'REMOTE_WHEN_SCALE_YCBCR',
        'OTHER_EDITION': 'REMOTE_WHEN_OTHER_EDITION', 'OLD': 'REMOTE_WHEN_OLD'}
HIDDEN = dict(WHEN, ANY='REMOTE_WHEN_ALWAYS')


def words_of(r):
    """[(word, value, when, hidden)] of a row: a word is worth its place unless
    WORD=value; a word for some units only (WORD=value@WHEN) follows the
    others; a word of every unit whose value the list of a state does not
    show is written WORD~WHEN (hidden: those states)."""
    if not r['words']:
        return []
    out = []
    for k, w in enumerate(r['words'].split('|')):
        head, _, when = w.partition('@')
        head, *hidden = head.split('~')
        if any(h not in HIDDEN or h in ('', 'OLD') for h in hidden) or (hidden and when):
            raise TableError(f'{r["command"]}: bad state in "{w}"')
        word, eq, value = head.partition('=')
        if not re.fullmatch(r'[A-Z0-9_!/.%>:,+()-]+', word) or len(word) > WORD_MAX:
            raise TableError(f'{r["command"]}: bad word "{w}"')
        # The interpreter reads a word of these characters as a number and
        # never looks it up: only plain digits (read as a word index) may.
        if re.fullmatch(r'[0-9+. -]+', word) and not word.isdigit():
            raise TableError(f'{r["command"]}: word "{w}" reads as a number')
        if when not in WHEN or ('@' in w and not eq):
            raise TableError(f'{r["command"]}: bad unit condition in "{w}"')
        if out and out[-1][2] and not when:
            raise TableError(f'{r["command"]}: "{w}" follows a word for some units')
        out.append((word, int(value) if eq else k, when, hidden))
    if len(out) > WORDS:
        raise TableError(f'{r["command"]}: more than {WORDS} words')
    if any(w == '!' for w, _, _, _ in out) and len(out) != 1:
        raise TableError(f'{r["command"]}: "!" stands alone')
    return out


def load(path=TSV):
    with open(path, encoding='utf-8', newline='') as f:
        rows = list(csv.DictReader((l for l in f if not l.startswith('#')), delimiter='\t'))
    for r in rows:
        if not re.fullmatch(r'[A-Z0-9_:]+', r['command']) or len(r['command']) > WORD_MAX:
            raise TableError(f'bad command name "{r["command"]}"')
        series, e_num = int(r['series']), int(r['e_num'])
        if e_num < -1 or e_num > LAST_ID:
            raise TableError(f'{r["command"]}: parameter id {e_num} out of range')
        if (e_num == -1) != (r['handler'] != 'c_core_rem_enum_func') and r['handler'] != 'c_core_rem_reply':
            raise TableError(f'{r["command"]}: only the generic handler has a parameter id')
        if not re.fullmatch(r'c_core_rem_\w+', r['handler']):
            raise TableError(f'{r["command"]}: bad handler "{r["handler"]}"')
        r['series'], r['e_num'], r['pairs'] = series, e_num, words_of(r)
    if rows[-1]['series'] != SERIES_END or any(r['series'] == SERIES_END for r in rows[:-1]):
        raise TableError('only the last row closes the table')
    return rows


def defined_handlers(sources):
    found = set()
    for path in sources:
        with open(path, encoding='utf-8') as f:
            found.update(HANDLER_DEF.findall(f.read()))
    return found


def pending_handlers(rows, sources):
    defined = defined_handlers(sources)
    return sorted({r['handler'] for r in rows} - defined)


def c_text(s):
    return '"' + s + '"'


def table_text(rows, sources):
    out = ['// Generated by gen_remote_table.py from remote_func_tbl.tsv: do not edit.',
           '#include "c_core_rem.h"', '',
           '// Handlers whose commands are not built yet: they answer "ERR 3".']
    out += [f'int {h}(int, char *[], int, int msg_id) {{ return c_core_rem_standin(msg_id); }}'
            for h in pending_handlers(rows, sources)]
    out += ['', f'const int REMOTE_FUNC_TBL_COUNT = {len(rows)};', '', 'const REMOTE_FUNC_ST REMOTE_FUNC_TBL[] = {']
    for r in rows:
        words = ', '.join(c_text(w) for w, _, _, _ in r['pairs'])
        nums = ', '.join(str(v) for _, v, _, _ in r['pairs'])
        whens = ', '.join(WHEN[c] for _, _, c, _ in r['pairs'])
        hidden = ', '.join(' | '.join(f'REMOTE_STATE({HIDDEN[h]})' for h in hs) or '0' for _, _, _, hs in r['pairs'])
        out.append(f'    {{{c_text(r["command"])}, {r["series"]}, {r["e_num"]}, {r["handler"]}, {{{words}}}, {{{nums}}}, '
                   f'{{{whens}}}, {{{hidden}}}}},')
    out.append('};')
    return '\n'.join(out) + '\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--table')
    ap.add_argument('--sources', nargs='*', default=[])
    ap.add_argument('--pending', action='store_true')
    ap.add_argument('--tsv', default=TSV)
    args = ap.parse_args()
    try:
        rows = load(args.tsv)
        wrong = remote_menu_words.disagreements(rows)
    except (TableError, ValueError, KeyError, remote_menu_words.MenuError) as e:
        print(f'{os.path.basename(args.tsv)}: {e}', file=sys.stderr)
        return 1
    if wrong:
        print(f'{os.path.basename(args.tsv)}: words the menus do not show (remote_menu_words.py --update):\n  ' +
              '\n  '.join(wrong), file=sys.stderr)
        return 1
    if args.table:
        os.makedirs(os.path.dirname(os.path.abspath(args.table)), exist_ok=True)
        with open(args.table, 'w', encoding='utf-8') as f:
            f.write(table_text(rows, args.sources))
    if args.pending:
        print('\n'.join(pending_handlers(rows, args.sources)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
