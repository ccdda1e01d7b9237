# Precompiled headers: the third-party and standard headers nearly every file includes.
# MORVELLA_PCH=OFF builds without them, which shows a file that forgot an include. Under a
# precompiled header GCC 12 no longer hides its optimiser's warnings about inlined standard
# code (array-bounds on `std::string("a") + "b"`); such a line gets written another way.
set(MORVELLA_PCH_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map> <vector>
  <nlohmann/json.hpp> <spdlog/fmt/fmt.h>)

# morvella_precompile(target [REUSE_FROM other] [HEADERS extra...])
function(morvella_precompile target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REUSE_FROM" "HEADERS")
  if(NOT MORVELLA_PCH)
    return()
  endif()
  if(arg_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${MORVELLA_PCH_HEADERS} ${arg_HEADERS})
  endif()
endfunction()

# ccache caches a file compiled with a precompiled header only under this sloppiness.
if(MORVELLA_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
