/*
 * Produces damaged variants of text and of JSON documents for feeding to readers, and lists the
 * files to start from. Each choice, from the number of edits to the place and kind of each, is
 * drawn from the one generator behind Below. Adding, removing or reordering a draw therefore
 * changes what a known seed produces from then on. Some edits may leave the input unchanged.
 */
#include "support/Fuzz.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

namespace morvella::testing {
namespace {

// The numbers sit just past common limits: 2147483648 is one above the signed 32-bit maximum,
// 18446744073709551616 one above the unsigned 64-bit one, and 1e999 overflows a double. The last
// piece needs its explicit length, since a view built from the literal alone would end before the
// zero byte.
const std::string_view kPieces[] = {
    "{",
    "}",
    "[",
    "]",
    ",",
    ":",
    "\"",
    "-",
    "0",
    "1e999",
    "-1e39",
    "99999999999",
    "18446744073709551616",
    "-9223372036854775809",
    "2147483648",
    "1.5",
    "null",
    "true",
    "false",
    "\\u0000",
    "\xFF",
    "\xEF\xBB\xBF",
    "\n",
    "\r",
    "\t",
    " ",
    "#",
    "\"name\":",
    "\"template\":",
    "\"children\":[",
    "\"components\":[",
    "\"type\":",
    "\"$id\":",
    "\"$ref\":",
    "\"layer\":",
    "\"overrides\":",
    "\"templates/",
    "nan",
    "inf",
    "morvella-input 1\n",
    "mouse-down",
    "touch-move",
    "key-down",
    "Space",
    std::string_view("\0", 1),
};

}  // namespace

std::string Mutator::Text(std::string text) {
    for (int edit = 1 + static_cast<int>(Below(4)); edit > 0; --edit) {
        // The position may equal the size, which lets insertions append and keeps the draw valid
        // for empty text. The cases that read or overwrite a byte check for that end position
        // first.
        const size_t at = Below(text.size() + 1);
        switch (Below(5)) {
            case 0:
                text.insert(at, kPieces[Below(std::size(kPieces))]);
                break;
            case 1:
                // Removes up to 15 bytes; erase stops at the end of the text by itself.
                text.erase(at, Below(16));
                break;
            case 2:
                if (at < text.size()) text.insert(Below(text.size() + 1), text.substr(at, Below(64)));
                break;
            case 3:
                // Cuts off everything from the position on; position 0 leaves empty text for the
                // edits that follow.
                text.resize(at);
                break;
            default:
                if (at < text.size()) text[at] = static_cast<char>(Below(256));
                break;
        }
    }
    return text;
}

nlohmann::json Mutator::Value() {
    switch (Below(11)) {
        case 0:
            return nullptr;
        case 1:
            return Below(2) == 0;
        case 2:
            // Gives -5 to 34. The cast comes before the subtraction because unsigned arithmetic
            // would wrap below zero.
            return static_cast<std::int64_t>(Below(40)) - 5;
        case 3:
            return 99999999999LL;
        case 4:
            return -1.5;
        case 5:
            return 1e300;
        case 6:
            return "templates/characters/Farmer";
        case 7:
            return std::string(Below(3) == 0 ? "" : "abc");
        case 8:
            return nlohmann::json::array({1, "x"});
        case 9:
            return nlohmann::json::object({{"type", "Template"}});
        default:
            // The largest unsigned 64-bit number, which does not fit a signed one.
            return std::numeric_limits<std::uint64_t>::max();
    }
}

nlohmann::json Mutator::Json(nlohmann::json document) {
    for (int edit = 1 + static_cast<int>(Below(3)); edit > 0; --edit) {
        // Walk down from the root to a random value.
        nlohmann::json* at = &document;
        // Holds the containers passed on the way down, root first, without the chosen value
        // itself. It is rebuilt for each edit, since an edit can invalidate pointers into the
        // document.
        std::vector<nlohmann::json*> path;
        // Goes one level deeper with a chance of three in four, and stops early at a scalar or an
        // empty container, where there is no child to pick.
        while ((at->is_object() || at->is_array()) && !at->empty() && Below(4) != 0) {
            path.push_back(at);
            auto it = at->begin();
            std::advance(it, static_cast<long>(Below(at->size())));
            at = &*it;
        }
        switch (Below(4)) {
            case 0:
                *at = Value();
                break;
            case 1:
                if (at->is_object() && !at->empty()) {
                    auto it = at->begin();
                    std::advance(it, static_cast<long>(Below(at->size())));
                    // The key is copied because erasing the entry destroys the original. Half the
                    // time the value then returns under a changed key, "name" as "namex";
                    // otherwise it is dropped.
                    const std::string key = it.key();
                    nlohmann::json moved = std::move(*it);
                    at->erase(key);
                    if (Below(2) == 0) (*at)[key + "x"] = std::move(moved);
                } else {
                    *at = Value();
                }
                break;
            case 2:
                // A subtree put somewhere else of the document (templates inside themselves, say).
                if (!path.empty()) {
                    // The copy must come first: the target contains the chosen value, so changing
                    // it can move or destroy what the pointer refers to. An object's existing
                    // "children" are replaced.
                    nlohmann::json copy = *at;
                    nlohmann::json* into = path[Below(path.size())];
                    if (into->is_array())
                        into->push_back(std::move(copy));
                    else
                        (*into)["children"] = nlohmann::json::array({std::move(copy)});
                }
                break;
            default:
                if (at->is_object())
                    (*at)[Below(2) == 0 ? "template" : "name"] = Value();
                else if (at->is_array())
                    at->push_back(Value());
                else
                    *at = Value();
                break;
        }
    }
    return document;
}

// The extension must be exactly ".json". A folder that does not exist makes the iterator throw.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no specified order, so sorting keeps the list the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace morvella::testing
