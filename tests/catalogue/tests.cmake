# The ZIP import test builds its archives with QuaZip; the page test needs Quick Controls and,
# for its screenshots, a real X server (the offscreen renderer drops Material backgrounds).
if(TARGET catalogue_tst_zipimport)
  if(NOT TARGET QuaZip::QuaZip)
    find_package(QuaZip-Qt6 REQUIRED)
  endif()
  target_link_libraries(catalogue_tst_zipimport PRIVATE QuaZip::QuaZip)
endif()
if(TARGET catalogue_tst_pages)
  target_link_libraries(catalogue_tst_pages PRIVATE Qt6::QuickControls2)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME catalogue/tst_pages_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:catalogue_tst_pages>)
    # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
    set_tests_properties(catalogue/tst_pages_xvfb PROPERTIES LABELS screenshot TIMEOUT 180
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/catalogue")
  endif()
endif()
