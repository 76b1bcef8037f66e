"""BGM_play: a light 16-bar tune in C major that loops without a seam.

Three copies of the loop are rendered back to back and reverberated together; the middle copy
is kept, so the tails that ring over the loop point are already in its first bars.
"""
import math
import os
import tempfile

import numpy as np

from . import layout
from .synth import SR, db, env, loud_rms, lowpass, noise, normalise, read_wav, seconds, sox, write_wav

BPM = 116
BEAT = 60.0 / BPM
BARS = 16
LOOP_SECONDS = BARS * 4 * BEAT
MUSIC_LEVEL_DB = -20.0  # under the effects

# chord of each bar (two per bar where a pair is given), as MIDI notes of the root triad
CHORDS = {'C': (60, 64, 67), 'Am': (57, 60, 64), 'F': (53, 57, 60), 'G': (55, 59, 62), 'Em': (52, 55, 59)}
PROGRESSION = ['C', 'Am', 'F', 'G', 'C', 'Am', ('F', 'G'), 'C',
               'F', 'G', 'Em', 'Am', 'F', 'G', 'C', 'G']

N = dict(A4=69, B4=71, C5=72, D5=74, E5=76, F5=77, G5=79, A5=81, B5=83, C6=84)
# (beat in bar, length in beats, note) for each bar
MELODY = [
    [(0, 1, 'E5'), (1, .5, 'G5'), (1.5, .5, 'E5'), (2, 1, 'C5'), (3, 1, 'D5')],
    [(0, 1.5, 'E5'), (1.5, .5, 'C5'), (2, 2, 'A4')],
    [(0, 1, 'F5'), (1, .5, 'A5'), (1.5, .5, 'G5'), (2, 1, 'F5'), (3, 1, 'E5')],
    [(0, 1.5, 'D5'), (1.5, .5, 'E5'), (2, 1, 'D5'), (3, 1, 'B4')],
    [(0, 1, 'E5'), (1, .5, 'G5'), (1.5, 1.5, 'C6'), (3, 1, 'G5')],
    [(0, 1, 'A5'), (1, .5, 'G5'), (1.5, .5, 'E5'), (2, 2, 'C5')],
    [(0, .5, 'F5'), (.5, .5, 'G5'), (1, 1, 'A5'), (2, 1, 'G5'), (3, .5, 'F5'), (3.5, .5, 'E5')],
    [(0, 1, 'D5'), (1, 3, 'C5')],
    [(0, 1.5, 'A5'), (1.5, .5, 'G5'), (2, 1, 'F5'), (3, 1, 'A5')],
    [(0, 1.5, 'G5'), (1.5, .5, 'F5'), (2, 1, 'E5'), (3, 1, 'D5')],
    [(0, 1, 'E5'), (1, 1, 'G5'), (2, 1.5, 'B5'), (3.5, .5, 'A5')],
    [(0, 2, 'A5'), (2, 1, 'E5'), (3, 1, 'C5')],
    [(0, .5, 'F5'), (.5, .5, 'E5'), (1, .5, 'F5'), (1.5, .5, 'A5'), (2, 2, 'C6')],
    [(0, 1, 'B5'), (1, .5, 'A5'), (1.5, .5, 'G5'), (2, 2, 'D5')],
    [(0, 1, 'E5'), (1, .5, 'D5'), (1.5, .5, 'C5'), (2, 1, 'E5'), (3, 1, 'G5')],
    [(0, 1, 'F5'), (1, 1, 'E5'), (2, 1.5, 'D5')],
]


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def pluck(f, dur):
    """Mallet-like lead: a sine with a woody attack and a soft second partial."""
    t = seconds(dur + 0.4)
    x = np.sin(2 * math.pi * f * t) * np.exp(-t / 0.45)
    x += 0.3 * np.sin(2 * math.pi * f * 2 * t) * np.exp(-t / 0.2)
    x += 0.15 * np.sin(2 * math.pi * f * 4 * t) * np.exp(-t / 0.04)
    return x * np.clip(t / 0.004, 0, 1) * np.clip((dur + 0.4 - t) / 0.1, 0, 1)


def pad(notes, dur):
    t = seconds(dur)
    x = np.zeros_like(t)
    for m in notes:
        for detune in (-0.12, 0.12):
            f = hz(m) * 2 ** (detune / 12)
            x += 2 / math.pi * np.arcsin(np.sin(2 * math.pi * f * t + detune * 10))
    return x / (2 * len(notes)) * env(len(t), 0.25, 10.0, 1.0, 0.3)


