/*
 * Passes each session announced by the auth manager to the kit's authenticator and logs how it
 * went. Initialize subscribes through the pointers Construct stored, and each event starts its own
 * AuthenticateOmniraSDK task, which is forgotten, so failures have to be logged inside it.
 */
#include "Server/Services/OmniraAuthService.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/IOmniraSDK.h"
#include "Server/Core/AuthManager.h"

#include "engine/core/Log.h"

void OmniraAuthService::Construct(Skyvarn::Server::Auth::AuthManager& authManager,
                                  Zandori::Omnira::Core::IOmniraSDK& omniraSDK)
{
    _authManager = &authManager;
    _omniraSDK = &omniraSDK;
}

void OmniraAuthService::Initialize()
{
    _sessionChange = _authManager->OnSessionChange.Subscribe(
        [this](std::shared_ptr<Platform::GameServerSession> session) { AuthenticateOmniraSDK(session).Forget(); });
}

void OmniraAuthService::Dispose()
{
    _authManager->OnSessionChange.Unsubscribe(_sessionChange);
}

// Failure comes in two forms: a failed response, whose stored exception is rethrown to reach its
// text, and an exception thrown by the call itself. The shared pointer is held by value, so the
// session lives on across the co_await.
Engine::Task<> OmniraAuthService::AuthenticateOmniraSDK(std::shared_ptr<Platform::GameServerSession> session)
{
    try
    {
        // The kit takes the session at once, before its account fetch pauses.
        Engine::Task<Zandori::Omnira::Utility::Responses::Response<>> authenticating =
            _omniraSDK->Authenticator()->SetSessionAsync(session);
        Zandori::Omnira::Utility::Responses::Response<> result = co_await authenticating;
        if (!result.Failed())
            Engine::Log::Info("OmniraSDK authentication succeeded.");
        else
        {
            std::string message;
            try
            {
                std::rethrow_exception(result.Exception());
            }
            catch (const std::exception& error)
            {
                message = error.what();
            }
            Engine::Log::Error("OmniraSDK authentication failed: {}", message);
        }
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("Exception during OmniraSDK authentication: {}", error.what());
    }
}
