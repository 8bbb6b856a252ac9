#!/usr/bin/env python3
"""Writes the embedded factory defaults resources/default.hvprs (the default
preset) and resources/default.hvprsb (the factory bank) from the tables below.

Run from anywhere:  python3 presets/factory/make_factory_presets.py
The output is committed; rerun after editing a table.

Values are normalised 0..1, in parameter id order. "Cristal Cave [d/w]" and
"Mutiny on Bounty" are the reference voicings and stay as they are; the other
spaces were voiced by measurement (presets/factory/measure_presets.py renders
each preset through the plug-in; PRESETS.md lists what it found).
"""

import os
from xml.sax.saxutils import quoteattr

APPLICATION = "Halvenor"

PARAMETER_NAMES = [
    "Early Size", "Early Diffusion", "Early Attenuation", "Early EQ Frequency",
    "Early EQ Gain", "Early EQ Bandwidth", "Late Size", "Late Diffusion",
    "Late Feedback", "Late Attenuation", "Late Bass Cut", "Late EQ Frequency",
    "Late EQ Gain", "Late EQ Bandwidth", "X Fader", "Modulation", "Predelay",
    "Wet Gain", "FX", "Output Volume",
]
FX_ID = PARAMETER_NAMES.index("FX")

# The default preset: the parameter table's defaults (Early/Late Attenuation 1,
# Bass Cut 0, Modulation 0.2, Predelay and Wet Gain 0, the rest 0.5).
DEFAULT_PRESET = ("empty", [0.5, 0.5, 1, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1,
                            0, 0.5, 0.5, 0.5, 0.5, 0.2, 0, 0, 0.5, 0.5])

