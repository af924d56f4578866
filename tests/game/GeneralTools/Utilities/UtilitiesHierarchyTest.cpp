/*
 * Checks helpers that search, address and change the object hierarchy, along with compile-time
 * type queries, layer mask arithmetic and asset path handling. Most tests build a small tree in
 * the persistent scene, call one helper and compare the returned object by address, so a namesake
 * elsewhere in the tree cannot pass. Lookups that fail return null and log, and the tests capture
 * the log to check both halves. Component types serve as tags here, named through type references
 * that can also be read from scene data.
 */
#include "GeneralTools/Utilities/UtilitiesHierarchy.h"
#include "GeneralTools/Utilities/UtilitiesTypeTests.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"

#include <map>
#include <tuple>

using Engine::GameObject;
using Engine::Transform;
using VLM::TypeReference;
namespace Utilities = VLM::Utilities;

namespace
{
// Empty on purpose: the tag lookups go by component type, so presence on an object is all that
// counts.
class HierarchyTagA final : public Engine::Component
{
};
class HierarchyTagB final : public Engine::Component
{
};
class HierarchyRootMarker final : public Engine::Component
{
};

// Accepts zero arguments, which allows the empty list case below, and shows that the helpers work
// on templates other than the standard containers.
template <typename... Args> struct Pack
{
};
struct Base
{
    virtual ~Base() = default;
};
struct Derived : Base
{
};

// The type helpers are compile-time only: a wrong answer fails the build of this file.
static_assert(std::is_same_v<int, Utilities::GetFirstGenericType<std::map<int, float>>>);
static_assert(std::is_same_v<Derived, Utilities::GetFirstGenericType<Pack<Derived>>>);
static_assert(Utilities::ContainsGenericType<std::tuple<int, float, Base>, Base>());
static_assert(!Utilities::ContainsGenericType<std::tuple<int, float>, Base>());
static_assert(!Utilities::ContainsGenericType<Pack<>, int>());
static_assert(Utilities::ImplementsOrInherits<Derived, Base>());
// A class counts as inheriting from itself, as with std::is_base_of.
static_assert(Utilities::ImplementsOrInherits<Base, Base>());
static_assert(!Utilities::ImplementsOrInherits<Base, Derived>());

class UtilitiesHierarchyTest : public TestSupport::RuntimeFixture
{
protected:
    // Without a parent the object becomes a root of the persistent scene.
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        return PersistentScene().CreateGameObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
};
} // namespace

TEST_F(UtilitiesHierarchyTest, ObjectPathsRoundTrip)
{
    GameObject& root = Make("Root");
    GameObject& mid = Make("Mid", &root);
    GameObject& leaf = Make("Leaf", &mid);
    GameObject& single = Make("A");
    EXPECT_EQ("/Root/Mid/Leaf", Utilities::GetGameObjectPath(leaf));
    EXPECT_EQ("/A", Utilities::GetGameObjectPath(single));

    Engine::SceneManager& scenes = Runtime.Scenes();
    EXPECT_EQ(&leaf, Utilities::GetGameObjectFromScenePath(scenes, "/Root/Mid/Leaf"));
    EXPECT_EQ(&single, Utilities::GetGameObjectFromScenePath(scenes, "/A"));

    Engine::LogCapture log;
    // In order: a missing child, a missing root, no leading slash, an empty path, and an empty
    // segment between two slashes.
    for (const char* bad : {"/Root/Nope", "/Nobody", "Root", "", "/Root//Leaf"})
        EXPECT_EQ(nullptr, Utilities::GetGameObjectFromScenePath(scenes, bad)) << bad;
    // A lower bound, because a single failed lookup may log more than one message.
    EXPECT_GE(log.Count("[Utilities]"), 5);
}

TEST_F(UtilitiesHierarchyTest, FindRecursiveSearchesEachSubtreeBeforeLaterSiblings)
{
    GameObject& root = Make("Target");
    GameObject& first = Make("First", &root);
    GameObject& deep = Make("Middle", &first);
    GameObject& grandchild = Make("Target", &deep);
    // This namesake sits higher in the tree than the grandchild but comes after First. A
    // breadth-first search would return it; the expected depth-first search finds the grandchild
    // first.
    Make("Target", &root);
    GameObject& later = Make("Later", &root);
    GameObject& needle = Make("Needle", &later);
    EXPECT_EQ(&grandchild.GetTransform(), Utilities::FindRecursive(root.GetTransform(), "Target"));
    EXPECT_EQ(&grandchild.GetTransform(), Utilities::FindRecursive(first.GetTransform(), "Target"));
    EXPECT_EQ(&needle.GetTransform(), Utilities::FindRecursive(root.GetTransform(), "Needle"));
    // The start itself is never compared, and names are case-sensitive.
    EXPECT_EQ(nullptr, Utilities::FindRecursive(grandchild.GetTransform(), "Target"));
    EXPECT_EQ(nullptr, Utilities::FindRecursive(root.GetTransform(), "target"));
}

