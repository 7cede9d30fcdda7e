// The declared WebView2 interfaces against the runtime's ABI: every method in its vtable slot,
// every interface with its id. A wrong slot compiles fine and crashes inside the runtime, so
// the tables below are written from the runtime's published interface tables, not from our
// header.
#include "shell/webview2/api.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

namespace gloamrift {
namespace {
// How GCC (the Itanium C++ ABI) represents a pointer to a virtual member function: one plus the
// byte offset of the function's vtable slot, and a this-adjustment.
template <class Method>
std::ptrdiff_t slot_of(Method method) {
    // Mirrors the two words of such a pointer so that they can be read as plain integers. The
    // function word is odd for a virtual member, because slot offsets are multiples of the pointer
    // size and one is added. For a non-virtual member it holds the code address, which is even.
    struct Representation {
        std::ptrdiff_t function;
        std::ptrdiff_t adjustment;
    };
    // Stops the build on a compiler whose member pointers have another size, where the decoding
    // below would misread them. It checks the size only, not the meaning of the two words.
    static_assert(sizeof(Method) == sizeof(Representation));
    Representation representation;
    // Copies the bytes, because reading the member pointer through an unrelated struct type would
    // break the aliasing rules.
    std::memcpy(&representation, &method, sizeof(representation));
    // The tables hold slots from 3 up, so -1 matches none of them and a method declared without
    // virtual fails its row.
    if ((representation.function & 1) == 0) return -1;  // not a virtual function
    // With 8-byte pointers a function word of 25 gives (25 - 1) / 8 = slot 3; with 4-byte pointers
    // the same slot is stored as 13. The cast keeps the division signed, since sizeof is unsigned.
    return (representation.function - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// One row of a table. The declared slot is worked out from the header by slot_of, while the
// runtime slot is typed in by hand; if both came from the header, comparing them would prove
// nothing.
struct Slot {
    // Points at a string literal put together by SLOT, so nobody has to own or free it.
    const char* method;
    std::ptrdiff_t declared;
    std::ptrdiff_t runtime;
};

// Builds the printed name and the member pointer from the same tokens, so the two can't drift
// apart: SLOT(ICoreWebView2, Navigate, 5) gives "ICoreWebView2::Navigate" and
// slot_of(&ICoreWebView2::Navigate). The values follow the field order of Slot. An overloaded
// method name would not compile here, because slot_of could not tell which overload is meant.
#define SLOT(Interface, method, runtime_slot) \
    Slot { #Interface "::" #method, slot_of(&Interface::method), runtime_slot }

// Goes on after a mismatch, so the pattern of failures tells what happened: two swapped methods
// give two failed rows, while an extra method in the header puts each later row off by one. Only
// positions are compared; parameter and return types play no part.
void expect_slots(std::initializer_list<Slot> slots) {
    // A failure in any table is reported at this same line, so the printed method name is what
    // leads to the bad row.
    for (const Slot& slot : slots) EXPECT_EQ(slot.declared, slot.runtime) << slot.method;
}

// Slots 0 to 2 belong to IUnknown (QueryInterface, AddRef, Release), so an interface derived
// directly from it starts at 3. Methods that nobody calls still have to be declared: without
// add_NewBrowserVersionAvailable, its remove partner would slide from 7 to 6.
TEST(WebView2Slots, Environment) {
    expect_slots({SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 3),
                  SLOT(ICoreWebView2Environment, CreateWebResourceResponse, 4),
                  SLOT(ICoreWebView2Environment, get_BrowserVersionString, 5),
                  SLOT(ICoreWebView2Environment, add_NewBrowserVersionAvailable, 6),
                  SLOT(ICoreWebView2Environment, remove_NewBrowserVersionAvailable, 7)});
}

// Here the calls run the other way: our object implements the interface and the runtime calls it,
// so a misplaced method would make the runtime enter the wrong function of ours. Four properties,
// each a getter followed by its setter, fill slots 3 to 10.
TEST(WebView2Slots, EnvironmentOptions) {
    expect_slots({SLOT(ICoreWebView2EnvironmentOptions, get_AdditionalBrowserArguments, 3),
                  SLOT(ICoreWebView2EnvironmentOptions, put_AdditionalBrowserArguments, 4),
                  SLOT(ICoreWebView2EnvironmentOptions, get_Language, 5),
                  SLOT(ICoreWebView2EnvironmentOptions, put_Language, 6),
                  SLOT(ICoreWebView2EnvironmentOptions, get_TargetCompatibleBrowserVersion, 7),
                  SLOT(ICoreWebView2EnvironmentOptions, put_TargetCompatibleBrowserVersion, 8),
                  SLOT(ICoreWebView2EnvironmentOptions, get_AllowSingleSignOnUsingOSPrimaryAccount, 9),
                  SLOT(ICoreWebView2EnvironmentOptions, put_AllowSingleSignOnUsingOSPrimaryAccount, 10)});
}

// Starts again at 3, because this interface derives from IUnknown and does not extend
// ICoreWebView2EnvironmentOptions. Declared as an extension, its two methods would land at 11 and
// 12. An object that offers both interfaces therefore needs a vtable for each.
TEST(WebView2Slots, EnvironmentOptions2) {
    expect_slots({SLOT(ICoreWebView2EnvironmentOptions2, get_ExclusiveUserDataFolderAccess, 3),
                  SLOT(ICoreWebView2EnvironmentOptions2, put_ExclusiveUserDataFolderAccess, 4)});
}

// Twenty-three methods fill slots 3 to 25. get_CoreWebView2 comes last, so an extra declaration
// anywhere before it also moves the call that fetches the web view.
TEST(WebView2Slots, Controller) {
    expect_slots({SLOT(ICoreWebView2Controller, get_IsVisible, 3),
                  SLOT(ICoreWebView2Controller, put_IsVisible, 4),
                  SLOT(ICoreWebView2Controller, get_Bounds, 5),
                  SLOT(ICoreWebView2Controller, put_Bounds, 6),
                  SLOT(ICoreWebView2Controller, get_ZoomFactor, 7),
                  SLOT(ICoreWebView2Controller, put_ZoomFactor, 8),
                  SLOT(ICoreWebView2Controller, add_ZoomFactorChanged, 9),
                  SLOT(ICoreWebView2Controller, remove_ZoomFactorChanged, 10),
                  SLOT(ICoreWebView2Controller, SetBoundsAndZoomFactor, 11),
                  SLOT(ICoreWebView2Controller, MoveFocus, 12),
                  SLOT(ICoreWebView2Controller, add_MoveFocusRequested, 13),
                  SLOT(ICoreWebView2Controller, remove_MoveFocusRequested, 14),
                  SLOT(ICoreWebView2Controller, add_GotFocus, 15),
                  SLOT(ICoreWebView2Controller, remove_GotFocus, 16),
                  SLOT(ICoreWebView2Controller, add_LostFocus, 17),
                  SLOT(ICoreWebView2Controller, remove_LostFocus, 18),
                  SLOT(ICoreWebView2Controller, add_AcceleratorKeyPressed, 19),
                  SLOT(ICoreWebView2Controller, remove_AcceleratorKeyPressed, 20),
                  SLOT(ICoreWebView2Controller, get_ParentWindow, 21),
                  SLOT(ICoreWebView2Controller, put_ParentWindow, 22),
                  SLOT(ICoreWebView2Controller, NotifyParentWindowPositionChanged, 23),
                  SLOT(ICoreWebView2Controller, Close, 24),
                  SLOT(ICoreWebView2Controller, get_CoreWebView2, 25)});
}

// Extends ICoreWebView2Controller, so the inherited methods come first in its vtable: 3 from
// IUnknown plus 23 from the controller put the first new one at 26. These rows also fail if the
// base gains a method or if this interface is given another parent.
TEST(WebView2Slots, Controller2) {
    expect_slots({SLOT(ICoreWebView2Controller2, get_DefaultBackgroundColor, 26),
                  SLOT(ICoreWebView2Controller2, put_DefaultBackgroundColor, 27)});
}

// Fifty-eight methods fill slots 3 to 60. An event's add method is directly followed by its remove
// method, and a getter tied to the event comes after the pair: get_DocumentTitle is 48, after 46
// and 47, and get_ContainsFullScreenElement is 54, after 52 and 53. Regrouping the declarations by
// name or kind would break this order.
TEST(WebView2Slots, WebView) {
    // The rows run in slot order without gaps, so the first failing row marks the place in the
    // header where the order goes wrong.
    expect_slots({SLOT(ICoreWebView2, get_Settings, 3),
                  SLOT(ICoreWebView2, get_Source, 4),
                  SLOT(ICoreWebView2, Navigate, 5),
                  SLOT(ICoreWebView2, NavigateToString, 6),
                  SLOT(ICoreWebView2, add_NavigationStarting, 7),
                  SLOT(ICoreWebView2, remove_NavigationStarting, 8),
                  SLOT(ICoreWebView2, add_ContentLoading, 9),
                  SLOT(ICoreWebView2, remove_ContentLoading, 10),
                  SLOT(ICoreWebView2, add_SourceChanged, 11),
                  SLOT(ICoreWebView2, remove_SourceChanged, 12),
                  SLOT(ICoreWebView2, add_HistoryChanged, 13),
                  SLOT(ICoreWebView2, remove_HistoryChanged, 14),
                  SLOT(ICoreWebView2, add_NavigationCompleted, 15),
                  SLOT(ICoreWebView2, remove_NavigationCompleted, 16),
                  SLOT(ICoreWebView2, add_FrameNavigationStarting, 17),
                  SLOT(ICoreWebView2, remove_FrameNavigationStarting, 18),
                  SLOT(ICoreWebView2, add_FrameNavigationCompleted, 19),
                  SLOT(ICoreWebView2, remove_FrameNavigationCompleted, 20),
                  SLOT(ICoreWebView2, add_ScriptDialogOpening, 21),
                  SLOT(ICoreWebView2, remove_ScriptDialogOpening, 22),
                  SLOT(ICoreWebView2, add_PermissionRequested, 23),
                  SLOT(ICoreWebView2, remove_PermissionRequested, 24),
                  SLOT(ICoreWebView2, add_ProcessFailed, 25),
                  SLOT(ICoreWebView2, remove_ProcessFailed, 26),
                  SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 27),
                  SLOT(ICoreWebView2, RemoveScriptToExecuteOnDocumentCreated, 28),
                  SLOT(ICoreWebView2, ExecuteScript, 29),
                  SLOT(ICoreWebView2, CapturePreview, 30),
                  SLOT(ICoreWebView2, Reload, 31),
                  SLOT(ICoreWebView2, PostWebMessageAsJson, 32),
                  SLOT(ICoreWebView2, PostWebMessageAsString, 33),
                  SLOT(ICoreWebView2, add_WebMessageReceived, 34),
                  SLOT(ICoreWebView2, remove_WebMessageReceived, 35),
                  SLOT(ICoreWebView2, CallDevToolsProtocolMethod, 36),
                  SLOT(ICoreWebView2, get_BrowserProcessId, 37),
                  SLOT(ICoreWebView2, get_CanGoBack, 38),
                  SLOT(ICoreWebView2, get_CanGoForward, 39),
                  SLOT(ICoreWebView2, GoBack, 40),
                  SLOT(ICoreWebView2, GoForward, 41),
                  SLOT(ICoreWebView2, GetDevToolsProtocolEventReceiver, 42),
                  SLOT(ICoreWebView2, Stop, 43),
                  SLOT(ICoreWebView2, add_NewWindowRequested, 44),
                  SLOT(ICoreWebView2, remove_NewWindowRequested, 45),
                  SLOT(ICoreWebView2, add_DocumentTitleChanged, 46),
                  SLOT(ICoreWebView2, remove_DocumentTitleChanged, 47),
                  SLOT(ICoreWebView2, get_DocumentTitle, 48),
                  SLOT(ICoreWebView2, AddHostObjectToScript, 49),
                  SLOT(ICoreWebView2, RemoveHostObjectFromScript, 50),
                  SLOT(ICoreWebView2, OpenDevToolsWindow, 51),
                  SLOT(ICoreWebView2, add_ContainsFullScreenElementChanged, 52),
                  SLOT(ICoreWebView2, remove_ContainsFullScreenElementChanged, 53),
                  SLOT(ICoreWebView2, get_ContainsFullScreenElement, 54),
                  SLOT(ICoreWebView2, add_WebResourceRequested, 55),
                  SLOT(ICoreWebView2, remove_WebResourceRequested, 56),
                  SLOT(ICoreWebView2, AddWebResourceRequestedFilter, 57),
                  SLOT(ICoreWebView2, RemoveWebResourceRequestedFilter, 58),
                  SLOT(ICoreWebView2, add_WindowCloseRequested, 59),
                  SLOT(ICoreWebView2, remove_WindowCloseRequested, 60)});
}

// Nine properties, each a getter followed by its setter, so getters sit at odd slots and setters
// at even ones, up to 20. The setters all take a BOOL, so swapping two of them would cause no
// error at the call: it would quietly change a different setting.
TEST(WebView2Slots, Settings) {
    expect_slots({SLOT(ICoreWebView2Settings, get_IsScriptEnabled, 3),
                  SLOT(ICoreWebView2Settings, put_IsScriptEnabled, 4),
                  SLOT(ICoreWebView2Settings, get_IsWebMessageEnabled, 5),
                  SLOT(ICoreWebView2Settings, put_IsWebMessageEnabled, 6),
                  SLOT(ICoreWebView2Settings, get_AreDefaultScriptDialogsEnabled, 7),
                  SLOT(ICoreWebView2Settings, put_AreDefaultScriptDialogsEnabled, 8),
                  SLOT(ICoreWebView2Settings, get_IsStatusBarEnabled, 9),
                  SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 10),
                  SLOT(ICoreWebView2Settings, get_AreDevToolsEnabled, 11),
                  SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 12),
                  SLOT(ICoreWebView2Settings, get_AreDefaultContextMenusEnabled, 13),
                  SLOT(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled, 14),
                  SLOT(ICoreWebView2Settings, get_AreHostObjectsAllowed, 15),
                  SLOT(ICoreWebView2Settings, put_AreHostObjectsAllowed, 16),
                  SLOT(ICoreWebView2Settings, get_IsZoomControlEnabled, 17),
                  SLOT(ICoreWebView2Settings, put_IsZoomControlEnabled, 18),
                  SLOT(ICoreWebView2Settings, get_IsBuiltInErrorPageEnabled, 19),
                  SLOT(ICoreWebView2Settings, put_IsBuiltInErrorPageEnabled, 20)});
}

// The settings interfaces form a chain, each extending the one before. IUnknown's 3 and the 18
// base methods put the user agent pair at 21 and 22, and the next pair follows at 23. If
// ICoreWebView2Settings3 derived straight from the base, its pair would land at 21 and 22 and fail
// here.
TEST(WebView2Slots, Settings2And3) {
    expect_slots({SLOT(ICoreWebView2Settings2, get_UserAgent, 21), SLOT(ICoreWebView2Settings2, put_UserAgent, 22),
                  SLOT(ICoreWebView2Settings3, get_AreBrowserAcceleratorKeysEnabled, 23),
                  SLOT(ICoreWebView2Settings3, put_AreBrowserAcceleratorKeysEnabled, 24)});
}

// All three methods hand out a string through the same kind of parameter, so a mix-up would not
// crash: a caller asking for the message would get the source address instead. Only the slot
// numbers tell them apart.
TEST(WebView2Slots, WebMessageReceivedEventArgs) {
    expect_slots({SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_Source, 3),
                  SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson, 4),
                  SLOT(ICoreWebView2WebMessageReceivedEventArgs, TryGetWebMessageAsString, 5)});
}

