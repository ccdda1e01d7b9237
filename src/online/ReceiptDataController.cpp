/*
 * Turns the score store's entries into a receipt, renders a picture and posts both as one form.
 * SaveScreenshot and the Prepare methods fill the controller's members; an Upload method called
 * afterwards starts nothing unless the picture and its own receipt are there. The private Upload
 * then takes permission, address and field names from the save record, builds the form and waits
 * on UploadProcess, which hands out the running request through `_request` so that OnDestroy can
 * cancel it. The flat and the sectioned receipt both draw on CreateReceiptSection.
 */
#include "online/ReceiptDataController.h"

#include <cmath>

#include "core/localization/LocalizationProvider.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/platform/WebService.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "stage/scoring/BaseScoreStore.h"

namespace morvella {

MV_REGISTER_COMPONENT(ReceiptDataController);

namespace {

// "No receipt server" is said once a process run; each engine run starts over.
bool toldNoServer = false;
// Exists for its initialiser, which registers the reset; the value itself is not read, hence the
// attribute.
[[maybe_unused]] const bool toldNoServerReset =
    engine::ProcessState::Register("receipt server notice", [] { toldNoServer = false; });

const engine::Logger log{"online"};
constexpr int kPictureWidth = 300;
constexpr int kUploadTimeoutSeconds = 5;
// The order in which the flat receipts are filled. For the dummy receipt it is also the order in
// which random numbers are drawn.
constexpr ScoreData::ScoreType kOrder[] = {ScoreData::ScoreType::Item, ScoreData::ScoreType::Other,
                                           ScoreData::ScoreType::Attach, ScoreData::ScoreType::Eaten};

// Starting from array() matters: a default JSON value is null, so a category without columns would
// otherwise be written as null instead of [].
nlohmann::ordered_json ColumnsJson(const std::vector<ReceiptColumn>& columns) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const ReceiptColumn& c : columns) {
        nlohmann::ordered_json column;
        column["name"] = c.name;
        column["num"] = c.num;
        column["total"] = c.total;
        out.push_back(std::move(column));
    }
    return out;
}

// An absent section becomes JSON null, so its key still appears in the receipt.
nlohmann::ordered_json SectionJson(const std::optional<ReceiptSection>& section) {
    if (!section) return nullptr;
    nlohmann::ordered_json out;
    out["headerText"] = section->headerText;
    out["scoreColumns"] = ColumnsJson(section->scoreColumns);
    out["totalCount"] = section->totalCount;
    out["totalScore"] = section->totalScore;
    return out;
}

// The unknown text is set first, so it is what comes back when there is no provider.
std::string TextIn(LocalizationKey key, LanguageCode language) {
    std::string text = LocalizationProvider::kUnknownText;
    if (const LocalizationProvider* provider = LocalizationProvider::main())
        provider->TryGetText(key, language, text);
    return text;
}

// The first entry whose number matches the type wins. Without settings, keys or a matching entry
// the header is an empty string, not the unknown text that TextIn starts from.
std::string HeaderText(ScoreData::ScoreType type, LanguageCode language) {
    const MVGameSettings* settings = MVGameSettings::main();
    const MVLocalizationSettings* keys = settings ? settings->mvLocalizationSettings().get() : nullptr;
    if (!keys) return {};
    for (const MVLocalizationSettings::ScoreTypeKey& entry : keys->scoreTypeKeys())
        if (entry.type == static_cast<int>(type)) return TextIn(entry.key, language);
    return {};
}

// Reads the saved record of the waypoint selected in the list, so the result depends on the
// selection at the time of the call. No selection, no save or no record for that stage gives 0.
int SavedBestScore() {
    const MVGameSettings* settings = MVGameSettings::main();
    const auto waypoints = settings ? settings->waypointDataList() : nullptr;
    const std::shared_ptr<MapWaypointData> waypoint = waypoints ? waypoints->selected() : nullptr;
    const std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (!waypoint || !save) return 0;
    const StageSaveData* record = save->stageSaveDataList().GetStageSaveData(waypoint->id());
    return record ? record->score() : 0;
}

