// How much free space an install needs on its folder's volume, and how a shortfall reads. The
// figures come in from the file system; nothing here asks it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/product/message.h"

namespace gloamrift {

// What an install writes on the folder's volume and what it frees there, in bytes.
struct InstallFootprint {
    uint64_t game = 0;           // the game it writes
    uint64_t uninstaller = 0;    // the uninstaller it writes; 0 when it runs from the uninstaller itself
    uint64_t replaced_game = 0;  // the game already there, freed once the new one has taken its place
    uint64_t leftovers = 0;      // staging files of an earlier run, deleted before anything is written
};

// The most free space the install takes at one moment. Each new file is written whole beside
// the one it replaces, which is freed only when the new one takes its name: the game first,
// then the uninstaller, which is written while the old uninstaller is still there.
uint64_t space_needed(const InstallFootprint& footprint);

struct SpaceShortfall {
    uint64_t needed = 0;  // bytes
    uint64_t free = 0;    // bytes
};

// Absent when `free` bytes are enough.
std::optional<SpaceShortfall> find_space_shortfall(const InstallFootprint& footprint, uint64_t free);

// Sizes as the pages show them: megabytes of 1048576 bytes, as Windows counts them, in tenths.
// What is needed is rounded up and what is free down, so that the two never read the same
// while the one falls short of the other.
uint64_t megabyte_tenths_up(uint64_t bytes);
uint64_t megabyte_tenths_down(uint64_t bytes);

// The drive as people name it: the volume's mount point without its last separator ("D:" for
// "D:\", "\\server\share" for "\\server\share\").
std::string drive_name(std::string_view volume);

// The message of a shortfall, with the megabytes needed rounded up and those free rounded down.
Message shortfall_message(std::string_view folder, std::string_view drive, const SpaceShortfall& shortfall);

}  // namespace gloamrift
