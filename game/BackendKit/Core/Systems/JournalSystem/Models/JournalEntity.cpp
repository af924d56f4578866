/*
 * Builds a journal entity from optional inputs by checking them all first and storing them
 * afterwards. Validate throws before the first assignment, so the dereferences that follow always
 * find a value. Metadata and attachment are stored without a check here; the attachment's own
 * types have already enforced their rules.
 */
#include "BackendKit/Core/Systems/JournalSystem/Models/JournalEntity.h"

#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

namespace
{
// Treats absent and zero-length text alike; text made only of spaces counts as filled.
bool Empty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
} // namespace

// State comes before content and category here, whereas Validate takes category before state. Both
// are int32_t, so swapped arguments would compile without complaint.
JournalEntity::JournalEntity(std::optional<std::string> id, std::optional<std::string> title, int32_t state,
                             std::optional<std::string> content, int32_t category,
                             std::optional<nlohmann::json> metadata, std::optional<JournalAttachment> attachment,
                             std::optional<std::string> createdAt, std::optional<std::string> updatedAt)
{
    Validate(id, title, content, category, state, createdAt, updatedAt);
    _id = std::move(*id);
    _title = std::move(*title);
    _content = std::move(*content);
    _category = category;
    _metadata = std::move(metadata);
    _attachment = std::move(attachment);
    _state = state;
    _createdAt = std::move(*createdAt);
    _updatedAt = std::move(*updatedAt);
}

// The order of the tests decides which error is reported: an empty id together with category -1
// gives the id error. Time stamps are tested for presence only, not for their format.
void JournalEntity::Validate(const std::optional<std::string>& id, const std::optional<std::string>& title,
                             const std::optional<std::string>& content, int32_t category, int32_t state,
                             const std::optional<std::string>& createdAt, const std::optional<std::string>& updatedAt)
{
    if (Empty(id))
        throw Engine::ArgumentException("Journal ID cannot be null or empty", "id");
    if (Empty(title))
        throw Engine::ArgumentException("Journal title cannot be null or empty", "title");
    if (Empty(content))
        throw Engine::ArgumentException("Journal content cannot be null or empty", "content");
    // Zero passes, and it is also the default in JournalPayload, so a journal sent without a
    // category is accepted as category 0.
    if (category < 0)
        throw Engine::ArgumentOutOfRangeException("category", "Journal category cannot be negative");
    if (state < 0)
        throw Engine::ArgumentOutOfRangeException("state", "Journal state cannot be negative");
    if (Empty(createdAt))
        throw Engine::ArgumentException("Journal CreatedAt time stamp cannot be null or empty", "createdAt");
    if (Empty(updatedAt))
        throw Engine::ArgumentException("Journal UpdatedAt time stamp cannot be null or empty", "updatedAt");
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
