/*
 * Fills numbered items in a text with formatted arguments. Format walks the text once, copying
 * plain characters; for an item it hands the part after the colon to ParseSpec, then the result
 * and the argument to Fill, which picks the conversion by the argument's stored type. An empty
 * optional from either step means the item cannot be filled, and Format copies it unchanged.
 * Numbers are built as digit strings, without a locale.
 */
#include "core/helpers/CompositeFormatter.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace morvella {
namespace {

constexpr int kMaxPrecision = 99;

struct Spec {
    char kind = 0;       // 0 for none, else 'D' or 'N'
    int precision = -1;  // -1 when not given
};

// An empty format yields the default Spec, while nullopt marks an unusable one: N, n2 and D3 pass,
// X2 and D100 do not.
std::optional<Spec> ParseSpec(std::string_view format) {
    Spec spec;
    if (format.empty()) return spec;
    char kind = format[0];
    if (kind == 'd') kind = 'D';
    if (kind == 'n') kind = 'N';
    if (kind != 'D' && kind != 'N') return std::nullopt;
    spec.kind = kind;
    std::string_view digits = format.substr(1);
    if (digits.empty()) return spec;
    int precision = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
    // from_chars also succeeds on a numeric prefix, so the check on end is what refuses N2x.
    if (error != std::errc() || end != digits.data() + digits.size() || precision > kMaxPrecision)
        return std::nullopt;
    spec.precision = precision;
    return spec;
}

std::string Grouped(std::string_view integerDigits) {
    std::string out;
    out.reserve(integerDigits.size() + integerDigits.size() / 3);
    for (std::size_t i = 0; i < integerDigits.size(); ++i) {
        // A comma goes in where the count of digits left is a multiple of three, except at the
        // front: 1234567 becomes 1,234,567.
        if (i > 0 && (integerDigits.size() - i) % 3 == 0) out += ',';
        out += integerDigits[i];
    }
    return out;
}

std::string ShortestFloat(auto value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    // Converts in the value's own type, so a float 0.1 prints as 0.1 and not as the longer digits
    // of its double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Decimal digits of |value| in its shortest form and where the point sits among them:
// |value| = 0.<digits> * 10^point.
template <class F>
void ShortestDigits(F value, std::string& digits, int& point) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Scientific form has one digit before the point: 123.4 is 1.234e+02, which gives digits 1234
    // and point 3.
    point = exponent + 1;
}

// N format of a float: `decimals` places, halves rounded away from zero on the shortest digits.
template <class F>
std::string NumberFromFloat(F value, int decimals) {
    if (std::isnan(value) || std::isinf(value)) return ShortestFloat(value);
    std::string digits;
    int point = 0;
    ShortestDigits(value, digits, point);
    if (digits == "0") point = 1;
    const int keep = point + decimals;  // digits kept from the front
    std::string kept;
    // A negative keep means the value is below a tenth of the last place, so it rounds to zero and
    // kept stays empty.
    if (keep >= 0) {
        kept =
            digits.substr(0, static_cast<std::size_t>(std::min<int>(keep, static_cast<int>(digits.size()))));
        // Looking at the first dropped digit of the shortest form rounds 1.005 to 1.01 at two
        // decimals, though the stored double lies just below the half.
        bool roundUp =
            keep < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(keep)] >= '5';
        // Pads a value with too few digits: 1234.5 at two decimals has point 4 and keep 6, so
        // 12345 becomes 123450.
        kept.resize(static_cast<std::size_t>(keep), '0');
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
                kept[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++kept[static_cast<std::size_t>(i)];
            } else {
                // Reached when the kept digits were all 9 or there were none: 99.995 at two
                // decimals goes from 9999 to 10000, and 0.005 has keep 0 and gets its only digit
                // here.
                kept.insert(kept.begin(), '1');
            }
        }
    }
    // `kept` now spells round(|value| * 10^decimals), possibly empty for zero.
    const auto places = static_cast<std::size_t>(decimals);
    // Guarantees a digit before the point: 1 with two places becomes 001, split into 0 and 01.
    if (kept.size() < places + 1) kept.insert(kept.begin(), places + 1 - kept.size(), '0');
    std::string integerPart = kept.substr(0, kept.size() - places);
    std::string fraction = kept.substr(kept.size() - places);
    std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    // Tested after rounding, so -0.001 at two decimals gives 0.00 without a minus.
    const bool zero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += Grouped(integerPart);
    if (decimals > 0) out += '.' + fraction;
    return out;
}

