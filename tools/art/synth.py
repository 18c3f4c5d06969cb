"""A small synthesiser for the game's sounds and music (numpy).

Sounds are mono 16-bit 44.1 kHz WAV files. Music is rendered as a loop:
every note that rings past the loop's end, and the reverb's tail, wraps
round onto the start (the reverb is a circular convolution), so the last
sample flows into the first without a seam. Tracks are written as 16-bit
stereo WAV and encoded to Ogg Vorbis with oggenc.

Everything is seeded, so the same sources give the same sounds."""

import os
import subprocess
import wave

import numpy as np

SR = 44100
TWO_PI = 2 * np.pi


def write_wav(path, samples, channels=1):
    """Writes float samples (-1..1; shape (n,) or (n, 2)) as 16-bit PCM."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    data = np.clip(np.round(samples * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


def normalise(x, peak_db=-3.0):
    peak = np.max(np.abs(x))
    if peak <= 0:
        return x
    return x * (10 ** (peak_db / 20) / peak)


def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def fades(x, fade_in=0.003, fade_out=0.01):
    """Short raised-cosine fades at both ends, so nothing clicks."""
    n_in, n_out = max(1, int(fade_in * SR)), max(1, int(fade_out * SR))
    x = x.copy()
    x[:n_in] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n_in))
    x[-n_out:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, n_out))
    return x


def sweep(f0, f1, dur, curve="exp"):
    """Phase of a tone gliding from f0 to f1 over dur seconds."""
    t = t_axis(dur)
    if curve == "exp":
        f = f0 * (f1 / f0) ** (t / dur)
    else:
        f = f0 + (f1 - f0) * t / dur
    return np.cumsum(f) * TWO_PI / SR, f


def lowpass(x, cutoff):
    """Gentle low-pass by the spectrum (a smooth roll-off above cutoff)."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(n, 1 / SR)
    spectrum *= 1 / (1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spectrum, n)


def bandpass(x, lo, hi):
    n = len(x)
    spectrum = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(n, 1 / SR)
    spectrum *= 1 / (1 + (freqs / hi) ** 4) * (1 - 1 / (1 + (freqs / lo) ** 4))
    return np.fft.irfft(spectrum, n)


# ---------------------------------------------------------------- sounds


def snd_jump(rng):
    dur = 0.32
    t = t_axis(dur)
    ph, f = sweep(190, 720, dur)
    vib = 1 + 0.02 * np.sin(TWO_PI * 18 * t)
    x = np.sin(ph * vib) + 0.3 * np.sin(2 * ph * vib) + 0.1 * np.sin(3 * ph)
    env = np.minimum(1, t / 0.01) * np.exp(-t * 7)
    return fades(x * env, 0.004, 0.03)


def snd_pop(rng):
    dur = 0.2
    t = t_axis(dur)
    ph, _ = sweep(1500, 380, 0.2)
    tone = np.sin(ph) * np.exp(-t * 28)
    noise = np.diff(rng.standard_normal(len(t) + 1)) * np.exp(-t * 160) * 0.35
    blip_ph, _ = sweep(600, 900, dur)
    onset = np.clip((t - 0.03) / 0.004, 0, 1)
    blip = np.sin(blip_ph) * np.exp(-np.maximum(0, t - 0.03) * 40) * onset * 0.35
    return fades(tone + noise + blip, 0.003, 0.02)


def snd_sigh(rng):
    dur = 1.3
    t = t_axis(dur)
    ph, f = sweep(420, 190, dur)
    vib = 0.012 * np.sin(TWO_PI * 5.5 * t) * np.minimum(1, t / 0.4)
    phase = np.cumsum(f * (1 + vib)) * TWO_PI / SR
    voiced = sum(np.sin(k * phase) / k ** 1.3 for k in range(1, 9))
    voiced = bandpass(voiced, 250, 1600)
    breath = bandpass(rng.standard_normal(len(t)), 500, 3500) * 0.25
    env = np.minimum(1, t / 0.18) * np.exp(-np.maximum(0, t - 0.25) * 2.6)
    return fades((voiced * 0.9 + breath) * env, 0.01, 0.08)


def snd_land(rng):
    dur = 0.22
    t = t_axis(dur)
    ph, _ = sweep(150, 55, dur)
    thump = np.sin(ph) * np.exp(-t * 22)
    squish = lowpass(rng.standard_normal(len(t)), 900) * np.exp(-t * 40) * 0.5
    return fades(thump + squish, 0.002, 0.03)


