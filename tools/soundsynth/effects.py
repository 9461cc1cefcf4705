"""The game's sound effects, ambience loops and voices, each made from scratch by dsp.py."""

import math
import random

from dsp import (RATE, TAU, bandpass, curve, env_perc, fade, highpass, loopable, lowpass, mix_into,
                 mul, n_samples, noise, normalise, osc, partials, scale, silence, voice)


# --- building blocks ---

def thud(freq, seconds, rng, bright=1200.0, body=0.12):
    sweep = curve([(0, freq * 2.2), (0.03, freq), (seconds, freq * 0.6)], seconds)
    tone = mul(osc(sweep, seconds), env_perc(seconds, 0.002, body))
    hit = mul(lowpass(noise(seconds, rng), bright), env_perc(seconds, 0.001, 0.025))
    return [a + 0.6 * b for a, b in zip(tone, hit)]


def blip(notes, step, shape="square", tone=0.3, decay=0.08):
    """Short notes one after another, the game's coin and button voice."""
    seconds = step * (len(notes) - 1) + decay * 4
    out = silence(seconds)
    for k, f in enumerate(notes):
        d = decay * 4
        s = mul(osc(f, d, shape), env_perc(d, 0.002, decay))
        s = [0.5 * a + tone * b for a, b in zip(s, osc(f * 2, d))]
        mix_into(out, s, k * step)
    return fade(out)


def metal(freq, seconds, decay, rng, strike=0.5):
    ratios = (1.0, 2.76, 5.40, 8.93, 13.34, 3.9)
    decays = tuple(decay * d for d in (1.0, 0.7, 0.45, 0.3, 0.2, 0.6))
    gains = (1.0, 0.7, 0.5, 0.35, 0.2, 0.3)
    ring = partials(freq, seconds, ratios, decays, gains)
    hit = mul(highpass(noise(seconds, rng), 2000), env_perc(seconds, 0.0005, 0.012))
    return [a + strike * b for a, b in zip(ring, hit)]


def whoosh(seconds, rng, f_from, f_to, q=2.0, peak=0.5):
    sweep = curve([(0, f_from), (seconds, f_to)], seconds)
    env = curve([(0, 0), (seconds * peak, 1), (seconds, 0)], seconds)
    return mul(bandpass(noise(seconds, rng), sweep, q), env)


def bubble(freq, seconds=0.06):
    sweep = curve([(0, freq), (seconds, freq * 2.2)], seconds)
    return mul(osc(sweep, seconds), env_perc(seconds, 0.002, seconds / 3))


def crackles(seconds, rate, rng, loud=1.0):
    out = silence(seconds)
    t = 0.0
    while t < seconds:
        t += rng.expovariate(rate)
        d = rng.uniform(0.004, 0.02)
        c = mul(highpass(noise(d, rng), rng.uniform(1500, 4000)), env_perc(d, 0.0005, d / 3))
        mix_into(out, c, t, loud * rng.uniform(0.3, 1.0), wrap=True)
    return out


# --- the table ---

def sonic_brand(rng):
    """The maker's jingle: a bright bell arpeggio that lands on a chord with a sparkle."""
    out = silence(2.0)
    notes = (523.25, 659.25, 783.99, 1046.5)
    for k, f in enumerate(notes):
        b = partials(f, 1.6, (1, 2.0, 3.01, 4.2), (0.6, 0.4, 0.25, 0.12), (1, 0.45, 0.25, 0.12))
        mix_into(out, b, 0.11 * k, 0.7)
    for f in (523.25, 659.25, 783.99):
        mix_into(out, partials(f * 2, 1.4, (1, 2.0), (0.5, 0.3), (0.5, 0.2)), 0.48, 0.35)
    for k in range(10):
        mix_into(out, partials(rng.uniform(2500, 4200), 0.25, (1,), (0.05,), (1,)), 0.5 + 0.06 * k, 0.15)
    return fade(out, 0.002, 0.2)


