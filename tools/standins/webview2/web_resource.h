// Web resource interception: the request the host sees, the response it may give, and their
// headers. The web view turns Fetch.requestPaused into these objects and the host's answer into
// Fetch.fulfillRequest or Fetch.continueRequest.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/win32/com_ptr.h"
#include "devtools_client.h"
#include "shell/webview2/api.h"
#include "standin_object.h"

namespace gloamrift::standin {

// Header names compare without regard to case; order is kept.
using HeaderList = std::vector<std::pair<std::wstring, std::wstring>>;

class RequestHeaders final : public StandinObject<ICoreWebView2HttpRequestHeaders> {
public:
    explicit RequestHeaders(HeaderList headers) : headers_(std::move(headers)) {}
    [[nodiscard]] const HeaderList& list() const { return headers_; }
    [[nodiscard]] bool modified() const { return modified_; }

    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name, ICoreWebView2HttpHeadersCollectionIterator** value) override;
    HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
    HRESULT STDMETHODCALLTYPE SetHeader(LPCWSTR name, LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE RemoveHeader(LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;

private:
    HeaderList headers_;
    bool modified_ = false;
};

class ResponseHeaders final : public StandinObject<ICoreWebView2HttpResponseHeaders> {
public:
    explicit ResponseHeaders(HeaderList headers) : headers_(std::move(headers)) {}
    [[nodiscard]] const HeaderList& list() const { return headers_; }

    HRESULT STDMETHODCALLTYPE AppendHeader(LPCWSTR name, LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name, ICoreWebView2HttpHeadersCollectionIterator** value) override;
    HRESULT STDMETHODCALLTYPE GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;

private:
    HeaderList headers_;
};

class WebResourceRequest final : public StandinObject<ICoreWebView2WebResourceRequest> {
public:
    // From the request object of Fetch.requestPaused.
    explicit WebResourceRequest(const Json& request);

    // Fetch.continueRequest parameters: the request as the host left it.
    [[nodiscard]] Json continue_params(const std::string& request_id) const;

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override;
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR method) override;
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
    HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override;
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override;

private:
    std::wstring uri_;
    std::wstring method_;
    com_ptr<IStream> content_;
    com_ptr<RequestHeaders> headers_;
    bool modified_ = false;
};

class WebResourceResponse final : public StandinObject<ICoreWebView2WebResourceResponse> {
public:
    // headers: raw "Name: value" lines, as ICoreWebView2Environment::CreateWebResourceResponse
    // takes them.
    WebResourceResponse(IStream* content, int status_code, std::wstring reason_phrase, std::wstring_view raw_headers);

    // The stand-in's own object behind a response interface; null for anyone else's.
    [[nodiscard]] static WebResourceResponse* from(ICoreWebView2WebResourceResponse* response);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

    // Fetch.fulfillRequest parameters; reads the content stream from its current position.
    [[nodiscard]] Json fulfill_params(const std::string& request_id) const;

    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
    HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override;
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** headers) override;
    HRESULT STDMETHODCALLTYPE get_StatusCode(int* status_code) override;
    HRESULT STDMETHODCALLTYPE put_StatusCode(int status_code) override;
    HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason_phrase) override;
    HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason_phrase) override;

private:
    com_ptr<IStream> content_;
    int status_code_;
    std::wstring reason_phrase_;
    com_ptr<ResponseHeaders> headers_;
};

class WebResourceRequestedArgs final : public StandinObject<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    WebResourceRequestedArgs(com_ptr<WebResourceRequest> request, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context)
        : request_(std::move(request)), context_(context) {}

    // The response the host set, if any.
    [[nodiscard]] WebResourceResponse* response() const { return response_.get(); }
    [[nodiscard]] const WebResourceRequest& request() const { return *request_.get(); }

    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override;
    HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override;
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override;

private:
    com_ptr<WebResourceRequest> request_;
    com_ptr<WebResourceResponse> response_;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_;
};

// The Fetch domain's resource type for a WebView2 resource context; empty for _ALL.
[[nodiscard]] std::optional<std::string> fetch_resource_type(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);
// And back, for a paused request ("Document", "Script", ...).
[[nodiscard]] COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context(const std::string& fetch_resource_type);

}  // namespace gloamrift::standin
