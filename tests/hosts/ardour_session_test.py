#!/usr/bin/env python3
"""Ardour 7, headless: scans the module, builds a session with a test signal
into the plug-in, checks that Ardour sees the identity and parameters that
vsthost reports, sets a parameter, saves, exports a WAV, and loads the
session again to see the parameter restored from the chunk Ardour stored.
Ardour's Lua interface offers no parameter display texts, so the display
text is compared through that chunk, loaded into vsthost.

Ardour 7.3 may abort with heap corruption during or after an export (also
without any plug-in), so the session is saved before the export, a run that
died of a corrupt heap before reporting the export is run again
(ardourhost.Ardour.run_export), and one that died after it counts as success
with a complete WAV."""

import argparse
import os
import struct
import subprocess
import tempfile
import wave

import ardourhost
import hosttool

RATE = 48000
SECONDS = 2
SET_PARAMETER = "FX"
SET_VALUE = 1.0


def check_wav(checks, path, frames):
    checks.true(f"exported file {path} exists", os.path.exists(path))
    if not os.path.exists(path):
        return
    with wave.open(path) as wav:
        checks.equal("export rate", wav.getframerate(), RATE)
        checks.equal("export channels", wav.getnchannels(), 2)
        checks.equal("export frames", wav.getnframes(), frames)
        data = wav.readframes(wav.getnframes())
        width = wav.getsampwidth()
    checks.equal("export sample width", width, 2)
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    nonzero = sum(1 for s in samples if s != 0)
    impulses = 2 * SECONDS * 2  # two a second, two channels
    # A fully wet reverb turns each impulse into a tail of many samples.
    checks.true(f"the export holds a reverb tail ({nonzero} non-zero samples)", nonzero > 100 * impulses)


def check_stored_chunk(checks, vsthost, plugin, session_file, temp):
    """The chunk Ardour stored in the session, loaded into vsthost, holds the
    parameter Ardour set: same value and same display text as setting it in
    vsthost directly."""
    chunks = ardourhost.session_chunks(session_file)
    checks.equal("chunks stored in the session", len(chunks), 1)
    if not chunks:
        return
    blob = chunks[0]
    checks.equal("stored chunk magic", blob[:4], b"VC2!")
    chunk_file = os.path.join(temp, "ardour-chunk.bin")
    with open(chunk_file, "wb") as target:
        target.write(blob)

    def parameter(extra):
        out = subprocess.run([vsthost, "--params"] + extra + [plugin], check=True,
                             capture_output=True, text=True, timeout=120).stdout
        for line in out.splitlines():
            fields = line.split("\t")
            if len(fields) == 5 and fields[1] == SET_PARAMETER:
                return fields[3], float(fields[4])
        return None, None

    from_ardour = parameter(["--load-chunk", chunk_file])
    direct = parameter(["--set", f"{SET_PARAMETER}={SET_VALUE}"])
    checks.true(f"vsthost lists {SET_PARAMETER}", direct[0] is not None)
    checks.near(f"{SET_PARAMETER} in Ardour's chunk", from_ardour[1], SET_VALUE, 1e-6)
    checks.equal(f"{SET_PARAMETER} display from Ardour's chunk", from_ardour[0], direct[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--vsthost", required=True)
    parser.add_argument("--fault-report", required=True)
    args = parser.parse_args()

    checks = hosttool.Checks()

    with tempfile.TemporaryDirectory(prefix="halvenor-ardour-") as temp:
        ardour = ardourhost.Ardour(temp, args.plugin, args.fault_report, {"halvenor_test_signal.lua": {}})
        plugin = ardour.plugin
        identity, parameters = hosttool.reference(args.vsthost, plugin)
        slot = next(p["index"] for p in parameters if p["name"] == SET_PARAMETER)
        out_folder = os.path.join(temp, "out")
        os.makedirs(out_folder)

        substitutions = {"RATE": RATE, "BLOCK": 256, "SAMPLES": RATE * SECONDS,
                         "SESSION_DIR": os.path.join(temp, "session"), "SESSION_NAME": "halvenor",
                         "OUT_DIR": out_folder, "PROGRAM_CHANGE": "false",
                         "SETTINGS": ardourhost.lua_settings({slot: SET_VALUE}), "LATER_SETTINGS": "{}",
                         "EXPORT": "true", "EXPORT_PRESET": ardourhost.WAV16_PRESET, "SAVE_AS": ""}

        result, reports = ardour.run_export("render_session.lua", substitutions, ["saved", "export"])
        kinds = [r[0] for r in reports]
        if "export" not in kinds:
            print(result.stdout, result.stderr)
        checks.true("Ardour listed the plug-in", "entry" in kinds)

        for r in reports:
            if r[0] in ("entry", "plugin"):
                checks.equal(f"{r[0]} name", r[1], identity["effect name"])
                checks.equal(f"{r[0]} maker", r[2], identity["vendor"])
                checks.equal(f"{r[0]} unique ID", int(r[3]), identity["unique ID number"])
            if r[0] == "plugin":
                checks.equal("parameter count", int(r[4]), len(parameters))
            if r[0] == "set":
                checks.near("value after setting", float(r[2]), SET_VALUE, 1e-6)

        seen = ardourhost.parameters_of(reports)
        checks.equal("parameter names", [seen.get(p["index"], ("", 0))[0] for p in parameters],
                     [p["name"] for p in parameters])
        for p in parameters:
            # vsthost prints six significant digits.
            checks.near(f"initial value of {p['name']}", seen.get(p["index"], (None, None))[1], p["value"], 1e-5)

        checks.equal("export finished", [r[1] for r in reports if r[0] == "export"], ["true"])
        check_wav(checks, os.path.join(out_folder, "render.wav"), RATE * SECONDS)
        saved = "saved" in kinds
        checks.true("session saved", saved)

        if saved:
            check_stored_chunk(checks, args.vsthost, plugin, os.path.join(temp, "session", "halvenor.ardour"), temp)
            result, reports = ardour.run_lua("reload_session.lua", substitutions)
            restored = ardourhost.parameters_of(reports)
            if not restored or result.returncode != 0:
                print(result.stdout, result.stderr)
            checks.true("the reloaded session has the plug-in", bool(restored))
            # No export here: closing, and the plug-in's teardown with it, must succeed.
            checks.true(f"luasession closed the reloaded session (it ended with {result.returncode})",
                        "closed" in [r[0] for r in reports])
            if restored:
                checks.near(f"{SET_PARAMETER} after reloading", restored[slot][1], SET_VALUE, 1e-6)

    checks.finish("Ardour session")


if __name__ == "__main__":
    main()
