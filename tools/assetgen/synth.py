"""Small synthesiser: oscillators, envelopes, filters, WAV input and output, loudness."""
import math
import subprocess
import wave

import numpy as np

SR = 44100


def seconds(n):
    return np.arange(int(round(n * SR))) / SR


def osc(freq, dur=None, shape='sine', phase=0.0):
    """freq: a number or a per-sample array (sweeps keep their phase continuous)."""
    if np.ndim(freq) == 0:
        freq = np.full(int(round(dur * SR)), float(freq))
    ph = 2 * math.pi * np.cumsum(freq) / SR + phase
    if shape == 'sine':
        return np.sin(ph)
    if shape == 'tri':
        return 2 / math.pi * np.arcsin(np.sin(ph))
    if shape == 'soft':  # rounded square, warm
        return np.tanh(2.5 * np.sin(ph)) / np.tanh(2.5)
    if shape == 'saw':  # band-limited enough for low notes: a few harmonics
        return sum(np.sin(ph * k) / k for k in range(1, 9)) * 0.6
    raise ValueError(shape)


def glide(f0, f1, dur, curve=1.0):
    """Exponential pitch sweep from f0 to f1."""
    t = np.linspace(0, 1, int(round(dur * SR))) ** curve
    return f0 * (f1 / f0) ** t


def env(n_or_dur, attack=0.005, decay=0.2, sustain=0.0, release=0.05):
    """Linear attack, exponential decay towards sustain, linear release at the end."""
    n = n_or_dur if isinstance(n_or_dur, int) else int(round(n_or_dur * SR))
    t = np.arange(n) / SR
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = sustain + (1 - sustain) * np.exp(-np.maximum(t - attack, 0) / max(decay, 1e-4))
    r = np.clip((n / SR - t) / release, 0, 1) if release > 0 else 1.0
    return a * d * r


def noise(dur, seed=0):
    return np.random.default_rng(seed).uniform(-1, 1, int(round(dur * SR)))


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a per-sample array."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    k = 1 - np.exp(-2 * math.pi * c / SR)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += k[i] * (x[i] - acc)
        y[i] = acc
    return y


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def place(buf, sig, at):
    """Adds sig into buf starting at time 'at' seconds (clipped to buf)."""
    i = int(round(at * SR))
    if i >= len(buf):
        return buf
    n = min(len(sig), len(buf) - i)
    buf[i:i + n] += sig[:n]
    return buf


def silence(dur):
    return np.zeros(int(round(dur * SR)))


def fade(x, fin=0.003, fout=0.02):
    x = x.copy()
    a, b = int(fin * SR), int(fout * SR)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


# -- files --------------------------------------------------------------------------------------
def write_wav(path, x):
    """16-bit PCM; x is mono (n,) or stereo (n, 2) in -1..1."""
    data = np.clip(x, -1, 1)
    channels = 1 if data.ndim == 1 else data.shape[1]
    pcm = np.round(data * 32767).astype('<i2')
    with wave.open(path, 'wb') as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path, mono=True):
    """16-bit WAV -> floats; mono downmixes, otherwise (n, channels)."""
    with wave.open(path, 'rb') as w:
        assert w.getsampwidth() == 2, path
        ch, rate = w.getnchannels(), w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(float) / 32768
    if ch > 1:
        data = data.reshape(-1, ch)
        data = data.mean(axis=1) if mono else data
    assert rate == SR, f'{path}: {rate} Hz'
    return data


def sox(*args):
    subprocess.run(['sox', '-R', *map(str, args)], check=True, capture_output=True)  # -R: repeatable output


# -- loudness -----------------------------------------------------------------------------------
def loud_rms(x, window=0.3):
    """RMS of the loudest window: what the ear takes as the cue's level."""
    m = x if x.ndim == 1 else x.mean(axis=1)
    n = int(window * SR)
    if len(m) <= n:
        return float(np.sqrt(np.mean(m ** 2)))
    c = np.concatenate([[0.0], np.cumsum(m ** 2)])
    hop = int(0.01 * SR)
    sums = c[n::hop] - c[:-n:hop][:len(c[n::hop])]
    return float(np.sqrt(sums.max() / n))


def db(v):
    return 20 * math.log10(max(v, 1e-9))


def normalise(x, target_db, ceiling=0.97):
    """Scales to the target loudest-window RMS; peaks above 0.7 are bent softly under the ceiling."""
    y = x * (10 ** (target_db / 20) / max(loud_rms(x), 1e-9))
    knee = 0.7
    over = np.abs(y) > knee
    span = ceiling - knee
    y[over] = np.sign(y[over]) * (knee + span * np.tanh((np.abs(y[over]) - knee) / span))
    return y
