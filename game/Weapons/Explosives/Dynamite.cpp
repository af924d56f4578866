/*
 * Runs the burning fuse as one tween sequence whose completion sets off the explosion. Initialize
 * has to run before Activate, because it records the flame's path and the material that Deactivate
 * puts back. Explode ends in the virtual Deactivate, so the fuse is reset in the same way after an
 * explosion and after an early disarm.
 */
#include "Weapons/Explosives/Dynamite.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(Dynamite)

void Dynamite::Serialize(Engine::Archive& archive)
{
    Explosive::Serialize(archive);
    archive.Field("_duration", _duration);
    archive.Field("_fuseRenderer", _fuseRenderer);
    archive.Field("_flameFx", _flameFx);
    archive.Field("_startEndFlamePoints", _startEndFlamePoints);
}

void Dynamite::Initialize()
{
    if (_fuseRenderer)
        _defaultFuseMaterial = _fuseRenderer->SharedMaterial();
    // Cleared first, so that another run does not append the same path twice. Empty points are
    // skipped, and the kept positions are local ones.
    _startEndFlamePositions.clear();
    for (const Engine::Ref<Engine::Transform>& point : _startEndFlamePoints)
        if (point)
            _startEndFlamePositions.push_back(point->GetLocalPosition());
    Explosive::Initialize();
}

void Dynamite::Activate()
{
    Explosive::Activate();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    std::shared_ptr<Engine::Material> fuse = _fuseRenderer ? _fuseRenderer->GetMaterial() : nullptr;
    _explosionSequence = tweens.CreateSequence();
    if (_flameFx && !_startEndFlamePositions.empty())
    {
        Engine::Ref<Engine::Transform> flame = _flameFx;
        flame->SetLocalPosition(_startEndFlamePositions.front());
        flame->GetGameObject().SetActive(true);
        _explosionSequence.Append(tweens
                                      .Path([flame]
                                            { return flame ? flame->GetLocalPosition() : Engine::Vector3(0.0f); },
                                            [flame](Engine::Vector3 p)
                                            {
                                                if (flame)
                                                    flame->SetLocalPosition(p);
                                            },
                                            _startEndFlamePositions, _duration, Engine::PathType::Linear, 10)
                                      .SetEase(Engine::Ease::Linear));
    }
    else
    {
        // Without a flame or a path the sequence still needs its length: the empty interval keeps
        // the explosion at _duration, 3 seconds by default, even when there is no fuse material
        // either.
        _explosionSequence.AppendInterval(_duration);
    }
    if (fuse)
    {
        fuse->SetFloat("_AlphaOffset", 0.0f);
        // Joined, not appended, so the fuse burns away alongside the flame and the whole takes 3
        // seconds by default, not 6.
        _explosionSequence.Join(
            tweens.Value(0.0f, 1.0f, _duration, [fuse](float alpha) { fuse->SetFloat("_AlphaOffset", alpha); })
                .SetEase(Engine::Ease::Linear));
    }
    // The zero vector makes Explode use the position the stick has when the fuse ends, not the one
    // where it was lit.
    _explosionSequence.OnComplete([this] { Explode(Engine::Vector3(0.0f)); });
}

void Dynamite::Deactivate()
{
    Explosive::Deactivate();
    if (_fuseRenderer && _defaultFuseMaterial)
        _fuseRenderer->SetSharedMaterial(_defaultFuseMaterial);
    if (_flameFx)
        _flameFx->GetGameObject().SetActive(false);
    _explosionSequence.Kill();
    _explosionSequence = {};
}

void Dynamite::OnDestroy()
{
    // The completion callback holds a plain pointer to this component, so it must not outlive it.
    _explosionSequence.Kill();
}