# One voicing per space, every value but "FX" (which the bank sets per preset).
# The "Wet Gain" and "Output Volume" columns level the fully wet preset; a
# "[d/w]" preset names its own below (spaces with no fully wet preset leave
# those two at 0 and 0.5). Columns:
#   early: size, diffusion, attenuation, EQ frequency, EQ gain, EQ bandwidth
#   late:  size, diffusion, feedback, attenuation, bass cut, EQ frequency, EQ gain, EQ bandwidth
#   mixer: X fader, modulation, predelay, wet gain, output volume
# Handy points of the curves: attenuation 0.4/0.5/0.6/0.7/0.8/0.9 cut at
# 1.0/1.7/2.7/4.3/6.8/10.7 kHz; EQ frequency 0.3/0.4/0.5/0.6/0.7 sit at
# 0.5/1.0/2.0/3.6/6.0 kHz; predelay 0.1/0.2/0.3/0.45/0.65 wait 5/18/37/75/140 ms;
# wet gain 0.33 is +6 dB. The decay comes from late size and feedback; with an
# X fader below 0.1 the sound is nearly all early reflections and the engine
# estimates the decay from the early chain alone.
SPACES = {
    #                          ES        ED        EA        EQF       EQG       EQB       LS        LD        LF        LA        LBC       LQF       LQG       LQB       XF        MOD       PRE       WG        VOL
    # The two reference voicings, kept as they were first shipped; only the
    # fully wet "Cristal Cave" sits lower in level, like the other wet presets.
    "Cristal Cave":           [0.191,    0.196,    1,        0.384,    0.648,    0.5,      0.364,    0.184,    0.231,    1,        0,        0.78,     0.78,     0.244,    0.755,    0.236,    0.22,     0,        0.35],
    "Mutiny on Bounty":       [0.778622, 1,        0.835,    0.5,      0.5,      0.5,      0.347244, 1,        0.748031, 0.692913, 0.307087, 0.755906, 0.826772, 0.409449, 0.464567, 0.330709, 0.304,    0,        0.552],

    # Small rooms: short and close. Mostly early reflections (X fader below
    # 0.1), the smallest early sizes, almost no predelay, gently damped.
    "Small Space":            [0.05,     0.55,     0.8,      0.5,      0.5,      0.5,      0.1,      0.4,      0.1,      0.75,     0.08,     0.5,      0.5,      0.5,      0.06,     0.08,     0.03,     0.07,     0.5],
    "Ambience":               [0,        0.75,     0.85,     0.5,      0.5,      0.5,      0.05,     0.5,      0,        0.8,      0.1,      0.5,      0.5,      0.5,      0.04,     0.12,     0.02,     0.04,     0.5],
    "Room Number 303":        [0.15,     0.5,      0.72,     0.3,      0.58,     0.5,      0.15,     0.45,     0.1,      0.7,      0.1,      0.5,      0.5,      0.5,      0.08,     0.1,      0.06,     0.07,     0.5],

    # Rooms: a short late tail behind the early sound, little predelay.
    "Dark Room":              [0.2,      0.6,      0.38,     0.25,     0.58,     0.5,      0.2,      0.55,     0.25,     0.35,     0.05,     0.6,      0.4,      0.4,      0.3,      0.1,      0.08,     0.53,     0.5],
    "Empty Club":             [0.3,      0.3,      0.85,     0.45,     0.55,     0.5,      0.25,     0.4,      0.3,      0.78,     0.1,      0.5,      0.5,      0.5,      0.3,      0.1,      0.1,      0,        0.5],
    "Studio In False Mirror": [0.2,      0.45,     0.8,      0.65,     0.56,     0.45,     0.2,      0.5,      0.2,      0.75,     0.1,      0.65,     0.55,     0.5,      0.25,     0.55,     0.08,     0.1,      0.5],
    "Nice Mixing Space":      [0.25,     0.65,     0.78,     0.5,      0.5,      0.5,      0.3,      0.65,     0.3,      0.72,     0.1,      0.5,      0.5,      0.5,      0.35,     0.2,      0.12,     0.25,     0.5],
    "Just Another Space":     [0.3,      0.55,     0.78,     0.5,      0.5,      0.5,      0.35,     0.55,     0.35,     0.72,     0.08,     0.5,      0.5,      0.5,      0.4,      0.18,     0.1,      0,        0.5],
    "Radius":                 [0.35,     0.7,      0.75,     0.5,      0.5,      0.5,      0.4,      0.75,     0.35,     0.7,      0.08,     0.5,      0.5,      0.5,      0.45,     0.3,      0.12,     0,        0.5],
    "Bent Wall":              [0.28,     0.25,     0.9,      0.6,      0.58,     0.45,     0.32,     0.35,     0.35,     0.85,     0.1,      0.6,      0.55,     0.45,     0.4,      0.35,     0.07,     0,        0.5],

    # Hard surfaces: low diffusion so single reflections stay audible, little
    # damping, presence boosts; the metal one rings on a narrow peak.
    "Hard Walls":             [0.32,     0.15,     1,        0.65,     0.6,      0.4,      0.38,     0.3,      0.45,     0.95,     0.1,      0.7,      0.6,      0.4,      0.45,     0.08,     0.06,     0,        0.5],
    "Metal Walls":            [0.25,     0.05,     1,        0.62,     0.72,     0.85,     0.3,      0.1,      0.68,     1,        0.12,     0.66,     0.75,     0.9,      0.55,     0.05,     0.05,     0,        0.36],
    "Medium Sized Cave":      [0.45,     0.3,      0.85,     0.35,     0.55,     0.5,      0.5,      0.45,     0.45,     0.72,     0.05,     0.4,      0.56,     0.5,      0.6,      0.15,     0.15,     0.15,     0.5],
    "Big Tunnel":             [0.65,     0.3,      0.85,     0.4,      0.56,     0.5,      0.72,     0.45,     0.5,      0.75,     0.05,     0.35,     0.56,     0.5,      0.7,      0.15,     0.45,     0.13,     0.5],

    # Halls: long, dense and smooth; high diffusion, a few tens of
    # milliseconds of predelay, highs rolled off around 3 to 8 kHz. Early
    # sizes stay small: long early stages let single echoes through.
    "Concert hall":           [0.38,     0.95,     0.75,     0.5,      0.5,      0.5,      0.6,      0.85,     0.4,      0.68,     0.04,     0.35,     0.53,     0.3,      0.65,     0.22,     0.22,     0.3,      0.5],
    "Aural Hall":             [0.35,     1,        0.9,      0.7,      0.56,     0.5,      0.6,      0.85,     0.4,      0.85,     0.06,     0.75,     0.58,     0.4,      0.7,      0.35,     0.18,     0.11,     0.5],
    "Half Empty Hall":        [0.5,      0.45,     0.9,      0.5,      0.5,      0.5,      0.56,     0.55,     0.42,     0.82,     0.05,     0.5,      0.5,      0.5,      0.6,      0.15,     0.18,     0.27,     0.5],
    "Auditorium":             [0.45,     0.65,     0.75,     0.5,      0.5,      0.5,      0.5,      0.7,      0.3,      0.68,     0.07,     0.5,      0.5,      0.5,      0.55,     0.15,     0.15,     0,        0.5],
    "Fairly Tale":            [0.35,     1,        0.9,      0.75,     0.58,     0.5,      0.62,     0.9,      0.5,      0.9,      0.08,     0.78,     0.6,      0.4,      0.75,     0.6,      0.2,      0,        0.5],
    "Lead Tail":              [0.35,     0.6,      0.8,      0.55,     0.52,     0.5,      0.55,     0.75,     0.45,     0.75,     0.1,      0.6,      0.54,     0.5,      0.75,     0.3,      0.3,      0.19,     0.5],

    # Piano voicings: warm and smooth, bass cut up a little against boom,
    # moderate length; the sunken one is dark and wobbly.
    "Piano Hall":             [0.4,      0.65,     0.72,     0.45,     0.5,      0.5,      0.5,      0.75,     0.3,      0.65,     0.07,     0.3,      0.54,     0.4,      0.6,      0.15,     0.12,     0.35,     0.5],
    "ElPiano Ballad":         [0.35,     0.6,      0.7,      0.4,      0.52,     0.5,      0.42,     0.7,      0.3,      0.62,     0.1,      0.35,     0.53,     0.5,      0.55,     0.45,     0.12,     0.34,     0.5],
    "Smooth Piano Ballad":    [0.42,     0.8,      0.65,     0.5,      0.5,      0.5,      0.52,     0.85,     0.38,     0.6,      0.08,     0.3,      0.54,     0.4,      0.65,     0.25,     0.14,     0.39,     0.5],
    "Sunken Piano":           [0.4,      0.6,      0.4,      0.3,      0.6,      0.5,      0.5,      0.65,     0.45,     0.38,     0.04,     0.25,     0.6,      0.5,      0.65,     0.5,      0.1,      0,        0.5],

    # Effects: very long feedback, long predelays, heavy modulation or narrow
    # resonant peaks; all still die away. The washes take the halls' small,
    # fully diffused early stages.
    "Far Away":               [0.6,      0.75,     0.55,     0.5,      0.5,      0.5,      0.7,      0.8,      0.5,      0.55,     0.1,      0.3,      0.45,     0.5,      0.9,      0.3,      0.65,     0.61,     0.5],
    "Ambient Lament":         [0.38,     1,        0.65,     0.5,      0.5,      0.5,      0.8,      0.9,      0.55,     0.6,      0.08,     0.5,      0.5,      0.5,      0.85,     0.5,      0.3,      0.43,     0.5],
    "Space Drones":           [0.4,      1,        0.7,      0.5,      0.5,      0.5,      0.9,      0.95,     0.82,     0.62,     0.1,      0.5,      0.5,      0.5,      0.92,     0.9,      0.35,     0.38,     0.5],
    "The Thing":              [0.5,      0.15,     1,        0.3,      0.75,     0.9,      0.55,     0.15,     0.7,      0.9,      0.15,     0.25,     0.78,     0.9,      0.65,     0.85,     0.15,     0,        0.5],
    "Werid Resonances":       [0.3,      0,        1,        0.62,     0.8,      1,        0.4,      0.05,     0.75,     1,        0.2,      0.45,     0.8,      1,        0.6,      0.3,      0.08,     0,        0.41],
}

