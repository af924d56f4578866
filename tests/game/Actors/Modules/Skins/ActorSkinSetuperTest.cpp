// Actors dressed by the skin setuper from the committed skin sets (and from broken copies of them): every
// actor wears a skin however the actors and the skins divide, each mesh sits in the slot it was asked for,
// voices and eyes follow the skin, and the band's one renderer shows.
#include "game/Actors/Support/ActorTestParts.h"

#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Modules/Skins/ActorSkinSetuper.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/VelmoraBatcher/SkinsBatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/ContentDirectory.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

using Velmora::Actors::ActorSkinModule;
using Velmora::Actors::ActorSkinSetuper;

namespace
{
namespace fs = std::filesystem;

const std::vector<std::string> kRegularVoices{"v-girl-ada", "v-girl-bea", "v-boy-cal", "v-boy-dan"};

// A content folder that is the game's own, but with skin sets of the test's making beside the real ones.
struct ContentWithSets
{
    // Declared before Root because Root is built from its path, and members are initialised in
    // order of declaration.
    TestSupport::TempDataFolder Folder;
    fs::path Root = Folder.Path / "content";
    ContentWithSets()
    {
        // Skins gets a real folder of its own, since WriteSet and the tests create and remove
        // files in it; through a link those changes would land in the game's content.
        fs::create_directories(Root / "skins");
        // The other entries are only linked, which spares copying the meshes, materials and
        // templates for each test.
        for (const auto& entry : fs::directory_iterator(Engine::BuiltInContentDirectory()))
            if (entry.path().filename() != "skins")
                fs::create_directory_symlink(entry.path(), Root / entry.path().filename());
        // Copies keep the real sets loadable by their usual paths, and give WriteSet its
        // Regular.json to start from.
        for (const auto& entry : fs::directory_iterator(fs::path(Engine::BuiltInContentDirectory()) / "skins"))
            fs::copy_file(entry.path(), Root / "skins" / entry.path().filename());
    }
    // The first `count` regular skins, with the mesh path of `brokenSlot` in the skins named in `broken` gone.
    void WriteSet(const std::string& name, int count, const std::set<int>& broken = {}, size_t brokenSlot = 2)
    {
        // `count` must not exceed the skins in the regular set: indexing a non-const json array
        // past its end adds null entries instead of failing.
        nlohmann::json regular = nlohmann::json::parse(std::ifstream(Root / "skins" / "Regular.json"));
        nlohmann::json skins = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
        {
            nlohmann::json skin = regular["skins"][static_cast<size_t>(i)];
            // `broken` holds indices into the set, from 0. With {1, 3} and slot 2, the second and
            // fourth skins ask for meshes/skins/Missing_LOD2 and keep their other paths, so one
            // request of each skin fails while the rest can still load.
            if (broken.contains(i))
                skin["LODReferences"][brokenSlot] = "meshes/skins/Missing_LOD" + std::to_string(brokenSlot);
            skins.push_back(skin);
        }
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before a test loads it.
        std::ofstream(Root / "skins" / (name + ".json")) << nlohmann::json{{"skins", skins}}.dump(1);
    }
};

// Counts the positions in the mesh's own JSON file, which gives the tests an expected value that
// does not pass through the engine's loader. The path comes without its extension, as the skin
// sets write it.
int VertexCountOf(const std::string& meshPath)
{
    std::ifstream file(fs::path(Engine::BuiltInContentDirectory()) / (meshPath + ".json"));
    return static_cast<int>(nlohmann::json::parse(file)["positions"].size());
}

// An actor with eyes, a mouth, a culling proxy and four band renderers.
std::string SkinnedActor(int id, const std::string& name, int skinType, bool isSetup = false)
{
    // Offsets 0 to 6 are the actor, its eyes, jaw, culling proxy, machine and idle state, and 10
    // to 13 the band renderers; MergingActor adds 14 to 17. An actor therefore needs 18 ids from
    // its first. The voice starts as v-none, so a test can tell whether the actor was dressed.
    auto n = [id](int offset) { return std::to_string(id + offset); };
    return R"({"id": )" + n(0) + R"(, "name": ")" + name + R"(", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": )" +
           n(0) + R"(, "component": "Actor"}]}, {"type": "Actor"},
        {"type": "BodyReferencesModule", "_leftEyeTransform": {"ref": )" +
           n(1) + R"(, "component": "Transform"}, "_rightEyeTransform": {"ref": )" + n(2) +
           R"(, "component": "Transform"}},
        {"type": "MouthOpener", "voice": "v-none", "jawBoneArmature": {"ref": )" +
           n(3) + R"(, "component": "Transform"}},
        {"type": "ActorSkinModule", "_isSetup": )" +
           (isSetup ? "true" : "false") + R"(, "_skinType": )" + std::to_string(skinType) +
           R"(, "_cullingGroupElement": {"ref": )" + n(4) + R"(, "component": "ColorCullingOcclude"},
         "_lodRenderers": [{"ref": )" +
           n(10) + R"(, "component": "SkinnedMeshRenderer"}, {"ref": )" + n(11) +
           R"(, "component": "SkinnedMeshRenderer"}, {"ref": )" + n(12) +
           R"(, "component": "SkinnedMeshRenderer"}, {"ref": )" + n(13) + R"(, "component": "SkinnedMeshRenderer"}]}],
      "children": [
        {"id": )" +
           n(1) + R"(, "name": "eye_L"}, {"id": )" + n(2) + R"(, "name": "eye_R"}, {"id": )" + n(3) +
           R"(, "name": "jaw"},
        {"id": )" +
           n(4) + R"(, "name": "CullingProxy", "components": [{"type": "ColorCullingOcclude"}]},
        {"id": )" +
           n(5) + R"(, "name": "Machine", "components": [{"type": "StateMachineModule",
          "_firstState": {"ref": )" +
           n(6) + R"(, "component": "ProbeState"}, "_idleState": {"ref": )" + n(6) +
           R"(, "component": "ProbeState"}}],
         "children": [{"id": )" +
           n(6) + R"(, "name": "Idle", "components": [{"type": "ProbeState", "id": 23}]}]},
        {"id": )" +
           n(10) +
           R"(, "name": "skin_LOD0", "components": [{"type": "SkinnedMeshRenderer", "materials": ["materials/ActorHair"]}]},
        {"id": )" +
           n(11) +
           R"(, "name": "skin_LOD1", "components": [{"type": "SkinnedMeshRenderer", "materials": ["materials/ActorHair"]}]},
        {"id": )" +
           n(12) +
           R"(, "name": "skin_LOD2", "components": [{"type": "SkinnedMeshRenderer", "materials": ["materials/ActorHair"]}]},
        {"id": )" +
           n(13) +
           R"(, "name": "skin_LOD3", "components": [{"type": "SkinnedMeshRenderer", "materials": ["materials/ActorHair"]}]}]})";
}

// The same actor, its band renderers merged one to a band by a SkinsBatcher.
std::string MergingActor(int id, const std::string& name)
{
    // Starts from the plain actor's JSON and adds to it, so both kinds stay alike in everything
    // but the batcher and its target renderers.
    nlohmann::json actor = nlohmann::json::parse(SkinnedActor(id, name, 0));
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json merged = nlohmann::json::array();
    // Each band pairs one body renderer with one merged renderer. For actor 400, band 1 takes the
    // body 411 and merges it into 415. The merged renderer starts disabled, since it has nothing
    // to show before the first merge.
    for (int band = 0; band < 4; ++band)
    {
        nlohmann::json body = {{"ref", id + 10 + band}, {"component", "SkinnedMeshRenderer"}};
        nlohmann::json level = nlohmann::json::object();
        level["renderers"] = nlohmann::json::array({body});
        levels.push_back(level);
        merged.push_back({{"ref", id + 14 + band}, {"component", "SkinnedMeshRenderer"}});
        nlohmann::json renderer = {{"type", "SkinnedMeshRenderer"}, {"enabled", false}};
        renderer["materials"] = nlohmann::json::array({"materials/PeopleMerged"});
        nlohmann::json object = {{"id", id + 14 + band}, {"name", "Merged_LOD" + std::to_string(band)}};
        object["components"] = nlohmann::json::array({renderer});
        actor["children"].push_back(object);
    }
    // Entry n of `levels` and entry n of `batchedSkinnedMeshes` belong to the same band, so the
    // two lists must be filled in the same order.
    nlohmann::json batcher = {{"type", "SkinsBatcher"}, {"levels", levels}, {"batchedSkinnedMeshes", merged}};
    batcher["rootBone"] = {{"ref", id}, {"component", "Transform"}};
    actor["components"].push_back(batcher);
    return actor.dump();
}

// Owns a whole runtime over the altered content folder, and loads a scene of actors with one
// setuper into it. The order of the members matters: Content, DataFolder and Clock come before
// Runtime, because Options() reads the first two while Runtime is being built and Runtime is given
// a pointer to the clock. They are also destroyed after it.
class ActorSkinSetuperTest : public ::testing::Test
{
protected:
    ContentWithSets Content;
    TestSupport::TempDataFolder DataFolder;
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{Options(), &Clock};
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::ContextSystem& Contexts =
        Runtime.AddSubsystem(std::make_unique<Engine::ContextSystem>(Runtime, "templates/ProjectContext"));

    Engine::RuntimeOptions Options()
    {
        // Called from Runtime's initialiser, so it may use only members declared above Runtime.
        Engine::RuntimeOptions options = TestSupport::TestRuntimeOptions(DataFolder);
        options.ContentDirectory = Content.Root.string();
        // A fixed seed makes the random choices repeat from run to run.
        options.RandomSeed = 11;
        return options;
    }

    // Objects of a test's own, each followed by a comma, loaded with the actors.
    std::string ExtraObjects;

    // `regular` and `police` actors, and one set by hand; the setuper takes its skins from `regularSet`.
    void Load(int regular, int police, int uniqueRegular, int uniquePolice,
              const std::string& regularSet = "skins/Regular")
    {
        // Ids run from 100 in steps of 20, wide enough for the 18 an actor can use. ByHand takes
        // the next block after the last actor, so with two actors it has 140. Objects in
        // ExtraObjects must keep clear of these blocks: the merging actor at 400 fits as long as
        // fewer than 15 regular and police actors are loaded.
        std::string objects;
        int id = 100;
        for (int i = 0; i < regular; ++i, id += 20)
            objects += SkinnedActor(id, "Regular_" + std::to_string(i), 0) + ",";
        for (int i = 0; i < police; ++i, id += 20)
            objects += SkinnedActor(id, "Police_" + std::to_string(i), 1) + ",";
        // Marked as already set up, so the setuper has to pass it over. Its name lacks the
        // Regular_ prefix, which keeps it out of the tests that count dressed actors.
        objects += SkinnedActor(id, "ByHand", 0, true) + ",";
        objects += ExtraObjects;
        // The setuper comes last and without a comma, which closes the object list properly
        // whatever stands before it. It lists a single eye colour, so that choice is certain and
        // can be checked by value, while skin and hair have two each.
        objects += R"({"id": 90, "name": "Setuper", "components": [{"type": "ActorSkinSetuper",
            "_uniqueRegularSkins": )" +
                   std::to_string(uniqueRegular) + R"(, "_uniquePoliceSkins": )" + std::to_string(uniquePolice) +
                   R"(, "_regularSkins": ")" + regularSet + R"(",
            "_skinColors": [[0.9, 0.8, 0.7, 1], [0.5, 0.4, 0.3, 1]], "_hairColors": [[0.1, 0.1, 0.1, 1], [0.8, 0.6, 0.2, 1]],
            "_eyeColors": [[0.2, 0.4, 0.6, 1]]}]})";
        // The scene context installs the voiceline bindings for the whole scene; the actors below
        // it have contexts of their own.
        nlohmann::json document = nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Scene", "components": [{"type": "SceneContext", "installers": [{"ref": 2, "component": "VoicelineInstaller"}]}],
             "children": [{"id": 2, "name": "Installers", "components": [{"type": "VoicelineInstaller"}]}]},
            )" + objects + "]}");
        std::string error;
        ASSERT_TRUE(Runtime.Scenes().LoadSceneDocument("SkinScene", document, &error)) << error;
        // The clock is manual, so it is moved by the same step as the frame. This one frame is all
        // the dressing gets before the tests look at it.
        Clock.Advance(1.0f / 60.0f);
        Runtime.Loop().RunFrame(1.0f / 60.0f);
    }

    std::vector<ActorSkinModule*> Modules(const std::string& prefix)
    {
        // Searches the active scene only, which matters to the tests that call Load several times
        // on one runtime. An empty prefix matches every module, ByHand included.
        std::vector<ActorSkinModule*> found;
        for (auto* module : Runtime.Scenes().ActiveScene()->FindObjectsOfType<ActorSkinModule>())
            if (module->GetGameObject().GetName().starts_with(prefix))
                found.push_back(module);
        return found;
    }

    // How many actors wear each skin (skins told apart by their shared meshes).
    static std::map<const void*, int> Wearers(const std::vector<ActorSkinModule*>& modules)
    {
        // Actors in the same skin share one mesh list, so its address serves as the skin's
        // identity. Actors without a skin are left out; a test that needs everyone dressed must
        // check that separately.
        std::map<const void*, int> wearers;
        for (ActorSkinModule* module : modules)
            if (module->SkinRuntime())
                ++wearers[module->SkinRuntime()->LODMeshes.get()];
        return wearers;
    }
};
} // namespace

