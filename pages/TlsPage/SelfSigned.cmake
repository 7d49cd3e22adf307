# The self-signed certificate dialog of the SSL/TLS page: its record and rules (tested without
# windows), the dialog 2000 and the common-name edit.
pos_library(tlspage_selfsigned SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelfSignedCertSettings.cpp LINKS pagekit)
pos_test(pages_SelfSignedCertTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SelfSignedCertTest.cpp
         LINKS tlspage_selfsigned)
