#pragma once
// Shows the instant camera's selfie preview while its lens faces the viewer: every frame, the lens direction
// (LocalDirection in this object's space) is compared with the direction to the main camera. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class MeshRenderer;
} // namespace Engine

class SelfieActivator final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Update() override;

    Engine::Ref<Engine::MeshRenderer> SelfiePhotoMesh;
    Engine::Vector3 LocalDirection{0.0f, 0.0f, 1.0f};
    // Dot product of the two directions above which the preview shows (0.4 is about 66 degrees off the axis).
    float MinDirectionSimilarity = 0.4f;
    bool IsSelfieMode = false;
};
