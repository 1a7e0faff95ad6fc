# The cash-book pages load QML; their screenshots need a real X server (the offscreen renderer
# drops Material backgrounds).
if(TARGET cashbook_tst_pages)
  target_link_libraries(cashbook_tst_pages PRIVATE Qt6::QuickControls2)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME cashbook/tst_pages_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:cashbook_tst_pages>)
    # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
    set_tests_properties(cashbook/tst_pages_xvfb PROPERTIES LABELS screenshot TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/cashbook")
  endif()
endif()
