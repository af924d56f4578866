#!/usr/bin/env python3
"""Places the tournament in the town: the HUD's tournament button, the mayhem result screen, the leaderboard, the
reward claim and reward preview screens and the name and avatar dialogue; writes the rank-style record and the texts
the screens show.

Idempotent: every scene object it writes carries an id in TOURNAMENT_IDS and is removed and written again on each
run; the shared things it touches (the info button's clear-of list, the master record, the localisation rows) are
set, never appended to twice. Run from anywhere after the other placement scripts; it edits content/ in place in the
files' own format.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import CONTENT, TOWN_SCENE, component, find, read, ref, strip, walk, write  # noqa: E402

GAME_CONFIG = os.path.join(CONTENT, "publisher", "GameConfig_01J8ZQ4T6V9XKM3N5P7R2W0YBD_1.0.0.json")
MASTER_RECORD = os.path.join(CONTENT, "records", "MasterRecord.json")
RANK_STYLE = "records/TournamentRankStyle"
TOURNAMENT_IDS = range(120000, 125000)

SAFE_AREA_ID = 25011
INFO_BUTTON_ID = 9623
BUTTON_ID = 120000
MAYHEM_ID = 120100
BOARD_ID = 120500
CLAIM_ID = 120700
PREVIEW_ID = 121000
NAME_ID = 121500
UI_LAYER = 5
FONT = "fonts/DejaVuSans"
ROWS = 10
TIERS = 4
SLOTS = 4
TIER_COLOURS = ["#FFD23F", "#C0C8D8", "#D9935B", "#FFFFFF"]

TEXTS = {
    "YouGotCaught": {"en": "You got caught!", "de": "Erwischt!", "ru": "Тебя поймали!"},
    "YouEscaped": {"en": "You escaped!", "de": "Entkommen!", "ru": "Ты сбежал!"},
    "YouAreIn": {"en": "You are in", "de": "Du bist in den", "ru": "Ты в"},
    "OutOfTop": {"en": "You are out of", "de": "Du bist nicht in den", "ru": "Ты вне"},
    "OutOfTop2": {"en": "the rewarded places", "de": "belohnten Plätzen", "ru": "призовых мест"},
    "NotAppropriateName": {"en": "That name is not allowed", "de": "Dieser Name ist nicht erlaubt",
                           "ru": "Это имя недопустимо"},
    "NameAlreadyExists": {"en": "That name is taken", "de": "Dieser Name ist vergeben", "ru": "Это имя занято"},
    "FailedToChangeName": {"en": "The name could not be changed", "de": "Der Name konnte nicht geändert werden",
                           "ru": "Не удалось изменить имя"},
    "GetInTopToReceive": {"en": "Reach the {1} to receive", "de": "Erreiche die {1} für",
                          "ru": "Попади в {1}, чтобы получить"},
    "Tournament": {"en": "Tournament", "de": "Turnier", "ru": "Турнир"},
    "Continue": {"en": "Continue", "de": "Weiter", "ru": "Далее"},
    "Claim": {"en": "Claim", "de": "Abholen", "ru": "Забрать"},
    "BestScore": {"en": "Best", "de": "Bestwert", "ru": "Рекорд"},
    "Rewards": {"en": "Rewards", "de": "Belohnungen", "ru": "Награды"},
    "ChooseName": {"en": "Choose your name", "de": "Wähle deinen Namen", "ru": "Выбери имя"},
}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "sizeDelta": list(size), "anchoredPosition": list(position)}


def full():
    return rect((0, 0), (1, 1))


def node(object_id, name, components, children=None, active=True):
    n = {"id": object_id, "name": name, "layer": UI_LAYER, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(color="#FFFFFF", sprite="ui/sprites/RoundedPanel", raycast=False):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sprite == "ui/sprites/RoundedPanel":
        c["imageType"] = "Sliced"
    return c


def text(value, size, alignment="MiddleCenter", color="#FFFFFF", rich=True, sprites=None):
    c = {"type": "Text", "text": value, "font": FONT, "fontSize": size, "alignment": alignment, "color": color,
         "raycastTarget": False, "richText": rich}
    if sprites:
        c["sprites"] = sprites
    return c


def label(object_id, name, value, size, position, box=(400, 40), key=None, alignment="MiddleCenter", rich=True):
    components = [rect(size=box, position=position), text(value, size, alignment, rich=rich)]
    if key:
        components.append({"type": "LocalisationComponent", "text": ref(object_id, "Text"), "key": key})
    return node(object_id, name, components)


def custom_button(object_id, name, size, position, color, children, anchor=(0.5, 0.5)):
    return node(object_id, name, [rect(anchor, size=size, position=position), image(color, raycast=True),
                                  {"type": "CustomButton", "graphics": [ref(object_id, "Image")]}], children)


def screen_root(object_id, name, order, components, children):
    """A canvas of its own over the HUD; the screen's code shows and hides its first child (the canvas group)."""
    return node(object_id, name, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"}] + components, children)


def spinner(object_id, position, size=40):
    return node(object_id, "Spinner", [rect(size=(size, size), position=position), image("#FFFFFF"),
                                       {"type": "Spinner", "speed": 360}], active=False)


def reward_icon(object_id, position):
    i = object_id
    return node(i, "RewardIcon", [rect(size=(96, 96), position=position),
                                  {"type": "TournamentRewardIcon", "skinIcon": ref(i + 2, "Image"),
                                   "moneyAmount": ref(i + 4, "Text"), "skinPanel": ref(i + 1),
                                   "moneyPanel": ref(i + 3), "lockedPanel": ref(i + 5)}], [
        node(i + 1, "Skin", [full(), image("#3A4A66")], [
            node(i + 2, "Icon", [rect(size=(80, 80)), image("#FFFFFF", "ui/sprites/WeaponDeagleGold")])]),
        node(i + 3, "Money", [full(), image("#3A4A66")], [
            node(i + 4, "Amount", [full(), text("+0<sprite=0>", 22, sprites=["ui/sprites/Coin"])])], active=False),
        node(i + 5, "Locked", [full(), image("#FFFFFF20")], active=False)])


def reward_container(object_id, position, hide_locked=False):
    icons = [reward_icon(object_id + 10 + 10 * k, ((k - (SLOTS - 1) / 2) * 104, 0)) for k in range(SLOTS)]
    return node(object_id, "Rewards", [
        rect(size=(SLOTS * 104, 96), position=position),
        {"type": "TournamentRewardContainer", "hideLockedRewards": hide_locked,
         "tournamentRewardIcons": [ref(icon["id"], "TournamentRewardIcon") for icon in icons]}], icons)


def tier_badge(object_id, position):
    badges, settings = [], []
    for k in range(TIERS):
        b = object_id + 1 + 2 * k
        badges.append(node(b, "Tier%d" % k, [rect(size=(90, 90)), image(TIER_COLOURS[k])], [
            node(b + 1, "Percent", [full(), text("-", 24, color="#24324A")])], active=k == TIERS - 1))
        settings.append({"Color": TIER_COLOURS[k], "PercentText": ref(b + 1, "Text"), "Badge": ref(b)})
    return node(object_id, "TierBadge", [rect(size=(90, 90), position=position),
                                         {"type": "TournamentTierBadge", "tierSettings": settings}], badges)


def tournament_button():
    i = BUTTON_ID
    return node(i, "TournamentButton", [
        rect((1, 1), size=(80, 80), position=(-190, -180)),
        image("#24324A", raycast=True),
        {"type": "CustomButton", "graphics": [ref(i, "Image")]},
        {"type": "TournamentButton", "defaultButtonState": ref(i + 1), "rewardedButtonState": ref(i + 3),
         "noInternetIcon": ref(i + 5)}], [
        node(i + 1, "Default", [full()], [
            node(i + 2, "Cup", [full(), text("Top", 26, color="#FFD23F")])]),
        node(i + 3, "Rewarded", [full(), image("#FFD23F")], [
            node(i + 4, "Gift", [full(), text("!", 48, color="#24324A")])], active=False),
        node(i + 5, "NoInternet", [rect((1, 1), size=(32, 32), position=(-6, -6)), image("#FF5964")], [
            node(i + 6, "Mark", [full(), text("x", 20)])], active=False)])


def mayhem_canvas():
    i = MAYHEM_ID
    online = [i + 20, i + 21, i + 22, i + 23, i + 30, i + 200]
    return screen_root(i, "MayhemCanvas", 40, [
        {"type": "MayhemCanvas", "spinner": ref(i + 50, "Spinner"), "title": ref(i + 10, "Text"),
         "position": ref(i + 20, "Text"), "personalBest": ref(i + 12, "Text"),
         "currentPointText": ref(i + 11, "Text"), "challengeTimer": ref(i + 21, "Text"),
         "youAreInText": ref(i + 22, "Text"), "topText": ref(i + 23, "Text"),
         "continueButton": ref(i + 60, "CustomButton"), "rewardContainer": ref(i + 200, "TournamentRewardContainer"),
         "tierBadge": ref(i + 30, "TournamentTierBadge"), "onlineObjects": [ref(o) for o in online]}], [
        node(i + 1, "Dim", [full(), image("#00000099", "ui/sprites/White", raycast=True)]),
        node(i + 2, "Panel", [rect(size=(620, 600)), image("#24324A")], [
            label(i + 10, "Title", "", 38, (0, 250), (560, 56)),
            label(i + 11, "Points", "0", 56, (0, 180), (400, 70)),
            label(i + 13, "BestLabel", "Best", 20, (-60, 130), (120, 30), "BestScore"),
            label(i + 12, "Best", "0", 24, (60, 130), (160, 30)),
            label(i + 20, "Place", "", 34, (-180, 50), (140, 50)),
            label(i + 21, "Timer", "", 22, (0, 90), (300, 30)),
            label(i + 22, "YouAreIn", "", 22, (60, 65), (320, 30)),
            label(i + 23, "Top", "", 26, (60, 30), (320, 36)),
            tier_badge(i + 30, (-180, -40)),
            reward_container(i + 200, (40, -60)),
            spinner(i + 50, (0, -160)),
            custom_button(i + 60, "ContinueButton", (300, 80), (0, -240), "#5BA55B", [
                label(i + 61, "Label", "Continue", 30, (0, 0), (300, 80), "Continue")])])])


def score_view(object_id, position, name="Row"):
    i = object_id
    return node(i, name, [
        rect(size=(560, 36), position=position), image("#FFFFFF"),
        {"type": "ScoreView", "background": ref(i, "Image"), "placementImage": ref(i + 1, "Image"),
         "placementText": ref(i + 2, "Text"), "usernamerText": ref(i + 3, "Text"), "pointText": ref(i + 4, "Text"),
         "playerColor": "#FFD23F", "baseColor": "#3A4A66"}], [
        node(i + 1, "Medal", [rect((0, 0.5), size=(28, 28), position=(22, 0)), image("#FFFFFF")]),
        node(i + 2, "Place", [rect((0, 0.5), size=(60, 36), position=(70, 0)), text("", 20, rich=True)]),
        node(i + 3, "Name", [rect((0, 0.5), size=(300, 36), position=(260, 0)), text("", 20, "MiddleLeft")]),
        node(i + 4, "Score", [rect((1, 0.5), size=(120, 36), position=(-70, 0)), text("", 20, "MiddleRight")])])


def tournament_canvas():
    i = BOARD_ID
    rows = [score_view(i + 100 + 10 * k, (0, 0), "Row%d" % (k + 1)) for k in range(ROWS)]
    return screen_root(i, "TournamentCanvas", 41, [
        {"type": "TournamentCanvas", "canvasGroup": ref(i + 1, "CanvasGroup"), "loadingObject": ref(i + 20),
         "placementValueText": ref(i + 11, "Text"), "currentScoreText": ref(i + 12, "Text"),
         "personalBestText": ref(i + 13, "Text"), "timerText": ref(i + 14, "Text"),
         "usernameRenameButton": ref(i + 30, "CustomButton"), "rewardPreviewButton": ref(i + 35, "CustomButton"),
         "closeButton": ref(i + 40, "CustomButton"),
         "scoreViews": [ref(r["id"], "ScoreView") for r in rows], "playerScoreView": ref(i + 90, "ScoreView"),
         "splitLine": ref(i + 25, "Image"), "layoutGroup": ref(i + 50, "VerticalLayoutGroup"),
         "baseSpacing": 1.03, "withPlayerSpacing": 7.35}], [
        node(i + 1, "Screen", [full(), {"type": "CanvasGroup"}], [
            node(i + 2, "Dim", [full(), image("#00000099", "ui/sprites/White", raycast=True)]),
            node(i + 3, "Panel", [rect(size=(640, 680)), image("#24324A")], [
                label(i + 10, "Title", "Tournament", 32, (0, 305), (400, 44), "Tournament"),
                label(i + 14, "Timer", "", 20, (0, 270), (300, 28)),
                label(i + 11, "OwnPlace", "-", 24, (-200, 235), (120, 32)),
                label(i + 12, "OwnScore", "-", 24, (0, 235), (160, 32)),
                label(i + 13, "Best", "0", 20, (200, 235), (160, 32)),
                node(i + 50, "List", [rect(size=(560, 420), position=(0, 0)),
                                      {"type": "VerticalLayoutGroup", "spacing": 7.35,
                                       "childControlWidth": False, "childControlHeight": False,
                                       "childForceExpandWidth": False, "childForceExpandHeight": False}], rows),
                node(i + 25, "SplitLine", [rect(size=(560, 3), position=(0, -228)), image("#FFFFFF60",
                                                                                         "ui/sprites/White")]),
                score_view(i + 90, (0, -255), "OwnRow"),
                node(i + 20, "Loading", [rect(size=(48, 48)), image("#FFFFFF"), {"type": "Spinner", "speed": 360}]),
                custom_button(i + 30, "RenameButton", (180, 56), (-200, -305), "#5BC0EB", [
                    label(i + 31, "Label", "Name", 22, (0, 0), (180, 56), "ChooseName")]),
                custom_button(i + 35, "RewardsButton", (180, 56), (0, -305), "#FFD23F", [
                    label(i + 36, "Label", "Rewards", 22, (0, 0), (180, 56), "Rewards")]),
                custom_button(i + 40, "CloseButton", (180, 56), (200, -305), "#5BA55B", [
                    label(i + 41, "Label", "Continue", 22, (0, 0), (180, 56), "Continue")])])])])


def claim_canvas():
    i = CLAIM_ID
    return screen_root(i, "TournamentRewardCanvas", 42, [
        {"type": "TournamentRewardCanvas", "canvasGroup": ref(i + 1, "CanvasGroup"),
         "rankSpinner": ref(i + 50, "Spinner"), "buttonSpinner": ref(i + 62, "Spinner"),
         "claimButton": ref(i + 60, "CustomButton"), "claimText": ref(i + 61, "Text"),
         "positionImage": ref(i + 14, "Image"), "positionText": ref(i + 10, "Text"), "scoreText": ref(i + 11, "Text"),
         "personalBestText": ref(i + 12, "Text"), "youAreInText": ref(i + 15, "Text"), "topText": ref(i + 16, "Text"),
         "tierBadge": ref(i + 30, "TournamentTierBadge"),
         "rewardContainer": ref(i + 100, "TournamentRewardContainer")}], [
        node(i + 1, "Screen", [full(), {"type": "CanvasGroup"}], [
            node(i + 2, "Dim", [full(), image("#00000099", "ui/sprites/White", raycast=True)]),
            node(i + 3, "Panel", [rect(size=(620, 560)), image("#24324A")], [
                label(i + 13, "Title", "Tournament", 32, (0, 240), (400, 44), "Tournament"),
                node(i + 14, "Medal", [rect(size=(40, 40), position=(-120, 180)), image("#FFFFFF")]),
                label(i + 10, "Place", "", 40, (-40, 180), (140, 56)),
                label(i + 11, "Score", "", 28, (120, 180), (180, 40)),
                label(i + 12, "Best", "", 20, (120, 140), (180, 30)),
                label(i + 15, "YouAreIn", "", 22, (60, 80), (320, 30)),
                label(i + 16, "Top", "", 26, (60, 45), (320, 36)),
                tier_badge(i + 30, (-180, 60)),
                reward_container(i + 100, (0, -60)),
                spinner(i + 50, (-180, 60)),
                custom_button(i + 60, "ClaimButton", (300, 80), (0, -200), "#5BA55B", [
                    label(i + 61, "Label", "Claim", 30, (0, 0), (300, 80), "Claim"),
                    spinner(i + 62, (0, 0))])])])])


def preview_canvas():
    i = PREVIEW_ID
    rows = []
    for k in range(TIERS):
        r = i + 100 + 60 * k
        rows.append(node(r, "Tier%d" % k, [
            rect(size=(580, 110), position=(0, 170 - 118 * k)),
            {"type": "TournamentTieredRewardContainer", "rewardContainer": ref(r + 10, "TournamentRewardContainer"),
             "tierBadge": ref(r + 1, "TournamentTierBadge"), "descriptionText": ref(r + 58, "Text")}], [
            tier_badge(r + 1, (-230, 0)),
            reward_container(r + 10, (60, -10), True),
            label(r + 58, "Description", "", 18, (60, 44), (420, 24))], active=False))
    return screen_root(i, "TournamentRewardPreviewCanvas", 43, [
        {"type": "TournamentRewardPreviewCanvas", "spinner": ref(i + 50, "Spinner"),
         "canvasGroup": ref(i + 1, "CanvasGroup"), "rewardContainers": [ref(r["id"], "TournamentTieredRewardContainer")
                                                                         for r in rows],
         "closeButton": ref(i + 60, "CustomButton")}], [
        node(i + 1, "Screen", [full(), {"type": "CanvasGroup"}], [
            node(i + 2, "Dim", [full(), image("#00000099", "ui/sprites/White", raycast=True)]),
            node(i + 3, "Panel", [rect(size=(620, 640)), image("#24324A")], [
                label(i + 10, "Title", "Rewards", 30, (0, 285), (400, 44), "Rewards"),
                spinner(i + 50, (0, 0))] + rows + [
                custom_button(i + 60, "CloseButton", (200, 56), (0, -285), "#5BA55B", [
                    label(i + 61, "Label", "Continue", 22, (0, 0), (200, 56), "Continue")])])])])


def name_popup():
    i = NAME_ID
    return screen_root(i, "UsernameChangePopUp", 44, [
        {"type": "UsernameChangePopUp", "warningVisibilityDuration": 1, "warningFadedDuration": 1,
         "minNumberOfSymbols": 3, "canvasGroup": ref(i + 1, "CanvasGroup"), "inputField": ref(i + 20, "InputField"),
         "confirmButton": ref(i + 30, "CustomButton"), "confirmText": ref(i + 31, "Text"),
         "confirmSpinner": ref(i + 32, "Spinner"), "changeAvatar": ref(i + 40, "CustomButton"),
         "profanityWarningText": ref(i + 15, "Text"), "closeButton": ref(i + 50, "CustomButton")}], [
        node(i + 1, "Screen", [full(), {"type": "CanvasGroup"}], [
            node(i + 2, "Dim", [full(), image("#00000099", "ui/sprites/White", raycast=True)]),
            node(i + 3, "Panel", [rect(size=(560, 420)), image("#24324A")], [
                label(i + 10, "Title", "Choose your name", 30, (0, 170), (480, 44), "ChooseName"),
                node(i + 11, "Avatar", [rect(size=(96, 96), position=(-180, 60)), image("#FFFFFF",
                                                                                       "ui/sprites/AvatarPigeon"),
                                        {"type": "PlayerAvatarComponent"}]),
                node(i + 12, "CurrentName", [rect(size=(300, 40), position=(60, 60)), text("", 24, rich=False),
                                             {"type": "PlayerUsernameComponent"}]),
                node(i + 20, "Input", [rect(size=(400, 56), position=(0, -20)), image("#FFFFFF", raycast=True),
                                       {"type": "InputField", "characterLimit": 20,
                                        "textComponent": ref(i + 21, "Text"), "targetGraphic": ref(i + 20, "Image")}],
                     [node(i + 21, "Text", [full(), text("", 24, color="#24324A", rich=False)])]),
                label(i + 15, "Warning", "", 20, (0, -70), (480, 30)),
                custom_button(i + 40, "AvatarButton", (96, 40), (-180, 0), "#5BC0EB", [
                    label(i + 41, "Label", ">", 24, (0, 0), (96, 40))]),
                custom_button(i + 30, "ConfirmButton", (220, 64), (-120, -150), "#5BA55B", [
                    label(i + 31, "Label", "OK", 26, (0, 0), (220, 64)), spinner(i + 32, (0, 0))]),
                custom_button(i + 50, "CloseButton", (220, 64), (120, -150), "#FFFFFF30", [
                    label(i + 51, "Label", "X", 26, (0, 0), (220, 64))])])])])


def place_scene():
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], TOURNAMENT_IDS)
    find(objects, SAFE_AREA_ID).setdefault("children", []).append(tournament_button())
    info = component(find(objects, INFO_BUTTON_ID), "InfoButton")
    clear_of = ref(BUTTON_ID, "RectTransform")
    if clear_of not in info.setdefault("keepClearOf", []):
        info["keepClearOf"].append(clear_of)
    placed = [tournament_button(), mayhem_canvas(), tournament_canvas(), claim_canvas(), preview_canvas(), name_popup()]
    ids = [o["id"] for o in walk(placed)]
    assert len(ids) == len(set(ids)) and all(i in TOURNAMENT_IDS for i in ids), "tournament ids overlap"
    objects += placed[1:]
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


