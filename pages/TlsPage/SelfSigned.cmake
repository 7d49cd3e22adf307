# The self-signed certificate dialog's record and rules: a core library tested without windows.
pos_library(tlspage_selfsigned SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelfSignedCertSettings.cpp LINKS pagekit)
pos_test(pages_SelfSignedCertTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SelfSignedCertTest.cpp LINKS tlspage_selfsigned)