def ad_audio_jingle(rng):
    """The house audio ad: a plucked five-note hook over a soft bass, ending on a bright chord."""
    out = silence(2.0)
    hook = ((0.0, 587.33), (0.16, 739.99), (0.32, 880.0), (0.48, 739.99), (0.64, 987.77))
    for t, f in hook:
        pluck = partials(f, 0.6, (1, 2.0, 3.0), (0.18, 0.1, 0.05), (1, 0.35, 0.15))
        mix_into(out, pluck, t, 0.6)
    for t, f in ((0.0, 146.83), (0.32, 110.0), (0.64, 123.47)):
        bass = mul(lowpass(osc(f, 0.45, "saw"), 700), env_perc(0.45, 0.01, 0.16))
        mix_into(out, bass, t, 0.45)
    for f in (587.33, 739.99, 880.0, 1174.66):
        mix_into(out, partials(f, 1.1, (1, 2.0), (0.45, 0.25), (1, 0.3)), 0.84, 0.3)
    for k in range(6):
        mix_into(out, partials(rng.uniform(3000, 4500), 0.2, (1,), (0.04,), (1,)), 0.86 + 0.05 * k, 0.12)
    return fade(out, 0.002, 0.25)


def impact_hard(variant):
    def make(rng):
        f = (70, 82, 62)[variant]
        s = thud(f, 0.45, rng, bright=(1500, 2200, 1100)[variant], body=0.11)
        crack = mul(bandpass(noise(0.45, rng), 900 + 400 * variant, 1.5), env_perc(0.45, 0.001, 0.04))
        return fade([a + 0.5 * b for a, b in zip(s, crack)])
    return make


def impact_soft(rng):
    return fade(lowpass(thud(90, 0.3, rng, bright=600, body=0.06), 900))


def collect(variant):
    def make(rng):
        base = (987.77, 1046.5, 1174.66, 1318.51)[variant]
        return blip([base, base * 4 / 3], 0.07, "square", 0.5, 0.06)
    return make


def level_completed(rng):
    out = silence(2.4)
    melody = ((0.0, 523.25), (0.14, 659.25), (0.28, 783.99), (0.42, 1046.5))
    for t, f in melody:
        tone = mul(osc(f, 0.5, "saw"), env_perc(0.5, 0.01, 0.2))
        mix_into(out, lowpass(tone, 3000), t, 0.5)
    for f in (523.25, 659.25, 783.99, 1046.5):
        d = 1.8
        v = curve([(0, f), (d, f)], d)
        tone = mul(lowpass(osc(v, d, "saw"), 2500), env_perc(d, 0.02, 0.7))
        mix_into(out, tone, 0.6, 0.3)
    mix_into(out, crackles(1.5, 25, rng, 0.12), 0.6)
    return fade(out, 0.002, 0.3)


def cheer(rng):
    """A small crowd: a dozen voices shouting vowels at their own pitches over a noisy roar."""
    seconds = 2.2
    out = silence(seconds)
    for k in range(12):
        pitch = rng.uniform(160, 420)
        start = rng.uniform(0, 0.35)
        d = rng.uniform(1.1, 1.7)
        v1, v2 = rng.choice("aeo"), rng.choice("aou")
        keys = [(0, "h", pitch * 0.9, 0, 0.6), (0.08, v1, pitch * 1.15, 1, 0.1),
                (d * 0.6, v2, pitch, 0.8, 0.15), (d, v2, pitch * 0.85, 0, 0.4)]
        mix_into(out, voice(keys, d, 1.0 + (pitch - 160) / 600, seed=rng.randint(1, 10 ** 6)), start, 0.18)
    roar = mul(lowpass(bandpass(noise(seconds, rng), 900, 1.0), 2500), curve([(0, 0), (0.3, 0.15), (seconds, 0)], seconds))
    mix_into(out, roar)
    return fade(out, 0.01, 0.3)


def thumps(rng):
    out = silence(1.1)
    for k, t in enumerate((0.0, 0.22, 0.44, 0.62, 0.8)):
        mix_into(out, thud(60 + 8 * (k % 2), 0.3, rng, 700, 0.07), t, 0.8 - 0.1 * k)
    return fade(out)


def level_failed(rng):
    """Three falling notes on a muted horn, the last one sagging."""
    out = silence(2.2)
    for k, (t, f, d) in enumerate(((0, 392.0, 0.36), (0.4, 369.99, 0.36), (0.8, 349.23, 1.3))):
        sweep = curve([(0, f), (d * 0.3, f), (d, f * (0.88 if k == 2 else 0.98))], d)
        wah = curve([(0, 500), (0.12, 1400), (d, 500)], d)
        tone = bandpass(osc(sweep, d, "saw"), wah, 1.6)
        mix_into(out, mul(tone, curve([(0, 0), (0.03, 1), (d * 0.8, 0.8), (d, 0)], d)), t)
    return fade(out)


