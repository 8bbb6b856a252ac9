#!/usr/bin/env python3
"""Every XML file below the given folders parses with a strict reader
(the toolkit's own reader forgives faults that other readers refuse)."""
import sys
import xml.dom.minidom
from pathlib import Path

faults = []
count = 0
for folder in sys.argv[1:]:
    for path in sorted(Path(folder).rglob("*")):
        if path.suffix.lower() not in (".xml", ".hvprs", ".hvprsb", ".hvccmap"):
            continue
        count += 1
        try:
            xml.dom.minidom.parse(str(path))
        except Exception as error:  # any parser fault is the finding
            faults.append(f"{path}: {error}")
for fault in faults:
    print(fault)
print(f"{count} XML files read, {len(faults)} not well-formed")
sys.exit(1 if faults or count == 0 else 0)
