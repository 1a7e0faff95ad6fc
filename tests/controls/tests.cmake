# Qt Quick tests of the shared controls, and the gallery screenshots under xvfb.
if(TARGET controls_tst_quick)
  target_link_libraries(controls_tst_quick PRIVATE Qt6::QuickTest Qt6::QuickControls2 tolvane_controlsplugin)
  target_compile_definitions(controls_tst_quick PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/quick")
endif()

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

# The shared controls on the screens that use them: the catalogue's test builds a ZIP archive
# with QuaZip; both run once more under xvfb for their screenshots.
if(TARGET catalogue_tst_sharedcontrols)
  if(NOT TARGET QuaZip::QuaZip)
    find_package(QuaZip-Qt6 REQUIRED)
  endif()
  target_link_libraries(catalogue_tst_sharedcontrols PRIVATE QuaZip::QuaZip)
endif()
# Longer than the minute a test has: every shared control is drawn under a real X server, in several languages and sizes.
tolvane_add_screenshot_test(catalogue_tst_sharedcontrols catalogue/tst_sharedcontrols_xvfb controls TIMEOUT 240)
# Longer than the minute a test has: every shared control is drawn under a real X server, in several languages and sizes.
tolvane_add_screenshot_test(pos_tst_sharedcontrols pos/tst_sharedcontrols_xvfb controls TIMEOUT 240)
