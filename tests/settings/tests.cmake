# The settings screen's page test loads the shell's QML; its screenshots need a real X server
# (the offscreen renderer drops Material backgrounds).
if(TARGET settings_tst_page)
  target_link_libraries(settings_tst_page PRIVATE Qt6::QuickControls2)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME settings/tst_page_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:settings_tst_page> layout scrollBarsClearTheControls currencyPickerFollowsTheLanguage deviceLanguage)
    # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
    set_tests_properties(settings/tst_page_xvfb PROPERTIES LABELS screenshot TIMEOUT 240
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/settings")
  endif()
endif()
if(TARGET settings_tst_platform)
  target_link_libraries(settings_tst_platform PRIVATE Qt6::Quick Qt6::QuickControls2)
endif()
