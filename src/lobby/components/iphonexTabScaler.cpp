/*
 * Tests the device once, on creation, and on a match scales the object and shifts three objects
 * sideways.
 */
#include "lobby/components/iphonexTabScaler.h"

#include "lobby/LobbyDeviceTests.h"
#include "platform/engine/GameObject.h"

void iphonexTabScaler::OnCreated() {
    if (LobbyDeviceTests::IsIphoneXAndUp()) AdjustScaleAndPosition();
}

void iphonexTabScaler::AdjustScaleAndPosition() {
    auto& own = Object().Transform();
    own.localScale = {newScale, newScale, newScale};
    // With the defaults the object moves by 52, the background by 36 and the scroll view by 42.
    // The shifts add up if this runs again.
    own.anchoredPosition.x += newLeftPosOffset + OWN_EXTRA_OFFSET;
    if (auto* background = persistentBackground.Get()) background->Transform().anchoredPosition.x += newLeftPosOffset;
    if (auto* scrollView = gameScrollView.Get())
        scrollView->Transform().anchoredPosition.x += newLeftPosOffset + SCROLL_VIEW_EXTRA_OFFSET;
}
