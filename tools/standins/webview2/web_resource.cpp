/*
 * Translates web requests and answers between DevTools JSON and the COM objects a WebView2 host
 * works with. The JSON of a request becomes a WebResourceRequest, whose setters note changes so
 * that continue_params can send back just the overrides. WebResourceRequestedArgs hands that
 * request to the host and keeps the response the host puts, which fulfill_params turns into JSON
 * with a base64 body. Both header collections share the lookup helpers, and names match without
 * regard to ASCII case.
 */
#include "web_resource.h"

#include <shlwapi.h>

#include <algorithm>
#include <array>

#include "base64.h"
#include "core/win32/co_task_string.h"
#include "core/win32/out_param.h"
#include "core/paths/path_rules.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {
namespace {
// Asked for by the web view to recognise a response object of ours among the host's answers.
constexpr GUID kStandinResponseIid = {0x733fbe96, 0xa995, 0x40f8, {0xb9, 0xdf, 0x5e, 0x5c, 0x27, 0xe9, 0x92, 0x4b}};

// Searched in both directions, so each context and each string may appear once only. The size must
// equal the number of rows: a spare entry would hold a null string, which resource_context would
// then compare with.
const std::array<std::pair<COREWEBVIEW2_WEB_RESOURCE_CONTEXT, const char*>, 16> kFetchResourceTypes = {{
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT, "Document"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET, "Stylesheet"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE, "Image"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA, "Media"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT, "Font"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT, "Script"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST, "XHR"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH, "Fetch"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_TEXT_TRACK, "TextTrack"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_EVENT_SOURCE, "EventSource"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_WEBSOCKET, "WebSocket"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MANIFEST, "Manifest"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SIGNED_EXCHANGE, "SignedExchange"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_PING, "Ping"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_CSP_VIOLATION_REPORT, "CSPViolationReport"},
    {COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER, "Other"},
}};

// HTTP header names are ASCII tokens.
bool same_name(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

// Returns the first match in list order, or end(). The name must not be null, as it is turned into
// a string view; the callers check that first.
HeaderList::const_iterator find_header(const HeaderList& headers, LPCWSTR name) {
    return std::find_if(headers.begin(), headers.end(),
                        [&](const auto& header) { return same_name(header.first, name); });
}

// A missing header is an error here, with the caller's pointer set to null, whereas
// contains_header reports it as S_OK and FALSE.
HRESULT get_header(const HeaderList& headers, LPCWSTR name, LPWSTR* value) {
    if (!name || !value) return E_POINTER;
    const auto found = find_header(headers, name);
    if (found == headers.end()) {
        *value = nullptr;
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    return copy_to_co_task_string(found->second, value);
}

HRESULT contains_header(const HeaderList& headers, LPCWSTR name, BOOL* value) {
    if (!name || !value) return E_POINTER;
    *value = find_header(headers, name) != headers.end();
    return S_OK;
}

// An array of name and value pairs keeps the order and any repeats, such as two Set-Cookie
// headers, which an object keyed by name would merge.
Json header_array(const HeaderList& headers) {
    Json array = Json::array();
    for (const auto& [name, value] : headers) array.push_back({{"name", to_utf8(name)}, {"value", to_utf8(value)}});
    return array;
}

// "Name: value" lines, separated by CR LF or LF.
HeaderList parse_raw_headers(std::wstring_view text) {
    HeaderList headers;
    while (!text.empty()) {
        // For "A: 1\r\nB:2" the first pass finds the LF at 5, drops the CR and stores "A" with
        // "1". The second finds no LF, takes the rest as its line and leaves the text empty, which
        // ends the loop.
        const size_t end = text.find(L'\n');
        std::wstring_view line = text.substr(0, end);
        text = end == std::wstring_view::npos ? std::wstring_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        const size_t colon = line.find(L':');
        // Blank lines and others without a colon are skipped, not treated as errors.
        if (colon == std::wstring_view::npos) continue;
        std::wstring_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == L' ' || value.front() == L'\t')) value.remove_prefix(1);
        headers.emplace_back(std::wstring(line.substr(0, colon)), std::wstring(value));
    }
    return headers;
}

