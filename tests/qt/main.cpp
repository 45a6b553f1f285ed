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

#include "qt/TerminalFont.h"
#include "QtTests.h"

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
    const int failures = QTest::qExec(test, static_cast<int>(args.size()), args.data());
    delete test;
    return failures == 0 ? 0 : 1;
}
