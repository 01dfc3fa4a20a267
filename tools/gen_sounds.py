#!/usr/bin/env python3
"""Makes every sound of Little Kitchen: content/sounds/*.wav (22050 Hz, mono, 16-bit).

Each sound is synthesised from simple parts: tones with envelopes, filtered noise, pitch sweeps, plucked
strings and chords; the background music is a short melody with bass and light drums that loops without
a seam. Standard library only, fixed random seed, so the files come out the same on every machine.

    python3 tools/gen_sounds.py              # writes content/sounds/ next to this tools/ folder
    python3 tools/gen_sounds.py --out DIR    # writes somewhere else
    python3 tools/gen_sounds.py --list       # prints the sound names and stops
"""
import argparse
import math
import os
import random
import struct
import sys
import wave

SR = 22050
TAU = 2 * math.pi
rng = random.Random(20240611)


# ---------------------------------------------------------------- building blocks
def n_of(seconds):
    return max(1, int(round(seconds * SR)))


def silence(seconds):
    return [0.0] * n_of(seconds)


def osc(freq, seconds, shape='sine', phase=0.0):
    """A tone; freq may be a number or a function of time in seconds (a sweep)."""
    n = n_of(seconds)
    out = [0.0] * n
    ph = phase
    fixed = not callable(freq)
    for i in range(n):
        fr = freq if fixed else freq(i / SR)
        ph += fr / SR
        p = ph % 1.0
        if shape == 'sine':
            v = math.sin(TAU * p)
        elif shape == 'tri':
            v = 4 * abs(p - 0.5) - 1
        elif shape == 'soft':      # a rounded square: first three odd harmonics only
            a = TAU * p
            v = (math.sin(a) + math.sin(3 * a) / 3 + math.sin(5 * a) / 5) * 0.8
        elif shape == 'saw':       # a soft saw: a few harmonics
            a = TAU * p
            v = (math.sin(a) - math.sin(2 * a) / 2 + math.sin(3 * a) / 3 - math.sin(4 * a) / 4) * 0.6
        else:
            raise ValueError('unknown wave shape: ' + shape)
        out[i] = v
    return out


