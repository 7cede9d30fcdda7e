/*
 * Speaks the client side of WebSocket to a server on the loopback address. connect opens the TCP
 * socket, performs the HTTP upgrade and returns a client; send_text then writes masked frames, and
 * receive joins incoming fragments into whole messages. The handshake and the frames are both read
 * through read_exact and its received_ buffer, which no lock guards, so only one thread may
 * receive at a time. Sends share send_mutex_ and may come from several threads. shutdown ends a
 * waiting receive.
 */
#include "websocket_client.h"

#include <random>

#include "base64.h"

namespace gloamrift::standin {
namespace {
constexpr std::uint8_t kOpcodeContinuation = 0x0;
constexpr std::uint8_t kOpcodeText = 0x1;
constexpr std::uint8_t kOpcodeBinary = 0x2;
constexpr std::uint8_t kOpcodeClose = 0x8;
constexpr std::uint8_t kOpcodePing = 0x9;
constexpr std::uint8_t kOpcodePong = 0xA;
// This bit and kMasked have the same value but belong to different header bytes, the first and the
// second. A final text frame begins with 0x80 | 0x1 = 0x81.
constexpr std::uint8_t kFinalFragment = 0x80;
constexpr std::uint8_t kMasked = 0x80;

// Supplies the handshake key and the frame masks. Each thread has its own generator, so send_frame
// can call this before it takes the lock.
std::string random_bytes(size_t count) {
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// send may accept fewer bytes than offered, so the rest is offered again until none is left.
bool send_all(SOCKET socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const int sent = ::send(socket, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}
}  // namespace

WinsockSession::WinsockSession() {
    WSADATA data{};
    ready_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

// Winsock counts startups per process; a cleanup without its own successful startup would take
// away another session's.
WinsockSession::~WinsockSession() {
    if (ready_) WSACleanup();
}

// Returns null on failure, with the reason in *error, which is written unchecked and so must point
// to a string.
std::unique_ptr<WebSocketClient> WebSocketClient::connect(std::uint16_t port, const std::string& path,
                                                          std::string* error) {
    WinsockSession winsock;  // keeps Winsock up until the client holds its own session
    // Declared after winsock so that it is destroyed first, while Winsock is still up.
    unique_socket socket{::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)};
    if (!winsock.ready() || !socket) {
        *error = "socket() failed: " + std::to_string(WSAGetLastError());
        return nullptr;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        *error = "connect to 127.0.0.1:" + std::to_string(port) + " failed: " + std::to_string(WSAGetLastError());
        return nullptr;
    }
    BOOL no_delay = TRUE;
    // Keeps small frames from being held back to be merged with later ones. The result is ignored,
    // as a failure costs only delay.
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof(no_delay));

    std::unique_ptr<WebSocketClient> client{new WebSocketClient(std::move(socket))};
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + base64_encode(random_bytes(16)) +
        "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!send_all(client->socket_.get(), request)) {
        *error = "handshake could not be sent";
        return nullptr;
    }

