# A long run in the real vextal under its own Xvfb, driven with xdotool: the window answers
# the window manager's ping and shows its progress while a script runs; Escape, Cancel,
# the window manager's close and termination signals stop the run with whole records in
# the log; a window destroyed by another client, or the X server going away, ends the
# program.
find_package(X11 COMPONENTS xcb)
find_program(VEXTAL_XVFB Xvfb)
find_program(VEXTAL_XDOTOOL xdotool)
find_program(VEXTAL_OPENBOX openbox)
if(X11_xcb_FOUND)
  add_executable(net_wm_ping_probe ${CMAKE_CURRENT_LIST_DIR}/net_wm_ping_probe.cpp)
  target_link_libraries(net_wm_ping_probe PRIVATE X11::xcb)
endif()
function(vextal_long_run_test name)
  add_test(NAME e2e.long_run.${name}
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/long_run_e2e.sh $<TARGET_FILE:vextal>
            $<TARGET_FILE:net_wm_ping_probe> ${ARGN})
  set_tests_properties(e2e.long_run.${name} PROPERTIES LABELS e2e TIMEOUT 90
    ENVIRONMENT "QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
if(TARGET net_wm_ping_probe AND TARGET vextal AND VEXTAL_XVFB AND VEXTAL_XDOTOOL)
  vextal_long_run_test(ping ping)
  vextal_long_run_test(escape escape)
  # The conventional status after a signal: 128 + its number.
  vextal_long_run_test(sigterm signal TERM 143)
  vextal_long_run_test(sigint signal INT 130)
  vextal_long_run_test(sighup signal HUP 129)
  vextal_long_run_test(destroyed_idle destroyed idle)
  vextal_long_run_test(destroyed_running destroyed running)
  vextal_long_run_test(x_server_gone x_server_gone)
  if(VEXTAL_OPENBOX)
    vextal_long_run_test(close close)
  endif()
endif()
