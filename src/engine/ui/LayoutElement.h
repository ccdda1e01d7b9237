/*
 * Holds fixed layout answers that LayoutUtility reads through ILayoutElement, next to those of
 * other components on the same object. Every setter stores its value and then raises the settings
 * count, which keeps LayoutRebuilder from skipping the next layout.
 */
#pragma once
// Sizes an element states for layout groups, over what its content would give (it answers
// with priority 1); -1 leaves a size to the content. `_ignoreLayout` takes the element out
// of its parent group's arrangement.

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void set_ignoreLayout(bool ignore) {
        _ignoreLayout = ignore;
        // The rebuilder records sizes and priority but not this flag, so the count is its only
        // sign that the flag has changed.
        LayoutRebuilder::SettingsChanged();
    }
    float minWidth() const override { return _minWidth; }
    void set_minWidth(float v) {
        _minWidth = v;
        LayoutRebuilder::SettingsChanged();
    }
    float minHeight() const override { return _minHeight; }
    void set_minHeight(float v) {
        _minHeight = v;
        LayoutRebuilder::SettingsChanged();
    }
    float preferredWidth() const override { return _preferredWidth; }
    void set_preferredWidth(float v) {
        _preferredWidth = v;
        LayoutRebuilder::SettingsChanged();
    }
    float preferredHeight() const override { return _preferredHeight; }
    void set_preferredHeight(float v) {
        _preferredHeight = v;
        LayoutRebuilder::SettingsChanged();
    }
    float flexibleWidth() const override { return _flexibleWidth; }
    void set_flexibleWidth(float v) {
        _flexibleWidth = v;
        LayoutRebuilder::SettingsChanged();
    }
    float flexibleHeight() const override { return _flexibleHeight; }
    void set_flexibleHeight(float v) {
        _flexibleHeight = v;
        LayoutRebuilder::SettingsChanged();
    }
    int layoutPriority() const override { return _layoutPriority; }

    void Reflect(Reflector& r) override;

private:
    bool _ignoreLayout = false;
    // LayoutUtility treats any negative value as no answer, while 0 is a real one: a preferred
    // width of 0 here beats a content width of 80 at priority 0, unless the minimum is larger.
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    // At equal priority the larger value wins, so another element with priority 1 can still outdo
    // this one.
    int _layoutPriority = 1;
};

}  // namespace engine
