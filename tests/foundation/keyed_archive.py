"""An independent reader and writer of keyed archives for KeyedArchiveTest.

  keyed_archive.py read FILE         prints the archive's layout, one fact a line
  keyed_archive.py write CASE FILE   writes the archive named CASE
"""
import json
import plistlib
import sys
from plistlib import UID


def archive(top, objects, archiver="NSKeyedArchiver"):
    return {"$archiver": archiver, "$version": 100000, "$top": top, "$objects": objects}


CASES = {
    "integer": archive({"value": UID(1)}, ["$null", 12]),
    "text": archive({"value": UID(1)}, ["$null", "Fenmark"]),
    "null": archive({"value": UID(0)}, ["$null"]),
    "class-record": archive({"value": UID(1)}, ["$null", {"NS.time": 1.0, "$class": UID(2)},
                                                {"$classname": "NSDate", "$classes": ["NSDate", "NSObject"]}]),
    "inline-value": archive({"value": 12}, ["$null"]),
    "other-archiver": archive({"value": UID(1)}, ["$null", 12], archiver="Other"),
    "reference-outside": archive({"value": UID(5)}, ["$null", 12]),
    "second-top-key": archive({"value": UID(1), "root": UID(1)}, ["$null", 12]),
    "other-key": archive({"root": UID(1)}, ["$null", 12]),
    "no-null": archive({"value": UID(1)}, ["nothing", 12]),
}


def describe(value):
    if isinstance(value, bytes):
        return "data:" + value.hex()
    return type(value).__name__ + ":" + json.dumps(value, ensure_ascii=False)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    print("binary" if data.startswith(b"bplist00") else "not binary")
    root = plistlib.loads(data)
    print("keys", ",".join(sorted(root)))
    print("$archiver", root["$archiver"])
    print("$version", root["$version"])
    for key, reference in sorted(root["$top"].items()):
        print("$top", key, "UID(%d)" % reference.data if isinstance(reference, UID) else repr(reference))
    for index, item in enumerate(root["$objects"]):
        print("$objects", index, describe(item))


def main():
    if sys.argv[1] == "read":
        read(sys.argv[2])
    else:
        case = sys.argv[2]
        fmt = plistlib.FMT_BINARY
        if case == "xml":
            case, fmt = "inline-value", plistlib.FMT_XML  # XML cannot hold UIDs
        with open(sys.argv[3], "wb") as f:
            f.write(plistlib.dumps(CASES[case], fmt=fmt))


main()
