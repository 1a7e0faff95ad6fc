# The point of sale, the sales screens, tickets and printers.
tolvane_add_test(tst_escpos LIBS tolvane_pos)
tolvane_add_test(tst_pos LIBS tolvane_pos)
tolvane_add_test(tst_printer LIBS tolvane_pos SOURCES tst_printer_fakes.h)
tolvane_add_test(tst_printersettings LIBS tolvane_pos)
tolvane_add_test(tst_printerspooler LIBS tolvane_pos)
tolvane_add_test(tst_saleedit LIBS tolvane_pos)
tolvane_add_test(tst_saleinvoices LIBS tolvane_pos)
tolvane_add_test(tst_sales LIBS tolvane_pos)
# The ticket test writes its reference tickets beside the screenshots.
tolvane_add_test(tst_ticket LIBS tolvane_pos
  ENVIRONMENT TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/pos)
# The point of sale's page, with the account menu in its bar.
tolvane_add_test(tst_pospage PAGES LIBS tolvane_pos tolvane_accounts
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)
tolvane_add_test(tst_posticket PAGES LIBS tolvane_pos SOURCES tst_printer_fakes.h)
# The sales screens, whose invoices open in the documents screen.
tolvane_add_test(tst_salespages PAGES LIBS tolvane_pos tolvane_documents
  # Longer than the minute a test has: it opens many of the application's pages, one after another.
  TIMEOUT 180)
tolvane_add_test(tst_sharedcontrols PAGES LIBS tolvane_pos tolvane_documents)
tolvane_add_test(tst_ticketsheet PAGES LIBS tolvane_pos SOURCES tst_printer_fakes.h)

# Page tests of the point of sale, run once more under xvfb for their screenshots.
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(pos_tst_ticketsheet pos/tst_ticketsheet_xvfb pos TIMEOUT 120)
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(pos_tst_salespages pos/tst_salespages_xvfb sales TIMEOUT 300)
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(pos_tst_pospage pos/tst_pospage_xvfb pos SCREEN 1600x1000x24 TIMEOUT 300)
# The shared controls on the point of sale, their screenshots beside the gallery's.
# Longer than the minute a test has: every shared control is drawn under a real X server, in several languages and sizes.
tolvane_add_screenshot_test(pos_tst_sharedcontrols pos/tst_sharedcontrols_xvfb controls TIMEOUT 240)
