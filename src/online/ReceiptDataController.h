#pragma once
// The run's score receipt posted to the receipt server: the breakdown as compact JSON and a
// 300-pixel-wide RGB picture of the run, two file parts of one multipart form. The stage's
// controller keeps the picture (taken when the scene calls SaveScreenshot) and the receipt
// (made when the stage ends); the upload runs on the controller and is cancelled when the
// controller goes with its scene. Nothing is sent without a picture, with online services
// off, to an address that is not https:// with a host, or with a field name that could break
// the form's headers; the server's answer is not read.
//
//   {"type": "ReceiptDataController", "_targetCamera": "Receipt Camera"}

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/localization/LanguageCode.h"
#include "core/localization/LocalizationKey.h"
#include "core/singletons/Singleton.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Camera.h"
#include "engine/routines/Routine.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

/// One receipt line: a score kind's English text, how often it was earned and its total.
struct ReceiptColumn {
    std::string name;
    int num = 0;
    int total = 0;
};

struct ReceiptSection {
    std::string headerText;
    std::vector<ReceiptColumn> scoreColumns;
    int totalCount = 0;
    int totalScore = 0;
};

/// The receipt the stage end sends, flat: per category its columns and two totals.
struct OldReceiptData {
    explicit OldReceiptData(std::string agent = {}) : userAgent(std::move(agent)) {}
    std::string userAgent;
    std::vector<ReceiptColumn> itemScoreColumns;
    int totalItemNum = 0;
    int totalItemScore = 0;
    std::vector<ReceiptColumn> otherScoreColumns;
    int totalOtherNum = 0;
    int totalOtherScore = 0;
    std::vector<ReceiptColumn> attachScoreColumns;
    int totalAttachNum = 0;
    int totalAttachScore = 0;
    std::vector<ReceiptColumn> eatenScoreColumns;
    int totalEatenNum = 0;
    int totalEatenScore = 0;
    int totalScore = 0;
    int bestScore = 0;
};

/// The same receipt in sections, with the player's name.
struct ReceiptData {
    std::string userAgent;
    std::string userName;
    std::optional<ReceiptSection> itemSection, otherSection, attachSection, eatenSection;
    int totalScore = 0;
    int bestScore = 0;
};

/// The JSON of the records, keys in declaration order.
nlohmann::ordered_json ToJson(const OldReceiptData& receipt);
nlohmann::ordered_json ToJson(const ReceiptData& receipt);

namespace ReceiptDataHelper {

/// The picture from `camera` (the main camera when null): `width` wide, as tall as the
/// screen's shape asks (rounded up), RGB PNG; empty when it cannot be rendered.
engine::Bytes TakeScreenshot(engine::Camera* camera, int width);
/// ceil(width * screenHeight / screenWidth).
int PictureHeight(int width, int screenWidth, int screenHeight);

OldReceiptData CreateOldReceiptData();
ReceiptData CreateReceiptData();
/// Empty when the run has no entries of the category.
std::optional<ReceiptSection> CreateReceiptSection(ScoreData::ScoreType type, LanguageCode language);
OldReceiptData CreateOldDummyReceiptData();
ReceiptSection CreateDummyReceiptSection(ScoreData::ScoreType type, int num, LanguageCode language);

/// A part's file name and type from its bytes: a PNG gets "<name>.png" and "image/png",
/// anything else "<name>.dat" and "application/octet-stream".
engine::WebFormPart BinaryPart(const std::string& fieldName, engine::Bytes bytes);
/// The two parts, text first; empty when the JSON is empty, the picture is missing or a field
/// name of the save record is not a plain header value (empty, a quote, backslash, CR or LF).
std::vector<engine::WebFormPart> CreateUploadForm(const std::string& json, const engine::Bytes& image);
/// Whether a form field name is a plain header value: not empty, no quote, backslash, CR or LF.
bool IsPlainFieldName(const std::string& name);
/// Whether a receipt may go to `url`: https:// with a host.
bool IsUploadAddress(const std::string& url);

using UploadCallback = std::function<void(bool ok, const std::string& text)>;
/// POSTs the form with a time-out of `timeoutSeconds` (0: none); the callback, when set, gets
/// (false, the error) for a network error, else (true, the reply's headers, one a line).
/// `request` receives the request so that its owner can cancel it.
engine::Routine UploadProcess(const std::string& url, const std::vector<engine::WebFormPart>& form,
                              const UploadCallback& callback, int timeoutSeconds,
                              std::shared_ptr<engine::WebRequest>* request = nullptr);

}  // namespace ReceiptDataHelper

class ReceiptDataController : public Global::Singleton<ReceiptDataController> {
public:
    /// Takes the picture now, from the target camera.
    void SaveScreenshot();
    /// Builds the run's receipt while the score store is still complete.
    virtual void PrepareOldReceiptData();
    /// Starts posting the prepared receipt and picture, when both exist and sending is allowed.
    virtual engine::RoutineHandle UploadOldReceiptData();
    void PrepareReceiptData();
    engine::RoutineHandle UploadReceiptData();

    const engine::Bytes& ssData() const { return _ssData; }
    void set_ssData(engine::Bytes png) { _ssData = std::move(png); }
    const std::optional<OldReceiptData>& oldReceiptData() const { return _oldReceiptData; }
    const std::optional<ReceiptData>& receiptData() const { return _receiptData; }
    engine::Camera* targetCamera() const { return _targetCamera.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void OnDestroy() override;

private:
    engine::Routine Upload(const std::string& json);

    engine::Ref<engine::Camera> _targetCamera;
    engine::Bytes _ssData;
    std::optional<ReceiptData> _receiptData;
    std::optional<OldReceiptData> _oldReceiptData;
    std::shared_ptr<engine::WebRequest> _request;
};

}  // namespace morvella