std::string NumberFromInteger(bool negative, std::uint64_t magnitude, int decimals) {
    std::string out = negative ? "-" : "";
    out += Grouped(std::to_string(magnitude));
    if (decimals > 0) out += '.' + std::string(static_cast<std::size_t>(decimals), '0');
    return out;
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negating in unsigned arithmetic also covers the lowest int64, whose magnitude an int64
    // cannot hold.
    return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

// Gives nullopt when the format does not suit the type: D or N on a bool, D on a float. A text
// ignores either of them.
std::optional<std::string> Fill(const CompositeFormatter::Argument& argument, const Spec& spec) {
    return std::visit(
        [&spec](const auto& value) -> std::optional<std::string> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(value);  // texts take no format
            } else if constexpr (std::is_same_v<T, bool>) {
                if (spec.kind) return std::nullopt;
                return value ? "True" : "False";
            } else if constexpr (std::is_integral_v<T>) {
                bool negative = false;
                std::uint64_t magnitude = 0;
                if constexpr (std::is_signed_v<T>) {
                    negative = value < 0;
                    magnitude = Magnitude(value);
                } else {
                    magnitude = value;
                }
                if (spec.kind == 'N')
                    return NumberFromInteger(negative, magnitude, spec.precision < 0 ? 2 : spec.precision);
                std::string digits = std::to_string(magnitude);
                // Zeros go on the magnitude before the sign, so -5 with D3 is -005; longer numbers
                // are not cut.
                if (spec.kind == 'D' && static_cast<int>(digits.size()) < spec.precision)
                    digits.insert(digits.begin(), static_cast<std::size_t>(spec.precision) - digits.size(),
                                  '0');
                return (negative ? "-" : "") + digits;
            } else {
                if (spec.kind == 'D') return std::nullopt;
                if (spec.kind == 'N') return NumberFromFloat(value, spec.precision < 0 ? 2 : spec.precision);
                return ShortestFloat(value);
            }
        },
        argument.value());
}

}  // namespace

std::string CompositeFormatter::Format(std::string_view text, std::span<const Argument> arguments) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '}') {
            out += '}';
            i += (i + 1 < text.size() && text[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        const std::size_t nextOpen = text.find('{', i + 1);
        // Without a closing brace, or with another opening one before it, this brace starts no
        // item. Only the brace is copied, so in "{a {0}" the later item is still filled.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            out += '{';  // a stray brace
            ++i;
            continue;
        }
        const std::string_view item = text.substr(i + 1, close - i - 1);
        const std::size_t colon = item.find(':');
        const std::string_view indexText = item.substr(0, colon);
        const std::string_view format =
            colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        std::size_t index = 0;
        auto [end, error] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        std::optional<std::string> filled;
        // The whole index text must be the number of an existing argument, so {}, {-1} and {0,5}
        // stay as written.
        if (!indexText.empty() && error == std::errc() && end == indexText.data() + indexText.size() &&
            index < arguments.size()) {
            if (std::optional<Spec> spec = ParseSpec(format)) filled = Fill(arguments[index], *spec);
        }
        if (filled)
            out += *filled;
        else
            out += text.substr(i, close - i + 1);  // left as written
        // Resumes after the item, so braces inside an argument's text are not read as items.
        i = close + 1;
    }
    return out;
}

}  // namespace morvella
