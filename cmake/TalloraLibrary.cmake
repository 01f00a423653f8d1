# Precompiled headers (cmake/pch/): the Qt and standard headers nearly every source includes are
# parsed once instead of once per source, which is most of a source's compile time.
option(TALLORA_PCH "Precompile the common Qt and standard headers (once for each kind of target)" ON)
# tallora_pch(TARGET core|widgets|test): each kind is precompiled once for the whole build, by a
# target of its own that carries only what every target of that kind is compiled with (a
# precompiled header is used only where the macros given to the compiler when it was made are
# given the same), and every target of the kind reuses it. The test programs' one is made by a
# program, the libraries' by a library, as each is compiled.
function(tallora_pch target kind)
  if(NOT TALLORA_PCH)
    return()
  endif()
  set(holder tallora_pch_${kind})
  if(NOT TARGET ${holder})
    if(kind STREQUAL "test")
      add_executable(${holder} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
      target_link_libraries(${holder} PRIVATE Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
    else()
      add_library(${holder} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch/holder.cpp)
      if(kind STREQUAL "widgets")
        target_link_libraries(${holder} PRIVATE Qt6::Widgets)
      else()
        target_link_libraries(${holder} PRIVATE Qt6::Core)
      endif()
    endif()
    target_precompile_headers(${holder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
  if(kind STREQUAL "test")
    # The file of moc output AUTOMOC compiles for each test target holds nothing (a test's class
    # with signals is in a source that includes its own .moc): loading the precompiled header,
    # some 300 MB, to compile it costs a few seconds each, and it needs none. (Should a test's
    # header come to need moc, its file is compiled without the header, as any source may be.)
    get_target_property(bin ${target} BINARY_DIR)
    set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# tallora_library(NAME [OWN_PCH] [DIRS d1 d2 ...] [LINKS ...] [PRIVATE_LINKS ...])
# One static library per folder: every .cpp/.h under the folder (or the DIRS given,
# relative to it) is part of it, so adding a file needs no edit here. LINKS are passed on to
# whoever links the library; PRIVATE_LINKS serve its own sources only (their headers are not
# part of its interface). OWN_PCH: the library is compiled with a macro of its own that the
# precompiled headers read (-pthread's _REENTRANT, say), and precompiles its kind for itself.
function(tallora_library name)
  cmake_parse_arguments(ARG "OWN_PCH" "" "DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(d IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
  endif()
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  set(kind "")
  if("${ARG_LINKS}" MATCHES "GTest::")
    if("${ARG_LINKS}" MATCHES "test_support")
      set(kind test)
    endif()
  elseif("${ARG_LINKS}" MATCHES "Qt6::Widgets")
    set(kind widgets)
  else()
    set(kind core)
  endif()
  if(kind AND ARG_OWN_PCH AND TALLORA_PCH)
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  elseif(kind)
    tallora_pch(${name} ${kind})
  endif()
endfunction()

# ctest runs each test program as one test, its tests one after another in one process: a
# process for each test costs more to start than most tests take (over a thousand of them, run
# three times in CI). One test alone: build/tests/<area>/<program> --gtest_filter=Suite.Test; or
# configure with TALLORA_TEST_EACH=ON for a ctest test of each.
option(TALLORA_TEST_EACH "ctest runs each test of a test program as a test of its own" OFF)

# tallora_test(NAME LINKS ... [APART Suite.Test ...]): one GoogleTest program from every .cpp in
# the current folder. Each test named APART (one that takes most of the program's time) is a ctest
# test of its own (NAME.Suite.Test, COST TALLORA_TEST_COST_NAME.Suite.Test), the program's other
# tests another (NAME): on two cores ctest runs them side by side, where the whole program would
# run on one core while the other has finished everything else.
function(tallora_test name)
  cmake_parse_arguments(ARG "" "" "LINKS;APART" ${ARGN})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if("${ARG_LINKS}" MATCHES "test_support")
    tallora_pch(${name} test)
  endif()
  if(TALLORA_TEST_EACH)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    set(others "")
    foreach(apart IN LISTS ARG_APART)
      add_test(NAME ${name}.${apart} COMMAND ${name} --gtest_filter=${apart})
      set_tests_properties(${name}.${apart} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      if(DEFINED TALLORA_TEST_COST_${name}.${apart})
        set_tests_properties(${name}.${apart} PROPERTIES COST ${TALLORA_TEST_COST_${name}.${apart}})
      endif()
      string(APPEND others ":${apart}")
    endforeach()
    if(others)
      string(SUBSTRING "${others}" 1 -1 others)
      add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${others})
    else()
      add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(DEFINED TALLORA_TEST_COST_${name})
      set_tests_properties(${name} PROPERTIES COST ${TALLORA_TEST_COST_${name}})
    endif()
  endif()
endfunction()
