// Compiles the texts' sources into the dictionary asset, or with --check tells whether the
// asset is up to date. Every problem is printed as "file:line: message"; any problem fails.
//
//   morvella_textc [--check] SOURCE_FOLDER DICTIONARY_FILE

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/localization/LocalizationSource.h"

namespace {

// Both the sources and the dictionary come in through here, in binary mode, so no line ending is
// translated and --check can compare bytes. When the file cannot be opened, out keeps its old
// value. An empty file counts as read.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --check counts only as the first argument. It is erased, so the two paths sit at args[0] and
    // args[1] in both modes.
    const bool check = !args.empty() && args.front() == "--check";
    if (check) args.erase(args.begin());
    if (args.size() != 2) {
        std::cerr << "usage: morvella_textc [--check] SOURCE_FOLDER DICTIONARY_FILE\n";
        return 2;
    }
    const std::filesystem::path sources = args[0];
    const std::filesystem::path dictionary = args[1];

    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sources, error))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    // The error_code makes a missing folder end in this message instead of an exception.
    if (error || files.empty()) {
        std::cerr << sources.string() << ": no text sources (*.txt) found\n";
        return 1;
    }
    // A directory iterator promises no order. Sorting makes the parse order, and so the output,
    // the same on every machine.
    std::sort(files.begin(), files.end());

    morvella::LocalizationSource source;
    for (const auto& file : files) {
        std::string text;
        if (!ReadFile(file, text)) {
            std::cerr << file.string() << ": cannot be read\n";
            return 1;
        }
        source.Parse(text, file.filename().string());
    }
    // Runs after the last Parse, when the source holds the texts of all files together.
    source.Check();
    for (const auto& problem : source.problems()) std::cerr << problem.ToString() << "\n";
    if (!source.problems().empty()) {
        std::cerr << source.problems().size() << " problem(s); the dictionary was not written\n";
        return 1;
    }

    const std::string compiled = source.Compile();
    if (check) {
        std::string existing;
        // A dictionary that cannot be read counts as stale, just like one that differs by a single
        // byte.
        if (!ReadFile(dictionary, existing) || existing != compiled) {
            std::cerr
                << dictionary.string()
                << " is stale: rebuild it with `cmake --build --preset default --target localization`\n";
            return 1;
        }
        return 0;
    }
    std::ofstream out(dictionary, std::ios::binary | std::ios::trunc);
    out << compiled;
    // Flushing pushes the buffered bytes out, so a failed open and a failed write both show up
    // here, before success is printed.
    if (!out.flush()) {
        std::cerr << dictionary.string() << ": cannot be written\n";
        return 1;
    }
    std::cout << "wrote " << dictionary.string() << "\n";
    return 0;
}
