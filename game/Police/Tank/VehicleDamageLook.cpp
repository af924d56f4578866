/*
 * Turns a damage row index into visible changes: both entry points check the index, set the smoke,
 * then hand a list of mesh paths to one shared routine that swaps the meshes. The first row that
 * names meshes makes that routine record what the parts wear, and later rows without meshes
 * restore from this record by position. Callers therefore have to pass one instance the same parts
 * in the same order every time.
 */
#include "Police/Tank/VehicleDamageLook.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/ParticleSystem.h"

#include <algorithm>

int VehicleDamageLook::RowFor(const std::vector<VehicleDamageState>& rows, int health)
{
    // Searching from the last row finds the most wrecked match first. With thresholds 100, 60 and
    // 30, health 50 passes over 30 and stops at 60, giving row 1; health 120 matches none and
    // gives 0.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[static_cast<size_t>(i)].healthThreshold >= health)
            return i;
    return 0;
}

void VehicleDamageLook::ShowSmoke(const VehicleDamageState& row, Engine::ParticleSystem* smoke)
{
    if (smoke == nullptr)
        return;
    if (row.playSmoke)
    {
        smoke->Play(true);
        smoke->Emission.RateOverTime = row.smokeRateOverTime;
        smoke->Main.StartColor = row.smokeColor;
    }
    else
        smoke->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
}

void VehicleDamageLook::Show(const std::vector<VehicleDamageState>& rows, int index, Engine::ParticleSystem* smoke,
                             std::span<const Engine::Ref<Engine::MeshFilter>> parts, Engine::Runtime& runtime)
{
    // Also turns away the 0 that RowFor gives for an empty table.
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return;
    const VehicleDamageState& row = rows[static_cast<size_t>(index)];
    ShowSmoke(row, smoke);
    ShowMeshes(row.bodyMeshes, index, parts, runtime);
}

void VehicleDamageLook::ShowBody(const std::vector<VehicleDamageState>& rows, int index, Engine::ParticleSystem* smoke,
                                 const Engine::Ref<Engine::MeshFilter>& body, Engine::Runtime& runtime)
{
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return;
    const VehicleDamageState& row = rows[static_cast<size_t>(index)];
    ShowSmoke(row, smoke);
    // Either source becomes a span of at most one path; with neither set the span is empty, which
    // restores the authored mesh.
    if (!row.bodyMesh.empty())
        ShowMeshes({&row.bodyMesh, 1}, index, {&body, 1}, runtime);
    else
        ShowMeshes(std::span<const std::string>(row.bodyMeshes).first(std::min<size_t>(row.bodyMeshes.size(), 1)),
                   index, {&body, 1}, runtime);
}

void VehicleDamageLook::ShowMeshes(std::span<const std::string> meshes, int index,
                                   std::span<const Engine::Ref<Engine::MeshFilter>> parts, Engine::Runtime& runtime)
{
    if (meshes.empty())
    {
        if (_authoredKept)
            for (size_t k = 0; k < parts.size() && k < _authoredMeshes.size(); ++k)
                if (Engine::MeshFilter* part = parts[k].Get())
                    part->SetSharedMesh(_authoredMeshes[k]);
        return;
    }
    // Recorded once, before the first swap, since a later record would hold damage meshes. A
    // missing part still takes a null entry so the other indexes keep matching.
    if (!_authoredKept)
    {
        for (const Engine::Ref<Engine::MeshFilter>& part : parts)
            _authoredMeshes.push_back(part ? part->SharedMesh() : nullptr);
        _authoredKept = true;
    }
    // A row short of meshes is authored wrong: its extra parts keep theirs rather than losing them.
    if (meshes.size() < parts.size())
        Engine::Log::Error("[VehicleDamageLook] damage row {} has {} meshes for {} parts", index, meshes.size(),
                           parts.size());
    Engine::RenderAssets* assets = nullptr;
    for (size_t k = 0; k < parts.size() && k < meshes.size(); ++k)
        if (Engine::MeshFilter* part = parts[k].Get())
        {
            if (assets == nullptr)
                assets = &Engine::RenderWorld::Of(runtime).Assets();
            if (std::shared_ptr<Engine::Mesh> mesh = assets->LoadMesh(meshes[k]))
                part->SetSharedMesh(std::move(mesh));
        }
}
