/*
 * Runs one upload from start to log. Start launches the routine, which checks the address before
 * it opens a file, gathers the parts through TryReadItem, sends them as a single form and waits
 * for the reply. An item that cannot be read costs only its own part, while a bad address ends the
 * whole run. The outcome is told only in the log.
 */
#include "devtools/FileUploadTester.h"

#include <filesystem>
#include <memory>

#include "devtools/DevTextHelpers.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "online/ReceiptDataController.h"

namespace morvella {

MV_REGISTER_COMPONENT(FileUploadTester);

namespace {
const engine::Logger kLog{"devtools"};
}  // namespace

void FileUploadTester::Reflect(engine::Reflector& r) {
    r("phpScriptURI", _phpScriptURI)("formItems", _formItems);
}

void FileUploadTester::Start() {
    StartRoutine(Upload());
}

bool FileUploadTester::TryReadItem(const FormItem& item, engine::Bytes& bytes) {
    const std::filesystem::path relative(item.filePath);
    // An absolute path has to be refused before the join below, because joining one to a folder
    // with the path operator drops the folder.
    bool inside = !item.filePath.empty() && !relative.is_absolute();
    // Compares whole path components: "dev/../a.png" is refused, while "dev/a..b.png" passes.
    for (const auto& part : relative)
        if (part == "..") inside = false;
    if (!inside) {
        kLog.Warning("FileUploadTester: '{}' of {} is refused: a path below its folder is needed",
                     LoggableText(item.filePath, 256), LoggableText(item.formName, 256));
        return false;
    }
    const std::filesystem::path folder = item.pathType == AssetPath::Persistent
                                             ? engine::Files::DataFolder()
                                             : std::filesystem::path(engine::Assets::root());
    const std::filesystem::path file = folder / relative;
    if (!engine::Files::TryReadBytes(file, bytes)) {
        kLog.Warning("FileUploadTester: {} cannot be read; its part is left out", file.string());
        return false;
    }
    return true;
}

engine::Routine FileUploadTester::Upload() {
    const std::string url = _phpScriptURI;
    if (url.empty()) {
        kLog.Warning("FileUploadTester: no page is set (phpScriptURI); nothing sent");
        co_return;
    }
    if (!ReceiptDataHelper::IsUploadAddress(url)) {
        // The address goes to the log in its redacted form only.
        kLog.Error(
            "FileUploadTester: nothing sent: the page must be an https:// address with a host, not '{}'",
            engine::WebService::RedactedUrl(url));
        co_return;
    }
    std::vector<engine::WebFormPart> form;
    for (size_t i = 0; i < _formItems.size(); ++i) {
        const FormItem& item = _formItems[i];
        engine::Bytes bytes;
        const bool read = TryReadItem(item, bytes);
        // The index is tested before the read result, so the second item is sent even when its
        // file was refused or unreadable. Any other item without bytes is skipped and the loop
        // goes on.
        if (i == 1) {
            const std::string_view text(kVersionText);
            bytes = engine::Bytes(engine::AsBytes(text).begin(), engine::AsBytes(text).end());
        } else if (!read) {
            continue;
        }
        form.push_back(ReceiptDataHelper::BinaryPart(item.formName, std::move(bytes)));
    }
    std::shared_ptr<engine::WebRequest> request =
        engine::WebService::Main().Send(engine::WebRequestDef::PostForm(url, std::move(form)));
    co_await engine::WaitForOperation(request);
    // A cancelled request ends quietly, so it is tested before the failure that gets a warning.
    if (request->result() == engine::WebResult::Cancelled) co_return;
    if (request->IsNetworkError()) {
        kLog.Warning("FileUploadTester: {}", request->error());
        co_return;
    }
    kLog.Info("{}", request->statusCode());
    // Names and values from the server are cut at 1024 and 4096 bytes; the body below gets the
    // default limit of 65536.
    for (const auto& [name, value] : request->responseHeaders())
        kLog.Info("{}:{}", LoggableText(name, 1024), LoggableText(value, 4096));
    kLog.Info("{}", LoggableText(request->text()));
}

}  // namespace morvella
