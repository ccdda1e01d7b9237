#pragma once
// The field readers and writers behind Reflect.h (FieldIO for every kind of field it lists),
// with the whole JSON header: included by the files that name fields in a Reflect list,
// give a type its own FieldIO, or read and write field lists.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"  // Pick<T>, which reference fields need

namespace engine {

/// The fields as a JSON object whose keys follow the field list's order at every level.
template <class T>
nlohmann::ordered_json WriteFields(T& source) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Reflector r = Reflector::Writing(out);
    source.Reflect(r);
    return out;
}
/// The same without key order (cloning, comparisons), which is cheaper.
template <class T>
nlohmann::json WriteFieldsUnordered(T& source) {
    nlohmann::json out = nlohmann::json::object();
    Reflector r = Reflector::Writing(out);
    source.Reflect(r);
    return out;
}

namespace detail {
/// The component of type T on `object` (or the object itself, or its transform).
template <class T>
T* Pick(Object* object);
}  // namespace detail

namespace detail {
/// An integer field's value; a number outside the type's range is malformed (fractions are cut).
template <class I>
I ReadInteger(const nlohmann::json& j) {
    if (!j.is_number()) throw std::runtime_error(std::string("expected a number, not ") + j.type_name());
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
            throw std::runtime_error("number out of range");
    } else if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                throw std::runtime_error("number out of range");
        } else if (v < 0 || static_cast<std::uint64_t>(v) >
                                static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
            throw std::runtime_error("number out of range");
        }
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // The largest value is 2^bits (exact as a double), the smallest -2^bits or 0.
        const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
        const double low = std::is_signed_v<I> ? -limit : 0.0;
        if (!(v > low - 1.0 && v < limit)) throw std::runtime_error("number out of range");
        return static_cast<I>(v);
    }
    return j.get<I>();
}

// Enumerators are found by probing: the compiler spells a named value in a function's
// signature by its name ("Mood::Calm") and any other value as a cast ("(Mood)3").
constexpr bool IsIdentifierCharacter(char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
template <auto V>
constexpr bool IsNamedEnumerator() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::size_t end = signature.rfind(']');
    std::size_t begin = end;
    while (begin > 0 && IsIdentifierCharacter(signature[begin - 1])) --begin;
    return begin < end && !(signature[begin] >= '0' && signature[begin] <= '9');
}
/// The values probed; enumerators outside them are not found (give such a type its own FieldIO).
inline constexpr int kEnumProbeLow = -128;
inline constexpr int kEnumProbeHigh = 255;
template <class E, int... Offsets>
constexpr std::array<bool, sizeof...(Offsets)> NamedEnumerators(std::integer_sequence<int, Offsets...>) {
    return {IsNamedEnumerator<static_cast<E>(kEnumProbeLow + Offsets)>()...};
}
template <class E>
inline constexpr auto kNamedEnumerators =
    NamedEnumerators<E>(std::make_integer_sequence<int, kEnumProbeHigh - kEnumProbeLow + 1>{});

/// An enum field's value: a number that names none of its enumerators is malformed.
template <class E>
E ReadEnum(const nlohmann::json& j) {
    const auto value = ReadInteger<std::underlying_type_t<E>>(j);
    if (std::cmp_less(value, kEnumProbeLow) || std::cmp_greater(value, kEnumProbeHigh) ||
        !kNamedEnumerators<E>[static_cast<std::size_t>(static_cast<long long>(value) - kEnumProbeLow)])
        throw std::runtime_error("no value of the enumeration is " + std::to_string(value));
    return static_cast<E>(value);
}
}  // namespace detail

// Plain values: nlohmann's conversions; enums as their numbers, one that names no enumerator
// being malformed.
template <class T, class>
struct FieldIO {
    static void Read(const nlohmann::json& j, T& field, ReadContext&) {
        if constexpr (std::is_enum_v<T>) {
            field = detail::ReadEnum<T>(j);
        } else if constexpr (std::is_same_v<T, bool>) {
            field = j.is_number() ? j.get<double>() != 0 : j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            field = detail::ReadInteger<T>(j);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number())
                throw std::runtime_error(std::string("expected a number, not ") + j.type_name());
            const double v = j.get<double>();
            if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<T>::max())))
                throw std::runtime_error("number out of range");
            field = static_cast<T>(v);
        } else {
            field = j.get<T>();
        }
    }
    static void Write(nlohmann::json& j, const T& field) {
        if constexpr (std::is_enum_v<T>)
            j = static_cast<std::underlying_type_t<T>>(field);
        else
            j = field;
    }
};

