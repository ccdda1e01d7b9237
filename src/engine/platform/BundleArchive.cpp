/*
 * Reads zip archives held in memory and writes new ones to disk, through libzip. TryOpen checks
 * the whole directory of the archive and records each file's path and zip index; Contains, TryRead
 * and TryExtractAll then work from those two parallel lists and never see a path that failed the
 * checks. TryWrite stands apart from an open archive but applies the same path rule, so what it
 * accepts also passes TryOpen's path check.
 */
#include "engine/platform/BundleArchive.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace engine {
namespace {

// 1 January 2020, 00:00 in DOS form: every entry carries it.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

// Also finishes the error, so it can be used once per error. The text is copied first because
// libzip's message belongs to the error object.
std::string ZipErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

// Discarding closes the zip without writing anything. It runs before the members are destroyed, so
// _bytes, which libzip reads from directly, is still alive here. _zip is null when opening failed
// early.
BundleArchive::~BundleArchive() {
    if (_zip) zip_discard(static_cast<zip_t*>(_zip));
}

bool BundleArchive::IsSafeEntryPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The loop must also run when start equals the size, to catch a trailing slash: for "a/" the
    // first part is "a", then start is 2, the part is empty and the path is refused. For "a/b"
    // start ends at 4, past the size of 3.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::unique_ptr<BundleArchive> BundleArchive::TryOpen(Bytes bytes, std::string& error,
                                                      const BundleLimits& limits) {
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    // The bytes must be in their final place before the source is made: the 0 passed below tells
    // libzip neither to copy nor to free the buffer.
    archive->_bytes = std::move(bytes);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source =
        zip_source_buffer_create(archive->_bytes.data(), archive->_bytes.size(), 0, &zipError);
    if (!source) {
        error = "unreadable archive: " + ZipErrorText(&zipError);
        return nullptr;
    }
    // Once this succeeds the zip owns the source; on failure the source is still ours and has to
    // be freed.
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!zip) {
        zip_source_free(source);
        error = "unreadable archive: " + ZipErrorText(&zipError);
        return nullptr;
    }
    zip_error_fini(&zipError);
    // Stored before the checks below, so every early return closes the zip through the destructor.
    archive->_zip = zip;
    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
        error = "archive has too many entries (" + std::to_string(count) + ")";
        return nullptr;
    }
    std::set<std::string, std::less<>> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        // Name and size must both be known, since the path and limit checks below depend on them.
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            error = "unreadable archive entry " + std::to_string(i);
            return nullptr;
        }
        std::string name = stat.name;
        // A folder entry ends in a slash, which is taken off for the check because an empty last
        // part would fail it. "scenes/" is checked as "scenes" and then skipped, though it still
        // counted towards maxEntries.
        if (!name.empty() && name.back() == '/') {
            name.pop_back();
            if (!IsSafeEntryPath(name)) {
                error = "unsafe entry path '" + std::string(stat.name) + "'";
                return nullptr;
            }
            continue;
        }
        if (!IsSafeEntryPath(name)) {
            error = "unsafe entry path '" + name + "'";
            return nullptr;
        }
        if (!seen.insert(name).second) {
            error = "duplicate entry '" + name + "'";
            return nullptr;
        }
        archive->_unpackedBytes += stat.size;
        // The entry's own size is tested as well because the sum can wrap: 100 plus 2^64 - 50
        // comes out as 50, which would pass the second test alone.
        if (stat.size > limits.maxUnpackedBytes || archive->_unpackedBytes > limits.maxUnpackedBytes) {
            error = "archive unpacks to more than " + std::to_string(limits.maxUnpackedBytes) + " bytes";
            return nullptr;
        }
        archive->_entries.push_back(std::move(name));
        // Skipped folders make list positions differ from zip indices: with "scenes/" first and
        // "scenes/Map.json" second, the file is at position 0 here but has index 1 in the zip.
        archive->_indices.push_back(static_cast<std::uint64_t>(i));
    }
    return archive;
}

bool BundleArchive::Contains(std::string_view entry) const {
    return std::find(_entries.begin(), _entries.end(), entry) != _entries.end();
}

