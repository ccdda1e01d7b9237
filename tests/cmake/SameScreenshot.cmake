# Runs the program windowed and headless over the same frames and fails unless both last
# frames are the same PNG. Called with -DPROGRAM= -DASSETS= -DOUT=.
file(MAKE_DIRECTORY ${OUT})
set(ENV{SDL_VIDEODRIVER} dummy)
foreach(mode windowed headless)
  set(extra)
  if(mode STREQUAL headless)
    set(extra --headless)
  endif()
  execute_process(COMMAND ${PROGRAM} ${extra} --frames 40 --assets ${ASSETS}
                          --data-dir ${OUT}/data-${mode} --screenshot ${OUT}/${mode}.png
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${mode} run failed with ${rc}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/windowed.png ${OUT}/headless.png
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the windowed and headless pictures differ")
endif()
