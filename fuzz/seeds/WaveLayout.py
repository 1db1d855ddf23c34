#!/usr/bin/python3
"""Seeds of WaveLayoutFuzz: WAVE files with their chunks in the order the
mixer takes, and in the orders it cannot take."""
import struct

import seedkit


def chunk(tag, data):
    return tag + struct.pack('<I', len(data)) + data


def riff(*chunks):
    body = b'WAVE' + b''.join(chunks)
    return b'RIFF' + struct.pack('<I', len(body)) + body


FORMAT = chunk(b'fmt ', struct.pack('<HHIIHH', 1, 2, 44100, 44100 * 4, 4, 16))
DATA = chunk(b'data', b'\0' * 16)

seedkit.write_seeds({
    'good.wav': riff(FORMAT, DATA),
    'junk-first.wav': riff(chunk(b'LIST', b'info'), FORMAT, DATA),
    'no-format.wav': riff(chunk(b'junk', b'not really a sound'), DATA),
    'data-first.wav': riff(DATA, FORMAT),
    'no-data.wav': riff(FORMAT),
    'not-wave.mp3': b'ID3\3\0\0\0\0\0\0',
})
