#pragma once
// The base of every dialog's data object. Dialogs read it as their own data class.
#include <functional>
#include <memory>

class DialogData {
public:
    virtual ~DialogData() = default;
};

using DialogDataPtr = std::shared_ptr<DialogData>;

// A dialog's close callback: runs once the dialog has closed, been forgotten by the popup
// manager and POPUP_CLOSE_COMPLETE has been posted.
using DialogCallback = std::function<void()>;
