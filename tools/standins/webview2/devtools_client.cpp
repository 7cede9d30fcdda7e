/*
 * Pairs DevTools commands with their replies over one WebSocket and passes events on. call()
 * numbers a command, files its reply handler in pending_ and sends the text. A reader thread,
 * started by the constructor, receives messages, and dispatch() finds the handler by id or takes a
 * message without an id as an event. Handlers are posted to the UiThreadQueue and do not run on
 * the reader thread. mutex_ guards pending_, next_id_ and disconnected_, which callers and reader
 * share.
 */
#include "devtools_client.h"

namespace gloamrift::standin {
namespace {
const std::string kConnectionClosed = "DevTools connection closed";
}

std::unique_ptr<DevToolsClient> DevToolsClient::connect(const DevToolsEndpoint& endpoint,
                                                        std::shared_ptr<UiThreadQueue> ui_thread, EventHandler on_event,
                                                        std::string* error) {
    std::unique_ptr<WebSocketClient> socket = WebSocketClient::connect(endpoint.port, endpoint.path, error);
    if (!socket) return nullptr;
    return std::unique_ptr<DevToolsClient>(
        new DevToolsClient(std::move(socket), std::move(ui_thread), std::move(on_event)));
}

DevToolsClient::DevToolsClient(std::unique_ptr<WebSocketClient> socket, std::shared_ptr<UiThreadQueue> ui_thread,
                               EventHandler on_event)
    : socket_(std::move(socket)), ui_thread_(std::move(ui_thread)), on_event_(std::move(on_event)) {
    // Started in the body, once all members are initialised, because the thread uses socket_ and
    // mutex_ right away.
    reader_ = std::thread([this] { read_messages(); });
}

DevToolsClient::~DevToolsClient() {
    // The reader sits in a blocking receive, so the socket is shut down before the join. The join
    // must finish before the members the reader uses are destroyed.
    socket_->shutdown();
    reader_.join();
}

void DevToolsClient::call(const std::string& method, Json params, const std::string& session_id,
                          ReplyHandler on_reply) {
    Json message = {{"id", 0}, {"method", method}, {"params", std::move(params)}};
    if (!session_id.empty()) message["sessionId"] = session_id;
    bool connected = false;
    {
        std::lock_guard lock(mutex_);
        connected = !disconnected_;
        if (connected) {
            // The handler is filed before the text is sent, so even an immediate reply finds it.
            // The first id is 1, which leaves 0 free to mean no command.
            const std::int64_t id = next_id_++;
            message["id"] = id;
            if (on_reply) pending_.emplace(id, std::move(on_reply));
        }
    }
    if (connected)
        socket_->send_text(message.dump());
    else if (on_reply)
        ui_thread_->post([on_reply = std::move(on_reply)] { on_reply({{}, kConnectionClosed}); });
}

void DevToolsClient::read_messages() {
    while (const std::optional<std::string> message = socket_->receive()) dispatch(*message);
    fail_pending();
}

void DevToolsClient::dispatch(const std::string& text) {
    Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (message.is_discarded() || !message.is_object()) return;

    if (message.contains("id")) {
        ReplyHandler on_reply;
        {
            std::lock_guard lock(mutex_);
            // An id that is not an integer is looked up as 0, which next_id_ never hands out, so
            // the message is dropped. Replies to commands sent without a handler end here too.
            const auto found = pending_.find(message["id"].is_number_integer() ? message["id"].get<std::int64_t>() : 0);
            if (found == pending_.end()) return;
            on_reply = std::move(found->second);
            pending_.erase(found);
        }
        DevToolsReply reply;
        if (message.contains("error"))
            reply.error = message["error"].value("message", std::string("unknown DevTools error"));
        else
            reply.result = std::move(message["result"]);
        ui_thread_->post([on_reply = std::move(on_reply), reply = std::move(reply)] { on_reply(reply); });
        return;
    }

    std::string session_id = message.value("sessionId", std::string());
    std::string method = message.value("method", std::string());
    Json params = message.contains("params") ? std::move(message["params"]) : Json::object();
    // A copy of the handler: the event may end the client's owner while it runs.
    ui_thread_->post([on_event = on_event_, session_id = std::move(session_id), method = std::move(method),
                      params = std::move(params)] { on_event(session_id, method, params); });
}

void DevToolsClient::fail_pending() {
    std::map<std::int64_t, ReplyHandler> failed;
    {
        std::lock_guard lock(mutex_);
        // Set under the same lock as the swap. A concurrent call() either got its handler into
        // this batch or sees disconnected_ and posts the error itself, so no handler is left
        // waiting.
        disconnected_ = true;
        failed.swap(pending_);
    }
    for (auto& [id, on_reply] : failed)
        ui_thread_->post([on_reply = std::move(on_reply)] { on_reply({{}, kConnectionClosed}); });
}

}  // namespace gloamrift::standin