/// The three flat fields of a category.
struct FlatCategory {
    // These point into the receipt given to Flat and are valid only as long as it lives.
    std::vector<ReceiptColumn>* columns;
    int* num;
    int* score;
};

// Eaten leaves the switch and is served by the last return, which gives the function a result on
// every path. A new score type needs its own case, or it would land in the eaten fields.
FlatCategory Flat(OldReceiptData& receipt, ScoreData::ScoreType type) {
    switch (type) {
        case ScoreData::ScoreType::Item:
            return {&receipt.itemScoreColumns, &receipt.totalItemNum, &receipt.totalItemScore};
        case ScoreData::ScoreType::Other:
            return {&receipt.otherScoreColumns, &receipt.totalOtherNum, &receipt.totalOtherScore};
        case ScoreData::ScoreType::Attach:
            return {&receipt.attachScoreColumns, &receipt.totalAttachNum, &receipt.totalAttachScore};
        case ScoreData::ScoreType::Eaten:
            break;
    }
    return {&receipt.eatenScoreColumns, &receipt.totalEatenNum, &receipt.totalEatenScore};
}

void Fill(OldReceiptData& receipt, ScoreData::ScoreType type, const ReceiptSection& section) {
    FlatCategory flat = Flat(receipt, type);
    *flat.columns = section.scoreColumns;
    *flat.num = section.totalCount;
    *flat.score = section.totalScore;
}

}  // namespace

// Each category is written even when the run had nothing in it, as an empty array and two zeros;
// the sectioned form writes null there.
nlohmann::ordered_json ToJson(const OldReceiptData& r) {
    nlohmann::ordered_json j;
    j["userAgent"] = r.userAgent;
    j["itemScoreColumns"] = ColumnsJson(r.itemScoreColumns);
    j["totalItemNum"] = r.totalItemNum;
    j["totalItemScore"] = r.totalItemScore;
    j["otherScoreColumns"] = ColumnsJson(r.otherScoreColumns);
    j["totalOtherNum"] = r.totalOtherNum;
    j["totalOtherScore"] = r.totalOtherScore;
    j["attachScoreColumns"] = ColumnsJson(r.attachScoreColumns);
    j["totalAttachNum"] = r.totalAttachNum;
    j["totalAttachScore"] = r.totalAttachScore;
    j["eatenScoreColumns"] = ColumnsJson(r.eatenScoreColumns);
    j["totalEatenNum"] = r.totalEatenNum;
    j["totalEatenScore"] = r.totalEatenScore;
    j["totalScore"] = r.totalScore;
    j["bestScore"] = r.bestScore;
    return j;
}

// The overload for the sectioned receipt; its keys come out in the order they are added here,
// because ordered_json keeps insertion order.
nlohmann::ordered_json ToJson(const ReceiptData& r) {
    nlohmann::ordered_json j;
    j["userAgent"] = r.userAgent;
    j["userName"] = r.userName;
    j["itemSection"] = SectionJson(r.itemSection);
    j["otherSection"] = SectionJson(r.otherSection);
    j["attachSection"] = SectionJson(r.attachSection);
    j["eatenSection"] = SectionJson(r.eatenSection);
    j["totalScore"] = r.totalScore;
    j["bestScore"] = r.bestScore;
    return j;
}

// ---- helpers -------------------------------------------------------------------------------

int ReceiptDataHelper::PictureHeight(int width, int screenWidth, int screenHeight) {
    // Without a usable screen size the picture is square, which also avoids dividing by zero.
    if (screenWidth <= 0 || screenHeight <= 0) return width;
    // The cast keeps the ratio fractional. A width of 300 on a 1080 by 1920 screen gives 533.33,
    // so 534; on 1920 by 1080 it gives 168.75, so 169.
    return static_cast<int>(std::ceil(width * (static_cast<double>(screenHeight) / screenWidth)));
}