def noise(seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_of(seconds))]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of time."""
    y, out = 0.0, [0.0] * len(x)
    fixed = not callable(cutoff)
    a = 1 - math.exp(-TAU * cutoff / SR) if fixed else 0.0
    for i, v in enumerate(x):
        if not fixed:
            a = 1 - math.exp(-TAU * max(20.0, cutoff(i / SR)) / SR)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, low, high):
    return lowpass(lowpass(highpass(x, low), high), high)


def env(x, attack=0.005, release=None, decay=None, hold=None):
    """Shapes x: a linear attack, then an exponential decay (time constant `decay`) or a flat hold,
    and a linear release at the end."""
    n = len(x)
    na = n_of(attack)
    nr = n_of(release) if release else min(n // 4, n_of(0.02))
    out = [0.0] * n
    for i in range(n):
        g = 1.0
        if i < na:
            g = i / na
        if decay:
            g *= math.exp(-max(0, i - na) / (decay * SR))
        if i >= n - nr:
            g *= (n - i) / nr
        out[i] = x[i] * g
    return out


def gain(x, g):
    return [v * g for v in x]


def mix(*parts, length=None):
    """Adds (offset_seconds, samples) pairs, or bare sample lists at offset 0."""
    items = [(0.0, p) if isinstance(p, list) else p for p in parts]
    n = length or max(n_of(off) + len(p) for off, p in items)
    out = [0.0] * n
    for off, p in items:
        s = n_of(off) if off else 0
        for i, v in enumerate(p):
            if s + i < n:
                out[s + i] += v
    return out


def mix_wrapped(n, items):
    """As mix, but anything that runs past the end comes back in at the start (for loops)."""
    out = [0.0] * n
    for off, p in items:
        s = n_of(off) if off else 0
        for i, v in enumerate(p):
            out[(s + i) % n] += v
    return out


def am(x, rate, depth, phase=0.0):
    return [v * (1 - depth + depth * (0.5 + 0.5 * math.sin(TAU * (rate * i / SR + phase)))) for i, v in enumerate(x)]


def seamless(x, loop_seconds, fade_seconds=0.25):
    """Cuts x (which must be longer than the loop by the fade) into a loop: the tail past the loop
    length is cross-faded into the head with equal power, so the end runs on into the start."""
    n, fd = n_of(loop_seconds), n_of(fade_seconds)
    if len(x) < n + fd:
        raise ValueError('loop material too short')
    out = x[:n]
    for i in range(fd):
        t = i / fd
        out[i] = x[i] * math.sqrt(t) + x[n + i] * math.sqrt(1 - t)
    return out


def note_freq(name):
    """'C4', 'F#5', 'Bb3' -> Hz."""
    names = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
    k = names[name[0]]
    rest = name[1:]
    if rest[0] == '#':
        k, rest = k + 1, rest[1:]
    elif rest[0] == 'b':
        k, rest = k - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + k
    return 440.0 * 2 ** ((midi - 69) / 12)


def bell(freq, seconds, decay=0.25):
    """A soft bell: a sine with a quieter, faster-dying partial above it."""
    a = osc(freq, seconds)
    b = osc(freq * 2.76, seconds)
    c = osc(freq * 5.4, seconds)
    return mix(env(a, 0.003, decay=decay), env(gain(b, 0.3), 0.002, decay=decay * 0.4),
               env(gain(c, 0.12), 0.001, decay=decay * 0.2))


def marimba(freq, seconds, decay=0.18):
    a = osc(freq, seconds)
    b = osc(freq * 4.0, seconds)
    return mix(env(a, 0.002, decay=decay), env(gain(b, 0.25), 0.001, decay=decay * 0.25))


def pluck(freq, seconds, bright=0.5, damp=0.996):
    """A plucked string (Karplus-Strong)."""
    period = max(2, int(SR / freq))
    buf = lowpass([rng.uniform(-1, 1) for _ in range(period)], 2000 + 6000 * bright)
    out = []
    idx = 0
    for _ in range(n_of(seconds)):
        v = buf[idx]
        nxt = buf[(idx + 1) % period]
        buf[idx] = damp * 0.5 * (v + nxt)
        out.append(v)
        idx = (idx + 1) % period
    return env(out, 0.001)


def sweep(f0, f1, seconds, shape='sine', curve='exp'):
    if curve == 'exp':
        return osc(lambda t: f0 * (f1 / f0) ** min(1.0, t / seconds), seconds, shape)
    return osc(lambda t: f0 + (f1 - f0) * min(1.0, t / seconds), seconds, shape)


def crackles(seconds, per_second, low=1500, high=6000, level=0.6):
    out = [0.0] * n_of(seconds)
    count = int(per_second * seconds)
    for _ in range(count):
        s = rng.randrange(len(out))
        ln = rng.randint(20, 120)
        amp = rng.uniform(0.3, 1.0) * level
        for i in range(ln):
            if s + i < len(out):
                out[s + i] += rng.uniform(-1, 1) * amp * (1 - i / ln) ** 2
    return bandpass(out, low, high)


# ---------------------------------------------------------------- the sounds
def s_buttonClick():
    pop = env(sweep(1100, 620, 0.09), 0.002, decay=0.03)
    tick = env(highpass(noise(0.02), 3000), 0.001, decay=0.004)
    return mix(pop, gain(tick, 0.3), silence(0.12))


def s_NormalButtonSound():
    return env(sweep(700, 420, 0.1, 'tri'), 0.002, decay=0.035)


def s_SelectClick():
    return mix(env(marimba(note_freq('E5'), 0.2), 0.002), (0.07, env(marimba(note_freq('B5'), 0.2), 0.002)))


def s_PopUpOpen():
    body = env(sweep(320, 980, 0.22, 'tri'), 0.005, release=0.06)
    return mix(gain(body, 0.7), (0.16, bell(note_freq('G6'), 0.3, 0.1)))


def s_PopUpClose():
    body = env(sweep(900, 300, 0.22, 'tri'), 0.005, release=0.08)
    return mix(gain(body, 0.7), (0.0, gain(bell(note_freq('C6'), 0.2, 0.06), 0.5)))


def s_KnifeSound():
    swish = bandpass(noise(0.22), 1200, 6000)
    swish = env(am(swish, 0, 0), 0.04, release=0.12)
    ring = mix(env(osc(2650, 0.45), 0.002, decay=0.12), env(gain(osc(3920, 0.45), 0.5), 0.002, decay=0.07))
    return mix(gain(swish, 0.7), (0.12, gain(ring, 0.35)))


def s_FalseBurgerCut():
    def uh(f0, dur):
        tone = osc(lambda t: f0 * (1 + 0.02 * math.sin(TAU * 9 * t)) * (1 - 0.06 * t / dur), dur, 'soft')
        return env(lowpass(tone, 1400), 0.02, release=0.08)
    return mix(gain(uh(392, 0.2), 0.8), (0.22, gain(uh(311, 0.32), 0.8)))


def s_WoringComplete():
    notes = ['C5', 'E5', 'G5', 'C6']
    parts = [(i * 0.11, bell(note_freq(nm), 0.7, 0.3)) for i, nm in enumerate(notes)]
    chord = [(0.45, gain(env(osc(note_freq(nm), 0.8, 'tri'), 0.02, decay=0.35), 0.25)) for nm in ('C5', 'E5', 'G5')]
    return mix(*parts, *chord, (0.45, gain(s_hitPSEffect(), 0.4)))


def s_VegCuttingSound():
    thump = env(sweep(180, 90, 0.12), 0.001, decay=0.04)
    crunch = env(bandpass(noise(0.08), 1500, 5000), 0.001, decay=0.02)
    board = env(osc(420, 0.1, 'tri'), 0.001, decay=0.015)
    return mix(thump, gain(crunch, 0.6), gain(board, 0.3))


def s_LattucSceneTabSound():
    return mix(env(sweep(380, 820, 0.14), 0.003, decay=0.06), (0.03, gain(env(sweep(600, 1200, 0.1), 0.003, decay=0.03), 0.4)))


def s_ItemPick():
    return mix(env(sweep(480, 1000, 0.12, 'tri'), 0.003, decay=0.05), (0.05, gain(bell(1500, 0.15, 0.05), 0.3)))


def s_ItemDrop():
    thud = env(sweep(420, 160, 0.16), 0.002, decay=0.05)
    tap = env(lowpass(noise(0.05), 1200), 0.001, decay=0.012)
    return mix(thud, gain(tap, 0.5))


def s_ThingTapSound():
    return mix(env(osc(760, 0.12), 0.001, decay=0.02), gain(env(osc(1530, 0.08), 0.001, decay=0.01), 0.4))


def s_PlacementSound():
    return mix(s_ItemDrop(), (0.07, gain(bell(note_freq('A5'), 0.3, 0.12), 0.5)))


def s_MixingSound():
    loop = 2.0
    base = lowpass(noise(loop + 0.3), 700)
    squish = am(base, 2.0, 0.8)                      # four stirs in the two seconds
    blips = []
    for k in range(6):
        f = rng.uniform(300, 600)
        blips.append((k * loop / 6 + 0.05, gain(env(sweep(f, f * 1.8, 0.07), 0.003, decay=0.02), 0.35)))
    wet = mix_wrapped(n_of(loop + 0.3), blips)
    return seamless(mix(gain(squish, 1.6), wet), loop)


def s_FrySound():
    loop = 2.0
    hiss = gain(highpass(noise(loop + 0.3), 3500), 0.35)
    pops = crackles(loop + 0.3, 45, 2000, 8000, 1.0)
    return seamless(mix(hiss, pops), loop)


def s_WaterPauring():
    loop = 2.0
    stream = bandpass(noise(loop + 0.3), 500, 2500)
    stream = am(stream, 1.5, 0.3)
    gurgle = mix_wrapped(n_of(loop + 0.3), [(k * 0.18 + rng.uniform(0, 0.1), gain(env(sweep(rng.uniform(250, 450), rng.uniform(600, 900), 0.06), 0.004, decay=0.02), 0.25))
                                            for k in range(11)])
    return seamless(mix(stream, gurgle), loop)


def s_BowlShake():
    loop = 2.0
    slosh = lowpass(noise(loop + 0.3), lambda t: 500 + 700 * (0.5 + 0.5 * math.sin(TAU * 2 * t)))
    slosh = am(slosh, 2.0, 0.85)
    drops = mix_wrapped(n_of(loop + 0.3), [(k * 0.25 + 0.1, gain(env(sweep(700, 1400, 0.05), 0.002, decay=0.015), 0.2)) for k in range(8)])
    return seamless(mix(gain(slosh, 2.0), drops), loop)


def s_BurushSound():
    loop = 2.0
    scrub = bandpass(noise(loop + 0.3), 1800, 6000)
    scrub = am(scrub, 4.0, 0.9)                      # eight strokes in the two seconds
    return seamless(scrub, loop)


def s_hitPSEffect():
    parts = []
    for k in range(9):
        f = rng.uniform(2000, 4500)
        parts.append((k * 0.05 + rng.uniform(0, 0.03), gain(env(osc(f, 0.18), 0.002, decay=0.04), rng.uniform(0.3, 0.6))))
    return mix(*parts)


def s_ThinkSoundEffect():
    tone = osc(lambda t: 420 + 60 * math.sin(TAU * 1.2 * t) + 10 * math.sin(TAU * 7 * t), 0.8, 'tri')
    return env(lowpass(tone, 1500), 0.05, release=0.2)


def s_PlayGamesound():
    return mix(*[(i * 0.08, marimba(note_freq(nm), 0.35)) for i, nm in enumerate(['G4', 'C5', 'E5', 'G5', 'C6'])])


def s_CranepickandDropSound():
    whirr = osc(lambda t: 110 + 80 * min(t, 0.6) / 0.6 if t < 0.6 else 190 - 120 * (t - 0.6) / 0.25, 0.85, 'saw')
    whirr = env(lowpass(am(whirr, 18, 0.3), 900), 0.03, release=0.08)
    clunk = mix(env(sweep(200, 70, 0.2), 0.001, decay=0.06), gain(env(lowpass(noise(0.08), 1500), 0.001, decay=0.02), 0.6))
    return mix(gain(whirr, 0.6), (0.82, clunk))


def s_ParticleSoundAftertask():
    rise = env(sweep(600, 2400, 0.5, 'sine'), 0.02, release=0.15)
    chimes = [(0.25 + i * 0.09, bell(note_freq(nm), 0.45, 0.14)) for i, nm in enumerate(['E6', 'G6', 'B6', 'E7'])]
    return mix(gain(rise, 0.35), *[(o, gain(c, 0.5)) for o, c in chimes])


def whoosh(up):
    d = 0.4
    f = (lambda t: 400 + 3000 * (t / d) ** 1.5) if up else (lambda t: 3400 - 3000 * (t / d) ** 0.7)
    w = bandpass(noise(d), 200, 200)
    w = lowpass(highpass(noise(d), lambda t: f(t) * 0.5), f)
    return env(w, 0.12 if up else 0.02, release=0.22 if up else 0.3)


def s_CharacterScreenInSound():
    return mix(whoosh(True), (0.25, gain(bell(note_freq('A5'), 0.2, 0.06), 0.3)))


def s_CharacterScreenOutSound():
    return whoosh(False)


def s_ArrowSound():
    return mix(env(sweep(500, 1800, 0.16, 'tri'), 0.003, release=0.04), gain(env(highpass(noise(0.16), 2500), 0.01, release=0.1), 0.2))


def s_CandleOn():
    fwoomp = lowpass(noise(0.5), lambda t: 300 + 2500 * min(1, t / 0.12) * math.exp(-t * 5))
    return mix(env(fwoomp, 0.03, release=0.2), (0.05, gain(env(osc(note_freq('E6'), 0.3), 0.01, decay=0.1), 0.25)))


def s_CandleOf():
    puff = bandpass(noise(0.4), 300, 1800)
    return mix(env(puff, 0.02, decay=0.1), (0.1, gain(env(sweep(700, 300, 0.2, 'tri'), 0.01, decay=0.07), 0.3)))


def s_winSound():
    melody = [('C5', 0.0), ('E5', 0.12), ('G5', 0.24), ('E5', 0.36), ('G5', 0.48), ('C6', 0.6)]
    parts = [(t, marimba(note_freq(nm), 0.5, 0.2)) for nm, t in melody]
    parts += [(0.6, gain(env(osc(note_freq(nm), 0.85, 'tri'), 0.02, decay=0.4), 0.22)) for nm in ('C4', 'G4', 'E5')]
    return mix(*parts, (0.6, gain(s_hitPSEffect(), 0.35)))


def s_lossSound():
    parts = []
    for i, nm in enumerate(['G4', 'F#4', 'F4', 'E4']):
        dur = 0.28 if i < 3 else 0.6
        tone = osc(lambda t, fr=note_freq(nm): fr * (1 + 0.015 * math.sin(TAU * 6 * t)), dur, 'soft')
        parts.append((i * 0.28, env(lowpass(tone, 1100), 0.02, release=0.1 if i < 3 else 0.35)))
    return mix(*parts)


def s_LetsPlay():
    parts = [(0.0, marimba(note_freq('G4'), 0.3)), (0.14, marimba(note_freq('G4'), 0.3)), (0.28, marimba(note_freq('C5'), 0.6, 0.25))]
    parts += [(0.28, gain(env(osc(note_freq(nm), 0.7, 'tri'), 0.01, decay=0.3), 0.25)) for nm in ('C5', 'E5', 'G5')]
    parts.append((0.3, gain(s_hitPSEffect(), 0.3)))
    return mix(*parts)


def s_FireSound():
    loop = 2.0
    rumble = gain(lowpass(noise(loop + 0.3), 250), 2.5)
    roar = gain(bandpass(noise(loop + 0.3), 300, 1200), 0.4)
    crack = crackles(loop + 0.3, 14, 800, 5000, 1.4)
    return seamless(mix(rumble, roar, crack), loop)


def s_Sitar():
    phrase = [('D4', 0.0, 0.5), ('A4', 0.25, 0.5), ('G4', 0.5, 0.4), ('A4', 0.7, 0.9)]
    parts = []
    for nm, t, d in phrase:
        s = lowpass(pluck(note_freq(nm), d + 0.2, 0.35, 0.998), 3500)
        # a little buzz from a bent bridge: a touch of the string's own square
        s = [v + 0.25 * math.copysign(min(abs(v) * 3, 1.0), v) * abs(v) for v in s]
        parts.append((t, s))
    drone = env(lowpass(pluck(note_freq('D3'), 1.6, 0.3, 0.999), 2000), 0.001, release=0.4)
    return mix(*parts, gain(drone, 0.5))


def s_cheer1():
    notes = ['C5', 'E5', 'G5', 'C6', 'E6']
    return mix(*[(i * 0.07, bell(note_freq(nm), 0.5, 0.18)) for i, nm in enumerate(notes)], (0.3, gain(s_hitPSEffect(), 0.4)))


def s_cheer2():
    # a kazoo "yay": a soft buzz gliding up through two vowel-like bands
    d = 0.55
    buzz = osc(lambda t: 300 + 260 * min(1, t / 0.25), d, 'saw')
    voiced = mix(gain(bandpass(buzz, 500, 900), 1.0), gain(bandpass(buzz, 1600, 2400), 0.6))
    return env(voiced, 0.03, release=0.18)


def s_cheer3():
    horn = env(lowpass(osc(lambda t: 520 + 30 * math.sin(TAU * 8 * t), 0.5, 'soft'), 1600), 0.02, release=0.1)
    claps = [(0.1 + k * 0.12 + rng.uniform(0, 0.02), env(bandpass(noise(0.06), 900, 3500), 0.001, decay=0.015)) for k in range(6)]
    return mix(gain(horn, 0.6), *[(o, gain(c, 0.7)) for o, c in claps])


# ---------------------------------------------------------------- the music
def s_bgMusic():
    bpm = 100
    beat = 60 / bpm
    bars = 8
    n = n_of(bars * 4 * beat)                        # 19.2 s
    items = []
    chords = [['C3', 'E4', 'G4'], ['A2', 'C4', 'E4'], ['F2', 'A3', 'C4'], ['G2', 'B3', 'D4'],
              ['C3', 'E4', 'G4'], ['A2', 'C4', 'E4'], ['F2', 'A3', 'C4'], ['G2', 'B3', 'D4']]
    # the tune, in beats: (note or None, start beat within the bar, length in beats)
    tune = [
        [('E5', 0, 1), ('G5', 1, 1), ('A5', 2, 0.5), ('G5', 2.5, 0.5), ('E5', 3, 1)],
        [('C5', 0, 1), ('E5', 1, 0.5), ('D5', 1.5, 0.5), ('C5', 2, 1), ('A4', 3, 1)],
        [('F5', 0, 1), ('A5', 1, 1), ('G5', 2, 0.5), ('F5', 2.5, 0.5), ('E5', 3, 1)],
        [('D5', 0, 1.5), ('E5', 1.5, 0.5), ('D5', 2, 1), ('B4', 3, 1)],
        [('G5', 0, 0.5), ('E5', 0.5, 0.5), ('G5', 1, 1), ('C6', 2, 1), ('G5', 3, 1)],
        [('A5', 0, 0.5), ('G5', 0.5, 0.5), ('E5', 1, 1), ('C5', 2, 1), ('E5', 3, 1)],
        [('F5', 0, 1), ('E5', 1, 0.5), ('F5', 1.5, 0.5), ('A5', 2, 1), ('G5', 3, 1)],
        [('D5', 0, 1), ('E5', 1, 0.5), ('D5', 1.5, 0.5), ('B4', 2, 1), ('G4', 3, 1)],
    ]
    for bar in range(bars):
        t0 = bar * 4 * beat
        root = chords[bar][0]
        # bass: root on 1 and 3, fifth-ish walk on the off beats
        bf = note_freq(root)
        for b, mult, lv in ((0, 1.0, 0.55), (1.5, 1.5, 0.3), (2, 1.0, 0.5), (3.5, 2.0, 0.3)):
            tone = env(osc(bf * mult, beat * 0.9, 'tri'), 0.01, decay=0.25, release=0.05)
            items.append((t0 + b * beat, gain(lowpass(tone, 600), lv)))
        # soft chord stabs on the off beats (marimba)
        for b in (0.5, 1.5, 2.5, 3.5):
            for nm in chords[bar][1:]:
                items.append((t0 + b * beat, gain(marimba(note_freq(nm), 0.4, 0.12), 0.13)))
        # the tune (bell on top of a triangle for a toy-piano feel)
        for nm, b, ln in tune[bar]:
            d = ln * beat
            lead = env(osc(note_freq(nm), d, 'tri'), 0.01, decay=0.35, release=0.06)
            items.append((t0 + b * beat, gain(lowpass(lead, 2500), 0.3)))
            items.append((t0 + b * beat, gain(bell(note_freq(nm), min(d + 0.3, 1.0), 0.2), 0.22)))
        # drums: soft kick on 1 and 3, a shaker on every eighth, a snap on 2 and 4
        for b in (0, 2):
            items.append((t0 + b * beat, gain(env(sweep(120, 50, 0.18), 0.002, decay=0.06), 0.5)))
        for k in range(8):
            lv = 0.06 if k % 2 else 0.035
            items.append((t0 + k * beat / 2, gain(env(highpass(noise(0.05), 6000), 0.002, decay=0.012), lv)))
        for b in (1, 3):
            items.append((t0 + b * beat, gain(env(bandpass(noise(0.1), 1200, 4000), 0.001, decay=0.03), 0.18)))
    return mix_wrapped(n, items)


# name -> (maker, peak level); one-shots get short fades, loops are left exactly as made
SOUNDS = {
    'buttonClick': (s_buttonClick, 0.6), 'PopUpOpen': (s_PopUpOpen, 0.6), 'PopUpClose': (s_PopUpClose, 0.6),
    'KnifeSound': (s_KnifeSound, 0.7), 'FalseBurgerCut': (s_FalseBurgerCut, 0.45), 'WoringComplete': (s_WoringComplete, 0.7),
    'VegCuttingSound': (s_VegCuttingSound, 0.75), 'LattucSceneTabSound': (s_LattucSceneTabSound, 0.6),
    'ItemPick': (s_ItemPick, 0.6), 'ItemDrop': (s_ItemDrop, 0.7), 'MixingSound': (s_MixingSound, 0.5),
    'FrySound': (s_FrySound, 0.45), 'WaterPauring': (s_WaterPauring, 0.5), 'BowlShake': (s_BowlShake, 0.5),
    'BurushSound': (s_BurushSound, 0.45), 'SelectClick': (s_SelectClick, 0.6), 'hitPSEffect': (s_hitPSEffect, 0.5),
    'ThinkSoundEffect': (s_ThinkSoundEffect, 0.45), 'PlayGamesound': (s_PlayGamesound, 0.65),
    'PlacementSound': (s_PlacementSound, 0.65), 'ThingTapSound': (s_ThingTapSound, 0.6),
    'NormalButtonSound': (s_NormalButtonSound, 0.55), 'CranepickandDropSound': (s_CranepickandDropSound, 0.6),
    'ParticleSoundAftertask': (s_ParticleSoundAftertask, 0.6), 'CharacterScreenInSound': (s_CharacterScreenInSound, 0.55),
    'CharacterScreenOutSound': (s_CharacterScreenOutSound, 0.55), 'ArrowSound': (s_ArrowSound, 0.55),
    'CandleOn': (s_CandleOn, 0.55), 'CandleOf': (s_CandleOf, 0.55), 'winSound': (s_winSound, 0.7),
    'lossSound': (s_lossSound, 0.45), 'LetsPlay': (s_LetsPlay, 0.7), 'FireSound': (s_FireSound, 0.5),
    'Sitar': (s_Sitar, 0.65), 'cheer1': (s_cheer1, 0.65), 'cheer2': (s_cheer2, 0.6), 'cheer3': (s_cheer3, 0.6),
    'bgMusic': (s_bgMusic, 0.6),
}
LOOPS = {'MixingSound', 'FrySound', 'WaterPauring', 'BowlShake', 'BurushSound', 'FireSound', 'bgMusic'}


def finish(name, x, peak):
    if name not in LOOPS:
        fd = min(len(x) // 8, n_of(0.004))
        for i in range(fd):
            x[i] *= i / fd
            x[-1 - i] *= i / fd
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


def write_wav(path, x):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(b''.join(struct.pack('<h', int(round(max(-1.0, min(1.0, v)) * 32767))) for v in x))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description='Makes the sounds of Little Kitchen.')
    ap.add_argument('--out', default=os.path.join(here, '..', 'content', 'sounds'), help='folder for the .wav files')
    ap.add_argument('--list', action='store_true', help='print the sound names and stop')
    ap.add_argument('--check', metavar='DIR', help='make every sound into DIR and compare with --out: the '
                    'shipped files must be what the recipes make, and every recipe must have its file')
    ap.add_argument('names', nargs='*', help='make only these sounds (all when none is given)')
    args = ap.parse_args(argv)
    if args.list:
        print('\n'.join(SOUNDS))
        return 0
    unknown = [n for n in args.names if n not in SOUNDS]
    if unknown:
        print('unknown sound name(s): ' + ', '.join(unknown) + ' (see --list)', file=sys.stderr)
        return 2
    try:
        os.makedirs(args.out, exist_ok=True)
    except OSError as e:
        print(f'cannot make the folder {args.out}: {e}', file=sys.stderr)
        return 1
    if args.check:
        return check(args.out, args.check)
    for name in args.names or SOUNDS:
        rng.seed(hash_name(name))          # each sound has its own fixed seed: making one alone gives the same file
        maker, peak = SOUNDS[name]
        x = finish(name, maker(), peak)
        path = os.path.join(args.out, name + '.wav')
        try:
            write_wav(path, x)
        except OSError as e:
            print(f'cannot write {path}: {e}', file=sys.stderr)
            return 1
        print(f'{name:24s} {len(x) / SR:5.2f} s{"  loop" if name in LOOPS else ""}')
    return 0


def check(shipped, scratch):
    """Makes every sound into scratch and names each shipped file that differs, is missing or has no recipe."""
    os.makedirs(scratch, exist_ok=True)
    problems = []
    for name in SOUNDS:
        rng.seed(hash_name(name))
        maker, peak = SOUNDS[name]
        made = os.path.join(scratch, name + '.wav')
        write_wav(made, finish(name, maker(), peak))
        kept = os.path.join(shipped, name + '.wav')
        if not os.path.isfile(kept):
            problems.append(f'{name}.wav: a recipe without its file (run tools/gen_sounds.py {name})')
        else:
            with open(made, 'rb') as a, open(kept, 'rb') as b:
                if a.read() != b.read():
                    problems.append(f'{name}.wav: differs from what its recipe makes (run tools/gen_sounds.py {name})')
    for file in sorted(os.listdir(shipped)):
        if file.endswith('.wav') and file[:-4] not in SOUNDS:
            problems.append(f'{file}: no recipe makes it')
    for line in problems:
        print(line, file=sys.stderr)
    print(f'{len(SOUNDS)} sounds checked, {len(problems)} problem(s)')
    return 1 if problems else 0


def hash_name(name):
    h = 2166136261
    for ch in name.encode():
        h = ((h ^ ch) * 16777619) & 0xffffffff
    return h


# ---------------------------------------------------------------- the burger shop's customers
def s_shopElephantHello():
    # a friendly trumpet: a buzzy tone rising, then a little fall
    d = 0.7
    f = lambda t: 260 + 240 * min(1, t / 0.25) - 60 * max(0, t - 0.45) / 0.25
    horn = osc(lambda t: f(t) * (1 + 0.015 * math.sin(TAU * 7 * t)), d, 'saw')
    voiced = mix(gain(bandpass(horn, 400, 1300), 1.0), gain(bandpass(horn, 1800, 2600), 0.35))
    return env(voiced, 0.04, release=0.2)


def quack(f0, d):
    buzz = osc(lambda t: f0 * (1 - 0.25 * t / d), d, 'saw')
    nasal = mix(gain(bandpass(buzz, 700, 1400), 1.0), gain(bandpass(buzz, 2000, 3200), 0.5))
    return env(nasal, 0.01, release=0.06)


def s_shopFemaleDuckHello():
    return mix(gain(quack(520, 0.16), 0.9), (0.2, gain(quack(560, 0.18), 0.9)))


def s_shopMaleDuckHello():
    return mix(gain(quack(380, 0.18), 0.9), (0.22, gain(quack(400, 0.2), 0.9)))


def s_shopHippoHello():
    # a deep, round "ho-ho"
    def ho(f0, d):
        tone = osc(lambda t: f0 * (1 - 0.12 * t / d), d, 'soft')
        return env(lowpass(tone, 700), 0.02, release=0.1)
    return mix(gain(ho(150, 0.22), 0.9), (0.26, gain(ho(135, 0.3), 0.9)))


def s_shopRabbitHello():
    # two quick squeaks
    def squeak(f0, d):
        return env(osc(lambda t: f0 + 500 * math.sin(math.pi * t / d), d, 'sine'), 0.005, release=0.04)
    return mix(gain(squeak(1300, 0.1), 0.8), (0.14, gain(squeak(1500, 0.12), 0.8)))


def s_shopYum():
    # "mm-yum!": a hum gliding up, then a bright two-note chime
    hum = env(lowpass(osc(lambda t: 220 + 140 * min(1, t / 0.35), 0.4, 'soft'), 900), 0.03, release=0.1)
    chime = mix(bell(note_freq('E5'), 0.5, 0.2), (0.1, bell(note_freq('A5'), 0.6, 0.25)))
    return mix(gain(hum, 0.7), (0.35, gain(chime, 0.6)))


def s_shopStep():
    # a soft padded footstep
    thud = env(sweep(140, 80, 0.09), 0.002, decay=0.03)
    pad = env(lowpass(noise(0.06), 900), 0.002, decay=0.015)
    return mix(gain(thud, 0.8), gain(pad, 0.3))


SOUNDS.update({
    'shopElephantHello': (s_shopElephantHello, 0.6), 'shopFemaleDuckHello': (s_shopFemaleDuckHello, 0.6),
    'shopMaleDuckHello': (s_shopMaleDuckHello, 0.6), 'shopHippoHello': (s_shopHippoHello, 0.7),
    'shopRabbitHello': (s_shopRabbitHello, 0.5), 'shopYum': (s_shopYum, 0.6), 'shopStep': (s_shopStep, 0.35),
})


# ---------------------------------------------------------------- the playhouse rooms
def voiced(f0, seconds, vowels, vibrato=5.5):
    """A sung syllable: a soft saw at the pitch curve f0(t) shaped by two vowel formants that glide from
    one (F1, F2) pair to the next over the syllable."""
    src = osc(lambda t: f0(t) * (1 + 0.012 * math.sin(TAU * vibrato * t)), seconds, 'saw')
    steps = len(vowels) - 1

    def formant(k):
        def at(t):
            u = min(0.999, t / seconds) * steps
            i = int(u)
            a, b = vowels[i][k], vowels[min(i + 1, steps)][k]
            return a + (b - a) * (u - i)
        return at
    f1, f2 = formant(0), formant(1)
    low = lowpass(highpass(src, 90), lambda t: f1(t) * 1.3)
    high = gain(lowpass(highpass(src, 900), lambda t: f2(t) * 1.2), 0.35)
    return env(mix(low, high), 0.02, release=0.06)


VOWEL_A, VOWEL_I, VOWEL_O, VOWEL_E, VOWEL_M = (800, 1200), (300, 2300), (500, 900), (450, 1900), (250, 600)


def hello(pitch):
    """'he-llo!': two syllables, the second higher and longer."""
    return mix(voiced(lambda t: pitch * (1 + 0.1 * t), 0.16, [VOWEL_E, VOWEL_E]),
               (0.17, voiced(lambda t: pitch * 1.25 * (1 - 0.25 * t), 0.3, [VOWEL_E, VOWEL_O])))


def yay(pitch):
    """'ya-ay!': a rising cheer."""
    return voiced(lambda t: pitch * (1 + 0.9 * min(1.0, t / 0.3)), 0.42, [VOWEL_I, VOWEL_A, VOWEL_I])


def hmm(pitch):
    """'hm-hm?': a curious hum that goes up at the end."""
    return mix(voiced(lambda t: pitch * 0.9, 0.16, [VOWEL_M, VOWEL_M]),
               (0.2, voiced(lambda t: pitch * (1 + 0.35 * t / 0.22), 0.22, [VOWEL_M, VOWEL_M])))


ROOM_VOICES = {'Lily': 440, 'Max': 360, 'Mom': 270, 'Grandpa': 150}


def room_voice(kind, pitch):
    return lambda: {'hello': hello, 'yay': yay, 'hmm': hmm}[kind](pitch)


def s_roomPlacePlate():
    """A dish set down: a short clink with a soft knock under it."""
    return mix(gain(env(lowpass(noise(0.05), 900), 0.001, decay=0.015), 0.6), bell(note_freq('E6'), 0.3, 0.07),
               (0.02, gain(bell(note_freq('B6'), 0.2, 0.05), 0.4)))


def s_roomPlaceSoft():
    """Food put down: a soft round plop."""
    return mix(env(sweep(300, 140, 0.14), 0.002, decay=0.04), gain(env(lowpass(noise(0.06), 700), 0.001, decay=0.02), 0.4))


def s_roomPlaceBowl():
    """Fruit into the bowl: a hollow wooden bonk."""
    return mix(marimba(note_freq('G4'), 0.3, 0.1), (0.05, gain(marimba(note_freq('C5'), 0.25, 0.08), 0.6)))


def s_roomTapFruit():
    """A fruit or a snack picked up: a bright pop."""
    return mix(env(sweep(500, 1100, 0.08, 'tri'), 0.002, decay=0.03), (0.03, gain(bell(1700, 0.12, 0.04), 0.3)))


def s_roomTapDish():
    """A dish or a cup picked up: a light ting."""
    return mix(bell(note_freq('A6'), 0.25, 0.06), gain(env(highpass(noise(0.03), 3000), 0.001, decay=0.008), 0.3))


def s_roomSeat():
    """A character sits down: a springy boing."""
    return env(osc(lambda t: 220 * (1 + 0.5 * math.exp(-t * 9) * math.sin(TAU * 14 * t)), 0.35, 'tri'), 0.003, decay=0.12)


def s_roomPickGuitar():
    """The guitar picked up: a strummed chord."""
    notes = ['E3', 'B3', 'E4', 'G#4']
    return mix(*[(i * 0.025, gain(pluck(note_freq(n), 0.9, 0.6), 0.5)) for i, n in enumerate(notes)])


def s_roomPickDrum():
    """The drum picked up: a round boom and a tap."""
    boom = env(sweep(160, 70, 0.35), 0.002, decay=0.12)
    tap = env(bandpass(noise(0.08), 1500, 5000), 0.001, decay=0.02)
    return mix(boom, (0.16, gain(tap, 0.5)))


SOUNDS.update({f'voice{who}{i + 1}': (room_voice(kind, pitch), 0.6)
               for who, pitch in ROOM_VOICES.items() for i, kind in enumerate(('hello', 'yay', 'hmm'))})
SOUNDS.update({
    'roomPlacePlate': (s_roomPlacePlate, 0.6), 'roomPlaceSoft': (s_roomPlaceSoft, 0.65),
    'roomPlaceBowl': (s_roomPlaceBowl, 0.6), 'roomTapFruit': (s_roomTapFruit, 0.55),
    'roomTapDish': (s_roomTapDish, 0.5), 'roomSeat': (s_roomSeat, 0.55),
    'roomPickGuitar': (s_roomPickGuitar, 0.6), 'roomPickDrum': (s_roomPickDrum, 0.65),
})


# ---- the bedroom and the doors between the rooms ----

def s_roomDoorOpen():
    """A room door swings open: a wooden creak up and a soft knock."""
    creak = env(gain(bandpass(osc(lambda t: 180 + 140 * t / 0.4, 0.4, 'saw'), 200, 1800), 0.7), 0.02, decay=0.2)
    return mix(creak, (0.32, gain(env(sweep(200, 120, 0.12), 0.002, decay=0.05), 0.6)))


def s_roomDoorClose():
    """A room door shuts: a round wooden thud."""
    return mix(env(sweep(150, 70, 0.25), 0.002, decay=0.08), gain(env(lowpass(noise(0.08), 900), 0.001, decay=0.03), 0.5))


def s_roomBedWardrobeOpen():
    """The wardrobe doors open: a little latch click and a rising swish."""
    click = env(highpass(noise(0.02), 2500), 0.001, decay=0.006)
    swish = env(bandpass(noise(0.35), 600, 2400), 0.08, decay=0.15)
    return mix(click, (0.04, gain(swish, 0.6)))


def s_roomBedWardrobeClose():
    """The wardrobe doors close: a swish and a latch clack."""
    swish = env(bandpass(noise(0.25), 500, 2000), 0.05, decay=0.1)
    clack = env(mix(bell(900, 0.1, 0.03), gain(highpass(noise(0.03), 2000), 0.5)), 0.001, decay=0.03)
    return mix(gain(swish, 0.6), (0.22, clack))


def s_roomBedCurtain():
    """The curtains slide: rings along a rail."""
    rings = mix(*[(i * 0.07, gain(bell(2300 + 150 * (i % 3), 0.08, 0.03), 0.35)) for i in range(6)])
    return mix(rings, gain(env(bandpass(noise(0.45), 800, 3000), 0.05, decay=0.2), 0.4))


def s_roomBedCageOpen():
    """The pet's gate slides open: a rising metal glide and a happy chirp."""
    glide = env(gain(bandpass(osc(lambda t: 400 + 600 * t / 0.5, 0.5, 'saw'), 500, 3000), 0.4), 0.02, decay=0.2)
    return mix(glide, (0.45, gain(env(sweep(1800, 2600, 0.12, 'tri'), 0.005, decay=0.05), 0.5)))


