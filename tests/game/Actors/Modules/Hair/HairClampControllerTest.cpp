// The clamp texture on the real renderer: white with no clamp, a worn clamp's mask laid in once however
// often it is reported, rebuilt (to white and the clamps left) on every detach, even of a clamp it never
// had; one subscription per head socket while enabled and none while disabled.
#include "engine/render/RenderFixture.h"

#include "Actors/Modules/Hair/HairClampController.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace
{
// Holds one hair object whose controller listens to one head socket, plus two socketables: a clamp
// with a mask texture and a key without one. Tests report attaches and detaches by hand and count
// dark texels to see what was drawn.
class HairClampControllerTest : public RenderTesting::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // Physics joins the runtime before the objects are made, since the scene holds rigidbodies
        // and colliders.
        _runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*_runtime));
        const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Hair", "components": [
                {"type": "MeshFilter", "primitive": "Sphere"},
                {"type": "MeshRenderer", "materials": ["materials/ActorHairMask"]},
                {"type": "HairClampController", "_renderer": {"ref": 1, "component": "MeshRenderer"},
                 "_headSockets": [{"ref": 2, "component": "SocketSimple"}], "_resolution": 16,
                 "_blitMaterial": "materials/HairClampBlit"}]},
            {"id": 2, "name": "HeadSocket", "transform": {"position": [0, 5, 0]},
             "components": [{"type": "SocketSimple", "_attachPoint": {"ref": 2}}]},
            {"id": 3, "name": "Clamp", "transform": {"position": [3, 0, 0]}, "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.05, 0.02, 0.02]},
                {"type": "Socketable"}, {"type": "HairClampWearing", "Texture": "textures/HairSides"}]},
            {"id": 4, "name": "Key", "transform": {"position": [-3, 0, 0]}, "components": [
                {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"}, {"type": "Socketable"}]}]})");
        auto roots = Engine::SceneSerializer::Instantiate(document, "Clamps", *_scene, nullptr, _runtime->Assets());
        // Roots come back in document order, so these positions must follow the order of the
        // objects above: hair, socket, clamp, key.
        Controller = roots.at(0)->GetComponent<HairClampController>();
        Socket = roots.at(1)->GetComponent<SocketBase>();
        Clamp = roots.at(2)->GetComponent<Socketable>();
        Key = roots.at(3)->GetComponent<Socketable>();
        // One frame lets the components start, so the controller is listening before a test
        // reports anything.
        RunFrame();
    }
    // Texels of the clamp texture whose red is dark.
    int DarkTexels()
    {
        // Reads the texture back from the GPU without blocking: the request is queued, then frames
        // are run until its callback has filled the bytes.
        std::vector<uint8_t> bytes;
        bool done = false;
        _renderer->Readback().Request(Controller->ClampTexture(), 0,
                                      [&](Engine::AsyncGPUReadbackRequest& request)
                                      {
                                          // On an error the bytes stay empty but the wait still
                                          // ends, and the size check below reports the failure.
                                          if (!request.HasError())
                                              request.GetData(bytes);
                                          done = true;
                                      });
        // The first 20 frames run at full speed, as the answer usually needs few; after that each
        // waits a millisecond to give the GPU time. The cap turns an answer that never comes into
        // a failed check instead of a hang.
        for (int i = 0; i < 2000 && !done; ++i)
        {
            RunFrame();
            if (i >= 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // 16 by 16 texels of four bytes each, 1024 in all; the 16 is the _resolution set in the
        // scene.
        EXPECT_EQ(bytes.size(), 16u * 16u * 4u);
        int dark = 0;
        // Steps from texel to texel and looks at the first byte, the red one; below 128 of 255
        // counts as dark.
        for (size_t i = 0; i < bytes.size(); i += 4)
            dark += bytes[i] < 128 ? 1 : 0;
        return dark;
    }

    HairClampController* Controller = nullptr;
    SocketBase* Socket = nullptr;
    Socketable* Clamp = nullptr;
    Socketable* Key = nullptr;
};
} // namespace

TEST_F(HairClampControllerTest, AWornClampShowsOnceAndLeavesWithItsDetach)
{
    ASSERT_NE(Controller, nullptr);
    EXPECT_EQ(DarkTexels(), 0) << "no clamp: plain white";

    // The socket's own event brings the clamp to the controller through its subscription; the
    // direct call after it is the second report of the same clamp.
    Socket->Attached(Clamp, false);
    Controller->OnAttached(Clamp, false);
    EXPECT_EQ(Controller->ClampCount(), 1u) << "the same clamp is worn once";
    // Kept as the reference for the later rebuild, since the exact count depends on the mask
    // image.
    const int worn = DarkTexels();
    EXPECT_GT(worn, 0) << "its mask is laid into the clamp texture";

    // The key is a Socketable like the clamp but has no HairClampWearing, which is what makes
    // something count as a clamp.
    Controller->OnAttached(Key, false);
    EXPECT_EQ(Controller->ClampCount(), 1u) << "a socketable that is no clamp is not worn";
    // The rebuild starts from white, so it has to lay the worn clamp's mask in again; without that
    // the count would drop to 0 here.
    Controller->OnUnattached(Key);
    EXPECT_EQ(DarkTexels(), worn) << "a detach of something never worn rebuilds to the same texture";

    Socket->Unattached(Clamp);
    EXPECT_EQ(Controller->ClampCount(), 0u);
    EXPECT_EQ(DarkTexels(), 0);
}

TEST_F(HairClampControllerTest, ItListensToItsHeadSocketsOnlyWhileEnabled)
{
    // Repeated rounds expose subscriptions that pile up: a leak of one pair per round would show 4
    // and then 6 instead of 2.
    for (int round = 0; round < 3; ++round)
    {
        Controller->SetEnabled(false);
        EXPECT_EQ(Controller->SubscriptionCount(), 0u);
        // The socket raises its event as usual; with no subscription left, nothing carries it to
        // the controller.
        Socket->Attached(Clamp, false);
        EXPECT_EQ(Controller->ClampCount(), 0u) << "a disabled controller hears no socket";
        Controller->SetEnabled(true);
        EXPECT_EQ(Controller->SubscriptionCount(), 2u) << "attach and detach of the one socket";
    }
    // After all the switching, the socket's event must still reach the controller.
    Socket->Attached(Clamp, false);
    EXPECT_EQ(Controller->ClampCount(), 1u);
}
