/*
 * Runs a reusable drop through its cycle: Prepare resets the body, the materials and the dissolve
 * time and switches the object on, Update starts the dissolve once that time has passed, and the
 * dissolve routine fades the drop and switches it off again. FixedUpdate meanwhile passes the
 * body's velocity to the materials. The flag and the routine handle are kept in step, so that one
 * dissolve runs at a time.
 */
#include "Actors/Modules/Tears/Tear.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Tear)

namespace
{
int VelocityId()
{
    // Looked up on the first call and kept, so the per-step material writes do not repeat the
    // search by name.
    static const int id = Engine::Shader::PropertyToID("_Velocity");
    return id;
}
int SeedId()
{
    static const int id = Engine::Shader::PropertyToID("_Seed");
    return id;
}
int DissolveId()
{
    static const int id = Engine::Shader::PropertyToID("_Dissolve");
    return id;
}
} // namespace

void Tear::Serialize(Engine::Archive& archive)
{
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_dissolveDelay", _dissolveDelay);
    archive.Field("_dissolveDuration", _dissolveDuration);
    archive.Field("_meshRenderers", _meshRenderers);
    archive.Field("_collider", _collider);
    archive.Field("_seed", _seed);
}

void Tear::SetDissolveValue(float value)
{
    for (const auto& rendererRef : _meshRenderers)
        if (Engine::MeshRenderer* renderer = rendererRef.Get())
            for (const auto& material : renderer->SharedMaterials())
                if (material)
                    material->SetFloat(DissolveId(), value);
}

void Tear::Prepare()
{
    if (_isDissolving)
        StopRoutine(_dissolveRoutine);
    _dissolveRoutine = {};
    _isDissolving = false;
    SetDissolveValue(0.0f);
    // Fixed at this moment: readied at 10 s with a delay of 7 s, the drop dissolves on the first
    // update after 17 s. A delay set later counts from the next Prepare.
    _dissolveTime = GetWorld().GetTime().GameTime() + _dissolveDelay;
    if (Engine::Rigidbody* body = _rigidbody.Get())
    {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetVelocity(Engine::Vector3(0.0f));
        body->SetAngularVelocity(Engine::Vector3(0.0f));
    }
    if (Engine::Collider* collider = _collider.Get())
        collider->SetIsTrigger(false);
    // Comes last, so the drop wakes with its old motion and dissolve already cleared.
    GetGameObject().SetActive(true);
}

void Tear::Update()
{
    if (GetWorld().GetTime().GameTime() > _dissolveTime)
        Dissolve(_dissolveDuration);
}

void Tear::FixedUpdate()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    Engine::Vector3 velocity = body != nullptr ? body->GetVelocity() : Engine::Vector3(0.0f);
    for (const auto& rendererRef : _meshRenderers)
        if (Engine::MeshRenderer* renderer = rendererRef.Get())
            for (const auto& material : renderer->SharedMaterials())
                if (material)
                {
                    // The colour is just a carrier for the vector: x, y and z travel as red, green
                    // and blue, and may be negative.
                    material->SetColor(VelocityId(), Engine::Color(velocity.x, velocity.y, velocity.z, 0.0f));
                    material->SetFloat(SeedId(), _seed);
                }
}

void Tear::OnDisable()
{
    // A drop switched off mid-dissolve starts afresh when it is next readied.
    if (_dissolveRoutine)
        StopRoutine(_dissolveRoutine);
    _dissolveRoutine = {};
    _isDissolving = false;
}

void Tear::Dissolve(float time)
{
    // Update calls this on each frame past the dissolve time, so repeated calls must not start a
    // second routine.
    if (_isDissolving)
        return;
    _isDissolving = true;
    _dissolveRoutine = StartRoutine(DissolveRoutine(time));
}

Engine::Routine Tear::DissolveRoutine(float time)
{
    Engine::WaitForNextFrame next;
    float progress = 0.0f;
    while (progress < 1.0f)
    {
        SetDissolveValue(progress);
        // Progress is the share of the duration that has passed: at 0.5 s and 0.02 s frames it
        // grows by 0.04, about 25 frames in all. A duration of zero or less finishes after one
        // frame instead of dividing by it.
        progress += time > 0.0f ? GetWorld().GetTime().DeltaTime() / time : 1.0f;
        co_await next;
    }
    // The materials are shared, so a value left near 1 would keep other drops that use them
    // dissolved.
    SetDissolveValue(0.0f);
    // Flag and handle are cleared before the object goes inactive, so OnDisable finds no routine
    // to stop while this one is still running.
    _isDissolving = false;
    _dissolveRoutine = {};
    GetGameObject().SetActive(false);
}
