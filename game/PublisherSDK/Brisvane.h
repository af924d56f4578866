#pragma once
// The publisher SDK's facade as the splash flow sees it: whether the SDK's start-up has finished. Only the
// ready flag exists so far; the SDK's start-up sets it once ad mediation has started (until that start-up
// exists, the app sets it after its own start-up). Main thread only.

class Brisvane
{
public:
    // False until the SDK's start-up routine has finished, then true for the rest of the run.
    static inline bool initialized = false;
};
