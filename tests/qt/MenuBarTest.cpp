// The menu bar: the placeholder until the first idle moment, then the bar
// of the configured language from the menu table; items enabled by their
// update handlers; the keyboard in the bar, shown, and given back.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <functional>

#include "QtTests.h"
#include "WindowFixture.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

// The texts keep their & marks, so a comparison covers the mnemonics as well as the words.
QStringList Titles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    return titles;
}

// A separator becomes "-", which puts its position under test along with the order of the items.
QStringList Items(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

// The index counts titles from the left: 0 is File, 1 Com, 2 View, 3 Help. It has to be in range,
// since at() does not accept any other.
QMenu* Popup(QMenuBar* bar, int index) { return bar->actions().at(index)->menu(); }

// Matches the whole label, with its & and any dots, and gives nullptr when there is none. The
// callers use the result at once, so they must name a label of the English menu exactly.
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
    void EscapeFromADropDownGivesTheKeysBackToTheTerminal();
    void AltAloneHighlightsTheFirstTitleUntilEscape();
};

void MenuBarTest::ThePlaceholderShowsUntilTheFirstIdleMoment() {
    // With false here the placeholder is still in place when the constructor returns; the tests
    // that leave this argument out find the full bar at once.
    WindowFixture w("", false);
    QMenuBar* bar = w.app->Frame().menuBar();
    QCOMPARE(Titles(bar), QStringList{" "});
    QVERIFY(!bar->actions().at(0)->isEnabled());  // it has no handler
    // Asks the frame for its bar at each try instead of keeping the pointer from above, so the
    // check holds whether the bar is refilled or replaced. WaitFor has to let the event loop run,
    // or the idle moment could not come.
    QVERIFY(WindowFixture::WaitFor([&] { return Titles(w.app->Frame().menuBar()).size() == 4; }));
    QCOMPARE(Titles(w.app->Frame().menuBar()).at(0), QStringLiteral("&File"));
    QVERIFY(QTest::qWaitForWindowExposed(&w.app->Frame()));
}

// Qt Test calls this before the test of the same name without _data, then runs that test once for
// each row. Column names and types must agree with the QFETCH lines there, and the values of a row
// follow the order of the columns.
void MenuBarTest::EachLanguageHasItsBar_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("com");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<QStringList>("help");
    QTest::newRow("English") << "1" << QStringList{"&File", "&Com", "&View", "&Help"}
                             << QStringList{"&Open Log File",
                                            "&Close Log File",
                                            "Log &Timestamps",
                                            "Save &History As...",
                                            "Save History As Shift-&JIS...",
                                            "-",
                                            "E&xit"}
                             << QStringList{"&Connect",    "&Sel Connect", "Connect in New &Tab...",
                                            "&Disconnect", "Close Ta&b",   "&Reconnect Automatically",
                                            "-",           "&Options"}
                             << QStringList{"&Font...", "Zoom &In",    "Zoom &Out", "&Actual Size",
                                            "-",        "&Status Bar", "Fi&nd...",  "History &Lines..."}
                             << QStringList{"&Contents", "-", "&About Vosta..."};
    // The 0x1E/0x1F marks become the Latin mnemonic, the kana mark is not shown.
    QTest::newRow("Japanese") << "0"
                              << QStringList{QString::fromUtf8("ﾌｧｲﾙ(&F)"), QString::fromUtf8("通信(&C)"),
                                             QString::fromUtf8("表示(&V)"), QString::fromUtf8("ﾍﾙﾌﾟ(&H)")}
                              << QStringList{QString::fromUtf8("ログファイルを開く(&O)"),
                                             QString::fromUtf8("ログファイルを閉じる(&C)"),
                                             QString::fromUtf8("ログのタイムスタンプ(&T)"),
                                             QString::fromUtf8("履歴を保存(&H)..."),
                                             QString::fromUtf8("履歴を Shift-JIS で保存(&J)..."),
                                             "-",
                                             QString::fromUtf8("終了(&X)")}
                              << QStringList{QString::fromUtf8("前接続(&C)"),
                                             QString::fromUtf8("選択接続(&E)"),
                                             QString::fromUtf8("新しいタブで接続(&T)..."),
                                             QString::fromUtf8("切断(&D)"),
                                             QString::fromUtf8("タブを閉じる(&B)"),
                                             QString::fromUtf8("自動再接続(&R)"),
                                             "-",
                                             QString::fromUtf8("設定(&O)")}
                              << QStringList{QString::fromUtf8("ﾌｫﾝﾄ(&F)..."),
                                             QString::fromUtf8("拡大(&I)"),
                                             QString::fromUtf8("縮小(&O)"),
                                             QString::fromUtf8("実際のサイズ(&A)"),
                                             "-",
                                             QString::fromUtf8("ステータスバー(&S)"),
                                             QString::fromUtf8("検索(&N)..."),
                                             QString::fromUtf8("履歴の行数(&L)...")}
                              << QStringList{QString::fromUtf8("目次(&C)"), "-",
                                             QString::fromUtf8("バージョン情報(&A)...")};
}

