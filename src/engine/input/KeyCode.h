#pragma once
// Keyboard keys by what is printed on them (US layout names), independent of SDL.

#include <string_view>

namespace engine {

// clang-format off
#define MV_KEY_CODES(X)                                                                                    \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T)    \
    X(U) X(V) X(W) X(X) X(Y) X(Z)                                                                          \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)    \
    X(Space) X(Return) X(Escape) X(Backspace) X(Tab) X(Delete) X(Insert) X(Home) X(End) X(PageUp)          \
    X(PageDown) X(LeftArrow) X(RightArrow) X(UpArrow) X(DownArrow) X(LeftShift) X(RightShift)              \
    X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(Minus) X(Equals) X(Comma) X(Period) X(Slash)   \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)

enum class KeyCode : int {
    None = 0,
#define MV_KEY_ENUM(name) name,
    MV_KEY_CODES(MV_KEY_ENUM)
#undef MV_KEY_ENUM
    Count
};
// clang-format on

/// "Space", "LeftControl", "A", "Alpha1"... ("None" for None).
std::string_view KeyCodeName(KeyCode key);
/// The key of a name as KeyCodeName gives it; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
