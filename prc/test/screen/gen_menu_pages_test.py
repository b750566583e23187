#!/usr/bin/env python3
"""The menu generator's check of keys that do nothing: a labelled key
without tag, list, value, next page or knob target must be listed as inert
or unbound, and a listed key that acts is a stale row."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))
import gen_menu_pages as gen  # noqa: E402

HEAD = """family wave wave knob=waveVrWaveOff
knob wave waveVrWaveOff 46
knob wave waveVrWaveGain 51
state tWaveDisp 64
flag waveQuietFlag state=tWaveDisp[3]
flag waveTagFlag tag=7
page waveTopMenu: GAIN | FIELD | SCALE UNIT | CURSOR | - | - | up menu
page waveGainMenu: GAIN MAG | - | - | - | - | - | up menu
key waveTopMenu 0 next=waveGainMenu
key waveTopMenu 3 flag=waveTagFlag
key waveGainMenu 0 knob=waveVrWaveGain
key waveGainMenu 6 next=waveTopMenu
"""


def tables(rows):
    with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as f:
        f.write(HEAD + rows)
    try:
        t = gen.Tables()
        t.read(f.name)
        return t
    finally:
        os.unlink(f.name)


class IdleKeys(unittest.TestCase):
    def test_unlisted_keys_are_named(self):
        # FIELD has a flag but no tag; SCALE UNIT nothing; up menu of the
        # top page nothing. A flag with a state alone is no action.
        t = tables('key waveTopMenu 1 flag=waveQuietFlag\n')
        with self.assertRaises(gen.Fault) as e:
            t.check_idle()
        text = str(e.exception)
        for key in ('waveTopMenu key 1 ', 'waveTopMenu key 2 ', 'waveTopMenu key 6 '):
            self.assertIn(key, text)
        for key in ('waveTopMenu key 0 ', 'waveTopMenu key 3 ', 'waveGainMenu key'):
            self.assertNotIn(key, text)

    def test_listed_keys_pass_and_unbound_ones_are_listed(self):
        t = tables('inert waveTopMenu 6\nunbound waveTopMenu 1 2\n')
        t.check_idle()
        self.assertEqual(t.unbound, [('waveTopMenu', 1), ('waveTopMenu', 2)])

    def test_a_listed_key_that_acts_is_stale(self):
        for rows in ('inert waveTopMenu 6\nunbound waveTopMenu 1 2 3\n',
                     'inert waveTopMenu 6 4\nunbound waveTopMenu 1 2\n'):
            with self.subTest(rows=rows), self.assertRaises(gen.Fault) as e:
                tables(rows).check_idle()
            self.assertIn('is listed', str(e.exception))

    def test_a_key_listed_twice_is_refused(self):
        with self.assertRaises(gen.Fault):
            tables('inert waveTopMenu 6\nunbound waveTopMenu 6\n')


if __name__ == '__main__':
    unittest.main()
