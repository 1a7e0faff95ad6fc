# The PDF documents.
tolvane_add_test(tst_pdfdocuments LIBS tolvane_pdf SOURCES tst_pdfdocuments_support.h)
