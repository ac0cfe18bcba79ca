# The real vextal under its own Xvfb: a prefix of an alias typed into the combo runs
# against the database of that exact name, never the alias it begins; the second browse
# opens where the first files were chosen, and the log stays in the start directory.
find_program(VEXTAL_XVFB Xvfb)
find_program(VEXTAL_XDOTOOL xdotool)
if(VEXTAL_XVFB AND VEXTAL_XDOTOOL AND TARGET vextal)
  add_test(NAME e2e.typed_alias
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/typed_alias_e2e.sh $<TARGET_FILE:vextal>)
  set_tests_properties(e2e.typed_alias PROPERTIES LABELS e2e TIMEOUT 120
    ENVIRONMENT "QT_LOGGING_RULES=qt.qpa.*=false")
endif()
