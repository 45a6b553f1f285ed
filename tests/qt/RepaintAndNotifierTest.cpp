// The window's side of a burst: repaint requests coalesce into one update()
// per pending paint, held to the frame except just after a typed key; the
// socket notifier holds back while a box of the receive pass runs its event
// loop, and a close unwatches from inside its own notification.

#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

#include "QtTests.h"
#include "WindowFixture.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

class RepaintAndNotifierTest : public QObject {
    Q_OBJECT
private slots:
    void RequestsCoalesceUntilThePaint();
    void ABurstAsksForFewUpdates();
    void AfterAKeyPaintsAreNotHeldToTheFrame();
    void ABoxInTheMiddleOfAPassHoldsTheSocketBack();
    void TheControllersCloseEndsTheConnection();
    void TheWaitHookPaintsAndTakesNothingElse();
};

void RepaintAndNotifierTest::RequestsCoalesceUntilThePaint() {
    WindowFixture w;
    QVERIFY(w.shown);
    QVERIFY(WindowFixture::WaitFor([&] { return !w.app->View().RepaintPending(); }));
    QTest::qWait(50);  // more than a frame since the last paint: the next request asks at once
    const long long before = w.app->View().UpdateCalls();
    for (int i = 0; i < 1000; ++i) w.app->View().InvalidateView(false);
    QCOMPARE(w.app->View().UpdateCalls(), before + 1);
    QVERIFY(w.app->View().RepaintPending());
    QVERIFY(WindowFixture::WaitFor([&] { return !w.app->View().RepaintPending(); }));  // the paint clears it
    // Right after a paint a request waits for the next frame, then asks once.
    for (int i = 0; i < 1000; ++i) w.app->View().InvalidateView(true);
    QCOMPARE(w.app->View().UpdateCalls(), before + 1);
    QVERIFY(WindowFixture::WaitFor([&] { return !w.app->View().RepaintPending(); }));
    QCOMPARE(w.app->View().UpdateCalls(), before + 2);
}

void RepaintAndNotifierTest::ABurstAsksForFewUpdates() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    const long long before = w.app->View().UpdateCalls();
    std::string lines;
    for (int i = 0; i < 400; ++i) lines += "line " + std::to_string(i) + " of the burst, some 40 bytes long\r\n";
    lines += "end";
    peer.Send(lines);
    QVERIFY(WindowFixture::WaitFor([&] { return w.RowText(w.Doc().cursorRow) == "end"; }));
    // Every stored byte asked for a repaint; the window asked Qt at most
    // once per paint. Without the flag this would be the byte count.
    const long long updates = w.app->View().UpdateCalls() - before;
    QVERIFY2(updates * 100 < static_cast<long long>(lines.size()), qPrintable(QString::number(updates)));
}

void RepaintAndNotifierTest::AfterAKeyPaintsAreNotHeldToTheFrame() {
    WindowFixture w;
    QVERIFY(w.shown);
    ViewWindow& view = w.app->View();
    QVERIFY(WindowFixture::WaitFor([&] { return !view.RepaintPending(); }));
    // Right after a paint a request is held back to the frame...
    view.RepaintNow();
    const long long before = view.UpdateCalls();
    view.InvalidateView(false);
    QCOMPARE(view.UpdateCalls(), before);
    // ...until a key is typed: the next request, the echo's, asks at once
    // instead of joining the held one.
    QTest::keyClick(w.Canvas(), Qt::Key_A);
    view.InvalidateView(false);
    QCOMPARE(view.UpdateCalls(), before + 1);
    for (int i = 0; i < 1000; ++i) view.InvalidateView(false);  // and still coalesces
    QCOMPARE(view.UpdateCalls(), before + 1);
    // Within the key's window a request right after a paint asks at once too.
    QVERIFY(WindowFixture::WaitFor([&] { return !view.RepaintPending(); }));
    view.InvalidateView(false);
    QCOMPARE(view.UpdateCalls(), before + 2);
    QVERIFY(WindowFixture::WaitFor([&] { return !view.RepaintPending(); }));

    // Past the window the frame pacing is back.
    QTest::qWait(ViewWindow::kEchoWindowMs + 20);
    view.RepaintNow();
    const long long later = view.UpdateCalls();
    view.InvalidateView(false);
    QCOMPARE(view.UpdateCalls(), later);
    QVERIFY(WindowFixture::WaitFor([&] { return view.UpdateCalls() == later + 1; }));  // the frame's update

    // A key while a paint is held leaves that paint due when no echo comes.
    view.RepaintNow();
    const long long held = view.UpdateCalls();
    view.InvalidateView(false);
    QTest::keyClick(w.Canvas(), Qt::Key_B);
    QCOMPARE(view.UpdateCalls(), held);
    QVERIFY(WindowFixture::WaitFor([&] { return view.UpdateCalls() == held + 1; }));
}