// Nested types with their own field list.
template <class T>
struct FieldIO<T, std::enable_if_t<Reflectable<T> && !IsSharedPtr<T>::value>> {
    using NestedFields = T;
    static void Read(const nlohmann::json& j, T& field, ReadContext& context) {
        if (!j.is_object()) throw std::runtime_error("expected an object");
        Reflector r = Reflector::Reading(j, context);
        field.Reflect(r);
        r.WarnUnknownKeys();
    }
    static void Write(nlohmann::json& j, const T& field) {
        j = nlohmann::json::object();
        Reflector r = Reflector::Writing(j);
        const_cast<T&>(field).Reflect(r);
    }
};

namespace detail {
template <class Sequence>
struct SequenceIO {
    using Item = typename Sequence::value_type;
    using SequenceItem = Item;
    static void Read(const nlohmann::json& j, Sequence& field, ReadContext& context) {
        if (!j.is_array()) throw std::runtime_error("expected an array");
        field.clear();
        field.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            context.PushKey(std::to_string(i));
            try {
                FieldIO<Item>::Read(j[i], field[i], context);
            } catch (const std::exception& ex) {
                context.Error(ex.what());
            }
            context.PopKey();
        }
    }
    static void Write(nlohmann::json& j, const Sequence& field) {
        j = nlohmann::json::array();
        for (const Item& item : field) {
            nlohmann::json value;
            if constexpr (std::is_same_v<Item, bool>)
                FieldIO<bool>::Write(value, static_cast<bool>(item));
            else
                FieldIO<Item>::Write(value, item);
            j.push_back(std::move(value));
        }
    }
};
}  // namespace detail

template <class T>
struct FieldIO<std::vector<T>, void> : detail::SequenceIO<std::vector<T>> {};
template <class T>
struct FieldIO<std::deque<T>, void> : detail::SequenceIO<std::deque<T>> {};

// Optional values: a missing key or null reads as nothing (so an absent array reads apart from
// an empty one); nothing is written as null.
template <class T>
struct FieldIO<std::optional<T>, void> {
    using OptionalValue = T;
    static void Read(const nlohmann::json& j, std::optional<T>& field, ReadContext& context) {
        if (j.is_null()) {
            field.reset();
            return;
        }
        T value{};
        FieldIO<T>::Read(j, value, context);
        field = std::move(value);
    }
    static void Write(nlohmann::json& j, const std::optional<T>& field) {
        if (field)
            FieldIO<T>::Write(j, *field);
        else
            j = nullptr;
    }
};

// References: a path string in files, {"$ref": id} when written (cloning).
template <class T>
struct FieldIO<Ref<T>, void> {
    static void Read(const nlohmann::json& j, Ref<T>& field, ReadContext& context) {
        if (j.is_null()) {
            field.Reset();
            return;
        }
        SceneObject* from = context.currentObject;
        std::string key = context.keyPath();
        if (j.is_object() && j.contains("$ref")) {
            InstanceId id = j["$ref"].get<InstanceId>();
            context.Defer([&field, id](ReadContext& c) { field.Reset(detail::Pick<T>(c.ResolveId(id))); });
        } else if (j.is_string()) {
            std::string path = j.get<std::string>();
            context.Defer([&field, path, from, key](ReadContext& c) {
                Object* target = c.ResolvePath(path, from);
                T* picked = target ? detail::Pick<T>(target) : nullptr;
                if (!picked) {
                    c.PushKey(key);
                    c.Error("no object of the right type at '" + path + "'");
                    c.PopKey();
                }
                field.Reset(picked);
            });
        } else {
            throw std::runtime_error("expected an object path");
        }
    }
    static void Write(nlohmann::json& j, const Ref<T>& field) {
        T* target = field.get();
        const Object* object = target ? Ref<T>::ObjectOf(target) : nullptr;
        if (object)
            j = nlohmann::json{{"$ref", object->GetInstanceID()}};
        else
            j = nullptr;
    }
};

template <class T>
void Reflector::WriteOrdered(nlohmann::ordered_json& j, const T& field) {
    if constexpr (requires { typename FieldIO<T>::NestedFields; }) {
        j = nlohmann::ordered_json::object();
        Reflector r = Reflector::Writing(j);
        const_cast<T&>(field).Reflect(r);
    } else if constexpr (requires { typename FieldIO<T>::SequenceItem; }) {
        using Item = typename FieldIO<T>::SequenceItem;
        j = nlohmann::ordered_json::array();
        for (const auto& item : field) {
            nlohmann::ordered_json value;
            if constexpr (std::is_same_v<Item, bool>)
                WriteOrdered(value, static_cast<bool>(item));
            else
                WriteOrdered(value, item);
            j.push_back(std::move(value));
        }
    } else if constexpr (requires { typename FieldIO<T>::OptionalValue; }) {
        if (field)
            WriteOrdered(j, *field);
        else
            j = nullptr;
    } else {
        nlohmann::json value;
        FieldIO<T>::Write(value, field);
        j = std::move(value);
    }
}

}  // namespace engine
