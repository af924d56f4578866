#pragma once
// One per registering object, made and owned by it (`UpdateHandle(this)`), holding that
// object's slot in each pass of the tick service (-1 when not registered there). It must stay
// alive while any of its registrations is active. Main thread only.

#include "engine/core/Object.h"

#include <cstdint>
#include <string>

class UpdateHandle
{
public:
    explicit UpdateHandle(const Engine::Object* linkObject);

    // Type name of the linked object, for diagnostics.
    std::string ObjectName;
    const Engine::Object* LinkedObject = nullptr;
    int32_t UpdateIndex = -1;
    int32_t LateUpdateIndex = -1;
    int32_t FixedUpdateIndex = -1;
};