TEST_F(ActorSkinSetuperTest, EveryActorWearsASkinAndTheSkinsSpreadEvenly)
{
    // Distinct is the smaller of Actors and Unique; the other two are Actors / Distinct rounded up
    // and down. For 7 actors on 3 skins, 7 / 3 gives 3 and 2.
    struct Case
    {
        int Actors, Unique;
        int Distinct, MostWearers, FewestWearers;
    };
    // 40 on 20 wear each twice; 7 on 3 do not divide (3, 2, 2); 2 actors take 2 of 20 skins.
    for (Case c : {Case{40, 20, 20, 2, 2}, Case{7, 3, 3, 3, 2}, Case{2, 20, 2, 1, 1}})
    {
        SCOPED_TRACE(std::to_string(c.Actors) + " actors, " + std::to_string(c.Unique) + " skins");
        Load(c.Actors, 0, c.Unique, 5);
        auto modules = Modules("Regular_");
        ASSERT_EQ(static_cast<int>(modules.size()), c.Actors);
        for (ActorSkinModule* module : modules)
            EXPECT_TRUE(module->SkinRuntime().has_value()) << module->GetGameObject().GetName() << " has no skin";
        auto wearers = Wearers(modules);
        EXPECT_EQ(static_cast<int>(wearers.size()), c.Distinct);
        // No skin can have more wearers than there are actors, so the minimum starts from that
        // number.
        int most = 0, fewest = c.Actors;
        for (const auto& [skin, count] : wearers)
        {
            most = std::max(most, count);
            fewest = std::min(fewest, count);
        }
        EXPECT_EQ(most, c.MostWearers);
        EXPECT_EQ(fewest, c.FewestWearers);
    }
}

