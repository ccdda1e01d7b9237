#pragma once
// The older save store, kept though nothing calls it: the record under the key "Player" of
// the engine's preferences. The value is enciphered as the save file is (one Base64 line,
// the store's key and IV), so the login id is never stored in the clear; a plain JSON value
// of older builds still reads.

#include <memory>

#include "core/save/PlayerSaveData.h"

namespace morvella {

class LocalSaveData {
public:
    static constexpr const char* _playerSaveDataKey = "Player";

    /// The record, read from the preferences on first use (a default one when there is none
    /// or it reads as nothing).
    static std::shared_ptr<PlayerSaveData> GetPlayerSaveData();
    /// Replaces the record with a default one and flushes.
    static void InitializeAllData();
    /// Stores the record under "Player" and saves the preferences.
    static void Flush();
    /// Forgets the record, so the next use reads the preferences again. Every engine's end does it.
    static void Forget();

private:
    static std::shared_ptr<PlayerSaveData>& _playerSaveData();
    static bool& _isLoaded();
};

}  // namespace morvella
