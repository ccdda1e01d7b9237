/*
 * Edits level templates from the command line: a command word picks a function that loads JSON
 * assets, builds a template in a headless engine, changes its objects and turns the tree back into
 * JSON. Run parses the words and opens a Workspace for the files and a Session for the engine and
 * its logged errors, and commands wrap each template in an EditedTemplate. Writes are held in the
 * Workspace, so recipe steps can read what earlier steps produced. They reach the disk only in
 * Commit, after the whole command has succeeded and the Session is gone.
 */
#include "tools/level/LevelTool.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Files.h"
#include "engine/render/Screen.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/DefaultLevelAssetsProvider.h"
#include "stage/levels/DefaultLevelCore.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/DefaultReplacementUnitGroup.h"
#include "stage/levels/ReplacementSettingsTable.h"
#include "stage/levels/authoring/ActivatedGroups.h"
#include "stage/levels/authoring/FormationHelper.h"
#include "stage/levels/authoring/FormationSettings.h"
#include "stage/levels/authoring/LevelDefine.h"
#include "stage/levels/authoring/LevelRecipe.h"
#include "stage/levels/authoring/MVLevelUtility.h"
#include "stage/levels/authoring/SectionGenerator.h"
#include "stage/levels/authoring/SectionSettings.h"
#include "stage/levels/authoring/Sections.h"
#include "stage/levels/authoring/UnitReplacer.h"

namespace morvella::level {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using Json = nlohmann::json;

constexpr const char* kUsage =
    "usage: morvella_level [--assets DIR] COMMAND ...\n"
    "  Paths are asset paths inside DIR (default: assets), without .json. Commands that change a\n"
    "  template write it back, or to --out TEMPLATE.\n"
    "\n"
    "  formation TEMPLATE GROUP OUT             a formation from the units of the group at path GROUP\n"
    "  group FORMATION TEMPLATE PARENT --at X,Y  a group built from FORMATION under PARENT\n"
    "  fit TEMPLATE                             fit the boxes of every group in TEMPLATE\n"
    "  fill TEMPLATE SECTION --formation F [--formation F2 ...] --seed N\n"
    "       [--allocation A] [--location L] [--area X,Y,W,H] [--grid GX,GY] [--older]\n"
    "                                           groups from the formations on the section's grid\n"
    "                                           (--older: the section's older generator and group)\n"
    "  clear TEMPLATE SECTION [--location L]    remove everything placed in the section\n"
    "  kinds [TABLE]                            the kind names, with TABLE the entries of each\n"
    "  place TEMPLATE PARENT --table T --kind K --entry I --at X,Y [--rotation DEGREES]\n"
    "                                           the level object of one unit record, placed as is\n"
    "  refresh TEMPLATE --table T               ask every unit of TEMPLATE to refresh its entry\n"
    "  recipe RECIPE [--check]                  run the steps of a recipe asset; --check compares\n"
    "                                           what it would write with the files instead\n";

// The command line after the command word: positional words and --name value options.
struct Args {
    // Words in the order given, without the command word; commands check their number before using
    // an index.
    std::vector<std::string> positional;
    // Keyed by the name with its dashes ("--at"). A multimap, because fill accepts --formation
    // several times.
    std::multimap<std::string, std::string> options;
    std::set<std::string> flags;

    /// The last value given for `name`.
    std::optional<std::string> Option(const std::string& name) const {
        // A multimap keeps equal keys in insertion order, so the element before `last` is the
        // latest given: with "--seed 1 --seed 2" the answer is "2".
        auto [first, last] = options.equal_range(name);
        return first == last ? std::nullopt : std::optional(std::prev(last)->second);
    }
    /// Every value given for `name`, in order.
    std::vector<std::string> Options(const std::string& name) const {
        std::vector<std::string> values;
        auto [first, last] = options.equal_range(name);
        for (auto it = first; it != last; ++it) values.push_back(it->second);
        return values;
    }
};

// Names listed here stand alone. Another word starting with "--" takes the next word as its value,
// so a new switch must be added here or it swallows the word after it.
constexpr std::string_view kFlags[] = {"--older", "--check"};

// Splits words into the three containers of Args. In "T --at -3,4 --older", T is positional,
// "-3,4" becomes the value of --at although it starts with a dash, and --older is a flag. Fails
// only when an option is the last word and has no value; `out` then keeps what was read before it.
bool ParseArgs(const std::vector<std::string>& words, Args& out, std::string& error) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!w.starts_with("--")) {
            out.positional.push_back(w);
        } else if (std::find(std::begin(kFlags), std::end(kFlags), w) != std::end(kFlags)) {
            out.flags.insert(w);
        } else if (i + 1 < words.size()) {
            out.options.emplace(w, words[++i]);
        } else {
            error = w + " needs a value";
            return false;
        }
    }
    return true;
}

