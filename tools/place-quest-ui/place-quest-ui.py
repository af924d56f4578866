#!/usr/bin/env python3
"""Places the quest screens of the town: the hint canvas with its marker pool and hide-zone marker, the HUD's quest
panel, the quest-complete pop-up and the language picker on the settings screen; writes their sprites, animations
and animators, and the localised texts they show.

Idempotent: every scene object it writes carries an id in QUEST_UI_IDS and is removed and written again on each run;
the shared objects it touches (the HUD's safe area, the settings panel's size) are set, never appended to twice.
Objects of other scripts refer to these by id: the hint targeter is HINT_CANVAS_ID, the pop-up POP_UP_ID. Run from
anywhere; it edits content/ in place in the files' own format (json.dumps with indent=1, ending in a newline).
"""

import json
import math
import os
import sys
import struct
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenedata"))
from scenedata import CONTENT, TOWN_SCENE, find, read, ref, strip, write  # noqa: E402

GAME_CONFIG = os.path.join(CONTENT, "publisher", "GameConfig_01J8ZQ4T6V9XKM3N5P7R2W0YBD_1.0.0.json")
QUEST_UI_IDS = range(72000, 73000)

SAFE_AREA_ID = 25011
SETTINGS_PANEL_ID = 26411
HINT_CANVAS_ID = 72000
QUEST_PANEL_ID = 72100
POP_UP_ID = 72300
LANGUAGE_ID = 72400
UI_LAYER = 5
FONT = "fonts/DejaVuSans"
POOL_SIZE = 6

# Code, name (its localisation key) and flag of each language of the picker, in the picker's order.
LANGUAGES = [
    (10, "English", "h", [(1, 36, 125), (255, 255, 255), (200, 16, 46)]),
    (30, "Russian", "h", [(255, 255, 255), (0, 57, 166), (213, 43, 30)]),
    (40, "ChineseSimplified", "star", [(222, 41, 16), (255, 222, 0)]),
    (15, "German", "h", [(0, 0, 0), (221, 0, 0), (255, 206, 0)]),
    (14, "French", "v", [(0, 35, 149), (255, 255, 255), (237, 41, 57)]),
    (21, "Italian", "v", [(0, 146, 70), (255, 255, 255), (206, 43, 55)]),
    (22, "Japanese", "disc", [(255, 255, 255), (188, 0, 45)]),
    (23, "Korean", "disc", [(255, 255, 255), (205, 46, 58), (0, 71, 160)]),
    (28, "Portuguese", "v2", [(0, 102, 0), (255, 0, 0)]),
    (34, "Spanish", "h121", [(170, 21, 27), (241, 191, 0)]),
]

