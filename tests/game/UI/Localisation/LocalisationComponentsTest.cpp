// The scene's localisation components over the project's language service: texts refilled on every change (and
// a disabled one when it is enabled again), the picker stepping round its list both ways, and the per-language
// font of a preset.
#include "UI/Localisation/LanguageChanger.h"
#include "UI/Localisation/LanguageService.h"
#include "UI/Localisation/LocalisationComponent.h"
#include "UI/Localisation/LocalisationMaterialChange.h"

#include "PublisherSDK/BrisvaneLocalization.h"

#include "engine/ui/UiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

// Fills only the key and the English, Russian and German texts; the other languages of the row
// keep their defaults.
LocalizationData Row(const char* key, const char* en, const char* ru, const char* de)
{
    LocalizationData row;
    row.code = key;
    row.en = en;
    row.ru = ru;
    row.de = de;
    return row;
}

// The components are injected with the container's LanguageService, and the tests change the
// language through that same service. The text table is static, so it is set for each test and
// reset after it.
class LocalisationComponentsTest : public TestSupport::UiFixture
{
protected:
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));

    void SetUp() override
    {
        UiFixture::SetUp();
        // Hello serves the plain text components. The other three keys are the language names that
        // the picker looks up, each shown in the language it names.
        BrisvaneLocalization::Setup(
            {Row("Hello", "Hello", "Привет", "Hallo"), Row("English", "English", "Английский", "Englisch"),
             Row("Russian", "Russian", "Русский", "Russisch"), Row("German", "German", "Немецкий", "Deutsch")},
            Runtime);
        // Sets a known starting language, so the expected texts do not depend on what the service
        // chose at start.
        Language().ChangeLanguage(LanguageService::English);
    }
    void TearDown() override { BrisvaneLocalization::Reset(); }

    LanguageService& Language() { return Contexts.ProjectContainer().Resolve<LanguageService>(); }
    // Takes one or more JSON objects separated by commas, without the enclosing array, and returns
    // their roots in the same order. Injection happens before EndBatch, so the components have the
    // service when they start, and the frame afterwards lets them fill their texts.
    std::vector<Engine::GameObject*> Make(const std::string& objects)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [)" + objects + "]}"),
                                                          "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Contexts.ProjectContainer().InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        Frame();
        return roots;
    }
    static std::string TextOf(Engine::GameObject& object) { return object.GetComponent<Engine::Text>()->GetText(); }
};

} // namespace

TEST_F(LocalisationComponentsTest, TextsFollowEveryChangeAndADisabledOneCatchesUpWhenEnabledAgain)
{
    auto roots =
        Make(R"({"name": "Shown", "components": [{"type": "Text"}, {"type": "LocalisationComponent", "key": "Hello"}]},
                         {"name": "Hidden", "components": [{"type": "Text"}, {"type": "LocalisationComponent", "key": "Hello"}]},
                         {"name": "Missing", "components": [{"type": "Text"}, {"type": "LocalisationComponent", "key": "Bye"}]})");
    EXPECT_EQ(TextOf(*roots[0]), "Hello");
    // A key that is not in the table shows up as a visible marker with the key in it, not as an
    // empty label.
    EXPECT_EQ(TextOf(*roots[2]), "NOT FOUND[Bye]");

    // The object still exists but is inactive, so it has to keep its old text through the change.
    roots[1]->SetActive(false);
    Language().ChangeLanguage(30);
    EXPECT_EQ(TextOf(*roots[0]), "Привет") << "at once";
    EXPECT_EQ(TextOf(*roots[1]), "Hello") << "not while disabled";
    // No frame is run before the check, so the text must be refilled by the activation itself.
    roots[1]->SetActive(true);
    EXPECT_EQ(TextOf(*roots[1]), "Привет");
}

