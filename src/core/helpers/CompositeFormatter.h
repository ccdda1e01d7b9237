#pragma once
// Our composite formatting for authored texts ("Stage_{0:D3}", "{0} Attach"): numbered items
// "{n}" and "{n:format}", with "{{" and "}}" for plain braces. Formats: D<digits> (integers,
// zero-padded) and N<decimals> (digit groups of three with ",", default 2 decimals, halves
// away from zero). Culture-invariant; floats without a format in their shortest round-trip
// form. An item it cannot fill (no such argument, unknown format, malformed) stays as written;
// it never throws.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace morvella {

namespace detail {
template <class T>
concept FormatInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;
}  // namespace detail

class CompositeFormatter {
public:
    /// One argument: an integer, a float, a truth value or a text. A text argument refers to
    /// the caller's characters, so an Argument lives no longer than the call it is made for.
    class Argument {
    public:
        template <detail::FormatInteger T>
        Argument(T value) {  // NOLINT: arguments convert implicitly
            if constexpr (std::is_signed_v<T>)
                _value = static_cast<std::int64_t>(value);
            else
                _value = static_cast<std::uint64_t>(value);
        }
        Argument(float value) : _value(value) {}                                    // NOLINT
        Argument(double value) : _value(value) {}                                   // NOLINT
        Argument(bool value) : _value(value) {}                                     // NOLINT
        Argument(const char* text) : _value(std::string_view(text ? text : "")) {}  // NOLINT
        Argument(const std::string& text) : _value(std::string_view(text)) {}       // NOLINT
        Argument(std::string_view text) : _value(text) {}                           // NOLINT

        using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string_view>;
        const Value& value() const { return _value; }

    private:
        Value _value;
    };

    static std::string Format(std::string_view text, std::span<const Argument> arguments);
};

}  // namespace morvella
