/*
 * Checks a value that places one transform between two pose transforms, set directly or driven by
 * a tween. The fixture reads the object from JSON references, so its three transforms arrive
 * through serialization. Each update sets the local pose of the card from the two poses as they
 * are at that moment, and keeps the value as it was given.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/LerpableTransform/LerpableTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/JsonArchive.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A card under a camera body between a stowed pose and an out pose a quarter turn away, as scene data wires it.
class LerpableTransformTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override
    {
        GameObject& body = PersistentScene().CreateGameObject("Body");
        // The body is moved and turned so that local and world poses differ; an update that mixed
        // up the two spaces would miss the expected pose.
        body.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
        body.GetTransform().SetRotation(Euler({0.0f, 30.0f, 0.0f}));
        for (auto [name, slot] : {std::pair{"Card", &Card}, std::pair{"From", &From}, std::pair{"To", &To}})
        {
            *slot = &PersistentScene().CreateGameObject(name).GetTransform();
            (*slot)->SetParent(&body.GetTransform(), false);
        }
        From->SetLocalPositionAndRotation({0.0f, 0.0f, 0.0f}, Quaternions::Identity);
        To->SetLocalPositionAndRotation({0.0f, 0.2f, 0.4f}, Euler({0.0f, 90.0f, 0.0f}));
        // Far from both poses, so a card that was not placed at all cannot pass as being at the
        // stowed pose.
        Card->SetLocalPosition({9.0f, 9.0f, 9.0f});
        nlohmann::json data = {{"_transform", {{"ref", 1}}}, {"_from", {{"ref", 2}}}, {"_to", {{"ref", 3}}}};
        Lerp = ReadLerp(data);
    }

    LerpableTransform ReadLerp(nlohmann::json data)
    {
        LerpableTransform lerp;
        SerializationContext context;
        context.Assets = &Runtime.Assets();
        context.ResolveObject = [this](const nlohmann::json& reference) -> GameObject*
        {
            // References 1 to 3 pick card, from and to, in the order used by the JSON data in
            // SetUp. Another id resolves to null.
            Transform* byId[] = {Card, From, To};
            const int id = reference.at("ref").get<int>();
            return id >= 1 && id <= 3 ? &byId[id - 1]->GetGameObject() : nullptr;
        };
        JsonArchive archive(Archive::Mode::Read, data, context);
        lerp.Serialize(archive);
        return lerp;
    }

    void ExpectPose(const Vector3& position, float yawDegrees)
    {
        // Both checks measure a difference against zero: a distance for the position and an angle
        // between the rotations, which avoids comparing quaternion components.
        EXPECT_NEAR(Distance(Card->GetLocalPosition(), position), 0.0f, 1e-5f);
        EXPECT_NEAR(Angle(Card->GetLocalRotation(), Euler({0.0f, yawDegrees, 0.0f})), 0.0f, 0.05f);
    }

    Transform* Card = nullptr;
    Transform* From = nullptr;
    Transform* To = nullptr;
    LerpableTransform Lerp;
};
} // namespace

TEST_F(LerpableTransformTest, ValuesPlaceTheNodeBetweenThePosesClampedButStoredAsGiven)
{
    struct Case
    {
        float value;
        Vector3 position;
        float yaw;
    };
    // The outer cases, -0.5 and 2, land exactly on the end poses, yet Value returns them
    // unclamped. Halfway gives half the offset and 45 of the 90 degrees.
    for (const Case& c : {Case{-0.5f, {0.0f, 0.0f, 0.0f}, 0.0f}, Case{0.0f, {0.0f, 0.0f, 0.0f}, 0.0f},
                          Case{0.5f, {0.0f, 0.1f, 0.2f}, 45.0f}, Case{1.0f, {0.0f, 0.2f, 0.4f}, 90.0f},
                          Case{2.0f, {0.0f, 0.2f, 0.4f}, 90.0f}})
    {
        SCOPED_TRACE(c.value);
        Lerp.UpdateLerp(c.value);
        EXPECT_EQ(Lerp.Value(), c.value);
        ExpectPose(c.position, c.yaw);
    }
}

TEST_F(LerpableTransformTest, APoseMovedSinceTheLastUpdateCountsOnTheNext)
{
    Lerp.UpdateLerp(1.0f);
    To->SetLocalPositionAndRotation({1.0f, 0.0f, 0.0f}, Quaternions::Identity);
    // The value is the same as before, so this fails if an unchanged value were taken as a reason
    // to skip the update.
    Lerp.UpdateLerp(1.0f);
    ExpectPose({1.0f, 0.0f, 0.0f}, 0.0f);
}

TEST_F(LerpableTransformTest, ATweenStartsFromTheStoredValueAndDiesWithItsOwner)
{
    Lerp.UpdateLerp(-0.5f);
    // This is the one strong reference in the test. Its reset below ends the tween only as long as
    // the tween does not keep the owner alive itself.
    auto owner = std::make_shared<int>(0);
    Lerp.UpdateLerp(Runtime.Tweens(), 1.0f, 1.0f, owner);
    // The first part of the way runs from -0.5 up to 0: the card stays stowed.
    Frames(6);
    EXPECT_LT(Lerp.Value(), 0.0f);
    EXPECT_GT(Lerp.Value(), -0.5f);
    ExpectPose({0.0f, 0.0f, 0.0f}, 0.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(Lerp.Value(), 1.0f);
    ExpectPose({0.0f, 0.2f, 0.4f}, 90.0f);

    Lerp.UpdateLerp(Runtime.Tweens(), 0.0f, 1.0f, owner);
    Frames(6);
    // Caught partway from 1 down to 0. The 60 further frames were enough to finish the first
    // tween, so a value that stays put means this one was stopped.
    const float reached = Lerp.Value();
    owner.reset();
    Frames(60);
    EXPECT_EQ(Lerp.Value(), reached) << "the owner's end stops the tween";
}
