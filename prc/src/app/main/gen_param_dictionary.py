#!/usr/bin/env python3
"""Generates the parameter store and the parameter dictionary table from
param_dictionary.tsv (one row per parameter id).

  --header FILE         the store layout, include/last_memory.h (committed)
  --check-header FILE   exit 1 unless FILE is what --header would write
  --table FILE          the dictionary table, param_dictionary.cpp (build tree)
  --offsets FILE        offsetof() of every stored id, for the dictionary test

The layout below gives what the dictionary cannot: which record sits where,
the size of every record and the gap bytes. The fields of each record come
from the dictionary in id order; every offset and size is checked here and
again by static_assert in the generated header.
"""

import argparse
import csv
import os
import re
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
TSV = os.path.join(HERE, 'param_dictionary.tsv')
COLUMNS = ['id', 'area', 'field', 'type', 'min', 'default', 'max', 'handler',
           'reset', 'default_set', 'note']
ID_COUNT = 1785
EMPTY_BOARD_ID = 831

# Areas of stored ids: ids, name, type, first field, its offset in the copy.
# The ids between areas are commands.
AREAS = [
    (0, 6, 'CONTROL_BOARD_ID', 'short', 'lstBoadId.idPlatform', 1320),
    (7, 14, 'CONTROL_PANEL', 'short', 'lstPanel.inputNo', 1334),
    (27, 34, 'CONTROL_CAPTURE', 'short', 'lstCapture.display', 1350),
    (42, 99, 'CONTROL_SYSTEM', 'short', 'lstSystem.displayBackLight', 1366),
    (119, 205, 'CONTROL_SYSTEM_ADD', 'short', 'lstSystem.error_beep', 1482),
    (206, 212, 'CONTROL_REAL_BOARD_ID', 'short', 'lstRealBoadId.idPlatform', 1656),
    (213, 243, 'CONTROL_DUMMY_SHORT', 'short', 'lstDummy.rsvShtTop', 1672),
    (244, 255, 'CONTROL_DUMMY_FLOAT', 'float', 'lstDummy.rsvFltTop', 1736),
    (257, 467, 'SDI_CONFIG', 'short', 'pstSdiConfig.iPsfSelect', 0),
    (480, 544, 'AUDIO_CONFIG', 'short', 'pstAudConfig.audLevRawData[0][0]', 422),
    (545, 555, 'PIC_CONFIG', 'short', 'pstPicConfig.picCsTrigger', 552),
    (556, 614, 'EYE_CONFIG', 'short', 'pstEyeConfig.relSlot', 574),
    (615, 616, 'ANALOG_CONFIG', 'short', 'pstAnalogConfig.format', 692),
    (617, 642, 'MPEG_CONFIG', 'short', 'pstMpegConfig.semiAutoSearch', 696),
    (643, 652, 'MPEG_CONFIG EXT', 'short', 'pstMpegConfig.errFreeze', 748),
    (657, 662, 'OUTPUT', 'short', 'pstAloConfig.opeMode', 0),
    (663, 669, 'CONTROL_DISPLAY', 'short', 'pstDisplay.inputNo', 0),
    (670, 674, 'SDI_COMMON', 'short', 'pstSdiCommon.fmtScanning', 14),
    (675, 712, 'SDI_WFM_1', 'short', 'pstWfm.inten', 24),
    (713, 713, 'SDI_WFM_2', 'float', 'pstWfm.gainVarVal', 100),
    (714, 746, 'SDI_WFM_3', 'short', 'pstWfm.gainMag', 104),
    (749, 762, 'SDI_VECTOR_1', 'short', 'pstVector.inten', 172),
    (763, 763, 'SDI_VECTOR_2', 'float', 'pstVector.gainVarVal', 200),
    (764, 803, 'SDI_VECTOR_3', 'short', 'pstVector.gainMag', 204),
    (805, 905, 'SDI_PICTURE_1', 'short', 'pstPicture.brightness', 284),
    (906, 914, 'SDI_PICTURE_2', 'float', 'pstPicture.slFDispRef[0]', 488),
    (915, 929, 'SDI_PICTURE_3', 'short', 'pstPicture.slGammaCalF', 524),
    (940, 1148, 'SDI_STATUS', 'short', 'pstStatSdi.logLog', 556),
    (1179, 1249, 'AUDIO', 'short', 'pstAudio.displayMode', 974),
    (1250, 1276, 'AUDIO EXT', 'short', 'pstAudio.audDolby_E_Dialnorm', 1116),
    (1277, 1277, 'AUDIO_STATUS', 'short', 'pstStatAudio.audioMode', 1170),
    (1284, 1289, 'EYE_1', 'short', 'pstEye.inten', 1172),
    (1290, 1290, 'EYE_2', 'float', 'pstEye.eyeGainVarValue', 1184),
    (1291, 1360, 'EYE_3', 'short', 'pstEye.eyeSweepSel', 1188),
    (1376, 1378, 'ANALOG_COMMON', 'short', 'pstAnalogCommon.fmtScanning', 1328),
    (1379, 1406, 'ANALOG_WFM_1', 'short', 'pstAnalogWfm.inten', 1336),
    (1407, 1407, 'ANALOG_WFM_2', 'float', 'pstAnalogWfm.gainVarVal', 1392),
    (1408, 1439, 'ANALOG_WFM_3', 'short', 'pstAnalogWfm.gainMag', 1396),
    (1448, 1461, 'ANALOG_VECTOR_1', 'short', 'pstAnalogVector.inten', 1460),
    (1462, 1462, 'ANALOG_VECTOR_2', 'float', 'pstAnalogVector.gainVarVal', 1488),
    (1463, 1480, 'ANALOG_VECTOR_3', 'short', 'pstAnalogVector.gainMag', 1492),
    (1483, 1513, 'ANALOG_PICTURE', 'short', 'pstAnalogPicture.brightness', 1528),
    (1514, 1551, 'ANALOG_STATUS', 'short', 'pstAnalogStat.extRefPhaseSdi', 1590),
    (1557, 1594, 'MPEG_WFM_1', 'short', 'pstMpegWfm.inten', 1668),
    (1595, 1595, 'MPEG_WFM_2', 'float', 'pstMpegWfm.gainVarVal', 1744),
    (1596, 1628, 'MPEG_WFM_3', 'short', 'pstMpegWfm.gainMag', 1748),
    (1631, 1644, 'MPEG_VECTOR_1', 'short', 'pstMpegVector.inten', 1816),
    (1645, 1645, 'MPEG_VECTOR_2', 'float', 'pstMpegVector.gainVarVal', 1844),
    (1646, 1669, 'MPEG_VECTOR_3', 'short', 'pstMpegVector.gainMag', 1848),
    (1671, 1709, 'MPEG_PICTURE', 'short', 'pstMpegPicture.brightness', 1896),
    (1710, 1730, 'MPEG_STATUS', 'short', 'pstMpegStatus.statusMode', 1974),
    (1731, 1772, 'DUMMY_SHORT', 'short', 'pstDummy.rsvShtTop', 2016),
    (1773, 1784, 'DUMMY_FLOAT', 'float', 'pstDummy.rsvFltTop', 2100),
]

