#pragma once
// The process-wide gameplay events, each made once and shared by every scene. Listeners are
// component methods added remove-then-add (MVUtility::AddEventListener), called in the order
// they were last added; a listener whose component has been destroyed stays listed and is
// skipped, so a scene loaded again simply adds its new listeners; every engine's end drops
// them all. The retry and
// disconnection events have listeners but nothing raises them.

#include "engine/core/ProcessState.h"
#include "engine/streams/Stream.h"

namespace morvella {

class MVWorldObject;
class PeltoCharacter;
class FallingItem;
class CollectionItem;
class AnimationCharacter;

class MVRuntimeEvents {
public:
    using MVEvent = engine::EngineEvent<>;
    using MVWorldObjectEvent = engine::EngineEvent<MVWorldObject*>;
    using MVPeltoCharacterEvent = engine::EngineEvent<PeltoCharacter*>;
    using MVItemEvent = engine::EngineEvent<FallingItem*>;
    using MVCollectionItemEvent = engine::EngineEvent<CollectionItem*>;
    using MVAnimationCharacterEvent = engine::EngineEvent<AnimationCharacter*>;

    static MVEvent& OnStartGame() { return _onStartGame; }
    static MVEvent& OnEndGame() { return _onEndGame; }
    static MVEvent& OnRetryGame() { return _onRetryGame; }
    static MVEvent& OnEnterSlowmotion() { return _onEnterSlowmotion; }
    static MVEvent& OnExitSlowmotion() { return _onExitSlowmotion; }
    static MVWorldObjectEvent& OnVisibleObjectDown() { return _onVisibleObjectDown; }
    static MVWorldObjectEvent& OnVisibleObjectUp() { return _onVisibleObjectUp; }
    static MVEvent& OnCharacterHitOnObstacle() { return _onCharacterHitOnObstacle; }
    static MVEvent& OnCharacterGoThroughHoop() { return _onCharacterGoThroughHoop; }
    /// Raised by MVRuntimeData::set_PlayerObject when the head changes.
    static MVEvent& OnChangePlayer() { return _onChangePlayer; }
    static MVPeltoCharacterEvent& OnReleaseCharacter() { return _onReleaseCharacter; }
    static MVPeltoCharacterEvent& OnConnectCharacter() { return _onConnectCharacter; }
    static MVPeltoCharacterEvent& OnDisconnectCharacter() { return _onDisconnectCharacter; }
    static MVPeltoCharacterEvent& OnEnterMouth() { return _onEnterMouth; }
    static MVPeltoCharacterEvent& OnHitElite() { return _onHitElite; }
    static MVItemEvent& OnGetItem() { return _onGetItem; }
    static MVCollectionItemEvent& OnGetCollectionItem() { return _onGetCollectionItem; }

private:
    static void RemoveAllListeners() {
        for (MVEvent* e : {&_onStartGame, &_onEndGame, &_onRetryGame, &_onEnterSlowmotion, &_onExitSlowmotion,
                           &_onCharacterHitOnObstacle, &_onCharacterGoThroughHoop, &_onChangePlayer})
            e->RemoveAllListeners();
        _onVisibleObjectDown.RemoveAllListeners();
        _onVisibleObjectUp.RemoveAllListeners();
        for (MVPeltoCharacterEvent* e : {&_onReleaseCharacter, &_onConnectCharacter, &_onDisconnectCharacter,
                                         &_onEnterMouth, &_onHitElite})
            e->RemoveAllListeners();
        _onGetItem.RemoveAllListeners();
        _onGetCollectionItem.RemoveAllListeners();
    }
    static inline const bool _processReset =
        engine::ProcessState::Register("run events", &RemoveAllListeners);

    static inline MVEvent _onStartGame;
    static inline MVEvent _onEndGame;
    static inline MVEvent _onRetryGame;
    static inline MVEvent _onEnterSlowmotion;
    static inline MVEvent _onExitSlowmotion;
    static inline MVWorldObjectEvent _onVisibleObjectDown;
    static inline MVWorldObjectEvent _onVisibleObjectUp;
    static inline MVEvent _onCharacterHitOnObstacle;
    static inline MVEvent _onCharacterGoThroughHoop;
    static inline MVEvent _onChangePlayer;
    static inline MVPeltoCharacterEvent _onReleaseCharacter;
    static inline MVPeltoCharacterEvent _onConnectCharacter;
    static inline MVPeltoCharacterEvent _onDisconnectCharacter;
    static inline MVPeltoCharacterEvent _onEnterMouth;
    static inline MVPeltoCharacterEvent _onHitElite;
    static inline MVItemEvent _onGetItem;
    static inline MVCollectionItemEvent _onGetCollectionItem;
};

}  // namespace morvella
