// The status bar under the grid on Qt's offscreen platform: the texts the
// core gives it in both languages, a load's share in its bar, the grid's
// rows from the view's own height whether the bar shows or not, the three
// check items triggered from the menus and stored in the settings file, and
// the automatic reconnection after the controller's close on its real timer.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "QtTests.h"
#include "WindowFixture.h"
#include "qt/ElidedLabel.h"
#include "support/TransferPackets.h"

namespace vosta::qt::test {
namespace {

using vosta::test::Answer;
using vosta::test::Packet;
using vosta::test::ScriptedPeer;

// The frame's item of the command, when one of its bar's drop-downs holds it.
QAction* ItemOf(const MainFrame& frame, CommandId command) {
    QAction* item = frame.ItemOf(command);
    for (QAction* popup : frame.menuBar()->actions()) {
        if (popup->menu() && popup->menu()->actions().contains(item)) return item;
    }
    return nullptr;
}

class StatusBarTest : public QObject {
    Q_OBJECT
private slots:
    void TheBarSaysTheConnectionAndTheLogInTheLanguage_data();
    void TheBarSaysTheConnectionAndTheLogInTheLanguage();
    void ALoadShowsItsFiguresAndItsShare();
    void APasteShowsItsLinesUntilEscapeOrCtrlCEndsIt();
    void TheGridsRowsComeFromTheViewsOwnHeight();
    void TheCheckItemsAreStoredInTheSettingsFile();
    void AfterTheControllersCloseTheSameHostIsConnectedAgain();
};

void StatusBarTest::TheBarSaysTheConnectionAndTheLogInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("notConnected");
    QTest::addColumn<QString>("connected");  // a pattern
    QTest::addColumn<QString>("logOff");
    QTest::addColumn<QString>("logOn");
    QTest::newRow("English") << "1"
                             << "Not connected"
                             << "^Connected to 127\\.0\\.0\\.1 \\(SIM\\) since \\d\\d:\\d\\d:\\d\\d$"
                             << "Log: off"
                             << "Log: run.log";
    QTest::newRow("Japanese") << "0" << QString::fromUtf8("未接続")
                              << QString::fromUtf8(
                                     "^127\\.0\\.0\\.1 \\(SIM\\) に接続中 \\(\\d\\d:\\d\\d:\\d\\d から\\)$")
                              << QString::fromUtf8("ログ: オフ") << QString::fromUtf8("ログ: run.log");
}

void StatusBarTest::TheBarSaysTheConnectionAndTheLogInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, notConnected);
    QFETCH(QString, connected);
    QFETCH(QString, logOff);
    QFETCH(QString, logOn);
    ScriptedPeer peer;
    WindowFixture w("[Settings]\r\nLanguage=" + language.toStdString() + "\r\n");
    MainFrame& frame = w.app->Frame();
    QVERIFY(frame.statusBar()->isVisible());
    QCOMPARE(frame.ConnectionField()->text(), notConnected);
    QCOMPARE(frame.LoggingField()->text(), logOff);
    QVERIFY(!frame.TransferField()->isVisible());
    QVERIFY(!frame.ShareField()->isVisible());

    QVERIFY(w.Connect(peer));
    QVERIFY2(QRegularExpression(connected).match(frame.ConnectionField()->text()).hasMatch(),
             qPrintable(frame.ConnectionField()->text()));
    QVERIFY(w.Terminal().log.Open(w.dir.PathOf("run.log")));
    w.app->Shell().status.Update();
    QCOMPARE(frame.LoggingField()->text(), logOn);
}