// get_NavigationId is 5 here but 9 in the navigation starting arguments. Methods with the same
// name share no slot across unrelated interfaces, so each interface needs its own row.
TEST(WebView2Slots, NavigationCompletedEventArgs) {
    expect_slots({SLOT(ICoreWebView2NavigationCompletedEventArgs, get_IsSuccess, 3),
                  SLOT(ICoreWebView2NavigationCompletedEventArgs, get_WebErrorStatus, 4),
                  SLOT(ICoreWebView2NavigationCompletedEventArgs, get_NavigationId, 5)});
}

// get_RequestHeaders sits between the two flags and the Cancel pair. Leaving it out of the header
// would move put_Cancel from 8 to 7, so a call meant to cancel would enter the runtime's
// get_Cancel.
TEST(WebView2Slots, NavigationStartingEventArgs) {
    expect_slots({SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 3),
                  SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsUserInitiated, 4),
                  SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsRedirected, 5),
                  SLOT(ICoreWebView2NavigationStartingEventArgs, get_RequestHeaders, 6),
                  SLOT(ICoreWebView2NavigationStartingEventArgs, get_Cancel, 7),
                  SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 8),
                  SLOT(ICoreWebView2NavigationStartingEventArgs, get_NavigationId, 9)});
}

// The order is reversed here: put_NewWindow and put_Handled come before their getters. Declared in
// the usual getter-first order, put_Handled(TRUE) would enter get_Handled, which would take the
// value 1 as an address to write its answer to.
TEST(WebView2Slots, NewWindowRequestedEventArgs) {
    expect_slots({SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 3),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_NewWindow, 4),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_NewWindow, 5),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 6),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Handled, 7),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_IsUserInitiated, 8),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, GetDeferral, 9),
                  SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_WindowFeatures, 10)});
}

