// The window's tests on Qt's offscreen platform. One program for all of
// them; the first argument names the test class to run (ctest runs each on
// its own), the rest go to Qt Test.

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "QtTests.h"
#include "qt/TerminalFont.h"

namespace {

// The offscreen platform cannot pass a window's size limits on and says so
// each time a widget sets them: most of a test's output, and nothing about
// the test. Qt Test logs messages through its own handler, installed when
// the run starts; this one stands in front of it and drops that line alone.
constexpr char kOffscreenSizeHintsWarning[] = "This plugin does not support propagateSizeHints()";
QtMessageHandler qtTestHandler = nullptr;

void DropOffscreenSizeHintsWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message == QLatin1String(kOffscreenSizeHintsWarning)) return;
    qtTestHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    vosta::qt::InstallFontSubstitutes();
    const std::map<std::string, QObject* (*)()> tests = vosta::qt::test::AllTests();
    if (argc < 2 || tests.count(argv[1]) == 0) {
        std::fputs("usage: test_qt CLASS [Qt Test options]; classes:", stderr);
        for (const auto& [name, make] : tests) std::fprintf(stderr, " %s", name.c_str());
        std::fputs("\n", stderr);
        return 2;
    }
    QObject* test = tests.at(argv[1])();
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
    // QTest::qExec's three steps, with the filter put in once Qt Test's handler is in place.
    QTest::qInit(test, static_cast<int>(args.size()), args.data());
    qtTestHandler = qInstallMessageHandler(DropOffscreenSizeHintsWarning);
    const int failures = QTest::qRun();
    qInstallMessageHandler(qtTestHandler);
    QTest::qCleanup();
    delete test;
    return failures == 0 ? 0 : 1;
}