TEST_F(ActorSkinSetuperTest, ASkinSetsTheRenderersVoiceEyesAndColoursOfItsActor)
{
    Load(6, 2, 6, 5);
    // Nine modules in all: six regular, two police and the one set by hand, which must come
    // through without a skin.
    for (ActorSkinModule* module : Modules(""))
    {
        const std::string& name = module->GetGameObject().GetName();
        SCOPED_TRACE(name);
        if (name == "ByHand")
        {
            EXPECT_FALSE(module->SkinRuntime()) << "a look set by hand stays";
            continue;
        }
        ASSERT_TRUE(module->SkinRuntime());
        const auto& skin = *module->SkinRuntime();
        const bool police = name.starts_with("Police_");
        EXPECT_EQ(skin.Mesh(0) != nullptr, police) << "only the police load the finest level";
        const auto& renderers = module->Renderers();
        ASSERT_EQ(renderers.size(), 4u);
        // Renderers 0 and 1 both wear level 1, for the police too: their finest level is loaded
        // but sits on no band renderer. From band 1 on, renderer and level have the same index.
        EXPECT_EQ(renderers[0]->SharedMesh(), skin.Mesh(1)) << "the nearest band wears level 1";
        for (size_t r = 1; r < 4; ++r)
            EXPECT_EQ(renderers[r]->SharedMesh(), skin.Mesh(r));
        for (const auto& renderer : renderers)
        {
            EXPECT_FALSE(renderer->IsEnabled()) << "off until the culling shows a band";
            // All four bands share the actor's one material, so a colour set on it holds at every
            // distance.
            EXPECT_EQ(renderer->SharedMaterial(), module->DefaultMaterial());
        }
        // Hair is picked from two colours, so it is compared with what the skin recorded; the eyes
        // have one possible colour.
        EXPECT_EQ(module->DefaultMaterial()->GetColor("_HairColor"), skin.HairColor);
        EXPECT_EQ(module->DefaultMaterial()->GetColor("_EyeColor"), Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));

        auto& body = *module->GetGameObject().GetComponent<Velmora::Actors::BodyReferencesModule>();
        EXPECT_EQ(body.IsMale, skin.IsMale);
        EXPECT_EQ(body.LeftEyeTransform()->GetLocalPosition(), skin.LeftEyeBonePos);
        // A skin stores the left eye only. The right eye is its mirror image across the actor's
        // middle, with x negated: a left eye at x = -0.03 puts the right one at 0.03, at the same
        // height and depth.
        Engine::Vector3 mirrored{-skin.LeftEyeBonePos.x, skin.LeftEyeBonePos.y, skin.LeftEyeBonePos.z};
        EXPECT_EQ(body.RightEyeTransform()->GetLocalPosition(), mirrored);

        // The voice follows the kind of actor and then the skin's sex. Police have one voice for
        // each, so it is exact; regular actors have two, and either will do.
        const std::string& voice = module->GetGameObject().GetComponent<MouthOpener>()->Voice();
        if (police)
            EXPECT_EQ(voice, skin.IsMale ? "v-cop-fox" : "v-cop-eve");
        else if (skin.IsMale)
            EXPECT_TRUE(voice == "v-boy-cal" || voice == "v-boy-dan") << voice;
        else
            EXPECT_TRUE(voice == "v-girl-ada" || voice == "v-girl-bea") << voice;
    }
}

