#pragma once
// The receipt printer as its users see it: lines and steps are queued, then `Feed` plays the
// queue in order and empties it. The base prints nothing, hands out no buttons and its feed
// waits one frame; the scene file places the real printer.

#include <string>

#include "core/localization/LocalizationKey.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "ui/PrintOption.h"

namespace engine {
class Button;
}

namespace morvella {

class PrintItem;

class BasePrinter : public engine::Component {
public:
    virtual void SetFeedTime(float /*time*/) {}
    /// Drops every printed line and the queue.
    virtual void EraseAllItems() {}
    /// Gives the paper its first size and place back.
    virtual void SetInitialLength() {}
    virtual void PrintLogo() {}
    virtual void PrintText(const std::string& /*text*/, PrintOption /*option*/) {}
    virtual void PrintText(LocalizationKey /*key*/, PrintOption /*option*/) {}
    virtual void PrintTextWithNum(LocalizationKey /*key*/, int /*num*/, PrintOption /*option*/) {}
    /// The key's text, the count `num` (blank when 0 or less) and the amount `value`.
    virtual void PrintColumn(LocalizationKey /*key*/, int /*num*/, int /*value*/) {}
    virtual void PrintBorder() {}
    virtual void LineBreak() {}
    /// Lets the player scroll the printed paper.
    virtual void SetScrollActive(bool /*active*/) {}
    virtual void SetDisplayNum(int /*num*/) {}
    virtual engine::Button* GetRetryButton() const { return nullptr; }
    virtual engine::Button* GetMapButton() const { return nullptr; }
    virtual engine::Button* GetShareButton() const { return nullptr; }
    virtual void Show() {}
    virtual void Hide() {}
    /// Brings the buttons in.
    virtual void TurnButtonOn() {}
    virtual void TurnButtonOff() {}
    /// Plays the queue and empties it; run it on the caller's component and wait for it.
    virtual engine::Routine Feed();
    virtual void AddPrintBehaviour(PrintItem* /*item*/) {}
    /// A key stroke, then `wait` seconds of game time.
    virtual void AddWaitBehaviour(float /*wait*/) {}
    /// The number display shows `num` when the feed reaches it.
    virtual void AddDisplayNumBehaviour(int /*num*/) {}
    /// Fires the animator trigger, then waits `wait` seconds of real time.
    virtual void AddAnimationBehaviour(const std::string& /*trigger*/, float /*wait*/) {}
    virtual void ClearBehaviours() {}
};

}  // namespace morvella
