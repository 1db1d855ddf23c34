#!/usr/bin/python3
"""Seeds of Mp3Fuzz: short MP3 files encoded by lame, as the game's music is
made: the game's own format (44100 Hz mono, 96 kbit/s), other MPEG-1,
MPEG-2 and MPEG-2.5 rates, variable bitrate, ID3 and APEv2 tags around the
frames; files cut short, with bytes after the frames or zero bytes and two
tags before them, or zero bytes first; lame's info frame alone, with its
LAME tag's delay and padding past the frames, with a CRC that does not
match, and in the middle of two files joined; ffmpeg's files
(tests/input_sound/data), whose LAME tag's CRC covers another range, and
lame's with its tag's CRC set over that range, in an info frame of 190
bytes or more and in a shorter one; silent layer I and II frames; and
random bytes with a .mp3 name."""
import math
import os
import random
import struct
import subprocess
import tempfile

import seedkit


def wav(rate, channels, seconds=0.2):
    frames = int(rate * seconds)
    samples = bytearray()
    for i in range(frames):
        v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
        samples += struct.pack('<h', v) * channels
    block = 2 * channels
    return (b'RIFF' + struct.pack('<I', 36 + len(samples)) + b'WAVEfmt ' +
            struct.pack('<IHHIIHH', 16, 1, channels, rate, rate * block, block, 16) +
            b'data' + struct.pack('<I', len(samples)) + bytes(samples))


def lame(rate, channels, options):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'in.wav')
        target = os.path.join(folder, 'out.mp3')
        with open(source, 'wb') as f:
            f.write(wav(rate, channels))
        subprocess.run(['lame', '--quiet'] + options + [source, target], check=True)
        with open(target, 'rb') as f:
            return f.read()


def ape_tag():
    item = struct.pack('<II', 5, 0) + b'Title\0tune!'
    size = len(item) + 32
    def part(flags):
        return b'APETAGEX' + struct.pack('<IIII', 2000, size, 1, flags) + bytes(8)
    return part(0xA0000000) + item + part(0x80000000)


def silent_frames(header, size, count=8):
    return (header + bytes(size - len(header))) * count


def id3v2(version=3, footer=False):
    body = b'TIT2' + struct.pack('>I', 6) + b'\0\0' + b'\3title'
    flags = 0x10 if footer else 0
    size = bytes([0, 0, 0, len(body)])
    return (b'ID3' + bytes([version, 0, flags]) + size + body +
            (b'3DI' + bytes([version, 0, flags]) + size if footer else b''))


def lame_crc(data):
    """The LAME tag's CRC-16 (polynomial 0x8005, lowest bit first, from 0)."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def ffmpeg_crc(frame, crc_at):
    """The LAME tag's CRC as ffmpeg computes it: over the info frame's first
    190 bytes, the CRC's own two bytes as 0, zero bytes past a shorter
    frame's end."""
    covered = bytearray(frame[:190].ljust(190, b'\0'))
    for i in (crc_at, crc_at + 1):
        if i < 190:
            covered[i] = 0
    return lame_crc(covered)


def with_lame_tag(mp3, frames, delay, padding, crc_matches=True, info_frame_bytes=None):
    """mp3 with its info frame's frame count (kept where None) and its LAME
    tag's delay and padding set, the tag's CRC made to match unless asked
    not to: over lame's range, or over ffmpeg's where the info frame's
    bytes are given."""
    out = bytearray(mp3)
    info = max(out.find(b'Info', 0, 40), out.find(b'Xing', 0, 40))
    tag = out.find(b'LAME', 0, 200)
    assert info > 0 and tag > 0
    if frames is not None:
        out[info + 8:info + 12] = struct.pack('>I', frames)
    out[tag + 21:tag + 24] = bytes([delay >> 4, (delay & 15) << 4 | padding >> 8, padding & 255])
    if crc_matches and info_frame_bytes:
        out[tag + 34:tag + 36] = struct.pack('>H', ffmpeg_crc(out[:info_frame_bytes], tag + 34))
    elif crc_matches:
        out[tag + 34:tag + 36] = struct.pack('>H', lame_crc(out[:tag + 34]))
    return bytes(out)


