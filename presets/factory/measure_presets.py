#!/usr/bin/env python3
"""Measures every preset of the embedded factory bank through the built plug-in.

    python3 presets/factory/measure_presets.py BUILD_DIR [--table] [--only NAME] [--rate HZ]

For each preset the host tool (BUILD_DIR/tools/vsthost) selects the preset by a
MIDI program change, waits two seconds so that every gliding length and
equaliser setting has arrived, then renders an impulse and, separately, noise
bursts. The engine glides only while its silence gate is open, so the wait
starts with a click of one least significant bit (-90 dBFS), which keeps the
gate open through it. From the output it reports:

  est     the engine's decay estimate (time to -100 dB, seconds)
  rt60    reverberation time from the impulse's energy decay (Schroeder
          backward integration, -5..-35 dB fitted and extended to 60 dB)
  pre     predelay (ms)
  late    late attenuation cutoff (Hz), the main brightness control
  cent    spectral centroid of the first 0.5 s of the impulse response (Hz)
  grain   kurtosis of the impulse response 100..300 ms after it starts, in
          10 ms pieces: about 3 for a dense, smooth tail, higher where
          single echoes stick out
  wet     the FX (dry/wet) share in percent
  peak    the highest output sample of the noise bursts (dBFS)
  loud    RMS level of the loudest 0.5 s of the noise response (dBFS; the
          input's own is -17.8 dBFS)
  end     level of the last 0.5 s of the tail relative to the loudest 0.5 s (dB)

Times and levels are the same at other rates (--rate) but for the estimate,
which the engine scales by rate / 44100. Standard library only, so it runs wherever the plug-in builds. --table prints
the rows of PRESETS.md.
"""

import argparse
import array
import cmath
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

RATE = 44100
LATENCY = 32
SETTLE_SECONDS = 2.0
HERE = os.path.dirname(os.path.abspath(__file__))
BANK = os.path.join(HERE, "..", "..", "resources", "default.hvprsb")

# What each space is meant to sound like, and the decay class it belongs to:
# the range of the engine's decay estimate that PRESETS.md claims for it.
DECAY_CLASSES = {
    "short": (0.2, 0.6), "medium": (2.5, 3.5), "long": (3.5, 5.0), "very long": (5.0, 8.0), "endless": (15.0, 30.0),
}
CHARACTER = {
    "Cristal Cave": ("medium", "bright, glassy, a short late tail"),
    "Mutiny on Bounty": ("very long", "big wooden hull: wide, echoing, boom cut away"),
    "Small Space": ("short", "short and close, nearly all early reflections"),
    "Ambience": ("short", "very short, diffuse air around the source"),
    "Room Number 303": ("short", "small boxy room, a low-mid bump"),
    "Dark Room": ("medium", "dull: highs rolled off from 800 Hz"),
    "Empty Club": ("medium", "small hard club with an audible slap"),
    "Studio In False Mirror": ("medium", "small studio with a modulated sheen"),
    "Nice Mixing Space": ("medium", "neutral, smooth room for mixes"),
    "Just Another Space": ("medium", "neutral medium room"),
    "Radius": ("medium", "round, smooth medium room"),
    "Bent Wall": ("medium", "uneven and slightly bright, little diffusion"),
    "Hard Walls": ("long", "bright and hard, single reflections audible"),
    "Metal Walls": ("long", "bright and ringing on narrow presence peaks"),
    "Medium Sized Cave": ("long", "rocky, sparse early echoes, long tail"),
    "Big Tunnel": ("very long", "long, with 75 ms predelay and sparse echoes"),
    "Concert hall": ("long", "long, dense and smooth"),
    "Aural Hall": ("long", "airy, bright, shimmering hall"),
    "Half Empty Hall": ("long", "little absorption: brighter, less dense"),
    "Auditorium": ("long", "mid-sized hall, moderately damped"),
    "Fairly Tale": ("very long", "lush, bright, strongly modulated"),
    "Lead Tail": ("long", "bright tail; predelay keeps the attack clear"),
    "Piano Hall": ("long", "warm, mid-sized hall"),
    "ElPiano Ballad": ("medium", "warm short hall with a gentle chorus"),
    "Smooth Piano Ballad": ("long", "smooth, warm and dense"),
    "Sunken Piano": ("long", "dark, murky and wobbling"),
    "Far Away": ("very long", "distant: 140 ms predelay, dark, all tail"),
    "Ambient Lament": ("very long", "long, dense, dark wash"),
    "Space Drones": ("endless", "very long and heavily modulated"),
    "The Thing": ("very long", "metallic low-mid resonance, heavy modulation"),
    "Werid Resonances": ("very long", "ringing narrow peaks, no diffusion"),
}


def space_of(name):
    return name[:-len(" [d/w]")] if name.endswith(" [d/w]") else name


