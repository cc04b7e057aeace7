"""Objects of the game's scene and template files (the format engine/core/template.h
reads), and writing them.

A file is a dict: {"objects": [...]} for a scene, {"object": {...}} for a template.
The key order of each entry is kept as written, so a generator that builds the same
thing writes the same bytes.
"""

import json
import os


class Ids:
    """Hands out the ids of one file, counting up from `first`."""

    def __init__(self, first=1):
        self.next = first

    def take(self):
        i = self.next
        self.next += 1
        return i

    def __call__(self):
        return self.take()


def ref(i):
    """A field that points at the object or component with id `i`."""
    return {"ref": i}


def component(kind, fields=None, cid=None):
    """A component entry: its type, its id when others point at it, its fields (left
    out when None; an empty dict is written as "fields": {})."""
    c = {"type": kind}
    if cid is not None:
        c["id"] = cid
    if fields is not None:
        c["fields"] = fields
    return c


def write_json(path, data):
    """Writes a scene or template file: UTF-8, one-space indent, a final newline.
    Folders on the way are made."""
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
