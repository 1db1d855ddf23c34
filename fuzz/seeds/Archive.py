#!/usr/bin/python3
"""Seeds of ArchiveFuzz: data archives made by the archive packer of
tools/archive, with entries of the names the target looks up: offsets from
the start and from the end, an archive appended to another file, a name
twice, an empty entry."""
import os
import sys

import seedkit

sys.path.insert(0, os.path.join(seedkit.ROOT, 'tools', 'archive'))
import pack_archive  # noqa: E402

files = [
    ('smalfont.bmp', b'BM' + bytes(range(60))),
    ('titre.png', b'\x89PNG\r\n\x1a\n' + b'picture' * 20),
    ('Hit Score.ini', b'[HitScore]\r\n1=2500\r\n'),
    ('notes.txt', b'one\r\ntwo\r\nthree\r\n'),
]
entries = [(name, pack_archive.stored_form(data)) for name, data in files]
seedkit.write_seeds({
    'plain.dvl': pack_archive.build_archive(entries),
    'from_end.dvl': pack_archive.build_archive(entries, from_end=True),
    'appended.dvl': pack_archive.build_archive(entries, from_end=True, prefix=b'\x7fELF program' * 8),
    'twice.dvl': pack_archive.build_archive(entries[:2] + [('TITRE.PNG', pack_archive.stored_form(b'second'))]),
    'empty_entry.dvl': pack_archive.build_archive([('a', pack_archive.stored_form(b''))]),
    'no_entries.dvl': pack_archive.build_archive([]),
})
