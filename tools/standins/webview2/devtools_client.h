// The Chromium DevTools protocol over one WebSocket: commands with replies, and events.
// Replies and events are delivered on the UI thread, through the UiThreadQueue; a reader thread
// does the blocking receive.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "chromium_process.h"
#include "ui_thread_queue.h"
#include "websocket_client.h"

namespace gloamrift::standin {

// Keys keep their order, so results read back as the page produced them.
using Json = nlohmann::ordered_json;

struct DevToolsReply {
    Json result;                       // the command's result object when it succeeded
    std::optional<std::string> error;  // the protocol's error message otherwise
};

using ReplyHandler = std::function<void(const DevToolsReply&)>;
// session_id is empty for events of the browser itself.
using EventHandler = std::function<void(const std::string& session_id, const std::string& method, const Json& params)>;

class DevToolsClient {
public:
    // Blocking connect, from any thread. Empty with *error set on failure.
    [[nodiscard]] static std::unique_ptr<DevToolsClient> connect(const DevToolsEndpoint& endpoint,
                                                                 std::shared_ptr<UiThreadQueue> ui_thread,
                                                                 EventHandler on_event, std::string* error);
    ~DevToolsClient();

    // Sends a command to the browser (empty session_id) or to an attached page session; the
    // reply, if wanted, arrives later on the UI thread. Once the connection is gone every reply
    // is an error.
    void call(const std::string& method, Json params, const std::string& session_id = {}, ReplyHandler on_reply = {});

private:
    DevToolsClient(std::unique_ptr<WebSocketClient> socket, std::shared_ptr<UiThreadQueue> ui_thread,
                   EventHandler on_event);
    void read_messages();
    void dispatch(const std::string& message);
    void fail_pending();

    std::unique_ptr<WebSocketClient> socket_;
    std::shared_ptr<UiThreadQueue> ui_thread_;
    EventHandler on_event_;
    std::mutex mutex_;
    std::map<std::int64_t, ReplyHandler> pending_;
    std::int64_t next_id_ = 1;
    bool disconnected_ = false;
    std::thread reader_;
};

}  // namespace gloamrift::standin
