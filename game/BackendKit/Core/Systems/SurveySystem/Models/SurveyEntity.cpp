/*
 * Builds a survey whose rules are checked once, at construction, so the accessors need no null or
 * empty cases. Validate throws for the first broken rule and changes nothing. The expiry is judged
 * against the time passed in and not tested again later.
 */
#include "BackendKit/Core/Systems/SurveySystem/Models/SurveyEntity.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

SurveyEntity::SurveyEntity(int32_t id, Text title, Text description,
                           std::optional<std::vector<QuestionEntity>> questions, Engine::DateTime expireAt,
                           Engine::DateTime createdAt, bool hasReward, RewardPreviewEntity rewardPreview,
                           Engine::DateTime now)
    : _id(id), _expireAt(expireAt), _createdAt(createdAt), _hasReward(hasReward),
      _rewardPreview(std::move(rewardPreview))
{
    // Must come before the moves below: they dereference the optionals, which is defined only once
    // Validate has found them set. That is also why these three members are filled here and not in
    // the initializer list.
    Validate(id, title, description, questions, expireAt, createdAt, now);
    _title = std::move(*title);
    _description = std::move(*description);
    _questions = std::move(*questions);
}

void SurveyEntity::Validate(int32_t id, const Text& title, const Text& description,
                            const std::optional<std::vector<QuestionEntity>>& questions, Engine::DateTime expireAt,
                            Engine::DateTime createdAt, Engine::DateTime now)
{
    // Refuses 0 as well, the value a SurveyPayload starts with.
    if (id < 1)
        throw Engine::ArgumentException("Survey id must be a positive integer.", "id");
    if (Utility::WhiteSpace::IsNullOrEmpty(title))
        throw Engine::ArgumentException("Survey title cannot be null or empty.", "title");
    if (Utility::WhiteSpace::IsNullOrEmpty(description))
        throw Engine::ArgumentException("Survey description cannot be null or empty.", "description");
    if (!questions || questions->empty())
        throw Engine::ArgumentException("Survey must contain at least one question.", "questions");
    if (createdAt == Engine::DateTime::MinValue())
        throw Engine::ArgumentException("Survey creation date is not valid.", "createdAt");
    // The comparison is strict: with now at 12:00:00, an expiry of 12:00:00 is refused and
    // 12:00:01 passes.
    if (!(expireAt > now))
        throw Engine::ArgumentException("Survey expiration date must be in the future.", "expireAt");
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
