/*
 * Drives the camera template through its cycle: one Use takes a photo, frames pass while the card
 * slides out, and the next Use hands the card over. Grabs are made straight on the grip, since a
 * camera that is not held ignores Use. The photo event fills Seen with what the lens hit, and the
 * card's material shows which picture it bears. With a single card in the pool, a second hand-over
 * has to repaint the card that already shows the first photo.
 */
#include "support/RuntimeFixture.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Polaroid/Photocard.h"
#include "Interactables/Polaroid/Polaroid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The camera's template held (by the grip's flags, as a paw would) in front of three boxes in a row, with a pool
// of a single card, so every hand-over reuses that card.
class PolaroidTest : public TestSupport::RuntimeFixture
{
protected:
    // A member initialiser, so the physics system is in the runtime before SetUp creates bodies
    // and colliders.
    PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<PhysicsSystem>(Runtime));

    void SetUp() override
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Pools", "components": [{"type": "ObjectPoolMaster"}], "children": [
              {"id": 2, "name": "Cards", "components": [
                {"type": "PhotocardObjectPool", "_photocards": [{"ref": 3, "component": "Photocard"}]}], "children": [
                {"id": 3, "name": "LooseCard", "active": false, "components": [
                  {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.08, 0.09, 0.02]},
                  {"type": "Pickup", "_mainGrip": {"ref": 3, "component": "GripCollider"}}, {"type": "GripCollider"},
                  {"type": "Photocard", "_renderer": {"ref": 4, "component": "MeshRenderer"},
                   "_grip": {"ref": 3, "component": "GripCollider"}}],
                 "children": [{"id": 4, "name": "Picture", "components": [
                   {"type": "MeshFilter", "primitive": "Cube"},
                   {"type": "MeshRenderer", "materials": ["materials/PhotoCard"]}]}]}]}]},
            {"id": 10, "name": "Camera", "template": "templates/PolaroidCamera",
             "transform": {"position": [0, 1, 0]}},
            {"id": 20, "name": "Box_0", "transform": {"position": [0, 1, 2]},
             "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
            {"id": 21, "name": "Box_1", "transform": {"position": [0, 1, 3]},
             "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]},
            {"id": 22, "name": "Box_2", "transform": {"position": [0, 1, 4]},
             "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})"),
                                                  "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        // Roots come in the order of the JSON: 0 is the pools, 1 the camera, 2 to 4 the boxes.
        Camera = roots[1]->GetComponent<Polaroid>();
        ASSERT_NE(Camera, nullptr);
        // No real paw carries the camera, so a kinematic body keeps it from falling out of line
        // with the boxes, which share its height of 1.
        roots[1]->GetComponent<Rigidbody>()->SetIsKinematic(true);
        // Only the pool is supplied; the tests run the camera with its other four collaborators
        // null.
        Camera->Construct(nullptr, nullptr, nullptr, nullptr, roots[0]->GetComponent<ObjectPoolMaster>());
        for (int i = 0; i < 3; ++i)
            Boxes[i] = roots[2 + i];
        // The pool has let its card go to the scene root.
        Card = PersistentScene().FindObjectOfType<Photocard>(true);
        ASSERT_NE(Card, nullptr);
        Photographed = Camera->OnObjectPhotographed.Subscribe(
            [this](const Polaroid::Hits& hits)
            {
                // Each event replaces the list, so Seen describes the latest photo only. A slot
                // without a collider becomes null and keeps its place.
                Seen.clear();
                for (const RaycastHit& hit : hits)
                    Seen.push_back(hit.collider.Get() != nullptr ? &hit.collider.Get()->GetGameObject() : nullptr);
            });
        Frames(2);
    }
    // Runs before the members and the base class are destroyed, so the objects leave the scene
    // while the runtime is still there.
    ~PolaroidTest() override { PersistentScene().DestroyAll(); }

    // Gives the grip whose grabbed flags the tests set to hold the camera.
    GripBase& CameraGrip() { return *Camera->GetPickup()->MainGrip(); }
    // A photo, then the card slid out.
    void PhotoUntilReady()
    {
        // The camera must already be held, or no photo starts and the assertion below fails after
        // 90 frames. That assertion leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        Camera->Use();
        for (int i = 0; i < 90 && !Camera->PhotoReady(); ++i)
            Frame();
        ASSERT_TRUE(Camera->PhotoReady());
    }
    std::shared_ptr<Texture> CardPicture()
    {
        // The returned pointer shares ownership, but it dies with the caller's expression and so
        // does not keep a photo alive for the later expired checks.
        return Card->Renderer()->GetMaterial()->GetTexture(Shader::PropertyToID("_BaseMap"));
    }

    Polaroid* Camera = nullptr;
    GameObject* Boxes[3] = {};
    Photocard* Card = nullptr;
    std::vector<GameObject*> Seen;
    ScopedConnection Photographed;
};
} // namespace

