#pragma once
// A fire that water puts out: every water hit on its own receiver lowers its progress by one step's worth, the
// flame material's "_Progress" and the smoke's emission follow, and below a fifth it fades out in a second,
// switches its object off and reports OnExtenguished, once. A fire that is out stays out: switched on again it
// shows no flame or smoke and ignores water. The extinguish task switches the fires on and counts them. Scene
// component on the fire with a HitRecieverBase and a mesh renderer; main thread only.

#include "QuestSystem/Tasks/IFireLogic.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Material;
class MeshRenderer;
class ParticleSystem;
} // namespace Engine
class HitRecieverBase;
struct HitParams;

class FireLogic final : public Engine::Behaviour, public IFireLogic
{
public:
    // Progress below which the fire goes out.
    static constexpr float OutThreshold = 0.2f;
    // Seconds of the fade once it is out.
    static constexpr float FadeSeconds = 1.0f;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One water hit's worth of extinguishing: the progress falls by the extinguish speed times the current
    // delta time (the physics step's length during a step).
    void ExtinguishFire();

    Engine::Event<>& ExtinguishedEvent() override { return OnExtenguished; }
    bool IsExtinguished() const override { return _progress <= 0.0f; }
    // 1 burning fully, 0 out.
    float Progress() const { return _progress; }
    bool IsFading() const { return _fade.IsActive(); }

    Engine::Event<> OnExtenguished;

private:
    void OnHit(const HitParams& hitParams);
    void ShowProgress(float progress);

    // Progress removed per second of hits.
    float _extinguishSpeed = 0.1f;
    Engine::Ref<Engine::ParticleSystem> _smokeVFX;
    Engine::Ref<HitRecieverBase> _hitReciever;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<Engine::Material> _material;
    float _progress = 1.0f;
    Engine::Tween _fade;
    Engine::ScopedConnection _hitConnection;
};
