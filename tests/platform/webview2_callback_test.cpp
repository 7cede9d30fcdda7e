// The COM objects the shell hands to the WebView2 runtime: handlers made from lambdas, and the
// environment options. The runtime only ever sees their vtables, so these tests use them the
// way it does: through QueryInterface, AddRef/Release and the interface methods.
#include "core/win32/com_ptr.h"
#include "shell/webview2/callback.h"
#include "shell/webview2/environment_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace gloamrift {
namespace {
// Takes over a string that a getter allocated with CoTaskMemAlloc: copies it, then frees it, so
// the caller must not use the pointer again. Null becomes "<null>", which keeps a missing string
// apart from an empty one; CoTaskMemFree accepts null.
std::wstring take(LPWSTR text) {
    std::wstring value = text ? text : L"<null>";
    CoTaskMemFree(text);
    return value;
}

// The lambda answers E_ABORT, so a wrapper that always returned S_OK would fail. The text is
// copied into a wstring because the pointer is only lent for the call.
TEST(MakeCallback, InvokeForwardsArgumentsAndResult) {
    HRESULT seen_error = S_OK;
    std::wstring seen_result;
    const auto handler = make_callback<ICoreWebView2ExecuteScriptCompletedHandler>([&](HRESULT error, LPCWSTR result) {
        seen_error = error;
        seen_result = result;
        return E_ABORT;
    });
    EXPECT_EQ(handler->Invoke(E_FAIL, L"[1,2]"), E_ABORT);
    EXPECT_EQ(seen_error, E_FAIL);
    EXPECT_EQ(seen_result, L"[1,2]");
}

TEST(MakeCallback, LambdaWithoutResultAnswersOkAndThrowingLambdaAnswersUnexpected) {
    int calls = 0;
    const auto quiet = make_callback<ICoreWebView2CapturePreviewCompletedHandler>([&](HRESULT) { ++calls; });
    // The return type must be spelled out, because a lambda that only throws would be deduced as
    // void. An exception must not cross a COM call, so the wrapper turns it into a failure code.
    const auto throwing = make_callback<ICoreWebView2CapturePreviewCompletedHandler>(
        [](HRESULT) -> HRESULT { throw std::runtime_error("must not reach the runtime"); });
    EXPECT_EQ(quiet->Invoke(S_OK), S_OK);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(throwing->Invoke(S_OK), E_UNEXPECTED);
}

TEST(MakeCallback, AnswersItsOwnInterfaceAndIUnknownOnly) {
    const auto handler = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [](HRESULT, ICoreWebView2Environment*) { return S_OK; });
    com_ptr<IUnknown> unknown;
    EXPECT_EQ(handler->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(unknown.put())), S_OK);
    EXPECT_EQ(unknown.get(), static_cast<IUnknown*>(handler.get()));
    EXPECT_TRUE(handler.query<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>());
    // Both handler types have Invoke at slot 3, so a wrong yes here would let a caller reach this
    // lambda with a controller in place of an environment.
    EXPECT_FALSE(handler.query<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>());
}

// The lambda holds the only strong reference to the captured value, so the weak pointer expires
// exactly when the callback object is destroyed. The count goes from 1 to 2 with AddRef, to 1 with
// reset and to 0 with Release.
TEST(MakeCallback, LivesAsLongAsItsLastReference) {
    auto captured = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = captured;
    auto handler =
        make_callback<ICoreWebView2CapturePreviewCompletedHandler>([captured = std::move(captured)](HRESULT) {});
    handler->AddRef();  // the runtime keeps one while the capture runs
    ICoreWebView2CapturePreviewCompletedHandler* runtime_reference = handler.get();
    handler.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(runtime_reference->Release(), 0u);
    EXPECT_TRUE(watch.expired());
}

TEST(EnvironmentOptions, RuntimeReadsTheArgumentsLanguageAndDefaults) {
    // The arguments name one language and the second parameter another, which shows that the text
    // is passed on as it is and the two are kept apart.
    const auto options = make_environment_options(L"--disable-features=msWebOOUI --lang=de", L"zh-TW");
    LPWSTR text = nullptr;
    ASSERT_EQ(options->get_AdditionalBrowserArguments(&text), S_OK);
    EXPECT_EQ(take(text), L"--disable-features=msWebOOUI --lang=de");
    // ASSERT matters here: text still holds the pointer freed by the last take, and a failed
    // getter could leave it there to be freed twice.
    ASSERT_EQ(options->get_Language(&text), S_OK);
    EXPECT_EQ(take(text), L"zh-TW");
    ASSERT_EQ(options->get_TargetCompatibleBrowserVersion(&text), S_OK);
    EXPECT_EQ(take(text), L"86.0.616.0");
    // Starts as TRUE so that the expected FALSE must have been written by the getter.
    BOOL allow = TRUE;
    ASSERT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&allow), S_OK);
    EXPECT_EQ(allow, FALSE);
    EXPECT_EQ(options->get_AdditionalBrowserArguments(nullptr), E_POINTER);
}

TEST(EnvironmentOptions, SecondInterfaceIsASeparateWorkingVtableOfTheSameObject) {
    const auto options = make_environment_options(L"", L"");
    const auto options2 = options.query<ICoreWebView2EnvironmentOptions2>();
    ASSERT_TRUE(options2);
    // Compares bare addresses, since a second vtable means a second vtable pointer elsewhere in
    // the object.
    EXPECT_NE(static_cast<void*>(options2.get()), static_cast<void*>(options.get()));
    ASSERT_EQ(options2->put_ExclusiveUserDataFolderAccess(TRUE), S_OK);
    BOOL exclusive = FALSE;
    ASSERT_EQ(options2->get_ExclusiveUserDataFolderAccess(&exclusive), S_OK);
    EXPECT_EQ(exclusive, TRUE);
    // Both lead back to one identity.
    EXPECT_EQ(options2.query<IUnknown>().get(), options.query<IUnknown>().get());
    EXPECT_EQ(options2.query<ICoreWebView2EnvironmentOptions>().get(), options.get());
}
}  // namespace

}  // namespace gloamrift
