#!/usr/bin/python3
"""Seeds of PngFuzz: PNG files of every kind the reader takes (and grey
with alpha, which it refuses)."""
import images
import seedkit

seedkit.write_seeds(images.png_seeds())