TEST_F(ActorSkinSetuperTest, EachMeshGoesToTheSlotOfItsOwnRequestAndASkinMissingOneIsLeftOut)
{
    // Skins 1 and 3 of five lose their level 2: the other three dress the actors, every slot from its own file.
    Content.WriteSet("Broken", 5, {1, 3});
    // The capture must exist before Load, because the messages are logged while the skins load.
    Engine::LogCapture log;
    Load(6, 0, 5, 5, "skins/Broken");
    // One message for each broken skin, although both name the same missing path.
    EXPECT_EQ(log.Count("Skin mesh 'meshes/skins/Missing_LOD2' did not load"), 2);
    nlohmann::json set = nlohmann::json::parse(std::ifstream(Content.Root / "skins" / "Broken.json"));
    std::set<std::string> worn;
    for (ActorSkinModule* module : Modules("Regular_"))
    {
        ASSERT_TRUE(module->SkinRuntime()) << module->GetGameObject().GetName();
        // The skin is known by its level 1 mesh; every other slot holds the file that skin names for it.
        const auto& skin = *module->SkinRuntime();
        const nlohmann::json* entry = nullptr;
        // A loaded mesh carries its path as its name, which leads from the worn skin back to its
        // entry in the file. `entry` points into `set`, so `set` must stay alive and unchanged
        // while it is used.
        for (const auto& s : set["skins"])
            if (s["LODReferences"][1].get<std::string>() == skin.Mesh(1)->GetName())
                entry = &s;
        ASSERT_NE(entry, nullptr) << skin.Mesh(1)->GetName();
        // Slot 0 is passed over because regular skins do not load their finest level.
        for (size_t slot = 1; slot < 4; ++slot)
        {
            EXPECT_EQ(skin.Mesh(slot)->GetName(), (*entry)["LODReferences"][slot].get<std::string>());
            // The name shows which file was asked for, the vertex count that this file's geometry
            // is in the slot. Together they catch meshes that ended up in each other's places.
            EXPECT_EQ(skin.Mesh(slot)->VertexCount(), VertexCountOf((*entry)["LODReferences"][slot]));
        }
        worn.insert((*entry)["name"].get<std::string>());
    }
    // Five skins were asked for and three are whole; six actors spread over them evenly, so each
    // of the three is worn.
    EXPECT_EQ(worn.size(), 3u);
    for (int broken : {1, 3})
        EXPECT_FALSE(worn.contains(set["skins"][static_cast<size_t>(broken)]["name"].get<std::string>()));
}

