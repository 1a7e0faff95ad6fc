# Set-ups of the tests in tests/app.

# The keyring test starts its own D-Bus session and gnome-keyring-daemon (dbus, gnome-keyring from
# scripts/deps) in a temporary home and stops them itself; it needs no display.
if(TEST app/tst_keyring)
  # Longer than the minute a test has: it starts a D-Bus session and a keyring daemon of its own.
  set_tests_properties(app/tst_keyring PROPERTIES LABELS "keyring" TIMEOUT 120)
endif()
