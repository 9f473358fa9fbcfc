# Installation and the Debian package: installs into a scratch root with
# DESTDIR, builds the .deb with CPack, and checks what lands where.
add_test(NAME package_install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_install.sh ${PROJECT_BINARY_DIR})
set_tests_properties(package_install PROPERTIES TIMEOUT 300 LABELS package)