// Renders the camera once, on the spot, into a temporary target instead of copying the screen, so
// the height is worked out from the screen's shape first.
engine::Bytes ReceiptDataHelper::TakeScreenshot(engine::Camera* camera, int width) {
    const int height = PictureHeight(width, engine::Screen::width(), engine::Screen::height());
    if (!camera) camera = engine::Camera::main();
    if (!camera) {
        log.Warning("Receipt picture: no camera");
        return {};
    }
    auto target = std::make_shared<engine::RenderTexture>(width, height);
    // Kept so that the camera can go back to whatever it was drawing into before.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture();
    camera->set_targetTexture(target);
    camera->Render();
    engine::Texture2D picture(width, height);
    const bool read = picture.ReadPixels(target.get(), {0, 0, width, height});
    // Restored before the result of the read is looked at, so a failed read does not leave the
    // camera drawing into the temporary target.
    camera->set_targetTexture(std::move(previous));
    if (!read) return {};
    return picture.EncodeToRGBPNG();
}

// One line per entry of the store's earning list. The section's score is summed from these lines,
// while its count is the store's own figure for the type, which also decides whether there is a
// section at all.
std::optional<ReceiptSection> ReceiptDataHelper::CreateReceiptSection(ScoreData::ScoreType type,
                                                                      LanguageCode language) {
    BaseScoreStore* store = BaseScoreStore::instance();
    const int n = store ? store->GetTypeCount(type) : 0;
    if (n <= 0) return std::nullopt;
    ReceiptSection section;
    section.headerText = HeaderText(type, language);
    for (const BaseScoreStore::ScoreColumn& column : store->GetEarningList(type)) {
        ReceiptColumn line;
        // An entry without a score kind still gets a line, under the unknown text, so its total
        // stays in the sum.
        line.name = column.column ? TextIn(column.column->localizationKey, language)
                                  : LocalizationProvider::kUnknownText;
        line.num = column.count;
        line.total = column.CalcTotalScore();
        section.totalScore += line.total;
        section.scoreColumns.push_back(std::move(line));
    }
    section.totalCount = n;
    return section;
}

// A category without a section keeps the defaults of the flat record: no columns and zero totals.
OldReceiptData ReceiptDataHelper::CreateOldReceiptData() {
    OldReceiptData receipt(engine::Application::deviceModel());
    for (ScoreData::ScoreType type : kOrder)
        if (std::optional<ReceiptSection> section = CreateReceiptSection(type, LanguageCode::ENG))
            Fill(receipt, type, *section);
    // The grand total is asked of the store, not added up from the sections, and stays 0 without a
    // store.
    if (BaseScoreStore* store = BaseScoreStore::instance()) receipt.totalScore = store->CalcTotalScore();
    receipt.bestScore = SavedBestScore();
    return receipt;
}

// The sectioned counterpart of CreateOldReceiptData: absent categories stay empty optionals, and
// the user name stays empty when there is no save record.
ReceiptData ReceiptDataHelper::CreateReceiptData() {
    ReceiptData receipt;
    receipt.userAgent = engine::Application::deviceModel();
    if (std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData())
        receipt.userName = save->playerName();
    receipt.itemSection = CreateReceiptSection(ScoreData::ScoreType::Item, LanguageCode::ENG);
    receipt.otherSection = CreateReceiptSection(ScoreData::ScoreType::Other, LanguageCode::ENG);
    receipt.attachSection = CreateReceiptSection(ScoreData::ScoreType::Attach, LanguageCode::ENG);
    receipt.eatenSection = CreateReceiptSection(ScoreData::ScoreType::Eaten, LanguageCode::ENG);
    if (BaseScoreStore* store = BaseScoreStore::instance()) receipt.totalScore = store->CalcTotalScore();
    receipt.bestScore = SavedBestScore();
    return receipt;
}

// Makes `num` random lines without touching the score store. The type picks only the header; the
// kinds are drawn from the whole dictionary, so a line need not belong to the section's category.
ReceiptSection ReceiptDataHelper::CreateDummyReceiptSection(ScoreData::ScoreType type, int num,
                                                            LanguageCode language) {
    ReceiptSection section;
    section.headerText = HeaderText(type, language);
    const MVGameSettings* settings = MVGameSettings::main();
    const DictionaryObject* dictionary = settings ? settings->scoreDictionary().get() : nullptr;
    for (int i = 0; i < num; ++i) {
        const int count = engine::Random::Range(1, 10);
        const std::shared_ptr<ScoreData> kind =
            dictionary ? dictionary->Dict().GetRandom<ScoreData>() : nullptr;
        ReceiptColumn line;
        line.name = kind ? TextIn(kind->localizationKey, language) : LocalizationProvider::kUnknownText;
        line.num = count;
        // A line without a kind scores 0 but its count still goes into the section's total count.
        // A kind worth 50 drawn with a count of 3 adds 150.
        line.total = kind ? kind->score * count : 0;
        section.totalCount += count;
        section.totalScore += line.total;
        section.scoreColumns.push_back(std::move(line));
    }
    return section;
}