def s_roomBedCageClose():
    """The pet's gate slides shut: a falling glide and a clink."""
    glide = env(gain(bandpass(osc(lambda t: 900 - 500 * t / 0.45, 0.45, 'saw'), 400, 2500), 0.4), 0.02, decay=0.2)
    return mix(glide, (0.42, bell(1500, 0.2, 0.05)))


def s_roomBedClothPick():
    """A garment picked up: a soft cloth flap."""
    return env(bandpass(noise(0.18), 400, 1800), 0.01, decay=0.06)


def s_roomBedClothPlace():
    """A garment put down or put on: a soft pat and a sparkle."""
    pat = env(lowpass(noise(0.1), 700), 0.002, decay=0.03)
    return mix(pat, (0.06, gain(bell(note_freq('E6'), 0.25, 0.08), 0.35)))


SOUNDS.update({
    'roomDoorOpen': (s_roomDoorOpen, 0.6), 'roomDoorClose': (s_roomDoorClose, 0.6),
    'roomBedWardrobeOpen': (s_roomBedWardrobeOpen, 0.55), 'roomBedWardrobeClose': (s_roomBedWardrobeClose, 0.55),
    'roomBedCurtain': (s_roomBedCurtain, 0.5), 'roomBedCageOpen': (s_roomBedCageOpen, 0.55), 'roomBedCageClose': (s_roomBedCageClose, 0.55),
    'roomBedClothPick': (s_roomBedClothPick, 0.55), 'roomBedClothPlace': (s_roomBedClothPlace, 0.55),
})

