#pragma once
// Copies the baked lighting of one renderer onto another, for objects that share a lightmapped twin:
// lightmap index and scale-offset and the light-probe usage. Set up by tools (Reset picks the target),
// applied before the first frame. A scene component; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class MeshRenderer;
}

class StealLightmap final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // Authoring set-up: the target becomes the first mesh renderer on this object or its children.
    void Reset();
    // Copies from lightmappedObject to targetRenderer; nothing when either is missing.
    void Start() override;

    Engine::Ref<Engine::MeshRenderer> targetRenderer;
    Engine::Ref<Engine::MeshRenderer> lightmappedObject;
};
