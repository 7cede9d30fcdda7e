#include "core/payload/crc32c.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

namespace gloamrift {
namespace {

std::vector<std::byte> bytes_of(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (int value : values) bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

std::vector<std::byte> bytes_of(std::string_view text) {
    std::vector<std::byte> bytes;
    for (char c : text) bytes.push_back(static_cast<std::byte>(c));
    return bytes;
}

std::vector<std::byte> sequence(int first, int step) {
    std::vector<std::byte> bytes;
    for (int i = 0; i < 32; ++i) bytes.push_back(static_cast<std::byte>(first + step * i));
    return bytes;
}

struct KnownValue {
    const char* name;
    std::vector<std::byte> message;
    uint32_t crc;
};

// The iSCSI examples (RFC 3720, B.4) and the customary check value.
const std::vector<KnownValue>& known_values() {
    static const std::vector<KnownValue> values = {
        {"empty", {}, 0x00000000},
        {"check string", bytes_of("123456789"), 0xE3069283},
        {"32 zeros", std::vector<std::byte>(32, std::byte{0x00}), 0x8A9136AA},
        {"32 ones", std::vector<std::byte>(32, std::byte{0xFF}), 0x62A8AB43},
        {"32 incrementing", sequence(0x00, 1), 0x46DD794E},
        {"32 decrementing", sequence(0x1F, -1), 0x113FDB5C},
        {"iSCSI read command",
         bytes_of({0x01, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x18,
                   0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
         0xD9963A56},
    };
    return values;
}

using Checksum = std::function<uint32_t(uint32_t, std::span<const std::byte>)>;

struct Way {
    const char* name;
    Checksum extend;
    bool usable;
};

std::vector<Way> ways() {
    return {{"chosen", crc32c::extend, true},
            {"software", crc32c::extend_software, true},
            {"hardware", crc32c::extend_hardware, crc32c::hardware_available()}};
}

TEST(Crc32c, EveryWayGivesTheKnownValues) {
    for (const Way& way : ways()) {
        if (!way.usable) continue;
        for (const KnownValue& known : known_values()) {
            EXPECT_EQ(way.extend(0, known.message), known.crc) << way.name << ": " << known.name;
        }
    }
}

TEST(Crc32c, ExtendingPieceByPieceEqualsTheWhole) {
    const std::vector<std::byte> message = bytes_of("123456789");
    for (const Way& way : ways()) {
        if (!way.usable) continue;
        for (size_t cut = 0; cut <= message.size(); ++cut) {
            const std::span<const std::byte> whole(message);
            EXPECT_EQ(way.extend(way.extend(0, whole.first(cut)), whole.subspan(cut)), 0xE3069283u)
                << way.name << " cut at " << cut;
        }
    }
}

// Lengths around the three-stream blocks (3 x 8192 bytes) and the eight-byte steps, at odd
// addresses, from random registers: the hardware's result must match the tables' exactly.
TEST(Crc32c, HardwareMatchesSoftwareOnRandomBuffers) {
    if (!crc32c::hardware_available()) GTEST_SKIP() << "no SSE4.2 on this processor";
    std::mt19937_64 random(20261213);
    std::vector<std::byte> buffer(3 * 24576 + 64);
    for (std::byte& b : buffer) b = static_cast<std::byte>(random());
    for (size_t length : {1, 7, 8, 9, 63, 24575, 24576, 24577, 49160, 73728 + 17}) {
        for (size_t start : {0, 1, 5}) {
            const uint32_t crc = static_cast<uint32_t>(random());
            const std::span<const std::byte> piece = std::span<const std::byte>(buffer).subspan(start, length);
            EXPECT_EQ(crc32c::extend_hardware(crc, piece), crc32c::extend_software(crc, piece))
                << "length " << length << " at " << start;
        }
    }
}

}  // namespace
}  // namespace gloamrift
