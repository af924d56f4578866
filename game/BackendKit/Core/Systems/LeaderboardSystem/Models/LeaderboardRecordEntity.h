#pragma once
// One leaderboard record as the caller receives it: the board, owner and user name, rank,
// score and subscore as the server's texts, the times as texts, the score counts (not
// negative) and the untouched metadata text. No text but the metadata is blank. Immutable once
// built; shared by reference. Any thread.

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

class LeaderboardRecordEntity
{
public:
    using Text = std::optional<std::string>;

    // Throws Engine::ArgumentException (or its out-of-range kind) for the first broken rule.
    LeaderboardRecordEntity(Text leaderboardId, Text createTime, Text expiryTime, int32_t maxNumScore, Text metadata,
                            int32_t numScore, Text ownerId, Text rank, Text score, Text subscore, Text updateTime,
                            Text username);

    static void Validate(const Text& leaderboardId, const Text& createTime, const Text& expiryTime, int32_t maxNumScore,
                         int32_t numScore, const Text& ownerId, const Text& rank, const Text& score,
                         const Text& subscore, const Text& updateTime, const Text& username);

    const std::string& LeaderboardId() const { return _leaderboardId; }
    const std::string& CreateTime() const { return _createTime; }
    const std::string& ExpiryTime() const { return _expiryTime; }
    int32_t MaxNumScore() const { return _maxNumScore; }
    const Text& Metadata() const { return _metadata; }
    int32_t NumScore() const { return _numScore; }
    const std::string& OwnerId() const { return _ownerId; }
    const std::string& Rank() const { return _rank; }
    const std::string& Score() const { return _score; }
    const std::string& Subscore() const { return _subscore; }
    const std::string& UpdateTime() const { return _updateTime; }
    const std::string& Username() const { return _username; }

private:
    std::string _leaderboardId;
    std::string _createTime;
    std::string _expiryTime;
    int32_t _maxNumScore;
    Text _metadata;
    int32_t _numScore;
    std::string _ownerId;
    std::string _rank;
    std::string _score;
    std::string _subscore;
    std::string _updateTime;
    std::string _username;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