TEST_F(PolaroidTest, UseDoesNothingWhileTheCameraIsNotHeld)
{
    Camera->Use();
    EXPECT_FALSE(Camera->IsBusy());
    EXPECT_TRUE(Seen.empty());
}

TEST_F(PolaroidTest, EachPhotoListsItsOwnHitsOnlyAndACameraInTheLeftPawLetsGoOfIt)
{
    CameraGrip().GrabLeft(nullptr);
    ASSERT_NO_FATAL_FAILURE(PhotoUntilReady());
    // The list has HitCount entries however few boxes were hit. The boxes at z = 2, 3 and 4 fill
    // slots 0 to 2, nearest first, and slot 3 stays empty.
    ASSERT_EQ(Seen.size(), Polaroid::HitCount);
    EXPECT_EQ(Seen[0], Boxes[0]);
    EXPECT_EQ(Seen[1], Boxes[1]);
    EXPECT_EQ(Seen[2], Boxes[2]);
    EXPECT_EQ(Seen[3], nullptr);

    // The photo is ready, so this Use hands out the card instead of taking another picture.
    Camera->Use();
    EXPECT_TRUE(Card->GetGameObject().ActiveSelf()) << "the card was handed out";
    EXPECT_FALSE(CameraGrip().IsGrabbedLeft()) << "the left paw let go of the camera";

    // Two boxes gone: the next photo's list holds the one left, nothing the first photo left behind.
    Object::Destroy(Boxes[1]);
    Object::Destroy(Boxes[2]);
    Frames(2);
    // The hand-over released the left grip, so the camera has to be grabbed again before it will
    // take a photo.
    CameraGrip().GrabLeft(nullptr);
    ASSERT_NO_FATAL_FAILURE(PhotoUntilReady());
    ASSERT_EQ(Seen.size(), Polaroid::HitCount);
    EXPECT_EQ(Seen[0], Boxes[0]);
    for (size_t i = 1; i < Seen.size(); ++i)
        EXPECT_EQ(Seen[i], nullptr) << i;
}

TEST_F(PolaroidTest, APhotoIsFreedOnceNeitherACardNorTheSquareShowsIt)
{
    CameraGrip().GrabRight(nullptr);
    ASSERT_NO_FATAL_FAILURE(PhotoUntilReady());
    // A weak pointer, because a shared one would itself keep the photo alive and hide whether the
    // camera and card let go of it.
    std::weak_ptr<RenderTexture> first = Camera->PendingPhoto();
    Camera->Use();
    EXPECT_EQ(CardPicture(), first.lock()) << "the card bears the photo";

    // The right grip is not grabbed again: in this set-up the hand-over leaves it held, unlike the
    // left one in the test above.
    ASSERT_NO_FATAL_FAILURE(PhotoUntilReady());
    EXPECT_FALSE(first.expired()) << "the card still shows the first photo";
    std::weak_ptr<RenderTexture> second = Camera->PendingPhoto();
    Camera->Use();
    EXPECT_EQ(CardPicture(), second.lock());
    // The second picture replaced the first in the only card's material, which was the first
    // photo's last owner.
    EXPECT_TRUE(first.expired()) << "the reused card and the square show the second photo; the first is freed";
}
