"""Sound cues and spoken combo calls.

Effects are synthesised here; words are spoken by espeak-ng and brightened with sox. Every
cue is levelled to the same loudness (RMS of its loudest 0.3 s) so none stands out.
"""
import math
import os
import subprocess
import tempfile

import numpy as np

from . import layout
from .synth import (SR, bandpass, db, env, fade, glide, highpass, loud_rms, lowpass, noise, normalise, osc,
                    place, read_wav, seconds, silence, sox, write_wav)

CUE_LEVEL_DB = -16.0   # loudest-window RMS of every cue and voice
WORDS_EN = ['Cool!', 'Bingo!', 'Awesome!', 'Beautiful!', 'Incredible!', 'Unbelievable!', 'Amazing!',
            'Fantastic!', 'Gorgeous!']
WORDS_JP = ['いいね！', 'ビンゴ！', 'すごい！', 'きれい！', 'すばらしい！', 'しんじられない！', 'さいこう！',
            'すてき！', 'ゴージャス！']
COMBO_LEVELS = range(3, 3 + len(WORDS_EN))  # chain levels 3..11, one announcement each

# E_SoundFX in enumerator order
EFFECTS = ['fx_jelly_bounce', 'fx_jelly_bounce_re', 'fx_jelly_bounce_rere', 'fx_jelly_button', 'fx_jelly_drop',
           'fx_jelly_levelclear', 'fx_jelly_merge', 'fx_jelly_newrecord', 'fx_jelly_over', 'fx_jelly_start',
           'fx_jelly_cool', 'fx_jelly_bingo', 'fx_jelly_awesome', 'fx_jelly_beautiful', 'fx_jelly_incredible',
           'fx_jelly_unbelievable', 'fx_jelly_amazing', 'fx_jelly_fantastic', 'fx_jelly_gorgeous',
           'fx_jelly_barrelcrash', 'fx_timealert', 'fx_ranking', 'fx_hammer']
# The framework's interface sounds (its back key and its default click), apart from the game's cues
FRAMEWORK_EFFECTS = ['fx_back', 'fx_click']
WORD_CUES = dict(zip(EFFECTS[10:19], WORDS_EN))
LEVEL_OFFSET_DB = {'fx_jelly_bounce_re': -2.0, 'fx_jelly_bounce_rere': -4.0}  # later landings are softer


def combo_name(level, lang):
    return f'fx_jelly_combo_{level}_{lang}'


def sound_file(name):
    return layout.file_for(f'sounds/{name}', '.wav')


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# -- instruments ----------------------------------------------------------------------------------
def bell(f, dur=0.8, bright=1.0):
    t = seconds(dur)
    x = np.sin(2 * math.pi * f * t) * np.exp(-t / (dur * 0.35))
    x += 0.45 * bright * np.sin(2 * math.pi * f * 2.76 * t) * np.exp(-t / (dur * 0.12))
    x += 0.2 * bright * np.sin(2 * math.pi * f * 5.4 * t) * np.exp(-t / (dur * 0.05))
    return x * np.clip(t / 0.002, 0, 1)


def marimba(f, dur=0.5):
    t = seconds(dur)
    x = np.sin(2 * math.pi * f * t) * np.exp(-t / (dur * 0.3))
    x += 0.35 * np.sin(2 * math.pi * f * 4.0 * t) * np.exp(-t / 0.03)
    x += 0.1 * np.sin(2 * math.pi * f * 10.0 * t) * np.exp(-t / 0.01)
    return x * np.clip(t / 0.003, 0, 1)


def boing(f0, f1, dur):
    t = seconds(dur)
    f = glide(f0, f1, dur, 0.55) * (1 + 0.07 * np.sin(2 * math.pi * 13 * t) * np.exp(-t / 0.12))
    x = (osc(f) + 0.25 * osc(f * 2, shape='tri')) * env(len(t), 0.004, dur * 0.35, release=0.03)
    squish = bandpass(noise(0.05, seed=int(f0)), 250, 1400) * env(0.05, 0.002, 0.015)
    return place(x, squish * 0.8, 0.0)


def chirp(f0, f1, dur, shape='sine'):
    return osc(glide(f0, f1, dur), shape=shape) * env(dur, 0.003, dur * 0.4, release=0.01)


# -- effects --------------------------------------------------------------------------------------
def fx_jelly_bounce():
    return boing(520, 150, 0.32)


def fx_jelly_bounce_re():
    return boing(640, 210, 0.24)


def fx_jelly_bounce_rere():
    return boing(760, 290, 0.18)


def fx_jelly_button():
    x = chirp(480, 1300, 0.07)
    x = np.concatenate([x, silence(0.05)])
    place(x, chirp(1300, 1700, 0.05, 'tri') * 0.35, 0.045)
    return x


