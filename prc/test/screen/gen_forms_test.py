#!/usr/bin/env python3
"""The form generator on small tables: the families, placement inside group
boxes and by the caption rule, the connections by the naming rule and its
exceptions, the focus chain, and the faults it refuses."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
import gen_forms as gen  # noqa: E402

HEAD = """form FIXTURE caption=Form9 fg=255,255,255
default label pt=16 w=13*n+1 h=25
default check pt=16 fg=0,100,255 w=13*n+23 h=29
tabs tabMaster FORM 0 0 1024 652 font=Monospace weight=bold focus=none
page tab tabMaster title="PAGE ONE"
"""


def form(rows):
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False, encoding='utf-8') as f:
        f.write(HEAD + rows)
    try:
        t = gen.Form()
        t.read(f.name)
        return t
    finally:
        os.unlink(f.name)


class Generator(unittest.TestCase):
    def test_caption_rule_and_group_corner(self):
        t = form('label textLink tab 100 80 text="Link Format"\n'
                 'check checkIP_Seg tab 540 200 text="Segmented Frame(PsF)"\n'
                 'group groupBox1 tab 130 240 820 160 noframe\n'
                 'label textLevelError groupBox1 665 320 240 37 text="X"\n')
        self.assertEqual(t.by_name['textLink'].geometry, (100, 80, 144, 25))
        self.assertEqual(t.by_name['checkIP_Seg'].geometry, (540, 200, 283, 29))
        self.assertEqual(t.by_name['textLevelError'].geometry, (535, 80, 240, 37))
        t = form('label textTitle tab 100 20 261 text="A"\n')  # width given, height by the rule
        self.assertEqual(t.by_name['textTitle'].geometry, (100, 20, 261, 25))

    def test_family_places_and_chains_each_member(self):
        t = form('each side=L,R n=1..16: check checkMulti_{side}_{n}ch tab {178+90*((n-1)%8)} '
                 '{50+30*((n-1)//8)+(140 if side=="R" else 0)} text="CH{n}"\n'
                 'focus each side=L,R n=1..16: checkMulti_{side}_{n}ch\n')
        self.assertEqual(t.by_name['checkMulti_L_9ch'].geometry[:2], (178, 80))
        self.assertEqual(t.by_name['checkMulti_R_16ch'].geometry[:2], (808, 220))
        self.assertEqual(t.focus[15:17], ['checkMulti_L_16ch', 'checkMulti_R_1ch'])
        self.assertEqual(len(t.focus), 32)

    def test_naming_rule_with_exceptions(self):
        t = form('check checkLinkSingle tab 390 80 text="Single"\n'
                 'check checkVideoUnused tab 390 120 text="Unused"\n'
                 'check checkErrorA1 tab 813 103 13 13 focus=none\n'
                 'edit lineFrames tab 600 440 80 29 readonly\n'
                 'connect check clicked Slot{bare}\n'
                 'connect edit select SlotSelect\n'
                 'slot checkVideoUnused SlotVideoUnuserd\n'
                 'slot checkErrorA1 -\n')
        self.assertEqual(t.slot_of(t.by_name['checkLinkSingle']), [('clicked', 'SlotLinkSingle')])
        self.assertEqual(t.slot_of(t.by_name['checkVideoUnused']), [('clicked', 'SlotVideoUnuserd')])
        self.assertEqual(t.slot_of(t.by_name['checkErrorA1']), [])
        self.assertEqual(t.slot_of(t.by_name['lineFrames']), [('select', 'SlotSelect')])
        src = t.source('x.txt', 'x.h')
        links = src[src.index('LINKS[]'):]
        self.assertIn('{5, form_table::SELECT, &FIXTURE::SlotSelect},', links)  # lineFrames
        self.assertNotIn('{4, ', links)  # checkErrorA1

    def test_captions_go_to_language_change(self):
        src = form('label textRoot tab 100 80 text="1/\u221a2"\nedit lineA tab 400 80 80 29 text=""\n').source(
            'x.txt', 'x.h')
        lc = src[src.index('::languageChange()'):]
        self.assertIn('setWindowTitle(QCoreApplication::translate("FIXTURE", "Form9"))', lc)
        self.assertIn('form_table::SetCaptions("FIXTURE", tableWidgets, x_widgets::ROWS, x_widgets::CAPTIONS', lc)
        captions = src[src.index('CAPTIONS[]'):]
        self.assertIn('{1, "PAGE ONE"},', captions)  # the page's tab
        self.assertIn('{2, "1/\\342\\210\\2322"},', captions)
        self.assertIn('{3, nullptr},', captions)  # lineA: a null text
        self.assertIn('{-1, form_table::FONT | form_table::BOLD | form_table::TAB_BAR_NO_FOCUS, "Monospace", 0, '
                      '-1, 0, -1, 0, 0, Qt::NoFocus, -1, 0},', src)

    def test_line_break_in_a_caption(self):
        t = form('label textNote tab 100 80 200 60 text="one\\ntwo"\n')
        self.assertEqual(t.by_name['textNote'].s['text'], 'one\ntwo')
        self.assertIn('"one\\ntwo"', t.source('x.txt', 'x.h'))

    def test_family_captions_of_every_printable_character(self):
        t = form('each k=0..94: push pushButton_{k+1} FORM {100+60*(k%14)} {70+50*(k//14)} 50 40 '
                 'text={q("SPC" if k == 0 else chr(32+k))}\n')
        self.assertEqual([t.by_name['pushButton_%d' % (k + 1)].s['text'] for k in range(1, 95)],
                         [chr(32 + k) for k in range(1, 95)])
        self.assertEqual(t.by_name['pushButton_1'].s['text'], 'SPC')
        self.assertEqual(t.by_name['pushButton_95'].geometry, (700, 370, 50, 40))
        src = t.source('x.txt', 'x.h')
        self.assertIn('{4, "\\""},', src)  # pushButton_3
        self.assertIn('{62, "\\\\"},', src)  # pushButton_61

    def test_named_palette_and_dropped_settings(self):
        t = form('palette dark Button=32,32,32 inactive:Light=48,48,48\n'
                 'look cell w=40 h=40 flat palette=dark\n'
                 'push pushCell tab 800 90 look=cell\n'
                 'label textReadout tab 700 300 79 25 pt=- text="****ms"\n')
        src = t.source('x.txt', 'x.h')
        self.assertIn('{0, -1, QPalette::Button, 0x202020},', src)
        self.assertIn('{0, QPalette::Inactive, QPalette::Light, 0x303030},', src)
        self.assertIn('{"pushCell", form_table::PUSH, 1, 1, 800, 90, 40, 40, 1},', src)
        self.assertIn('{0, form_table::FLAT, nullptr, 0, -1, 0, -1, 0, 0, -1, -1, 0},', src)  # look 1: palette 0
        self.assertNotIn('pt', t.by_name['textReadout'].s)
        self.assertIn('{"textReadout", form_table::LABEL, 0, 1, 700, 300, 79, 25, -1},', src)  # no font

    def test_slots_are_declared_once_in_connection_order(self):
        t = form('check checkB tab 390 80 text="B"\n'
                 'check checkA tab 460 80 text="A"\n'
                 'check checkMark tab 813 103 13 13\n'
                 'edit lineA tab 400 80 80 29\n'
                 'connect check clicked Slot{bare}\n'
                 'connect edit select SlotSelect\n'
                 'slot checkMark -\n')
        h = t.header('x.txt')
        macro = h[h.index('#define FIXTURE_SLOTS'):]
        self.assertIn('void SlotB(); \\\n    void SlotA();', macro)
        self.assertNotIn('SlotSelect', macro)
        self.assertNotIn('SlotMark', macro)

    def test_placement_exception_and_generated_bodies(self):
        t = form('each n=1..3: check checkMulti_L3_{n}ch tab {178+90*(n-1)} 359 75 29 text="CH{n}"\n'
                 'at checkMulti_L3_2ch 268 360\n'
                 'at checkMulti_L3_3ch 358 359 62 29\n'
                 'connect check clicked Slot{bare}\n'
                 'each n=1..3: define SlotMulti_L3_{n}ch SlotMulti_L3({n-1});\n'
                 'define SlotSpare Pick(0, 16);\n')
        self.assertEqual(t.by_name['checkMulti_L3_2ch'].geometry, (268, 360, 75, 29))
        self.assertEqual(t.by_name['checkMulti_L3_3ch'].geometry, (358, 359, 62, 29))
        src = t.source('x.txt', 'x.h')
        self.assertIn('void FIXTURE::SlotMulti_L3_3ch() { SlotMulti_L3(2); }', src)
        h = t.header('x.txt')
        self.assertIn('void SlotMulti_L3_3ch(); \\\n    void SlotSpare();', h)

    def test_faults(self):
        for rows, text in [('label textA nowhere 1 2 text="A"\n', 'parent'),
                           ('label textA tab 1 2 text="A"\nlabel textA tab 1 2 text="A"\n', 'twice'),
                           ('focus checkNone\n', 'not a widget'),
                           ('label textA tab 1 2 text="A" colour=1\n', 'unknown setting'),
                           ('slot checkNone SlotX\n', 'not a widget'),
                           ('edit lineA tab 1 2\n', 'no size'),
                           ('palette p Colour=1,2,3\n', 'unknown role'),
                           ('push pushA tab 1 2 3 4 palette=none\n', 'no palette'),
                           ('at textNone 1 2\n', 'not a widget'),
                           ('define SlotA\n', 'define needs'),
                           ('define SlotA f();\ndefine SlotA g();\n', 'twice'),
                           ('label textA tab 1 2 3 4 readonly\n', 'does not apply'),
                           ('line lineA tab 1 2 3 4 text="A"\n', 'takes no text'),
                           ('page tab2 FORM\n', 'belongs to a tab widget'),
                           ('label textA tab 1 2 3 4\nconnect label clicked SlotA\n', 'no signal')]:
            with self.assertRaises(gen.Fault) as e:
                form(rows)
            self.assertIn(text, str(e.exception))


if __name__ == '__main__':
    unittest.main()
