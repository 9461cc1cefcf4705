#!/usr/bin/env python3
"""Writes every clip of the game's sound table as a mono 16-bit WAV at 22050 Hz.

    tools/soundsynth/soundsynth.py [--out DIR] [NAME ...]

Everything is synthesised here from oscillators, noise and filters (dsp.py): nothing is recorded
or downloaded. Each sound has its own fixed seed, so a run writes the same files every time."""

import argparse
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import music  # noqa: E402
from dsp import fade, normalise, write_wav  # noqa: E402


def render(name):
    rng = random.Random(zlib.crc32(name.encode()))
    if name == "BGM":
        sig = music.render()
    else:
        sig = effects.SOUNDS[name](rng)
    if name in effects.LOOPS:
        return normalise(sig, effects.LEVELS.get(name, effects.LOOP_LEVEL))
    return fade(normalise(sig, effects.LEVELS.get(name, 0.89)), 0.001, 0.01)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "Audio", "Sounds"))
    parser.add_argument("names", nargs="*", help="only these sounds (default: all)")
    args = parser.parse_args()
    names = args.names or ["BGM"] + list(effects.SOUNDS)
    unknown = [n for n in names if n != "BGM" and n not in effects.SOUNDS]
    if unknown:
        parser.error("unknown sounds: " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        path = os.path.join(args.out, name + ".wav")
        sig = render(name)
        write_wav(path, sig)
        print(f"{path}: {len(sig) / 22050:.2f} s")


if __name__ == "__main__":
    main()