def fx_jelly_drop():
    x = osc(glide(1000, 360, 0.2, 0.7), shape='tri') * env(0.2, 0.004, 0.12, release=0.03)
    whoosh = lowpass(noise(0.22, seed=4), glide(3000, 600, 0.22)) * env(0.22, 0.05, 0.08)
    return place(x, whoosh * 0.5, 0.0)


def fx_jelly_merge():
    x = silence(0.7)
    place(x, chirp(260, 620, 0.09) * 0.9, 0.0)
    place(x, chirp(420, 980, 0.11) * 0.9, 0.075)
    place(x, bell(hz(91), 0.55) * 0.35, 0.15)
    place(x, bell(hz(96), 0.5) * 0.3, 0.22)
    return x


def fx_jelly_levelclear():
    x = silence(2.2)
    for k, m in enumerate((72, 76, 79, 84)):
        place(x, marimba(hz(m), 0.45), k * 0.11)
    for m in (72, 76, 79, 84):
        tone = osc(hz(m), 1.3, 'soft') * env(1.3, 0.02, 0.6, 0.3, 0.4)
        place(x, lowpass(tone, 2500) * 0.22, 0.48)
    for k, m in enumerate((96, 100, 103, 108)):
        place(x, bell(hz(m), 0.6) * 0.2, 0.5 + k * 0.08)
    return x


def fx_jelly_newrecord():
    x = silence(2.0)
    run = (79, 81, 83, 84, 86, 88, 91)
    for k, m in enumerate(run):
        place(x, bell(hz(m), 0.5) * 0.6, k * 0.06)
    for k in range(10):
        place(x, bell(hz(96 + (k % 2) * 4), 0.3) * 0.2, 0.45 + k * 0.06)
    for m in (79, 84, 88):
        place(x, lowpass(osc(hz(m), 1.2, 'soft') * env(1.2, 0.02, 0.5, 0.25, 0.5), 2500) * 0.2, 0.45)
    return x


def fx_jelly_over():
    x = silence(2.0)
    notes = ((67, 0.0, 0.3), (66, 0.32, 0.3), (65, 0.64, 0.3), (64, 0.96, 0.95))
    for m, at, dur in notes:
        t = seconds(dur)
        depth = 0.012 if dur > 0.5 else 0.0  # the last, long note wobbles
        vib = 1 + depth * np.sin(2 * math.pi * 5.5 * t) * np.clip((t - 0.2) / 0.3, 0, 1)
        tone = osc(hz(m - 12) * vib, shape='saw')
        wah = lowpass(tone, 300 + 1500 * np.sin(np.pi * np.clip(t / dur, 0, 1)) ** 0.7)
        place(x, wah * env(dur, 0.02, 0.5, 0.6, 0.08), at)
    return x


def fx_jelly_start():
    x = silence(1.5)
    for at in (0.0, 0.42):
        place(x, marimba(hz(81), 0.3), at)
        place(x, osc(hz(81), 0.14, 'soft') * env(0.14, 0.005, 0.05) * 0.25, at)
    place(x, marimba(hz(88), 0.6), 0.84)
    for m in (76, 81, 85, 88):
        place(x, lowpass(osc(hz(m), 0.6, 'soft') * env(0.6, 0.01, 0.3, 0.2, 0.2), 3000) * 0.2, 0.84)
    place(x, bell(hz(100), 0.5) * 0.25, 0.9)
    return x


def fx_jelly_barrelcrash():
    x = silence(0.75)
    rng = np.random.default_rng(19)
    for k, at in enumerate((0.0, 0.025, 0.06, 0.11)):
        crack = bandpass(noise(0.06, seed=k), 900, 3500) * env(0.06, 0.001, 0.012 + 0.004 * k)
        place(x, crack * (1.0 - 0.15 * k), at)
    thud = osc(glide(150, 55, 0.3)) * env(0.3, 0.002, 0.09)
    place(x, thud * 0.9, 0.0)
    for _ in range(14):
        at = rng.uniform(0.12, 0.6)
        tick = bandpass(noise(0.02, seed=int(at * 1e4)), 1500, 5000) * env(0.02, 0.001, 0.004)
        place(x, tick * 0.5 * (1 - at), at)
    return x


def fx_timealert():
    x = silence(0.42)
    for m, at, dur in ((83, 0.0, 0.11), (78, 0.16, 0.16)):
        tone = osc(hz(m), dur, 'soft') * env(dur, 0.004, 0.08, 0.4, 0.03)
        place(x, lowpass(tone, 4000), at)
    return x


def fx_ranking():
    x = silence(1.0)
    t = seconds(0.36)
    sweep = osc(glide(300, 1500, 0.36, 0.8), shape='tri') * (0.7 + 0.3 * np.sin(2 * math.pi * 30 * t))
    place(x, sweep * env(0.36, 0.05, 0.4, 0.6, 0.04) * 0.6, 0.0)
    place(x, bell(hz(84), 0.6), 0.36)
    place(x, bell(hz(88), 0.6) * 0.7, 0.36)
    return x


