// The framework web view kit over the scripted platform web view.
#include "framework/exceptions/Exceptions.h"
#include "framework/webview/AndroidWebView.h"
#include "framework/webview/WebBrowserWebView.h"
#include "framework/webview/WebKit.h"
#include "platform/webview/RecorderHost.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Ostrel::WebKit;
using Platform::WebView::RecorderHost;

namespace {

// The host is registered through a static call, so it must be cleared before the fixture's member
// dies. Views made in a test body are locals and end before TearDown, while the host is still set.
// A new fixture for each test means the view count starts at zero.
class WebKitTest : public ::testing::Test {
protected:
    void SetUp() override { NativeWebView::SetHost(&host); }
    void TearDown() override { NativeWebView::SetHost(nullptr); }
    RecorderHost host;
};

TEST_F(WebKitTest, TheIntFormMakesANativeViewAndTheFloatFormTheDoNothingOne) {
    // The literal types choose the overload: whole numbers here, floats in the second call below.
    auto native = WebKit::CreateWebView(10, 20, 300, 400, WebView::Options{"https://a.test/"});
    ASSERT_NE(dynamic_cast<AndroidWebView*>(native.get()), nullptr);
    ASSERT_EQ(host.Views().size(), 1u);
    EXPECT_EQ(host.LastView()->GetFrame(), (Platform::WebView::Frame{10, 20, 300, 400}));

    auto browser = WebKit::CreateWebView(10.0f, 20.0f, 300.0f, 400.0f, WebView::Options{"https://a.test/"});
    EXPECT_NE(dynamic_cast<WebBrowserWebView*>(browser.get()), nullptr);
    EXPECT_EQ(host.Views().size(), 1u) << "the do-nothing view makes no page";
    EXPECT_FALSE(browser->LoadUrl("https://a.test/", "").IsCompleted);
    // The do-nothing view must accept calls even after Destroy. An exception from either line
    // would fail the test.
    browser->Destroy();
    browser->ExecuteJS("1");
}

TEST_F(WebKitTest, AnAndroidViewCallsTheNativeView) {
    // The constructor alone makes the page, so LastView has it before anything is loaded. The
    // host's pointer is only borrowed and is used here while the view lives.
    AndroidWebView view(0, 0, 100, 50);
    auto* page = host.LastView();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(view.LoadUrl("https://a.test/game?token=t", "QDV").IsCompleted);
    view.SetVisibility(false);
    view.ExecuteJS("window.x = 1;");
    view.SetFrame(5, 5, 10, 10); // kept by the native side as made
    EXPECT_EQ(page->Loads(), std::vector<std::string>{"https://a.test/game?token=t"});
    EXPECT_FALSE(page->Visible());
    EXPECT_EQ(page->Evaluations(), std::vector<std::string>{"window.x = 1;"});
    EXPECT_EQ(page->GetFrame(), (Platform::WebView::Frame{0, 0, 100, 50}));
    host.Pump(); // the script's answer has no taker
}

TEST_F(WebKitTest, EveryCallAfterDestroyFailsAndDestroyMayRepeat) {
    AndroidWebView view(0, 0, 100, 50);
    ASSERT_EQ(host.Views().size(), 1u);
    view.Destroy();
    // The page is gone with the kit's handle.
    EXPECT_TRUE(host.Views().empty());
    EXPECT_EQ(view.webViewHandle, nullptr);
    // Destroy has to accept a handle that is already null, unlike the four calls in the table
    // below.
    view.Destroy();
    view.Destroy();
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"SetFrame", [&] { view.SetFrame(0, 0, 1, 1); }},
        {"SetVisibility", [&] { view.SetVisibility(true); }},
        {"LoadUrl", [&] { view.LoadUrl("https://a.test/", ""); }},
        {"ExecuteJS", [&] { view.ExecuteJS("1"); }},
    };
    // ADD_FAILURE does not stop the loop, so one run reports each call that wrongly succeeds. An
    // exception of another type leaves the loop and fails the test.
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " did not fail";
        } catch (const Ostrel::Exceptions::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Invalid usage of WebView, already destroyed.") << name;
        }
    }
    EXPECT_TRUE(host.Views().empty()) << "a call after the end made a new page";
}

TEST_F(WebKitTest, EndingAnAndroidViewClosesItsPage) {
    std::unique_ptr<WebView> view = WebKit::CreateWebView(0, 0, 10, 10, {});
    ASSERT_EQ(host.Views().size(), 1u);
    // Destroy is not called here. Deleting through the base pointer has to close the page by
    // itself.
    view.reset();
    EXPECT_TRUE(host.Views().empty());
}

} // namespace
