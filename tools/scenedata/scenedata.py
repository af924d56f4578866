"""What the placement scripts share: the tree's content folder and the town scene, reading and writing content JSON
in the files' own format (json.dumps with indent=1, ending in a newline), and finding, referring to and removing a
scene's objects by id. A script imports it with its own folder's parent on the path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
    import scenedata
"""

import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
TOWN_SCENE = os.path.join(CONTENT, "scenes", "NonVrBlocking_04 Logic.json")


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write(path, document, newline=True, ensure_ascii=True):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(document, indent=1, ensure_ascii=ensure_ascii) + ("\n" if newline else ""))


def ref(object_id, component=None):
    """A scene reference to an object, or to one of its components by type."""
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def walk(objects):
    """Every object of a list and of its children, parents first."""
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def find(objects, object_id):
    """The object with this id anywhere in the list, or None."""
    return next((o for o in walk(objects) if o.get("id") == object_id), None)


def component(node, type_name):
    """An object's first component of this type, or None."""
    return next((c for c in node.get("components", []) if c["type"] == type_name), None)


def strip(objects, ids):
    """The list without the objects whose id is in ids, at any depth, so a script can place its own again."""
    kept = [o for o in objects if o.get("id") not in ids]
    for o in kept:
        if "children" in o:
            o["children"] = strip(o["children"], ids)
    return kept