def bass(f, dur):
    t = seconds(dur)
    x = np.tanh(1.8 * np.sin(2 * math.pi * f * t)) * np.exp(-t / 0.6)
    return x * np.clip(t / 0.006, 0, 1) * np.clip((dur - t) / 0.04, 0, 1)


def kick():
    t = seconds(0.25)
    f = 45 + 90 * np.exp(-t / 0.03)
    return np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.09)


def shaker(seed):
    n = noise(0.06, seed)
    return (n - lowpass(n, 6000)) * env(0.06, 0.008, 0.015)


def snap(seed):
    n = noise(0.12, seed)
    body = lowpass(n, 3500) - lowpass(n, 900)
    return body * env(0.12, 0.002, 0.035)


def mix_into(buf, sig, at, gain=1.0, pan=0.0):
    """Adds a mono signal into the stereo buffer, wrapping past the end onto the start."""
    i = int(round(at * SR)) % len(buf)
    n = len(sig)
    left, right = gain * math.cos((pan + 1) * math.pi / 4), gain * math.sin((pan + 1) * math.pi / 4)
    idx = (np.arange(n) + i) % len(buf)
    np.add.at(buf[:, 0], idx, sig * left)
    np.add.at(buf[:, 1], idx, sig * right)


def render_loop():
    buf = np.zeros((int(round(LOOP_SECONDS * SR)), 2))
    bar_len = 4 * BEAT
    for bar, chord in enumerate(PROGRESSION):
        t0 = bar * bar_len
        halves = chord if isinstance(chord, tuple) else (chord, chord)
        for h, name in enumerate(halves):
            notes = CHORDS[name]
            th = t0 + h * 2 * BEAT
            mix_into(buf, pad(notes, 2 * BEAT + 0.05), th, 0.16, -0.2)
            mix_into(buf, bass(hz(notes[0] - 24), BEAT * 1.4), th, 0.34)
            mix_into(buf, bass(hz(notes[0] - 12 if h else notes[0] - 24), BEAT * 0.9), th + BEAT * 1.5, 0.22)
            for k in range(4):  # a soft arpeggio on the off-beats
                m = notes[(k + bar) % 3] + 12
                mix_into(buf, pluck(hz(m), BEAT * 0.4), th + (k + 0.5) * BEAT * 0.5, 0.07, 0.5)
        for b, length, note in MELODY[bar]:
            mix_into(buf, pluck(hz(N[note]), length * BEAT), t0 + b * BEAT, 0.32, -0.05)
        for beat in range(4):
            tb = t0 + beat * BEAT
            if beat in (0, 2):
                mix_into(buf, kick(), tb, 0.45)
            else:
                mix_into(buf, snap(bar * 4 + beat), tb, 0.12, 0.15)
            for e in (0, 1):
                mix_into(buf, shaker(bar * 8 + beat * 2 + e), tb + e * BEAT / 2, 0.05 if e else 0.035, 0.4)
        if bar % 4 == 3:  # a twinkle at the end of every phrase
            for k, m in enumerate((96, 100, 103)):
                mix_into(buf, pluck(hz(m), 0.2), t0 + 3 * BEAT + k * BEAT / 4, 0.05, -0.5)
    return buf


def run(job):
    loop = render_loop()
    n = len(loop)
    with tempfile.TemporaryDirectory() as tmp:
        dry, wet = os.path.join(tmp, 'dry.wav'), os.path.join(tmp, 'wet.wav')
        write_wav(dry, np.concatenate([loop, loop, loop]) * 0.4)
        sox(dry, wet, 'reverb', 35, 50, 70, 100, 10, 0)
        stereo = read_wav(wet, mono=False)[n:2 * n]
        path = layout.file_for('sounds/BGM_play', '.ogg')
        level = normalise(stereo, MUSIC_LEVEL_DB)
        wav = os.path.join(tmp, 'loop.wav')
        write_wav(wav, level)
        sox(wav, '-C', 5, path)
    return job


def jobs():
    yield 'BGM_play'


def report():
    path = layout.file_for('sounds/BGM_play', '.ogg')
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'bgm.wav')
        sox(path, '-b', 16, wav)
        x = read_wav(wav)
    from .sounds import sox_stat
    return ('BGM_play', *sox_stat(path), round(db(loud_rms(x)), 1))

