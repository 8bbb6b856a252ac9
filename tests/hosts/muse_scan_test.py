#!/usr/bin/env python3
"""MusE's plug-in scanner loads the module headless; it must report the same
unique ID, name, maker, channel counts and parameter names as vsthost."""

import argparse
import os
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

import hosttool

SCANNER = "/usr/bin/muse_plugin_scan"
LINUX_VST = "16"  # MusE's plug-in type flag for Linux VST


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plugin", required=True)
    parser.add_argument("--vsthost", required=True)
    args = parser.parse_args()

    hosttool.require_package("muse", SCANNER)

    with tempfile.TemporaryDirectory(prefix="halvenor-muse-") as temp:
        env = dict(os.environ, HOME=temp, XDG_CONFIG_HOME=os.path.join(temp, "config"),
                   XDG_CACHE_HOME=os.path.join(temp, "cache"))
        env.pop("DISPLAY", None)
        # vsthost too loads the private copy, whose settings file lies beside it.
        plugin = hosttool.copy_plugin(os.path.abspath(args.plugin), os.path.join(temp, "vst"))
        identity, parameters = hosttool.reference(args.vsthost, plugin)
        output = os.path.join(temp, "scan.xml")
        open(output, "w").close()
        subprocess.run([SCANNER, "-t", LINUX_VST, "-f", plugin, "-o", output, "-p"],
                       check=True, env=env, timeout=300)
        root = ElementTree.parse(output).getroot()

    checks = hosttool.Checks()
    found = root.findall("plugin")
    checks.equal("plug-ins found", len(found), 1)
    if found:
        entry = found[0]
        checks.equal("unique ID", int(entry.findtext("uniqueID")), identity["unique ID number"])
        checks.equal("name", entry.findtext("name"), identity["effect name"])
        checks.equal("maker", entry.findtext("maker"), identity["vendor"])
        checks.equal("VST version", entry.findtext("apiVersionMajor"), identity["VST version"])
        checks.equal("inputs", entry.findtext("inports"), identity["inputs"])
        checks.equal("outputs", entry.findtext("outports"), identity["outputs"])
        checks.equal("parameters", entry.findtext("ctlInports"), identity["parameters"])
        # Audio ports carry no name; the parameters follow them in slot order.
        names = [port.get("name") for port in entry.findall("port") if port.get("name")]
        checks.equal("parameter names", names, [p["name"] for p in parameters])
    checks.finish("MusE scan")


if __name__ == "__main__":
    main()
