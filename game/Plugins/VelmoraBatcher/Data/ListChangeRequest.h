#pragma once
// A queued add or remove of a list member, and the order such requests are applied in: removes first,
// from the highest position down, then adds from the highest instance id down. A set ordered this way
// keeps one add per instance id and one remove per position. Plain values; main thread.

#include <cstdint>
#include <set>

namespace Velmora::Batcher
{

enum class RequestType : int32_t
{
    Add = 0,
    Remove = 1,
};

template <typename T> struct ListChangeRequest
{
    int32_t InstanceID = 0;
    // Add: the instance id again; Remove: the position in the list when asked, or -1.
    int32_t Index = 0;
    RequestType Type = RequestType::Add;
    T Value{};
};

template <typename T> struct ChangeRequestComparer
{
    bool operator()(const ListChangeRequest<T>& x, const ListChangeRequest<T>& y) const
    {
        if (x.Type != y.Type)
            return x.Type == RequestType::Add; // the remove is the greater
        return x.Index < y.Index;
    }
};

template <typename T> using ChangeRequestSet = std::set<ListChangeRequest<T>, ChangeRequestComparer<T>>;

// Takes the greatest request out of the set and hands it to `process`, until the set is empty.
template <typename T, typename Fn> void ApplyRequests(ChangeRequestSet<T>& requests, Fn&& process)
{
    while (!requests.empty())
    {
        auto last = std::prev(requests.end());
        ListChangeRequest<T> request = *last;
        requests.erase(last);
        process(request);
    }
}

} // namespace Velmora::Batcher
