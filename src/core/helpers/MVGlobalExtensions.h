#pragma once
// Small operations on texts, containers, cameras, animators, mixers, buttons and events that
// every subsystem leans on. Random picks come from the engine's one global generator.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "core/helpers/CompositeFormatter.h"
#include "core/helpers/MVUtility.h"

namespace morvella {

class MVGlobalExtensions {
public:
    static constexpr float MIN_DECIBEL = -80.0f;
    static constexpr float MAX_DECIBEL = 0.0f;

    static bool E_IsNullOrEmpty(const char* text) { return !text || !*text; }
    static bool E_IsNullOrEmpty(std::string_view text) { return text.empty(); }

    /// Composite formatting ("{0}", "{0:D3}", "{0:N0}"); see CompositeFormatter.
    template <class... Args>
    static std::string E_Format(std::string_view text, const Args&... args) {
        const std::array<CompositeFormatter::Argument, sizeof...(Args)> arguments{CompositeFormatter::Argument(args)...};
        return CompositeFormatter::Format(text, arguments);
    }

    /// 0 <= index < size, for arrays and lists alike.
    template <class C>
    static bool E_IsValidIndex(const C& array, long long index) {
        return index >= 0 && index < static_cast<long long>(std::size(array));
    }
    template <class C>
    static bool E_InRange(const C& list, long long index) {
        return E_IsValidIndex(list, index);
    }
    /// `index` clamped to [0, size - 1] (-1 for an empty container past 0).
    template <class C>
    static long long E_ClampRange(const C& array, long long index) {
        const auto last = static_cast<long long>(std::size(array)) - 1;
        if (index < 0) return 0;
        return index > last ? last : index;
    }
    /// A uniformly drawn element; null for an empty container.
    template <class C>
    static auto E_Random(C& array) -> decltype(&*std::begin(array)) {
        const auto size = static_cast<int>(std::size(array));
        if (size == 0) return nullptr;
        return &*(std::begin(array) + DrawIndex(size));
    }

    /// Registers `(owner->*method)` on `event` exactly once however often it is called; a null
    /// event does nothing.
    template <class C, class M, class... Args>
    static void E_AddListener(engine::EngineEvent<Args...>* event, C* owner, void (M::*method)(Args...)) {
        MVUtility::AddEventListener(event, owner, method);
    }
    template <class C, class M, class... Args>
    static void E_AddListener(engine::EngineEvent<Args...>& event, C* owner, void (M::*method)(Args...)) {
        MVUtility::AddEventListener(&event, owner, method);
    }

    /// A linear volume (0 to 1) in decibels, clamped to [MIN_DECIBEL, MAX_DECIBEL].
    static float VolumeToDecibel(float volume);

private:
    static int DrawIndex(int size);
};

}  // namespace morvella
