#pragma once
// The placement and the table address of one replacement unit: kind and position in the
// stage's table. The `random` flags are carried along for the authoring tools; nothing that
// creates content reads them.
//
//   {"localPosition": [0, -4, 0], "localRotation": 0, "typeIdx": {"idx": 0}, "idx": {"idx": 2}}

#include "engine/core/Math.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

struct FormationUnitData {
    /// The authoring helpers over arrays of records (stage/levels/authoring/FormationHelper.h).
    struct Helper;

    struct RepIdx {
        int idx = 0;
        bool random = false;
        void Reflect(engine::Reflector& r) { r("idx", idx)("random", random); }
    };

    engine::Vector3 localPosition;
    /// Degrees about z.
    float localRotation = 0;
    RepIdx typeIdx;
    RepIdx idx;

    void Reflect(engine::Reflector& r) {
        r("localPosition", localPosition)("localRotation", localRotation)("typeIdx", typeIdx)("idx", idx);
    }
};

}  // namespace morvella
