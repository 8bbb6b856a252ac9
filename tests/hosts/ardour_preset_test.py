#!/usr/bin/env python3
"""Ardour 7, headless: a session whose track sends the plug-in a MIDI program
change while the transport rolls (a Lua DSP processor before the plug-in),
then edits three parameters, is saved, closed and loaded again. The reloaded
plug-in must sound with the edited values and the rest of the selected
preset, and keep that preset as its current one: read through Ardour's
parameter interface, from the chunk Ardour stored, and from the chunk the
reloaded instance gives when the session is saved again.

The factory bank is taken from a fresh instance's state, not written here.
The transport only rolls, without an export: Ardour 7.3's export may
corrupt its heap even with no plug-in loaded."""

import argparse
import os
import tempfile

import ardourhost
import hosttool

RATE = 48000
PROGRAM = 7
PROGRAM_AT = 4800  # transport sample of the program change
EDITS = {"Late Size": 0.8125, "Predelay": 0.0625, "Modulation": 0.4375}  # exact in float


def check_state(checks, where, state, expected):
    """The "PluginState" holds the expected live values and current preset."""
    checks.true(f"{where}: a plug-in state", state is not None)
    if state is None:
        return
    presets = state.find("PresetsState")
    checks.equal(f"{where}: current preset", presets.get("currentPreset") if presets is not None else None,
                 str(PROGRAM))
    live = {}
    parameters = state.find("ParametersState")
    if parameters is not None:
        live = hosttool.params_of(parameters)
    for name, value in expected.items():
        checks.near(f"{where}: {name}", live.get(name), value, 1e-7)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--vsthost", required=True)
    parser.add_argument("--fault-report", required=True)
    args = parser.parse_args()
    checks = hosttool.Checks()

    with tempfile.TemporaryDirectory(prefix="halvenor-ardour-preset-") as temp:
        ardour = ardourhost.Ardour(temp, args.plugin, args.fault_report, {
            "halvenor_test_signal.lua": {},
            "halvenor_program_change.lua": {"PROGRAM": PROGRAM, "AT_SAMPLE": PROGRAM_AT}})
        _, parameters = hosttool.reference(args.vsthost, ardour.plugin)
        slots = {p["name"]: p["index"] for p in parameters}

        bank = hosttool.bank_of(hosttool.saved_state(args.vsthost, ardour.plugin, temp))
        if len(bank) <= PROGRAM:
            checks.true(f"the factory bank has a preset {PROGRAM}", False)
            checks.finish("Ardour preset session")
        stored = bank[PROGRAM]
        # Otherwise a lost program change or lost edits would pass unseen.
        checks.true(f"preset {PROGRAM} differs from preset 0",
                    sum(abs(stored[n] - v) > 1e-3 for n, v in bank[0].items()) >= 5)
        for name, value in EDITS.items():
            checks.true(f"the edit of {name} differs from the preset", abs(stored[name] - value) > 1e-3)
        expected = dict(stored, **EDITS)

        session_dir = os.path.join(temp, "session")
        substitutions = {"RATE": RATE, "BLOCK": 256, "SAMPLES": RATE // 2,
                         "SESSION_DIR": session_dir, "SESSION_NAME": "halvenor",
                         "OUT_DIR": "", "PROGRAM_CHANGE": "true", "SETTINGS": "{}",
                         "LATER_SETTINGS": ardourhost.lua_settings({slots[n]: v for n, v in EDITS.items()}),
                         "EXPORT": "false", "EXPORT_PRESET": "", "SAVE_AS": "reloaded"}

        result, reports = ardour.run_lua("render_session.lua", substitutions)
        kinds = [r[0] for r in reports]
        rolled = [r[1:] for r in reports if r[0] == "rolled"]
        checks.true(f"the transport rolled past sample {RATE // 2} and stopped ({rolled})",
                    len(rolled) == 1 and int(rolled[0][0]) >= RATE // 2 and rolled[0][1] == "false")
        checks.true("session saved", "saved" in kinds)
        checks.true(f"luasession closed the session (it ended with {result.returncode})", "closed" in kinds)
        if "saved" not in kinds or "closed" not in kinds:
            print(result.stdout, result.stderr)
        if "saved" not in kinds:
            checks.finish("Ardour preset session")

        # What Ardour holds before saving: the program change applied the
        # preset, the edits came after it.
        saving = ardourhost.parameters_of(reports, "saving")
        for name, value in expected.items():
            checks.near(f"before saving: {name}", saving.get(slots[name], (None, None))[1], value, 1e-6)

        chunks = ardourhost.session_chunks(os.path.join(session_dir, "halvenor.ardour"))
        checks.equal("chunks stored in the session", len(chunks), 1)
        if chunks:
            check_state(checks, "stored chunk", hosttool.chunk_state(chunks[0]), expected)

        result, reports = ardour.run_lua("reload_session.lua", substitutions)
        restored = ardourhost.parameters_of(reports)
        if not restored or "closed" not in [r[0] for r in reports]:
            print(result.stdout, result.stderr)
        checks.true("the reloaded session has the plug-in", bool(restored))
        checks.true(f"luasession closed the reloaded session (it ended with {result.returncode})",
                    "closed" in [r[0] for r in reports])
        for name, value in expected.items():
            checks.near(f"after reloading: {name}", restored.get(slots[name], (None, None))[1], value, 1e-6)

        chunks = ardourhost.session_chunks(os.path.join(session_dir, "reloaded.ardour"))
        checks.equal("chunks in the session saved after reloading", len(chunks), 1)
        if chunks:
            check_state(checks, "chunk of the reloaded instance", hosttool.chunk_state(chunks[0]), expected)

    checks.finish("Ardour preset session")


if __name__ == "__main__":
    main()
