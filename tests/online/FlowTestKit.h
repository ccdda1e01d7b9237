/*
 * Builds the scene objects that the account flows look for and replaces the parts that would need
 * a user. The fixture creates the forms, the helper and the indicator and keeps pointers to those
 * a test scripts. Answers and typed names have to be set before the flow reads them. The scripted
 * parts write to one static record, which the fixture clears at each start, so a test reads it
 * before the next one begins.
 */
#pragma once
// Scripted dialogs and busy indicator for the account flows: each dialog answers from a
// queue, records what it showed in one shared list, and notes whether the busy indicator
// was up while it showed.

#include <deque>
#include <string>
#include <vector>

#include "core/localization/TMPLocalizedText.h"
#include "engine/ui/Text.h"
#include "online/OnlineTestKit.h"
#include "startup/GlobalSceneUI.h"
#include "ui/BaseLoadingIndicator.h"
#include "ui/forms/BaseGeneralFormProvider.h"

namespace morvella::testing {

struct FlowRecord {
    // Conditions and notifications share this list in the order shown, so a test can compare a
    // whole flow at once.
    std::vector<std::string> shown;  // "condition <content key>", "notification <content key>"
    int loadingShows = 0;
    bool loadingUp = false;
    // Stays true once a form was shown with the indicator up; hiding the indicator does not reset
    // it.
    bool loadingUpUnderDialog = false;
};

// A static local of an inline function is one object for the whole program, so every source file
// that includes this header sees the same record.
inline FlowRecord& Record() {
    static FlowRecord record;
    return record;
}

// The label is left inactive: its localization key is what gets read, and nothing has to be drawn.
inline TMPLocalizedText* AddLabel(engine::SceneObject& parent, const char* name) {
    engine::SceneObject* object = engine::SceneObject::Create(name, &parent.transform());
    object->SetActive(false);
    object->AddComponent<engine::Text>();
    return object->AddComponent<TMPLocalizedText>();
}

inline std::string ContentKey(const TitleAndContentLabel& labels) {
    TMPLocalizedText* content = labels.localizedContent();
    return content ? std::string(LocalizationKeyName(content->localizationKey())) : std::string("<none>");
}

class FlowDialog : public BaseConditionForm {
public:
    // Taken from the front, one per show. With two answers queued, a third show gives Yes.
    std::deque<FormResult> answers;
    std::string typed;
    /// A busy dialog refuses every show, as one already showing does.
    void SetBusy(bool busy) { _isInProgress = busy; }
    engine::Routine Show() override {
        // A refused show counts and records nothing, and it leaves both the queue and the previous
        // result as they were.
        if (_isInProgress) co_return;
        CountShow();
        Record().shown.push_back("condition " + ContentKey(_labels));
        if (Record().loadingUp) Record().loadingUpUnderDialog = true;
        // The form stays open for one frame. The answer is taken after that, so a test can still
        // queue one while the form shows.
        co_await engine::NextFrame();
        _result = FormResult::Yes;
        if (!answers.empty()) {
            _result = answers.front();
            answers.pop_front();
        }
    }
    FormResult result() const override { return _result; }
    const TitleAndContentLabel& labels() const override { return _labels; }

protected:
    void Awake() override {
        // The labels have to exist before the first Show, which reads the content key.
        _labels._localizedTitle = AddLabel(*sceneObject(), "Title");
        _labels._localizedContent = AddLabel(*sceneObject(), "Content");
    }

private:
    TitleAndContentLabel _labels;
    FormResult _result = FormResult::Yes;
};

class FlowNotice : public BaseNotificationForm {
public:
    void SetBusy(bool busy) { _isInProgress = busy; }
    // Ends after one frame without any answer, since a notification offers no choice.
    engine::Routine Show() override {
        if (_isInProgress) co_return;
        CountShow();
        Record().shown.push_back("notification " + ContentKey(_labels));
        if (Record().loadingUp) Record().loadingUpUnderDialog = true;
        co_await engine::NextFrame();
    }
    const TitleAndContentLabel& labels() const override { return _labels; }

protected:
    void Awake() override {
        _labels._localizedTitle = AddLabel(*sceneObject(), "Title");
        _labels._localizedContent = AddLabel(*sceneObject(), "Content");
    }

private:
    TitleAndContentLabel _labels;
};

class FlowProvider : public BaseGeneralFormProvider {
public:
    BaseConditionForm* GetConditionForm() const override { return condition; }
    BaseNotificationForm* GetNotificationForm() const override { return notice; }
    FlowDialog* condition = nullptr;
    FlowNotice* notice = nullptr;
};

class FlowLoading : public BaseLoadingIndicator {
public:
    void Show() override {
        // The count grows with each show, while loadingUp is a plain flag without nesting: two
        // shows and one hide leave a count of 2 and the indicator down.
        ++Record().loadingShows;
        Record().loadingUp = true;
    }
    void Hide() override { Record().loadingUp = false; }
};

/// The helper with the name dialog the test gives it.
class FlowHelper : public MVPlayFabHelper {
public:
    FlowDialog* nameDialog = nullptr;
    BaseConditionForm* NameForm() const override { return nameDialog; }
    std::string TypedName(BaseConditionForm& form) const override {
        // The cast relies on NameForm() handing out nothing but a FlowDialog.
        return static_cast<FlowDialog&>(form).typed;
    }
};

class FlowTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The record outlives a test, so without this line the forms of an earlier test would be
        // counted in this one.
        Record() = {};
        auto* holder = engine::SceneObject::Create("Forms")->AddComponent<FlowProvider>();
        holder->condition = engine::SceneObject::Create("Condition")->AddComponent<FlowDialog>();
        holder->notice = engine::SceneObject::Create("Notice")->AddComponent<FlowNotice>();
        // The same objects that the provider hands out, so answers queued through this pointer are
        // the ones the flow receives.
        network = holder->condition;
        notice = holder->notice;
        flow = engine::SceneObject::Create("Helper")->AddComponent<FlowHelper>();
        flow->nameDialog = engine::SceneObject::Create("Name")->AddComponent<FlowDialog>();
        name = flow->nameDialog;
        engine::SceneObject* loading = engine::SceneObject::Create("Loading");
        loading->AddComponent<FlowLoading>();
        auto* ui = engine::SceneObject::Create("Canvas")->AddComponent<GlobalSceneUI>();
        // The indicator is assigned through the field reader, as in a loaded scene: the context
        // maps the path to the object, ReadFields reads the reference, and ResolveDeferred
        // completes it. The assertion below stops the test if the indicator did not arrive.
        engine::ReadContext context("flow test");
        context.objectsByPath["Loading"] = loading;
        engine::ReadFields(nlohmann::json{{"_loading", "Loading"}}, *ui, context);
        context.ResolveDeferred();
        ASSERT_NE(ui->loading(), nullptr);
    }
    FlowDialog* network = nullptr;
    FlowNotice* notice = nullptr;
    FlowDialog* name = nullptr;
    FlowHelper* flow = nullptr;
};

}  // namespace morvella::testing
