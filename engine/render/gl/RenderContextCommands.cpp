/*
 * Replays a recorded command buffer against this context, one command at a time and in recorded
 * order. Each command is a variant, and the visitor picks its branch by type: drawing and target
 * commands go to the context's own methods, globals and keywords to the world, compute commands to
 * their shader, and read-backs to _readback. State set by one command is therefore seen by those
 * after it. The binding cache is emptied before the first command, after each command that is not
 * a mesh or renderer draw, and at the end.
 */
#include "engine/render/pipeline/RenderContext.h"

#include "engine/core/Log.h"
#include "engine/render/AsyncGPUReadback.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/ComputeShader.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/pipeline/CommandBuffer.h"

namespace Engine
{

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& commands)
{
    // Bindings cached before this call say nothing reliable about GL state here, so the first draw
    // has to bind everything itself.
    ForgetBindings();
    for (const Command& command : commands.CommandList())
    {
        std::visit(
            [&](const auto& c)
            {
                using T = std::decay_t<decltype(c)>;
                // The branches are chosen at compile time, which lets each one name fields that
                // its own command type has and others lack. A new command type without a branch
                // here still compiles and does nothing when replayed.
                if constexpr (std::is_same_v<T, Commands::SetRenderTarget>)
                    SetRenderTarget(c.Target);
                else if constexpr (std::is_same_v<T, Commands::ClearRenderTarget>)
                    ClearRenderTarget(c.ClearDepth, c.ClearColor, c.BackgroundColor, c.Depth, c.Stencil);
                else if constexpr (std::is_same_v<T, Commands::SetViewport>)
                    SetViewport(c.PixelRect);
                else if constexpr (std::is_same_v<T, Commands::SetViewProjection>)
                    SetViewProjectionMatrices(c.View, c.Projection);
                else if constexpr (std::is_same_v<T, Commands::SetupCameraProperties>)
                {
                    // A null camera is skipped, which leaves the camera values of the preceding
                    // commands in force.
                    if (c.TargetCamera != nullptr)
                        SetupCameraProperties(*c.TargetCamera);
                }
                else if constexpr (std::is_same_v<T, Commands::DrawMesh>)
                {
                    // DrawMeshNow takes references, so the mesh and material have to exist before
                    // they are dereferenced. The property block is optional and goes on as a
                    // pointer that may be null.
                    if (c.DrawnMesh && c.DrawMaterial)
                        DrawMeshNow(*c.DrawnMesh, c.Matrix, *c.DrawMaterial, c.SubMesh, c.Pass, c.Properties.get());
                }
                else if constexpr (std::is_same_v<T, Commands::DrawMeshInstanced>)
                {
                    if (c.DrawnMesh && c.DrawMaterial)
                        DrawMeshInstancedNow(*c.DrawnMesh, c.SubMesh, *c.DrawMaterial, c.Pass, c.Matrices,
                                             c.Properties.get());
                }
                else if constexpr (std::is_same_v<T, Commands::DrawRenderer>)
                {
                    // The renderer is looked up when the command runs, not when it was recorded,
                    // so a target that resolves to null by then is passed over.
                    if (Renderer* r = c.Target.Get(); r != nullptr && c.DrawMaterial)
                        DrawRendererNow(*r, *c.DrawMaterial, c.SubMesh, c.Pass);
                }
                else if constexpr (std::is_same_v<T, Commands::Blit>)
                {
                    // Only the source is required: the material may be null, and the destination
                    // is handed on as recorded.
                    if (c.Source)
                        Blit(*c.Source, c.Destination, c.BlitMaterial.get(), c.Pass);
                }
                else if constexpr (std::is_same_v<T, Commands::CopyTexture>)
                {
                    if (c.Source && c.Destination)
                        CopyTexture(*c.Source, *c.Destination);
                }
                else if constexpr (std::is_same_v<T, Commands::SetGlobal>)
                {
                    // Globals are written straight into the world's sheet. Draws later in the list
                    // see the new value, and it stays set after this call because nothing here
                    // restores the old one.
                    PropertySheet& globals = _world.Globals();
                    std::visit(
                        [&](const auto& v)
                        {
                            using V = std::decay_t<decltype(v)>;
                            // The stored type selects the setter. The final else takes whatever
                            // type is left, so a new alternative in the variant needs its own
                            // branch above it.
                            if constexpr (std::is_same_v<V, float>)
                                globals.SetFloat(c.Id, v);
                            else if constexpr (std::is_same_v<V, int>)
                                globals.SetInt(c.Id, v);
                            else if constexpr (std::is_same_v<V, Vector4>)
                                globals.SetVector(c.Id, v);
                            else if constexpr (std::is_same_v<V, Matrix4x4>)
                                globals.SetMatrix(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::shared_ptr<Texture>>)
                                globals.SetTexture(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::shared_ptr<GraphicsBuffer>>)
                                globals.SetBuffer(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::vector<float>>)
                                globals.SetFloatArray(c.Id, v);
                            else if constexpr (std::is_same_v<V, std::vector<Vector4>>)
                                globals.SetVectorArray(c.Id, v);
                            else
                                globals.SetMatrixArray(c.Id, v);
                        },
                        c.Value);
                }
                else if constexpr (std::is_same_v<T, Commands::SetGlobalKeyword>)
                {
                    if (c.Enabled)
                        _world.EnableGlobalKeyword(c.Keyword);
                    else
                        _world.DisableGlobalKeyword(c.Keyword);
                }
                else if constexpr (std::is_same_v<T, Commands::SetComputeValue>)
                {
                    // This return leaves the visitor, not ExecuteCommandBuffer: the loop goes on
                    // to the cache reset below and then to the next command.
                    if (!c.Shader)
                        return;
                    // Buffers and textures are set for one kernel, while the plain values are set
                    // on the shader without one. The matrix setter is called with a name, so the
                    // id is turned back into its string first.
                    if (const auto* b = std::get_if<std::shared_ptr<GraphicsBuffer>>(&c.Value))
                        c.Shader->SetBuffer(c.Kernel, c.Id, *b);
                    else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&c.Value))
                        c.Shader->SetTexture(c.Kernel, c.Id, *t);
                    else if (const auto* f = std::get_if<float>(&c.Value))
                        c.Shader->SetFloat(c.Id, *f);
                    else if (const auto* i = std::get_if<int>(&c.Value))
                        c.Shader->SetInt(c.Id, *i);
                    else if (const auto* v = std::get_if<Vector4>(&c.Value))
                        c.Shader->SetVector(c.Id, *v);
                    else if (const auto* m = std::get_if<Matrix4x4>(&c.Value))
                        c.Shader->SetMatrix(Shader::IDToName(c.Id), *m);
                }
                else if constexpr (std::is_same_v<T, Commands::SetComputeKeyword>)
                {
                    if (c.Shader)
                        c.Shader->SetKeyword(c.Keyword, c.Enabled);
                }
                else if constexpr (std::is_same_v<T, Commands::DispatchCompute>)
                {
                    // Only a dispatch that reports success is counted, so the statistic leaves out
                    // missing shaders and refused dispatches.
                    if (c.Shader && c.Shader->Dispatch(c.Kernel, c.X, c.Y, c.Z))
                        ++_stats.ComputeDispatches;
                }
                else if constexpr (std::is_same_v<T, Commands::SetBufferData>)
                {
                    if (c.Buffer)
                        c.Buffer->SetBytes(c.Bytes, c.DestinationElement);
                }
                else if constexpr (std::is_same_v<T, Commands::RequestReadback>)
                {
                    // Without a read-back service the request is logged and dropped, and its
                    // callback is not run from here. Otherwise a buffer takes precedence, and the
                    // texture source with its mip level is used when no buffer was given.
                    if (_readback == nullptr)
                        Log::Error("[RenderContext] read-backs need a running renderer");
                    else if (c.Buffer)
                        _readback->Request(c.Buffer, c.Callback);
                    else
                        _readback->Request(c.Source, c.MipLevel, c.Callback);
                }
                else if constexpr (std::is_same_v<T, Commands::InvokeCallback>)
                {
                    // The callback runs right here on the calling thread, after the commands
                    // before it were issued and before the later ones are.
                    if (c.Callback)
                        c.Callback();
                }
            },
            command);
        // Consecutive draws share material bindings; anything else (dispatches, callbacks, target
        // changes) may have bound textures or vertex arrays behind them.
        bool draw = std::holds_alternative<Commands::DrawMesh>(command) ||
                    std::holds_alternative<Commands::DrawMeshInstanced>(command) ||
                    std::holds_alternative<Commands::DrawRenderer>(command);
        if (!draw)
            ForgetBindings();
    }
    // Commands may have bound textures and vertex arrays behind the cache's back.
    ForgetBindings();
}

} // namespace Engine
