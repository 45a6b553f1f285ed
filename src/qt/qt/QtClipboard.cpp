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
    const std::optional<QClipboard::Mode> mode = ModeOf(kind);
    if (!mode) return pasted;
    // The UTF-16 text goes before the conversion: a large paste is held at
    // most twice at a time here (UTF-8 and the bytes made from it).
    const QByteArray utf8 = QGuiApplication::clipboard()->text(*mode).toUtf8();
    pasted.bytes = Utf8ToCodePage932LeavingOut(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                                               pasted.leftOut);
    return pasted;
}

}  // namespace vosta::qt
