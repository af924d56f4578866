#pragma once
// Where the game's guest login stands (LoginService). Integer values as stored. Value type.

namespace Skyvarn::Server::Core
{

enum class LoginState
{
    None = 0,
    Ready = 1,
    InProgress = 2,
    Successful = 3,
    Terminating = 4,
    Terminated = 5,
};

} // namespace Skyvarn::Server::Core
