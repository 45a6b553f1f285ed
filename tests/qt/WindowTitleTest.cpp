// The main window's title, converted from code page 932: the bare program
// name at the first paint, then the working directory, the host while
// connected and the marker while logging.

#include <QTest>

#include <filesystem>

#include "QtTests.h"
#include "WindowFixture.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

QString WorkingDirectoryPart() {
    return " - [" + QString::fromStdString(std::filesystem::current_path().string()) + "]";
}

class WindowTitleTest : public QObject {
    Q_OBJECT
private slots:
    void TheTitleShowsTheHostWhileConnectedAndTheMarkerWhileLogging();
    void TheJapaneseTitleIsConverted();
};

void WindowTitleTest::TheTitleShowsTheHostWhileConnectedAndTheMarkerWhileLogging() {
    ScriptedPeer peer;
    WindowFixture w("", false);
    QStringList titles;
    QObject::connect(&w.app->Frame(), &QWidget::windowTitleChanged, [&](const QString& t) { titles << t; });
    QVERIFY(QTest::qWaitForWindowExposed(&w.app->Frame()));
    const QString name = "Tarnholm Robot Terminal VostaTCP";
    // The first paint sets the name alone; the menu's repaint at the first
    // idle moment adds the working directory.
    QVERIFY(WindowFixture::WaitFor([&] { return titles.size() >= 2; }));
    QCOMPARE(titles.at(0), name);
    QCOMPARE(titles.at(1), name + WorkingDirectoryPart());

    QVERIFY(w.Connect(peer));  // connecting repaints
    const QString host = name + QString::fromUtf8(" - [127.0.0.1：SIM]");
    QCOMPARE(w.app->Frame().windowTitle(), host + WorkingDirectoryPart());

    QVERIFY(w.Terminal().log.Open(w.dir.PathOf("run.log")));
    w.app->View().RepaintNow();
    QCOMPARE(w.app->Frame().windowTitle(), host + WorkingDirectoryPart() + "- [Logging Now]");

    w.Terminal().log.Close();
    w.app->Shell().OnCommand(CommandId::Disconnect);  // repaints
    QCOMPARE(w.app->Frame().windowTitle(), name + WorkingDirectoryPart());
}

void WindowTitleTest::TheJapaneseTitleIsConverted() {
    WindowFixture w("[Settings]\r\nLanguage=0\r\n");
    w.app->View().RepaintNow();
    QVERIFY2(w.app->Frame().windowTitle().startsWith(QString::fromUtf8("Tarnholm ロボットターミナル VostaTCP - [")),
             qPrintable(w.app->Frame().windowTitle()));
}

}  // namespace

QObject* NewWindowTitleTest() { return new WindowTitleTest; }

}  // namespace vosta::qt::test

#include "WindowTitleTest.moc"
