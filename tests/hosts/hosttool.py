"""What the project's own host tool (vsthost) reports about a plug-in, for
comparison with what independent hosts report."""

import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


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


def require_package(package, probe_path):
    """Ends the test with a failure naming the Debian package when probe_path
    is missing: deps.sh installs every host before the tests start, and a
    test that installed one itself would contend for the package lock."""
    if not os.path.exists(probe_path):
        print(f"FAIL {probe_path} is missing: install the Debian package '{package}' "
              f"(./deps.sh installs it)")
        sys.exit(1)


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
    """A fresh copy of the module, so caches keyed by file time see a new file
    and the settings file an instance writes beside its module stays in this
    test's folder: a test that loads the built module itself would rewrite the
    one every other test reads."""
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, os.path.basename(plugin))
    shutil.copy(plugin, target)
    return target


def read_wav(path):
    """(rate, channels) of a 16-bit or 32-bit float WAV, samples as floats
    (16-bit ones divided by 32768)."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path} is not a WAV file")
    position, layout = 12, None
    while position + 8 <= len(data):
        kind, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if kind == b"fmt ":
            tag, count, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:  # extensible: the sub-format's tag
                tag = struct.unpack("<H", body[24:26])[0]
            layout = (tag, count, rate, bits)
        elif kind == b"data" and layout:
            tag, count, rate, bits = layout
            if tag == 3 and bits == 32:
                samples = struct.unpack("<%df" % (len(body) // 4), body)
            elif tag == 1 and bits == 16:
                samples = [s / 32768.0 for s in struct.unpack("<%dh" % (len(body) // 2), body)]
            else:
                raise ValueError(f"{path}: unsupported format {layout}")
            return rate, [list(samples[c::count]) for c in range(count)]
        position += 8 + size + (size & 1)
    raise ValueError(f"{path} holds no audio")


def write_float_wav(path, rate, channels):
    """A 32-bit float WAV of these channels (lists of equal length)."""
    count, length = len(channels), len(channels[0])
    body = struct.pack("<%df" % (count * length), *[channels[c][i] for i in range(length) for c in range(count)])
    layout = struct.pack("<HHIIHH", 3, count, rate, rate * count * 4, count * 4, 32)
    chunks = b"WAVE" + b"fmt " + struct.pack("<I", len(layout)) + layout + b"data" + struct.pack("<I", len(body)) + body
    with open(path, "wb") as target:
        target.write(b"RIFF" + struct.pack("<I", len(chunks)) + chunks)


def chunk_state(blob):
    """The "PluginState" XML inside a plug-in chunk ("VC2!", length, text),
    or None."""
    if len(blob) < 8 or blob[:4] != b"VC2!":
        return None
    length = int.from_bytes(blob[4:8], "little")
    return ElementTree.fromstring(blob[8:8 + length].decode("utf-8"))


def params_of(element):
    """{name: value} of an element's "param" children."""
    return {param.get("name"): float(param.get("value")) for param in element.findall("param")}


def bank_of(state):
    """The presets of a "PluginState"'s bank in slot order, as {name: value}."""
    return [params_of(preset) for group in state.findall("PresetsState/PresetBank/PresetGroup")
            for preset in group.findall("Preset")]


def saved_state(vsthost, plugin, folder):
    """The state of a fresh instance, saved through vsthost."""
    path = os.path.join(folder, "fresh-state.bin")
    subprocess.run([vsthost, "--save-chunk", path, plugin], check=True, capture_output=True, timeout=120)
    with open(path, "rb") as source:
        return chunk_state(source.read())