def ui_accept(rng):
    return blip([880.0, 1318.5], 0.06, "tri", 0.4, 0.05)


def ui_back(rng):
    return blip([987.77, 659.25], 0.06, "tri", 0.4, 0.05)


def ui_reset(rng):
    s = 0.45
    tone = mul(osc(curve([(0, 1400), (s, 300)], s), s, "tri"), env_perc(s, 0.005, 0.15))
    w = whoosh(s, rng, 3000, 600, 1.5, 0.3)
    return fade([0.6 * a + 0.8 * b for a, b in zip(tone, w)])


def pop_bubble(rng):
    s = 0.12
    tone = mul(osc(curve([(0, 380), (0.05, 1300), (s, 1500)], s)), env_perc(s, 0.001, 0.025))
    click = mul(highpass(noise(s, rng), 3000), env_perc(s, 0.0005, 0.004))
    return fade([a + 0.4 * b for a, b in zip(tone, click)])


def anvil(rng):
    s = 1.6
    ring = metal(320, s, 0.55, rng, 0.9)
    body = thud(55, s, rng, 800, 0.09)
    return fade([a + 0.8 * b for a, b in zip(ring, body)], 0.001, 0.2)


def clank(rng):
    s = 0.5
    return fade(metal(610, s, 0.12, rng, 0.6), 0.001, 0.05)


def gas(rng):
    """A steady hiss with a slow flutter; loops."""
    s = 3.0 + 0.3
    hiss = bandpass(noise(s, rng), curve([(0, 3500), (1.1, 4200), (2.2, 3300), (s, 3800)], s), 1.2)
    flutter = [0.75 + 0.25 * math.sin(TAU * 3.0 * i / RATE) for i in range(len(hiss))]
    return loopable(mul(hiss, flutter), 0.3)


def lava(rng):
    """Thick bubbling: a deep rumble with slow low bloops."""
    s = 3.3
    rumble = lowpass(lowpass(noise(s, rng), 180), 240)
    rumble = normalise(rumble, 0.5)
    out = rumble[:]
    t = 0.0
    while t < s:
        t += rng.uniform(0.15, 0.45)
        d = rng.uniform(0.12, 0.25)
        b = mul(osc(curve([(0, rng.uniform(70, 120)), (d, rng.uniform(180, 260))], d)), env_perc(d, 0.01, d / 3))
        mix_into(out, b, t, rng.uniform(0.4, 0.9), wrap=True)
    return loopable(out, 0.3)


def rolling_rock(rng):
    s = 2.3
    rumble = lowpass(lowpass(noise(s, rng), 140), 200)
    grit = bandpass(noise(s, rng), 500, 0.8)
    bumps = [0.6 + 0.4 * math.sin(TAU * 5.0 * i / RATE) * math.sin(TAU * 1.7 * i / RATE) for i in range(len(grit))]
    out = [2.0 * a + 0.15 * b * c for a, b, c in zip(rumble, grit, bumps)]
    return loopable(out, 0.3)


def toilet_flush(rng):
    s = 2.2
    swirl = bandpass(noise(s, rng), curve([(0, 600), (0.6, 1500), (s, 350)], s), 1.5)
    env = curve([(0, 0), (0.15, 1), (1.4, 0.8), (s, 0)], s)
    out = mul(swirl, env)
    for k in range(14):
        mix_into(out, bubble(rng.uniform(250, 600), 0.08), 0.9 + 0.09 * k, 0.5)
    return fade(out)


def water(rng):
    """A pour and splash: a noisy rush with bubbles."""
    s = 1.6
    rush = mul(bandpass(noise(s, rng), curve([(0, 1800), (s, 900)], s), 0.9),
               curve([(0, 0), (0.05, 1), (0.9, 0.6), (s, 0)], s))
    out = scale(rush, 0.7)
    t = 0.02
    while t < s - 0.1:
        mix_into(out, bubble(rng.uniform(500, 1400), rng.uniform(0.03, 0.07)), t, rng.uniform(0.2, 0.6))
        t += rng.uniform(0.02, 0.07)
    return fade(out)