TEST_F(LocalisationComponentsTest, ThePickerStepsRoundItsListBothWaysAndShowsALanguageItLacksAsItsFirst)
{
    // The picker offers English, Russian and German as 10, 30 and 15, in that order, and the flags
    // are listed to match. Steps follow this order and not the size of the numbers.
    const std::string picker =
        R"({"name": "Picker", "components": [{"type": "LanguageChanger", "languages": [10, 30, 15],
        "text": {"ref": 2, "component": "Text"}, "sprites": [{"sprite": "ui/sprites/FlagEnglish"},
        {"sprite": "ui/sprites/FlagRussian"}, {"sprite": "ui/sprites/FlagGerman"}]}],
        "children": [{"id": 2, "name": "Name", "components": [{"type": "Text"}]}]})";
    // The vector returned by Make is a temporary, but the scene owns the objects, so the component
    // pointer stays valid.
    auto* changer = Make(picker)[0]->GetComponent<LanguageChanger>();
    Engine::GameObject& name = changer->GetTransform().Find("Name")->GetGameObject();
    EXPECT_EQ(TextOf(name), "English");

    // From index 0 a step back wraps to index 2, language 15. The two steps forward then go to
    // index 0, language 10, and to index 1, language 30.
    changer->PreviousLanguage();
    EXPECT_EQ(Language().Language(), 15) << "from the first to the last";
    EXPECT_EQ(TextOf(name), "Deutsch");
    changer->NextLanguage();
    EXPECT_EQ(Language().Language(), 10) << "from the last to the first";
    EXPECT_EQ(TextOf(name), "English");
    changer->NextLanguage();
    EXPECT_EQ(TextOf(name), "Русский");

    // 22 is a valid language that the picker's list lacks. The second picker is created while it
    // is current, so it has to show its first entry without choosing it.
    Language().ChangeLanguage(22);
    auto* other = Make(picker)[0]->GetComponent<LanguageChanger>();
    EXPECT_EQ(other->CurrentLanguageIndex(), 0);
    EXPECT_EQ(TextOf(other->GetTransform().Find("Name")->GetGameObject()), "English");
    EXPECT_EQ(Language().Language(), 22) << "showing it does not change the language";
}

TEST_F(LocalisationComponentsTest, APresetsFontShowsForItsLanguageAndTheTextsOwnFontForOthers)
{
    auto* text = Make(R"({"name": "Label", "components": [{"type": "Text", "font": "fonts/DejaVuSans"},
        {"type": "LocalisationMaterialChange", "preset": "ui/localisation/MaterialPreset"}]})")[0]
                     ->GetComponent<Engine::Text>();
    // A copy of the shared pointer keeps the label's first font alive and gives the later checks
    // something to compare with.
    const std::shared_ptr<Engine::Font> own = text->GetFont();
    Language().ChangeLanguage(30);
    EXPECT_NE(text->GetFont(), own);
    // Pointers are compared here, not font names, so the label must hold the very object that
    // LoadFont returns for this path.
    EXPECT_EQ(text->GetFont(), Engine::UiSystem::Ensure(Runtime).LoadFont("fonts/DejaVuSansCondensed"));
    // German gets no font of its own from the preset, so the label must return to its first font
    // and not keep the one set for Russian.
    Language().ChangeLanguage(15);
    EXPECT_EQ(text->GetFont(), own);
}

TEST_F(LocalisationComponentsTest, TextsFilledBeforeTheTableArrivesAreRefilledWhenItDoes)
{
    // Empties the table that SetUp filled but leaves the language at English, so only the texts
    // are missing.
    BrisvaneLocalization::localizationTexts.clear(); // the remote configuration has not answered yet
    auto roots =
        Make(R"({"name": "Shown", "components": [{"type": "Text"}, {"type": "LocalisationComponent", "key": "Hello"}]},
                         {"name": "Hidden", "components": [{"type": "Text"}, {"type": "LocalisationComponent", "key": "Hello"}]})");
    // Without the marker text here the later checks would prove nothing, so the test stops if it
    // is absent.
    ASSERT_EQ(TextOf(*roots[0]), "NOT FOUND[Hello]");
    roots[1]->SetActive(false);

    // The language does not change in this test, so the arrival of the table alone must cause the
    // refill. The inactive label misses it and catches up when it is activated below.
    BrisvaneLocalization::Setup({Row("Hello", "Hello", "Привет", "Hallo")}, Runtime);
    EXPECT_EQ(TextOf(*roots[0]), "Hello") << "at once";
    roots[1]->SetActive(true);
    EXPECT_EQ(TextOf(*roots[1]), "Hello");
}