# The copy an id's index selects: (first id, last id, kind, copy record).
INDEX_KINDS = [
    (0, 256, 'GLOBAL', 'LAST_MEMORY_ST'),
    (257, 656, 'SLOT', 'CONFIG_INPUT_ST'),
    (657, 662, 'OUTPUT', 'CONFIG_OUTPUT_ST'),
    (663, 1784, 'WINDOW', 'PRESET_DATA_ST'),
]

# Records whose fields are dictionary rows: type -> (size, what it holds).
LEAF_RECORDS = {
    'T_BOARD_ID': (14, 'Board ids of the platform and the six units, type in bits 0-5 and version in bits 8-15'),
    'T_PANEL': (16, 'Front-panel state'),
    'T_CAPTURE': (16, 'Capture settings'),
    'T_SYSTEM': (290, 'System settings: clock, network, alarm outputs, information display, STOPLUX calibrations'),
    'T_DUMMY_LST': (112, 'Reserve words of the control part'),
    'T_SDI_CONFIG': (422, 'SDI unit settings of an input slot'),
    'T_AUDIO_CONFIG': (130, 'Digital audio unit settings of an input slot'),
    'T_PIC_CONFIG': (22, 'Picture trigger settings of an input slot'),
    'T_EYE_CONFIG': (118, 'Eye-pattern unit settings of an input slot'),
    'T_ANALOG_CONFIG': (4, 'Composite unit settings of an input slot'),
    'T_MPEG_CONFIG': (72, 'MPEG unit settings of an input slot'),
    'T_ALO_CONFIG': (10, 'Analog output settings'),
    'T_DVI_CONFIG': (2, 'DVI output settings'),
    'T_DISPLAY': (14, 'Window state: input shown, menu page, display mode'),
    'T_SDI_COMMON': (10, 'SDI format record of a window'),
    'T_WFM': (148, 'SDI waveform settings of a window'),
    'T_VECTOR': (112, 'SDI vector settings of a window'),
    'T_PICTURE': (272, 'SDI picture settings of a window'),
    'T_STATUS_SDI': (418, 'SDI status page settings of a window'),
    'T_AUDIO': (196, 'Audio display settings of a window'),
    'T_STATUS_AUDIO': (2, 'Audio status mode of a window'),
    'T_EYE': (156, 'Eye-pattern and jitter display settings of a window'),
    'T_ANALOG_COMMON': (6, 'Composite format record of a window'),
    'T_ANALOG_WFM': (124, 'Composite waveform settings of a window'),
    'T_ANALOG_VECTOR': (68, 'Composite vector settings of a window'),
    'T_ANALOG_PICTURE': (62, 'Composite picture settings of a window'),
    'T_ANALOG_STATUS': (76, 'Composite status page settings of a window'),
    'T_MPEG_WFM': (148, 'MPEG waveform settings of a window'),
    'T_MPEG_VECTOR': (80, 'MPEG vector settings of a window'),
    'T_MPEG_PICTURE': (78, 'MPEG picture settings of a window'),
    'T_MPEG_STATUS': (42, 'MPEG status page settings of a window'),
    'T_DUMMY': (132, 'Reserve words of a window'),
}

