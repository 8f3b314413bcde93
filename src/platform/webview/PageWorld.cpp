/*
 * Makes the random names of the app's scope and the JavaScript texts that are run in pages.
 * CaptureScript looks for the binding under this object's bindingName, so the browser must have
 * exposed it under that same name. AppearanceScript depends on no PageWorld.
 */
#include "platform/webview/PageWorld.h"

#include "platform/webview/WebView.h"

#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Platform::WebView {

namespace {

// Adds 24 hex digits of 4 bits each to the prefix, which makes 96 random bits.
std::string RandomName(const char* prefix) {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string name = prefix;
    for (int i = 0; i < 24; ++i) name.push_back("0123456789abcdef"[digit(device)]);
    return name;
}

} // namespace

PageWorld PageWorld::MakeRandom() { return PageWorld{RandomName("kestro-app-"), RandomName("__kestroBinding")}; }

std::string PageWorld::CaptureScript() const {
    // dump() yields a quoted and escaped literal that can be put straight into the script.
    nlohmann::json name = bindingName;
    nlohmann::json function = kMessageFunction;
    // The binding survives only in the closure of the new function. A second run in the same scope
    // finds it deleted and returns before defineProperty, which would throw on the fixed property.
    return "(() => { const name = " + name.dump() + "; const post = globalThis[name];"
           " if (typeof post !== 'function') return; delete globalThis[name];"
           " Object.defineProperty(globalThis, " + function.dump() +
           ", { value: (m) => post(String(m)), writable: false, configurable: false,"
           " enumerable: false }); })();";
}

std::string AppearanceScript(bool visible, float alpha) {
    std::ostringstream out;
    // Keeps the decimal point whatever the global locale is; with a decimal comma, 0.5 would
    // become "0,5" and break the script.
    out.imbue(std::locale::classic());
    out << "(() => { const visible = " << (visible ? "true" : "false") << ", alpha = " << alpha << ";"
        << " const apply = () => { const root = document.documentElement; if (!root) return false;"
           " if (visible) root.style.removeProperty('visibility');"
           " else root.style.setProperty('visibility', 'hidden', 'important');"
           " if (alpha >= 1) root.style.removeProperty('opacity');"
           " else root.style.setProperty('opacity', String(alpha), 'important');"
           " return true; };"
           " if (!apply()) document.addEventListener('readystatechange', apply, { once: true }); })();";
    return out.str();
}

} // namespace Platform::WebView
