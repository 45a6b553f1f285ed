// The menu's dialogs clicked through on the offscreen platform, in both
// languages: the host list editor and Sel Connect over the settings file,
// the log file's save dialog and the enabling of its two items, the help
// window with the file of the language, the About box, and the message
// boxes' icon and buttons for each style; View > History Lines typed through.

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>

#include "QtTests.h"
#include "WindowFixture.h"
#include "headless/SettingsFileName.h"
#include "qt/AboutBox.h"
#include "qt/CodePage932Text.h"
#include "qt/HelpWindow.h"
#include "qt/QtMessageBoxes.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

// Opens the menu's dialogs and answers them from inside their own event loops. Triggering a menu
// item blocks until its dialog closes, so a case first registers an answer with WhenModal; a timer
// then runs that answer once the window is up, where it reads the widgets, types, clicks and
// copies what it saw into the case's locals. After the trigger returns, the case checks those
// copies, the application's state and the files on disk. init() and cleanup() bound each row, so
// that an unanswered window or a leftover timer cannot reach the next one. The help window is not
// modal and is examined directly.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Closes every modal window, the top one first, so that each exec() returns.
void CloseModals() {
    // The count bounds the loop, so that a window which keeps coming back cannot hold it forever.
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // reject() ends a dialog's exec() with the cancel result. A modal widget that is no
        // QDialog falls through to the hide below.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        if (modal == QApplication::activeModalWidget()) modal->hide();  // a dialog that refused
    }
}

// The answers still waiting belong to the case that asked for them: cleanup() ends them.
constexpr const char* kModalAnswer = "modalAnswer";

// Runs act on the first modal widget that is(…), from inside its event loop,
// once its window is active. The offscreen platform activates a window after
// it shows, and activation moves the focus into it: a dialog's widgets behave
// differently with and without focus (a file dialog's selectFile leaves a
// focused name field alone), so act meets the same focus every time.
// act gets null when no such window came within timeoutMs. A failed check in
// act returns from it with the window still open: every modal window is then
// closed, so that the case ends and the next one runs.
void WhenModal(std::function<bool(QWidget*)> is, std::function<void(QWidget*)> act, int timeoutMs = 5000) {
    // Owned by the application object, so it outlives this call, and found again by its name when
    // cleanup() ends the leftovers.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(kModalAnswer);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // is and act are copied into the closure, as this function returns long before the timer
    // fires. The timer is also the connection's context, so deleting it ends the connection.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, is, act, started, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && is(modal) && modal->isActiveWindow();
        // Keeps polling while the window is absent, of another kind or not yet active, until the
        // time is up.
        if (!found && started->elapsed() < timeoutMs) return;
        // Stopped before act runs: act may open a further dialog whose event loop would otherwise
        // fire this timer again.
        timer->stop();
        // Deferred, because the running closure belongs to the timer. Loops that act enters do not
        // carry out the deletion; it waits for a return to the present one.
        timer->deleteLater();
        // Time is up with some other modal window open. act is not called then, as it could not
        // answer that window.
        if (!found && modal) {
            const QString what = QStringLiteral("%1 \"%2\" is open, not the modal window awaited, or never active")
                                     .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
            // qFail records the failure without returning, unlike the QFAIL macro, so the windows
            // can still be closed.
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
            CloseModals();
            return;
        }
        act(found ? modal : nullptr);
        // A QVERIFY or QCOMPARE that fails inside act leaves just act, not the case, so the
        // failure has to be looked up here.
        if (QTest::currentTestFailed()) CloseModals();
    });
    // The first tick comes after 20 ms, by which time the caller is expected to have opened the
    // window.
    timer->start(20);
}

// Awaits a window by its class. A derived class matches too, so asking for QDialog also accepts a
// message box or a file dialog. On a time-out act gets null, since qobject_cast passes null
// through.
template <typename T>
void WhenModal(std::function<void(T*)> act) {
    WhenModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
              [act](QWidget* w) { act(qobject_cast<T*>(w)); });
}

// popup counts the menu bar's entries from 0: the log file items are under 0, Options and Sel
// Connect under 1, History Lines under 2, Help and About under 3. The result is null when the item
// exists but sits under another popup, so a misplaced item does not pass.
QAction* MenuItem(VostaApp& app, int popup, CommandId command) {
    QAction* item = app.Frame().ItemOf(command);
    return app.Frame().menuBar()->actions().at(popup)->menu()->actions().contains(item) ? item : nullptr;
}

// Sends the signal an opening menu would send, so that slots which refresh the items at that
// moment have run before the state is read.
bool ItemEnabled(VostaApp& app, int popup, CommandId command) {
    emit app.Frame().menuBar()->actions().at(popup)->menu()->aboutToShow();
    return MenuItem(app, popup, command)->isEnabled();
}

