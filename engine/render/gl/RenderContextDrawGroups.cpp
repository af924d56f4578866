// Instanced draw groups: each culling pass runs the groups' callbacks, uploads their visible
// instances and one indirect draw's arguments per command into the pass's buffers, and draws the
// commands with the camera's lists (or into the shadow map). ES has no base instance, so a draw finds
// its instances through a uniform offset into the pass's visible-instance buffer.

#include "engine/core/Log.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/InstancedDrawGroupInternals.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/UniformBinder.h"
#include "engine/render/internal/StableSort.h"
#include "engine/render/pipeline/RenderContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <exception>

namespace Engine
{

namespace
{
// One indexed indirect draw takes five 32-bit words, or 20 bytes. The upload, the argument
// buffer's stride and the byte offset of each draw all depend on this number.
constexpr uint32_t kArgumentWords = 5;

// Kinds of faults a group's command can have, logged once per group and handle.
enum DrawGroupFault : uint32_t
{
    FaultMaterial = 1,
    FaultMesh,
    FaultSubMesh,
    FaultBatch,
    FaultVisible,
    FaultRange,
    FaultBinding,
};

void ClearOutput(DrawGroupCullingOutput& output)
{
    output.Commands.clear();
    output.VisibleInstances.clear();
    output.Ranges.clear();
}

// A buffer of at least `count` elements of `stride` bytes, made again (twice as big) only when it is short.
void EnsureBuffer(std::shared_ptr<GraphicsBuffer>& buffer, GraphicsBufferTarget target, size_t count, int stride,
                  const char* name)
{
    // A buffer that is long enough is kept even if it is far too long, so its size never shrinks
    // and may exceed the data in use.
    if (buffer && static_cast<size_t>(buffer->Count()) >= count)
        return;
    // With 64 elements held, a need of 65 gives 128, while a need of 200 gives 200. The old
    // contents are not carried over, so callers upload their data after this call.
    size_t grown = std::max<size_t>({count, 64, buffer ? static_cast<size_t>(buffer->Count()) * 2 : 0});
    buffer = std::make_shared<GraphicsBuffer>(target, static_cast<int>(grown), stride, name);
}
} // namespace

// Runs in three steps whose order matters: call the groups, wait for their jobs, then upload.
// Entries are reused from pass to pass and may outnumber the groups, so pass.Count, not the
// vector's size, tells how many are valid.
void RenderContext::CullDrawGroups(DrawGroupPass& pass, const DrawGroupCullingContext& context,
                                   std::span<InstancedDrawGroup* const> groups)
{
    // The context is stored in the pass because callbacks get a reference to this copy, and
    // DrawDrawGroups later filters by the same values.
    pass.Context = context;
    pass.Count = 0;
    pass.Jobs.clear();
    // Sized before any callback runs: a job writes into its entry while later callbacks are called.
    if (pass.Entries.size() < groups.size())
        pass.Entries.resize(groups.size());
    for (InstancedDrawGroup* group : groups)
    {
        DrawGroupPass::Entry& entry = pass.Entries[pass.Count++];
        entry.Group = group;
        // The entry may still hold the output of an earlier pass, which would otherwise be drawn
        // again under this group.
        ClearOutput(entry.Output);
        ++_stats.DrawGroupCullings;
        try
        {
            JobHandle job = group->PerformCulling(pass.Context, entry.Output);
            pass.Jobs.push_back(job);
        }
        catch (const std::exception& e)
        {
            Log::Error("[InstancedDrawGroup] culling callback failed: {}; the group draws nothing in this pass",
                       e.what());
            // Whatever the callback wrote before it threw is discarded. The entry stays counted
            // but empty, and the remaining groups are still culled.
            ClearOutput(entry.Output);
        }
    }
    // The upload reads the outputs that the jobs write, so all of them must have finished. Waiting
    // once after the loop lets jobs of different groups overlap.
    JobHandle::CompleteAll(pass.Jobs);
    pass.Jobs.clear();
    UploadDrawGroups(pass);
}

void RenderContext::UploadDrawGroups(DrawGroupPass& pass)
{
    pass.VisibleWords.clear();
    pass.ArgumentWords.clear();
    for (size_t i = 0; i < pass.Count; ++i)
    {
        DrawGroupPass::Entry& entry = pass.Entries[i];
        // Groups number their visible instances and commands from zero, while the buffers are
        // shared by the pass. These two bases convert between them: if earlier groups added 3
        // commands, 15 words are present and FirstArgument is 15 / 5 = 3.
        entry.FirstVisible = static_cast<uint32_t>(pass.VisibleWords.size());
        entry.FirstArgument = static_cast<uint32_t>(pass.ArgumentWords.size() / kArgumentWords);
        const DrawGroupCullingOutput& out = entry.Output;
        pass.VisibleWords.insert(pass.VisibleWords.end(), out.VisibleInstances.begin(), out.VisibleInstances.end());
        for (const DrawGroupCommand& command : out.Commands)
        {
            const Mesh* mesh = entry.Group->GetRegisteredMesh(command.Mesh);
            if (mesh == nullptr || command.SubMesh >= mesh->SubMeshCount())
            {
                // Never drawn (the draw logs why); its slot keeps the offsets of the others.
                pass.ArgumentWords.insert(pass.ArgumentWords.end(), kArgumentWords, 0u);
                continue;
            }
            const SubMeshDescriptor& d = mesh->GetSubMesh(command.SubMesh);
            // The order is fixed by glDrawElementsIndirect: index count, instance count, first
            // index, base vertex, and a last word that must be zero in ES. A 36-index sub-mesh
            // seen 50 times starts with 36, 50.
            pass.ArgumentWords.push_back(static_cast<uint32_t>(d.IndexCount));
            pass.ArgumentWords.push_back(command.VisibleCount);
            pass.ArgumentWords.push_back(static_cast<uint32_t>(d.IndexStart));
            pass.ArgumentWords.push_back(static_cast<uint32_t>(d.BaseVertex));
            pass.ArgumentWords.push_back(0u);
        }
    }
    // With no commands the buffers may keep older data, but no draw reads it, since every range is
    // cut to a command count of zero.
    if (pass.ArgumentWords.empty())
        return;
    EnsureBuffer(pass.Arguments, GraphicsBufferTarget::IndirectArguments, pass.ArgumentWords.size() / kArgumentWords,
                 static_cast<int>(kArgumentWords * 4), "DrawGroupArguments");
    pass.Arguments->SetData(pass.ArgumentWords);
    // Bound even when empty: the draws' programs read the block.
    EnsureBuffer(pass.Visible, GraphicsBufferTarget::Structured, pass.VisibleWords.size(), 4, "DrawGroupVisible");
    if (!pass.VisibleWords.empty())
        pass.Visible->SetData(pass.VisibleWords);
}

// Needs a pass already filled by CullDrawGroups. It walks the ranges of each group, filters them
// as a whole, and hands the surviving commands to DrawGroupCommandNow, sorted if asked. The culled
// output is only read.
void RenderContext::DrawDrawGroups(DrawGroupPass& pass, const DrawingSettings& drawing,
                                   const FilteringSettings& filtering)
{
    if (pass.Count == 0 || !pass.Arguments)
        return;
    ForgetBindings();
    for (size_t i = 0; i < pass.Count; ++i)
    {
        const DrawGroupPass::Entry& entry = pass.Entries[i];
        const DrawGroupCullingOutput& out = entry.Output;
        InstancedDrawGroup::Impl& impl = entry.Group->Internals();
        for (const DrawGroupRange& range : out.Ranges)
        {
            const DrawGroupFilter& filter = range.Filter;
            // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so this
            // test has to come before the shift.
            if (filter.Layer < 0 || filter.Layer > 31)
                continue;
            const uint32_t layer = 1u << filter.Layer;
            // The layer must be in both the culling mask and the caller's mask, whereas rendering
            // layers need just one bit in common. In a shadow pass the range must also cast
            // shadows.
            if ((pass.Context.CullingMask & layer) == 0 || (filtering.LayerMask & layer) == 0 ||
                (filtering.RenderingLayerMask & filter.RenderingLayerMask) == 0 ||
                (pass.Context.ShadowPass && !filter.CastShadows))
                continue;
            size_t begin = range.CommandsBegin;
            size_t end = begin + range.CommandsCount;
            if (end > out.Commands.size())
            {
                if (impl.FirstWarning(FaultRange, range.CommandsBegin))
                    Log::Warning(
                        "[InstancedDrawGroup] range of commands {}..{} reaches past the {} commands: cut short", begin,
                        end, out.Commands.size());
                // With 8 commands, a range of 4 from 6 is cut to 6..8 and draws two. A range
                // starting at 12 becomes 8..8 and draws none.
                end = out.Commands.size();
                begin = std::min(begin, end);
            }
            // A single flagged command is enough to sort the whole range, including commands
            // without the flag, which are compared by their SortingPosition too.
            bool sorted = false;
            for (size_t c = begin; c < end && !sorted; ++c)
                sorted = (static_cast<uint8_t>(out.Commands[c].Flags) &
                          static_cast<uint8_t>(DrawGroupCommandFlags::HasSortingPosition)) != 0;
            if (!sorted)
            {
                for (size_t c = begin; c < end; ++c)
                    DrawGroupCommandNow(pass, entry, out.Commands[c], filter, drawing, filtering);
                continue;
            }
            // Indices are sorted instead of the commands because each command's place in the
            // output determines its slot in the argument buffer.
            pass.Order.clear();
            for (size_t c = begin; c < end; ++c)
                pass.Order.push_back(static_cast<uint32_t>(c));
            // Ascending order, with ties left as the group emitted them: positions 5, 2, 5 give
            // the order 1, 0, 2.
            StableSort(pass.Order.data(), pass.Order.size(), pass.OrderScratch,
                       [&](uint32_t a, uint32_t b)
                       { return out.Commands[a].SortingPosition < out.Commands[b].SortingPosition; });
            for (uint32_t c : pass.Order)
                DrawGroupCommandNow(pass, entry, out.Commands[c], filter, drawing, filtering);
        }
    }
    // The draws bound programs, vertex arrays and storage buffers of their own.
    ForgetBindings();
}

// Checks everything the command names before touching GL, then draws it once per matching shader
// pass. The command must be a reference into entry.Output.Commands, not a copy, because its
// address is used to find its arguments.
void RenderContext::DrawGroupCommandNow(DrawGroupPass& pass, const DrawGroupPass::Entry& entry,
                                        const DrawGroupCommand& command, const DrawGroupFilter& filter,
                                        const DrawingSettings& drawing, const FilteringSettings& filtering)
{
    if (command.VisibleCount == 0)
        return;
    InstancedDrawGroup& group = *entry.Group;
    InstancedDrawGroup::Impl& impl = group.Internals();
    Material* material = group.GetRegisteredMaterial(command.Material);
    if (material == nullptr || !material->GetShader())
    {
        if (impl.FirstWarning(FaultMaterial, command.Material))
            Log::Warning("[InstancedDrawGroup] a command names material {}, which is not registered: not drawn",
                         command.Material);
        return;
    }
    // Both queue bounds are inclusive. The command's own material decides, even if the override
    // material ends up drawing it.
    const int queue = material->RenderQueue();
    if (queue < filtering.Queues.Lower || queue > filtering.Queues.Upper)
        return;
    Mesh* mesh = group.GetRegisteredMesh(command.Mesh);
    if (mesh == nullptr)
    {
        if (impl.FirstWarning(FaultMesh, command.Mesh))
            Log::Warning("[InstancedDrawGroup] a command names mesh {}, which is not registered: not drawn",
                         command.Mesh);
        return;
    }
    if (command.SubMesh >= mesh->SubMeshCount())
    {
        if (impl.FirstWarning(FaultSubMesh, command.Mesh))
            Log::Warning("[InstancedDrawGroup] mesh '{}' has no sub-mesh {}: not drawn", mesh->GetName(),
                         command.SubMesh);
        return;
    }
    const InstancedDrawGroup::Impl::Batch* batch = impl.FindBatch(command.Batch);
    if (batch == nullptr || !batch->Buffer)
    {
        if (impl.FirstWarning(FaultBatch, command.Batch))
            Log::Warning("[InstancedDrawGroup] a command names batch {}, which is not there: not drawn", command.Batch);
        return;
    }
    // The sum is made in 64 bits since it could wrap in 32: offset 4294967290 plus 10 instances
    // would become 4 and pass the test.
    if (static_cast<uint64_t>(command.VisibleOffset) + command.VisibleCount > entry.Output.VisibleInstances.size())
    {
        if (impl.FirstWarning(FaultVisible, command.VisibleOffset))
            Log::Warning("[InstancedDrawGroup] a command's instances {}..{} reach past the {} visible ones: not drawn",
                         command.VisibleOffset, static_cast<uint64_t>(command.VisibleOffset) + command.VisibleCount,
                         entry.Output.VisibleInstances.size());
        return;
    }
    // The pointer difference is the command's index within its group. With FirstArgument 3 and
    // index 2 the slot is 5, which starts at byte 5 * 5 * 4 = 100.
    const size_t argument = entry.FirstArgument + static_cast<size_t>(&command - entry.Output.Commands.data());
    const uint32_t arguments = pass.Arguments->NativeHandle();
    if (arguments == 0)
        return;
    const SubMeshDescriptor& d = mesh->GetSubMesh(command.SubMesh);
    // Used for statistics only; other topologies count as zero triangles. 36 indices make 12, and
    // 50 visible instances add 600.
    const int trianglesPerDraw = d.Topology == MeshTopology::Triangles ? d.IndexCount / 3 : 0;
    const DrawGroupShaderIds& ids = DrawGroupShaderIds::Get();
    // The values live in the pass because the lookup below returns pointers to them, which must
    // stay valid while the uniforms are bound.
    pass.BatchValue = batch->Buffer;
    pass.VisibleValue = pass.Visible;

    auto drawPass = [&](Material& drawMaterial, int p)
    {
        Shader& shader = *drawMaterial.GetShader();
        const ShaderPass& shaderPass = shader.GetPass(p);
        if (!drawMaterial.GetShaderPassEnabled(shaderPass.LightMode))
            return;
        ShaderProgram* program =
            shader.GetProgram(p, drawMaterial.KeywordSetId(), _world.GlobalKeywordSetId(), false, true);
        if (program == nullptr)
            return;
        // The same mesh is bound again if its upload is out of date. _boundMesh is cleared first
        // so that a failed bind does not leave the cache naming a mesh that is not bound.
        if (mesh != _boundMesh || !mesh->UploadIsCurrent())
        {
            _boundMesh = nullptr;
            if (!mesh->BindForDraw())
                return;
            _boundMesh = mesh;
        }
        MaterialPassBake& bake = Bake(drawMaterial, p, shaderPass);
        _bound.reset();
        UseProgram(*program);
        RenderBackend::ApplyRenderState(StateFor(bake, shaderPass, drawMaterial, nullptr), _invertCulling);
        auto lookup = [&](int id) -> const PropertyValue*
        {
            // The pass's two buffers are matched before the material, so a material property with
            // either id cannot replace them.
            if (id == ids.InstanceData)
                return &pass.BatchValue;
            if (id == ids.VisibleInstances)
                return &pass.VisibleValue;
            return Lookup(id, drawMaterial, nullptr);
        };
        auto defaults = [&](int id) { return DefaultTexture(shader, id); };
        if (!UniformBinder::Bind(*program, lookup, defaults))
        {
            if (impl.FirstWarning(FaultBinding, command.Batch))
                Log::Warning("[InstancedDrawGroup] batch {} drawn with '{}': a storage buffer it reads is missing",
                             command.Batch, drawMaterial.GetName());
            return;
        }
        // Turns the command's offset into one for the whole pass: a group starting at 100 and a
        // command offset of 8 make its first instance read entry 108.
        if (const ShaderProgram::Uniform* u = program->FindUniform(ids.VisibleOffset))
            RenderBackend::SetUniformUnsigned(u->Location, entry.FirstVisible + command.VisibleOffset);
        for (size_t k = 0; k < batch->Metadata.size(); ++k)
            if (const ShaderProgram::Uniform* u = program->FindUniform(batch->AddressIds[k]))
            {
                // The batch offset is added to the address part alone, and the per-instance flag
                // is copied over unchanged. The second mask stops a carry from the sum reaching
                // the flag. Address 64 in a batch at offset 256 becomes 320.
                const uint32_t value = batch->Metadata[k].Value;
                RenderBackend::SetUniformUnsigned(
                    u->Location, (((value & ~DrawGroupPerInstance) + batch->Offset) & ~DrawGroupPerInstance) |
                                     (value & DrawGroupPerInstance));
            }
        if (const ShaderProgram::Uniform* u = program->ReceiveShadows())
            glUniform1f(u->Location, filter.ReceiveShadows ? 1.0f : 0.0f);
        // The instance count comes from the argument buffer, which is why VisibleCount appears
        // here only in the statistics.
        mesh->DrawSubMeshIndirect(command.SubMesh, arguments, argument * kArgumentWords * 4);
        ++_stats.DrawCalls;
        ++_stats.InstancedDraws;
        ++_stats.DrawGroupCommands;
        _stats.InstancesDrawn += static_cast<int>(command.VisibleCount);
        _stats.Triangles += trianglesPerDraw * static_cast<int>(command.VisibleCount);
    };

    // Each pass whose LightMode is listed in the drawing settings is drawn, so one command can
    // lead to several draw calls.
    Shader& shader = *material->GetShader();
    bool matched = false;
    for (int p = 0; p < shader.PassCount(); ++p)
    {
        const std::string& mode = shader.GetPass(p).LightMode;
        if (std::find(drawing.LightModes.begin(), drawing.LightModes.end(), mode) == drawing.LightModes.end())
            continue;
        // Set before the draw is tried: a matching pass that is disabled or has no program still
        // counts, and the override does not step in for it.
        matched = true;
        drawPass(*material, p);
    }
    // A material without a pass of its own for this (a shadow caster pass) is drawn with the override.
    if (!matched && drawing.OverrideMaterial && drawing.OverrideMaterial->GetShader() && drawing.OverridePass >= 0 &&
        drawing.OverridePass < drawing.OverrideMaterial->GetShader()->PassCount())
        drawPass(*drawing.OverrideMaterial, drawing.OverridePass);
}

} // namespace Engine
