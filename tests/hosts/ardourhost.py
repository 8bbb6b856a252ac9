"""Ardour 7 headless (luasession with the Dummy backend), as the host tests
drive it: a temporary home for its config, cache and data, the module copied
there and scanned, Lua templates filled in and run, their "HV<tab>" report
lines collected, and the plug-in chunks a saved session holds."""

import base64
import os
import re
import shutil
import signal
import subprocess
import time
import xml.etree.ElementTree as ElementTree

import hosttool

ARDOUR_LIB = "/usr/lib/ardour7"
LUASESSION = os.path.join(ARDOUR_LIB, "luasession")
SCANNER = os.path.join(ARDOUR_LIB, "ardour-vst-scanner")
HERE = os.path.dirname(os.path.abspath(__file__))
LUA_FOLDER = os.path.join(HERE, "ardour")

# Ardour's own "WAV @ session-rate" preset: 16 bit with shaped dither.
WAV16_PRESET = "75969a1c-3133-4694-864b-a1fa50e43348"
# Ours (ardour/export/): 32-bit float, no dither, for sample comparisons.
FLOAT_PRESET = "8a7d51f2-3c44-4b0e-a5d9-2f6e1c0b9a37"

# Ardour 7.3's export thread races its process thread and now and then
# corrupts the heap, also in an empty session with no plug-in: one run and
# at most two more.
EXPORT_ATTEMPTS = 3
# The line glibc's malloc writes to stderr before it aborts on a corrupted heap.
HEAP_MESSAGE = re.compile(
    r"^(?:(?:malloc|free|realloc|munmap_chunk|mremap_chunk|malloc_consolidate|tcache_thread_shutdown)\(\): .+"
    r"|double free or corruption \(.+\)"
    r"|corrupted (?:size vs\. prev_size|double-linked list).*)$", re.MULTILINE)
# What fault_report.cpp, preloaded into luasession, writes on a segmentation
# fault: "module!function" of each frame from the faulting one outwards.
FAULT_REPORT = re.compile(r"^fault report: segmentation fault in (.*)$", re.MULTILINE)
ALLOCATOR = {"malloc", "free", "realloc", "calloc", "__libc_malloc", "__libc_free", "__libc_realloc",
             "__libc_calloc"}


def fill(text, substitutions):
    for key, value in substitutions.items():
        text = text.replace("@" + key + "@", str(value))
    return text