// The form's parts, by the names the form gives them.
struct Form {
    // For a widget that is no dialog, or null, the other pointers stay null as well; a dialog
    // without a host list leaves list null. The cases test list before using the form.
    explicit Form(QWidget* w) : dialog(qobject_cast<QDialog*>(w)) {
        if (!dialog) return;
        address = dialog->findChild<QLineEdit*>("address");
        name = dialog->findChild<QLineEdit*>("name");
        list = dialog->findChild<QListWidget*>("hosts");
    }
    // Null when the form has no such button, which Sel Connect's case uses to show that "add" is
    // absent.
    QPushButton* Button(const char* objectName) const { return dialog->findChild<QPushButton*>(objectName); }
    // Returns after the button's slot has run. If the slot opens a message box, that is after the
    // box was answered, so its answer must be registered first.
    void Click(const char* objectName) const { QTest::mouseClick(Button(objectName), Qt::LeftButton); }
    // The click goes to the viewport, which receives a list's mouse events and in whose
    // coordinates visualItemRect is given.
    void ClickEntry(int row) const {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Types as an operator would, so the edit's length limit applies. The old text is deleted
    // first and separately, so that an empty text leaves the edit empty.
    void Type(QLineEdit* edit, const QString& text) const {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    QStringList Entries() const {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        return entries;
    }
    // Row of the selected entry, or -1 for none. It asks for the selection and not for the current
    // row, since a list can have a current row with nothing selected.
    int Selected() const {
        const QList<QListWidgetItem*> items = list->selectedItems();
        return items.isEmpty() ? -1 : list->row(items.first());
    }
    // Gives the labels in the order of the form's child objects, and the cases compare them in
    // that order.
    QStringList Labels() const {
        QStringList labels;
        for (QLabel* l : dialog->findChildren<QLabel*>()) labels << l->text();
        return labels;
    }
    QDialog* dialog;
    QLineEdit* address = nullptr;
    QLineEdit* name = nullptr;
    QListWidget* list = nullptr;
};

// Dialogs and boxes show black text on light grey; their edits keep the white ground.
void ExpectDialogColours(QWidget* dialog) {
    // The QCOMPAREs below leave just this helper when they fail; the caller goes on, and WhenModal
    // notices the failure after act.
    const QColor grey(192, 192, 192);
    QCOMPARE(dialog->palette().color(QPalette::Window), grey);
    // A palette can be set and still not be painted, for example under a style sheet, so one pixel
    // near the corner is checked too.
    QCOMPARE(dialog->grab().toImage().pixelColor(1, 1), grey);  // as painted
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        // Compared with the application's own palette, so the check holds whatever white the
        // platform uses.
        QCOMPARE(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    }
}

// The text of one list entry: address, four spaces, a colon, a space, name. The lists are compared
// with it character by character.
QString Line(const char* address, const char* name) { return QStringLiteral("%1    : %2").arg(address, name); }

// The keys of the settings file's [Settings] section as written.
std::map<std::string, std::string> SettingsKeys(const std::string& ini) {
    // Reads the file line by line without regard to sections: a header has no equals sign and
    // drops out, and a key that occurs twice keeps its last value.
    std::map<std::string, std::string> keys;
    std::istringstream in(ini);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at the line feed and leaves the carriage return of a CR LF ending on the
        // line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Splits at the first equals sign, so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// Counts the numbered address and name keys with an index below 256. The current host's two keys
// carry no number in parentheses and do not match, so a complete list gives 256 x 2 = 512.
int HostListKeyCount(const std::map<std::string, std::string>& keys) {
    static const std::regex hostKey(R"(IP(Address|Name)\((\d+)\))");
    int count = 0;
    for (const auto& [key, value] : keys) {
        std::smatch m;
        if (std::regex_match(key, m, hostKey) && std::stoi(m[2]) < 256) ++count;
    }
    return count;
}

// Three numbered hosts, A, B and C. The two keys without a number are the current host, here the
// same as entry 1. %1 takes the language: 1 for English, 0 for Japanese.
const char* kThreeHosts =
    "[Settings]\r\nLanguage=%1\r\nIPAddress=10.0.0.2\r\nIPName=B\r\n"
    "IPAddress(0)=10.0.0.1\r\nIPName(0)=A\r\nIPAddress(1)=10.0.0.2\r\nIPName(1)=B\r\n"
    "IPAddress(2)=10.0.0.3\r\nIPName(2)=C\r\n";

// Fills in the language. A pattern needs exactly one kind of marker, %1, because there is a single
// argument.
std::string Ini(const char* pattern, const QString& language) {
    return QString::fromLatin1(pattern).arg(language).toStdString();
}

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void TheEditorIsClickedThroughAndOkWritesAllKeys_data();
    void TheEditorIsClickedThroughAndOkWritesAllKeys();
    void TheEditorsCancelWritesNothing_data();
    void TheEditorsCancelWritesNothing();
    void SelConnectRefusesAnEmptyAddressThenConnects_data();
    void SelConnectRefusesAnEmptyAddressThenConnects();
    void TheLogFileIsChosenOpenedAndClosedFromTheMenu();
    void ALogFileHeldElsewhereShowsTheBox();
    void AltSSavesTheEmptyDocumentToTheFileChosenOnce();
    void ANameInAFolderThatDoesNotExistKeepsTheDialogOpen();
    void HelpShowsTheFileOfTheLanguage_data();
    void HelpShowsTheFileOfTheLanguage();
    void EscapeClosesTheHelpWindow();
    void AboutShowsTheVersionInTheLanguage_data();
    void AboutShowsTheVersionInTheLanguage();
    void EachBoxStyleHasItsIconAndButtons_data();
    void EachBoxStyleHasItsIconAndButtons();
    void HistoryLinesIsTypedThroughInTheLanguage_data();
    void HistoryLinesIsTypedThroughInTheLanguage();
};

// A modal window that nobody answers would hold the case in its exec() until
// ctest gives up on the whole program: past the limit it fails and is closed.
constexpr int kModalLimitMs = 10000;

// Starts a watchdog for the row. Its limit is twice WhenModal's default wait of 5 s, so a window
// that was awaited in vain usually gets the more precise message first.
void DialogsTest::init() {
    auto* limit = new QTimer(QCoreApplication::instance());
    // The same name as the waiting answers, so cleanup() removes the watchdog along with them.
    limit->setObjectName(kModalAnswer);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, limit, [] {
        // With no modal window open when the limit comes, nothing happens: a row that is merely
        // slow does not fail for it.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            const QString what = QStringLiteral("%1 \"%2\" stayed open with nobody to answer it")
                                     .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
            CloseModals();
        }
    });
    limit->start(kModalLimitMs);
}

