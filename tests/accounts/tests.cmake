# Set-ups of the account tests: they run the local account service in-process.
foreach(t apiclient signin signup forgotpassword pages)
  if(TARGET accounts_tst_${t})
    target_link_libraries(accounts_tst_${t} PRIVATE tolvane_accountservice_lib)
    # Longer than the minute a test has: a real TLS account service is started for every test function.
    set_tests_properties(accounts/tst_${t} PROPERTIES LABELS "accounts" TIMEOUT 120)
  endif()
endforeach()
if(TARGET accounts_tst_pages)
  target_link_libraries(accounts_tst_pages PRIVATE tolvane_controlsplugin tolvane_accountsplugin)
endif()
