/*
 * Turns a list of paths into meshes in three passes: the paths are reduced to distinct slots, a
 * parallel job fills one mesh or one error text per slot, and the slots are spread back over the
 * requests. The passes share vectors indexed by slot and sized before the job starts, so workers
 * write to separate elements without a lock.
 */
#include "engine/render/assets/MeshBatch.h"

#include "engine/jobs/JobSystem.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/JsonText.h"

#include <algorithm>
#include <unordered_map>

namespace Engine
{

MeshBatch MeshBatch::Load(AssetDatabase& assets, JobSystem& jobs, std::span<const std::string> paths)
{
    // Each distinct path is built once; requests point at their distinct slot.
    std::vector<std::string> distinct;
    std::unordered_map<std::string, int> slotOf;
    std::vector<int> requestSlot;
    requestSlot.reserve(paths.size());
    for (const std::string& path : paths)
    {
        // For paths A, B, A the slots are 0, 1, 0: try_emplace leaves an existing entry alone, so
        // the current size of distinct is used only for a new path.
        auto [it, added] = slotOf.try_emplace(path, static_cast<int>(distinct.size()));
        if (added)
            distinct.push_back(path);
        requestSlot.push_back(it->second);
    }

    // Engine objects are made on the main thread; the workers read, parse and fill them.
    std::vector<std::shared_ptr<Mesh>> meshes;
    meshes.reserve(distinct.size());
    for (const std::string& path : distinct)
        meshes.push_back(std::make_shared<Mesh>(path));
    std::vector<std::string> errors(distinct.size());
    const AssetDatabase& readOnly = assets;
    // The lambda holds the locals by reference, so Load must not leave before Complete returns.
    JobHandle work = jobs.ScheduleParallelFor(
        static_cast<int>(distinct.size()), 1,
        [&](int i)
        {
            const std::string& path = distinct[static_cast<size_t>(i)];
            auto bytes = readOnly.ReadBytes(path, ".json");
            if (!bytes)
            {
                errors[static_cast<size_t>(i)] = "missing mesh '" + path + "'";
                return;
            }
            // An exception becomes this slot's error text, so one malformed file does not stop the
            // others.
            try
            {
                nlohmann::json description = JsonText::Parse(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
                std::string error;
                if (!RenderAssets::FillMeshFromDescription(description, *meshes[static_cast<size_t>(i)], error))
                    errors[static_cast<size_t>(i)] = "mesh '" + path + "': " + error;
            }
            catch (const std::exception& e)
            {
                errors[static_cast<size_t>(i)] = e.what();
            }
        });
    jobs.ScheduleBatchedJobs();
    work.Complete();
    // Result::Succeeded tests only the pointer, so a slot with an error must lose its possibly
    // half-filled mesh.
    for (size_t i = 0; i < distinct.size(); ++i)
        if (!errors[i].empty())
            meshes[i] = nullptr;

    MeshBatch batch;
    batch._results.reserve(paths.size());
    for (size_t r = 0; r < paths.size(); ++r)
    {
        auto slot = static_cast<size_t>(requestSlot[r]);
        batch._results.push_back({paths[r], meshes[slot], errors[slot]});
    }
    return batch;
}

bool MeshBatch::Succeeded() const
{
    return FailureCount() == 0;
}

int MeshBatch::FailureCount() const
{
    // Counts requests, not distinct files: a missing path asked for twice adds 2.
    return static_cast<int>(
        std::count_if(_results.begin(), _results.end(), [](const Result& r) { return !r.Succeeded(); }));
}

} // namespace Engine
