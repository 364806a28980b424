# Fails when a file includes a folder it must not know of: the board's rules and the modes
# reach the play screen only through GameManagerInterface, the pre-game popups never reach it,
# and the layers below the game never include the game's folders.
#   cmake -DSOURCE_DIR=<root> -P CheckIncludes.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(violations "")
# check(<folders> <forbidden include prefix regex>)
function(check folders forbidden)
  foreach(folder ${folders})
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${forbidden})")
      foreach(line ${lines})
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(STRIP "${line}" line)
        list(APPEND violations "${rel}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

check("src/gameplay/board;src/gameplay/modes;src/gameplay/popups" "gameplay/screen/")
check("src/core;src/store;src/services;src/engine;src/ui;src/art"
      "gameplay/|puzzles/|profile/|frontend/|online/")
check("src/core;src/store;src/services;src/engine" "ui/|art/")

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes across the layout's lines:\n  ${text}")
endif()
message(STATUS "include rule holds")
