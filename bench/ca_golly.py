#!/usr/bin/env python3
"""Converts between the CA cells text of tumbits-batch and Golly's RLE, so
that bgolly can run the same torus from the same start.

  ca_golly.py to-rle CELLS.txt RULE OUT.rle   e.g. RULE = B3/S23:T64,64
  ca_golly.py from-rle IN.rle W H OUT.txt

Cells text: one line per row, the top row of the picture first. Golly's
rows also run from the top, so line k of the text is Golly row k. bgolly
writes the bounding box of the live cells with its position on the torus
(whose cells run from -W/2 to W/2 - 1); from-rle puts them back in place.
Life states: 0 dead, anything odd alive. Brain (Generations /2/3): 1 firing,
2 refractory, the same numbers as the CA's Brain."""
import re
import sys


def rle_symbol(v, states):
    if states == 2:
        return 'o' if v & 1 else 'b'
    return '.' if v == 0 else chr(ord('A') + v - 1)


def to_rle(cells_path, rule, out_path):
    rows = [list(map(int, line.split())) for line in open(cells_path) if line.strip()]
    h, w = len(rows), len(rows[0])
    states = 2 if rule.upper().startswith('B') else 3
    lines = []
    for row in rows:
        s = ''.join(rle_symbol(v if states == 2 else min(v, 2), states) for v in row)
        out, i = '', 0
        while i < len(s):
            j = i
            while j < len(s) and s[j] == s[i]:
                j += 1
            out += (str(j - i) if j - i > 1 else '') + s[i]
            i = j
        lines.append(out)
    with open(out_path, 'w') as f:
        # Golly places a pattern that fills the whole bounded grid exactly.
        f.write('x = %d, y = %d, rule = %s\n' % (w, h, rule))
        f.write('$\n'.join(lines) + '!\n')


def from_rle(rle_path, w, h, out_path):
    text = open(rle_path).read()
    grid = [[0] * w for _ in range(h)]
    pos = re.search(r'#CXRLE.*Pos=(-?\d+),(-?\d+)', text)
    x0, y0 = (int(pos.group(1)), int(pos.group(2))) if pos else (-(w // 2), -(h // 2))
    body = ''.join(l for l in text.splitlines() if l and not l.startswith('#') and not l.startswith('x'))
    x, y, count = 0, 0, ''
    for ch in body:
        if ch.isdigit():
            count += ch
            continue
        n = int(count) if count else 1
        count = ''
        if ch == '!':
            break
        if ch == '$':
            y += n
            x = 0
            continue
        if ch in 'b.':
            v = 0
        elif ch == 'o':
            v = 1
        elif 'A' <= ch <= 'X':
            v = ord(ch) - ord('A') + 1
        else:
            continue
        for _ in range(n):
            gx = (x0 + x + w // 2) % w
            gy = (y0 + y + h // 2) % h
            grid[gy][gx] = v
            x += 1
    with open(out_path, 'w') as f:
        for row in grid:
            f.write(' '.join(map(str, row)) + '\n')


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == 'to-rle':
        to_rle(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) == 6 and sys.argv[1] == 'from-rle':
        from_rle(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        sys.exit(__doc__)
