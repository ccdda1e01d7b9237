#pragma once
// The share component as the forms see it: one picture with a subject and a text handed to
// the system share sheet, one share at a time. The base shares nothing and never calls back;
// the global scene places `SNSShare`.

#include <functional>
#include <memory>
#include <string>

#include "core/singletons/Singleton.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class BaseSNSShare : public Global::Singleton<BaseSNSShare> {
public:
    /// One share request.
    struct Contents {
        std::string _subject;
        std::string _text;
        std::string _url;  ///< not sent
        std::shared_ptr<engine::Texture2D> _image;
        std::string _imageFilename;
    };

    /// Starts a share unless one is under way; `callback` means only that the sheet was opened
    /// (or could not be).
    virtual void StartShare(const Contents& /*contents*/, std::function<void()> /*callback*/) {}
};

}  // namespace morvella
