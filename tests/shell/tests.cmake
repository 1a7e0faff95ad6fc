# The shell: start-up, the first route, languages, the router and the root view.
tolvane_add_test(tst_firstroute LIBS tolvane_shell)
tolvane_add_test(tst_language LIBS tolvane_shell QML)
# Every route of the application, opened and left three ways.
tolvane_add_test(tst_pageclose PAGES EVERY_FEATURE
  # Longer than the minute a test has: it opens and leaves every route of the application three
  # ways (eight minutes under the sanitizers on a loaded machine here).
  TIMEOUT 600)
# The route table against every feature's pages.
tolvane_add_test(tst_router EVERY_FEATURE QML)
tolvane_add_test(tst_sessiontoken LIBS tolvane_core)
tolvane_add_test(tst_startup LIBS tolvane_shell)
# The start page, the shell's own.
tolvane_add_test(tst_screens PAGES)
# The root view on a screen smaller than the window asks for, with the point of sale open.
tolvane_add_test(tst_windowplacement PAGES LIBS tolvane_pos)

# Screenshots need a real X server: the offscreen renderer drops Material backgrounds.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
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
