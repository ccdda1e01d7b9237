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
// (as numbers; one that names no enumerator is malformed), Vector2/3, Color, Rect,
// std::vector of fields, nested types with their own Reflect, Ref<T> (object path, resolved
// after loading), std::shared_ptr<T> of an Asset type (asset path, or an inline object),
// std::optional of a field (missing or null: nothing), nlohmann::json, and anything nlohmann
// can convert.
//
// This header holds only the declarations and needs no more than the JSON header's forward
// declarations; the field readers and writers are in ReflectIO.h, which the files that name
// fields or read and write them include.

#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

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
    void WarnUnknownKeys();

    /// Writes `field` keeping declaration order in nested field lists, their sequences and
    /// optionals; every other kind is written by its FieldIO.
    template <class T>
    static void WriteOrdered(nlohmann::ordered_json& j, const T& field);

private:
    Reflector(Mode mode, const nlohmann::json* in, nlohmann::json* out, ReadContext* context)
        : _mode(mode), _in(in), _out(out), _context(context) {}

    /// The value under `key` in the object read, noting the key as used.
    const nlohmann::json* Find(std::string_view key);
    /// The value written under `key` (null until written).
    nlohmann::json& Slot(std::string_view key);
    nlohmann::ordered_json& OrderedSlot(std::string_view key);
    template <class T>
    static std::string OutOfRange(const nlohmann::json& value, T min, T max) {
        return OutOfRangeText(value, NumberText(min), NumberText(max));
    }
    static std::string OutOfRangeText(const nlohmann::json& value, std::string_view min,
                                      std::string_view max);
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
        if (_outOrdered)
            WriteOrdered(OrderedSlot(key), field);
        else
            FieldIO<T>::Write(Slot(key), field);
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
/// WriteFields and WriteFieldsUnordered, the other way, are in ReflectIO.h.
template <class T>
bool ReadFields(const nlohmann::json& source, T& target, ReadContext& context) {
    int before = context.errorCount();
    Reflector r = Reflector::Reading(source, context);
    target.Reflect(r);
    r.WarnUnknownKeys();
    return context.errorCount() == before;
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

}  // namespace engine