void DialogsTest::cleanup() {
    // Deleted at once and before the windows are closed, so no waiting answer can act on a window
    // of the next row.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTimer*>(kModalAnswer, Qt::FindDirectChildrenOnly));
    CloseModals();
}

// The column names must match the names in the case's QFETCH lines, which look them up at run
// time.
void DialogsTest::TheEditorIsClickedThroughAndOkWritesAllKeys_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("buttons");  // add, insert, edit, delete, ok, cancel
    QTest::newRow("English") << "1"
                             << "Option" << QStringList{"IP Address", "Name"}
                             << QStringList{"Add", "Insert", "Edit", "Delete", "OK", "Cancel"};
    // The letters of the OK button and of the address label are full-width here, so they differ
    // from the ASCII ones in the English row.
    QTest::newRow("Japanese") << "0" << Utf8("通信の設定") << QStringList{Utf8("ＩＰ アドレス"), Utf8("名　　称")}
                              << QStringList{Utf8("追加"), Utf8("挿入"), Utf8("変更"),
                                             Utf8("削除"), Utf8("ＯＫ"), Utf8("キャンセル")};
}

// Runs one long session in the host list editor; each step builds on the list the previous one
// left, so the row numbers below depend on the order of the steps.
void DialogsTest::TheEditorIsClickedThroughAndOkWritesAllKeys() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, buttons);
    WindowFixture w(Ini(kThreeHosts, language));
    w.Terminal().view.hostAddress = "10.0.0.2";  // the current host: its entry is preselected
    // Set by the answer once the form is up. Without it, a dialog that never came would leave the
    // checks inside the answer unrun and unnoticed.
    bool ran = false;
    WhenModal<QDialog>([&](QDialog* modal) {
        Form f(modal);
        QVERIFY(f.list);
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
        ran = true;
        QCOMPARE(f.dialog->windowTitle(), title);
        QCOMPARE(f.Labels(), labels);
        ExpectDialogColours(f.dialog);
        const char* names[] = {"add", "insert", "edit", "delete", "ok", "cancel"};
        // The names stand in the same order as the expected texts in the buttons column.
        for (int i = 0; i < 6; ++i) QCOMPARE(f.Button(names[i])->text(), buttons[i]);
        QVERIFY(f.Button("ok")->isDefault());
        QCOMPARE(f.Entries(), (QStringList{Line("10.0.0.1", "A"), Line("10.0.0.2", "B"), Line("10.0.0.3", "C")}));
        QCOMPARE(f.Selected(), 1);
        QCOMPARE(f.address->text(), QStringLiteral("10.0.0.2"));
        QCOMPARE(f.name->text(), QStringLiteral("B"));

        // The edits refuse what goes past 15 and 16 characters.
        f.Type(f.address, QStringLiteral("123.123.123.123456"));
        f.Type(f.name, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
        // 18 characters typed leave the first 15, and 19 letters leave the 16 up to P.
        QCOMPARE(f.address->text(), QStringLiteral("123.123.123.123"));
        QCOMPARE(f.name->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));

        // Insert with the third entry selected: the new entry is third and selected.
        f.ClickEntry(2);
        QCOMPARE(f.address->text(), QStringLiteral("10.0.0.3"));  // the selection fills the edits
        f.Type(f.address, QStringLiteral("10.0.0.9"));
        f.Type(f.name, QStringLiteral("ROBOT A"));
        f.Click("insert");
        // The list is now A, B, ROBOT A, C: the former third entry has moved to row 3, which the
        // next step deletes.
        QCOMPARE(f.Entries().at(2), Line("10.0.0.9", "ROBOT A"));
        QCOMPARE(f.Selected(), 2);

        // Delete of the last entry leaves no selection; the edits keep their text.
        f.ClickEntry(3);
        f.Click("delete");
        QCOMPARE(f.Entries().size(), 3);
        QCOMPARE(f.Selected(), -1);
        // The edits still show host C, whose entry has just been deleted.
        QCOMPARE(f.address->text(), QStringLiteral("10.0.0.3"));

        // Edit without a selection appends; Add appends and keeps the selection.
        f.Type(f.address, QStringLiteral("10.0.0.4"));
        f.Type(f.name, QStringLiteral("D"));
        f.Click("edit");
        // Three entries were left after the delete, so the appended one is the fourth, in row 3.
        QCOMPARE(f.Entries().size(), 4);
        QCOMPARE(f.Entries().at(3), Line("10.0.0.4", "D"));
        QCOMPARE(f.Selected(), -1);
        f.ClickEntry(0);
        f.Type(f.address, QStringLiteral("10.0.0.5"));
        f.Click("add");
        // Clicking entry 0 filled both edits and just the address was typed over, so the new entry
        // carries the name A.
        QCOMPARE(f.Entries().at(4), Line("10.0.0.5", "A"));
        QCOMPARE(f.Selected(), 0);
        f.Click("ok");
    });
    // Blocks until the answer above has clicked OK, so the results can be checked straight
    // afterwards.
    MenuItem(*w.app, 1, CommandId::Options)->trigger();
    QVERIFY(ran);
    QVERIFY(!QApplication::activeModalWidget());

    const std::map<std::string, std::string> keys = SettingsKeys(w.dir.Read(kSettingsFileName));
    // OK writes all 256 places although the list has five entries; the unused ones are written
    // empty.
    QCOMPARE(HostListKeyCount(keys), 512);
    // The five entries in list order, then the first unused place. The space in "ROBOT A" is gone
    // in the saved name, although the list showed it.
    const std::pair<const char*, const char*> saved[] = {{"10.0.0.1", "A"}, {"10.0.0.2", "B"}, {"10.0.0.9", "ROBOTA"},
                                                         {"10.0.0.4", "D"}, {"10.0.0.5", "A"}, {"", ""}};
    for (int n = 0; n < 6; ++n) {
        QCOMPARE(keys.at("IPAddress(" + std::to_string(n) + ")"), std::string(saved[n].first));
        QCOMPARE(keys.at("IPName(" + std::to_string(n) + ")"), std::string(saved[n].second));
    }
    // The last of the 256 places is present and empty; at() would throw if the key were missing.
    QCOMPARE(keys.at("IPAddress(255)"), std::string());
    QCOMPARE(w.Terminal().view.hostAddress, std::string("10.0.0.2"));  // the editor never changes the current host
    // OK in the editor saves the list and makes no connection, unlike OK in Sel Connect.
    QVERIFY(!w.Doc().connected);
}

