# What `cmake --install` puts under the prefix, in the standard places, and
# the .deb CPack makes of it. The binary finds its content at
# <bindir>/../share/brawlstreet, so the two directories keep that relation.
include(GNUInstallDirs)

set(BRAWL_APP_ID org.brawlstreet.BrawlStreet)
set(BRAWL_ICON "${CMAKE_BINARY_DIR}/${BRAWL_APP_ID}.png")
set(BRAWL_METAINFO "${CMAKE_BINARY_DIR}/${BRAWL_APP_ID}.metainfo.xml")

# The icon is drawn from the game's own art by the game itself.
add_custom_command(
  OUTPUT "${BRAWL_ICON}"
  COMMAND brawlstreet --headless --data "${CMAKE_BINARY_DIR}/icon-data" --icon "${BRAWL_ICON}"
  DEPENDS brawlstreet content "${CMAKE_BINARY_DIR}/content.stamp"
  COMMENT "Drawing the icon"
  VERBATIM)
add_custom_target(icon ALL DEPENDS "${BRAWL_ICON}")
configure_file(packaging/${BRAWL_APP_ID}.metainfo.xml "${BRAWL_METAINFO}" @ONLY)

install(TARGETS brawlstreet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${BRAWL_STAGED_CONTENT}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/brawlstreet)
install(FILES packaging/${BRAWL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${BRAWL_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${BRAWL_ICON}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brawlstreet)
set(CPACK_PACKAGE_VENDOR "The Brawl Street developers")
set(CPACK_PACKAGE_CONTACT "The Brawl Street developers <dev@brawlstreet.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side-scrolling street brawler")
set(CPACK_PACKAGE_DESCRIPTION "Punch, throw and fly your way down one long street: thugs, cars,\n\
motorbikes, a football squad, basketball players and a boss.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Libraries from dpkg-shlibdeps; the fonts are opened by path, so named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

# Installs into a staging prefix and plays the installed copy from elsewhere;
# the second builds the .deb and plays what it holds.
add_test(NAME Install.StagedPrefixPlays
  COMMAND "${CMAKE_SOURCE_DIR}/tests/install/staged-install.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
add_test(NAME Install.DebianPackage
  COMMAND "${CMAKE_SOURCE_DIR}/tests/install/debian-package.sh" "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
set_tests_properties(Install.StagedPrefixPlays Install.DebianPackage PROPERTIES TIMEOUT 300 RESOURCE_LOCK install)
