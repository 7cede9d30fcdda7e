// The script that the host puts into every document before the page's own scripts run:
// window.setupHost, over the web view's message channel (window.chrome.webview).
//
//   page -> host  {kind: "invoke", id, command, args} | {kind: "minimize"} | {kind: "drag"}
//   host -> page  {kind: "result", id, ok: true, value} | {kind: "result", id, ok: false, error}
//                 {kind: "event", event, payload}
#pragma once

namespace gloamrift {

inline constexpr wchar_t kHostBridgeScript[] =
    LR"js((() => {
  'use strict';
  const webview = window.chrome && window.chrome.webview;
  if (!webview || window.setupHost) return;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;

  webview.addEventListener('message', (event) => {
    const message = event.data;
    if (!message || typeof message !== 'object') return;
    if (message.kind === 'result') {
      const call = pending.get(message.id);
      if (!call) return;
      pending.delete(message.id);
      if (message.ok) call.resolve(message.value); else call.reject(message.error);
    } else if (message.kind === 'event') {
      for (const handler of [...(listeners.get(message.event) || [])]) {
        try { handler({ payload: message.payload }); } catch (error) { console.error(error); }
      }
    }
  });

  const setupHost = Object.freeze({
    invoke(command, args) {
      return new Promise((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        webview.postMessage({ kind: 'invoke', id, command: String(command), args: args === undefined ? {} : args });
      });
    },
    listen(event, handler) {
      const name = String(event);
      if (!listeners.has(name)) listeners.set(name, new Set());
      const entry = (e) => handler(e);
      listeners.get(name).add(entry);
      return Promise.resolve(() => { listeners.get(name).delete(entry); });
    },
    minimize() { webview.postMessage({ kind: 'minimize' }); },
  });
  Object.defineProperty(window, 'setupHost', { value: setupHost, writable: false, configurable: false });

  // Pressing the primary button on a drag region (but not on a control inside it) moves the window.
  document.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || !(event.target instanceof Element)) return;
    if (!event.target.closest('[data-drag-region]')) return;
    if (event.target.closest('button, input, select, textarea, a, label')) return;
    event.preventDefault();
    webview.postMessage({ kind: 'drag' });
  }, true);
})();)js";

}  // namespace gloamrift
