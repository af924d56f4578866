#pragma once
// Finds components whose class no longer exists in scene or template documents, which the loader would
// refuse, so developers can fix the data before the scene is loaded. Placed on an object for reference; the
// check itself runs on a document and is called from tools and tests. Main thread only.

#include "engine/core/Behaviour.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

class FindMissingInHierarchy final : public Engine::Behaviour
{
public:
    // Logs "Missing script on: <object name>" once per unknown component type on each object of the document
    // (children included) and returns those names in document order; an object with two is listed twice.
    static std::vector<std::string> FindMissing(const nlohmann::json& document);
};
