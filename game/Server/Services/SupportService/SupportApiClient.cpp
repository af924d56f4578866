/*
 * Posts the payload as JSON and takes the reply through a chain of checks, each ending the call
 * with its own error text: status, blank body, first character, JSON syntax, then the link itself.
 * Fail packs an error into the response instead of throwing it, and the handlers at the end do the
 * same for cancellation and exceptions, so the caller only has to test Failed().
 */
#include "Server/Services/SupportService/SupportApiClient.h"

#include "Server/Services/SupportService/Responses/GenerateUrlResponse.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/web/HttpClient.h"
#include "engine/web/HttpStatus.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Skyvarn::Server::Support
{

namespace
{
GenerateHelpRequestUrlResponse Fail(const std::string& message)
{
    return GenerateHelpRequestUrlResponse(std::make_exception_ptr(std::runtime_error(message)));
}
} // namespace

// The path begins with a slash, so `host` must come without a trailing one.
SupportApiClient::SupportApiClient(Engine::Runtime& runtime, const std::string& host, std::string apiKey)
    : _runtime(runtime), _apiKey(std::move(apiKey)), _fullUrl(host + HELP_REQUEST_PATH)
{
}

Engine::Task<GenerateHelpRequestUrlResponse>
SupportApiClient::GenerateHelpRequestUrlAsync(GenerateHelpRequestUrlRequest request, Engine::CancellationToken ct)
{
    std::string tag = std::string("[") + ClassId + "]";
    try
    {
        Engine::HttpRequest post;
        post.Method = Engine::HttpMethod::Post;
        post.Url = _fullUrl;
        post.Body = request.Payload.ToJsonText();
        post.Headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + _apiKey}};
        Engine::Task<Engine::HttpResponse> sending = Engine::HttpClient::Ensure(_runtime).Send(std::move(post), ct);
        Engine::HttpResponse reply = co_await sending;
        if (!reply.Succeeded())
            co_return Fail(
                fmt::format("{} Request failed ({}): {}", tag, reply.StatusCode,
                            reply.ErrorText.empty() ? Engine::HttpStatus::Name(reply.StatusCode) : reply.ErrorText));
        const std::string& text = reply.Body;
        // Leading whitespace is skipped, so a body of blanks counts as empty, while an HTML page
        // is refused by its first character with up to 200 characters quoted.
        size_t start = text.find_first_not_of(" \t\r\n\f\v");
        if (start == std::string::npos)
            co_return Fail(tag + " Empty response received.");
        if (text[start] != '{')
            co_return Fail(fmt::format("{} Unexpected response format (HTTP {}). Expected JSON, got: {}", tag,
                                       reply.StatusCode, text.substr(0, 200)));
        // With exceptions turned off, broken text such as a cut-off object comes back as a
        // discarded value.
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded())
            co_return Fail(tag + " Unexpected error: the reply is not valid JSON");
        GenerateUrlResponse link = GenerateUrlResponse::FromJson(json);
        // A successful status can still carry a refusal, so the server's own reason is preferred
        // to the fixed text.
        if (!link.Url || link.Url->empty())
            co_return Fail(tag + " " + (link.Error && !link.Error->empty() ? *link.Error : "No URL returned."));
        co_return GenerateHelpRequestUrlResponse(*link.Url);
    }
    catch (const Engine::OperationCanceledException&)
    {
        co_return Fail(tag + " Request was cancelled.");
    }
    catch (const std::exception& error)
    {
        co_return Fail(tag + " Unexpected error: " + error.what());
    }
}

} // namespace Skyvarn::Server::Support
