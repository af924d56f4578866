/*
 * Loads UI from JSON scene documents and checks both outcomes: a well-formed screen is laid out,
 * batched and clickable, and bad font or sprite data is refused with a readable reason. The first
 * test needs a frame after loading, since corners, characters and draw lists are read from the
 * laid-out result. The second feeds tables of broken documents to the font and sprite parsers and
 * matches a fragment of each message.
 */
#include "UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Button.h"

using namespace Engine;

namespace
{
class UiSceneTest : public TestSupport::UiFixture
{
protected:
    // The document must load, since the returned reference comes from the active scene. On a
    // refusal the loader's error text is attached to the failed check.
    Scene& Load(const char* document)
    {
        std::string error;
        EXPECT_TRUE(Runtime.Scenes().LoadSceneDocument("UiScreen", nlohmann::json::parse(document), &error)) << error;
        return *Runtime.Scenes().ActiveScene();
    }
};

const char* kScreen = R"({
  "objects": [
    {"id": 1, "name": "HudCanvas",
     "components": [
       {"type": "RectTransform"},
       {"type": "Canvas", "sortingOrder": 5},
       {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1600, 1200],
        "matchWidthOrHeight": 1},
       {"type": "GraphicRaycaster"}
     ],
     "children": [
       {"id": 2, "name": "ReviveButton",
        "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
           "sizeDelta": [300, 120], "anchoredPosition": [-40, 40]},
          {"type": "Image", "sprite": "ui/sprites/RoundedPanel", "imageType": "Sliced", "color": "#30A0FF"},
          {"type": "Button", "targetGraphic": {"ref": 2, "component": "Image"},
           "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}
        ],
        "children": [
          {"id": 3, "name": "Label",
           "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "<b>Revive</b> <sprite=0>", "font": "fonts/DejaVuSans", "fontSize": 36,
              "alignment": "MiddleCenter", "sprites": ["ui/sprites/White"]}
           ]}
        ]}
     ]}
  ]
})";
} // namespace

TEST_F(UiSceneTest, ScreensAuthoredInSceneDataLayOutDrawAndClick)
{
    Scene& scene = Load(kScreen);
    Frame();
    auto* button = scene.FindObjectOfType<Button>();
    // Lookups that can give null are asserted, because the lines after them dereference the
    // result.
    ASSERT_NE(button, nullptr);
    auto* image = button->GetGameObject().GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetType(), ImageType::Sliced);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Texture()->Width(), 32);
    EXPECT_EQ(image->GetSprite()->Border(), Vector4(10, 10, 10, 10));
    // Shows that the id and component reference in the document was resolved to the live
    // component.
    EXPECT_EQ(button->GetTargetGraphic(), image);
    EXPECT_EQ(button->GetColors().PressedColor, Color(0.5f, 0.5f, 0.5f, 1));

    // 800 x 600 against 1600 x 1200, matching height: half scale. The button hugs the bottom-right corner.
    Vector3 corners[4];
    image->GetRectTransform().GetWorldCorners(corners);
    // The offset of 40 becomes 20 pixels and the 300 x 120 size becomes 150 x 60, so the button
    // spans 630..780 across and 20..80 up.
    EXPECT_NEAR(corners[0].x, 800 - 20 - 150, 1e-3f);
    EXPECT_NEAR(corners[0].y, 20, 1e-3f);
    EXPECT_NEAR(corners[2].x, 780, 1e-3f);
    EXPECT_NEAR(corners[2].y, 80, 1e-3f);

    auto* label = scene.FindObjectOfType<Text>();
    ASSERT_NE(label, nullptr);
    // Tags are not counted as characters: six letters, one space and the inline sprite make 8,
    // which puts the sprite at index 7.
    EXPECT_EQ(label->CharacterCount(), 8);
    EXPECT_EQ(label->CharacterAt(7).Sprite, 0);
    ASSERT_EQ(Ui.DrawLists().size(), 1u);
    EXPECT_EQ(Ui.DrawLists()[0]->SortingOrder, 5);
    // Panel (sprite texture), label glyphs (font atlas), the inline sprite (its own texture).
    EXPECT_EQ(Ui.DrawLists()[0]->Batches().size(), 3u);

    int clicks = 0;
    button->OnClick += [&] { ++clicks; };
    // This point is within 630..780 by 20..80, close to the middle of the button.
    Tap({700, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiSceneTest, BadFontAndSpriteDataIsRefusedWithAReason)
{
    // A scene naming a font that is not in the content does not load.
    std::string error;
    EXPECT_FALSE(Runtime.Scenes().LoadSceneDocument(
        "Broken", nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "L", "components": [{"type": "RectTransform"},
          {"type": "Text", "text": "hi", "font": "fonts/Broken"}]}]})"),
        &error));
    // The message has to name the offending asset, so that an author can find it in the scene.
    EXPECT_NE(error.find("fonts/Broken"), std::string::npos);

    struct Case
    {
        const char* Data;
        // Only a fragment that must occur somewhere in the message, so the rest of the wording may
        // change freely.
        const char* Reason;
    };
    // The first two entries carry a directory part, one climbing upwards and one merely entering a
    // subfolder, and both are refused for the same reason. The third is a well-formed name with no
    // usable file behind it.
    const Case fonts[] = {
        {R"({"regular": "../../../etc/passwd"})", "plain font file name"},
        {R"({"regular": "sub/DejaVuSans.ttf"})", "plain font file name"},
        {R"({"regular": "NoSuchFace.ttf"})", "missing or not a font"},
        {R"({"bold": "DejaVuSans-Bold.ttf"})", "needs a \"regular\""},
        {R"({"regular": "DejaVuSans.ttf", "directory": "/etc"})", "under /usr/share/fonts"},
    };
    for (const Case& c : fonts)
    {
        SCOPED_TRACE(c.Data);
        // Declared inside the loop so that text left by an earlier case cannot satisfy a later
        // one.
        std::string reason;
        EXPECT_EQ(Font::FromJson(nlohmann::json::parse(c.Data), reason), nullptr);
        EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    }
    // Missing files and files that are not images give different reasons. In the rect case, 4 + 8
    // = 12 runs past the 8-pixel texture.
    const Case sprites[] = {
        {R"({"texture": "ui/textures/Missing.png"})", "not found"},
        {R"({"texture": "fonts/DejaVuSans.json"})", "not a readable PNG"},
        {R"({"texture": {"color": "white"}})", "#RRGGBB"},
        {R"({"texture": {"size": [0, 4]}})", "between 1 and 4096"},
        {R"({"texture": {"size": [8, 8]}, "rect": [4, 4, 8, 8]})", "outside the texture"},
        {R"({"texture": {"size": [8, 8]}, "border": [1, -1, 1, 1]})", "must not be negative"},
        {R"({"texture": {"size": [8, 8]}, "pixelsPerUnit": 0})", "positive"},
    };
    for (const Case& c : sprites)
    {
        SCOPED_TRACE(c.Data);
        std::string reason;
        EXPECT_EQ(Sprite::FromJson(nlohmann::json::parse(c.Data), Runtime.Assets(), reason), nullptr);
        EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    }

    // Asked from code, a missing sprite is logged once per attempt and gives nothing.
    LogCapture capture;
    EXPECT_EQ(Ui.LoadSprite("ui/sprites/Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("[UiSystem] Sprite 'ui/sprites/Nope' cannot be loaded"));
}