def _blips(freqs, step, tone=1.0, decay=26):
    dur = step * len(freqs) + 0.12
    out = np.zeros(int(dur * SR))
    for i, f in enumerate(freqs):
        t = t_axis(0.14)
        x = np.sin(TWO_PI * f * t) + 0.25 * tone * np.sin(TWO_PI * 2 * f * t) + 0.1 * tone * np.sin(TWO_PI * 3 * f * t)
        x = fades(x * np.exp(-t * decay), 0.004, 0.03)
        s = int(i * step * SR)
        out[s : s + len(x)] += x
    return fades(out, 0.002, 0.02)


def snd_menu_up(rng):
    return _blips([784, 1175], 0.055)


def snd_menu_down(rng):
    return _blips([1175, 784], 0.055)


def snd_menu_no(rng):
    dur = 0.32
    out = np.zeros(int(dur * SR))
    for i, f in enumerate((233, 196)):
        t = t_axis(0.17)
        x = sum(np.sin(TWO_PI * k * f * t) / k for k in (1, 3, 5, 7))
        x = fades(x * np.exp(-t * 16), 0.005, 0.05)
        s = int(i * 0.12 * SR)
        out[s : s + len(x)] += x
    return fades(lowpass(out, 1500), 0.002, 0.03)


def snd_menu_ok(rng):
    dur = 0.6
    out = np.zeros(int(dur * SR))
    for i, f in enumerate((1047, 1319, 1568, 2093)):
        t = t_axis(dur - i * 0.05)
        x = np.sin(TWO_PI * f * t) + 0.3 * np.sin(TWO_PI * 2.0 * f * t) * np.exp(-t * 10)
        x = fades(x * np.exp(-t * 7), 0.005, 0.05)
        s = int(i * 0.05 * SR)
        out[s : s + len(x)] += x * (0.8 if i < 3 else 0.6)
    return fades(out, 0.002, 0.05)


SOUNDS = {
    "Common/jumping.wav": snd_jump,
    "Common/kinda-pop.wav": snd_pop,
    "Common/sigh.wav": snd_sigh,
    "Common/land.wav": snd_land,
    "menu/menu-up.wav": snd_menu_up,
    "menu/menu-down.wav": snd_menu_down,
    "menu/menu-no.wav": snd_menu_no,
    "menu/menu-ok.wav": snd_menu_ok,
}


def make_sound(data, name):
    rng = np.random.default_rng(abs(hash_name(name)))
    x = normalise(SOUNDS[name](rng), -3.0)
    write_wav(os.path.join(data, name), x)


def hash_name(name):
    h = 0
    for ch in name:
        h = (h * 131 + ord(ch)) % 2147483647
    return h


# ---------------------------------------------------------------- instruments


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def inst_pluck(f, dur, vel):
    t = t_axis(dur + 0.6)
    x = sum(np.sin(TWO_PI * k * f * t) / k ** 1.1 * np.exp(-t * (3 + 3 * k)) for k in range(1, 7) if k * f < 16000)
    return x * np.minimum(1, t / 0.003) * vel


def inst_marimba(f, dur, vel):
    t = t_axis(0.9)
    x = np.sin(TWO_PI * f * t) * np.exp(-t * 5) + 0.35 * np.sin(TWO_PI * 3.93 * f * t) * np.exp(-t * 22)
    x += 0.15 * np.sin(TWO_PI * 9.6 * f * t) * np.exp(-t * 60) if 9.6 * f < 18000 else 0
    return x * np.minimum(1, t / 0.002) * vel


def inst_bell(f, dur, vel):
    t = t_axis(2.5)
    parts = ((1, 1, 1.6), (2.0, 0.5, 2.4), (2.76, 0.35, 3.5), (5.4, 0.2, 6), (8.93, 0.1, 9))
    x = sum(a * np.sin(TWO_PI * r * f * t) * np.exp(-t * d) for r, a, d in parts if r * f < 18000)
    return x * np.minimum(1, t / 0.002) * vel


_PAD_TABLES = {}


def _pad_table(bright):
    """One cycle of the pad's tone (harmonics falling off by `bright`)."""
    if bright not in _PAD_TABLES:
        ph = np.arange(4096) / 4096 * TWO_PI
        _PAD_TABLES[bright] = sum(np.sin(k * ph) / k * np.exp(-k * bright) for k in range(1, 9))
    return _PAD_TABLES[bright]


