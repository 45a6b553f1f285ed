#include "qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <optional>

#include "connection/PasteQueue.h"
#include "qt/CodePage932Text.h"
#include "window/WindowedTerminal.h"

namespace vosta::qt {

namespace {

// The Qt clipboard of a kind; none for a primary selection the platform lacks.
std::optional<QClipboard::Mode> ModeOf(ClipboardKind kind) {
    if (kind == ClipboardKind::Clipboard) return QClipboard::Clipboard;
    if (QGuiApplication::clipboard()->supportsSelection()) return QClipboard::Selection;
    return std::nullopt;
}

}  // namespace

QtClipboard::QtClipboard(WindowedTerminal& shell) : shell_(shell) {
    auto* timer = new QTimer;
    timer->setInterval(kPasteStepMilliseconds);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
        if (!shell_.OnPasteStep()) timer->stop();
    });
    steps_ = timer;
}

QtClipboard::~QtClipboard() { delete steps_.data(); }

void QtClipboard::Put(ClipboardKind kind, std::string_view text) {
    if (const std::optional<QClipboard::Mode> mode = ModeOf(kind))
        QGuiApplication::clipboard()->setText(FromCodePage932(text), *mode);
}

ClipboardText QtClipboard::Get(ClipboardKind kind) {
    ClipboardText pasted;
    if (const std::optional<QClipboard::Mode> mode = ModeOf(kind))
        pasted.bytes = ToCodePage932LeavingOut(QGuiApplication::clipboard()->text(*mode), pasted.leftOut);
    return pasted;
}

void QtClipboard::StartPasteSteps() {
    if (steps_ && !steps_->isActive()) steps_->start();
}

}  // namespace vosta::qt
