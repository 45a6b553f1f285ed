// Two tabs of the window, each connected to a scripted controller of its
// own over loopback: a wait in one tab (the echo of a command line it
// rewrote, a send its controller holds up) keeps the other tab served, its
// bytes interpreted and its answers sent; keys go to the tab shown alone.

#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <vector>

#include "QtTests.h"
#include "WindowFixture.h"
#include "support/TransferPackets.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

// The controller's request for the terminal type, and the terminal's answer.
const std::string kTypeRequest("\xFF\xFA\x18\x01\xFF\xF0", 6);
const std::string kTypeAnswer("\xFF\xFA\x18\x00VT100\xFF\xF0", 11);

class TabsTest : public QObject {
    Q_OBJECT
private slots:
    void TheEchoWaitOfOneTabServesTheOther();
    void ASendHeldByOneControllerServesTheOtherTab();
    void KeysGoToTheShownTabAlone();
    void ABoxOfAHiddenTabComesOverThatTab();
    void AHiddenTabReadsAFrameAtATimeUnlessAnAnswerWaits();
};

// The fixture's first tab on `first`, a second tab opened on `second` and
// shown, its offer received.
bool OpenSecondTab(WindowFixture& w, ScriptedPeer& first, ScriptedPeer& second) {
    if (!w.Connect(first)) return false;
    w.app->Window().OpenTab(HostEntry{"127.0.0.1", "TWO"}, second.Port());
    return w.app->Window().Count() == 2 && w.app->Tab(1).terminal.doc.connected && second.WaitUntilReceived(3) &&
           w.app->Pages()->tabBar()->isVisible();
}

std::string RowOf(VostaTerminal& terminal, int row) {
    std::string text(reinterpret_cast<const char*>(terminal.doc.ScreenRow(row)), kColumns);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void TabsTest::TheEchoWaitOfOneTabServesTheOther() {
    ScriptedPeer first;
    ScriptedPeer second;
    WindowFixture w;
    QVERIFY(OpenSecondTab(w, first, second));
    w.app->Window().Show(0);
    // The first controller echoes the rewritten line's LF only once the
    // second tab has answered its controller: a window that served nobody
    // while the first tab waits would let the wait run out first.
    second.SetAnswer([&first](uint8_t byte) {
        if (byte == 0xF0) first.Send("\r\n");
        return std::string();
    });
    // The first echoes what is typed at its prompt, but not the rewritten line.
    bool rewriting = false;
    first.SetAnswer([&first, &second, &rewriting](uint8_t byte) {
        if (byte == 0x18) {  // CAN: the rewritten line follows
            rewriting = true;
            second.Send(kTypeRequest + "served");
        }
        return !rewriting && byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte)) : std::string();
    });
    VostaTerminal& waiting = w.app->Tab(0).terminal;
    first.Send(">");
    QVERIFY(WindowFixture::WaitFor([&] { return RowOf(waiting, 0) == ">"; }));
    TerminalCanvas* canvas = w.app->Tab(0).view.Canvas();
    canvas->setFocus();
    QTest::keyClicks(canvas, "save p1");
    QVERIFY(WindowFixture::WaitFor([&] { return RowOf(waiting, 0) == ">save p1"; }));
    QTest::keyClick(canvas, Qt::Key_Return);  // returns once the echo wait has ended
    // No turn of the event loop since: all of it happened inside the wait.
    QCOMPARE(RowOf(w.app->Tab(1).terminal, 0), std::string("served"));
    QVERIFY(second.ReceivedSince(3) == kTypeAnswer);
    QVERIFY(first.Received().find("save p1\r\n") != std::string::npos);
}

void TabsTest::ASendHeldByOneControllerServesTheOtherTab() {
    ScriptedPeer first;
    ScriptedPeer second;
    first.SetReceiveBufferSize(4096);
    WindowFixture w;
    QVERIFY(OpenSecondTab(w, first, second));
    w.app->Window().Show(0);
    first.SetReading(false);
    // The held send ends when the first controller goes, which it does once
    // the second tab has answered: only a window that serves the second tab
    // during the send ends it before the send's own limit.
    second.SetAnswer([&first](uint8_t byte) {
        if (byte == 0xF0) first.Close(/*reset=*/true);
        return std::string();
    });
    second.Send(kTypeRequest + "served");
    const std::vector<uint8_t> big(64 * 1024 * 1024, 'x');  // more than the socket buffers hold
    VostaTerminal& held = w.app->Tab(0).terminal;
    QCOMPARE(held.view.SendBuffer(big.data(), static_cast<int>(big.size())), -1);
    QCOMPARE(RowOf(w.app->Tab(1).terminal, 0), std::string("served"));
    QVERIFY(second.ReceivedSince(3) == kTypeAnswer);
    QVERIFY(WindowFixture::WaitFor([&] { return !held.doc.connected; }));
    QVERIFY(w.app->Tab(1).terminal.doc.connected);
}

