#!/usr/bin/env python3
"""Places the town's quest flow: NewQuestSystem over the town's quests in story order, its installer, and the
older phase-based quest system (which nothing starts).

Idempotent: every object it writes carries an id in QUEST_IDS and is removed and written again on each run; the
references it adds to shared lists (the scene's installers, the givers' quest lists) are set once. The flow points
at the reward pop-up and the hint targeter when the scene has them. Run from anywhere; it edits content/ in place
in the files' own format (json.dumps with indent=1, scenes ending in a newline).
"""

import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "NonVrBlocking_04 Logic.json")
QUEST_IDS = range(70000, 71000)

INSTALLERS_ID = 9002
FLOW_ID = 70000
PHASES_ID = 70010
QUESTS_ID = 70100
# The quest screens' objects, when placed: the hint canvas's targeter and the reward pop-up.
HINT_TARGETER_ID = 72000
POP_UP_ID = 72300


def ref(object_id, component=None):
    r = {"ref": object_id}
    if component:
        r["component"] = component
    return r


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def find(objects, object_id):
    return next((o for o in walk(objects) if o.get("id") == object_id), None)


def component(node, type_name):
    return next((c for c in node.get("components", []) if c["type"] == type_name), None)


def strip(objects):
    kept = [o for o in objects if o.get("id") not in QUEST_IDS]
    for o in kept:
        if "children" in o:
            o["children"] = strip(o["children"])
    return kept


def quests():
    """The town's quests in story order, each (quest object, giver object id); none until the task kinds land."""
    return []


def place_scene():
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objects = strip(scene["objects"])

    installers = find(objects, INSTALLERS_ID)
    installers["components"] = [c for c in installers["components"] if c["type"] != "QuestSystemInstaller"]
    installers["components"].append({"type": "QuestSystemInstaller", "_newQuestSystem": ref(FLOW_ID, "NewQuestSystem")})
    context = component(objects[0], "SceneContext")
    installer = ref(INSTALLERS_ID, "QuestSystemInstaller")
    if installer not in context["installers"]:
        context["installers"].append(installer)

    placed = quests()
    flow = {"type": "NewQuestSystem", "quests": [ref(q["id"], "Quest") for q, _ in placed]}
    pop_up = find(objects, POP_UP_ID)
    if pop_up is not None and component(pop_up, "QuestCompletePopUp") is not None:
        flow["questCompletePopUp"] = ref(POP_UP_ID, "QuestCompletePopUp")
    targeter = find(objects, HINT_TARGETER_ID)
    if targeter is not None and component(targeter, "HintTargeter") is not None:
        flow["_hintTargeter"] = ref(HINT_TARGETER_ID, "HintTargeter")

    # Each giver's quest list holds exactly the quests placed here for it, after any of its own.
    for giver in walk(objects):
        holder = component(giver, "QuestContainer")
        if holder is None:
            continue
        own = [r for r in holder.get("Quests", []) if r.get("ref") not in QUEST_IDS]
        holder["Quests"] = own + [ref(q["id"], "Quest") for q, g in placed if g == giver.get("id")]

    objects.append({"id": FLOW_ID, "name": "QuestSystem", "components": [flow], "children": [
        {"id": QUESTS_ID, "name": "Quests", "children": [q for q, _ in placed]},
        {"id": PHASES_ID, "name": "PhaseQuestSystem", "components": [{"type": "QuestSystem"}]}]})
    scene["objects"] = objects
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1) + "\n")


def main():
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