def s_roomBedSwitch():
    """A lamp switch: a crisp double click."""
    c = lambda: env(highpass(noise(0.015), 2000), 0.0005, decay=0.004)
    return mix(c(), (0.05, gain(c(), 0.7)), (0.0, gain(bell(1400, 0.06, 0.02), 0.4)))


def s_roomBedNightLight():
    """The night light's music box, a loop: a slow twinkling lullaby."""
    notes = ['C6', 'E6', 'G6', 'E6', 'D6', 'F6', 'A6', 'G6']
    return mix_wrapped(n_of(3.2), [(i * 0.4, gain(bell(note_freq(n), 0.9, 0.35), 0.5)) for i, n in enumerate(notes)])


def s_roomBedPictureTap():
    """The picture turns to the next animal: a bright flip and a chime."""
    flip = env(bandpass(noise(0.06), 1200, 5000), 0.001, decay=0.02)
    return mix(flip, (0.04, gain(bell(note_freq('G5'), 0.3, 0.1), 0.6)), (0.09, gain(bell(note_freq('C6'), 0.3, 0.1), 0.5)))


def s_roomBedToyBox():
    """The toy box lid pops and a toy rattles."""
    pop = env(sweep(300, 700, 0.06, 'tri'), 0.002, decay=0.03)
    rattle = mix(*[(0.06 + i * 0.035, gain(env(bandpass(noise(0.02), 1500, 4000), 0.001, decay=0.006), 0.5)) for i in range(5)])
    return mix(pop, rattle)


