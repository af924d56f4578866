/*
 * Builds the JSON bodies, posts them and turns what goes wrong into prefixed errors. A
 * configuration request runs from GetConfigAsync through SendRequestAsync, which hands back the
 * text of a 2xx answer for parsing. Impression, click, failure and preference reports go through
 * SendEventAsync, which judges the status, and SendAnalyticsEventAsync, which reports failures of
 * the sending itself. Both senders sort their faults with TransportFailure and Classify before
 * wrapping them.
 */
#include "AdNetwork/Core/AdApiClient.h"

#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/AdText.h"
#include "AdNetwork/Core/AdServiceConfig.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/web/HttpStatus.h"

#include <fmt/format.h>

namespace Zandori::AdService::Core
{

using Models::Payloads::AdConfigPayload;
using Models::Payloads::MalformedPayloadError;
using Json = nlohmann::ordered_json;

namespace
{

Json TextOrNull(const std::optional<std::string>& value)
{
    // An absent value is written as JSON null, so the key stays in the body.
    return value ? Json(*value) : Json(nullptr);
}

std::string Compact(const Json& json)
{
    // Indent -1 puts everything on one line. The replace handler writes U+FFFD for invalid UTF-8,
    // where the library's default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Prefixed(const char* text)
{
    return std::string("[") + AdApiClient::ClassId + "] " + text;
}

// What went wrong below a send, before it is wrapped: the transport's words or an answer's fault.
enum class SendFault
{
    Cancelled,
    Network,
    Other,
};

struct SendFailure
{
    SendFault Fault;
    std::exception_ptr Cause;
};

// Sorts a thrown error into cancelled or other and keeps the same pointer as the cause, so its
// type survives. Network never comes from here, only from TransportFailure.
SendFailure Classify(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const Engine::OperationCanceledException&)
    {
        return {SendFault::Cancelled, error};
    }
    catch (...)
    {
        return {SendFault::Other, error};
    }
}

// A transport outcome of the HTTP stack as an error of its own kind; none for an answer.
std::optional<SendFailure> TransportFailure(const Engine::HttpResponse& response)
{
    if (response.Error == Engine::HttpError::None)
        return std::nullopt;
    auto cause = std::make_exception_ptr(Engine::Exception(response.ErrorText));
    // A timeout is filed with cancellation, so its message carries the "cancelled" prefix and not
    // the network one.
    if (response.Error == Engine::HttpError::TimedOut)
        return SendFailure{SendFault::Cancelled, cause};
    return SendFailure{SendFault::Network, cause};
}

} // namespace

// The HTTP client is held by reference, so it must outlive this object.
AdApiClient::AdApiClient(Engine::HttpClient& httpClient, std::string gameCode, AdEnvironment environment)
    : _httpClient(httpClient), _gameCode(std::move(gameCode)), _environment(environment)
{
}

std::string AdApiClient::BaseUrl() const
{
    // Callers append paths such as "v1/events" with no separator, so either address has to end in
    // a slash.
    return _environment == AdEnvironment::Development ? AdServiceConfig::API_DEV_URL : AdServiceConfig::API_PROD_URL;
}

std::string AdApiClient::ConfigBody(const std::string& gameCode, const Requests::AdConfigRequest& request)
{
    // The ordered JSON type keeps insertion order, so the members go out in the order they are
    // assigned here.
    Json body = Json::object();
    body["game_code"] = gameCode;
    body["platform"] = request.Platform();
    body["device_id"] = request.DeviceId();
    body["country"] = request.Country();
    body["language"] = request.Language();
    body["gaid"] = TextOrNull(request.GAID());
    body["idfa"] = TextOrNull(request.IDFA());
    // A property named like a fixed member replaces its value in place; others are appended.
    for (const auto& [key, value] : request.Properties())
        body[key] = value;
    return Compact(body);
}

Json AdApiClient::ExtractPayload(const Requests::AnalyticsEventRequest& request)
{
    Json event = Json::object();
    event["type"] = request.EventType();
    event["device_id"] = request.DeviceId();
    event["gaid"] = TextOrNull(request.GAID());
    event["idfa"] = TextOrNull(request.IDFA());
    event["device_os"] = request.DeviceOs();
    event["asset"] = request.Asset();
    event["game"] = request.Game();
    event["country"] = request.Country();
    event["placement"] = request.Placement();
    event["flow_type"] = request.FlowType();
    event["format"] = request.Format();
    event["template"] = request.Template();
    event["orientation"] = request.Orientation();
    // Properties are applied last and win: one named "format" replaces the request's own format,
    // in the same position.
    for (const auto& [key, value] : request.Properties())
        event[key] = value;
    return event;
}

std::string AdApiClient::EventBody(const Requests::AnalyticsEventRequest& request)
{
    // A single event still travels as an array of one element.
    Json array = Json::array();
    array.push_back(ExtractPayload(request));
    return Compact(array);
}

std::string AdApiClient::PreferenceBody(const Requests::UserPreferenceRequest& request)
{
    Json preference = Json::object();
    preference["type"] = request.EventType();
    // The ad unit id goes out under the key "asset", and the result has the same one-element array
    // form as an event, since both are posted to the same path.
    preference["asset"] = request.AdUnitId();
    preference["device_id"] = request.DeviceId();
    preference["gaid"] = TextOrNull(request.GAID());
    preference["idfa"] = TextOrNull(request.IDFA());
    Json array = Json::array();
    array.push_back(std::move(preference));
    return Compact(array);
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments while
// it is suspended; references could dangle after the await.
Engine::Task<AdConfigPayload> AdApiClient::GetConfigAsync(Requests::AdConfigRequest request,
                                                          Engine::CancellationToken token)
{
    std::exception_ptr failure;
    bool malformed = false;
    try
    {
        std::string body = ConfigBody(_gameCode, request);
        Engine::Task<std::string> sending = SendRequestAsync(std::move(body), token);
        std::string text = co_await sending;
        try
        {
            AdConfigPayload payload = AdConfigPayload::Parse(text);
            // A document that parses but has an empty promo_url counts as a failure, so callers
            // never receive a payload without one.
            if (payload.promo_url.empty())
                throw AdSystemException(Prefixed("Failed to deserialize AdConfigPayload."));
            co_return payload;
        }
        catch (const MalformedPayloadError&)
        {
            // The flag is set before rethrowing because the outer handler catches everything alike
            // and keeps only an untyped pointer.
            malformed = true;
            throw;
        }
    }
    catch (...)
    {
        // Errors of the send land here as well as parsing errors, so a failed call carries the
        // prefix chosen below in front of the one SendRequestAsync gave it.
        failure = std::current_exception();
    }
    // Only a malformed payload gets the "Invalid JSON" prefix; an empty promo_url gets the
    // "Unexpected error" one, followed by the text thrown above.
    const char* prefix = malformed ? "Invalid JSON in response: " : "Unexpected error during deserialization: ";
    throw AdSystemException(Prefixed(prefix) + AdText::Embedded(failure), failure);
}

Engine::Task<std::string> AdApiClient::SendRequestAsync(std::string jsonPayload, Engine::CancellationToken token)
{
    std::optional<SendFailure> failure;
    try
    {
        Engine::HttpRequest request =
            Engine::HttpRequest::PostJson(BaseUrl() + "v1/ad-network", std::move(jsonPayload));
        // The ad configuration is one JSON document, well inside the default; the API never redirects.
        request.MaxBodyBytes = Engine::HttpRequest::DefaultMaxBodyBytes;
        // With redirects off, a 3xx answer comes back as it is and fails the status test below.
        request.FollowRedirects = false;
        Engine::Task<Engine::HttpResponse> sending = _httpClient.Send(std::move(request), token);
        Engine::HttpResponse response = co_await sending;
        // The HTTP stack can report a fault inside the response as well as by throwing; both
        // routes fill the same variable.
        failure = TransportFailure(response);
        if (!failure)
        {
            // This throw is caught by the handler below, classified as Other and wrapped again, so
            // a bad status ends up behind "API call failed: ".
            if (response.StatusCode < 200 || response.StatusCode > 299)
                throw AdSystemException(fmt::format("[{0}] API call failed with status code: {1}.", ClassId,
                                                    Engine::HttpStatus::Name(response.StatusCode)));
            // Rejecting blank text here makes a body of mere white space report as empty instead
            // of as invalid JSON in GetConfigAsync.
            if (AdText::IsBlank(response.Body))
                throw AdSystemException(Prefixed("Empty response content received."));
            co_return response.Body;
        }
    }
    catch (...)
    {
        failure = Classify(std::current_exception());
    }
    // Failure is always set at this point: success has already returned, and each other way out of
    // the try block fills it.
    const char* prefix = failure->Fault == SendFault::Cancelled ? "API call was cancelled: "
                         : failure->Fault == SendFault::Network ? "Network error during API call: "
                                                                : "API call failed: ";
    throw AdSystemException(Prefixed(prefix) + AdText::Embedded(failure->Cause), failure->Cause);
}

// Returns the answer whatever its status, so a 500 is a normal result here; SendEventAsync turns
// it into an error. Only transport faults and exceptions are wrapped and thrown.
Engine::Task<Engine::HttpResponse> AdApiClient::SendAnalyticsEventAsync(std::string jsonPayload, std::string apiPath,
                                                                        Engine::CancellationToken token)
{
    std::optional<SendFailure> failure;
    try
    {
        Engine::HttpRequest request = Engine::HttpRequest::PostJson(BaseUrl() + apiPath, std::move(jsonPayload));
        // An event's answer is an acknowledgement that nobody reads.
        request.MaxBodyBytes = EventAnswerMaxBodyBytes;
        request.FollowRedirects = false;
        Engine::Task<Engine::HttpResponse> sending = _httpClient.Send(std::move(request), token);
        Engine::HttpResponse response = co_await sending;
        failure = TransportFailure(response);
        if (!failure)
            co_return response;
    }
    catch (...)
    {
        failure = Classify(std::current_exception());
    }
    const char* prefix = failure->Fault == SendFault::Cancelled ? "API request Failed - operation cancelled: "
                         : failure->Fault == SendFault::Network ? "API request Failed - network error: "
                                                                : "API request Failed: ";
    throw AdSystemException(Prefixed(prefix) + AdText::Embedded(failure->Cause), failure->Cause);
}

// The pattern is a bare pointer used after the await, so its text must outlive the coroutine; the
// callers pass string literals, which do. In it {0} is the class id and {1} the status name.
Engine::Task<> AdApiClient::SendEventAsync(std::string jsonPayload, const char* pattern,
                                           Engine::CancellationToken token)
{
    Engine::Task<Engine::HttpResponse> sending = SendAnalyticsEventAsync(std::move(jsonPayload), "v1/events", token);
    Engine::HttpResponse response = co_await sending;
    // Thrown outside any try block, so unlike a bad status in SendRequestAsync this message
    // reaches the caller without a second prefix.
    if (response.StatusCode < 200 || response.StatusCode > 299)
        throw AdSystemException(
            fmt::format(fmt::runtime(pattern), ClassId, Engine::HttpStatus::Name(response.StatusCode)));
}

Engine::Task<> AdApiClient::SendImpressionEventAsync(Requests::AnalyticsEventRequest request,
                                                     Engine::CancellationToken token)
{
    // Not a coroutine itself: the body is built during the call, so the returned task does not
    // depend on the request, and an error in building it leaves the call directly.
    return SendEventAsync(EventBody(request), "[{0}] Ad impression API call failed: {1}", token);
}

Engine::Task<> AdApiClient::SendClickEventAsync(Requests::AnalyticsEventRequest request,
                                                Engine::CancellationToken token)
{
    // The event's kind comes from the request's EventType, not from the method chosen; the method
    // only sets the error text, here "[AdApiClient] Ad click API call failed: " and the status
    // name.
    return SendEventAsync(EventBody(request), "[{0}] Ad click API call failed: {1}", token);
}

Engine::Task<> AdApiClient::SendFailureEventAsync(Requests::AnalyticsEventRequest request,
                                                  Engine::CancellationToken token)
{
    return SendEventAsync(EventBody(request), "[{0}] Ad failure API call failed: {1}", token);
}

Engine::Task<> AdApiClient::SendUserPreferenceAsync(Requests::UserPreferenceRequest request,
                                                    Engine::CancellationToken token)
{
    // Preferences share the events path and its status check; only the body builder and the error
    // text differ.
    return SendEventAsync(PreferenceBody(request), "[{0}] User preference API call failed: {1}", token);
}

} // namespace Zandori::AdService::Core
