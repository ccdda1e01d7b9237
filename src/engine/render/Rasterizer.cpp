#include "engine/render/Rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::detail {
namespace {

bool gReferenceDrawing = false;

/// clamp(int(floor(v)), 0, size - 1) as the plain formula gives it, without the floor: for
/// v >= 0 the conversion is the floor, and what lies outside int's range converted to INT_MIN
/// there, which the clamp made 0.
inline int TexelIndex(float v, int size) {
    if (!(v >= 0) || v >= 2147483648.0f) return 0;
    const int i = static_cast<int>(v);
    return i < size ? i : size - 1;
}

/// x * y / 255, rounded, for 8-bit values.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    std::uint32_t v = x * y + 128;
    return (v + (v >> 8)) >> 8;
}

/// Per-column texel indices of the triangle being drawn (drawing happens on one thread).
std::vector<int>& ColumnScratch() {
    static std::vector<int> table;
    return table;
}

struct Texel {
    std::uint32_t r, g, b, a;
};

inline Texel Unpack(std::uint32_t p) {
    return {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24};
}

inline std::uint32_t Blend(std::uint32_t dst, Texel s, BlendMode blend) {
    std::uint32_t dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF, da = dst >> 24;
    switch (blend) {
        case BlendMode::Opaque:
            return (s.a << 24) | (s.r << 16) | (s.g << 8) | s.b;
        case BlendMode::Additive:
            dr = std::min<std::uint32_t>(255, dr + Mul255(s.r, s.a));
            dg = std::min<std::uint32_t>(255, dg + Mul255(s.g, s.a));
            db = std::min<std::uint32_t>(255, db + Mul255(s.b, s.a));
            break;
        case BlendMode::Multiply:
            dr = Mul255(dr, s.r);
            dg = Mul255(dg, s.g);
            db = Mul255(db, s.b);
            break;
        case BlendMode::Alpha: {
            if (s.a == 0) return dst;
            std::uint32_t keep = 255 - s.a;
            dr = Mul255(s.r, s.a) + Mul255(dr, keep);
            dg = Mul255(s.g, s.a) + Mul255(dg, keep);
            db = Mul255(s.b, s.a) + Mul255(db, keep);
            da = s.a + Mul255(da, keep);
            break;
        }
    }
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

struct Edge {
    float a, b, c;  // a*x + b*y + c, positive inside
    bool topLeft;
    bool Inside(float value) const { return value > 0 || (value == 0 && topLeft); }
};

Edge MakeEdge(SDL_FPoint p, SDL_FPoint q) {
    // Counter-clockwise on screen (y down) means this orientation keeps the inside positive.
    Edge e{p.y - q.y, q.x - p.x, p.x * q.y - p.y * q.x, false};
    e.topLeft = (e.a > 0) || (e.a == 0 && e.b > 0);
    return e;
}

/// A value interpolated across the triangle: f(x, y) = a * x + b * y + c.
struct Plane {
    float a = 0, b = 0, c = 0;
};

Plane PlaneOf(const Edge* edges, float f0, float f1, float f2, float inv) {
    // f = (f0 w0 + f1 w1 + f2 w2) / area, and each w is linear in x and y.
    return {(f0 * edges[0].a + f1 * edges[1].a + f2 * edges[2].a) * inv,
            (f0 * edges[0].b + f1 * edges[1].b + f2 * edges[2].b) * inv,
            (f0 * edges[0].c + f1 * edges[1].c + f2 * edges[2].c) * inv};
}

void Triangle(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex& v0, SDL_Vertex v1, SDL_Vertex v2,
              const SDL_Surface* texture, BlendMode blend) {
    float area = (v1.position.x - v0.position.x) * (v2.position.y - v0.position.y) -
                 (v1.position.y - v0.position.y) * (v2.position.x - v0.position.x);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(v1, v2);
        area = -area;
    }
    float minX = std::min({v0.position.x, v1.position.x, v2.position.x});
    float maxX = std::max({v0.position.x, v1.position.x, v2.position.x});
    float minY = std::min({v0.position.y, v1.position.y, v2.position.y});
    float maxY = std::max({v0.position.y, v1.position.y, v2.position.y});
    int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
    int x1 = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
    int y1 = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;

    // Weights of v0, v1, v2 come from the edges opposite them.
    const Edge e[3] = {MakeEdge(v1.position, v2.position), MakeEdge(v2.position, v0.position),
                       MakeEdge(v0.position, v1.position)};
    const float inv = 1.0f / area;
    const bool flat = v0.color.r == v1.color.r && v0.color.r == v2.color.r && v0.color.g == v1.color.g &&
                      v0.color.g == v2.color.g && v0.color.b == v1.color.b && v0.color.b == v2.color.b &&
                      v0.color.a == v1.color.a && v0.color.a == v2.color.a;
    const bool white =
        flat && v0.color.r == 255 && v0.color.g == 255 && v0.color.b == 255 && v0.color.a == 255;
    Plane pr, pg, pb, pa;
    if (!flat) {
        pr = PlaneOf(e, v0.color.r, v1.color.r, v2.color.r, inv);
        pg = PlaneOf(e, v0.color.g, v1.color.g, v2.color.g, inv);
        pb = PlaneOf(e, v0.color.b, v1.color.b, v2.color.b, inv);
        pa = PlaneOf(e, v0.color.a, v1.color.a, v2.color.a, inv);
    }
    const Texel flatColor{v0.color.r, v0.color.g, v0.color.b, v0.color.a};
    // A plain see-through colour leaves everything as it was; a plain opaque one is stored as
    // it is (alpha blending at 255 gives exactly the colour).
    if (flat && !texture && blend == BlendMode::Alpha && flatColor.a == 0) return;
    const bool store = flat && !texture && (blend == BlendMode::Opaque || flatColor.a == 255) &&
                       (blend == BlendMode::Opaque || blend == BlendMode::Alpha);
    const std::uint32_t stored = Blend(0, flatColor, BlendMode::Opaque);
    const int texW = texture ? texture->w : 0, texH = texture ? texture->h : 0;
    const auto* texPixels = texture ? static_cast<const std::uint8_t*>(texture->pixels) : nullptr;
    Plane pu, pv;
    if (texPixels) {
        pu = PlaneOf(e, v0.tex_coord.x * texW, v1.tex_coord.x * texW, v2.tex_coord.x * texW, inv);
        pv = PlaneOf(e, v0.tex_coord.y * texH, v1.tex_coord.y * texH, v2.tex_coord.y * texH, inv);
    }
    // Upright and unturned in the texture too (u along the rows only, v down the columns only, as
    // an axis-aligned quad gives exactly): u's sum then reads the same on every row, since
    // u.b * py is a zero of u.b's sign whatever the row, so each column's texel is found once.
    const bool columns = texPixels && flat && !gReferenceDrawing && pu.b == 0 && pv.a == 0;
    const int* columnTexel = nullptr;
    if (columns) {
        std::vector<int>& table = ColumnScratch();
        table.resize(static_cast<size_t>(x1 - x0 + 1));
        const float ubpy = pu.b * (y0 + 0.5f);
        for (int x = x0; x <= x1; ++x)
            table[static_cast<size_t>(x - x0)] = TexelIndex(pu.a * (x + 0.5f) + ubpy + pu.c, texW);
        columnTexel = table.data() - x0;
    }

    // Edges along the pixel grid test the same down every column (upright: b == 0, so b * py is
    // a zero of b's sign on every row) or along every row (level: a == 0). With at most one
    // slanted edge, as an upright quad's halves have, a row's pixels are those of the upright
    // edges' columns (found once), the level edges' rows and one threshold on the slanted edge.
    int slanted = -1, slantedCount = 0;
    for (int i = 0; i < 3; ++i)
        if (e[i].a != 0 && e[i].b != 0) {
            slanted = i;
            ++slantedCount;
        }
    const bool gridded = slantedCount <= 1 && !gReferenceDrawing;
    float fromUpright = static_cast<float>(x0), toUpright = static_cast<float>(x1);
    int columnFirst = x0, columnLast = x1;
    if (gridded) {
        const float py = y0 + 0.5f;
        for (int i = 0; i < 3; ++i) {
            if (i == slanted || e[i].a == 0) continue;
            const Edge& edge = e[i];
            const float r = edge.b * py + edge.c;
            auto in = [&](int x) { return edge.Inside(edge.a * (x + 0.5f) + r); };
            // The pixels inside reach to one end of [x0, x1]: the other end by halving.
            int lo = x0, hi = x1 + 1;  // edge.a > 0: the first inside lies in [lo, hi]
            if (edge.a > 0) {
                fromUpright = std::max(fromUpright, -r / edge.a - 1.5f);
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (in(mid))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                columnFirst = std::max(columnFirst, lo);
            } else {
                toUpright = std::min(toUpright, -r / edge.a + 0.5f);
                lo = x0 - 1;  // the last inside lies in [lo, x1]
                hi = x1;
                while (lo < hi) {
                    const int mid = hi - (hi - lo) / 2;
                    if (in(mid))
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                columnLast = std::min(columnLast, lo);
            }
        }
    }

    for (int y = y0; y <= y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch);
        // Edge values are evaluated afresh at each pixel (no running sums), so a shared edge gives
        // exactly opposite values in the two triangles and the top-left rule gives each pixel to one.
        const float py = y + 0.5f;
        int first, last;
        if (gridded) {
            // The plain way below, with the upright edges' share and their tests made once.
            bool empty = false;
            for (int i = 0; i < 3; ++i)
                if (e[i].a == 0 && !e[i].Inside(e[i].b * py + e[i].c)) empty = true;
            if (empty) continue;
            float from = fromUpright, to = toUpright;
            first = columnFirst;
            last = columnLast;
            if (slanted >= 0) {
                const Edge& edge = e[slanted];
                const float r = edge.b * py + edge.c;
                if (edge.a > 0)
                    from = std::max(from, -r / edge.a - 1.5f);
                else
                    to = std::min(to, -r / edge.a + 0.5f);
                if (from > to) continue;
                const int xs = std::max(x0, static_cast<int>(from)),
                          xe = std::min(x1, static_cast<int>(to) + 1);
                first = std::max(first, xs);
                last = std::min(last, xe);
                if (first > last) continue;
                // The slanted edge's threshold from where it crosses the row, then tested exactly.
                auto in = [&](int x) { return edge.Inside(edge.a * (x + 0.5f) + r); };
                const float cross = std::clamp(-r / edge.a - 0.5f, first - 1.0f, last + 1.0f);
                if (edge.a > 0) {
                    int g = std::clamp(static_cast<int>(std::floor(cross)), first, last + 1);
                    while (g > first && in(g - 1)) --g;
                    while (g <= last && !in(g)) ++g;
                    first = g;
                } else {
                    int g = std::clamp(static_cast<int>(std::floor(cross)) + 1, first - 1, last);
                    while (g < last && in(g + 1)) ++g;
                    while (g >= first && !in(g)) --g;
                    last = g;
                }
            } else {
                if (from > to) continue;
                first = std::max(first, std::max(x0, static_cast<int>(from)));
                last = std::min(last, std::min(x1, static_cast<int>(to) + 1));
            }
            if (first > last) continue;
        } else {
            const float r0 = e[0].b * py + e[0].c, r1 = e[1].b * py + e[1].c, r2 = e[2].b * py + e[2].c;
            // The row's span from the edges, widened by a pixel; the exact test below decides.
            float from = static_cast<float>(x0), to = static_cast<float>(x1);
            bool empty = false;
            const float rows[3] = {r0, r1, r2};
            for (int i = 0; i < 3; ++i) {
                if (e[i].a > 0)
                    from = std::max(from, -rows[i] / e[i].a - 1.5f);
                else if (e[i].a < 0)
                    to = std::min(to, -rows[i] / e[i].a + 0.5f);
                else if (!e[i].Inside(rows[i]))
                    empty = true;
            }
            if (empty || from > to) continue;
            const int xs = std::max(x0, static_cast<int>(from)), xe = std::min(x1, static_cast<int>(to) + 1);
            // Each edge's test only changes once along the row (rounding keeps a*x + c monotonic),
            // so the pixels inside are one run: found from both ends, then filled without tests.
            auto inside = [&](int x) {
                const float px = x + 0.5f;
                return e[0].Inside(e[0].a * px + r0) && e[1].Inside(e[1].a * px + r1) &&
                       e[2].Inside(e[2].a * px + r2);
            };
            first = xs;
            while (first <= xe && !inside(first)) ++first;
            if (first > xe) continue;
            last = xe;
            while (last > first && !inside(last)) --last;
        }
        if (store) {
            std::fill(row + first, row + last + 1, stored);
            continue;
        }
        if (texPixels && flat && !gReferenceDrawing) {
            // The same sums per pixel with the row's share worked out once; a texture row that
            // does not change along the screen row (upright quads) looked up once.
            const float ubpy = pu.b * py, vbpy = pv.b * py;
            const bool rowV = pv.a == 0;
            const int tyRow = TexelIndex(pv.a * (first + 0.5f) + vbpy + pv.c, texH);
            auto shade = [&](int x, std::uint32_t texel) {
                Texel c;
                if (white) {
                    if (blend == BlendMode::Alpha && (texel >> 24) == 255) {
                        row[x] = texel;
                        return;
                    }
                    c = Unpack(texel);
                } else {
                    const Texel t = Unpack(texel);
                    c = {Mul255(t.r, flatColor.r), Mul255(t.g, flatColor.g), Mul255(t.b, flatColor.b),
                         Mul255(t.a, flatColor.a)};
                }
                row[x] = Blend(row[x], c, blend);
            };
            if (columns) {
                const auto* texRow = reinterpret_cast<const std::uint32_t*>(
                    texPixels + static_cast<std::ptrdiff_t>(tyRow) * texture->pitch);
                if (white && blend == BlendMode::Alpha) {
                    for (int x = first; x <= last; ++x) {
                        const std::uint32_t texel = texRow[columnTexel[x]];
                        row[x] = (texel >> 24) == 255 ? texel : Blend(row[x], Unpack(texel), blend);
                    }
                } else {
                    for (int x = first; x <= last; ++x) shade(x, texRow[columnTexel[x]]);
                }
                continue;
            }
            for (int x = first; x <= last; ++x) {
                const float px = x + 0.5f;
                const int tx = TexelIndex(pu.a * px + ubpy + pu.c, texW);
                const int ty = rowV ? tyRow : TexelIndex(pv.a * px + vbpy + pv.c, texH);
                shade(x, reinterpret_cast<const std::uint32_t*>(texPixels + static_cast<std::ptrdiff_t>(ty) *
                                                                                texture->pitch)[tx]);
            }
            continue;
        }
        for (int x = first; x <= last; ++x) {
            const float px = x + 0.5f;
            Texel c = flatColor;
            if (!flat) {
                auto at = [&](const Plane& p) {
                    return static_cast<std::uint32_t>(
                        std::clamp(p.a * px + p.b * py + p.c + 0.5f, 0.0f, 255.0f));
                };
                c = {at(pr), at(pg), at(pb), at(pa)};
            }
            if (texPixels) {
                int tx = std::clamp(static_cast<int>(std::floor(pu.a * px + pu.b * py + pu.c)), 0, texW - 1);
                int ty = std::clamp(static_cast<int>(std::floor(pv.a * px + pv.b * py + pv.c)), 0, texH - 1);
                std::uint32_t texel = reinterpret_cast<const std::uint32_t*>(
                    texPixels + static_cast<std::ptrdiff_t>(ty) * texture->pitch)[tx];
                if (white) {
                    if (blend == BlendMode::Alpha && (texel >> 24) == 255) {
                        row[x] = texel;
                        continue;
                    }
                    c = Unpack(texel);
                } else {
                    Texel t = Unpack(texel);
                    c = {Mul255(t.r, c.r), Mul255(t.g, c.g), Mul255(t.b, c.b), Mul255(t.a, c.a)};
                }
            }
            row[x] = Blend(row[x], c, blend);
        }
    }
}

