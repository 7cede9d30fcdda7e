# The page files of setup-ui/, embedded in the installer: an assembler file that includes
# each file and a table of their names, both generated at configure time. The pseudo-language
# catalogue and the program's own texts are made from the catalogues at build time.
set(pages_dir "${CMAKE_SOURCE_DIR}/setup-ui")
file(GLOB_RECURSE page_files RELATIVE "${pages_dir}" CONFIGURE_DEPENDS "${pages_dir}/*")
list(FILTER page_files EXCLUDE REGEX "\\.md$|(^|/)\\.")
list(SORT page_files)
set(GLOAMRIFT_PAGES_GENERATED "${CMAKE_BINARY_DIR}/generated/shell/shell")

set(catalogues "${page_files}")
list(FILTER catalogues INCLUDE REGEX "^lang/[^/]*\\.json$")
list(TRANSFORM catalogues PREPEND "${pages_dir}/")
set(GLOAMRIFT_PSEUDO_CATALOGUE "${CMAKE_BINARY_DIR}/generated/pages/lang/qps-ploc.json")
set(GLOAMRIFT_NATIVE_TEXTS "${GLOAMRIFT_PAGES_GENERATED}/native_texts.inc")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT "${GLOAMRIFT_PSEUDO_CATALOGUE}" "${GLOAMRIFT_NATIVE_TEXTS}"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/generators/i18n/make_texts.py" --catalogues "${pages_dir}/lang"
          --pseudo "${GLOAMRIFT_PSEUDO_CATALOGUE}" --native "${GLOAMRIFT_NATIVE_TEXTS}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/generators/i18n/make_texts.py" ${catalogues}
  COMMENT "Texts from the page catalogues"
  VERBATIM)
# One target owns the command: listed in two targets that build in parallel, it would run twice
# at once over the same files.
add_custom_target(page_texts DEPENDS "${GLOAMRIFT_PSEUDO_CATALOGUE}" "${GLOAMRIFT_NATIVE_TEXTS}")

set(asm "/* Generated from setup-ui/ at configure time. */\n    .section .rdata$gloamrift_pages, \"dr\"\n")
set(table "// Generated from setup-ui/ at configure time.\n")
set(index 0)
set(page_paths "")
foreach(page IN LISTS page_files)
  string(APPEND asm "    .balign 16\ngloamrift_page_${index}_begin:\n    .incbin \"${pages_dir}/${page}\"\ngloamrift_page_${index}_end:\n")
  string(APPEND asm "    .globl gloamrift_page_${index}_begin\n    .globl gloamrift_page_${index}_end\n")
  string(APPEND table "PAGE_FILE(${index}, \"${page}\")\n")
  list(APPEND page_paths "${pages_dir}/${page}")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND asm "    .balign 16\ngloamrift_page_${index}_begin:\n    .incbin \"${GLOAMRIFT_PSEUDO_CATALOGUE}\"\ngloamrift_page_${index}_end:\n")
string(APPEND asm "    .globl gloamrift_page_${index}_begin\n    .globl gloamrift_page_${index}_end\n")
string(APPEND table "PAGE_FILE(${index}, \"lang/qps-ploc.json\")\n")
list(APPEND page_paths "${GLOAMRIFT_PSEUDO_CATALOGUE}")
file(MAKE_DIRECTORY "${GLOAMRIFT_PAGES_GENERATED}")
file(CONFIGURE OUTPUT "${GLOAMRIFT_PAGES_GENERATED}/page_files.S" CONTENT "${asm}" @ONLY)
file(CONFIGURE OUTPUT "${GLOAMRIFT_PAGES_GENERATED}/page_files.inc" CONTENT "${table}" @ONLY)
set(GLOAMRIFT_PAGE_FILES "${page_paths}")
