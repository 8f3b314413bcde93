#pragma once
// What the player sees while the live connection is in trouble: a pulsing "reconnecting"
// overlay while the socket reconnects by itself, and the lost-connection dialog when it gives
// up, counting failures in a row (the fourth asks for a fresh sign-in). Placed in a scene;
// the overlay's pictures are scene references.
//
// Main thread only: the event handlers, the overlay routine and its tween.
#include <memory>

#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Image.h"
#include "ui/dialogs/SystemDialogData.h"

class PoorNetworkHandler : public Platform::Component {
public:
    Platform::Weak<Platform::UI::Image> reconnectingImage;
    Platform::Weak<Platform::GameObject> whiteBG;

    bool reconnecting = false;
    bool IsTweenRoutine = false;
    float reconnectionTime = 0.0f;
    int reconnectAttempts = 0;

    void CreateLostConnectionDialog(std::shared_ptr<ErrorGenericDialogData> data);
    void QueueReconnectDisplay();
    void ResetDisplay();
    void SendReconnectBI(bool reconnected);

protected:
    void OnSceneStart() override { OnStarted(); }
    void OnDestroyed() override;

private:
    void OnStarted();
    void HandleConnectionLost(const Ostrel::Events::IEvent& event);
    void HandleReconnected(const Ostrel::Events::IEvent& event);
    void HandleReconnectFailed(const Ostrel::Events::IEvent& event);

    Platform::Routine OverlayRoutine();
    void ShowOverlay(bool visible);
    void SetOverlayAlpha(float alpha);
    static void ReportHandledError(const char* message);

    Platform::RoutineHandle overlay_;
    bool listening_ = false;
};
