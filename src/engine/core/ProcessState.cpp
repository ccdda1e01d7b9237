#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct Entry {
    const char* name;
    ProcessState::Reset reset;
};

// Made on first use: registrations run during static initialisation, in any order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

bool ProcessState::Register(const char* name, Reset reset) {
    if (reset) Entries().push_back({name, reset});
    return true;
}

void ProcessState::ResetAll() {
    for (const Entry& entry : Entries()) entry.reset();
}

std::vector<std::string> ProcessState::names() {
    std::vector<std::string> out;
    out.reserve(Entries().size());
    for (const Entry& entry : Entries()) out.emplace_back(entry.name);
    return out;
}

}  // namespace engine
