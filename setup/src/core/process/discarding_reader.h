// Reads a child's error stream on a thread of its own and drops what it reads, so that a
// child writing much to it never stalls while the installer reads its output stream.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "core/win32/unique_handle.h"

namespace gloamrift {

class DiscardingReader {
public:
    // Starts reading `pipe`, whose read end it takes. When no thread can be started the pipe
    // is closed at once, so the child's writes fail instead of blocking.
    explicit DiscardingReader(unique_handle pipe);
    DiscardingReader(const DiscardingReader&) = delete;
    DiscardingReader& operator=(const DiscardingReader&) = delete;
    ~DiscardingReader() { stop(); }

    // Ends the reading, also when the stream has not ended: other processes may hold a copy
    // of its write end long after the child (Wine starts its desktop process with the
    // standard error of whichever process first needs a desktop).
    void stop();

private:
    struct Context {
        unique_handle pipe;
        std::atomic<bool> stopping{false};
    };
    static DWORD WINAPI read_until_stopped(void* context);

    std::unique_ptr<Context> context_;
    unique_handle thread_;
};

}  // namespace gloamrift
