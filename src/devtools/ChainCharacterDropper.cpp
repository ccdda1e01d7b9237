/*
 * Each frame works from the chain's current head: it prunes the list of dropped characters,
 * advances a timer and, when the timer is due and both limits allow it, drops one more. The list
 * is shared by the pruning, the counting and the dropping. With no head the whole update is
 * skipped, so the timer stands still too.
 */
#include "devtools/ChainCharacterDropper.h"

#include <algorithm>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

// Tests each state instead of returning the list's size, because a character may have joined the
// chain since the last prune.
int ChainCharacterDropper::dropsInFlight() const {
    int n = 0;
    for (const auto& c : _dropped)
        if (c && c->state() == PeltoCharacter::State::Free) ++n;
    return n;
}

void ChainCharacterDropper::Reflect(engine::Reflector& r) {
    r("_templates", _templates)("_interval", _interval)("_maxCharacters", _maxCharacters)("_maxInFlight",
                                                                                          _maxInFlight);
    r("_viewportY", _viewportY)("_spread", _spread)("_speedRatio", _speedRatio)("_dropDrag", _dropDrag);
    r("_removeAbove", _removeAbove);
}

void ChainCharacterDropper::Update() {
    MorvellaManager* manager = MorvellaManager::instance();
    PeltoCharacter* head = manager ? manager->Underside() : nullptr;
    if (!head) return;
    const float headY = head->transform().position().y;
    // Joined characters are only forgotten, while free ones too far up are destroyed. With the
    // head at y -100 and a limit of 60, one at -39 goes and one at -40 stays. Entries are emptied
    // here and erased after the loop, so the iteration stays valid.
    for (auto& c : _dropped) {
        PeltoCharacter* character = c.get();
        if (!character || character->state() != PeltoCharacter::State::Free) {
            c.Reset();
            continue;
        }
        if (character->transform().position().y - headY > _removeAbove) {
            engine::Destroy(character->sceneObject());
            c.Reset();
        }
    }
    std::erase_if(_dropped, [](const engine::Ref<PeltoCharacter>& c) { return !c; });

    _elapsed += engine::Time::deltaTime();
    if (_elapsed < _interval) return;
    // The timer restarts before the limits are tested, so a refused drop waits a full interval for
    // its next try.
    _elapsed = 0;
    // Characters in flight count towards the total because they may still join: with a maximum of
    // 200, 195 connected and 5 falling already stop the drops.
    if (_templates.empty() || MVRuntimeData::ConnectionCount() + dropsInFlight() >= _maxCharacters) return;
    if (dropsInFlight() >= _maxInFlight) return;
    Drop(*head);
}

void ChainCharacterDropper::Drop(const PeltoCharacter& head) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const auto& tpl = _templates[engine::Random::Range(0, static_cast<int>(_templates.size()))];
    if (!tpl) return;
    const engine::Vector3 at = head.transform().position();
    const float y = camera->ViewportToWorldPoint({0.5f, _viewportY, 0}).y;
    const float x = at.x + engine::Random::Range(-_spread, _spread);
    engine::SceneObject* o = engine::Instantiate(tpl, {x, y, 0}, engine::Random::Range(-25.0f, 25.0f));
    auto* character = o ? o->GetComponent<PeltoCharacter>() : nullptr;
    if (!character) return;
    const engine::Rigidbody* headBody = head.myRb2d() ? head.myRb2d() : head.rb2d();
    // A head falling at -20 with a ratio of 0.35 gives -7, so the chain closes in at 13 units per
    // second. Without a head body the character starts at rest.
    const float vy = headBody ? headBody->velocity().y * _speedRatio : 0;
    const float drag = _dropDrag;
    // All the bodies the character iterates get the same velocity, so its parts start with no
    // linear motion relative to one another.
    character->IterateRb2ds([vy, drag](engine::Rigidbody& body) {
        body.set_linearDrag(drag);
        body.set_velocity({0, vy});
    });
    _dropped.emplace_back(character);
}

MV_REGISTER_COMPONENT(ChainCharacterDropper);

}  // namespace morvella
