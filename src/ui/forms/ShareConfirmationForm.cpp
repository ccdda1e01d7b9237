/*
 * Asks whether one photo is to be shared and, on yes, hands it over with a text. The button
 * listeners only set two flags; Process polls _closeRequest each frame, then reads _isShare to
 * choose between dropping the photo and starting the share. The photo has to be set before the
 * show, and the flags are cleared as the show begins.
 */
#include "ui/forms/ShareConfirmationForm.h"

#include <cctype>

#include "core/localization/LocalizationProvider.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapWaypointData.h"
#include "map/MapWaypointDataList.h"
#include "online/BaseSNSShare.h"

namespace morvella {

MV_REGISTER_COMPONENT(ShareConfirmationForm);

namespace {
const engine::Logger log{"ui"};
}

void ShareConfirmationForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_image", _image)("_buttonYes", _buttonYes)("_buttonNo", _buttonNo);
}

void ShareConfirmationForm::Start() {
    // Not the base's start: the root stays as the scene holds it.
    engine::Ref<ShareConfirmationForm> self(this);
    // The listeners capture a Ref instead of this, so a click that arrives after the form is gone
    // finds null and does nothing.
    if (engine::Button* yes = _buttonYes.get())
        yes->onClick().AddListener([self] {
            if (ShareConfirmationForm* form = self.get()) form->_closeRequest = form->_isShare = true;
        });
    if (engine::Button* no = _buttonNo.get())
        no->onClick().AddListener([self] {
            if (ShareConfirmationForm* form = self.get()) {
                form->_closeRequest = true;
                form->_isShare = false;
            }
        });
}

void ShareConfirmationForm::SetShareTexture(std::shared_ptr<engine::Texture2D> texture) {
    // The preview sprite is made from the texture before the move below empties the parameter.
    if (engine::Image* preview = _image.get())
        preview->set_sprite(texture ? engine::Sprite::Create(texture) : nullptr);
    _shareTexture = std::move(texture);
}

void ShareConfirmationForm::OnBeganToShow() {
    // The flags outlive a show: a Yes left from last time would end the next wait at once and
    // share again.
    _closeRequest = false;
    _isShare = false;
}

// "#Fun" and "#Fun " both give "#Fun in Coast" and a line feed for the stage "Coast"; an empty
// authored text gives "in Coast" with no leading blank.
std::string ShareConfirmationForm::ShareText(const std::string& authored, const std::string& stageName) {
    if (stageName.empty()) return authored;
    // The cast is needed because std::isspace is undefined for negative values, which bytes of
    // non-ASCII text have where char is signed.
    const bool endsInBlank = !authored.empty() && std::isspace(static_cast<unsigned char>(authored.back()));
    return authored + (endsInBlank || authored.empty() ? "" : " ") + "in " + stageName + "\n";
}

// Any missing piece on the way to the name yields an empty string, which ShareText takes as "no
// stage", so the share still goes ahead with the authored text.
std::string ShareConfirmationForm::StageNameInEnglish() {
    std::shared_ptr<PlayerSaveData> save = SaveDataStream::TryGetOrLoadPlayerSaveData();
    MVGameSettings* settings = MVGameSettings::main();
    LocalizationProvider* texts = LocalizationProvider::main();
    if (!save || !settings || !settings->waypointDataList() || !texts) return {};
    std::shared_ptr<MapWaypointData> waypoint =
        settings->waypointDataList()->GetWaypointData(save->currentProgressID());
    std::string name;
    if (!waypoint || !texts->TryGetText(waypoint->displayNameKey(), LanguageCode::ENG, name)) return {};
    return name;
}

engine::Routine ShareConfirmationForm::Process() {
    // Tested after each wait below: the form can be destroyed while the routine is suspended, and
    // then no member may be touched.
    const engine::Ref<ShareConfirmationForm> self(this);
    while (!_closeRequest) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    if (!_isShare) {
        _shareTexture.reset();
        co_return;
    }
    MVGameSettings* settings = MVGameSettings::main();
    BaseSNSShare::Contents contents;
    contents._subject = settings ? settings->shareSubject() : "Morvella";
    contents._text = ShareText(settings ? settings->shareText() : "#Morvella", StageNameInEnglish());
    contents._image = _shareTexture;
    contents._imageFilename = settings ? settings->shareImageTempFilename() : "MorvellaShareImage.png";
    log.Info("shareText: {}", contents._text);

    BaseSNSShare* share = BaseSNSShare::instance();
    if (!share) {
        log.Warning("[ShareConfirmationForm] no share component; nothing is shared");
        _shareTexture.reset();
        co_return;
    }
    // The flag lives on the heap with two owners: the callback may still write it after this
    // routine has ended, and the local keeps it alive for the raw pointer below.
    auto called = std::make_shared<bool>(false);
    share->StartShare(contents, [called] { *called = true; });
    // The predicate holds no owner: GCC 12 destroys a temporary of a co_await expression twice.
    const bool* done = called.get();
    co_await engine::WaitUntil([done] { return *done; });
    if (!self) co_return;
    _shareTexture.reset();
}

}  // namespace morvella
