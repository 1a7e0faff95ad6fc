# Purchases and contacts.
tolvane_add_test(tst_contacts LIBS tolvane_purchases)
tolvane_add_test(tst_loads LIBS tolvane_purchases)
tolvane_add_test(tst_purchases LIBS tolvane_purchases)
tolvane_add_test(tst_pages PAGES LIBS tolvane_purchases
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)

# The pages' screenshots need a real X server (the offscreen renderer drops Material
# backgrounds).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME purchases/tst_pages_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:purchases_tst_pages>)
  # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
  set_tests_properties(purchases/tst_pages_xvfb PROPERTIES LABELS screenshot TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/purchases")
endif()
