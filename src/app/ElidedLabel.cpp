#include "app/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace kvor {

TElidedLabel::TElidedLabel(QWidget* parent, const QString& name, Qt::TextElideMode mode)
    : QLabel(parent), m_mode(mode) {
    setObjectName(name);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString TElidedLabel::ShownText() const {
    return fontMetrics().elidedText(text(), m_mode, contentsRect().width());
}

QSize TElidedLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize TElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

void TElidedLabel::SetText(const QString& text) {
    setText(text);
    setToolTip(text);
}

void TElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}

} // namespace kvor