# Records without parameter ids, member by member.
FIXED_RECORDS = {
    'T_SNMP': (1064, 'SNMP trap settings, written by the remote SNMP commands (no parameter ids).', [
        ('int16_t', 'snmpTrapIp1[4]', 'one address octet per word'),
        ('int16_t', 'snmpTrapIp2[4]', ''),
        ('int16_t', 'snmpTrapIp3[4]', ''),
        ('int16_t', 'snmpTrapIp4[4]', ''),
        ('int16_t', 'snmpTrapIp1Act', '0: traps go to that address'),
        ('int16_t', 'snmpTrapIp2Act', ''),
        ('int16_t', 'snmpTrapIp3Act', ''),
        ('int16_t', 'snmpTrapIp4Act', ''),
        ('char', 'snmpSysContact[256]', ''),
        ('char', 'snmpSysName[256]', ''),
        ('char', 'snmpSysLocation[256]', ''),
        ('char', 'snmpEnableAuthenTraps[256]', ''),
    ]),
}

# Records made of records, innermost first: type, size, what it holds, and
# its members (name, type, offset, copies).
CONTAINERS = [
    ('CONFIG_INPUT_ST', 768, 'Settings of the unit in one input slot.', [
        ('pstSdiConfig', 'T_SDI_CONFIG', 0, 1),
        ('pstAudConfig', 'T_AUDIO_CONFIG', 422, 1),
        ('pstPicConfig', 'T_PIC_CONFIG', 552, 1),
        ('pstEyeConfig', 'T_EYE_CONFIG', 574, 1),
        ('pstAnalogConfig', 'T_ANALOG_CONFIG', 692, 1),
        ('pstMpegConfig', 'T_MPEG_CONFIG', 696, 1),
    ]),
    ('CONFIG_OUTPUT_ST', 12, 'Settings of one output.', [
        ('pstAloConfig', 'T_ALO_CONFIG', 0, 1),
        ('pstDviConfig', 'T_DVI_CONFIG', 10, 1),
    ]),
    ('PRESET_DATA_ST', 2148, 'Settings of one display window.', [
        ('pstDisplay', 'T_DISPLAY', 0, 1),
        ('pstSdiCommon', 'T_SDI_COMMON', 14, 1),
        ('pstWfm', 'T_WFM', 24, 1),
        ('pstVector', 'T_VECTOR', 172, 1),
        ('pstPicture', 'T_PICTURE', 284, 1),
        ('pstStatSdi', 'T_STATUS_SDI', 556, 1),
        ('pstAudio', 'T_AUDIO', 974, 1),
        ('pstStatAudio', 'T_STATUS_AUDIO', 1170, 1),
        ('pstEye', 'T_EYE', 1172, 1),
        ('pstAnalogCommon', 'T_ANALOG_COMMON', 1328, 1),
        ('pstAnalogWfm', 'T_ANALOG_WFM', 1336, 1),
        ('pstAnalogVector', 'T_ANALOG_VECTOR', 1460, 1),
        ('pstAnalogPicture', 'T_ANALOG_PICTURE', 1528, 1),
        ('pstAnalogStat', 'T_ANALOG_STATUS', 1590, 1),
        ('pstMpegWfm', 'T_MPEG_WFM', 1668, 1),
        ('pstMpegVector', 'T_MPEG_VECTOR', 1816, 1),
        ('pstMpegPicture', 'T_MPEG_PICTURE', 1896, 1),
        ('pstMpegStatus', 'T_MPEG_STATUS', 1974, 1),
        ('pstDummy', 'T_DUMMY', 2016, 1),
    ]),
    ('LAST_MEMORY_ST', 13472, 'The parameter store.', [
        ('hostname', 'char', 0, 256),
        ('lstSnmp', 'T_SNMP', 256, 1),
        ('lstBoadId', 'T_BOARD_ID', 1320, 1),
        ('lstPanel', 'T_PANEL', 1334, 1),
        ('lstCapture', 'T_CAPTURE', 1350, 1),
        ('lstSystem', 'T_SYSTEM', 1366, 1),
        ('lstRealBoadId', 'T_BOARD_ID', 1656, 1),
        ('lstDummy', 'T_DUMMY_LST', 1672, 1),
        ('lstConfigInput', 'CONFIG_INPUT_ST', 1784, 4),
        ('lstConfigOutput', 'CONFIG_OUTPUT_ST', 4856, 2),
        ('lstPresetData', 'PRESET_DATA_ST', 4880, 4),
    ]),
]

