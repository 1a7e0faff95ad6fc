# Page tests of the point of sale, run once more under xvfb for their screenshots.
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(pos_tst_ticketsheet pos/tst_ticketsheet_xvfb pos TIMEOUT 120)
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(pos_tst_salespages pos/tst_salespages_xvfb sales TIMEOUT 300)
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(pos_tst_pospage pos/tst_pospage_xvfb pos SCREEN 1600x1000x24 TIMEOUT 300)
# The ticket test writes its reference tickets beside the screenshots.
if(TARGET pos_tst_ticket)
  set_tests_properties(pos/tst_ticket PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/pos")
endif()