def water_loop(rng):
    s = 3.3
    rush = bandpass(noise(s, rng), 1200, 0.8)
    out = scale(rush, 0.5)
    t = 0.0
    while t < s:
        mix_into(out, bubble(rng.uniform(500, 1600), rng.uniform(0.03, 0.06)), t, rng.uniform(0.15, 0.5), wrap=True)
        t += rng.uniform(0.03, 0.1)
    return loopable(out, 0.3)


# Women's voices: higher pitch, formants about a sixth higher than a man's.
def girl(keys, seconds, seed):
    return voice(keys, seconds, 1.18, seed=seed)


def girl_happy_ah(variant):
    def make(rng):
        p = (300, 330)[variant]
        return girl([(0, "h", p, 0, 0.7), (0.05, "a", p * 1.1, 1, 0.05), (0.3, "a", p * 1.35, 0.9, 0.05),
                     (0.55, "a", p * 1.2, 0, 0.3)], 0.6, 26 + variant)
    return make


def girl_happy_ooh(variant):
    def make(rng):
        p = (280, 310, 260, 340)[variant]
        rise = (1.3, 1.45, 1.25, 1.5)[variant]
        d = (0.7, 0.6, 0.8, 0.65)[variant]
        return girl([(0, "u", p, 0, 0.2), (0.06, "u", p * 1.05, 0.9, 0.05), (d * 0.45, "o", p * rise, 1, 0.05),
                     (d, "o", p * rise * 0.85, 0, 0.3)], d, 28 + variant)
    return make


def girl_mad(variant):
    def make(rng):
        p = (270, 250)[variant]
        return voice([(0, "h", p, 0, 0.8), (0.04, "u", p * 1.1, 1, 0.2), (0.2, "m", p * 0.9, 0.8, 0.1),
                      (0.45, "m", p * 0.75, 0, 0.3)], 0.5, 1.15, rasp=0.25, seed=32 + variant)
    return make


def girl_no(variant):
    def make(rng):
        p = (320, 300)[variant]
        if variant == 0:
            return girl([(0, "n", p * 1.2, 0.6, 0), (0.06, "n", p * 1.25, 0.8, 0), (0.12, "o", p * 1.3, 1, 0.05),
                         (0.45, "o", p * 0.9, 0.6, 0.1), (0.55, "u", p * 0.8, 0, 0.3)], 0.55, 34)
        out = silence(0.75)
        for t, f in ((0.0, 1.25), (0.32, 1.0)):
            mix_into(out, girl([(0, "n", p * f, 0.6, 0), (0.05, "o", p * f * 1.05, 1, 0.05),
                                (0.25, "o", p * f * 0.85, 0, 0.2)], 0.3, 35), t)
        return out
    return make


def man(keys, seconds, seed, rasp=0.05):
    return voice(keys, seconds, 1.0, rasp=rasp, seed=seed)


def ouh(rng):
    """A short grunt of someone hit: "ouh" falling fast."""
    return man([(0, "h", 170, 0, 0.8), (0.03, "o", 185, 1, 0.15), (0.15, "u", 150, 0.8, 0.2),
                (0.35, "u", 115, 0, 0.4)], 0.38, 23, rasp=0.15)


def man_ah(rng):
    return man([(0, "h", 130, 0, 0.8), (0.05, "a", 145, 1, 0.05), (0.35, "a", 125, 0.7, 0.1),
                (0.5, "a", 110, 0, 0.3)], 0.5, 36)


def man_happy(rng):
    return man([(0, "i", 140, 0, 0.1), (0.05, "e", 150, 1, 0.05), (0.25, "a", 190, 1, 0.05),
                (0.55, "a", 170, 0, 0.2)], 0.6, 37)


def man_sad(variant):
    def make(rng):
        p = (150, 135)[variant]
        return man([(0, "o", p, 0, 0.3), (0.08, "o", p, 0.9, 0.1), (0.5, "u", p * 0.75, 0.6, 0.2),
                    (0.8, "u", p * 0.65, 0, 0.4)], 0.85, 38 + variant)
    return make


def man_woo(rng):
    return man([(0, "w", 140, 0, 0.1), (0.08, "u", 170, 1, 0.05), (0.3, "o", 230, 1, 0.05),
                (0.6, "o", 210, 0, 0.2)], 0.65, 40)


