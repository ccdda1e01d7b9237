/*
 * Builds a grid of sprite renderer children and gives them sprites by index. Allocate replaces the
 * tiles held in `_renderers`, and Locate then fills them from `_mappingSprites`, so it has to run
 * again after each Allocate. Sorting changes only the sprite list; the tiles show the new order
 * after the next Locate.
 */
#include "map/DefaultMapLocator.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>

#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DefaultMapLocator);

void DefaultMapLocator::Reflect(engine::Reflector& r) {
    r("Grid", _grid)("GridSize", _gridSize)("MappingSprites", _mappingSprites)("renderers", _renderers);
}

void DefaultMapLocator::Allocate() {
    for (engine::Ref<engine::SpriteRenderer>& tile : _renderers) {
        // Takes the whole tile object, not only its renderer; refs that are already empty are
        // skipped.
        if (engine::SpriteRenderer* renderer = tile.get()) engine::DestroyImmediate(renderer->sceneObject());
        tile.Reset();
    }
    _renderers = CreateTiles(_grid, _gridSize);
}

std::vector<engine::Ref<engine::SpriteRenderer>> DefaultMapLocator::CreateTiles(TileGrid grid,
                                                                                engine::Vector2 size) {
    // Also keeps negative counts away from the size_t cast below.
    if (grid.columns <= 0 || grid.rows <= 0) return {};
    std::vector<engine::Ref<engine::SpriteRenderer>> tiles(static_cast<size_t>(grid.columns) * grid.rows);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            engine::SceneObject* tile =
                engine::SceneObject::Create(fmt::format("Tile [{:02},{:02}]", c, r), &transform());
            tile->transform().set_localPosition({size.x * c, size.y * r, 0});
            // Row by row: with 4 columns, column 1 of row 2 goes to index 9.
            tiles[static_cast<size_t>(c + grid.columns * r)] = tile->AddComponent<engine::SpriteRenderer>();
        }
    return tiles;
}

void DefaultMapLocator::Locate() {
    for (size_t i = 0; i < _renderers.size(); ++i) {
        engine::SpriteRenderer* tile = _renderers[i].get();
        // Tiles and sprites may differ in number. A tile without a matching sprite keeps the one
        // it has.
        if (!tile || i >= _mappingSprites.size() || !_mappingSprites[i]) continue;
        tile->set_sprite(_mappingSprites[i]);
    }
}

void DefaultMapLocator::SortMappingSprites() {
    std::stable_sort(_mappingSprites.begin(), _mappingSprites.end(),
                     [](const std::shared_ptr<engine::Sprite>& a, const std::shared_ptr<engine::Sprite>& b) {
                         // Empty sprites go last and two empty ones count as equal, which keeps
                         // the ordering valid and the names below readable.
                         if (!a || !b) return static_cast<bool>(a) && !b;
                         return a->name() < b->name();
                     });
}

}  // namespace morvella
