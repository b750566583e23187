#!/usr/bin/env python3
"""Generates the soft-key menu tables of the display program from
QD_menu_pages.txt: every page with its keys, the flags, pop-up lists and
values the pages use, the knob-target codes, the state records and run-time
label buffers, and the page-code list tEtcRecall.

  --header FILE   declarations (QD_menu_pages.h, build tree)
  --source FILE   definitions (QD_menu_pages.cpp, build tree)
  --unbound       list the keys that are not bound yet, one "PAGE KEY" a line

Every labelled key acts (a tag, a list, a value, a next page or a knob
target) or is listed as inert or unbound.

Every name a row refers to must be defined by some row; a page keeps seven
keys numbered 0 to 6; page codes are written out in the file, never counted,
so that a new page shifts no code stored in a preset.
"""

import argparse
import os
import re
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, 'QD_menu_pages.txt')
KEYS = 7
RECALL_COUNT = 245  # records of tEtcRecall, the end record included


class Fault(Exception):
    pass


def attrs(tokens, allowed, where):
    out = {}
    for t in tokens:
        if '=' not in t:
            out[t] = '1'
            continue
        k, v = t.split('=', 1)
        out[k] = v
    for k in out:
        if k not in allowed:
            raise Fault('%s: unknown attribute %s' % (where, k))
    return out


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


