/*
 * Sends property values to the uniforms, textures and storage buffers of a shader program. The
 * glUniform calls act on the program in use, so it must be current before Bind or SetMatrix runs.
 * Bind sets plain values as it walks the uniforms, queues sampler textures to bind once all are
 * fetched, and attaches storage buffers last. A plain value whose type does not fit the uniform is
 * skipped.
 */
#include "engine/render/gl/UniformBinder.h"

#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Texture.h"
#include "engine/render/gl/GlFormats.h"
#include "engine/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <vector>

namespace Engine
{

namespace
{
// Takes the number in both forms so a float property can feed an int uniform and the reverse. Bind
// truncates, so 2.7 reaches an int as 2.
void SetScalar(const ShaderProgram::Uniform& u, float f, int i)
{
    switch (u.GlType)
    {
    case GL_FLOAT:
        glUniform1f(u.Location, f);
        break;
    case GL_INT:
    case GL_BOOL:
        glUniform1i(u.Location, i);
        break;
    case GL_UNSIGNED_INT:
        // Negative values become 0; a bare cast would turn -3 into a huge unsigned number.
        glUniform1ui(u.Location, static_cast<GLuint>(std::max(0, i)));
        break;
    default:
        break;
    }
}

// Smaller uniforms take the leading components and ignore the rest. For integer vectors the
// fraction is cut toward zero: 1.9 gives 1 and -1.9 gives -1.
void SetVector(const ShaderProgram::Uniform& u, const Vector4& v)
{
    switch (u.GlType)
    {
    case GL_FLOAT:
        glUniform1f(u.Location, v.x);
        break;
    case GL_FLOAT_VEC2:
        glUniform2f(u.Location, v.x, v.y);
        break;
    case GL_FLOAT_VEC3:
        glUniform3f(u.Location, v.x, v.y, v.z);
        break;
    case GL_FLOAT_VEC4:
        glUniform4f(u.Location, v.x, v.y, v.z, v.w);
        break;
    case GL_INT_VEC4:
        glUniform4i(u.Location, static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLint>(v.z),
                    static_cast<GLint>(v.w));
        break;
    default:
        break;
    }
}

// One sampler binding waiting for the end of the loop in Bind. A Handle of 0 unbinds the target on
// that unit.
struct PendingTexture
{
    GLenum Unit;
    GLenum Target;
    GLuint Handle;
};

// Samplers are bound after every texture was fetched: making or filling a texture binds it on
// the active unit, which would replace one bound before it.
void BindTexture(const ShaderProgram::Uniform& u, Texture* texture, std::vector<PendingTexture>& pending)
{
    // Images are bound at once: they use image units, which later texture binds on the active unit
    // do not disturb.
    if (u.IsImage)
    {
        if (texture == nullptr)
            return;
        GLuint handle = texture->NativeHandle();
        if (handle == 0)
            return;
        // Textures other than plain 2D expose all layers of mip 0 to the shader.
        bool layered = texture->Dimension() != TextureDimension::Tex2D;
        glBindImageTexture(static_cast<GLuint>(u.TextureUnit), handle, 0, layered ? GL_TRUE : GL_FALSE, 0,
                           GL_READ_WRITE, GlFormats::Of(texture->Format()).Internal);
        return;
    }
    GLenum target = u.GlType == GL_SAMPLER_2D_ARRAY ? GL_TEXTURE_2D_ARRAY
                    : u.GlType == GL_SAMPLER_CUBE   ? GL_TEXTURE_CUBE_MAP
                    : u.GlType == GL_SAMPLER_3D     ? GL_TEXTURE_3D
                                                    : GL_TEXTURE_2D;
    // A texture of the wrong dimension, such as a cube map given to a 2D sampler, counts as
    // missing. Its handle cannot be bound to this target, and the 0 queued instead clears what an
    // earlier draw left there.
    GLuint handle =
        texture != nullptr && GlFormats::Target(texture->Dimension()) == target ? texture->NativeHandle() : 0;
    pending.push_back({GL_TEXTURE0 + static_cast<GLenum>(u.TextureUnit), target, handle});
}
} // namespace

// A mat3 uniform gets the upper-left 3x3 part, which drops the translation. No transpose is asked
// for because glm stores columns first, as GL expects.
void UniformBinder::SetMatrix(const ShaderProgram::Uniform& u, const Matrix4x4& m)
{
    if (u.GlType == GL_FLOAT_MAT4)
        glUniformMatrix4fv(u.Location, 1, GL_FALSE, glm::value_ptr(m));
    else if (u.GlType == GL_FLOAT_MAT3)
    {
        Matrix3x3 m3(m);
        glUniformMatrix3fv(u.Location, 1, GL_FALSE, glm::value_ptr(m3));
    }
}

// Returns false when a storage block has no buffer. Uniforms and textures are already set by then,
// so a false result does not mean the state is untouched.
bool UniformBinder::Bind(const ShaderProgram& program, const Lookup& lookup, const DefaultTexture& defaultTexture)
{
    // Kept between calls to reuse its memory, so entries from the previous call must be cleared
    // first.
    thread_local std::vector<PendingTexture> pending;
    pending.clear();
    for (const ShaderProgram::Uniform& u : program.Uniforms())
    {
        const PropertyValue* value = lookup(u.PropertyId);
        // Covers samplers and images. A missing value, or one that is not a texture, falls back to
        // the default for that property id.
        if (u.TextureUnit >= 0)
        {
            Texture* texture = nullptr;
            if (value != nullptr)
                if (const auto* t = std::get_if<std::shared_ptr<Texture>>(value))
                    texture = t->get();
            if (texture == nullptr && defaultTexture)
                texture = defaultTexture(u.PropertyId);
            BindTexture(u, texture, pending);
            continue;
        }
        // GL keeps uniform values per program, so a uniform without a value retains whatever was
        // last sent to it.
        if (value == nullptr)
            continue;
        if (const float* f = std::get_if<float>(value))
            SetScalar(u, *f, static_cast<int>(*f));
        else if (const int* i = std::get_if<int>(value))
            SetScalar(u, static_cast<float>(*i), *i);
        else if (const Vector4* v = std::get_if<Vector4>(value))
            SetVector(u, *v);
        else if (const Matrix4x4* m = std::get_if<Matrix4x4>(value))
            SetMatrix(u, *m);
        else if (const auto* fa = std::get_if<std::vector<float>>(value))
        {
            // Sends no more than either side holds: 10 floats for an array of 4 send 4, while 2
            // floats set the first two elements and leave the others as they were.
            if (u.GlType == GL_FLOAT && !fa->empty())
                glUniform1fv(u.Location, std::min<GLsizei>(u.ArraySize, static_cast<GLsizei>(fa->size())), fa->data());
        }
        else if (const auto* va = std::get_if<std::vector<Vector4>>(value))
        {
            // The empty check also guards the access to element 0 below.
            if (u.GlType == GL_FLOAT_VEC4 && !va->empty())
                glUniform4fv(u.Location, std::min<GLsizei>(u.ArraySize, static_cast<GLsizei>(va->size())),
                             glm::value_ptr((*va)[0]));
        }
        else if (const auto* ma = std::get_if<std::vector<Matrix4x4>>(value))
        {
            if (u.GlType == GL_FLOAT_MAT4 && !ma->empty())
                glUniformMatrix4fv(u.Location, std::min<GLsizei>(u.ArraySize, static_cast<GLsizei>(ma->size())),
                                   GL_FALSE, glm::value_ptr((*ma)[0]));
        }
    }
    // Nothing is fetched from here on, so no texture creation can replace a binding. The last unit
    // used stays active.
    for (const PendingTexture& t : pending)
    {
        glActiveTexture(t.Unit);
        glBindTexture(t.Target, t.Handle);
    }
    for (const ShaderProgram::StorageBlock& block : program.StorageBlocks())
    {
        const PropertyValue* value = lookup(block.PropertyId);
        const auto* buffer = value != nullptr ? std::get_if<std::shared_ptr<GraphicsBuffer>>(value) : nullptr;
        GLuint handle = buffer != nullptr && *buffer ? (*buffer)->NativeHandle() : 0;
        // Stops at the first block without a buffer; blocks handled before it stay bound.
        if (handle == 0)
            return false;
        // Uses the binding point reflected from the program, so the buffer lands where the shader
        // reads it.
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(block.Binding), handle);
    }
    return true;
}

} // namespace Engine
