#pragma once
// Multicast callback list. Handlers run in subscription order; duplicates are allowed.
// A raise calls the handlers present when it began: subscribing or unsubscribing inside a
// handler changes only later raises. An exception from a handler reaches the raiser.
// Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine
{

// Identifies one subscription; removing by it removes exactly that subscription.
struct EventConnection
{
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(const EventConnection&, const EventConnection&) = default;
};

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    EventConnection Subscribe(Handler handler)
    {
        auto entry = std::make_shared<Entry>(Entry{++_nextId, std::move(handler), true});
        _entries.push_back(entry);
        return {entry->Id};
    }
    EventConnection operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    // Removes that subscription; unknown or already removed connections do nothing.
    void Unsubscribe(EventConnection connection)
    {
        auto it = std::find_if(_entries.begin(), _entries.end(),
                               [&](const std::shared_ptr<Entry>& e) { return e->Id == connection.Id; });
        if (it == _entries.end())
            return;
        (*it)->Alive = false;
        _entries.erase(it);
    }
    void operator-=(EventConnection connection) { Unsubscribe(connection); }

    void Clear()
    {
        for (auto& entry : _entries)
            entry->Alive = false;
        _entries.clear();
    }

    // Handlers removed during this raise are still called: the list is the one at raise time.
    void Invoke(Args... args) const
    {
        if (_entries.empty())
            return;
        if (_entries.size() == 1)
        {
            std::shared_ptr<Entry> only = _entries.front();
            only->Call(args...);
            return;
        }
        std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (const auto& entry : snapshot)
            entry->Call(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasHandlers() const { return !_entries.empty(); }
    size_t HandlerCount() const { return _entries.size(); }

private:
    struct Entry
    {
        uint64_t Id;
        Handler Callback;
        bool Alive;
        void Call(Args... args) const { Callback(args...); }
    };

    std::vector<std::shared_ptr<Entry>> _entries;
    uint64_t _nextId = 0;
};

} // namespace Engine
