// Records the game's CRC-32C at build time, so that an install can tell a damaged installer
// from a sound one. A host program, built with the installer's own checksum code.
// Usage: payload_checksum GAME OUTPUT (OUTPUT receives the four bytes, little-endian).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

#include "core/payload/crc32c.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: payload_checksum GAME OUTPUT\n", stderr);
        return 2;
    }
    std::ifstream game(argv[1], std::ios::binary);
    if (!game) {
        std::fprintf(stderr, "payload_checksum: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<char> buffer(1 << 20);
    uint32_t crc = 0;
    while (game.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || game.gcount() > 0) {
        const auto bytes = std::as_bytes(std::span(buffer.data(), static_cast<size_t>(game.gcount())));
        crc = gloamrift::crc32c::extend(crc, bytes);
    }
    const char recorded[4] = {static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                              static_cast<char>(crc >> 24)};
    std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
    if (!output.write(recorded, sizeof recorded)) {
        std::fprintf(stderr, "payload_checksum: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
