# One static library per layer, its sources globbed from its folders, so that adding a file
# never needs an edit here. Layer folders are not searched below their top (the engine's SDL
# back end is a library of its own); RECURSE takes the rooms of the game's folders too.
function(zibbo_library name dirs)
  cmake_parse_arguments(ZL "RECURSE" "" "DEPS" ${ARGN})
  set(sources "")
  foreach(dir ${dirs})
    if(ZL_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    list(APPEND sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ZL_DEPS})
endfunction()

# One GoogleTest executable per tests/<folder>, each case its own CTest test. Cases in
# tests/<folder>/slow/ form tests_<folder>_slow, labelled slow (run in the Release tree only).
function(zibbo_test_folder folder)
  cmake_parse_arguments(ZT "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB slow CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/slow/*.cpp)
  if(slow)
    zibbo_test_target(tests_${folder}_slow "${slow}" "${ZT_DEPS}" slow)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    zibbo_test_target(tests_${folder} "${sources}" "${ZT_DEPS}" "")
  endif()
endfunction()

function(zibbo_test_target target sources deps labels)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${deps} zibbo_testsupport GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZIBBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZIBBO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(properties ENVIRONMENT
      "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp"
      TIMEOUT 900)
  if(labels)
    list(APPEND properties LABELS ${labels})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
