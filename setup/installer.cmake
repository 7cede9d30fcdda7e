# The installer: Gloamrift-Setup.exe, a static 64-bit GUI program that carries the game.

include(${CMAKE_SOURCE_DIR}/cmake/embed_pages.cmake)

# The game, the licence and the page files, included by the assembler. Tests link this too,
# so they write the real payload.
add_library(setup_embedded OBJECT src/core/payload/embedded_files.S ${GLOAMRIFT_PAGES_GENERATED}/page_files.S)
target_compile_definitions(setup_embedded PRIVATE
  GLOAMRIFT_PAYLOAD_FILE="${GLOAMRIFT_PAYLOAD_FILE}"
  GLOAMRIFT_PAYLOAD_CHECKSUM_FILE="${GLOAMRIFT_PAYLOAD_CHECKSUM_FILE}"
  GLOAMRIFT_LICENSE_FILE="${CMAKE_SOURCE_DIR}/LICENSE.txt")
set_source_files_properties(src/core/payload/embedded_files.S PROPERTIES
  OBJECT_DEPENDS "${GLOAMRIFT_PAYLOAD_FILE};${GLOAMRIFT_PAYLOAD_CHECKSUM_FILE};${CMAKE_SOURCE_DIR}/LICENSE.txt")
set_source_files_properties(${GLOAMRIFT_PAGES_GENERATED}/page_files.S PROPERTIES OBJECT_DEPENDS "${GLOAMRIFT_PAGE_FILES}")
add_dependencies(setup_embedded payload page_texts)
# The program's own texts in every language, generated beside the page files.
set_source_files_properties(src/shell/native_texts.cpp PROPERTIES OBJECT_DEPENDS "${GLOAMRIFT_NATIVE_TEXTS}")
add_dependencies(setup_shell page_texts)

# The version block and the manifest take their versions from the project.
configure_file(res/setup.manifest.in "${CMAKE_CURRENT_BINARY_DIR}/res/setup.manifest" @ONLY)
configure_file(res/setup.rc.in "${CMAKE_CURRENT_BINARY_DIR}/res/setup.rc" @ONLY)

add_executable(gloamrift_setup WIN32 src/app/main.cpp "${CMAKE_CURRENT_BINARY_DIR}/res/setup.rc")
target_link_libraries(gloamrift_setup PRIVATE setup_app setup_embedded)
# 4096-byte file alignment lets Windows (and Wine) map the 130 MB image instead of reading
# it in at start.
target_link_options(gloamrift_setup PRIVATE -municode -s -Wl,--file-alignment=4096 -Wl,--section-alignment=4096)
# Only what the program reaches is linked: the static runtime libraries bring whole objects
# (every GUID of libuuid, the unused parts of libstdc++) that it never calls.
target_link_options(gloamrift_setup PRIVATE -Wl,--gc-sections)
# ASLR with the whole 64-bit range, and no execution of data: the linker's defaults today, stated
# so that no change of toolchain drops them (tests/build/test_hardening.py checks the image).
target_link_options(gloamrift_setup PRIVATE -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
# Its imports are looked for in System32 only, also before wWinMain runs.
gloamrift_load_config(gloamrift_setup)
target_include_directories(gloamrift_setup PRIVATE ${GLOAMRIFT_ICON_DIR} "${CMAKE_CURRENT_BINARY_DIR}/res")
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/res/setup.rc" PROPERTIES
  OBJECT_DEPENDS "${GLOAMRIFT_ICON_FILE};${CMAKE_CURRENT_BINARY_DIR}/res/setup.manifest")
add_dependencies(gloamrift_setup product_icon)
set_target_properties(gloamrift_setup PROPERTIES
  OUTPUT_NAME Gloamrift-Setup
  RUNTIME_OUTPUT_DIRECTORY ${GLOAMRIFT_OUT_DIR})

# What the tests expect of the built installer, beside it.
file(CONFIGURE OUTPUT "${GLOAMRIFT_OUT_DIR}/versions.json"
  CONTENT "{\"product\": \"@GLOAMRIFT_PRODUCT_VERSION@\", \"file\": \"@PROJECT_VERSION@\"}\n" @ONLY)
