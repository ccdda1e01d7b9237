/*
 * Reads and writes the bundle loader's settings as JSON. The run-time load fills the record held
 * in ABLState, while the editor variants work on a record the caller passes, with a file of the
 * same name in another folder. A file that is missing, unreadable or not a JSON object leaves the
 * fields as they were, so defaults or earlier values stay in force.
 */
#include "startup/bundles/ABLRuntimeSettings.h"

#include "engine/platform/Files.h"
#include "startup/bundles/ABLState.h"
#include "startup/bundles/ABLUtility.h"

namespace morvella::ABL {

std::shared_ptr<ABLRuntimeSettings> ABLRuntimeSettings::instance() {
    auto& settings = ABLState::Current().settings;
    // Null is still returned after the log line, so callers have to check for it.
    if (!settings) ABLUtility::Log("ABL Runtime Settings dose not load.", LogLevel::Error);
    return settings;
}

void ABLRuntimeSettings::LoadSettings() {
    LoadSettings_Runtime(ABLState::Current().settings);
}

void ABLRuntimeSettings::LoadSettings_Runtime(std::shared_ptr<ABLRuntimeSettings>& settings) {
    LoadSettings(settings, RuntimePath());
}

void ABLRuntimeSettings::LoadSettings_Editor(std::shared_ptr<ABLRuntimeSettings>& settings) {
    LoadSettings(settings, EditorPath());
}

void ABLRuntimeSettings::LoadSettings(std::shared_ptr<ABLRuntimeSettings>& settings,
                                      const std::filesystem::path& path) {
    // Made before the file is looked for, so a missing file still yields a record with defaults
    // and instance() is no longer null.
    if (!settings) settings = std::make_shared<ABLRuntimeSettings>();
    if (!engine::Files::Exists(path)) return;
    std::string text;
    if (!engine::Files::TryReadText(path, text)) return;
    // The last argument turns exceptions off: bad text gives a discarded value, tested below.
    // Valid JSON that is not an object, such as [1, 2], is refused too, as fields are read by key.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        ABLUtility::Log("Json parser error occured", LogLevel::Warning);
        return;
    }
    engine::ReadContext context(path.string());
    // Fills the existing record in place, so holders of the same shared pointer see the new
    // values.
    engine::ReadFields(json, *settings, context);
}

void ABLRuntimeSettings::SaveSettings(const std::shared_ptr<ABLRuntimeSettings>& settings,
                                      const std::filesystem::path& path) {
    if (!settings) return;
    std::string text = engine::WriteFields(*settings).dump(4);
    if (!engine::Files::TryWriteReplacing(path, text))
        ABLUtility::Log("File IO error occured.", LogLevel::Warning);
}

void ABLRuntimeSettings::SaveSettings_Editor(const std::shared_ptr<ABLRuntimeSettings>& settings) {
    SaveSettings(settings, EditorPath());
}

void ABLRuntimeSettings::SaveSettings() {}

std::filesystem::path ABLRuntimeSettings::RuntimePath() {
    return engine::Files::AssetFolder() / FILE_NAME;
}

std::filesystem::path ABLRuntimeSettings::EditorPath() {
    return engine::Files::DataFolder() / FILE_NAME;
}

}  // namespace morvella::ABL
