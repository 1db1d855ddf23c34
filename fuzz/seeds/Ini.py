#!/usr/bin/python3
"""Seeds of IniFuzz: INI files as the game and programs write them, and the
odd corners of the format."""
import seedkit

seedkit.write_seeds({
    'hit_score.ini': '[HitScore]\r\n1=2500\r\n',
    'sections.ini': '; settings\n[A]\nx=1\n[B]\ny = 2 \n[A]\nz=3\n\n[ Spaced ]\n key = value with spaces  \n',
    'top_pairs.ini': 'top=1\nother=two\n[Next]\nk=v\t\n',
    'odd_lines.ini': '[]\n=empty key\nnovalue\na=\n[My Section]\na=1 ; note\n[x]]\n\tb=2\r\n',
    'long_line.ini': '[S]\nk=' + 'x' * 1022 + 'injected=1\nlast=1\n',
    'no_line_end.ini': '[S]\nk=v',
})
