/*
 * Works out the centre and extent of formation records and gathers records and a common parent
 * from live units. Passing CalcGravity's result to TranslateLocal recentres a formation on zero: x
 * positions -2 and 4 have mean 1 and become -3 and 3.
 */
#include "stage/levels/authoring/FormationHelper.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace morvella {

engine::Vector3 FormationUnitData::Helper::CalcGravity(std::span<const FormationUnitData> src) {
    // An empty span has to leave here, as the mean below divides by the count.
    if (src.empty()) return {};
    engine::Vector3 sum{};
    for (const FormationUnitData& d : src) sum += d.localPosition;
    return sum / static_cast<float>(src.size());
}

void FormationUnitData::Helper::TranslateLocal(std::span<FormationUnitData> src, engine::Vector3 pos) {
    for (FormationUnitData& d : src) d.localPosition -= pos;
}

engine::Rect FormationUnitData::Helper::CalculateRect(std::span<const FormationUnitData> src) {
    if (src.empty()) return {};
    // Both bounds start at the first record, so the minimum never exceeds the maximum and a value
    // below one cannot be above the other; that is why `else if` is enough.
    float xMin = src[0].localPosition.x, xMax = xMin;
    float yMin = src[0].localPosition.y, yMax = yMin;
    for (size_t i = 1; i < src.size(); ++i) {
        const engine::Vector3 p = src[i].localPosition;
        if (p.x < xMin)
            xMin = p.x;
        else if (p.x > xMax)
            xMax = p.x;
        if (p.y < yMin)
            yMin = p.y;
        else if (p.y > yMax)
            yMax = p.y;
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

std::vector<FormationUnitData> BaseReplacementUnit::Helper::GetUnitDatas(
    std::span<BaseReplacementUnit* const> units) {
    std::vector<FormationUnitData> out;
    out.reserve(units.size());
    for (BaseReplacementUnit* unit : units) {
        const FormationUnitData* data = unit ? unit->GetUnitData() : nullptr;
        // A default record holds the place of a missing one, so result i still belongs to unit i.
        out.push_back(data ? *data : FormationUnitData{});
    }
    return out;
}

engine::Transform* BaseReplacementUnit::Helper::GetUnitsParent(std::span<BaseReplacementUnit* const> units) {
    std::vector<engine::Transform*> parents;
    for (BaseReplacementUnit* unit : units) {
        // Null units and units at the root are passed over rather than counted as a different
        // parent: two units under A and one at the root still give A.
        engine::Transform* parent = unit ? unit->transform().parent() : nullptr;
        if (parent && std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    }
    return parents.size() == 1 ? parents.front() : nullptr;
}

}  // namespace morvella
