/*
 * Keeps debug lines in one process-wide store and draws them, with optional physics outlines, over
 * a camera's picture. Gizmo and arrow calls all end in DrawLine, which stores a line with its
 * expiry time only while the overlay is on. A module in the running engine drops expired lines at
 * the end of each frame, and DrawDebugLines draws those still held. Callers who inspect the lines
 * get a separate list, rebuilt only when the held lines have changed.
 */
#include "engine/render/DebugLines.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugLineDrawing.h"
#include "engine/render/DrawContext.h"

namespace engine {
namespace {

struct Kept {
    DebugLine line;
    /// Real time after which the line goes, at the end of a frame.
    float expiresAt = 0;
};

// `lines` is a copy of `kept` without the expiry times. Code that changes `kept` must set
// linesStale or update both, or lines() returns old content.
struct Store {
    bool enabled = false;
    Color gizmoColor = Color::white();
    std::vector<Kept> kept;
    std::vector<DebugLine> lines;
    bool linesStale = false;
};

// Built on first call, so it is ready even for code running during static initialisation.
Store& TheStore() {
    static Store store;
    return store;
}

// The reset assigns a fresh store: overlay off, white gizmo colour, no lines.
const bool kReset = ProcessState::Register("debug lines", [] { TheStore() = {}; });

/// Drops expired lines at the end of each frame of the engine that drew them.
class DebugLineAging final : public EngineModule {
public:
    void EndFrame() override {
        Store& store = TheStore();
        const float now = Time::unscaledTime();
        const auto before = store.kept.size();
        // The test includes equality, so a line of zero duration drawn this frame goes at this
        // frame's end. One drawn at 10.0 for 0.5 seconds goes at the first frame end at or past
        // 10.5.
        std::erase_if(store.kept, [now](const Kept& k) { return now >= k.expiresAt; });
        if (store.kept.size() != before) store.linesStale = true;
    }
};

constexpr float kLinePixels = 2;

// Takes end points already in pixels, so the thickness is the same at any zoom. From (0, 0) to
// (10, 0), side is (0, 1) and forward (1, 0), giving a quad from (-1, -1) to (11, 1). Below the
// length limit fixed axes replace the division, and a zero-length line becomes a 2 by 2 square.
void DrawPixelLine(DrawContext& context, Vector2 a, Vector2 b, Color color) {
    Vector2 along = b - a;
    float length = along.magnitude();
    Vector2 side = length > 1e-4f ? Vector2{-along.y, along.x} * (kLinePixels * 0.5f / length)
                                  : Vector2{kLinePixels * 0.5f, 0};
    Vector2 forward = length > 1e-4f ? along * (kLinePixels * 0.5f / length) : Vector2{0, kLinePixels * 0.5f};
    // Ends pushed out by half the width, so a zero-length line still shows as a dot.
    const Vector2 corners[4] = {a - forward - side, b + forward - side, b + forward + side,
                                a - forward + side};
    context.DrawQuad(corners, Color32::FromColor(color));
}

/// Colliders and joints straight into the camera's drawing.
class PhysicsOutlines final : public PhysicsDebugDraw {
public:
    explicit PhysicsOutlines(DrawContext& context) : _context(context) {}
    void DrawPolygon(std::span<const Vector2> points, Color color) override {
        // The modulo joins the last point back to the first: three points give 0-1, 1-2 and 2-0.
        for (size_t i = 0; i < points.size(); ++i)
            DrawSegment(points[i], points[(i + 1) % points.size()], color);
    }
    void DrawCircle(Vector2 center, float radius, Color color) override {
        // The circle is drawn as 16 chords of 22.5 degrees each, computed in world units and
        // converted to pixels per segment.
        constexpr int kSides = 16;
        for (int i = 0; i < kSides; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / kSides,
                  a1 = 2 * kPi * static_cast<float>(i + 1) / kSides;
            DrawSegment(center + Vector2{std::cos(a0), std::sin(a0)} * radius,
                        center + Vector2{std::cos(a1), std::sin(a1)} * radius, color);
        }
    }
    void DrawSegment(Vector2 from, Vector2 to, Color color) override {
        DrawPixelLine(_context, _context.WorldToPixel(from), _context.WorldToPixel(to), color);
    }

private:
    // Borrowed, so this object must not outlive the drawing it was made for.
    DrawContext& _context;
};

}  // namespace

bool DebugLines::enabled() {
    return TheStore().enabled;
}

// Switching off also discards the held lines, so switching on again starts empty; the gizmo colour
// is kept.
void DebugLines::set_enabled(bool enabled) {
    Store& store = TheStore();
    store.enabled = enabled;
    if (!enabled) Clear();
}

void DebugLines::DrawLine(Vector3 from, Vector3 to, Color color, float durationSeconds) {
    Store& store = TheStore();
    if (!store.enabled) return;
    // Written as a negation so that NaN becomes 0 along with negative values; a NaN expiry would
    // never compare as reached and the line would stay.
    if (!(durationSeconds > 0)) durationSeconds = 0;
    float now = 0;
    // Without an engine no aging is set up here and the time counts from 0, so such lines stay
    // until something else removes them.
    if (Engine::Exists()) {
        Engine::Current().GetOrCreateModule<DebugLineAging>();
        now = Time::unscaledTime();
    }
    store.kept.push_back({{from, to, color, durationSeconds}, now + durationSeconds});
    store.linesStale = true;
}

Color DebugLines::gizmoColor() {
    return TheStore().gizmoColor;
}

void DebugLines::set_gizmoColor(Color color) {
    TheStore().gizmoColor = color;
}

void DebugLines::DrawGizmoLine(Vector3 from, Vector3 to) {
    DrawLine(from, to, TheStore().gizmoColor, 0);
}

std::array<DebugLine, 4> DebugLines::ArrowLines(Vector3 from, Vector3 to, Vector3 normal, Color color,
                                                float headSize) {
    // The head scales with the arrow: from (0, 0, 0) to (10, 0, 0) with headSize 0.2 it is (-2, 0,
    // 0). Turned 45 degrees either way about a z normal, it puts the barbs near (8.59, 1.41) and
    // (8.59, -1.41), and the last three lines close the triangle.
    const Vector3 head = (from - to) * headSize;
    const Vector3 p1 = to + Quaternion::AngleAxis(45, normal) * head;
    const Vector3 p2 = to + Quaternion::AngleAxis(-45, normal) * head;
    return {DebugLine{from, to, color}, DebugLine{to, p1, color}, DebugLine{p1, p2, color},
            DebugLine{p2, to, color}};
}

void DebugLines::DrawArrow(Vector3 from, Vector3 to, Vector3 normal, Color color, float headSize,
                           float durationSeconds) {
    // DrawLine checks this too; testing first avoids working out the arrow for nothing.
    if (!TheStore().enabled) return;
    for (const DebugLine& line : ArrowLines(from, to, normal, color, headSize))
        DrawLine(line.from, line.to, line.color, durationSeconds);
}

void DebugLines::DrawGizmoArrow(Vector3 from, Vector3 to, Vector3 normal, float headSize) {
    DrawArrow(from, to, normal, TheStore().gizmoColor, headSize, 0);
}

// The reference is to the shared list, which a later call or Clear may change, so copy it to keep
// a snapshot.
const std::vector<DebugLine>& DebugLines::lines() {
    Store& store = TheStore();
    if (store.linesStale) {
        store.lines.clear();
        for (const Kept& k : store.kept) store.lines.push_back(k.line);
        store.linesStale = false;
    }
    return store.lines;
}

void DebugLines::Clear() {
    Store& store = TheStore();
    store.kept.clear();
    store.lines.clear();
    store.linesStale = false;
}

namespace detail {

void DrawDebugLines(DrawContext& context) {
    Store& store = TheStore();
    if (!store.enabled) return;
    // Reads the held lines directly, so drawing never needs the copy rebuilt.
    for (const Kept& k : store.kept)
        DrawPixelLine(context, context.WorldToPixel(k.line.from), context.WorldToPixel(k.line.to),
                      k.line.color);
    PhysicsWorld* physics = PhysicsWorld::Find();
    // Outlines need a physics world with its own switch on, besides the overlay being enabled.
    if (physics && physics->debugDrawEnabled()) {
        PhysicsOutlines outlines(context);
        Physics::DrawDebug(outlines);
    }
}

}  // namespace detail
}  // namespace engine
