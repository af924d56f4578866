#pragma once
// A level-end attribution token: the level whose completion tracks it and the token. A plain value.

#include <cstdint>
#include <string>

struct AdjustLevelEndTokens
{
    int32_t endLevel = 0;
    std::string endToken;
};
