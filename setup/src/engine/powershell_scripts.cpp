#include "engine/powershell_scripts.h"

#include "engine/ps_quote.h"

namespace gloamrift {

std::string known_folder_script(std::string_view name) {
    return "[Environment]::GetFolderPath('" + std::string(name) + "')";
}

std::string shortcut_script(std::string_view shortcut, std::string_view target, std::string_view working_folder,
                            std::string_view description) {
    const std::string quoted_target = ps_quote(target);
    return "$s=(New-Object -ComObject WScript.Shell).CreateShortcut('" + ps_quote(shortcut) + "');$s.TargetPath='" +
           quoted_target + "';$s.WorkingDirectory='" + ps_quote(working_folder) + "';$s.IconLocation='" +
           quoted_target + ",0';$s.Description='" + ps_quote(description) + "';$s.Save()";
}

std::string stop_script(std::string_view process_name, std::string_view executable) {
    return "Get-Process -Name " + std::string(process_name) + " -EA SilentlyContinue | Where-Object { $_.Path -eq '" +
           ps_quote(executable) + "' } | Stop-Process -Force";
}

}  // namespace gloamrift
