/*
 * Records rendering commands as variant values and recycles the storage they leave behind.
 * Recording methods append to one list in call order, either directly or through the overload that
 * takes a property id. Clear empties that list and moves instanced matrices and reusable property
 * blocks to the spare lists, from which DrawMeshInstanced and CopyBlock draw while the next list
 * is recorded. The pool hands out whole buffers with their spares, so storage survives from one
 * user to the next.
 */
#include "engine/render/pipeline/CommandBuffer.h"

#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"

namespace Engine
{

namespace
{
// Built on first use and shared by the pool's three methods.
std::vector<std::shared_ptr<CommandBuffer>>& Pool()
{
    static std::vector<std::shared_ptr<CommandBuffer>> pool;
    return pool;
}

// A kept block would keep its textures and buffers alive past the draw it was copied for.
bool HoldsResources(const MaterialPropertyBlock& block)
{
    for (const auto& [id, value] : block.Values().Values())
        if (std::holds_alternative<std::shared_ptr<Texture>>(value) ||
            std::holds_alternative<std::shared_ptr<GraphicsBuffer>>(value))
            return true;
    return false;
}
} // namespace

CommandBuffer::CommandBuffer(std::string name) : _name(std::move(name)) {}

// Spares are taken from the back. Instanced draws A, B, C leave their matrices as C, B, A, so the
// next list's first draw pops A's; a list that repeats itself gets storage already grown to the
// right size.
void CommandBuffer::Clear()
{
    // Kept last command first, so the next list's first draw takes what this list's first draw used.
    for (auto it = _commands.rbegin(); it != _commands.rend(); ++it)
    {
        // Only the two mesh draws carry storage worth keeping; the other kinds are simply
        // destroyed with the list.
        if (auto* instanced = std::get_if<Commands::DrawMeshInstanced>(&*it))
        {
            // The moved vector keeps its capacity and its old matrices; DrawMeshInstanced
            // overwrites them.
            _spareMatrices.push_back(std::move(instanced->Matrices));
            KeepBlock(std::move(instanced->Properties));
        }
        else if (auto* draw = std::get_if<Commands::DrawMesh>(&*it))
            KeepBlock(std::move(draw->Properties));
    }
    // Clearing the vector keeps its capacity, and drops the references the commands held to
    // meshes, materials, textures and callbacks.
    _commands.clear();
}

// Gives the draw its own copy, so the caller may change or reuse its block straight after
// recording. A missing or empty block becomes null.
std::shared_ptr<MaterialPropertyBlock> CommandBuffer::CopyBlock(const MaterialPropertyBlock* block)
{
    if (block == nullptr || block->IsEmpty())
        return nullptr;
    while (!_spareBlocks.empty())
    {
        // Moved out before the pop, so the count below covers this pointer and outside holders
        // only. With two buffers sharing a spare, the first sees 2 and drops it; the second then
        // sees 1 and may overwrite it.
        std::shared_ptr<MaterialPropertyBlock> copy = std::move(_spareBlocks.back());
        _spareBlocks.pop_back();
        // A copy of this buffer holds the same spares: the one that takes a spare first leaves it.
        if (copy.use_count() != 1)
            continue;
        *copy = *block;
        return copy;
    }
    return std::make_shared<MaterialPropertyBlock>(*block);
}

// Takes the pointer by value, and Clear moves the command's own pointer in, so a count of 1 means
// nobody else holds the block. Passing a copy instead would make the count at least 2, and no
// block would be kept.
void CommandBuffer::KeepBlock(std::shared_ptr<MaterialPropertyBlock> block)
{
    // A block that a copy of the command still shares stays as it is.
    if (block && block.use_count() == 1 && !HoldsResources(*block))
        _spareBlocks.push_back(std::move(block));
}

void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& target)
{
    _commands.emplace_back(Commands::SetRenderTarget{target});
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth,
                                      int stencil)
{
    _commands.emplace_back(Commands::ClearRenderTarget{clearDepth, clearColor, backgroundColor, depth, stencil});
}

void CommandBuffer::SetViewport(const Rect& pixelRect)
{
    _commands.emplace_back(Commands::SetViewport{pixelRect});
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection)
{
    _commands.emplace_back(Commands::SetViewProjection{view, projection});
}

void CommandBuffer::SetupCameraProperties(Camera& camera)
{
    // Stored as a plain pointer, unlike the Ref that DrawRenderer records, so the camera must
    // still exist whenever the list runs.
    _commands.emplace_back(Commands::SetupCameraProperties{&camera});
}

void CommandBuffer::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                             int subMesh, int pass, const MaterialPropertyBlock* properties)
{
    _commands.emplace_back(
        Commands::DrawMesh{std::move(mesh), matrix, std::move(material), subMesh, pass, CopyBlock(properties)});
}

