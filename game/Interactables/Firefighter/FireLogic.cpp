/*
 * Turns water hits into a shrinking fire. Hits reach it through the receiver's OnHit event,
 * listened to while the component is enabled, and each one lowers the stored progress and passes
 * it to the flame material and the smoke. The stored value and the shown one part at the end:
 * progress drops to 0 at once, while a tween runs the visuals down and then deactivates the
 * object.
 */
#include "Interactables/Firefighter/FireLogic.h"

#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(FireLogic)

namespace
{
int FireProgressHash()
{
    // Looked up on the first call and kept for the later ones.
    static const int id = Engine::Shader::PropertyToID("_Progress");
    return id;
}
} // namespace

void FireLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_extinguishSpeed", _extinguishSpeed);
    archive.Field("_smokeVFX", _smokeVFX);
    archive.Field("_progress", _progress);
}

void FireLogic::Awake()
{
    _hitReciever = GetGameObject().GetComponent<HitRecieverBase>();
    _meshRenderer = GetGameObject().GetComponent<Engine::MeshRenderer>();
}

void FireLogic::OnEnable()
{
    if (HitRecieverBase* receiver = _hitReciever.Get())
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    // Shown again after it went out (a task restarted, or scene data switching it on), it shows as out: no
    // flame, no smoke, and water has nothing left to put out.
    if (_progress <= 0.0f && !_fade.IsActive())
        ShowProgress(0.0f);
}

void FireLogic::OnDisable()
{
    _hitConnection.Reset();
}

void FireLogic::OnDestroy()
{
    _hitConnection.Reset();
    // Both fade callbacks capture this, so the tween must not outlive the component; disabling
    // leaves it running.
    _fade.Kill();
}

void FireLogic::OnHit(const HitParams& hitParams)
{
    if (_progress != 0.0f && hitParams.ImpactType == ImpactType::Water)
        ExtinguishFire();
}

void FireLogic::ShowProgress(float progress)
{
    if (!_material)
        if (Engine::MeshRenderer* renderer = _meshRenderer.Get())
            _material = renderer->GetMaterial();
    if (_material)
        _material->SetFloat(FireProgressHash(), progress);
    if (Engine::ParticleSystem* smoke = _smokeVFX.Get())
        smoke->Emission.RateOverTimeMultiplier = progress;
}

void FireLogic::ExtinguishFire()
{
    if (_progress == 0.0f)
        return;
    if (!_material)
        if (Engine::MeshRenderer* renderer = _meshRenderer.Get())
            _material = renderer->GetMaterial();
    // With a speed of 0.1 and a 0.02 s step a hit removes 0.002, so a full fire takes about 400
    // hits to get down to the threshold.
    _progress = Engine::Mathf::MoveTowards(_progress, 0.0f, _extinguishSpeed * GetRuntime().GetTime().DeltaTime());
    _progress = std::max(_progress, 0.0f);
    if (Engine::ParticleSystem* smoke = _smokeVFX.Get())
        smoke->Emission.RateOverTimeMultiplier = _progress;
    if (_progress < OutThreshold)
    {
        const float from = _progress;
        _fade.Kill();
        _fade = GetRuntime().Tweens().Value(from, 0.0f, FadeSeconds, [this](float value) { ShowProgress(value); });
        _fade.OnComplete([this] { GetGameObject().SetActive(false); });
        // Zeroed before the event so that listeners already see the fire as extinguished, and
        // further hits return early instead of restarting the fade.
        _progress = 0.0f;
        OnExtenguished.Invoke();
        return;
    }
    if (_material)
        _material->SetFloat(FireProgressHash(), _progress);
}
