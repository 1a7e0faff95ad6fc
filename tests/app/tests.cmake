# Storage, keyring and the translations of every screen.
tolvane_add_test(tst_fulldisk LIBS tolvane_core)
# The keyring test starts its own D-Bus session and gnome-keyring-daemon (dbus, gnome-keyring from
# scripts/deps) in a temporary home and stops them itself; it needs no display.
tolvane_add_test(tst_keyring LIBS tolvane_core
  # Longer than the minute a test has: it starts a D-Bus session and a keyring daemon of its own.
  TIMEOUT 120)
set_tests_properties(app/tst_keyring PROPERTIES LABELS "keyring")
tolvane_add_test(tst_storage LIBS tolvane_core)
# Every text of every screen has its key: all features' pages are scanned.
tolvane_add_test(tst_translations EVERY_FEATURE QML SOURCES tst_translations_scan.cpp tst_translations_scan.h)
