#!/usr/bin/env python3
"""Places the town's pigeon quest givers (the pigeon of tools/make-bird with its zone, area marker and speech
bubble), the quests they hold with their tasks, the high point the last quest sends the bird to, and the
quests' English and German texts among the remote configuration's localisation rows.

Idempotent: every object it writes carries an id in GIVER_IDS and is removed and written again on each run; the
references it adds to shared lists (the quest flow's quests) and the localisation rows it owns are set once.
Run after tools/place-quests, which writes the flow. Run from anywhere; it edits content/ in place in the files'
own format (json.dumps with indent=1 for the scene; the configuration's rows one a line).
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import ROOT, TOWN_SCENE, find, read, ref, strip, write  # noqa: E402

CONFIG = os.path.join(ROOT, "content", "publisher", "GameConfig_01J8ZQ4T6V9XKM3N5P7R2W0YBD_1.0.0.json")
MARKER_MATERIAL = os.path.join(ROOT, "content", "materials", "QuestGiverMarker.json")
GIVER_IDS = range(71000, 72000)

FLOW_ID = 70000
HIGH_POINT_ID = 71900
WORLD_PANEL_ID = 71950

# Seconds per character the bubble types.
TIME_PER_CHAR = 0.04
ZONE_RADIUS = 3.0


def ui(object_id, name, components, children=(), transform=None, **rect):
    rect_transform = {"type": "RectTransform"}
    rect_transform.update(rect)
    node = {"id": object_id, "name": name, "components": [rect_transform] + components, "children": list(children)}
    if transform:
        node["transform"] = transform
    return node


def label(object_id, name, size, color):
    return ui(object_id, name, [{"type": "Text", "text": "", "font": "fonts/DejaVuSans", "fontSize": size,
                                 "alignment": "MiddleCenter", "color": color, "raycastTarget": False}],
              anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-24, -12])


def bubble(base):
    """The world-space speech bubble above the pigeon: the typed text, and the reward under it."""
    panel = {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced", "raycastTarget": False}
    return {"id": base + 4, "name": "Briefing", "active": False,
            "transform": {"position": [0, 1.9, 0], "scale": [0.01, 0.01, 0.01]},
            "components": [{"type": "RectTransform", "sizeDelta": [320, 160]},
                           {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "Billboard"}],
            "children": [
                ui(base + 5, "Bubble", [dict(panel, color="#FFFFFF")], [label(base + 6, "BubbleText", 22, "#202428")],
                   anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], sizeDelta=[320, 110]),
                ui(base + 7, "Reward", [dict(panel, color="#F2C230")], [label(base + 8, "RewardText", 22, "#FFFFFF")],
                   anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], sizeDelta=[120, 44]),
            ]}


def task(object_id, name, task_type, fields):
    component = {"type": task_type, "TaskName": name}
    component.update(fields)
    return {"id": object_id, "name": name, "components": [component]}


def quest(object_id, quest_id, reward, tasks):
    return {"id": object_id, "name": quest_id, "components": [
        {"type": "Quest", "QuestID": quest_id, "Name": quest_id, "MoneyReward": reward,
         "Tasks": [ref(t["id"], t["components"][0]["type"]) for t in tasks]}], "children": tasks}


def giver(index, position, facing, quests):
    base = 71000 + 100 * index
    container = {
        "type": "QuestContainer", "Quests": [ref(q["id"], "Quest") for q in quests], "CanGiveQuest": False,
        "_activationZoneType": "QuestGiverActivation", "_checkAgentType": "Player",
        "_animator": ref(base + 1, "Animator"), "_areaMarker": ref(base + 2), "HintTransform": ref(base + 3),
        "Icon": "ui/sprites/AvatarPigeon", "pidgeonSprite": "ui/sprites/AvatarPigeon",
        "_briefingCanvas": ref(base + 4), "_bubbleRectTransform": ref(base + 5, "RectTransform"),
        "_bubbleText": ref(base + 6, "Text"), "_rewardPanel": ref(base + 7), "_rewardText": ref(base + 8, "Text"),
        "_speechSound": "sounds/PigeonChirp", "_speechPoint": ref(base + 3), "_timePerChar": TIME_PER_CHAR,
        "_wantedText": "Lose the police first, then come back!",
        "_allQuestsCompleteText": "Thank you, friend! That was all."}
    return {"id": base, "name": "PigeonGiver_%d" % index, "transform": {"position": position},
            "components": [container,
                           # Woken by the player's activity areas, like the town's props.
                           {"type": "DistanceCheckAgent", "agentType": "Pickup"},
                           {"type": "ActivityController", "_playerZoneType": "PlayerActivity"}],
            "children": [
                {"id": base + 1, "name": "Pigeon", "template": "templates/Pigeon",
                 "transform": {"rotation": [0, facing, 0], "scale": [1.4, 1.4, 1.4]}},
                {"id": base + 2, "name": "AreaMarker", "active": False,
                 "transform": {"position": [0, 0.02, 0], "scale": [ZONE_RADIUS * 2, 0.01, ZONE_RADIUS * 2]},
                 "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                                {"type": "MeshRenderer", "materials": ["materials/QuestGiverMarker"]}]},
                {"id": base + 3, "name": "HintPoint", "transform": {"position": [0, 1.1, 0]}},
                bubble(base),
                {"id": base + 9, "name": "ActivationZone", "transform": {"scale": [ZONE_RADIUS, 1, 1]},
                 "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                                 "AreaZoneType": "QuestGiverActivation"}]},
                {"id": base + 10, "name": "Quests", "children": quests},
            ]}


def givers():
    first = [
        quest(71020, "quest_pigeon_droppings", 100, [
            task(71021, "Drop on pedestrians", "TaskPoopAtObject",
                 {"SubTaskCount": 3, "_poopableType": "Actor", "_yOffset": 2.2})]),
        quest(71030, "quest_pigeon_smash", 150, [
            task(71031, "Break wooden things", "TaskBreak", {"SubTaskCount": 2, "_breakableTypes": ["Wood"]})]),
    ]
    second = [
        quest(71120, "quest_pigeon_drone", 200, [
            task(71121, "Shoot down a drone", "TaskShootDownDrone", {"SubTaskCount": 1, "_yOffset": 1.0})]),
        quest(71130, "quest_highest_point", 250, [
            task(71131, "Reach the market roof", "TaskMoveToSomeArea",
                 {"SubTaskCount": 1, "_checkerObjectType": "Player", "_areaTypes": ["TaskTarget"]})]),
    ]
    # The first stands ahead and to the left of where the bird starts, out of the street's way, so that a walk
    # along the street meets no pigeon by chance; the second across the square.
    return [giver(0, [-4.5, 0, -24.5], 140, first), giver(1, [10, 0, -24], 270, second)], first + second


# The quests' texts: the briefing (sentences split by <br>) and the first task's line.
TEXTS = {
    "quest_pigeon_droppingsDescription": (
        "Coo! You are new in town, aren't you?<br>Those people never share their bread.",
        "Gurr! Du bist neu in der Stadt, oder?<br>Die Leute teilen nie ihr Brot."),
    "quest_pigeon_droppings1": ("Drop on three pedestrians.", "Triff drei Fußgänger."),
    "quest_pigeon_smashDescription": (
        "Nice aim!<br>Now the crates and bins. Smash them!", "Gut gezielt!<br>Jetzt die Kisten. Zerschlag sie!"),
    "quest_pigeon_smash1": ("Break two wooden things.", "Zerbrich zwei Dinge aus Holz."),
    "quest_pigeon_droneDescription": (
        "Those drones keep chasing us.<br>Grab a gun and bring one down.",
        "Die Drohnen jagen uns ständig.<br>Nimm eine Waffe und hol eine runter."),
    "quest_pigeon_drone1": ("Shoot down a drone.", "Schieß eine Drohne ab."),
    "quest_highest_pointDescription": (
        "The best view in town is from the market roof.<br>Fly up there!",
        "Die beste Aussicht hat man vom Marktdach.<br>Flieg hinauf!"),
    "quest_highest_point1": ("Land on the market roof.", "Lande auf dem Marktdach."),
}


def world_panel():
    """The world quest panel beside the first pigeon: the task's line over a progress bar and a completed
    notice. Nothing drives it yet; it stands hidden, ready for scene wiring."""
    b = WORLD_PANEL_ID
    image = lambda color: {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced",
                           "color": color, "raycastTarget": False}
    text = {"type": "Text", "text": "", "font": "fonts/DejaVuSans", "fontSize": 20, "alignment": "MiddleCenter",
            "color": "#FFFFFF", "raycastTarget": False}
    panel = {
        "type": "QuestUILogic", "_questUI": ref(b + 1), "_questUIPanel": ref(b + 1, "Image"),
        "_taskDescriptionText": ref(b + 2, "Text"), "_progressBar": ref(b + 3), "_progressBarMask": ref(b + 5),
        "_progressBarSprite": ref(b + 6, "Image"), "_progressBarOutlineSprite": ref(b + 3, "Image"),
        "_progressBarBgSprite": ref(b + 4, "Image"), "_questCompletedPopup": ref(b + 7),
        "_questCompletedPanel": ref(b + 7, "Image"), "_questCompletedText": ref(b + 8, "Text")}
    return {"id": b, "name": "WorldQuestPanel",
            "transform": {"position": [-6.8, 2.4, -23.5], "rotation": [0, 140, 0], "scale": [0.01, 0.01, 0.01]},
            "components": [{"type": "RectTransform", "sizeDelta": [260, 120]},
                           {"type": "Canvas", "renderMode": "WorldSpace"}, panel],
            "children": [
                dict(ui(b + 1, "Panel", [image("#263040")], [
                    ui(b + 2, "TaskText", [dict(text)], sizeDelta=[240, 50]),
                    dict(ui(b + 3, "ProgressBar", [image("#FFFFFF")], [
                        ui(b + 4, "Background", [image("#1A1F28")], [
                            ui(b + 5, "Mask", [], [ui(b + 6, "Fill", [image("#F2C230")], sizeDelta=[200, 20])],
                               sizeDelta=[200, 20], transform=None)], sizeDelta=[200, 20])],
                        sizeDelta=[210, 26]), transform={"position": [0, -30, 0]})], sizeDelta=[260, 120]),
                     active=False),
                dict(ui(b + 7, "CompletedPopup", [image("#F2C230")], [
                    ui(b + 8, "CompletedText", [dict(text, text="Quest complete!")], sizeDelta=[240, 50])],
                    sizeDelta=[260, 70]), active=False),
            ]}


def place_texts():
    """The configuration is laid out by hand, one localisation row a line; rows are rewritten as such lines so
    that the rest of the file stays as it is."""
    with open(CONFIG, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.strip().startswith('"localization"'))
    end = next(i for i in range(start + 1, len(lines)) if lines[i].strip().startswith("]"))
    rows = [line.strip().rstrip(",") for line in lines[start + 1:end]]
    rows = [r for r in rows if r and json.loads(r).get("code") not in TEXTS]
    for code, (en, de) in TEXTS.items():
        rows.append("{ " + ", ".join("%s: %s" % (json.dumps(k), json.dumps(v, ensure_ascii=False))
                                     for k, v in (("code", code), ("en", en), ("de", de))) + " }")
    indent = lines[start][:len(lines[start]) - len(lines[start].lstrip())] + "  "
    body = [indent + r + ("," if i < len(rows) - 1 else "") for i, r in enumerate(rows)]
    lines[start + 1:end] = body
    with open(CONFIG, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def place_scene():
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], GIVER_IDS)
    placed, quests = givers()
    objects += placed
    objects.append(world_panel())
    objects.append({"id": HIGH_POINT_ID, "name": "MarketRoofTarget", "transform": {"position": [-12, 5.5, -36],
                                                                                   "scale": [2.5, 1, 1]},
                    "components": [{"type": "DistanceCheckArea", "AreaFormType": "Sphere",
                                    "AreaZoneType": "TaskTarget"}]})

    # The flow offers them in story order, before any quest it holds of its own.
    flow = find(objects, FLOW_ID)
    if flow is not None:
        system = next(c for c in flow["components"] if c["type"] == "NewQuestSystem")
        ours = [ref(q["id"], "Quest") for q in quests]
        system["quests"] = ours + [r for r in system.get("quests", []) if r.get("ref") not in GIVER_IDS]
    else:
        print("place-quest-givers: no quest flow in the town yet; run tools/place-quests first", file=sys.stderr)
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


def main():
    with open(MARKER_MATERIAL, "w", encoding="utf-8") as f:
        f.write(json.dumps({"shader": "Lit", "properties": {"_BaseColor": [1.0, 0.82, 0.2, 1.0]}}, indent=1) + "\n")
    place_texts()
    place_scene()
    return 0


if __name__ == "__main__":
    sys.exit(main())
