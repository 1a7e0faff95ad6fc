# What `cmake --install` lays out, installed into a folder of the build: the program, its
# desktop entry (checked by desktop-file-validate) and its icons.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
add_test(NAME packaging/install
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
          -DVALIDATE=${DESKTOP_FILE_VALIDATE} -P ${CMAKE_CURRENT_LIST_DIR}/checkinstall.cmake)
set_tests_properties(packaging/install PROPERTIES TIMEOUT 120)
