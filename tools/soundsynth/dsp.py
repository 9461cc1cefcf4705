"""Small signal-processing kit of the sound synthesiser: oscillators, noise, filters, envelopes,
a formant voice and WAV output. Signals are lists of floats at RATE samples per second."""

import math
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


def n_samples(seconds):
    return max(1, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix_into(dst, src, start=0.0, gain=1.0, wrap=False):
    """Adds src into dst from `start` seconds; with wrap the part beyond the end continues at the
    beginning, which is how the music loop stays seamless."""
    offset = int(round(start * RATE))
    n = len(dst)
    for i, v in enumerate(src):
        j = offset + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def scale(sig, gain):
    return [v * gain for v in sig]


def curve(points, seconds):
    """A breakpoint curve [(t, value), ...] sampled over `seconds`, linear between points."""
    out = []
    n = n_samples(seconds)
    k = 0
    for i in range(n):
        t = i / RATE
        while k < len(points) - 2 and t > points[k + 1][0]:
            k += 1
        (t0, v0), (t1, v1) = points[k], points[min(k + 1, len(points) - 1)]
        if t1 <= t0:
            out.append(v1 if t >= t1 else v0)
        else:
            a = min(max((t - t0) / (t1 - t0), 0.0), 1.0)
            out.append(v0 + (v1 - v0) * a)
    return out


def env_perc(seconds, attack=0.004, decay=None):
    """Fast attack, exponential decay, and a short release so that the end is silent."""
    n = n_samples(seconds)
    decay = decay if decay is not None else seconds / 5.0
    a = max(1, int(attack * RATE))
    r = max(1, min(int(0.01 * RATE), n // 4))
    out = []
    for i in range(n):
        t = i / RATE
        g = math.exp(-t / decay) if decay > 0 else 1.0
        out.append(g * min(1.0, i / a, (n - 1 - i) / r))
    return out


def fade(sig, fade_in=0.003, fade_out=0.01):
    n = len(sig)
    fi, fo = min(n, int(fade_in * RATE)), min(n, int(fade_out * RATE))
    for i in range(fi):
        sig[i] *= i / fi
    for i in range(fo):
        sig[n - 1 - i] *= i / fo
    return sig


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def _blep(t, dt):
    """The correction that takes the alias-making corner out of a jump at phase 0 (PolyBLEP)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, seconds=None, shape="sine", phase=0.0):
    """freq may be a number or a per-sample list (a sweep, whose length is then the length).
    Saw and square waves are band-limited, so high notes do not fold back as hiss."""
    n = len(freq) if isinstance(freq, list) else n_samples(seconds)
    out = []
    p = phase % 1.0
    for i in range(n):
        f = freq[i] if isinstance(freq, list) else freq
        dt = min(abs(f) / RATE, 0.5)
        if shape == "sine":
            out.append(math.sin(TAU * p))
        elif shape == "tri":
            out.append(4.0 * abs(p - math.floor(p + 0.5)) - 1.0)
        elif shape == "saw":
            out.append(2.0 * p - 1.0 - _blep(p, dt))
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
            out.append(v + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt))
        p = (p + f / RATE) % 1.0
    return out


def partials(freq, seconds, ratios, decays, gains, attack=0.002):
    """Inharmonic partials with their own decays: bells, metal, marimba. The short attack keeps
    the strike from clicking."""
    n = n_samples(seconds)
    out = [0.0] * n
    rise = max(1, int(attack * RATE))
    tail = max(1, min(int(0.02 * RATE), n // 4))  # a note cut short must not click
    for r, d, g in zip(ratios, decays, gains):
        f = freq * r
        if f >= RATE / 2:
            continue
        w = TAU * f / RATE
        for i in range(n):
            out[i] += g * math.sin(w * i) * math.exp(-i / (d * RATE)) * min(1.0, i / rise, (n - 1 - i) / tail)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def lowpass(sig, cutoff):
    """One-pole low-pass; cutoff may be a per-sample list."""
    out = []
    y = 0.0
    for i, x in enumerate(sig):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1.0 - math.exp(-TAU * min(c, RATE * 0.45) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [x - l for x, l in zip(sig, low)]


class Biquad:
    """Band-pass filter (constant peak gain), retunable while it runs."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(1000.0, 5.0)

    def set(self, freq, q):
        freq = min(max(freq, 20.0), RATE * 0.45)
        w = TAU * freq / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        self.b0, self.b2 = alpha / a0, -alpha / a0
        self.a1, self.a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0

    def run(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def bandpass(sig, freq, q):
    """freq may be a per-sample list; the filter is retuned every 32 samples."""
    f = Biquad()
    out = []
    for i, x in enumerate(sig):
        if i % 32 == 0:
            f.set(freq[i] if isinstance(freq, list) else freq, q)
        out.append(f.run(x))
    return out


def normalise(sig, peak=0.89):
    m = max((abs(v) for v in sig), default=0.0)
    return sig if m == 0 else [v * peak / m for v in sig]


def loopable(sig, crossfade):
    """Folds the tail of a rendered sound over its start so that it loops without a seam: the
    result is `crossfade` seconds shorter than the input."""
    f = int(crossfade * RATE)
    n = len(sig) - f
    out = sig[:n]
    for i in range(f):
        a = i / f
        out[i] = sig[i] * math.sqrt(a) + sig[n + i] * math.sqrt(1.0 - a)
    return out


# --- voices ---

# Formant frequencies (Hz) of the vowels, for a man's voice; women's and children's are higher.
VOWELS = {
    "a": (730, 1090, 2440),
    "e": (530, 1840, 2480),
    "i": (290, 2250, 3000),
    "o": (520, 860, 2410),
    "u": (320, 800, 2240),
    "h": (600, 1400, 2500),  # breath: the vowel around it, mostly noise
    "n": (260, 1200, 2500),  # nasal murmur
    "m": (250, 1000, 2300),
    "w": (300, 700, 2200),
}


class Resonator:
    """A two-pole formant resonator with unit gain at 0 Hz; cascading them gives the falling
    spectrum of a voice, with each formant as a peak."""

    def __init__(self):
        self.y1 = self.y2 = 0.0
        self.set(500.0, 80.0)

    def set(self, freq, bandwidth):
        freq = min(max(freq, 50.0), RATE * 0.45)
        self.c = -math.exp(-TAU * bandwidth / RATE)
        self.b = 2.0 * math.exp(-math.pi * bandwidth / RATE) * math.cos(TAU * freq / RATE)
        self.a = 1.0 - self.b - self.c

    def run(self, x):
        y = self.a * x + self.b * self.y1 + self.c * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def voice(keys, seconds, formant_scale=1.0, breath=0.04, rasp=0.0, seed=1, vibrato=4.5):
    """A voice-like sound: glottal pulses at pitch `keys` through a cascade of formant resonators.

    keys: [(t, vowel, pitch Hz, loudness 0..1, breathiness 0..1), ...]; values are interpolated
    between keys. rasp adds irregular pitch jitter and noise (a rough voice)."""
    rng = random.Random(seed)
    n = n_samples(seconds)

    def track(index):
        return curve([(k[0], k[index]) for k in keys], seconds)

    pitch, loud, airy = track(2), track(3), track(4)
    forms = [curve([(k[0], VOWELS[k[1]][j] * formant_scale) for k in keys], seconds) for j in range(3)]
    # Two fixed upper formants give the voice its presence.
    upper = (3300.0 * formant_scale, 3750.0 * formant_scale)
    bandwidths = (60.0, 90.0, 150.0, 200.0, 250.0)
    filters = [Resonator() for _ in range(5)]
    for f, freq in zip(filters[3:], upper):
        f.set(freq, bandwidths[filters.index(f)])
    open_quotient = 0.6
    out = []
    phase = 0.0
    jitter = 0.0
    prev = 0.0
    for i in range(n):
        t = i / RATE
        if i % 32 == 0:
            jitter = rng.uniform(-1.0, 1.0) * rasp
            for j in range(3):
                filters[j].set(forms[j][i], bandwidths[j] * (1.0 + rasp))
        f0 = pitch[i] * (1.0 + 0.012 * math.sin(TAU * vibrato * t) + 0.04 * jitter)
        phase += f0 / RATE
        if phase >= 1.0:
            phase -= 1.0
        # Glottal flow: a smooth pulse while the folds are open, nothing while closed.
        x = phase / open_quotient
        flow = 6.75 * x * x * (1.0 - x) if x < 1.0 else 0.0
        a = airy[i]
        src = (flow - prev) * 40.0 * (1.0 - a)  # the mouth radiates the flow's change
        prev = flow
        src += rng.uniform(-1.0, 1.0) * (a + breath + rasp * 0.3) * 0.5
        y = src
        for f in filters:
            y = f.run(y)
        out.append(y * loud[i])
    return fade(normalise(highpass(out, 80.0)), 0.01, 0.04)


def write_wav(path, sig):
    frames = bytearray()
    for v in sig:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
