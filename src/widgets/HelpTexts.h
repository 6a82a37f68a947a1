#pragma once

namespace kvor::HelpTexts {

// The item of the right-click menu that shows a control's popup, in every window.
inline constexpr const char* WhatsThis = "What's this?";

} // namespace kvor::HelpTexts
