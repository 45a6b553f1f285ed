#include "qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <optional>

#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {

// The Qt clipboard of a kind; none for a primary selection the platform lacks.
std::optional<QClipboard::Mode> ModeOf(ClipboardKind kind) {
    if (kind == ClipboardKind::Clipboard) return QClipboard::Clipboard;
    if (QGuiApplication::clipboard()->supportsSelection()) return QClipboard::Selection;
    return std::nullopt;
}

}  // namespace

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

}  // namespace vosta::qt