// Reads exactly `count` comma-separated finite numbers. With count 2, "1,2.5" gives {1, 2.5},
// while "1", "1,2,3" and "1,,2" are refused. `out` may hold a partial list after a failure, so
// callers use it only on true.
bool ParseFloats(const std::string& text, size_t count, std::vector<float>& out) {
    out.clear();
    std::string_view rest = text;
    while (true) {
        const size_t comma = rest.find(',');
        // With no comma left, `comma` is npos and substr takes the whole remainder, which is the
        // last number.
        const std::string part(rest.substr(0, comma));
        try {
            size_t used = 0;
            const float v = std::stof(part, &used);
            // stof stops quietly at the first character it cannot use, so "3x" would pass as 3
            // without the length check. It also accepts "nan" and "inf", which isfinite turns
            // away; an empty part or a value too large for a float throws instead.
            if (used != part.size() || !std::isfinite(v)) return false;
            out.push_back(v);
        } catch (const std::exception&) {
            return false;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out.size() == count;
}

// Accepts a whole decimal number with an optional minus; spaces, a leading plus and trailing
// characters are refused. `out` may change even on failure: "12x" stores 12 and returns false.
bool ParseInt(const std::string& text, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Asset files inside one folder, with the writes of a run held back until it succeeds.
class Workspace {
public:
    explicit Workspace(fs::path root) : _root(std::move(root)) {}

    const fs::path& root() const { return _root; }

    /// An asset path names a file inside the folder: relative, no "..", no "." parts, no
    /// backslashes and no empty parts.
    static bool IsSafePath(std::string_view path) {
        // A leading slash or a colon could make the path absolute or name a drive, and joining
        // such a path to the root would leave the folder.
        if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
            path.find(':') != std::string_view::npos)
            return false;
        size_t start = 0;
        // The bound is <= so that a trailing slash is caught: for "levels/" the second round
        // starts at the very end, finds an empty part and refuses the path.
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string_view part =
                path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
            if (part.empty() || part == "." || part == "..") return false;
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return true;
    }

    // Gives the asset as a JSON object, preferring text held by an earlier Write over the file on
    // disk. That is how a recipe step sees the result of the step before it. Sets `error` and
    // returns false for a bad path, an unreadable file or JSON that is not an object.
    bool Read(const std::string& path, Json& out, std::string& error) const {
        if (!IsSafePath(path)) {
            error = "'" + path + "' is not an asset path inside the asset folder";
            return false;
        }
        std::string text;
        if (auto it = _pending.find(path); it != _pending.end()) {
            text = it->second;
        } else if (!engine::Files::TryReadText(File(path), text)) {
            error = File(path).string() + ": cannot be read";
            return false;
        }
        // The third argument turns exceptions off; malformed text comes back as a discarded value,
        // tested below.
        out = Json::parse(text, nullptr, false);
        if (out.is_discarded() || !out.is_object()) {
            error = File(path).string() + ": not a JSON object";
            return false;
        }
        return true;
    }

    // Holds the text for Commit and touches no file. A second write to the same path replaces the
    // first, so only the final state of an asset reaches the disk.
    bool Write(const std::string& path, const std::string& text, std::string& error) {
        if (!IsSafePath(path)) {
            error = "'" + path + "' is not an asset path inside the asset folder";
            return false;
        }
        // The newline is part of the held text, so the comparison in Commit expects it in the file
        // too.
        _pending[path] = text + "\n";
        return true;
    }

    /// Writes every held file (temporary file, then rename), or with `check` compares them with
    /// the files and names each that differs.
    bool Commit(bool check, std::ostream& out, std::ostream& err) {
        // One failing file does not stop the others: each is tried and reported, and the result is
        // false if any failed. The all-or-nothing promise therefore covers the command itself, not
        // errors met while writing here.
        bool ok = true;
        for (const auto& [path, text] : _pending) {
            const fs::path file = File(path);
            if (check) {
                std::string existing;
                // The comparison is byte for byte, so a file with the same JSON but other spacing
                // counts as stale, as does a file that cannot be read.
                if (!engine::Files::TryReadText(file, existing) || existing != text) {
                    err << file.string() << " is stale: rebuild it with the level tool's recipe\n";
                    ok = false;
                }
                continue;
            }
            // An error here is dropped on purpose: if the folder is still absent, the write below
            // fails and reports it.
            std::error_code ignored;
            fs::create_directories(file.parent_path(), ignored);
            std::string error;
            if (!engine::Files::TryWriteReplacing(file, std::string_view(text), engine::FileMode::Shared,
                                                  &error)) {
                err << file.string() << ": cannot be written (" << error << ")\n";
                ok = false;
            } else {
                out << "wrote " << path << "\n";
            }
        }
        _pending.clear();
        return ok;
    }

private:
    // The extension is appended rather than substituted, so "a.b" becomes "a.b.json" and keeps its
    // own dot.
    fs::path File(const std::string& path) const { return _root / (path + ".json"); }

    fs::path _root;
    // Asset path without ".json" to the complete file text. The map's sorting makes Commit go
    // through the files in path order, whatever order they were written in.
    std::map<std::string, std::string> _pending;
};

// One run: the headless engine, the workspace and the error lines logged while it lasts.
class Session {
public:
    // Headless mode and the display options are set before the engine is built, and so is the log
    // sink, so errors logged during start-up are collected as well. The sink captures `this`, so a
    // Session must stay at one address for its whole life.
    Session(Workspace& workspace, std::ostream& out, std::ostream& err)
        : out(out), err(err), _workspace(workspace) {
        engine::Application::set_isHeadless(true);
        engine::DisplayOptions display;
        display.windowed = false;
        display.drawEvery = 0;
        engine::Screen::Configure(display);
        _sink = engine::Log::AddSink(
            [this](engine::LogLevel level, std::string_view module, std::string_view message) {
                // Errors count at any time, warnings only while an asset is being read with
                // _strict on.
                if (level >= engine::LogLevel::Error || (_strict && level >= engine::LogLevel::Warning))
                    _problems.push_back(std::string(module) + ": " + std::string(message));
            });
        engine::EngineOptions options;
        options.assetFolder = workspace.root().string();
        _engine = std::make_unique<engine::Engine>(options);
        // Physics brings the named layers ("Activated") from the folder's physics settings.
        (void)engine::Physics::gravity();
    }
    ~Session() {
        // The engine goes first, while the sink and _problems still exist to receive what it logs
        // on the way down. The sink must then be removed before the object it points to ends.
        _engine.reset();
        engine::Log::RemoveSink(_sink);
    }

    Workspace& workspace() { return _workspace; }

    // Prints the message and returns false in every case, so a command can report and leave in one
    // statement: `return s.Fail(...)`.
    bool Fail(const std::string& message) {
        err << message << "\n";
        return false;
    }
    /// Problems logged since the last call, each reported; false when there were any.
    bool Clean(const std::string& what) {
        // Clears the list once it is printed, so a problem is reported once and does not fail a
        // later, unrelated check.
        if (_problems.empty()) return true;
        for (const std::string& p : _problems) err << what << ": " << p << "\n";
        _problems.clear();
        return false;
    }

    /// Reads an asset of type T from the workspace; warnings count as failures.
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path, std::string& error) {
        // The file's "type" word picks the class to create, and the cast then accepts it if it is
        // a T or derives from T. Commands can thus ask for a base class and take whichever kind of
        // settings the file holds. An unknown type gives a null asset, which fails the same cast.
        Json json;
        if (!_workspace.Read(path, json, error)) return nullptr;
        const std::string type = json.value("type", std::string());
        std::shared_ptr<engine::Asset> asset = engine::TypeRegistry::CreateAsset(type);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            error = path + ": \"" + type + "\" is not a " + engine::TypeRegistry::NameOf(typeid(T));
            return nullptr;
        }
        // The type has served its purpose once the class is chosen, and is not passed to Read as
        // if it were a field.
        json.erase("type");
        _strict = true;
        engine::ReadContext context(path);
        typed->Read(json, context);
        _strict = false;
        // Only the first problem goes into the message; the rest are dropped with the list. An
        // error logged earlier and not yet collected by Clean also fails the load here.
        if (!_problems.empty()) {
            error = path + ": " + _problems.front();
            _problems.clear();
            return nullptr;
        }
        return typed;
    }

    /// A settings asset that refers to others (a table): the file must be sound, then the
    /// engine's store reads it with what it names.
    template <class T>
    std::shared_ptr<T> LoadShared(const std::string& path, std::string& error) {
        // This JSON is only a check for a readable object and is then dropped. The engine's store
        // is given the path alone, so text still held in the workspace is not passed on to it.
        Json json;
        if (!_workspace.Read(path, json, error)) return nullptr;
        _strict = true;
        auto asset = engine::Assets::Get<T>(path);
        _strict = false;
        if (!asset || !_problems.empty()) {
            error =
                path + ": " +
                (_problems.empty() ? "not a " + engine::TypeRegistry::NameOf(typeid(T)) : _problems.front());
            _problems.clear();
            return nullptr;
        }
        return asset;
    }

    std::ostream& out;
    std::ostream& err;

private:
    Workspace& _workspace;
    int _sink = 0;
    // True only around a read in LoadAsset or LoadShared, where a warning means the file does not
    // fit its type.
    bool _strict = false;
    // Filled by the log sink and emptied by Clean, LoadAsset or LoadShared. Entries left when a
    // command ends make the run fail, through the last Clean in Run.
    std::vector<std::string> _problems;
    std::unique_ptr<engine::Engine> _engine;
};

