# Purchases and contacts.
tolvane_add_test(tst_contacts LIBS tolvane_purchases)
tolvane_add_test(tst_loads LIBS tolvane_purchases)
tolvane_add_test(tst_purchases LIBS tolvane_purchases)
tolvane_add_test(tst_pages PAGES LIBS tolvane_purchases
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)

# Run once more under xvfb for the screenshots (the offscreen renderer drops Material backgrounds).
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(purchases_tst_pages purchases/tst_pages_xvfb purchases TIMEOUT 300)