void TabsTest::KeysGoToTheShownTabAlone() {
    ScriptedPeer first;
    ScriptedPeer second;
    WindowFixture w;
    QVERIFY(OpenSecondTab(w, first, second));
    QCOMPARE(w.app->Pages()->currentIndex(), 1);
    QTest::keyClicks(w.app->Tab(1).view.Canvas(), "two");
    QVERIFY(second.WaitUntilReceived(std::string("two")));
    QTest::keyClick(w.app->Tab(1).view.Canvas(), Qt::Key_F6);  // the frame's: the next tab, the first
    QCOMPARE(w.app->Window().ShownIndex(), 0);
    QCOMPARE(w.app->Pages()->currentIndex(), 0);
    QVERIFY(w.app->Tab(0).view.Canvas()->hasFocus() || !QApplication::focusWidget());
    QTest::keyClicks(w.app->Tab(0).view.Canvas(), "one");
    QVERIFY(first.WaitUntilReceived(std::string("one")));
    QTest::keyClick(w.app->Tab(0).view.Canvas(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(w.app->Window().ShownIndex(), 1);
    QTest::qWait(100);
    QCOMPARE(first.ReceivedSince(3), std::string("one"));
    QCOMPARE(second.ReceivedSince(3), std::string("two"));
}

void TabsTest::ABoxOfAHiddenTabComesOverThatTab() {
    ScriptedPeer first;
    ScriptedPeer second;
    WindowFixture w;
    QVERIFY(OpenSecondTab(w, first, second));
    QCOMPARE(w.app->Window().ShownIndex(), 1);
    QString text;
    int shownUnderTheBox = -1;
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        text = box->text();
        shownUnderTheBox = w.app->Pages()->currentIndex();
        box->accept();
    });
    first.Send("\x05\x1a");  // ENQ SUB: a protocol fault of the first tab's controller, in a box
    QVERIFY(WindowFixture::WaitFor([&] { return !text.isEmpty(); }, 8000));
    QVERIFY2(text.startsWith("(-507)"), qPrintable(text));
    QCOMPARE(shownUnderTheBox, 0);
    QCOMPARE(w.app->Window().ShownIndex(), 0);
}

// After each receive pass, whether the tab's socket is looked at again at
// once: asked right after the notification that ran the pass.
class NotifierAfterPass : public ConnectionObserver {
public:
    NotifierAfterPass(TerminalTab& tab) : tab_(tab) { tab_.terminal.view.AddObserver(*this); }
    ~NotifierAfterPass() override { tab_.terminal.view.RemoveObserver(*this); }
    void OnReceivePassEnded() override {
        const int fd = tab_.terminal.view.socket ? tab_.terminal.view.socket->Fd() : -1;
        QTimer::singleShot(0, [this, fd] { enabledAfter.push_back(tab_.notifier.IsEnabled(fd)); });
    }
    std::vector<bool> enabledAfter;

private:
    TerminalTab& tab_;
};

void TabsTest::AHiddenTabReadsAFrameAtATimeUnlessAnAnswerWaits() {
    ScriptedPeer first;
    ScriptedPeer second;
    WindowFixture w;
    QVERIFY(OpenSecondTab(w, first, second));
    TerminalTab& hidden = w.app->Tab(0);
    const int fd = hidden.terminal.view.socket->Fd();
    NotifierAfterPass after(hidden);
    // Hidden and idle: held for a frame after its pass, then looked at again.
    first.Send("behind");
    QVERIFY(WindowFixture::WaitFor([&] { return !after.enabledAfter.empty(); }));
    QCOMPARE(after.enabledAfter.front(), false);
    QVERIFY(WindowFixture::WaitFor([&] { return hidden.notifier.IsEnabled(fd); }));
    QCOMPARE(RowOf(hidden.terminal, 0), std::string("behind"));
    // A save begun: every packet is read at once, as the controller waits on its answer.
    hidden.terminal.transfer.SetTransferDirectory(w.dir.Path().string() + "/");
    after.enabledAfter.clear();
    first.Send(vosta::test::Packet('B', "behind.as"));
    QVERIFY(WindowFixture::WaitFor([&] { return !after.enabledAfter.empty(); }));
    QVERIFY(hidden.terminal.transfer.File().IsOpen());
    QCOMPARE(after.enabledAfter.front(), true);
    QVERIFY(first.WaitUntilReceived(vosta::test::Answer('B', 0)));
    // Shown, it is never held.
    first.Send(vosta::test::Packet('E'));
    QVERIFY(WindowFixture::WaitFor([&] { return !hidden.terminal.transfer.File().IsOpen(); }));
    w.app->Window().Show(0);
    QVERIFY(WindowFixture::WaitFor([&] { return hidden.notifier.IsEnabled(fd); }));  // the last frame's hold over
    QTest::qWait(20);                                                                // the last pass's question asked
    after.enabledAfter.clear();
    first.Send("front");
    QVERIFY(WindowFixture::WaitFor([&] { return !after.enabledAfter.empty(); }));
    QCOMPARE(after.enabledAfter.front(), true);
}

}  // namespace

QObject* NewTabsTest() { return new TabsTest; }

}  // namespace vosta::qt::test

#include "TabsTest.moc"