// Unlike the real receipt, a category may come out with a header and no lines, when the number
// drawn for it is 0.
OldReceiptData ReceiptDataHelper::CreateOldDummyReceiptData() {
    OldReceiptData receipt(engine::Application::deviceModel());
    for (ScoreData::ScoreType type : kOrder)
        Fill(receipt, type, CreateDummyReceiptSection(type, engine::Random::Range(0, 5), LanguageCode::ENG));
    // Drawn on their own, so neither figure agrees with the sections' sums or with the other.
    receipt.totalScore = engine::Random::Range(5000, 10000);
    receipt.bestScore = engine::Random::Range(5000, 10000);
    return receipt;
}

engine::WebFormPart ReceiptDataHelper::BinaryPart(const std::string& fieldName, engine::Bytes bytes) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Nine bytes are asked for, the eight of the PNG signature and at least one more, so a bare
    // signature counts as plain data. The test is finished before `bytes` is moved into the part
    // below.
    const bool png = bytes.size() >= 9 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin());
    return engine::WebFormPart::File(fieldName, fieldName + (png ? ".png" : ".dat"),
                                     png ? "image/png" : "application/octet-stream", std::move(bytes));
}

// An empty form is the refusal, and Upload sends nothing when it gets one.
std::vector<engine::WebFormPart> ReceiptDataHelper::CreateUploadForm(const std::string& json,
                                                                     const engine::Bytes& image) {
    if (json.empty() || image.empty()) return {};
    const std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    const std::string textField = save ? save->formTextField() : std::string();
    const std::string imageField = save ? save->formImageField() : std::string();
    if (!ReceiptDataHelper::IsPlainFieldName(textField) || !ReceiptDataHelper::IsPlainFieldName(imageField)) {
        log.Warning(
            "Receipt upload: a form field name is empty or holds a quote, backslash or line break; "
            "nothing is sent");
        return {};
    }
    std::vector<engine::WebFormPart> form;
    // The JSON goes in as raw bytes. Its opening brace does not match the PNG signature, so this
    // part is named .dat and typed as an octet stream.
    form.push_back(BinaryPart(textField, engine::Bytes(json.begin(), json.end())));
    form.push_back(BinaryPart(imageField, image));
    return form;
}

/// A header value must not end its line or open a quoted text.
bool ReceiptDataHelper::IsPlainFieldName(const std::string& name) {
    // BinaryPart builds the file name from the field name, so this one test covers both.
    return !name.empty() && name.find_first_of("\"\\\r\n") == std::string::npos;
}

