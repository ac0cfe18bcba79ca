# vextal_man_page(<page>.<section>): installs the roff page <page>.<section> of the
# current source directory as man/man<section>/<page>.<section>.gz, compressed at build
# time (gzip -9n: no name or time stamp in the file, so builds are reproducible). Every
# installed executable has one; the package's tests check that.
find_program(VEXTAL_GZIP gzip REQUIRED)

function(vextal_man_page page)
  get_filename_component(input "${page}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(name "${page}" NAME)
  string(REGEX MATCH "[0-9]$" section "${name}")
  if(NOT section)
    message(FATAL_ERROR "vextal_man_page: ${page} does not end in its section number")
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/man/${name}.gz")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/man"
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${VEXTAL_GZIP} "${input}" "${output}"
    DEPENDS "${input}"
    COMMENT "Compressing the manual page ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "man_${name}" target)
  add_custom_target(${target} ALL DEPENDS "${output}")
  install(FILES "${output}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