void DialogsTest::TheEditorsCancelWritesNothing_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("how");
    // Three ways to leave times two languages give six rows. addRow formats the row's name, which
    // newRow does not do.
    for (const char* how : {"button", "Escape", "close box"}) {
        QTest::addRow("English %s", how) << "1" << how;
        QTest::addRow("Japanese %s", how) << "0" << how;
    }
}

void DialogsTest::TheEditorsCancelWritesNothing() {
    QFETCH(QString, language);
    QFETCH(QString, how);
    WindowFixture w(Ini(kThreeHosts, language));
    // Taken once the application is running, so anything it writes at its start is already
    // included. The whole text is compared later, not just the host keys.
    const std::string before = w.dir.Read(kSettingsFileName);
    bool ran = false;
    WhenModal<QDialog>([&](QDialog* modal) {
        Form f(modal);
        QVERIFY(f.list && QTest::qWaitForWindowExposed(f.dialog));
        ran = true;
        // One entry is added and another deleted, so that there are changes for the cancel to
        // throw away.
        f.Type(f.address, QStringLiteral("10.0.0.7"));
        f.Click("add");
        f.ClickEntry(0);
        f.Click("delete");
        if (how == "button")
            f.Click("cancel");
        else if (how == "Escape")
            QTest::keyClick(f.address, Qt::Key_Escape);
        else
            f.dialog->close();
    });
    MenuItem(*w.app, 1, CommandId::Options)->trigger();
    QVERIFY(ran);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(w.dir.Read(kSettingsFileName), before);
    // The next showing lists what the file holds.
    QStringList entries;
    // Opens the editor a second time: a list kept in memory from the cancelled showing would
    // reveal itself here even though the file is unchanged.
    WhenModal<QDialog>([&](QDialog* modal) {
        Form f(modal);
        if (f.list) entries = f.Entries();
        f.dialog->reject();
    });
    MenuItem(*w.app, 1, CommandId::Options)->trigger();
    // The three hosts of the file, without the added entry and with the deleted one back.
    QCOMPARE(entries, (QStringList{Line("10.0.0.1", "A"), Line("10.0.0.2", "B"), Line("10.0.0.3", "C")}));
}

void DialogsTest::SelConnectRefusesAnEmptyAddressThenConnects_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("English") << "1"
                             << "Sel Connect"
                             << "Cancel"
                             << "VostaTCP)IP address not defined.";
    // Sel Connect's Japanese Cancel is in half-width katakana, while the editor's is full-width.
    // OK is plain ASCII in both languages, so it has no column.
    QTest::newRow("Japanese") << "0" << Utf8("選択接続") << Utf8("ｷｬﾝｾﾙ")
                              << Utf8("VostaTCP)接続先のＩＰアドレスを設定して下さい。");
}

void DialogsTest::SelConnectRefusesAnEmptyAddressThenConnects() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, cancel);
    QFETCH(QString, refusal);
    ScriptedPeer peer;
    // The port is the one the test peer listens on, so the second host leads to it. The keys of
    // the current host are left out on purpose: the address edit must then start as a single
    // space.
    WindowFixture w(QStringLiteral("[Settings]\r\nLanguage=%1\r\nPortNo=%2\r\nIPAddress(0)=10.0.0.1\r\nIPName(0)=A\r\n"
                                   "IPAddress(1)=127.0.0.1\r\nIPName(1)=SIM\r\n")
                        .arg(language)
                        .arg(peer.Port())
                        .toStdString());
    // Makes sure that the port was read from the file before anything tries to connect to it.
    QCOMPARE(w.Terminal().view.hostPort, peer.Port());
    QVERIFY(ItemEnabled(*w.app, 1, CommandId::SelConnect));
    bool ran = false;
    QString boxText;
    QStringList entriesAfterBox;
    WhenModal<QDialog>([&](QDialog* modal) {
        Form f(modal);
        QVERIFY(f.list && QTest::qWaitForWindowExposed(f.dialog));
        ran = true;
        QCOMPARE(f.dialog->windowTitle(), title);
        QCOMPARE(f.Button("cancel")->text(), cancel);
        QCOMPARE(f.Button("ok")->text(), QStringLiteral("OK"));
        // The form has the list and the edits but not the editor's button for adding.
        QVERIFY(!f.Button("add"));
        QCOMPARE(f.address->text(), QStringLiteral(" "));  // no "IPAddress" key: a single space
        QCOMPARE(f.Selected(), 0);
        // An empty address: the -210 box, and the dialog stays open with its list.
        f.Type(f.address, QString());
        // Registered before the click on OK, because that click does not return until the box has
        // been answered.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            if (!box) return;
            boxText = box->text();
            ExpectDialogColours(box);
            box->accept();
        });
        f.Click("ok");
        // The box has been answered by now, and the dialog must still be there for a second try.
        QVERIFY(f.dialog->isVisible());
        f.ClickEntry(1);
        entriesAfterBox = f.Entries();
        QCOMPARE(f.address->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(f.name->text(), QStringLiteral("SIM"));
        // Return in an edit presses OK, this time with an address filled in.
        QTest::keyClick(f.address, Qt::Key_Return);  // the default button
    });
    MenuItem(*w.app, 1, CommandId::SelConnect)->trigger();
    QVERIFY(ran);
    QCOMPARE(boxText, refusal);
    QCOMPARE(entriesAfterBox, (QStringList{Line("10.0.0.1", "A"), Line("127.0.0.1", "SIM")}));
    // Checked without waiting: the connection is already made when the menu item's trigger
    // returns.
    QVERIFY(w.Doc().connected);
    QVERIFY(peer.WaitForConnection());
    QVERIFY(peer.WaitUntilReceived(3));  // the terminal's opening negotiation
    // Unlike the editor, Sel Connect makes the chosen entry the current host, in memory and in the
    // two keys without a number.
    QCOMPARE(w.Terminal().view.hostAddress, std::string("127.0.0.1"));
    QCOMPARE(w.Terminal().view.hostName, std::string("SIM"));
    const std::map<std::string, std::string> keys = SettingsKeys(w.dir.Read(kSettingsFileName));
    QCOMPARE(keys.at("IPAddress"), std::string("127.0.0.1"));
    QCOMPARE(keys.at("IPName"), std::string("SIM"));
    QVERIFY(!ItemEnabled(*w.app, 1, CommandId::SelConnect));  // only while not connected
    w.app->Shell().OnCommand(CommandId::Disconnect);
    // Waits until the peer has seen the connection close, so the close is checked from the other
    // end too.
    QVERIFY(peer.WaitForTerminalClose());
}

