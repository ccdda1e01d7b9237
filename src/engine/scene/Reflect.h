#pragma once
// One field list per type. A component or settings type names each field once:
//
//   void Reflect(Reflector& r) override { r("_speed", _speed)("_target", _target); }
//
// and that list reads JSON onto the defaults (missing keys keep them, a key the list does not
// name is a warning, a value of the wrong shape is logged with file and key and keeps its
// default), a field may carry a range (`r("_iterations", _iterations, {1, 64})`: a value
// outside it is a warning and the default stands),
// writes JSON with the keys in the list's order (WriteFields; nested types and their arrays
// too), and clones template instances. Supported fields: numbers, bool, strings, enums
// (as numbers), Vector2/3, Color, Rect, std::vector of fields, nested types with their own
// Reflect, Ref<T> (object path, resolved after loading), std::shared_ptr<T> of an Asset type
// (asset path, or an inline object), std::optional of a field (missing or null: nothing),
// nlohmann::json, and anything nlohmann can convert.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"  // Pick<T>, which reference fields need

namespace engine {

class SceneObject;
class Component;
class Asset;
class Reflector;

/// Reading state shared by every field of one file (scene, template, settings asset).
class ReadContext {
public:
    /// Logged: each error is a log line. Counted: errors are only counted (a reader that
    /// reports the outcome itself, in its own words); warnings are logged either way.
    enum class Errors { Logged, Counted };

    /// Warned: a key no field list names is a warning. Allowed: such keys are skipped quietly
    /// (records the game wrote itself, where older versions keep older keys).
    enum class UnknownKeys { Warned, Allowed };

    explicit ReadContext(std::string file, Errors errors = Errors::Logged,
                         UnknownKeys unknownKeys = UnknownKeys::Warned)
        : _file(std::move(file)),
          _logErrors(errors == Errors::Logged),
          _warnUnknownKeys(unknownKeys == UnknownKeys::Warned) {}
    const std::string& file() const { return _file; }

    /// Logs "<file>: <key path>: <message>" (unless only counted) and counts it.
    void Error(std::string_view message);
    int errorCount() const { return _errors; }
    /// The same as a warning: the value was skipped and reading goes on as if it were absent.
    void Warning(std::string_view message);
    int warningCount() const { return _warnings; }

    bool warnsUnknownKeys() const { return _warnUnknownKeys; }
    /// Keys of the next object read through a field list that its reader took itself
    /// ("type", "$id"), so they are not unknown to it.
    void SetReaderKeys(std::vector<std::string> keys) { _readerKeys = std::move(keys); }
    std::vector<std::string> TakeReaderKeys() { return std::exchange(_readerKeys, {}); }
    /// Warns once for each key of `object` that neither `used` nor `readerKeys` names.
    void WarnUnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& used,
                         const std::vector<std::string>& readerKeys = {});

    void PushKey(std::string_view key) { _keys.emplace_back(key); }
    void PopKey() { _keys.pop_back(); }
    std::string keyPath() const;

    /// Object whose component is being read (for "./" paths).
    SceneObject* currentObject = nullptr;
    /// Objects created from this file, by their path in it ("Root/Child").
    std::unordered_map<std::string, SceneObject*> objectsByPath;
    /// Original instance id -> clone, while cloning.
    std::unordered_map<InstanceId, Object*> remap;

    /// References wait until every object of the file exists.
    void Defer(std::function<void(ReadContext&)> resolve) { _pending.push_back(std::move(resolve)); }
    void ResolveDeferred();

    /// The object `path` names: "./" or "." relative to `from`, else from the file's roots.
    Object* ResolvePath(std::string_view path, SceneObject* from) const;
    /// The object a written reference ({"$ref": id}) names, through the clone map.
    Object* ResolveId(InstanceId id) const;

private:
    std::string _file;
    std::vector<std::string> _keys;
    std::vector<std::function<void(ReadContext&)>> _pending;
    std::vector<std::string> _readerKeys;
    int _errors = 0;
    int _warnings = 0;
    bool _logErrors = true;
    bool _warnUnknownKeys = true;
};

/// Inclusive bounds of a field's value, checked when it is read.
template <class T>
struct Range {
    T min;
    T max;
};

template <class T, class = void>
struct FieldIO;

class Reflector {
public:
    enum class Mode { Read, Write };

    /// Reads one object; the keys its reader took itself come from the context.
    static Reflector Reading(const nlohmann::json& source, ReadContext& context) {
        Reflector r(Mode::Read, &source, nullptr, &context);
        r._readerKeys = context.TakeReaderKeys();
        return r;
    }
    static Reflector Writing(nlohmann::json& target) {
        return Reflector(Mode::Write, nullptr, &target, nullptr);
    }
    /// Writes the keys in the order the list names them.
    static Reflector Writing(nlohmann::ordered_json& target) {
        Reflector r(Mode::Write, nullptr, nullptr, nullptr);
        r._outOrdered = &target;
        return r;
    }

