#pragma once
// Sends property values to a bound program: each active uniform gets the value the lookup gives
// for its property id (floats, ints, vectors, matrices, arrays), samplers get their textures on
// their units, images their image units, storage blocks their buffers. The renderer's own code,
// main thread with the program in use.

#include "engine/render/assets/PropertySheet.h"
#include "engine/render/gl/ShaderProgram.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Engine
{

class Texture;

// A callable borrowed for one call, so binding a draw's values allocates nothing (a
// std::function holding a lambda with a few captures would). Empty when default-made.
template <typename R> class UniformCallback
{
public:
    UniformCallback() = default;
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, UniformCallback>)
        UniformCallback(F&& f) // NOLINT(google-explicit-constructor): lambdas pass straight in
        : _object(const_cast<void*>(static_cast<const void*>(&f))),
          _call([](void* object, int id) -> R { return (*static_cast<std::remove_reference_t<F>*>(object))(id); })
    {
    }
    R operator()(int id) const { return _call(_object, id); }
    explicit operator bool() const { return _call != nullptr; }

private:
    void* _object = nullptr;
    R (*_call)(void*, int) = nullptr;
};

class UniformBinder
{
public:
    UniformBinder() = delete;

    using Lookup = UniformCallback<const PropertyValue*>;
    using DefaultTexture = UniformCallback<Texture*>;

    // False when a storage block has no live buffer (the draw or dispatch must be skipped).
    static bool Bind(const ShaderProgram& program, const Lookup& lookup, const DefaultTexture& defaultTexture = {});
    // One matrix uniform (mat4, or the upper 3 x 3 of `value` for a mat3), as Bind sends it.
    static void SetMatrix(const ShaderProgram::Uniform& uniform, const Matrix4x4& value);
};

} // namespace Engine