# Text key -> texts by the localisation table's columns.
TEXTS = {
    "ComeToMe": {"en": "Come to me!", "ru": "Иди ко мне!", "zh": "到我这里来！", "de": "Komm zu mir!",
                 "fr": "Viens me voir !", "it": "Vieni da me!", "jp": "こっちへおいで！", "ko": "나에게 와!",
                 "pt": "Venha até mim!", "sp": "¡Ven conmigo!"},
    "HearMeOut": {"en": "Hear me out!", "ru": "Выслушай меня!", "zh": "听我说！", "de": "Hör mir zu!",
                  "fr": "Écoute-moi !", "it": "Ascoltami!", "jp": "話を聞いて！", "ko": "내 말 좀 들어봐!",
                  "pt": "Me escute!", "sp": "¡Escúchame!"},
    "QuestComplete": {"en": "Quest complete!", "ru": "Задание выполнено!", "zh": "任务完成！",
                      "de": "Auftrag erledigt!", "fr": "Quête terminée !", "it": "Missione compiuta!",
                      "jp": "クエスト達成！", "ko": "퀘스트 완료!", "pt": "Missão concluída!",
                      "sp": "¡Misión cumplida!"},
    "NoThanks": {"en": "No, thanks", "ru": "Нет, спасибо", "zh": "不用了", "de": "Nein, danke",
                 "fr": "Non merci", "it": "No, grazie", "jp": "いいえ", "ko": "괜찮아요", "pt": "Não, obrigado",
                 "sp": "No, gracias"},
    "Language": {"en": "Language", "ru": "Язык", "zh": "语言", "de": "Sprache", "fr": "Langue", "it": "Lingua",
                 "jp": "言語", "ko": "언어", "pt": "Idioma", "sp": "Idioma"},
    "English": {"en": "English", "ru": "Английский", "zh": "英语", "de": "Englisch", "fr": "Anglais",
                "it": "Inglese", "jp": "英語", "ko": "영어", "pt": "Inglês", "sp": "Inglés"},
    "Russian": {"en": "Russian", "ru": "Русский", "zh": "俄语", "de": "Russisch", "fr": "Russe", "it": "Russo",
                "jp": "ロシア語", "ko": "러시아어", "pt": "Russo", "sp": "Ruso"},
    "ChineseSimplified": {"en": "Chinese", "ru": "Китайский", "zh": "简体中文", "de": "Chinesisch",
                          "fr": "Chinois", "it": "Cinese", "jp": "中国語", "ko": "중국어", "pt": "Chinês",
                          "sp": "Chino"},
    "German": {"en": "German", "ru": "Немецкий", "zh": "德语", "de": "Deutsch", "fr": "Allemand",
               "it": "Tedesco", "jp": "ドイツ語", "ko": "독일어", "pt": "Alemão", "sp": "Alemán"},
    "French": {"en": "French", "ru": "Французский", "zh": "法语", "de": "Französisch", "fr": "Français",
               "it": "Francese", "jp": "フランス語", "ko": "프랑스어", "pt": "Francês", "sp": "Francés"},
    "Italian": {"en": "Italian", "ru": "Итальянский", "zh": "意大利语", "de": "Italienisch", "fr": "Italien",
                "it": "Italiano", "jp": "イタリア語", "ko": "이탈리아어", "pt": "Italiano", "sp": "Italiano"},
    "Japanese": {"en": "Japanese", "ru": "Японский", "zh": "日语", "de": "Japanisch", "fr": "Japonais",
                 "it": "Giapponese", "jp": "日本語", "ko": "일본어", "pt": "Japonês", "sp": "Japonés"},
    "Korean": {"en": "Korean", "ru": "Корейский", "zh": "韩语", "de": "Koreanisch", "fr": "Coréen",
               "it": "Coreano", "jp": "韓国語", "ko": "한국어", "pt": "Coreano", "sp": "Coreano"},
    "Portuguese": {"en": "Portuguese", "ru": "Португальский", "zh": "葡萄牙语", "de": "Portugiesisch",
                   "fr": "Portugais", "it": "Portoghese", "jp": "ポルトガル語", "ko": "포르투갈어",
                   "pt": "Português", "sp": "Portugués"},
    "Spanish": {"en": "Spanish", "ru": "Испанский", "zh": "西班牙语", "de": "Spanisch", "fr": "Espagnol",
                "it": "Spagnolo", "jp": "スペイン語", "ko": "스페인어", "pt": "Espanhol", "sp": "Español"},
}

