#pragma once
// One merged element's light-probe sample as its group's shader reads it from "_BatchedInstancesData":
// seven float4s, 112 bytes, packed so that for channel c and unit normal n the light is
//   dot(SHA_c, (n, 1)) + dot(SHB_c, (n.x n.y, n.y n.z, n.z n.z, n.z n.x)) + SHC_c * (n.x n.x - n.y n.y).
// A plain value: any thread.

#include "engine/math/SphericalHarmonicsL2.h"
#include "engine/math/Vector.h"

struct SHData
{
    Engine::Vector4 EngineSHAr{0.0f};
    Engine::Vector4 EngineSHAg{0.0f};
    Engine::Vector4 EngineSHAb{0.0f};
    Engine::Vector4 EngineSHBr{0.0f};
    Engine::Vector4 EngineSHBg{0.0f};
    Engine::Vector4 EngineSHBb{0.0f};
    Engine::Vector4 EngineSHC{0.0f, 0.0f, 0.0f, 1.0f};

    static SHData Pack(const Engine::SphericalHarmonicsL2& sh);
    // The packed light for direction `n` (used as given, not normalised).
    Engine::Vector3 Evaluate(const Engine::Vector3& n) const;
};

static_assert(sizeof(SHData) == 112, "the shader reads seven float4s per instance");
