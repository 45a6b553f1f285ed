// The menu bar: the placeholder until the first idle moment, then the bar
// of the configured language from the menu table; items enabled by their
// update handlers.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include "QtTests.h"
#include "WindowFixture.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

QStringList Titles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    return titles;
}

QStringList Items(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

QMenu* Popup(QMenuBar* bar, int index) { return bar->actions().at(index)->menu(); }

QAction* Item(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void ThePlaceholderShowsUntilTheFirstIdleMoment();
    void EachLanguageHasItsBar_data();
    void EachLanguageHasItsBar();
    void ItemsFollowTheirUpdateHandlers();
};

void MenuBarTest::ThePlaceholderShowsUntilTheFirstIdleMoment() {
    WindowFixture w("", false);
    QMenuBar* bar = w.app->Frame().menuBar();
    QCOMPARE(Titles(bar), QStringList{" "});
    QVERIFY(!bar->actions().at(0)->isEnabled());  // it has no handler
    QCOMPARE(w.app->Frame().InstalledMenu(), kPlaceholderMenu);
    QVERIFY(WindowFixture::WaitFor([&] { return w.app->Frame().InstalledMenu() == kEnglishMenu; }));
    QVERIFY(QTest::qWaitForWindowExposed(&w.app->Frame()));
    QCOMPARE(Titles(w.app->Frame().menuBar()).size(), 4);
}

void MenuBarTest::EachLanguageHasItsBar_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("com");
    QTest::addColumn<QStringList>("help");
    QTest::newRow("English") << "1" << QStringList{"&File", "&Com", "&View", "&Help"}
                             << QStringList{"&Open Log File", "&Close Log File", "-", "E&xit"}
                             << QStringList{"&Connect", "&Sel Connect", "&Disconnect", "-", "&Options"}
                             << QStringList{"&Contents", "-", "&About Vosta..."};
    // The 0x1E/0x1F marks become the Latin mnemonic, the kana mark is not shown.
    QTest::newRow("Japanese") << "0"
                              << QStringList{QString::fromUtf8("ﾌｧｲﾙ(&F)"), QString::fromUtf8("通信(&C)"),
                                             QString::fromUtf8("表示(&V)"), QString::fromUtf8("ﾍﾙﾌﾟ(&H)")}
                              << QStringList{QString::fromUtf8("ログファイルを開く(&O)"),
                                             QString::fromUtf8("ログファイルを閉じる(&C)"), "-",
                                             QString::fromUtf8("終了(&X)")}
                              << QStringList{QString::fromUtf8("前接続(&C)"), QString::fromUtf8("選択接続(&E)"),
                                             QString::fromUtf8("切断(&D)"), "-", QString::fromUtf8("設定(&O)")}
                              << QStringList{QString::fromUtf8("目次(&C)"), "-",
                                             QString::fromUtf8("バージョン情報(&A)...")};
}

void MenuBarTest::EachLanguageHasItsBar() {
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, file);
    QFETCH(QStringList, com);
    QFETCH(QStringList, help);
    WindowFixture w("[Settings]\r\nLanguage=" + language.toStdString() + "\r\n");
    QMenuBar* bar = w.app->Frame().menuBar();
    QCOMPARE(Titles(bar), titles);
    QCOMPARE(Items(Popup(bar, 0)), file);
    QCOMPARE(Items(Popup(bar, 1)), com);
    QCOMPARE(Items(Popup(bar, 3)), help);
    QCOMPARE(Items(Popup(bar, 2)).size(), 1);  // View > Font
}

void MenuBarTest::ItemsFollowTheirUpdateHandlers() {
    ScriptedPeer peer;
    WindowFixture w;
    QMenu* file = Popup(w.app->Frame().menuBar(), 0);
    QMenu* com = Popup(w.app->Frame().menuBar(), 1);
    emit com->aboutToShow();
    QVERIFY(Item(com, "&Connect")->isEnabled());
    QVERIFY(Item(com, "&Sel Connect")->isEnabled());
    QVERIFY(!Item(com, "&Disconnect")->isEnabled());
    emit file->aboutToShow();
    QVERIFY(Item(file, "&Open Log File")->isEnabled());
    QVERIFY(!Item(file, "&Close Log File")->isEnabled());

    QVERIFY(w.Connect(peer));
    QVERIFY(w.Terminal().log.Open(w.dir.File("run.log")));
    emit com->aboutToShow();
    QVERIFY(!Item(com, "&Connect")->isEnabled());
    QVERIFY(!Item(com, "&Sel Connect")->isEnabled());
    QVERIFY(Item(com, "&Disconnect")->isEnabled());
    emit file->aboutToShow();
    QVERIFY(!Item(file, "&Open Log File")->isEnabled());
    QVERIFY(Item(file, "&Close Log File")->isEnabled());

    Item(com, "&Disconnect")->trigger();  // Com > Disconnect works
    QCOMPARE(w.Doc().connected, 0);
    QVERIFY(peer.WaitForTerminalClose());
}

}  // namespace

QObject* NewMenuBarTest() { return new MenuBarTest; }

}  // namespace vosta::qt::test

#include "MenuBarTest.moc"
