# The content folder staged beside the binaries, with the index the loader
# reads in place of listing folders. A build folder copied anywhere runs.
set(BRAWL_STAGED_CONTENT "${CMAKE_BINARY_DIR}/content")
file(GLOB_RECURSE BRAWL_CONTENT_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/content.stamp"
  BYPRODUCTS "${BRAWL_STAGED_CONTENT}/index.txt"
  COMMAND "${CMAKE_COMMAND}" "-DSRC=${CMAKE_SOURCE_DIR}/content" "-DDST=${BRAWL_STAGED_CONTENT}"
          -P "${CMAKE_SOURCE_DIR}/cmake/StageContent.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/content.stamp"
  DEPENDS ${BRAWL_CONTENT_FILES} "${CMAKE_SOURCE_DIR}/cmake/StageContent.cmake"
  COMMENT "Staging content and its index"
  VERBATIM)
add_custom_target(content ALL DEPENDS "${CMAKE_BINARY_DIR}/content.stamp")