# The quest lines the screens show (each quest's briefing and its tasks' texts, keyed by the quest's id), in the
# languages the givers' own texts leave out. Rows that are already in the table keep what they hold.
QUEST_TEXTS = {
    "quest_pigeon_droppingsDescription": {
        "en": "Coo! You are new in town, aren't you?<br>Those people never share their bread.",
        "de": "Gurr! Du bist neu in der Stadt, oder?<br>Die Leute teilen nie ihr Brot.",
        "ru": "Курлык! Ты ведь новенький в городе?<br>Эти люди никогда не делятся хлебом.",
        "zh": "咕咕！你是新来的吧？<br>那些人从来不分面包。",
        "fr": "Rou-rou ! Tu es nouveau en ville, non ?<br>Ces gens ne partagent jamais leur pain.",
        "it": "Tru-tru! Sei nuovo in città, vero?<br>Quella gente non divide mai il pane.",
        "jp": "クルッ！君、この町は初めてだろう？<br>あの人たちはパンを分けてくれないんだ。",
        "ko": "구구! 너 이 동네 처음이지?<br>저 사람들은 빵을 절대 나눠 주지 않아.",
        "pt": "Ruu! Você é novo na cidade, não é?<br>Essa gente nunca divide o pão.",
        "sp": "¡Cu-cu! Eres nuevo en la ciudad, ¿verdad?<br>Esa gente nunca comparte su pan."},
    "quest_pigeon_droppings1": {
        "en": "Drop on three pedestrians.", "de": "Triff drei Fußgänger.", "ru": "Попади в трёх прохожих.",
        "zh": "击中三个行人。", "fr": "Touche trois passants.", "it": "Colpisci tre passanti.",
        "jp": "歩行者3人に落とせ。", "ko": "행인 세 명을 맞혀라.", "pt": "Acerte três pedestres.",
        "sp": "Acierta a tres peatones."},
    "quest_pigeon_smashDescription": {
        "en": "Nice aim!<br>Now the crates and bins. Smash them!",
        "de": "Gut gezielt!<br>Jetzt die Kisten. Zerschlag sie!",
        "ru": "Отличный прицел!<br>Теперь ящики и урны. Разбей их!",
        "zh": "瞄得好！<br>现在轮到箱子和垃圾桶了。砸碎它们！",
        "fr": "Bien visé !<br>Maintenant les caisses et les poubelles. Casse-les !",
        "it": "Bella mira!<br>Ora le casse e i bidoni. Distruggili!",
        "jp": "いい狙いだ！<br>次は木箱とゴミ箱だ。壊してしまえ！",
        "ko": "잘 맞혔어!<br>이제 상자랑 쓰레기통이야. 부숴 버려!",
        "pt": "Boa mira!<br>Agora as caixas e lixeiras. Quebre tudo!",
        "sp": "¡Buena puntería!<br>Ahora las cajas y los cubos. ¡Destrózalos!"},
    "quest_pigeon_smash1": {
        "en": "Break two wooden things.", "de": "Zerbrich zwei Dinge aus Holz.",
        "ru": "Разбей две деревянные вещи.", "zh": "打碎两件木制物品。", "fr": "Casse deux objets en bois.",
        "it": "Rompi due oggetti di legno.", "jp": "木の物を2つ壊せ。", "ko": "나무로 된 물건 두 개를 부숴라.",
        "pt": "Quebre duas coisas de madeira.", "sp": "Rompe dos cosas de madera."},
    "quest_pigeon_droneDescription": {
        "en": "Those drones keep chasing us.<br>Grab a gun and bring one down.",
        "de": "Die Drohnen jagen uns ständig.<br>Nimm eine Waffe und hol eine runter.",
        "ru": "Эти дроны всё время за нами гоняются.<br>Возьми оружие и сбей одного.",
        "zh": "那些无人机一直在追我们。<br>拿把枪，打下一架。",
        "fr": "Ces drones nous pourchassent sans cesse.<br>Prends une arme et abats-en un.",
        "it": "Quei droni ci inseguono sempre.<br>Prendi un'arma e abbattine uno.",
        "jp": "あのドローンがずっと追ってくるんだ。<br>銃を拾って1機撃ち落とせ。",
        "ko": "저 드론들이 계속 우릴 쫓아와.<br>총을 들고 하나 격추해.",
        "pt": "Esses drones vivem nos perseguindo.<br>Pegue uma arma e derrube um.",
        "sp": "Esos drones no paran de perseguirnos.<br>Coge un arma y derriba uno."},
    "quest_pigeon_drone1": {
        "en": "Shoot down a drone.", "de": "Schieß eine Drohne ab.", "ru": "Сбей дрон.", "zh": "击落一架无人机。",
        "fr": "Abats un drone.", "it": "Abbatti un drone.", "jp": "ドローンを1機撃ち落とせ。", "ko": "드론 한 대를 격추해라.",
        "pt": "Derrube um drone.", "sp": "Derriba un dron."},
    "quest_highest_pointDescription": {
        "en": "The best view in town is from the market roof.<br>Fly up there!",
        "de": "Die beste Aussicht hat man vom Marktdach.<br>Flieg hinauf!",
        "ru": "Лучший вид в городе — с крыши рынка.<br>Взлети туда!",
        "zh": "城里最好的风景在市场屋顶上。<br>飞上去吧！",
        "fr": "La plus belle vue de la ville, c'est depuis le toit du marché.<br>Envole-toi là-haut !",
        "it": "La vista più bella della città è dal tetto del mercato.<br>Vola lassù!",
        "jp": "町一番の眺めは市場の屋根からだ。<br>飛んでいけ！",
        "ko": "마을에서 제일 좋은 경치는 시장 지붕 위야.<br>날아 올라가 봐!",
        "pt": "A melhor vista da cidade é do telhado do mercado.<br>Voe até lá!",
        "sp": "La mejor vista de la ciudad es desde el tejado del mercado.<br>¡Vuela hasta allí!"},
    "quest_highest_point1": {
        "en": "Land on the market roof.", "de": "Lande auf dem Marktdach.", "ru": "Приземлись на крышу рынка.",
        "zh": "降落在市场屋顶上。", "fr": "Pose-toi sur le toit du marché.", "it": "Atterra sul tetto del mercato.",
        "jp": "市場の屋根に着地しろ。", "ko": "시장 지붕에 착지해라.", "pt": "Pouse no telhado do mercado.",
        "sp": "Aterriza en el tejado del mercado."},
}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, size=(0, 0), position=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "sizeDelta": list(size), "anchoredPosition": list(position)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def full():
    return rect((0, 0), (1, 1))


