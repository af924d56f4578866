#pragma once
// One survey as the kit hands it out: a positive id, a title, a description, at least one
// question, a creation date and an expiry later than `now` (the caller's UTC clock). Immutable
// value.

#include "BackendKit/Core/Systems/SurveySystem/Models/QuestionEntity.h"
#include "BackendKit/Core/Systems/SurveySystem/Models/RewardPreviewEntity.h"
#include "engine/core/time/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

class SurveyEntity
{
public:
    using Text = std::optional<std::string>;

    // Throws Engine::ArgumentException for the first rule broken.
    SurveyEntity(int32_t id, Text title, Text description, std::optional<std::vector<QuestionEntity>> questions,
                 Engine::DateTime expireAt, Engine::DateTime createdAt, bool hasReward,
                 RewardPreviewEntity rewardPreview, Engine::DateTime now);

    static void Validate(int32_t id, const Text& title, const Text& description,
                         const std::optional<std::vector<QuestionEntity>>& questions, Engine::DateTime expireAt,
                         Engine::DateTime createdAt, Engine::DateTime now);

    int32_t Id() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    const std::vector<QuestionEntity>& Questions() const { return _questions; }
    Engine::DateTime ExpireAt() const { return _expireAt; }
    Engine::DateTime CreatedAt() const { return _createdAt; }
    bool HasReward() const { return _hasReward; }
    const RewardPreviewEntity& RewardPreview() const { return _rewardPreview; }

private:
    int32_t _id;
    std::string _title;
    std::string _description;
    std::vector<QuestionEntity> _questions;
    Engine::DateTime _expireAt;
    Engine::DateTime _createdAt;
    bool _hasReward;
    RewardPreviewEntity _rewardPreview;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
