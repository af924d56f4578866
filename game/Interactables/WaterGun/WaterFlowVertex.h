#pragma once
// The water jet's vertex in its single interleaved stream: position, normal and first texture coordinate, all
// 32-bit floats (32 bytes). Plain value, written by the mesh jobs.

#include "engine/math/Vector.h"
#include "engine/render/assets/VertexAttributeDescriptor.h"

#include <array>

struct WaterFlowVertex
{
    Engine::Vector3 position{0.0f};
    Engine::Vector3 normal{0.0f};
    Engine::Vector2 uv{0.0f};

    // The layout the jet's writable mesh data is given, in field order.
    static std::array<Engine::VertexAttributeDescriptor, 3> Layout()
    {
        using Engine::VertexAttribute;
        using Engine::VertexAttributeFormat;
        return {{{VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0},
                 {VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0},
                 {VertexAttribute::TexCoord0, VertexAttributeFormat::Float32, 2, 0}}};
    }
};
static_assert(sizeof(WaterFlowVertex) == 32, "the stream stride the layout declares");