# The engine's value mapping, as the product shows it.
def curve(v):
    return math.exp(4.3651347 * v) * 0.0106747355 - 0.009674735


def cutoff_hz(v):
    return curve(v) * 20000.0


def predelay_seconds(v):
    return (v ** 1.74) * 0.3


def decay_estimate(p):
    """The engine's decay estimate (seconds to -100 dB); at rates other than
    44100 Hz the engine scales it by rate / 44100."""
    rate = 44100.0
    early_len = rate / (2.0 ** ((1.0 - p["Early Size"]) * 30.0 / 12.0) * 8.1757989156)
    s = (1.0 - p["Late Size"]) * 40.0 - 10.0
    tank_len = rate / (2.0 ** ((s - 8.234) / 12.0) * 8.1757989156)
    late_len = rate / (2.0 ** (s / 12.0) * 8.1757989156)
    predelay_len = max(predelay_seconds(p["Predelay"]) * rate, 1.0)
    if p["X Fader"] < 0.1:
        k = 0.25 * p["Early Diffusion"] + 0.45
        t = ((k * 41.59999999999993 - 25.03999999999991) * k + 13.843999999999973) * early_len
    else:
        k = 0.25 * p["Late Diffusion"] + 0.5
        d = late_len
        t0 = (89580.7308855083 - (k * 7530.716911570022 + d * 0.26112525671395515)) / (
            1.0 - (d * 4.68951007573023e-05 + k * 0.1603692452634422))
        fb = 0.99 * p["Late Feedback"]
        loops = math.log(1e-05) / math.log(fb) + 1.0 if fb > 0 else 1.0
        t = loops * tank_len + t0
    return (predelay_len + t) / rate * (RATE / rate)


def load_bank(path=BANK):
    presets = []
    for group in ET.parse(path).getroot():
        for preset in group:
            values = {param.get("name"): float(param.get("value")) for param in preset}
            presets.append((group.get("name"), preset.get("name"), values))
    return presets


def write_input(path, seconds, signal):
    """Stereo 16-bit input: silence while the preset settles, then the signal."""
    frames = int((SETTLE_SECONDS + seconds) * RATE)
    start = int(SETTLE_SECONDS * RATE)
    samples = array.array("h", bytes(4 * frames))
    samples[0] = samples[1] = 1
    if signal == "impulse":
        samples[2 * start] = samples[2 * start + 1] = 32767
    else:
        # Three 0.1 s bursts of half-scale noise, 0.5 s apart, as a loud source.
        state = 12345
        for burst in range(3):
            first = start + burst * RATE // 2
            for n in range(first, min(first + RATE // 10, frames)):
                for channel in range(2):
                    state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                    samples[2 * n + channel] = (state >> 15) - 32768 >> 1
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())
    return start


def read_float_wav(path):
    """The host tool writes 32-bit float WAV, which the wave module cannot read."""
    with open(path, "rb") as f:
        data = f.read()
    position, channels = 12, 2
    while position + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, position)
        body = position + 8
        if tag == b"fmt ":
            channels = struct.unpack_from("<H", data, body + 2)[0]
        elif tag == b"data":
            samples = array.array("f")
            samples.frombytes(data[body:body + size - size % 4])
            return [samples[c::channels] for c in range(channels)]
        position = body + size + (size & 1)
    raise ValueError("no data in " + path)