void DialogsTest::TheLogFileIsChosenOpenedAndClosedFromTheMenu() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.Connect(peer));
    // Gives the file some contents, so that emptying it on opening can be seen.
    w.dir.Write("old.log", "what an earlier run left\r\n");
    // Kept to show later that browsing to another folder has not moved the process's working
    // directory.
    const QString before = QDir::currentPath();
    QVERIFY(ItemEnabled(*w.app, 0, CommandId::OpenLogFile));
    QVERIFY(!ItemEnabled(*w.app, 0, CommandId::CloseLogFile));

    // Cancelled: nothing changes.
    WhenModal<QFileDialog>([](QFileDialog* d) {
        // A rejected dialog must leave the log closed; the next showing starts from the same
        // state.
        if (d) d->reject();
    });
    MenuItem(*w.app, 0, CommandId::OpenLogFile)->trigger();
    QVERIFY(!w.Terminal().log.IsOpen());

    QString title, name, secondName;
    QStringList filters;
    bool optionsRight = false;
    int modalsAfter = -1;
    const QString folder = QString::fromStdString(w.dir.Path());
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        if (!d) return;
        title = d->windowTitle();
        filters = d->nameFilters();
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
        // An existing log file is replaced without a question, so the dialog's own overwrite check
        // has to be off.
        optionsRight = d->acceptMode() == QFileDialog::AcceptSave && d->testOption(QFileDialog::DontConfirmOverwrite);
        d->setDirectory(folder);
        // "*.log" as it stands names no file: the dialog asks again, in that folder.
        WhenModal<QFileDialog>([&](QFileDialog* again) {
            if (!again) return;
            auto* edit = again->findChild<QLineEdit*>("fileNameEdit");
            secondName = edit->text();
            QCOMPARE(again->directory().absolutePath(), folder);
            edit->setText(QStringLiteral("old.log"));  // the operator types the name
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. It is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(again)->accept();    // the Save button; an existing file: no question
            // An overwrite question would be a modal window still open at this point; 0 means that
            // none came.
            modalsAfter = QApplication::activeModalWidget() ? 1 : 0;
        });
        // The wait registered above cannot meet this dialog: its timer needs an event loop to
        // fire, and this showing is closed before control returns to one.
        static_cast<QDialog*>(d)->accept();
    });
    MenuItem(*w.app, 0, CommandId::OpenLogFile)->trigger();
    // The second showing comes back with the pattern the first one was accepted with.
    QCOMPARE(secondName, QStringLiteral("*.log"));
    QVERIFY(!QDir(folder).exists(QStringLiteral("*.log")));
    QCOMPARE(title, QStringLiteral("Open Log File."));
    QCOMPARE(name, QStringLiteral("*.log"));
    QCOMPARE(filters, (QStringList{"*.log", "*.*"}));
    QVERIFY(optionsRight);
    QCOMPARE(modalsAfter, 0);
    QVERIFY(w.Terminal().log.IsOpen());
    QCOMPARE(QString::fromStdString(w.dir.Read("old.log")), QString());  // emptied
    QCOMPARE(QDir::currentPath(), before);
    // The two items swap: opening is off while a log is open, and closing is on.
    QVERIFY(!ItemEnabled(*w.app, 0, CommandId::OpenLogFile));
    QVERIFY(ItemEnabled(*w.app, 0, CommandId::CloseLogFile));
    // The repaint after the dialog brings the title's logging marker.
    QVERIFY(WindowFixture::WaitFor([&] { return w.app->Frame().windowTitle().contains(QStringLiteral("Logging")); }));

    // Completed lines go into it, 80 bytes and CR LF each.
    peer.Send("READY\r\n");
    // 82 is one line of 80 bytes plus CR LF. The wait is needed because the text arrives through
    // the socket and the event loop.
    QVERIFY(WindowFixture::WaitFor([&] { return w.dir.Read("old.log").size() >= 82; }));
    // READY has 5 characters, so 75 spaces fill the line up to 80.
    QCOMPARE(w.dir.Read("old.log"), "READY" + std::string(75, ' ') + "\r\n");

    MenuItem(*w.app, 0, CommandId::CloseLogFile)->trigger();
    QVERIFY(!w.Terminal().log.IsOpen());
    QVERIFY(!w.app->Frame().windowTitle().contains(QStringLiteral("Logging")));  // at once
    QVERIFY(ItemEnabled(*w.app, 0, CommandId::OpenLogFile));
    QVERIFY(!ItemEnabled(*w.app, 0, CommandId::CloseLogFile));
    w.app->Shell().OnCommand(CommandId::Disconnect);
}