void MenuBarTest::EachLanguageHasItsBar() {
    QFETCH(QString, language);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, file);
    QFETCH(QStringList, com);
    QFETCH(QStringList, view);
    QFETCH(QStringList, help);
    // The language is set in the settings text the fixture starts with, so the first bar examined
    // is already the one for that language.
    WindowFixture w("[Settings]\r\nLanguage=" + language.toStdString() + "\r\n");
    QMenuBar* bar = w.app->Frame().menuBar();
    QCOMPARE(Titles(bar), titles);
    QCOMPARE(Items(Popup(bar, 0)), file);
    QCOMPARE(Items(Popup(bar, 1)), com);
    QCOMPARE(Items(Popup(bar, 3)), help);
    QCOMPARE(Items(Popup(bar, 2)), view);
    // The three check items carry a mark: the status bar's on, the other two off.
    const QList<QAction*> checks{Popup(bar, 0)->actions().at(2), Popup(bar, 1)->actions().at(5),
                                 Popup(bar, 2)->actions().at(5)};
    // The positions count separators too: Status Bar is at 5 in View because the separator takes
    // 4. They hold for both languages, whose menus have the same order.
    for (QAction* check : checks) QVERIFY(check->isCheckable());
    QCOMPARE(checks.at(0)->isChecked(), false);
    QCOMPARE(checks.at(1)->isChecked(), false);
    QCOMPARE(checks.at(2)->isChecked(), true);
    QVERIFY(!Popup(bar, 1)->actions().at(0)->isCheckable());  // Connect is a plain item
}

void MenuBarTest::ItemsFollowTheirUpdateHandlers() {
    ScriptedPeer peer;
    WindowFixture w;
    QMenu* file = Popup(w.app->Frame().menuBar(), 0);
    QMenu* com = Popup(w.app->Frame().menuBar(), 1);
    // Emitting the signal stands for opening the menu, without a popup on the screen. The items
    // are brought up to date by it, so it has to come after each change of state and before the
    // checks.
    emit com->aboutToShow();
    QVERIFY(Item(com, "&Connect")->isEnabled());
    QVERIFY(Item(com, "&Sel Connect")->isEnabled());
    QVERIFY(!Item(com, "&Disconnect")->isEnabled());
    emit file->aboutToShow();
    QVERIFY(Item(file, "&Open Log File")->isEnabled());
    QVERIFY(!Item(file, "&Close Log File")->isEnabled());

    QVERIFY(w.Connect(peer));
    // Opened directly on the terminal's log, not through the menu, so the items have to follow the
    // state itself.
    QVERIFY(w.Terminal().log.Open(w.dir.PathOf("run.log")));
    emit com->aboutToShow();
    QVERIFY(!Item(com, "&Connect")->isEnabled());
    QVERIFY(!Item(com, "&Sel Connect")->isEnabled());
    QVERIFY(Item(com, "&Disconnect")->isEnabled());
    emit file->aboutToShow();
    QVERIFY(!Item(file, "&Open Log File")->isEnabled());
    QVERIFY(Item(file, "&Close Log File")->isEnabled());

    Item(com, "&Disconnect")->trigger();  // Com > Disconnect works
    // Read with no wait, so the terminal's side must be finished when trigger() returns. The peer
    // learns of it over the socket and is waited for.
    QVERIFY(!w.Doc().connected);
    QVERIFY(peer.WaitForTerminalClose());
}