void StatusBarTest::ALoadShowsItsFiguresAndItsShare() {
    ScriptedPeer peer;
    WindowFixture w;
    w.dir.Write("prog.as", std::string(4096, 'x'));
    w.Terminal().transfer.SetTransferDirectory(w.dir.Path().string() + "/");
    QVERIFY(w.Connect(peer));
    MainFrame& frame = w.app->Frame();
    peer.Send(Packet('A', "prog.as"));
    QVERIFY(WindowFixture::WaitFor([&] { return frame.TransferField()->isVisible(); }));
    // The figures, then the busy mark, which turns on its own timer: any of its four steps.
    const QString loading = frame.TransferField()->text();
    QVERIFY2(loading.size() == 42 &&
                 loading.startsWith(QStringLiteral("Loading \"prog.as\": 0 of 4,096 bytes (0%) ")) &&
                 QStringLiteral("|/-\\").contains(loading.back()),
             qPrintable(loading));
    QVERIFY(frame.ShareField()->isVisible());
    QCOMPARE(frame.ShareField()->value(), 0);

    for (int block = 0; block < 4; ++block) peer.Send(Packet('C'));
    QVERIFY(WindowFixture::WaitFor([&] { return frame.ShareField()->value() == 50; }));
    // The rate joins the figures once the load has run 100 ms (the core's
    // tables test it), which a quick peer may not reach: only the figures here.
    QVERIFY2(frame.TransferField()->text().startsWith("Loading \"prog.as\": 2,048 of 4,096 bytes (50%)"),
             qPrintable(frame.TransferField()->text()));
    // In a bar too narrow for every field the connection gives way: the
    // transfer's text shows whole, the connection's beginning with an ellipsis.
    frame.resize(560, frame.height());
    QVERIFY(WindowFixture::WaitFor([&] { return frame.width() == 560; }));
    QCoreApplication::processEvents();
    QVERIFY(frame.TransferField()->width() >= frame.TransferField()->sizeHint().width());
    QVERIFY2(frame.ConnectionField()->shownText().endsWith(QChar(0x2026)),
             qPrintable(frame.ConnectionField()->shownText()));
    QVERIFY(frame.ConnectionField()->text().startsWith(frame.ConnectionField()->shownText().chopped(1)));
    for (int block = 0; block < 5; ++block) peer.Send(Packet('C'));  // the rest and the SUB
    peer.Send(Packet('E'));
    QVERIFY(WindowFixture::WaitFor([&] { return peer.Received().find(Answer('E', 0)) != std::string::npos; }));
    QVERIFY(WindowFixture::WaitFor([&] { return !frame.TransferField()->isVisible(); }));
    QVERIFY(!frame.ShareField()->isVisible());
}

