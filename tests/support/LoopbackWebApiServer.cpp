/*
 * Serves canned replies and snapshot records through routes that share one wrapper, which first
 * uses up injected faults, then checks the bearer key, then calls the route's handler. Tests
 * change the replies from their own threads while handlers read them on the server's thread, so
 * both sides take the same mutex.
 */
#include "support/LoopbackWebApiServer.h"

#include "engine/web/UrlEscape.h"

namespace TestSupport
{

LoopbackWebApiServer::LoopbackWebApiServer(std::string apiKey, LoopbackHttpServer::Scheme scheme)
    : _http(scheme), _apiKey(std::move(apiKey))
{
    Serve("GET", "/api/v1/surveys", true,
          [this](const LoopbackRequest&)
          {
              std::lock_guard lock(_mutex);
              return LoopbackResponse::Json(_surveys);
          });
    Serve("POST", "/api/v1/surveys/generate-url", true,
          [this](const LoopbackRequest&)
          {
              std::lock_guard lock(_mutex);
              return LoopbackResponse::Json(_surveyLink);
          });
    Serve("POST", "/api/v1/help-requests/generate-url", true,
          [this](const LoopbackRequest&)
          {
              std::lock_guard lock(_mutex);
              return LoopbackResponse::Json(_helpLink);
          });
    Serve("GET", "/api/v1/snapshots", true,
          [this](const LoopbackRequest&)
          {
              std::lock_guard lock(_mutex);
              // A list text set by the test wins over the added records; while it is empty, the
              // array is built from them in the order they were added.
              if (!_snapshotList.empty())
                  return LoopbackResponse::Json(_snapshotList);
              nlohmann::ordered_json list = nlohmann::ordered_json::array();
              for (const nlohmann::ordered_json& record : _snapshots)
                  list.push_back(record);
              return LoopbackResponse::Json(list.dump());
          });
}

// Faults come before the key check, so an injected answer is also given to a request without a
// key. They are found by path alone, whatever the method.
void LoopbackWebApiServer::Serve(const std::string& method, const std::string& path, bool needsKey,
                                 std::function<LoopbackResponse(const LoopbackRequest&)> handler)
{
    _http.Route(method, path,
                [this, path, needsKey, handler = std::move(handler)](const LoopbackRequest& request)
                {
                    {
                        // This lock must end before the handler is called, because handlers take
                        // the same mutex and it is not recursive.
                        std::lock_guard lock(_mutex);
                        auto fault = _faults.find(path);
                        if (fault != _faults.end() && !fault->second.empty())
                        {
                            LoopbackResponse answer = fault->second.front();
                            fault->second.pop_front();
                            return answer;
                        }
                    }
                    if (needsKey && !Authorised(request))
                        return LoopbackResponse::Json(R"({"error":"unauthorised"})", 401);
                    return handler(request);
                });
}

// The whole header must match exactly, "Bearer " included. The key does not change after
// construction, so no lock is needed.
bool LoopbackWebApiServer::Authorised(const LoopbackRequest& request) const
{
    return request.Header("Authorization") == "Bearer " + _apiKey;
}

// The text is not parsed here, so a test can also set a reply that is malformed.
void LoopbackWebApiServer::SetSurveys(std::string replyText)
{
    std::lock_guard lock(_mutex);
    _surveys = std::move(replyText);
}

void LoopbackWebApiServer::SetSurveyLinkReply(std::string replyText)
{
    std::lock_guard lock(_mutex);
    _surveyLink = std::move(replyText);
}

void LoopbackWebApiServer::SetHelpLinkReply(std::string replyText)
{
    std::lock_guard lock(_mutex);
    _helpLink = std::move(replyText);
}

std::string LoopbackWebApiServer::ContentLocation(const std::string& id) const
{
    return _http.Url("/content/" + Engine::UrlEscape::Component(id));
}

// Adds the record to the list and makes two routes, one for the record and one for its content. A
// record without a string "id" throws before anything is stored.
void LoopbackWebApiServer::AddSnapshot(nlohmann::ordered_json record, std::string content)
{
    std::string id = record.at("id").get<std::string>();
    if (!record.contains("location"))
        record["location"] = ContentLocation(id);
    {
        std::lock_guard lock(_mutex);
        _snapshots.push_back(record);
    }
    // Escaped the same way as in ContentLocation, so the address in the record leads to the
    // content route below.
    std::string escaped = Engine::UrlEscape::Component(id);
    Serve("GET", "/api/v1/snapshots/" + escaped, true,
          [record](const LoopbackRequest&) { return LoopbackResponse::Json(record.dump()); });
    // Content locations are plain downloads: no key needed.
    Serve("GET", "/content/" + escaped, false,
          [content = std::move(content)](const LoopbackRequest&) { return LoopbackResponse::Json(content); });
}

void LoopbackWebApiServer::SetSnapshotList(std::string replyText)
{
    std::lock_guard lock(_mutex);
    _snapshotList = std::move(replyText);
}

// Answers are added behind those still waiting. With a 500 and a 503 queued, the first two
// requests to the path get them in that order and the third is served normally.
void LoopbackWebApiServer::FailNext(const std::string& path, std::vector<LoopbackResponse> answers)
{
    std::lock_guard lock(_mutex);
    for (LoopbackResponse& answer : answers)
        _faults[path].push_back(std::move(answer));
}

} // namespace TestSupport