def render(vsthost, plugin, program, signal, seconds, workdir):
    tag = "%s-%d" % (signal, program)
    source = os.path.join(workdir, tag + "-in.wav")
    midi = os.path.join(workdir, tag + ".txt")
    output = os.path.join(workdir, tag + "-out.wav")
    start = write_input(source, seconds, signal)
    with open(midi, "w") as f:
        f.write("0 192 %d\n" % program)
    done = subprocess.run([vsthost, "--input", source, "--midi", midi, "--output", output, plugin],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(done.stderr)
    left, right = read_float_wav(output)
    return left[start + LATENCY:], right[start + LATENCY:]


def fft(x):
    n = len(x)
    if n == 1:
        return list(x)
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def centroid_hz(left, right, seconds=0.5, size=2048):
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / size) for i in range(size)]
    power = [0.0] * (size // 2)
    for first in range(0, int(seconds * RATE) - size + 1, size // 2):
        for channel in (left, right):
            spectrum = fft([channel[first + i] * window[i] for i in range(size)])
            for k in range(size // 2):
                power[k] += abs(spectrum[k]) ** 2
    total = sum(power)
    return sum(k * RATE / size * p for k, p in enumerate(power)) / total if total > 0 else 0.0


def grain(left, first_seconds=0.1, last_seconds=0.3, piece=441):
    # Sample 0 holds the dry impulse of a dry/wet preset; the room starts after it.
    loudest = max(abs(s) for s in left[1:int(0.5 * RATE)]) or 1.0
    onset = next(n for n in range(1, len(left)) if abs(left[n]) > 0.05 * loudest)
    values = []
    for first in range(onset + int(first_seconds * RATE), onset + int(last_seconds * RATE) - piece, piece):
        x = left[first:first + piece]
        mean = sum(x) / piece
        variance = sum((s - mean) ** 2 for s in x) / piece
        if variance > 0:
            values.append(sum((s - mean) ** 4 for s in x) / piece / variance ** 2)
    return sum(values) / len(values) if values else 0.0


def rt60_seconds(left, right):
    energy = [l * l + r * r for l, r in zip(left, right)]
    energy[0] = 0.0  # the dry sample of a dry/wet preset is not room sound
    remaining, edc = 0.0, [0.0] * len(energy)
    for n in range(len(energy) - 1, -1, -1):
        remaining += energy[n]
        edc[n] = remaining
    if edc[0] <= 0:
        return 0.0
    # Least squares over -5..-35 dB of the decay curve, then extended to 60 dB.
    xs, ys = [], []
    for n in range(0, len(edc), 16):
        level = 10 * math.log10(edc[n] / edc[0]) if edc[n] > 0 else -300
        if -35 <= level <= -5:
            xs.append(n / RATE)
            ys.append(level)
    if len(xs) < 2:
        return 0.0
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return -60.0 / slope if slope < 0 else float("inf")


def window_db(left, right, first, length):
    e = sum(left[n] ** 2 + right[n] ** 2 for n in range(first, min(first + length, len(left))))
    return 10 * math.log10(e) if e > 0 else -300.0


def measure(vsthost, plugin, program, preset, workdir):
    group, name, p = preset
    estimate = decay_estimate(p)
    tail = min(max(2.5 * estimate, 3.0), 90.0)
    left, right = render(vsthost, plugin, program, "impulse", tail, workdir)
    nleft, nright = render(vsthost, plugin, program, "noise", 1.2 + tail, workdir)
    peak = max(max(abs(s) for s in nleft), max(abs(s) for s in nright))
    half = RATE // 2
    loudest = max(window_db(nleft, nright, n, half) for n in range(0, 3 * half, half // 4))
    end = window_db(nleft, nright, len(nleft) - half, half) - loudest
    loud = loudest - 10 * math.log10(2 * half)
    return {
        "group": group, "name": name, "est": estimate, "rt60": rt60_seconds(left, right),
        "pre": predelay_seconds(p["Predelay"]) * 1000.0, "late": cutoff_hz(p["Late Attenuation"]),
        "cent": centroid_hz(left, right), "grain": grain(left), "wet": round(p["FX"] * 100),
        "peak": 20 * math.log10(peak) if peak > 0 else -300.0, "end": end, "loud": loud,
    }


def main():
    global RATE
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--only", action="append")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--rate", type=int, default=RATE)
    args = parser.parse_args()
    RATE = args.rate

    vsthost = os.path.join(args.build, "tools", "vsthost")
    plugin = os.path.abspath(os.path.join(args.build, "Halvenor.so"))
    bank = load_bank()
    chosen = [(i, preset) for i, preset in enumerate(bank) if not args.only or preset[1] in args.only]
    with tempfile.TemporaryDirectory() as workdir, ThreadPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(lambda item: measure(vsthost, plugin, item[0], item[1], workdir), chosen))

    if args.table:
        print("| preset | character | decay range (s) | decay estimate (s) | RT60 (s) | predelay (ms) "
              "| late cutoff (Hz) | centroid (Hz) | grain | dry/wet (%) |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        for r in rows:
            decay_class, character = CHARACTER[space_of(r["name"])]
            print("| %s | %s | %g-%g | %.2f | %.2f | %.1f | %.0f | %.0f | %.1f | %d |" % (
                r["name"], character, *DECAY_CLASSES[decay_class], r["est"], r["rt60"], r["pre"], r["late"],
                r["cent"], r["grain"], r["wet"]))
        return
    print("%-28s %6s %6s %6s %7s %6s %5s %4s %6s %6s %6s" % (
        "preset", "est", "rt60", "pre", "late", "cent", "grain", "wet", "peak", "loud", "end"))
    for r in rows:
        print("%-28s %6.2f %6.2f %6.1f %7.0f %6.0f %5.1f %4d %6.1f %6.1f %6.1f" % (
            r["name"], r["est"], r["rt60"], r["pre"], r["late"], r["cent"], r["grain"], r["wet"], r["peak"],
            r["loud"], r["end"]))
    bad = [r["name"] for r in rows if r["peak"] > 0.0 or r["end"] > -40.0]
    if bad:
        print("clipping or not decaying: " + ", ".join(bad))
        sys.exit(1)


if __name__ == "__main__":
    main()