class Ardour:
    """One temporary Ardour setup that has scanned a copy of the module."""

    def __init__(self, temp, plugin, fault_report, scripts=None):
        """fault_report: the built fault_report.cpp, preloaded into luasession.
        scripts: {Lua DSP file in ardour/: substitutions} to install."""
        hosttool.require_package("ardour", LUASESSION)
        self.temp = temp
        self.plugin_folder = os.path.join(temp, "vst")
        self.plugin = hosttool.copy_plugin(os.path.abspath(plugin), self.plugin_folder)
        self.data_folder = os.path.join(temp, "data")
        os.makedirs(os.path.join(self.data_folder, "scripts"))
        export_folder = os.path.join(self.data_folder, "export")
        os.makedirs(export_folder)
        for name in sorted(os.listdir(os.path.join(LUA_FOLDER, "export"))):
            with open(os.path.join(LUA_FOLDER, "export", name)) as source, \
                    open(os.path.join(export_folder, name), "w") as target:
                target.write(source.read())
        for name, substitutions in (scripts or {}).items():
            with open(os.path.join(LUA_FOLDER, name)) as source, \
                    open(os.path.join(self.data_folder, "scripts", name), "w") as target:
                target.write(fill(source.read(), substitutions))
        self.env = self._environment()
        self.fault_report = os.path.abspath(fault_report)
        # The scanner stamps its cache in whole seconds and ignores a module
        # written in the same second as stale.
        time.sleep(1.2)
        subprocess.run([SCANNER, "-f", self.plugin], env=self.env, check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _environment(self):
        env = dict(os.environ,
                   HOME=self.temp,
                   XDG_CONFIG_HOME=os.path.join(self.temp, "config"),
                   XDG_CACHE_HOME=os.path.join(self.temp, "cache"),
                   LXVST_PATH=self.plugin_folder,
                   LD_LIBRARY_PATH=ARDOUR_LIB,
                   ARDOUR_DATA_PATH=self.data_folder + ":/usr/share/ardour7",
                   ARDOUR_CONFIG_PATH="/etc/ardour7",
                   ARDOUR_DLL_PATH=ARDOUR_LIB,
                   VAMP_PATH=os.path.join(ARDOUR_LIB, "vamp"))
        env.pop("DISPLAY", None)
        return env

    def run_lua(self, template, substitutions):
        """Runs ardour/<template> filled in; gives the result and the fields
        of each "HV" report line."""
        with open(os.path.join(LUA_FOLDER, template)) as source:
            script = fill(source.read(), dict(substitutions, PLUGIN=self.plugin))
        path = os.path.join(self.temp, template)
        with open(path, "w") as target:
            target.write(script)
        result = subprocess.run([LUASESSION, path], env=dict(self.env, LD_PRELOAD=self.fault_report),
                                capture_output=True, text=True, timeout=600)
        reports = [line.split("\t")[1:] for line in result.stdout.splitlines() if line.startswith("HV\t")]
        return result, reports

    def run_export(self, template, substitutions, needs):
        """run_lua for a script whose point is an export. A run that died of a
        corrupt heap (heap_fault) before reporting every kind in needs is run
        again from scratch, at most EXPORT_ATTEMPTS in all, and says so; any
        other death before that fails, and so does a corrupt heap every time.
        Once all is reported the process may die of any cause: after an
        export its heap may be corrupt."""
        for attempt in range(1, EXPORT_ATTEMPTS + 1):
            # A fresh session and export folder each time.
            shutil.rmtree(substitutions["SESSION_DIR"], ignore_errors=True)
            shutil.rmtree(substitutions["OUT_DIR"], ignore_errors=True)
            os.makedirs(substitutions["OUT_DIR"])
            result, reports = self.run_lua(template, substitutions)
            missing = [kind for kind in needs if kind not in [r[0] for r in reports]]
            fault = heap_fault(result)
            if result.returncode != 0 and not missing:
                print(f"note: luasession ended with {result.returncode} ({fault or 'no heap fault seen'}) "
                      f"after reporting {', '.join(needs)} (known Ardour 7.3 export fault)")
            if not fault or not missing or attempt == EXPORT_ATTEMPTS:
                return result, reports
            print(f"note: luasession died of a corrupt heap ({fault}) before reporting {', '.join(missing)} "
                  f"(known Ardour 7.3 export fault); running it again, attempt {attempt + 1} of {EXPORT_ATTEMPTS}")


def heap_fault(result):
    """How luasession died of a corrupt heap, or None when it did not: by
    SIGABRT after glibc's heap message, or by a segmentation fault inside
    glibc's allocator (its inner functions are not exported: "?")."""
    if result.returncode == -signal.SIGABRT:
        match = HEAP_MESSAGE.search(result.stderr)
        return match.group(0) if match else None
    if result.returncode == -signal.SIGSEGV:
        match = FAULT_REPORT.search(result.stderr)
        for frame in match.group(1).split() if match else []:
            module, _, name = frame.partition("!")
            if not module.startswith("libc.so") or name not in ALLOCATOR | {"?"}:
                return None
            if name in ALLOCATOR:
                return f"segmentation fault in glibc's {name}"
    return None


def lua_settings(settings):
    """{slot: value} as the Lua table the session scripts take."""
    return "{ " + ", ".join(f"{{ {slot}, {value!r} }}" for slot, value in sorted(settings.items())) + " }"


def parameters_of(reports, kind="param"):
    return {int(r[1]): (r[2], float(r[3])) for r in reports if r[0] == kind}


def session_chunks(session_file):
    """The plug-in chunks a saved session holds, decoded from base64."""
    root = ElementTree.parse(session_file).getroot()
    return [base64.b64decode(element.text) for element in root.iter("chunk") if element.text]