// Reads from the stream's current position to its end; a null stream gives an empty string.
std::string read_stream(IStream* stream) {
    std::string bytes;
    if (!stream) return bytes;
    char buffer[64 * 1024];
    for (;;) {
        ULONG got = 0;
        const HRESULT result = stream->Read(buffer, sizeof(buffer), &got);
        // Appended before the result is looked at, because a read that reports the end with
        // S_FALSE can still have delivered bytes. A 100000-byte stream that fills the buffer
        // arrives as 65536 and then 34464 bytes.
        bytes.append(buffer, got);
        if (FAILED(result) || result == S_FALSE || got == 0) return bytes;
    }
}

// The stream gets its own copy of the bytes, so the string may go away afterwards. attach takes
// over the reference SHCreateMemStream returns.
com_ptr<IStream> memory_stream(const std::string& bytes) {
    return com_ptr<IStream>::attach(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
}
}  // namespace

// ---------------------------------------------------------------------------------------------

HRESULT RequestHeaders::GetHeader(LPCWSTR name, LPWSTR* value) { return get_header(headers_, name, value); }

HRESULT RequestHeaders::GetHeaders(LPCWSTR, ICoreWebView2HttpHeadersCollectionIterator**) { return E_NOTIMPL; }

HRESULT RequestHeaders::Contains(LPCWSTR name, BOOL* value) { return contains_header(headers_, name, value); }

HRESULT RequestHeaders::SetHeader(LPCWSTR name, LPCWSTR value) {
    if (!name || !value) return E_POINTER;
    // Removing first makes this a replacement: with "accept" present, setting "Accept" leaves one
    // entry, under the new spelling and at the end of the list.
    RemoveHeader(name);
    headers_.emplace_back(name, value);
    modified_ = true;
    return S_OK;
}

HRESULT RequestHeaders::RemoveHeader(LPCWSTR name) {
    if (!name) return E_POINTER;
    // Removing a name that is not there leaves the flag as it was, so it does not cause the
    // headers to be sent again.
    modified_ |= std::erase_if(headers_, [&](const auto& header) { return same_name(header.first, name); }) > 0;
    return S_OK;
}

HRESULT RequestHeaders::GetIterator(ICoreWebView2HttpHeadersCollectionIterator**) { return E_NOTIMPL; }

// ---------------------------------------------------------------------------------------------

HRESULT ResponseHeaders::AppendHeader(LPCWSTR name, LPCWSTR value) {
    if (!name || !value) return E_POINTER;
    // Unlike SetHeader on a request, this keeps earlier entries of the same name; GetHeader then
    // returns the first.
    headers_.emplace_back(name, value);
    return S_OK;
}

HRESULT ResponseHeaders::Contains(LPCWSTR name, BOOL* value) { return contains_header(headers_, name, value); }

HRESULT ResponseHeaders::GetHeader(LPCWSTR name, LPWSTR* value) { return get_header(headers_, name, value); }

HRESULT ResponseHeaders::GetHeaders(LPCWSTR, ICoreWebView2HttpHeadersCollectionIterator**) { return E_NOTIMPL; }

HRESULT ResponseHeaders::GetIterator(ICoreWebView2HttpHeadersCollectionIterator**) { return E_NOTIMPL; }

// ---------------------------------------------------------------------------------------------

