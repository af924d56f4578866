/*
 * Rolls the paw against an example transform every frame, so the two turn in opposite senses;
 * without an example the paw is left alone.
 */
#include "Player/PlayerLocal/PawRotate.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PawRotate)

void PawRotate::Update()
{
    const Engine::Transform* example = _exampleRotation.Get();
    if (example == nullptr)
        return;
    Engine::Transform& own = GetTransform();
    Engine::Vector3 angles = own.GetLocalEulerAngles();
    const float exampleRoll = example->GetLocalEulerAngles().z;
    // An example roll of 30 gives 60, or −120 for the left paw.
    angles.z = (_isLeft ? -90.0f : 90.0f) - exampleRoll;
    own.SetLocalEulerAngles(angles);
}

void PawRotate::Serialize(Engine::Archive& archive)
{
    archive.Field("_exampleRotation", _exampleRotation);
    archive.Field("_isLeft", _isLeft);
}