void StatusBarTest::APasteShowsItsLinesUntilEscapeOrCtrlCEndsIt() {
    ScriptedPeer peer;  // echoes nothing: the first line waits for its echo
    WindowFixture w("[Settings]\r\nLanguage=1\r\n");
    QVERIFY(w.Connect(peer));
    MainFrame& frame = w.app->Frame();
    QVERIFY(!frame.PasteField()->isVisible());
    QGuiApplication::clipboard()->setText(QStringLiteral("first\nsecond\nthird\n"));
    WindowFixture::AnswerNextModal([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Yes)->click();
    });
    w.app->Shell().OnCommand(CommandId::EditPaste);
    QVERIFY(WindowFixture::WaitFor([&] { return frame.PasteField()->isVisible(); }));
    QCOMPARE(frame.PasteField()->text(), QStringLiteral("Pasting 0 of 3 lines (Esc stops)"));
    w.Canvas()->setFocus();
    QTest::keyClick(w.Canvas(), Qt::Key_Escape);
    QVERIFY(WindowFixture::WaitFor([&] { return !frame.PasteField()->isVisible(); }));
    // The line typed is cancelled; neither the Escape nor an Enter went.
    QVERIFY(peer.WaitUntilReceived(3 + 6));
    QTest::qWait(100);
    QCOMPARE(peer.ReceivedSince(3), std::string("first\x18"));
    // Ctrl+C goes out as always and ends the paste too.
    WindowFixture::AnswerNextModal([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Yes)->click();
    });
    w.app->Shell().OnCommand(CommandId::EditPaste);
    QVERIFY(WindowFixture::WaitFor([&] { return frame.PasteField()->isVisible(); }));
    QTest::keyClick(w.Canvas(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(WindowFixture::WaitFor([&] { return !frame.PasteField()->isVisible(); }));
    QVERIFY(peer.WaitUntilReceived(3 + 12));
    QTest::qWait(100);
    QCOMPARE(peer.ReceivedSince(3), std::string("first\x18"
                                                "first\x03"));
    QGuiApplication::clipboard()->clear();
}

void StatusBarTest::TheGridsRowsComeFromTheViewsOwnHeight() {
    WindowFixture w;
    MainFrame& frame = w.app->Frame();
    const int cell = w.Doc().cellHeight;
    QVERIFY(cell > 0);
    const auto rowsFit = [&] { return w.Doc().visibleRows == std::min(50, w.Canvas()->height() / cell); };
    QVERIFY(WindowFixture::WaitFor(rowsFit));
    const int heightWithBar = w.Canvas()->height();
    const int barHeight = frame.statusBar()->height();

    ItemOf(frame, CommandId::StatusBar)->trigger();  // View > Status Bar: off
    QVERIFY(!frame.statusBar()->isVisible());
    QVERIFY(WindowFixture::WaitFor([&] { return w.Canvas()->height() > heightWithBar; }));
    w.app->View().InvalidateView(false);
    QVERIFY(WindowFixture::WaitFor(rowsFit));
    QVERIFY(w.Canvas()->height() >= heightWithBar + barHeight);  // the bar's room goes to the view
}

void StatusBarTest::TheCheckItemsAreStoredInTheSettingsFile() {
    std::string ini;
    {
        WindowFixture w;
        for (const CommandId command : {CommandId::LogTimestamps, CommandId::AutoReconnect, CommandId::StatusBar}) {
            QAction* item = ItemOf(w.app->Frame(), command);
            QVERIFY(item);
            item->trigger();  // as the operator's click: its mark turns and the core follows
        }
        QVERIFY(w.Terminal().log.timestamps);
        QVERIFY(w.Terminal().reconnect.Enabled());
        QVERIFY(!w.app->Shell().status.Shown());
        ini = w.dir.Read(kSettingsFileName);
        QCOMPARE(QString::fromStdString(ini),
                 QStringLiteral("[Settings]\r\nLogTimestamps=1\r\nAutoReconnect=1\r\nStatusBar=0\r\n"));
    }
    WindowFixture next(ini);
    const MainFrame& frame = next.app->Frame();
    QVERIFY(ItemOf(frame, CommandId::LogTimestamps)->isChecked());
    QVERIFY(ItemOf(frame, CommandId::AutoReconnect)->isChecked());
    QVERIFY(!ItemOf(frame, CommandId::StatusBar)->isChecked());
    QVERIFY(!next.app->Frame().statusBar()->isVisible());
    // Opening the menu asks the core again: the marks stay what it says.
    next.Terminal().log.timestamps = false;
    QMenu* file = frame.menuBar()->actions().at(0)->menu();
    emit file->aboutToShow();
    QVERIFY(!ItemOf(frame, CommandId::LogTimestamps)->isChecked());
}

void StatusBarTest::AfterTheControllersCloseTheSameHostIsConnectedAgain() {
    auto peer = std::make_unique<ScriptedPeer>();
    const int port = peer->Port();
    WindowFixture w("[Settings]\r\nAutoReconnect=1\r\n");
    MainFrame& frame = w.app->Frame();
    QVERIFY(w.Connect(*peer));
    peer->Close();
    QVERIFY(WindowFixture::WaitFor([&] { return !w.Doc().connected; }));
    peer.reset();
    const QString trying = QString::fromUtf8("Reconnecting to 127.0.0.1 (attempt 1)…");
    QCOMPARE(frame.ConnectionField()->text(), QString::fromUtf8("Reconnecting to 127.0.0.1 (attempt 1 in 2 s)…"));
    QVERIFY(WindowFixture::WaitFor([&] { return frame.windowTitle().contains(trying); }));
    // The bar counts the pause down on the window's timer; the title does not.
    QVERIFY(WindowFixture::WaitFor([&] {
        return frame.ConnectionField()->text() == QString::fromUtf8("Reconnecting to 127.0.0.1 (attempt 1 in 1 s)…");
    }));
    QVERIFY(frame.windowTitle().contains(trying));
    // The first attempt, 2 s on, finds the controller back on its port.
    peer = std::make_unique<ScriptedPeer>(port);
    QVERIFY(WindowFixture::WaitFor([&] { return w.Doc().connected; }, 6000));
    QVERIFY(peer->WaitUntilReceived(3));
    QVERIFY(frame.ConnectionField()->text().startsWith("Connected to 127.0.0.1 (SIM) since "));
    QVERIFY(WindowFixture::WaitFor([&] { return !frame.windowTitle().contains("Reconnecting"); }));
    bool line = false;
    for (int row = 0; row < 50 && !line; ++row) line = w.RowText(row) == "VostaTCP)Reconnected to 127.0.0.1.";
    QVERIFY(line);
}

}  // namespace

QObject* NewStatusBarTest() { return new StatusBarTest; }

}  // namespace vosta::qt::test

#include "StatusBarTest.moc"
