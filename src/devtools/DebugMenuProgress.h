#pragma once
// The progress page: the highest and current waypoints as two drop-downs (a choice is saved,
// the map not reloaded), three unlock shortcuts that save and reload the map, and a chapter
// title shown on the map's subtitle. Set up once, when the page starts.
//
// A next waypoint is the first after the highest one in route order that is enabled and is
// no cleared checkpoint.

#include <string>
#include <vector>

#include "devtools/DebugMenuComponentBase.h"

namespace morvella {

class MapWaypointDataList;

class DebugMenuProgress : public DebugMenuComponentBase {
public:
    void OnChangedNewestStage(int index);
    void OnChangedCurrentStage(int index);
    void OnChangedChapter(int index);
    void OnClickUnlockNextStage();
    void OnClickUnlockAllStage();
    void OnClickUnlockToNextCheckpoint();
    void OnClickShowChapter();

    const std::vector<std::string>& idList() const { return _idList; }
    int selectedChapterIdx() const { return _selectedChapterIdx; }
    int chapterCount() const { return _chapterCount; }

    struct Parts {
        engine::Dropdown *newestStageIDDropDown = nullptr, *currentStageIDDropDown = nullptr;
        engine::Button *unlockNextStageButton = nullptr, *unlockAllStageButton = nullptr,
                       *unlockToNextCheckpoint = nullptr, *showChapterButton = nullptr;
        engine::Dropdown* chapterIdxDropDown = nullptr;
    };
    void set_parts(const Parts& parts);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    static const MapWaypointDataList* Route();
    /// Saves and goes to "Map".
    static void SaveAndReloadMap();

    engine::Ref<engine::Dropdown> _newestStageIDDropDown;
    engine::Ref<engine::Dropdown> _currentStageIDDropDown;
    engine::Ref<engine::Button> _unlockNextStageButton;
    engine::Ref<engine::Button> _unlockAllStageButton;
    engine::Ref<engine::Button> _unlockToNextCheckpoint;
    engine::Ref<engine::Button> _showChapterButton;
    engine::Ref<engine::Dropdown> _chapterIdxDropDown;
    std::vector<std::string> _idList;
    int _selectedChapterIdx = -1;
    int _chapterCount = -1;
};

}  // namespace morvella
