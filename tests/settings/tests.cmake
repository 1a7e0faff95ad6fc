# The settings screen, the drawer and the platform's services.
# The drawer shows the tiles of every feature.
tolvane_add_test(tst_drawer EVERY_FEATURE)
# The settings page, and the drawer over it with every feature's tiles (the product imports,
# the catalogue's sections, are absent: the test's own router registers the shell only).
tolvane_add_test(tst_page PAGES EVERY_FEATURE
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)
tolvane_add_test(tst_platform LIBS tolvane_core Qt6::Quick Qt6::QuickControls2)
tolvane_add_test(tst_settings LIBS tolvane_shell)

# The settings screen's page test loads the shell's QML; its screenshots need a real X server
# (the offscreen renderer drops Material backgrounds).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME settings/tst_page_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:settings_tst_page> layout scrollBarsClearTheControls currencyPickerFollowsTheLanguage deviceLanguage)
  # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
  set_tests_properties(settings/tst_page_xvfb PROPERTIES LABELS screenshot TIMEOUT 240
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/settings")
endif()
