// The page side of the message channel: window.chrome.webview, as the runtime offers it.
//
// Page -> host: postMessage(value) sends {source, json} through a DevTools binding
// (Runtime.addBinding) named kPageBindingName. Host -> page: the stand-in evaluates
// kHostDeliveryFunction(data), which raises a "message" event with that data on
// window.chrome.webview. The script is added before any of the host's document-creation scripts,
// so pages and host scripts always find the channel.
#pragma once

#include <string>

namespace gloamrift::standin {

inline constexpr char kPageBindingName[] = "__gloamriftStandinPost";
inline constexpr char kHostDeliveryFunction[] = "__gloamriftStandinDeliver";

// The document-creation script that defines window.chrome.webview.
inline std::string page_bridge_script() {
    std::string script = R"js((() => {
  'use strict';
  if (window.chrome && window.chrome.webview) return;
  const binding = 'BINDING';
  const events = new EventTarget();
  const webview = {
    postMessage(message) {
      const json = JSON.stringify(message);
      if (json === undefined) throw new TypeError('postMessage: the message cannot be sent as JSON');
      // Only the top-level document talks to the host's WebMessageReceived.
      if (window.top !== window) return;
      window[binding](JSON.stringify({ source: location.href, json }));
    },
    addEventListener(type, listener, options) { events.addEventListener(type, listener, options); },
    removeEventListener(type, listener, options) { events.removeEventListener(type, listener, options); },
  };
  if (!window.chrome) window.chrome = {};
  Object.defineProperty(window.chrome, 'webview', { value: webview, enumerable: true });
  Object.defineProperty(window, 'DELIVERY', {
    value: (data) => {
      const event = new MessageEvent('message', { data });
      Object.defineProperty(event, 'source', { value: webview });
      events.dispatchEvent(event);
    },
  });
})();)js";
    script.replace(script.find("BINDING"), 7, kPageBindingName);
    script.replace(script.find("DELIVERY"), 8, kHostDeliveryFunction);
    return script;
}

}  // namespace gloamrift::standin
