/*
 * Reads what a login token says about itself and keeps it beside the tokens. The constructor does
 * all the parsing, and both Restore and Update go through it, so a session never holds a token
 * without a readable expiry. The signature part is not checked here.
 */
#include "platform/gameserver/GameServerSession.h"

#include "engine/core/error/FormatException.h"
#include "engine/core/time/DateTime.h"
#include "engine/serialization/Base64.h"

#include <nlohmann/json.hpp>

namespace Platform
{

GameServerSession::GameServerSession(std::string authToken, std::string refreshToken, bool created)
    : _authToken(std::move(authToken)), _refreshToken(std::move(refreshToken)), _created(created)
{
    // The claims lie between the first two dots: for "aa.bbb.cc" the dots are at 2 and 6, so three
    // characters from index 3 are decoded.
    size_t first = _authToken.find('.');
    size_t second = first == std::string::npos ? std::string::npos : _authToken.find('.', first + 1);
    if (second == std::string::npos)
        throw Engine::FormatException("[GameServerSession] The auth token has not three parts.");
    std::optional<std::string> payload =
        Engine::Base64::Decode(std::string_view(_authToken).substr(first + 1, second - first - 1));
    if (!payload)
        throw Engine::FormatException("[GameServerSession] The auth token is not base64url text.");
    // With exceptions off, bad JSON gives a discarded value, which is_object() then turns down.
    nlohmann::ordered_json claims = nlohmann::ordered_json::parse(*payload, nullptr, false);
    if (!claims.is_object() || !claims.contains("exp") || !claims["exp"].is_number())
        throw Engine::FormatException("[GameServerSession] The auth token carries no expiry.");
    _expireTime = claims["exp"].get<double>();
    // The remaining claims are optional: a missing or wrongly typed one leaves its field empty.
    if (auto it = claims.find("uid"); it != claims.end() && it->is_string())
        _userId = it->get<std::string>();
    if (auto it = claims.find("usn"); it != claims.end() && it->is_string())
        _username = it->get<std::string>();
    if (auto it = claims.find("vrs"); it != claims.end() && it->is_object())
        for (const auto& [key, value] : it->items())
            if (value.is_string())
                _variables.emplace_back(key, value.get<std::string>());
}

std::shared_ptr<GameServerSession> GameServerSession::Restore(const std::string& authToken,
                                                              const std::string& refreshToken)
{
    if (authToken.empty())
        return nullptr;
    return std::make_shared<GameServerSession>(authToken, refreshToken, false);
}

void GameServerSession::Update(const std::string& authToken, const std::string& refreshToken)
{
    // Parsing into a temporary first means a throw leaves this session as it was; on success the
    // user id and variables are replaced too.
    GameServerSession updated(authToken, refreshToken.empty() ? _refreshToken : refreshToken, _created);
    *this = std::move(updated);
}

bool GameServerSession::IsExpired() const
{
    return HasExpired(Engine::DateTime::UtcNow().ToUnixSeconds());
}

} // namespace Platform
