#include "core/payload/crc32c.h"

#include <array>
#include <bit>
#include <cstring>

#include <nmmintrin.h>

namespace gloamrift::crc32c {
namespace {

static_assert(std::endian::native == std::endian::little, "the eight-byte steps read words little-endian");

// The Castagnoli polynomial, bit-reversed: bit 31 stands for x^0, bit 0 for x^31.
constexpr uint32_t kPolynomial = 0x82F63B78;

// a x b modulo the polynomial, both in the bit-reversed form of the register.
constexpr uint32_t multiply(uint32_t a, uint32_t b) {
    uint32_t product = 0;
    for (uint32_t term = 0x80000000; term != 0; term >>= 1) {
        if (a & term) product ^= b;
        b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;  // b x x
    }
    return product;
}

// x^(8 x count) modulo the polynomial: multiplying a register by it appends `count` zero bytes.
constexpr uint32_t zero_bytes_factor(uint64_t count) {
    uint32_t result = 0x80000000;  // x^0
    uint32_t power = 0x40000000;   // x^1, squared for each bit of the exponent
    for (uint64_t exponent = count * 8; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = multiply(result, power);
        power = multiply(power, power);
    }
    return result;
}

// tables[k][b]: the register after byte b followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> make_tables() {
    std::array<std::array<uint32_t, 256>, 8> tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
        tables[0][byte] = crc;
    }
    for (size_t k = 1; k < tables.size(); ++k) {
        for (size_t byte = 0; byte < 256; ++byte) {
            const uint32_t previous = tables[k - 1][byte];
            tables[k][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

constexpr auto kTables = make_tables();

uint64_t load_word(const std::byte* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The register runs inverted, so that leading zero bytes change the checksum.
uint32_t software_register(uint32_t crc, std::span<const std::byte> bytes) {
    const std::byte* next = bytes.data();
    size_t left = bytes.size();
    for (; left >= 8; left -= 8, next += 8) {
        const uint64_t word = load_word(next) ^ crc;
        crc = kTables[7][word & 0xFF] ^ kTables[6][(word >> 8) & 0xFF] ^ kTables[5][(word >> 16) & 0xFF] ^
              kTables[4][(word >> 24) & 0xFF] ^ kTables[3][(word >> 32) & 0xFF] ^ kTables[2][(word >> 40) & 0xFF] ^
              kTables[1][(word >> 48) & 0xFF] ^ kTables[0][word >> 56];
    }
    for (; left > 0; --left, ++next) crc = (crc >> 8) ^ kTables[0][(crc ^ std::to_integer<uint32_t>(*next)) & 0xFF];
    return crc;
}

// Each stream's instruction waits three cycles for the one before it; three independent
// streams keep the unit busy every cycle and are joined with the zero-byte factors.
constexpr size_t kStreamLength = 8192;
constexpr uint32_t kAfterOneStream = zero_bytes_factor(kStreamLength);
constexpr uint32_t kAfterTwoStreams = zero_bytes_factor(2 * kStreamLength);

__attribute__((target("sse4.2"))) uint32_t hardware_register(uint32_t crc, std::span<const std::byte> bytes) {
    const std::byte* next = bytes.data();
    size_t left = bytes.size();
    for (; left >= 3 * kStreamLength; left -= 3 * kStreamLength, next += 3 * kStreamLength) {
        uint64_t first = crc, second = 0, third = 0;
        for (size_t at = 0; at < kStreamLength; at += 8) {
            first = _mm_crc32_u64(first, load_word(next + at));
            second = _mm_crc32_u64(second, load_word(next + kStreamLength + at));
            third = _mm_crc32_u64(third, load_word(next + 2 * kStreamLength + at));
        }
        crc = multiply(static_cast<uint32_t>(first), kAfterTwoStreams) ^
              multiply(static_cast<uint32_t>(second), kAfterOneStream) ^ static_cast<uint32_t>(third);
    }
    uint64_t wide = crc;
    for (; left >= 8; left -= 8, next += 8) wide = _mm_crc32_u64(wide, load_word(next));
    crc = static_cast<uint32_t>(wide);
    for (; left > 0; --left, ++next) crc = _mm_crc32_u8(crc, std::to_integer<uint8_t>(*next));
    return crc;
}

}  // namespace

uint32_t extend_software(uint32_t crc, std::span<const std::byte> bytes) { return ~software_register(~crc, bytes); }

uint32_t extend_hardware(uint32_t crc, std::span<const std::byte> bytes) { return ~hardware_register(~crc, bytes); }

bool hardware_available() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return available;
}

uint32_t extend(uint32_t crc, std::span<const std::byte> bytes) {
    return hardware_available() ? extend_hardware(crc, bytes) : extend_software(crc, bytes);
}

}  // namespace gloamrift::crc32c