# The 2-byte gaps, by byte of the copy they sit in (store or window).
GAPS = {
    'LAST_MEMORY_ST': [1670, 1734],
    'PRESET_DATA_ST': [170, 486, 554, 1334, 1666, 1814],
}
GAP_BYTES = 52
# Where each copy starts in the store: floats must sit on 4-byte boundaries.
COPY_BASE = {'LAST_MEMORY_ST': 0, 'CONFIG_INPUT_ST': 1784, 'CONFIG_OUTPUT_ST': 4856,
             'PRESET_DATA_ST': 4880}

C_TYPE = {'short': 'int16_t', 'float': 'float'}
C_SIZE = {'short': 2, 'float': 4, 'char': 1}


class DictionaryError(Exception):
    pass


def fail(msg):
    raise DictionaryError(msg)


def number(text, what):
    if not re.fullmatch(r'-?\d+(\.\d+)?', text):
        fail(f'{what}: "{text}" is not a number')
    return float(text)


def read_rows(path=TSV):
    """Reads and checks the dictionary; returns one dict per id."""
    with open(path, newline='', encoding='utf-8') as f:
        reader = csv.reader(f, delimiter='\t', quoting=csv.QUOTE_NONE)
        header = next(reader)
        if header != COLUMNS:
            fail(f'{path}: header must be {COLUMNS}')
        rows = []
        for line, cells in enumerate(reader, start=2):
            if len(cells) != len(COLUMNS):
                fail(f'line {line}: {len(cells)} columns')
            r = dict(zip(COLUMNS, cells))
            where = f'id {r["id"]} (line {line})'
            if r['id'] != str(len(rows)):
                fail(f'line {line}: id {r["id"]} where {len(rows)} comes next')
            r['id'] = int(r['id'])
            if not re.fullmatch(r'act_\w+|-', r['handler']):
                fail(f'{where}: handler "{r["handler"]}"')
            if r['type'] == 'command':
                if any(r[c] for c in ('field', 'min', 'default', 'max', 'reset', 'default_set')):
                    fail(f'{where}: a command has no field, range or default')
            elif r['type'] in C_TYPE:
                parse_stored(r, where)
            else:
                fail(f'{where}: type "{r["type"]}"')
            rows.append(r)
    if len(rows) != ID_COUNT:
        fail(f'{len(rows)} ids, expected {ID_COUNT}')
    return rows


def parse_stored(r, where):
    m = re.fullmatch(r'([A-Za-z]\w*)\.([A-Za-z]\w*)((?:\[\d+\])*)', r['field'])
    if not m:
        fail(f'{where}: field "{r["field"]}"')
    r['record'], r['member'] = m.group(1), m.group(2)
    r['index'] = [int(i) for i in re.findall(r'\d+', m.group(3))]
    r['lo'] = number(r['min'], where + ' min')
    r['hi'] = number(r['max'], where + ' max')
    d = r['default']
    if d == '-':
        r['def_kind'], r['defs'] = 'NONE', [0.0] * 4
    elif d == 'scan':
        # The measurement defaults write the empty-slot id; the id scan then
        # puts the detected one in.
        r['def_kind'], r['defs'] = 'SCAN', [float(EMPTY_BOARD_ID)] * 4
    elif '/' in d:
        parts = d.split('/')
        if len(parts) != 4:
            fail(f'{where}: per-window default needs four values')
        r['def_kind'] = 'WINDOW'
        r['defs'] = [number(p, where + ' default') for p in parts]
    else:
        r['def_kind'], r['defs'] = 'VALUE', [number(d, where + ' default')] * 4
    if r['reset']:
        r['ini'] = number(r['reset'], where + ' reset')
    elif r['def_kind'] in ('VALUE', 'SCAN'):
        r['ini'] = r['defs'][0]
    else:
        fail(f'{where}: default "{d}" needs a reset value')
    written = [] if r['def_kind'] == 'NONE' else r['defs']
    for v in written + [r['ini']]:
        if not r['lo'] <= v <= r['hi']:
            fail(f'{where}: {v:g} outside {r["min"]}..{r["max"]}')
    if r['default_set'] not in ('system', 'measurement'):
        fail(f'{where}: default_set "{r["default_set"]}"')
    if r['type'] == 'short' and any(v != int(v) for v in [r['lo'], r['hi'], r['ini']] + r['defs']):
        fail(f'{where}: a 16-bit field takes whole numbers')


