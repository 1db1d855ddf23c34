#!/usr/bin/python3
"""Seeds of BmpFuzz: BMP files of every depth the reader takes."""
import images
import seedkit

seedkit.write_seeds(images.bmp_seeds())