def inst_pad(f, dur, vel, bright=0.35):
    rel = 0.8
    t = t_axis(dur + rel)
    table = _pad_table(bright)
    x = np.zeros(len(t))
    for i, det in enumerate((-0.004, 0.0, 0.0045)):
        pos = ((f * (1 + det) * t + 0.31 * i) % 1.0) * 4096
        i0 = pos.astype(np.int64)
        frac = pos - i0
        x += table[i0] * (1 - frac) + table[(i0 + 1) % 4096] * frac
    att = np.minimum(1, t / min(0.6, dur / 2))
    release = np.clip((dur + rel - t) / rel, 0, 1)
    return lowpass_fast(x, 2600) * att * release * vel / 3


def lowpass_fast(x, cutoff):
    """One-pole-like smoothing by a short moving average (cheap, for pads)."""
    k = max(1, int(SR / cutoff / 2))
    c = np.cumsum(np.concatenate(([0.0], x)))
    y = (c[k:] - c[:-k]) / k
    return np.concatenate((y, np.full(k - 1, y[-1] if len(y) else 0.0)))


def inst_lead(f, dur, vel):
    rel = 0.12
    t = t_axis(dur + rel)
    vib = 0.006 * np.sin(TWO_PI * 5.2 * t) * np.clip((t - 0.15) / 0.2, 0, 1)
    ph = TWO_PI * f * np.cumsum(1 + vib) / SR
    x = np.sin(ph) + 0.25 * np.sin(2 * ph) + 0.08 * np.sin(3 * ph)
    env = np.minimum(1, t / 0.03) * np.clip((dur + rel - t) / rel, 0, 1) * (0.85 + 0.15 * np.exp(-t * 6))
    return x * env * vel


def inst_bass(f, dur, vel):
    rel = 0.06
    t = t_axis(dur + rel)
    x = np.sin(TWO_PI * f * t) + 0.3 * np.sin(TWO_PI * 2 * f * t) * np.exp(-t * 8) + 0.12 * np.sin(TWO_PI * 3 * f * t) * np.exp(-t * 12)
    env = np.minimum(1, t / 0.006) * (0.6 + 0.4 * np.exp(-t * 5)) * np.clip((dur + rel - t) / rel, 0, 1)
    return x * env * vel


def drum_kick(rng, vel):
    dur = 0.3
    t = t_axis(dur)
    ph, _ = sweep(130, 42, dur)
    return np.sin(ph) * np.exp(-t * 12) * np.minimum(1, t / 0.002) * vel


def drum_hat(rng, vel):
    t = t_axis(0.06)
    n = np.diff(rng.standard_normal(len(t) + 1))
    return n * np.exp(-t * 70) * np.minimum(1, t / 0.001) * vel * 0.3


def drum_snare(rng, vel):
    t = t_axis(0.2)
    n = bandpass(rng.standard_normal(len(t)), 900, 6000) * np.exp(-t * 22)
    tone = np.sin(TWO_PI * 190 * t) * np.exp(-t * 30)
    return (n * 1.2 + tone * 0.6) * np.minimum(1, t / 0.001) * vel


def drum_tick(rng, vel, f=1300):
    t = t_axis(0.07)
    return np.sin(TWO_PI * f * t) * np.exp(-t * 80) * np.minimum(1, t / 0.0008) * vel


def drum_tom(rng, vel, f=110):
    t = t_axis(0.4)
    ph, _ = sweep(f * 1.5, f, 0.4)
    return np.sin(ph) * np.exp(-t * 9) * np.minimum(1, t / 0.002) * vel


def drum_shaker(rng, vel):
    t = t_axis(0.09)
    n = bandpass(rng.standard_normal(len(t)), 3000, 9000)
    env = np.sin(np.pi * t / 0.09) ** 2
    return n * env * vel * 0.5


INSTRUMENTS = {
    "pluck": inst_pluck,
    "marimba": inst_marimba,
    "bell": inst_bell,
    "pad": inst_pad,
    "lead": inst_lead,
    "bass": inst_bass,
}
DRUMS = {
    "kick": drum_kick,
    "hat": drum_hat,
    "snare": drum_snare,
    "tick": drum_tick,
    "tock": lambda rng, vel: drum_tick(rng, vel, 820),
    "tom": drum_tom,
    "tomlo": lambda rng, vel: drum_tom(rng, vel, 75),
    "shaker": drum_shaker,
}


