#pragma once
// Engine-private: the UI toolkit's share of the frame loop, made on first use by a canvas,
// a text or the event system. Opens SDL2_ttf and keeps the opened font faces by file, face
// and pixel size; keeps the enabled canvases for pointer hits; runs the event system's
// pointer work at the start of each frame, once input has been read.

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/EngineModule.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Canvas;

class UIModule final : public EngineModule {
public:
    UIModule();
    ~UIModule() override;

    /// The running engine's module, made on first use.
    static UIModule& Get();
    static UIModule* Current();

    /// The face at `pixelSize`, opened once; nullptr (logged once per file) when it cannot be.
    TTF_Font* Face(const std::string& file, int faceIndex, int pixelSize);

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// Enabled root canvases, in the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return _canvases; }

    /// Starts or stops the platform's text input (an input field has the focus or lost it).
    void SetTextInputActive(bool active);
    /// The platform's text input runs (some field has the focus).
    bool isTextInputActive() const { return _textInput; }
    /// Text typed (or queued by tests) since the last call.
    std::string TakeTypedText();
    void QueueTypedText(const std::string& text);

private:
    bool _ttfOpen = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> _faces;
    std::map<std::string, bool> _failedFiles;
    std::vector<Canvas*> _canvases;
    std::mutex _typedLock;
    std::string _typed;
    bool _watching = false;
    bool _textInput = false;
};

}  // namespace engine