class Tables:
    def __init__(self):
        self.families = []      # (name, prefixes, knob)
        self.knobs = []         # (family, name, code)
        self.states = {}        # name -> words
        self.buffers = {}       # name -> (count, size, offset)
        self.flags = {}         # name -> (tag, state, preselect, mark)
        self.values = {}        # name -> dict
        self.pops = {}          # name -> (attrs, lines)
        self.pages = {}         # name -> dict
        self.page_order = []
        self.recall = []        # (group, index, page)
        self.idle = {}          # (page, key) -> 'inert' or 'unbound'

    # --- reading -----------------------------------------------------------
    def read(self, path):
        with open(path, encoding='utf-8') as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip('\n')
                if not line.strip() or line.lstrip().startswith('#'):
                    continue
                where = '%s:%d' % (os.path.basename(path), number)
                try:
                    self.row(line, where)
                except (Fault, ValueError) as e:
                    raise Fault('%s: %s' % (where, e))

    def row(self, line, where):
        head, _, rest = line.partition(':') if line.startswith(('page ', 'pop ')) else (line, '', '')
        tokens = shlex.split(head)
        kind = tokens[0]
        if kind == 'family':
            a = attrs(tokens[3:], {'knob'}, where)
            self.families.append((tokens[1], tokens[2].split(','), a['knob']))
        elif kind == 'knob':
            self.knobs.append((tokens[1], tokens[2], int(tokens[3], 0)))
        elif kind == 'state':
            self.states[tokens[1]] = int(tokens[2])
        elif kind == 'buffer':
            a = attrs(tokens[3:], {'from'}, where)
            count, _, size = tokens[2].rpartition('x')
            self.buffers[tokens[1]] = (int(count) if count else 0, int(size), int(a.get('from', 0)))
        elif kind == 'flag':
            a = attrs(tokens[2:], {'tag', 'state', 'preselect', 'mark'}, where)
            self.flags[tokens[1]] = (int(a.get('tag', 0)), a.get('state', 'STATE_ON'),
                                     int(a.get('preselect', 0)), int(a.get('mark', 0)))
        elif kind == 'value':
            self.values[tokens[1]] = attrs(tokens[2:], {'var', 'init', 'max', 'min', 'scale', 'labels', 'show'},
                                           where)
        elif kind == 'pop':
            a = attrs(tokens[2:], {'var', 'init', 'max', 'min', 'tag', 'state', 'value'}, where)
            self.pops[tokens[1]] = (a, self.pop_lines(rest))
        elif kind == 'page':
            name = tokens[1]
            a = attrs(tokens[2:], {'runtime', 'knob'}, where)
            labels = [s.strip() for s in rest.split('|')]
            if len(labels) != KEYS:
                raise Fault('page %s has %d keys' % (name, len(labels)))
            if name in self.pages:
                raise Fault('page %s twice' % name)
            self.pages[name] = {'knob': a.get('knob'), 'runtime': 'runtime' in a,
                                'keys': [self.label(s) for s in labels], 'over': [{} for _ in range(KEYS)]}
            self.page_order.append(name)
        elif kind == 'key':
            page = self.pages.get(tokens[1])
            if page is None:
                raise Fault('key of unknown page %s' % tokens[1])
            k = int(tokens[2])
            a = attrs(tokens[3:], {'line1', 'line2', 'tag', 'state', 'preselect', 'mark', 'flag', 'next', 'up',
                                   'pop', 'value', 'knob', 'like'}, where)
            page['over'][k].update(a)
        elif kind == 'recall':
            self.recall.append((int(tokens[1]), int(tokens[2]), tokens[3]))
        elif kind in ('inert', 'unbound'):
            if tokens[1] not in self.pages:
                raise Fault('%s key of unknown page %s' % (kind, tokens[1]))
            for k in tokens[2:]:
                if (tokens[1], int(k)) in self.idle:
                    raise Fault('%s key %s twice' % (tokens[1], k))
                self.idle[(tokens[1], int(k))] = kind
        else:
            raise Fault('unknown row %s' % kind)

    @staticmethod
    def pop_lines(text):
        # "text" one line, !"text" a withheld line, `name` a line shown from
        # a run-time buffer; [attr=v ...] before the text gives the line a
        # flag of its own (a state may be indexed) or a value of its own.
        lines = []
        for part in re.findall(r'(!?)(\[(?:[^\[\]]|\[[^\]]*\])*\])?(?:"([^"]*)"|(`[^`]*`))', text):
            lines.append({'withheld': part[0] == '!', 'text': part[2] or part[3],
                          'attrs': attrs(part[1][1:-1].split(), {'tag', 'state', 'value'}, 'pop') if part[1] else {}})
        return lines

    @staticmethod
    def label(text):
        # Two lines: an explicit "^" splits; a run-time buffer is a line of
        # its own; the first blank that is not followed by a "/" or "&"
        # splits. "-" is an empty key.
        if text == '-':
            return (None, None)
        if '^' in text:
            a, b = text.split('^', 1)
            return (a, b)
        words = text.split(' ')
        for i in range(1, len(words)):
            if words[i] not in ('/', '&'):
                return (' '.join(words[:i]), ' '.join(words[i:]))
        return (text, None)

    # --- checking ----------------------------------------------------------
    def family_of(self, page):
        best = None
        for fam in self.families:
            for p in fam[1]:
                if page.startswith(p) and (best is None or len(p) > best[0]):
                    best = (len(p), fam)
        if best is None:
            raise Fault('page %s belongs to no family' % page)
        return best[1]

    def knob_names(self):
        return {k[1] for k in self.knobs}

    def resolve_like(self, page, k, seen=()):
        # like=PAGE.K: the key acts as key K of PAGE does (its labels stay).
        over = self.pages[page]['over'][k]
        if 'like' not in over:
            return over
        src, _, sk = over.pop('like').rpartition('.')
        if src not in self.pages or (src, sk) in seen:
            raise Fault('page %s key %d: like=%s.%s' % (page, k, src, sk))
        for a, v in self.resolve_like(src, int(sk), seen + ((src, sk),)).items():
            if a not in ('line1', 'line2'):
                over.setdefault(a, v)
        return over

    def check(self):
        for page in self.page_order:
            for k in range(KEYS):
                self.resolve_like(page, k)
        knobs = self.knob_names()
        for fam in self.families:
            if fam[2] not in knobs:
                raise Fault('family %s: unknown knob %s' % (fam[0], fam[2]))
        seen = {}
        for fam, name, code in self.knobs:
            if (fam, code) in seen:
                raise Fault('knob %s repeats code %d of %s' % (name, code, seen[(fam, code)]))
            seen[(fam, code)] = name
        if len(self.recall) != RECALL_COUNT or self.recall[-1] != (255, 255, 'null'):
            raise Fault('tEtcRecall must hold %d records ending in 255 255 null' % RECALL_COUNT)
        for g, i, p in self.recall[:-1]:
            if p not in self.pages or not (0 <= g < 255 and 0 <= i < 256):
                raise Fault('recall %d %d %s' % (g, i, p))
        self.check_idle()

    def acts(self, page, k):
        # A key acts when it has a tag, a list, a value, a next page or a
        # knob target of its own.
        over = self.pages[page]['over'][k]
        tag = self.flags[self.need(self.flags, over['flag'], 'flag')][0] if 'flag' in over else int(over.get('tag', 0))
        return bool(tag) or any(a in over for a in ('pop', 'value', 'next', 'knob'))

    def idle_keys(self):
        # Every labelled key of a fixed page that does not act.
        out = []
        for name in self.page_order:
            page = self.pages[name]
            if page['runtime']:
                continue
            for k in range(KEYS):
                if page['over'][k].get('line1', page['keys'][k][0]) is not None and not self.acts(name, k):
                    out.append((name, k))
        return out

    def check_idle(self):
        # A labelled key that does nothing is listed as inert (no handler
        # gives it an action) or unbound (not bound yet); a listed key that
        # acts is a stale row.
        idle = self.idle_keys()
        faults = ['%s key %d does nothing and is not listed' % key for key in idle if key not in self.idle]
        faults += ['%s key %d is listed %s but acts or shows nothing' % (key + (kind,))
                   for key, kind in self.idle.items() if key not in idle]
        if faults:
            raise Fault('\n  '.join(['idle keys:'] + faults))
        self.unbound = sorted(key for key in idle if self.idle[key] == 'unbound')

    def state_ref(self, ref):
        if ref in ('STATE_ON', 'STATE_OFF'):
            return '&' + ref
        m = re.fullmatch(r'(t\w+Disp)\[(\d+)\]', ref)
        if m:
            if m.group(1) not in self.states or int(m.group(2)) >= self.states[m.group(1)]:
                raise Fault('state %s' % ref)
            return '&' + ref
        if re.fullmatch(r't\w+D\.\w+', ref):
            return '&' + ref
        raise Fault('state %s' % ref)

    def need(self, table, name, what):
        if name not in table:
            raise Fault('unknown %s %s' % (what, name))
        return name


