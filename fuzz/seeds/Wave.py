#!/usr/bin/python3
"""Seeds of WaveFuzz: WAVE files in every form the reader takes (8 or 16
bits, mono or stereo, rates at both ends, the extensible format), with their chunks in several
orders and odd chunks padded, and a few it refuses."""
import math
import struct

import seedkit


def chunk(tag, data, length=None):
    pad = b'\0' if len(data) % 2 else b''
    return tag + struct.pack('<I', len(data) if length is None else length) + data + pad


def riff(*chunks):
    body = b'WAVE' + b''.join(chunks)
    return b'RIFF' + struct.pack('<I', len(body)) + body


def fmt(channels, rate, bits, tag=1, extra=b''):
    block = channels * bits // 8
    return chunk(b'fmt ', struct.pack('<HHIIHH', tag, channels, rate, rate * block, block, bits) + extra)


def tone(channels, bits, frames):
    out = bytearray()
    for i in range(frames):
        v = math.sin(i * 0.3)
        for _ in range(channels):
            out += bytes([int(128 + 100 * v)]) if bits == 8 else struct.pack('<h', int(20000 * v))
    return bytes(out)


def data(channels, bits, frames=64):
    return chunk(b'data', tone(channels, bits, frames))


seeds = {}
for channels in (1, 2):
    for bits in (8, 16):
        name = '%s-%d' % ('mono' if channels == 1 else 'stereo', bits)
        seeds[name + '.wav'] = riff(fmt(channels, 22050, bits), data(channels, bits))
        seeds[name + '-data-first.wav'] = riff(chunk(b'LIST', b'odd'), data(channels, bits, 33), fmt(channels, 44100, bits))
seeds['junk-first.wav'] = riff(chunk(b'junk', b'padding'), chunk(b'PAD ', b'x'), fmt(1, 11025, 16, extra=b'\0\0'), data(1, 16))
seeds['rate-1k.wav'] = riff(fmt(1, 1000, 8), data(1, 8, 200))
seeds['rate-384k.wav'] = riff(fmt(2, 384000, 16), data(2, 16, 200))
seeds['fact-list.wav'] = riff(fmt(2, 48000, 16), chunk(b'fact', struct.pack('<I', 64)), chunk(b'LIST', b'INFOISFT'), data(2, 16))
extensible = struct.pack('<HHI', 22, 16, 3) + struct.pack('<H', 1) + b'\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71'
seeds['extensible-pcm.wav'] = riff(fmt(2, 48000, 16, tag=0xFFFE, extra=extensible), data(2, 16))
seeds['no-data.wav'] = riff(fmt(2, 44100, 16))
seeds['float.wav'] = riff(fmt(2, 44100, 32, tag=3), data(2, 32 // 2))
# Recordings cut short: the data chunk runs past the end of the file, at a
# frame's end and inside one.
cut = riff(fmt(2, 22050, 16), data(2, 16, 100))
seeds['cut-short.wav'] = cut[:-40]
seeds['cut-short-mid-frame.wav'] = cut[:-41]
seedkit.write_seeds(seeds)
