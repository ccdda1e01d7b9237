// The second family of activated objects, its activator, the tutorial trigger and the
// activation observer.
#include "stage/activation/Activator.h"

#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "stage/activation/ActivatedGroup.h"
#include "stage/activation/ActivatedSwitch.h"
#include "stage/activation/ActivationCaster.h"
#include "stage/activation/ActivationObserver.h"
#include "stage/activation/ActivationUIEventReceiver.h"
#include "stage/activation/ActivationUIEventTrigger.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivatedSwitch);
MV_REGISTER_COMPONENT(ActivationCaster);
MV_REGISTER_COMPONENT(ActivatedGroup);
MV_REGISTER_COMPONENT(Activator);
MV_REGISTER_COMPONENT(ActivationObserver);
MV_REGISTER_COMPONENT(ActivationUIEventTrigger);
MV_REGISTER_ASSET(ReplaceObjectSettings);
MV_REGISTER_METHOD(Activator, OnEnterBelowDetector);
MV_REGISTER_METHOD(Activator, OnExitAboveDetector);
// The stage's handler of the activator's events, bound in the stage scene.
MV_REGISTER_METHOD(GameMain, OnActivate);

// ---------------------------------------------------------------------------------------------
// Switch

void ActivatedSwitch::Reflect(engine::Reflector& r) {
    ActivatedObject::Reflect(r);
    r("filterTag", _filterTag)("becameObjects", _becameObjects)("translateToWorldAtActivation",
                                                                _translateToWorldAtActivation);
}

void ActivatedSwitch::Awake() {
    ActivatedObject::Awake();
    OnDisactivate();
}

void ActivatedSwitch::OnActivate() {
    for (const auto& ref : _becameObjects) {
        engine::SceneObject* object = ref.get();
        if (!object) continue;
        object->SetActive(true);
        if (_translateToWorldAtActivation) object->transform().SetParent(nullptr, true);
    }
}

void ActivatedSwitch::OnDisactivate() {
    for (const auto& ref : _becameObjects)
        if (engine::SceneObject* object = ref.get()) object->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Caster and observer

void ActivationCaster::Reflect(engine::Reflector& r) {
    ActivatedObject::Reflect(r);
    r("onActivate", _onActivate)("onDisactivate", _onDisactivate);
}

void ActivationObserver::Reflect(engine::Reflector& r) {
    r("_onEnabled", _onEnabled)("_onDisabled", _onDisabled);
}

// ---------------------------------------------------------------------------------------------
// Group

std::vector<std::string> ReplaceObjectSettings::GetNames() const {
    std::vector<std::string> names;
    names.reserve(_replacePairs.size());
    for (const ObjectPair& p : _replacePairs) names.push_back(p.name);
    return names;
}

std::string ReplaceObjectSettings::GetNameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_replacePairs.size())) return "out of range";
    return _replacePairs[static_cast<size_t>(index)].name;
}

std::shared_ptr<engine::Template> ReplaceObjectSettings::GetObjectAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_replacePairs.size())) return nullptr;
    return _replacePairs[static_cast<size_t>(index)].pair;
}

int ReplaceObjectSettings::GetRandomIndex() const {
    return engine::Random::Range(0, static_cast<int>(_replacePairs.size()));
}

void ActivatedGroup::Reflect(engine::Reflector& r) {
    ActivatedObject::Reflect(r);
    r("replaceSettings", _replaceSettings)("replaceDatas", _replaceDatas);
}

void ActivatedGroup::OnActivate() {
    if (!_replaceSettings) return;
    for (const ReplaceData& data : _replaceDatas) {
        const int index = data.indexIsRandom ? _replaceSettings->GetRandomIndex() : data.selectedIndex;
        auto prefab = _replaceSettings->GetObjectAt(index);
        if (!prefab) continue;
        const engine::Vector3 position = transform().TransformPoint(data.position);
        const float angle = engine::Random::Range(data.minRotation, data.maxRotation);
        engine::Instantiate(prefab, position, angle);
    }
}

// ---------------------------------------------------------------------------------------------
// Activator

void Activator::Reflect(engine::Reflector& r) {
    r("onActivate", _onActivate)("onDisactivate", _onDisactivate);
}

void Activator::OnEnterBelowDetector(engine::Collider* collider) {
    if (!MVRuntimeData::CanActivateObject() || !collider) return;
    auto* activated = collider->sceneObject()->GetComponent<ActivatedObject>();
    if (!activated || !activated->ActivatedObject::Activate()) return;
    _onActivate.Invoke(activated);
}

void Activator::OnExitAboveDetector(engine::Collider* collider) {
    if (!collider) return;
    auto* activated = collider->sceneObject()->GetComponent<ActivatedObject>();
    if (!activated || !activated->ActivatedObject::Disactivate()) return;
    _onDisactivate.Invoke(activated);
}

// ---------------------------------------------------------------------------------------------
// Tutorial trigger

void ActivationUIEventTrigger::Reflect(engine::Reflector& r) {
    r("_uiEvent", _uiEvent);
}

void ActivationUIEventTrigger::Activate() {
    MainSceneUI* hud = MainSceneUI::instance();
    if (ActivationUIEventReceiver* receiver = hud ? hud->activationUIEventReceiver() : nullptr)
        receiver->Receive(_uiEvent);
}

}  // namespace morvella
