# Each library target is made from the sources of its folder, so that adding a
# file never needs an edit here. The target is created once the folder holds a
# source file; until then it is an empty INTERFACE target, so dependants link.
set(ORB_INSTALL_TARGETS "" CACHE INTERNAL "")

function(orb_library name folder)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS;PRIVATE_DEPS;PRIVATE_INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.h"
       "${CMAKE_SOURCE_DIR}/${folder}/*.qrc")
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} SHARED ${srcs})
    target_include_directories(${name} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orbanum>)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_include_directories(${name} PRIVATE ${ARG_PRIVATE_INCLUDES})
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE
      $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orbanum>)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(Orbanum::${name} ALIAS ${name})
  set(ORB_INSTALL_TARGETS ${ORB_INSTALL_TARGETS} ${name} CACHE INTERNAL "")
  # Only the public headers: a unit's *Internal.h and the internal folders
  # (numeric's kernels/, lapack/ and detail/, the chart layer's detail/) never
  # reach an application, and no installed header includes one of them.
  install(DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}/" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/orbanum/${folder}"
          FILES_MATCHING PATTERN "*.h"
          PATTERN "*Internal.h" EXCLUDE PATTERN "detail" EXCLUDE PATTERN "kernels" EXCLUDE
          PATTERN "lapack" EXCLUDE)
endfunction()

# One test executable per folder of tests/, from every *Test.cpp in it.
function(orb_test_folder folder main)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  set(exe ${folder}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${main} ${ARG_DEPS})
  target_compile_definitions(${exe} PRIVATE ORB_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORB_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