// get_Request has no setter, so the Response pair starts at the even slot 4, and GetDeferral
// stands between that pair and get_ResourceContext.
TEST(WebView2Slots, WebResourceRequestedEventArgs) {
    expect_slots({SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_Request, 3),
                  SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_Response, 4),
                  SLOT(ICoreWebView2WebResourceRequestedEventArgs, put_Response, 5),
                  SLOT(ICoreWebView2WebResourceRequestedEventArgs, GetDeferral, 6),
                  SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_ResourceContext, 7)});
}

// Uri, Method and Content are getter and setter pairs in slots 3 to 8. The headers have a getter
// only, which closes the table at 9.
TEST(WebView2Slots, WebResourceRequest) {
    expect_slots(
        {SLOT(ICoreWebView2WebResourceRequest, get_Uri, 3), SLOT(ICoreWebView2WebResourceRequest, put_Uri, 4),
         SLOT(ICoreWebView2WebResourceRequest, get_Method, 5), SLOT(ICoreWebView2WebResourceRequest, put_Method, 6),
         SLOT(ICoreWebView2WebResourceRequest, get_Content, 7), SLOT(ICoreWebView2WebResourceRequest, put_Content, 8),
         SLOT(ICoreWebView2WebResourceRequest, get_Headers, 9)});
}

