// One hair colour per person: the hair shell of an actor dressed by the skin setuper, or set by hand, wears
// the hair colour of its skin, not a pick of its own; an actor without a skin keeps the hair data's pick.
#include "Actors/Modules/Hair/HairModule.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Scripts/ActorTexturePainter/ActorPaintable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Velmora::Actors::ActorSkinModule;
using Velmora::Actors::HairModule;

namespace
{
// The hair data knows only red, the setuper's palette only green: the colour tells who chose it.
const Engine::Color kDataRed{0.9f, 0.1f, 0.1f, 1.0f};
// Green differs from the data's red by 0.7 in its own channel, far beyond the tolerance of the
// colour checks, so the two can't be mistaken for each other.
const Engine::Color kPaletteGreen{0.1f, 0.8f, 0.2f, 1.0f};

// An actor with a hair shell and, unless `skin` is false, a skin module with one band renderer.
std::string HairedActor(int id, const std::string& name, bool skin, bool isSetup = false)
{
    // An actor takes three ids: its own, the next for the hair and the one after for the skin
    // renderer. Callers must leave room for them, as 100, 120 and 140 do.
    auto n = [id](int offset) { return std::to_string(id + offset); };
    // The text brings its own leading comma, so it can be appended to the component list, and an
    // empty string leaves the JSON valid.
    std::string skinModule = skin ? R"(, {"type": "ActorSkinModule", "_isSetup": )" +
                                        std::string(isSetup ? "true" : "false") +
                                        R"(, "_skinType": 0, "_lodRenderers": [{"ref": )" + n(2) +
                                        R"(, "component": "SkinnedMeshRenderer"}]})"
                                  : "";
    // Yields one object of the scene's list, not a whole document. The hair data holds a single
    // colour and no packs, so the module's own pick can only be red.
    return R"({"id": )" + n(0) + R"(, "name": ")" + name + R"(", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": )" +
           n(0) + R"(, "component": "Actor"}]}, {"type": "Actor"}, {"type": "BodyReferencesModule"},
        {"type": "HairModule", "_paintable": {"ref": )" +
           n(1) + R"(, "component": "ActorPaintable"},
         "_hairData": {"_hairPacks": [], "_colors": [[0.9, 0.1, 0.1, 1]]}})" +
           skinModule + R"(],
      "children": [
        {"id": )" +
           n(1) + R"(, "name": "hair", "components": [{"type": "MeshFilter", "primitive": "Sphere"},
          {"type": "MeshRenderer", "materials": ["materials/ActorHairMask"]},
          {"type": "ActorPaintable", "Category": "Hair", "_textureName": "_Mask1", "_resolution": 16,
           "_instantiateMaterial": true, "_renderers": [{"ref": )" +
           n(1) + R"(, "component": "MeshRenderer"}]}]},
        {"id": )" +
           n(2) +
           R"(, "name": "skin_LOD0", "components": [{"type": "SkinnedMeshRenderer", "materials": ["materials/ActorHair"]}]}]})";
}

class HairModuleTest : public ::testing::Test
{
protected:
    // The folder and the clock stand before the runtime because it is built from both; members are
    // destroyed in reverse, so they also outlive it.
    TestSupport::TempDataFolder DataFolder;
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{TestSupport::TestRuntimeOptions(DataFolder), &Clock};
    // Both subsystems are registered while the fixture is constructed, before SetUp loads a scene
    // that needs them. The runtime owns them; these are only references.
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));

    void SetUp() override
    {
        // Three actors cover the three sources of a hair colour: dressed by the setuper, already
        // set up, and without a skin. The setuper comes last in the document and has a single
        // palette colour, so what it gives is known in advance.
        const std::string objects = HairedActor(100, "Dressed", true) + "," + HairedActor(120, "ByHand", true, true) +
                                    "," + HairedActor(140, "Skinless", false) + R"(,
            {"id": 90, "name": "Setuper", "components": [{"type": "ActorSkinSetuper", "_uniqueRegularSkins": 1,
             "_uniquePoliceSkins": 0, "_hairColors": [[0.1, 0.8, 0.2, 1]]}]})";
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Scene", "components": [{"type": "SceneContext"}]}, )" +
                                                        objects + "]}");
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("HairScene", document, &error)) << error;
        // The clock and the loop get the same step of a sixtieth. This is the only frame run, so
        // dressing and colouring must both be done by its end, whichever module starts first.
        Clock.Advance(1.0f / 60.0f);
        Runtime.Loop().RunFrame(1.0f / 60.0f);
    }

    Engine::GameObject& Actor(const std::string& name)
    {
        Engine::GameObject* found = Runtime.Scenes().ActiveScene()->Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The colour the hair shell's material shows.
    static Engine::Color ShellColor(HairModule& hair)
    {
        // Reads the first material of the shell's first renderer, so the check sees the colour
        // that is drawn and not just the one the module remembers.
        return hair.Paintable()->Renderers().front()->SharedMaterials().front()->GetColor(
            Engine::Shader::PropertyToID("_HairColor"));
    }
};

// Compares red, green and blue within a small tolerance and leaves alpha out; the name tells which
// of the many checks failed.
void ExpectColor(const Engine::Color& actual, const Engine::Color& expected, const std::string& who)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << who;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << who;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << who;
}
} // namespace

TEST_F(HairModuleTest, TheShellWearsTheSkinsHairColourAndKeepsItsOwnPickWithoutASkin)
{
    HairModule* dressed = Actor("Dressed").GetComponent<HairModule>();
    ActorSkinModule* dressedSkin = Actor("Dressed").GetComponent<ActorSkinModule>();
    ASSERT_NE(dressed, nullptr);
    // A skin runtime has to exist first, or the colours below would say nothing about dressing.
    ASSERT_TRUE(dressedSkin->SkinRuntime().has_value());
    // Follows the colour along its way: the skin that got it, the hair module that took it over,
    // the material that shows it. The first failure tells where it was lost.
    ExpectColor(dressedSkin->HairColor(), kPaletteGreen, "dressed skin");
    ExpectColor(dressed->Color(), kPaletteGreen, "dressed");
    ExpectColor(ShellColor(*dressed), kPaletteGreen, "dressed shell");

    // Set by hand: the skin reads its hair colour back from its body material; the shell follows it.
    HairModule* byHand = Actor("ByHand").GetComponent<HairModule>();
    // Taken from the skin and not from a constant, because it depends on the body material the
    // actor wears.
    const Engine::Color handColor = Actor("ByHand").GetComponent<ActorSkinModule>()->HairColor();
    // If this colour were close to red, the checks below would pass even when the shell kept its
    // own pick.
    ASSERT_GT(std::abs(handColor.g - kDataRed.g), 0.05f) << "the body material must not be the data's red";
    ExpectColor(byHand->Color(), handColor, "by hand");
    ExpectColor(ShellColor(*byHand), handColor, "by hand shell");

    HairModule* skinless = Actor("Skinless").GetComponent<HairModule>();
    // With no skin to follow, the hair data's only colour has to remain, in the module and on the
    // shell alike.
    ExpectColor(skinless->Color(), kDataRed, "skinless");
    ExpectColor(ShellColor(*skinless), kDataRed, "skinless shell");
}
