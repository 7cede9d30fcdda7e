#include "core/process/discarding_reader.h"

namespace gloamrift {

DiscardingReader::DiscardingReader(unique_handle pipe) : context_(std::make_unique<Context>()) {
    context_->pipe = std::move(pipe);
    thread_.reset(CreateThread(nullptr, 64 * 1024, read_until_stopped, context_.get(), 0, nullptr));
    if (!thread_) context_->pipe.reset();
}

DWORD WINAPI DiscardingReader::read_until_stopped(void* context) {
    auto& state = *static_cast<Context*>(context);
    char buffer[4096];
    DWORD read = 0;
    // Only a failed read ends the stream (ERROR_BROKEN_PIPE once every write end is closed,
    // ERROR_OPERATION_ABORTED when stopped); a read of no bytes is a write of no bytes.
    while (!state.stopping && ReadFile(state.pipe.get(), buffer, sizeof buffer, &read, nullptr)) {}
    return 0;
}

void DiscardingReader::stop() {
    if (!thread_) return;
    context_->stopping = true;
    // The cancel finds no read when the thread is between two reads; it then sees the flag
    // before its next read, or the next round cancels that read.
    while (WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT) {
        CancelSynchronousIo(thread_.get());
        if (WaitForSingleObject(thread_.get(), 20) != WAIT_TIMEOUT) break;
    }
    thread_.reset();
    context_->pipe.reset();
}

}  // namespace gloamrift