TEST_F(UtilitiesHierarchyTest, FindRootParentPrefersTheHighestCarrier)
{
    struct Case
    {
        bool root;
        bool mid;
        bool child;
        const char* expected;
    };
    // The start object itself counts, as the Child case shows, and the last case shows that a
    // level without the component does not end the climb: Root is still found past a bare Mid.
    for (Case c : {Case{false, true, true, "Mid"}, Case{false, false, true, "Child"}, Case{true, true, false, "Root"},
                   Case{false, false, false, nullptr}, Case{true, false, true, "Root"}})
    {
        // Every case builds its own chain. Chains from earlier cases stay in the scene but are not
        // ancestors of this child, so they cannot affect the result.
        GameObject& root = Make("Root");
        GameObject& mid = Make("Mid", &root);
        GameObject& child = Make("Child", &mid);
        for (auto [object, carries] : {std::pair{&root, c.root}, std::pair{&mid, c.mid}, std::pair{&child, c.child}})
            if (carries)
                object->AddComponent<HierarchyRootMarker>();
        HierarchyRootMarker* found = Utilities::FindRootParent<HierarchyRootMarker>(child.GetTransform());
        if (c.expected == nullptr)
            EXPECT_EQ(nullptr, found);
        else
        {
            ASSERT_NE(nullptr, found);
            EXPECT_EQ(c.expected, found->GetGameObject().GetName());
        }
    }
}

TEST_F(UtilitiesHierarchyTest, FindObjectsByTagListsDistinctObjectsInOrderOfDiscovery)
{
    GameObject& both = Make("Both");
    both.AddComponent<HierarchyTagA>();
    both.AddComponent<HierarchyTagB>();
    GameObject& hidden = Make("Hidden");
    hidden.AddComponent<HierarchyTagA>();
    // Inactive objects are left out unless the caller asks for them with the third argument.
    hidden.SetActive(false);
    GameObject& onlyB = Make("OnlyB");
    onlyB.AddComponent<HierarchyTagB>();

    std::vector<TypeReference> types{TypeReference::Of<HierarchyTagA>(), TypeReference::Of<HierarchyTagB>()};
    Engine::SceneManager& scenes = Runtime.Scenes();
    EXPECT_EQ((std::vector<GameObject*>{&both, &onlyB}), Utilities::FindObjectsByTag(scenes, types));
    // Type A yields Both and Hidden, then type B yields Both again and OnlyB; the repeated object
    // keeps its first place and is listed once.
    EXPECT_EQ((std::vector<GameObject*>{&both, &hidden, &onlyB}), Utilities::FindObjectsByTag(scenes, types, true));
    EXPECT_EQ(&both, Utilities::FindObjectByTag(scenes, TypeReference::Of<HierarchyTagB>()));
    hidden.SetActive(true);
    both.SetActive(false);
    // With the active states swapped, Both is skipped although it was created first and carries
    // the component.
    EXPECT_EQ(&hidden, Utilities::FindObjectByTag(scenes, TypeReference::Of<HierarchyTagA>()));

    Engine::LogCapture log;
    // An unknown type name built in code is tolerated with a message, whereas the same name in
    // scene data throws on reading.
    EXPECT_EQ(nullptr, Utilities::FindObjectByTag(scenes, TypeReference{"NoSuchTag"}));
    EXPECT_TRUE(log.Contains("NoSuchTag"));
}

TEST_F(UtilitiesHierarchyTest, TypeReferencesInSceneDataMustNameAComponentClass)
{
    Engine::SerializationContext context;
    context.File = "scenes/Test";
    // Reads a type list through the archive in read mode, so the names are validated while the
    // field is read and errors surface as exceptions.
    auto read = [&](const char* text)
    {
        nlohmann::json node = nlohmann::json::parse(text);
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, node, context);
        std::vector<TypeReference> types;
        archive.Field("_types", types);
        return types;
    };
    // Taken from the type itself, so the test does not depend on how the registered name is
    // spelled.
    std::string name = TypeReference::Of<HierarchyTagA>().TypeName;
    auto types = read(("{\"_types\": [\"" + name + "\"]}").c_str());
    // Must stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(1u, types.size());
    EXPECT_EQ(&Engine::ComponentRegistry::Get<HierarchyTagA>(), types[0].Resolve());
    EXPECT_THROW(read(R"({"_types": ["NoSuchTag"]})"), Engine::SerializationError);
    EXPECT_THROW(read(R"({"_types": [3]})"), Engine::SerializationError);
}

TEST_F(UtilitiesHierarchyTest, ParentToCurrentSceneKeepsTheWorldPose)
{
    ASSERT_TRUE(Runtime.Scenes().LoadScene("TutorialScene"));
    Engine::Scene& active = *Runtime.Scenes().ActiveScene();
    // The first root object is the future parent, so the scene has to contain one before the loose
    // object is added.
    ASSERT_FALSE(active.RootObjects().empty());
    Transform& loose = active.CreateGameObject("Loose").GetTransform();
    loose.SetPositionAndRotation({1, 2, 3}, Engine::Euler(0, 30, 0));
    Utilities::ParentToCurrentScene(loose);
    EXPECT_EQ(&active.RootObjects().front()->GetTransform(), loose.GetParent());
    // The world height survives the new parent, whatever local position that requires.
    EXPECT_NEAR(2.0f, loose.GetPosition().y, 1e-5f);

    // With no active scene left there is nothing to attach to; the call must log and return.
    Runtime.Scenes().UnloadActive();
    Engine::LogCapture log;
    Utilities::ParentToCurrentScene(Make("Orphan").GetTransform());
    EXPECT_TRUE(log.Contains("[Utilities] ParentToCurrentScene"));
}

