// Start-up and exit of the program: the placement from "WindowPos", the
// close box asking first and the writes at exit, and a start without any
// display, which must end with one line and a non-zero status.

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <QGuiApplication>
#include <QScreen>

#include "QtTests.h"
#include "WindowFixture.h"
#include "headless/SettingsFileName.h"
#include "qt/FramePlacement.h"

namespace vosta::qt::test {
namespace {

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void TheFrameTakesItsPlacementFromTheSettings();
    void APlacementOffTheScreenIsBroughtOntoIt();
    void TheCloseBoxAsksThenTheExitWritesTheSettings();
    void ASettingsFileOverOneMebibyteIsNamedOnceAndLeftAlone();
    void WithoutADisplayTheProgramSaysSoInOneLine();
};

void StartUpTest::TheFrameTakesItsPlacementFromTheSettings() {
    // The rectangle is the whole window, its frame included (the offscreen
    // platform draws a frame of 2 pixels, known once the window shows).
    WindowFixture w("[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,30,40,750,540\r\n");
    QVERIFY(w.shown);
    MainFrame& frame = w.app->Frame();
    QVERIFY(WindowFixture::WaitFor([&] { return frame.frameGeometry() == QRect(30, 40, 720, 500); }));
    QVERIFY(frame.geometry() != frame.frameGeometry());
    bool maximized = true;
    WindowPlacementFields fields = frame.GetWindowPlacement(maximized);
    QVERIFY(!maximized);
    QCOMPARE(FormatWindowPos(fields), std::string("0,1,-1,-1,-1,-1,30,40,750,540"));

    // Maximized: the rectangle it had before.
    frame.showMaximized();
    QVERIFY(WindowFixture::WaitFor([&] { return frame.frameGeometry().size() != QSize(720, 500); }));
    fields = frame.GetWindowPlacement(maximized);
    QVERIFY(maximized);
    QCOMPARE(FormatWindowPos(fields), std::string("0,3,-1,-1,-1,-1,30,40,750,540"));
}

void StartUpTest::APlacementOffTheScreenIsBroughtOntoIt() {
    const QRect screen(0, 0, 800, 600);
    const struct {
        QRect outer;
        QRect fitted;
    } cases[] = {
        {QRect(30, 40, 720, 500), QRect(30, 40, 720, 500)},      // on the screen: as it is
        {QRect(165, 85, 864, 630), QRect(0, 0, 800, 600)},       // the default on a smaller screen
        {QRect(500, 300, 400, 400), QRect(400, 200, 400, 400)},  // past the right and bottom edges
        {QRect(-50, -20, 300, 200), QRect(0, 0, 300, 200)},      // before the left and top edges
    };
    for (const auto& c : cases) QCOMPARE(FitOnScreen(c.outer, screen), c.fitted);
    // The program on the offscreen platform's screen: the whole window lies on it.
    WindowFixture w("[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,600,500,1400,1100\r\n");
    QVERIFY(w.shown);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(WindowFixture::WaitFor([&] { return available.contains(w.app->Frame().frameGeometry()); }));
}

void StartUpTest::TheCloseBoxAsksThenTheExitWritesTheSettings() {
    WindowFixture w("[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,10,10,650,490\r\nLanguage=1\r\n");
    QVERIFY(w.shown);
    QString question;
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    QVERIFY(!w.app->Frame().close());  // No: the program goes on
    QCOMPARE(question, QStringLiteral("OK to close VostaTCP ?"));
    QVERIFY(w.app->Frame().isVisible());
    QCOMPARE(w.dir.Read(kSettingsFileName),
             std::string("[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,10,10,650,490\r\nLanguage=1\r\n"));

    w.app->Frame().move(20, 30);
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(w.app->Frame().close());
    QVERIFY(!w.app->Frame().isVisible());
    // The frame's placement, the view's host (no font chosen), the document's keys.
    QCOMPARE(w.dir.Read(kSettingsFileName),
             std::string("[Settings]\r\nWindowPos=0,1,-1,-1,-1,-1,20,30,660,510\r\nLanguage=1\r\n"
                         "IPAddress=111.111.111.111\r\nIPName=IPNAME\r\nPortNo=23\r\nPort=COM1\r\n"));
}

// The box comes before the frame shows, in English (the file's "Language=0"
// is not read); the run goes on its defaults and the exit writes nothing.
void StartUpTest::ASettingsFileOverOneMebibyteIsNamedOnceAndLeftAlone() {
    std::string ini = "[Settings]\r\nLanguage=0\r\nWindowPos=0,1,-1,-1,-1,-1,10,10,650,490\r\n";
    while (ini.size() <= kSettingsFileSizeLimit) ini += ";" + std::string(78, 'x') + "\r\n";
    QStringList boxes;
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->accept();
        }
    });
    WindowFixture w(ini);
    QVERIFY(w.shown);
    QCOMPARE(boxes, QStringList{QStringLiteral("VostaTCP)The settings file is larger than 1 MB: it is neither read "
                                               "nor written in this run, and the defaults apply.")});
    QCOMPARE(w.Terminal().messages.currentLanguage, Language::English);
    WindowFixture::AnswerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    QVERIFY(w.app->Frame().close());
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(1), QStringLiteral("OK to close VostaTCP ?"));
    QVERIFY(w.dir.Read(kSettingsFileName) == ini);
}

void StartUpTest::WithoutADisplayTheProgramSaysSoInOneLine() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(QStringLiteral(VOSTATCP_BIN), {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort, no core dump
    QCOMPARE(program.exitCode(), 1);
    const QByteArray said = program.readAllStandardError();
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.startsWith("vostatcp: no display"), said.constData());
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

}  // namespace

QObject* NewStartUpTest() { return new StartUpTest; }

}  // namespace vosta::qt::test

#include "StartUpTest.moc"
