#pragma once
// Development only: when it starts it sets the bundle loader's root to `rootURI` and runs the
// loader's initialisation to its end; `initialized` then reads true.
//
//   {"type": "TestDownloadFromWeb", "rootURI": "https://bundles.example/AssetBundle/"}

#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "startup/bundles/AssetBundleLoader.h"

namespace morvella {

class TestDownloadFromWeb : public engine::Component {
public:
    bool initialized() const { return _initialized; }
    void set_rootURI(std::string uri) { _rootURI = std::move(uri); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Download();

    engine::Ref<ABL::AssetBundleLoader> _loader;  // not read
    std::string _rootURI;
    bool _initialized = false;
};

}  // namespace morvella
