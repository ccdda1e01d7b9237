/*
 * Holds what the interface shares: open font faces, the canvas list and typed text. Faces open on
 * demand in Face and stay open until the destructor, so callers must not close them. Typed text
 * comes from SDL's event watch through QueueTypedText and is collected by TakeTypedText.
 */
#include "engine/ui/UIModule.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
const Logger log{"ui"};
UIModule* gCurrent = nullptr;

/// Sees SDL's text-input events as they are queued, before the input module polls them.
int WatchText(void* module, SDL_Event* event) {
    if (event->type == SDL_TEXTINPUT) static_cast<UIModule*>(module)->QueueTypedText(event->text.text);
    return 0;
}
}  // namespace

UIModule::UIModule() {
    gCurrent = this;
}

UIModule::~UIModule() {
    // The watch holds a pointer to this module, so it is removed before the members go.
    if (_watching) SDL_DelEventWatch(&WatchText, this);
    if (_textInput && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    // Faces must be closed before TTF_Quit; a null entry stands for a failed opening.
    for (auto& [key, face] : _faces)
        if (face) TTF_CloseFont(face);
    _faces.clear();
    if (_ttfOpen) TTF_Quit();
    if (gCurrent == this) gCurrent = nullptr;
}

UIModule& UIModule::Get() {
    return *Engine::Current().GetOrCreateModule<UIModule>();
}

UIModule* UIModule::Current() {
    // Creates nothing, and gives nullptr when there is no engine.
    return Engine::Exists() ? Engine::Current().FindModule<UIModule>() : nullptr;
}

TTF_Font* UIModule::Face(const std::string& file, int faceIndex, int pixelSize) {
    auto key = std::make_tuple(file, faceIndex, pixelSize);
    if (auto it = _faces.find(key); it != _faces.end()) return it->second;
    if (!_ttfOpen) {
        if (TTF_Init() != 0) {
            log.Error("SDL2_ttf could not start: {}", TTF_GetError());
            // The failure is stored under this key, so it is not tried again; another key calls
            // TTF_Init anew.
            return _faces[key] = nullptr;
        }
        _ttfOpen = true;
    }
    TTF_Font* face = TTF_OpenFontIndex(file.c_str(), pixelSize, faceIndex);
    if (!face && !_failedFiles[file]) {
        _failedFiles[file] = true;
        log.Error("font '{}' (face {}) could not be opened: {}", file, faceIndex, TTF_GetError());
    }
    return _faces[key] = face;
}

void UIModule::AddCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

void UIModule::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

}  // namespace engine

namespace engine {

void UIModule::SetTextInputActive(bool active) {
    if (active == _textInput) return;
    _textInput = active;
    // Without SDL video the wish is still recorded, so isTextInputActive answers correctly.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Added once and kept through later stops, until the destructor removes it.
    if (active && !_watching) {
        SDL_AddEventWatch(&WatchText, this);
        _watching = true;
    }
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

std::string UIModule::TakeTypedText() {
    // SDL may call an event watch from another thread, hence the lock.
    std::lock_guard<std::mutex> lock(_typedLock);
    std::string typed;
    typed.swap(_typed);
    return typed;
}

void UIModule::QueueTypedText(const std::string& text) {
    std::lock_guard<std::mutex> lock(_typedLock);
    // A piece that does not fit is dropped whole, so no character is split: with 4090 bytes
    // waiting, 6 more fit and 7 do not.
    if (_typed.size() + text.size() <= 4096) _typed += text;  // nobody is reading: keep it bounded
}

}  // namespace engine
