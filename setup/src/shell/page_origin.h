// Where the embedded pages live for the web view: an application-private origin whose
// requests the host answers from memory, and the content types it answers with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gloamrift {

// ".localhost" names never leave the machine, so nothing on the network can answer for it.
inline constexpr std::string_view kPageOrigin = "https://gloamrift.localhost";
inline constexpr std::wstring_view kPageOriginW = L"https://gloamrift.localhost";

// The page file that a request address names ("index.html" for the origin itself), with
// query and fragment removed and %XX sequences decoded; absent for another origin.
std::optional<std::string> page_path_from_uri(std::string_view uri);

// True when `source` (a document address) belongs to the page origin.
bool is_page_origin(std::string_view source);

// The Content-Type of a page file, from its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace gloamrift
