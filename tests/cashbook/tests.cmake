# The cash book.
tolvane_add_test(tst_cashbook LIBS tolvane_cashbook)
tolvane_add_test(tst_pages PAGES LIBS tolvane_cashbook
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)

# Run once more under xvfb for the screenshots (the offscreen renderer drops Material backgrounds).
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(cashbook_tst_pages cashbook/tst_pages_xvfb cashbook SCREEN 1920x1080x24 TIMEOUT 120)
