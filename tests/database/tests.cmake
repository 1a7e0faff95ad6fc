# The data model depends on nothing of ours; its tests link it and the test support only.
foreach(name tst_cashbook tst_catalogue tst_contacts tst_maintenance tst_records tst_requests
             tst_rowreading tst_salesqueries tst_schema tst_users)
  tolvane_add_test(${name} LIBS tolvane_database)
endforeach()