def s_roomBedBallDrop():
    """A ball lands: two rubbery bounces."""
    b = lambda f, g: gain(env(sweep(f, f * 0.6, 0.1), 0.001, decay=0.035), g)
    return mix(b(260, 1), (0.18, b(300, 0.5)))


def s_roomSaltShake():
    """The salt shaker pours, a loop: a soft shaking hiss."""
    return mix_wrapped(n_of(1.0), [(i * 0.0625, gain(env(bandpass(noise(0.05), 3000, 9000), 0.002, decay=0.015), 0.5 + 0.3 * (i % 2)))
                                   for i in range(16)])


LOOPS.update({'roomBedNightLight', 'roomSaltShake'})
SOUNDS.update({
    'roomBedSwitch': (s_roomBedSwitch, 0.55), 'roomBedNightLight': (s_roomBedNightLight, 0.45),
    'roomBedPictureTap': (s_roomBedPictureTap, 0.55), 'roomBedToyBox': (s_roomBedToyBox, 0.55),
    'roomBedBallDrop': (s_roomBedBallDrop, 0.6), 'roomSaltShake': (s_roomSaltShake, 0.45),
})

def s_roomBedPhoneRing():
    """The toy telephone's handset lifted: a short double ring."""
    ring = lambda: am(mix(osc(1300, 0.18), gain(osc(1700, 0.18), 0.6)), 22, 0.9)
    return mix(env(ring(), 0.005, decay=0.06), (0.25, env(ring(), 0.005, decay=0.06)))


def s_roomBedPhoneHangUp():
    """The handset put back on its cradle: a plastic clack."""
    return mix(env(bandpass(noise(0.05), 800, 3500), 0.001, decay=0.015), gain(bell(700, 0.12, 0.03), 0.5))


SOUNDS.update({'roomBedPhoneRing': (s_roomBedPhoneRing, 0.5), 'roomBedPhoneHangUp': (s_roomBedPhoneHangUp, 0.55)})


def s_gardenDig():
    """The shovel bites into the mud: a wet crunch and a soft scrape."""
    crunch = env(lowpass(noise(0.18), 1200), 0.003, decay=0.05)
    scrape = env(bandpass(noise(0.3), 300, 1500), 0.05, decay=0.1)
    return mix(gain(crunch, 0.9), (0.08, gain(scrape, 0.6)))


def s_gardenSeeds():
    """Seeds trickle out of the bag: light little ticks."""
    ticks = [(i * 0.045 + (i % 3) * 0.011, gain(env(highpass(noise(0.02), 3000), 0.001, decay=0.005), 0.5))
             for i in range(18)]
    return mix(*ticks, (0.0, gain(env(bandpass(noise(0.9), 2000, 6000), 0.05, decay=0.4), 0.15)))


def s_gardenWaterPour():
    """Water pours from the can: a bubbling splash that loops."""
    loop = 1.5
    hiss = gain(bandpass(noise(loop + 0.3), 500, 4000), 0.35)
    drops = [(i * 0.09 + (i * 7 % 5) * 0.013, gain(env(sweep(700 + (i * 53) % 500, 1500, 0.05), 0.002, decay=0.02), 0.3))
             for i in range(19)]
    return seamless(mix(hiss, *drops), loop)


def s_gardenTapRunning():
    """The tap runs: a steady rushing stream that loops."""
    loop = 1.5
    return seamless(gain(bandpass(noise(loop + 0.3), 300, 2500), 0.5), loop)


def s_gardenTapClick():
    """The tap's knob turns: a squeaky metal click."""
    return mix(env(sweep(1400, 900, 0.08, 'tri'), 0.002, decay=0.03), (0.03, bell(2200, 0.12, 0.03)))


def s_gardenBloom():
    """The flower blooms: a happy rising chime."""
    notes = ['C5', 'E5', 'G5', 'C6']
    return mix(*[(i * 0.1, gain(bell(note_freq(n), 0.6, 0.2), 0.5)) for i, n in enumerate(notes)])


def s_gardenToolPick():
    """A garden tool is picked up: a woody knock."""
    return env(mix(bell(500, 0.12, 0.03), gain(lowpass(noise(0.05), 1500), 0.4)), 0.001, decay=0.04)


def s_gardenPlaceGrass():
    """Something is put down on the grass: a soft swish and pat."""
    return mix(env(bandpass(noise(0.15), 800, 3500), 0.01, decay=0.05), (0.05, gain(env(lowpass(noise(0.06), 500), 0.002, decay=0.02), 0.7)))


SOUNDS.update({
    'gardenDig': (s_gardenDig, 0.6), 'gardenSeeds': (s_gardenSeeds, 0.55), 'gardenWaterPour': (s_gardenWaterPour, 0.45),
    'gardenTapRunning': (s_gardenTapRunning, 0.4), 'gardenTapClick': (s_gardenTapClick, 0.55), 'gardenBloom': (s_gardenBloom, 0.6),
    'gardenToolPick': (s_gardenToolPick, 0.55), 'gardenPlaceGrass': (s_gardenPlaceGrass, 0.55),
})


def s_gardenXylophoneTune():
    """The toy xylophone plays: a bright little tune that loops."""
    loop = 2.4
    notes = ['C5', 'E5', 'G5', 'E5', 'F5', 'A5', 'G5', 'C5']
    parts = [(i * 0.3, gain(bell(note_freq(n), 0.55, 0.12), 0.5)) for i, n in enumerate(notes)]
    return mix_wrapped(n_of(loop), parts)


SOUNDS.update({'gardenXylophoneTune': (s_gardenXylophoneTune, 0.5)})


def s_gardenFireWhoosh():
    """The fire catches: a whoosh and a few crackles."""
    whoosh = env(bandpass(noise(0.6), 200, 1500), 0.05, decay=0.25)
    crackles = [(0.2 + i * 0.09, gain(env(highpass(noise(0.015), 2500), 0.001, decay=0.004), 0.6)) for i in range(6)]
    return mix(whoosh, *crackles)


SOUNDS.update({'gardenFireWhoosh': (s_gardenFireWhoosh, 0.6)})


def s_roomBedMaracas():
    """The maracas shaken in a character's hands, a loop: a swinging shaka-shaka of seeds."""
    hit = lambda g: gain(env(bandpass(noise(0.07), 2500, 8000), 0.004, decay=0.03), g)
    return mix_wrapped(n_of(1.2), [(i * 0.15, hit(0.9 if i % 2 == 0 else 0.5)) for i in range(8)])


def s_roomBedMaracaPick():
    """The box of maracas lifted: one quick rattle."""
    return mix(*[(i * 0.03, gain(env(bandpass(noise(0.03), 2500, 7000), 0.002, decay=0.01), 0.7 - i * 0.1)) for i in range(5)])


def s_roomBedMaracasHand():
    """The maracas jump into both hands: a rattle and a happy two-note chime."""
    return mix(s_roomBedMaracaPick(), (0.05, gain(bell(note_freq('E5'), 0.3, 0.1), 0.5)),
               (0.15, gain(bell(note_freq('A5'), 0.35, 0.12), 0.5)))


def s_roomBedMaracasHome():
    """Both maracas fly back into their box: a falling swish and a soft rattle."""
    swish = env(bandpass(noise(0.35), 900, 3000), 0.03, decay=0.12)
    return mix(gain(swish, 0.6), (0.3, s_roomBedMaracaPick()))


def s_roomBedPencilScribble():
    """The pencil picked up: a quick scribble on paper."""
    return mix(*[(i * 0.06, gain(env(bandpass(noise(0.05), 1500 + 400 * (i % 2), 5000), 0.005, decay=0.02), 0.6))
                 for i in range(5)])


def s_roomBedEraserRub():
    """The eraser picked up: two soft rubs."""
    rub = lambda: env(bandpass(noise(0.14), 400, 1800), 0.03, decay=0.05)
    return mix(gain(rub(), 0.7), (0.17, gain(rub(), 0.6)))


def s_roomBedDeskTap():
    """Something small put down on the desk: a light wooden tick."""
    return env(mix(bell(900, 0.08, 0.02), gain(lowpass(noise(0.03), 2500), 0.4)), 0.001, decay=0.025)


def s_roomBedSnooze():
    """A character lies down on the bed: a soft sleepy falling tune."""
    notes = ['G5', 'E5', 'C5']
    return mix(env(bandpass(noise(0.3), 300, 1200), 0.02, decay=0.1),
               *[(0.08 + i * 0.22, gain(bell(note_freq(n), 0.6, 0.25), 0.45)) for i, n in enumerate(notes)])


def s_roomBedHanger():
    """A garment hung on the clothes stand: a wooden hanger clack and a swish."""
    return mix(env(bandpass(noise(0.12), 700, 3000), 0.01, decay=0.04), (0.02, gain(bell(620, 0.12, 0.03), 0.6)))


LOOPS.update({'roomBedMaracas'})
SOUNDS.update({
    'roomBedMaracas': (s_roomBedMaracas, 0.5), 'roomBedMaracaPick': (s_roomBedMaracaPick, 0.55),
    'roomBedMaracasHand': (s_roomBedMaracasHand, 0.55), 'roomBedMaracasHome': (s_roomBedMaracasHome, 0.55),
    'roomBedPencilScribble': (s_roomBedPencilScribble, 0.55), 'roomBedEraserRub': (s_roomBedEraserRub, 0.55),
    'roomBedDeskTap': (s_roomBedDeskTap, 0.55), 'roomBedSnooze': (s_roomBedSnooze, 0.55),
    'roomBedHanger': (s_roomBedHanger, 0.55),
})