def value_text(name, a):
    var = '&' + a['var'] if 'var' in a else '&menuDataDammy'
    labels = 'nullptr'
    if 'labels' in a:
        labels = '&%sLabel0' % name
    return 'VALUE %s = {%s, %s, %s, %s, 0, %sf, %s};' % (
        name, var, a.get('init', '0'), a.get('max', '0'), a.get('min', '0'), a.get('scale', '1.0'), labels)


def buffer_name(line):
    # `name` or `name[slot]`: the buffer a label line is shown from.
    m = re.fullmatch(r'`(\w+)(?:\[(\d+)\])?`', line)
    if not m:
        raise Fault('label buffer %s' % line)
    return m.group(1), None if m.group(2) is None else int(m.group(2))


def line_ref(buffers, counts, line, where):
    # A label line: a constant text, or a run-time buffer. Of a buffer with
    # a count the lines of one page or list take the slots in turn, unless a
    # line names its slot.
    if line is None:
        return 'nullptr'
    if not line.startswith('`'):
        return c_string(line)
    name, slot = buffer_name(line)
    count, _, offset = buffers[name]
    if not count:
        if slot is not None:
            raise Fault('%s: %s has no slots' % (where, name))
        return name
    if slot is None:
        slot = counts.get(name, 0)
        counts[name] = slot + 1
    if slot >= count:
        raise Fault('%s uses slot %d of %s, which has %d' % (where, slot, name, count))
    return '%s[%d] + %d' % (name, slot, offset) if offset else '%s[%d]' % (name, slot)


