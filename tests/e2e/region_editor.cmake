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

# The editor as a user draws with it, under openbox: an outline drawn by snapping to the
# window's corners saves as U0,0,W,H,5,5; a missing named region loses no keystroke;
# Try it opens as the simulated window kept with the file.
find_program(VEXTAL_OPENBOX openbox)
if(TARGET vextal-region-editor AND VEXTAL_XVFB AND VEXTAL_XDOTOOL AND VEXTAL_OPENBOX)
  add_test(NAME e2e.region_editor_draw
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/region_editor_draw_e2e.sh $<TARGET_FILE:vextal-region-editor>
            ${CMAKE_CURRENT_BINARY_DIR}/region_editor_draw)
  set_tests_properties(e2e.region_editor_draw PROPERTIES LABELS e2e TIMEOUT 120
    ENVIRONMENT "QT_LOGGING_RULES=qt.qpa.*=false")
endif()