// A template built for editing: its instance sits under an inactive holder, so nothing in it
// wakes and nothing it does at run time reaches what is written back.
class EditedTemplate {
public:
    EditedTemplate(Session& session, std::string path) : _session(session), _path(std::move(path)) {}
    ~EditedTemplate() {
        // Destroying the holder takes the built instance with it. The reference reads as null if
        // the holder is already gone, as after Refresh, which keeps it from being destroyed twice.
        if (SceneObject* holder = _holder.get()) engine::DestroyImmediate(holder);
    }

    // Must succeed before root, Find or Save is used, as these rely on _root. With `active` true
    // the holder stays active and the objects may run; only Refresh asks for that.
    bool Load(bool active = false) {
        Json json;
        std::string error;
        if (!_session.workspace().Read(_path, json, error)) return _session.Fail(error);
        // The root's name is needed later: Find expects each path to begin with it.
        if (!json.contains("name") || !json["name"].is_string())
            return _session.Fail(_path + ": a template names its root object");
        json.erase("type");
        SceneObject* holder = SceneObject::Create("level tool");
        _holder.Reset(holder);
        // Has to come before Instantiate, since objects created under an active holder could wake
        // while being built.
        if (!active) holder->SetActive(false);
        _root = engine::Instantiate(std::make_shared<engine::Template>(json), &holder->transform());
        if (!_root) return _session.Fail(_path + ": cannot be built");
        return _session.Clean(_path);
    }

