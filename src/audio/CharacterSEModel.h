#pragma once
// Raises the characters' own sounds as world objects come into view above or below the
// camera's centre, behind the run-time gates. It listens for the whole process and never
// lets go.

#include "engine/scene/Component.h"

namespace morvella {

class MVWorldObject;

class CharacterSEModel : public engine::Component {
public:
    void OnVisibleObjectDown(MVWorldObject* object);
    void OnVisibleObjectUp(MVWorldObject* object);

protected:
    void Awake() override;
};

}  // namespace morvella
