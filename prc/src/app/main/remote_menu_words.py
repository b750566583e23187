#!/usr/bin/env python3
"""The remote words of the values the soft-key menus show, made from the
menus' whole definitions (QD_menu_pages.txt: every pop-up list with its
variant lines and the lines a state shows, and the keys whose value shows a
label) and the parameter dictionary (which field a parameter id stores).

A list's lines are numbered as the menu engine numbers them: the lines a
state removes take no number, a withheld line keeps its number. A group of
lines of their own state follows the list's plain lines (the numeric scale
units after the unit pairs), or, when the plain lines have a state of their
own and the group is as long as they are or does not fit after them, takes
their places (the 3G-SDI unit's scale units, the sweep magnifications). A
line with a variable of its own (value=) starts that variable's list.

  --update   rewrites the words of the remote table's menu rows from the menus
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENU = os.path.join(HERE, '..', 'screen', 'QD_menu_pages.txt')
DICTIONARY = os.path.join(HERE, 'param_dictionary.tsv')
sys.path.insert(0, os.path.join(HERE, '..', 'screen'))
import gen_menu_pages  # noqa: E402

# The display program's menu records -> the parameter store's records.
RECORDS = {
    'tStatusD': ['pstStatSdi', 'pstMpegStatus'], 'tAudioD': ['pstAudio'], 'tAudioConfigD': ['pstAudConfig'],
    'tCaptureD': ['lstCapture'], 'tCsPicD': ['pstAnalogPicture'], 'tCsStatD': ['pstAnalogStat'],
    'tCsVecD': ['pstAnalogVector'], 'tCsWfmD': ['pstAnalogWfm'], 'tDisplay': ['pstDisplay'], 'tEyeD': ['pstEye'],
    'tMpegConfigD': ['pstMpegConfig'], 'tMpegPicD': ['pstMpegPicture'], 'tMpegStatD': ['pstMpegStatus'],
    'tMpegVecD': ['pstMpegVector'], 'tMpegWfmD': ['pstMpegWfm'], 'tPanel': ['lstPanel'],
    'tPictureD': ['pstPicture'], 'tSystemD': ['lstSystem'], 'tVectorD': ['pstVector'], 'tWaveD': ['pstWfm'],
}

# The board family of a parameter id's window record, and of a menu record.
def id_family(e_num):
    return 'MPEG' if e_num >= 1557 else 'CS' if e_num >= 1376 else 'SDI'


def record_family(record):
    return 'MPEG' if record.startswith('tMpeg') else 'CS' if record.startswith('tCs') else 'SDI'


# Labels the display program writes into a run-time buffer, by the field the
# list shows: the HD aspect list's own aspect is 4:3, the SD list's 16:9.
BUFFER_LABELS = {('pictureMarkerName', 'tPictureD.afdMarkerHd'): '4:3',
                 ('pictureMarkerName', 'tPictureD.afdMarkerSd'): '16:9'}

# The states in which a group of lines shows its labels, as the interpreter
# can tell them (WORD=value@WHEN): the scale-unit list of a 3G-SDI unit
# (3G_SCALE), the status pages' stream labels of a 3G link (3G_LINK), the
# reference's LINK A of a dual or 3G link (DUAL_3G_LINK), the
# data dump's link names of a dual link (DUAL_LINK; DUAL_LINK_11 in editions
# 11 and 12) and its stream names of a 3G link's two streams (3G_STREAMS),
# the dump's FRM CAP while it can capture a frame (FRM_CAP).
# The numeric scale units follow the window's colour matrix: SCALE_GBR
# (GBR, RGB) and SCALE_YCBCR, on every unit kind.
STATE_WHEN = {'tWaveDisp[29]': '3G_SCALE', 'tStatusDisp[13]': '3G_LINK', 'tStatusDisp[40]': 'DUAL_3G_LINK',
              'tStatusDisp[2]': 'DUAL_LINK', 'tStatusDisp[5]': 'DUAL_LINK_11', 'tStatusDisp[3]': '3G_STREAMS',
              'tStatusDisp[4]': 'FRM_CAP', 'tWaveDisp[27]': 'SCALE_GBR', 'tWaveDisp[30]': 'SCALE_GBR',
              'tWaveDisp[28]': 'SCALE_YCBCR', 'tWaveDisp[31]': 'SCALE_YCBCR', 'tMpegWfmDisp[24]': 'SCALE_GBR',
              'tMpegWfmDisp[25]': 'SCALE_YCBCR'}


# Values a list offers only in some editions: the display program lowers the
# bound of the list's value record in the others (the dump's DECIMAL view of
# editions 11 and 12). The value is hidden in OTHER_EDITION.
EDITION_VALUES = {('statusPopDisplayMenu2', 3)}


class MenuError(Exception):
    pass


def word_of(label):
    """A label as a remote word: blanks trimmed, upper case, inner blanks
    "_", a leading minus "M" (-60dBFS is M60DBFS)."""
    w = label.strip().upper().replace(' ', '_')
    return 'M' + w[1:] if w.startswith('-') else w


def menu_lists(menu=MENU):
    """{menu variable: {value: [(label, when, withheld, list name)]}} in the
    menu file's order; `when` is '' for the lines every state shows alike,
    else the STATE_WHEN name of the line's state (None: a state the
    interpreter cannot tell)."""
    return menu_groups(menu)[0]


def menu_groups(menu=MENU):
    """menu_lists(), and {menu variable: [(list name, when, first value,
    values its lines show)]}: each state's group of lines of a list."""
    t = gen_menu_pages.Tables()
    t.read(menu)
    out, groups_of = {}, {}

    def add(var, value, text, state, withheld, name):
        if text.startswith('`'):
            key = (text.strip('`').split('[')[0], var)
            if key not in BUFFER_LABELS:
                return  # a name the user gives (a gamma file): no word
            text = BUFFER_LABELS[key]
        out.setdefault(var, {}).setdefault(value, []).append((text.strip(), state, withheld, name))

    for name, (a, lines) in t.pops.items():
        base = a.get('state', 'STATE_ON')
        groups = {}
        for line in lines:
            groups.setdefault((line['attrs'].get('state', base), line['attrs'].get('value')), []).append(line)
        for (state, value), group in groups.items():
            own = t.values[value] if value else (t.values[a['value']] if 'value' in a else a)
            top = int(own.get('max', 0))
            plain = groups.get((base, value))
            offset = 0
            if plain is not None and state != base:
                follows = len(plain) + len(group) <= top + 1
                if base == 'STATE_ON' or (follows and len(group) != len(plain)):
                    offset = len(plain)
            when = '' if state == base else STATE_WHEN.get(state)
            for i, line in enumerate(group):
                add(own['var'], offset + i, line['text'], when, line['withheld'], name)
            shown = {offset + i for i, line in enumerate(group) if not line['withheld']}
            groups_of.setdefault(own['var'], []).append((name, when, offset, shown))
    for name, v in t.values.items():
        if 'labels' in v:
            for i, text in enumerate(v['labels'].split('|')):
                add(v['var'], i, text, '', False, name)
    return out, groups_of


