#pragma once
// The whole program in one test process: the application object with its
// frame and view, shown on Qt's offscreen platform, its settings file in a
// fresh folder. Connections go to a scripted controller over loopback TCP.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "headless/SettingsFileName.h"
#include "qt/TerminalCanvas.h"
#include "qt/VostaApp.h"
#include "support/ScriptedPeer.h"
#include "support/TempDirectory.h"
#include "window/CommandIds.h"

namespace vosta::qt::test {

struct WindowFixture {
    // idle: run the event loop until the frame shows and its first idle
    // moment has passed (the language's menu bar replaces the placeholder).
    explicit WindowFixture(const std::string& ini = "", bool idle = true) {
        if (!ini.empty()) dir.Write(kSettingsFileName, ini);
        const std::string folder = dir.Path();
        app = std::make_unique<VostaApp>([folder](PosixPlatform& posix) {
            return SettingsFile::InDirectory(posix.settings, folder, kSettingsFileName);
        });
        app->InitInstance();
        if (!idle) return;  // the event loop has not run: no paint, no idle moment yet
        shown = QTest::qWaitForWindowExposed(&app->Frame());
        QCoreApplication::processEvents();
    }

    VostaTerminal& Terminal() { return app->Terminal(); }
    TerminalDocument& Doc() { return app->Terminal().doc; }
    TerminalCanvas* Canvas() { return app->View().Canvas(); }

    // Com > Connect to the peer, as host "SIM".
    bool Connect(vosta::test::ScriptedPeer& peer) {
        Terminal().view.hostAddress = "127.0.0.1";
        Terminal().view.hostName = "SIM";
        Terminal().view.hostPort = peer.Port();
        app->Shell().OnCommand(CommandId::Connect);
        return Doc().connected && peer.WaitUntilReceived(3);
    }

    // Answers the next modal box or dialog from inside its event loop: act
    // gets it (null when none came within timeoutMs).
    static void AnswerNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);

    // Runs the event loop until the condition holds (at most timeoutMs).
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    std::string RowText(int row) {
        std::string text(reinterpret_cast<const char*>(Doc().ScreenRow(row)), kColumns);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    vosta::test::TempDirectory dir;
    std::unique_ptr<VostaApp> app;
    bool shown = false;
};

inline void WindowFixture::AnswerNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, started, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && started->elapsed() < timeoutMs) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(20);
}

}  // namespace vosta::qt::test
