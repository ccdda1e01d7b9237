#pragma once
// The form that lets the player pick among two or more photos of the run, each pick opening
// the confirmation form. Here it is still the plain form and keeps nothing.

#include <memory>
#include <vector>

#include "ui/forms/BaseAnimationForm.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class ShareSelectForm : public BaseAnimationForm {
public:
    /// The run's photos in the order taken.
    virtual void SetPhotoTextures(const std::vector<std::shared_ptr<engine::Texture2D>>& /*photos*/) {}
};

}  // namespace morvella