def hidden_values(groups, high):
    """{STATE_WHEN name: values of the lines every state or an untold one
    shows that the state's own lines, in their places, do not show}."""
    out = {}
    for name, when, first, shown in groups:
        if not when:
            continue
        for other, w, f, s in groups:
            if other == name and w in ('', None) and f == first:
                out.setdefault(when, set()).update(v for v in s - shown if v <= high)
    return out


def dictionary_fields(path=DICTIONARY):
    out = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            col = line.rstrip('\n').split('\t')
            if col[0].isdigit():
                out[int(col[0])] = (col[2], col[4], col[6])
    return out


def field_lists(menu=MENU):
    """{store field: [(family, menu variable, {value: [...]}, groups)]}."""
    out = {}
    lists, groups = menu_groups(menu)
    for var, values in lists.items():
        record, _, member = var.partition('.')
        for rec in RECORDS.get(record, []):
            out.setdefault(rec + '.' + member, []).append((record_family(record), var, values, groups.get(var, [])))
    return out


def reads_as_number(word):
    return re.fullmatch(r'[0-9+. -]+', word) is not None and not word.isdigit()


def words_for(e_num, field, lists):
    """The words of a row whose field (name, min, max) a menu shows, or None:
    the labels of its own family's list (else another family's) for the
    values 0 .. max; a value no line shows takes a withheld line's label,
    else its number (also where that label names another value or reads as
    a number, as a shown label that reads as a number does); labels a state the interpreter tells shows follow as
    WORD=value@WHEN. A START / STOP pair is ON / OFF remotely (the log runs
    or stops)."""
    name, low, high = field
    found = lists.get(name)
    if not found or low != '0' or not high.isdigit():
        return None
    own = [f for f in found if f[0] == id_family(e_num) or e_num < 663]
    family, _, values, groups = (own or found)[0]
    plain, later, told_only, unshown = [], [], [], set()
    for value in range(int(high) + 1):
        lines = values.get(value, [])
        if not any(not l[2] for l in lines):
            w = word_of(lines[0][0]) if lines else str(value)
            named = any(word_of(l[0]) == w for v, ls in values.items() if v != value for l in ls if not l[2])
            plain.append(str(value) if named or reads_as_number(w) else w)
            unshown.add(value)
            continue
        # The plain lines' label, else that of a line a state shows.
        shown = ([l for l in lines if not l[2] and l[1] == ''] or [l for l in lines if not l[2] and l[1] is None]
                 or [l for l in lines if not l[2]])
        # A label that reads as a number (the peak hold's 0.5) is its number.
        w = word_of(shown[0][0])
        plain.append(str(value) if reads_as_number(w) else w)
        if all(l[1] for l in lines if not l[2]):
            told_only.append(value)
        for label, when, withheld, _ in lines:
            w = word_of(label)
            if when and not withheld and (w, value, when) not in later:
                later.append((w, value, when))
    # The last values only the lines of states the interpreter tells show
    # have words of those states only.
    # A list that only such states show leaves the row its numbers in the
    # others.
    every = len(told_only) == len(plain)
    while plain and told_only and told_only[-1] == len(plain) - 1 and not every:
        told_only.pop()
        plain.pop()
    if every:
        plain, told_only = [str(v) for v in range(len(plain))], []
    # The other values only such states show are taken there alone
    # (~ANY: in no other state), as are the values no line shows.
    later += [(plain[v], v, c) for v in told_only for l in values[v] if not l[2] and l[1]
              for c in [l[1]] if (plain[v], v, c) not in later]
    later = [(w, v, c) for w, v, c in later if v >= len(plain) or v in told_only or w != plain[v]]
    if sorted(plain) == ['START', 'STOP']:
        plain = ['ON' if w == 'START' else 'OFF' for w in plain]
    hidden = hidden_values(groups, int(high))
    for list_name, v in EDITION_VALUES:
        if values.get(v) and values[v][0][3] == list_name:
            hidden.setdefault('OTHER_EDITION', set()).add(v)
    marked = [w + ('~ANY' if v in unshown or v in told_only else
                   ''.join(f'~{c}' for c in sorted(hidden) if v in hidden[c] and
                           (c == 'OTHER_EDITION' or any(l[2] == c for l in later))))
              for v, w in enumerate(plain)]
    words = '|'.join(marked + [f'{w}={v}@{c}' for w, v, c in later])
    return words, ('menu: ' if (own and family == id_family(e_num)) or e_num < 663 else
                   'menu of another family: ') + values[0][0][3]


