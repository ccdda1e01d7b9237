#pragma once
// The stars of one stage: those earned (newNum) and those already presented (num).

#include <cstdint>

#include "engine/scene/ReflectIO.h"

namespace morvella {

class ScoreAchievement {
public:
    ScoreAchievement() = default;
    ScoreAchievement(std::int32_t num, std::int32_t newNum) : _num(num), _newNum(newNum) {}

    std::int32_t num() const { return _num; }
    void set_num(std::int32_t num) { _num = num; }
    std::int32_t newNum() const { return _newNum; }
    void set_newNum(std::int32_t newNum) { _newNum = newNum; }
    /// Stars wait to be presented.
    bool canApply() const { return _num < _newNum; }
    bool HasAchievedAny() const { return _num > 0; }

    void Reflect(engine::Reflector& r) { r("_num", _num)("_newNum", _newNum); }

private:
    std::int32_t _num = 0;
    std::int32_t _newNum = 0;
};

}  // namespace morvella