# The bank: group, then its presets in bank order. A dry/wet preset is its
# space's voicing with " [d/w]", an FX below 1 and its own level: the dry
# signal carries the loudness, so it has about half the wet twin's wet gain
# (in dB) and the plain output volume. The "Wet" group is fully wet, each
# space levelled by its wet gain and volume so that noise bursts come out
# about as loud as through "Mutiny on Bounty".
DRY_WET = [
    # space                  FX     wet gain  volume
    ("Cristal Cave",         0.272, 0,        0.492),
    ("Lead Tail",            0.3,   0.09,     0.5),
    ("Piano Hall",           0.25,  0.14,     0.5),
    ("Concert hall",         0.3,   0.13,     0.5),
    ("Mutiny on Bounty",     0.35,  0,        0.552),
    ("Hard Walls",           0.22,  0,        0.5),
    ("Dark Room",            0.28,  0.2,      0.5),
    ("ElPiano Ballad",       0.3,   0.14,     0.5),
    ("Small Space",          0.25,  0.05,     0.5),
    ("Smooth Piano Ballad",  0.27,  0.16,     0.5),
    ("Aural Hall",           0.33,  0.05,     0.5),
    ("Half Empty Hall",      0.3,   0.11,     0.5),
    ("Metal Walls",          0.2,   0,        0.5),
    ("Nice Mixing Space",    0.3,   0.11,     0.5),
    ("Room Number 303",      0.26,  0.03,     0.5),
    ("Big Tunnel",           0.35,  0.06,     0.5),
    ("Fairly Tale",          0.4,   0.02,     0.5),
    ("Radius",               0.3,   0.13,     0.5),
    ("Auditorium",           0.32,  0.14,     0.5),
    ("Bent Wall",            0.24,  0.03,     0.5),
    ("Sunken Piano",         0.35,  0.14,     0.5),
    ("Empty Club",           0.28,  0.06,     0.5),
    ("Just Another Space",   0.3,   0.12,     0.5),
]
WET = [
    "Mutiny on Bounty", "Far Away", "Concert hall", "Ambient Lament", "Piano Hall", "Lead Tail",
    "Cristal Cave", "Hard Walls", "Ambience", "Dark Room", "ElPiano Ballad", "The Thing",
    "Small Space", "Smooth Piano Ballad", "Aural Hall", "Half Empty Hall", "Medium Sized Cave",
    "Werid Resonances", "Space Drones", "Metal Walls", "Nice Mixing Space", "Room Number 303",
    "Studio In False Mirror", "Big Tunnel",
]
# Positions in a SPACES row, which has no "FX" column.
WET_GAIN_ID = PARAMETER_NAMES.index("Wet Gain")
VOLUME_ID = PARAMETER_NAMES.index("Output Volume") - 1


