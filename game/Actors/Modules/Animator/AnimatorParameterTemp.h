#pragma once
// One animator parameter as the templates record it; kept for the tools, not read while playing.

#include "engine/serialization/Archive.h"

#include <string>

class AnimatorParameterTemp
{
public:
    std::string parameterName;
    int parameterHash = 0;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("parameterName", parameterName);
        archive.Field("parameterHash", parameterHash);
    }
};
