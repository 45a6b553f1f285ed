// Qt's key events as the terminal takes them: the mapping table, and keys
// typed into the real view of a connected terminal, as the controller
// receives them over loopback TCP.

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include "QtTests.h"
#include "WindowFixture.h"
#include "connection/VirtualKeys.h"
#include "qt/KeyMapping.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

// Two of the tests call the mapping functions directly, with no window; the other two build a
// WindowFixture and a ScriptedPeer and check what arrives at the peer. Qt Test runs the private
// slots in the order they are declared, and each builds its own fixture, so no connection, focus
// or beep count carries over from one to the next.
class KeyMappingTest : public QObject {
    Q_OBJECT
private slots:
    void KeyPressesMapToKeyDownAndCharacterBytes();
    void InputMethodTextGoesOutAsCodePage932();
    void ACharacterWithoutACodePage932FormBeepsOnlyWhileConnected();
    void TheViewSendsWhatTheKeysYieldAndTheFrameKeepsItsShortcuts();
};

// Each row is one key event, given to MapKeyPress as key, modifiers and text, and the four fields
// of the result are compared with the row. A failed check ends the function at once, naming the
// row through its what text, so the rows behind it are not tried in that run.
void KeyMappingTest::KeyPressesMapToKeyDownAndCharacterBytes() {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The text the key event carries. Where it is empty with Ctrl and a letter, the byte has
        // to come from the letter itself: T is 0x54, its low five bits are 0x14. Where it is not
        // empty it is still not always sent: Delete carries 0x7F and yields no byte.
        QString text;
        // False for keys the view leaves to others. Such rows expect no virtual key and no bytes
        // even when the event has text, as Alt+C has with "c".
        bool forView;
        VirtualKey virtualKey;
        // A std::string, so that a NUL counts as a byte: Ctrl+Space expects a length of one. It is
        // written std::string(1, '\0') because a literal "\0" would convert to an empty string,
        // the same as no output.
        std::string bytes;
        // Separates the two reasons for empty bytes: F1 has no character at all and gives false,
        // while ŵ is a character that code page 932 lacks and gives true.
        bool unrepresentable;
    } cases[] = {
        {"left arrow", Qt::Key_Left, none, "", true, VirtualKey::Left, "", false},
        {"up arrow", Qt::Key_Up, none, "", true, VirtualKey::Up, "", false},
        {"right arrow", Qt::Key_Right, none, "", true, VirtualKey::Right, "", false},
        {"down arrow", Qt::Key_Down, none, "", true, VirtualKey::Down, "", false},
        {"a letter", Qt::Key_A, none, "a", true, CharacterKey('A'), "a", false},
        {"a capital", Qt::Key_A, Qt::ShiftModifier, "A", true, CharacterKey('A'), "A", false},
        {"a digit", Qt::Key_7, none, "7", true, CharacterKey('7'), "7", false},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", true, CharacterKey('C'), "\x03", false},
        {"Ctrl+T as the left arrow's byte", Qt::Key_T, Qt::ControlModifier, "", true, CharacterKey('T'), "\x14", false},
        {"Ctrl+M is Enter", Qt::Key_M, Qt::ControlModifier, "\r", true, CharacterKey('M'), "\r", false},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "", true, CharacterKey('Z'), "\x1a",
         false},
        // Ctrl with any other key: the character the keyboard layer yields,
        // here as xkb yields it under X11 (the text of each key event).
        {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", true, VirtualKey::None, "\x1b", false},
        {"Ctrl+\\", Qt::Key_Backslash, Qt::ControlModifier, "\x1c", true, VirtualKey::None, "\x1c", false},
        {"Ctrl+]", Qt::Key_BracketRight, Qt::ControlModifier, "\x1d", true, VirtualKey::None, "\x1d", false},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)), true, VirtualKey::Space,
         std::string(1, '\0'), false},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, "\r", true, VirtualKey::Enter, "\r", false},
        {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "\r", true, VirtualKey::Enter,
         "\r", false},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "\b", true, VirtualKey::Backspace, "\b", false},
        {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, QString(QChar(0)), true, CharacterKey('2'), std::string(1, '\0'),
         false},
        {"Ctrl+Shift+2 (@)", Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0)), true,
         VirtualKey::None, std::string(1, '\0'), false},
        {"Ctrl+6", Qt::Key_6, Qt::ControlModifier, "\x1e", true, CharacterKey('6'), "\x1e", false},
        {"Ctrl+/", Qt::Key_Slash, Qt::ControlModifier, "\x1f", true, VirtualKey::None, "\x1f", false},
        {"Ctrl+8", Qt::Key_8, Qt::ControlModifier, "\x7f", true, CharacterKey('8'), "\x7f", false},
        {"Ctrl+1 is the digit", Qt::Key_1, Qt::ControlModifier, "1", true, CharacterKey('1'), "1", false},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "\t", true, VirtualKey::Tab, "\t", false},
        {"Ctrl+Escape", Qt::Key_Escape, Qt::ControlModifier, "\x1b", true, VirtualKey::Escape, "\x1b", false},
        {"Ctrl+Delete yields no character", Qt::Key_Delete, Qt::ControlModifier, "\x7f", true, VirtualKey::Delete, "",
         false},
        {"Ctrl+F1 neither", Qt::Key_F1, Qt::ControlModifier, "", true, VirtualKey::F1, "", false},
        {"Ctrl with a key that yields nothing", Qt::Key_Comma, Qt::ControlModifier, "", true, VirtualKey::None, "",
         false},
        {"Ctrl with no code page 932 form", 0, Qt::ControlModifier, QString::fromUtf8("ŵ"), true, VirtualKey::None, "",
         true},
        {"Alt+C goes to the menu", Qt::Key_C, Qt::AltModifier, "c", false, VirtualKey::None, "", false},
        {"Alt+Ctrl+C too", Qt::Key_C, Qt::AltModifier | Qt::ControlModifier, "", false, VirtualKey::None, "", false},
        {"Meta+E to the desktop", Qt::Key_E, Qt::MetaModifier, "e", false, VirtualKey::None, "", false},
        {"Enter", Qt::Key_Return, none, "\r", true, VirtualKey::Enter, "\r", false},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", true, VirtualKey::Enter, "\r", false},
        {"Backspace", Qt::Key_Backspace, none, "\b", true, VirtualKey::Backspace, "\b", false},
        {"Tab", Qt::Key_Tab, none, "\t", true, VirtualKey::Tab, "\t", false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", true, VirtualKey::Tab, "\t", false},
        {"Escape", Qt::Key_Escape, none, "\x1b", true, VirtualKey::Escape, "\x1b", false},
        {"Delete yields no character", Qt::Key_Delete, none, "\x7f", true, VirtualKey::Delete, "", false},
        {"Home", Qt::Key_Home, none, "", true, VirtualKey::Home, "", false},
        {"Page Down", Qt::Key_PageDown, none, "", true, VirtualKey::PageDown, "", false},
        {"F1", Qt::Key_F1, none, "", true, VirtualKey::F1, "", false},
        {"F12", Qt::Key_F12, none, "", true, VirtualKey::F12, "", false},
        // F3 and Shift+F3 sent nothing before they were the find's shortcuts.
        {"F3", Qt::Key_F3, none, "", true, VirtualKey::F3, "", false},
        {"Shift+F3", Qt::Key_F3, Qt::ShiftModifier, "", true, VirtualKey::F3, "", false},
        {"keypad digit", Qt::Key_5, Qt::KeypadModifier, "5", true, CharacterKey('5'), "5", false},
        {"katakana typed directly", 0, none, QString::fromUtf8("ア"), true, VirtualKey::None, "\x83\x41", false},
        {"half-width katakana", 0, none, QString::fromUtf8("ｱ"), true, VirtualKey::None, "\xb1", false},
        {"a character with no code page 932 form", 0, none, QString::fromUtf8("ŵ"), true, VirtualKey::None, "", true},
    };
    for (const auto& c : cases) {
        // Only plain values go in, so the table needs neither a focused widget nor a connection.
        const KeyPress press = MapKeyPress(c.key, c.modifiers, c.text);
        QVERIFY2(press.forView == c.forView, c.what);
        QVERIFY2(press.virtualKey == c.virtualKey, c.what);
        QVERIFY2(press.bytes == c.bytes, c.what);
        QVERIFY2(press.unrepresentable == c.unrepresentable, c.what);
    }
    // The shortcut table sees the modifiers as they are.
    const KeyChord altC = ChordOf(Qt::Key_C, Qt::AltModifier);
    // MapKeyPress gives VirtualKey::None for this same Alt+C, since the view is not to have it;
    // ChordOf still names the key, or no shortcut with Alt could be matched.
    QCOMPARE(altC.virtualKey, CharacterKey('C'));
    QVERIFY(altC.alt && !altC.ctrl && !altC.shift);
    const KeyChord shiftInsert = ChordOf(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(shiftInsert.virtualKey, VirtualKey::Insert);
    QVERIFY(shiftInsert.shift && !shiftInsert.alt);
}

