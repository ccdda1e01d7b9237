#pragma once
// The form that offers one photo for sharing: set the photo, then show the form. Here it is
// still the plain form and keeps nothing.

#include <memory>

#include "ui/forms/BaseAnimationForm.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class ShareConfirmationForm : public BaseAnimationForm {
public:
    /// The photo to share; the form does not own it.
    virtual void SetShareTexture(std::shared_ptr<engine::Texture2D> /*texture*/) {}
};

}  // namespace morvella