    SceneObject* root() const { return _root; }

    /// The object at "Root/Child/..." (the root's own name first).
    SceneObject* Find(const std::string& path) const {
        // For a root named "Level", the path "Level/A/B" looks up "A/B" below the root, and
        // "Level" is the root itself. Testing for the name plus the slash keeps "Level2/A" from
        // matching.
        const std::string& name = _root->name();
        if (path == name) return _root;
        if (!path.starts_with(name + "/")) return nullptr;
        engine::Transform* t = _root->transform().Find(std::string_view(path).substr(name.size() + 1));
        return t ? t->sceneObject() : nullptr;
    }

    /// Links each group's units and writes the tree to `path`.
    bool Save(const std::string& path) {
        // The argument true includes inactive objects, without which nothing would be found under
        // the inactive holder. Each group's list is rebuilt from its direct children in child
        // order, so units added or removed by a command are reflected in the file.
        for (auto* group : _root->GetComponentsInChildren<DefaultReplacementUnitGroup>(true)) {
            auto& units = group->units();
            units.clear();
            for (engine::Transform* child : group->transform().children())
                if (auto* unit = child->sceneObject()->GetComponent<BaseReplacementUnit>())
                    units.push_back(unit);
        }
        Json json = engine::WriteObject(*_root);
        Renumber(json);
        std::string error;
        if (!_session.workspace().Write(path, json.dump(1), error)) return _session.Fail(error);
        // Problems logged while the tree was turned into JSON still fail the command here. The
        // text is already held by then, but Run skips Commit after a failure.
        return _session.Clean(path);
    }

private:
    // Instance ids differ from run to run: only referenced ones are kept, numbered in file order.
    static void Renumber(Json& json) {
        // Three passes: find which ids are referred to, renumber those and drop the others, then
        // point the references at the new numbers. With objects 907 and 912 and one reference to
        // 912, object 907 loses its "$id", 912 becomes 1 and the reference becomes {"$ref": 1}.
        // Rewriting waits for the full table because a reference may come before its target.
        // Stable numbers are also what lets --check compare text.
        std::set<std::int64_t> referenced;
        CollectRefs(json, referenced);
        std::map<std::int64_t, std::int64_t> numbers;
        AssignIds(json, referenced, numbers);
        RewriteRefs(json, numbers);
    }
    static void CollectRefs(const Json& j, std::set<std::int64_t>& refs) {
        if (j.is_object()) {
            // A reference is an object whose only key is "$ref" with an integer; anything else is
            // treated as ordinary data and searched further.
            if (j.size() == 1 && j.contains("$ref") && j["$ref"].is_number_integer())
                refs.insert(j["$ref"].get<std::int64_t>());
            for (const auto& [key, value] : j.items()) CollectRefs(value, refs);
        } else if (j.is_array()) {
            for (const auto& item : j) CollectRefs(item, refs);
        }
    }
    // Visits an object before its components and children, so numbers rise in that walking order
    // from 1. Only those two keys are followed; an "$id" nested under another key is left as it
    // is.
    static void AssignIds(Json& j, const std::set<std::int64_t>& refs,
                          std::map<std::int64_t, std::int64_t>& numbers) {
        if (j.is_object()) {
            if (auto id = j.find("$id"); id != j.end() && id->is_number_integer()) {
                const std::int64_t old = id->get<std::int64_t>();
                if (refs.contains(old)) {
                    // The table's size is the count handed out so far, so the first referenced
                    // object gets 1 and the next gets 2.
                    const std::int64_t next = static_cast<std::int64_t>(numbers.size()) + 1;
                    numbers[old] = next;
                    *id = next;
                } else {
                    j.erase(id);
                }
            }
            // Components first, then children: the order they are written in.
            for (const char* key : {"components", "children"})
                if (auto it = j.find(key); it != j.end()) AssignIds(*it, refs, numbers);
        } else if (j.is_array()) {
            for (auto& item : j) AssignIds(item, refs, numbers);
        }
    }
    // Looks through all values, not just components and children, since a reference can sit in any
    // field.
    static void RewriteRefs(Json& j, const std::map<std::int64_t, std::int64_t>& numbers) {
        if (j.is_object()) {
            if (j.size() == 1 && j.contains("$ref") && j["$ref"].is_number_integer()) {
                auto it = numbers.find(j["$ref"].get<std::int64_t>());
                // A reference to something outside the template cannot be kept.
                if (it == numbers.end())
                    j = nullptr;
                else
                    j["$ref"] = it->second;
                return;
            }
            for (auto& [key, value] : j.items()) RewriteRefs(value, numbers);
        } else if (j.is_array()) {
            for (auto& item : j) RewriteRefs(item, numbers);
        }
    }

    Session& _session;
    std::string _path;
    // Weak: a command may hand the holder to an object it destroys itself.
    engine::Ref<SceneObject> _holder;
    // Not owned: it belongs to the holder's tree and dangles once that tree is destroyed.
    SceneObject* _root = nullptr;
};