    Mode mode() const { return _mode; }
    bool reading() const { return _mode == Mode::Read; }
    bool writing() const { return _mode == Mode::Write; }
    ReadContext* context() const { return _context; }

    template <class T>
    Reflector& operator()(std::string_view key, T& field) {
        if (_mode == Mode::Read) {
            const nlohmann::json* value = Find(key);
            if (!value) return *this;
            _context->PushKey(key);
            try {
                FieldIO<T>::Read(*value, field, *_context);
            } catch (const std::exception& ex) {
                _context->Error(ex.what());
            }
            _context->PopKey();
        } else {
            Write(key, field);
        }
        return *this;
    }

    /// A number field whose value must lie in `range`; one outside it keeps the default.
    template <class T>
    requires std::is_arithmetic_v<T> Reflector& operator()(std::string_view key, T& field,
                                                           std::type_identity_t<Range<T>> range) {
        if (_mode != Mode::Read) {
            Write(key, field);
            return *this;
        }
        const nlohmann::json* value = Find(key);
        if (!value) return *this;
        _context->PushKey(key);
        try {
            T read = field;
            FieldIO<T>::Read(*value, read, *_context);
            if (read < range.min || read > range.max)
                _context->Warning(OutOfRange(*value, range.min, range.max));
            else
                field = read;
        } catch (const std::exception& ex) {
            _context->Error(ex.what());
        }
        _context->PopKey();
        return *this;
    }

    /// Warns about the keys of the object read that no field named (once the list has run).
    void WarnUnknownKeys() {
        if (_mode == Mode::Read && _context->warnsUnknownKeys() && _in->is_object())
            _context->WarnUnknownKeys(*_in, _used, _readerKeys);
    }

    /// Writes `field` keeping declaration order in nested field lists, their sequences and
    /// optionals; every other kind is written by its FieldIO.
    template <class T>
    static void WriteOrdered(nlohmann::ordered_json& j, const T& field);

private:
    Reflector(Mode mode, const nlohmann::json* in, nlohmann::json* out, ReadContext* context)
        : _mode(mode), _in(in), _out(out), _context(context) {}

    /// The value under `key` in the object read, noting the key as used.
    const nlohmann::json* Find(std::string_view key) {
        if (!_in->is_object()) return nullptr;
        auto it = _in->find(key);
        if (it == _in->end()) return nullptr;
        _used.push_back(it.key());
        return &*it;
    }
    template <class T>
    static std::string OutOfRange(const nlohmann::json& value, T min, T max) {
        return value.dump() + " is out of range [" + NumberText(min) + ", " + NumberText(max) +
               "]; the default stands";
    }
    template <class T>
    static std::string NumberText(T number) {
        if constexpr (std::is_same_v<T, bool>) {
            return number ? "true" : "false";
        } else {
            char text[32];
            auto end = std::to_chars(text, text + sizeof text, number).ptr;
            return std::string(text, end);
        }
    }
    template <class T>
    void Write(std::string_view key, T& field) {
        if (_outOrdered) {
            nlohmann::ordered_json value;
            WriteOrdered(value, field);
            (*_outOrdered)[std::string(key)] = std::move(value);
        } else {
            nlohmann::json value;
            FieldIO<T>::Write(value, field);
            (*_out)[std::string(key)] = std::move(value);
        }
    }

    Mode _mode;
    const nlohmann::json* _in;
    nlohmann::json* _out;
    nlohmann::ordered_json* _outOrdered = nullptr;
    ReadContext* _context;
    std::vector<std::string_view> _used;
    std::vector<std::string> _readerKeys;
};

template <class T>
concept Reflectable = requires(T& t, Reflector& r) {
    t.Reflect(r);
};

/// Reads `source` onto `target` (keeping defaults). Returns false when anything was malformed.
template <class T>
bool ReadFields(const nlohmann::json& source, T& target, ReadContext& context) {
    int before = context.errorCount();
    Reflector r = Reflector::Reading(source, context);
    target.Reflect(r);
    r.WarnUnknownKeys();
    return context.errorCount() == before;
}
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

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

namespace detail {
/// The component of type T on `object` (or the object itself, or its transform).
template <class T>
T* Pick(Object* object);
}  // namespace detail

namespace detail {
/// An integer field's value; a number outside the type's range is malformed (fractions are cut).
template <class I>
I ReadInteger(const nlohmann::json& j) {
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
}  // namespace detail

// Plain values: nlohmann's conversions; enums as their numbers.
template <class T, class>
struct FieldIO {
    static void Read(const nlohmann::json& j, T& field, ReadContext&) {
        if constexpr (std::is_enum_v<T>) {
            field = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(j));
        } else if constexpr (std::is_same_v<T, bool>) {
            field = j.is_number() ? j.get<double>() != 0 : j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            field = detail::ReadInteger<T>(j);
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
