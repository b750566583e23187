#!/usr/bin/env python3
"""Every message that c_core and its helpers print ends its line.

c_core, c_usbio_o, c_usbio_i and c_usbpanel write their messages one at a
time into one log: a message without its line end glues the next one onto
it ("Cannot make /tmp/cap_xga.bmp !!ERROR!:c_core_capture()").  This walks
every print call of their sources whose format is written out (printf,
fprintf, fputs, MPEG_PRINT, a format chosen by ?: included) and checks that
each of its texts ends with a line end; a format that ends with a "%s"
passes its line end on from the text it prints.

  messages_end_their_lines_test.py SOURCE_DIR...
"""
import re
import sys
from pathlib import Path

# The print calls, up to the opening parenthesis; for fprintf the stream.
CALL = re.compile(r'\b(?:printf|fputs|MPEG_PRINT|fprintf\s*\(\s*\w+\s*,)\s*\(?')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
LINE_END = re.compile(r'(\\n|\\r|%s)$')


def format_texts(source, at):
    """The texts a format written at `at` can be: the literals of each
    alternative of a ?:, or None when the format is no literal."""
    depth, texts, current, i = 0, [], [], at
    while i < len(source):
        c = source[i]
        if c == '"':
            m = LITERAL.match(source, i)
            current.append(m.group(1))
            i = m.end()
            continue
        if c in '([':
            depth += 1
        elif c in ')]':
            if depth == 0:
                break
            depth -= 1
        elif c == ',' and depth == 0:
            break
        elif c == ':' and depth == 0 and current:
            texts.append(''.join(current))
            current = []
        elif c == '?' and depth == 0:
            current = []  # the condition holds no text
        i += 1
    if current:
        texts.append(''.join(current))
    return texts or None


def main(folders):
    faults, seen = [], 0
    for folder in folders:
        for path in sorted(Path(folder).glob('*.[ch]*')):
            source = path.read_text(errors='replace')
            # Comments hold no prints.
            source = re.sub(r'//[^\n]*|/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), source, flags=re.S)
            for m in CALL.finditer(source):
                texts = format_texts(source, m.end())
                if texts is None:
                    continue
                seen += 1
                for text in texts:
                    if not LINE_END.search(text):
                        line = source.count('\n', 0, m.start()) + 1
                        faults.append(f'{path}:{line}: "{text}" ends no line')
    for fault in faults:
        print(fault)
    if seen < 100:
        print(f'only {seen} print calls found: the scan has lost its way')
        return 1
    print(f'{seen} print calls, {len(faults)} without their line end')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
