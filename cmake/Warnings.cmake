# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(morvella_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports std::string copies inlined from libstdc++ as out of bounds (more so under a
    # precompiled header), and which lines it flags changes with unrelated edits. Clang and the
    # address sanitizer still check bounds.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    if(MORVELLA_SANITIZE)
      # Under the sanitizers GCC 12 also flags std::regex's inlined std::function moves as
      # maybe uninitialized; the plain GCC and clang builds keep the warning.
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
  if(MORVELLA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
