# The layers' include rules, checked over a source tree:
#   engine/ never includes game/ or app/;
#   game/ reaches SDL, Box2D and JSON only through engine/ headers.
#   cmake -DROOT=<source tree> -P CheckIncludes.cmake
# Prints every breach as FILE:LINE and fails when there is one.
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "CheckIncludes.cmake needs -DROOT=...")
endif()

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(breaches 0)
function(check_folder folder pattern why)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(SORT sources)
  foreach(f IN LISTS sources)
    file(STRINGS "${ROOT}/${f}" all)
    set(n 0)
    foreach(line IN LISTS all)
      math(EXPR n "${n} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](${pattern})")
        message("${f}:${n}: ${why}: ${line}")
        math(EXPR breaches "${breaches} + 1")
        set(breaches ${breaches} PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()

check_folder(engine "game/|app/" "the engine includes the game")
check_folder(game "SDL|box2d/|nlohmann/|app/" "the game goes past the engine")

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) across a layer boundary")
endif()
message("include boundaries hold")
