/*
 * Logs the sound layer's warning that no instance was found, with the type's name in readable
 * form.
 */
#include "core/singletons/olvend/MonoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace morvella::Olvend::SoundManager::detail {
namespace {

const engine::Logger log{"sound"};

std::string FullName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free and
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is logged instead.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

void WarnNothingFound(const std::type_info& type) {
    log.Warning("{} is nothing.", FullName(type));
}

}  // namespace morvella::Olvend::SoundManager::detail