def index_kind(ident):
    for first, last, kind, copy in INDEX_KINDS:
        if first <= ident <= last:
            return kind, copy
    fail(f'id {ident} outside every copy')


def area_table(rows):
    """Areas in id order, command runs included; checks the area column."""
    areas, ident = [], 0
    for first, last, name, typ, field, offset in AREAS + [(ID_COUNT, None, None, None, None, None)]:
        if ident < first:
            areas.append(dict(first=ident, last=first - 1, name='COMMAND', type='command',
                              field=None, offset=-1))
        if last is not None:
            areas.append(dict(first=first, last=last, name=name, type=typ, field=field,
                              offset=offset))
            ident = last + 1
    for n, a in enumerate(areas):
        for r in rows[a['first']:a['last'] + 1]:
            r['area_no'] = n
            if r['area'] != a['name'] or r['type'] != a['type']:
                fail(f'id {r["id"]}: {r["area"]}/{r["type"]} in area {a["name"]}/{a["type"]}')
            if index_kind(r['id']) != index_kind(a['first']):
                fail(f'area {a["name"]} spans two kinds of copy')
        if a['field'] and rows[a['first']]['field'] != a['field']:
            fail(f'area {a["name"]} starts with {rows[a["first"]]["field"]}, not {a["field"]}')
    return areas


def rule_offset(area, ident):
    """Id-to-field rule: first field of the area plus one step per id."""
    return area['offset'] + C_SIZE[area['type']] * (ident - area['first'])


def leaf_fields(rows):
    """Fields of each record member (lstPanel, pstWfm, ...) in id order."""
    fields = {}
    for r in rows:
        if r['type'] == 'command':
            continue
        members = fields.setdefault(r['record'], [])
        if members and members[-1]['name'] == r['member']:
            f = members[-1]
            f['ids'].append(r['id'])
            f['indexes'].append(r['index'])
            f['rows'].append(r)
        else:
            if any(f['name'] == r['member'] for f in members):
                fail(f'id {r["id"]}: {r["field"]} is not next to the rest of its array')
            members.append(dict(name=r['member'], type=r['type'], ids=[r['id']],
                                indexes=[r['index']], rows=[r]))
    for record, members in fields.items():
        for f in members:
            dims = [max(i[k] for i in f['indexes']) + 1 for k in range(len(f['indexes'][0]))]
            expect = [[]]
            for d in dims:
                expect = [e + [i] for e in expect for i in range(d)]
            if f['indexes'] != expect or any(r['type'] != f['type'] for r in f['rows']):
                fail(f'{record}.{f["name"]}: elements must run in order, of one type')
            f['dims'] = dims
            f['count'] = len(expect)
    return fields


