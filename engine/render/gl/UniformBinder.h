#pragma once
// Sends property values to a bound program: each active uniform gets the value the lookup gives
// for its property id (floats, ints, vectors, matrices, arrays), samplers get their textures on
// their units, images their image units, storage blocks their buffers. The renderer's own code,
// main thread with the program in use.

#include "engine/render/assets/PropertySheet.h"
#include "engine/render/gl/ShaderProgram.h"

#include <functional>
#include <memory>

namespace Engine
{

class Texture;

class UniformBinder
{
public:
    UniformBinder() = delete;

    using Lookup = std::function<const PropertyValue*(int id)>;
    using DefaultTexture = std::function<Texture*(int id)>;

    // False when a storage block has no live buffer (the draw or dispatch must be skipped).
    static bool Bind(const ShaderProgram& program, const Lookup& lookup, const DefaultTexture& defaultTexture = {});
    // One matrix uniform (mat4, or the upper 3 x 3 of `value` for a mat3), as Bind sends it.
    static void SetMatrix(const ShaderProgram::Uniform& uniform, const Matrix4x4& value);
};

} // namespace Engine
