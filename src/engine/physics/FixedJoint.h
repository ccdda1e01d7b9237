#pragma once
// A fixed joint (a weld): the connected body keeps its place and turn relative to the own body,
// as they were when the joint was made, with the anchors held together.

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
protected:
    b2Joint* CreateB2Joint(b2World& world, const Frame& frame) override;
};

}  // namespace engine
