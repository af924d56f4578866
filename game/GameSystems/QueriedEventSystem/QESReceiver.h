#pragma once
// The receiving end of spatial events on a scene object: scene data lists the message classes it handles, each
// gets a handler list when the component is created, and users subscribe per class. It joins the system's
// receiver list while enabled. Runs at execution order -999 so its table exists before default-order components
// subscribe. Main thread only.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESMessageTypes.h"
#include "GeneralTools/StaticList/StaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Velmora::QES
{

class QueriedEventSystem;

class QESReceiver final : public Engine::Behaviour, public StaticListElement
{
public:
    static constexpr int ExecutionOrder = -999;

    using EventReceived = Engine::Event<QESEventMessage&>;
    using Handler = std::function<void(QESEventMessage&)>;

    void Construct(QueriedEventSystem& queriedEventSystem);
    void Serialize(Engine::Archive& archive) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds the handler to the list of T. When T is not handled here: logged, nothing added, empty connection.
    // Hold it in an Engine::ScopedConnection to drop it by scope; that is safe after this receiver is gone.
    template <typename T> Engine::EventConnection Subscribe(Handler handler)
    {
        EventReceived* list = HandlersOf(typeid(T), QESMessageTypes::NameOf<T>());
        return list != nullptr ? list->Subscribe(std::move(handler)) : Engine::EventConnection{};
    }
    template <typename T> void Unsubscribe(Engine::EventConnection connection)
    {
        if (EventReceived* list = HandlersOf(typeid(T), QESMessageTypes::NameOf<T>()))
            list->Unsubscribe(connection);
    }

    // Called by the system: invokes the handler list of the message's exact class, if this receiver has one.
    void Deliver(QESEventMessage& message, std::type_index exactType) const;
    bool Handles(std::type_index type) const { return eventHandlers.contains(type); }

private:
    EventReceived* HandlersOf(std::type_index type, const std::string& typeName);

    std::unordered_map<std::type_index, EventReceived> eventHandlers;
    // Class names of the messages handled, from scene data.
    std::vector<std::string> _events;
    Engine::Ref<QueriedEventSystem> _queriedEventSystem;
    bool _tableBuilt = false;
};

} // namespace Velmora::QES
