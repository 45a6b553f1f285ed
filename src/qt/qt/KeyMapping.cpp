#include "qt/KeyMapping.h"

#include "qt/CodePage932Text.h"
#include "text/ControlBytes.h"

namespace vosta::qt {

namespace {

struct KeyCode {
    int qtKey;
    VirtualKey virtualKey;
};

// The keys with a virtual-key code other than their character's.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, VirtualKey::Backspace},
    {Qt::Key_Tab, VirtualKey::Tab},
    {Qt::Key_Backtab, VirtualKey::Tab},
    {Qt::Key_Return, VirtualKey::Enter},
    {Qt::Key_Enter, VirtualKey::Enter},
    {Qt::Key_Escape, VirtualKey::Escape},
    {Qt::Key_Space, VirtualKey::Space},
    {Qt::Key_PageUp, VirtualKey::PageUp},
    {Qt::Key_PageDown, VirtualKey::PageDown},
    {Qt::Key_End, VirtualKey::End},
    {Qt::Key_Home, VirtualKey::Home},
    {Qt::Key_Left, VirtualKey::Left},
    {Qt::Key_Up, VirtualKey::Up},
    {Qt::Key_Right, VirtualKey::Right},
    {Qt::Key_Down, VirtualKey::Down},
    {Qt::Key_Insert, VirtualKey::Insert},
    {Qt::Key_Delete, VirtualKey::Delete},
};

// The character a key without printable text yields.
int ControlCharacterOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kCr;
        case Qt::Key_Backspace:
            return kBs;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kHt;
        case Qt::Key_Escape:
            return kEsc;
        default:
            return -1;
    }
}

}  // namespace

VirtualKey VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return CharacterKey(static_cast<char>(qtKey));  // Qt's codes of these are their capitals and digits
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<VirtualKey>(static_cast<int>(VirtualKey::F1) + (qtKey - Qt::Key_F1));
    for (const KeyCode& k : kKeyCodes) {
        if (k.qtKey == qtKey) return k.virtualKey;
    }
    return VirtualKey::None;
}

KeyChord ChordOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    return {VirtualKeyOf(qtKey), modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::ShiftModifier)};
}

KeyPress MapKeyPress(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    KeyPress press;
    if (modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier)) {
        press.forView = false;
        return press;
    }
    press.virtualKey = VirtualKeyOf(qtKey);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (ctrl && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Ctrl+letter is its control code (Ctrl+M is Enter), whatever the layout.
        press.bytes.push_back(static_cast<char>(qtKey - Qt::Key_A + 1));
        return press;
    }
    const int control = ControlCharacterOf(qtKey);
    if (!ctrl && control >= 0) {
        press.bytes.push_back(static_cast<char>(control));
        return press;
    }
    // Keys of their own (Delete, Home, the function keys ...) yield no character,
    // whatever text the system attaches to them.
    if (qtKey >= Qt::Key_Escape && qtKey < Qt::Key_unknown && control < 0) return press;
    // Ctrl with any other key yields what the keyboard layer makes of it, control
    // characters included. Under X11 and Wayland that is xkb's:
    //   Ctrl+[ 0x1B   Ctrl+\ 0x1C   Ctrl+] 0x1D   Ctrl+^ (Ctrl+6) 0x1E   Ctrl+_ (Ctrl+/) 0x1F
    //   Ctrl+Space 0x00   Ctrl+@ (Ctrl+2) 0x00   Ctrl+8 0x7F   Ctrl+3 to Ctrl+7 0x1B to 0x1F
    //   Ctrl+Enter 0x0D   Ctrl+Backspace 0x08   Ctrl+Tab 0x09   Ctrl+Escape 0x1B
    //   Ctrl with another digit or sign (Ctrl+1, Ctrl+-, Ctrl+,): the character itself
    if (!ctrl) {
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) return press;
        }
    }
    if (text.isEmpty()) return press;
    const std::optional<std::string> bytes = ToCodePage932(text);
    if (!bytes) {
        press.unrepresentable = true;
        return press;
    }
    press.bytes = *bytes;
    return press;
}

std::string CommittedBytes(const QString& text, int& skipped) {
    std::string bytes;
    skipped = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane comes as a surrogate pair.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::optional<std::string> one = ToCodePage932(text.mid(i, length));
        if (one) {
            bytes += *one;
        } else {
            ++skipped;
        }
        i += length - 1;
    }
    return bytes;
}

}  // namespace vosta::qt
