// The page files (setup-ui/) embedded in the installer, served to the web view from memory.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace gloamrift {

struct PageFile {
    std::string_view path;  // relative to setup-ui/, with forward slashes
    std::span<const std::byte> bytes;
};

std::optional<PageFile> find_page_file(std::string_view path);

}  // namespace gloamrift