def layout(rows):
    """Lays the dictionary's fields into the records; returns the records
    and the offset of every stored id in its copy."""
    fields = leaf_fields(rows)
    copy_of = {}
    for name, _, _, members in CONTAINERS:
        for member, typ, _, _ in members:
            if typ in LEAF_RECORDS:
                copy_of[member] = name
    unused_gaps = {copy: list(gaps) for copy, gaps in GAPS.items()}

    def take_gap(copy, at):
        if at in unused_gaps.get(copy, []):
            unused_gaps[copy].remove(at)
            return True
        return False

    records = {}      # type -> its members as laid in each record of that type
    offsets = {}      # id -> offset in its copy
    for name, _, _, members in CONTAINERS:
        for member, typ, at, _ in members:
            if typ not in LEAF_RECORDS:
                continue
            size = LEAF_RECORDS[typ][0]
            if member not in fields:
                fail(f'no dictionary field for {member}')
            pos, laid = 0, []
            for f in fields.pop(member):
                while take_gap(name, at + pos):
                    laid.append(('gap', at + pos))
                    pos += 2
                step = C_SIZE[f['type']]
                if f['type'] == 'float' and (COPY_BASE[name] + at + pos) % 4:
                    fail(f'{member}.{f["name"]}: float off a 4-byte boundary')
                for i, ident in enumerate(f['ids']):
                    offsets[ident] = at + pos + step * i
                laid.append(('field', f))
                pos += step * f['count']
            while pos < size and take_gap(name, at + pos):
                laid.append(('gap', at + pos))
                pos += 2
            if pos != size:
                fail(f'{member} ({typ}): fields take {pos} bytes, the record has {size}')
            shape = [(k, v['name'], v['type'], v['dims']) if k == 'field' else (k, v - at)
                     for k, v in laid]
            if typ in records and records[typ]['shape'] != shape:
                fail(f'{typ}: {member} differs from {records[typ]["members"][0]}')
            records.setdefault(typ, dict(shape=shape, laid=[], members=[]))
            records[typ]['members'].append(member)
            records[typ]['laid'].append(laid)
    if fields:
        fail(f'fields of unknown records: {sorted(fields)}')
    # Containers: members at their offsets, gaps between them.
    for name, size, _, members in CONTAINERS:
        pos = 0
        for member, typ, at, copies in members:
            while pos < at and take_gap(name, pos):
                pos += 2
            if pos != at:
                fail(f'{name}.{member} at {pos}, expected {at}')
            pos += copies * record_size(typ)
        while pos < size and take_gap(name, pos):
            pos += 2
        if pos != size:
            fail(f'{name}: members take {pos} bytes, the record has {size}')
    if any(unused_gaps.values()):
        fail(f'gaps not placed: {unused_gaps}')
    gap_bytes = 2 * sum(len(g) * copies_in_store(c) for c, g in GAPS.items())
    if gap_bytes != GAP_BYTES:
        fail(f'{gap_bytes} gap bytes, expected {GAP_BYTES}')
    return records, offsets, copy_of


def record_size(typ):
    for table in (LEAF_RECORDS, FIXED_RECORDS):
        if typ in table:
            return table[typ][0]
    for name, size, _, _ in CONTAINERS:
        if name == typ:
            return size
    return C_SIZE[typ]


def copies_in_store(copy):
    for _, typ, _, copies in CONTAINERS[-1][3]:
        if typ == copy:
            return copies
    return 1


def check_offsets(rows, areas, offsets):
    for r in rows:
        if r['type'] == 'command':
            continue
        want = rule_offset(areas[r['area_no']], r['id'])
        if offsets[r['id']] != want:
            fail(f'id {r["id"]} ({r["field"]}): laid at {offsets[r["id"]]}, the rule gives {want}')


def load():
    rows = read_rows()
    areas = area_table(rows)
    records, offsets, copy_of = layout(rows)
    check_offsets(rows, areas, offsets)
    return rows, areas, records, copy_of


# ---------------------------------------------------------------------------
# Output

GENERATED = ('// Generated by gen_param_dictionary.py from param_dictionary.tsv: do not edit.\n'
             '// Change the dictionary and regenerate (docs/parameters.md).\n')


def id_span(ids):
    """Ids as runs: "7", "57-60", "42-99, 119-205"."""
    runs = []
    for i in ids:
        if runs and i == runs[-1][1] + 1:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    return ', '.join(str(a) if a == b else f'{a}-{b}' for a, b in runs)


def comment_block(text):
    return ['// ' + line for line in textwrap.wrap(text, 76)]


def member_line(ctype, decl, comment):
    line = f'    {ctype} {decl};'
    if comment:
        line = f'{line:<44}// {comment}'
    return line


def note_of(f):
    # The reset value belongs to the range tables, not to the member's meaning.
    note = re.sub(r'(^|; )reset -?\d+$', '', f['rows'][0]['note'])
    return note.strip()


def leaf_struct(typ, rec):
    size, text = LEAF_RECORDS[typ]
    spans = []
    for member, laid in zip(rec['members'], rec['laid']):
        ids = [i for k, v in laid if k == 'field' for i in v['ids']]
        spans.append(f'{member} ids {id_span(ids)}' if len(rec['members']) > 1 else f'ids {id_span(ids)}')
    out = comment_block(f'{text} ({"; ".join(spans)}).') + [f'struct {typ} {{']
    several = len(rec['members']) > 1
    for kind, v in rec['laid'][0]:
        if kind == 'gap':
            out.append(member_line('int16_t', f'gap_{v}', 'gap, never reached by an id'))
            continue
        dims = ''.join(f'[{d}]' for d in v['dims'])
        comment = '' if several else id_span(v['ids'])
        note = note_of(v)
        if note and not several:
            comment += ': ' + note
        out.append(member_line(C_TYPE[v['type']], v['name'] + dims, comment))
    out.append('};')
    out.append(f'static_assert(sizeof({typ}) == {size}, "{typ}");')
    return out