TEST_F(ActorSkinSetuperTest, WhenNoSkinLoadsTheActorsKeepTheirLooks)
{
    // Both skins of the set lose their level 1 mesh, which leaves the setuper with nothing to hand
    // out.
    Content.WriteSet("AllBroken", 2, {0, 1}, 1);
    Engine::LogCapture log;
    Load(3, 0, 2, 5, "skins/AllBroken");
    EXPECT_TRUE(log.Contains("Batch load of all LOD meshes failed"));
    for (ActorSkinModule* module : Modules("Regular_"))
    {
        EXPECT_FALSE(module->SkinRuntime());
        // The voice from the scene is still there, so the failed load changed no part of the look.
        EXPECT_EQ(module->GetGameObject().GetComponent<MouthOpener>()->Voice(), "v-none");
    }
}

TEST_F(ActorSkinSetuperTest, OnlyTheRendererOfTheReportedBandShows)
{
    Load(1, 0, 1, 5);
    ActorSkinModule& module = *Modules("Regular_0")[0];
    auto& occlude = *module.GetGameObject().GetComponentInChildren<ColorCullingOcclude>();
    struct Case
    {
        bool Visible;
        int Previous, Current;
        std::vector<bool> Shown;
    };
    // The rows run in order on the same actor, so each starts from the renderers the row before
    // left on, and its Previous is that row's Current. The third row hides the actor without a
    // change of band. Band 4 lies past the four renderers, and there nothing shows.
    for (const Case& c :
         {Case{true, 0, 2, {false, false, true, false}}, Case{true, 2, 1, {false, true, false, false}},
          Case{false, 1, 1, {false, false, false, false}}, Case{true, 1, 3, {false, false, false, true}},
          Case{true, 3, 4, {false, false, false, false}}})
    {
        ColorCullingEvent event;
        event.isVisible = c.Visible;
        event.previousDistance = c.Previous;
        event.currentDistance = c.Current;
        occlude.OnStateChange(event);
        std::vector<bool> shown;
        // All four flags are compared at once, so a renderer left on from the previous band fails
        // the row as surely as a missing one.
        for (const auto& renderer : module.Renderers())
            shown.push_back(renderer->IsEnabled());
        EXPECT_EQ(shown, c.Shown) << "visible " << c.Visible << ", band " << c.Previous << " to " << c.Current;
    }
}