def first_frame(mp3):
    """The first frame of an MPEG-2 layer III file at 22050 Hz."""
    kbits = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160][mp3[2] >> 4]
    return mp3[:72000 * kbits // 22050 + (mp3[2] >> 1 & 1)]


def ffmpeg_file(name):
    with open(os.path.join(seedkit.ROOT, 'tests', 'input_sound', 'data', name + '.mp3'), 'rb') as f:
        return f.read()


random.seed(3)
game = lame(22050, 1, ['-b', '64'])
short_info = lame(22050, 1, ['-b', '56'])
seedkit.write_seeds({
    # Imperfect files that play what is whole of them.
    'cut-short.mp3': game[:-100],
    'zeros-after.mp3': game + bytes(600),
    'text-after.mp3': game + b'Ripped by somebody\n',
    'id3v24-appended.mp3': game + id3v2(4, footer=True),
    'id3-zeros-first.mp3': id3v2() + bytes(300) + game,
    'two-id3-first.mp3': id3v2() + id3v2() + game,
    'zeros-first.mp3': bytes(1024) + game,
    'zeros-id3-first.mp3': bytes(1024) + id3v2() + game,
    # lame's info frame and its LAME tag (as lame wrote it, in each lame
    # file here whose frames are long enough to hold it), alone and changed.
    'info-frame-alone.mp3': first_frame(game),
    'lame-tag-past-frames.mp3': with_lame_tag(game, None, 4095, 4095),
    'lame-tag-counts-fewer.mp3': with_lame_tag(game, 4, 576, 4095),
    'lame-tag-bad-crc.mp3': with_lame_tag(game, None, 0, 0, crc_matches=False),
    'two-joined.mp3': game + game,
    # ffmpeg's LAME tag CRC, as ffmpeg wrote it and set on lame's files: in
    # an info frame of 208 bytes and in one of 182.
    'ffmpeg-22050-mono.mp3': ffmpeg_file('ffmpeg-sweep-22050-mono'),
    'ffmpeg-44100-mono-96k.mp3': ffmpeg_file('ffmpeg-sweep-44100-mono-96k'),
    'ffmpeg-44100-stereo.mp3': ffmpeg_file('ffmpeg-sweep-44100-stereo'),
    'ffmpeg-crc-tag-past-frames.mp3': with_lame_tag(game, None, 4095, 4095, info_frame_bytes=len(first_frame(game))),
    'ffmpeg-crc-short-info-frame.mp3': with_lame_tag(short_info, None, 576, 1000,
                                                     info_frame_bytes=len(first_frame(short_info))),
    'game-44100-mono-96k.mp3': lame(44100, 1, ['-m', 'm', '-b', '96']),
    '48000-stereo.mp3': lame(48000, 2, ['-b', '64']),
    '32000-joint-vbr.mp3': lame(32000, 2, ['-V', '6']),
    '22050-mono.mp3': lame(22050, 1, ['-b', '32']),
    '16000-stereo.mp3': lame(16000, 2, ['-b', '24']),
    'tagged.mp3': lame(24000, 1, ['-b', '32', '--add-id3v2', '--tt', 'title', '--ta', 'artist']),
    '8000-mono.mp3': lame(8000, 1, ['-b', '16']),
    '11025-stereo-ape.mp3': lame(11025, 2, ['-b', '24']) + ape_tag(),
    'layer1-44100.mp3': silent_frames(b'\xff\xff\x80\xc0', 276),
    'layer2-22050.mp3': silent_frames(b'\xff\xf5\x80\xc0', 417),
    'noise.mp3': bytes(random.randrange(256) for _ in range(2000)),
})