def fixed_struct(typ):
    size, text, members = FIXED_RECORDS[typ]
    out = comment_block(text) + [f'struct {typ} {{']
    out += [member_line(ctype, decl, comment) for ctype, decl, comment in members]
    out += ['};', f'static_assert(sizeof({typ}) == {size}, "{typ}");']
    return out


def container_struct(name, size, text, members):
    out = comment_block(text) + [f'struct {name} {{']
    asserts = [f'static_assert(sizeof({name}) == {size}, "{name}");']
    pos = 0
    for member, typ, at, copies in members:
        while pos < at:
            out.append(member_line('int16_t', f'gap_{pos}', 'gap, never reached by an id'))
            pos += 2
        decl = member + (f'[{copies}]' if copies > 1 else '')
        out.append(member_line(typ, decl, ''))
        asserts.append(f'static_assert(offsetof({name}, {member}) == {at}, "{name}.{member}");')
        pos = at + copies * record_size(typ)
    while pos < size:
        out.append(member_line('int16_t', f'gap_{pos}', 'gap, never reached by an id'))
        pos += 2
    return out + ['};'] + asserts


def header_text(areas, records):
    out = [GENERATED.rstrip('\n'), '#pragma once', '''
// The parameter store LAST_MEMORY_ST (13,472 bytes): every setting of the
// instrument, kept in battery-backed memory, mirrored by c_core inside the
// `last_preset` segment and by the display program. Its layout is also the
// stored format (little-endian), so every offset is binding.
//
// Every member with a parameter id is a signed 16-bit word or a 32-bit float,
// in id order; the comment gives its id. A gap_N member is padding at byte N
// of the store or of the window record; it travels with the stored block.
'''.rstrip('\n'), '', '#include <cstddef>', '#include <cstdint>', '',
           '#include "last_memory_values.h"', '']
    done = set()

    def emit(typ):
        if typ in done or typ in C_SIZE:
            return
        done.add(typ)
        if typ in FIXED_RECORDS:
            out.extend(fixed_struct(typ))
        elif typ in LEAF_RECORDS:
            out.extend(leaf_struct(typ, records[typ]))
        else:
            name, size, text, members = next(c for c in CONTAINERS if c[0] == typ)
            for _, sub, _, _ in members:
                emit(sub)
            out.extend(container_struct(name, size, text, members))
        out.append('')

    emit('LAST_MEMORY_ST')
    out.append('// First field of every area of stored ids, at the offset the id-to-field rule')
    out.append('// starts from (in the store, an input slot, an output or a window).')
    for a in areas:
        if a['field']:
            _, copy = index_kind(a['first'])
            out.append(f'static_assert(offsetof({copy}, {a["field"]}) == {a["offset"]}, "{a["name"]}");')
    return '\n'.join(out) + '\n'


def c_number(v):
    return str(int(v)) if v == int(v) else f'{v:g}f'


def table_text(rows, areas):
    out = [GENERATED.rstrip('\n'), '#include <cstddef>', '', '#include "param_dictionary.h"', '',
           f'const int PARAM_AREA_COUNT = {len(areas)};', '',
           '// name, first id, last id, type, index, first field, last field',
           'const PARAM_AREA_ST PARAM_AREA_TBL[] = {']
    for a in areas:
        kind, copy = index_kind(a['first'])
        last = rows[a['last']]
        last_off = f'offsetof({copy}, {last["field"]})' if a['field'] else '-1'
        out.append(f'    {{"{a["name"]}", {a["first"]}, {a["last"]}, PARAM_{a["type"].upper()}, '
                   f'PARAM_INDEX_{kind}, {a["offset"]}, {last_off}}},')
    out += ['};', '',
            '// id, area, offset, type, default kind, default set, min, max, ini, defaults, handler',
            'const PARAM_DICT_ST PARAM_DICT_TBL[PARAM_ID_COUNT] = {']
    for r in rows:
        handler = 'nullptr' if r['handler'] == '-' else f'"{r["handler"]}"'
        if r['type'] == 'command':
            out.append(f'    {{{r["id"]}, {r["area_no"]}, -1, PARAM_COMMAND, PARAM_DEF_NONE, '
                       f'PARAM_SET_NONE, 0, 0, 0, {{0, 0, 0, 0}}, {handler}}},')
            continue
        area = areas[r['area_no']]
        defs = ', '.join(c_number(v) for v in r['defs'])
        out.append(f'    {{{r["id"]}, {r["area_no"]}, {rule_offset(area, r["id"])}, '
                   f'PARAM_{r["type"].upper()}, PARAM_DEF_{r["def_kind"]}, '
                   f'PARAM_SET_{r["default_set"].upper()}, {c_number(r["lo"])}, {c_number(r["hi"])}, '
                   f'{c_number(r["ini"])}, {{{defs}}}, {handler}}},  // {r["field"]}')
    out.append('};')
    return '\n'.join(out) + '\n'


