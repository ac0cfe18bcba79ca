# Installs the region editor's folder into a fresh prefix and checks what a desktop needs:
#   cmake -DBUILD_DIR=<build>/tools/region-editor -DPREFIX=<empty folder> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${PREFIX} -P ${BUILD_DIR}/cmake_install.cmake
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${result}")
endif()
foreach(file bin/vextal-region-editor share/applications/vextal-region-editor.desktop
             share/icons/hicolor/scalable/apps/vextal-region-editor.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/vextal-region-editor.desktop" entry)
foreach(line "Exec=vextal-region-editor %f" "Icon=vextal-region-editor" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the .desktop entry lacks ${line}")
  endif()
endforeach()
