#!/usr/bin/env python3
"""Generates the constructor and languageChange() of a setup form from its
widget table (FORM_form.txt beside the form's file pair), and the widget
members the class declares with the macro CLASS_WIDGETS. The source holds the
table as data (rows, looks, palettes, captions, connections, focus chain) that
form_table.cpp makes the widgets from: a form of thousands of widgets compiles
in seconds.

  --table FILE    the form's widget table
  --header FILE   the member macro (FORM_ui.h, build tree)
  --source FILE   constructor and languageChange() (FORM_ui.cpp, build tree)

The table, one directive a line (shell-like words; '#' starts a comment):

  form CLASS [caption=TEXT] [size=WxH] [fg=R,G,B] [focus=POLICY]
  default KIND SETTINGS     what every widget of KIND takes before its row;
                            w= and h= may be expressions of n, the number of
                            characters of the row's caption
  look NAME SETTINGS        a named set of settings a row takes with look=NAME
  palette NAME [GROUP:]ROLE=R,G,B ...
                            a named palette a row takes with palette=NAME:
                            each colour over the widget's own palette, in all
                            three groups or in one (active, inactive,
                            disabled); ROLE is a QPalette role (Window,
                            WindowText, Base, Text, Button, ButtonText,
                            BrightText, HighlightedText, Light, Midlight,
                            Dark, Mid, Shadow)
  KIND NAME PARENT X Y [W [H]] SETTINGS
                            one widget, in creation order; X Y on the page
                            (inside a group box the generator subtracts the
                            box's corner); W and H where the row's kind rule
                            does not give them
  each VAR=SPEC ...: ROW    a family: ROW once per value, SPEC a..b or a,b,c,
                            the first variable outermost; {EXPR} in ROW is
                            replaced by the value of the expression, which
                            may use chr() and q() (a text quoted as one word)
  connect KIND SIGNAL SLOT  every widget of KIND: SIGNAL is clicked, or select
                            (selectionChanged() and lostFocus()); SLOT may use
                            {name} and {bare} (the name without its kind word)
  slot NAME SLOT            exception to the rule; '-' connects nothing
  at NAME X Y [W H]         exception to a family's placement: the widget
                            NAME, defined before, takes this place (and size)
  define SLOT STATEMENT...  the body of SLOT, the rest of the line as it
                            stands (for slots a rule generates by the
                            hundred)
  focus NAME ...            the focus chain, continued by each focus line
                            ("focus each VAR=SPEC: NAME" for a family)

Kinds: frame (QFrame), tabs (QTabWidget), page (a QWidget page of the tabs, inserted after
its widgets), group (QGroupBox), label (QLabel), check (QCheckBox), edit
(FormEdit: a read-only-able QLineEdit with lostFocus()), push (QPushButton),
line (a QFrame separator).

Settings: text="..." (the caption languageChange sets; "" sets a null text;
\\n in it is a line break),
title="..." (page tab caption, group box title), look=NAME, palette=NAME,
pt=N, font=FAMILY,
weight=bold, fg=R,G,B (the kind's foreground role), bg=R,G,B (filled),
align=WORD[,WORD] (left right hcenter top bottom vcenter center), readonly,
focus=none|tab|click|strong, hidden, disabled, flat, noframe (a group box
drawn without frame or title, FramelessGroupBox), shape=hline|vline|panel,
shadow=sunken|raised, class=NAME (the form's own subclass of the kind's
class, declared in the form's header). A setting given as KEY=- drops
what a default or look gave (pt=- keeps the font size the widget
inherits); a text or title of "-" is that caption.

The header also declares, as the macro CLASS_SLOTS, the slots the
connections name (but SlotSelect, which every form has), in the order of
their first connection.
"""

import argparse
import itertools
import os
import re
import shlex
import sys

KINDS = {
    'tabs': 'QTabWidget', 'page': 'QWidget', 'group': 'QGroupBox', 'label': 'QLabel',
    'check': 'QCheckBox', 'edit': 'FormEdit', 'push': 'QPushButton', 'line': 'QFrame',
    'frame': 'QFrame',
}
# The word of the object name that tells the kind, left out by {bare}.
NAME_WORDS = {'check': 'check', 'push': 'push', 'edit': 'line', 'label': 'text', 'group': 'groupBox'}
FG_ROLE = {'edit': 'QPalette::Text', 'push': 'QPalette::ButtonText'}
BG_ROLE = {'edit': 'QPalette::Base', 'push': 'QPalette::Button'}
ALIGN = {'left': 'Qt::AlignLeft', 'right': 'Qt::AlignRight', 'hcenter': 'Qt::AlignHCenter',
         'top': 'Qt::AlignTop', 'bottom': 'Qt::AlignBottom', 'vcenter': 'Qt::AlignVCenter',
         'center': 'Qt::AlignCenter'}
