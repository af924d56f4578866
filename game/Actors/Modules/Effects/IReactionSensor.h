#pragma once
// What an actor's effects need of its player sensor: its default blocking states and a reaction (flee or
// fight by character) outside a given set of them. The pedestrian sensor implements it and lists it in its
// `Interfaces`, so effects get it from the actor's sub-container. Main thread only.

#include <unordered_set>

class IReactionSensor
{
public:
    virtual ~IReactionSensor() = default;

    virtual const std::unordered_set<int>& DefaultBlockingStates() const = 0;
    // Null: the default blocking set.
    virtual void TryToReact(const std::unordered_set<int>* blockingStatesIDs, bool ignoreBlock) = 0;
};
