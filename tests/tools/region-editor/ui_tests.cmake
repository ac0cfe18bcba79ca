# The region editor's widgets, headless (offscreen), driven through their real signals,
# key events and dialogs.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(region_editor_ui_tests
  ${CMAKE_CURRENT_LIST_DIR}/editor_ui_environment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/description_highlighter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/structure_view_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sweep_panel_test.cpp
)
target_link_libraries(region_editor_ui_tests PRIVATE region_editor_ui vextal_test_support vextal_ui_test_environment Qt6::Test
  GTest::gtest_main)
vextal_discover_tests(region_editor_ui_tests)

# The install rules: executable, .desktop entry, icon.
add_test(NAME region_editor.install
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}/tools/region-editor
          -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/region-editor-install -P ${CMAKE_CURRENT_LIST_DIR}/install_check.cmake)
