
# Screenshots need a real X server: the offscreen renderer drops Material backgrounds.
find_program(XVFB_RUN xvfb-run)
if(TARGET shell_tst_screens AND XVFB_RUN)
  set_tests_properties(shell/tst_screens PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")
  # Run the same executable under xvfb instead of the offscreen platform.
  add_test(NAME shell/tst_screens_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:shell_tst_screens>)
  set_tests_properties(shell/tst_screens_xvfb PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots"
    # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
    TIMEOUT 120)
endif()

# The root view on a screen smaller than the window asks for, under a real X server.
tolvane_add_screenshot_test(shell_tst_windowplacement shell/tst_windowplacement_xvfb shell SCREEN 800x600x24)
