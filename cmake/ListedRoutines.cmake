# The routines that the demo's function list names, as declarations that a
# test compiles: each "(Unit) Name<TAB>..." line of Table becomes
#   ORB_LISTED_ROUTINE(Name)             a routine or class of namespace orb
#   ORB_LISTED_MEMBER(Class, Name)       a member routine, for Name=Class in
#                                        the MEMBERS list
# in <binary dir>/generated/ListedRoutines.inc, rewritten when Table changes.
function(orb_listed_routines target table)
  cmake_parse_arguments(ARG "" "" "MEMBERS" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  # Only the start of a line matters: characters that CMake lists treat
  # specially are neutralised before the text is split at line ends.
  file(READ ${table} text)
  string(REGEX REPLACE "[][;\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(out "// Generated from ${table}; do not edit.\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\(([A-Za-z0-9_]+)\\) ([A-Za-z_][A-Za-z0-9_]*)\t")
      set(name ${CMAKE_MATCH_2})
      set(owner "")
      foreach(m IN LISTS ARG_MEMBERS)
        if(m MATCHES "^${name}=(.+)$")
          set(owner ${CMAKE_MATCH_1})
        endif()
      endforeach()
      if(owner)
        string(APPEND out "ORB_LISTED_MEMBER(${owner}, ${name})\n")
      else()
        string(APPEND out "ORB_LISTED_ROUTINE(${name})\n")
      endif()
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated/${target})
  file(CONFIGURE OUTPUT ${dir}/ListedRoutines.inc CONTENT "${out}")
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
