/*
 * Checks the rasterizer's pixels by drawing the same shape two ways into small in-memory pictures
 * and comparing them pixel by pixel. Coverage is measured against a geometric distance. Fans
 * walked as one outline are held to their own triangles, fast triangle rows to the reference
 * drawing mode, and copies and fills to SDL's software renderer. Shapes come mostly from
 * generators with fixed seeds, so the trial number in a failure message identifies the case. The
 * fan and copy routines may refuse a job by returning false; such trials are skipped, and a
 * minimum count of accepted ones keeps the comparison from becoming empty.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"

namespace engine::testing {
namespace {

// Side of the square pictures. The gradient multiplies coordinates by 4, so 63 * 4 = 252 still
// fits a colour byte; a side above 64 would carry into the neighbouring channel.
constexpr int kSize = 64;

// Owns one ARGB picture and frees it in the destructor. Pass it by reference, as the helpers here
// do: a copy would hold the same pointer and free it again.
struct Surface {
    // Starts with all four bytes of every pixel at zero, which is what the tests for untouched
    // pixels compare with.
    Surface() : surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(surface, nullptr, 0);
    }
    ~Surface() { SDL_FreeSurface(surface); }
    // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
    // 32-bit pixels. Coordinates are not checked and must lie in 0 to kSize - 1.
    std::uint32_t At(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                      y * surface->pitch)[x];
    }
    // An opaque gradient, so blending over it shows.
    void FillWithPattern() {
        // Red grows with x, green with y, and blue repeats along the diagonals: pixel (10, 3)
        // becomes 0xFF280C0D, from 40, 12 and 13. Neighbouring pixels differ, so a run that starts
        // or ends one pixel off shows up even when blended.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch)[x] =
                    0xFF000000u | static_cast<std::uint32_t>((x * 4) << 16 | (y * 4) << 8 | ((x + y) & 15));
    }
    SDL_Surface* surface;
};

/// The signed distance in pixels of (x, y) inside the convex polygon (counter-clockwise or not).
float InsideBy(const std::vector<SDL_FPoint>& polygon, float x, float y) {
    // Sums twice the signed area. Only its sign is used: it tells which way round the corners run,
    // and so which side of each edge counts as inside.
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SDL_FPoint p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        area += p.x * q.y - q.x * p.y;
    }
    // Starts above any distance that fits these pictures, so the first edge replaces it.
    float nearest = 1e9f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const SDL_FPoint p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const float ex = q.x - p.x, ey = q.y - p.y;
        // The cross product divided by the edge's length is the distance from the edge's line. For
        // the edge (8, 8) to (40, 8) and the point (8.5, 8.5) it is 32 * 0.5 / 32 = 0.5.
        // Neighbouring corners must differ, or the length is zero.
        const float side = (ex * (y - p.y) - ey * (x - p.x)) / std::sqrt(ex * ex + ey * ey);
        // The smallest distance over the edges decides: one edge with the point on its outer side
        // is enough to make the result negative.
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
    // Only the rim is listed here; the centre is worked out later, as for the other polygons.
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * 3.14159265f * i / 24;
        circle.push_back({32.25f + 21.5f * std::cos(a), 31.75f + 21.5f * std::sin(a)});
    }
    cases.push_back({"24-sided circle", circle});

    for (const Case& c : cases) {
        // The two modes catch different mistakes: adding shows a pixel drawn twice, while an
        // opaque store gives the same value however often it is written and so only shows gaps and
        // spills.
        for (BlendMode blend : {BlendMode::Additive, BlendMode::Opaque}) {
            Surface picture;
            // A faint red of 16 leaves room for the sum to grow: a pixel hit by two triangles
            // reads 32 instead of 16, where a bright colour could saturate and hide it.
            const SDL_Color colour =
                blend == BlendMode::Additive ? SDL_Color{16, 0, 0, 255} : SDL_Color{200, 100, 50, 255};
            std::vector<SDL_Vertex> vertices;
            // The mean of the corners lies inside a convex polygon, so the triangles from it to
            // the edges tile the polygon without overlapping.
            SDL_FPoint centre{0, 0};
            for (const SDL_FPoint& p : c.polygon) {
                centre.x += p.x / static_cast<float>(c.polygon.size());
                centre.y += p.y / static_cast<float>(c.polygon.size());
            }
            vertices.push_back({centre, colour, {0, 0}});
            for (const SDL_FPoint& p : c.polygon) vertices.push_back({p, colour, {0, 0}});
            std::vector<int> indices;
            const int n = static_cast<int>(c.polygon.size());
            // The remainder closes the fan: a square gives (0, 1, 2), (0, 2, 3), (0, 3, 4) and
            // finally (0, 4, 1).
            for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
            const SDL_Rect clip{0, 0, kSize, kSize};
            detail::RasterTriangles(*picture.surface, clip, vertices.data(), indices.data(),
                                    static_cast<int>(indices.size()), nullptr, blend);
            // The expected pixel in ARGB order: 0x10 is the single addition of 16, and C8, 64, 32
            // are 200, 100, 50.
            const std::uint32_t once = blend == BlendMode::Additive ? 0xFF100000u : 0xFFC86432u;
            int wrong = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const float inside = InsideBy(c.polygon, x + 0.5f, y + 0.5f);
                    // The picture began with zero alpha, and the additive case is judged by colour
                    // alone, so its alpha is forced to 255 before comparing. The opaque case must
                    // store the alpha as well.
                    const std::uint32_t pixel =
                        picture.At(x, y) | (blend == BlendMode::Additive ? 0xFF000000u : 0);
                    // Pixel centres within 0.01 of an edge, on either side, are not judged,
                    // because rounding in this check or in the rasterizer could put them on either
                    // side. Everything further in must hold the colour exactly once.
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
                    // More than eight bad pixels in one picture end the whole test, leaving the
                    // remaining cases undrawn, so a broad failure does not flood the log.
                    if (wrong > 8) return;
                }
        }
    }
}

/// The game's round shapes as fans: centre first, then the rim (a circle of `segments`, or a
/// rounded rectangle's four corners of `steps` each), turned, skewed and mirrored by `axes`.
std::vector<SDL_FPoint> Fan(SDL_FPoint centre, const SDL_FPoint axes[2], int segments, int steps,
                            float radius) {
    std::vector<SDL_FPoint> points{centre};
    // Maps a point of the unit shape, with x and y from -1 to 1, into the picture: x runs along
    // the first axis and y along the second. Axes that are not perpendicular skew the shape, and
    // negating one mirrors it and reverses the rim's direction.
    auto place = [&](float x, float y) {
        points.push_back(
            {centre.x + axes[0].x * x + axes[1].x * y, centre.y + axes[0].y * x + axes[1].y * y});
    };
    // Zero steps selects the circle, which ignores `radius`; any other value selects the rounded
    // rectangle, which ignores `segments`.
    if (steps == 0) {
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
            place(std::cos(a), std::sin(a));
        }
        return points;
    }
    // Centres of the corner arcs, pulled in from the unit square by the radius and ordered so that
    // each arc begins at the angle where the one before it ended.
    const float corners[4][2] = {{1 - radius, 1 - radius},
                                 {-1 + radius, 1 - radius},
                                 {-1 + radius, -1 + radius},
                                 {1 - radius, -1 + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= steps; ++s) {
            // Each corner covers a quarter turn with both ends included, so it adds steps + 1
            // points: corner 1 at s = 1 of 2 steps lies at 90 * 1.5 = 135 degrees. With radius 0 a
            // corner's points all coincide, and with radius 1 each arc's last point meets the next
            // one's first, so fans can hold repeated rim points.
            const float a = 3.14159265f / 2 * (static_cast<float>(corner) + static_cast<float>(s) / steps);
            place(corners[corner][0] + radius * std::cos(a), corners[corner][1] + radius * std::sin(a));
        }
    return points;
}

// Flattens the picture row by row without any padding at the row ends, so index i stands for x = i
// % kSize and y = i / kSize, as the failure messages work it out.
std::vector<std::uint32_t> Pixels(const Surface& picture) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) out.push_back(picture.At(x, y));
    return out;
}

// A convex fan walked as one outline gives exactly the pixels and colours of its triangles: many
// circles and rounded rectangles at random sub-pixel places, sizes, turns, skews and mirrorings
// (small ones of 12 segments, large ones up to the screen), clipped or not, stored, blended over
// a patterned background, added.
TEST(RasterizerTest, ConvexFansGiveTheTrianglesPixels) {
    std::mt19937 random(57);
    std::uniform_real_distribution<float> unit(0, 1);
    struct Blending {
        BlendMode blend;
        SDL_Color colour;
    };
    // Chosen by trial % 4: alpha blending at full and at partial alpha, adding with partial alpha,
    // and an opaque store whose own alpha is only 4.
    const Blending blendings[] = {{BlendMode::Alpha, {200, 100, 50, 255}},
                                  {BlendMode::Alpha, {20, 200, 90, 120}},
                                  {BlendMode::Additive, {16, 40, 3, 200}},
                                  {BlendMode::Opaque, {1, 2, 3, 4}}};
    int drawn = 0, differing = 0;
    // Stops after five differing trials; each trial counts once at most, because the comparison
    // breaks off at its first wrong pixel.
    for (int trial = 0; trial < 3000 && differing < 5; ++trial) {
        // Every third shape is small, with a size from 2 to 8, and the others run from 4 to 44.
        // Both are scaled again per axis by 0.3 to 1.3.
        const float size = trial % 3 == 0 ? 2 + 6 * unit(random) : 4 + 40 * unit(random);
        const float turn = 6.2831853f * unit(random), skew = trial % 4 == 0 ? unit(random) - 0.5f : 0;
        const float sx = size * (0.3f + unit(random)) * (trial % 5 == 0 ? -1 : 1),
                    sy = size * (0.3f + unit(random));
        // The second axis is a quarter turn beyond the first; the skew, when there is one, pushes
        // only its x component sideways, so the angle between the axes is no longer right.
        const SDL_FPoint axes[2] = {
            {sx * std::cos(turn), sx * std::sin(turn)},
            {sy * (std::cos(turn + 1.5707963f) + skew), sy * std::sin(turn + 1.5707963f)}};
        // Centres fall between -12.8 and 76.8, so many shapes hang over the picture's border and
        // some lie wholly outside it.
        const SDL_FPoint centre{kSize * (-0.2f + 1.4f * unit(random)), kSize * (-0.2f + 1.4f * unit(random))};
        const bool round = trial % 2 == 0;
        // Larger circles get more segments, never fewer than 12: size 8 would give 6 and is raised
        // to 12, while size 40 gives 30.
        const int segments = std::clamp(static_cast<int>(std::ceil(size * 0.75f)), 12, 96);
        const int steps = round ? 0 : 1 + trial % 7;
        const float radius = trial % 9 == 0 ? 0 : unit(random);
        const std::vector<SDL_FPoint> fan = Fan(centre, axes, segments, steps, radius);
        const Blending& b = blendings[trial % 4];
        const SDL_Rect clip = trial % 6 == 0 ? SDL_Rect{5, 9, 40, 33} : SDL_Rect{0, 0, kSize, kSize};

        Surface walked, reference;
        // Both pictures need the same background: blending mixes it into the result, and pixels
        // outside the shape must still match.
        for (Surface* s : {&walked, &reference}) s->FillWithPattern();
        // The return value tells whether the fan was drawn as one outline. When it is false there
        // is nothing to compare, and the trial is dropped further down.
        const bool asOne = detail::RasterConvexFan(*walked.surface, clip, fan.data(),
                                                   static_cast<int>(fan.size()), b.colour, b.blend);
        std::vector<SDL_Vertex> vertices;
        for (const SDL_FPoint& p : fan) vertices.push_back({p, b.colour, {0, 0}});
        std::vector<int> indices;
        const int rim = static_cast<int>(fan.size()) - 1;
        // The same closing rule as a list of triangles, with the rim starting at index 1: 12 rim
        // points end with (0, 12, 1).
        for (int i = 0; i < rim; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
        detail::RasterTriangles(*reference.surface, clip, vertices.data(), indices.data(),
                                static_cast<int>(indices.size()), nullptr, b.blend);
        if (!asOne) continue;
        ++drawn;
        const std::vector<std::uint32_t> got = Pixels(walked), want = Pixels(reference);
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ++differing;
                ADD_FAILURE() << "trial " << trial << ": pixel (" << i % kSize << ", " << i / kSize
                              << ") reads " << std::hex << got[i] << ", its triangles give " << want[i];
                break;
            }
    }
    // Without a floor the test would pass if every fan were refused, since refused ones are never
    // compared. Allows for fewer than 500 refusals in 3000 trials.
    EXPECT_GT(drawn, 2500) << "most fans are convex and walked as one";
}

/// Where two pictures differ, or "".
std::string Difference(const Surface& got, const Surface& want) {
    // Searches row by row from the top and reports only the first difference, so an empty string
    // means that the pictures agree in all four bytes.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (got.At(x, y) != want.At(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) reads %08x, the triangles give %08x", x, y,
                              got.At(x, y), want.At(x, y));
                return text;
            }
    return "";
}

/// `fan` (centre first) as its triangles (0, i, i + 1).
void DrawFanTriangles(Surface& picture, const SDL_Rect& clip, const std::vector<SDL_FPoint>& fan,
                      SDL_Color colour, BlendMode blend) {
    std::vector<SDL_Vertex> vertices;
    for (const SDL_FPoint& p : fan) vertices.push_back({p, colour, {0, 0}});
    std::vector<int> indices;
    // The first point is the centre, so the rim has one point fewer than the fan, and the index
    // after the last rim point wraps round to 1.
    const int rim = static_cast<int>(fan.size()) - 1;
    for (int i = 0; i < rim; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % rim});
    detail::RasterTriangles(*picture.surface, clip, vertices.data(), indices.data(),
                            static_cast<int>(indices.size()), nullptr, blend);
}

// Moves both coordinates to the nearest multiple of `grid`, shifted by `offset`. With grid 1 and
// offset 0.5, 7.3 becomes 7.5, a pixel centre; with grid 0.25 and offset 0 it becomes 7.25.
SDL_FPoint Snapped(SDL_FPoint p, float grid, float offset) {
    return {std::round((p.x - offset) / grid) * grid + offset,
            std::round((p.y - offset) / grid) * grid + offset};
}

// Fans where rounding decides the rows' ends give their triangles' pixels too: rim points and
// centres on pixel centres, on pixel edges and on quarter pixels (rows through rim points and
// along level edges), shapes smaller than a pixel or two, slivers thinner than a pixel, the rim
// walked the other way round, under clips cutting through them.
TEST(RasterizerTest, FansWhereRoundingDecidesGiveTheTrianglesPixels) {
    enum Kind { OnCentres, OnEdges, OnQuarters, Tiny, Sliver, Reversed, Clipped };
    const struct {
        Kind kind;
        const char* what;
    } kinds[] = {{OnCentres, "on pixel centres"},
                 {OnEdges, "on pixel edges"},
                 {OnQuarters, "on quarter pixels"},
                 {Tiny, "tiny"},
                 {Sliver, "sliver"},
                 {Reversed, "rim reversed"},
                 {Clipped, "clipped"}};
    const SDL_Color colours[] = {{200, 100, 50, 255}, {20, 200, 90, 120}, {16, 40, 3, 200}, {1, 2, 3, 4}};
    const BlendMode blends[] = {BlendMode::Alpha, BlendMode::Alpha, BlendMode::Additive, BlendMode::Opaque};
    std::mt19937 random(61);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const auto& k : kinds) {
        // Counted afresh for each kind, so one kind that is mostly refused cannot hide behind the
        // others.
        int drawn = 0;
        for (int trial = 0; trial < 600; ++trial) {
            float sx = 3 + 25 * unit(random), sy = 3 + 25 * unit(random);
            if (k.kind == Tiny) sx = 0.2f + 1.8f * unit(random), sy = 0.2f + 1.8f * unit(random);
            // The scale is half the shape's thickness, because the unit shape reaches from -1 to
            // 1; the sliver is thus about 0.02 to 1.02 pixels thick.
            if (k.kind == Sliver) sy = 0.01f + 0.5f * unit(random);
            // Every third shape is left unturned, which keeps a rounded rectangle's straight sides
            // exactly level and upright.
            const float turn = trial % 3 == 0 ? 0 : 6.2831853f * unit(random);
            const SDL_FPoint axes[2] = {{sx * std::cos(turn), sx * std::sin(turn)},
                                        {-sy * std::sin(turn), sy * std::cos(turn)}};
            const SDL_FPoint centre{4 + 56 * unit(random), 4 + 56 * unit(random)};
            const int steps = trial % 2 ? 0 : 1 + trial % 5;
            std::vector<SDL_FPoint> fan = Fan(centre, axes, 12 + trial % 13, steps, unit(random));
            // Snapping comes after the shape is built and includes the centre. It can merge
            // neighbouring rim points or bend the outline slightly; a fan the walker then refuses
            // is skipped, and the rest must still match.
            for (SDL_FPoint& p : fan) {
                if (k.kind == OnCentres) p = Snapped(p, 1, 0.5f);
                if (k.kind == OnEdges) p = Snapped(p, 1, 0);
                if (k.kind == OnQuarters) p = Snapped(p, 0.25f, 0);
            }
            // Starts at the second point, because the centre has to stay first in the fan.
            if (k.kind == Reversed) std::reverse(fan.begin() + 1, fan.end());
            SDL_Rect clip{0, 0, kSize, kSize};
            if (k.kind == Clipped) {
                // The clip starts up and to the left of the centre by less than the shape's scale,
                // and its size is at least one pixel. It may begin at a negative coordinate, so
                // the drawing is also given clips that reach past the picture.
                const int x = static_cast<int>(centre.x - sx * unit(random)),
                          y = static_cast<int>(centre.y - sy * unit(random));
                clip = {x, y, 1 + static_cast<int>(sx * unit(random)),
                        1 + static_cast<int>(sy * unit(random))};
            }
            Surface walked, reference;
            for (Surface* s : {&walked, &reference}) s->FillWithPattern();
            const int b = trial % 4;
            // Refused fans are left out before the reference is drawn; only accepted ones count
            // towards the minimum.
            if (!detail::RasterConvexFan(*walked.surface, clip, fan.data(), static_cast<int>(fan.size()),
                                         colours[b], blends[b]))
                continue;
            ++drawn;
            DrawFanTriangles(reference, clip, fan, colours[b], blends[b]);
            const std::string difference = Difference(walked, reference);
            // Ends the whole test at the first difference, so later trials and kinds do not run
            // after a failure.
            ASSERT_EQ(difference, "") << k.what << ", trial " << trial;
        }
        EXPECT_GT(drawn, 300) << k.what << ": most are walked as one outline";
    }
}

// What is not one convex outline round its centre is left to the triangles: nothing drawn.
TEST(RasterizerTest, OtherFansAreLeftToTheTriangles) {
    // The radius alternates between 20 and 8, so the rim bends inwards at every second point.
    std::vector<SDL_FPoint> star{{32, 32}};
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * 3.14159265f * i / 10, r = i % 2 ? 8.0f : 20.0f;
        star.push_back({32 + r * std::cos(a), 32 + r * std::sin(a)});
    }
    std::vector<SDL_FPoint> twice{{32, 32}};  // a pentagon's corners walked twice round
    // Each step is 72 degrees, so ten points go round twice and point 5 lands on point 0. Every
    // bend turns the same way, as on a convex rim; only the total turn gives it away.
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * 3.14159265f * (2 * i) / 10;
        twice.push_back({32 + 20 * std::cos(a), 32 + 20 * std::sin(a)});
    }
    // The rim is a proper square, but the centre (2, 2) lies outside it, so triangles from that
    // centre would reach beyond the outline.
    std::vector<SDL_FPoint> centreOutside{{2, 2}, {20, 20}, {40, 20}, {40, 40}, {20, 40}};
    // All points share y = 32, so the fan encloses no area.
    std::vector<SDL_FPoint> flat{{32, 32}, {10, 32}, {20, 32}, {40, 32}};
    const SDL_Rect clip{0, 0, kSize, kSize};
    for (const auto* fan : {&star, &twice, &centreOutside, &flat}) {
        Surface picture;
        EXPECT_FALSE(detail::RasterConvexFan(*picture.surface, clip, fan->data(),
                                             static_cast<int>(fan->size()), {255, 255, 255, 255},
                                             BlendMode::Alpha));
        // A refusal must leave the picture untouched, alpha included; otherwise a caller that
        // falls back to triangles would draw over a partial shape.
        for (std::uint32_t pixel : Pixels(picture)) ASSERT_EQ(pixel, 0u);
    }
}

// Textured and plain triangles give the plain per-pixel sums' and edge tests' pixels: quads
// upright (corners in any order, mirrored, thinner than a pixel, on pixel edges and centres)
// and turned, their texture coordinates between texels, scrolled, stretched and squeezed,
// reaching past the texture's edges, tinted or not, clipped or not, over a patterned background.
TEST(RasterizerTest, TexturedRowsGiveThePlainSumsPixels) {
    std::mt19937 random(58);
    std::uniform_real_distribution<float> unit(0, 1);
    SDL_Surface* texture = SDL_CreateRGBSurfaceWithFormat(0, 13, 7, 32, SDL_PIXELFORMAT_ARGB8888);
    // Mixes clear, see-through and opaque texels: (0, 0) has alpha 0, (1, 2) has 120 and (1, 0)
    // has 255. The colours vary along both axes, so reading a neighbouring texel changes the
    // pixel.
    for (int y = 0; y < texture->h; ++y)
        for (int x = 0; x < texture->w; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(texture->pixels) +
                                             y * texture->pitch)[x] =
                (static_cast<std::uint32_t>((x * 37 + y * 11) % 4 == 0 ? 0
                                            : (x + y) % 3 == 0         ? 120
                                                                       : 255)
                 << 24) |
                static_cast<std::uint32_t>((x * 19) << 16 | (y * 35) << 8 | ((x * y) & 255));
    // Corners from the bottom-left counter-clockwise (as DrawQuad takes them), or started
    // elsewhere round the quad, or walked the other way.
    const int orders[4][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {1, 2, 3, 0}, {3, 2, 1, 0}};
    int differing = 0;
    for (int trial = 0; trial < 4000 && differing < 5; ++trial) {
        float w = 4 + 60 * unit(random), h = 4 + 60 * unit(random);
        if (trial % 11 == 0) w = 0.2f + 0.8f * unit(random);  // thinner than a pixel
        if (trial % 13 == 0) h = 0.2f + 0.8f * unit(random);
        // A negative width puts the second and third corners to the left of the first, which also
        // reverses the winding.
        if (trial % 7 == 0) w = -w;  // mirrored
        const float turn = trial % 3 == 0 ? 6.283f * unit(random) : 0;
        SDL_FPoint at{kSize * (-0.2f + 1.2f * unit(random)), kSize * (-0.2f + 1.2f * unit(random))};
        if (trial % 5 == 1) {  // on pixel edges and centres
            at = {std::round(at.x) + (trial % 2 ? 0.5f : 0), std::round(at.y)};
            w = std::round(w) + (trial % 4 == 1 ? 0.5f : 0);
            // Rounding can turn a thin quad's width into zero, for example 0.3 or -0.3, so it is
            // widened to one pixel to keep an area.
            if (w == 0) w = 1;
        }
        const float c = std::cos(turn), sn = std::sin(turn);
        auto corner = [&](float x, float y) {
            return SDL_FPoint{at.x + x * c - y * sn, at.y + x * sn + y * c};
        };
        // Scrolled by any amount, a texel stretched over many pixels or many texels to a pixel.
        const float stretch = trial % 4 == 0 ? 8 : trial % 4 == 1 ? 0.1f : 2;
        // The starting coordinates run from -1 to 2, beyond the texture's 0 to 1 on both sides.
        // The spans are negative for about a quarter of the draws, which walks the texture
        // backwards.
        const float u0 = 3 * unit(random) - 1, v0 = 3 * unit(random) - 1,
                    du = stretch * (unit(random) - 0.25f), dv = stretch * (unit(random) - 0.25f);
        const bool textured = trial % 6 != 5;
        const SDL_Color tint = trial % 2  ? SDL_Color{255, 255, 255, 255}
                               : textured ? SDL_Color{200, 120, 255, 180}
                                          : SDL_Color{200, 120, 40, 255};
        const SDL_Vertex corners[4] = {{corner(0, 0), tint, {u0, v0}},
                                       {corner(w, 0), tint, {u0 + du, v0}},
                                       {corner(w, h), tint, {u0 + du, v0 + dv}},
                                       {corner(0, h), tint, {u0, v0 + dv}}};
        const int* order = orders[trial % 4];
        const std::vector<SDL_Vertex> quad = {corners[order[0]], corners[order[1]], corners[order[2]],
                                              corners[order[3]]};
        // The two triangles share the diagonal from corner 0 to corner 2, so pixels along it would
        // show a gap or a double draw.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        // The first matching test wins: trial 40 is additive although it divides by 8, and trial
        // 72 is opaque rather than multiplied.
        const BlendMode blend = trial % 5 == 0   ? BlendMode::Additive
                                : trial % 9 == 0 ? BlendMode::Opaque
                                : trial % 8 == 0 ? BlendMode::Multiply
                                                 : BlendMode::Alpha;
        Surface fast, plain;
        for (Surface* s : {&fast, &plain}) s->FillWithPattern();
        const SDL_Rect clip = trial % 6 == 0 ? SDL_Rect{5, 9, 40, 33} : SDL_Rect{0, 0, kSize, kSize};
        const SDL_Surface* from = textured ? texture : nullptr;
        detail::RasterTriangles(*fast.surface, clip, quad.data(), indices, 6, from, blend);
        // The switch stays on until it is turned off, so it encloses just this one call. Left on,
        // the next trial's fast picture would be drawn the reference way too, and the comparison
        // would prove nothing.
        detail::SetReferenceDrawing(true);
        detail::RasterTriangles(*plain.surface, clip, quad.data(), indices, 6, from, blend);
        detail::SetReferenceDrawing(false);
        const std::vector<std::uint32_t> got = Pixels(fast), want = Pixels(plain);
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ++differing;
                ADD_FAILURE() << "trial " << trial << ": pixel (" << i % kSize << ", " << i / kSize
                              << ") reads " << std::hex << got[i] << ", the plain sums give " << want[i];
                break;
            }
    }
    SDL_FreeSurface(texture);
}

/// A picture of the screen's format with a pattern on it, and SDL's software renderer drawing
/// into it, for comparing with ours.
struct SdlPicture {
    static constexpr int kWide = 96, kHigh = 80;
    SdlPicture()
        : picture(SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_RGB888)),
          ours(SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(picture)) {}
    // The renderer goes first, since it draws into `picture`, which must outlive it.
    ~SdlPicture() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(picture);
    }
    // Repaints both pictures identically. Call it before each drawing, so that an earlier trial's
    // result or a refused copy does not carry over. The factors keep each channel within a byte:
    // 95 * 2 = 190 and 79 * 3 = 237.
    void Pattern() {
        for (SDL_Surface* s : {picture, ours})
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     y * s->pitch)[x] =
                        static_cast<std::uint32_t>((x * 2) << 16 | (y * 3) << 8 | ((x ^ y) & 255)) |
                        0xFF000000u;
    }
    /// Where the two differ in colour (the screen's fourth byte is never shown), or "".
    std::string Difference() const {
        for (int y = 0; y < kHigh; ++y)
            for (int x = 0; x < kWide; ++x) {
                auto at = [&](SDL_Surface* s) {
                    return reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                                  y * s->pitch)[x] &
                           0xFFFFFFu;
                };
                if (at(picture) != at(ours)) {
                    char text[96];
                    std::snprintf(text, sizeof text, "pixel (%d, %d) reads %06x, SDL gives %06x", x, y,
                                  at(ours), at(picture));
                    return text;
                }
            }
        return "";
    }
    // Members are initialised in the order they are declared, so `picture` has to stay above
    // `renderer`, whose creation uses it.
    SDL_Surface* picture;
    SDL_Surface* ours;
    SDL_Renderer* renderer;
};

// Copies give SDL's own software renderer's pixels: regions of an atlas at random sizes (wider
// and narrower, taller and shorter, unstretched), placed inside the picture and reaching out of
// it on any side, under the whole picture's clip or a smaller one, over a patterned picture;
// texels opaque or clear, or see-through too; faded or not.
TEST(RasterizerTest, CopiesGiveSdlsPixels) {
    constexpr int kWide = SdlPicture::kWide, kHigh = SdlPicture::kHigh;
    std::mt19937 random(59);
    // Both ends are included, so pick(0, 30) can return 30.
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    SdlPicture sdl;
    ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
    for (const bool seeThrough : {false, true}) {
        SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < atlas->h; ++y)
            for (int x = 0; x < atlas->w; ++x) {
                // Clear texels occur only in rows with y % 3 == 1, so the first pass has wholly
                // opaque rows as well as rows mixing opaque and clear. The second pass adds
                // arbitrary alphas on every fourth diagonal.
                std::uint32_t alpha = y % 3 == 1 && (x * 7 + y) % 5 == 0 ? 0u : 255u;
                if (seeThrough && (x + y) % 4 == 0)
                    alpha = static_cast<std::uint32_t>((x * 37 + y * 91) % 256);
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(atlas->pixels) +
                                                 y * atlas->pitch)[x] =
                    alpha << 24 |
                    (static_cast<std::uint32_t>((x * 23) << 16 | (y * 29) << 8 | (x * y * 5)) & 0xFFFFFFu);
            }
        SDL_Texture* texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, atlas->w, atlas->h);
        SDL_UpdateTexture(texture, nullptr, atlas->pixels, atlas->pitch);
        // SDL has to blend by the texels' alpha here, or clear texels would overwrite the pattern
        // and the pictures could not agree.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        int copied = 0, differing = 0;
        for (int trial = 0; trial < 3000 && differing < 5; ++trial) {
            // The corner is chosen first and the size from what remains, so the source never
            // leaves the atlas: at x = 30 the width is at most 10.
            SDL_Rect source{pick(0, 30), pick(0, 20), 0, 0};
            source.w = pick(1, atlas->w - source.x);
            source.h = pick(1, atlas->h - source.y);
            const float zoom = trial % 3 == 0 ? 0.3f + 0.7f * static_cast<float>(pick(0, 100)) / 100
                                              : 1 + pick(0, 300) / 100.0f;
            // Shifting the scaled size by up to two pixels gives ratios that are not neat, and the
            // lower bound of 1 keeps tiny sources from vanishing.
            SDL_Rect place{0, 0, std::max(1, static_cast<int>(source.w * zoom) + pick(-2, 2)),
                           std::max(1, static_cast<int>(source.h * zoom) + pick(-2, 2))};
            if (trial % 6 == 1) place = {0, 0, source.w, source.h};  // unstretched
            // Reaches from about half hanging out on one side to about half hanging out on the
            // other.
            place.x = pick(-place.w / 2, kWide - place.w / 2);
            place.y = pick(-place.h / 2, kHigh - place.h / 2);
            if (trial % 4 == 0) {  // well inside
                // A place larger than the picture is put at 0, since the range for its corner
                // would otherwise be empty.
                place.x = pick(0, std::max(0, kWide - place.w));
                place.y = pick(0, std::max(0, kHigh - place.h));
            }
            const SDL_Rect clip = trial % 5 == 0
                                      ? SDL_Rect{pick(0, 30), pick(0, 30), pick(20, 60), pick(20, 50)}
                                      : SDL_Rect{0, 0, kWide, kHigh};
            sdl.Pattern();
            std::vector<detail::TexelRow> rows;
            // The row classes describe this source rectangle, counted from its top row, so they
            // are worked out again for each source.
            detail::ClassifyTexelRows(*atlas, source, rows);
            const auto alpha = static_cast<std::uint8_t>(trial % 7 == 3 ? pick(0, 254) : 255);
            if (!detail::CopyLikeSdl(*sdl.ours, clip, *atlas, source, rows.data(), place, alpha)) continue;
            ++copied;
            // The alpha stays set on the texture between trials, so it is written every time, also
            // when it is 255.
            SDL_SetTextureAlphaMod(texture, alpha);
            SDL_RenderSetClipRect(sdl.renderer, &clip);
            SDL_RenderCopyEx(sdl.renderer, texture, &source, &place, 0, nullptr, SDL_FLIP_NONE);
            // SDL may hold drawing commands back in a batch; flushing makes it write the pixels
            // before they are read straight from the surface.
            SDL_RenderFlush(sdl.renderer);
            const std::string difference = sdl.Difference();
            if (!difference.empty()) {
                ++differing;
                ADD_FAILURE() << (seeThrough ? "see-through" : "opaque or clear") << " trial " << trial
                              << ": source " << source.x << "," << source.y << " " << source.w << "x"
                              << source.h << " to " << place.x << "," << place.y << " " << place.w << "x"
                              << place.h << ", clip " << clip.x << "," << clip.y << " " << clip.w << "x"
                              << clip.h << ", alpha " << int{alpha} << ": " << difference;
            }
        }
        EXPECT_GT(copied, 2000) << "most copies are ours";
        SDL_DestroyTexture(texture);

        // A stretched place inside the picture that the clip cuts is left to SDL, nothing drawn.
        std::uint32_t* texel =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(atlas->pixels) + 5 * atlas->pitch) +
            7;
        *texel = 0x80FFFFFFu;
        // The place covers 10 to 30 on both axes and lies wholly inside the picture, while the
        // clip used below ends at 15 and cuts it.
        const SDL_Rect source{4, 2, 10, 10}, place{10, 10, 20, 20};
        std::vector<detail::TexelRow> rows;
        detail::ClassifyTexelRows(*atlas, source, rows);
        // Row 3 of the source is atlas row 2 + 3 = 5, where the texel at x = 7 has just been given
        // alpha 0x80; one such texel is enough to class the whole row.
        EXPECT_EQ(rows[3], detail::TexelRow::SeeThrough);
        // Holds only in the first pass, as the second one scatters partial alphas. Source row 0 is
        // atlas row 2, wholly opaque; row 2 is atlas row 4, with clear texels at x = 8 and 13.
        if (!seeThrough) {
            EXPECT_EQ(rows[0], detail::TexelRow::Opaque);
            EXPECT_EQ(rows[2], detail::TexelRow::OpaqueOrClear);
        }
        sdl.Pattern();
        EXPECT_FALSE(detail::CopyLikeSdl(*sdl.ours, {0, 0, 15, 15}, *atlas, source, rows.data(), place));
        // SDL drew nothing after the repaint, so equal pictures mean that the refused copy wrote
        // nothing.
        EXPECT_EQ(sdl.Difference(), "");
        SDL_FreeSurface(atlas);
    }
}

// Blended fills give SDL's pixels: every alpha, random colours, rectangles inside, across and
// outside the picture and the clip.
TEST(RasterizerTest, FillsGiveSdlsPixels) {
    constexpr int kWide = SdlPicture::kWide, kHigh = SdlPicture::kHigh;
    std::mt19937 random(60);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    SdlPicture sdl;
    ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
    // Two rounds of 256: the first blends with each alpha once, the second repeats the alphas with
    // the plain fill. At 300 the fill is opaque and the colour carries alpha 44.
    for (int alpha = 0; alpha < 512; ++alpha) {
        const bool opaque = alpha >= 256;  // the plain fill, whatever its alpha
        SDL_SetRenderDrawBlendMode(sdl.renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Color colour{static_cast<Uint8>(pick(0, 255)), static_cast<Uint8>(pick(0, 255)),
                               static_cast<Uint8>(pick(0, 255)), static_cast<Uint8>(alpha % 256)};
        // Corners from -30 up to the picture's full width and height give rectangles that cover
        // it, cross its border or miss it entirely, as x = 96 does.
        const SDL_Rect rect{pick(-30, kWide), pick(-30, kHigh), pick(1, 120), pick(1, 100)};
        const SDL_Rect clip = alpha % 3 == 0 ? SDL_Rect{pick(0, 30), pick(0, 30), pick(20, 60), pick(20, 50)}
                                             : SDL_Rect{0, 0, kWide, kHigh};
        sdl.Pattern();
        if (opaque)
            detail::FillOpaque(*sdl.ours, clip, rect, colour);
        else
            detail::FillLikeSdl(*sdl.ours, clip, rect, colour);
        // SDL gets the same clip, colour and rectangle as our fill, and is flushed before the
        // pixels are compared.
        SDL_RenderSetClipRect(sdl.renderer, &clip);
        SDL_SetRenderDrawColor(sdl.renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(sdl.renderer, &rect);
        SDL_RenderFlush(sdl.renderer);
        ASSERT_EQ(sdl.Difference(), "") << "alpha " << alpha;
    }
}

}  // namespace
}  // namespace engine::testing
