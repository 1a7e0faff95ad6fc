# cmake -DBUILD_DIR=… -DPREFIX=… -DVALIDATE=<desktop-file-validate> -P checkinstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected bin/tolvane share/applications/tolvane.desktop
  share/icons/hicolor/scalable/apps/tolvane.svg)
foreach(side 16 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${side}x${side}/apps/tolvane.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Nothing but the program, its entry and its icons: no test, tool or library goes along.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ from the expected ones:\n${installed}")
endif()

if(NOT VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (Debian: desktop-file-utils)")
endif()
execute_process(COMMAND ${VALIDATE} "${PREFIX}/share/applications/tolvane.desktop"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