TEST_F(ActorSkinSetuperTest, AMalformedSkinSetIsNamedAndDressesNobody)
{
    struct Case
    {
        const char* Text; // nullptr: no file
        const char* Named;
    };
    // The first and last rows, no file and JSON cut short, are reported by the set's path. Those
    // between are valid JSON with one fault each: `skins` is no list, `IsMale` is absent, the eye
    // position has two numbers, a mesh reference is a number.
    for (Case c :
         {Case{nullptr, "skins/Bad"}, Case{R"({"skins": 3})", "needs a list of \"skins\""},
          Case{R"({"skins": [{"LeftEyeBonePos": [0, 0, 0], "LODReferences": ["a"]}]})", "needs \"IsMale\""},
          Case{R"({"skins": [{"IsMale": true, "LeftEyeBonePos": [0, 0], "LODReferences": ["a"]}]})", "three numbers"},
          Case{R"({"skins": [{"IsMale": true, "LeftEyeBonePos": [0, 0, 0], "LODReferences": [7]}]})", "not a path"},
          Case{"{\"skins\": [", "skins/Bad"}})
    {
        SCOPED_TRACE(c.Text != nullptr ? c.Text : "no file");
        // Clears away the previous row's file; removing one that does not exist is no error.
        fs::remove(Content.Root / "skins" / "Bad.json");
        if (c.Text != nullptr)
            std::ofstream(Content.Root / "skins" / "Bad.json") << c.Text;
        // Every row uses the path skins/Bad, so a cached result of an earlier row could stand in
        // for the new file.
        Runtime.Assets().ClearCache();
        Engine::LogCapture log;
        Load(2, 0, 2, 5, "skins/Bad");
        // ByHand is in the scene as well but needs no skin, so the message counts 2 actors, not 3.
        EXPECT_TRUE(log.Contains("[ActorSkinSetuper] No skins for 2 actors"));
        EXPECT_TRUE(log.Contains(c.Named));
        for (ActorSkinModule* module : Modules("Regular_"))
            EXPECT_FALSE(module->SkinRuntime());
    }
}

