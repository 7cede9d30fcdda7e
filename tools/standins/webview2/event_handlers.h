// The handlers registered for one WebView2 event (add_X / remove_X), and raising the event.
#pragma once

#include <utility>
#include <vector>

#include "core/win32/com_ptr.h"
#include "shell/webview2/api.h"

namespace gloamrift::standin {

template <class Handler>
class EventHandlers {
public:
    HRESULT add(Handler* handler, EventRegistrationToken* token) {
        if (!handler || !token) return E_POINTER;
        token->value = next_token_++;
        handlers_.emplace_back(token->value, com_ptr<Handler>(handler));
        return S_OK;
    }

    HRESULT remove(EventRegistrationToken token) {
        std::erase_if(handlers_, [&](const auto& entry) { return entry.first == token.value; });
        return S_OK;
    }

    [[nodiscard]] bool empty() const { return handlers_.empty(); }

    // Handlers may add or remove handlers while the event is raised; this round is not affected.
    template <class... Args>
    void raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [token, handler] : snapshot) handler->Invoke(args...);
    }

private:
    std::vector<std::pair<INT64, com_ptr<Handler>>> handlers_;
    INT64 next_token_ = 1;
};

// For events the stand-in never raises: registration succeeds, so hosts behave as they would
// with the runtime.
inline HRESULT accept_unraised_event(const void* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    static INT64 next_token = 1;
    token->value = next_token++;
    return S_OK;
}

}  // namespace gloamrift::standin