void DialogsTest::ALogFileHeldElsewhereShowsTheBox() {
    WindowFixture w;
    w.dir.Write("held.log", "kept\r\n");
    const int fd = ::open(w.dir.PathOf("held.log").c_str(), O_RDONLY);
    QVERIFY(fd >= 0);
    // A flock lock belongs to the open file description, so it conflicts with another open even
    // within the same process.
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);  // another opener holds it
    QString boxText;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        if (!d) return;
        // Registered before the dialog is accepted, since the box appears while the menu item's
        // trigger is still running.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            if (!box) return;
            boxText = box->text();
            box->accept();
        });
        d->setDirectory(QString::fromStdString(w.dir.Path()));
        d->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("held.log"));
        // The file dialog itself accepts the name, as the file exists; the lock is met when the
        // log is opened afterwards.
        static_cast<QDialog*>(d)->accept();
    });
    MenuItem(*w.app, 0, CommandId::OpenLogFile)->trigger();
    ::close(fd);
    QCOMPARE(boxText, QStringLiteral("VostaTCP)Failed to open file."));
    QVERIFY(!w.Terminal().log.IsOpen());
    // The refused open must not have emptied the file first.
    QCOMPARE(w.dir.Read("held.log"), std::string("kept\r\n"));
    // The items stay as they were before the attempt, so another file can be chosen.
    QVERIFY(ItemEnabled(*w.app, 0, CommandId::OpenLogFile));
    QVERIFY(!ItemEnabled(*w.app, 0, CommandId::CloseLogFile));
}

void DialogsTest::AltSSavesTheEmptyDocumentToTheFileChosenOnce() {
    WindowFixture w;
    QVERIFY(w.shown);
    // The file exists beforehand, which brings up the overwrite question and shows whether the
    // save has emptied it.
    w.dir.Write("robot.doc", "old contents");
    const QString folder = QString::fromStdString(w.dir.Path());
    QString title, name;
    bool asksBeforeOverwrite = false;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        if (!d) return;
        title = d->windowTitle();
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
        // The opposite of the log file's dialog: a saved document asks before it overwrites.
        asksBeforeOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
        // The operator types the name. selectFile would not do: the name field has the focus.
        d->setDirectory(folder);
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->setText(QStringLiteral("robot.doc"));
        // The file exists: Qt's dialog asks first, and Yes overwrites it.
        WhenModal<QMessageBox>([](QMessageBox* box) {
            if (box) box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(d)->accept();
    });
    w.Canvas()->setFocus();
    // The key goes to the canvas and not to a menu item, so this covers the shortcut as well as
    // the save. It returns after the dialogs have been answered.
    QTest::keyClick(w.Canvas(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(title, QStringLiteral("Save As"));
    QCOMPARE(name, QStringLiteral("Vosta"));
    QVERIFY(asksBeforeOverwrite);
    QCOMPARE(QString::fromStdString(w.dir.Read("robot.doc")), QString());  // the saved form is empty

    // Again: the same file, without a dialog.
    w.dir.Write("robot.doc", "written meanwhile");
    bool asked = false;
    // Accepts a modal window of any kind, as none is expected. After 300 ms without one, act gets
    // null and asked stays false.
    WhenModal([](QWidget*) { return true; },
              [&](QWidget* modal) {
                  asked = modal != nullptr;
                  if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
              },
              300);
    QTest::keyClick(w.Canvas(), Qt::Key_S, Qt::AltModifier);
    // Longer than the 300 ms above, so the wait has run out before asked is read; a window that
    // opened late would still be caught within that time.
    QTest::qWait(400);
    QVERIFY(!asked);
    // The text put there in between is gone, so the second save did write to the same file.
    QCOMPARE(QString::fromStdString(w.dir.Read("robot.doc")), QString());
}

void DialogsTest::ANameInAFolderThatDoesNotExistKeepsTheDialogOpen() {
    WindowFixture w;
    QVERIFY(w.shown);
    const QString folder = QString::fromStdString(w.dir.Path());
    bool stayedOpen = false;
    QString said;
    WhenModal<QFileDialog>([&](QFileDialog* d) {
        if (!d) return;
        d->setDirectory(folder);
        auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit);
        // The dialog says why it stays open; OK there leaves it as it was.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            if (!box) return;
            said = box->text();
            box->accept();
        });
        // The folder part does not exist, which the file dialog itself refuses before the
        // application hears of the name.
        edit->setText(QStringLiteral("nosuchfolder/x.log"));
        // Returns once the box that gives the reason has been closed by the answer above.
        static_cast<QDialog*>(d)->accept();
        // Read between the two attempts, as the second one closes the dialog.
        stayedOpen = d->isVisible();
        edit->setText(QStringLiteral("x.log"));
        // The corrected name has no folder part, so it is taken in the directory set above and the
        // dialog closes.
        static_cast<QDialog*>(d)->accept();
    });
    MenuItem(*w.app, 0, CommandId::OpenLogFile)->trigger();
    QVERIFY(stayedOpen);
    // The message has to name the missing folder with its full path; on failure the text that was
    // shown is printed.
    QVERIFY2(said.contains(folder + QStringLiteral("/nosuchfolder")), qPrintable(said));
    QVERIFY(!QDir(folder).exists(QStringLiteral("nosuchfolder")));
    QVERIFY(w.Terminal().log.IsOpen());  // the second name, in the folder shown
    QVERIFY(QDir(folder).exists(QStringLiteral("x.log")));
    // Closes the log before the fixture and its directory go away.
    MenuItem(*w.app, 0, CommandId::CloseLogFile)->trigger();
}

