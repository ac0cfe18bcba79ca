# The real vextal in a Wayland session (a private headless weston with XWayland): it runs
# through XWayland when an X display is there, and on Wayland with a warning otherwise.
find_program(VEXTAL_WESTON weston)
find_program(VEXTAL_XWAYLAND Xwayland)
if(VEXTAL_WESTON AND VEXTAL_XWAYLAND AND VEXTAL_XDOTOOL AND TARGET vextal)
  add_test(NAME e2e.wayland_session
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland_session_e2e.sh $<TARGET_FILE:vextal>)
  set_tests_properties(e2e.wayland_session PROPERTIES LABELS e2e TIMEOUT 60)
endif()
