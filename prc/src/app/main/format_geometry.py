"""The display geometry of the format rows, for gen_format_table.py.

The display board's calibration is known for a few telling rows only; every
other value follows the fixed relations of the raster (scaler coefficient =
source extent / display extent in 16.16 fixed point, the display widths of
each aspect, ...). Where the relations leave a value open, the stand-in
calibration below gives one; such values are marked "stand-in". Each row of
a generated table says in its comment whether it is told or derived.

derive(family, row, field, aspect) gives a field's value; `row` is the row
of format_table.tsv (its identifying columns as numbers).
"""

from fractions import Fraction

ASPECTS = ['4x3', '15x9', '16x9', '16x10']

SD_ROWS = range(21, 25)
WIDE_ROWS = range(67, 75)        # the 2048-sample rasters
SPLIT_ROWS = range(59, 67)       # vw 1125 with 540 active lines per field


def _num(row, col):
    return int(row[col], 0)


def fixed(value):
    """16.16 fixed point of a positive fraction: (whole, fraction x 65536), truncated."""
    whole = value.numerator // value.denominator
    return whole, int((value - whole) * 65536)


# ---- FORMAT_CODE_ST -----------------------------------------------------------

PHDWT = {'hd': [480, 360, 360, 400], 'sd': [360, 270, 270, 300], 'wide': [512, 384, 384, 426]}
PHDWF = {'hd': [500, 375, 375, 416], 525: [429, 322, 322, 357], 625: [432, 324, 324, 360]}
PVDWT = 270
PHDWR_Q, PVDWR_Q = 500, 300
# Stand-in calibration: real-size single-layout display and full-frame height.
PHDWR_S = {'hd': 502, 'sd': 360}
PVDWR_S = {'hd': 300, 525: 243, 625: 288}
PVDWF = {'hd': 255, 525: 291, 625: 345}

# Told rows: every value not listed follows the relations.
TOLD_FORMAT = {
    2: {'all': {'vc_i_f_s': 1, 'vc_d_f_s': 6553, 'vc_i_f_q': 2, 'vc_d_f_q': 13107},
        '16x10': {'hc_i_f_s': 2, 'hc_d_f_s': 41943, 'hc_i_f_q': 5, 'hc_d_f_q': 18350}},
    21: {'all': {'vc_i_f_s': 0, 'vc_d_f_s': 29551, 'vc_i_f_q': 0, 'vc_d_f_q': 59103}},
}


def raster(n):
    return 'sd' if n in SD_ROWS else 'wide' if n in WIDE_ROWS else 'hd'


def lines(row):
    """525 or 625 for the SD rows, else 'hd'."""
    return _num(row, 'tl') if _num(row, 'row') in SD_ROWS else 'hd'


def format_code(row, field, aspect):
    n, a = _num(row, 'row'), ASPECTS.index(aspect)
    told = TOLD_FORMAT.get(n, {})
    for part in (aspect, 'all'):
        if field in told.get(part, {}):
            return told[part][field]
    hw, ha, sc, vw, va = (_num(row, c) for c in ('hw', 'ha', 'sc', 'vw', 'va'))
    interlaced = sc in (0, 1, 4, 5)
    if n in (23, 24):
        # The 720-sample SD rows are scaled as their 1440-sample rows.
        ha = 1440
    phdwt = PHDWT[raster(n)][a]
    phdwf = PHDWF[lines(row) if n in SD_ROWS else 'hd'][a]
    pvdwf = PVDWF[lines(row)]
    phdwo, pvdwo = phdwf, (563 if n in SPLIT_ROWS else vw) // 2
    fit_v = Fraction(va) if n not in SD_ROWS else Fraction(va * 2 - 1, 2)
    full_v = 563 if n in SPLIT_ROWS else vw
    coefficients = {
        # size letter + layout letter: horizontal, vertical source / display extent
        't_s': (Fraction(ha, 2 * phdwt), fit_v / (2 * PVDWT)),
        't_q': (Fraction(ha, phdwt), fit_v / PVDWT),
        'r_s': (Fraction(2 if n in SD_ROWS else 1), Fraction(1, 2) if interlaced else Fraction(1)),
        'f_s': (Fraction(hw, 2 * phdwf), Fraction(full_v, 2 * pvdwf)),
        'f_q': (Fraction(hw, phdwf), Fraction(full_v, pvdwf)),
        # The fourth size fits the active picture into half a field.
        'o_s': (Fraction(ha, 2 * phdwo), Fraction(va, full_v)),
    }
    plain = {
        'pz1': 62 if n in SD_ROWS else 238, 'pz2': 62 if n in SD_ROWS else 238, 'pz4': 62 if n in SD_ROWS else 238,
        'phdwt': phdwt, 'pvdwt': PVDWT,
        'phdwr_s': PHDWR_S['sd' if n in SD_ROWS else 'hd'], 'pvdwr_s': PVDWR_S[lines(row)],
        'phdwr_q': PHDWR_Q, 'pvdwr_q': PVDWR_Q, 'phdwf': phdwf, 'pvdwf': pvdwf, 'phdwo': phdwo, 'pvdwo': pvdwo,
    }
    if field in plain:
        return plain[field]
    # hc_i_t_s: direction, whole/fraction, size_layout
    direction, part, key = field[0], field[3], field[5:]
    whole, frac = fixed(coefficients[key][0 if direction == 'h' else 1])
    return whole if part == 'i' else frac


