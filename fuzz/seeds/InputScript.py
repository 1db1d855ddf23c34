#!/usr/bin/python3
"""Seeds of InputScriptFuzz: the sessions of tools/sessions and a script of
every command and button name."""
import glob
import os

import seedkit

seeds = {}
for path in sorted(glob.glob(os.path.join(seedkit.ROOT, 'tools', 'sessions', '*.txt'))):
    with open(path, 'rb') as f:
        seeds[os.path.basename(path)] = f.read()
names = ['UP', 'UP-LEFT', 'LEFT', 'DOWN-LEFT', 'DOWN', 'DOWN-RIGHT', 'RIGHT', 'UP-RIGHT', 'START', 'SELECT',
         'L', 'R', 'A', 'B', 'X', 'Y', 'VOL+', 'VOL-', 'PUSH', 'upleft', 'volup', 'voldown', 'stick', '0x3000']
lines = ['# every command']
for i, name in enumerate(names):
    lines.append('frame %d: buttons %s' % (i * 2, name))
lines += ['frame 60: buttons A,B, UP', 'frame 61 buttons', 'frame 70: touch 160 120',
          'frame 71: touch -5 300', 'frame 72: release', 'frame 5: buttons START  # out of order',
          'frame 99999999999: release', 'bogus line']
seeds['every_command.txt'] = '\n'.join(lines) + '\n'
seedkit.write_seeds(seeds)
