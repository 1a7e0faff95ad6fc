# The ticket sheet test loads the shell's and the point of sale's QML; its screenshots need a
# real X server (the offscreen renderer drops Material backgrounds). The ticket test copies its
# reference tickets beside them.
if(TARGET pos_tst_ticketsheet)
  target_link_libraries(pos_tst_ticketsheet PRIVATE Qt6::QuickControls2)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME pos/tst_ticketsheet_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:pos_tst_ticketsheet>)
    set_tests_properties(pos/tst_ticketsheet_xvfb PROPERTIES LABELS screenshot TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/pos")
  endif()
endif()
if(TARGET pos_tst_ticket)
  set_tests_properties(pos/tst_ticket PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/pos")
endif()
# The sales screens' page test: its screenshots need a real X server too.
if(TARGET pos_tst_salespages)
  target_link_libraries(pos_tst_salespages PRIVATE Qt6::QuickControls2)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME pos/tst_salespages_xvfb
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:pos_tst_salespages>)
    set_tests_properties(pos/tst_salespages_xvfb PROPERTIES LABELS screenshot TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;TOLVANE_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots/sales")
  endif()
endif()
