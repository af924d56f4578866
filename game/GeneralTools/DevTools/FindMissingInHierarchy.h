#pragma once
// Finds components whose class no longer exists in scene or template documents, which the loader would
// refuse, so developers can fix the data before the scene is loaded. Placed on an object for reference; the
// check itself runs on a document and is called from tools and tests. Main thread only.

#include "engine/core/Behaviour.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

class FindMissingInHierarchy final : public Engine::Behaviour
{
public:
    // One unknown component type on one object.
    struct Missing
    {
        std::string Object;
        // Asset path of the template the object's data sits in; empty for the checked document itself.
        std::string Template;
        friend bool operator==(const Missing&, const Missing&) = default;
    };

    // Logs "Missing script on: <object name>" (with " in <template>" for objects inside a placed template) once
    // per unknown component type on each object of the document, children and placed templates included,
    // and returns them in document order; an object with two is listed twice. Templates come from `assets`;
    // one that cannot be read, or that places itself again further down, is logged and not followed.
    static std::vector<Missing> FindMissing(const nlohmann::json& document, Engine::AssetDatabase& assets);
};
