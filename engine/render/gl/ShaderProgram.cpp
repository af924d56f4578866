/*
 * Turns shader source into linked GL programs and records what each one reads, so values can be
 * supplied by property id instead of by name. Build asks the binary cache first and compiles on a
 * miss, while BuildCompute goes straight to compiling. Both then run Reflect, which fills the
 * uniform and storage block tables and gives samplers their texture units; a program is not usable
 * for binding before that. Failures come back as null with the reason in error, and the GL objects
 * made on the way are deleted.
 */
#include "engine/render/gl/ShaderProgram.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/gl/BuiltinShaderIds.h"
#include "engine/render/gl/ProgramBinaryCache.h"

#include <epoxy/gl.h>

namespace Engine
{

namespace
{
// Returns a shader object the caller must delete, or 0 with error set and nothing left to delete.
GLuint Compile(GLenum stage, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report a log length of zero, so one byte is kept. The buffer starts
        // zero-filled, and reading it through c_str() below cuts it at the first terminator.
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        const char* stageName = stage == GL_VERTEX_SHADER     ? "vertex"
                                : stage == GL_FRAGMENT_SHADER ? "fragment"
                                                              : "compute";
        error = std::string(stageName) + " stage: " + log.c_str();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Leaves the program alive on failure; deleting it is up to the caller.
bool Link(GLuint program, std::string& error)
{
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string("link: ") + log.c_str();
    return false;
}

// Reflect hands out texture units by this list, so a sampler type a shader uses has to appear here
// to receive one.
bool IsSampler(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D:
        return true;
    default:
        return false;
    }
}
// Types listed here keep the binding written in the shader instead of taking a counted sampler
// unit.
bool IsImage(GLenum type)
{
    switch (type)
    {
    case GL_IMAGE_2D:
    case GL_IMAGE_2D_ARRAY:
    case GL_IMAGE_3D:
    case GL_INT_IMAGE_2D:
    case GL_UNSIGNED_INT_IMAGE_2D:
        return true;
    default:
        return false;
    }
}
} // namespace

ShaderProgram::~ShaderProgram()
{
    // After the device is recreated the same number may name another object, so the handle is
    // deleted only while its own generation is alive.
    if (_handle != 0 && GraphicsDevice::IsAlive(_generation))
        RenderBackend::DestroyProgram(_handle);
}

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const std::string& vertexSource, const std::string& fragmentSource,
                                                    std::string& error)
{
    if (!GraphicsDevice::HasContext())
    {
        error = "no graphics context";
        return nullptr;
    }
    // A cached program arrives already linked. Loading a binary resets uniforms to their initial
    // values, so Reflect is needed here too, to set the sampler units again.
    if (GLuint cached = ProgramBinaryCache::TryLoad(vertexSource, fragmentSource); cached != 0)
    {
        std::unique_ptr<ShaderProgram> result(new ShaderProgram());
        result->_handle = cached;
        result->_generation = GraphicsDevice::Current();
        result->Reflect();
        return result;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0)
        return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0)
    {
        // The vertex stage already compiled and has no program to own it yet.
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    bool linked = Link(program, error);
    // Shaders still attached are only marked for deletion and go away with the program, so this is
    // right whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!linked)
    {
        glDeleteProgram(program);
        return nullptr;
    }
    // Reached only after a successful link, so a failed program never enters the cache. Both
    // sources are passed, matching the lookup above.
    ProgramBinaryCache::Store(program, vertexSource, fragmentSource);
    std::unique_ptr<ShaderProgram> result(new ShaderProgram());
    result->_handle = program;
    result->_generation = GraphicsDevice::Current();
    result->Reflect();
    return result;
}

