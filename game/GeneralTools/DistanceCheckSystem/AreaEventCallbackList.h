#pragma once
// An ordered list of AreaEventCallback: added at the end, removed by equality (the most recently added
// equal entry), called in the order added. Calling works on a copy, so callbacks may add or remove
// entries while it runs; those changes affect later calls only. Main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"

#include <vector>

class AreaEventCallbackList
{
public:
    void Add(const AreaEventCallback& callback)
    {
        if (callback)
            _callbacks.push_back(callback);
    }
    // Does nothing when no equal callback is in the list.
    void Remove(const AreaEventCallback& callback)
    {
        for (auto it = _callbacks.rbegin(); it != _callbacks.rend(); ++it)
            if (*it == callback)
            {
                _callbacks.erase(std::next(it).base());
                return;
            }
    }
    void Invoke(DistanceCheckAgent& agent, DistanceCheckArea& area) const
    {
        if (_callbacks.empty())
            return;
        if (_callbacks.size() == 1)
        {
            const AreaEventCallback only = _callbacks.front();
            only(agent, area);
            return;
        }
        const std::vector<AreaEventCallback> snapshot = _callbacks;
        for (const AreaEventCallback& callback : snapshot)
            callback(agent, area);
    }
    bool Empty() const { return _callbacks.empty(); }
    int Count() const { return static_cast<int>(_callbacks.size()); }

private:
    std::vector<AreaEventCallback> _callbacks;
};
