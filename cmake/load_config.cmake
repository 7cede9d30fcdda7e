# gloamrift_load_config(<target>): the program's imports are looked for in System32 only, by its
# load configuration (setup/src/app/load_config.cpp). ld leaves that structure unpointed, so after
# linking tools/build/load_config.py writes the image's directory entry for it, found through the
# linker's map, and the checksum (tests/build/test_hardening.py reads both back).
function(gloamrift_load_config target)
  set(link_map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
  target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/setup/src/app/load_config.cpp")
  # Nothing in the program refers to the structure, so a link that drops unreferenced sections is
  # told to keep it (and fails if it is missing).
  target_link_options(${target} PRIVATE "-Wl,-Map=${link_map}" "-Wl,--require-defined=_load_config_used")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/build/load_config.py" "$<TARGET_FILE:${target}>"
            "${link_map}"
    VERBATIM)
endfunction()
