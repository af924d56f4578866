/*
 * Links a grab, a break and a hatching through event subscriptions made in Awake. OnGrab lets the
 * breakable break, and its OnBreak then runs OnEggBreak, which places the hidden object, hides the
 * shell and notifies listeners.
 */
#include "Interactables/Eggs/EggSpawner.h"

#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Breakables/Breakable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(EggSpawner)

void EggSpawner::Construct(Velmora::QES::QueriedEventSystem* eventSystem)
{
    _eventSystem = eventSystem;
}

void EggSpawner::Serialize(Engine::Archive& archive)
{
    archive.Field("Breakable", Breakable);
    archive.Field("Spawnable", Spawnable);
    archive.Field("VerticalOffset", VerticalOffset);
    archive.Field("_pickup", _pickup);
}

void EggSpawner::Awake()
{
    // Cleared first so that waking again cannot leave two handlers on one event.
    _connections.clear();
    if (::Pickup* pickup = _pickup.Get())
        _connections.emplace_back(pickup->OnGrab.Subscribe([this](GripBase* grip, bool left) { OnGrab(grip, left); }));
    // The leading :: names the class, since the member Breakable hides it inside this one.
    if (::Breakable* breakable = Breakable.Get())
        _connections.emplace_back(breakable->OnBreak.Subscribe(
            [this](::Breakable*, const std::vector<Engine::Ref<Engine::Rigidbody>>&) { OnEggBreak(); }));
}

void EggSpawner::OnDestroy()
{
    _connections.clear();
}

void EggSpawner::OnGrab(GripBase* /*grip*/, bool /*left*/)
{
    if (::Breakable* breakable = Breakable.Get())
        breakable->IsCanBreak = true;
}

void EggSpawner::OnEggBreak()
{
    const Engine::Vector3 position = GetTransform().GetPosition();
    if (Engine::GameObject* spawnable = Spawnable.Get())
    {
        // Placed before it is switched on, so it starts at the right spot: an egg at height 1.0
        // with an offset of 0.1 puts it at 1.1, without rotation.
        spawnable->GetTransform().SetPositionAndRotation(position + Engine::Vector3(0.0f, VerticalOffset, 0.0f),
                                                         Engine::Quaternions::Identity);
        spawnable->SetActive(true);
    }
    if (::Breakable* breakable = Breakable.Get())
        breakable->GetGameObject().SetActive(false);
    // Raised after the swap, so listeners find the new object already active.
    Spawned.Invoke();
    if (_eventSystem != nullptr)
    {
        auto message = std::make_unique<Velmora::QES::PoopedEventMessage>();
        // The message carries the egg's own position, without the vertical offset.
        message->poopedPosition = position;
        _eventSystem->SendSpatialEvent(position, std::move(message));
    }
}
