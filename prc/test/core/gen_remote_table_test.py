#!/usr/bin/env python3
"""The remote table generator's value words: a word for some units only
(WORD=value@WHEN) follows the words of every unit and names its value; the
generated row carries when each word is answered; the faults it refuses; the
words of the rows a menu shows, made from the menus' whole lists."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
import gen_remote_table as gen  # noqa: E402
import remote_menu_words as menus  # noqa: E402


def row(words):
    return {'command': 'AUDIO:S_IMAGE:MAP:L', 'words': words}


class UnitWords(unittest.TestCase):
    def test_words_for_some_units_follow_and_name_their_values(self):
        self.assertEqual(gen.words_of(row('CH1|CH2~DUAL_LINK~3G_SCALE|HD/SD:1MHZ|D1=0@DOLBY|ALL:1MHZ=1@3G|CH_1=0@OLD')),
                         [('CH1', 0, '', []), ('CH2', 1, '', ['DUAL_LINK', '3G_SCALE']), ('HD/SD:1MHZ', 2, '', []),
                          ('D1', 0, 'DOLBY', []), ('ALL:1MHZ', 1, '3G', []), ('CH_1', 0, 'OLD', [])])

    def test_faults_are_refused(self):
        for words in ('CH1|D1@DOLBY',          # no value
                      'CH1|D1=0@SOMETIMES',    # no such units
                      'CH1|D1=0@DOLBY|CH2',    # a word of every unit after one for some
                      'CH1|59.94',             # read as a number, never looked up
                      'CH1|CH2~SOMETIMES',     # a word hidden in no such state
                      'CH1|D1=0~DUAL_LINK@DOLBY'):  # only a word of every unit is hidden
            with self.subTest(words=words), self.assertRaises(gen.TableError):
                gen.words_of(row(words))

    def test_the_table_carries_when_each_word_is_answered(self):
        rows = gen.load()
        text = gen.table_text(rows, [])
        line = next(l for l in text.splitlines() if l.lstrip().startswith('{"AUDIO:S_IMAGE:MAP:L"'))
        self.assertIn('"D1"', line)
        self.assertIn('REMOTE_WHEN_DOLBY_SURROUND', line)
        for r in rows:  # the words of every unit come first: a number names only those
            whens = [w for _, _, w, _ in r['pairs']]
            self.assertEqual(whens, sorted(whens, key=bool), r['command'])


# A few menu lists as the display program's menu source writes them: a plain
# list, a variant line holding a variable of its own, state lines that follow
# the plain lines or take their places (with a withheld line), a START / STOP
# pair.
MENU = '''
value waveYrgbValue var=tWaveD.clrYrgb init=1 max=1 min=0
pop wavePopPersistMenu var=tWaveD.persist init=1 max=2 min=0 tag=36: "ON" | "OFF" | "INFINIT"
pop wavePopColorYMenu var=tWaveD.clrYgbr init=1 max=1 min=0 tag=26 state=tWaveDisp[20]: "ON" | "OFF" | \
[tag=27 state=tWaveDisp[21] value=waveYrgbValue]"ON" | [tag=27 state=tWaveDisp[21] value=waveYrgbValue]"OFF"
pop wavePopScaleUnitMenu var=tWaveD.scaleUnit init=0 max=4 min=0 tag=31 state=tWaveDisp[26]: " HDV,SD%" | \
"HDV,SDV" | [state=tWaveDisp[27]]"150%" | ![state=tWaveDisp[27]]"255" | [state=tWaveDisp[27]]"1023" | \
[state=tWaveDisp[29]]"V" | ![state=tWaveDisp[29]]"V"
pop statusPopLogMenu var=tStatusD.logLog init=1 max=1 min=0 tag=5: "START" | "STOP"
'''.replace('\\\n', '')
DICTIONARY = '''id\tarea\tfield\ttype\tmin\tdefault\tmax
697\tSDI_WFM\tpstWfm.clrYrgb\tshort\t0\t1\t1
699\tSDI_WFM\tpstWfm.scaleUnit\tshort\t0\t0\t4
704\tSDI_WFM\tpstWfm.persist\tshort\t0\t1\t2
940\tSDI_STATUS\tpstStatSdi.logLog\tshort\t0\t1\t1
'''


class MenuWords(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.menu = os.path.join(self.dir.name, 'menu.txt')
        self.dictionary = os.path.join(self.dir.name, 'dictionary.tsv')
        with open(self.menu, 'w') as f:
            f.write(MENU)
        with open(self.dictionary, 'w') as f:
            f.write(DICTIONARY)

    def tearDown(self):
        self.dir.cleanup()

    def words(self, rows):
        return {r['command']: w for r, w, _ in menus.menu_rows(rows, self.menu, self.dictionary)}

    def rows(self, *specs):
        return [{'command': c, 'e_num': e, 'handler': 'c_core_rem_enum_func', 'source': s, 'words': w}
                for c, e, s, w in specs]

    def test_each_value_takes_the_label_its_list_shows(self):
        rows = self.rows(('WFM:PERSISTENCE', 704, 'dictionary: range 0..2', '0|1|2'),
                         ('WFM:MATRIX:YRGB', 697, 'dictionary: switch', 'OFF|ON'),
                         ('WFM:SCALE:UNIT', 699, 'dictionary: range 0..4', '0|1|2|3|4'),
                         ('STATUS:LOG:LOG', 940, 'menu: statusPopLogMenu', 'OFF|ON'))
        self.assertEqual(self.words(rows), {
            'WFM:PERSISTENCE': 'ON|OFF|INFINIT',          # 0 is ON, as the list shows
            'WFM:MATRIX:YRGB': 'ON|OFF',                  # the variant lines' own variable
            # the state lines after the plain ones, taken in their state
            # alone (the matrix's), a withheld line's label, never taken, the
            # lines that take the plain ones' places in their state, and the
            # place that state withholds (HDV,SDV is no value there)
            'WFM:SCALE:UNIT': 'HDV,SD%|HDV,SDV~3G_SCALE|150%~ANY|255~ANY|V=0@3G_SCALE|150%=2@SCALE_GBR|1023=4@SCALE_GBR',
            'STATUS:LOG:LOG': 'ON|OFF',                   # the log runs (START) or stops
        })

    def test_the_command_sets_words_stay(self):
        rows = self.rows(('WFM:PERSISTENCE', 704, 'telling row', 'OFF|ON|INFINIT'))
        self.assertEqual(self.words(rows), {})

    def test_a_table_that_says_otherwise_is_refused(self):
        rows = self.rows(('WFM:PERSISTENCE', 704, 'menu: wavePopPersistMenu', 'OFF|ON|INFINIT'))
        wrong = menus.disagreements(rows, self.menu, self.dictionary)
        self.assertEqual(len(wrong), 1)
        self.assertIn('ON|OFF|INFINIT', wrong[0])

    def test_the_remote_table_has_the_menus_words(self):
        self.assertEqual(menus.disagreements(gen.load()), [])

    def test_old_words_are_kept_beside_the_menus_words(self):
        rows = self.rows(('WFM:PERSISTENCE', 704, 'menu: wavePopPersistMenu', 'ON|OFF|INFINIT|ENDLESS=2@OLD'))
        self.assertEqual(menus.disagreements(rows, self.menu, self.dictionary), [])


# The build runs the generator on the table: a table with one word the menus
# do not show makes it fail and write no table.
class BuildRefusal(unittest.TestCase):
    def test_a_table_with_one_disagreeing_word_is_refused(self):
        script = os.path.join(os.path.dirname(gen.__file__), 'gen_remote_table.py')
        with tempfile.TemporaryDirectory() as d:
            tsv, table = os.path.join(d, 'remote_func_tbl.tsv'), os.path.join(d, 'table.cpp')
            with open(gen.TSV, encoding='utf-8') as f:
                text = f.read()
            for words, refused in (('ON|OFF|INFINIT', False), ('ON|OFF|ENDLESS', True)):
                with self.subTest(words=words):
                    with open(tsv, 'w', encoding='utf-8') as f:
                        f.write(text.replace('WFM:PERSISTENCE\t704\t704\tc_core_rem_enum_func\tON|OFF|INFINIT\t',
                                             f'WFM:PERSISTENCE\t704\t704\tc_core_rem_enum_func\t{words}\t'))
                    run = subprocess.run([sys.executable, script, '--tsv', tsv, '--table', table],
                                         capture_output=True, text=True)
                    self.assertEqual(run.returncode != 0, refused, run.stderr)
                    self.assertEqual(os.path.exists(table), not refused)
                    if refused:
                        self.assertIn('WFM:PERSISTENCE (704)', run.stderr)
                        self.assertIn('ON|OFF|INFINIT', run.stderr)
                    else:
                        os.remove(table)


if __name__ == '__main__':
    unittest.main()