bool ReceiptDataHelper::IsUploadAddress(const std::string& url) {
    static constexpr std::string_view kScheme = "https://";
    if (url.rfind(kScheme, 0) != 0) return false;
    const std::string_view rest = std::string_view(url).substr(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    return !rest.substr(0, hostEnd).empty();
}

// Since `url` and `form` are references, they are used only to build the request, before the first
// wait.
engine::Routine ReceiptDataHelper::UploadProcess(const std::string& url,
                                                 const std::vector<engine::WebFormPart>& form,
                                                 const UploadCallback& callbackIn, int timeoutSeconds,
                                                 std::shared_ptr<engine::WebRequest>* request) {
    // Copies: what the caller passed need not outlive the first wait.
    const UploadCallback callback = callbackIn;
    std::shared_ptr<engine::WebRequest> sent = engine::WebService::Main().Send(
        engine::WebRequestDef::PostForm(url, form, static_cast<float>(timeoutSeconds)));
    // Handed out before the wait; afterwards the owner would have nothing to cancel while the
    // request is running.
    if (request) *request = sent;
    co_await engine::WaitForOperation(sent);
    // A cancelled request ends without a callback, so an owner being torn down is not called back.
    if (!callback || sent->result() == engine::WebResult::Cancelled) co_return;
    // Success for the callback means only that there was no network error; the server's status
    // code is not looked at.
    if (sent->IsNetworkError()) {
        callback(false, sent->error());
        co_return;
    }
    std::string headers;
    for (const auto& [name, value] : sent->responseHeaders()) headers += name + ": " + value + "\n";
    callback(true, headers);
}

// ---- the stage's controller ---------------------------------------------------------------

void ReceiptDataController::Reflect(engine::Reflector& r) {
    // This string is the key in the scene data, so renaming it would cut existing scenes off from
    // their camera.
    r("_targetCamera", _targetCamera);
}

void ReceiptDataController::OnDestroy() {
    // Cancelling has to come before the reset: UploadProcess holds its own pointer to the request,
    // so dropping this one alone would not stop it.
    if (_request) _request->Cancel();
    _request.reset();
    _ssData.clear();
    _receiptData.reset();
    _oldReceiptData.reset();
}

// Replaces the earlier picture even when the new one fails. The empty result then keeps both
// upload methods from starting.
void ReceiptDataController::SaveScreenshot() {
    _ssData.clear();
    _ssData = ReceiptDataHelper::TakeScreenshot(_targetCamera.get(), kPictureWidth);
}

// Takes a snapshot: later changes in the score store do not reach the receipt until this is called
// again.
void ReceiptDataController::PrepareOldReceiptData() {
    _oldReceiptData = ReceiptDataHelper::CreateOldReceiptData();
}

void ReceiptDataController::PrepareReceiptData() {
    _receiptData = ReceiptDataHelper::CreateReceiptData();
}

// Returns an empty handle when the picture or the flat receipt is missing. A started routine may
// still end without sending, as Upload makes its own checks.
engine::RoutineHandle ReceiptDataController::UploadOldReceiptData() {
    if (_ssData.empty() || !_oldReceiptData) return {};
    return StartRoutine(Upload(ToJson(*_oldReceiptData).dump()));
}

engine::RoutineHandle ReceiptDataController::UploadReceiptData() {
    if (_ssData.empty() || !_receiptData) return {};
    // The log gets a copy indented by two spaces; the text that is posted is the compact form.
    log.Info("Receipt:\n{}", ToJson(*_receiptData).dump(2));
    return StartRoutine(Upload(ToJson(*_receiptData).dump()));
}

// The checks run from the player's setting to the address to the form, and each ends the routine
// quietly or with a log line. Callers cannot tell a refusal from a finished upload by the handle.
engine::Routine ReceiptDataController::Upload(const std::string& jsonIn) {
    // The argument is a temporary string of the caller, so the text is copied into the routine
    // before anything waits.
    const std::string json = jsonIn;
    const std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    if (!save || !save->enableOnlineServices()) co_return;
    if (save->receiptServerURL().empty()) {
        // A missing server is an ordinary setup, so it is logged as information and once, while a
        // malformed address warns each time.
        if (!toldNoServer) log.Info("Receipt upload: no receipt server is set; receipts are not sent");
        toldNoServer = true;
        co_return;
    }
    const std::string url = save->urlToUploadReceiptData();
    if (!ReceiptDataHelper::IsUploadAddress(url)) {
        log.Warning("Receipt upload: the address is not https:// with a host; nothing is sent");
        co_return;
    }
    // The form holds its own copy of the picture, so a later SaveScreenshot does not change what
    // is being sent.
    std::vector<engine::WebFormPart> form = ReceiptDataHelper::CreateUploadForm(json, _ssData);
    if (form.empty()) co_return;
    // The empty braces mean no callback. `url` and `form` are passed by reference and stay alive
    // because this routine waits for the inner one; `_request` is a member, so its address holds
    // as long as the controller.
    engine::RoutineHandle waiting =
        StartRoutine(ReceiptDataHelper::UploadProcess(url, form, {}, kUploadTimeoutSeconds, &_request));
    co_await waiting;
    // Lets go of the finished request, so that OnDestroy has nothing left to cancel.
    _request.reset();
}

}  // namespace morvella
