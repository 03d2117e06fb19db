# SPDX-License-Identifier: GPL-3.0-or-later
# Fills the generated parts of a manual page from its program's --help (help-to-man.awk),
# so the page lists what the program's own option table lists:
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -DAWK=... -P MakeManPage.cmake
# The help is read untranslated; Qt needs no display for it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C.UTF-8 LANG=C.UTF-8
    QT_QPA_PLATFORM=offscreen ${PROGRAM} --help
  OUTPUT_FILE ${OUTPUT}.help RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${failed}")
endif()
get_filename_component(folder ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
foreach(part synopsis options)
  execute_process(COMMAND ${AWK} -v part=${part} -f ${folder}/help-to-man.awk ${OUTPUT}.help
    OUTPUT_VARIABLE ${part} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "help-to-man.awk failed on ${PROGRAM} --help")
  endif()
endforeach()
file(READ ${TEMPLATE} page)
string(REPLACE ".\\\" generated: synopsis\n" "${synopsis}" page "${page}")
string(REPLACE ".\\\" generated: options\n" "${options}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
file(REMOVE ${OUTPUT}.help)
