#include "qt/KeyMapping.h"

#include "view/VirtualKeys.h"
#include "qt/CodePage932Text.h"

namespace vosta::qt {

namespace {

struct KeyCode {
    int qtKey;
    int virtualKey;
};

// The keys with a virtual-key code other than their character's.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Escape, 0x1B},  {Qt::Key_Space, 0x20},   {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},     {Qt::Key_Home, 0x24},    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},       {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, kKeyInsert},
    {Qt::Key_Delete, kKeyDelete},
};

// The character a key without printable text yields.
int ControlCharacterOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 0x09;
        case Qt::Key_Escape: return 0x1B;
        default: return -1;
    }
}

}  // namespace

int VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
    for (const KeyCode& k : kKeyCodes) {
        if (k.qtKey == qtKey) return k.virtualKey;
    }
    return 0;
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
