#pragma once
// Authoring helpers over formations: the records' centre, moving them, the rectangle they
// span; and over live units: their records and their common parent.

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "stage/levels/BaseReplacementUnit.h"
#include "stage/levels/FormationUnitData.h"

namespace engine {
class Transform;
}

namespace morvella {

struct FormationUnitData::Helper {
    /// The mean of the local positions; zero for no records.
    static engine::Vector3 CalcGravity(std::span<const FormationUnitData> src);
    /// Subtracts `pos` from every local position, in place.
    static void TranslateLocal(std::span<FormationUnitData> src, engine::Vector3 pos);
    /// The rectangle spanning the local x and y; the zero rectangle for no records.
    static engine::Rect CalculateRect(std::span<const FormationUnitData> src);
};

struct BaseReplacementUnit::Helper {
    /// A copy of each unit's record, refreshed from its placement, in order; a unit without a
    /// record (or a null one) gives a default record.
    static std::vector<FormationUnitData> GetUnitDatas(std::span<BaseReplacementUnit* const> units);
    /// The one parent of the units that have one; null for none or several.
    static engine::Transform* GetUnitsParent(std::span<BaseReplacementUnit* const> units);
};

}  // namespace morvella
