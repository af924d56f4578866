/*
 * Checks that label components put the translated text into the Text element beside them. Label
 * builds an object with both components, and the text changes only when frames run after the SDK
 * has started and loaded its table. The device language is set to German before the start, so
 * German is expected until a test overrides it.
 */
#include "PublisherSDK/BrisvaneLocalizationText.h"
#include "SdkTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/text/Text.h"

namespace
{

class BrisvaneLocalizationTextTest : public SdkTestSupport::SdkFixture
{
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        Settings.configServerHost = "127.0.0.1:9";
        // Written before any test calls Start, since the language is settled from the device while
        // the SDK starts.
        Platform::DeviceFacts::Ensure(*Runtime).SystemLanguage = "de";
    }
    // The key and transformation are assigned after the component has been added, so the label may
    // read them no earlier than the next frame. Callers therefore run Frame() before they look at
    // the text.
    Engine::Text* Label(const std::string& key, const std::string& shown,
                        TextTransformation transformation = TextTransformation::AsIs)
    {
        Engine::GameObject& object = Runtime->Scenes().PersistentScene().CreateGameObject("Label");
        Engine::Text* text = object.AddComponent<Engine::Text>();
        text->SetText(shown);
        BrisvaneLocalizationText* label = object.AddComponent<BrisvaneLocalizationText>();
        label->key = key;
        label->textTransformation = transformation;
        return text;
    }
};

TEST_F(BrisvaneLocalizationTextTest, LabelsShowTheDeviceLanguageOnceTheTableIsLoaded)
{
    Engine::Text* play = Label("play", "Play");
    Frame(); // the label starts before the SDK has its table
    EXPECT_EQ(play->GetText(), "Play");
    ASSERT_TRUE(Start());
    // The same label that was started too early catches up by itself; it is neither recreated nor
    // told to refresh.
    EXPECT_EQ(play->GetText(), "Spielen");

    struct Case
    {
        const char* Key;
        TextTransformation Transformation;
        const char* Expected;
    };
    // The transformation applies to the translated text, not to the key. An unknown key leaves the
    // label's own "kept" in place rather than showing the "NOT FOUND[...]" text of a direct
    // lookup.
    const Case cases[] = {
        {"play", TextTransformation::ToUpper, "SPIELEN"},
        {"gdpr_terms", TextTransformation::ToLower, "nutzungsbedingungen"},
        {"rate_us_title", TextTransformation::AsIs, "Gefällt dir die Stadt?"},
        {"gdpr_title", TextTransformation::AsIs, "Deine Privatsphäre"},
        {"no_such_key", TextTransformation::AsIs, "kept"},
    };
    for (const Case& c : cases)
    {
        Engine::Text* text = Label(c.Key, "kept", c.Transformation);
        Frame();
        EXPECT_EQ(text->GetText(), c.Expected) << c.Key;
    }
    // The override comes before the new label is created, so this checks the language used by
    // labels made afterwards, not a change to those already shown.
    BrisvaneManager::OverrideLanguage(BrisvaneLanguages::Italian);
    Engine::Text* english = Label("gdpr_accept", "");
    Frame();
    EXPECT_EQ(english->GetText(), "Accept") << "no Italian text: English";
}

TEST_F(BrisvaneLocalizationTextTest, ALabelWithoutATextElementSaysSo)
{
    ASSERT_TRUE(Start());
    Engine::LogCapture log;
    Engine::GameObject& object = Runtime->Scenes().PersistentScene().CreateGameObject("Bare");
    // No Text is added here, and the SDK is already running with a valid key, so the absent
    // element is the only reason for the message.
    object.AddComponent<BrisvaneLocalizationText>()->key = "play";
    Frame();
    EXPECT_TRUE(log.Contains("No Text component attached!!"));
}

} // namespace