def node(object_id, name, components, children=None, active=True):
    n = {"id": object_id, "name": name, "layer": UI_LAYER, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite, color="#FFFFFF", sliced=False, raycast=False):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        c["imageType"] = "Sliced"
    return c


def text(value, size, alignment="MiddleCenter", color="#FFFFFF", sprites=None):
    c = {"type": "Text", "text": value, "font": FONT, "fontSize": size, "alignment": alignment, "color": color,
         "raycastTarget": False}
    if sprites:
        c["sprites"] = sprites
    return c


def localised(object_id, key):
    return {"type": "LocalisationComponent", "text": ref(object_id, "Text"), "key": key}


def button(object_id, name, size, position, color, children):
    return node(object_id, name, [rect(size=size, position=position), image("ui/sprites/RoundedPanel", color, True, True),
                                  {"type": "Button", "targetGraphic": ref(object_id, "Image")}], children)


# The hint canvas: the marker pool and the hide-zone marker on an inset area of a screen-wide canvas, so that a
# marker clamped to the border stays whole on the screen.
def marker(object_id, name, color):
    return node(object_id, name, [
        rect(size=(64, 64)),
        {"type": "CanvasGroup"},
        {"type": "HintTarget", "mainCanvasGroup": ref(object_id + 1, "CanvasGroup"),
         "outScreenCanvasGroup": ref(object_id + 2, "CanvasGroup"),
         "outOfScreenArrowRT": ref(object_id + 3, "RectTransform")}], [
        node(object_id + 1, "OnScreen", [full(), {"type": "CanvasGroup"}, image("ui/sprites/HintMarker", color)]),
        node(object_id + 2, "OffScreen", [full(), {"type": "CanvasGroup", "alpha": 0}], [
            node(object_id + 3, "Arrow", [rect(size=(56, 56)), image("ui/sprites/HintArrow", color)]),
            node(object_id + 4, "Dot", [rect(size=(28, 28)), image("ui/sprites/HintMarker", color)])])])


def hint_canvas():
    pool = [marker(HINT_CANVAS_ID + 10 + 10 * i, "HintTarget_%d" % i, "#FFD23F") for i in range(POOL_SIZE)]
    hide_zone = marker(HINT_CANVAS_ID + 90, "HideZoneHintTarget", "#5BC0EB")
    area_id = HINT_CANVAS_ID + 1
    return node(HINT_CANVAS_ID, "HintCanvas", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 5},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"type": "CanvasGroup", "interactable": False, "blocksRaycasts": False},
        {"type": "HintTargeter", "_hintTargets": [ref(m["id"], "HintTarget") for m in pool],
         "_canvasRect": ref(area_id, "RectTransform"), "_hideZoneHintTarget": ref(hide_zone["id"], "HintTarget"),
         "_hintPointColorDict": {"keys": [0, 1, 2, 3], "values": ["#FFD23F", "#FFD23F", "#7BD389", "#FF5964"]}},
        {"type": "TasksHintLogic"}], [
        node(area_id, "Area", [rect((0, 0), (1, 1), size=(-80, -80))], pool + [hide_zone])])


