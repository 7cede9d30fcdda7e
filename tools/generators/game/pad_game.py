#!/usr/bin/env python3
"""Pads a Windows executable to an exact size with deterministic filler.

Usage: pad_game.py INPUT OUTPUT LENGTH

The filler is appended after the image, where the loader never looks, so the program
still runs. It is pseudo-random rather than zeros so that nothing on the way (file
system, page cache) can treat the payload as sparse or compressible.
"""
import os
import random
import sys

source, target, length = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(source, "rb") as f:
    image = f.read()
if not image.startswith(b"MZ"):
    sys.exit(f"{source} does not begin with MZ")
if len(image) > length:
    sys.exit(f"{source} is {len(image)} bytes, more than {length}")

os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
filler = random.Random(0x676C6F616D).randbytes(length - len(image))
with open(target + ".tmp", "wb") as f:
    f.write(image)
    f.write(filler)
os.replace(target + ".tmp", target)
