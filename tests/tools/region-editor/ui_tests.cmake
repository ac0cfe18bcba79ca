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
# The canvas once more on a HiDPI screen (two device pixels to a logical one).
add_test(NAME region_editor.hidpi_canvas
  COMMAND region_editor_ui_tests --gtest_filter=EditorWindowTest.EveryZoomIsAWholeNumberOfScreenPixelsAndEdgesStaySharp:EditorWindowTest.FromEightHundredPercentAGridLiesOnEveryPixelEdgeInView)
set_tests_properties(region_editor.hidpi_canvas PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;QT_SCALE_FACTOR=2")

# The install rules: executable, .desktop entry, icon.
add_test(NAME region_editor.install
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}/tools/region-editor
          -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/region-editor-install -P ${CMAKE_CURRENT_LIST_DIR}/install_check.cmake)
