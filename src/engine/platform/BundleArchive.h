#pragma once
// An asset bundle's archive: a zip whose entries are asset paths ("scenes/Map.json"). Opening
// one checks every entry path and the unpacked size before anything is read; reading an entry
// checks its CRC-32. Writing gives the same bytes for the same entries (sorted, fixed times).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Bytes.h"

namespace engine {

/// What an archive may unpack to; past either it is refused whole.
struct BundleLimits {
    std::uint64_t maxUnpackedBytes = std::uint64_t{512} << 20;
    std::uint64_t maxEntries = 20000;
};

class BundleArchive {
public:
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    /// Opens an archive held in memory (the archive keeps its own copy). Null with `error`
    /// set for a damaged archive, an entry path that is absolute or climbs out ("../x"), a
    /// duplicate entry, or more than the limits allow.
    static std::unique_ptr<BundleArchive> TryOpen(Bytes bytes, std::string& error,
                                                  const BundleLimits& limits = {});

    /// Entry paths in archive order (folders left out).
    const std::vector<std::string>& entries() const { return _entries; }
    bool Contains(std::string_view entry) const;
    /// The sum of the entries' unpacked sizes.
    std::uint64_t unpackedBytes() const { return _unpackedBytes; }
    /// The archive file's own bytes.
    const Bytes& bytes() const { return _bytes; }

    /// Reads one entry whole; false with `error` on a CRC mismatch or a damaged entry.
    bool TryRead(std::string_view entry, Bytes& out, std::string& error) const;
    /// Writes every entry under `folder` (owner-only files), checking each as it is read.
    bool TryExtractAll(const std::filesystem::path& folder, std::string& error) const;

    /// Writes an archive of `entries` (path, bytes) to `file`, sorted by path, deflated, every
    /// time stamp fixed, so the same entries always give the same bytes.
    static bool TryWrite(const std::filesystem::path& file,
                         std::vector<std::pair<std::string, Bytes>> entries, std::string& error);

    /// A relative path of plain parts: no leading "/", no "." or ".." part, no "\\", no NUL,
    /// no empty part.
    static bool IsSafeEntryPath(std::string_view path);

private:
    BundleArchive() = default;
    Bytes _bytes;
    void* _zip = nullptr;  // zip_t*
    std::vector<std::string> _entries;
    std::vector<std::uint64_t> _indices;
    std::uint64_t _unpackedBytes = 0;
};

}  // namespace engine