std::string Describe(Vector3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

// ---- commands -------------------------------------------------------------------------------

bool Formation(Session& s, const Args& a) {
    // Takes the units that are direct children of the group and writes their records as a new
    // formation asset. The template is only read, never saved.
    if (a.positional.size() != 3) return s.Fail("formation takes TEMPLATE GROUP OUT");
    EditedTemplate t(s, a.positional[0]);
    if (!t.Load()) return false;
    SceneObject* group = t.Find(a.positional[1]);
    if (!group) return s.Fail("no object '" + a.positional[1] + "' in " + a.positional[0]);
    std::vector<BaseReplacementUnit*> units;
    for (engine::Transform* child : group->transform().children())
        if (auto* unit = child->sceneObject()->GetComponent<BaseReplacementUnit>()) units.push_back(unit);
    if (units.empty()) return s.Fail("'" + a.positional[1] + "' holds no replacement units");
    // Asks the units' own helper as well, as the records are only meaningful if it agrees on the
    // parent they are measured from.
    if (BaseReplacementUnit::Helper::GetUnitsParent(units) != &group->transform())
        return s.Fail("the units of '" + a.positional[1] + "' do not share one parent");

    std::vector<FormationUnitData> datas = BaseReplacementUnit::Helper::GetUnitDatas(units);
    const Vector3 gravity = FormationUnitData::Helper::CalcGravity(datas);
    // The centring is done on a copy that serves only the size in the report. The asset keeps the
    // records as read, with the centre stored beside them as an offset.
    std::vector<FormationUnitData> centred = datas;
    FormationUnitData::Helper::TranslateLocal(centred, gravity);
    const engine::Rect rect = FormationUnitData::Helper::CalculateRect(centred);

    DefaultFormationSettingsObject formation;
    formation.SetDatas(datas);
    formation.SetOffsetFromGravity(gravity);
    // An ordered JSON object keeps "type" as the first key; the plain kind would sort it in among
    // the fields.
    nlohmann::ordered_json json{{"type", "DefaultFormationSettingsObject"}};
    json.update(engine::WriteFields(formation));
    std::string error;
    if (!s.workspace().Write(a.positional[2], json.dump(1), error)) return s.Fail(error);
    s.out << "formation of " << datas.size() << " units, centre " << Describe(gravity) << ", " << rect.width
          << " by " << rect.height << "\n";
    return true;
}

// Loads the formation first, then the template, and lets CreateGroup build the group below PARENT.
// The result replaces the source template unless --out names another asset.
bool BuildGroup(Session& s, const Args& a) {
    if (a.positional.size() != 3) return s.Fail("group takes FORMATION TEMPLATE PARENT --at X,Y");
    std::vector<float> at;
    if (!a.Option("--at") || !ParseFloats(*a.Option("--at"), 2, at)) return s.Fail("group needs --at X,Y");
    std::string error;
    auto formation = s.LoadAsset<BaseFormationSettingsObject>(a.positional[0], error);
    if (!formation) return s.Fail(error);
    EditedTemplate t(s, a.positional[1]);
    if (!t.Load()) return false;
    SceneObject* parent = t.Find(a.positional[2]);
    if (!parent) return s.Fail("no object '" + a.positional[2] + "' in " + a.positional[1]);
    DefaultReplacementUnitGroup* group =
        MVLevelUtility::CreateGroup({at[0], at[1], 0}, formation.get(), &parent->transform());
    s.out << "group of " << group->transform().childCount() << " units, box "
          << group->groupCollider()->size().x << " by " << group->groupCollider()->size().y << "\n";
    return t.Save(a.Option("--out").value_or(a.positional[1]));
}

bool Fit(Session& s, const Args& a) {
    if (a.positional.size() != 1) return s.Fail("fit takes TEMPLATE");
    EditedTemplate t(s, a.positional[0]);
    if (!t.Load()) return false;
    // Counts components of both group kinds, so an object carrying one of each adds two.
    int fitted = 0;
    for (auto* group : t.root()->GetComponentsInChildren<DefaultReplacementUnitGroup>(true)) {
        group->RecalculateCollieion();
        ++fitted;
    }
    for (auto* older : t.root()->GetComponentsInChildren<TempActivatedGroup1>(true)) {
        older->InitDetectionCollider();
        older->SetCollisionAreaByBelondedObjects();
        ++fitted;
    }
    s.out << "fitted " << fitted << " groups\n";
    return t.Save(a.Option("--out").value_or(a.positional[0]));
}

// Shared by Fill and Clear. Without --location both use the random kind, so a section filled with
// another asset should be cleared with the same one. Null is returned only when a named asset
// fails to load, with the reason in `error`.
std::shared_ptr<BaseSectionLocationSettingsObject> Location(Session& s, const Args& a, std::string& error) {
    if (auto path = a.Option("--location"))
        return s.LoadAsset<BaseSectionLocationSettingsObject>(*path, error);
    return std::make_shared<RandomSectionLocationSettingsObject>();
}

// Works out the section's points, lets the location settings build groups from the formations
// there, and saves. Settings are loaded and options checked before anything is built, so a bad
// option ends the command with the template untouched.
bool Fill(Session& s, const Args& a) {
    if (a.positional.size() != 2) return s.Fail("fill takes TEMPLATE SECTION");
    const bool older = a.flags.contains("--older");
    long long seed = 0;
    // The engine's generator takes a 32-bit seed, so values outside 0 to 4294967295 are refused
    // rather than cut short by the cast below. A seed is required, which keeps a recipe's result
    // repeatable.
    if (!a.Option("--seed") || !ParseInt(*a.Option("--seed"), seed) || seed < 0 || seed > 0xFFFFFFFFLL)
        return s.Fail("fill needs --seed N (0 to 4294967295)");
    const std::vector<std::string> formationPaths = a.Options("--formation");
    if (formationPaths.empty()) return s.Fail("fill needs at least one --formation F");
    std::string error;
    FormationList formations;
    // The list keeps the order of the options, and a path given twice is entered twice.
    for (const std::string& path : formationPaths) {
        auto formation = s.LoadAsset<BaseFormationSettingsObject>(path, error);
        if (!formation) return s.Fail(error);
        formations.push_back(formation);
    }
    auto location = Location(s, a, error);
    if (!location) return s.Fail(error);
    std::shared_ptr<BaseSectionAllocationSettingsObject> allocation;
    // The older generator computes its own points, so --allocation is not read with --older.
    if (!older) {
        const std::optional<std::string> path = a.Option("--allocation");
        allocation = path ? s.LoadAsset<BaseSectionAllocationSettingsObject>(*path, error)
                          : std::make_shared<RectSectionAllocationSettingsObject>();
        if (!allocation) return s.Fail(error);
    }

    EditedTemplate t(s, a.positional[0]);
    if (!t.Load()) return false;
    SceneObject* sectionObject = t.Find(a.positional[1]);
    auto* section = sectionObject ? sectionObject->GetComponent<BaseSection>() : nullptr;
    if (!section) return s.Fail("no section at '" + a.positional[1] + "' in " + a.positional[0]);

    engine::Rect area;
    std::vector<float> numbers;
    // An area on the command line wins over the one stored in the section; with neither, the
    // command stops.
    if (auto text = a.Option("--area")) {
        if (!ParseFloats(*text, 4, numbers)) return s.Fail("--area takes X,Y,W,H");
        area = {numbers[0], numbers[1], numbers[2], numbers[3]};
    } else if (auto* activated = sectionObject->GetComponent<TempActivatedSection1>()) {
        area = activated->area;
    } else {
        return s.Fail("fill needs --area X,Y,W,H (the section has no area of its own)");
    }
    auto* generator = sectionObject->GetComponent<TempSectionGenerator1>();
    // The grid comes from --grid if given. With --older it otherwise comes from the section's
    // generator, or stays 10 by 10 when there is none; without --older it must be given.
    Vector2 grid{10, 10};
    if (auto text = a.Option("--grid")) {
        if (!ParseFloats(*text, 2, numbers)) return s.Fail("--grid takes GX,GY");
        grid = {numbers[0], numbers[1]};
    } else if (older && generator) {
        grid = generator->gridSize;
    } else if (!older) {
        return s.Fail("fill needs --grid GX,GY");
    }
    // Written as "not greater than 0" so that a NaN from a stored grid size is refused as well.
    if (!(grid.x > 0) || !(grid.y > 0)) return s.Fail("a grid size of 0 or less places nothing; refused");

    std::vector<Vector3> positions;
    if (older) {
        // A separate generator on the stack does the measuring, so a --grid value does not
        // overwrite the grid size stored in the section's own component.
        TempSectionGenerator1 measuring;
        measuring.gridSize = grid;
        positions = measuring.GeneratePositions(area);
    } else {
        positions = allocation->Allocate(area, grid);
    }
    // Counted around Locate because the number of groups built need not equal the number of
    // points.
    const int before = sectionObject->transform().childCount();
    // Seeded directly before Locate, so random draws made while loading cannot shift the ones used
    // for placing.
    engine::Random::InitState(static_cast<std::uint32_t>(seed));
    location->Locate(section, positions, formations);
    const int built = sectionObject->transform().childCount() - before;
    if (older)
        if (auto* group = sectionObject->GetComponent<TempActivatedGroup1>()) {
            // Collects every direct child that is an activated object, not just those built now,
            // since SetBelongObjects is given the section's full list.
            std::vector<BaseActivatedObject*> groups;
            for (engine::Transform* child : sectionObject->transform().children())
                if (auto* g = child->sceneObject()->GetComponent<BaseActivatedObject>()) groups.push_back(g);
            group->SetBelongObjects(groups);
        }
    s.out << "built " << built << " groups at " << positions.size() << " points\n";
    return t.Save(a.Option("--out").value_or(a.positional[0]));
}

// Leaves the choice of what to remove to the location settings. The count reported is the drop in
// the section's direct children, so deeper objects are not counted one by one.
bool Clear(Session& s, const Args& a) {
    if (a.positional.size() != 2) return s.Fail("clear takes TEMPLATE SECTION");
    std::string error;
    auto location = Location(s, a, error);
    if (!location) return s.Fail(error);
    EditedTemplate t(s, a.positional[0]);
    if (!t.Load()) return false;
    SceneObject* sectionObject = t.Find(a.positional[1]);
    auto* section = sectionObject ? sectionObject->GetComponent<BaseSection>() : nullptr;
    if (!section) return s.Fail("no section at '" + a.positional[1] + "' in " + a.positional[0]);
    const int before = sectionObject->transform().childCount();
    location->Remove(section);
    s.out << "removed " << before - sectionObject->transform().childCount() << " objects\n";
    return t.Save(a.Option("--out").value_or(a.positional[0]));
}

bool Kinds(Session& s, const Args& a) {
    if (a.positional.size() > 1) return s.Fail("kinds takes at most TABLE");
    std::shared_ptr<BaseReplacementSettingsTable> table;
    if (!a.positional.empty()) {
        std::string error;
        table = s.LoadShared<BaseReplacementSettingsTable>(a.positional[0], error);
        if (!table) return s.Fail(error);
    }
    for (int i = 0; i < static_cast<int>(LevelDefine::objectTypes.size()); ++i) {
        s.out << i << " " << LevelDefine::Idx2Type(i) << "\n";
        if (!table) continue;
        const std::vector<std::string> names = table->GetNamesInType(i);
        // A kind whose single entry has no name prints no entry line. With two or more, even
        // unnamed ones are printed, so the numbers shown stay usable as --entry.
        for (size_t n = 0; n < names.size(); ++n)
            if (names.size() > 1 || !names[n].empty()) s.out << "  " << n << " " << names[n] << "\n";
    }
    return true;
}

// A level core of its own, handing out `table`, for the commands that look entries up.
SceneObject* CoreWith(std::shared_ptr<BaseReplacementSettingsTable> table) {
    // The caller must destroy the returned object. It stands outside the edited template's tree,
    // so Save does not write it.
    SceneObject* o = SceneObject::Create("level tool core");
    auto* provider = o->AddComponent<DefaultLevelAssetsProvider>();
    provider->repTable = std::move(table);
    o->AddComponent<DefaultLevelCore>()->settingsProvider = provider;
    return o;
}

// Checks all options and loads the table before building the template, then creates one object
// from a single unit record and hangs it under PARENT.
bool Place(Session& s, const Args& a) {
    if (a.positional.size() != 2) return s.Fail("place takes TEMPLATE PARENT");
    std::vector<float> at;
    if (!a.Option("--at") || !ParseFloats(*a.Option("--at"), 2, at)) return s.Fail("place needs --at X,Y");
    float rotation = 0;
    if (auto text = a.Option("--rotation")) {
        std::vector<float> r;
        if (!ParseFloats(*text, 1, r)) return s.Fail("--rotation takes degrees");
        rotation = r[0];
    }
    // -1 marks a value not given; the range checks below then refuse it.
    long long entry = -1, kind = -1;
    const std::optional<std::string> kindText = a.Option("--kind");
    // A number is tried first, then a name. For text such as "3x" ParseInt may leave 3 in `kind`,
    // but the name lookup overwrites it. The range check after it covers both routes.
    if (kindText && !ParseInt(*kindText, kind)) kind = LevelDefine::Type2Idx(*kindText);
    if (kind < 0 || kind >= static_cast<long long>(LevelDefine::objectTypes.size()))
        return s.Fail("place needs --kind (0 to 8, or a kind name; see `kinds`)");
    if (!a.Option("--entry") || !ParseInt(*a.Option("--entry"), entry) || entry < 0)
        return s.Fail("place needs --entry I");
    if (!a.Option("--table")) return s.Fail("place needs --table T");
    std::string error;
    auto table = s.LoadShared<BaseReplacementSettingsTable>(*a.Option("--table"), error);
    if (!table) return s.Fail(error);

    EditedTemplate t(s, a.positional[0]);
    if (!t.Load()) return false;
    SceneObject* parent = t.Find(a.positional[1]);
    if (!parent) return s.Fail("no object '" + a.positional[1] + "' in " + a.positional[0]);
    // The replacer is not handed the table directly, so the core holding it has to exist until
    // InstantiateUnit has returned.
    SceneObject* core = CoreWith(table);
    SceneObject* replacerObject = SceneObject::Create("level tool replacer");
    auto* replacer = replacerObject->AddComponent<DefaultUnitReplacer>();
    FormationUnitData record;
    record.typeIdx.idx = static_cast<int>(kind);
    record.idx.idx = static_cast<int>(entry);
    SceneObject* placed = replacer->InstantiateUnit({at[0], at[1], 0}, rotation, record);
    // Both helpers are destroyed before the result is tested, so the failure path leaves none of
    // them behind.
    engine::DestroyImmediate(replacerObject);
    engine::DestroyImmediate(core);
    if (!placed)
        return s.Fail("the table has no template at kind " + std::to_string(kind) + ", entry " +
                      std::to_string(entry));
    // Save writes only what hangs below the template's root, so the object must be moved under
    // PARENT to be part of the file.
    placed->transform().SetParent(&parent->transform(), true);
    s.out << "placed " << placed->name() << " at " << Describe(placed->transform().position()) << "\n";
    return t.Save(a.Option("--out").value_or(a.positional[0]));
}

// Runs the units' refresh against the table and reports how many there were and what was logged.
// It does not save, so no template text is held for Commit.
bool Refresh(Session& s, const Args& a) {
    if (a.positional.size() != 1) return s.Fail("refresh takes TEMPLATE");
    if (!a.Option("--table")) return s.Fail("refresh needs --table T");
    std::string error;
    auto table = s.LoadShared<BaseReplacementSettingsTable>(*a.Option("--table"), error);
    if (!table) return s.Fail(error);
    SceneObject* core = CoreWith(table);
    EditedTemplate t(s, a.positional[0]);
    // Loaded active, unlike in the other commands, as the units have to be live to respond to the
    // notification.
    if (!t.Load(true)) return false;
    // The root's parent is the holder made by Load. Moving the holder under the core puts the
    // units below the provider that notifies them, and hands the core ownership of the whole tree.
    t.root()->transform().parent()->SetParent(&core->transform(), false);
    core->GetComponent<DefaultLevelAssetsProvider>()->NotifyUpdateRepTable();
    const size_t units = core->GetComponentsInChildren<BaseReplacementUnit>().size();
    // Takes the holder and the template with it, so t.root() must not be used from here on. The
    // units are counted beforehand for the same reason.
    engine::DestroyImmediate(core);
    s.out << "asked " << units << " units to refresh their entries\n";
    return s.Clean(a.positional[0]);
}

// Declared early because Recipe and RunCommand call each other.
bool RunCommand(Session& s, const std::string& command, const Args& a);

// Runs the steps in order in one session and one workspace. The first failing step ends the
// recipe, and since Commit is never reached, the results of the steps before it are not written
// either.
bool Recipe(Session& s, const Args& a) {
    if (a.positional.size() != 1) return s.Fail("recipe takes RECIPE");
    std::string error;
    auto recipe = s.LoadAsset<LevelRecipe>(a.positional[0], error);
    if (!recipe) return s.Fail(error);
    if (recipe->steps.empty()) return s.Fail(a.positional[0] + ": no steps");
    int index = 0;
    for (const std::vector<std::string>& words : recipe->steps) {
        // Raised before use, so messages count steps from 1.
        ++index;
        const std::string where = a.positional[0] + ": step " + std::to_string(index);
        if (words.empty()) return s.Fail(where + " is empty");
        // Refusing nested recipes also rules out a recipe that runs itself without end.
        if (words.front() == "recipe") return s.Fail(where + ": a recipe does not run recipes");
        // Fresh for each step, so options do not carry over. A --check inside a step has no effect
        // on writing, as Run looks only at the flags of the real command line.
        Args stepArgs;
        if (!ParseArgs({words.begin() + 1, words.end()}, stepArgs, error))
            return s.Fail(where + ": " + error);
        if (!RunCommand(s, words.front(), stepArgs)) return s.Fail(where + " (" + words.front() + ") failed");
    }
    return true;
}

bool RunCommand(Session& s, const std::string& command, const Args& a) {
    // A new command needs an entry here with the shared signature, and a line in kUsage; this name
    // is also what recipe steps use.
    static const std::map<std::string, bool (*)(Session&, const Args&)> commands{
        {"formation", Formation}, {"group", BuildGroup}, {"fit", Fit},
        {"fill", Fill},           {"clear", Clear},      {"kinds", Kinds},
        {"place", Place},         {"refresh", Refresh},  {"recipe", Recipe}};
    auto it = commands.find(command);
    if (it == commands.end()) return s.Fail("unknown command '" + command + "'");
    return it->second(s, a);
}

}  // namespace

