# The self-signed certificate dialog of the SSL/TLS page: its record and rules (tested without
# windows), the dialog 2000 and the common-name edit.
pos_library(tlspage_selfsigned
            SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelfSignedCertSettings.cpp ${CMAKE_CURRENT_LIST_DIR}/EditCommonName.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/SelfSignedCertDlg.cpp
            LINKS pagekit platform_ui)
pos_test(pages_SelfSignedCertTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SelfSignedCertTest.cpp
         LINKS tlspage_selfsigned)
pos_test(pages_SelfSignedCertDlgTest SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SelfSignedCertDlgTest.cpp
         LINKS tlspage_selfsigned pagekit)
if(POS_SANITIZE OR POS_FUZZ)
  target_compile_options(tlspage_selfsigned PRIVATE -fno-sanitize=vptr)
endif()
# The dialog in pictures.
if(TARGET platform_ui_qt)
  pos_program(selfsignedshots SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelfSignedCertShots.cpp
              LINKS tlspage_selfsigned pagekit platform_ui_qt)
  pos_test(pages_SelfSignedCertPicture SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SelfSignedCertPicture.cpp
           LINKS platform_gdi platform_base)
  add_dependencies(pages_SelfSignedCertPicture selfsignedshots)
endif()
