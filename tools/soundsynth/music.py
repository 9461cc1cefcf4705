"""The background music: 16 bars at 120 beats a minute (32 s), bass, plucked chords, a bell lead
and light drums. Every note is mixed into a ring the length of the piece, so the tails of the
last bar sound over the first one and the loop has no seam."""

import math
import random

from dsp import RATE, TAU, bandpass, env_perc, highpass, lowpass, mix_into, mul, n_samples, noise, osc, partials

BPM = 120
BEAT = 60.0 / BPM
BARS = 16
LENGTH = BARS * 4 * BEAT

# Chords of each bar as MIDI notes (root first), in C major: two rounds of C Am F G, then a
# lifted second half that turns back to G so that the first bar follows naturally.
PROGRESSION = ["C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "G"]
CHORDS = {"C": (48, 52, 55), "Am": (45, 48, 52), "F": (41, 45, 48), "G": (43, 47, 50), "Em": (40, 43, 47)}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def pluck(f, seconds, bright=0.5):
    body = partials(f, seconds, (1, 2, 3, 4.01), (0.35, 0.2, 0.12, 0.07), (1, 0.5 * bright, 0.3 * bright, 0.15))
    return body


def bass_note(f, seconds):
    s = mul(osc(f, seconds, "tri"), env_perc(seconds, 0.004, 0.25))
    return lowpass([a + 0.3 * b for a, b in zip(s, osc(f * 2, seconds))], 900)


def bell(f, seconds):
    return partials(f, seconds, (1, 2.0, 3.0, 4.16, 5.43), (0.5, 0.35, 0.2, 0.12, 0.08), (1, 0.4, 0.2, 0.12, 0.06))


def kick(rng):
    s = 0.3
    f = [50 + 110 * math.exp(-i / (0.025 * RATE)) for i in range(n_samples(s))]
    return mul(osc(f, s), env_perc(s, 0.001, 0.09))


def snap(rng):
    s = 0.18
    return mul(bandpass(noise(s, rng), 1800, 1.2), env_perc(s, 0.001, 0.04))


def hat(rng):
    s = 0.06
    return mul(highpass(noise(s, rng), 6000), env_perc(s, 0.0005, 0.012))


def melody(rng):
    """A tune that walks the scale in small steps, landing on chord tones on the strong beats,
    with a rhythm that alternates every bar and fills up in the second half."""
    scale = [60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79]
    rhythms = [(0, 1.0, 1.5, 2.0, 3.0), (0, 0.5, 1.0, 2.0, 2.5, 3.0), (0, 0.5, 1.0, 1.5, 2.0, 3.0, 3.5)]
    notes = []
    prev = 4
    for bar, name in enumerate(PROGRESSION):
        tones = [n % 12 for n in CHORDS[name]]
        rhythm = rhythms[2] if bar >= 8 and bar % 2 else rhythms[bar % 2]
        for k, beat in enumerate(rhythm):
            strong = beat in (0, 2.0)
            near = [i for i in range(len(scale)) if abs(i - prev) <= 3 and i != prev]
            cands = [i for i in near if scale[i] % 12 in tones] if strong else near
            prev = rng.choice(cands or near)
            notes.append(((bar * 4 + beat) * BEAT, scale[prev]))
    return notes


def render(seed=7):
    rng = random.Random(seed)
    n = n_samples(LENGTH)
    out = [0.0] * n
    k, sn, ht = kick(rng), snap(rng), hat(rng)
    for bar, name in enumerate(PROGRESSION):
        root, third, fifth = CHORDS[name]
        t0 = bar * 4 * BEAT
        # Bass: root, root, fifth, root on the eighths of each half bar.
        for step, note in enumerate((root, root, root + 7, root, root, root + 12, root + 7, root)):
            mix_into(out, bass_note(hz(note - 12 if note > 47 else note), BEAT * 0.55), t0 + step * BEAT / 2, 0.55,
                     wrap=True)
        # Chords on the off-beats.
        for beat in (0.5, 1.5, 2.5, 3.5):
            for note in (root + 12, third + 12, fifth + 12):
                mix_into(out, pluck(hz(note), BEAT * 1.2, 0.6), t0 + beat * BEAT, 0.12, wrap=True)
        # Drums: kick on 1 and 3, a soft snap on 2 and 4, hats on the eighths.
        for beat in range(4):
            mix_into(out, k if beat % 2 == 0 else sn, t0 + beat * BEAT, 0.7 if beat % 2 == 0 else 0.25, wrap=True)
        for eighth in range(8):
            mix_into(out, ht, t0 + eighth * BEAT / 2, 0.08 if eighth % 2 else 0.05, wrap=True)
    for t, note in melody(rng):
        mix_into(out, bell(hz(note + 12), BEAT * 2.5), t, 0.22, wrap=True)
    return out
