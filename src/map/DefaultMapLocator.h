#pragma once
// A grid of sprite tiles under itself, "Tile [cc,rr]" (column first), tile c + columns x r at
// (width x c, height x r, 0), and picture i on tile i. Nothing calls it while the game runs:
// the map art tool runs it to lay the tiles into the scene file.
//
//   {"type": "DefaultMapLocator", "Grid": {"columns": 4, "rows": 6}, "GridSize": [10, 10],
//    "MappingSprites": ["sprites/map/City#00", ...], "renderers": ["Tile [00,00]", ...]}

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "map/BaseMapLocator.h"

namespace morvella {

struct TileGrid {
    int columns = 0;
    int rows = 0;
    void Reflect(engine::Reflector& r) { r("columns", columns)("rows", rows); }
};

class DefaultMapLocator : public BaseMapLocator {
public:
    /// Destroys the tiles made last, at once, and makes columns x rows new ones.
    void Allocate() override;
    void Locate() override;
    /// By sprite name.
    void SortMappingSprites();

    TileGrid grid() const { return _grid; }
    void set_grid(TileGrid grid) { _grid = grid; }
    engine::Vector2 gridSize() const { return _gridSize; }
    void set_gridSize(engine::Vector2 size) { _gridSize = size; }
    std::vector<std::shared_ptr<engine::Sprite>>& mappingSprites() { return _mappingSprites; }
    const std::vector<engine::Ref<engine::SpriteRenderer>>& renderers() const { return _renderers; }

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> CreateTiles(TileGrid grid, engine::Vector2 size);

    TileGrid _grid;
    engine::Vector2 _gridSize{1, 1};
    std::vector<std::shared_ptr<engine::Sprite>> _mappingSprites;
    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;
};

}  // namespace morvella
