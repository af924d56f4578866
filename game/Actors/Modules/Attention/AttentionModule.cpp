/*
 * Keeps one look point and passes it to the head IK and the eyes whenever a look starts, and null
 * when it ends. Both SetTarget overloads end in the pointer version, which also handles the timed
 * end, ResetAttention and disabling. Grab events feed a separate path that records an eye target
 * per hand and adjusts the eyes and the head weight. Construct has to run before OnEnable and
 * Start, since those subscribe only to what it supplied.
 */
#include "Actors/Modules/Attention/AttentionModule.h"

#include "Actors/Modules/Attention/EyeTarget.h"
#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/Attention/IPlayerAreaSensor.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(AttentionModule)

AttentionModule::~AttentionModule()
{
    // The delayed call captures this module, so it must not outlive it.
    _attentionTween.Kill();
}

void AttentionModule::Construct(HeadIKModule& headIKModule, EyesModule* eyesModule,
                                BodyReferencesModule* bodyReferences, HandsGrabber* handsGrabber,
                                Velmora::Zoo::Actors::IPlayerAreaSensor* pedestrianSensor)
{
    _headIKModule = &headIKModule;
    _eyesModule = eyesModule;
    _bodyReferences = bodyReferences;
    _handsGrabber = handsGrabber;
    _pedestrianSensor = pedestrianSensor;
}

void AttentionModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_ikWeight", _ikWeight);
    archive.Field("_attentionPeriodMin", _attentionPeriodMin);
    archive.Field("_attentionPeriodMax", _attentionPeriodMax);
}

void AttentionModule::InitializeModule()
{
    if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
        _camera = camera->GetGameObject().GetComponentInParent<EyeTarget>();
}

// These subscriptions last until OnDestroy, unlike the grab ones, which end in OnDisable; the look
// point is therefore still refreshed while the module is disabled.
void AttentionModule::Start()
{
    if (_bodyReferences != nullptr)
        if (ColorCullingOcclude* occlude = _bodyReferences->ColorCullingOcclude())
            _cullingConnection = occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& e)
                                                                          { OnCullingStateChanged(e); });
    if (Velmora::Zoo::Actors::IPlayerAreaSensor* sensor = _pedestrianSensor.Get())
        _sensorConnection = sensor->OnPlayerEnterArea().Subscribe([this] { RefreshLookPoint(); });
}

void AttentionModule::OnDestroy()
{
    _cullingConnection.Reset();
    _sensorConnection.Reset();
}

void AttentionModule::OnEnable()
{
    if (HandsGrabber* grabber = _handsGrabber.Get())
    {
        _grabConnection =
            grabber->OnEndGrab.Subscribe([this](GripBase* grip, HandType hand) { OnEndGrab(grip, hand); });
        _ungrabConnection =
            grabber->OnEndUngrab.Subscribe([this](GripBase* grip, HandType hand) { OnEndUngrab(grip, hand); });
    }
    _attentionTimer = 0.0f;
}

EyeTarget* AttentionModule::HandTarget(HandType hand) const
{
    auto it = _handTargets.find(hand);
    return it != _handTargets.end() ? it->second.Get() : nullptr;
}

// A grip without a pickup, or a pickup without an EyeTarget, changes nothing, not even the timer.
void AttentionModule::OnEndGrab(GripBase* grip, HandType hand)
{
    Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
    EyeTarget* eyeTarget = pickup != nullptr ? pickup->GetGameObject().GetComponent<EyeTarget>() : nullptr;
    if (eyeTarget == nullptr)
        return;
    // A live target already stored for this hand is kept until the hand lets go. A destroyed one
    // reads as null here and is replaced.
    if (HandTarget(hand) == nullptr)
        _handTargets[hand] = eyeTarget;
    UpdateAttentionParameters();
}

void AttentionModule::OnEndUngrab(GripBase*, HandType hand)
{
    _handTargets.erase(hand);
}

void AttentionModule::UpdateAttentionParameters()
{
    // Drops items destroyed while held, so that a dead reference does not count as holding.
    std::erase_if(_handTargets, [](const auto& entry) { return !entry.second; });
    bool holding = !_handTargets.empty();
    if (_eyesModule != nullptr)
        _eyesModule->SetForceOpen(holding);
    if (_headIKModule != nullptr)
        _headIKModule->SetWeight(holding ? _ikWeight : 1.0f);
    _attentionTimer = Engine::Random::Range(_attentionPeriodMin, _attentionPeriodMax);
}

// Does nothing when the target is the look point itself, as after a position look, because there
// is no other object to copy from.
void AttentionModule::RefreshLookPoint()
{
    Engine::Transform* target = _target.Get();
    Engine::Transform* look = _internalTarget.Get();
    if (target != nullptr && look != nullptr && target != look)
        look->SetPosition(target->GetPosition());
}

void AttentionModule::OnCullingStateChanged(const ColorCullingEvent& e)
{
    if (e.hasBecomeVisible)
        RefreshLookPoint();
}

void AttentionModule::Awake()
{
    // Made once, as a child of the actor. Until it exists LookPoint() is null, and a look hands
    // that null to the head and eyes.
    if (!_internalTarget)
        _internalTarget =
            &GetGameObject().GetScene().CreateGameObject("AttentionTarget", &GetTransform()).GetTransform();
}

void AttentionModule::OnDisable()
{
    _grabConnection.Reset();
    _ungrabConnection.Reset();
    // With changeParent false the look point stays under whichever object it was last attached to.
    SetTarget(nullptr, -1.0f, false);
}

// Starts a look, or ends the current one when the target is null. In either case the new call
// replaces the old look completely, timer included.
void AttentionModule::SetTarget(Engine::Transform* target, float duration, bool changeParent)
{
    // An earlier timed look would otherwise end this one when its own time ran out.
    _attentionTween.Kill();
    _target = target;
    Engine::Transform* look = _internalTarget.Get();
    if (target == nullptr)
    {
        if (_headIKModule != nullptr)
        {
            _headIKModule->SetWeight(0.0f);
            _headIKModule->SetTarget(nullptr);
        }
        if (_eyesModule != nullptr)
            _eyesModule->SetTarget(nullptr);
        // Takes the look point back under the actor, so it no longer follows the former target and
        // is not destroyed along with it.
        if (changeParent && look != nullptr)
            look->SetParent(&GetTransform(), true);
        return;
    }
    // A position look passes the look point as its own target; it cannot be its own parent, and
    // zeroing its local position would lose the place just set.
    if (look != nullptr && target != look)
    {
        look->SetParent(target, false);
        look->SetLocalPosition(Engine::Vector3(0.0f));
    }
    if (_headIKModule != nullptr)
    {
        _headIKModule->SetWeight(1.0f);
        _headIKModule->SetTarget(look);
    }
    if (_eyesModule != nullptr)
        _eyesModule->SetTarget(look);
    // Zero or a negative duration sets no timer, so the look lasts until another SetTarget call or
    // until the module is disabled.
    if (duration > 0.0f)
        _attentionTween = GetRuntime().Tweens().DelayedCall(
            duration, [this] { ResetAttention(); }, true);
}

// Moves the look point first and then targets it. If there is no look point yet, the pointer
// passed on is null and the call ends the current look instead.
void AttentionModule::SetTarget(const Engine::Vector3& targetPosition, float duration)
{
    if (Engine::Transform* look = _internalTarget.Get())
        look->SetPosition(targetPosition);
    SetTarget(_internalTarget.Get(), duration, true);
}

} // namespace Velmora::Actors
