#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace engine::testing {
namespace {

constexpr int kSize = 64;

struct Surface {
    Surface() : surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(surface, nullptr, 0);
    }
    ~Surface() { SDL_FreeSurface(surface); }
    std::uint32_t At(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                      y * surface->pitch)[x];
    }
    SDL_Surface* surface;
};

/// The signed distance in pixels of (x, y) inside the convex polygon (counter-clockwise or not).
float InsideBy(const std::vector<SDL_FPoint>& polygon, float x, float y) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SDL_FPoint p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        area += p.x * q.y - q.x * p.y;
    }
    float nearest = 1e9f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SDL_FPoint p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const float ex = q.x - p.x, ey = q.y - p.y;
        const float side = (ex * (y - p.y) - ey * (x - p.x)) / std::sqrt(ex * ex + ey * ey);
        nearest = std::min(nearest, area > 0 ? side : -side);
    }
    return nearest;
}

// A convex polygon drawn as a fan of triangles, additively, in a faint colour: every pixel whose
// centre is inside gets it exactly once (no gaps where the rows' runs start and end, no pixel of
// a shared edge twice), and nothing outside is touched; plain opaque stores cover the same set.
TEST(RasterizerTest, FansCoverTheirPixelsExactlyOnce) {
    struct Case {
        const char* what;
        std::vector<SDL_FPoint> polygon;
    };
    std::vector<Case> cases = {
        {"axis-aligned square on pixel edges", {{8, 8}, {40, 8}, {40, 40}, {8, 40}}},
        {"square off the grid", {{8.3f, 7.7f}, {40.6f, 8.1f}, {40.2f, 39.9f}, {7.9f, 40.4f}}},
        {"thin sliver", {{2, 30}, {62, 31.5f}, {62, 32.2f}}},
        {"clockwise triangle", {{10, 50}, {30, 5}, {55, 60}}},
        {"reaching past the surface", {{-10, -5}, {70, 10}, {30, 80}}},
    };
    // A circle as the game's shapes make one: centre and rim, 24 segments.
    std::vector<SDL_FPoint> circle;
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * 3.14159265f * i / 24;
        circle.push_back({32.25f + 21.5f * std::cos(a), 31.75f + 21.5f * std::sin(a)});
    }
    cases.push_back({"24-sided circle", circle});

    for (const Case& c : cases) {
        for (BlendMode blend : {BlendMode::Additive, BlendMode::Opaque}) {
            Surface picture;
            const SDL_Color colour =
                blend == BlendMode::Additive ? SDL_Color{16, 0, 0, 255} : SDL_Color{200, 100, 50, 255};
            std::vector<SDL_Vertex> vertices;
            SDL_FPoint centre{0, 0};
            for (const SDL_FPoint& p : c.polygon) {
                centre.x += p.x / static_cast<float>(c.polygon.size());
                centre.y += p.y / static_cast<float>(c.polygon.size());
            }
            vertices.push_back({centre, colour, {0, 0}});
            for (const SDL_FPoint& p : c.polygon) vertices.push_back({p, colour, {0, 0}});
            std::vector<int> indices;
            const int n = static_cast<int>(c.polygon.size());
            for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
            const SDL_Rect clip{0, 0, kSize, kSize};
            detail::RasterTriangles(*picture.surface, clip, vertices.data(), indices.data(),
                                    static_cast<int>(indices.size()), nullptr, blend);
            const std::uint32_t once = blend == BlendMode::Additive ? 0xFF100000u : 0xFFC86432u;
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const float inside = InsideBy(c.polygon, x + 0.5f, y + 0.5f);
                    const std::uint32_t pixel =
                        picture.At(x, y) | (blend == BlendMode::Additive ? 0xFF000000u : 0);
                    if (inside > 0.01f && pixel != once) {
                        ++wrong;
                        ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") inside reads "
                                      << std::hex << pixel;
                    }
                    if (inside < -0.01f && (picture.At(x, y) & 0xFFFFFF) != 0) {
                        ++wrong;
                        ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") outside reads "
                                      << std::hex << pixel;
                    }
                    if (wrong > 8) return;
                }
        }
    }
}

}  // namespace
}  // namespace engine::testing
