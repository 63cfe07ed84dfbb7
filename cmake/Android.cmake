# The game as the Android app's native library: libmain.so, loaded by SDL's
# activity after libSDL2.so, which calls the game's main through SDL_main.
# Gradle runs this (android/app/build.gradle) through the top CMakeLists.txt
# with the NDK's toolchain. The libraries are built from the builder's source
# checkouts, at the release tags of the desktop's Debian packages:
#
#   BRAWL_SDL2_SOURCE        SDL            release-2.26.5
#   BRAWL_SDL2_MIXER_SOURCE  SDL_mixer      release-2.6.2
#   BRAWL_SDL2_TTF_SOURCE    SDL_ttf        release-2.20.1 (with its external/freetype)
#   BRAWL_SDL2_IMAGE_SOURCE  SDL_image      release-2.6.3
#   BRAWL_BOX2D_SOURCE       box2d          v2.4.1
#   BRAWL_JSON_INCLUDE       a folder holding nlohmann/json.hpp (3.11.2); default: the desktop's
#
# Nothing of them is kept in this repository.
#
# BRAWL_ANDROID_ASSETS is where the content is staged with its index for
# Gradle to package as the APK's assets (the loader reads them from there
# by paths relative to their root).

cmake_minimum_required(VERSION 3.20)

set(_brawl_trees BRAWL_SDL2_SOURCE BRAWL_SDL2_MIXER_SOURCE BRAWL_SDL2_TTF_SOURCE BRAWL_SDL2_IMAGE_SOURCE
                 BRAWL_BOX2D_SOURCE)
foreach(tree IN LISTS _brawl_trees)
  set(${tree} "" CACHE PATH "source checkout for the Android build")
  if(NOT EXISTS "${${tree}}/CMakeLists.txt")
    message(FATAL_ERROR "${tree} must name a source checkout (got '${${tree}}'); see the README's \"Android\" section")
  endif()
endforeach()
set(BRAWL_JSON_INCLUDE "/usr/include" CACHE PATH "folder holding nlohmann/json.hpp")
if(NOT EXISTS "${BRAWL_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "BRAWL_JSON_INCLUDE: no nlohmann/json.hpp under '${BRAWL_JSON_INCLUDE}'")
endif()

# The libraries' own options are set as plain variables below; older
# CMakeLists among them must honour those too.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)

# SDL is a shared library of its own: its Java side loads libSDL2.so by name.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${BRAWL_SDL2_SOURCE}" third/SDL2)

# The others go into libmain.so; only what the game uses is built.
set(BUILD_SHARED_LIBS OFF)
set(SDL2MIXER_INSTALL OFF)
set(SDL2MIXER_SAMPLES OFF)
set(SDL2MIXER_VENDORED OFF)
foreach(codec CMD FLAC MOD MP3 MIDI OPUS)
  set(SDL2MIXER_${codec} OFF)
endforeach()
set(SDL2MIXER_VORBIS "STB" CACHE STRING "" FORCE)  # built in, no external library
add_subdirectory("${BRAWL_SDL2_MIXER_SOURCE}" third/SDL2_mixer EXCLUDE_FROM_ALL)

set(SDL2TTF_INSTALL OFF)
set(SDL2TTF_SAMPLES OFF)
set(SDL2TTF_VENDORED ON)   # freetype from the checkout's external/
set(SDL2TTF_HARFBUZZ OFF)
add_subdirectory("${BRAWL_SDL2_TTF_SOURCE}" third/SDL2_ttf EXCLUDE_FROM_ALL)

# Screenshots are saved as PNG; nothing else is read or written.
set(SDL2IMAGE_INSTALL OFF)
set(SDL2IMAGE_SAMPLES OFF)
set(SDL2IMAGE_VENDORED OFF)
set(SDL2IMAGE_DEPS_SHARED OFF)
set(SDL2IMAGE_BACKEND_STB ON)
foreach(format AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV)
  set(SDL2IMAGE_${format} OFF)
endforeach()
set(SDL2IMAGE_PNG ON)
set(SDL2IMAGE_PNG_LIBPNG OFF)  # saved through the built-in deflate, no libpng
add_subdirectory("${BRAWL_SDL2_IMAGE_SOURCE}" third/SDL2_image EXCLUDE_FROM_ALL)

set(BOX2D_BUILD_UNIT_TESTS OFF)
set(BOX2D_BUILD_TESTBED OFF)
set(BOX2D_BUILD_DOCS OFF)
add_subdirectory("${BRAWL_BOX2D_SOURCE}" third/box2d EXCLUDE_FROM_ALL)

# nlohmann-json is header-only: its folder alone, never the rest of a system include folder.
set(_brawl_json "${CMAKE_BINARY_DIR}/third/json/include")
file(COPY "${BRAWL_JSON_INCLUDE}/nlohmann" DESTINATION "${_brawl_json}")

# The same sources as the desktop: engine (with its Android host), game and app.
file(GLOB_RECURSE BRAWL_ANDROID_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER BRAWL_ANDROID_SOURCES EXCLUDE REGEX "app/Empty\\.cpp$")
add_library(main SHARED ${BRAWL_ANDROID_SOURCES})
target_include_directories(main PRIVATE ${CMAKE_SOURCE_DIR} "${_brawl_json}")
target_compile_options(main PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# By their plain target names: a static build's namespaced names differ ("...-static").
target_link_libraries(main PRIVATE SDL2 SDL2_mixer SDL2_ttf SDL2_image box2d android log)

# The content and its index, staged as the desktop stages it, for the APK's assets.
set(BRAWL_ANDROID_ASSETS "${CMAKE_BINARY_DIR}/assets" CACHE PATH "where the APK's assets are staged")
file(GLOB_RECURSE _brawl_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/assets.stamp"
  BYPRODUCTS "${BRAWL_ANDROID_ASSETS}/index.txt"
  COMMAND "${CMAKE_COMMAND}" "-DSRC=${CMAKE_SOURCE_DIR}/content" "-DDST=${BRAWL_ANDROID_ASSETS}"
          -P "${CMAKE_SOURCE_DIR}/cmake/StageContent.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${CMAKE_BINARY_DIR}/assets.stamp"
  DEPENDS ${_brawl_content} "${CMAKE_SOURCE_DIR}/cmake/StageContent.cmake"
  COMMENT "Staging content and its index as the APK's assets"
  VERBATIM)
add_custom_target(assets ALL DEPENDS "${CMAKE_BINARY_DIR}/assets.stamp")
add_dependencies(main assets)
