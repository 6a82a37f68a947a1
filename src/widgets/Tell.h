#pragma once

#include "platform/MessageKind.h"

class QString;

namespace kvor {

class MessageService;

// How the program reports a refusal or a failure: a beep, then a message box with OK.
void Tell(MessageService& messages, MessageKind kind, const QString& text);

} // namespace kvor
