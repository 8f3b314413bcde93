#pragma once
// The app's own scope in each document of a page: an isolated world of a random name, where the
// page-message binding is exposed and then replaced by the message function. The page's scripts
// and other frames' documents cannot reach it.
#include <string>

namespace Platform::WebView {

struct PageWorld {
    std::string worldName;   // the isolated world's name
    std::string bindingName; // the browser binding, seen only in that world

    static PageWorld MakeRandom();
    // Run first in every new document of the world: takes the binding out of the world's global
    // scope and leaves only the message function, which cannot be replaced.
    std::string CaptureScript() const;
};

// Shows or hides the document and sets its opacity on its root element, now or as soon as the
// root exists.
std::string AppearanceScript(bool visible, float alpha);

} // namespace Platform::WebView
