"""What the project's own host tool (vsthost) reports about a plug-in, for
comparison with what independent hosts report."""

import os
import shutil
import subprocess
import sys


def reference(vsthost, plugin):
    """Identity and parameters as vsthost --info --params prints them."""
    out = subprocess.run([vsthost, "--info", "--params", plugin], check=True,
                         capture_output=True, text=True, timeout=120).stdout
    identity, parameters = {}, []
    lines = out.splitlines()
    header = lines.index("index\tname\tlabel\tdisplay\tvalue")
    for line in lines[:header]:
        key, _, value = line.partition(": ")
        identity[key] = value
    for line in lines[header + 1:]:
        index, name, label, display, value = line.split("\t")
        parameters.append({"index": int(index), "name": name, "label": label,
                           "display": display, "value": float(value)})
    hex_id = identity["unique ID"].split()[-1]
    identity["unique ID number"] = int(hex_id, 16)
    return identity, parameters


def ensure_package(package, probe_path):
    """Installs a Debian package when probe_path is missing (needs root)."""
    if os.path.exists(probe_path):
        return
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends", package],
                   check=False, env=env, timeout=900)
    if not os.path.exists(probe_path):
        subprocess.run(sudo + ["apt-get", "update", "-qq"], check=False, env=env, timeout=900)
        subprocess.run(sudo + ["apt-get", "install", "-y", "--no-install-recommends", package],
                       check=True, env=env, timeout=900)


class Checks:
    """Collects failed checks so one run reports all of them."""

    def __init__(self):
        self.failures = []

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures.append(f"{what}: got {actual!r}, expected {expected!r}")

    def near(self, what, actual, expected, tolerance):
        if actual is None or abs(actual - expected) > tolerance:
            self.failures.append(f"{what}: got {actual!r}, expected {expected!r} +- {tolerance}")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)

    def finish(self, name):
        for failure in self.failures:
            print(f"FAIL {failure}")
        if self.failures:
            sys.exit(1)
        print(f"{name}: all checks passed")


def copy_plugin(plugin, folder):
    """A fresh copy of the module, so caches keyed by file time see a new file."""
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, os.path.basename(plugin))
    shutil.copy(plugin, target)
    return target
