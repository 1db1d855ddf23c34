"""Shared pieces of the seed makers in this folder (each NAME.py takes the
output folder as its only argument and writes valid inputs for the target
NAMEFuzz)."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def output_folder():
    """The folder named on the command line, made if missing."""
    if len(sys.argv) != 2:
        sys.exit('usage: %s OUTPUT_FOLDER' % os.path.basename(sys.argv[0]))
    os.makedirs(sys.argv[1], exist_ok=True)
    return sys.argv[1]


def write_seeds(seeds):
    """seeds: {file name: bytes or text}."""
    folder = output_folder()
    for name, content in seeds.items():
        if isinstance(content, str):
            content = content.encode('latin-1')
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(content)
