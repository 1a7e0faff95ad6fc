# The pages of purchases and contacts load the shell's QML; their screenshots need a real X
# server (the offscreen renderer drops Material backgrounds).
if(TARGET purchases_tst_pages)
  target_link_libraries(purchases_tst_pages PRIVATE Qt6::QuickControls2)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME purchases/tst_pages_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:purchases_tst_pages>)
    # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
    set_tests_properties(purchases/tst_pages_xvfb PROPERTIES LABELS screenshot TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/purchases")
  endif()
endif()
