#include "shell/page_files.h"

// page_files.inc lists PAGE_FILE(index, "path") for every file that page_files.S includes.
#define PAGE_FILE(index, name)                                   \
    extern "C" const std::byte gloamrift_page_##index##_begin[]; \
    extern "C" const std::byte gloamrift_page_##index##_end[];
#include "shell/page_files.inc"
#undef PAGE_FILE

namespace gloamrift {
namespace {

const PageFile kPageFiles[] = {
#define PAGE_FILE(index, name) {name, {gloamrift_page_##index##_begin, gloamrift_page_##index##_end}},
#include "shell/page_files.inc"
#undef PAGE_FILE
    {"", {}},  // keeps the table valid when setup-ui/ is empty
};

}  // namespace

std::optional<PageFile> find_page_file(std::string_view path) {
    for (const PageFile& file : kPageFiles) {
        if (!file.path.empty() && file.path == path) return file;
    }
    return std::nullopt;
}

}  // namespace gloamrift
