#!/usr/bin/env python3
"""Places the town's quest flow: NewQuestSystem with its installer, the awards of the town's quests, and the older
phase-based quest system (which nothing starts).

Idempotent: every object it writes carries an id in QUEST_IDS and is removed and written again on each run; the
references it adds to shared lists (the scene's installers) are added once, and the quests other scripts list in
the flow keep their places. The flow points at the reward pop-up and the hint targeter, and the awards sit under
their quests' tasks, when the scene has them: the quests come with their givers (tools/place-quest-givers, which
rewrites its tasks), so after a merge run this, then place-quest-givers, then this again. Run from anywhere; it
edits content/ in place in the files' own format (json.dumps with indent=1, scenes ending in a newline).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import TOWN_SCENE, component, find, read, ref, strip, write  # noqa: E402

QUEST_IDS = range(70000, 71000)

INSTALLERS_ID = 9002
FLOW_ID = 70000
PHASES_ID = 70010
# The quest screens' objects, when placed: the hint canvas's targeter and the reward pop-up.
HINT_TARGETER_ID = 72000
POP_UP_ID = 72300


# Tasks of the town's quests (tools/place-quest-givers) that carry awards placed here.
DROPPINGS_TASK_ID = 71021
DRONE_TASK_ID = 71121
TROPHY_ID = 70300


def trophy():
    """A golden pigeon on a crate beside the first giver, shown once the droppings quest is done (and again at
    each load after it, through the replay)."""
    return {"id": TROPHY_ID, "name": "DroppingsTrophy", "active": False, "transform": {"position": [1.6, 0, -24]},
            "children": [
                {"id": TROPHY_ID + 1, "name": "Crate", "transform": {"position": [0, 0.3, 0], "scale": [0.6, 0.6, 0.6]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/Wood"]},
                                {"type": "BoxCollider"}]},
                {"id": TROPHY_ID + 2, "name": "GoldenPigeon", "transform": {"position": [0, 0.85, 0],
                                                                             "scale": [0.45, 0.5, 0.45]},
                 "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                                {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}]}


def place_awards(objects):
    droppings = find(objects, DROPPINGS_TASK_ID)
    if droppings is not None:
        objects.append(trophy())
        droppings.setdefault("children", []).append(
            {"id": 70200, "name": "ShowTrophy", "components": [
                {"type": "AwardEnableObject", "_onCompletedEnableObjects": [ref(TROPHY_ID)]}]})
    drone = find(objects, DRONE_TASK_ID)
    if drone is not None:
        # Drones fly at four stars: the quest raises the bird to them and keeps them up until a drone is down.
        drone.setdefault("children", []).append(
            {"id": 70210, "name": "CallTheDrones", "components": [
                {"type": "AwardRaiseWantedLevel", "_targetLevel": 4, "_blockLevelDecreaseUntilCompleted": True}]})


def place_scene():
    scene = read(TOWN_SCENE)
    # Quests other scripts listed in the flow keep their places after the ones placed here.
    old_flow = find(scene["objects"], FLOW_ID)
    others = [r for r in component(old_flow, "NewQuestSystem").get("quests", []) if r.get("ref") not in QUEST_IDS] \
        if old_flow is not None else []
    objects = strip(scene["objects"], QUEST_IDS)

    installers = find(objects, INSTALLERS_ID)
    installers["components"] = [c for c in installers["components"] if c["type"] != "QuestSystemInstaller"]
    installers["components"].append({"type": "QuestSystemInstaller", "_newQuestSystem": ref(FLOW_ID, "NewQuestSystem")})
    context = component(objects[0], "SceneContext")
    installer = ref(INSTALLERS_ID, "QuestSystemInstaller")
    if installer not in context["installers"]:
        context["installers"].append(installer)

    flow = {"type": "NewQuestSystem", "quests": others}
    pop_up = find(objects, POP_UP_ID)
    if pop_up is not None and component(pop_up, "QuestCompletePopUp") is not None:
        flow["questCompletePopUp"] = ref(POP_UP_ID, "QuestCompletePopUp")
    targeter = find(objects, HINT_TARGETER_ID)
    if targeter is not None and component(targeter, "HintTargeter") is not None:
        flow["_hintTargeter"] = ref(HINT_TARGETER_ID, "HintTargeter")

    place_awards(objects)
    objects.append({"id": FLOW_ID, "name": "QuestSystem", "components": [flow], "children": [
        {"id": PHASES_ID, "name": "PhaseQuestSystem", "components": [{"type": "QuestSystem"}]}]})
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


def main():
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
