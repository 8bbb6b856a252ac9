#!/usr/bin/env python3
"""The same input, parameter settings and block size through the plug-in in
Ardour 7 (headless) and in vsthost give the same output, sample by sample.

Ardour's input is the Lua test signal (an impulse every half second, locked
to the rolling transport); vsthost reads a WAV file with the same samples.
Ardour exports 32-bit float without dither (our export preset in
ardour/export/), so the comparison is limited by nothing coarser than one
16-bit step.

Alignment: Ardour takes the plug-in's 32 samples of latency (checked), but
its compensation moves disk playback and the alignment between routes; this
session's input is generated inside the track's own chain from the transport
position, and its export lines up with vsthost's output unshifted, the
latency in both at the same place (checked). So the files are compared
without any shift.

Ardour 7.3 may abort with heap corruption during or after an export: a run
that died of a corrupt heap before reporting the export is run again
(ardourhost.Ardour.run_export), and one that died after it counts as
success when the file is complete."""

import argparse
import os
import subprocess
import tempfile

import ardourhost
import hosttool

RATE = 48000
BLOCK = 256
SAMPLES = 2 * RATE
PERIOD = RATE // 2  # as in halvenor_test_signal.lua
LATENCY = 32
SETTINGS = {"FX": 1.0, "Late Size": 0.6, "Modulation": 0.5, "Predelay": 0.0, "Early Size": 0.75}
TOLERANCE = 1.0 / 32768  # one 16-bit step


def first_sound(samples):
    return next((i for i, s in enumerate(samples) if abs(s) > 1e-6), None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--vsthost", required=True)
    parser.add_argument("--fault-report", required=True)
    args = parser.parse_args()
    checks = hosttool.Checks()

    with tempfile.TemporaryDirectory(prefix="halvenor-ardour-render-") as temp:
        ardour = ardourhost.Ardour(temp, args.plugin, args.fault_report, {"halvenor_test_signal.lua": {}})
        _, parameters = hosttool.reference(args.vsthost, ardour.plugin)
        slots = {p["name"]: p["index"] for p in parameters}

        out_folder = os.path.join(temp, "out")
        os.makedirs(out_folder)
        substitutions = {"RATE": RATE, "BLOCK": BLOCK, "SAMPLES": SAMPLES,
                         "SESSION_DIR": os.path.join(temp, "session"), "SESSION_NAME": "halvenor",
                         "OUT_DIR": out_folder, "PROGRAM_CHANGE": "false",
                         "SETTINGS": ardourhost.lua_settings({slots[n]: v for n, v in SETTINGS.items()}),
                         "LATER_SETTINGS": "{}", "EXPORT": "true", "EXPORT_PRESET": ardourhost.FLOAT_PRESET,
                         "SAVE_AS": ""}
        result, reports = ardour.run_export("render_session.lua", substitutions, ["export"])
        exported = [r[1] for r in reports if r[0] == "export"]
        if exported != ["true"]:
            print(result.stdout, result.stderr)
        checks.equal("export finished", exported, ["true"])
        checks.equal("latency of the plug-in and of the track in Ardour",
                     [r[1:] for r in reports if r[0] == "latency"], [[str(LATENCY), str(LATENCY)]])

        signal = [1.0 if i % PERIOD == 0 else 0.0 for i in range(SAMPLES)]
        input_file = os.path.join(temp, "input.wav")
        hosttool.write_float_wav(input_file, RATE, [signal, signal])
        reference_file = os.path.join(temp, "vsthost.wav")
        command = [args.vsthost, "--input", input_file, "--block", str(BLOCK), "--output", reference_file]
        for name, value in SETTINGS.items():
            command += ["--set", f"{name}={value}"]
        subprocess.run(command + [ardour.plugin], check=True, timeout=300)

        ardour_file = os.path.join(out_folder, "render.wav")
        checks.true("Ardour wrote the export", os.path.exists(ardour_file))
        if not os.path.exists(ardour_file):
            checks.finish("Ardour and vsthost render")
        rate, ardour_out = hosttool.read_wav(ardour_file)
        _, host_out = hosttool.read_wav(reference_file)
        checks.equal("export rate", rate, RATE)
        checks.equal("export channels", len(ardour_out), 2)
        checks.equal("export frames", [len(c) for c in ardour_out], [SAMPLES] * len(ardour_out))
        checks.equal("vsthost frames", [len(c) for c in host_out], [SAMPLES, SAMPLES])

        for channel, (ours, theirs) in enumerate(zip(host_out, ardour_out)):
            # A wet reverb answers late and long; both silent would prove nothing.
            start = first_sound(ours)
            checks.true(f"channel {channel}: vsthost's output starts after the latency ({start})",
                        start is not None and start >= LATENCY)
            checks.equal(f"channel {channel}: Ardour's output starts at the same sample", first_sound(theirs), start)
            sounding = sum(1 for s in ours if abs(s) > TOLERANCE)
            checks.true(f"channel {channel}: a reverb tail ({sounding} samples above one 16-bit step)",
                        sounding > SAMPLES // 2)
            worst, where = 0.0, None
            for i, (a, b) in enumerate(zip(ours, theirs)):
                if abs(a - b) > worst:
                    worst, where = abs(a - b), i
            print(f"channel {channel}: sound from sample {start}, largest difference {worst:.3g} at sample {where}")
            checks.true(f"channel {channel}: outputs differ by {worst:.3g} at sample {where}", worst <= TOLERANCE)

    checks.finish("Ardour and vsthost render")


if __name__ == "__main__":
    main()
