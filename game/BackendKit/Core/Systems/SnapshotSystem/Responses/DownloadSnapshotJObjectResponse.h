#pragma once
// A snapshot's content, the JSON object as downloaded. Failed() is true exactly when Exception() is set;
// the snapshot system reports failures in the outer result and never sets this one. Value type.

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Responses
{

class DownloadSnapshotJObjectResponse
{
public:
    DownloadSnapshotJObjectResponse() = default;
    explicit DownloadSnapshotJObjectResponse(nlohmann::ordered_json snapshotJobject)
        : _snapshotJobject(std::move(snapshotJobject))
    {
    }
    explicit DownloadSnapshotJObjectResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const nlohmann::ordered_json& SnapshotJObject() const { return _snapshotJobject; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    nlohmann::ordered_json _snapshotJobject;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::SnapshotSystem::Responses
