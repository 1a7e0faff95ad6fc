# The application's base (money texts, page controllers).
tolvane_add_test(tst_moneytext LIBS tolvane_core)
tolvane_add_test(tst_pagecontroller LIBS tolvane_core)
tolvane_add_test(tst_isolatedruns LIBS tolvane_core)