/// One fan triangle's edges as Triangle makes them: the rim edge and the spokes to the centre
/// at its first and its second rim point (the same spoke as seen from the neighbours, negated).
struct FanTriangle {
    Edge outer, first, second;
};

inline bool InsideAt(const Edge& e, float px, float py) {
    const float row = e.b * py + e.c;  // in Triangle's order, so the values are the same
    return e.Inside(e.a * px + row);
}

/// A rim edge in the order of falling rows (y growing), for walking a chain down.
struct ChainEdge {
    SDL_FPoint from, to;  // from.y <= to.y
    int triangle;
};

struct FanScratch {
    std::vector<SDL_FPoint> rim;
    std::vector<FanTriangle> triangles;
    std::vector<ChainEdge> chains[2];
};

}  // namespace

void SetReferenceDrawing(bool on) {
    gReferenceDrawing = on;
}

bool ReferenceDrawing() {
    return gReferenceDrawing;
}

bool RasterConvexFan(SDL_Surface& target, const SDL_Rect& clip, const SDL_FPoint* points, int count,
                     SDL_Color color, BlendMode blend) {
    if (count < 4) return false;
    const Texel flatColor{color.r, color.g, color.b, color.a};
    if (blend == BlendMode::Alpha && flatColor.a == 0) return true;
    SDL_Rect bounds{0, 0, target.w, target.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &bounds, &area)) return true;

    static FanScratch scratch;  // drawing happens on one thread; the buffers only grow
    std::vector<SDL_FPoint>& rim = scratch.rim;
    rim.clear();
    // A repeated rim point only adds a triangle of no area, which draws nothing.
    for (int i = 1; i < count; ++i)
        if (rim.empty() || points[i].x != rim.back().x || points[i].y != rim.back().y)
            rim.push_back(points[i]);
    while (rim.size() > 1 && rim.back().x == rim.front().x && rim.back().y == rim.front().y) rim.pop_back();
    const int n = static_cast<int>(rim.size());
    if (n < 3) return false;
    const SDL_FPoint centre = points[0];

    // The triangles' edges, each made exactly as Triangle makes it (same points, same order).
    std::vector<FanTriangle>& triangles = scratch.triangles;
    triangles.resize(static_cast<size_t>(n));
    int sign = 0;
    for (int j = 0; j < n; ++j) {
        const SDL_FPoint p = rim[static_cast<size_t>(j)], q = rim[static_cast<size_t>((j + 1) % n)];
        const float twice = (p.x - centre.x) * (q.y - centre.y) - (p.y - centre.y) * (q.x - centre.x);
        if (twice == 0 || !std::isfinite(twice)) return false;
        const int s = twice > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
        FanTriangle& t = triangles[static_cast<size_t>(j)];
        if (s > 0)
            t = {MakeEdge(p, q), MakeEdge(centre, p), MakeEdge(q, centre)};
        else
            t = {MakeEdge(q, p), MakeEdge(p, centre), MakeEdge(centre, q)};
    }
    // Convex (every turn the same way) and wound once (y turns back exactly twice).
    int turnsBack = 0, lastDy = 0;
    for (int j = 0; j < n; ++j) {
        const SDL_FPoint a = rim[static_cast<size_t>(j)], b = rim[static_cast<size_t>((j + 1) % n)],
                         c = rim[static_cast<size_t>((j + 2) % n)];
        const double turn = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - b.y) -
                            (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - b.x);
        if (turn * sign < 0) return false;
        const int dy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
        if (dy != 0) {
            if (lastDy != 0 && dy != lastDy) ++turnsBack;
            lastDy = dy;
        }
    }
    for (int j = 0; j < n && lastDy != 0; ++j) {  // the turn between the last and the first edge
        const SDL_FPoint a = rim[static_cast<size_t>(j)], b = rim[static_cast<size_t>((j + 1) % n)];
        const int dy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
        if (dy == 0) continue;
        if (dy != lastDy) ++turnsBack;
        break;
    }
    if (turnsBack != 2) return false;

    float minX = rim[0].x, maxX = rim[0].x, minY = rim[0].y, maxY = rim[0].y;
    int top = 0, bottom = 0;
    for (int j = 1; j < n; ++j) {
        const SDL_FPoint p = rim[static_cast<size_t>(j)];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        if (p.y < minY) minY = p.y, top = j;
        if (p.y > maxY) maxY = p.y, bottom = j;
    }
    const int x0 = std::max(area.x, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(area.x + area.w - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(area.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(area.y + area.h - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return true;

    // The two chains from the top point down to the bottom one: forward and backward round the rim.
    std::vector<ChainEdge>* chains = scratch.chains;
    for (int c = 0; c < 2; ++c) chains[c].clear();
    for (int j = top; j != bottom; j = (j + 1) % n)
        chains[0].push_back({rim[static_cast<size_t>(j)], rim[static_cast<size_t>((j + 1) % n)], j});
    for (int j = top; j != bottom; j = (j + n - 1) % n) {
        const int k = (j + n - 1) % n;
        chains[1].push_back({rim[static_cast<size_t>(j)], rim[static_cast<size_t>(k)], k});
    }

    // Which triangle's spokes hold the pixel centre: walked round from `hint`, each step over the
    // spoke that failed (a spoke's two sides are exact opposites, so the walk goes one way only).
    auto covered = [&](float px, float py, int& hint) {
        int k = hint;
        for (int step = 0; step < n; ++step) {
            const FanTriangle& t = triangles[static_cast<size_t>(k)];
            if (!InsideAt(t.first, px, py))
                k = (k + n - 1) % n;
            else if (!InsideAt(t.second, px, py))
                k = (k + 1) % n;
            else {
                hint = k;
                return InsideAt(t.outer, px, py);
            }
        }
        return false;
    };

    const bool store = blend == BlendMode::Opaque || (blend == BlendMode::Alpha && flatColor.a == 255);
    const std::uint32_t stored = Blend(0, flatColor, BlendMode::Opaque);
    size_t next[2] = {0, 0};
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f;
        // Any pixel the triangles give lies within rounding (well under a tenth of a pixel) of
        // the outline, so within the x range of the rim pieces half a pixel about the row's centre.
        const float bandTop = py - 0.5f, bandBottom = py + 0.5f;
        float from = 0, to = 0, left = 0, right = 0;
        int fromHint = -1, toHint = -1;
        for (int c = 0; c < 2; ++c) {
            const std::vector<ChainEdge>& chain = chains[c];
            size_t& k = next[c];
            while (k < chain.size() && chain[k].to.y < bandTop) ++k;
            for (size_t i = k; i < chain.size() && chain[i].from.y <= bandBottom; ++i) {
                const ChainEdge& e = chain[i];
                float xa = e.from.x, xb = e.to.x, xm = e.from.x;
                const float dy = e.to.y - e.from.y;
                if (dy > 0) {
                    const float dx = e.to.x - e.from.x;
                    xa = e.from.x + dx * std::clamp((bandTop - e.from.y) / dy, 0.0f, 1.0f);
                    xb = e.from.x + dx * std::clamp((bandBottom - e.from.y) / dy, 0.0f, 1.0f);
                    xm = e.from.x + dx * std::clamp((py - e.from.y) / dy, 0.0f, 1.0f);
                }
                const float lo = std::min(xa, xb), hi = std::max(xa, xb);
                left = fromHint < 0 ? xm : std::min(left, xm);
                right = toHint < 0 ? xm : std::max(right, xm);
                if (fromHint < 0 || lo < from) from = lo, fromHint = e.triangle;
                if (toHint < 0 || hi > to) to = hi, toHint = e.triangle;
            }
        }
        if (fromHint < 0) continue;
        const int xs = std::max(x0, static_cast<int>(std::floor(from - 1)));
        const int xe = std::min(x1, static_cast<int>(std::ceil(to)));
        if (xs > xe) continue;
        // The row's covered pixels are one run inside [xs, xe]: each end is looked for from where
        // the outline crosses the row, so a test or two finds it; the whole range if need be.
        auto covers = [&](int x, int& hint) { return covered(static_cast<float>(x) + 0.5f, py, hint); };
        int first = std::clamp(static_cast<int>(std::ceil(left - 0.5f)), xs, xe);
        if (covers(first, fromHint)) {
            while (first > xs && covers(first - 1, fromHint)) --first;
        } else {
            int x = first + 1;
            while (x <= xe && !covers(x, fromHint)) ++x;
            if (x > xe) {
                x = first - 1;
                while (x >= xs && !covers(x, fromHint)) --x;
                if (x < xs) continue;
                first = x;
                while (first > xs && covers(first - 1, fromHint)) --first;
            } else {
                first = x;
            }
        }
        int last = std::clamp(static_cast<int>(std::floor(right - 0.5f)), first, xe);
        if (covers(last, toHint)) {
            while (last < xe && covers(last + 1, toHint)) ++last;
        } else {
            while (last > first && !covers(last, toHint)) --last;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch);
        if (store) {
            std::fill(row + first, row + last + 1, stored);
        } else if (blend == BlendMode::Alpha) {
            // Blend's sums with the colour's share worked out once for the row.
            const std::uint32_t keep = 255 - flatColor.a;
            const std::uint32_t sr = Mul255(flatColor.r, flatColor.a), sg = Mul255(flatColor.g, flatColor.a),
                                sb = Mul255(flatColor.b, flatColor.a);
            for (int x = first; x <= last; ++x) {
                const std::uint32_t d = row[x];
                row[x] = ((flatColor.a + Mul255(d >> 24, keep)) << 24) |
                         ((sr + Mul255((d >> 16) & 0xFF, keep)) << 16) |
                         ((sg + Mul255((d >> 8) & 0xFF, keep)) << 8) | (sb + Mul255(d & 0xFF, keep));
            }
        } else {
            for (int x = first; x <= last; ++x) row[x] = Blend(row[x], flatColor, blend);
        }
    }
    return true;
}

void ClassifyTexelRows(const SDL_Surface& texture, const SDL_Rect& source, std::vector<TexelRow>& out) {
    out.assign(static_cast<size_t>(std::max(0, source.h)), TexelRow::SeeThrough);
    for (int y = 0; y < source.h; ++y) {
        const auto* texels = reinterpret_cast<const std::uint32_t*>(
                                 static_cast<const std::uint8_t*>(texture.pixels) +
                                 static_cast<std::ptrdiff_t>(source.y + y) * texture.pitch) +
                             source.x;
        std::uint32_t all = 0xFF, odd = 0;
        for (int x = 0; x < source.w; ++x) {
            const std::uint32_t a = texels[x] >> 24;
            all &= a;
            odd |= (a + 1) & 0xFE;  // 0 for alpha 0 and 255
        }
        out[static_cast<size_t>(y)] = odd           ? TexelRow::SeeThrough
                                      : all == 0xFF ? TexelRow::Opaque
                                                    : TexelRow::OpaqueOrClear;
    }
}

namespace {

/// SDL's general sums for a texel of alpha `a` over `d`: the colour by its alpha, the picture by
/// the rest, each divided down.
inline std::uint32_t SdlSums(std::uint32_t texel, std::uint32_t a, std::uint32_t d) {
    auto mix = [&](int shift) {
        return (((texel >> shift) & 0xFF) * a / 255 + ((d >> shift) & 0xFF) * (255 - a) / 255) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

/// SDL's blit of a texel of alpha `a` over `d`: each channel by its share, shifted down apart.
inline std::uint32_t SdlBlit(std::uint32_t texel, std::uint32_t a, std::uint32_t d) {
    auto mix = [&](int shift) {
        return (((((texel >> shift) & 0xFF) * a) >> 8) + ((((d >> shift) & 0xFF) * (255 - a)) >> 8)) << shift;
    };
    return mix(16) | mix(8) | mix(0);
}

}  // namespace

bool CopyLikeSdl(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& texture,
                 const SDL_Rect& source, const TexelRow* rows, const SDL_Rect& place, std::uint8_t alpha) {
    if (source.w <= 0 || source.h <= 0 || place.w <= 0 || place.h <= 0) return false;
    if (source.x < 0 || source.y < 0 || source.x + source.w > texture.w || source.y + source.h > texture.h)
        return false;
    if (source.w > 0xFFFF || source.h > 0xFFFF || place.w > 0xFFFF || place.h > 0xFFFF) return false;
    SDL_Rect bounds{0, 0, target.w, target.h}, area;
    if (!SDL_IntersectRect(&clip, &bounds, &area)) return true;
    const bool stretched = source.w != place.w || source.h != place.h;
    const bool inside =
        place.x >= 0 && place.y >= 0 && place.x + place.w <= target.w && place.y + place.h <= target.h;
    // Unstretched, SDL blits the texels straight in, the clip cutting whole pixels. Stretched
    // inside the picture, it stretches straight onto it, blending each texel with its general
    // sums, and a place the clip cuts has its source cut in floating point: not ours. Reaching
    // out of the picture, it stretches the whole source into a picture of the place's size,
    // then blits that in as an unstretched copy.
    if (stretched && inside &&
        (place.x < area.x || place.y < area.y || place.x + place.w > area.x + area.w ||
         place.y + place.h > area.y + area.h))
        return false;
    const bool blitted = !stretched || !inside;
    // Nearest texels as SDL steps them: 16.16 fixed point from half a step in.
    const std::uint32_t stepX =
        (static_cast<std::uint32_t>(source.w) << 16) / static_cast<std::uint32_t>(place.w);
    const std::uint32_t stepY =
        (static_cast<std::uint32_t>(source.h) << 16) / static_cast<std::uint32_t>(place.h);
    const int x0 = std::max(place.x, area.x), x1 = std::min(place.x + place.w, area.x + area.w);
    const int y0 = std::max(place.y, area.y), y1 = std::min(place.y + place.h, area.y + area.h);
    if (x0 >= x1 || y0 >= y1) return true;
    std::vector<int>& columns = ColumnScratch();
    columns.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns[static_cast<size_t>(x - x0)] =
            source.x + static_cast<int>((stepX / 2 + static_cast<std::uint32_t>(x - place.x) * stepX) >> 16);
    const int* column = columns.data();
    const int n = x1 - x0;
    const std::uint32_t* previous = nullptr;  // the row above, when it came from the same opaque texels
    int previousTexelRow = -1;
    for (int y = y0; y < y1; ++y) {
        const int ty = static_cast<int>((stepY / 2 + static_cast<std::uint32_t>(y - place.y) * stepY) >> 16);
        const auto* texels = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(texture.pixels) +
            static_cast<std::ptrdiff_t>(source.y + ty) * texture.pitch);
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch) +
                    x0;
        if (alpha != 255) {
            // Faded, every texel takes SDL's general sums with its alpha scaled down first.
            for (int i = 0; i < n; ++i) {
                const std::uint32_t texel = texels[column[i]], a = (texel >> 24) * alpha / 255;
                if (a == 0) continue;
                row[i] = SdlSums(texel, a, row[i]);
            }
            continue;
        }
        if (rows[ty] == TexelRow::Opaque) {
            if (previous && ty == previousTexelRow)
                std::copy(previous, previous + n, row);
            else
                for (int i = 0; i < n; ++i) row[i] = texels[column[i]];
            previous = row;
            previousTexelRow = ty;
            continue;
        }
        previous = nullptr;
        if (rows[ty] == TexelRow::OpaqueOrClear) {
            for (int i = 0; i < n; ++i) {
                const std::uint32_t texel = texels[column[i]];
                if (texel >> 24) row[i] = texel;
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t texel = texels[column[i]], a = texel >> 24;
            if (a == 255) {
                row[i] = texel;
            } else if (a != 0) {
                row[i] = blitted ? SdlBlit(texel, a, row[i]) : SdlSums(texel, a, row[i]);
            }
        }
    }
    return true;
}

void FillLikeSdl(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color) {
    SDL_Rect bounds{0, 0, target.w, target.h}, area, fill;
    if (!SDL_IntersectRect(&clip, &bounds, &area) || !SDL_IntersectRect(&rect, &area, &fill)) return;
    // SDL's sums per channel: the colour by its alpha, the picture by the rest, each divided
    // down; looked up from a table of the 256 values a channel can take.
    const unsigned a = color.a, keep = 255 - a;
    std::uint32_t table[3][256];
    const unsigned own[3] = {color.r * a / 255u, color.g * a / 255u, color.b * a / 255u};
    for (unsigned v = 0; v < 256; ++v) {
        const unsigned kept = keep * v / 255;
        table[0][v] = (kept + own[0]) << 16;
        table[1][v] = (kept + own[1]) << 8;
        table[2][v] = kept + own[2];
    }
    for (int y = fill.y; y < fill.y + fill.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch);
        for (int x = fill.x; x < fill.x + fill.w; ++x) {
            const std::uint32_t d = row[x];
            row[x] = table[0][(d >> 16) & 0xFF] | table[1][(d >> 8) & 0xFF] | table[2][d & 0xFF];
        }
    }
}

void FillOpaque(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color) {
    SDL_Rect bounds{0, 0, target.w, target.h}, area, fill;
    if (!SDL_IntersectRect(&clip, &bounds, &area) || !SDL_IntersectRect(&rect, &area, &fill)) return;
    const std::uint32_t pixel = SDL_MapRGBA(target.format, color.r, color.g, color.b, color.a);
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * target.pitch) +
               fill.x;
    };
    // The first row pixel by pixel, the others copied from it with the library's wide stores.
    const std::uint32_t* first = row(fill.y);
    std::fill_n(row(fill.y), fill.w, pixel);
    for (int y = fill.y + 1; y < fill.y + fill.h; ++y)
        std::memcpy(row(y), first, static_cast<size_t>(fill.w) * sizeof(std::uint32_t));
}

void RasterTriangles(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex* vertices,
                     const int* indices, int indexCount, const SDL_Surface* texture, BlendMode blend) {
    SDL_Rect bounds{0, 0, target.w, target.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&clip, &bounds, &area)) return;
    for (int i = 0; i + 2 < indexCount; i += 3)
        Triangle(target, area, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                 texture, blend);
}

}  // namespace engine::detail
