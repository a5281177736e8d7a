/*
 * Plays an API server whose answers a test supplies as a function, and records what was asked.
 * Requests to "/" are counted as probes and can be held at a gate, while those under /api are
 * logged and then passed to the current script. Handlers and the test share this state under one
 * mutex, which is released before waiting at a gate or running a script.
 */
#include "support/ScriptedApiServer.h"

namespace test {

ScriptedApiServer::ScriptedApiServer()
    : server_([this](httplib::Server& s) {
          s.Get("/", [this](const httplib::Request&, httplib::Response& response) {
              // The shared pointer is copied out so the wait happens without the mutex, which
              // ReleaseProbes needs, and so the gate outlives its removal there. Wait's default
              // bound still lets a held probe answer after ten seconds.
              std::shared_ptr<Gate> gate;
              {
                  std::lock_guard lock(mutex_);
                  ++probes_;
                  gate = probeGate_;
              }
              if (gate) gate->Wait();
              response.set_content("ok", "text/plain");
          });
          auto record = [this](const httplib::Request& request, httplib::Response& response) {
              Seen seen{
                  request.method,
                  request.path,
                  request.target,
                  request.has_header("Authorization") ? request.get_header_value("Authorization") : "<none>",
                  {}};
              for (const auto& [name, file] : request.files) seen.fields.emplace_back(name, file.content);
              Script script;
              {
                  // The request is logged before it is answered. The script runs on a copy outside
                  // the lock, so it may call Requests() or Answer() itself, and several calls may
                  // overlap.
                  std::lock_guard lock(mutex_);
                  seen_.push_back(seen);
                  script = script_;
              }
              const Reply reply = script ? script(seen) : Reply{404, ""};
              response.status = reply.httpStatus;
              response.set_content(reply.body, "application/json");
          };
          // Matches "/api" and "/api/x" but not "/apix".
          s.Get("/api(/.*)?", record);
          s.Post("/api(/.*)?", record);
      }) {}

std::string ScriptedApiServer::BaseUrl() const {
    return server_.Url("/api");
}

void ScriptedApiServer::Answer(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

void ScriptedApiServer::AnswerAll(std::string body) {
    Answer([body = std::move(body)](const Seen&) { return Reply{200, body}; });
}

std::vector<ScriptedApiServer::Seen> ScriptedApiServer::Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void ScriptedApiServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    // The script and the probe count stay as they are.
    seen_.clear();
}

int ScriptedApiServer::Probes() const {
    std::lock_guard lock(mutex_);
    return probes_;
}

std::shared_ptr<Gate> ScriptedApiServer::HoldProbes() {
    std::lock_guard lock(mutex_);
    probeGate_ = std::make_shared<Gate>();
    return probeGate_;
}

void ScriptedApiServer::ReleaseProbes() {
    std::shared_ptr<Gate> gate;
    {
        std::lock_guard lock(mutex_);
        // Taking the gate out first lets later probes pass without waiting; opening it then frees
        // those already held.
        gate = std::exchange(probeGate_, nullptr);
    }
    if (gate) gate->Open();
}

}  // namespace test
