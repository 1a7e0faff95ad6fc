# The documents screen, and the documents each feature writes.
tolvane_add_test(tst_documentspage PAGES LIBS tolvane_documents)
tolvane_add_test(tst_featuredocuments
  LIBS tolvane_documents tolvane_cashbook tolvane_catalogue tolvane_purchases tolvane_pdf)

# The documents screen's page test loads QML; its screenshots need a real X server (the
# offscreen renderer drops Material backgrounds).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME documents/tst_documentspage_xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:documents_tst_documentspage> screen)
  # Longer than the minute a test has: each page test opens its feature's pages in several languages and widths under a real X server.
  set_tests_properties(documents/tst_documentspage_xvfb PROPERTIES LABELS screenshot TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/documents")
endif()
