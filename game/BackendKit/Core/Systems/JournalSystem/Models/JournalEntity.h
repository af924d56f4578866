#pragma once
// A journal as the caller receives it: id, title, content and both time stamps (none empty),
// category and state as the server numbers them (not negative), the untouched metadata and the
// attachment when it has one. Immutable once built; shared by reference. Any thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalAttachment.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

class JournalEntity
{
public:
    // Throws Engine::ArgumentException (or its out-of-range kind) for the first broken rule.
    JournalEntity(std::optional<std::string> id, std::optional<std::string> title, int32_t state,
                  std::optional<std::string> content, int32_t category, std::optional<nlohmann::json> metadata,
                  std::optional<JournalAttachment> attachment, std::optional<std::string> createdAt,
                  std::optional<std::string> updatedAt);

    static void Validate(const std::optional<std::string>& id, const std::optional<std::string>& title,
                         const std::optional<std::string>& content, int32_t category, int32_t state,
                         const std::optional<std::string>& createdAt, const std::optional<std::string>& updatedAt);

    const std::string& Id() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Content() const { return _content; }
    int32_t Category() const { return _category; }
    const std::optional<nlohmann::json>& Metadata() const { return _metadata; }
    const std::optional<JournalAttachment>& Attachment() const { return _attachment; }
    int32_t State() const { return _state; }
    const std::string& CreatedAt() const { return _createdAt; }
    const std::string& UpdatedAt() const { return _updatedAt; }

private:
    std::string _id;
    std::string _title;
    std::string _content;
    int32_t _category;
    std::optional<nlohmann::json> _metadata;
    std::optional<JournalAttachment> _attachment;
    int32_t _state;
    std::string _createdAt;
    std::string _updatedAt;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
