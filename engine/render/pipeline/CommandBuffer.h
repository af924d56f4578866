#pragma once
// A recorded list of rendering work: set target, clear, set view/projection, draw a mesh or a
// renderer, draw a mesh instanced (with per-instance arrays from a property block), blit and copy
// textures, global shader values and keywords, compute parameters and dispatches, buffer uploads
// and asynchronous read-backs. Nothing runs while recording; RenderContext::ExecuteCommandBuffer
// (or RenderSystem::ExecuteCommandBuffer outside a frame) runs it in order, and it can run again.
// Clearing keeps the storage of the instanced draws' matrices and of copied property blocks that no
// copy of a command still shares, so a list recorded every frame reuses it. Get pooled buffers from
// CommandBufferPool, or keep one. Main thread only.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/render/pipeline/RenderTargetIdentifier.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Engine
{

class Mesh;
class Material;
class Renderer;
class Texture;
class ComputeShader;
class GraphicsBuffer;
class AsyncGPUReadbackRequest;
class Camera;

using ReadbackCallback = std::function<void(AsyncGPUReadbackRequest&)>;

namespace Commands
{
struct SetRenderTarget
{
    RenderTargetIdentifier Target;
};
struct ClearRenderTarget
{
    bool ClearDepth;
    bool ClearColor;
    Color BackgroundColor;
    float Depth;
    int Stencil;
};
struct SetViewport
{
    Rect PixelRect;
};
struct SetViewProjection
{
    Matrix4x4 View;
    Matrix4x4 Projection;
};
struct SetupCameraProperties
{
    Camera* TargetCamera;
};
struct DrawMesh
{
    std::shared_ptr<Mesh> DrawnMesh;
    Matrix4x4 Matrix;
    std::shared_ptr<Material> DrawMaterial;
    int SubMesh;
    int Pass;
    std::shared_ptr<MaterialPropertyBlock> Properties;
};
struct DrawMeshInstanced
{
    std::shared_ptr<Mesh> DrawnMesh;
    int SubMesh;
    std::shared_ptr<Material> DrawMaterial;
    int Pass;
    std::vector<Matrix4x4> Matrices;
    std::shared_ptr<MaterialPropertyBlock> Properties;
};
struct DrawRenderer
{
    Ref<Renderer> Target; // skipped when the renderer is gone by the time the list runs
    std::shared_ptr<Material> DrawMaterial;
    int SubMesh;
    int Pass;
};
struct Blit
{
    std::shared_ptr<Texture> Source;
    RenderTargetIdentifier Destination;
    std::shared_ptr<Material> BlitMaterial;
    int Pass;
};
struct CopyTexture
{
    std::shared_ptr<Texture> Source;
    std::shared_ptr<Texture> Destination;
};
struct SetGlobal
{
    int Id;
    PropertyValue Value;
};
struct SetGlobalKeyword
{
    std::string Keyword;
    bool Enabled;
};
struct SetComputeValue
{
    std::shared_ptr<ComputeShader> Shader;
    int Kernel; // -1 for values shared by every kernel
    int Id;
    PropertyValue Value;
};
struct SetComputeKeyword
{
    std::shared_ptr<ComputeShader> Shader;
    std::string Keyword;
    bool Enabled;
};
struct DispatchCompute
{
    std::shared_ptr<ComputeShader> Shader;
    int Kernel;
    int X;
    int Y;
    int Z;
};
struct SetBufferData
{
    std::shared_ptr<GraphicsBuffer> Buffer;
    std::vector<uint8_t> Bytes;
    int DestinationElement;
};
struct RequestReadback
{
    std::shared_ptr<GraphicsBuffer> Buffer;
    std::shared_ptr<Texture> Source;
    int MipLevel;
    ReadbackCallback Callback;
};
struct InvokeCallback
{
    std::function<void()> Callback;
};
} // namespace Commands

using Command = std::variant<Commands::SetRenderTarget, Commands::ClearRenderTarget, Commands::SetViewport,
                             Commands::SetViewProjection, Commands::SetupCameraProperties, Commands::DrawMesh,
                             Commands::DrawMeshInstanced, Commands::DrawRenderer, Commands::Blit, Commands::CopyTexture,
                             Commands::SetGlobal, Commands::SetGlobalKeyword, Commands::SetComputeValue,
                             Commands::SetComputeKeyword, Commands::DispatchCompute, Commands::SetBufferData,
                             Commands::RequestReadback, Commands::InvokeCallback>;

class CommandBuffer
{
public:
    explicit CommandBuffer(std::string name = "Unnamed");

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    void Clear();
    size_t Size() const { return _commands.size(); }
    const std::vector<Command>& CommandList() const { return _commands; }
    // Marks work meant for an asynchronous compute queue; GL runs it in submission order.
    bool AsyncCompute = false;

    void SetRenderTarget(const RenderTargetIdentifier& target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f,
                           int stencil = 0);
    void SetViewport(const Rect& pixelRect);
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    // Back to the current camera's view, projection, target and viewport.
    void SetupCameraProperties(Camera& camera);

    // `pass` -1 draws every pass of the shader.
    void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                  int subMesh = 0, int pass = -1, const MaterialPropertyBlock* properties = nullptr);
    // One draw of `matrices.size()` instances; arrays in `properties` are read per instance.
    void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material, int pass,
                           std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties = nullptr);
    void DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material, int subMesh = 0, int pass = -1);
    // Full-screen copy through `material` (the plain copy shader when null), source as "_MainTex".
    void Blit(std::shared_ptr<Texture> source, const RenderTargetIdentifier& destination,
              std::shared_ptr<Material> material = nullptr, int pass = 0);
    void CopyTexture(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination);

    void SetGlobalFloat(int id, float value);
    void SetGlobalInt(int id, int value);
    void SetGlobalVector(int id, const Vector4& value);
    void SetGlobalColor(int id, const Color& value);
    void SetGlobalMatrix(int id, const Matrix4x4& value);
    void SetGlobalTexture(int id, std::shared_ptr<Texture> texture);
    void SetGlobalBuffer(int id, std::shared_ptr<GraphicsBuffer> buffer);
    void SetGlobalFloat(std::string_view name, float value);
    void SetGlobalVector(std::string_view name, const Vector4& value);
    void EnableShaderKeyword(std::string_view keyword);
    void DisableShaderKeyword(std::string_view keyword);

    void SetComputeIntParam(std::shared_ptr<ComputeShader> shader, std::string_view name, int value);
    void SetComputeFloatParam(std::shared_ptr<ComputeShader> shader, std::string_view name, float value);
    void SetComputeVectorParam(std::shared_ptr<ComputeShader> shader, std::string_view name, const Vector4& value);
    void SetComputeMatrixParam(std::shared_ptr<ComputeShader> shader, std::string_view name, const Matrix4x4& value);
    void SetComputeBufferParam(std::shared_ptr<ComputeShader> shader, int kernel, std::string_view name,
                               std::shared_ptr<GraphicsBuffer> buffer);
    void SetComputeTextureParam(std::shared_ptr<ComputeShader> shader, int kernel, std::string_view name,
                                std::shared_ptr<Texture> texture);
    // The same by property id (Shader::PropertyToID), for lists recorded every frame.
    void SetComputeIntParam(std::shared_ptr<ComputeShader> shader, int id, int value);
    void SetComputeFloatParam(std::shared_ptr<ComputeShader> shader, int id, float value);
    void SetComputeBufferParam(std::shared_ptr<ComputeShader> shader, int kernel, int id,
                               std::shared_ptr<GraphicsBuffer> buffer);
    void SetComputeTextureParam(std::shared_ptr<ComputeShader> shader, int kernel, int id,
                                std::shared_ptr<Texture> texture);
    void EnableComputeKeyword(std::shared_ptr<ComputeShader> shader, std::string_view keyword);
    void DisableComputeKeyword(std::shared_ptr<ComputeShader> shader, std::string_view keyword);
    void DispatchCompute(std::shared_ptr<ComputeShader> shader, int kernel, int groupsX, int groupsY, int groupsZ);
    void SetBufferData(std::shared_ptr<GraphicsBuffer> buffer, std::span<const uint8_t> bytes,
                       int destinationElement = 0);
    template <typename T> void SetBufferData(std::shared_ptr<GraphicsBuffer> buffer, std::span<const T> data)
    {
        SetBufferData(std::move(buffer), {reinterpret_cast<const uint8_t*>(data.data()), data.size_bytes()});
    }

    // The callback runs on the main thread in a later frame, with the data or an error.
    void RequestAsyncReadback(std::shared_ptr<GraphicsBuffer> buffer, ReadbackCallback callback);
    void RequestAsyncReadback(std::shared_ptr<Texture> texture, int mipLevel, ReadbackCallback callback);
    // Runs `callback` at this point of the list (markers, tests).
    void InvokeCallback(std::function<void()> callback);

private:
    std::shared_ptr<MaterialPropertyBlock> CopyBlock(const MaterialPropertyBlock* block);
    void KeepBlock(std::shared_ptr<MaterialPropertyBlock> block);

    std::string _name;
    std::vector<Command> _commands;
    // Left by cleared commands, in the order they were recorded (the first one last), for the next ones.
    std::vector<std::vector<Matrix4x4>> _spareMatrices;
    std::vector<std::shared_ptr<MaterialPropertyBlock>> _spareBlocks;
};

// Reusable command buffers: Get hands out a cleared buffer, Release takes it back.
class CommandBufferPool
{
public:
    CommandBufferPool() = delete;
    static std::shared_ptr<CommandBuffer> Get(std::string name = "Unnamed");
    static void Release(const std::shared_ptr<CommandBuffer>& buffer);
    static size_t PooledCount();
};

} // namespace Engine
