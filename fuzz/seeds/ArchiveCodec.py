#!/usr/bin/python3
"""Seeds of ArchiveCodecFuzz: stored forms of archive entries, made by the
archive packer of tools/archive."""
import os
import sys

import seedkit

sys.path.insert(0, os.path.join(seedkit.ROOT, 'tools', 'archive'))
import pack_archive  # noqa: E402

plain = {
    'empty': b'',
    'short': b'[HitScore]\r\n1=2500\r\n',
    'runs': b'abcabcabc' * 40 + b'x' * 300,
    'bytes': bytes(range(256)) * 3,
}
seedkit.write_seeds({name + '.lzo': pack_archive.stored_form(data) for name, data in plain.items()})
