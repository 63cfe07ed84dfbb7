# Copies the content folder SRC to DST and writes DST/index.txt, one path
# relative to DST a line, sorted: the loader reads the index in place of
# listing folders (APK assets cannot be listed).
#   cmake -DSRC=<content> -DDST=<build>/content -P StageContent.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SRC OR NOT DST)
  message(FATAL_ERROR "StageContent.cmake needs -DSRC=... and -DDST=...")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SRC}" "${SRC}/*")
list(REMOVE_ITEM files index.txt)
list(SORT files)

foreach(f IN LISTS files)
  get_filename_component(dir "${DST}/${f}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}/${f}" "${DST}/${f}" ONLY_IF_DIFFERENT)
endforeach()

# A file taken out of the source folder goes from the copy too.
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${DST}" "${DST}/*")
foreach(f IN LISTS staged)
  if(NOT f STREQUAL "index.txt" AND NOT f IN_LIST files)
    file(REMOVE "${DST}/${f}")
  endif()
endforeach()

string(JOIN "\n" text ${files})
set(text "${text}\n")
set(old "")
if(EXISTS "${DST}/index.txt")
  file(READ "${DST}/index.txt" old)
endif()
if(NOT old STREQUAL text)  # unchanged, it keeps its time and nothing rebuilds
  file(WRITE "${DST}/index.txt" "${text}")
endif()