def quest_panel():
    i = QUEST_PANEL_ID
    return node(i, "QuestPanel", [
        # Right of the state arrow and under the health bar, above the joystick's zone.
        rect((0, 1), size=(360, 84), position=(278, -104)),
        {"type": "Animator", "controller": "animators/QuestPanel"},
        {"type": "QuestPanel", "questCompletePopUp": ref(POP_UP_ID, "QuestCompletePopUp"),
         "pigeonImage": ref(i + 2, "Image"), "taskDescription": ref(i + 3, "Text"),
         "fillImage": ref(i + 5, "SlicedFilledImage"), "animator": ref(i, "Animator")}], [
        node(i + 1, "Box", [full(), image("ui/sprites/RoundedPanel", "#000000B0", True)], [
            node(i + 2, "Portrait", [rect((0, 0.5), size=(64, 64), position=(42, 0)),
                                     image("ui/sprites/AvatarPigeon")]),
            node(i + 3, "Line", [rect((0, 0), (1, 1), size=(-100, -34), position=(40, 8)),
                                 text("", 20, "MiddleLeft")]),
            node(i + 4, "BarBack", [rect((0, 0), (1, 0), size=(-100, 10), position=(40, 14)),
                                    image("ui/sprites/White", "#FFFFFF40")]),
            node(i + 5, "BarFill", [rect((0, 0), (1, 0), size=(-100, 10), position=(40, 14)),
                                    {"type": "SlicedFilledImage", "sprite": "ui/sprites/White", "color": "#7BD389",
                                     "raycastTarget": False, "fillAmount": 0}])])])


def pop_up():
    i = POP_UP_ID
    coin = ["ui/sprites/Coin"]
    return node(i, "QuestCompletePopUp", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 35},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"},
        # The game is paused while it shows: its animations run on real time.
        {"type": "Animator", "controller": "animators/QuestCompletePopUp", "updateMode": 2},
        {"type": "QuestCompletePopUp", "description": ref(i + 5, "Text"), "money": ref(i + 6, "Text"),
         "bonusMoney": ref(i + 12, "Text"), "pigeonImage": ref(i + 4, "Image"), "noThanksButton": ref(i + 20),
         "adButton": ref(i + 10), "moneyPoint": ref(i + 6), "layouts": [ref(i + 2, "RectTransform")],
         "animator": ref(i, "Animator"), "questCompleteSound": "sounds/StarUp5",
         # Eases out: quick at first, settling on the reward (time, value, in tangent, out tangent).
         "moneyAnimationCurve": [[0, 0, 0, 2], [1, 1, 0, 0]]}], [
        node(i + 1, "Dim", [full(), image("ui/sprites/White", "#00000099", raycast=True)]),
        node(i + 2, "Panel", [rect(size=(520, 440)), image("ui/sprites/RoundedPanel", "#24324A", True)], [
            node(i + 3, "Title", [rect((0.5, 1), size=(480, 50), position=(0, -40)), text("Quest complete!", 34),
                                  localised(i + 3, "QuestComplete")]),
            node(i + 4, "Portrait", [rect(size=(96, 96), position=(0, 100)), image("ui/sprites/AvatarPigeon")]),
            node(i + 5, "Description", [rect(size=(480, 40), position=(0, 30)), text("", 22)]),
            node(i + 6, "Money", [rect(size=(320, 56), position=(0, -25)), text("+0<sprite=0>", 40, sprites=coin)]),
            button(i + 10, "AdButton", (320, 80), (0, -110), "#5BA55B", [
                node(i + 11, "Label", [rect((0, 0), (0, 1), size=(90, 0), position=(55, 0)), text("AD", 26)]),
                node(i + 12, "BonusMoney", [rect((0, 0), (1, 1), size=(-90, 0), position=(35, 0)),
                                            text("+0<sprite=0>", 34, sprites=coin)])]),
            button(i + 20, "NoThanksButton", (240, 50), (0, -185), "#FFFFFF30", [
                node(i + 21, "Label", [full(), text("No, thanks", 22), localised(i + 21, "NoThanks")])])])])