def generate(t):
    t.check()
    decl, defs = [], []
    knobs = t.knob_names()

    decl.append('// Knob-target codes (read by the knob handler through tEtc).')
    for fam, name, code in t.knobs:
        decl.append('extern uint8_t %s;' % name)
        defs.append('uint8_t %s = %d;' % (name, code))

    decl.append('\n// State records of the page families (0 shown, 1 hidden).')
    for name, words in t.states.items():
        decl.append('extern int16_t %s[%d];' % (name, words))
        defs.append('int16_t %s[%d];' % (name, words))

    decl.append('\n// Run-time label buffers that page handlers rewrite.')
    buffers = dict(t.buffers)
    shown = [line for page in t.pages.values() for key in page['keys'] for line in key]
    shown += [line['text'] for _, lines in t.pops.values() for line in lines]
    for line in shown:
        if line and line.startswith('`'):
            buffers.setdefault(buffer_name(line)[0], (0, 32, 0))
    for name, (count, size, _) in sorted(buffers.items()):
        dims = '[%d][%d]' % (count, size) if count else '[%d]' % size
        decl.append('extern char %s%s;' % (name, dims))
        defs.append('char %s%s;' % (name, dims))

    flags = dict(t.flags)
    for fam, _, _ in t.families:
        flags.setdefault(fam + 'TopFlag', (0, 'STATE_ON', 0, 0))
    values = dict(t.values)
    for fam, _, _ in t.families:
        values.setdefault(fam + 'NotValue', {})

    pages_text = []
    for pname in t.page_order:
        page = t.pages[pname]
        fam = t.family_of(pname)
        counts = {}
        rows = []
        for k in range(KEYS):
            over = page['over'][k]
            l1, l2 = page['keys'][k]
            if 'line1' in over:
                l1 = over['line1']
            if 'line2' in over:
                l2 = over['line2']

            if 'flag' in over:
                flag = t.need(flags, over['flag'], 'flag')
            elif any(x in over for x in ('tag', 'state', 'preselect', 'mark')):
                flag = '%sKey%dFlag' % (pname, k)
                flags[flag] = (int(over.get('tag', 0)), over.get('state', 'STATE_ON'),
                               int(over.get('preselect', 0)), int(over.get('mark', 0)))
            else:
                flag = fam[0] + 'TopFlag'
            pointers = []
            for field in ('up', 'next'):
                target = over.get(field)
                pointers.append(t.need(t.pages, target, 'page') if target else 'nullptr')
            pop = '&' + t.need(t.pops, over['pop'], 'pop-up list') if 'pop' in over else 'nullptr'
            if 'value' in over:
                value = t.need(values, over['value'], 'value')
            else:
                value = fam[0] + 'NotValue'
            knob = over.get('knob') or page['knob'] or fam[2]
            if knob not in knobs:
                raise Fault('page %s key %d: unknown knob %s' % (pname, k, knob))
            rows.append('    {%d, %s, %s, &%s, %s, %s, %s, &%s, &%s},' % (
                k, line_ref(buffers, counts, l1, 'page ' + pname), line_ref(buffers, counts, l2, 'page ' + pname), flag, pointers[0], pointers[1], pop, value, knob))
        pages_text.append('TOP %s[MENU_KEYS] = {\n%s\n};' % (pname, '\n'.join(rows)))

    pop_text = []
    for pname, (a, lines) in t.pops.items():
        vname = a.get('value') or pname + 'Value'
        if 'value' in a:
            t.need(values, vname, 'value')
        else:
            values[vname] = {k: a[k] for k in ('var', 'init', 'max', 'min') if k in a}
        base_flag = pname + 'Flag'
        flags[base_flag] = (int(a.get('tag', 0)), a.get('state', 'STATE_ON'), 0, 0)
        counts = {}
        for i, line in enumerate(lines):
            name = pname if i == 0 else '%s%d' % (pname, i)
            nxt = '&%s%d' % (pname, i + 1) if i + 1 < len(lines) else 'nullptr'
            flag = base_flag
            la = line['attrs']
            if 'tag' in la or 'state' in la:
                flag = '%sFlag%d' % (pname, i)
                flags[flag] = (int(la.get('tag', a.get('tag', 0))), la.get('state', a.get('state', 'STATE_ON')), 0, 0)
            value = t.need(values, la['value'], 'value') if 'value' in la else vname
            decl.append('extern SUB_POP %s;' % name)
            pop_text.append('SUB_POP %s = {%d, %s, &%s, 0, %s, &%s};' % (
                name, 1 if line['withheld'] else 0, line_ref(buffers, counts, line['text'], 'pop ' + pname), flag,
                nxt, value))

    decl.append('\n// Flags, values and pop-up lists.')
    for name, (tag, state, pre, mark) in flags.items():
        decl.append('extern FLAG %s;' % name)
        defs.append('FLAG %s = {%d, %s, %d, %d};' % (name, tag, t.state_ref(state), pre, mark))
    for name, a in values.items():
        decl.append('extern VALUE %s;' % name)
        if 'labels' in a:
            texts = a['labels'].split('|')
            for i, text in enumerate(texts):
                nxt = '&%sLabel%d' % (name, i + 1) if i + 1 < len(texts) else 'nullptr'
                decl.append('extern MENU_LABEL %sLabel%d;' % (name, i))
                defs.append('MENU_LABEL %sLabel%d = {%s, %s};' % (name, i, c_string(text), nxt))
        defs.append(value_text(name, a))
    defs.extend(pop_text)

    decl.append('\n// Values shown divided by 100 (percent) and by 10 (HUEMAP scale); null-terminated.')
    for show, table in (('percent', 'menuPercentValues'), ('huemap', 'menuHuemapValues')):
        names = [n for n, a in values.items() if a.get('show') == show]
        decl.append('extern VALUE *const %s[%d];' % (table, len(names) + 1))
        defs.append('VALUE *const %s[%d] = {%s};' % (table, len(names) + 1, ''.join('&%s, ' % n for n in names) + 'nullptr'))

    decl.append('\n// The pages, seven keys each.')
    for pname in t.page_order:
        decl.append('extern TOP %s[MENU_KEYS];' % pname)
    defs.extend(pages_text)

    decl.append('\n// Page codes: group x 256 + index, then {0xFFFF, null}.')
    decl.append('extern const T_ETC_RECALL tEtcRecall[%d];' % RECALL_COUNT)
    rows = ['    {0x%02X%02X, %s},' % (g, i, p) for g, i, p in t.recall[:-1]]
    rows.append('    {0xFFFF, nullptr},')
    defs.append('const T_ETC_RECALL tEtcRecall[%d] = {\n%s\n};' % (RECALL_COUNT, '\n'.join(rows)))

    decl.append('\n// Every page, knob-target code and value row by name, for checks of the tables.')
    decl.append('extern const MENU_PAGE_NAME menuPageTable[%d];' % len(t.page_order))
    decl.append('extern const MENU_VALUE_NAME menuValueTable[%d];' % len(t.values))
    defs.append('const MENU_VALUE_NAME menuValueTable[%d] = {\n%s\n};' % (
        len(t.values), '\n'.join('    {"%s", &%s},' % (n, n) for n in t.values)))
    decl.append('extern const MENU_KNOB_NAME menuKnobTable[%d];' % len(t.knobs))
    decl.append('extern const MENU_BUFFER_NAME menuBufferTable[%d];' % len(buffers))
    defs.append('const MENU_PAGE_NAME menuPageTable[%d] = {\n%s\n};' % (
        len(t.page_order), '\n'.join('    {"%s", %s, %d},' % (p, p, t.pages[p]['runtime']) for p in t.page_order)))
    defs.append('const MENU_KNOB_NAME menuKnobTable[%d] = {\n%s\n};' % (
        len(t.knobs), '\n'.join('    {"%s", "%s", &%s},' % (f, n, n) for f, n, _ in t.knobs)))
    defs.append('const MENU_BUFFER_NAME menuBufferTable[%d] = {\n%s\n};' % (
        len(buffers), '\n'.join('    {"%s", &%s[0]%s, sizeof %s},' % (n, n, '[0]' if buffers[n][0] else '', n)
                                for n in sorted(buffers))))

    header = ('#pragma once\n// Generated from QD_menu_pages.txt by gen_menu_pages.py: do not edit.\n\n'
              '#include "QD_menu.h"\n\n' + '\n'.join(decl) + '\n')
    source = ('// Generated from QD_menu_pages.txt by gen_menu_pages.py: do not edit.\n\n'
              '#include "QD_menu_pages.h"\n#include "disp_qt.h"\n#include "menu_layer.h"\n\n' + '\n'.join(defs) + '\n')
    return header, source


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--header')
    ap.add_argument('--source')
    ap.add_argument('--data', default=DATA)
    ap.add_argument('--unbound', action='store_true', help='list the keys not bound yet and stop')
    args = ap.parse_args()
    t = Tables()
    try:
        t.read(args.data)
        if args.unbound:
            t.check()
            for page, k in t.unbound:
                print('%s %d' % (page, k))
            return
        if not (args.header and args.source):
            ap.error('--header and --source are needed')
        header, source = generate(t)
    except Fault as e:
        sys.exit('gen_menu_pages: %s' % e)
    for path, text in ((args.header, header), (args.source, source)):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            with open(path, 'w') as f:
                f.write(text)


if __name__ == '__main__':
    main()
