#pragma once
// The app's page in the store it was installed from: Google Play, or the Amazon Appstore on an
// Amazon device. Main thread only.
#include <string>

namespace AppStorePage {

std::string Address();
// Opens the page through the system.
void Open();

} // namespace AppStorePage