void CommandBuffer::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                      int pass, std::span<const Matrix4x4> matrices,
                                      const MaterialPropertyBlock* properties)
{
    // The matrices are copied, so the caller's span need only last for this call.
    std::vector<Matrix4x4> list;
    if (!_spareMatrices.empty())
    {
        list = std::move(_spareMatrices.back());
        _spareMatrices.pop_back();
    }
    // Replaces the old contents whatever their number: a spare with room for 100 matrices takes 60
    // without allocating, and grows only when more than 100 arrive.
    list.assign(matrices.begin(), matrices.end());
    _commands.emplace_back(Commands::DrawMeshInstanced{std::move(mesh), subMesh, std::move(material), pass,
                                                       std::move(list), CopyBlock(properties)});
}

void CommandBuffer::DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material, int subMesh, int pass)
{
    _commands.emplace_back(Commands::DrawRenderer{Ref<Renderer>(renderer), std::move(material), subMesh, pass});
}

void CommandBuffer::Blit(std::shared_ptr<Texture> source, const RenderTargetIdentifier& destination,
                         std::shared_ptr<Material> material, int pass)
{
    _commands.emplace_back(Commands::Blit{std::move(source), destination, std::move(material), pass});
}

void CommandBuffer::CopyTexture(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination)
{
    _commands.emplace_back(Commands::CopyTexture{std::move(source), std::move(destination)});
}

void CommandBuffer::SetGlobalFloat(int id, float value)
{
    _commands.emplace_back(Commands::SetGlobal{id, value});
}
void CommandBuffer::SetGlobalInt(int id, int value)
{
    _commands.emplace_back(Commands::SetGlobal{id, value});
}
void CommandBuffer::SetGlobalVector(int id, const Vector4& value)
{
    _commands.emplace_back(Commands::SetGlobal{id, value});
}
void CommandBuffer::SetGlobalColor(int id, const Color& value)
{
    // The channels go into x, y, z and w as they are, with no colour space conversion at this
    // point.
    _commands.emplace_back(Commands::SetGlobal{id, Vector4(value.r, value.g, value.b, value.a)});
}
void CommandBuffer::SetGlobalMatrix(int id, const Matrix4x4& value)
{
    _commands.emplace_back(Commands::SetGlobal{id, value});
}
void CommandBuffer::SetGlobalTexture(int id, std::shared_ptr<Texture> texture)
{
    _commands.emplace_back(Commands::SetGlobal{id, std::move(texture)});
}
void CommandBuffer::SetGlobalBuffer(int id, std::shared_ptr<GraphicsBuffer> buffer)
{
    _commands.emplace_back(Commands::SetGlobal{id, std::move(buffer)});
}
void CommandBuffer::SetGlobalFloat(std::string_view name, float value)
{
    // The name is resolved while recording, so the command holds just the id and running the list
    // needs no lookup by name.
    SetGlobalFloat(Shader::PropertyToID(name), value);
}
void CommandBuffer::SetGlobalVector(std::string_view name, const Vector4& value)
{
    SetGlobalVector(Shader::PropertyToID(name), value);
}
void CommandBuffer::EnableShaderKeyword(std::string_view keyword)
{
    // Copied into a string because the viewed text may be gone by the time the list runs.
    _commands.emplace_back(Commands::SetGlobalKeyword{std::string(keyword), true});
}
void CommandBuffer::DisableShaderKeyword(std::string_view keyword)
{
    _commands.emplace_back(Commands::SetGlobalKeyword{std::string(keyword), false});
}