# Rows whose words the menus do not decide: the command set's own words and
# the forms' labels.
def keeps_own_words(source):
    return (not source.startswith('menu') and not source.startswith('dictionary')) or 'keeps' in source


def menu_rows(rows, menu=MENU, dictionary=DICTIONARY):
    """[(row, words, source)] for every generic row whose field a menu shows
    and whose words the menus decide."""
    lists = field_lists(menu)
    fields = dictionary_fields(dictionary)
    out = []
    for r in rows:
        if r['handler'] != 'c_core_rem_enum_func' or keeps_own_words(r['source']):
            continue
        made = words_for(r['e_num'], fields.get(r['e_num'], ('', '', '')), lists)
        if made:
            out.append((r, made[0], made[1]))
    return out


def old_words(words):
    """The words a row had before its menu's labels (WORD=value@OLD), which
    follow the menus' words."""
    return [w for w in words.split('|') if w.endswith('@OLD')]


def menus_part(words):
    return '|'.join(w for w in words.split('|') if not w.endswith('@OLD'))


def disagreements(rows, menu=MENU, dictionary=DICTIONARY):
    return [f'{r["command"]} ({r["e_num"]}): the table has "{menus_part(r["words"])}", the menus show "{w}"'
            for r, w, _ in menu_rows(rows, menu, dictionary) if menus_part(r['words']) != w]


def update(tsv):
    import gen_remote_table
    rows = gen_remote_table.load(tsv)
    made = {(r['command'], r['e_num']): (w, s) for r, w, s in menu_rows(rows)}
    out = []
    with open(tsv, encoding='utf-8', newline='') as f:
        for line in f:
            col = line.rstrip('\n').split('\t')
            key = (col[0], int(col[2])) if len(col) == 6 and col[2].lstrip('-').isdigit() else None
            if key in made:
                col[4], col[5] = '|'.join([made[key][0]] + old_words(col[4])), made[key][1]
                line = '\t'.join(col) + '\n'
            out.append(line)
    with open(tsv, 'w', encoding='utf-8', newline='') as f:
        f.writelines(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--update', action='store_true')
    args = ap.parse_args()
    if args.update:
        update(os.path.join(HERE, 'remote_func_tbl.tsv'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