def s_kitchenJuicerWhirr():
    """The juicer works: a motor whirring up and down, with the fruit squelching."""
    motor = am(mix(osc(110, 1.6, 'saw'), gain(osc(220, 1.6, 'tri'), 0.5)), 18, 0.4)
    motor = env(lowpass(motor, 1400), 0.15, decay=0.5)
    squish = [(0.2 + i * 0.3, gain(env(bandpass(noise(0.12), 300, 1600), 0.01, decay=0.05), 0.5)) for i in range(4)]
    return mix(motor, *squish)


def s_kitchenJuicePour():
    """Juice runs from the jug into a glass: a gurgle of rising glugs."""
    glugs = [(i * 0.14, gain(env(sweep(300 + i * 40, 700 + i * 60, 0.1), 0.005, decay=0.05), 0.6)) for i in range(6)]
    return mix(gain(env(bandpass(noise(0.9), 600, 3000), 0.05, decay=0.3), 0.25), *glugs)


def s_kitchenGlassFull():
    """A glass is full: a bright clink and a happy little arpeggio."""
    notes = ['E5', 'G5', 'C6', 'E6']
    return mix(gain(bell(2600, 0.3, 0.08), 0.5), *[(0.08 + i * 0.09, gain(bell(note_freq(n), 0.5, 0.18), 0.5)) for i, n in enumerate(notes)])


def s_kitchenOvenOn():
    """The oven's knob turned: a click and a warm hum starting."""
    click = env(bandpass(noise(0.04), 1500, 5000), 0.001, decay=0.01)
    hum = env(lowpass(mix(osc(90, 1.0, 'saw'), gain(osc(180, 1.0), 0.4)), 600), 0.2, decay=0.4)
    return mix(click, (0.05, gain(hum, 0.7)))


def s_kitchenOvenDing():
    """The dish is baked: ding-ding and a cheerful run."""
    dings = [(0.0, gain(bell(note_freq('A5'), 0.8, 0.3), 0.6)), (0.28, gain(bell(note_freq('A5'), 0.8, 0.3), 0.6))]
    run = [(0.6 + i * 0.08, gain(bell(note_freq(n), 0.4, 0.15), 0.4)) for i, n in enumerate(['C5', 'E5', 'G5', 'C6'])]
    return mix(*dings, *run)


def s_kitchenOvenDoorOpen():
    """The oven door swings down: a creak and a soft clunk."""
    creak = env(sweep(500, 300, 0.3, 'tri'), 0.02, decay=0.1)
    clunk = env(lowpass(noise(0.08), 700), 0.002, decay=0.03)
    return mix(gain(creak, 0.4), (0.3, clunk))


def s_kitchenOvenDoorClose():
    """The oven door shut: a firm metal clunk."""
    return mix(env(lowpass(noise(0.1), 900), 0.002, decay=0.03), gain(bell(300, 0.2, 0.05), 0.6))


def s_kitchenLidClick():
    """The juicer's lid put on or lifted off: a plastic click."""
    return mix(env(bandpass(noise(0.04), 1200, 5000), 0.001, decay=0.012), gain(bell(1100, 0.1, 0.03), 0.5))


def s_kitchenGlassClink():
    """A glass picked up or put down: a small clink."""
    return gain(bell(3100, 0.25, 0.06), 0.8)


def s_kitchenBubblePop():
    """A ball put on the bubble machine: bubbly pops."""
    pops = [(i * 0.07, gain(env(sweep(500 + (i * 137) % 600, 1400, 0.04), 0.001, decay=0.015), 0.6)) for i in range(7)]
    return mix(*pops)


def s_kitchenGuitarStrum():
    """The guitar played: a strummed little chord progression that loops."""
    loop = 2.4
    chords = [['C4', 'E4', 'G4', 'C5'], ['A3', 'C4', 'E4', 'A4'], ['F3', 'A3', 'C4', 'F4'], ['G3', 'B3', 'D4', 'G4']]
    parts = []
    for k, chord in enumerate(chords):
        for j, n in enumerate(chord):
            parts.append((k * 0.6 + j * 0.02, gain(pluck(note_freq(n), 0.6), 0.35)))
    return mix_wrapped(n_of(loop), parts)


def s_kitchenDrumBeat():
    """The drum played: boom, tap, boom-boom, tap, looping."""
    loop = 2.4
    boom = lambda: env(sweep(120, 55, 0.3), 0.002, decay=0.12)
    tap = lambda: env(mix(bandpass(noise(0.1), 1500, 5000), gain(osc(330, 0.1), 0.4)), 0.001, decay=0.03)
    parts = [(0.0, boom()), (0.6, gain(tap(), 0.6)), (1.2, boom()), (1.5, boom()), (1.8, gain(tap(), 0.6))]
    return mix_wrapped(n_of(loop), parts)


LOOPS.update({'kitchenGuitarStrum', 'kitchenDrumBeat'})
SOUNDS.update({
    'kitchenJuicerWhirr': (s_kitchenJuicerWhirr, 0.5), 'kitchenJuicePour': (s_kitchenJuicePour, 0.5),
    'kitchenGlassFull': (s_kitchenGlassFull, 0.6), 'kitchenOvenOn': (s_kitchenOvenOn, 0.5),
    'kitchenOvenDing': (s_kitchenOvenDing, 0.6), 'kitchenOvenDoorOpen': (s_kitchenOvenDoorOpen, 0.55),
    'kitchenOvenDoorClose': (s_kitchenOvenDoorClose, 0.55), 'kitchenLidClick': (s_kitchenLidClick, 0.55),
    'kitchenGlassClink': (s_kitchenGlassClink, 0.5), 'kitchenBubblePop': (s_kitchenBubblePop, 0.55),
    'kitchenGuitarStrum': (s_kitchenGuitarStrum, 0.5), 'kitchenDrumBeat': (s_kitchenDrumBeat, 0.55),
})


# ---------------------------------------------------------------- the mini-games' answers to a move
def s_miniUhOh():
    """A wrong choice: a soft, friendly two-note "uh-oh" sung by a round voice, never a buzzer."""
    def vowel(f0, dur):
        tone = osc(lambda t: f0 * (1 + 0.015 * math.sin(TAU * 6 * t)), dur, 'tri')
        return env(lowpass(mix(tone, gain(osc(f0 * 2, dur), 0.2)), 1100), 0.03, release=0.1)
    return mix(gain(vowel(note_freq('E4'), 0.18), 0.7), (0.2, gain(vowel(note_freq('C4'), 0.3), 0.7)))


def s_miniLocked():
    """A locked chain: a little padlock rattles twice and stays shut."""
    def clack():
        return mix(env(bandpass(noise(0.05), 1800, 6000), 0.001, decay=0.012), gain(bell(1250, 0.12, 0.03), 0.5))
    thunk = env(lowpass(noise(0.08), 500), 0.002, decay=0.03)
    return mix(clack(), (0.11, gain(clack(), 0.8)), (0.22, gain(thunk, 0.7)))


def s_miniGlideBack():
    """A thing let go beside its place slides home: a soft falling whoop and a light tap as it lands."""
    slide = env(sweep(700, 330, 0.28, 'tri'), 0.02, release=0.08)
    land = env(osc(520, 0.08), 0.001, decay=0.02)
    return mix(gain(slide, 0.6), (0.26, gain(land, 0.5)))


def s_miniHooray():
    """A mini-game done: a bright rising fanfare with a sparkle on top."""
    notes = ['G4', 'C5', 'E5', 'G5', 'C6']
    run = [(i * 0.08, gain(marimba(note_freq(n), 0.5), 0.6)) for i, n in enumerate(notes)]
    chord = [(0.42, gain(env(osc(note_freq(n), 0.9, 'tri'), 0.02, decay=0.4), 0.22)) for n in ('C5', 'E5', 'G5', 'C6')]
    sparkle = [(0.45 + i * 0.06, gain(bell(2000 + i * 400, 0.3, 0.08), 0.25)) for i in range(5)]
    return mix(*run, *chord, *sparkle)


SOUNDS.update({
    'miniUhOh': (s_miniUhOh, 0.5), 'miniLocked': (s_miniLocked, 0.55), 'miniGlideBack': (s_miniGlideBack, 0.45),
    'miniHooray': (s_miniHooray, 0.6),
})


# ---------------------------------------------------------------- the characters' own sounds
def s_characterMunch():
    """A bite: two crunchy little chomps, a mouth closing on something good."""
    def chomp():
        crunch = env(bandpass(noise(0.09), 900, 3500), 0.002, decay=0.025)
        thud = env(sweep(260, 150, 0.08), 0.002, decay=0.03)
        return mix(gain(crunch, 0.7), gain(thud, 0.5))
    return mix(chomp(), (0.16, gain(chomp(), 0.8)))


def s_characterGulp():
    """A sip: a round gulp that bubbles up in pitch."""
    gulp = env(sweep(180, 420, 0.16, 'tri'), 0.01, decay=0.07)
    bubble = env(osc(lambda t: 520 + 300 * t, 0.08), 0.003, decay=0.03)
    return mix(gulp, (0.12, gain(bubble, 0.4)))


def s_characterGiggle():
    """A tickled giggle: five quick bright "hee"s, each a little lower."""
    def hee(f0):
        tone = osc(lambda t: f0 * (1 + 0.04 * math.sin(TAU * 9 * t)), 0.09, 'tri')
        return env(lowpass(mix(tone, gain(osc(f0 * 2, 0.09), 0.25)), 3200), 0.005, decay=0.04)
    return mix(*[(i * 0.1, gain(hee(880 - i * 40), 0.7 - i * 0.06)) for i in range(5)])


def s_characterLullaby():
    """Bedtime: a slow music-box tune over a soft hum, looping without a seam."""
    loop = 6.4
    tune = ['E5', 'G5', 'E5', 'D5', 'C5', 'D5', 'E5', 'C5', 'E5', 'G5', 'A5', 'G5', 'E5', 'D5', 'C5', None]
    notes = [(i * 0.4, gain(bell(note_freq(n), 1.0, 0.35), 0.5)) for i, n in enumerate(tune) if n]
    hum = [(i * 1.6, gain(env(osc(note_freq(n), 1.6, 'sine'), 0.3, release=0.5), 0.18))
           for i, n in enumerate(['C3', 'A2', 'F2', 'G2'])]
    return mix_wrapped(n_of(loop), notes + hum)


