# SPDX-License-Identifier: GPL-3.0-or-later
# Runs in CPack before the package is made: strips the programs and the player library in
# the package's staging folder as Debian's dh_strip does, so the package carries neither
# debug sections nor the compiler's .comment and .note sections.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(shared_library_options)
  if(file MATCHES "\\.so(\\.[0-9]+)*$")
    set(shared_library_options --strip-unneeded)
  endif()
  execute_process(COMMAND ${CPACK_STRIP_COMMAND} --remove-section=.comment
    --remove-section=.note ${shared_library_options} "${file}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip failed on ${file}")
  endif()
endforeach()
