#!/usr/bin/python3
"""Seeds of StringCommandsFuzz: a text, a search text, a replacement, a
start and a count, separated by NUL bytes."""
import seedkit

seedkit.write_seeds({
    'replace.bin': b'one two one two\0one\0three\0\x02\0\x05',
    'split.bin': b',a,,b,c,,\0,\0\0\x00\0\x7f',
    'empty.bin': b'\0\0\0\0',
    'number.bin': b'12.5\0.5\05\0\xff\0\x03',
    'high_bytes.bin': bytes(range(1, 256)) + b'\0\x80\x81\0z\0\x10\0\x10',
})
