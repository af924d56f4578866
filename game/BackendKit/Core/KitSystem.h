#pragma once
// The base of the kit's live-ops systems: built from the kit root (whose logger it keeps), the
// registry's id and the Initialize and Dispose lines, and the step every operation shares: await
// the API client's result, hand a failure on as it is and turn a payload into the system's
// answer. The system keeps itself alive until the answer is made, so a root dropped mid-request
// lets its calls end. Built by the kit root's registry; main thread.

#include "BackendKit/Core/IOmniraSystem.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core
{

class IOmniraSDK;

class KitSystem : public IOmniraSystem, public std::enable_shared_from_this<KitSystem>
{
public:
    std::string SystemId() const override { return _systemId; }
    void Initialize() override;
    void Dispose() override;

protected:
    // `systemId` is the class name. Throws Engine::ArgumentNullException ("sdk") for a missing
    // kit root; the root's logger is taken as it is (systems that need one check it).
    KitSystem(IOmniraSDK* sdk, std::string systemId);

    const std::shared_ptr<Logger::ILogger>& Logger() const { return _logger; }

    // Awaits `call`: a failure is handed on, a payload becomes `answer(payload)`, which gives
    // either the Answer or a whole result (to fail on what it finds). An error `answer` throws
    // faults the task.
    template <typename Answer, typename Payload, typename Map>
    Engine::Task<Utility::Responses::Response<Answer>> Forward(Engine::Task<Utility::Responses::Response<Payload>> call,
                                                               Map answer)
    {
        using Result = Utility::Responses::Response<Answer>;
        auto keepAlive = weak_from_this().lock(); // lives until the call ends
        Utility::Responses::Response<Payload> reply = co_await call;
        if (reply.Failed())
            co_return Result(reply.Exception());
        if constexpr (std::is_same_v<std::invoke_result_t<Map&, const Payload&>, Result>)
            co_return answer(reply.Payload());
        else
            co_return Result(answer(reply.Payload()));
    }

    // A list page's next cursor as the answer gives it: an empty one means there is no next page.
    static std::optional<std::string> NextCursor(const std::optional<std::string>& cursor)
    {
        if (!cursor || cursor->empty())
            return std::nullopt;
        return cursor;
    }

    // Awaits `call` and hands its result on unchanged.
    template <typename Result> Engine::Task<Result> Relay(Engine::Task<Result> call)
    {
        auto keepAlive = weak_from_this().lock(); // lives until the call ends
        Result result = co_await call;
        co_return result;
    }

private:
    std::string _systemId;
    std::shared_ptr<Logger::ILogger> _logger;
};

} // namespace Zandori::Omnira::Core
