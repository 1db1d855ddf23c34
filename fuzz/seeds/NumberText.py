#!/usr/bin/python3
"""Seeds of NumberTextFuzz: number texts; the first 8 bytes also read as a
double and the next four as a width and a number of decimals."""
import struct

import seedkit

seeds = {}
for i, text in enumerate(['3.14159', '-0', '1e308', '-1.7976931348623157e308', '4.9e-324', 'inf', '-nan',
                          '0x1p-3', '  12abc', '.5', '2500', '1234567890123', '']):
    seeds['text%02d.txt' % i] = text
for i, (value, width, decimals) in enumerate([(3.14159, 5, 2), (-2.5, -6, 1), (1e300, 600, 2000),
                                              (0.5, 2500, 5000), (float('nan'), 3, 0)]):
    seeds['raw%02d.bin' % i] = struct.pack('<dhh', value, width, decimals)
seedkit.write_seeds(seeds)
