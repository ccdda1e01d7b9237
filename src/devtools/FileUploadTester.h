#pragma once
// Posts files to an upload page once when it starts, the forerunner of the receipt upload:
// each form item's file, read from the asset or the data folder, becomes a binary part of one
// multipart form (named as the receipt's parts are); then the reply's code, headers and body
// go to the log, made safe for it. The second item sends a fixed version text instead of its
// file's bytes.
//
//   {"type": "FileUploadTester", "phpScriptURI": "https://upload.example.test/up.php",
//    "formItems": [{"formName": "up_image", "pathType": 0, "filePath": "dev/upload/Sample.png"}]}

#include <string>
#include <vector>

#include "engine/platform/Bytes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class FileUploadTester : public engine::Component {
public:
    enum class AssetPath { Assets = 0, Persistent = 1 };

    struct FormItem {
        std::string formName;
        AssetPath pathType = AssetPath::Assets;
        /// Below the folder: an absolute path or one with ".." is refused.
        std::string filePath;
        void Reflect(engine::Reflector& r) {
            r("formName", formName)("pathType", pathType)("filePath", filePath);
        }
    };

    /// What the item at index 1 sends, whatever its file holds.
    static constexpr const char* kVersionText = "{\n\t\"version\" : \"1.2.3\",\n\t\"data\" : 123\n}";

    /// The upload routine; logs and sends nothing to an address other than https:// with a host.
    engine::Routine Upload();
    /// The item's file as the tester reads it; false (logged) when refused or unreadable.
    static bool TryReadItem(const FormItem& item, engine::Bytes& bytes);

    const std::string& phpScriptURI() const { return _phpScriptURI; }
    void set_phpScriptURI(std::string uri) { _phpScriptURI = std::move(uri); }
    const std::vector<FormItem>& formItems() const { return _formItems; }
    void set_formItems(std::vector<FormItem> items) { _formItems = std::move(items); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    std::string _phpScriptURI;
    std::vector<FormItem> _formItems;
};

}  // namespace morvella