# ---------------------------------------------------------------- music

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}


class Track:
    """A loop of `bars` bars; notes are added by beat and wrap at the end."""

    def __init__(self, bpm, bars, beats=4, seed=1):
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats * self.beat * SR))
        self.bars, self.beats = bars, beats
        self.buf = np.zeros((self.length, 2))
        self.rng = np.random.default_rng(seed)
        self.notes = {}
        self.drums = {}

    def add(self, wave_, start_beat, pan=0.0, gain=1.0):
        s = int(round(start_beat * self.beat * SR)) % self.length
        left, right = gain * np.sqrt(0.5 * (1 - pan)), gain * np.sqrt(0.5 * (1 + pan))
        pos = 0
        while pos < len(wave_):
            n = min(len(wave_) - pos, self.length - s)
            self.buf[s : s + n, 0] += wave_[pos : pos + n] * left
            self.buf[s : s + n, 1] += wave_[pos : pos + n] * right
            pos += n
            s = 0

    def note(self, inst, midi, start_beat, beats, vel=1.0, pan=0.0):
        # Notes repeat a lot: render each (instrument, pitch, length) once.
        key = (inst, midi, round(beats, 4))
        if key not in self.notes:
            self.notes[key] = INSTRUMENTS[inst](midi_hz(midi), beats * self.beat, 1.0)
        self.add(self.notes[key], start_beat, pan, vel)

    def drum(self, kind, start_beat, vel=1.0, pan=0.0):
        # Four takes of each drum, picked at random, so hits still vary.
        key = (kind, int(self.rng.integers(4)))
        if key not in self.drums:
            self.drums[key] = DRUMS[kind](self.rng, 1.0)
        self.add(self.drums[key], start_beat, pan, vel)

    def finish(self, reverb=0.3, decay=1.8, peak_db=-3.0):
        """Circular reverb (so its tail wraps onto the start), then level."""
        n = self.length
        ir_len = min(n - 1, int(decay * 1.5 * SR))
        out = np.empty_like(self.buf)
        for ch in range(2):
            t = np.arange(ir_len) / SR
            ir = self.rng.standard_normal(ir_len) * np.exp(-t * 6.9 / decay)
            ir[: int(0.012 * SR)] = 0
            ir = lowpass(ir, 5000)
            ir /= np.sqrt(np.sum(ir**2))
            # Linear convolution at a fast FFT size, then the part past the
            # loop's end is folded back onto its start.
            nfft = 1 << int(np.ceil(np.log2(n + ir_len)))
            full = np.fft.irfft(np.fft.rfft(self.buf[:, ch], nfft) * np.fft.rfft(ir, nfft), nfft)
            wet = full[:n].copy()
            wet[: nfft - n] += full[n:]
            out[:, ch] = self.buf[:, ch] + reverb * wet
        return normalise(out, peak_db)