def format_code_origin(n):
    if n in TOLD_FORMAT:
        return 'told; the other values by the relations'
    return 'derived by the relations; real-size single and full-frame heights stand-in'


# ---- PICTURE_ADJ_ST -----------------------------------------------------------

# Row 2, the telling row: active edges, real-size pan limits, full frame.
PIC_ROW2 = {
    'phet_s_l_s': 280, 'phet_s_l_e': 1240, 'phet_s_r_s': 1238, 'phet_s_r_e': 0, 'phet_q_s': 279, 'phet_q_e': 0,
    'pher_s_l_s': 0, 'pher_s_l_e': 502, 'pher_s_r_s': 499, 'pher_s_r_e': 1000, 'pher_s_pos': 740,
    'pher_s_area': 459, 'pher_q_s': 0, 'pher_q_e': 500, 'pher_q_pos': 988, 'pher_q_area': 712,
    'phef_s_l_s': 0, 'phef_s_l_e': 1100, 'phef_s_r_s': 1098, 'phef_s_r_e': 0, 'phef_q_s': 0, 'phef_q_e': 2199,
    'pvet_s_u_s': 19, 'pvet_s_u_e': 290, 'pvet_s_l_s': 289, 'pvet_s_l_e': 560, 'pvet_q_s': 19, 'pvet_q_e': 560,
    'pver_s_u_s': 0, 'pver_s_u_e': 151, 'pver_s_l_s': 149, 'pver_s_l_e': 300, 'pver_s_pos': 137,
    'pver_s_area': 125, 'pver_q_s': 0, 'pver_q_e': 151, 'pver_q_pos': 212, 'pver_q_area': 199,
    'pvef_s_u_s': 0, 'pvef_s_u_e': 281, 'pvef_s_l_s': 281, 'pvef_s_l_e': 0, 'pvef_q_s': 0, 'pvef_q_e': 1124,
}
PIC_FIELDS = list(PIC_ROW2)
# Stand-in for the other rows: row 2's calibration, its active-edge
# positions moved by the row's blanking (samples, lines), its full-frame
# ends at the row's raster.
PIC_H_EDGES = ['phet_s_l_s', 'phet_q_s', 'pher_s_pos', 'pher_q_pos']
PIC_V_EDGES = ['pvet_s_u_s', 'pvet_s_u_e', 'pvet_s_l_s', 'pvet_s_l_e', 'pvet_q_s', 'pvet_q_e',
               'pver_s_pos', 'pver_q_pos']


def picture_adj(row, field, aspect):
    n = _num(row, 'row')
    hw, ha, tl, vw, va = (_num(row, c) for c in ('hw', 'ha', 'tl', 'vw', 'va'))
    vw = 563 if n in SPLIT_ROWS else vw
    v = PIC_ROW2[field]
    if n != 2:
        if field in PIC_H_EDGES:
            v += (hw - ha) - 280
        elif field in PIC_V_EDGES:
            v += (vw - va) - 23
        elif field in ('phet_s_l_e', 'phet_s_r_s'):
            # the middle of the active line: the single layout's halves meet there
            v = (hw - ha) + ha // 2 - (field == 'phet_s_r_s') * 2
        elif field in ('phef_s_l_e', 'phef_s_r_s'):
            v = hw // 2 - (field == 'phef_s_r_s') * 2
        elif field == 'phef_q_e':
            v = hw - 1
        elif field in ('pvef_s_u_e', 'pvef_s_l_s'):
            v = vw // 2
        elif field == 'pvef_q_e':
            v = tl - 1
    if field == 'pher_s_area' and aspect == '15x9':
        v += 2
    return v


def picture_adj_origin(n):
    return 'told' if n == 2 else "stand-in: row 2's calibration at the row's blanking and raster"


