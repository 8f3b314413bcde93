#pragma once
// The app-tracking permission request and the platform's review prompt: neither exists on this
// platform, so both do nothing.
class NativeAttPermission {
public:
    static void Request() {}
};

class NativeReviewRequest {
public:
    static void RequestReview() {}
};