// The getter for the headers stands alone between the Content pair and the StatusCode pair. A
// setter added beside it for symmetry would push the last four methods up by one.
TEST(WebView2Slots, WebResourceResponse) {
    expect_slots({SLOT(ICoreWebView2WebResourceResponse, get_Content, 3),
                  SLOT(ICoreWebView2WebResourceResponse, put_Content, 4),
                  SLOT(ICoreWebView2WebResourceResponse, get_Headers, 5),
                  SLOT(ICoreWebView2WebResourceResponse, get_StatusCode, 6),
                  SLOT(ICoreWebView2WebResourceResponse, put_StatusCode, 7),
                  SLOT(ICoreWebView2WebResourceResponse, get_ReasonPhrase, 8),
                  SLOT(ICoreWebView2WebResourceResponse, put_ReasonPhrase, 9)});
}

// The request and response header interfaces share method names but not their order: Contains is 5
// here and 4 in the response, GetHeader is 3 here and 5 there. Neither declaration can be copied
// from the other.
TEST(WebView2Slots, HttpRequestHeaders) {
    expect_slots(
        {SLOT(ICoreWebView2HttpRequestHeaders, GetHeader, 3), SLOT(ICoreWebView2HttpRequestHeaders, GetHeaders, 4),
         SLOT(ICoreWebView2HttpRequestHeaders, Contains, 5), SLOT(ICoreWebView2HttpRequestHeaders, SetHeader, 6),
         SLOT(ICoreWebView2HttpRequestHeaders, RemoveHeader, 7),
         SLOT(ICoreWebView2HttpRequestHeaders, GetIterator, 8)});
}