def man_woohoo(rng):
    out = silence(1.0)
    mix_into(out, man([(0, "w", 150, 0, 0.1), (0.06, "u", 175, 1, 0.05), (0.28, "u", 190, 0, 0.1)], 0.3, 41))
    mix_into(out, man([(0, "h", 200, 0, 0.7), (0.06, "u", 230, 1, 0.05), (0.35, "o", 260, 1, 0.05),
                       (0.6, "o", 230, 0, 0.2)], 0.62, 42), 0.32)
    return out


def thief_hurt(variant):
    def make(rng):
        p = (160, 140)[variant]
        v = ("a", "u")[variant]
        return voice([(0, "h", p, 0, 0.7), (0.03, v, p * 1.4, 1, 0.2), (0.18, "o" if variant == 0 else "h", p, 0.7, 0.3),
                      (0.4, "u", p * 0.8, 0, 0.5)], 0.42, 1.02, rasp=0.5, seed=42 + variant)
    return make


def thief_laugh(variant):
    def make(rng):
        p = (170, 120)[variant]
        v = ("e", "a")[variant]
        n = (4, 3)[variant]
        step = (0.14, 0.19)[variant]
        out = silence(step * n + 0.25)
        for k in range(n):
            f = p * (1.0 - 0.05 * k)
            syl = voice([(0, "h", f, 0.5, 0.9), (0.03, v, f * 1.05, 1, 0.15), (step * 0.8, v, f, 0, 0.4)],
                        step * 0.9, 1.03, rasp=0.35, seed=44 + variant * 10 + k)
            mix_into(out, syl, k * step)
        return out
    return make


def thief_throw(rng):
    return fade(whoosh(0.45, rng, 500, 2500, 1.6, 0.6))


def electric_explosion(rng):
    s = 1.8
    boom = mul(lowpass(noise(s, rng), curve([(0, 2500), (0.3, 600), (s, 150)], s)), env_perc(s, 0.002, 0.35))
    sub = mul(osc(curve([(0, 120), (0.5, 40), (s, 30)], s)), env_perc(s, 0.003, 0.3))
    zap = mul(osc(curve([(0, 1800), (0.25, 200), (s, 200)], s), s, "saw"), env_perc(s, 0.001, 0.08))
    out = [1.2 * a + 0.9 * b + 0.3 * c for a, b, c in zip(boom, sub, zap)]
    mix_into(out, crackles(1.2, 40, rng, 0.5), 0.05)
    return fade(out, 0.001, 0.2)


def fire_loop(rng):
    s = 3.3
    roar = lowpass(lowpass(noise(s, rng), 400), 600)
    out = scale(normalise(roar, 0.45), 1.0)
    mix_into(out, crackles(s, 18, rng, 0.6), 0, 1.0, wrap=True)
    return loopable(out, 0.3)


def ice_wind_loop(rng):
    s = 4.4
    centre = [900 + 500 * math.sin(TAU * 0.35 * i / RATE) + 300 * math.sin(TAU * 0.9 * i / RATE) for i in range(n_samples(s))]
    howl = bandpass(noise(s, rng), centre, 4.0)
    swell = [0.6 + 0.4 * math.sin(TAU * 0.23 * i / RATE + 1.0) for i in range(len(howl))]
    return loopable(mul(howl, swell), 0.4)


def turn_to_ice(rng):
    out = silence(1.2)
    for k in range(9):
        f = 1800 * (2 ** (k / 6.0))
        mix_into(out, partials(f, 0.5, (1, 2.7), (0.15, 0.06), (1, 0.4)), 0.05 * k, 0.35)
    mix_into(out, crackles(0.5, 60, rng, 0.6))
    return fade(out, 0.001, 0.2)


def waterpipe_end(rng):
    out = silence(0.9)
    for k, t in enumerate((0.0, 0.18, 0.33, 0.52)):
        d = 0.16
        g = mul(osc(curve([(0, 160 + 30 * k), (d, 90)], d)), env_perc(d, 0.005, 0.05))
        mix_into(out, g, t, 0.9)
    mix_into(out, scale(water(rng)[: n_samples(0.8)], 0.3))
    return fade(out)


