#!/usr/bin/python3
"""Packs files into a data archive the runtime's path resolver reads.

Layout (numbers little-endian): the entries' stored data, then the
directory (u8 name length, the name, i32 data offset, i32 stored size; a
zero length ends it), then the trailer "dvL" and the i32 directory offset.
Offsets count from the file's start, or, with --from-end, from its end
(negative), which lets the archive sit at the end of another file
(--prefix). An entry's stored data is its length (u32) and its LZO1X-1
stream.

Usage: pack_archive.py OUT FILE... [--from-end] [--prefix FILE]
Entries take the files' names without their folders.
"""
import argparse
import os
import struct

import lzo


def stored_form(data):
    """The stored data of one entry: length and LZO1X-1 stream."""
    return struct.pack('<I', len(data)) + lzo.compress(data, 1, False)


def build_archive(entries, from_end=False, prefix=b''):
    """entries: (name, stored bytes) pairs, in directory order."""
    body = bytearray(prefix)
    positions = []
    for _, stored in entries:
        positions.append(len(body))
        body += stored
    directory_at = len(body)
    directory_size = sum(1 + len(name.encode()) + 8 for name, _ in entries) + 1
    total = directory_at + directory_size + 7

    def offset(position):
        return position - total if from_end else position

    for (name, stored), position in zip(entries, positions):
        raw = name.encode()
        body += bytes([len(raw)]) + raw + struct.pack('<ii', offset(position), len(stored))
    body += b'\0' + b'dvL' + struct.pack('<i', offset(directory_at))
    return bytes(body)


def main():
    parser = argparse.ArgumentParser(description='Packs files into a data archive.')
    parser.add_argument('out')
    parser.add_argument('files', nargs='+')
    parser.add_argument('--from-end', action='store_true', help='offsets from the end of the file')
    parser.add_argument('--prefix', help='a file the archive is appended to')
    args = parser.parse_args()
    entries = []
    for path in args.files:
        with open(path, 'rb') as f:
            entries.append((os.path.basename(path), stored_form(f.read())))
    prefix = b''
    if args.prefix:
        with open(args.prefix, 'rb') as f:
            prefix = f.read()
    with open(args.out, 'wb') as f:
        f.write(build_archive(entries, args.from_end, prefix))


if __name__ == '__main__':
    main()
