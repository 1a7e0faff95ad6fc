# Accounts and access. The tests of the account service client run the local account service
# in-process (tolvane_accountservice_lib).
# Longer than the minute a test has: a real TLS account service is started for every test function.
foreach(name tst_apiclient tst_signin tst_forgotpassword)
  tolvane_add_test(${name} LIBS tolvane_accounts tolvane_accountservice_lib TIMEOUT 120)
endforeach()
# Sign-up also checks the route the next start decides (the shell's).
tolvane_add_test(tst_signup LIBS tolvane_accounts tolvane_accountservice_lib tolvane_shell TIMEOUT 120)
tolvane_add_test(tst_pages PAGES LIBS tolvane_accounts tolvane_accountservice_lib TIMEOUT 120)
foreach(name tst_apiclient tst_signin tst_signup tst_forgotpassword tst_pages)
  set_tests_properties(accounts/${name} PROPERTIES LABELS "accounts")
endforeach()
# The owner's local sign-in gates the routes of every feature.
tolvane_add_test(tst_locallogin EVERY_FEATURE)
tolvane_add_test(tst_users LIBS tolvane_accounts)
# The users page, and what a signed-in user's drawer shows of every feature's tiles.
tolvane_add_test(tst_userspage PAGES EVERY_FEATURE)