// Needs compute support as well as a context, and fails with a message rather than reaching a GL
// call the device lacks.
std::unique_ptr<ShaderProgram> ShaderProgram::BuildCompute(const std::string& source, std::string& error)
{
    if (!GraphicsDevice::HasContext() || !GraphicsDevice::Capabilities().Compute)
    {
        error = "compute shaders are not available";
        return nullptr;
    }
    GLuint cs = Compile(GL_COMPUTE_SHADER, source, error);
    if (cs == 0)
        return nullptr;
    GLuint program = glCreateProgram();
    glAttachShader(program, cs);
    bool linked = Link(program, error);
    glDeleteShader(cs);
    if (!linked)
    {
        glDeleteProgram(program);
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> result(new ShaderProgram());
    result->_handle = program;
    result->_generation = GraphicsDevice::Current();
    result->Reflect();
    // GL answers this query only for a linked compute program. A shader declaring a local size of
    // 8, 8, 1 yields exactly those three numbers.
    GLint size[3] = {1, 1, 1};
    glGetProgramiv(program, GL_COMPUTE_WORK_GROUP_SIZE, size);
    for (int i = 0; i < 3; ++i)
        result->_groupSize[i] = size[i];
    return result;
}

// Meant to run once per program, since it appends to _uniforms and _blocks without clearing them.
void ShaderProgram::Reflect()
{
    GLint count = 0;
    glGetProgramiv(_handle, GL_ACTIVE_UNIFORMS, &count);
    GLint maxLength = 0;
    glGetProgramiv(_handle, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    // The reported maximum counts the terminator; the extra byte keeps the buffer non-empty when
    // there are no uniforms.
    std::string name(static_cast<size_t>(maxLength + 1), '\0');
    int nextUnit = 0;
    // Sampler units are set on the program; the one in use is put back afterwards, so compiling a
    // variant mid-frame does not change what the renderer believes is bound.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    // glUniform1i writes to the program in use, so this one has to be current while its sampler
    // units are assigned.
    glUseProgram(_handle);
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_handle, static_cast<GLuint>(i), maxLength + 1, &length, &size, &type, name.data());
        std::string uniformName(name.data(), static_cast<size_t>(length));
        // GL reports an array under its first element, so "Weights[0]" is stored as "Weights" and
        // matches the id callers use. ArraySize keeps the element count.
        if (uniformName.size() > 3 && uniformName.compare(uniformName.size() - 3, 3, "[0]") == 0)
            uniformName.resize(uniformName.size() - 3);
        GLint location = glGetUniformLocation(_handle, uniformName.c_str());
        if (location < 0)
            continue; // members of uniform blocks
        Uniform uniform;
        uniform.PropertyId = Shader::PropertyToID(uniformName);
        uniform.Location = location;
        uniform.GlType = type;
        uniform.ArraySize = size;
        if (IsSampler(type))
        {
            // Units count up from 0 in the order GL lists the samplers: the first gets 0, the next
            // 1, whatever lies between them.
            uniform.TextureUnit = nextUnit++;
            glUniform1i(location, uniform.TextureUnit);
        }
        else if (IsImage(type))
        {
            // The shader's layout fixes an image's binding, so it is read back, not assigned.
            // Image units are numbered apart from texture units, so an image and a sampler may
            // both hold 0.
            GLint binding = 0;
            glGetUniformiv(_handle, location, &binding);
            uniform.TextureUnit = binding;
            uniform.IsImage = true;
        }
        _uniforms.push_back(uniform);
    }
    glUseProgram(static_cast<GLuint>(previous));
    const BuiltinShaderIds& ids = BuiltinShaderIds::Get();
    // Remembers positions for the per-draw uniforms so the renderer need not search for them. An
    // index that stays -1 means the program lacks that uniform.
    for (size_t i = 0; i < _uniforms.size(); ++i)
    {
        if (_uniforms[i].PropertyId == ids.ObjectToWorld)
            _objectToWorld = static_cast<int>(i);
        else if (_uniforms[i].PropertyId == ids.WorldToObject)
            _worldToObject = static_cast<int>(i);
        else if (_uniforms[i].PropertyId == ids.ReceiveShadows)
            _receiveShadows = static_cast<int>(i);
    }
    GLint blocks = 0;
    glGetProgramInterfaceiv(_handle, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
    for (GLint i = 0; i < blocks; ++i)
    {
        // GL cuts a longer name to fit, leaving room for the terminator.
        char blockName[256] = {};
        GLsizei length = 0;
        glGetProgramResourceName(_handle, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), sizeof(blockName), &length,
                                 blockName);
        GLenum prop = GL_BUFFER_BINDING;
        GLint binding = 0;
        glGetProgramResourceiv(_handle, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i), 1, &prop, 1, nullptr,
                               &binding);
        // Block names go through the same id function as uniforms, so a buffer is looked up the
        // way a texture or number is.
        _blocks.push_back({Shader::PropertyToID(std::string(blockName, static_cast<size_t>(length))), binding});
    }
}

// Null is an ordinary answer, because the linker drops uniforms the shader does not use. The
// pointer refers into _uniforms and lives no longer than the program.
const ShaderProgram::Uniform* ShaderProgram::FindUniform(int propertyId) const
{
    for (const Uniform& u : _uniforms)
        if (u.PropertyId == propertyId)
            return &u;
    return nullptr;
}

// A linear search like FindUniform, over storage blocks.
const ShaderProgram::StorageBlock* ShaderProgram::FindStorageBlock(int propertyId) const
{
    for (const StorageBlock& b : _blocks)
        if (b.PropertyId == propertyId)
            return &b;
    return nullptr;
}

} // namespace Engine