void RepaintAndNotifierTest::ABoxInTheMiddleOfAPassHoldsTheSocketBack() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    const int fd = w.Terminal().view.socket->Fd();
    QString text;
    bool heldWhileShown = false;
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        text = box->text();
        peer.Send("more");  // arrives while the box's loop runs
        peer.WaitUntilFlushed();
        QTest::qWait(200);
        heldWhileShown = !w.app->Notifier().IsEnabled(fd);
        box->accept();
    });
    peer.Send(
        "before\x05\x1a"
        "after");  // ENQ SUB: a protocol fault, shown in a box
    QVERIFY(WindowFixture::WaitFor([&] { return w.RowText(0).find("more") != std::string::npos; }, 8000));
    QVERIFY2(text.startsWith("(-507)"), qPrintable(text));
    QVERIFY(heldWhileShown);
    QCOMPARE(w.RowText(0), std::string("beforeaftermore"));  // in order, nothing twice
    QVERIFY(w.app->Notifier().IsEnabled(fd));
}

void RepaintAndNotifierTest::TheControllersCloseEndsTheConnection() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    const int fd = w.Terminal().view.socket->Fd();
    peer.Send(">");
    peer.Close();
    QVERIFY(WindowFixture::WaitFor([&] { return !w.Doc().connected; }));
    QVERIFY(!w.app->Notifier().IsWatched(fd));
    QCOMPARE(w.RowText(1), std::string("VostaTCP)Communication error."));
    QCOMPARE(w.RowText(2), std::string("VostaTCP)Connection closed."));
    QTest::qWait(50);  // the deleted notifier's last events pass without harm
}

void RepaintAndNotifierTest::TheWaitHookPaintsAndTakesNothingElse() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    w.Canvas()->setFocus();
    peer.Send(">");
    QVERIFY(WindowFixture::WaitFor([&] { return w.RowText(0) == ">"; }));
    QVERIFY(WindowFixture::WaitFor([&] { return !w.app->View().RepaintPending(); }));
    QTest::qWait(50);

    // What the hook finds while a send or a connection attempt blocks: a
    // repaint due, a key typed, the controller's next bytes waiting.
    w.app->View().InvalidateView(false);
    QCoreApplication::postEvent(w.Canvas(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    peer.Send("more");
    QVERIFY(peer.WaitUntilFlushed());
    QTest::qSleep(100);  // the bytes are in the terminal's socket
    w.app->View().PumpPaintEvents();
    QVERIFY(!w.app->View().RepaintPending());  // painted
    QTest::qSleep(100);
    QCOMPARE(peer.ReceivedSince(3), std::string());  // the key is not taken
    QCOMPARE(w.RowText(0), std::string(">"));        // nor the bytes

    // Back in the event loop both go their way.
    QVERIFY(WindowFixture::WaitFor([&] { return w.RowText(0) == ">more" && peer.ReceivedSince(3) == "a"; }));
}

}  // namespace

QObject* NewRepaintAndNotifierTest() { return new RepaintAndNotifierTest; }

}  // namespace vosta::qt::test

#include "RepaintAndNotifierTest.moc"