def place_records():
    write(os.path.join(CONTENT, RANK_STYLE + ".json"), {
        "type": "TournamentRankStyleRecord",
        "defaultStyle": {"UseIcon": False, "Sprite": "", "Color": "#FFFFFF"},
        "styleMap": [
            {"x": 1, "y": 1, "style": {"UseIcon": True, "Sprite": "ui/sprites/Coin", "Color": "#FFD23F"}},
            {"x": 2, "y": 2, "style": {"UseIcon": True, "Sprite": "ui/sprites/Coin", "Color": "#C0C8D8"}},
            {"x": 3, "y": 3, "style": {"UseIcon": True, "Sprite": "ui/sprites/Coin", "Color": "#D9935B"}},
            {"x": 10, "y": 4, "style": {"UseIcon": False, "Sprite": "", "Color": "#7BD389"}}]})
    master = read(MASTER_RECORD)
    if RANK_STYLE not in master["Records"]:
        master["Records"].append(RANK_STYLE)
        # The master record keeps its own two-space format.
        with open(MASTER_RECORD, "w", encoding="utf-8") as f:
            f.write(json.dumps(master, indent=2) + "\n")


def place_texts():
    with open(GAME_CONFIG, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.strip() == '"localization": [')
    end = next(i for i in range(start + 1, len(lines)) if lines[i].strip().startswith("]"))
    rows = [json.loads(line.strip().rstrip(",")) for line in lines[start + 1:end]]
    rows = [r for r in rows if r.get("code") not in TEXTS]
    rows += [dict({"code": key}, **texts) for key, texts in TEXTS.items()]
    body = ["    " + json.dumps(r, ensure_ascii=False, separators=(", ", ": ")).replace("{", "{ ", 1)[:-1] + " }"
            for r in rows]
    body = [line + "," for line in body[:-1]] + body[-1:]
    lines[start + 1:end] = body
    with open(GAME_CONFIG, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    place_records()
    place_texts()
    place_scene()


if __name__ == "__main__":
    main()
