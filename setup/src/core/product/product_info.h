// Everything the installer names is fixed when it is built: product, version, publisher,
// the names of what it writes, the registry key it owns and the size figures of the game
// it carries. No other file spells a product or file name of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/payload/payload_figures.h"  // generated from the embedded game at configure time
#include "core/product/version.h"          // generated from the versions the build sets

namespace gloamrift::product {

inline constexpr std::string_view kName = "Gloamrift";
inline constexpr std::wstring_view kNameW = L"Gloamrift";
inline constexpr std::wstring_view kSetupNameW = L"Gloamrift Setup";
inline constexpr std::string_view kVersion = version::kProduct;
inline constexpr std::string_view kPublisher = "Kestrune";
inline constexpr std::wstring_view kGameIdentifierW = L"com.kestrune.gloamrift";
inline constexpr std::string_view kWebPage = "https://kestrune.com";

inline constexpr std::wstring_view kGameExe = L"Gloamrift.exe";
inline constexpr std::wstring_view kStagingName = L"Gloamrift.exe.new";
inline constexpr std::wstring_view kUninstaller = L"Uninstall Gloamrift.exe";
inline constexpr std::wstring_view kUninstallerStagingName = L"Uninstall Gloamrift.exe.new";
inline constexpr std::wstring_view kRelocatedUninstaller = L"Gloamrift-Uninstall.exe";
// The running uninstaller's name within its folder, when it cannot leave for the temporary
// folder: a name no install writes, so that its removal after the end never takes a later
// install's uninstaller.
inline constexpr std::wstring_view kRetiredUninstaller = L"Uninstall Gloamrift.exe.old";
inline constexpr std::wstring_view kShortcutFile = L"Gloamrift.lnk";
inline constexpr std::wstring_view kLogFile = L"gloamrift-setup.log";
inline constexpr std::wstring_view kUninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gloamrift";
inline constexpr std::wstring_view kProgramsFolder = L"Programs";

// Every name an install places in the installation folder, staging names included. A folder
// in which the longest of them would pass Windows' path limit is refused before anything is
// made, so a name added here is counted there too.
inline constexpr std::wstring_view kPlacedFileNames[] = {kGameExe, kStagingName, kUninstaller, kUninstallerStagingName};

inline constexpr double kSizeMegabytes = payload_figures::kSizeMegabytes;
inline constexpr uint32_t kEstimatedSizeKib = payload_figures::kEstimatedSizeKib;

}  // namespace gloamrift::product