def chord_notes(root, scale, degree, octave_shift=0):
    """Triad on a scale degree (0-based), as MIDI notes."""
    sc = SCALES[scale]
    notes = []
    for k in (0, 2, 4):
        d = degree + k
        notes.append(root + sc[d % 7] + 12 * (d // 7) + 12 * octave_shift)
    return notes


def scale_note(root, scale, step):
    sc = SCALES[scale]
    return root + sc[step % 7] + 12 * (step // 7)


def make_melody(rng, chords, scale, root, beats_per_chord, density=0.7, low=7, high=16, rhythm=0.5):
    """A motif-based tune: phrases repeat with variation over the chords.
    Returns (step, start_beat, length_beats) with steps in scale degrees."""
    events = []
    motif = []
    pos = 0.0
    step = 9
    while pos < beats_per_chord * 2 - 1e-6:
        if rng.random() < density:
            step = int(np.clip(step + rng.choice([-2, -1, -1, 1, 1, 2, 3, -3]), low, high))
            ln = rhythm * rng.choice([1, 1, 2, 2, 3])
            motif.append((step, pos, min(ln, beats_per_chord * 2 - pos)))
            pos += ln
        else:
            pos += rhythm
    n_phr = len(chords) // 2
    for p in range(n_phr):
        shift = [0, 0, 2, -1, 0, 3, 1, 0][p % 8]
        for i, (s, b, ln) in enumerate(motif):
            ch = chords[2 * p + (1 if b >= beats_per_chord else 0)]
            s2 = s + shift
            # Pull long notes onto chord tones.
            if ln >= rhythm * 2:
                tones = [ch + k for k in (0, 2, 4, 7, 9, 11, 14)]
                s2 = min(tones, key=lambda v: abs(v - s2))
            if p % 4 == 3 and i == len(motif) - 1:
                s2 = 7  # close the section on the tonic
            events.append((s2, p * beats_per_chord * 2 + b, ln))
    return events


def compose(tune):
    rng = np.random.default_rng(tune["seed"])
    beats = tune.get("beats", 4)
    chords = tune["chords"]
    bars_per_chord = tune.get("bars_per_chord", 1)
    bars = len(chords) * bars_per_chord
    tr = Track(tune["bpm"], bars, beats, tune["seed"])
    root, scale = tune["root"], tune["scale"]
    bpc = beats * bars_per_chord
    for i, deg in enumerate(chords):
        start = i * bpc
        # Pad chord.
        if tune.get("pad"):
            for j, m in enumerate(chord_notes(root, scale, deg, tune.get("pad_oct", 0))):
                tr.note("pad", m, start, bpc, tune["pad"], pan=(-0.4, 0.0, 0.4)[j])
        # Bass.
        if tune.get("bass"):
            bm = scale_note(root, scale, deg) - 24
            pattern = tune.get("bass_pattern", [(0, 1.5), (2, 1.5)])
            for b in range(bars_per_chord):
                for off, ln in pattern:
                    note = bm + (7 if (off % 2 == 1 and tune.get("bass_fifths")) else 0)
                    tr.note("bass", note, start + b * beats + off, ln, tune["bass"])
        # Arpeggio.
        if tune.get("arp"):
            inst, vel, step_len, octs = tune["arp"]
            tones = chord_notes(root, scale, deg, tune.get("arp_oct", 1))
            seq = tones + [tones[1] + 12 * (octs > 1)] if octs else tones
            k = 0
            b = 0.0
            while b < bpc - 1e-6:
                m = seq[k % len(seq)]
                tr.note(inst, m, start + b, step_len * 1.5, vel * (1.0 if k % 4 == 0 else 0.75), pan=0.35 * np.sin(k))
                k += 1
                b += step_len
    # Melody.
    if tune.get("lead"):
        inst, vel, octave = tune["lead"]
        degs = [c for c in chords]
        for s, b, ln in make_melody(
            rng, degs, scale, root, bpc, tune.get("density", 0.7), rhythm=tune.get("rhythm", 0.5)
        ):
            if tune.get("lead_rest") and (b // bpc) % 8 in tune["lead_rest"]:
                continue
            tr.note(inst, scale_note(root, scale, s) + 12 * octave, b, ln * 0.95, vel * rng.uniform(0.85, 1.0), pan=-0.15)
    # Drums: pattern per bar, (kind, beat, velocity).
    for bar in range(bars):
        for kind, b, vel in tune.get("drums", []):
            tr.drum(kind, bar * beats + b, vel * (1.0 if bar % 4 != 3 or b < beats - 1 else 1.15))
        if tune.get("fill") and bar % 4 == 3:
            for kind, b, vel in tune["fill"]:
                tr.drum(kind, bar * beats + b, vel)
    return tr.finish(tune.get("reverb", 0.3), tune.get("decay", 1.8))


TRACKS = {
    # The title: a cheerful, curious marimba tune that hints at every chapter.
    "menu/titles.ogg": dict(
        seed=11, bpm=100, root=60, scale="major", chords=[0, 5, 3, 4, 0, 5, 1, 4, 3, 4, 2, 5, 3, 1, 4, 0],
        pad=0.22, bass=0.5, bass_pattern=[(0, 1.0), (1.5, 0.5), (2, 1.0), (3, 0.5)],
        arp=("pluck", 0.22, 0.5, 1), arp_oct=0, lead=("marimba", 0.55, 0), density=0.75,
        drums=[("kick", 0, 0.7), ("hat", 1, 0.5), ("snare", 2, 0.3), ("hat", 3, 0.5), ("hat", 3.5, 0.3)],
        reverb=0.3, decay=1.6,
    ),
    # Meadow: bright and bouncy.
    "Common/music-01.ogg": dict(
        seed=21, bpm=116, root=67, scale="major", chords=[0, 3, 4, 0, 5, 3, 1, 4, 0, 3, 4, 5, 3, 4, 0, 0],
        pad=0.16, bass=0.55, bass_pattern=[(0, 0.5), (1, 0.5), (2, 0.5), (3, 0.5)], bass_fifths=False,
        arp=("pluck", 0.25, 0.5, 2), arp_oct=-1, lead=("lead", 0.42, -1), density=0.8,
        drums=[("kick", 0, 0.8), ("hat", 0.5, 0.35), ("snare", 1, 0.45), ("hat", 1.5, 0.35),
               ("kick", 2, 0.8), ("hat", 2.5, 0.35), ("snare", 3, 0.45), ("hat", 3.5, 0.35)],
        fill=[("snare", 3.5, 0.3), ("snare", 3.75, 0.25)],
        reverb=0.25, decay=1.4,
    ),
    # Sky isles: airy, floating bells over soft pads.
    "Common/music-02.ogg": dict(
        seed=31, bpm=84, root=65, scale="lydian", chords=[0, 1, 0, 1, 3, 4, 2, 5, 0, 1, 5, 4],
        pad=0.3, pad_oct=0, bass=0.4, bass_pattern=[(0, 3.5)],
        arp=("bell", 0.16, 1.0, 1), lead=("lead", 0.3, -1), density=0.55, rhythm=1.0,
        drums=[("shaker", 1, 0.25), ("shaker", 2.5, 0.2), ("shaker", 3, 0.25)],
        reverb=0.5, decay=2.6,
    ),
    # Clockwork: busy, ticking, a little mischievous.
    "Common/music-03.ogg": dict(
        seed=41, bpm=120, root=62, scale="dorian", chords=[0, 0, 3, 3, 4, 4, 0, 6, 0, 3, 5, 4, 0, 3, 4, 0, 2, 3, 4, 4],
        pad=0.12, bass=0.6, bass_pattern=[(0, 0.4), (0.5, 0.4), (1.5, 0.4), (2, 0.4), (3, 0.4), (3.5, 0.4)], bass_fifths=True,
        arp=("marimba", 0.28, 0.25, 1), lead=("pluck", 0.55, 0), density=0.7, rhythm=0.5,
        drums=[("tick", 0, 0.5), ("tock", 1, 0.45), ("tick", 2, 0.5), ("tock", 3, 0.45), ("kick", 0, 0.6), ("kick", 2.5, 0.5)],
        fill=[("tock", 3.5, 0.4), ("tick", 3.75, 0.4)],
        reverb=0.22, decay=1.2,
    ),
    # Glow caves: slow, dark and shimmering; drops of light.
    "Common/music-04.ogg": dict(
        seed=51, bpm=66, root=57, scale="minor", chords=[0, 5, 3, 4, 0, 5, 6, 4, 0, 0],
        pad=0.32, pad_oct=-1, bass=0.45, bass_pattern=[(0, 4.0)],
        arp=("bell", 0.13, 1.5, 0), lead=("bell", 0.3, 0), density=0.4, rhythm=1.0,
        drums=[("tomlo", 0, 0.35)],
        reverb=0.7, decay=3.5,
    ),
    # Storm heights: driving, heroic, everything at once.
    "Common/music-05.ogg": dict(
        seed=61, bpm=136, root=64, scale="harmonic", chords=[0, 0, 5, 5, 3, 3, 4, 4, 0, 0, 5, 5, 3, 4, 0, 4, 5, 6, 4, 4],
        pad=0.2, pad_oct=-1, bass=0.6, bass_pattern=[(k * 0.5, 0.4) for k in range(8)],
        arp=("pluck", 0.2, 0.25, 1), lead=("lead", 0.45, -1), density=0.75, rhythm=0.5,
        drums=[("kick", 0, 0.9), ("hat", 0.5, 0.35), ("snare", 1, 0.6), ("hat", 1.5, 0.35),
               ("kick", 2, 0.9), ("kick", 2.5, 0.5), ("snare", 3, 0.6), ("hat", 3.5, 0.35)],
        fill=[("tom", 2.5, 0.6), ("tom", 3, 0.6), ("tomlo", 3.5, 0.7)],
        reverb=0.3, decay=1.8,
    ),
}


def make_track(data, name, tmpdir):
    x = compose(TRACKS[name])
    wav = os.path.join(tmpdir, name.replace("/", "_") + ".wav")
    write_wav(wav, x, channels=2)
    out = os.path.join(data, name)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", "3", "--serial", "1", "-o", out, wav], check=True)
    os.remove(wav)
