/*
 * These tests load scenes from JSON documents and compare the resulting game objects, references
 * and error messages with what each document says. A small test component, Sample, supplies fields
 * of many kinds, so one load runs numbers, text, an enum, a nested struct, a list and two sorts of
 * reference through the serializer. The Load helper puts the objects into the persistent scene,
 * and the failure tests compare that scene's object count before and after a refused document.
 * Other tests write loaded objects back out and load the result again, or ask the scene manager
 * for scenes that it must refuse.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/SceneSerializer.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
enum class Mood
{
    Calm,
    Angry,
};
// The parameter has no name because its value is not used; its type alone picks this overload for
// Mood.
std::span<const std::pair<Mood, const char*>> EnumNames(Mood)
{
    // The array must be static: the returned span points into it and would dangle after the return
    // if it were a plain local.
    static const std::pair<Mood, const char*> names[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};
    return names;
}

struct Tuning
{
    float Speed = 1.0f;
    std::vector<int> Steps;
    void Serialize(Archive& a)
    {
        a.Field("speed", Speed);
        a.Field("steps", Steps);
    }
};

// The member initialisers are the values a field keeps when a document leaves it out, so a test
// can tell a loaded value from an untouched one: Count is 3 here and 9 in kDocument.
class Sample : public Behaviour
{
public:
    int Count = 3;
    float Radius = 0.5f;
    std::string Label = "default";
    Mood CurrentMood = Mood::Calm;
    Vector3 Offset{0.0f};
    Color Tint = Color::White();
    Tuning Settings;
    Ref<GameObject> Target;
    // In a document this is written as the id of a game object, yet it resolves to the Sample on
    // that object, whereas Target resolves to the object itself.
    Ref<Sample> Peer;
    // The strings here are the keys that documents must use. A key that is not named here, such as
    // "colour", makes the load fail as an unknown field instead of being skipped.
    void Serialize(Archive& a) override
    {
        a.Field("count", Count);
        a.Field("radius", Radius);
        a.Field("label", Label);
        a.Field("mood", CurrentMood);
        a.Field("offset", Offset);
        a.Field("tint", Tint);
        a.Field("settings", Settings);
        a.Field("target", Target);
        a.Field("peer", Peer);
    }
};
// Registration ties the class to the "type" text in a document; a type name without it, such as
// "Nope" below, is refused.
BIRDTOWN_REGISTER_COMPONENT(Sample)

class SceneSerializerTest : public TestSupport::RuntimeFixture
{
protected:
    // The name "test.json" is no file on disk. It is passed so that error messages can say which
    // document failed, and the tests look for it there.
    std::vector<GameObject*> Load(const nlohmann::json& document)
    {
        return SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
    }
};

// The two objects refer to each other: the root points forward to id 2, which appears later and
// deeper in the text, and the child points back to id 1. References can therefore be settled only
// once both objects exist. The root leaves out "radius" on purpose, to show that a default
// survives.
const char* kDocument = R"({
  "objects": [
    {"id": 1, "name": "Root", "layer": 3, "tag": "Player",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [
       {"type": "Sample", "count": 9, "label": "root", "mood": "Angry", "offset": [1, 0, 0],
        "tint": "#FF000080", "settings": {"speed": 4, "steps": [1, 2]}, "target": {"ref": 2},
        "peer": {"ref": 2}}
     ],
     "children": [
       {"id": 2, "name": "Child", "active": false,
        "components": [{"type": "Sample", "enabled": false, "peer": {"ref": 1}}]}
     ]}
  ]
})";
} // namespace

TEST_F(SceneSerializerTest, DataOverridesDefaultsAndReferencesResolve)
{
    auto roots = Load(nlohmann::json::parse(kDocument));
    ASSERT_EQ(roots.size(), 1u);
    GameObject& root = *roots[0];
    auto* sample = root.GetComponent<Sample>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Count, 9);
    EXPECT_FLOAT_EQ(sample->Radius, 0.5f) << "code default stays when the data omits the field";
    EXPECT_EQ(sample->CurrentMood, Mood::Angry);
    // The colour text ends in the alpha byte: 0x80 is 128, so alpha becomes 128 / 255, about
    // 0.502.
    EXPECT_NEAR(sample->Tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(sample->Settings.Steps, (std::vector<int>{1, 2}));
    // The child is inactive in the document, so this also relies on Find returning inactive
    // children. The null case is kept apart to let the assertion below stop the test before the
    // pointer is used.
    GameObject* child =
        root.GetTransform().Find("Child") ? &root.GetTransform().Find("Child")->GetGameObject() : nullptr;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(sample->Target.Get(), child);
    EXPECT_EQ(sample->Peer.Get(), child->GetComponent<Sample>());
    EXPECT_EQ(child->GetComponent<Sample>()->Peer.Get(), sample);
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_FALSE(child->GetComponent<Sample>()->IsEnabled());
    EXPECT_EQ(root.GetLayer(), 3);
    // The rotation is compared with a tolerance because the angle may pick up rounding on its way
    // through the transform.
    EXPECT_NEAR(root.GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SceneSerializerTest, WriteThenReadGivesTheSameDocument)
{
    auto roots = Load(nlohmann::json::parse(kDocument));
    nlohmann::json written = SceneSerializer::Write(roots);
    auto again = Load(written);
    // Two written documents are compared, not the written one with kDocument. The writer is thus
    // free to word things differently from the hand-made text, provided that a second pass repeats
    // the first exactly.
    EXPECT_EQ(SceneSerializer::Write(again), written);
}

TEST_F(SceneSerializerTest, ACopyWrittenAndReadAgainKeepsPointingAtObjectsOutsideIt)
{
    auto roots = Load(nlohmann::json::parse(R"({"objects": [
        {"id": 1, "name": "Outside"},
        {"id": 2, "name": "Copied", "components": [{"type": "Sample", "target": {"ref": 1}}]}]})"));
    ASSERT_EQ(roots.size(), 2u);
    // Only the second root is written, so its "target" refers to an object that the new document
    // does not contain.
    nlohmann::json written = SceneSerializer::Write({roots[1]});
    auto copy = Load(written);
    ASSERT_EQ(copy.size(), 1u);
    // The reference has to lead to the very object still living in the scene, hence the pointer
    // comparison.
    EXPECT_EQ(copy[0]->GetComponent<Sample>()->Target.Get(), roots[0]);

    // Gone from the scene: the copy is refused, as for any reference the document does not hold.
    Object::Destroy(roots[0]);
    // One frame runs after Destroy so that the object has left the scene before the same document
    // is loaded again.
    Frame();
    LogCapture log;
    EXPECT_THROW(Load(written), SerializationError);
}

TEST_F(SceneSerializerTest, BadInputNamesFileObjectAndFieldAndLeavesNothing)
{
    struct Case
    {
        const char* Document;
        // Fragments that must each occur somewhere in the message; their order and the text
        // between them are left open.
        std::vector<std::string> Expected;
    };
    // Several numbers are picked because cutting them to 32 bits would give a harmless value:
    // 4294967299 is 2^32 + 3 and would become layer 3, 4294967296 would become 0 and so Calm, and
    // 4294967297 would become 1. Only a range check made before narrowing catches them. List
    // positions in messages count from zero, so the second step is 'steps[1]'.
    std::vector<Case> cases = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", {"test.json", "'A'", "Nope"}},
        {R"({"objects": [{"name": "B", "components": [{"type": "Sample", "count": "many"}]}]})",
         {"test.json", "'B'", "'Sample'", "'count'", "whole number"}},
        {R"({"objects": [{"name": "C", "components": [{"type": "Sample", "colour": 1}]}]})",
         {"'C'", "'colour'", "unknown field"}},
        {R"({"objects": [{"name": "D", "components": [{"type": "Sample", "target": {"ref": 99}}]}]})",
         {"'D'", "'target'", "99"}},
        {R"({"objects": [{"name": "E", "components": [{"type": "Sample", "settings": {"speed": [1]}}]}]})",
         {"'E'", "settings", "'speed'"}},
        {R"({"objects": [{"name": "F", "layer": 40}]})", {"'F'", "layer"}},
        {R"({"things": []})", {"test.json", "objects"}},
        {R"({"objects": [{"name": "G", "id": 1}, {"name": "H", "id": 1}]})", {"'H'", "id 1"}},
        // Integer fields take whole numbers inside their own range, never truncated or wrapped.
        {R"({"objects": [{"name": "I", "components": [{"type": "Sample", "count": 2.5}]}]})",
         {"'I'", "'count'", "expected a whole number, got 2.5"}},
        {R"({"objects": [{"name": "J", "components": [{"type": "Sample", "count": 1e30}]}]})",
         {"'J'", "'count'", "1e+30 is outside -2147483648..2147483647"}},
        {R"({"objects": [{"name": "K", "components": [{"type": "Sample", "count": 1.7e308}]}]})",
         {"'K'", "'count'", "is outside"}},
        {R"({"objects": [{"name": "L", "components": [{"type": "Sample", "count": 3000000000}]}]})",
         {"'L'", "'count'", "3000000000 is outside"}},
        {R"({"objects": [{"name": "M", "components": [{"type": "Sample", "count": 18446744073709551615}]}]})",
         {"'M'", "'count'", "18446744073709551615 is outside"}},
        {R"({"objects": [{"name": "N", "components": [{"type": "Sample", "settings": {"steps": [1, 4294967297]}}]}]})",
         {"'N'", "'steps[1]'", "4294967297 is outside"}},
        {R"({"objects": [{"name": "O", "components": [{"type": "Sample", "mood": 4294967296}]}]})",
         {"'O'", "'mood'", "is outside"}},
        {R"({"objects": [{"name": "P", "layer": 4294967299}]})", {"'P'", "layer", "is outside"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Document);
        size_t before = PersistentScene().ObjectCount();
        try
        {
            Load(nlohmann::json::parse(c.Document));
            // Reached only when Load returns normally. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "expected a SerializationError";
        }
        catch (const SerializationError& e)
        {
            for (const std::string& part : c.Expected)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        // Nothing half-built may stay behind. In the duplicate id case object G is valid by
        // itself, but it must not remain once H is refused.
        EXPECT_EQ(PersistentScene().ObjectCount(), before);
    }
}

TEST_F(SceneSerializerTest, BadSceneFileKeepsTheCurrentScene)
{
    // A scene has to be active first; otherwise there would be nothing for the failed loads to
    // disturb.
    ASSERT_TRUE(Runtime.Scenes().LoadScene("SplashScene"));
    Scene* current = Runtime.Scenes().ActiveScene();
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Runtime.Scenes().LoadScene("NoSuchScene", &error));
    EXPECT_EQ(Runtime.Scenes().ActiveScene(), current);
    EXPECT_NE(error.find("NoSuchScene"), std::string::npos);
    // A name that steps out to a parent folder is refused too, and the active scene is still the
    // one remembered before both attempts.
    EXPECT_FALSE(Runtime.Scenes().LoadScene("../outside", &error));
    EXPECT_EQ(Runtime.Scenes().ActiveScene(), current);
}

TEST_F(SceneSerializerTest, ChildrenNestedPastTheLimitAreRefusedNamingTheFile)
{
    // Built in memory, so the parser's own limit does not apply; moved, never copied (copies recurse).
    auto chain = [](int depth)
    {
        // The chain is built from the inside out: the leaf comes first and each turn wraps it in
        // one more parent. For depth 2 the first turn makes Level1 around Leaf and the second
        // makes Level0 around Level1, so a depth of n gives n + 1 objects.
        nlohmann::json object = {{"name", "Leaf"}};
        for (int i = 0; i < depth; ++i)
        {
            nlohmann::json children = nlohmann::json::array();
            children.push_back(std::move(object));
            // The old value was moved away just above, so the variable is given a fresh object
            // before new keys are set.
            object = nlohmann::json::object();
            object["name"] = "Level" + std::to_string(depth - 1 - i);
            object["children"] = std::move(children);
        }
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back(std::move(object));
        nlohmann::json document = nlohmann::json::object();
        document["objects"] = std::move(objects);
        return document;
    };
    size_t before = PersistentScene().ObjectCount();
    // The limit itself is still accepted: with 64 levels the objects are Level0 to Level63 plus
    // Leaf, which is 65, or the limit plus one.
    auto roots = Load(chain(SceneSerializer::MaxHierarchyDepth));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(PersistentScene().ObjectCount(), before + SceneSerializer::MaxHierarchyDepth + 1);
    // The accepted chain is removed at once, so that the count taken at the start is valid again
    // for the refused documents below.
    Runtime.Behaviours().DestroyGameObjectNow(*roots.front());

    // One level too many and a vastly deeper chain must give the same message. Level64 is the
    // first object whose children lie past the limit, so naming it for 20000 levels as well shows
    // that the error is raised at the limit, not at the bottom.
    for (int depth : {SceneSerializer::MaxHierarchyDepth + 1, 20000})
    {
        SCOPED_TRACE(depth);
        try
        {
            Load(chain(depth));
            ADD_FAILURE() << "expected a SerializationError";
        }
        catch (const SerializationError& e)
        {
            EXPECT_NE(std::string(e.what()).find("test.json: object 'Level64': children nest deeper than 64 levels"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(PersistentScene().ObjectCount(), before);
    }
}
