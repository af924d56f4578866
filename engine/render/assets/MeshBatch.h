#pragma once
// Loads many meshes in one call: the files are read, parsed and built into their meshes on the job workers
// side by side (the mesh objects themselves are made first, on the main thread), each distinct path once (a path asked
// for twice shares one mesh), and the results come back in request order, one per request with its own failure text, so
// callers match them by request and never by the position of a deduplicated list. The batch owns its meshes until
// Release. Made and read on the main thread; the work inside Load runs on the workers and Load returns when all of it
// is done.

#include "engine/render/assets/Mesh.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{

class AssetDatabase;
class JobSystem;

class MeshBatch
{
public:
    struct Result
    {
        std::string Path;
        std::shared_ptr<Engine::Mesh> Loaded; // null when it failed
        std::string Error;
        bool Succeeded() const { return Loaded != nullptr; }
    };

    static MeshBatch Load(AssetDatabase& assets, JobSystem& jobs, std::span<const std::string> paths);

    const std::vector<Result>& Results() const { return _results; }
    // True when every request loaded.
    bool Succeeded() const;
    int FailureCount() const;
    // Drops the batch's hold on its meshes; renderers still showing one keep it alive.
    void Release() { _results.clear(); }

private:
    std::vector<Result> _results;
};

} // namespace Engine
