# The region editor under its own Xvfb, driven with xdotool: shapes drawn with the mouse,
# an operation switched, the file saved and exported (region-preview must read the saved
# file as the same region as the exported mask), and "Try it" resized (the X server's
# shape must be the description translated at the new size).
find_program(VEXTAL_XVFB Xvfb)
find_program(VEXTAL_XDOTOOL xdotool)
if(TARGET vextal_x_shape_probe AND TARGET vextal-region-editor)
  add_executable(region_editor_probe ${CMAKE_CURRENT_LIST_DIR}/region_editor_probe.cpp)
  target_link_libraries(region_editor_probe PRIVATE region_editor_model vextal_x_shape_probe)
  if(VEXTAL_XVFB AND VEXTAL_XDOTOOL)
    add_test(NAME e2e.region_editor
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/region_editor_e2e.sh $<TARGET_FILE:vextal-region-editor>
              $<TARGET_FILE:region-preview> $<TARGET_FILE:region_editor_probe>
              ${CMAKE_CURRENT_BINARY_DIR}/region_editor)
    set_tests_properties(e2e.region_editor PROPERTIES LABELS e2e TIMEOUT 180
      ENVIRONMENT "QT_LOGGING_RULES=qt.qpa.*=false")
  endif()
endif()
