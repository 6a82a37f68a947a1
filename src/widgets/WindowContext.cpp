#include "widgets/WindowContext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kvor {

bool ClipboardOffersText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

} // namespace kvor
