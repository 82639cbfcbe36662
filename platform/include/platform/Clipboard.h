#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text on the user's clipboard, as UTF-8. Until there is an application object it is empty and stays so.
std::string ClipboardText();
void SetClipboardText(std::string_view text);

} // namespace platform
