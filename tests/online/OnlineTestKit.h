#pragma once
// What the online tests share: a harness on the game's own settings with a private data
// folder, the helper on a scene object to run routines on, and a scripted backend client
// whose requests the test answers one by one, in any order.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "online/MVPlayFabHelper.h"
#include "online/backend/EmbeddedBackend.h"
#include "online/backend/JsonBackendClient.h"
#include "support/Harness.h"

namespace morvella::testing {

/// Holds every request until the test answers it; answers are handed over by the next Poll.
class ScriptedBackend final : public backend::JsonBackendClient {
public:
    struct Request {
        std::string operation;
        nlohmann::json body;
        bool withTicket = false;
        Done done;
        bool answered = false;
    };
    std::vector<Request> requests;

    void Reply(size_t index, nlohmann::json data) {
        Outcome outcome;
        outcome.ok = true;
        outcome.data = std::move(data);
        Answer(index, std::move(outcome));
    }
    void Fail(size_t index, int code = 1001, std::string name = "AccountNotFound") {
        Outcome outcome;
        outcome.error = MakeError(code, std::move(name), "scripted failure", 400);
        Answer(index, std::move(outcome));
    }
    /// Logs in without a request (a session ticket held).
    void LogIn() {
        LoginWithCustomID({"x", false}, {}, {});
        Reply(requests.size() - 1, {{"PlayFabId", "P1"}, {"SessionTicket", "T"}, {"NewlyCreated", false}});
        Poll();
        requests.pop_back();
    }
    size_t Count(const std::string& operation) const {
        size_t n = 0;
        for (const Request& r : requests) n += r.operation == operation;
        return n;
    }

protected:
    void Send(const std::string& operation, const nlohmann::ordered_json& body, const std::string& ticket,
              Done done) override {
        requests.push_back({operation, nlohmann::json::parse(body.dump()), !ticket.empty(), std::move(done)});
    }

private:
    void Answer(size_t index, Outcome outcome) {
        Request& request = requests.at(index);
        request.answered = true;
        Done done = request.done;
        Defer([done, outcome]() mutable { done(outcome); });
    }
};

/// The error an injected failure gives.
inline backend::BackendError Unavailable() {
    backend::BackendError error;
    error.error = "ServiceUnavailable";
    error.errorCode = 1123;
    return error;
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<Harness>(
            HarnessOptions{.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
        MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
        embedded = std::make_shared<backend::EmbeddedBackend>(harness->dataFolder() / "backend.json");
        backend::BackendClient::Install(embedded);
        helper = engine::SceneObject::Create("OnlineServices")->AddComponent<MVPlayFabHelper>();
    }
    void TearDown() override {
        MVGameSettings::set_main(nullptr);
        harness.reset();
    }
    /// Swaps in a scripted client.
    ScriptedBackend& Script() {
        scripted = std::make_shared<ScriptedBackend>();
        backend::BackendClient::Install(scripted);
        return *scripted;
    }
    std::shared_ptr<PlayerSaveData> Save() { return SaveDataStream::TryGetOrLoadPlayerSaveData(); }

    std::unique_ptr<Harness> harness;
    std::shared_ptr<backend::EmbeddedBackend> embedded;
    std::shared_ptr<ScriptedBackend> scripted;
    MVPlayFabHelper* helper = nullptr;
};

}  // namespace morvella::testing