// Types one key where the keyboard is now, as the operator's next key goes.
void TypeWhereTheKeysGo(Qt::Key key) {
    // Takes whichever widget has the focus, not the canvas: if the menu bar kept the keyboard, the
    // key would go there and never reach the peer.
    QWidget* keys = QApplication::focusWidget();
    // On failure this returns from the helper only; the calling test goes on to its next check.
    QVERIFY(keys);
    QTest::keyClick(keys, key);
}

void MenuBarTest::EscapeFromADropDownGivesTheKeysBackToTheTerminal() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    QVERIFY(QTest::qWaitForWindowActive(&w.app->Frame()));
    QMenuBar* bar = w.app->Frame().menuBar();
    TerminalCanvas* canvas = w.Canvas();
    const struct {
        const char* how;
        std::function<void()> open;
    } opened[] = {
        {"the Com title clicked",
         [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(1)).center()); }},
        {"Alt+F", [&] { QTest::keyClick(canvas, Qt::Key_F, Qt::AltModifier); }},
    };
    std::string typed;
    // Each way adds one letter to the total, so the waits are for 4 and then 5 bytes, and the end
    // compares "aa". A byte sent for Alt+F or for Escape would show up there.
    for (const auto& way : opened) {
        canvas->setFocus();
        way.open();
        // The popup is waited for because its Escape must go to the popup itself; with none open
        // there would be no widget to send it to.
        QVERIFY2(WindowFixture::WaitFor([] { return QApplication::activePopupWidget() != nullptr; }), way.how);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QVERIFY2(WindowFixture::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }), way.how);
        QVERIFY2(canvas->hasFocus(), way.how);
        // Focus alone is not enough: a title left active would still look chosen.
        QVERIFY2(!bar->activeAction(), way.how);
        TypeWhereTheKeysGo(Qt::Key_A);
        typed += 'a';
        QVERIFY2(peer.WaitUntilReceived(3 + typed.size()), way.how);
    }
    QCOMPARE(peer.ReceivedSince(3), typed);
    QVERIFY(w.app->View().CaretState().shown);
}

void MenuBarTest::AltAloneHighlightsTheFirstTitleUntilEscape() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    QVERIFY(QTest::qWaitForWindowActive(&w.app->Frame()));
    QMenuBar* bar = w.app->Frame().menuBar();
    TerminalCanvas* canvas = w.Canvas();
    canvas->setFocus();
    QAction* file = bar->actions().at(0);
    const QRect title = bar->actionGeometry(file);
    // Taken before Alt is pressed, as the picture to compare the highlighted title with.
    const QImage plain = bar->grab(title).toImage();

    QTest::keyClick(canvas, Qt::Key_Alt);  // pressed and released alone
    QVERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), file);
    // The title shows that the bar has the keyboard: drawn in the highlight.
    const QImage shown = bar->grab(title).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    int highlighted = 0;
    // Counts the pixels in exactly the highlight colour. For this format pixel() gives an alpha of
    // 0xFF, so the colour is compared with the same alpha.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) highlighted += shown.pixel(x, y) == (highlight | 0xFF000000);
    // More than a quarter is enough, since the letters and any border have other colours: a title
    // of 40 by 20 pixels needs over 200.
    QVERIFY2(highlighted > shown.width() * shown.height() / 4, qPrintable(QString::number(highlighted)));
    // Images of different formats are unequal whatever they show, so the earlier one is converted
    // first; the difference then lies in the pixels.
    QVERIFY(shown != plain.convertToFormat(QImage::Format_RGB32));

    TypeWhereTheKeysGo(Qt::Key_Escape);
    QVERIFY(canvas->hasFocus());
    QVERIFY(!bar->activeAction());
    TypeWhereTheKeysGo(Qt::Key_A);
    // Three bytes from before and this letter make four; a byte sent for Alt or Escape would come
    // ahead of the letter and break the comparison.
    QVERIFY(peer.WaitUntilReceived(4));
    QCOMPARE(peer.ReceivedSince(3), std::string("a"));
}

}  // namespace

QObject* NewMenuBarTest() { return new MenuBarTest; }

}  // namespace vosta::qt::test

#include "MenuBarTest.moc"