TEST_F(ActorSkinSetuperTest, APersonDressedAgainShowsItsPartsAtOnceAndMergesTheNewSkin)
{
    // The merging actor is regular too, which makes three actors for two skins. An even spread
    // puts both skins to use, so at least one of the Regular_ actors wears a different skin from
    // it.
    ExtraObjects = MergingActor(400, "Merging") + ",";
    Load(2, 0, 2, 5);
    ActorSkinModule& module = *Modules("Merging")[0];
    auto& batcher = *module.GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>();
    auto& occlude = *module.GetGameObject().GetComponentInChildren<ColorCullingOcclude>();
    ColorCullingEvent seen;
    seen.isVisible = true;
    seen.currentDistance = 1;
    occlude.OnStateChange(seen);
    // Runs whole frames of 0.1 s: 6.5 s is 65 frames and 5.5 s is 55. Clock and loop move by the
    // same step.
    auto run = [&](float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i)
        {
            Clock.Advance(0.1f);
            Runtime.Loop().RunFrame(0.1f);
        }
    };
    run(6.5f);
    ASSERT_TRUE(batcher.IsMerged());
    ASSERT_TRUE(module.SkinRuntime());
    const auto merged = [&](size_t band) { return batcher.batchedSkinnedMeshes[band].Get(); };
    EXPECT_TRUE(merged(1)->IsEnabled()) << "the band seen shows its merged mesh";
    EXPECT_FALSE(module.Renderers()[1]->IsEnabled());
    // Each band merges a single body, so the merged mesh must have exactly as many vertices as the
    // level it was made from.
    EXPECT_EQ(merged(1)->SharedMesh()->VertexCount(), module.SkinRuntime()->Mesh(1)->VertexCount());

    // Another skin, as a pooled person gets one: the new parts show in the same frame, merged later.
    std::optional<Velmora::Actors::ActorSkinRuntime> other;
    // Skins are told apart by their level 2 mesh. The runtime skin is copied into `other`, ready
    // to be handed to the merging actor.
    for (ActorSkinModule* regular : Modules("Regular_"))
        if (regular->SkinRuntime() && regular->SkinRuntime()->Mesh(2) != module.SkinRuntime()->Mesh(2))
            other = regular->SkinRuntime();
    ASSERT_TRUE(other) << "two skins to swap between";
    // No frame runs between this call and the next four checks, so Setup itself must drop the
    // merge and show the parts. No culling event is sent either: the actor has to remember that
    // band 1 is the one seen.
    module.Setup(*other, false);
    EXPECT_FALSE(batcher.IsMerged());
    EXPECT_FALSE(merged(1)->IsEnabled()) << "never the stale merged mesh";
    EXPECT_TRUE(module.Renderers()[1]->IsEnabled());
    EXPECT_EQ(module.Renderers()[2]->SharedMesh(), other->Mesh(2));
    run(5.5f);
    ASSERT_TRUE(batcher.IsMerged());
    EXPECT_TRUE(merged(1)->IsEnabled());
    EXPECT_FALSE(module.Renderers()[1]->IsEnabled());
    // Band 2 is not on show, yet its merged mesh must come from the new skin as well, or the old
    // body would return when the actor moves away.
    EXPECT_EQ(merged(2)->SharedMesh()->VertexCount(), other->Mesh(2)->VertexCount());
}
