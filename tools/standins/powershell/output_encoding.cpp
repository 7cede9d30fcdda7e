#include "output_encoding.h"

#include <charconv>
#include <optional>

#include "core/product/folders.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {

Result<UINT> output_code_page(bool utf8_set) {
    if (utf8_set) return UINT{CP_UTF8};
    const std::string chosen = to_utf8(environment_variable(L"GLOAMRIFT_PS_STANDIN_CODEPAGE").value_or(L""));
    if (chosen.empty()) return GetOEMCP();
    UINT code_page = 0;
    const auto [end, error] = std::from_chars(chosen.data(), chosen.data() + chosen.size(), code_page);
    if (error != std::errc() || end != chosen.data() + chosen.size() || !IsValidCodePage(code_page))
        return Result<UINT>::failure("GLOAMRIFT_PS_STANDIN_CODEPAGE: no code page " + chosen);
    return code_page;
}

std::string encode_output(std::string_view utf8, UINT code_page) {
    const std::wstring text = to_wide(utf8);
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace gloamrift::standin
