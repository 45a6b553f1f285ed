/*
 * Paints one line of text, cut to the widget's width with an ellipsis. The layout hears the full
 * text's width as the wish and a letter with an ellipsis as the least, and the cut is worked out
 * afresh at each paint, so a resize leaves nothing to bring up to date.
 */
#include "qt/ElidedLabel.h"

#include <QPainter>

namespace vosta::qt {

namespace {
constexpr int kMargin = 2;  // as a QLabel's text sits in a status bar
}

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // The wanted width follows the text, so the layout must ask again; update() alone only
    // repaints.
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text_, Qt::ElideRight, std::max(0, width() - 2 * kMargin));
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_) + 2 * kMargin, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("M\u2026")) + 2 * kMargin, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(kMargin, 0, -kMargin, 0), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace vosta::qt
