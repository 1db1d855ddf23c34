#!/usr/bin/env python3
"""Instructions per call of chosen functions, from a callgrind run.

Usage: instruction_counts.py CALLGRIND_OUT NAME_REGEX [NAME_REGEX...]
For every regex: the calls made to matching functions from functions that do
not match it, their count and their inclusive instructions, and the mean per
call. The first regex is the one measured; with more than one, each line also
gives the ratio of the first one's mean to its own (a reference measured in
the same run).
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from frame_costs import Dump  # noqa: E402


def per_call(dump, pattern):
    calls = sum(n for (a, b), n in dump.call_counts.items()
                if b and pattern.search(b) and not (a and pattern.search(a)))
    cost = sum(c for (a, b), c in dump.call_cost.items()
               if b and pattern.search(b) and not (a and pattern.search(a)))
    return calls, cost


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    dump = Dump(sys.argv[1])
    rows = []
    for regex in sys.argv[2:]:
        calls, cost = per_call(dump, re.compile(regex))
        rows.append((regex, calls, cost, cost / calls if calls else 0.0))
    first = rows[0][3]
    for regex, calls, cost, mean in rows:
        ratio = f"   ratio {first / mean:6.2f}" if len(rows) > 1 and mean else ""
        print(f"{regex:<40} {calls:>8} calls {cost:>16,} instructions {mean:>16,.0f} a call{ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
