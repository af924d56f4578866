#pragma once
// The backend kit's web API systems against a loopback web API over HTTPS beside the loopback
// game server: the engine's web client trusts the web API's certificate, and Make<T>() builds a
// system through the kit root with the web API's host and key. Failed results are read through
// Message; raised errors through RaisedBy.

#include "game/BackendKit/KitFixture.h"
#include "support/LoopbackWebApiServer.h"

#include "engine/core/error/ArgumentException.h"

#include <any>
#include <memory>
#include <string>

namespace KitTestSupport
{

class WebKitFixture : public KitFixture
{
protected:
    TestSupport::LoopbackWebApiServer WebApi;
    std::unique_ptr<Zandori::Omnira::Core::OmniraSDK> Kit = MakeKit();

    WebKitFixture() { Engine::HttpClient::Ensure(Runtime).SetCaFile(WebApi.CertificateFile()); }

    template <typename TSystem> std::shared_ptr<TSystem> Make(std::string host = {}, std::string key = {})
    {
        return Kit->CreateSystem<TSystem>({std::any(host.empty() ? WebApi.Host() : host),
                                           std::any(key.empty() ? std::string(WebApi.ApiKey()) : key)});
    }

    static std::string Message(const std::exception_ptr& error) { return Engine::Exception::MessageOf(error); }

    // The argument error a faulted task ended with, as "message|parameter"; empty when it did not fault so.
    template <typename T> std::string RaisedBy(const Engine::Task<T>& task)
    {
        EXPECT_TRUE(RunUntilDone(task)) << "the task did not end";
        if (!task.IsFaulted())
            return {};
        try
        {
            std::rethrow_exception(task.Exception());
        }
        catch (const Engine::ArgumentException& error)
        {
            return error.BareMessage() + "|" + error.ParamName();
        }
        catch (...)
        {
            return "other: " + Engine::Exception::FullText(std::current_exception());
        }
    }

    // Whether `build` throws an argument error with exactly this message and parameter.
    template <typename F> static std::string ArgumentErrorOf(F&& build)
    {
        try
        {
            build();
        }
        catch (const Engine::ArgumentException& error)
        {
            return error.BareMessage() + "|" + error.ParamName();
        }
        return "no error";
    }
};

} // namespace KitTestSupport
