// Headless Chromium on the Linux side, standing in for the runtime's browser process.
//
// Started through chromium_supervisor.py, which Wine runs as a Unix program. The supervisor
// reports Chromium's DevTools endpoint over a loopback connection and ends Chromium as soon as
// that connection closes: when this object goes, or when the Windows process dies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "websocket_client.h"

namespace gloamrift::standin {

struct DevToolsEndpoint {
    std::uint16_t port = 0;
    std::string path;  // "/devtools/browser/<id>"
};

// The Chromium command line: our fixed headless switches, the profile, then the host's extra
// browser arguments (split by the Windows command-line rules), which win over ours.
[[nodiscard]] std::vector<std::string> chromium_command(const std::string& unix_profile_folder,
                                                        const std::wstring& browser_arguments,
                                                        const std::wstring& language);

class ChromiumProcess {
public:
    // Blocks until Chromium is up (seconds). Empty with *error set on failure.
    [[nodiscard]] static std::unique_ptr<ChromiumProcess> start(const std::wstring& profile_folder,
                                                                const std::vector<std::string>& command,
                                                                std::string* error);

    [[nodiscard]] const DevToolsEndpoint& endpoint() const { return endpoint_; }

private:
    ChromiumProcess() = default;

    WinsockSession winsock_;
    unique_socket supervisor_link_;
    DevToolsEndpoint endpoint_;
};

}  // namespace gloamrift::standin