def preset_values(space, fx, wet_gain=None, volume=None):
    values = list(SPACES[space])
    if wet_gain is not None:
        values[WET_GAIN_ID] = wet_gain
    if volume is not None:
        values[VOLUME_ID] = volume
    values.insert(FX_ID, fx)
    assert len(values) == len(PARAMETER_NAMES), space
    return values


def number(value):
    return "%.9g" % value


def preset_lines(name, values, indent):
    pad = " " * indent
    lines = ["%s<Preset application=%s name=%s>" % (pad, quoteattr(APPLICATION), quoteattr(name))]
    for parameter, value in zip(PARAMETER_NAMES, values):
        lines.append("%s  <param name=%s value=%s/>" % (pad, quoteattr(parameter), quoteattr(number(value))))
    lines.append("%s</Preset>" % pad)
    return lines


def write(path, lines):
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n\n')
        out.write("\n".join(lines) + "\n")


def main():
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

    write(os.path.join(resources, "default.hvprs"), preset_lines(DEFAULT_PRESET[0], DEFAULT_PRESET[1], 0))

    groups = [
        ("Dry/Wet", [(space + " [d/w]", preset_values(space, fx, gain, volume)) for space, fx, gain, volume in DRY_WET]),
        ("Wet", [(space, preset_values(space, 1)) for space in WET]),
    ]
    # The reference voicings, which stored projects and documents rely on.
    fixed = {
        "Cristal Cave [d/w]": [0.191, 0.196, 1, 0.384, 0.648, 0.5, 0.364, 0.184, 0.231, 1, 0, 0.78, 0.78,
                               0.244, 0.755, 0.236, 0.22, 0, 0.272, 0.492],
        "Mutiny on Bounty": [0.778622, 1, 0.835, 0.5, 0.5, 0.5, 0.347244, 1, 0.748031, 0.692913, 0.307087,
                             0.755906, 0.826772, 0.409449, 0.464567, 0.330709, 0.304, 0, 1, 0.552],
    }
    for group_name, presets in groups:
        for name, values in presets:
            assert fixed.get(name, values) == values, name
            assert all(0 <= v <= 1 for v in values), name
            assert (values[FX_ID] < 1) == (group_name == "Dry/Wet"), name

    lines = ['<PresetBank name="Preset Bank">']
    for group_name, presets in groups:
        lines.append("  <PresetGroup name=%s>" % quoteattr(group_name))
        for name, values in presets:
            lines += preset_lines(name, values, 4)
        lines.append("  </PresetGroup>")
    lines.append("</PresetBank>")
    write(os.path.join(resources, "default.hvprsb"), lines)


if __name__ == "__main__":
    main()
