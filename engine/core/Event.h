#pragma once
// Multicast callback list. Handlers run in subscription order; duplicates are allowed.
// A raise calls the handlers present when it began: subscribing or unsubscribing inside a
// handler changes only later raises. A throwing handler costs only its own call: every other
// handler still runs, then the first exception reaches the raiser (which knows the context to
// report it in); any further ones are logged, as only one can travel on.
// ScopedConnection owns one subscription and drops it when reset or destroyed, even after
// the event itself is gone. Main thread only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine
{

namespace EventDetail
{
// An event's subscription list as its connections reach it. It lives exactly as long as the
// list it belongs to, so a connection outliving its event finds nothing to remove.
class Subscriptions
{
public:
    virtual void Remove(uint64_t id) = 0;

protected:
    ~Subscriptions() = default;
};

// Logs the exception being handled, thrown by a handler after an earlier one of the same raise
// already failed. Only inside a catch block.
void LogFurtherFailure();
} // namespace EventDetail

// Identifies one subscription; removing by it removes exactly that subscription.
struct EventConnection
{
    EventConnection() = default;
    explicit EventConnection(uint64_t id, std::weak_ptr<EventDetail::Subscriptions> owner = {})
        : Id(id), Owner(std::move(owner))
    {
    }

    uint64_t Id = 0;
    // The list the subscription was made on; expired once that event is destroyed.
    std::weak_ptr<EventDetail::Subscriptions> Owner;

    explicit operator bool() const { return Id != 0; }
    friend bool operator==(const EventConnection& a, const EventConnection& b) { return a.Id == b.Id; }
};

// Owns one subscription: destroying or resetting it unsubscribes, and doing so after the
// event was destroyed does nothing. Movable, not copyable. Assign an event's Subscribe result
// to it; assigning over a held subscription drops that one first.
class ScopedConnection
{
public:
    ScopedConnection() = default;
    ScopedConnection(EventConnection connection) : _connection(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _connection = std::exchange(other._connection, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Reset(); }

    // Unsubscribes now. A handler removed during a raise still runs in that raise, as with Unsubscribe.
    void Reset()
    {
        EventConnection connection = std::exchange(_connection, {});
        if (std::shared_ptr<EventDetail::Subscriptions> owner = connection.Owner.lock())
            owner->Remove(connection.Id);
    }

    // True while it holds a subscription (it may still be one whose event is gone).
    explicit operator bool() const { return static_cast<bool>(_connection); }

private:
    EventConnection _connection;
};

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same handlers but its own list: connections keep naming the original.
    Event(const Event& other)
        : _list(other._list ? std::make_shared<List>(*other._list) : nullptr), _nextId(other._nextId)
    {
    }
    Event& operator=(const Event& other)
    {
        if (this != &other)
        {
            _list = other._list ? std::make_shared<List>(*other._list) : nullptr;
            _nextId = other._nextId;
        }
        return *this;
    }
    // A move takes the list, so connections follow it to the new event.
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventConnection Subscribe(Handler handler)
    {
        // Made on first use: most events never get a handler.
        if (!_list)
            _list = std::make_shared<List>();
        auto entry = std::make_shared<Entry>(Entry{++_nextId, std::move(handler), true});
        _list->Entries.push_back(entry);
        return EventConnection(entry->Id, _list);
    }
    EventConnection operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    // Removes that subscription; unknown or already removed connections do nothing.
    void Unsubscribe(const EventConnection& connection)
    {
        if (_list)
            _list->Remove(connection.Id);
    }
    void operator-=(const EventConnection& connection) { Unsubscribe(connection); }

    void Clear()
    {
        if (!_list)
            return;
        for (auto& entry : _list->Entries)
            entry->Alive = false;
        _list->Entries.clear();
    }

    // Handlers removed during this raise are still called: the list is the one at raise time.
    // Nothing here touches the event after the first handler runs, so a handler may destroy it.
    void Invoke(Args... args) const
    {
        if (!_list || _list->Entries.empty())
            return;
        if (_list->Entries.size() == 1)
        {
            std::shared_ptr<Entry> only = _list->Entries.front();
            only->Call(args...);
            return;
        }
        std::exception_ptr failure;
        // A few handlers are the usual case: their snapshot stays on the stack, so a raise allocates nothing.
        const size_t count = _list->Entries.size();
        if (count <= InlineSnapshot)
        {
            std::array<std::shared_ptr<Entry>, InlineSnapshot> snapshot;
            std::copy(_list->Entries.begin(), _list->Entries.end(), snapshot.begin());
            for (size_t i = 0; i < count; ++i)
                CallKeepingFirstFailure(*snapshot[i], failure, args...);
        }
        else
        {
            // More handlers than that: the snapshot is a spare list of this thread's, kept for the next raise,
            // so a steady raise allocates nothing either. A raise inside a handler takes a spare of its own.
            thread_local std::vector<std::vector<std::shared_ptr<Entry>>> spares;
            std::vector<std::shared_ptr<Entry>> snapshot;
            if (!spares.empty())
            {
                snapshot = std::move(spares.back());
                spares.pop_back();
            }
            snapshot.assign(_list->Entries.begin(), _list->Entries.end());
            for (const auto& entry : snapshot)
                CallKeepingFirstFailure(*entry, failure, args...);
            snapshot.clear();
            spares.push_back(std::move(snapshot));
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasHandlers() const { return _list && !_list->Entries.empty(); }
    size_t HandlerCount() const { return _list ? _list->Entries.size() : 0; }

private:
    static constexpr size_t InlineSnapshot = 4;

    struct Entry
    {
        uint64_t Id;
        Handler Callback;
        bool Alive;
        void Call(Args... args) const { Callback(args...); }
    };

    static void CallKeepingFirstFailure(const Entry& entry, std::exception_ptr& failure, Args... args)
    {
        try
        {
            entry.Call(args...);
        }
        catch (...)
        {
            if (!failure)
                failure = std::current_exception();
            else
                EventDetail::LogFurtherFailure();
        }
    }

    struct List final : EventDetail::Subscriptions
    {
        std::vector<std::shared_ptr<Entry>> Entries;

        void Remove(uint64_t id) override
        {
            auto it = std::find_if(Entries.begin(), Entries.end(),
                                   [&](const std::shared_ptr<Entry>& e) { return e->Id == id; });
            if (it == Entries.end())
                return;
            (*it)->Alive = false;
            Entries.erase(it);
        }
    };

    std::shared_ptr<List> _list;
    // Kept here, not in the list, so ids stay unique on an event whose list was moved away.
    uint64_t _nextId = 0;
};

} // namespace Engine
