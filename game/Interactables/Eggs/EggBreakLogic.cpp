/*
 * Drives the egg through its stages by events from its pieces. Awake schedules Init, which arms
 * the first piece; that piece's OnBreak leads to OnFirstPartBroken, which arms the others, and
 * their breaks are counted in OnEggPartBroken until Break bursts the shell. Break can also be
 * called directly, whatever the stage, and works once. The subscriptions live in _partConnections
 * until the egg is destroyed.
 */
#include "Interactables/Eggs/EggBreakLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Interactables/Eggs/EggBreakPart.h"
#include "Plugins/Rimtrace/Scripts/OutlineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(EggBreakLogic)

void EggBreakLogic::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void EggBreakLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_isBroken", _isBroken);
    archive.Field("_firstEggPart", _firstEggPart);
    archive.Field("_outlineRenderer", _outlineRenderer);
    archive.Field("_eggBreakParts", _eggBreakParts);
    archive.Field("_activationDelay", _activationDelay);
    archive.Field("_minNumToBreak", _minNumToBreak);
    archive.Field("_brokenParts", _brokenParts);
    archive.Field("_hint", _hint);
    archive.Field("_hitFx", _hitFx);
    archive.Field("_breakSFX", _breakSFX);
    archive.Field("_vignette", _vignette);
    archive.Field("_deactivateOnInit", _deactivateOnInit);
    archive.Field("_deactivateOnFirstPartBroken", _deactivateOnFirstPartBroken);
}

void EggBreakLogic::Awake()
{
    if (Engine::Transform* hint = _hint.Get())
    {
        // Saved before Init sets the scale to zero, because the hint grows back to this size.
        _hintScale = hint->GetLocalScale();
        hint->GetGameObject().SetActive(false);
    }
    // The callback checks a Ref instead of capturing this, so it does nothing if the egg has gone
    // by then.
    Engine::Ref<EggBreakLogic> self = this;
    _initCall = GetRuntime().Tweens().DelayedCall(
        _activationDelay,
        [self]
        {
            if (self)
                self->Init();
        },
        true);
}

void EggBreakLogic::OnDestroy()
{
    _initCall.Kill();
    // The handlers capture this, so they must be disconnected before the egg goes away.
    _partConnections.clear();
}

void EggBreakLogic::Init()
{
    EggBreakPart* first = _firstEggPart.Get();
    // Without a first piece the egg stays closed: nothing is subscribed and the hint remains
    // hidden.
    if (first == nullptr)
        return;
    // Connected before CanBreak is set, so the piece cannot break unheard.
    _partConnections.emplace_back(
        first->OnBreak.Subscribe([this](const Engine::Vector3& pos) { OnFirstPartBroken(pos); }));
    first->CanBreak = true;
    _isCrackable = true;
    for (const Engine::Ref<Engine::GameObject>& object : _deactivateOnInit)
        if (object)
            object->SetActive(false);
    if (Engine::Transform* hint = _hint.Get())
    {
        Engine::Ref<Engine::Transform> hintRef = hint;
        hint->GetGameObject().SetActive(true);
        hint->SetLocalScale(Engine::Vector3(0.0f));
        // The tween outlives this call, so its lambdas hold their own Ref and check it on each
        // use.
        GetRuntime().Tweens().To([hintRef] { return hintRef ? hintRef->GetLocalScale() : Engine::Vector3(0.0f); },
                                 [hintRef](Engine::Vector3 s)
                                 {
                                     if (hintRef)
                                         hintRef->SetLocalScale(s);
                                 },
                                 _hintScale, 1.0f);
    }
    if (OutlineRenderer* outline = _outlineRenderer.Get())
        outline->Activate();
}

void EggBreakLogic::PlayHit(const Engine::Vector3& pos)
{
    if (Engine::ParticleSystem* fx = _hitFx.Get())
    {
        fx->GetTransform().SetPosition(pos);
        fx->Play(true);
    }
    if (_breakSFX && _audioManager != nullptr)
        _audioManager->PlaySound(_breakSFX, pos);
}

// Opens the second stage. The opening piece does not add to _brokenParts here; the pieces armed
// below do when they break.
void EggBreakLogic::OnFirstPartBroken(const Engine::Vector3& pos)
{
    for (const Engine::Ref<EggBreakPart>& part : _eggBreakParts)
        if (EggBreakPart* p = part.Get())
        {
            _partConnections.emplace_back(
                p->OnBreak.Subscribe([this](const Engine::Vector3& at) { OnEggPartBroken(at); }));
            p->CanBreak = true;
        }
    if (Engine::Transform* hint = _hint.Get())
    {
        Engine::Ref<Engine::Transform> hintRef = hint;
        GetRuntime()
            .Tweens()
            .To([hintRef] { return hintRef ? hintRef->GetLocalScale() : Engine::Vector3(0.0f); },
                [hintRef](Engine::Vector3 s)
                {
                    if (hintRef)
                        hintRef->SetLocalScale(s);
                },
                Engine::Vector3(0.0f), 0.5f)
            .OnComplete(
                [hintRef]
                {
                    // Switching off waits for the shrink to end; done earlier, it would hide the
                    // animation.
                    if (hintRef)
                        hintRef->GetGameObject().SetActive(false);
                });
    }
    if (OutlineRenderer* outline = _outlineRenderer.Get())
        outline->Deactivate();
    PlayHit(pos);
    for (const Engine::Ref<Engine::GameObject>& object : _deactivateOnFirstPartBroken)
        if (object)
            object->SetActive(false);
}

void EggBreakLogic::OnEggPartBroken(const Engine::Vector3& pos)
{
    // Break sets _isBroken before it knocks off the remaining pieces, and their events come back
    // here. Without this return each of them would be counted and play its own hit effect.
    if (_isBroken)
        return;
    _brokenParts += 1;
    PlayHit(pos);
    // With a threshold of 5 and a count starting at 0, the fourth piece after the opening one
    // leaves the shell standing and the fifth bursts it.
    if (ReachesBurst(_brokenParts, _minNumToBreak))
        Break();
}

void EggBreakLogic::Break()
{
    if (_isBroken)
        return;
    _isBroken = true;
    // The lambdas share ownership of the material, so it stays alive for the whole one-second fade
    // to transparent black.
    if (Engine::Renderer* glow = _vignette.Get())
        if (std::shared_ptr<Engine::Material> material = glow->GetMaterial())
            GetRuntime().Tweens().To([material] { return material->GetColor("_Color"); },
                                     [material](Engine::Color c) { material->SetColor("_Color", c); },
                                     Engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, 1.0f);
    const Engine::Vector3 centre = GetTransform().GetPosition();
    // The offset from the centre serves as the impulse: a piece 0.2 to the right gets a push of
    // 0.2 to the right times its multiplier, so at equal multipliers farther pieces leave faster.
    // Pieces already off ignore the call.
    for (const Engine::Ref<EggBreakPart>& part : _eggBreakParts)
        if (EggBreakPart* p = part.Get())
            p->Break(centre, p->GetTransform().GetPosition() - centre);
}
