#include "widgets/Tell.h"

#include "platform/MessageService.h"

namespace kvor {

void Tell(MessageService& messages, MessageKind kind, const QString& text) {
    messages.MessageBeep();
    messages.ShowMessage(kind, text, MessageButtons::Ok);
}

} // namespace kvor