def fx_hammer():
    x = silence(0.45)
    place(x, chirp(1500, 2500, 0.06) * 0.6, 0.0)
    place(x, chirp(1700, 2800, 0.06) * 0.6, 0.07)
    bonk = osc(glide(440, 250, 0.16), shape='tri') * env(0.16, 0.002, 0.05)
    place(x, bonk, 0.15)
    place(x, lowpass(noise(0.04, seed=22), 1800) * env(0.04, 0.001, 0.01) * 0.8, 0.15)
    return x


def fx_click():
    x = silence(0.09)
    place(x, marimba(hz(88), 0.07) * 0.8, 0.0)
    place(x, bandpass(noise(0.012, seed=31), 2000, 6000) * env(0.012, 0.0005, 0.004) * 0.5, 0.0)
    return x


def fx_back():
    x = silence(0.2)
    place(x, chirp(1100, 700, 0.06, 'tri') * 0.8, 0.0)
    place(x, marimba(hz(79), 0.12) * 0.7, 0.055)
    return x


# -- voices ---------------------------------------------------------------------------------------
def speak(text, lang, tmpdir):
    """espeak-ng in a light, high voice, then brighter, slightly higher, with a short room."""
    raw = os.path.join(tmpdir, 'raw.wav')
    out = os.path.join(tmpdir, 'voice.wav')
    voice = 'en-us+f4' if lang == 'en' else 'ja+f4'
    subprocess.run(['espeak-ng', '-v', voice, '-p', '72', '-s', '150', '-a', '160', '-w', raw, text],
                   check=True, capture_output=True)
    sox(raw, '-r', SR, out, 'highpass', 140, 'pitch', 180, 'treble', 5, 3500, 'norm', -3,
        'reverb', 18, 50, 40, 'silence', 1, 0.01, '0.5%', 'reverse', 'silence', 1, 0.01, '0.5%', 'reverse',
        'pad', 0, 0.12)
    return read_wav(out)


def combo_voice(index, lang, tmpdir):
    """The spoken call over a rising sparkle that climbs with the combo."""
    words = WORDS_EN if lang == 'en' else WORDS_JP
    voice = speak(words[index], lang, tmpdir)
    x = np.concatenate([voice, silence(0.3)])
    base = 84 + index
    for k, step in enumerate((0, 4, 7, 12)):
        place(x, bell(hz(base + step), 0.45) * 0.16, 0.02 + k * 0.05)
    return x


# -- building -------------------------------------------------------------------------------------
ROOMY = {'fx_jelly_levelclear', 'fx_jelly_newrecord', 'fx_jelly_over', 'fx_jelly_start', 'fx_jelly_merge',
         'fx_ranking'}


def jobs():
    for name in EFFECTS + FRAMEWORK_EFFECTS:
        yield ('fx', name)
    for level in COMBO_LEVELS:
        for lang in ('en', 'jp'):
            yield ('combo', combo_name(level, lang))


def run(job):
    kind, name = job
    with tempfile.TemporaryDirectory() as tmp:
        if kind == 'combo':
            level, lang = int(name.split('_')[3]), name.split('_')[4]
            x = combo_voice(level - 3, lang, tmp)
        elif name in WORD_CUES:
            x = speak(WORD_CUES[name], 'en', tmp)
        else:
            x = globals()[name]()
            x = _room(x, tmp) if name in ROOMY else x
    x = highpass(x, 30.0)
    x = fade(normalise(x, CUE_LEVEL_DB + LEVEL_OFFSET_DB.get(name, 0.0)), 0.001, 0.015)
    path = sound_file(name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_wav(path, x)
    return job


def _room(x, tmp):
    a, b = os.path.join(tmp, 'dry.wav'), os.path.join(tmp, 'wet.wav')
    write_wav(a, x * 0.5)
    sox(a, b, 'reverb', 30, 50, 60, 100, 0, 0)
    y = read_wav(b)
    return y[:len(x)] if len(y) >= len(x) else np.concatenate([y, silence((len(x) - len(y)) / SR)])


def report():
    """Per cue: name, sox RMS dBFS, sox peak dBFS, length s, loudest-0.3-s RMS dBFS."""
    names = EFFECTS + FRAMEWORK_EFFECTS + [combo_name(lv, lang) for lv in COMBO_LEVELS for lang in ('en', 'jp')]
    return [(name, *sox_stat(sound_file(name)), round(db(loud_rms(read_wav(sound_file(name)))), 1))
            for name in names]


def sox_stat(path):
    out = subprocess.run(['sox', path, '-n', 'stat'], capture_output=True, text=True).stderr
    vals = {}
    for line in out.splitlines():
        if ':' in line:
            k, v = line.split(':', 1)
            vals[k.strip()] = v.strip()
    rms = float(vals['RMS     amplitude'])
    peak = max(abs(float(vals['Maximum amplitude'])), abs(float(vals['Minimum amplitude'])))
    return (round(20 * math.log10(rms), 1), round(20 * math.log10(peak), 1), float(vals['Length (seconds)']))