FOCUS = {'none': 'Qt::NoFocus', 'tab': 'Qt::TabFocus', 'click': 'Qt::ClickFocus', 'strong': 'Qt::StrongFocus'}
# The kinds a setting applies to, where not to every kind.
APPLIES = {'align': {'label', 'edit', 'group'}, 'readonly': {'edit'}, 'flat': {'push', 'group'},
           'shape': {'frame', 'line', 'label'}}
# The kinds that take a text (page and group take a title).
CAPTIONED = {'label', 'check', 'edit', 'push'}
# Signal words: the connection kind and the kinds that have the signal.
SIGNALS = {'clicked': ('CLICKED', {'check', 'push'}), 'select': ('SELECT', {'edit'})}
SETTINGS = {'text', 'title', 'look', 'palette', 'pt', 'font', 'weight', 'fg', 'bg', 'align', 'readonly', 'focus',
            'hidden', 'disabled', 'flat', 'noframe', 'shape', 'shadow', 'w', 'h', 'class'}


def class_of(w):
    """The C++ class of a widget row: its kind's, or the form's own subclass."""
    if 'class' in w.s:
        return w.s['class']
    return 'FramelessGroupBox' if w.kind == 'group' and 'noframe' in w.s else KINDS[w.kind]


ROLES = {'Window', 'WindowText', 'Base', 'Text', 'Button', 'ButtonText', 'BrightText', 'HighlightedText',
         'Light', 'Midlight', 'Dark', 'Mid', 'Shadow'}
GROUPS = {'active': 'QPalette::Active', 'inactive': 'QPalette::Inactive', 'disabled': 'QPalette::Disabled'}


class Fault(Exception):
    pass


def settings(tokens):
    out = {}
    for t in tokens:
        k, _, v = t.partition('=')
        if k not in SETTINGS:
            raise Fault('unknown setting %s' % k)
        out[k] = v if '=' in t else '1'
        if k == 'text':
            out[k] = out[k].replace('\\n', '\n')
    return out


def palette_entry(t):
    key, _, colour = t.partition('=')
    group, _, role = key.rpartition(':')
    if group and group not in GROUPS:
        raise Fault('palette: unknown group %s' % group)
    if role not in ROLES:
        raise Fault('palette: unknown role %s' % role)
    rgb_parts(colour)
    return (group or None, role, colour)


def rgb_parts(v):
    parts = [int(p) for p in v.split(',')]
    if len(parts) != 3 or not all(0 <= p <= 255 for p in parts):
        raise Fault('colour %s is not R,G,B' % v)
    return parts


def rgb(v):
    return 'QColor(%d, %d, %d)' % tuple(rgb_parts(v))


def hex_rgb(v):
    return '0x%02x%02x%02x' % tuple(rgb_parts(v))


def c_string(s):
    out = []
    for ch in s.encode('utf-8'):
        c = chr(ch)
        if c in '\\"':
            out.append('\\' + c)
        elif c == '\n':
            out.append('\\n')
        elif 32 <= ch < 127:
            out.append(c)
        else:
            out.append('\\%03o' % ch)
    return '"' + ''.join(out) + '"'


def spec_values(spec):
    if '..' in spec:
        a, b = spec.split('..')
        return list(range(int(a), int(b) + 1))
    return [int(v) if v.lstrip('-').isdigit() else v for v in spec.split(',')]


def expand(line):
    """Rows of an 'each VAR=SPEC ...: ROW' line, one per combination."""
    head, sep, row = line.partition(':')
    if not sep:
        raise Fault('each needs ": ROW"')
    names, specs = [], []
    for t in head.split()[1:]:
        k, _, v = t.partition('=')
        names.append(k)
        specs.append(spec_values(v))
    rows = []
    for combo in itertools.product(*specs):
        env = dict(zip(names, combo))
        env.update(chr=chr, q=shlex.quote)
        rows.append(re.sub(r'\{([^}]*)\}', lambda m: str(eval(m.group(1), {'__builtins__': {}}, env)), row))
    return rows


