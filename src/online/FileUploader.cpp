/*
 * Builds a multipart form from an optional picture and an optional text, posts it and logs the
 * reply. The two upload routines are thin fronts that supply either a path or bytes and then wait
 * on Post, where the request is made. Integrator reaches them from a scene, with its own text or
 * with a caller's result. Progress lines go through one queue shared by the whole process, which a
 * DebugDhisplay drains when it updates, so lines can be queued before a display exists.
 */
#include "online/FileUploader.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebService.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "online/ReceiptDataController.h"

namespace morvella {

MV_REGISTER_COMPONENT(DebugDhisplay);
MV_REGISTER_COMPONENT(FileUploader);
MV_REGISTER_COMPONENT(Integrator);
MV_REGISTER_METHOD(Integrator, UploadData);

namespace {
const engine::Logger log{"online"};

// Lines queued for the on-screen log and not yet shown; each engine run starts with none.
std::vector<std::string>& QueuedLines() {
    // Built on first use, so a line can be added whatever order the static objects of other files
    // start in.
    static std::vector<std::string> lines;
    return lines;
}
// Nothing reads the flag; initialising it is what registers the clearing with the engine.
[[maybe_unused]] const bool queuedLinesReset =
    engine::ProcessState::Register("upload log lines", [] { QueuedLines().clear(); });
}  // namespace

std::vector<std::string>& DebugDhisplay::TextBuffer() {
    return QueuedLines();
}

void DebugDhisplay::AddLine(const std::string& line) {
    TextBuffer().push_back(line);
}

void DebugDhisplay::Reflect(engine::Reflector& r) {
    r("text", _text);
}

// The first display to update empties the queue, so with two in a scene a given line reaches only
// one of them. The builder is never cleared: after "a" and later "b" the text is set to both
// lines. With no text object the lines are still taken and kept, and appear with the next batch
// after one is set.
void DebugDhisplay::Update() {
    std::vector<std::string>& buffer = TextBuffer();
    if (buffer.empty()) return;
    for (const std::string& line : buffer) _textBuilder << line << '\n';
    buffer.clear();
    if (engine::Text* text = _text.get()) text->set_text(_textBuilder.str());
}

void FileUploader::Reflect(engine::Reflector& r) {
    r("postURI", _postURI)("imageFieldName", _imageFieldName)("jsonFieldName", _jsonFieldName);
}

void FileUploader::UploadFile(const std::string& imagePath, const std::string& jsonText) {
    StartRoutine(UploadProcess(imagePath, jsonText));
}

// The text comes first here but second in the overload above. Two strings select the path version,
// so the type of the second argument decides which one runs.
void FileUploader::UploadFile(const std::string& json, const engine::Bytes& img) {
    StartRoutine(UploadProcess_v1(json, img));
}

engine::Routine FileUploader::UploadProcess(const std::string& imagePathIn, const std::string& jsonTextIn) {
    // Copies kept in this routine for the one it waits on.
    const std::string imagePath = imagePathIn;
    const std::string jsonText = jsonTextIn;
    const engine::Bytes none;
    engine::RoutineHandle waiting = StartRoutine(Post(imagePath, none, jsonText, true));
    co_await waiting;
}

engine::Routine FileUploader::UploadProcess_v1(const std::string& jsonIn, const engine::Bytes& imgIn) {
    const std::string json = jsonIn;
    const engine::Bytes img = imgIn;
    const std::string noPath;
    // The empty path keeps Post from reading a file, so the bytes given here are the ones sent.
    engine::RoutineHandle waiting2 = StartRoutine(Post(noPath, img, json, false));
    co_await waiting2;
}

// Sends one form and waits for the reply. A path takes precedence over the bytes, because the file
// is read into the same buffer. An empty picture or text leaves out its part; with both empty the
// form is still posted, without parts.
engine::Routine FileUploader::Post(const std::string& imagePathIn, const engine::Bytes& imageIn,
                                   const std::string& jsonIn, bool report) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::string imagePath = imagePathIn;
    const std::string json = jsonIn;
    engine::Bytes image = imageIn;
    if (report) DebugDhisplay::AddLine("Making form.");
    if (!imagePath.empty()) {
        if (!engine::Files::TryReadBytes(imagePath, image)) {
            log.Warning("FileUploader: the picture {} cannot be read; the text goes alone", imagePath);
            // Whatever a failed read left in the buffer must not go out as a picture; emptying it
            // drops the part below.
            image.clear();
        }
    }
    std::vector<engine::WebFormPart> form;
    if (!image.empty()) form.push_back(ReceiptDataHelper::BinaryPart(_imageFieldName, image));
    if (!json.empty())
        form.push_back(
            ReceiptDataHelper::BinaryPart(_jsonFieldName, engine::Bytes(json.begin(), json.end())));
    std::shared_ptr<engine::WebRequest> request =
        engine::WebService::Main().Send(engine::WebRequestDef::PostForm(_postURI, std::move(form)));
    if (report) DebugDhisplay::AddLine("Send request.");
    // This frame shares ownership of the request, so the reply can still be read after the wait.
    co_await engine::WaitForOperation(request);
    if (request->IsNetworkError()) {
        if (report) DebugDhisplay::AddLine("request error");
        log.Warning("FileUploader: {}", request->error());
        co_return;
    }
    if (report) DebugDhisplay::AddLine("request success");
    log.Info("FileUploader: HTTP {}", request->statusCode());
    for (const auto& [name, value] : request->responseHeaders()) log.Info("{}:{}", name, value);
    log.Info("{}", request->text());
}

void Integrator::Reflect(engine::Reflector& r) {
    // The receipt's fields are written as keys of the component itself, not as a nested object, so
    // their names must not clash with the component's own.
    r("uploader", _uploader)("jsonText", _jsonText)("userAgent", _data.userAgent)("itemScoreColumns",
                                                                                  _data.itemScoreColumns);
    r("totalItemNum", _data.totalItemNum)("totalItemScore", _data.totalItemScore)("attachScoreColumns",
                                                                                  _data.attachScoreColumns);
    r("totalAttachNum", _data.totalAttachNum)("totalAttachScore", _data.totalAttachScore)(
        "eatenScoreColumns", _data.eatenScoreColumns)("totalEatenNum", _data.totalEatenNum);
    r("totalEatenScore", _data.totalEatenScore)("totalScore", _data.totalScore)("bestScore", _data.bestScore);
}

void Integrator::UploadData() {
    // Queued before the uploader is tested, so the line appears even when there is nothing to
    // start.
    DebugDhisplay::AddLine("Start process.");
    if (_uploader) StartRoutine(Process());
}

engine::Routine Integrator::Process() {
    FileUploader* uploader = _uploader.get();
    if (!uploader) co_return;
    // The empty path makes this a text-only post. UploadProcess is waited on from this component,
    // while the Post inside it is started on the uploader.
    engine::RoutineHandle waiting3 = StartRoutine(uploader->UploadProcess({}, _jsonText));
    co_await waiting3;
}

// Runs on the uploader rather than on this component, unlike UploadData, and the caller gets no
// handle to wait on.
void Integrator::UploadResult(const std::string& json, const engine::Bytes& img) {
    if (FileUploader* uploader = _uploader.get())
        uploader->StartRoutine(uploader->UploadProcess_v1(json, img));
}

}  // namespace morvella
