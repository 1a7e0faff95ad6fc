# The settings screen, the drawer and the platform's services.
# The drawer shows the tiles of every feature.
tolvane_add_test(tst_drawer EVERY_FEATURE)
# The settings page, and the drawer over it with every feature's tiles (the product imports,
# the catalogue's sections, are absent: the test's own router registers the shell only).
tolvane_add_test(tst_page PAGES EVERY_FEATURE
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)
tolvane_add_test(tst_platform LIBS tolvane_shell Qt6::Quick Qt6::QuickControls2)
tolvane_add_test(tst_settings LIBS tolvane_shell)

# Run once more under xvfb for the screenshots (the offscreen renderer drops Material backgrounds).
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(settings_tst_page settings/tst_page_xvfb settings TIMEOUT 240
  ARGS layout scrollBarsClearTheControls currencyPickerFollowsTheLanguage deviceLanguage)
