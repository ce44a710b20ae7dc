// The desktop's clipboard, as UTF-8 text: what one program window copies another one (of
// this program or any other) can paste.
#pragma once

#include <string>

// False when the desktop would not take the text.
bool SetClipboardText(const std::string& text);
// Empty when the clipboard holds no text.
std::string ClipboardText();
