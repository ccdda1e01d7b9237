#pragma once
// The map's chapter title banner: one animator per chapter, the chosen one the form's own
// (its object active) until another is chosen. Hides after 1 s of game time or a click.
//
//   {"type": "SubtitleForm", "_root": "Subtitle/Root", "_animators": ["Subtitle/Root/Chapter1", ...]}

#include <vector>

#include "ui/forms/AutoAnimationForm.h"

namespace morvella {

class SubtitleForm : public AutoAnimationForm {
public:
    /// Makes chapter `idx`'s animator the form's and activates it, deactivating the one chosen
    /// before; an index outside the chapters is ignored.
    void SetAnimator(int idx);
    int GetChapterCount() const { return static_cast<int>(_animators.size()); }

    void OnBeganToShow() override;
    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<engine::Animator>> _animators;
    int _prevAnimatorIndex = -1;
};

}  // namespace morvella
