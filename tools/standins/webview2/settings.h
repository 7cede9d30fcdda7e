// ICoreWebView2Settings3: switches are stored and read back, every one TRUE at first as with the
// runtime; the user agent is not offered. The web view consults IsWebMessageEnabled for the
// message channel. Every switch put is recorded ("setting": name, value) for the tests.
#pragma once

#include "core/win32/out_param.h"
#include "shell/webview2/api.h"
#include "standin_log.h"
#include "standin_object.h"

namespace gloamrift::standin {

// Getters pass their field through read(), while putters hand write() the property's name and
// field, so storing, normalising and logging happen in one place. The fields are plain BOOLs
// without a lock, so calls on one object must not overlap across threads.
class Settings final : public StandinObject<ICoreWebView2Settings3> {
public:
    // Reads the live field, so a put_IsWebMessageEnabled(FALSE) shows at the very next call.
    [[nodiscard]] bool web_messages_enabled() const { return is_web_message_enabled_; }

    HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* value) override { return read(is_script_enabled_, value); }
    HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL value) override {
        // The literal becomes the record's "name", and its pairing with the field is made by hand.
        // A mismatch would still compile, so check both when copying a pair for a new switch.
        return write("IsScriptEnabled", is_script_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* value) override {
        return read(is_web_message_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) override {
        return write("IsWebMessageEnabled", is_web_message_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* value) override {
        return read(are_default_script_dialogs_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL value) override {
        return write("AreDefaultScriptDialogsEnabled", are_default_script_dialogs_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* value) override {
        return read(is_status_bar_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) override {
        return write("IsStatusBarEnabled", is_status_bar_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* value) override {
        return read(are_dev_tools_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) override {
        return write("AreDevToolsEnabled", are_dev_tools_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* value) override {
        return read(are_default_context_menus_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) override {
        return write("AreDefaultContextMenusEnabled", are_default_context_menus_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL* value) override {
        return read(are_host_objects_allowed_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL value) override {
        return write("AreHostObjectsAllowed", are_host_objects_allowed_, value);
    }
    HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* value) override {
        return read(is_zoom_control_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) override {
        return write("IsZoomControlEnabled", is_zoom_control_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* value) override {
        return read(is_built_in_error_page_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL value) override {
        return write("IsBuiltInErrorPageEnabled", is_built_in_error_page_enabled_, value);
    }

    // Neither call stores or logs anything, and the getter leaves the caller's pointer untouched,
    // so there is no string to read or free after it.
    HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR) override { return E_NOTIMPL; }
    // This pair belongs to ICoreWebView2Settings3 itself, while the user agent pair comes from
    // ICoreWebView2Settings2 and the switches above from the base interface.
    HRESULT STDMETHODCALLTYPE get_AreBrowserAcceleratorKeysEnabled(BOOL* value) override {
        return read(are_browser_accelerator_keys_enabled_, value);
    }
    HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL value) override {
        return write("AreBrowserAcceleratorKeysEnabled", are_browser_accelerator_keys_enabled_, value);
    }

private:
    static HRESULT read(BOOL stored, BOOL* out) { return write_out(out, stored); }
    // Takes the field by reference, so one function serves all ten switches. The old value is not
    // compared: putting TRUE over TRUE still adds a record.
    static HRESULT write(const char* name, BOOL& stored, BOOL value) {
        // Any non-zero BOOL counts as true. A put of 5 is stored as 1; kept as 5 it would fail the
        // comparison with TRUE below and be logged as false.
        stored = value ? TRUE : FALSE;
        // The comparison yields a bool, so the JSON holds true or false instead of the number a
        // BOOL would give.
        log_record({{"event", "setting"}, {"name", name}, {"value", stored == TRUE}});
        return S_OK;
    }

    // These initial values produce no record, so a switch missing from the log was never put and
    // still reads TRUE.
    BOOL is_script_enabled_ = TRUE;
    BOOL is_web_message_enabled_ = TRUE;
    BOOL are_default_script_dialogs_enabled_ = TRUE;
    BOOL is_status_bar_enabled_ = TRUE;
    BOOL are_dev_tools_enabled_ = TRUE;
    BOOL are_default_context_menus_enabled_ = TRUE;
    BOOL are_host_objects_allowed_ = TRUE;
    BOOL is_zoom_control_enabled_ = TRUE;
    BOOL is_built_in_error_page_enabled_ = TRUE;
    BOOL are_browser_accelerator_keys_enabled_ = TRUE;
};

}  // namespace gloamrift::standin