void KeyMappingTest::InputMethodTextGoesOutAsCodePage932() {
    // Starts at a value that no count can have, so the 0 expected below shows that CommittedBytes
    // writes it even when nothing is skipped.
    int skipped = -1;
    // Two bytes for each character, lead byte first: 漢 is 8A BF and 字 is 8E 9A.
    QCOMPARE(CommittedBytes(QString::fromUtf8("漢字"), skipped), std::string("\x8a\xbf\x8e\x9a"));
    QCOMPARE(skipped, 0);
    // An emoji (a surrogate pair) and a letter outside the code page are
    // skipped one character each; the rest goes out.
    QCOMPARE(CommittedBytes(QString::fromUtf8("aŵ😀bｶ"), skipped), std::string("ab\xb6"));
    // The text has six UTF-16 units, two of them the emoji's. Counting units would give 3;
    // counting characters gives ŵ and the emoji, 2. The count also starts afresh with each call.
    QCOMPARE(skipped, 2);
}

void KeyMappingTest::ACharacterWithoutACodePage932FormBeepsOnlyWhileConnected() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.shown);
    TerminalCanvas* canvas = w.Canvas();
    canvas->setFocus();
    // Offers the same character by both routes, a key press and an input method commit, so one
    // call is good for two beeps. sendEvent delivers before it returns, which lets the events live
    // on the stack and the beeps be read straight afterwards.
    const auto typeUnrepresentable = [&] {
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ŵ"));
        QCoreApplication::sendEvent(canvas, &typed);
        QInputMethodEvent committed;
        committed.setCommitString(QString::fromUtf8("ŵ"));
        QCoreApplication::sendEvent(canvas, &committed);
    };
    typeUnrepresentable();
    QCOMPARE(w.app->View().Beeps(), 0);  // not connected: nothing is sounded either
    QVERIFY(w.Connect(peer));
    typeUnrepresentable();
    QCOMPARE(w.app->View().Beeps(), 2);  // connected: a beep each, and nothing sent
    // A marker that can be sent. Bytes arrive in order, so anything sent for ŵ would stand in
    // front of it.
    QTest::keyClick(canvas, Qt::Key_Exclam);
    // The test counts the first three bytes as received before any typing, so the marker is the
    // fourth and the comparison starts at offset 3.
    QVERIFY(peer.WaitUntilReceived(4));
    QCOMPARE(peer.ReceivedSince(3), std::string("!"));
}

