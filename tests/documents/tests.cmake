# The documents screen, and the documents each feature writes.
tolvane_add_test(tst_documentspage PAGES LIBS tolvane_documents)
tolvane_add_test(tst_featuredocuments
  LIBS tolvane_documents tolvane_cashbook tolvane_catalogue tolvane_purchases tolvane_pdf)

# Run once more under xvfb for the screenshots (the offscreen renderer drops Material backgrounds).
# Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
tolvane_add_screenshot_test(documents_tst_documentspage documents/tst_documentspage_xvfb documents TIMEOUT 120 ARGS screen)
