# The installer: Gloamrift-Setup.exe, a static 64-bit GUI program that carries the game.

configure_file(src/core/payload_figures.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/core/payload_figures.h @ONLY)
include(${CMAKE_SOURCE_DIR}/cmake/embed_pages.cmake)

# Everything but the entry point and the embedded files, so in-process tests under Wine
# link the same code.
add_library(setup_engine STATIC
  src/core/command_line.cpp
  src/core/discarding_reader.cpp
  src/core/folders.cpp
  src/core/os_error.cpp
  src/core/payload.cpp
  src/core/process_runner.cpp
  src/core/process_start.cpp
  src/core/relocation.cpp
  src/core/setup_log.cpp
  src/core/silent_run.cpp
  src/engine/file_removal.cpp
  src/engine/folder_removal.cpp
  src/engine/install_game.cpp
  src/engine/install_record.cpp
  src/engine/shortcuts.cpp
  src/engine/stop_game.cpp
  src/engine/uninstall.cpp
  src/shell/bootstrap.cpp
  src/shell/command_bridge.cpp
  src/shell/page_files.cpp
  src/shell/setup_window.cpp
  src/shell/web_view_host.cpp
  src/shell/webview2_environment_options.cpp
  src/shell/webview2_loader.cpp
)
# The WebView2 declarations are included by their own names from the shell folder.
target_include_directories(setup_engine PUBLIC src src/shell ${CMAKE_CURRENT_BINARY_DIR}/generated ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(setup_engine PUBLIC setup_pure json_headers shell32 ole32 uuid shlwapi advapi32 user32 gdi32 dwmapi)

# The game, the licence and the page files, included by the assembler. Tests link this too,
# so they write the real payload.
add_library(setup_embedded OBJECT src/core/embedded_files.S ${GLOAMRIFT_PAGES_GENERATED}/page_files.S)
target_compile_definitions(setup_embedded PRIVATE
  GLOAMRIFT_PAYLOAD_FILE="${GLOAMRIFT_PAYLOAD_FILE}"
  GLOAMRIFT_LICENSE_FILE="${CMAKE_SOURCE_DIR}/LICENSE.txt")
set_source_files_properties(src/core/embedded_files.S PROPERTIES
  OBJECT_DEPENDS "${GLOAMRIFT_PAYLOAD_FILE};${CMAKE_SOURCE_DIR}/LICENSE.txt")
set_source_files_properties(${GLOAMRIFT_PAGES_GENERATED}/page_files.S PROPERTIES OBJECT_DEPENDS "${GLOAMRIFT_PAGE_FILES}")
add_dependencies(setup_embedded payload)

add_executable(gloamrift_setup WIN32 src/core/entry.cpp res/setup.rc)
target_link_libraries(gloamrift_setup PRIVATE setup_engine setup_embedded)
# 4096-byte file alignment lets Windows (and Wine) map the 130 MB image instead of reading
# it in at start.
target_link_options(gloamrift_setup PRIVATE -municode -s -Wl,--file-alignment=4096 -Wl,--section-alignment=4096)
target_include_directories(gloamrift_setup PRIVATE ${GLOAMRIFT_ICON_DIR} res)
set_source_files_properties(res/setup.rc PROPERTIES
  OBJECT_DEPENDS "${GLOAMRIFT_ICON_FILE};${CMAKE_CURRENT_SOURCE_DIR}/res/setup.manifest")
add_dependencies(gloamrift_setup product_icon)
set_target_properties(gloamrift_setup PROPERTIES
  OUTPUT_NAME Gloamrift-Setup
  RUNTIME_OUTPUT_DIRECTORY ${GLOAMRIFT_OUT_DIR})