LOOPS.update({'characterLullaby'})
SOUNDS.update({
    'characterMunch': (s_characterMunch, 0.6), 'characterGulp': (s_characterGulp, 0.55),
    'characterGiggle': (s_characterGiggle, 0.55), 'characterLullaby': (s_characterLullaby, 0.4),
})


def s_roomBedLampCord():
    """The floor lamp's pull cord: a short zip of the chain and a firm click-clack of the switch."""
    zip_ = env(bandpass(noise(0.12), 1500, 5000), 0.02, decay=0.05)
    click = lambda: env(highpass(noise(0.02), 1800), 0.0005, decay=0.008)
    tick = env(bell(1100, 0.12, 0.04), 0.001)
    return mix(gain(zip_, 0.45), (0.12, click()), (0.12, gain(tick, 0.6)), (0.2, gain(click(), 0.8)))


def s_roomBedMirrorTap():
    """The mirror shines: a glassy tap and a glittering run up high."""
    tap = env(bell(2400, 0.2, 0.05), 0.001)
    glitter = [(0.05 + i * 0.05, gain(bell(1800 + i * 350, 0.25, 0.07), 0.35)) for i in range(6)]
    return mix(gain(tap, 0.7), *glitter)


def s_roomBedStandWobble():
    """The coat stand rocks on its foot: two wooden knocks and a soft creak."""
    knock = lambda f: env(mix(lowpass(noise(0.06), 900), gain(osc(f, 0.08), 0.6)), 0.001, decay=0.02)
    creak = env(bandpass(noise(0.3), 300, 900), 0.05, decay=0.12)
    return mix(knock(220), (0.18, gain(knock(180), 0.8)), (0.08, gain(creak, 0.35)))


def dial_tone(low, high):
    """A toy telephone key: a short two-tone beep."""
    return env(mix(osc(low, 0.16), gain(osc(high, 0.16), 0.8)), 0.004, release=0.03)


def s_roomBedPhoneHello():
    """Someone answers the toy telephone: a cheerful, chirpy "hel-lo!"."""
    hel = env(sweep(520, 700, 0.14, 'tri'), 0.01, release=0.04)
    lo = env(sweep(640, 880, 0.22, 'tri'), 0.01, release=0.08)
    return mix(gain(am(hel, 24, 0.3), 0.7), (0.17, gain(am(lo, 24, 0.3), 0.7)))


def s_roomBedBalloonSqueak():
    """The balloon grabbed: a rubbery squeak."""
    return env(am(sweep(900, 1500, 0.18, 'tri'), 40, 0.5), 0.01, release=0.06)


def s_roomBedBalloonFloat():
    """The balloon let go: a soft rising whoosh as it floats home."""
    return mix(env(bandpass(noise(0.5), 500, 1800), 0.1, decay=0.2),
               gain(env(sweep(300, 620, 0.5), 0.08, decay=0.25), 0.4))


def s_roomBedDrawerOpen():
    """A drawer slides out: a wooden rumble and a soft stop."""
    slide = env(bandpass(noise(0.3), 200, 1200), 0.03, decay=0.12)
    stop = env(lowpass(noise(0.05), 700), 0.001, decay=0.015)
    return mix(gain(slide, 0.7), (0.28, stop))


def s_roomBedDrawerClose():
    """A drawer slides shut: a shorter rumble and a clap of wood."""
    slide = env(bandpass(noise(0.2), 250, 1400), 0.02, decay=0.08)
    clap = env(mix(lowpass(noise(0.06), 1200), gain(osc(260, 0.06), 0.5)), 0.001, decay=0.02)
    return mix(gain(slide, 0.6), (0.18, clap))


def s_roomBedHorseNeigh():
    """Someone rides the rocking horse: a toy whinny and two clip-clops."""
    neigh = env(am(sweep(900, 520, 0.45, 'tri'), 28, 0.6), 0.02, release=0.12)
    clop = lambda f: env(mix(bandpass(noise(0.05), 700, 2500), gain(osc(f, 0.05), 0.7)), 0.001, decay=0.015)
    return mix(gain(neigh, 0.6), (0.5, clop(620)), (0.68, gain(clop(540), 0.9)))


def s_roomBedBunnyHop():
    """The bunny back at home hops for joy: two springy boings."""
    hop = lambda: env(sweep(380, 900, 0.14, 'sine'), 0.005, release=0.05)
    return mix(hop(), (0.34, gain(hop(), 0.8)))


def s_roomBedEggRattle():
    """The egg shakers in their basket, jiggled: a quick rattle of seeds."""
    shake = lambda: env(bandpass(noise(0.07), 2500, 8000), 0.003, decay=0.025)
    return mix(shake(), (0.09, gain(shake(), 0.8)), (0.18, gain(shake(), 0.9)), (0.28, gain(shake(), 0.6)))


def s_roomBedGarlandJingle():
    """The party lights' string plucked: a run of little bells down the garland."""
    notes = ['E6', 'C6', 'G5', 'E5', 'C5']
    return mix(*[(i * 0.07, gain(bell(note_freq(n), 0.4, 0.12), 0.5)) for i, n in enumerate(notes)])


def s_roomBedCraneBeep():
    """The toy crane's horn: a cheeky beep-beep."""
    beep = lambda: env(mix(osc(660, 0.12, 'soft'), gain(osc(880, 0.12, 'soft'), 0.5)), 0.004, release=0.03)
    return mix(gain(lowpass(beep(), 2500), 0.6), (0.17, gain(lowpass(beep(), 2500), 0.6)))


# The bedroom's toys: the telephone's keys take the two tones of a real keypad's first two rows.
SOUNDS.update({
    'roomBedLampCord': (s_roomBedLampCord, 0.75), 'roomBedMirrorTap': (s_roomBedMirrorTap, 0.6),
    'roomBedStandWobble': (s_roomBedStandWobble, 0.7),
    'roomBedPhoneHello': (s_roomBedPhoneHello, 0.6), 'roomBedBalloonSqueak': (s_roomBedBalloonSqueak, 0.55),
    'roomBedBalloonFloat': (s_roomBedBalloonFloat, 0.5), 'roomBedDrawerOpen': (s_roomBedDrawerOpen, 0.7),
    'roomBedDrawerClose': (s_roomBedDrawerClose, 0.7),
    'roomBedHorseNeigh': (s_roomBedHorseNeigh, 0.6), 'roomBedBunnyHop': (s_roomBedBunnyHop, 0.55),
    'roomBedEggRattle': (s_roomBedEggRattle, 0.6), 'roomBedGarlandJingle': (s_roomBedGarlandJingle, 0.55),
    'roomBedCraneBeep': (s_roomBedCraneBeep, 0.5),
    **{'roomBedDialTone%d' % (i + 1): ((lambda lo=lo, hi=hi: dial_tone(lo, hi)), 0.45)
       for i, (lo, hi) in enumerate([(697, 1209), (697, 1336), (697, 1477), (770, 1209), (770, 1336), (770, 1477)])},
})


# ---------------------------------------------------------------- the kitchen's cupboards, wall toys and toaster
def s_kitchenFridgeOpen():
    """The fridge door comes away from its seal: a soft suck and a cool little hum."""
    pop = env(lowpass(noise(0.08), 900), 0.002, decay=0.03)
    hum = env(mix(osc(196, 0.4, 'tri'), gain(osc(294, 0.4), 0.4)), 0.05, release=0.2)
    return mix(gain(pop, 0.8), (0.05, gain(hum, 0.35)))


def s_kitchenFridgeClose():
    """The fridge door shuts on its seal: a padded thump."""
    return mix(env(lowpass(noise(0.12), 600), 0.002, decay=0.04), gain(env(osc(150, 0.12), 0.002, decay=0.05), 0.7))


def s_kitchenCupboardOpen():
    """A cupboard door swings open: a short wooden creak."""
    creak = env(am(sweep(420, 620, 0.22, 'saw'), 38, 0.6), 0.02, release=0.06)
    return mix(gain(bandpass(creak, 300, 2500), 0.8), gain(env(bandpass(noise(0.04), 800, 3000), 0.001, decay=0.015), 0.4))


def s_kitchenCupboardClose():
    """A cupboard door shuts: a light wooden knock."""
    return mix(env(bandpass(noise(0.06), 400, 2200), 0.001, decay=0.02), gain(env(osc(240, 0.1, 'tri'), 0.001, decay=0.04), 0.7))


def s_kitchenToasterDown():
    """The toaster's lever goes down: a springy click, then a soft tick-tick."""
    click = mix(env(bandpass(noise(0.04), 2000, 6000), 0.001, decay=0.01), gain(env(osc(900, 0.05), 0.001, decay=0.02), 0.5))
    tick = lambda: gain(env(bandpass(noise(0.02), 3000, 7000), 0.001, decay=0.006), 0.35)
    return mix(click, (0.25, tick()), (0.5, tick()), (0.75, tick()))


def s_kitchenToastPop():
    """The toast pops up: a spring's boing and a bright ding."""
    boing = env(am(sweep(180, 420, 0.3, 'tri'), 18, 0.5), 0.002, release=0.12)
    return mix(gain(boing, 0.7), (0.08, gain(bell(1320, 0.6, 0.2), 0.5)))


def s_kitchenClockRing():
    """The clock's hands whirl: quick ticks and a cuckoo call."""
    ticks = [(i * 0.06, gain(env(bandpass(noise(0.02), 2500, 7000), 0.001, decay=0.006), 0.4)) for i in range(10)]
    cuckoo = lambda f: env(osc(f, 0.16, 'tri'), 0.01, release=0.06)
    return mix(*ticks, (0.65, gain(cuckoo(880), 0.7)), (0.85, gain(cuckoo(698), 0.7)))


def s_kitchenCurtainSwish():
    """The curtains slide: an airy swish."""
    return env(am(bandpass(noise(0.45), 600, 3500), 3, 0.5), 0.08, release=0.2)


def s_kitchenToySqueak():
    """The little bird in the toy house hops out: a squeaky chirp-chirp."""
    chirp = lambda: env(sweep(1400, 2600, 0.08, 'tri'), 0.003, release=0.03)
    return mix(gain(chirp(), 0.7), (0.13, gain(chirp(), 0.7)))


def s_kitchenPosterTune():
    """The music poster plays its three notes."""
    notes = ['C5', 'E5', 'G5', 'C6']
    return mix(*[(i * 0.14, gain(marimba(note_freq(n), 0.35), 0.7)) for i, n in enumerate(notes)])