def laser_loop(rng):
    """A steady hum: every partial completes whole cycles in the loop, so it repeats exactly."""
    s = 1.0
    n = n_samples(s)
    out = []
    for i in range(n):
        t = i / n
        wob = 0.5 + 0.5 * math.sin(TAU * 6 * t)
        v = (math.sin(TAU * 220 * t) + 0.5 * math.sin(TAU * 440 * t + wob) + 0.25 * math.sin(TAU * 883 * t)
             + 0.15 * math.sin(TAU * 1320 * t) * wob)
        out.append(v)
    return out


def spring_bounce(rng):
    s = 0.7
    f = [260 * (1 + 0.5 * math.exp(-i / (0.15 * RATE)) * math.sin(TAU * 14 * i / RATE)) for i in range(n_samples(s))]
    return fade(mul(osc(f, s), env_perc(s, 0.002, 0.18)))


def exit_door(rng):
    s = 1.3
    creak = bandpass(osc(curve([(0, 90), (0.5, 130), (0.7, 100)], 0.7), 0.7, "saw"), 900, 3.0)
    out = silence(s)
    mix_into(out, mul(creak, curve([(0, 0), (0.1, 1), (0.7, 0)], 0.7)), 0, 0.8)
    for k, f in enumerate((1046.5, 1318.5, 1568.0)):
        mix_into(out, partials(f, 0.7, (1, 2.0), (0.3, 0.15), (1, 0.3)), 0.55 + 0.09 * k, 0.4)
    return fade(out)


def flame_thrower(rng):
    s = 1.3
    roar = bandpass(noise(s, rng), curve([(0, 400), (0.2, 900), (s, 700)], s), 0.7)
    body = lowpass(noise(s, rng), 300)
    env = curve([(0, 0), (0.08, 1), (1.0, 0.8), (s, 0)], s)
    out = mul([a + 1.5 * b for a, b in zip(roar, body)], env)
    mix_into(out, crackles(s, 30, rng, 0.4))
    return fade(out)


def ice_blow(rng):
    s = 1.0
    out = whoosh(s, rng, 5000, 2500, 2.5, 0.25)
    for k in range(6):
        mix_into(out, partials(rng.uniform(2500, 4500), 0.3, (1,), (0.08,), (1,)), 0.2 + 0.1 * k, 0.25)
    return fade(out)


def metal_beast(base, seconds, seed):
    rng = random.Random(seed)
    pitch = curve([(0, base * 0.8), (0.15, base * 1.2), (seconds * 0.7, base), (seconds, base * 0.7)], seconds)
    growl = voice([(0, "a", base, 0, 0.3), (0.1, "a", base * 1.2, 1, 0.2), (seconds * 0.6, "o", base, 0.9, 0.3),
                   (seconds, "u", base * 0.7, 0, 0.5)], seconds, 0.8, rasp=0.8, seed=seed, vibrato=9)
    ring = osc([p * 2.01 for p in pitch], seconds)
    whine = curve([(0, 600), (seconds, 900)], seconds)
    servo = mul([a + 0.3 * b for a, b in zip(osc(whine), osc([3 * f for f in whine]))], env_perc(seconds, 0.01, 0.25))
    out = [g * (0.6 + 0.4 * r) + 0.05 * s for g, r, s in zip(growl, ring, servo)]
    return fade(out)


def metal_bear(rng):
    return metal_beast(70, 1.3, 58)


def metal_tiger(rng):
    return metal_beast(120, 1.1, 59)


def spikes_spin_loop(rng):
    """Blades whirring past eight times a second over a metallic whine; repeats exactly."""
    s = 1.0
    n = n_samples(s)
    out = [0.3 * math.sin(TAU * 660 * i / n) + 0.15 * math.sin(TAU * 1650 * i / n) for i in range(n)]
    swish = highpass(noise(0.125, rng), 1500)
    for k in range(8):
        env = curve([(0, 0), (0.03, 1), (0.125, 0)], 0.125)
        mix_into(out, mul(swish, env), k * 0.125, 0.6, wrap=True)
    return out


