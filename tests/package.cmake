# Installation and the Debian package: installs into a scratch root with
# DESTDIR, builds the .deb with CPack, and checks what lands where.
# Checks of the program as shipped, not of the sanitizer build.
if(NOT SETTINGS_SANITIZE)
  add_test(NAME package_install
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_install.sh ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR})
  settings_case(package_install KIND package SECONDS 25 NEEDS Settings package-docs)
endif()
