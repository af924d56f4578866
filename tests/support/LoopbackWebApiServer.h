#pragma once
// The publisher's web API on 127.0.0.1 over HTTPS, for tests of the kit's survey, help-request
// and snapshot systems: the survey list and link, the help-request link, the snapshot list,
// single records by id and their content at a location on this server. Calls without the bearer
// key get 401. Tests set the answers, inject faults per path (answers in order, then normal
// service again) and read every request back. Runs on the HTTP server's thread; every call here
// is thread-safe.

#include "support/LoopbackHttpServer.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport
{

class LoopbackWebApiServer
{
public:
    static constexpr const char* DefaultApiKey = "loopback-api-key";

    explicit LoopbackWebApiServer(std::string apiKey = DefaultApiKey,
                                  LoopbackHttpServer::Scheme scheme = LoopbackHttpServer::Scheme::Https);

    LoopbackHttpServer& Http() { return _http; }
    // The host the kit is configured with: "https://127.0.0.1:<port>".
    std::string Host() const { return _http.BaseUrl(); }
    const std::string& ApiKey() const { return _apiKey; }
    std::string CertificateFile() const { return _http.CertificateFile(); }

    // The reply text of the survey list (default: an empty JSON array).
    void SetSurveys(std::string replyText);
    // The reply text of the survey and help-request link calls (default: {"url": a link}).
    void SetSurveyLinkReply(std::string replyText);
    void SetHelpLinkReply(std::string replyText);
    // A snapshot record (a JSON object with at least "id") listed and readable by its id, and the
    // content served at ContentLocation(id), which the record's "location" is set to unless it
    // has one.
    void AddSnapshot(nlohmann::ordered_json record, std::string content);
    std::string ContentLocation(const std::string& id) const;
    // The reply text of the snapshot list in place of the records added.
    void SetSnapshotList(std::string replyText);

    // The next answers of a path (e.g. "/api/v1/snapshots"), before normal service resumes.
    void FailNext(const std::string& path, std::vector<LoopbackResponse> answers);

    std::vector<LoopbackRequest> Requests() const { return _http.Requests(); }
    size_t RequestCount(const std::string& path) const { return _http.RequestCount(path); }

private:
    void Serve(const std::string& method, const std::string& path, bool needsKey,
               std::function<LoopbackResponse(const LoopbackRequest&)> handler);
    bool Authorised(const LoopbackRequest& request) const;

    LoopbackHttpServer _http;
    std::string _apiKey;
    mutable std::mutex _mutex;
    std::string _surveys = "[]";
    std::string _surveyLink = R"({"url":"https://surveys.example/s/1"})";
    std::string _helpLink = R"({"url":"https://help.example/h/1","error":null})";
    std::vector<nlohmann::ordered_json> _snapshots;
    std::string _snapshotList;
    std::map<std::string, std::deque<LoopbackResponse>> _faults;
};

} // namespace TestSupport
