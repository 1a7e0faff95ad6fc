# The catalogue: products, categories, loads and the imports. The ZIP tests build their archives
# with QuaZip.
if(NOT TARGET QuaZip::QuaZip)
  find_package(QuaZip-Qt6 REQUIRED)
endif()
tolvane_add_test(tst_categories LIBS tolvane_catalogue)
tolvane_add_test(tst_csvimport LIBS tolvane_catalogue)
tolvane_add_test(tst_loads LIBS tolvane_catalogue)
tolvane_add_test(tst_products LIBS tolvane_catalogue)
tolvane_add_test(tst_zipimport LIBS tolvane_catalogue QuaZip::QuaZip)
# Every feature: the Arabic drawer it checks shows every feature's tile.
tolvane_add_test(tst_pages PAGES EVERY_FEATURE LIBS tolvane_catalogue
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)
tolvane_add_test(tst_sharedcontrols PAGES LIBS tolvane_catalogue QuaZip::QuaZip)

# Run once more under xvfb for the screenshots (the offscreen renderer drops Material backgrounds).
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(catalogue_tst_pages catalogue/tst_pages_xvfb catalogue TIMEOUT 180)
# The shared controls on the catalogue's screens, their screenshots beside the gallery's.
# Longer than the minute a test has: every shared control is drawn under a real X server, in several languages and sizes.
tolvane_add_screenshot_test(catalogue_tst_sharedcontrols catalogue/tst_sharedcontrols_xvfb controls TIMEOUT 240)