def language_picker():
    i = LANGUAGE_ID
    return node(i, "LanguageChanger", [
        rect(size=(380, 70), position=(0, -190)),
        {"type": "LanguageChanger", "languages": [code for code, _, _, _ in LANGUAGES], "text": ref(i + 3, "Text"),
         "flagImage": ref(i + 2, "Image"),
         "sprites": [{"sprite": "ui/sprites/Flag" + name} for _, name, _, _ in LANGUAGES],
         "nextButton": ref(i + 5, "Button"), "previousButton": ref(i + 4, "Button")}], [
        node(i + 1, "Back", [full(), image("ui/sprites/RoundedPanel", "#FFFFFF20", True)]),
        node(i + 2, "Flag", [rect(size=(54, 36), position=(-100, 0)), image("ui/sprites/FlagEnglish")]),
        # Russian names run long: the preset gives them the condensed face.
        node(i + 3, "Name", [rect(size=(170, 50), position=(25, 0)), text("English", 24),
                             {"type": "LocalisationMaterialChange", "text": ref(i + 3, "Text"),
                              "preset": "ui/localisation/MaterialPreset"}]),
        button(i + 4, "Previous", (54, 54), (-158, 0), "#FFFFFF30", [node(i + 6, "Label", [full(), text("<", 30)])]),
        button(i + 5, "Next", (54, 54), (158, 0), "#FFFFFF30", [node(i + 7, "Label", [full(), text(">", 30)])])])


def place_scene():
    scene = read(TOWN_SCENE)
    objects = strip(scene["objects"], QUEST_UI_IDS)
    objects.append(hint_canvas())
    objects.append(pop_up())
    find(objects, SAFE_AREA_ID).setdefault("children", []).append(quest_panel())
    settings = find(objects, SETTINGS_PANEL_ID)
    # Taller, for the language row under the three buttons.
    next(c for c in settings["components"] if c["type"] == "RectTransform")["sizeDelta"] = [560, 620]
    settings.setdefault("children", []).append(language_picker())
    scene["objects"] = objects
    write(TOWN_SCENE, scene)


def scale_key(time, value):
    return {"time": time, "value": [value, value, 1]}


def clip(name, path, keys, length, events=None):
    c = {"name": name, "length": length, "frameRate": 30, "loop": False, "rootMotion": False,
         "curves": [{"path": path, "property": "scale", "keys": [scale_key(t, v) for t, v in keys]}]}
    if events:
        c["events"] = events
    return c


def on_trigger(to, trigger, again=False):
    t = {"to": to, "duration": 0, "fixedDuration": True, "conditions": [{"parameter": trigger, "mode": "if"}]}
    if again:
        t["canTransitionToSelf"] = True
    return t


def write_json(relative, value):
    write(os.path.join(CONTENT, relative), value, ensure_ascii=False)


def place_animations():
    write_json("animations/QuestPanelShow.json", clip("QuestPanelShow", "Box", [(0, 0), (0.2, 1.08), (0.3, 1)], 0.3))
    write_json("animations/QuestPanelHide.json", clip("QuestPanelHide", "Box", [(0, 1), (0.2, 0)], 0.2))
    # Out of sight and back with the new line, written while the box is gone.
    write_json("animations/QuestPanelNext.json",
               clip("QuestPanelNext", "Box", [(0, 1), (0.15, 0), (0.4, 1.12), (0.5, 1)], 0.5,
                    [{"time": 0.15, "function": "SetVisual"}]))
    write_json("animations/QuestPopUpOpen.json", clip("QuestPopUpOpen", "Panel", [(0, 0), (0.2, 1.08), (0.3, 1)], 0.3))
    write_json("animations/QuestPopUpClose.json",
               clip("QuestPopUpClose", "Panel", [(0, 1), (0.25, 0)], 0.25,
                    [{"time": 0.25, "function": "DisableObject"}]))
    triggers = ["Show", "Hide", "NextMission", "NextMissionNPC"]
    write_json("animators/QuestPanel.json", {
        "name": "QuestPanel", "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "layers": [{"name": "Base Layer", "defaultState": "Shown",
                    "anyStateTransitions": [on_trigger("Shown", "Show"), on_trigger("Hidden", "Hide"),
                                            # A task activated while the start's next-mission animation
                                            # is still on plays it again, so its line is written too.
                                            on_trigger("Next", "NextMission", True),
                                            on_trigger("Next", "NextMissionNPC", True)],
                    "states": [{"name": "Shown", "clip": "animations/QuestPanelShow"},
                               {"name": "Hidden", "clip": "animations/QuestPanelHide"},
                               {"name": "Next", "clip": "animations/QuestPanelNext"}]}]})
    write_json("animators/QuestCompletePopUp.json", {
        "name": "QuestCompletePopUp", "parameters": [{"name": "Close", "type": "trigger"}],
        "layers": [{"name": "Base Layer", "defaultState": "Open",
                    "states": [{"name": "Open", "clip": "animations/QuestPopUpOpen",
                                "transitions": [{"to": "Closing", "duration": 0, "fixedDuration": True,
                                                 "conditions": [{"parameter": "Close", "mode": "if"}]}]},
                               {"name": "Closing", "clip": "animations/QuestPopUpClose"}]}]})