// On failure `out` is left empty, so a partly read entry never reaches the caller.
bool BundleArchive::TryRead(std::string_view entry, Bytes& out, std::string& error) const {
    out.clear();
    auto it = std::find(_entries.begin(), _entries.end(), entry);
    if (it == _entries.end()) {
        error = "no entry '" + std::string(entry) + "'";
        return false;
    }
    zip_t* zip = static_cast<zip_t*>(_zip);
    zip_uint64_t index = _indices[static_cast<size_t>(it - _entries.begin())];
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(zip, index, 0, &stat);
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file) {
        error = "entry '" + std::string(entry) + "': " + zip_strerror(zip);
        return false;
    }
    // One byte more than announced, so a longer stream than its header says is caught.
    out.resize(static_cast<size_t>(stat.size) + 1);
    zip_uint64_t done = 0;
    // For an entry of 10 bytes the buffer holds 11: ten bytes arrive, then a read of 0 ends the
    // loop. Asking beyond the last byte also takes libzip to the end of the stream, where it
    // compares the CRC.
    while (done < out.size()) {
        zip_int64_t n = zip_fread(file, out.data() + done, out.size() - done);
        if (n < 0) {
            error = "entry '" + std::string(entry) + "': " + zip_file_strerror(file);
            zip_fclose(file);
            out.clear();
            return false;
        }
        if (n == 0) break;
        done += static_cast<zip_uint64_t>(n);
    }
    int closed = zip_fclose(file);
    if (done != stat.size || closed != 0) {
        error = "entry '" + std::string(entry) + "': " +
                (done != stat.size ? std::string("size does not match its header") : zip_strerror(zip));
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(done));
    return true;
}

// Stops at the first entry that fails; files written before it stay in the folder.
bool BundleArchive::TryExtractAll(const std::filesystem::path& folder, std::string& error) const {
    // A private scratch folder: owner-only, new files only, no syncing.
    for (const std::string& entry : _entries) {
        Bytes data;
        if (!TryRead(entry, data, error)) return false;
        // Joining with an absolute path would drop `folder` altogether; TryOpen has already
        // refused such entries and any with "..".
        const std::filesystem::path file = folder / entry;
        std::error_code code;
        std::filesystem::create_directories(file.parent_path(), code);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, code);
        // O_EXCL makes an existing file an error, so extracting twice into the same folder fails
        // on the first entry. A parent folder that could not be created shows up here too.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = file.string() + ": " + std::strerror(errno);
            return false;
        }
        size_t done = 0;
        while (done < data.size()) {
            // A write may take only part of the data, so the loop goes on from `done`. An empty
            // entry skips the loop and still leaves an empty file.
            ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        const bool closed = ::close(fd) == 0;
        if (done != data.size() || !closed) {
            error = file.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool BundleArchive::TryWrite(const std::filesystem::path& file,
                             std::vector<std::pair<std::string, Bytes>> entries, std::string& error) {
    // Sorting fixes the order in the archive and puts equal paths side by side, so comparing
    // neighbours finds every duplicate. The whole list is checked before `file` is touched.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!IsSafeEntryPath(entries[i].first)) {
            error = "unsafe entry path '" + entries[i].first + "'";
            return false;
        }
        if (i > 0 && entries[i].first == entries[i - 1].first) {
            error = "duplicate entry '" + entries[i].first + "'";
            return false;
        }
    }
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    int code = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = file.string() + ": " + ZipErrorText(&zipError);
        return false;
    }
    for (const auto& [name, data] : entries) {
        // The source only points at the data, which libzip reads in zip_close, so `entries` must
        // stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source only when the add succeeds.
            if (source) zip_source_free(source);
            error = name + ": " + zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
        auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(zip, at, ZIP_CM_DEFLATE, 9);
        // Setting the DOS fields directly keeps the clock and time zone out of the result.
        zip_file_set_dostime(zip, at, kDosTime, kDosDate, 0);
        // The upper 16 bits hold the Unix mode: a regular file, readable by everyone and writable
        // by its owner.
        zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    if (zip_close(zip) != 0) {
        error = file.string() + ": " + zip_strerror(zip);
        // A failed zip_close leaves the archive open, so it still has to be released.
        zip_discard(zip);
        return false;
    }
    return true;
}

}  // namespace engine
