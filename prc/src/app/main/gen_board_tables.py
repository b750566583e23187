#!/usr/bin/env python3
"""Writes stand-ins for the display board's step, sweep and interpolation
filter tables: one file for every name the table-file grammar of c_core
builds, in the record formats the board loader reads (8 hexadecimal digits
and CR LF for step and sweep records, 4 and CR LF for the filter). The
instrument's own tables are board data that this tree does not have; each
value here names its file and record instead: file number << 16 | record
(step and sweep), 0xF000 | record (filter). stand-ins.txt lists the files
by number.

    gen_board_tables.py OUTDIR
"""
import os
import sys

FORMAT_SUFFIXES = [""] + ["_%d" % n for n in range(17)]
TRACES_H = ["1H", "2H", "3H", "4H"]
TRACES_V = ["1V", "2V", "3V", "4V"]
FIELDS = ["_F1", "_F2", "_F1F2"]
# Magnification parts: 1H step and sweep files, 2H step and sweep files, V sweeps.
MAGS_1H_STEP = ["_1", "_10", "_20", "_A", "_B"]
MAGS_1H_SWEEP = ["_1", "_10", "_20", "_1A", "_1B"]
MAGS_2H_STEP = ["_1", "_10", "_20", "_B_2H"]
MAGS_2H_SWEEP = ["_1", "_10", "_20", "_1B"]
MAGS_V = ["_1", "_20", "_40"]

STEP_RECORDS = 17    # one per format record number 0..16
SWEEP_RECORDS = 64
FILTER_RECORDS = 256


def step_names():
    names = {t + "step" + m for t in TRACES_H for m in MAGS_1H_STEP}
    names |= {"2Hstep" + m for m in MAGS_2H_STEP}
    names |= {t + "step" + f + m for t in TRACES_V for f in FIELDS for m in MAGS_V}
    return sorted(names)


def sweep_names():
    names = {t + "sweep" + s + m for t in TRACES_H for s in FORMAT_SUFFIXES for m in MAGS_1H_SWEEP}
    names |= {"2Hsweep" + s + m for s in FORMAT_SUFFIXES for m in MAGS_2H_SWEEP}
    names |= {t + "sweep" + s + f + m for t in TRACES_V for s in FORMAT_SUFFIXES for f in FIELDS for m in MAGS_V}
    return sorted(names)


def write(path, values, digits):
    with open(path, "wb") as f:
        f.write(b"".join(b"%0*X\r\n" % (digits, v) for v in values))


def main():
    out = sys.argv[1]
    index = ["# Stand-in board tables, not the instrument's: every value names its",
             "# file (number below) and its record: number << 16 | record; the",
             "# filter's values are 0xF000 | record."]
    number = 0
    for folder, names, records in (("step", step_names(), STEP_RECORDS), ("sweep", sweep_names(), SWEEP_RECORDS)):
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for name in names:
            number += 1
            write(os.path.join(out, folder, name + ".txt"), [number << 16 | r for r in range(records)], 8)
            index.append("%d %s/%s.txt" % (number, folder, name))
    os.makedirs(os.path.join(out, "filter"), exist_ok=True)
    write(os.path.join(out, "filter", "InterpolationFilter_coef.txt"), [0xF000 | r for r in range(FILTER_RECORDS)], 4)
    with open(os.path.join(out, "stand-ins.txt"), "w") as f:
        f.write("\n".join(index) + "\n")


if __name__ == "__main__":
    main()
