#include "engine/install_space_rule.h"

#include <algorithm>

namespace gloamrift {
namespace {

constexpr uint64_t kMegabyte = 1048576;

}  // namespace

uint64_t space_needed(const InstallFootprint& footprint) {
    // Signed, as the uninstaller may need less than the old game frees; no file comes near 2^63 bytes.
    const auto game = static_cast<int64_t>(footprint.game);
    // The uninstaller is written once the old game has gone.
    const int64_t after_game =
        game - static_cast<int64_t>(footprint.replaced_game) + static_cast<int64_t>(footprint.uninstaller);
    const int64_t needed = std::max(game, after_game) - static_cast<int64_t>(footprint.leftovers);
    return static_cast<uint64_t>(std::max<int64_t>(needed, 0));
}

std::optional<SpaceShortfall> find_space_shortfall(const InstallFootprint& footprint, uint64_t free) {
    const uint64_t needed = space_needed(footprint);
    if (free >= needed) return std::nullopt;
    return SpaceShortfall{.needed = needed, .free = free};
}

uint64_t megabyte_tenths_up(uint64_t bytes) {
    return bytes / kMegabyte * 10 + ((bytes % kMegabyte) * 10 + kMegabyte - 1) / kMegabyte;
}

uint64_t megabyte_tenths_down(uint64_t bytes) { return bytes / kMegabyte * 10 + (bytes % kMegabyte) * 10 / kMegabyte; }

std::string drive_name(std::string_view volume) {
    if (volume.size() > 1 && (volume.back() == '\\' || volume.back() == '/')) volume.remove_suffix(1);
    return std::string(volume);
}

Message shortfall_message(std::string_view folder, std::string_view drive, const SpaceShortfall& shortfall) {
    return make_message<MessageId::kNotEnoughSpace>(folder, drive,
                                                    Message::Tenths{megabyte_tenths_up(shortfall.needed)},
                                                    Message::Tenths{megabyte_tenths_down(shortfall.free)});
}

}  // namespace gloamrift
