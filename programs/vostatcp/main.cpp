// vostatcp: the terminal window. It reads no command-line argument and no
// environment variable of its own; Qt takes its platform options.

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <unistd.h>
#include <cstdio>

#include "qt/VostaApp.h"

namespace {

// While Qt opens the display, its complaints are held back: when no display
// can be reached they would be a page of text before an abort. The program
// says so in one line instead and ends with status 1; a start that works
// passes them on.
bool g_startingUp = true;
QList<QByteArray> g_heldMessages;

void StartUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_startingUp) {
        if (type == QtFatalMsg) {
            std::fputs("vostatcp: no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
            std::fflush(stderr);
            ::_exit(1);
        }
        g_heldMessages.push_back(qFormatLogMessage(type, context, text).toLocal8Bit());
        return;
    }
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(StartUpMessages);
    QApplication application(argc, argv);
    g_startingUp = false;
    for (const QByteArray& message : g_heldMessages) std::fprintf(stderr, "%s\n", message.constData());
    g_heldMessages.clear();
    qInstallMessageHandler(nullptr);

    const char* argv0 = argc > 0 ? argv[0] : "vostatcp";
    vosta::qt::VostaApp app([argv0](vosta::PosixPlatform& posix) { return vosta::qt::SettingsFileFor(posix, argv0); });
    if (!app.InitInstance()) return 1;
    return application.exec();
}
