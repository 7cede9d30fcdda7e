// A minimal WebSocket client (RFC 6455) over a loopback TCP connection, enough to speak the
// Chromium DevTools protocol: text messages, fragmentation, ping and close.
#pragma once

#include <winsock2.h>  // before <windows.h>, which the handle owners bring

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/win32/unique_handle.h"

namespace gloamrift::standin {

inline void close_socket(SOCKET socket) { closesocket(socket); }
using unique_socket = unique_any<SOCKET, close_socket, INVALID_SOCKET>;

// Keeps Winsock initialised while alive.
class WinsockSession {
public:
    WinsockSession();
    ~WinsockSession();
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    [[nodiscard]] bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

class WebSocketClient {
public:
    // Connects to ws://127.0.0.1:port{path}; empty with *error set on failure.
    [[nodiscard]] static std::unique_ptr<WebSocketClient> connect(std::uint16_t port, const std::string& path,
                                                                  std::string* error);
    ~WebSocketClient();

    // Sends one text message; false once the connection is gone. Any thread.
    bool send_text(std::string_view text);

    // Blocks for the next text message; empty once the connection is closed. One reader only.
    [[nodiscard]] std::optional<std::string> receive();

    // Ends the connection; a blocked receive() returns (within kPollIntervalMs).
    void shutdown();

private:
    explicit WebSocketClient(unique_socket socket) : socket_(std::move(socket)) {}
    bool send_frame(std::uint8_t opcode, std::string_view payload);
    bool read_exact(size_t count, std::string* out);

    // Under Wine, shutdown() does not wake a recv() blocked in another thread, so the reader
    // waits in short select() rounds and checks this flag between them.
    static constexpr int kPollIntervalMs = 50;
    std::atomic<bool> stopping_{false};

    WinsockSession winsock_;
    unique_socket socket_;
    std::mutex send_mutex_;
    std::string received_;  // bytes read from the socket but not yet consumed
};

}  // namespace gloamrift::standin