// Returns 0 on success, 1 for a refused command, a bad folder, a failed write or a stale file, and
// 2 when the command line itself cannot be read.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words = args;
    fs::path assets = "assets";
    // Recognised only as the first word. After the command it would be parsed as an ordinary
    // option and leave the folder at its default.
    if (words.size() >= 2 && words[0] == "--assets") {
        assets = words[1];
        words.erase(words.begin(), words.begin() + 2);
    }
    // Help that was asked for goes to `out` with 0; a missing command prints the same text to
    // `err` with 2.
    if (words.empty() || words[0] == "--help" || words[0] == "-h") {
        (words.empty() ? err : out) << kUsage;
        return words.empty() ? 2 : 0;
    }
    const std::string command = words[0];
    Args parsed;
    std::string error;
    if (!ParseArgs({words.begin() + 1, words.end()}, parsed, error)) {
        err << "morvella_level: " << error << "\n" << kUsage;
        return 2;
    }
    std::error_code ec;
    // canonical fails for a folder that does not exist, and otherwise gives an absolute path with
    // links resolved, so the root no longer depends on the working directory.
    const fs::path root = fs::canonical(assets, ec);
    if (ec || !fs::is_directory(root)) {
        err << "morvella_level: " << assets.string() << " is not an asset folder\n";
        return 1;
    }

    Workspace workspace(root);
    // Declared outside the block so it outlives the session. The block's end shuts the engine down
    // before any file is written.
    bool ok = false;
    {
        Session session(workspace, out, err);
        // The last Clean turns errors that a command logged but did not collect into a failure. It
        // is skipped when the command has already failed.
        ok = RunCommand(session, command, parsed) && session.Clean(command);
    }
    if (!ok) {
        err << "morvella_level: " << command << " refused; nothing was written\n";
        return 1;
    }
    // Works for each command, not just recipe: with --check the held text is compared and nothing
    // is written. A command that holds no text, such as kinds, passes with 0.
    return workspace.Commit(parsed.flags.contains("--check"), out, err) ? 0 : 1;
}

}  // namespace morvella::level