# ---- PICTURE_ADJ_2_ST -------------------------------------------------------------

QUADS = ['ul', 'ur', 'll', 'lr']
# Row 2 of 4:3, each group ul, ur, ll, lr.
PIC2_ROW2 = {
    'pht_q': [1319, 488, 1319, 488], 'phr_q': [1288, 457, 1288, 457], 'phf_q': [1288, 457, 1288, 457],
    'pht_d': [1319, 488, 1319, 488], 'phr_d': [1288, 457, 1288, 457], 'phf_d': [1287, 456, 1287, 456],
    'pht_s': [1333, 469, 1333, 469], 'phr_s': [1294, 450, 1294, 450], 'phf_s': [1294, 450, 1294, 450],
    'pho_s': [1294, 450, 1294, 450],
    'pvt_q': [64, 65, 390, 391], 'pvr_q': [43, 44, 369, 370], 'pvf_q': [68, 69, 394, 395],
    'pvt_d': [230, 231, 230, 231], 'pvr_d': [206, 207, 206, 207], 'pvf_d': [234, 235, 234, 235],
    'pvt_s': [96, 97, 366, 367], 'pvr_s': [60, 61, 358, 359], 'pvf_s': [103, 104, 358, 359],
    'pvo_s': [67, 68, 365, 366],
}
PIC2_FIELDS = ['%s_%s' % (g, q) for g in PIC2_ROW2 for q in QUADS]
# Stand-in: the horizontal fit and full-frame phases of the wide aspects,
# moved by these samples from 4:3 (the narrower picture starts later).
PIC2_ASPECT_SHIFT = {'4x3': 0, '15x9': 61, '16x9': 60, '16x10': 40}


def picture_adj_2(row, field, aspect):
    group, quad = field[:-3], field[-2:]
    v = PIC2_ROW2[group][QUADS.index(quad)]
    if group[:3] in ('pht', 'phf'):
        v += PIC2_ASPECT_SHIFT[aspect]
    return v


def picture_adj_2_origin(n):
    return 'told (4:3)' if n == 2 else "stand-in: row 2's phases"


# ---- afdBlankingTbl ---------------------------------------------------------------

# Keys in the order the records are stored; looked up by key.
AFD_ORDER = [0, 2, 4, 1, 3] + list(range(5, 71)) + [73, 74, 71, 72]
AFD_OVERRIDE = {23: (1716, 1440), 24: (1728, 1440), 51: (2200, 1920), 52: (2200, 1920), 53: (2640, 1920),
                67: (2750, 1920), 68: (2750, 1920), 69: (2750, 1920), 70: (2750, 1920)}


def afd_record(rows, key):
    """(TOTAL, ACTIVE) samples per line of format row `key`."""
    if key in AFD_OVERRIDE:
        return AFD_OVERRIDE[key]
    return _num(rows[key], 'hw'), _num(rows[key], 'ha')


# cursor_tbl_cpy: the sweep timing of each format row, stored in the key
# order of the AFD records. `H` (words per line) is the row's `hw` but on the
# SD rows (858, 864: one word per luma sample) and the half-rate dual-link
# rows 51-53 (the full-rate 2200, 2640). The other fields are our own, from
# the row's raster: V lines per frame, F1/F2 the lines of the two fields
# (V on progressive rows), ACTIVE the active words at H's rate, the
# blanking of one line and of a two-line sweep, TOTAL = H, FS the word clock.
CURSOR_H_OVERRIDE = {21: 858, 23: 858, 22: 864, 24: 864, 51: 2200, 52: 2200, 53: 2640}
FIELD_SCANS = (0, 1, 4, 5)    # interlaced and PsF scan codes
RATE = [60, 60 / 1.001, 50, 30, 30 / 1.001, 25, 24, 24 / 1.001]


def cursor_record(rows, key):
    """(H, V, F1, F2, ACTIVE, BLANK_1H, BLANK_2H, TOTAL, FS) of format row `key`."""
    r = rows[key]
    hw, ha, tl, sc, fr = (_num(r, c) for c in ('hw', 'ha', 'tl', 'sc', 'fr'))
    h = CURSOR_H_OVERRIDE.get(key, hw)
    f1, f2 = ((tl + 1) // 2, tl // 2) if sc in FIELD_SCANS else (tl, tl)
    active = ha * h // hw
    # Interlaced rows name their field rate, the others their frame rate.
    frames = RATE[fr] / 2 if sc in (0, 4, 5) else RATE[fr]
    return h, tl, f1, f2, active, h - active, 2 * (h - active), h, h * tl * frames / 1e6

