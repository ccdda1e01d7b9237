/*
 * Finds the data and asset folders and reads, replaces and deletes files. The folders and the test
 * switch live in one shared FolderState, filled in on first use and changed by the setters. Reads
 * go through TryReadWhole. A write goes to a temporary file that is synced and then renamed over
 * the target, so the old content stays in place until the new is complete.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const Logger log{"platform"};

struct FolderState {
    std::optional<fs::path> dataFolder;
    bool dataFolderReady = false;
    std::optional<fs::path> assetFolder;
    bool interruptBeforeRename = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// Tries XDG_DATA_HOME, then HOME, then the user database, then the current folder. A relative
// XDG_DATA_HOME is ignored. With HOME as "/home/player" the result is
// "/home/player/.local/share/morvella".
fs::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "morvella";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* entry = getpwuid(getuid())) home = entry->pw_dir;
    }
    if (!home || !*home) {
        log.Warning("no home folder known; keeping data in {}",
                    (fs::current_path() / "morvella-data").string());
        return fs::current_path() / "morvella-data";
    }
    return fs::path(home) / ".local" / "share" / "morvella";
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Works for any buffer of one-byte elements with resize and data, here std::string and Bytes. A
// missing file is reported through `error` without a log line, while the other failures are also
// logged.
template <class Buffer>
bool TryReadWhole(const fs::path& path, Buffer& out, std::string* error) {
    out.clear();
    std::error_code code;
    if (!fs::exists(path, code)) return Fail(error, "no such file: " + path.string());
    if (!fs::is_regular_file(path, code)) {
        log.Warning("cannot read {}: not a file", path.string());
        return Fail(error, "not a file: " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    if (in) {
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        if (size >= 0) {
            out.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(out.data()), size);
            // Fewer bytes than the measured size count as a failure. An empty file succeeds, with
            // 0 read of 0.
            if (in.gcount() == size) return true;
        }
    }
    out.clear();
    std::string why = ErrnoText(errno);
    log.Warning("cannot read {}: {}", path.string(), why);
    return Fail(error, "cannot read " + path.string() + ": " + why);
}

// On failure errno still holds the reason, which the caller picks up.
bool WriteAll(int fd, ByteView data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself last through a power cut, since the file's name is stored in the folder.
// Failure is ignored: the new file is already in place by then.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The reference points into the shared state, so copy the path if it must outlast a SetDataFolder
// call.
const fs::path& Files::DataFolder() {
    FolderState& state = State();
    if (!state.dataFolder) state.dataFolder = DefaultDataFolder();
    if (!state.dataFolderReady) {
        // Set before the attempt, so a folder that cannot be created is logged once and not
        // retried until SetDataFolder is called.
        state.dataFolderReady = true;
        std::error_code code;
        // True only when a folder was made, so the permissions of an existing one are left alone.
        if (fs::create_directories(*state.dataFolder, code)) {
            // A new data folder is private to the player.
            fs::permissions(*state.dataFolder, fs::perms::owner_all, code);
        } else if (code) {
            log.Error("cannot create the data folder {}: {}", state.dataFolder->string(), code.message());
        }
    }
    return *state.dataFolder;
}

// An empty path brings back the default. Clearing the flag makes the next DataFolder call create
// the new folder.
void Files::SetDataFolder(const fs::path& folder) {
    State().dataFolder = folder.empty() ? std::nullopt : std::optional<fs::path>(folder);
    State().dataFolderReady = false;
}

const fs::path& Files::AssetFolder() {
    FolderState& state = State();
    // The current folder is taken at the first call, so a later change of directory does not move
    // the assets. Unlike the data folder, this one is never created here.
    if (!state.assetFolder) state.assetFolder = fs::current_path() / "assets";
    return *state.assetFolder;
}

void Files::SetAssetFolder(const fs::path& folder) {
    State().assetFolder = folder.empty() ? std::nullopt : std::optional<fs::path>(folder);
}

bool Files::Exists(const fs::path& path) {
    std::error_code code;
    return fs::exists(path, code);
}

bool Files::TryReadText(const fs::path& path, std::string& out, std::string* error) {
    return TryReadWhole(path, out, error);
}

bool Files::TryReadBytes(const fs::path& path, Bytes& out, std::string* error) {
    return TryReadWhole(path, out, error);
}

// The order is what protects the old file: write, sync, close, rename, then sync the folder.
// Renaming before the sync could leave the target's name on incomplete data after a power cut.
bool Files::TryWriteReplacing(const fs::path& path, ByteView data, FileMode mode, std::string* error) {
    auto failed = [&](std::string why) {
        log.Error("cannot write {}: {}", path.string(), why);
        return Fail(error, "cannot write " + path.string() + ": " + why);
    };
    if (path.filename().empty()) return failed("no file name");

    std::error_code code;
    fs::path folder = path.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, code);
        if (code) return failed(code.message());
    }

    // One temporary name per target: a file left by an earlier crash is simply replaced.
    fs::path temporary = folder / ("." + path.filename().string() + ".tmp");
    ::unlink(temporary.c_str());
    // The temporary file is in the target's folder because a rename cannot cross file systems:
    // "save/game.dat" goes through "save/.game.dat.tmp". It is always created anew, so these bits
    // apply and not those of a leftover file.
    mode_t bits = mode == FileMode::OwnerOnly ? 0600 : 0644;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, bits);
    if (fd < 0) return failed(ErrnoText(errno));

    bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno. A failed close counts only if writing
    // went well, so the first error is the one reported.
    int writeError = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return failed(ErrnoText(writeError));
    }

    // Leaves the temporary file behind and the target untouched, as a crash at this point would.
    if (State().interruptBeforeRename) return Fail(error, "interrupted before the rename (test hook)");

    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temporary.c_str());
        return failed(ErrnoText(renameError));
    }
    SyncFolder(folder);
    return true;
}

// A file that does not exist counts as deleted, since fs::remove sets no error for it.
bool Files::TryDelete(const fs::path& path) {
    std::error_code code;
    fs::remove(path, code);
    if (code) {
        log.Warning("cannot delete {}: {}", path.string(), code.message());
        return false;
    }
    return true;
}

void Files::SetInterruptBeforeRenameForTesting(bool interrupt) {
    State().interruptBeforeRename = interrupt;
}

}  // namespace engine
