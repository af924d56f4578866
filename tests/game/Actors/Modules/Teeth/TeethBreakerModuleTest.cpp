/*
 * Checks which hits break a tooth and what becomes of the broken ones, on a mouth of three teeth
 * built as JSON text. A hit goes straight into TeethBreakerModule; a broken tooth has its object
 * switched off, and a loose copy is placed in the scene and listed in LooseTeeth(). The tests
 * count the whole teeth on the face and the loose ones apart, since the list of loose teeth is
 * limited and the face is not affected by that limit.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Teeth/TeethBreakerModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using Velmora::Actors::TeethBreakerModule;

namespace
{
// A mouth with three teeth 3 cm apart along x at the height of 1.6 m, spitting along +z; at most
// `maxLoose` loose teeth.
std::string Mouth(int maxLoose)
{
    // Two lists are built side by side: the tooth objects, and the records through which the
    // module refers to them.
    std::string teeth, records;
    for (int i = 0; i < 3; ++i)
    {
        // The ids 20, 21 and 22 tie each record to its tooth; tooth 1, for example, has id 21 and
        // stands at x = 0.03.
        std::string id = std::to_string(20 + i);
        teeth += std::string(i ? "," : "") + R"({"id": )" + id + R"(, "name": "Tooth)" + std::to_string(i) +
                 R"(", "transform": {"position": [)" + std::to_string(0.03 * i) + R"(, 1.6, 0.1]},
                 "components": [{"type": "BoxCollider", "size": [0.01, 0.01, 0.01]},
                                {"type": "MeshFilter", "primitive": "Cube"}, {"type": "MeshRenderer"}]})";
        // The tooth's own transform serves as its spawn point, so the loose copy is expected
        // exactly where the tooth was.
        records += std::string(i ? "," : "") + R"({"Collider": {"ref": )" + id +
                   R"(, "component": "BoxCollider"}, "MeshFilter": {"ref": )" + id +
                   R"(, "component": "MeshFilter"}, "MeshRenderer": {"ref": )" + id +
                   R"(, "component": "MeshRenderer"}, "SpawnPoint": {"ref": )" + id + R"(, "component": "Transform"}})";
    }
    return R"({"id": 10, "name": "Face", "components": [
        {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]},
        {"type": "Actor"}, {"type": "BodyReferencesModule"},
        {"type": "TeethBreakerModule", "_maxLooseTeeth": )" +
           std::to_string(maxLoose) + R"(, "_spitForward": {"ref": 11, "component": "Transform"}, "_teeth": [)" +
           records + R"(]}],
      "children": [{"id": 11, "name": "MouthFront", "transform": {"position": [0, 1.6, 0.12]}}, )" +
           teeth + "]}";
}

class TeethBreakerModuleTest : public TestSupport::ActorSceneFixture
{
protected:
    TeethBreakerModule* Teeth = nullptr;

    void Load(int maxLoose)
    {
        std::string error;
        ASSERT_TRUE(LoadScene(Mouth(maxLoose), &error)) << error;
        Frame();
        Teeth = Find<TeethBreakerModule>("Face");
        ASSERT_NE(Teeth, nullptr);
    }
    // A broken tooth stays in Teeth() with its object inactive, so the active ones are counted and
    // not the entries.
    int Whole() const
    {
        int whole = 0;
        for (const auto& tooth : Teeth->Teeth())
            whole += tooth.Collider->GetGameObject().ActiveSelf() ? 1 : 0;
        return whole;
    }
    // Only the place and the strength of the hit vary between the tests; the impulse points along
    // +z.
    static HitParams Punch(const Engine::Vector3& at, float impulse)
    {
        return HitParams({}, ImpactType::None, {}, at, Engine::Vector3(0.0f, 0.0f, impulse), 1.0f, -1);
    }
};
} // namespace

TEST_F(TeethBreakerModuleTest, AHardHitNearAToothBreaksItAndSpitsALooseCopy)
{
    Load(8);
    // The nearest tooth is at z = 0.1, so this strong hit misses by distance alone. The next one
    // is dead on and fails by strength alone.
    Teeth->OnHit(Punch({0.0f, 1.6f, 0.151f}, 5.0f));
    EXPECT_EQ(Whole(), 3) << "0.051 m away is beyond reach";
    Teeth->OnHit(Punch({0.0f, 1.6f, 0.1f}, 1.99f));
    EXPECT_EQ(Whole(), 3) << "too weak";
    // An impulse of exactly 2 is enough. Only one tooth breaks, though the neighbour 0.03 m away
    // is also within reach.
    Teeth->OnHit(Punch({0.0f, 1.6f, 0.1f}, 2.0f));
    EXPECT_EQ(Whole(), 2);
    ASSERT_EQ(Teeth->LooseTeeth().size(), 1u);
    Engine::GameObject* loose = Teeth->LooseTeeth()[0].Get();
    ASSERT_NE(loose, nullptr);
    EXPECT_LT(Engine::Distance(loose->GetTransform().GetPosition(), Engine::Vector3(0.0f, 1.6f, 0.1f)), 1e-4f);
    Frame();
    EXPECT_GT(loose->GetComponent<Engine::Rigidbody>()->GetVelocity().z, 1.0f) << "spat out of the mouth";

    // The same hit again: the first tooth is broken and no longer counts, so the nearest whole
    // one, 0.03 m away, is taken.
    Teeth->OnHit(Punch({0.0f, 1.6f, 0.1f}, 2.0f));
    EXPECT_EQ(Whole(), 1) << "the neighbour breaks next";
}

TEST_F(TeethBreakerModuleTest, OnlyTheNewestLooseTeethStayInTheTown)
{
    Load(2);
    // Neither reach nor strength matters here: the third tooth is 0.06 m from this point and the
    // vector is zero, yet all three break.
    Teeth->BreakAllTeeth({0.0f, 1.6f, 0.1f}, Engine::Vector3(0.0f));
    EXPECT_EQ(Whole(), 0);
    EXPECT_EQ(Teeth->LooseTeeth().size(), 2u);
    // The limit of two applies to the list at once; the objects in the scene are counted after a
    // frame, when the surplus one is really gone.
    Frame();
    int loose = 0;
    // Loose teeth are root objects of the active scene, not children of the face, so they are
    // looked for among the roots by name.
    for (Engine::GameObject* root : ActiveScene().RootObjects())
        loose += root->GetName() == "LooseTooth" ? 1 : 0;
    EXPECT_EQ(loose, 2) << "the oldest was removed, not left behind";
}