TEST_F(UtilitiesHierarchyTest, SingleLayerOfAMaskIsItsHighestBit)
{
    struct Case
    {
        int mask;
        int layer;
    };
    // 6 has bits 1 and 2 set, so the answer is 2. The mask 0x80000000 is negative as an int, yet
    // its top bit must still read as layer 31, and 0x7FFFFFFF, with all lower bits set, gives 30.
    for (Case c : {Case{1, 0}, Case{256, 8}, Case{6, 2}, Case{1 << 30, 30}, Case{static_cast<int>(0x80000000u), 31},
                   Case{0x7FFFFFFF, 30}})
    {
        EXPECT_EQ(c.layer, Utilities::ToSingleLayer(c.mask)) << c.mask;
        EXPECT_EQ(c.layer, Utilities::LayerMaskToSingleLayer(c.mask)) << c.mask;
    }
    // An empty mask names no layer: a valid layer comes back, with a message.
    Engine::LogCapture log;
    EXPECT_EQ(0, Utilities::ToSingleLayer(0));
    EXPECT_TRUE(log.Contains("empty layer mask"));
}

TEST_F(UtilitiesHierarchyTest, MaskContainsTakesTheLayerModulo32)
{
    struct Case
    {
        int mask;
        int layer;
        bool contains;
    };
    // Layer 33 wraps to 1 and so matches mask 2, and layer -1 wraps to 31 and matches the top bit.
    // A mask of -1 has every bit set and contains any layer.
    for (Case c :
         {Case{2, 1, true}, Case{2, 0, false}, Case{2, 33, true}, Case{static_cast<int>(0x80000000u), 31, true},
          Case{static_cast<int>(0x80000000u), -1, true}, Case{0, 5, false}, Case{-1, 17, true}})
        EXPECT_EQ(c.contains, Utilities::Contains(c.mask, c.layer)) << c.mask << " " << c.layer;
}

TEST_F(UtilitiesHierarchyTest, LayerAssignmentDownAHierarchy)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grandchild", &child);
    // An inactive child in the middle shows that the layer change passes through inactive objects
    // to those below.
    child.SetActive(false);

    Utilities::SetAbsoluteLayer(root, 5);
    // This variant changes only the descendants and leaves the given object on its old layer; the
    // recursive one further down includes it.
    EXPECT_EQ(0, root.GetLayer());
    EXPECT_EQ(5, child.GetLayer());
    EXPECT_EQ(5, grandchild.GetLayer());

    Utilities::SetGameLayerRecursive(root, 9);
    EXPECT_EQ(9, root.GetLayer());
    EXPECT_EQ(9, child.GetLayer());
    EXPECT_EQ(9, grandchild.GetLayer());
}

TEST_F(UtilitiesHierarchyTest, AssetPathJoinRefusesPathsThatLeaveTheProject)
{
    // Both arguments contain the Assets folder, but the joined path must hold it once.
    EXPECT_EQ("/home/dev/Game/Assets/Art/Bird.png",
              Utilities::GetGlobalAssetPath("/home/dev/Game/Assets", "Assets/Art/Bird.png"));
    // Either separator marks the Assets folder; the joined path keeps the main one.
    EXPECT_EQ("C:\\Game/Assets/a.txt", Utilities::GetGlobalAssetPath("C:\\Game\\Assets", "Assets/a.txt"));
    Engine::LogCapture log;
    // Covers rooted, network share and drive paths, then parent segments with either separator.
    // The entry a/b/.. would stay inside the project but is refused too, so a parent segment is
    // rejected wherever it leads.
    for (const char* bad : {"/etc/passwd", "\\\\server\\share", "C:/Windows", "..", "../secret", "Assets/../../x",
                            "Assets\\..\\..\\x", "a/b/.."})
        EXPECT_FALSE(Utilities::GetGlobalAssetPath("/home/dev/Game/Assets", bad).has_value()) << bad;
    // One message for each of the eight refused paths.
    EXPECT_EQ(8, log.Count("[Utilities] GetGlobalAssetPath refuses"));
    // Dots inside names are fine.
    EXPECT_TRUE(Utilities::GetGlobalAssetPath("/p/Assets", "Assets/..hidden/x..y").has_value());

    // The cut is made at the last Assets folder, not the first.
    EXPECT_EQ("Assets/Tex/T.png", Utilities::GetAssetLocalPath("/home/u/Assets/Art/Assets/Tex/T.png"));
    EXPECT_EQ("Assets/", Utilities::GetAssetLocalPath("/p/Assets/"));
    // The match is case-sensitive, and a path without the folder comes back unchanged.
    EXPECT_EQ("no/assets/here", Utilities::GetAssetLocalPath("no/assets/here"));
}
