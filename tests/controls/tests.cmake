# The shared controls: their C++ helpers, their QML (Qt Quick tests) and the gallery screenshots
# under xvfb.
tolvane_add_test(tst_filedialogs LIBS tolvane_platform Qt6::QuickControls2)
tolvane_add_test(tst_glyphs LIBS tolvane_core QML)
tolvane_add_test(tst_ordering LIBS tolvane_controls)
tolvane_add_test(tst_pagedtable LIBS tolvane_controls)
tolvane_add_test(tst_picker LIBS tolvane_controls)
tolvane_add_test(tst_validation LIBS tolvane_controls)
tolvane_add_test(tst_quick LIBS tolvane_controls Qt6::QuickTest QML)
target_compile_definitions(controls_tst_quick PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/quick")

# The gallery is not a CTest case of its own: the auto-registered tests run offscreen, where the
# Material backgrounds are missing. It is registered here to run under xvfb-run when that exists.
add_executable(controls_gallery ${CMAKE_CURRENT_LIST_DIR}/gallery/gallery.cpp)
target_link_libraries(controls_gallery PRIVATE tolvane_controls tolvane_controlsplugin
  Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
target_compile_definitions(controls_gallery PRIVATE GALLERY_QML="${CMAKE_CURRENT_LIST_DIR}/gallery/Gallery.qml")
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME controls/gallery
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" $<TARGET_FILE:controls_gallery> ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
  # Longer than the minute a test has: every shared control is drawn under a real X server, in several languages and sizes.
  set_tests_properties(controls/gallery PROPERTIES LABELS screenshot TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb")
endif()

# The shared controls on the screens that use them are tested in tests/catalogue and tests/pos
# (tst_sharedcontrols), their screenshots landing beside the gallery's.