WebResourceRequest::WebResourceRequest(const Json& request)
    : uri_(to_wide(request.value("url", std::string()) + request.value("urlFragment", std::string()))),
      method_(to_wide(request.value("method", std::string("GET")))) {
    HeaderList headers;
    // Kept in a named variable because items() refers back to the object, and a temporary could be
    // gone before the loop body runs.
    const Json header_object = request.value("headers", Json::object());
    for (const auto& [name, value] : header_object.items())
        headers.emplace_back(to_wide(name), to_wide(value.is_string() ? value.get<std::string>() : value.dump()));
    // Filled through the constructor, since SetHeader would mark the original headers as changed
    // by the host.
    headers_ = com_ptr<RequestHeaders>::attach(new RequestHeaders(std::move(headers)));

    std::string body;
    // Each entry holds one base64 piece of the body, and the pieces are joined in order. An entry
    // that does not decode adds nothing.
    for (const Json& entry : request.value("postDataEntries", Json::array()))
        body += base64_decode(entry.value("bytes", std::string())).value_or(std::string());
    // The plain text form is used only if the entries gave no bytes.
    if (body.empty()) body = request.value("postData", std::string());
    if (!body.empty()) content_ = memory_stream(body);
}

// Builds the parameters of DevTools' Fetch.continueRequest. An untouched request yields the
// requestId alone, while a put_Method("POST") adds the URL, the method and any body, but not the
// headers.
Json WebResourceRequest::continue_params(const std::string& request_id) const {
    Json params = {{"requestId", request_id}};
    if (modified_) {
        params["url"] = to_utf8(uri_);
        params["method"] = to_utf8(method_);
        if (content_) {
            LARGE_INTEGER start{};
            // The host may have read this stream through get_Content and moved its position;
            // without the rewind just the remainder would be sent.
            content_->Seek(start, STREAM_SEEK_SET, nullptr);
            params["postData"] = base64_encode(read_stream(content_.get()));
        }
    }
    // The header collection tracks its own changes, apart from modified_. One change sends the
    // whole list, because the list given replaces the request's headers.
    if (headers_->modified()) params["headers"] = header_array(headers_->list());
    return params;
}

HRESULT WebResourceRequest::get_Uri(LPWSTR* uri) { return copy_to_co_task_string(uri_, uri); }

HRESULT WebResourceRequest::put_Uri(LPCWSTR uri) {
    if (!uri) return E_POINTER;
    uri_ = uri;
    modified_ = true;
    return S_OK;
}

HRESULT WebResourceRequest::get_Method(LPWSTR* method) { return copy_to_co_task_string(method_, method); }

HRESULT WebResourceRequest::put_Method(LPCWSTR method) {
    if (!method) return E_POINTER;
    method_ = method;
    modified_ = true;
    return S_OK;
}

HRESULT WebResourceRequest::get_Content(IStream** content) { return content_.copy_to(content); }

HRESULT WebResourceRequest::put_Content(IStream* content) {
    content_ = com_ptr<IStream>(content);
    modified_ = true;
    return S_OK;
}

HRESULT WebResourceRequest::get_Headers(ICoreWebView2HttpRequestHeaders** headers) {
    // The host gets the request's own collection, so its edits there are what continue_params
    // sees.
    return com_ptr<ICoreWebView2HttpRequestHeaders>(headers_.get()).copy_to(headers);
}

// ---------------------------------------------------------------------------------------------

WebResourceResponse::WebResourceResponse(IStream* content, int status_code, std::wstring reason_phrase,
                                         std::wstring_view raw_headers)
    : content_(content),
      status_code_(status_code),
      reason_phrase_(std::move(reason_phrase)),
      headers_(com_ptr<ResponseHeaders>::attach(new ResponseHeaders(parse_raw_headers(raw_headers)))) {}

// Returns a borrowed pointer, valid while the caller keeps its reference, or null for a null or
// foreign object.
WebResourceResponse* WebResourceResponse::from(ICoreWebView2WebResourceResponse* response) {
    void* ours = nullptr;
    if (!response || FAILED(response->QueryInterface(kStandinResponseIid, &ours))) return nullptr;
    // The void pointer must first be cast to the interface type that QueryInterface stored, and
    // only then down to the class; a direct cast could give a wrong address.
    auto* self = static_cast<WebResourceResponse*>(static_cast<ICoreWebView2WebResourceResponse*>(ours));
    self->Release();  // the caller holds its own reference
    return self;
}