def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def flag_pixel(kind, colors, width, height):
    def pixel(x, y):
        u, v = (x + 0.5) / width, (y + 0.5) / height
        if kind == "h":
            return colors[min(int(v * 3), 2)] + (255,)
        if kind == "h121":
            return colors[1 if 0.25 <= v < 0.75 else 0] + (255,)
        if kind == "v":
            return colors[min(int(u * 3), 2)] + (255,)
        if kind == "v2":
            return colors[0 if u < 0.4 else 1] + (255,)
        if kind == "star":
            near = math.hypot((u - 0.2) * width, (v - 0.3) * height) < height * 0.14
            return (colors[1] if near else colors[0]) + (255,)
        d = math.hypot((u - 0.5) * width, (v - 0.5) * height)
        if d < height * 0.3:
            if len(colors) > 2:
                return (colors[1] if v < 0.5 else colors[2]) + (255,)
            return colors[1] + (255,)
        return colors[0] + (255,)
    return pixel


def place_sprites():
    def sprite(name, data):
        with open(os.path.join(CONTENT, "ui", "textures", name + ".png"), "wb") as f:
            f.write(data)
        write_json(os.path.join("ui", "sprites", name + ".json"),
                   {"texture": "ui/textures/%s.png" % name, "pixelsPerUnit": 100})

    for _, name, kind, colors in LANGUAGES:
        sprite("Flag" + name, png(48, 32, flag_pixel(kind, colors, 48, 32)))

    def ring(x, y):
        d = math.hypot(x - 31.5, y - 31.5)
        if d > 31:
            return (0, 0, 0, 0)
        return (255, 255, 255, 255) if d > 22 or d < 10 else (255, 255, 255, 70)

    def arrow(x, y):
        # Pointing up (the marker's arrow is turned from +Y towards the target); rows run top to bottom.
        half = (y / 63.0) * 30.0
        return (255, 255, 255, 255) if abs(x - 31.5) <= half and y >= 4 else (0, 0, 0, 0)

    sprite("HintMarker", png(64, 64, ring))
    sprite("HintArrow", png(64, 64, arrow))


def place_presets():
    write_json(os.path.join("ui", "localisation", "MaterialPreset.json"),
               {"Records": [{"Language": 30, "Material": "", "FontAsset": "fonts/DejaVuSansCondensed"}]})


def place_texts():
    """The rows of TEXTS, and the columns of QUEST_TEXTS a row lacks, in the configuration's localisation table, one
    row a line as the file keeps them. A merge that meets the givers' own rows is settled by taking either side and
    running this again."""
    with open(GAME_CONFIG, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.strip() == '"localization": [')
    end = next(i for i in range(start + 1, len(lines)) if lines[i].strip().startswith("]"))
    rows = [json.loads(line.strip().rstrip(",")) for line in lines[start + 1:end]]
    rows = [r for r in rows if r.get("code") not in TEXTS]
    rows += [dict({"code": key}, **texts) for key, texts in TEXTS.items()]
    for key, texts in QUEST_TEXTS.items():
        row = next((r for r in rows if r.get("code") == key), None)
        if row is None:
            rows.append(dict({"code": key}, **texts))
        else:
            for column, value in texts.items():
                row.setdefault(column, value)
    body = ["    " + json.dumps(r, ensure_ascii=False, separators=(", ", ": ")).replace("{", "{ ", 1)[:-1] + " }"
            for r in rows]
    body = [line + "," for line in body[:-1]] + body[-1:]
    lines[start + 1:end] = body
    with open(GAME_CONFIG, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    place_sprites()
    place_presets()
    place_animations()
    place_texts()
    place_scene()


if __name__ == "__main__":
    main()