// AppendHeader exists only on the response side and takes slot 3, and there is no SetHeader or
// RemoveHeader, so GetIterator ends up at 7 instead of 8.
TEST(WebView2Slots, HttpResponseHeaders) {
    expect_slots(
        {SLOT(ICoreWebView2HttpResponseHeaders, AppendHeader, 3), SLOT(ICoreWebView2HttpResponseHeaders, Contains, 4),
         SLOT(ICoreWebView2HttpResponseHeaders, GetHeader, 5), SLOT(ICoreWebView2HttpResponseHeaders, GetHeaders, 6),
         SLOT(ICoreWebView2HttpResponseHeaders, GetIterator, 7)});
}

// A handler adds one method to IUnknown, so Invoke has to be the first slot after Release. The
// runtime calls it on objects that we supply. A virtual destructor or helper declared before
// Invoke in one of these interfaces would take slot 3 and be called in its place.
TEST(WebView2Slots, HandlersInvokeAtSlotThree) {
    expect_slots({SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 3),
                  SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 3),
                  SLOT(ICoreWebView2WebMessageReceivedEventHandler, Invoke, 3),
                  SLOT(ICoreWebView2NavigationCompletedEventHandler, Invoke, 3),
                  SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 3),
                  SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 3),
                  SLOT(ICoreWebView2WebResourceRequestedEventHandler, Invoke, 3),
                  SLOT(ICoreWebView2ExecuteScriptCompletedHandler, Invoke, 3),
                  SLOT(ICoreWebView2CapturePreviewCompletedHandler, Invoke, 3),
                  SLOT(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, Invoke, 3)});
}

