# A form shaped by a TFormRegion under Xvfb: the X server's shape of its window must match
# the region the component gave it, also after a resize.
find_program(VEXTAL_XVFB_RUN xvfb-run)
if(TARGET vextal_x_shape_probe)
  add_executable(shaped_form_demo ${CMAKE_CURRENT_LIST_DIR}/shaped_form_demo.cpp)
  target_link_libraries(shaped_form_demo PRIVATE vextal_regions vextal_x_shape_probe Qt6::Widgets)
  if(VEXTAL_XVFB_RUN)
    add_test(NAME e2e.shaped_form
      COMMAND ${VEXTAL_XVFB_RUN} -a -s "-screen 0 1024x768x24"
              $<TARGET_FILE:shaped_form_demo> --check)
    set_tests_properties(e2e.shaped_form PROPERTIES LABELS e2e TIMEOUT 60
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_LOGGING_RULES=qt.qpa.*=false")
  endif()
endif()

find_program(VEXTAL_XDOTOOL xdotool)
if(TARGET shaped_form_demo AND VEXTAL_XDOTOOL)
  add_test(NAME e2e.shaped_form_drag
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/shaped_form_drag.sh $<TARGET_FILE:shaped_form_demo>)
  set_tests_properties(e2e.shaped_form_drag PROPERTIES LABELS e2e TIMEOUT 60)
endif()