SOUNDS = {
    "SFX_SONIC_BRAND": sonic_brand,
    # Not a game sound: the stand-in audio-ad service plays it (sdk/ads).
    "AD_AUDIO_JINGLE": ad_audio_jingle,
    "SFX_IMPACT_HARD_1": impact_hard(0),
    "SFX_IMPACT_HARD_2": impact_hard(1),
    "SFX_IMPACT_HARD_3": impact_hard(2),
    "SFX_COLLECT_ITEM_1": collect(0),
    "SFX_COLLECT_ITEM_2": collect(1),
    "SFX_COLLECT_ITEM_3": collect(2),
    "SFX_COLLECT_ITEM_4": collect(3),
    "SFX_LEVEL_COMPLETED": level_completed,
    "SFX_CHEER": cheer,
    "SFX_THUMPS": thumps,
    "SFX_LEVEL_FAILED": level_failed,
    "UI_ACCEPT": ui_accept,
    "UI_BACK": ui_back,
    "UI_RESET": ui_reset,
    "SFX_IMPACT_SOFT": impact_soft,
    "SFX_POP_BUBBLE": pop_bubble,
    "SFX_ANVIL": anvil,
    "SFX_CLANK": clank,
    "SFX_GAS_1": gas,
    "AMB_LAVA_LOOP": lava,
    "AMB_ROLLING_ROCK": rolling_rock,
    "SFX_OUH": ouh,
    "SFX_TOILET_FLUSH": toilet_flush,
    "SFX_WATER": water,
    "SFX_GIRL_HAPPY_AH_1": girl_happy_ah(0),
    "SFX_GIRL_HAPPY_AH_2": girl_happy_ah(1),
    "SFX_GIRL_HAPPY_OOH_1": girl_happy_ooh(0),
    "SFX_GIRL_HAPPY_OOH_2": girl_happy_ooh(1),
    "SFX_GIRL_HAPPY_OOH_3": girl_happy_ooh(2),
    "SFX_GIRL_HAPPY_OOH_4": girl_happy_ooh(3),
    "SFX_GIRL_MAD_1": girl_mad(0),
    "SFX_GIRL_MAD_2": girl_mad(1),
    "SFX_GIRL_NO_1": girl_no(0),
    "SFX_GIRL_NO_2": girl_no(1),
    "SFX_MAN_AH_1": man_ah,
    "SFX_MAN_HAPPY_1": man_happy,
    "SFX_MAN_SAD_1": man_sad(0),
    "SFX_MAN_SAD_2": man_sad(1),
    "SFX_MAN_WOO": man_woo,
    "SFX_MAN_WOOHOO": man_woohoo,
    "SFX_THIEF_HURT_1": thief_hurt(0),
    "SFX_THIEF_HURT_2": thief_hurt(1),
    "SFX_THIEF_LAUGH_1": thief_laugh(0),
    "SFX_THIEF_LAUGH_2": thief_laugh(1),
    "SFX_THIEF_THROW": thief_throw,
    "SFX_ELECTRIC_EXPLOSION": electric_explosion,
    "AMB_FIRE_LOOP": fire_loop,
    "AMB_ICE_WIND_LOOP": ice_wind_loop,
    "AMB_WATER_LOOP": water_loop,
    "SFX_TURN_TO_ICE": turn_to_ice,
    "SFX_WATERPIPE_END": waterpipe_end,
    "AMB_LASER": laser_loop,
    "SFX_SPRING_BOUNCE": spring_bounce,
    "SFX_EXITDOOR": exit_door,
    "SFX_FLAME_THROWER": flame_thrower,
    "SFX_ICE_BLOW": ice_blow,
    "SFX_METALBEAR": metal_bear,
    "SFX_METALTIGER": metal_tiger,
    "SFX_SPIKES_SPIN_LOOP": spikes_spin_loop,
}

# Loops are levelled without the fades of the one-shots, which would put a dip at the seam.
LOOPS = {"BGM", "SFX_GAS_1", "AMB_LAVA_LOOP", "AMB_ROLLING_ROCK", "AMB_FIRE_LOOP", "AMB_ICE_WIND_LOOP",
         "AMB_WATER_LOOP", "AMB_LASER", "SFX_SPIKES_SPIN_LOOP"}

# Peak levels: interface sounds and loops sit under the action.
LEVELS = {"UI_ACCEPT": 0.6, "UI_BACK": 0.6, "UI_RESET": 0.6, "BGM": 0.7}
LOOP_LEVEL = 0.55
