#pragma once
// A login session on the game server: the auth token (a signed token whose middle part is JSON
// with the user id "uid", the user name "usn", the expiry "exp" in Unix seconds and the session
// variables "vrs"), the refresh token, and what the token says. Shared by pointer between the
// client and its callers; only the client's automatic refresh changes it (Update), on the main
// thread, so every holder sees the new tokens. Main thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{

class GameServerSession
{
public:
    using Variables = std::vector<std::pair<std::string, std::string>>;

    // Reads the token's claims; throws Engine::FormatException when the auth token is not one.
    GameServerSession(std::string authToken, std::string refreshToken, bool created);

    // A session rebuilt from stored tokens, marked as not newly created; none for an empty
    // auth token. Throws Engine::FormatException for a token that cannot be read.
    static std::shared_ptr<GameServerSession> Restore(const std::string& authToken, const std::string& refreshToken);

    // Takes the tokens of a refreshed session, keeping the created mark; an empty refresh token
    // keeps the old one. Throws Engine::FormatException, changing nothing, for an unreadable token.
    void Update(const std::string& authToken, const std::string& refreshToken);

    const std::string& AuthToken() const { return _authToken; }
    const std::string& RefreshToken() const { return _refreshToken; }
    bool Created() const { return _created; }
    const std::string& UserId() const { return _userId; }
    const std::string& Username() const { return _username; }
    const Variables& Vars() const { return _variables; }
    // Unix seconds at which the auth token stops being accepted.
    double ExpireTime() const { return _expireTime; }
    // True once the auth token's expiry has passed on the system clock.
    bool IsExpired() const;
    bool HasExpired(double unixNow) const { return unixNow >= _expireTime; }

private:
    std::string _authToken;
    std::string _refreshToken;
    bool _created;
    std::string _userId;
    std::string _username;
    Variables _variables;
    double _expireTime = 0.0;
};

} // namespace Platform