// Turns an id into text so that a failed comparison prints two readable ids. StringFromGUID2
// writes braces, dashes and capital hex digits, so the expected literals must use the same form.
std::wstring text_of(const GUID& id) {
    // The text is 32 digits, 4 dashes and 2 braces, 38 characters, plus the closing null: 39. With
    // a smaller buffer StringFromGUID2 fails, and the zeroed array would then read as an empty
    // string.
    wchar_t text[39] = {};
    StringFromGUID2(id, text, 39);
    return text;
}

// QueryInterface picks an interface by its id alone, so a wrong digit makes a valid request fail
// even when the slots are right. Each interface with a slot table above has its id checked here,
// in order of name; a newly declared interface needs an entry in both places.
TEST(WebView2InterfaceIds, MatchTheRuntime) {
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2)), L"{76ECEACB-0462-4D94-AC83-423A6793775E}");
    // Handler ids are used in the other direction: our callback object compares the id it is asked
    // for with this one.
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler)),
              L"{B99369F3-9B11-47B5-BC6F-8E7895FCEA17}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2CapturePreviewCompletedHandler)),
              L"{697E05E9-3D8F-45FA-96F4-8FFE1EDEDAF5}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2Controller)), L"{4D00C0D1-9434-4EB6-8078-8697A560334F}");
    // An extended interface has an id of its own. If it carried the id of ICoreWebView2Controller,
    // a query would succeed on an object that offers only the base, and a call through slot 26
    // would run past its vtable.
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2Controller2)), L"{C979903E-D4CA-4228-92EB-47EE3FA96EAB}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler)),
              L"{6C4819F3-C9B7-4260-8127-C9F5BDE7F68C}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler)),
              L"{4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2Environment)), L"{B96D755E-0319-4E92-A296-23436F46A1FC}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2EnvironmentOptions)), L"{2FDE08A8-1E9A-4766-8C05-95A9CEB9D1C5}");
    // Asking for this id on an options object leads to a different vtable, not to a longer version
    // of the first one.
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2EnvironmentOptions2)), L"{FF85C98A-1BA7-4A6B-90C8-2B752C89E9E2}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2ExecuteScriptCompletedHandler)), L"{49511172-CC67-4BCA-9923-137112F4C4CC}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2HttpRequestHeaders)), L"{E86CAC0E-5523-465C-B536-8FB9FC8C8C60}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2HttpResponseHeaders)), L"{03C5FF5A-9B45-4A88-881C-89A9F328619C}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2NavigationCompletedEventArgs)), L"{30D68B7D-20D9-4752-A9CA-EC8448FBB5C1}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2NavigationCompletedEventHandler)),
              L"{D33A35BF-1C49-4F98-93AB-006E0533FE1C}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2NavigationStartingEventArgs)), L"{5B495469-E119-438A-9B18-7604F25F2E49}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2NavigationStartingEventHandler)),
              L"{9ADBE429-F36D-432B-9DDC-F8881FBD76E3}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2NewWindowRequestedEventArgs)), L"{34ACB11C-FC37-4418-9132-F9C21D1EAFB9}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2NewWindowRequestedEventHandler)),
              L"{D4C185FE-C81C-4989-97AF-2D3FA7AB5651}");
    // Each link of the settings chain has its own id. A pointer obtained with this one promises
    // only the slots up to 20; the later pairs need a query with the ids that follow.
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2Settings)), L"{E562E4F0-D7FA-43AC-8D71-C05150499F00}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2Settings2)), L"{EE9A0F68-F46C-4E32-AC23-EF8CAC224D2A}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2Settings3)), L"{FDB5AB74-AF33-4854-84F0-0A631DEB5EBA}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2WebMessageReceivedEventArgs)), L"{0F99A40C-E962-4207-9E92-E3D542EFF849}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2WebMessageReceivedEventHandler)),
              L"{57213F19-00E6-49FA-8E07-898EA01ECBD2}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2WebResourceRequest)), L"{97055CD4-512C-4264-8B5F-E3F446CEA6A5}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2WebResourceRequestedEventArgs)), L"{453E667F-12C7-49D4-BE6D-DDBE7956F57A}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2WebResourceRequestedEventHandler)),
              L"{AB00B74C-15F1-4646-80E8-E76341D25D71}");
    EXPECT_EQ(text_of(__uuidof(ICoreWebView2WebResourceResponse)), L"{AAFCC94F-FA27-48FD-97DF-830EF75AAEC9}");
}
}  // namespace

}  // namespace gloamrift