class Widget:
    def __init__(self, kind, name, parent, geometry, s):
        self.kind, self.name, self.parent, self.geometry, self.s = kind, name, parent, geometry, s


class Form:
    def __init__(self):
        self.cls = None
        self.form = {}
        self.defaults = {}
        self.looks = {}
        self.palettes = {}    # name -> [(group or None, role, colour)]
        self.widgets = []
        self.by_name = {}
        self.rules = []       # (kind, signal, slot template)
        self.exceptions = {}  # name -> slot or '-'
        self.focus = []
        self.bodies = {}      # slot -> statements

    def read(self, path):
        with open(path, encoding='utf-8') as f:
            for number, raw in enumerate(f, 1):
                line = raw.strip()
                if not line or line.startswith('#'):
                    continue
                try:
                    self.row(line)
                except (Fault, ValueError, SyntaxError, NameError) as e:
                    raise Fault('%s:%d: %s' % (os.path.basename(path), number, e))
        self.check()

    def row(self, line):
        line = line.strip()
        if line.startswith('each '):
            for r in expand(line):
                self.row(r)
            return
        if line.startswith('focus each '):
            self.focus += [r.strip() for r in expand(line[len('focus '):])]
            return
        if line.startswith('define '):
            parts = line.split(None, 2)
            if len(parts) < 3 or not re.fullmatch(r'\w+', parts[1]):
                raise Fault('define needs SLOT STATEMENT')
            if parts[1] in self.bodies:
                raise Fault('%s defined twice' % parts[1])
            self.bodies[parts[1]] = parts[2]
            return
        t = shlex.split(line)
        d = t[0]
        if d == 'form':
            self.cls = t[1]
            self.form = dict(x.partition('=')[::2] for x in t[2:])
        elif d == 'default':
            self.defaults[t[1]] = settings(t[2:])
        elif d == 'look':
            self.looks[t[1]] = settings(t[2:])
        elif d == 'palette':
            self.palettes[t[1]] = [palette_entry(x) for x in t[2:]]
        elif d == 'connect':
            self.rules.append((t[1], t[2], t[3]))
        elif d == 'slot':
            self.exceptions[t[1]] = t[2]
        elif d == 'focus':
            self.focus += t[1:]
        elif d == 'at':
            self.place(t[1:])
        elif d in KINDS:
            self.widget(d, t[1:])
        else:
            raise Fault('unknown directive %s' % d)

    def widget(self, kind, t):
        name, parent = t[0], t[1]
        if name in self.by_name:
            raise Fault('%s defined twice' % name)
        if parent != 'FORM' and parent not in self.by_name:
            raise Fault('%s: parent %s is not defined before it' % (name, parent))
        rest = t[2:]
        nums = []
        while rest and len(nums) < 4 and re.fullmatch(r'-?\d+', rest[0]):
            nums.append(int(rest.pop(0)))
        s = dict(self.defaults.get(kind, {}))
        own = settings(rest)
        if 'look' in own:
            if own['look'] not in self.looks:
                raise Fault('%s: no look %s' % (name, own['look']))
            s.update(self.looks[own['look']])
        s.update(own)
        s = {k: v for k, v in s.items() if v != '-' or k in ('text', 'title')}
        if 'palette' in s and s['palette'] not in self.palettes:
            raise Fault('%s: no palette %s' % (name, s['palette']))
        geometry = None
        if kind != 'page':
            if len(nums) not in (2, 3, 4):
                raise Fault('%s: X Y [W [H]] expected' % name)
            x, y = nums[0], nums[1]
            n = len(s.get('text', ''))
            w = nums[2] if len(nums) >= 3 else s.get('w')
            h = nums[3] if len(nums) == 4 else s.get('h')
            if w is None or h is None:
                raise Fault('%s: no size and no rule for %s' % (name, kind))
            w = int(eval(str(w), {'__builtins__': {}}, {'n': n}))
            h = int(eval(str(h), {'__builtins__': {}}, {'n': n}))
            p = self.by_name.get(parent)
            if p is not None and p.kind == 'group':  # placed relative to the box
                x -= p.page_x
                y -= p.page_y
            geometry = (x, y, w, h)
        wd = Widget(kind, name, parent, geometry, s)
        if kind == 'group':
            wd.page_x, wd.page_y = nums[0], nums[1]
        self.widgets.append(wd)
        self.by_name[name] = wd

    def place(self, t):
        if not t or t[0] not in self.by_name:
            raise Fault('at: %s is not a widget' % (t[0] if t else ''))
        w = self.by_name[t[0]]
        nums = [int(v) for v in t[1:]]
        if len(nums) not in (2, 4) or w.geometry is None:
            raise Fault('at %s: X Y [W H] expected' % t[0])
        p = self.by_name.get(w.parent)
        if p is not None and p.kind == 'group':
            nums[0] -= p.page_x
            nums[1] -= p.page_y
        w.geometry = tuple(nums) + tuple(w.geometry[len(nums):])

    def slot_of(self, w):
        if w.name in self.exceptions:
            slot = self.exceptions[w.name]
            return [] if slot == '-' else [(r[1], slot) for r in self.rules if r[0] == w.kind]
        word = NAME_WORDS.get(w.kind, '')
        bare = w.name[len(word):] if w.name.startswith(word) else w.name
        return [(sig, tpl.format(name=w.name, bare=bare)) for kind, sig, tpl in self.rules if kind == w.kind]

    def check(self):
        if not self.cls:
            raise Fault('no form line')
        for n in self.focus:
            if n not in self.by_name:
                raise Fault('focus: %s is not a widget' % n)
        if len(set(self.focus)) != len(self.focus):
            raise Fault('focus: a widget appears twice')
        for n in self.exceptions:
            if n not in self.by_name:
                raise Fault('slot: %s is not a widget' % n)
        for w in self.widgets:
            for key, kinds in APPLIES.items():
                if key in w.s and w.kind not in kinds:
                    raise Fault('%s: %s does not apply to a %s' % (w.name, key, w.kind))
            if 'text' in w.s and w.kind not in CAPTIONED | {'page', 'group'}:
                raise Fault('%s: a %s takes no text' % (w.name, w.kind))
            if w.kind == 'page' and (w.parent == 'FORM' or self.by_name[w.parent].kind != 'tabs'):
                raise Fault('%s: a page belongs to a tab widget' % w.name)
            for sig, _ in self.slot_of(w):
                if sig not in SIGNALS or w.kind not in SIGNALS[sig][1]:
                    raise Fault('%s: no signal %s' % (w.name, sig))

    # --- writing -----------------------------------------------------------
    def header(self, table):
        out = ['// Generated by gen_forms.py from %s: do not edit.' % table, '#pragma once', '']
        member_class = lambda w: w.s.get('class', KINDS[w.kind])
        for q in sorted(set(member_class(w) for w in self.widgets) - {'FormEdit'}):
            out.append('class %s;' % q)
        out.append('')
        out.append('#define %s_WIDGETS \\' % self.cls)
        members = ['    %s *%s = nullptr;' % (member_class(w), w.name) for w in self.widgets]
        members.append('    std::vector<QWidget *> tableWidgets;  /* the widgets in table order */')
        out.append(' \\\n'.join(members))
        out.append('')
        slots = []
        for w in self.widgets:
            for _, slot in self.slot_of(w):
                if slot != 'SlotSelect' and slot not in slots:
                    slots.append(slot)
        slots += [slot for slot in self.bodies if slot not in slots]
        out.append('#define %s_SLOTS \\' % self.cls)
        out.append(' \\\n'.join('    void %s();' % slot for slot in slots))
        out.append('')
        return '\n'.join(out)

    def look(self, w):
        """The look row of a widget (form_table::Look), None when it takes no setting."""
        s = w.s
        font = 'font' in s or 'weight' in s or 'pt' in s
        flags = [f for f, on in (('FONT', font), ('BOLD', s.get('weight') == 'bold'), ('READ_ONLY', 'readonly' in s),
                                 ('TAB_BAR_NO_FOCUS', w.kind == 'tabs' and s.get('focus') == 'none'),
                                 ('FLAT', 'flat' in s), ('DISABLED', 'disabled' in s), ('HIDDEN', 'hidden' in s)) if on]
        if not (flags or 'palette' in s or 'fg' in s or 'bg' in s or 'align' in s or 'focus' in s or 'shape' in s):
            return None
        palette = list(self.palettes).index(s['palette']) if 'palette' in s else -1
        colour = lambda key, roles, default: (roles.get(w.kind, default), hex_rgb(s[key])) if key in s else ('-1', '0')
        fg_role, fg = colour('fg', FG_ROLE, 'QPalette::WindowText')
        bg_role, bg = colour('bg', BG_ROLE, 'QPalette::Window')
        align = 'int(%s)' % ' | '.join(ALIGN[a] for a in s['align'].split(',')) if 'align' in s else '0'
        shape, shadow = '-1', '0'
        if 'shape' in s:
            shape = {'hline': 'QFrame::HLine', 'vline': 'QFrame::VLine', 'panel': 'QFrame::StyledPanel'}[s['shape']]
            shadow = {'sunken': 'QFrame::Sunken', 'raised': 'QFrame::Raised', '1': 'QFrame::Plain'}[s.get('shadow', '1')]
        return '{%d, %s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s}' % (
            palette, ' | '.join('form_table::' + f for f in flags) or '0',
            c_string(s['font']) if 'font' in s else 'nullptr', int(s['pt']) if 'pt' in s else 0,
            fg_role, fg, bg_role, bg, align, FOCUS[s['focus']] if 'focus' in s else '-1', shape, shadow)

    def caption(self, w):
        """The caption languageChange() gives a widget, None for none."""
        s = w.s
        return s.get('title') if w.kind in ('page', 'group') else s.get('text')

    def source(self, table, header):
        cls, f = self.cls, self.form
        ns = re.sub(r'_form$', '', os.path.splitext(table)[0]) + '_widgets'
        row_of = {w.name: i for i, w in enumerate(self.widgets)}
        makers = sorted(set(class_of(w) for w in self.widgets))
        looks, rows, captions = [], [], []
        for i, w in enumerate(self.widgets):
            look = self.look(w)
            if look is not None and look not in looks:
                looks.append(look)
            x, y, wd, ht = w.geometry or (0, 0, 0, 0)
            rows.append('    /* %d */ {%s, form_table::%s, %d, %d, %d, %d, %d, %d, %d},' % (
                i, c_string(w.name), w.kind.upper(), makers.index(class_of(w)),
                -1 if w.parent == 'FORM' else row_of[w.parent], x, y, wd, ht, -1 if look is None else looks.index(look)))
            text = self.caption(w)
            if text is not None:
                captions.append('    {%d, %s},' % (i, c_string(text) if text else 'nullptr'))
        colours = ['    {%d, %s, QPalette::%s, %s},' % (n, GROUPS[group] if group else '-1', role, hex_rgb(colour))
                   for n, entries in enumerate(self.palettes.values()) for group, role, colour in entries]
        links = []
        for w in self.widgets:
            for sig, slot in self.slot_of(w):
                links.append('        {%d, form_table::%s, &%s::%s},' % (row_of[w.name], SIGNALS[sig][0], cls, slot))
        # Qt links no widget without focus into the chain: such a member takes
        # part in it for the linking only.
        chain = [row_of[n] for n in self.focus]
        unfocused = [row_of[n] for n in self.focus if self.by_name[n].s.get('focus') == 'none']

        out = ['// Generated by gen_forms.py from %s: do not edit.' % table, '',
               '#include "%s"' % header, '',
               '#include <QCheckBox>', '#include <QCoreApplication>', '#include <QFrame>', '#include <QGroupBox>',
               '#include <QLabel>', '#include <QPushButton>', '#include <QTabWidget>', '',
               '#include <iterator>', '', '#include "form_table.h"', '',
               '// In a namespace of its own: a form class may have members of the same names,',
               '// and another form\'s tables may share its unity unit.',
               'namespace %s {' % ns, 'namespace {', '']

        def array(decl, items):
            out.append('%s[] = {' % decl)
            out.extend(items)
            out.append('%s};' % decl[:len(decl) - len(decl.lstrip())])

        def numbers(values):
            return ['    %s,' % ', '.join(map(str, values[i:i + 16])) for i in range(0, len(values), 16)]

        def pointer(name, items):
            return '%s, std::size(%s)' % (name, name) if items else 'nullptr, 0'

        array('const form_table::Maker MAKERS',
              ['    [](QWidget *p) -> QWidget * { return new %s(p); },' % m for m in makers])
        if colours:
            out.append('// palette, colour group (-1: all), role, colour')
            array('const form_table::PaletteColour COLOURS', colours)
        if looks:
            out.append('// palette, flags, font family, pt, foreground role, colour, background role, colour, '
                       'alignment, focus, frame shape, shadow')
            array('const form_table::Look LOOKS', ['    %s,' % look for look in looks])
        out.append('// row: name, kind, maker, parent row, x, y, w, h, look')
        array('const form_table::Row ROWS', rows)
        out.append('const form_table::Table TABLE = {ROWS, std::size(ROWS), MAKERS, %s, %s};' % (
            'LOOKS' if looks else 'nullptr', pointer('COLOURS', colours)))
        if captions:
            array('const form_table::Caption CAPTIONS', captions)
        if chain:
            array('const short FOCUS_CHAIN', numbers(chain))
        if unfocused:
            array('const short UNFOCUSED', numbers(unfocused))
        out += ['', '} // namespace', '} // namespace %s' % ns, '']

        out += [
               '%s::%s(QWidget *parent, const char *name, Qt::WindowFlags fl) : SetupForm(parent, fl)' % (cls, cls),
               '{',
               '    setObjectName(name ? name : %s);' % c_string(cls)]
        w_, h_ = (int(v) for v in f.get('size', '1024x652').split('x'))
        out.append('    setMinimumSize(%d, %d);' % (w_, h_))
        out.append('    setMaximumSize(%d, %d);' % (w_, h_))
        if 'fg' in f:
            out += ['    {', '        QPalette p = palette();',
                    '        p.setColor(QPalette::WindowText, %s);' % rgb(f['fg']), '        setPalette(p);', '    }']
        if 'focus' in f:
            out.append('    setFocusPolicy(%s);' % FOCUS[f['focus']])
        out.append('    tableWidgets = form_table::Build(this, %s::TABLE);' % ns)
        member_class = lambda w: w.s.get('class', KINDS[w.kind])
        for q in sorted(set(member_class(w) for w in self.widgets)):
            array('    static constexpr form_table::Member<%s, %s> MEMBERS_%s' % (cls, q, q),
                  ['        {%d, &%s::%s},' % (i, cls, w.name) for i, w in enumerate(self.widgets)
                   if member_class(w) == q])
            out.append('    form_table::Bind(this, MEMBERS_%s, tableWidgets);' % q)
        out.append('    languageChange();')
        out.append('    resize(QSize(%d, %d).expandedTo(minimumSizeHint()));' % (w_, h_))
        if links:
            array('    static constexpr form_table::Link<%s> LINKS' % cls, links)
            out.append('    form_table::Connect(this, LINKS, tableWidgets);')
        if chain:
            out.append('    form_table::ChainFocus(tableWidgets, %s, %s);' % (
                pointer(ns + '::FOCUS_CHAIN', chain), pointer(ns + '::UNFOCUSED', unfocused)))
        out.append('}')
        out.append('')
        out.append('void %s::languageChange()' % cls)
        out.append('{')
        if 'caption' in f:
            out.append('    setWindowTitle(QCoreApplication::translate(%s, %s));' % (c_string(cls), c_string(f['caption'])))
        if captions:
            out.append('    form_table::SetCaptions(%s, tableWidgets, %s::ROWS, %s);' % (
                c_string(cls), ns, pointer(ns + '::CAPTIONS', captions)))
        out.append('}')
        out.append('')
        for slot, body in self.bodies.items():
            out.append('void %s::%s() { %s }' % (cls, slot, body))
        if self.bodies:
            out.append('')
        return '\n'.join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--table', required=True)
    ap.add_argument('--header', required=True)
    ap.add_argument('--source', required=True)
    a = ap.parse_args()
    form = Form()
    try:
        form.read(a.table)
    except Fault as e:
        sys.exit('gen_forms.py: %s' % e)
    os.makedirs(os.path.dirname(os.path.abspath(a.header)), exist_ok=True)
    with open(a.header, 'w', encoding='utf-8') as f:
        f.write(form.header(os.path.basename(a.table)))
    with open(a.source, 'w', encoding='utf-8') as f:
        f.write(form.source(os.path.basename(a.table), os.path.basename(a.header).replace('_ui.h', '.h')))


if __name__ == '__main__':
    main()