HRESULT WebResourceResponse::QueryInterface(REFIID iid, void** object) {
    if (object && iid == kStandinResponseIid) {
        *object = static_cast<ICoreWebView2WebResourceResponse*>(this);
        AddRef();
        return S_OK;
    }
    return StandinObject::QueryInterface(iid, object);
}

// Builds the parameters of Fetch.fulfillRequest, where the body travels as base64 so that binary
// content survives in JSON.
Json WebResourceResponse::fulfill_params(const std::string& request_id) const {
    Json params = {
        {"requestId", request_id},
        {"responseCode", status_code_},
        {"responseHeaders", header_array(headers_->list())},
        {"body", base64_encode(read_stream(content_.get()))},
    };
    // An empty phrase is left out instead of being sent as blank text.
    if (!reason_phrase_.empty()) params["responsePhrase"] = to_utf8(reason_phrase_);
    return params;
}

HRESULT WebResourceResponse::get_Content(IStream** content) { return content_.copy_to(content); }

HRESULT WebResourceResponse::put_Content(IStream* content) {
    content_ = com_ptr<IStream>(content);
    return S_OK;
}

HRESULT WebResourceResponse::get_Headers(ICoreWebView2HttpResponseHeaders** headers) {
    return com_ptr<ICoreWebView2HttpResponseHeaders>(headers_.get()).copy_to(headers);
}

HRESULT WebResourceResponse::get_StatusCode(int* status_code) { return write_out(status_code, status_code_); }

HRESULT WebResourceResponse::put_StatusCode(int status_code) {
    status_code_ = status_code;
    return S_OK;
}

HRESULT WebResourceResponse::get_ReasonPhrase(LPWSTR* reason_phrase) {
    return copy_to_co_task_string(reason_phrase_, reason_phrase);
}

HRESULT WebResourceResponse::put_ReasonPhrase(LPCWSTR reason_phrase) {
    // Null becomes an empty phrase, as a std::wstring cannot be assigned a null pointer.
    reason_phrase_ = reason_phrase ? reason_phrase : L"";
    return S_OK;
}

// ---------------------------------------------------------------------------------------------

HRESULT WebResourceRequestedArgs::get_Request(ICoreWebView2WebResourceRequest** request) {
    return com_ptr<ICoreWebView2WebResourceRequest>(request_.get()).copy_to(request);
}

HRESULT WebResourceRequestedArgs::get_Response(ICoreWebView2WebResourceResponse** response) {
    return com_ptr<ICoreWebView2WebResourceResponse>(response_.get()).copy_to(response);
}

HRESULT WebResourceRequestedArgs::put_Response(ICoreWebView2WebResourceResponse* response) {
    // Only responses made by this runtime (CreateWebResourceResponse) can be sent on.
    WebResourceResponse* ours = WebResourceResponse::from(response);
    // A null response passes and clears an earlier answer. A foreign object is refused before the
    // assignment, so the earlier answer stays.
    if (response && !ours) return E_INVALIDARG;
    response_ = com_ptr<WebResourceResponse>(ours);
    return S_OK;
}

HRESULT WebResourceRequestedArgs::GetDeferral(ICoreWebView2Deferral**) { return E_NOTIMPL; }

HRESULT WebResourceRequestedArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) {
    return write_out(context, context_);
}

// ---------------------------------------------------------------------------------------------

std::optional<std::string> fetch_resource_type(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    for (const auto& [known, type] : kFetchResourceTypes) {
        if (known == context) return type;
    }
    return std::nullopt;
}

// The match is exact, case included: "XHR" gives XML_HTTP_REQUEST, while "xhr" or a type not in
// the table falls back to OTHER.
COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context(const std::string& type) {
    for (const auto& [context, known] : kFetchResourceTypes) {
        if (type == known) return context;
    }
    return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
}

}  // namespace gloamrift::standin