    // The response header ends with an empty line; anything after it is already frame data.
    std::string header;
    // Taking one byte at a time leaves whatever follows the header in received_, where receive
    // finds it.
    for (;;) {
        std::string byte;
        if (!client->read_exact(1, &byte)) {
            *error = "connection closed during the handshake";
            return nullptr;
        }
        header += byte;
        // The size test comes first because size() - 4 would wrap around on a shorter header.
        if (header.size() >= 4 && header.compare(header.size() - 4, 4, "\r\n\r\n") == 0) break;
    }
    if (header.rfind("HTTP/1.1 101", 0) != 0) {
        *error = "handshake refused: " + header.substr(0, header.find('\r'));
        return nullptr;
    }
    return client;
}

WebSocketClient::~WebSocketClient() { shutdown(); }

bool WebSocketClient::send_text(std::string_view text) { return send_frame(kOpcodeText, text); }

bool WebSocketClient::send_frame(std::uint8_t opcode, std::string_view payload) {
    // Client frames are always masked.
    std::string frame;
    frame += static_cast<char>(kFinalFragment | opcode);
    const std::uint64_t size = payload.size();
    // The length takes the shortest of three forms, high byte first. 125 fits in the second byte;
    // 300 is sent as the marker 126, then 0x01 0x2C; 70000 as the marker 127, then eight bytes
    // ending in 01 11 70.
    if (size < 126) {
        frame += static_cast<char>(kMasked | size);
    } else if (size <= 0xFFFF) {
        frame += static_cast<char>(kMasked | 126);
        frame += static_cast<char>((size >> 8) & 0xFF);
        frame += static_cast<char>(size & 0xFF);
    } else {
        frame += static_cast<char>(kMasked | 127);
        for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((size >> shift) & 0xFF);
    }
    const std::string mask = random_bytes(4);
    frame += mask;
    const size_t payload_start = frame.size();
    frame += payload;
    for (size_t index = 0; index < payload.size(); ++index)
        frame[payload_start + index] = static_cast<char>(frame[payload_start + index] ^ mask[index % 4]);

    // Held for the whole frame: receive answers pings from its own thread, and its bytes must not
    // land inside a frame that send_text is writing.
    std::lock_guard lock(send_mutex_);
    return send_all(socket_.get(), frame);
}

// Bytes beyond count stay in received_ for the next call. A count of zero, as for an empty
// payload, succeeds without touching the socket.
bool WebSocketClient::read_exact(size_t count, std::string* out) {
    while (received_.size() < count) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_.get(), &readable);
        // The wait is short so that stopping_ is noticed even when no data comes. select alters
        // the set, hence its rebuilding on each pass.
        timeval wait{0, kPollIntervalMs * 1000};
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (stopping_ || ready < 0) return false;
        if (ready == 0) continue;
        char buffer[64 * 1024];
        const int got = ::recv(socket_.get(), buffer, sizeof(buffer), 0);
        if (got <= 0) return false;
        received_.append(buffer, static_cast<size_t>(got));
    }
    out->assign(received_, 0, count);
    received_.erase(0, count);
    return true;
}

// An empty message comes back as an empty string; nullopt means the connection closed, failed or
// was stopped. Text and binary are not told apart.
std::optional<std::string> WebSocketClient::receive() {
    std::string message;
    for (;;) {
        std::string head;
        if (!read_exact(2, &head)) return std::nullopt;
        const auto first = static_cast<std::uint8_t>(head[0]);
        const auto second = static_cast<std::uint8_t>(head[1]);
        const std::uint8_t opcode = first & 0x0F;
        std::uint64_t size = second & 0x7F;
        if (size >= 126) {
            std::string extended;
            if (!read_exact(size == 126 ? 2 : 8, &extended)) return std::nullopt;
            size = 0;
            // Bytes 0x01 0x2C give (1 << 8) | 0x2C = 300. Without the cast, a byte of 0x80 or more
            // could be sign-extended and spoil the size.
            for (char byte : extended) size = (size << 8) | static_cast<std::uint8_t>(byte);
        }
        std::string mask;
        if ((second & kMasked) && !read_exact(4, &mask)) return std::nullopt;
        std::string payload;
        if (!read_exact(static_cast<size_t>(size), &payload)) return std::nullopt;
        if (!mask.empty())  // servers do not mask, but a masked frame is still readable
        {
            for (size_t index = 0; index < payload.size(); ++index)
                payload[index] = static_cast<char>(payload[index] ^ mask[index % 4]);
        }

        // Control frames may arrive between fragments, so ping and pong leave message as it is.
        // "Hel" without the final bit, a ping, then "lo" with it still give "Hello".
        switch (opcode) {
            case kOpcodeClose: send_frame(kOpcodeClose, {}); return std::nullopt;
            case kOpcodePing: send_frame(kOpcodePong, payload); continue;
            case kOpcodeText:
            case kOpcodeBinary:
            case kOpcodeContinuation:
                message += payload;
                if (first & kFinalFragment) return message;
                continue;
            default:  // pong and reserved opcodes carry nothing for us
                continue;
        }
    }
}

void WebSocketClient::shutdown() {
    // Set before the socket is shut down, so that a reader woken by that already sees it.
    // Repeating the call is expected, as the destructor makes it too.
    stopping_ = true;
    ::shutdown(socket_.get(), SD_BOTH);
}

}  // namespace gloamrift::standin
