#pragma once
// The upload tester scene's data-folder file: written when it wakes, unless it is there, so
// the tester has a file of our own in both of its folders.
//
//   {"type": "UploadTesterDevFiles", "filePath": "upload-test/Hello.txt", "text": "hello"}

#include <string>

#include "engine/scene/Component.h"

namespace morvella {

class UploadTesterDevFiles : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    std::string _filePath = "upload-test/Hello.txt";
    std::string _text = "Hello from the upload tester.\n";
};

}  // namespace morvella