def s_kitchenSizzle():
    """A pan on the hot hob: a gentle sizzle that loops."""
    loop = 2.0
    base = gain(am(bandpass(noise(loop + 0.3), 2500, 8000), 7, 0.35), 0.5)
    pops = crackles(loop + 0.3, 12, 2000, 7000, 0.6)
    return seamless(mix(base, pops), loop)


def s_kitchenJarPop():
    """The cookie jar's lid lifts: a round pop with a little rattle."""
    return mix(gain(env(sweep(300, 700, 0.08), 0.002, decay=0.04), 0.8), (0.06, gain(env(bandpass(noise(0.1), 1500, 5000), 0.001, decay=0.03), 0.4)))


def s_kitchenBasketRustle():
    """A fruit rolls out of the basket: a wicker rustle and a soft bump."""
    rustle = env(bandpass(noise(0.2), 1500, 6000), 0.01, release=0.08)
    return mix(gain(rustle, 0.5), (0.16, gain(env(osc(220, 0.1), 0.002, decay=0.04), 0.7)))


def s_kitchenDrumBeat2():
    """The drum played: a tom's boom that small speakers carry (its body in the 150-300 Hz range, with a
    stick's click on top), taps on the rim between, looping."""
    def boom():
        body = env(mix(sweep(240, 150, 0.3, 'tri'), gain(sweep(480, 300, 0.2), 0.35)), 0.002, decay=0.11)
        stick = env(bandpass(noise(0.03), 1500, 5000), 0.001, decay=0.008)
        return mix(body, gain(stick, 0.5))
    tap = lambda: env(mix(bandpass(noise(0.1), 1800, 6000), gain(osc(660, 0.1, 'tri'), 0.5)), 0.001, decay=0.035)
    parts = [(0.0, boom()), (0.6, gain(tap(), 0.8)), (1.2, boom()), (1.5, gain(boom(), 0.8)), (1.8, gain(tap(), 0.8))]
    return mix_wrapped(n_of(2.4), parts)


LOOPS.update({'kitchenSizzle'})
SOUNDS.update({
    'kitchenFridgeOpen': (s_kitchenFridgeOpen, 0.5), 'kitchenFridgeClose': (s_kitchenFridgeClose, 0.55),
    'kitchenCupboardOpen': (s_kitchenCupboardOpen, 0.5), 'kitchenCupboardClose': (s_kitchenCupboardClose, 0.5),
    'kitchenToasterDown': (s_kitchenToasterDown, 0.5), 'kitchenToastPop': (s_kitchenToastPop, 0.6),
    'kitchenClockRing': (s_kitchenClockRing, 0.55), 'kitchenCurtainSwish': (s_kitchenCurtainSwish, 0.45),
    'kitchenToySqueak': (s_kitchenToySqueak, 0.5), 'kitchenPosterTune': (s_kitchenPosterTune, 0.55),
    'kitchenSizzle': (s_kitchenSizzle, 0.4), 'kitchenJarPop': (s_kitchenJarPop, 0.5),
    'kitchenBasketRustle': (s_kitchenBasketRustle, 0.5),
    # the drum loop was almost all below 120 Hz, which phone and laptop speakers do not play: a held drum
    # sounded silent
    'kitchenDrumBeat': (s_kitchenDrumBeat2, 0.6),
})


# ---------------------------------------------------------------- the garden as a playground
def s_gardenBallBounce():
    """A rubber ball hits the lawn: a short hollow boing."""
    return mix(env(sweep(260, 150, 0.16, 'tri'), 0.002, decay=0.06), gain(env(lowpass(noise(0.03), 800), 0.001, decay=0.01), 0.5))


def s_gardenSunChime():
    """The sun smiles: a warm little glissando up."""
    notes = ['G5', 'B5', 'D6']
    return mix(*[(i * 0.07, gain(bell(note_freq(n), 0.5, 0.18), 0.5)) for i, n in enumerate(notes)])


def s_gardenBushRustle():
    """A bush is shaken: leaves rustle."""
    rustles = [(i * 0.07, gain(env(bandpass(noise(0.09), 1500, 6000), 0.01, decay=0.04), 0.6 - i * 0.08)) for i in range(5)]
    return mix(*rustles)


def s_gardenMatChime():
    """The music mat is pressed: a bright chord on toy bells."""
    return mix(*[(i * 0.03, gain(marimba(note_freq(n), 0.5), 0.45)) for i, n in enumerate(['C5', 'E5', 'G5'])])


def s_gardenBubbleBurst():
    """The bubble machine puffs a cloud of bubbles: a whirr and many pops."""
    whirr = gain(env(am(osc(180, 1.2, 'soft'), 18, 0.5), 0.05, release=0.3), 0.35)
    pops = [(0.15 + i * 0.08, gain(env(sweep(600 + (i * 173) % 700, 1500, 0.04), 0.001, decay=0.015), 0.5)) for i in range(12)]
    return mix(whirr, *pops)


def s_gardenSeedBagShake():
    """A seed bag is put down: the seeds inside rattle."""
    ticks = [(i * 0.025, gain(env(highpass(noise(0.015), 2500), 0.001, decay=0.004), 0.7 - i * 0.05)) for i in range(10)]
    return mix(*ticks, (0.0, gain(env(lowpass(noise(0.06), 600), 0.002, decay=0.02), 0.5)))


def s_gardenPoolSplash():
    """A toy floats in the paddling pool: gentle water lapping that loops."""
    loop = 2.0
    lap = am(bandpass(noise(loop + 0.3), 300, 1800), 1.5, 0.7)
    drips = [(i * 0.33 + (i * 7 % 5) * 0.03, gain(env(sweep(500 + (i * 97) % 400, 1100, 0.06), 0.002, decay=0.03), 0.35))
             for i in range(6)]
    return seamless(mix(gain(lap, 0.45), *drips, length=n_of(loop + 0.3)), loop)


def s_gardenDuckSqueak():
    """The rubber duck is squeezed: a squeak."""
    return env(sweep(900, 1500, 0.15, 'tri', 'lin'), 0.01, decay=0.06)


def s_gardenBarrowClunk():
    """Something lands in the wheelbarrow: a hollow metal clunk."""
    return mix(env(bell(220, 0.3, 0.08), 0.001), (0.0, gain(env(lowpass(noise(0.04), 1200), 0.001, decay=0.015), 0.6)))


def s_gardenLightsTinkle():
    """The party lights swing on their wire: glassy tinkles."""
    notes = ['E6', 'G6', 'C7', 'G6']
    return mix(*[(i * 0.06, gain(bell(note_freq(n), 0.35, 0.08), 0.4)) for i, n in enumerate(notes)])


def s_gardenPoolPlop():
    """A hand slaps the pool's water: a plop and a little splash."""
    plop = env(sweep(300, 900, 0.08), 0.002, decay=0.04)
    splash = gain(env(bandpass(noise(0.3), 800, 5000), 0.01, decay=0.1), 0.5)
    return mix(plop, (0.03, splash))


SOUNDS.update({
    'gardenBallBounce': (s_gardenBallBounce, 0.55), 'gardenSunChime': (s_gardenSunChime, 0.55),
    'gardenBushRustle': (s_gardenBushRustle, 0.5), 'gardenMatChime': (s_gardenMatChime, 0.55),
    'gardenBubbleBurst': (s_gardenBubbleBurst, 0.5), 'gardenSeedBagShake': (s_gardenSeedBagShake, 0.5),
    'gardenPoolSplash': (s_gardenPoolSplash, 0.4), 'gardenDuckSqueak': (s_gardenDuckSqueak, 0.5),
    'gardenBarrowClunk': (s_gardenBarrowClunk, 0.55), 'gardenPoolPlop': (s_gardenPoolPlop, 0.5),
    'gardenLightsTinkle': (s_gardenLightsTinkle, 0.45),
})
LOOPS.update({'gardenPoolSplash'})



def s_gardenBenchKnock():
    """A hand pats the garden bench: two soft woody knocks."""
    knock = env(mix(bell(330, 0.14, 0.04), gain(lowpass(noise(0.04), 1200), 0.5)), 0.001, decay=0.035)
    return mix(knock, (0.11, gain(knock, 0.7)))


def s_gardenFirePitCrackle():
    """The fire pit's stones are tapped: a stony clack and a few little crackles."""
    clack = env(mix(bell(700, 0.08, 0.02), gain(bandpass(noise(0.03), 900, 4000), 0.5)), 0.001, decay=0.02)
    crackle = gain(env(bandpass(noise(0.02), 2000, 7000), 0.001, decay=0.006), 0.6)
    return mix(clack, (0.09, crackle), (0.15, gain(crackle, 0.7)), (0.24, gain(crackle, 0.5)))


def s_gardenTapPostTing():
    """The tap's metal post is tapped: a hollow ting."""
    return mix(env(bell(1180, 0.35, 0.12), 0.001), (0.0, gain(env(bell(1770, 0.2, 0.05), 0.001), 0.4)))


def s_gardenCloudPuff():
    """A cloud is tapped: a soft airy puff under a low, round note."""
    puff = gain(env(bandpass(noise(0.35), 300, 1800), 0.03, decay=0.1), 0.6)
    return mix(puff, (0.02, gain(bell(note_freq('E5'), 0.5, 0.2), 0.45)))


SOUNDS.update({
    'gardenBenchKnock': (s_gardenBenchKnock, 0.55), 'gardenFirePitCrackle': (s_gardenFirePitCrackle, 0.5),
    'gardenTapPostTing': (s_gardenTapPostTing, 0.5), 'gardenCloudPuff': (s_gardenCloudPuff, 0.5),
})


def s_roomBedBedBoing():
    """A hand pats the bed: the springs give a soft double boing."""
    boing = lambda f0, f1: env(am(sweep(f0, f1, 0.22), 14, 0.35), 0.004, decay=0.08)
    thump = gain(env(lowpass(noise(0.05), 500), 0.001, decay=0.02), 0.6)
    return mix(thump, (0.01, boing(180, 320)), (0.2, gain(boing(200, 300), 0.6)))


def s_roomBedCardFlutter():
    """The picture cards swing on their pins: a papery flutter and a light tick."""
    flutter = am(bandpass(noise(0.3), 1500, 6000), 22, 0.8)
    return mix(gain(env(flutter, 0.02, decay=0.1), 0.7), (0.02, gain(bell(note_freq('E6'), 0.2, 0.06), 0.4)))


SOUNDS.update({
    'roomBedBedBoing': (s_roomBedBedBoing, 0.6), 'roomBedCardFlutter': (s_roomBedCardFlutter, 0.5),
})

if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
