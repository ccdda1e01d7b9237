#pragma once
// Takes the receipt's picture when the chain reaches the giant's mouth: the stage's one
// moment worth sending, before the printer covers the screen.
//
//   {"type": "ReceiptScreenshotHook", "_controller": "Receipt"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "online/ReceiptDataController.h"

namespace morvella {

class ReceiptScreenshotHook : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<ReceiptDataController> _controller;
};

}  // namespace morvella