void CommandBuffer::SetComputeIntParam(std::shared_ptr<ComputeShader> shader, std::string_view name, int value)
{
    SetComputeIntParam(std::move(shader), Shader::PropertyToID(name), value);
}
void CommandBuffer::SetComputeFloatParam(std::shared_ptr<ComputeShader> shader, std::string_view name, float value)
{
    SetComputeFloatParam(std::move(shader), Shader::PropertyToID(name), value);
}
void CommandBuffer::SetComputeVectorParam(std::shared_ptr<ComputeShader> shader, std::string_view name,
                                          const Vector4& value)
{
    // Vectors and matrices have no overload by id, so these two append their command themselves.
    _commands.emplace_back(Commands::SetComputeValue{std::move(shader), -1, Shader::PropertyToID(name), value});
}
void CommandBuffer::SetComputeMatrixParam(std::shared_ptr<ComputeShader> shader, std::string_view name,
                                          const Matrix4x4& value)
{
    _commands.emplace_back(Commands::SetComputeValue{std::move(shader), -1, Shader::PropertyToID(name), value});
}
void CommandBuffer::SetComputeBufferParam(std::shared_ptr<ComputeShader> shader, int kernel, std::string_view name,
                                          std::shared_ptr<GraphicsBuffer> buffer)
{
    SetComputeBufferParam(std::move(shader), kernel, Shader::PropertyToID(name), std::move(buffer));
}
void CommandBuffer::SetComputeTextureParam(std::shared_ptr<ComputeShader> shader, int kernel, std::string_view name,
                                           std::shared_ptr<Texture> texture)
{
    SetComputeTextureParam(std::move(shader), kernel, Shader::PropertyToID(name), std::move(texture));
}
void CommandBuffer::SetComputeIntParam(std::shared_ptr<ComputeShader> shader, int id, int value)
{
    _commands.emplace_back(Commands::SetComputeValue{std::move(shader), -1, id, value});
}
void CommandBuffer::SetComputeFloatParam(std::shared_ptr<ComputeShader> shader, int id, float value)
{
    _commands.emplace_back(Commands::SetComputeValue{std::move(shader), -1, id, value});
}
void CommandBuffer::SetComputeBufferParam(std::shared_ptr<ComputeShader> shader, int kernel, int id,
                                          std::shared_ptr<GraphicsBuffer> buffer)
{
    // Buffers and textures carry the caller's kernel, where plain values are recorded with -1.
    _commands.emplace_back(Commands::SetComputeValue{std::move(shader), kernel, id, std::move(buffer)});
}
void CommandBuffer::SetComputeTextureParam(std::shared_ptr<ComputeShader> shader, int kernel, int id,
                                           std::shared_ptr<Texture> texture)
{
    _commands.emplace_back(Commands::SetComputeValue{std::move(shader), kernel, id, std::move(texture)});
}
void CommandBuffer::EnableComputeKeyword(std::shared_ptr<ComputeShader> shader, std::string_view keyword)
{
    // The keyword goes with this one shader, whereas EnableShaderKeyword records a global one.
    _commands.emplace_back(Commands::SetComputeKeyword{std::move(shader), std::string(keyword), true});
}
void CommandBuffer::DisableComputeKeyword(std::shared_ptr<ComputeShader> shader, std::string_view keyword)
{
    _commands.emplace_back(Commands::SetComputeKeyword{std::move(shader), std::string(keyword), false});
}
void CommandBuffer::DispatchCompute(std::shared_ptr<ComputeShader> shader, int kernel, int groupsX, int groupsY,
                                    int groupsZ)
{
    // The command shares ownership of the shader, so the caller may let go of it before the list
    // runs.
    _commands.emplace_back(Commands::DispatchCompute{std::move(shader), kernel, groupsX, groupsY, groupsZ});
}
void CommandBuffer::SetBufferData(std::shared_ptr<GraphicsBuffer> buffer, std::span<const uint8_t> bytes,
                                  int destinationElement)
{
    // The bytes are copied now: later changes to the caller's memory don't reach the upload, and
    // running the list again sends the same bytes.
    _commands.emplace_back(Commands::SetBufferData{std::move(buffer), std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                                   destinationElement});
}
void CommandBuffer::RequestAsyncReadback(std::shared_ptr<GraphicsBuffer> buffer, ReadbackCallback callback)
{
    // Both kinds of read-back share one command type, told apart by which pointer is set; the mip
    // level of 0 is just a filler for a buffer.
    _commands.emplace_back(Commands::RequestReadback{std::move(buffer), nullptr, 0, std::move(callback)});
}
void CommandBuffer::RequestAsyncReadback(std::shared_ptr<Texture> texture, int mipLevel, ReadbackCallback callback)
{
    _commands.emplace_back(Commands::RequestReadback{nullptr, std::move(texture), mipLevel, std::move(callback)});
}
void CommandBuffer::InvokeCallback(std::function<void()> callback)
{
    // The callback and its captures live until the list is cleared, and it is called again each
    // time the list is run.
    _commands.emplace_back(Commands::InvokeCallback{std::move(callback)});
}

std::shared_ptr<CommandBuffer> CommandBufferPool::Get(std::string name)
{
    auto& pool = Pool();
    std::shared_ptr<CommandBuffer> buffer;
    if (pool.empty())
        buffer = std::make_shared<CommandBuffer>();
    else
    {
        // The buffer released last goes out first.
        buffer = std::move(pool.back());
        pool.pop_back();
    }
    // Release has already cleared it, but a caller that kept its pointer could have recorded more
    // since.
    buffer->Clear();
    // Clear leaves this mark and the name alone, so both are reset here; otherwise the next user
    // would inherit them.
    buffer->AsyncCompute = false;
    buffer->SetName(std::move(name));
    return buffer;
}

// The pool adds its own reference and leaves the caller's pointer set. The caller must stop using
// the buffer and release it once per Get, since a second entry would let two later calls to Get
// return the same buffer.
void CommandBufferPool::Release(const std::shared_ptr<CommandBuffer>& buffer)
{
    if (!buffer)
        return;
    // Cleared now rather than at the next Get, so an idle buffer doesn't keep the resources of its
    // commands alive.
    buffer->Clear();
    Pool().push_back(buffer);
}

size_t CommandBufferPool::PooledCount()
{
    // Counts idle buffers only, not those handed out.
    return Pool().size();
}

} // namespace Engine
