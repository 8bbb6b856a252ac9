#!/usr/bin/env python3
"""Writes the embedded factory defaults resources/default.hvprs (the default
preset) and resources/default.hvprsb (the factory bank) from the tables below.

Run from anywhere:  python3 presets/factory/make_factory_presets.py
The output is committed; rerun after editing a table.

Values are normalised 0..1, in parameter id order. "Cristal Cave" and
"Mutiny on Bounty" are the reference voicings; the other spaces are
provisional and meant to be tuned by ear.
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
# Columns:
#   early: size, diffusion, attenuation, EQ frequency, EQ gain, EQ bandwidth
#   late:  size, diffusion, feedback, attenuation, bass cut, EQ frequency, EQ gain, EQ bandwidth
#   mixer: X fader, modulation, predelay, wet gain, output volume
SPACES = {
    #                          ES        ED        EA        EQF       EQG       EQB       LS        LD        LF        LA        LBC       LQF       LQG       LQB       XF        MOD       PRE       WG        VOL
    "Cristal Cave":           [0.191,    0.196,    1,        0.384,    0.648,    0.5,      0.364,    0.184,    0.231,    1,        0,        0.78,     0.78,     0.244,    0.755,    0.236,    0.22,     0,        0.492],
    "Mutiny on Bounty":       [0.778622, 1,        0.835,    0.5,      0.5,      0.5,      0.347244, 1,        0.748031, 0.692913, 0.307087, 0.755906, 0.826772, 0.409449, 0.464567, 0.330709, 0.304,    0,        0.552],
    # Halls: long, diffuse, moderately damped.
    "Lead Tail":              [0.35,     0.7,      0.8,      0.55,     0.55,     0.5,      0.55,     0.75,     0.62,     0.7,      0.25,     0.6,      0.55,     0.45,     0.7,      0.3,      0.18,     0,        0.5],
    "Piano Hall":             [0.45,     0.65,     0.75,     0.45,     0.5,      0.5,      0.6,      0.7,      0.58,     0.65,     0.2,      0.5,      0.5,      0.5,      0.6,      0.2,      0.12,     0,        0.5],
    "Concert hall":           [0.6,      0.7,      0.7,      0.5,      0.5,      0.5,      0.7,      0.8,      0.66,     0.6,      0.15,     0.45,     0.5,      0.5,      0.65,     0.22,     0.2,      0,        0.5],
    "Aural Hall":             [0.55,     0.8,      0.85,     0.55,     0.55,     0.5,      0.68,     0.85,     0.7,      0.8,      0.2,      0.6,      0.55,     0.45,     0.7,      0.35,     0.16,     0,        0.49],
    "Half Empty Hall":        [0.5,      0.35,     0.9,      0.5,      0.55,     0.5,      0.62,     0.45,     0.6,      0.85,     0.2,      0.55,     0.55,     0.5,      0.55,     0.18,     0.1,      0,        0.5],
    "Auditorium":             [0.58,     0.65,     0.75,     0.5,      0.5,      0.5,      0.66,     0.72,     0.62,     0.7,      0.18,     0.5,      0.5,      0.5,      0.6,      0.2,      0.18,     0,        0.5],
    "Fairly Tale":            [0.45,     0.85,     0.9,      0.6,      0.55,     0.5,      0.65,     0.9,      0.75,     0.9,      0.2,      0.65,     0.6,      0.45,     0.75,     0.55,     0.2,      0,        0.49],
    # Piano voicings: warm, bass cut up a little.
    "ElPiano Ballad":         [0.4,      0.6,      0.7,      0.5,      0.5,      0.5,      0.5,      0.65,     0.55,     0.6,      0.3,      0.55,     0.5,      0.5,      0.6,      0.4,      0.15,     0,        0.5],
    "Smooth Piano Ballad":    [0.42,     0.75,     0.6,      0.45,     0.45,     0.55,     0.55,     0.8,      0.6,      0.5,      0.25,     0.45,     0.45,     0.55,     0.65,     0.3,      0.14,     0,        0.5],
    "Sunken Piano":           [0.38,     0.55,     0.4,      0.35,     0.6,      0.5,      0.52,     0.6,      0.6,      0.35,     0.15,     0.35,     0.6,      0.5,      0.6,      0.45,     0.1,      0,        0.51],
    # Rooms: short, little predelay.
    "Dark Room":              [0.25,     0.5,      0.35,     0.3,      0.6,      0.5,      0.3,      0.55,     0.45,     0.3,      0.1,      0.3,      0.6,      0.5,      0.5,      0.15,     0.04,     0,        0.52],
    "Small Space":            [0.12,     0.45,     0.8,      0.5,      0.5,      0.5,      0.18,     0.4,      0.3,      0.7,      0.25,     0.5,      0.5,      0.5,      0.35,     0.1,      0.02,     0,        0.5],
    "Nice Mixing Space":      [0.3,      0.6,      0.75,     0.5,      0.5,      0.5,      0.42,     0.6,      0.45,     0.65,     0.3,      0.5,      0.5,      0.5,      0.5,      0.2,      0.1,      0,        0.5],
    "Room Number 303":        [0.18,     0.4,      0.7,      0.55,     0.55,     0.5,      0.22,     0.45,     0.38,     0.6,      0.22,     0.55,     0.5,      0.5,      0.4,      0.12,     0.03,     0,        0.5],
    "Radius":                 [0.33,     0.55,     0.8,      0.5,      0.5,      0.5,      0.45,     0.55,     0.5,      0.7,      0.2,      0.5,      0.5,      0.5,      0.55,     0.25,     0.12,     0,        0.5],
    "Empty Club":             [0.24,     0.35,     0.85,     0.55,     0.55,     0.5,      0.32,     0.4,      0.42,     0.8,      0.3,      0.55,     0.55,     0.5,      0.45,     0.12,     0.05,     0,        0.5],
    "Just Another Space":     [0.35,     0.5,      0.8,      0.5,      0.5,      0.5,      0.45,     0.5,      0.5,      0.75,     0.2,      0.5,      0.5,      0.5,      0.5,      0.2,      0.1,      0,        0.5],
    "Ambience":               [0.15,     0.6,      0.85,     0.5,      0.5,      0.5,      0.2,      0.55,     0.25,     0.75,     0.3,      0.5,      0.5,      0.5,      0.3,      0.15,     0.02,     0,        0.5],
    "Studio In False Mirror": [0.22,     0.45,     0.8,      0.6,      0.55,     0.45,     0.3,      0.5,      0.4,      0.7,      0.25,     0.6,      0.55,     0.45,     0.45,     0.5,      0.06,     0,        0.5],
    # Hard surfaces: low diffusion, bright, little damping.
    "Hard Walls":             [0.3,      0.15,     1,        0.65,     0.7,      0.4,      0.4,      0.25,     0.55,     1,        0.2,      0.7,      0.65,     0.4,      0.45,     0.1,      0.08,     0,        0.48],
    "Metal Walls":            [0.28,     0.1,      1,        0.75,     0.75,     0.3,      0.38,     0.2,      0.65,     1,        0.3,      0.8,      0.7,      0.3,      0.5,      0.45,     0.06,     0,        0.47],
    "Bent Wall":              [0.26,     0.25,     0.95,     0.6,      0.62,     0.45,     0.34,     0.3,      0.5,      0.9,      0.25,     0.6,      0.6,      0.45,     0.45,     0.35,     0.07,     0,        0.49],
    "Medium Sized Cave":      [0.4,      0.25,     0.95,     0.4,      0.6,      0.5,      0.5,      0.25,     0.6,      0.9,      0.15,     0.75,     0.7,      0.3,      0.65,     0.25,     0.12,     0,        0.49],
    "Big Tunnel":             [0.7,      0.3,      0.9,      0.4,      0.55,     0.5,      0.78,     0.4,      0.72,     0.85,     0.15,     0.4,      0.55,     0.5,      0.7,      0.25,     0.25,     0,        0.48],
    # Effects: long feedback, heavy modulation, resonant EQ.
    "Far Away":               [0.65,     0.75,     0.6,      0.45,     0.5,      0.5,      0.8,      0.8,      0.78,     0.55,     0.25,     0.45,     0.5,      0.5,      0.85,     0.4,      0.45,     0,        0.5],
    "Ambient Lament":         [0.6,      0.9,      0.65,     0.5,      0.45,     0.55,     0.85,     0.9,      0.85,     0.6,      0.3,      0.5,      0.45,     0.55,     0.8,      0.6,      0.3,      0,        0.48],
    "Space Drones":           [0.75,     0.85,     0.55,     0.4,      0.5,      0.5,      0.9,      0.85,     0.9,      0.5,      0.35,     0.4,      0.5,      0.5,      0.9,      0.7,      0.35,     0,        0.47],
    "The Thing":              [0.5,      0.2,      1,        0.8,      0.75,     0.25,     0.6,      0.2,      0.82,     1,        0.35,     0.25,     0.7,      0.25,     0.6,      0.8,      0.15,     0,        0.46],
    "Werid Resonances":       [0.3,      0.05,     1,        0.85,     0.8,      0.2,      0.45,     0.1,      0.8,      1,        0.4,      0.2,      0.8,      0.2,      0.55,     0.7,      0.1,      0,        0.45],
}

# The bank: group, then (preset name, space, FX) in bank order. Dry/wet presets
# carry " [d/w]" and an FX below 1; the "Wet" group is fully wet.
DRY_WET = [
    ("Cristal Cave", 0.272), ("Lead Tail", 0.3), ("Piano Hall", 0.25), ("Concert hall", 0.3),
    ("Mutiny on Bounty", 0.35), ("Hard Walls", 0.22), ("Dark Room", 0.28), ("ElPiano Ballad", 0.3),
    ("Small Space", 0.25), ("Smooth Piano Ballad", 0.27), ("Aural Hall", 0.33), ("Half Empty Hall", 0.3),
    ("Metal Walls", 0.2), ("Nice Mixing Space", 0.3), ("Room Number 303", 0.26), ("Big Tunnel", 0.35),
    ("Fairly Tale", 0.4), ("Radius", 0.3), ("Auditorium", 0.32), ("Bent Wall", 0.24),
    ("Sunken Piano", 0.35), ("Empty Club", 0.28), ("Just Another Space", 0.3),
]
WET = [
    "Mutiny on Bounty", "Far Away", "Concert hall", "Ambient Lament", "Piano Hall", "Lead Tail",
    "Cristal Cave", "Hard Walls", "Ambience", "Dark Room", "ElPiano Ballad", "The Thing",
    "Small Space", "Smooth Piano Ballad", "Aural Hall", "Half Empty Hall", "Medium Sized Cave",
    "Werid Resonances", "Space Drones", "Metal Walls", "Nice Mixing Space", "Room Number 303",
    "Studio In False Mirror", "Big Tunnel",
]


def preset_values(space, fx):
    values = list(SPACES[space])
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
        ("Dry/Wet", [(space + " [d/w]", preset_values(space, fx)) for space, fx in DRY_WET]),
        ("Wet", [(space, preset_values(space, 1)) for space in WET]),
    ]
    for group_name, presets in groups:
        for name, values in presets:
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
