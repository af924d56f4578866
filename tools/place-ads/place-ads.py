#!/usr/bin/env python3
"""Places the town's ads and purchases: the ad policy with the purchaser, the launch counter, the interstitial
timer (which also asks for the banner and keeps the HUD's safe area above it), the delayed cross-promotion gate
and the analytics; the interstitial countdown panel; the no-ads button on the HUD and the offer screen; a look-at rewarded-ad
button with its money reward and the on-screen ring; and the physical store panel with its store, rate-us and
cross-promotion buttons. Registers the installers with the scene context and removes the old banner object.

Idempotent: every object it writes carries an id in ADS_IDS and is removed and written again on each run; the
installer references it adds to the scene context are removed first. Run after the other placement scripts.
Run from anywhere; it edits content/ in place in the files' own format.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import TOWN_SCENE, find, read, ref, strip, walk, write  # noqa: E402

ADS_IDS = range(115000, 120000)
OLD_BANNER_ID = 23000  # the banner presenter the interstitial timer replaced
SCENE_CONTEXT_ID = 1
SAFE_AREA_ID = 25011
UI_LAYER = 5
WORLD_BUTTON_LAYER = 13
FONT = "fonts/DejaVuSans"

ADS_SYSTEM_ID = 115000
TIMER_CANVAS_ID = 115100
NO_ADS_CANVAS_ID = 115200
NO_ADS_SCREEN_ID = 115210
LOOK_AT_ID = 115300
SCREEN_RING_CANVAS_ID = 115400
STORE_PANEL_ID = 116000
SETTINGS_PANEL_ID = 26411
SETTINGS_SCREEN_ID = 26410
RESTORE_BUTTON_ID = 115500

# Where the rewarded button and the store panel stand: off the street behind the bird's start, out of the camera's
# way and of the yard's props; the panel faces the street.
LOOK_AT_POSITION = [-5.0, 1.2, -37.0]
STORE_PANEL_POSITION = [-7.0, 0.0, -34.5]
STORE_PANEL_ROTATION = [0, 90, 0]

CASH_PACKS = [
    ("com.VelmoraGames.ABitofCash", "0.99 USD", "A bit of cash", "2500"),
    ("com.VelmoraGames.SomePocketMoney", "1.99 USD", "Some pocket money", "5500"),
    ("com.VelmoraGames.DecentStack", "2.99 USD", "A decent stack", "8500"),
    ("com.VelmoraGames.BigBucks", "3.99 USD", "Big bucks", "12500"),
    ("com.VelmoraGames.FatStack", "4.99 USD", "A fat stack", "15000"),
    ("com.VelmoraGames.MoneyMountain", "5.99 USD", "A money mountain", "20000"),
]


def rect(anchor_min, anchor_max, size, position):
    return {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "sizeDelta": size,
            "anchoredPosition": position}


def label(object_id, name, text, size, font_size=26, active=True):
    node = {"id": object_id, "name": name, "layer": UI_LAYER,
            "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]) if size is None else rect([0.5, 0.5], [0.5, 0.5], size, [0, 0]),
                           {"type": "Text", "text": text, "font": FONT, "fontSize": font_size,
                            "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "raycastTarget": False}]}
    if not active:
        node["active"] = False
    return node


def button(object_id, name, anchor, size, position, text, colour, children=()):
    return {"id": object_id, "name": name, "layer": UI_LAYER,
            "components": [rect(anchor, anchor, size, position),
                           {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced", "color": colour},
                           {"type": "CustomButton", "graphics": [ref(object_id, "Image")]}],
            "children": [label(object_id + 1, "Label", text, None)] + list(children)}


def screen_canvas(object_id, name, order, components=(), children=(), raycast=True):
    comps = [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order},
             {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
              "matchWidthOrHeight": 0.5}]
    if raycast:
        comps.append({"type": "GraphicRaycaster"})
    return {"id": object_id, "name": name, "layer": UI_LAYER, "components": comps + list(components),
            "children": list(children)}


def ads_system():
    return {"id": ADS_SYSTEM_ID, "name": "AdsSystem", "components": [
        {"type": "AdSessionTracker"},
        {"type": "Analytics"},
        {"type": "GamePurchaser"},
        {"type": "GamePurchaserInstaller", "gamePurchaser": ref(ADS_SYSTEM_ID, "GamePurchaser")},
        {"type": "AdsService"},
        {"type": "AdsServiceInstaller", "_adsService": ref(ADS_SYSTEM_ID, "AdsService")},
        {"type": "InterstitialService", "hudSafeArea": ref(SAFE_AREA_ID, "RectTransform")},
        {"type": "InterstitialServiceInstaller", "interstitialService": ref(ADS_SYSTEM_ID, "InterstitialService")},
        {"type": "AdSystemInitializer", "adService": ref(ADS_SYSTEM_ID), "delayInSeconds": 5},
    ]}


def countdown_panel():
    panel = {"id": TIMER_CANVAS_ID + 1, "name": "AdTimerPanel", "layer": UI_LAYER,
             "components": [rect([0.5, 1], [0.5, 1], [340, 64], [0, 120]),
                            {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced",
                             "color": [0, 0, 0, 0.75], "raycastTarget": False}],
             "children": [label(TIMER_CANVAS_ID + 2, "Caption", "Ad in", [120, 56], 24),
                          {"id": TIMER_CANVAS_ID + 3, "name": "Time", "layer": UI_LAYER,
                           "components": [rect([0.5, 0.5], [0.5, 0.5], [160, 56], [70, 0]),
                                          {"type": "Text", "text": "0m:05s", "font": FONT, "fontSize": 28,
                                           "alignment": "MiddleCenter", "color": [1, 0.85, 0.3, 1],
                                           "raycastTarget": False}]}]}
    panel["children"][0]["components"][0]["anchoredPosition"] = [-80, 0]
    timer = {"type": "AdTimer", "rectTransform": ref(TIMER_CANVAS_ID + 1, "RectTransform"),
             "timerText": ref(TIMER_CANVAS_ID + 3, "Text"), "hidePosition": [0, 120], "appearPosition": [0, -50],
             "appearDuration": 0.3, "hideDuration": 0.3}
    return screen_canvas(TIMER_CANVAS_ID, "AdTimerCanvas", 25, [timer], [panel], raycast=False)


def no_ads_button():
    """The HUD's button that opens the offer: in the HUD's safe area, so it hides and goes deaf with the HUD (under
    the revive and the result screens) and keeps clear of the HUD's controls, left of the tournament button under
    the money counter, where no other control shows on any screen."""
    open_button = button(NO_ADS_CANVAS_ID + 1, "NoAdsButton", [1, 1], [140, 48], [-310, -180], "NO ADS", "#E0A23A")
    open_button["components"].append({"type": "NoAdsButton", "button": ref(NO_ADS_CANVAS_ID + 1, "CustomButton")})
    return open_button


def no_ads():
    s = NO_ADS_SCREEN_ID
    base_price = label(s + 13, "Price", "", [200, 40], 24)
    base_price["components"][0]["anchoredPosition"] = [0, -70]
    grand_price = label(s + 16, "Price", "", [200, 40], 24)
    grand_price["components"][0]["anchoredPosition"] = [0, -70]
    base = button(s + 11, "BuyNoAds", [0.5, 0.5], [220, 90], [-130, -20], "NO ADS", "#4A8FE0", [base_price])
    grand = button(s + 14, "BuyGrandNoAds", [0.5, 0.5], [220, 90], [130, -20], "GRAND NO ADS", "#B98AE0", [grand_price])
    close = button(s + 17, "Close", [0.5, 0.5], [160, 56], [0, -180], "CLOSE", "#5A5A5A")
    description = label(s + 19, "Description", "No more interstitials or banners. Grand also skips rewarded ads.",
                        [560, 80], 22)
    description["components"][0]["anchoredPosition"] = [0, 120]
    screen = {"id": s, "name": "NoAdsScreen", "layer": UI_LAYER,
              "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]),
                             {"type": "Image", "sprite": "ui/sprites/White", "color": "#000000C0"},
                             {"type": "NoAdsScreen", "descriptionText": ref(s + 19, "Text"),
                              "baseNoAdsPriceText": ref(s + 13, "Text"), "grandNoAdsPriceText": ref(s + 16, "Text"),
                              "disabledButton": "ui/sprites/RoundedPanel",
                              "baseNoAdsButton": ref(s + 11, "CustomButton"),
                              "grandNoAdsButton": ref(s + 14, "CustomButton"),
                              "baseNoAdsButtonImage": ref(s + 11, "Image"), "disabledTextColor": [0.6, 0.6, 0.6, 1],
                              "closeButton": ref(s + 17, "CustomButton"), "closeButtonAppearDelay": 2.0},
                             {"type": "NoAdsScreenInstaller", "screen": ref(s, "NoAdsScreen")}],
              "children": [description, base, grand, close]}
    return screen_canvas(NO_ADS_CANVAS_ID, "NoAdsCanvas", 40, [], [screen])


def look_at_button():
    b = LOOK_AT_ID
    ring = {"id": b + 1, "name": "Ring", "active": False, "transform": {"position": [0, 0.45, 0], "scale": [0.3, 0.3, 0.05]},
            "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                           {"type": "MeshRenderer", "materials": ["materials/BirdGold"]}]}
    return {"id": b, "name": "RewardedAdButton", "transform": {"position": LOOK_AT_POSITION},
            "components": [{"type": "MeshFilter", "primitive": "Cube"},
                           {"type": "MeshRenderer", "materials": ["materials/RoofRed"]},
                           {"type": "BoxCollider", "size": [1, 1, 1]},
                           {"type": "AdLookAtButton", "canvas": ref(b + 1), "adId": "rew_LookAt", "secondsToFill": 3,
                            "skipAdWithNoAds": True, "ignoreOnScreenAdButton": False},
                           {"type": "AdLookAtReward", "money": 500}],
            "children": [ring, {"id": b + 2, "name": "AimArea", "layer": WORLD_BUTTON_LAYER,
                                "components": [{"type": "BoxCollider", "size": [1.2, 1.2, 1.2]}]}]}


def screen_ring():
    c = SCREEN_RING_CANVAS_ID
    ring = {"id": c + 1, "name": "Ring", "layer": UI_LAYER, "active": False,
            "components": [rect([0.5, 0.5], [0.5, 0.5], [96, 96], [0, 0]),
                           {"type": "Image", "sprite": "ui/sprites/White", "color": [0, 0, 0, 0.4], "raycastTarget": False}],
            "children": [
                {"id": c + 2, "name": "Fill", "layer": UI_LAYER,
                 "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                {"type": "Image", "sprite": "ui/sprites/White", "color": "#E0A23A", "imageType": "Filled",
                                 "fillMethod": "Radial360", "fillAmount": 0, "raycastTarget": False}]},
                label(c + 3, "Available", "AD", [80, 40], 26),
                label(c + 4, "Offline", "OFFLINE", [96, 40], 18, active=False),
                {"id": c + 5, "name": "Icon", "layer": UI_LAYER,
                 "components": [rect([0.5, 0.5], [0.5, 0.5], [40, 40], [0, 70]),
                                {"type": "Image", "sprite": "ui/sprites/White", "color": [1, 1, 1, 0], "raycastTarget": False}]},
                label(c + 6, "Text", "", [200, 30], 18)]}
    ring["children"][4]["components"][0]["anchoredPosition"] = [0, -64]
    spot = {"type": "ScreenSpaceAdButton", "availableView": ref(c + 3), "unavailableView": ref(c + 4),
            "canvas": ref(c, "Canvas"), "rectTransform": ref(c + 1, "RectTransform"), "screenOffset": [0, 40],
            "fillImage": ref(c + 2, "Image"), "icon": ref(c + 5, "Image"), "text": ref(c + 6, "Text")}
    return screen_canvas(c, "ScreenAdButtonCanvas", 15, [spot], [ring], raycast=False)


def physical_button(object_id, name, x, material):
    """A lever-like physical button: a handle on a joint whose travel past its threshold presses it."""
    return {"id": object_id, "name": name, "transform": {"position": [x, 1.0, -0.15]},
            "components": [{"type": "ArticulationBody", "immovable": True},
                           {"type": "BoxCollider", "size": [0.3, 0.05, 0.3], "center": [0, 0.025, 0]}],
            "children": [{"id": object_id + 1, "name": "Handle", "transform": {"position": [0, 0.2, 0]},
                          "components": [{"type": "BoxCollider", "size": [0.08, 0.35, 0.08]},
                                         {"type": "ArticulationBody", "mass": 0.5, "useGravity": False, "jointType": 2,
                                          "twistLock": 1, "swingYLock": 0, "swingZLock": 0,
                                          "anchorPosition": [0, -0.175, 0],
                                          "xDrive": {"lowerLimit": 0, "upperLimit": 60, "driveType": 2}},
                                         {"type": "ArticulateActivator", "_articulateType": 1,
                                          "rotationStiffness": 0.8, "rotationDamping": 0.2}],
                          "children": [{"name": "Mesh", "transform": {"scale": [0.08, 0.35, 0.08]},
                                        "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                       {"type": "MeshRenderer", "materials": [material]}]}]}]}


def store_panel():
    p = STORE_PANEL_ID
    items = [{"sku": sku, "defaultPrice": price, "headerText": header, "additionalInfoText": [cash + " cash", ""]}
             for sku, price, header, cash in CASH_PACKS]
    items.append({"sku": "com.VelmoraGames.GoldSkin", "defaultPrice": "2.99 USD", "headerText": "Gold bird",
                  "additionalInfoText": ["A golden skin", ""]})
    text_field = lambda object_id, name, y, size: {  # noqa: E731
        "id": object_id, "name": name, "layer": UI_LAYER,
        "components": [rect([0.5, 0.5], [0.5, 0.5], [460, 60], [0, y]),
                       {"type": "Text", "text": "", "font": FONT, "fontSize": size, "alignment": "MiddleCenter",
                        "color": [1, 1, 1, 1], "raycastTarget": False}]}
    screen = {"id": p + 10, "name": "Screen", "layer": UI_LAYER,
              "transform": {"position": [0, 1.7, -0.06], "scale": [0.0025, 0.0025, 0.0025]},
              "components": [{"type": "RectTransform", "sizeDelta": [500, 300]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
              "children": [text_field(p + 11, "Header", 90, 40), text_field(p + 12, "Info0", 30, 28),
                           text_field(p + 13, "Info1", -20, 28), text_field(p + 14, "ButtonText", -100, 34)]}
    return {"id": p, "name": "StorePanel", "transform": {"position": STORE_PANEL_POSITION, "rotation": STORE_PANEL_ROTATION},
            "components": [
                {"type": "InAppBuyer", "_purchaseItems": items, "_inAppButton": ref(p + 21, "ArticulateActivator"),
                 "_inAppButtonText": ref(p + 14, "Text"), "_headerText": ref(p + 11, "Text"),
                 "_additionalTexts": [ref(p + 12, "Text"), ref(p + 13, "Text")], "_reward": ref(p + 40, "RewardCash")},
                {"type": "StorePanelStore"},
                {"type": "InAppAnalytics"},
                {"type": "BoxCollider", "size": [1.4, 2.2, 0.1], "center": [0, 1.1, 0]}],
            "children": [
                {"name": "Board", "transform": {"position": [0, 1.1, 0], "scale": [1.4, 2.2, 0.1]},
                 "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                {"type": "MeshRenderer", "materials": ["materials/MetalGrey"]}]},
                screen,
                physical_button(p + 20, "StoreButton", -0.45, "materials/BirdGold"),
                {"id": p + 30, "name": "RateUs", "components": [
                    {"type": "RateUsVoter", "_rateUsButton": ref(p + 33, "ArticulateActivator"), "_selfAppId": 4206942069},
                    {"type": "RateUsAnalytics"}],
                 "children": [physical_button(p + 32, "RateUsButton", 0.0, "materials/RoofRed")]},
                {"id": p + 35, "name": "CrossPromo", "components": [
                    {"type": "CrossPromoLinker", "_crossPromoButton": ref(p + 37, "ArticulateActivator")},
                    {"type": "CrossPromoAnalytics", "placement": "store_panel"}],
                 "children": [physical_button(p + 36, "CrossPromoButton", 0.45, "materials/MetalGrey")]},
                {"id": p + 40, "name": "Rewards", "components": [{"type": "RewardCash"}]},
            ]}


def restore_entry(objects):
    """The settings screen's restore-purchases button, above its sound toggle."""
    panel = find(objects, SETTINGS_PANEL_ID)
    panel.setdefault("children", []).append(
        {"id": RESTORE_BUTTON_ID, "name": "RestorePurchasesButton",
         "components": [rect([0.5, 0.5], [0.5, 0.5], [380, 60], [0, 185]),
                        {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced", "color": "#3A4A66"},
                        {"type": "Button", "targetGraphic": ref(RESTORE_BUTTON_ID, "Image")}],
         "children": [label(RESTORE_BUTTON_ID + 1, "Label", "RESTORE PURCHASES", None, 24)]})
    screen = next(c for c in find(objects, SETTINGS_SCREEN_ID)["components"] if c["type"] == "SettingsScreen")
    screen["restoreButton"] = ref(RESTORE_BUTTON_ID, "Button")


def quest_analytics(objects):
    """Each quest reports its tasks to the game analytics; added once beside every quest."""
    for node in walk(objects):
        types = [c["type"] for c in node.get("components", [])]
        if "Quest" in types and "QuestAnalytics" not in types:
            node["components"].append({"type": "QuestAnalytics"})


def main():
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], set(ADS_IDS) | {OLD_BANNER_ID})
    context = find(objects, SCENE_CONTEXT_ID)
    scene_context = next(c for c in context["components"] if c["type"] == "SceneContext")
    scene_context["installers"] = [r for r in scene_context["installers"] if r.get("ref") not in ADS_IDS]
    scene_context["installers"] += [ref(ADS_SYSTEM_ID, "GamePurchaserInstaller"),
                                    ref(ADS_SYSTEM_ID, "AdsServiceInstaller"),
                                    ref(ADS_SYSTEM_ID, "InterstitialServiceInstaller"),
                                    ref(NO_ADS_SCREEN_ID, "NoAdsScreenInstaller")]
    restore_entry(objects)
    find(objects, SAFE_AREA_ID).setdefault("children", []).append(no_ads_button())
    quest_analytics(objects)
    objects += [ads_system(), countdown_panel(), no_ads(), look_at_button(), screen_ring(), store_panel()]
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


if __name__ == "__main__":
    main()
