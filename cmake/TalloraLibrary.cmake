# Precompiled headers (cmake/pch/): the Qt and standard headers nearly every source includes are
# parsed once per target instead of once per source, which is most of a source's compile time.
option(TALLORA_PCH "Precompile the common Qt and standard headers per target" ON)
# tallora_pch(TARGET core|widgets|test): each kind is precompiled once for the whole build, by
# the first target of that kind, and every later one reuses it. The targets of a kind are
# compiled with the same options; what else differs between them (definitions of their own,
# warnings) is not used by those headers.
function(tallora_pch target kind)
  if(TALLORA_PCH)
    get_property(holder GLOBAL PROPERTY TALLORA_PCH_${kind})
    if(holder)
      target_precompile_headers(${target} REUSE_FROM ${holder})
    else()
      target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
      set_property(GLOBAL PROPERTY TALLORA_PCH_${kind} ${target})
    endif()
  endif()
endfunction()

# tallora_pch_unshared(TARGET): TARGET's sources are compiled with options of their own that a
# precompiled header depends on (a library's -pthread, say): its precompiled header stays its
# own, and the next target of its kind makes the one the others reuse.
function(tallora_pch_unshared target)
  foreach(kind core widgets test)
    get_property(holder GLOBAL PROPERTY TALLORA_PCH_${kind})
    if("${holder}" STREQUAL "${target}")
      set_property(GLOBAL PROPERTY TALLORA_PCH_${kind} "")
    endif()
  endforeach()
endfunction()

# tallora_library(NAME [DIRS d1 d2 ...] [LINKS ...] [PRIVATE_LINKS ...])
# One static library per folder: every .cpp/.h under the folder (or the DIRS given,
# relative to it) is part of it, so adding a file needs no edit here. LINKS are passed on to
# whoever links the library; PRIVATE_LINKS serve its own sources only (their headers are not
# part of its interface).
function(tallora_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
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
  if("${ARG_LINKS}" MATCHES "GTest::")
    if("${ARG_LINKS}" MATCHES "test_support")
    tallora_pch(${name} test)
  endif()
  elseif("${ARG_LINKS}" MATCHES "Qt6::Widgets")
    tallora_pch(${name} widgets)
  else()
    tallora_pch(${name} core)
  endif()
endfunction()

# tallora_test(NAME LINKS ...): one GoogleTest program from every .cpp in the current folder.
function(tallora_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if("${ARG_LINKS}" MATCHES "test_support")
    tallora_pch(${name} test)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
