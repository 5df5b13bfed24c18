#!/usr/bin/env python3
"""Reads the files `reg export` writes (REGEDIT5, UTF-16), for the package tests.

  regfile.py state FILE [SKIP-PREFIX...]   every key and value, one per line, sorted, leaving out
                                           keys under the given prefixes
  regfile.py get FILE KEY [NAME]           a value's data (no NAME: the key's default value);
                                           exit status 1 when it is not there
  regfile.py names FILE KEY                the names of a key's values, one per line
"""

import sys


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def split_quoted(line):
    """The quoted name at the start of a value line and the rest after its '='."""
    i = 1
    while i < len(line):
        if line[i] == "\\":
            i += 2
            continue
        if line[i] == '"':
            break
        i += 1
    return unescape(line[1:i]), line[i + 2:]


def decode(data):
    if data.startswith('"') and data.endswith('"'):
        return unescape(data[1:-1])
    if data.startswith("dword:"):
        return str(int(data[6:], 16))
    if data.startswith("hex(2):") or data.startswith("hex(7):"):
        raw = bytes(int(b, 16) for b in data[7:].split(",") if b)
        return raw.decode("utf-16-le").rstrip("\0").replace("\0", "\n")
    return data


def parse(path):
    """{key: {name: data}}; the default value's name is ''."""
    with open(path, "rb") as f:
        blob = f.read()
    text = blob.decode("utf-16") if blob[:2] in (b"\xff\xfe", b"\xfe\xff") else blob.decode("utf-8")
    keys, key, pending = {}, None, ""
    for raw in text.splitlines():
        line = pending + raw.strip()
        pending = ""
        if line.endswith("\\") and key is not None and not line.startswith("["):
            pending = line[:-1]
            continue
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            keys.setdefault(key, {})
        elif key is not None and line.startswith("@="):
            keys[key][""] = decode(line[2:])
        elif key is not None and line.startswith('"'):
            name, data = split_quoted(line)
            keys[key][name] = decode(data)
    return keys


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, keys = argv[1], parse(argv[2])
    if command == "state":
        skip = tuple(p.lower() for p in argv[3:])
        for key in sorted(keys, key=str.lower):
            if any(key.lower() == p or key.lower().startswith(p + "\\") for p in skip):
                continue
            print(f"[{key}]")
            for name in sorted(keys[key], key=str.lower):
                print(f"  {name or '@'} = {keys[key][name]!r}")
        return 0
    lookup = {k.lower(): v for k, v in keys.items()}
    values = lookup.get(argv[3].lower()) if len(argv) > 3 else None
    if values is None:
        return 1
    if command == "names":
        for name in sorted(values, key=str.lower):
            print(name or "@")
        return 0
    if command == "get":
        wanted = argv[4].lower() if len(argv) > 4 else ""
        for name, data in values.items():
            if name.lower() == wanted:
                print(data)
                return 0
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
