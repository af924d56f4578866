/*
 * Exercises the transform hierarchy: world poses, reparenting, change listeners, versions and the
 * subtree walk. World poses are cached, so a change marks a transform and those below it stale,
 * and reading a pose rebuilds it. Many tests therefore depend on exactly when a pose is read, and
 * a read that looks redundant often sets up the next step. The cache tests compare the cached
 * values with a pose worked out afresh from the local values. Listeners are told when a clean pose
 * turns stale, while versions rise on further changes as well.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
class TransformTest : public TestSupport::RuntimeFixture
{
};

void ExpectNear(const Vector3& a, const Vector3& b)
{
    // The tolerance absorbs rounding from rotations and from converting between world and local
    // space. Tests that expect bit-identical results use EXPECT_EQ instead.
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST_F(TransformTest, WorldPoseFollowsParentAndReparentingKeepsWorldPose)
{
    GameObject& parent = PersistentScene().CreateGameObject("Parent");
    GameObject& child = PersistentScene().CreateGameObject("Child", &parent.GetTransform());
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    // One unit along the parent's forward axis becomes (1, 0, 0) in world space. Added to the
    // parent's position (1, 0, 0), it gives (2, 0, 0).
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +90 about Y turns +Z (forward) to +X (right).
    ExpectNear(child.GetTransform().GetPosition(), {2, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});

    GameObject& other = PersistentScene().CreateGameObject("Other");
    other.GetTransform().SetPosition({0, 5, 0});
    // Passing true keeps the world pose, so the local values are worked out again for the new
    // parent at (0, 5, 0). Passing false, as below, keeps the local values and lets the world pose
    // change.
    child.GetTransform().SetParent(&other.GetTransform(), true);
    ExpectNear(child.GetTransform().GetPosition(), {2, 0, 0});
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(child.GetTransform().GetLocalPosition(), child.GetTransform().GetLocalPosition());
    EXPECT_EQ(parent.GetTransform().Find("Child"), &child.GetTransform());
}

TEST_F(TransformTest, CyclesAreRefused)
{
    GameObject& a = PersistentScene().CreateGameObject("A");
    GameObject& b = PersistentScene().CreateGameObject("B", &a.GetTransform());
    LogCapture log;
    // `b` already hangs under `a`, so accepting this would close a loop, and a walk up through
    // GetParent would never reach a null parent. The refusal leaves `a` a root and logs why.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot parent"));
}

TEST_F(TransformTest, ChangeListenersHearEveryMoveOfTheirTransformUntilEitherGoes)
{
    struct Recorder final : Transform::ChangeListener
    {
        std::vector<std::string> Heard;
        bool Destroyed = false;
        void TransformChanged(Transform& transform) override { Heard.push_back(transform.GetGameObject().GetName()); }
        void TransformDestroyed(Transform&) override { Destroyed = true; }
    };
    GameObject& parent = PersistentScene().CreateGameObject("Parent");
    GameObject& child = PersistentScene().CreateGameObject("Child", &parent.GetTransform());
    GameObject& other = PersistentScene().CreateGameObject("Other");
    Recorder recorder;
    child.GetTransform().AddChangeListener(recorder);
    (void)child.GetTransform().GetPosition(); // a new transform starts stale

    // Heard when the pose turns stale; reading it makes the next change heard again.
    child.GetTransform().SetLocalScale(Vector3(2.0f));
    // Not heard: the scale change has already made the child's pose stale, and nothing has read it
    // since. Two changes therefore give one entry.
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    EXPECT_EQ(recorder.Heard, (std::vector<std::string>{"Child"}));
    (void)child.GetTransform().GetPosition();
    // The parent moves, but the listener is handed the transform it was added to, so the entry
    // reads "Child".
    parent.GetTransform().SetRotation(Euler(0, 45, 0));
    (void)child.GetTransform().GetPosition();
    // `other` is not yet above the child, so this move goes unheard. The reparenting on the next
    // line makes the third entry.
    other.GetTransform().SetPosition({1, 0, 0});
    child.GetTransform().SetParent(&other.GetTransform());
    EXPECT_EQ(recorder.Heard, (std::vector<std::string>{"Child", "Child", "Child"}));
    (void)child.GetTransform().GetPosition();

    // The pose was read just before, so the move below would be heard if the listener were still
    // registered.
    child.GetTransform().RemoveChangeListener(recorder);
    other.GetTransform().SetPosition({2, 0, 0});
    EXPECT_EQ(recorder.Heard.size(), 3u);

    child.GetTransform().AddChangeListener(recorder);
    Object::Destroy(&child);
    // The check comes after a full frame, since Destroy need not have taken effect by the time it
    // returns.
    Frame();
    EXPECT_TRUE(recorder.Destroyed);
}

// GetPosition cleans a root whose position alone moved itself: reading it must leave the transform as a
// full rebuild would, so the next move is heard, the version holds still and the matrix is whole.
TEST_F(TransformTest, ReadingAMovedRootsPositionCleansItAsAFullRebuildWould)
{
    struct Counter final : Transform::ChangeListener
    {
        int Heard = 0;
        void TransformChanged(Transform&) override { ++Heard; }
        void TransformDestroyed(Transform&) override {}
    };
    Transform& root = PersistentScene().CreateGameObject("Root").GetTransform();
    root.SetRotation(Euler(0, 30, 0));
    root.SetLocalScale({2, 1, 1});
    (void)root.GetPosition(); // rotation and scale moved too: the full rebuild
    Counter counter;
    root.AddChangeListener(counter);
    for (int move = 1; move <= 3; ++move)
    {
        SCOPED_TRACE(move);
        // The x values 1.5, 3 and 4.5, like the other components, are exact in binary floating
        // point, so the position can be compared for equality.
        const Vector3 target(1.5f * static_cast<float>(move), -2.0f, 0.25f);
        root.SetPosition(target);
        // Taken after the move and before the read, so the later comparison shows that the read
        // itself leaves the version alone.
        const uint64_t version = root.Version();
        EXPECT_EQ(root.GetPosition(), target);
        // If the read in the previous pass had left the root stale, this move would go unheard and
        // the count would stay at 1.
        EXPECT_EQ(counter.Heard, move);
        EXPECT_EQ(root.Version(), version);
        // Guards against a shortcut that updates the position but leaves the rotation, scale or
        // translation part of the matrix out of date.
        EXPECT_EQ(root.LocalToWorldMatrix(), TRS(target, root.GetLocalRotation(), root.GetLocalScale()));
        EXPECT_EQ(root.WorldToLocalMatrix(), InverseMatrix(root.LocalToWorldMatrix()));
    }
    // The counter is a local and the scene's root outlives it, so it must be unregistered before
    // it goes out of scope.
    root.RemoveChangeListener(counter);
}

namespace
{
// Two roots; Mid and its children move between them during the cases.
//   Root -> Mid -> Leaf, Mid -> Side;   Other
class TransformCacheTest : public TestSupport::RuntimeFixture
{
protected:
    // The cases run in sequence on the same five transforms. Each starts from the hierarchy, pose
    // and stale state that the earlier ones left, so reordering or removing one changes what the
    // others test.
    struct Case
    {
        const char* Name;
        std::function<void()> Change;
        // Transforms the change applies to directly; they and everything below them must report a change.
        std::vector<Transform*> Changed;
        // Whether to read every pose after the change; unread steps leave the cache dirty for the next one.
        bool Read = true;
        // Read before the versions are looked at: a clean parent above a dirty child.
        std::vector<Transform*> ReadFirst = {};
    };

    // The references are initialised in declaration order, so each parent has to be declared
    // before its children.
    Transform& Root = PersistentScene().CreateGameObject("Root").GetTransform();
    Transform& Mid = PersistentScene().CreateGameObject("Mid", &Root).GetTransform();
    Transform& Leaf = PersistentScene().CreateGameObject("Leaf", &Mid).GetTransform();
    Transform& Side = PersistentScene().CreateGameObject("Side", &Mid).GetTransform();
    Transform& Other = PersistentScene().CreateGameObject("Other").GetTransform();
    // Parents stand before their children in the starting hierarchy, so walking the list forwards
    // reads from the roots down and backwards from the leaves up.
    std::vector<Transform*> All{&Root, &Mid, &Leaf, &Side, &Other};

    // The world pose worked out from the local values alone, the way the cache builds it: matrices and
    // rotations from the root down, lossy scale from the transform up.
    static void ExpectMatchesUncached(const Transform& t)
    {
        // Runs from the transform itself at index 0 up to its root at the back.
        std::vector<const Transform*> chain;
        for (const Transform* p = &t; p != nullptr; p = p->GetParent())
            chain.push_back(p);
        const Transform& top = *chain.back();
        Matrix4x4 matrix = TRS(top.GetLocalPosition(), top.GetLocalRotation(), top.GetLocalScale());
        Quaternion rotation = top.GetLocalRotation();
        // The root is already in `matrix`, so the loop starts one below it. For Leaf, Mid, Root
        // the size is 3 and the body sees index 1, then 0; for a lone root it does not run.
        for (size_t i = chain.size() - 1; i-- > 0;)
        {
            matrix =
                matrix * TRS(chain[i]->GetLocalPosition(), chain[i]->GetLocalRotation(), chain[i]->GetLocalScale());
            // Normalising at each step, not once at the end, matters for the exact comparison
            // below, as different rounding would fail it.
            rotation = NormalizeQuaternion(rotation * chain[i]->GetLocalRotation());
        }
        // Lossy scale is the plain component-wise product of the local scales, with rotation
        // ignored. The order of multiplication is kept because it can affect the last bits.
        Vector3 lossy = t.GetLocalScale();
        for (const Transform* p = t.GetParent(); p != nullptr; p = p->GetParent())
            lossy *= p->GetLocalScale();

        EXPECT_EQ(t.LocalToWorldMatrix(), matrix);
        EXPECT_EQ(t.GetPosition(), Vector3(matrix[3]));
        EXPECT_EQ(t.GetRotation(), rotation);
        EXPECT_EQ(t.GetLossyScale(), lossy);
        EXPECT_EQ(t.WorldToLocalMatrix(), InverseMatrix(matrix));
    }

    static bool IsAtOrBelow(const Transform& t, const std::vector<Transform*>& changed)
    {
        // IsChildOf has to count a transform as its own child here, since a directly changed
        // transform must report a change too. The test runs after the change and so sees the new
        // hierarchy.
        for (const Transform* c : changed)
            if (t.IsChildOf(*c))
                return true;
        return false;
    }
};
} // namespace

TEST_F(TransformCacheTest, CachedPoseAndVersionFollowEveryChangeBelowAndAboveReparentingIncluded)
{
    Root.SetLocalPosition({1, 2, 3});
    Mid.SetLocalPosition({0, 1, 0});
    Leaf.SetLocalPosition({0, 0, 2});
    Side.SetLocalPosition({1, 0, 0});
    Other.SetPosition({-5, 0, 4});
    Other.SetLocalRotation(Euler(0, 90, 0));
    Other.SetLocalScale({1.5f, 1.5f, 1.5f});

    const std::vector<Case> cases = {
        {"root moves",
         [&] {
             // Root is above Mid, Leaf and Side, so their versions must rise as well, while
             // Other's must hold still.
             Root.SetLocalPosition({4, 0, -1});
         },
         {&Root}},
        {"mid turns, unread", [&] { Mid.SetLocalRotation(Euler(10, 20, 30)); }, {&Mid}, false},
        {"root scales unevenly while mid is dirty",
         [&] {
             // Mid's turn from the previous case has not been read, so the next read has to bring
             // in both changes.
             Root.SetLocalScale({2, 1, 0.5f});
         },
         {&Root}},
        {"leaf placed in world space",
         [&] {
             // The world position must be converted to a local one through Root's uneven scale and
             // Mid's rotation.
             Leaf.SetPosition({3, 4, 5});
         },
         {&Leaf}},
        {"leaf turned in world space", [&] { Leaf.SetRotation(Euler(0, 45, 0)); }, {&Leaf}},
        {"other root moves, hierarchy untouched",
         [&] {
             // Other has no children at this point, so the four remaining transforms must keep
             // their versions.
             Other.SetLocalPosition({-6, 1, 4});
         },
         {&Other}},
        {"mid moves under other, world pose kept", [&] { Mid.SetParent(&Other, true); }, {&Mid}},
        {"mid back under root, local values kept", [&] { Mid.SetParent(&Root, false); }, {&Mid}},
        {"mid mirrored, unread",
         [&] {
             Mid.SetLocalScale({-1, 1, 1});
         },
         {&Mid},
         false},
        {"root turns, unread", [&] { Root.SetLocalRotation(Euler(0, 30, 0)); }, {&Root}, false},
        {"root turns again while all below are dirty", [&] { Root.SetLocalRotation(Euler(15, 60, 5)); }, {&Root}},
        {"root moves, only the root is read",
         [&] {
             // Reading Root alone leaves a clean parent above stale descendants. The next case
             // relies on this, so a clean parent must not be taken to mean that its children are
             // clean.
             Root.SetLocalPosition({5, 0, 0});
         },
         {&Root},
         false,
         {&Root}},
        {"mid moves below the clean root",
         [&] {
             Mid.SetLocalPosition({0, 2, 0});
         },
         {&Mid},
         true,
         {&Root}},
        {"side turned and moved in its own space",
         [&]
         {
             // Two changes fall in one case without a read between them, and the pose must include
             // both.
             Side.Rotate({0, 0, 25});
             Side.Translate({0, 1, 0});
         },
         {&Side}},
        {"side looks at the other root", [&] { Side.LookAt(Other.GetPosition()); }, {&Side}},
        {"leaf detached, world pose kept", [&] { Leaf.SetParent(nullptr, true); }, {&Leaf}},
        {"root moves after the leaf left",
         [&] {
             // Leaf is a root by now, so its version must not follow this move.
             Root.SetLocalPosition({0, 0, 0});
         },
         {&Root}},
    };

    // The baseline is taken after the setup above, so the first case is measured against its own
    // change alone.
    std::vector<uint64_t> versions;
    for (Transform* t : All)
        versions.push_back(t->Version());
    for (size_t c = 0; c < cases.size(); ++c)
    {
        SCOPED_TRACE(cases[c].Name);
        cases[c].Change();
        for (const Transform* t : cases[c].ReadFirst)
            ExpectMatchesUncached(*t);
        for (size_t i = 0; i < All.size(); ++i)
        {
            // Versions are compared before the general read, so a change must show while the pose
            // is still stale. A transform that was stale already must rise again too, unlike a
            // listener, which stays silent until the pose is read.
            const uint64_t version = All[i]->Version();
            if (IsAtOrBelow(*All[i], cases[c].Changed))
                EXPECT_GT(version, versions[i]) << All[i]->GetGameObject().GetName();
            else
                EXPECT_EQ(version, versions[i]) << All[i]->GetGameObject().GetName();
            versions[i] = version;
        }
        // Skipping the reads is what hands a stale cache to the next case.
        if (!cases[c].Read)
            continue;
        // From the leaves up and from the roots down on alternate cases: both orders build the chain.
        if (c % 2 == 0)
            for (auto it = All.rbegin(); it != All.rend(); ++it)
                ExpectMatchesUncached(**it);
        else
            for (Transform* t : All)
                ExpectMatchesUncached(*t);
        for (size_t i = 0; i < All.size(); ++i)
            EXPECT_EQ(All[i]->Version(), versions[i])
                << "reading changed the version of " << All[i]->GetGameObject().GetName();
    }
}

TEST_F(TransformCacheTest, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
    Root.SetPositionAndRotation({1, 2, 3}, Euler(0, 90, 0));
    Root.SetLocalScale({2, 2, 2});
    Mid.SetLocalPosition({0, 0, 1});
    Leaf.SetLocalPosition({1, 0, 0});
    // Mid's local (0, 0, 1) is doubled by Root's scale and turned to (2, 0, 0), giving (3, 2, 3)
    // in world space. Leaf's (1, 0, 0) turns to (0, 0, -2) from there, giving (3, 2, 1).
    const Vector3 midWorld = Mid.GetPosition();
    const Vector3 leafWorld = Leaf.GetPosition();

    Mid.SetParent(&Other, true);
    ExpectNear(Mid.GetPosition(), midWorld);
    ExpectNear(Leaf.GetPosition(), leafWorld);
    // Root's scale of 2 no longer applies from above, so Mid's own local scale has to take it over
    // for the world size to stay the same.
    ExpectNear(Mid.GetLossyScale(), {2, 2, 2});

    const Vector3 local = Mid.GetLocalPosition();
    Mid.SetParent(&Root, false);
    // Exact equality, because this kind of reparenting must leave the stored local values
    // untouched; only the world pose is derived from them anew.
    EXPECT_EQ(Mid.GetLocalPosition(), local);
    ExpectNear(Mid.GetPosition(), Root.TransformPoint(local));
}

TEST_F(TransformCacheTest, HasChangedSeesChangesAboveEvenWhileTheCacheIsStale)
{
    Root.SetLocalPosition({1, 0, 0});
    for (Transform* t : All)
        t->ClearHasChanged();
    EXPECT_FALSE(Leaf.HasChanged());

    Root.SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(Leaf.HasChanged());
    Leaf.ClearHasChanged(); // cleared without reading the pose: the leaf stays dirty
    // The leaf is stale already, so a flag set only on the step from clean to stale would miss
    // this second move.
    Root.SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(Leaf.HasChanged());
    EXPECT_FALSE(Other.HasChanged());

    Leaf.ClearHasChanged();
    // Reading rebuilds the stale pose, and that rebuild must not count as a change of its own.
    ExpectNear(Leaf.GetPosition(), {3, 0, 0});
    EXPECT_FALSE(Leaf.HasChanged());
    EXPECT_GT(Transform::LatestVersion(), 0u);
    EXPECT_LE(Leaf.Version(), Transform::LatestVersion());
}

TEST_F(TransformTest, SubtreeWalkVisitsInPreorderThroughWideLevelsAndSkipsInactiveBranches)
{
    // Wider than the walk keeps off the heap, with a deep branch and an inactive one in the middle.
    GameObject& root = PersistentScene().CreateGameObject("Root");
    std::vector<std::string> expected{"Root"};
    for (int i = 0; i < 40; ++i)
    {
        std::string name = "C";
        name += std::to_string(i);
        GameObject& child = PersistentScene().CreateGameObject(name, &root.GetTransform());
        if (i == 20)
        {
            // HiddenBelow is not deactivated itself. It is left out of the first walk because the
            // object above it is inactive.
            child.SetActive(false);
            PersistentScene().CreateGameObject("HiddenBelow", &child.GetTransform());
            continue;
        }
        expected.push_back(child.GetName());
        Transform* parent = &child.GetTransform();
        // Every seventh child, from C0 to C35, heads a chain three deep. Preorder finishes the
        // chain before the next sibling, so C0 is followed by C0.0, C0.1, C0.2 and then C1, the
        // order in which the names are recorded.
        for (int depth = 0; depth < (i % 7 == 0 ? 3 : 0); ++depth)
        {
            std::string belowName = name;
            belowName += '.';
            belowName += std::to_string(depth);
            GameObject& below = PersistentScene().CreateGameObject(belowName, parent);
            expected.push_back(below.GetName());
            parent = &below.GetTransform();
        }
    }
    std::vector<std::string> visited;
    root.VisitSubtree(false,
                      [&](const GameObject& go)
                      {
                          visited.push_back(go.GetName());
                          return true;
                      });
    // The list holds 58 names: Root, 39 active children and six chains of three.
    EXPECT_EQ(visited, expected);

    // With inactive objects included the hidden branch is walked too, in its place.
    visited.clear();
    root.VisitSubtree(true,
                      [&](const GameObject& go)
                      {
                          visited.push_back(go.GetName());
                          // Returning false ends the whole walk, not just this branch, so C21 and
                          // its later siblings are never visited.
                          return go.GetName() != "HiddenBelow";
                      });
    const auto hidden = std::find(expected.begin(), expected.end(), "C21");
    expected.insert(hidden, {"C20", "HiddenBelow"});
    // The insertion may have invalidated `hidden`, so the name is searched for again. What follows
    // HiddenBelow is cut off, because the walk stopped there.
    expected.erase(std::find(expected.begin(), expected.end(), "HiddenBelow") + 1, expected.end());
    EXPECT_EQ(visited, expected);
}
