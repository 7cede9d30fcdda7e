#include "base64.h"

#include <array>
#include <cstdint>

namespace gloamrift::standin {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> decoding_table() {
    std::array<int, 256> table{};
    table.fill(-1);
    for (int index = 0; index < 64; ++index) table[static_cast<unsigned char>(kAlphabet[index])] = index;
    return table;
}
}  // namespace

std::string base64_encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t index = 0; index < bytes.size(); index += 3) {
        const size_t available = bytes.size() - index;
        std::uint32_t group = static_cast<std::uint8_t>(bytes[index]) << 16;
        if (available > 1) group |= static_cast<std::uint8_t>(bytes[index + 1]) << 8;
        if (available > 2) group |= static_cast<std::uint8_t>(bytes[index + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += available > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += available > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::string> base64_decode(std::string_view text) {
    static constexpr std::array<int, 256> table = decoding_table();
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        const int value = table[static_cast<unsigned char>(c)];
        if (value < 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace gloamrift::standin
