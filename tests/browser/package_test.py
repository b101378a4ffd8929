#!/usr/bin/env python3
"""The extension as the build leaves it: every file of src/browser/extension, the module and
the icons in the unpacked folder, the same bytes in the zip for the stores, manifest.json at
its root, and nothing that a manifest names missing.

    package_test.py SOURCE_FOLDER UNPACKED_FOLDER ZIP"""

import json
import os
import sys
import zipfile


def main():
    source, unpacked, zip_path = sys.argv[1:4]
    failures = []
    expected = set(os.listdir(source)) | {"lumvarda-core.wasm"}
    files = {os.path.relpath(os.path.join(d, f), unpacked) for d, _, names in os.walk(unpacked) for f in names}
    for name in sorted(expected - files):
        failures.append(f"{name} is not in the unpacked extension")
    with zipfile.ZipFile(zip_path) as archive:
        zipped = {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
    if set(zipped) != files:
        failures.append(f"the zip holds {sorted(set(zipped) ^ files)} unlike the folder")
    for name in files & set(zipped):
        with open(os.path.join(unpacked, name), "rb") as f:
            if f.read() != zipped[name]:
                failures.append(f"{name} differs in the zip")
    manifest = json.loads(zipped.get("manifest.json", b"{}"))
    named = [manifest.get("action", {}).get("default_popup"), manifest.get("background", {}).get("service_worker")]
    named += manifest.get("background", {}).get("scripts", [])
    named += list(manifest.get("icons", {}).values())
    for script in manifest.get("content_scripts", []):
        named += script.get("js", []) + script.get("css", [])
    for resources in manifest.get("web_accessible_resources", []):
        named += resources.get("resources", [])
    for name in named:
        if name and name not in zipped:
            failures.append(f"the manifest names {name}, which the zip lacks")
    if manifest.get("permissions") != ["storage"] or "host_permissions" in manifest:
        failures.append(f"permissions beyond storage: {manifest.get('permissions')}, {manifest.get('host_permissions')}")
    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(zipped)} files, {sum(map(len, zipped.values())):,} bytes unpacked, {os.path.getsize(zip_path):,} zipped")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
