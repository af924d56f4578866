/*
 * Turns the class names from scene data into one handler list per message type and passes
 * delivered messages to the matching list. Enabling and disabling only ask the system for a list
 * change, while destruction clears the slot at once. Subscribing goes through HandlersOf, which
 * builds the table first if needed.
 */
#include "GameSystems/QueriedEventSystem/QESReceiver.h"

#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

namespace Velmora::QES
{

BIRDTOWN_REGISTER_COMPONENT(QESReceiver)

void QESReceiver::Construct(QueriedEventSystem& queriedEventSystem)
{
    _queriedEventSystem = &queriedEventSystem;
}

void QESReceiver::Serialize(Engine::Archive& archive)
{
    archive.Field("_events", _events);
}

void QESReceiver::Awake()
{
    // HandlersOf may already have run this, so the flag stops a second pass from logging each
    // entry as a duplicate.
    if (_tableBuilt)
        return;
    _tableBuilt = true;
    for (const std::string& name : _events)
    {
        std::optional<std::type_index> type = QESMessageTypes::Find(name);
        if (!type)
        {
            Engine::Log::Error("[QESReceiver] '{}' lists the unknown message type '{}'; it is skipped",
                               GetGameObject().GetName(), name);
            continue;
        }
        // A type listed twice keeps its one list, and the types after it still get theirs.
        if (!eventHandlers.try_emplace(*type).second)
            Engine::Log::Error("[QESReceiver] '{}' lists the message type '{}' twice; the second entry is ignored",
                               GetGameObject().GetName(), name);
    }
}

void QESReceiver::OnEnable()
{
    if (QueriedEventSystem* system = _queriedEventSystem.Get())
        system->Register(*this);
    else
        Engine::Log::Error("[QESReceiver] '{}' has no queried event system; it hears no events",
                           GetGameObject().GetName());
}

void QESReceiver::OnDisable()
{
    if (QueriedEventSystem* system = _queriedEventSystem.Get())
        system->Unregister(*this);
}

void QESReceiver::OnDestroy()
{
    if (QueriedEventSystem* system = _queriedEventSystem.Get())
        system->ForgetReceiver(*this);
}

// The lookup is by exact type, so a list for a base class does not hear messages of a derived one.
// A message without a list here is silently ignored.
void QESReceiver::Deliver(QESEventMessage& message, std::type_index exactType) const
{
    auto it = eventHandlers.find(exactType);
    if (it != eventHandlers.end())
        it->second.Invoke(message);
}

QESReceiver::EventReceived* QESReceiver::HandlersOf(std::type_index type, const std::string& typeName)
{
    // Subscriptions may come before this receiver's own Awake (components created in the same batch).
    Awake();
    auto it = eventHandlers.find(type);
    if (it == eventHandlers.end())
    {
        Engine::Log::Error("QES: No handler for message type {}", typeName);
        return nullptr;
    }
    // The pointer stays valid while the receiver lives: unordered_map does not move its elements,
    // and entries are not erased.
    return &it->second;
}

} // namespace Velmora::QES