def offsets_text(rows, copy_of):
    out = [GENERATED.rstrip('\n'),
           '// PARAM_FIELD(id, copy record, member path) for every stored id.']
    for r in rows:
        if r['type'] != 'command':
            out.append(f'PARAM_FIELD({r["id"]}, {copy_of[r["record"]]}, {r["field"]})')
    return '\n'.join(out) + '\n'


# A handler definition, or a row without work of its own (STORE_ONLY).
HANDLER_DEF = re.compile(r'^(?:int\s+|STORE_ONLY\()(act_\w+)\s*[(),]', re.M)
# A row of a handler table, ACTION_ROW(id, handler, steps...) or a variant
# such as UNIT_ACTION_ROW, which defines the handler of that id.
ACTION_ROW = re.compile(r'^\w*ACTION_ROW\(\s*(\d+)\s*,\s*(act_\w+)\s*[,)]', re.M)

# The record beyond the parameter range that closes the action table.
ACT_END = (1785, 'act_end')


def action_handlers(rows):
    """(id, handler) of every ACTION_TBL record, in id order."""
    return [(r['id'], r['handler']) for r in rows if r['handler'] != '-'] + [ACT_END]


def actions_text(rows, sources):
    """ACTION_TBL, and a placeholder for every handler no source file defines."""
    defined = set()
    records = action_handlers(rows)
    handler_of = dict(records)
    for path in sources:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        defined.update(HANDLER_DEF.findall(text))
        for pid, h in ACTION_ROW.findall(text):
            if handler_of.get(int(pid)) != h:
                raise DictionaryError(f'{os.path.basename(path)}: id {pid} has no handler {h}')
            defined.add(h)
    names = sorted({h for _, h in records})
    pending = [h for h in names if h not in defined]
    out = [GENERATED.rstrip('\n'), '#include "c_core_act.h"', '',
           '// Handlers whose area is not built yet: they do nothing beyond the store.']
    out += [f'int {h}(short, GUI_MSG_UNI *) {{ return 0; }}' for h in pending]
    out += ['', f'const int ACTION_TBL_COUNT = {len(records)};', '',
            'const ACTION_ST ACTION_TBL[] = {']
    out += [f'    {{{i}, {h}}},' for i, h in records]
    out.append('};')
    return '\n'.join(out) + '\n'


def handlers_text(rows):
    out = [GENERATED.rstrip('\n'), '#pragma once', '// Every action handler of the parameter ids.', '',
           '#include "msg_records.h"', '']
    out += [f'int {h}(short display, GUI_MSG_UNI *paramp);' for h in sorted({h for _, h in action_handlers(rows)})]
    return '\n'.join(out) + '\n'


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--header')
    ap.add_argument('--check-header')
    ap.add_argument('--table')
    ap.add_argument('--offsets')
    ap.add_argument('--actions', help='ACTION_TBL source to write')
    ap.add_argument('--handlers', help='handler declarations header to write')
    ap.add_argument('--sources', nargs='*', default=[], help='c_core sources that define handlers')
    args = ap.parse_args()
    try:
        rows, areas, records, copy_of = load()
    except DictionaryError as e:
        print(f'param_dictionary.tsv: {e}', file=sys.stderr)
        return 1
    header = header_text(areas, records)
    if args.header:
        write(args.header, header)
    if args.table:
        write(args.table, table_text(rows, areas))
    if args.offsets:
        write(args.offsets, offsets_text(rows, copy_of))
    if args.actions:
        try:
            write(args.actions, actions_text(rows, args.sources))
        except DictionaryError as e:
            print(f'handler table: {e}', file=sys.stderr)
            return 1
    if args.handlers:
        write(args.handlers, handlers_text(rows))
    if args.check_header:
        with open(args.check_header, encoding='utf-8') as f:
            if f.read() != header:
                print(f'{args.check_header} is not what param_dictionary.tsv gives: run '
                      f'gen_param_dictionary.py --header {args.check_header}', file=sys.stderr)
                return 1
        print(f'{args.check_header} matches param_dictionary.tsv')
    return 0


if __name__ == '__main__':
    sys.exit(main())
