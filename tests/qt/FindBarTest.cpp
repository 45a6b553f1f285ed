// The find bar on the window: View > Find shows it with the typing in its
// field; what is typed goes to the core as code page 932 bytes and the match
// is drawn in its own colour; Enter, F3 and Shift+F3 step; the frame's
// paste key pastes into the field; Escape in the bar
// closes it and gives the keys back to the terminal. None of its keys
// reaches the controller.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "QtTests.h"
#include "WindowFixture.h"
#include "qt/FindBarWidget.h"
#include "qt/MainFrame.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

// The pixels of the canvas drawn in a colour.
int PixelsOf(QWidget* canvas, QRgb colour) {
    const QImage image = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) count += (line[x] | 0xFF000000u) == colour;
    }
    return count;
}

constexpr QRgb kCurrentMatch = 0xFFFF9900u;
constexpr QRgb kMatch = 0xFFFFFF00u;

class FindBarTest : public QObject {
    Q_OBJECT
private slots:
    void TypedTextIsFoundDrawnAndSteppedAndEscapeClosesTheBar();
    void JapaneseTextIsSoughtAsCodePage932();
};

void FindBarTest::TypedTextIsFoundDrawnAndSteppedAndEscapeClosesTheBar() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    QVERIFY(QTest::qWaitForWindowActive(&w.app->Frame()));
    const size_t connected = peer.ReceivedCount();
    peer.Send("one mark\r\ntwo\r\nthree mark\r\nnow");
    QVERIFY(WindowFixture::WaitFor([&] { return w.RowText(3) == "now"; }));
    TerminalCanvas* canvas = w.Canvas();
    FindBarWidget* bar = w.app->Frame().Finder();
    QVERIFY(!bar->isVisible());

    QAction* item = w.app->Frame().ItemOf(CommandId::Find);
    QVERIFY(item);
    item->trigger();
    QVERIFY(bar->isVisible());
    QVERIFY(WindowFixture::WaitFor([&] { return bar->Field()->hasFocus(); }));
    QVERIFY(bar->MatchCaseBox()->isChecked());
    QCOMPARE(bar->NextButton()->text(), QStringLiteral("Next"));

    QTest::keyClicks(bar->Field(), "mark");
    const TextFind& find = w.app->Shell().rendering.Find();
    QCOMPARE(find.Pattern().bytes, std::string("mark"));
    QCOMPARE(find.Current()->line, 2);  // the newest
    QVERIFY(w.Terminal().terminal.scroll.HistoryShown());
    QVERIFY(WindowFixture::WaitFor([&] { return PixelsOf(canvas, kCurrentMatch) > 0; }));
    QVERIFY(PixelsOf(canvas, kMatch) > 0);  // the other match

    QTest::keyClick(bar->Field(), Qt::Key_Return);  // next: round to the first
    QCOMPARE(find.Current()->line, 0);
    QTest::keyClick(bar->Field(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(find.Current()->line, 2);
    QTest::keyClick(canvas, Qt::Key_F3);  // the frame's shortcut, wherever the keys are
    QCOMPARE(find.Current()->line, 0);

    bar->Field()->setFocus();
    QTest::keyClicks(bar->Field(), "zz");
    QVERIFY(!find.Current());
    QVERIFY(!bar->NotFoundLabel()->text().isEmpty());

    // The frame's paste key pastes into the field, not to the controller.
    QApplication::clipboard()->setText(QStringLiteral("three"));
    bar->Field()->selectAll();
    QTest::keyClick(bar->Field(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(bar->Field()->text(), QStringLiteral("three"));
    QCOMPARE(find.Pattern().bytes, std::string("three"));
    QCOMPARE(find.Current()->line, 2);

    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(WindowFixture::WaitFor([&] { return canvas->hasFocus(); }));
    QVERIFY(WindowFixture::WaitFor([&] { return PixelsOf(canvas, kMatch) == 0; }));
    // Typing, Enter, F3 and Escape in the bar sent nothing; the terminal has the keys again.
    QCOMPARE(peer.ReceivedSince(connected), std::string());
    QTest::keyClick(canvas, Qt::Key_A);
    QVERIFY(peer.WaitUntilReceived(connected + 1));
    QCOMPARE(peer.ReceivedSince(connected), std::string("a"));
}

void FindBarTest::JapaneseTextIsSoughtAsCodePage932() {
    WindowFixture w("[Settings]\r\nLanguage=0\r\n");
    QVERIFY(QTest::qWaitForWindowActive(&w.app->Frame()));
    // エラーログ, then the current line
    w.Terminal().terminal.local.PutLocalText("\x83\x47\x83\x89\x81\x5b\x83\x8d\x83\x4f\n\r");
    w.app->Shell().OnCommand(CommandId::Find);
    FindBarWidget* bar = w.app->Frame().Finder();
    QCOMPARE(bar->NextButton()->text(), QString::fromUtf8("次へ"));
    QCOMPARE(bar->MatchCaseBox()->text(), QString::fromUtf8("大文字と小文字を区別"));
    bar->Field()->insert(QString::fromUtf8("ログ"));
    emit bar->Field()->textEdited(bar->Field()->text());  // as typed through an input method
    const TextFind& find = w.app->Shell().rendering.Find();
    QCOMPARE(find.Pattern().bytes, std::string("\x83\x8d\x83\x4f"));
    QVERIFY(find.Current());
    QCOMPARE(find.Current()->column, 6);
    // A character without a code page 932 form: nothing can match it.
    bar->Field()->insert(QString::fromUtf8("\u00e9"));
    emit bar->Field()->textEdited(bar->Field()->text());
    QVERIFY(!find.Current());
    QCOMPARE(bar->NotFoundLabel()->text(), QString::fromUtf8("見つかりません"));
    QCOMPARE(bar->Field()->text(), QString::fromUtf8("ログ\u00e9"));  // the field keeps what was typed
}

}  // namespace

QObject* NewFindBarTest() { return new FindBarTest; }

}  // namespace vosta::qt::test

#include "FindBarTest.moc"
