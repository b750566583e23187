#!/usr/bin/env python3
"""The remote table generator's value words: a word for some units only
(WORD=value@WHEN) follows the words of every unit and names its value; the
generated row carries when each word is answered; the faults it refuses."""

import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import gen_remote_table as gen  # noqa: E402


def row(words):
    return {'command': 'AUDIO:S_IMAGE:MAP:L', 'words': words}


class UnitWords(unittest.TestCase):
    def test_words_for_some_units_follow_and_name_their_values(self):
        self.assertEqual(gen.words_of(row('CH1|CH2|HD/SD:1MHZ|D1=0@DOLBY|ALL:1MHZ=1@3G')),
                         [('CH1', 0, ''), ('CH2', 1, ''), ('HD/SD:1MHZ', 2, ''), ('D1', 0, 'DOLBY'),
                          ('ALL:1MHZ', 1, '3G')])

    def test_faults_are_refused(self):
        for words in ('CH1|D1@DOLBY',          # no value
                      'CH1|D1=0@SOMETIMES',    # no such units
                      'CH1|D1=0@DOLBY|CH2',    # a word of every unit after one for some
                      'CH1|59.94'):            # read as a number, never looked up
            with self.subTest(words=words), self.assertRaises(gen.TableError):
                gen.words_of(row(words))

    def test_the_table_carries_when_each_word_is_answered(self):
        rows = gen.load()
        text = gen.table_text(rows, [])
        line = next(l for l in text.splitlines() if l.lstrip().startswith('{"AUDIO:S_IMAGE:MAP:L"'))
        self.assertIn('"D1"', line)
        self.assertIn('REMOTE_WHEN_DOLBY_SURROUND', line)
        for r in rows:  # the words of every unit come first: a number names only those
            whens = [w for _, _, w in r['pairs']]
            self.assertEqual(whens, sorted(whens, key=bool), r['command'])


if __name__ == '__main__':
    unittest.main()