void KeyMappingTest::TheViewSendsWhatTheKeysYieldAndTheFrameKeepsItsShortcuts() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.shown);
    QVERIFY(w.Connect(peer));
    TerminalCanvas* canvas = w.Canvas();
    // Without the focus here at the start, the check at the end could not show that no key moved
    // it away.
    canvas->setFocus();

    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);     // 0x03
    QTest::keyClick(canvas, Qt::Key_C, Qt::AltModifier);         // a shortcut: nothing
    QTest::keyClick(canvas, Qt::Key_V, Qt::AltModifier);         // a shortcut: nothing
    QTest::keyClick(canvas, Qt::Key_Insert, Qt::ShiftModifier);  // a shortcut: nothing
    QTest::keyClick(canvas, Qt::Key_F6);                         // a shortcut: nothing
    QTest::keyClick(canvas, Qt::Key_F3, Qt::ControlModifier);    // no shortcut, still nothing
    QTest::keyClick(canvas, Qt::Key_Left);                       // 0x14
    QTest::keyClick(canvas, Qt::Key_Tab);                        // 0x09, not a focus move
    QTest::keyClick(canvas, Qt::Key_Delete);                     // nothing
    QTest::keyClicks(canvas, "ok");
    // Ctrl+[ and Ctrl+Space, with the text the keyboard layer gives them.
    for (const auto& [key, text] :
         {std::pair{Qt::Key_BracketLeft, QString(QChar(0x1B))}, std::pair{Qt::Key_Space, QString(QChar(0))}}) {
        // Built by hand so that the test decides the text of the event, which is what Ctrl+[ gets
        // its byte from.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QCoreApplication::sendEvent(canvas, &press);
    }
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("漢"));  // lead and trail byte
    QCoreApplication::sendEvent(canvas, &committed);
    QInputMethodEvent none;
    none.setCommitString(QString::fromUtf8("ŵ"));  // a beep, nothing sent
    QCoreApplication::sendEvent(canvas, &none);
    QTest::keyClick(canvas, Qt::Key_Exclam, Qt::NoModifier);  // the marker behind them

    // Ten bytes in all. The NUL is added as a char because inside the literal it would end the
    // string there and drop what follows.
    const std::string expected = std::string("\x03\x14\x09ok\x1b") + '\0' + "\x8a\xbf!";
    // Three earlier bytes and the ten expected ones make 13.
    QVERIFY(peer.WaitUntilReceived(3 + expected.size()));
    // The wait above is satisfied by the 13th byte; the pause gives a surplus byte time to arrive,
    // so that the comparison would show it.
    QTest::qWait(100);  // nothing more follows
    QCOMPARE(peer.ReceivedSince(3), expected);
    QVERIFY(canvas->hasFocus());
    QVERIFY(w.Doc().connected);
}

}  // namespace

// The class is in an unnamed namespace, so other files create it through this function. The object
// has no parent, and the caller has to delete it.
QObject* NewKeyMappingTest() { return new KeyMappingTest; }

}  // namespace vosta::qt::test

#include "KeyMappingTest.moc"
