# nlohmann-json (header-only) from Debian's nlohmann-json3-dev. The mingw-w64 build must not
# see the rest of /usr/include, so it gets a folder that holds only this library.
set(GLOAMRIFT_NLOHMANN_DIR "/usr/include/nlohmann" CACHE PATH "nlohmann-json headers")
if(NOT EXISTS "${GLOAMRIFT_NLOHMANN_DIR}/json.hpp")
  message(FATAL_ERROR "nlohmann-json not found at ${GLOAMRIFT_NLOHMANN_DIR} (apt install nlohmann-json3-dev)")
endif()
set(nlohmann_include "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${nlohmann_include}")
file(CREATE_LINK "${GLOAMRIFT_NLOHMANN_DIR}" "${nlohmann_include}/nlohmann" SYMBOLIC)
add_library(json_headers INTERFACE)
target_include_directories(json_headers SYSTEM INTERFACE "${nlohmann_include}")
