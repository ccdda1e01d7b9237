#pragma once
// The developers' older uploader: posts a picture and a JSON text as one multipart form and
// shows its progress in an on-screen log. Nothing in the game calls it; a developer scene
// wires it to buttons.
//
//   {"type": "FileUploader", "postURI": "https://receipts.example.test/upload.php"}
//   {"type": "Integrator", "uploader": "Uploader", "jsonText": "{}"}
//   {"type": "DebugDhisplay", "text": "Canvas/Log"}

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Bytes.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace morvella {

/// An on-screen log of every line queued since the start.
class DebugDhisplay : public engine::Component {
public:
    static void AddLine(const std::string& line);
    static const std::vector<std::string>& textBuffer() { return TextBuffer(); }
    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    static std::vector<std::string>& TextBuffer();
    engine::Ref<engine::Text> _text;
    std::ostringstream _textBuilder;
};

class FileUploader : public engine::Component {
public:
    void UploadFile(const std::string& imagePath, const std::string& jsonText);
    void UploadFile(const std::string& json, const engine::Bytes& img);
    /// The picture read from `imagePath` (when given), then the text; with progress lines.
    engine::Routine UploadProcess(const std::string& imagePath, const std::string& jsonText);
    /// The same with the picture's bytes and no progress lines.
    engine::Routine UploadProcess_v1(const std::string& json, const engine::Bytes& img);

    void set_postURI(std::string uri) { _postURI = std::move(uri); }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Post(const std::string& imagePath, const engine::Bytes& imageBytes,
                         const std::string& json, bool report);

    std::string _postURI;
    std::string _imageFieldName = "up_image";
    std::string _jsonFieldName = "up_text";
};

class Integrator : public engine::Component {
public:
    struct ScoreColumn {
        std::string name;
        int num = 0;
        int total = 0;
        void Reflect(engine::Reflector& r) { r("name", name)("num", num)("total", total); }
    };
    /// An editor-filled copy of a printed receipt; nothing reads it.
    struct PrintedScoreData {
        std::string userAgent;
        std::vector<ScoreColumn> itemScoreColumns;
        int totalItemNum = 0, totalItemScore = 0;
        std::vector<ScoreColumn> attachScoreColumns;
        int totalAttachNum = 0, totalAttachScore = 0;
        std::vector<ScoreColumn> eatenScoreColumns;
        int totalEatenNum = 0, totalEatenScore = 0;
        int totalScore = 0, bestScore = 0;
    };

    void UploadData();
    void UploadResult(const std::string& json, const engine::Bytes& img);
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Process();

    engine::Ref<FileUploader> _uploader;
    std::string _jsonText;
    PrintedScoreData _data;
};

}  // namespace morvella
