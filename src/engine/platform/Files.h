#pragma once
// The game's folders and whole-file access: the persistent data folder (save file, share
// files, analytics log), the read-only asset folder, whole-file reads and crash-safe
// replacing writes. Main thread only; every call is short and synchronous.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Bytes.h"

namespace engine {

/// Who may read a file written by Files::TryWriteReplacing.
enum class FileMode {
    Shared,     ///< 0644 less the process umask.
    OwnerOnly,  ///< 0600: the save file and anything else private to the player.
};

class Files {
public:
    /// The persistent data folder: the one set by SetDataFolder (`--data-dir`), else
    /// `$XDG_DATA_HOME/morvella` (when that is an absolute path), else `~/.local/share/morvella`.
    /// Created (owner-only) on first use; a failure to create it is logged once.
    static const std::filesystem::path& DataFolder();
    /// An empty path restores the default.
    static void SetDataFolder(const std::filesystem::path& folder);

    /// The read-only asset folder: the one set by SetAssetFolder, else "assets" in the working folder.
    static const std::filesystem::path& AssetFolder();
    static void SetAssetFolder(const std::filesystem::path& folder);

    static bool Exists(const std::filesystem::path& path);

    /// Reads a whole file. On failure returns false, leaves `out` empty and, when `error` is given,
    /// says why there; a missing file is not logged, any other failure is logged as a warning.
    static bool TryReadText(const std::filesystem::path& path, std::string& out,
                            std::string* error = nullptr);
    static bool TryReadBytes(const std::filesystem::path& path, Bytes& out, std::string* error = nullptr);

    /// Replaces `path` with `data` so that a crash at any moment leaves either the old file or
    /// the new one whole: writes a temporary file in the same folder, flushes and syncs it, then
    /// renames it over `path`. Missing parent folders are created. Failures are logged.
    static bool TryWriteReplacing(const std::filesystem::path& path, ByteView data,
                                  FileMode mode = FileMode::Shared, std::string* error = nullptr);
    static bool TryWriteReplacing(const std::filesystem::path& path, std::string_view text,
                                  FileMode mode = FileMode::Shared, std::string* error = nullptr) {
        return TryWriteReplacing(path, AsBytes(text), mode, error);
    }

    /// Deletes a file. True when it is gone afterwards (also when it never was); failures are logged.
    static bool TryDelete(const std::filesystem::path& path);

    /// Test hook: while set, TryWriteReplacing stops just before the rename and fails, leaving
    /// the temporary file behind as a crash at that point would.
    static void SetInterruptBeforeRenameForTesting(bool interrupt);
};

}  // namespace engine
