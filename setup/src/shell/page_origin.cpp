#include "shell/page_origin.h"

#include "core/paths/path_rules.h"

namespace gloamrift {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The part after the origin, when `uri` is the origin itself or a path below it.
std::optional<std::string_view> after_origin(std::string_view uri) {
    if (uri.size() < kPageOrigin.size() || !equal_ignoring_ascii_case(uri.substr(0, kPageOrigin.size()), kPageOrigin))
        return std::nullopt;
    const std::string_view rest = uri.substr(kPageOrigin.size());
    if (!rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#') return std::nullopt;  // another host
    return rest;
}

}  // namespace

std::optional<std::string> page_path_from_uri(std::string_view uri) {
    auto rest = after_origin(uri);
    if (!rest) return std::nullopt;
    std::string_view path = rest->substr(0, rest->find_first_of("?#"));
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return std::string("index.html");
    return percent_decoded(path);
}

bool is_page_origin(std::string_view source) { return after_origin(source).has_value(); }

std::string_view content_type_for(std::string_view path) {
    const size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    struct Type {
        std::string_view extension, content_type;
    };
    static constexpr Type kTypes[] = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"json", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"webp", "image/webp"},
        {"ico", "image/x-icon"},
        {"woff2", "font/woff2"},
    };
    for (const Type& type : kTypes) {
        if (equal_ignoring_ascii_case(type.extension, extension)) return type.content_type;
    }
    return "application/octet-stream";
}

}  // namespace gloamrift