// Each row names its own help file and that of the other language, which is put beside it to show
// that it is not picked.
void DialogsTest::HelpShowsTheFileOfTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("otherFile");
    QTest::newRow("English") << "1"
                             << "VOSTATCPE.HLP"
                             << "VOSTATCPJ.HLP";
    QTest::newRow("Japanese") << "0"
                              << "VOSTATCPJ.HLP"
                              << "VOSTATCPE.HLP";
}

// Takes the lookup through three stages on one window: the file in neither folder, in the
// installed folder alone, and in both, where the working directory wins.
void DialogsTest::HelpShowsTheFileOfTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QString, otherFile);
    WindowFixture w(Ini("[Settings]\r\nLanguage=%1\r\n", language));
    const QString before = QDir::currentPath();
    vosta::test::TempDirectory work, installed;
    // The help file is looked up in the working directory, so the case moves into an empty one.
    // That is process-wide state, and the last line puts it back for the cases that follow.
    QVERIFY(QDir::setCurrent(QString::fromStdString(work.Path())));
    // The window does not exist until help is first asked for.
    QVERIFY(!w.app->Help().Window());
    w.app->Help().SetInstalledFolder(QString::fromStdString(installed.Path()));
    // Missing in both folders: the help window says so and names the file and both folders.
    MenuItem(*w.app, 3, CommandId::HelpContents)->trigger();
    // The trigger returns with the window open, as it is not modal, so no WhenModal is needed.
    HelpWindow* help = w.app->Help().Window();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->Text().contains(file));
    QVERIFY(help->Text().contains(language == "1" ? QStringLiteral("cannot be opened") : Utf8("開けません")));
    QVERIFY(help->Text().contains(QString::fromStdString(work.Path())));
    QVERIFY(help->Text().contains(QString::fromStdString(installed.Path())));
    // Installed only: the installed file is shown.
    installed.Write(file.toStdString(), "installed " + file.toStdString() + "\r\n");
    installed.Write(otherFile.toStdString(), "the other language, installed\r\n");
    MenuItem(*w.app, 3, CommandId::HelpContents)->trigger();
    // The CR LF of the file comes out as a single line feed in the shown text.
    QCOMPARE(help->Text(), QStringLiteral("installed ") + file + QStringLiteral("\n"));
    // Present, in code page 932: shown converted, by its bare name from the
    // working directory, before the installed one.
    work.Write(file.toStdString(), "\x83w\x83\x8b\x83v " + file.toStdString() + "\r\nline two\r\n");  // ヘルプ
    work.Write(otherFile.toStdString(), "the other language\r\n");
    MenuItem(*w.app, 3, CommandId::HelpContents)->trigger();
    QCOMPARE(w.app->Help().Window(), help);  // one window, reused
    QCOMPARE(help->Text(), Utf8("ヘルプ ") + file + QStringLiteral("\nline two\n"));
    QVERIFY(help->windowTitle().contains(file));
    QVERIFY(QDir::setCurrent(before));
}

void DialogsTest::EscapeClosesTheHelpWindow() {
    WindowFixture w("[Settings]\r\nLanguage=1\r\n");
    // The case provides no help file; the window has to open whatever the lookup finds.
    MenuItem(*w.app, 3, CommandId::HelpContents)->trigger();
    HelpWindow* help = w.app->Help().Window();
    QVERIFY(help);
    // Activation comes later than showing, and until then the focus may still be in another
    // window.
    QVERIFY(WindowFixture::WaitFor([&] { return QApplication::activeWindow() == help; }));
    QWidget* keys = QApplication::focusWidget();
    QVERIFY(keys && keys->window() == help);  // the text has the keyboard
    // Sent to the focused widget inside the window rather than to the window itself, as a real key
    // press would arrive.
    QTest::keyClick(keys, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    MenuItem(*w.app, 3, CommandId::HelpContents)->trigger();  // and it comes back
    QVERIFY(help->isVisible());
}

// The title and the button change with the language; the version line is the same in both and has
// no column.
void DialogsTest::AboutShowsTheVersionInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");
    QTest::newRow("English") << "1"
                             << "Vosta Version"
                             << "OK";
    QTest::newRow("Japanese") << "0" << Utf8("Vosta のバージョン情報") << Utf8("了解");
}

void DialogsTest::AboutShowsTheVersionInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, button);
    WindowFixture w(Ini("[Settings]\r\nLanguage=%1\r\n", language));
    QString shownTitle, line, shownButton;
    bool icon = false;
    WhenModal<QDialog>([&](QDialog* d) {
        if (!d) return;
        shownTitle = d->windowTitle();
        // A label that is missing leaves the text empty, so the comparison after the dialog fails
        // instead of the answer crashing.
        if (auto* l = d->findChild<QLabel*>("version")) line = l->text();
        if (auto* l = d->findChild<QLabel*>("icon")) icon = !l->pixmap().isNull();
        auto* ok = d->findChild<QPushButton*>("ok");
        if (ok) shownButton = ok->text();
        // Closes the box from the keyboard, so the dialog must react to Return without a click on
        // its button.
        QTest::keyClick(d, Qt::Key_Return);
    });
    MenuItem(*w.app, 3, CommandId::About)->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(shownTitle, title);
    QCOMPARE(line, QStringLiteral("VostaTCP Version VSTTCP00-05"));
    QCOMPARE(shownButton, button);
    QVERIFY(icon);
    // The icon is also checked at its source, apart from the label that shows it.
    QVERIFY(!ApplicationIcon().isNull());
}

void DialogsTest::HistoryLinesIsTypedThroughInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English") << "1"
                             << "History Lines"
                             << "Lines the history keeps (1 - 100000):"
                             << "Cancel";
    QTest::newRow("Japanese") << "0" << Utf8("履歴の行数") << Utf8("履歴に残す行数 (1 - 100000):")
                              << Utf8("キャンセル");
}

// The form shows the number the history has, OK follows what is typed (off
// for a text that is no number in range), and OK takes the number at once
// and writes it.
void DialogsTest::HistoryLinesIsTypedThroughInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QString, cancel);
    WindowFixture w(Ini("[Settings]\r\nLanguage=%1\r\n", language));
    QString shownTitle, shownPrompt, shownCancel, shownNumber;
    // Each starts as the opposite of what is expected, so an answer that returns early fails the
    // checks below.
    bool okAfterLetters = true, okAfterNumber = false;
    WhenModal<QDialog>([&](QDialog* d) {
        if (!d) return;
        shownTitle = d->windowTitle();
        if (auto* l = d->findChild<QLabel*>("prompt")) shownPrompt = l->text();
        if (auto* b = d->findChild<QPushButton*>("cancel")) shownCancel = b->text();
        auto* edit = d->findChild<QLineEdit*>("lines");
        auto* ok = d->findChild<QPushButton*>("ok");
        if (!edit || !ok) return;
        shownNumber = edit->text();
        edit->selectAll();
        // The edit takes the letter; it is the OK button that goes off for "12x".
        QTest::keyClicks(edit, QStringLiteral("12x"));
        okAfterLetters = ok->isEnabled();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Backspace has left "12", and three zeros make it 12000, within the range that the prompt
        // names.
        QTest::keyClicks(edit, QStringLiteral("000"));
        okAfterNumber = ok->isEnabled();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    MenuItem(*w.app, 2, CommandId::HistoryLines)->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(shownCancel, cancel);
    // The settings file of this case has no HistoryLines key, so 200 is the number used without
    // one.
    QCOMPARE(shownNumber, QStringLiteral("200"));
    QVERIFY(!okAfterLetters);
    QVERIFY(okAfterNumber);
    QCOMPARE(w.Doc().HistoryLines(), 12000);
    // The number is already in the file when the dialog has closed, not just in the document.
    QCOMPARE(SettingsKeys(w.dir.Read(kSettingsFileName)).at("HistoryLines"), std::string("12000"));
}

void DialogsTest::EachBoxStyleHasItsIconAndButtons_data() {
    // The application's own enums travel as int, which needs no Qt metatype registration; the case
    // casts them back.
    QTest::addColumn<int>("style");  // BoxStyle
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("clicked");
    QTest::addColumn<int>("answer");  // BoxAnswer
    QTest::newRow("OK") << static_cast<int>(BoxStyle::Ok) << QMessageBox::Warning
                        << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok
                        << static_cast<int>(BoxAnswer::Ok);
    // The exit questions: Yes/No that names no icon shows the exclamation.
    QTest::newRow("Yes/No") << static_cast<int>(BoxStyle::YesNo) << QMessageBox::Warning
                            << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::No
                            << static_cast<int>(BoxAnswer::No);
    // Differs from the row above in the icon, and clicks Yes, so both answers of a two-button box
    // are covered.
    QTest::newRow("Yes/No question") << static_cast<int>(BoxStyle::YesNoQuestion) << QMessageBox::Question
                                     << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Yes
                                     << static_cast<int>(BoxAnswer::Yes);
}

void DialogsTest::EachBoxStyleHasItsIconAndButtons() {
    QFETCH(int, style);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, clicked);
    QFETCH(int, answer);
    WindowFixture w;
    QtMessageBoxes boxes;
    // Gives the boxes the main window as their parent before the first one is shown.
    boxes.SetParent(&w.app->Frame());
    QString title;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons shownButtons;
    // Stays NoButton if the box has no default button, which then fails the comparison below.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool iconDrawn = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        if (!box) return;
        title = box->windowTitle();
        shownIcon = box->icon();
        iconDrawn = !box->iconPixmap().isNull();
        shownButtons = box->standardButtons();
        if (box->defaultButton()) defaultButton = box->standardButton(box->defaultButton());
        // Checked before the click, as button() gives null for a button that the box does not
        // have.
        QVERIFY(box->button(clicked));
        box->button(clicked)->click();
    });
    // Blocks until the answer registered above has clicked, then returns what that button stands
    // for.
    const BoxAnswer shownAnswer = ShowMessageBox(boxes, "VostaTCP)Close?", static_cast<BoxStyle>(style));
    QCOMPARE(title, QStringLiteral("VostaTCP"));
    QCOMPARE(shownIcon, icon);
    QVERIFY(iconDrawn);
    QCOMPARE(shownButtons, buttons);
    // Yes is the default wherever it is offered, even in the row that clicks No, so the answer
    // checked there comes from the click and not from the default.
    QCOMPARE(defaultButton, buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    QCOMPARE(static_cast<int>(shownAnswer), answer);
}

}  // namespace

// The class has internal linkage, so code elsewhere gets the test object through this function. It
// has no parent, so the caller owns it.
QObject* NewDialogsTest() { return new DialogsTest; }

}  // namespace vosta::qt::test

#include "DialogsTest.moc"
