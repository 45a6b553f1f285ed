// The window in each language, as the operator reads it: Qt's own texts
// (the standard buttons, the file dialog and its question) from Qt's
// translations when the language is Japanese, and the window's own texts
// (Save As and its failure box, the font dialog, the help window's report)
// in the language; in English all of them as before.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "QtTests.h"
#include "WindowFixture.h"
#include "messages/MessageBox.h"
#include "qt/FixedPitchFontDialog.h"
#include "qt/HelpWindow.h"
#include "qt/QtMessageBoxes.h"

namespace vosta::qt::test {
namespace {

// Starts the whole program once per language row and compares the texts on screen with that row's
// texts. The modal cases follow one order: build the fixture from a settings text, queue an answer
// with OnModal, then start the action that opens the window. That action blocks in the window's
// own event loop, where the queued answer copies the texts into the test's locals and closes the
// window. The comparisons therefore come after the action has returned. The help window is read
// directly, with no queued answer.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// The settings text for a fixture: language "0" is Japanese and "1" English. The text is never
// empty, so WindowFixture writes it to the settings file before it creates the application.
std::string Settings(const QString& language) { return "[Settings]\r\nLanguage=" + language.toStdString() + "\r\n"; }

// Runs act on the first modal window of type T, from inside its event loop,
// once it is active; act gets null when none came within 5 s, and every
// modal window is then closed so that the case ends.
template <typename T>
void OnModal(std::function<void(T*)> act) {
    // OnModal returns at once, and the timer lives on until it has called act. It deletes itself
    // then; the application object as parent covers the case where it never fires.
    auto* timer = new QTimer(QCoreApplication::instance());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // act is copied into the lambda, so a temporary passed to OnModal is fine. What act itself
    // captures by reference must still exist when the window opens.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, started] {
        QWidget* modal = QApplication::activeModalWidget();
        // A modal window of another type counts as none, and polling goes on. A wait for a
        // QMessageBox thus looks past an open file dialog until the box appears on top of it.
        T* found = modal && modal->isActiveWindow() ? qobject_cast<T*>(modal) : nullptr;
        if (!found && started->elapsed() < 5000) return;
        // Stopped before act runs: act may open another modal loop, as accepting the file dialog
        // does, and a running timer would fire in that loop and call act a second time.
        timer->stop();
        timer->deleteLater();
        act(found);
        // A failed QVERIFY inside act returns from act alone and leaves its window open. Without
        // this check the action that opened the window would stay blocked.
        if (!found || QTest::currentTestFailed()) {
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        }
    });
    timer->start(20);
}

// A missing box or button gives an empty string, so the later comparison fails with a readable
// message and no null pointer is followed.
QString ButtonText(QDialogButtonBox* box, QDialogButtonBox::StandardButton which) {
    return box && box->button(which) ? box->button(which)->text() : QString();
}

// Qt Test runs each slot once per row of the slot with the same name plus _data. QFETCH finds a
// value by column name and type, so the two functions of a pair must agree on both.
class WindowLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void YesAndNoAreQtsTextsOfTheLanguage_data();
    void YesAndNoAreQtsTextsOfTheLanguage();
    void SaveAsAndItsFailureSpeakTheLanguage_data();
    void SaveAsAndItsFailureSpeakTheLanguage();
    void TheFontDialogSpeaksTheLanguage_data();
    void TheFontDialogSpeaksTheLanguage();
    void TheHelpWindowReportsAMissingFileInTheLanguage_data();
    void TheHelpWindowReportsAMissingFileInTheLanguage();
};

void WindowLanguageTest::YesAndNoAreQtsTextsOfTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("English") << "1"
                             << "&Yes"
                             << "&No";
    QTest::newRow("Japanese") << "0" << Utf8("はい(&Y)") << Utf8("いいえ(&N)");
}

void WindowLanguageTest::YesAndNoAreQtsTextsOfTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    WindowFixture w(Settings(language));
    QVERIFY(w.shown);
    QtMessageBoxes boxes;
    boxes.SetParent(&w.app->Frame());
    QString shownYes, shownNo;
    // Queued first, because ShowMessageBox returns only after the box is answered. Clicking No
    // also supplies the answer that the call must hand back.
    OnModal<QMessageBox>([&](QMessageBox* box) {
        QVERIFY(box);
        shownYes = box->button(QMessageBox::Yes)->text();
        shownNo = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(ShowMessageBox(boxes, "VostaTCP)Close?", BoxStyle::YesNoQuestion), BoxAnswer::No);
    QCOMPARE(shownYes, yes);
    QCOMPARE(shownNo, no);
}

void WindowLanguageTest::SaveAsAndItsFailureSpeakTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("nameLabel");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("replaceQuestion");  // a part of Qt's question before an existing file
    QTest::addColumn<QString>("failure");
    QTest::newRow("English") << "1"
                             << "Save As"
                             << "File &name:"
                             << "&Save"
                             << "Cancel"
                             << "already exists"
                             << "Failed to save document.";
    QTest::newRow("Japanese") << "0" << Utf8("名前を付けて保存") << Utf8("ファイル名(&N):") << Utf8("保存(&S)")
                              << Utf8("キャンセル") << Utf8("既に存在します")
                              << Utf8("ドキュメントを保存できませんでした。");
}

void WindowLanguageTest::SaveAsAndItsFailureSpeakTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, nameLabel);
    QFETCH(QString, save);
    QFETCH(QString, cancel);
    QFETCH(QString, replaceQuestion);
    QFETCH(QString, failure);
    WindowFixture w(Settings(language));
    QVERIFY(w.shown);
    // A file that another opener holds: the save is refused and says so.
    w.dir.Write("held.doc", "theirs");
    // A flock lock belongs to one open of the file, not to the process, so it also stands against
    // a second open made by the program under test in this same process.
    const int holder = ::open(w.dir.PathOf("held.doc").c_str(), O_RDWR);
    QVERIFY(holder >= 0);
    // LOCK_NB makes the test fail at once, where a plain request would wait, if the lock cannot be
    // had.
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    QString shownTitle, shownLabel, shownSave, shownCancel, question, failureText, ok;
    OnModal<QFileDialog>([&](QFileDialog* d) {
        QVERIFY(d);
        shownTitle = d->windowTitle();
        // These are the object names inside Qt's own file dialog. A name that is not found leaves
        // the text empty, and the comparison below reports it.
        if (auto* label = d->findChild<QLabel*>("fileNameLabel")) shownLabel = label->text();
        auto* buttons = d->findChild<QDialogButtonBox*>("buttonBox");
        shownSave = ButtonText(buttons, QDialogButtonBox::Save);
        shownCancel = ButtonText(buttons, QDialogButtonBox::Cancel);
        // With the directory set to the test folder, the bare name held.doc means the file locked
        // above. It exists, so accepting the dialog raises Qt's question.
        d->setDirectory(QString::fromStdString(w.dir.Path()));
        if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->setText(QStringLiteral("held.doc"));
        // Queued before accept(), which does not return while the question is open. The answers
        // nest in the order the windows come: dialog, question, failure box.
        OnModal<QMessageBox>([&](QMessageBox* box) {  // Qt's question: replace it?
            QVERIFY(box);
            question = box->text();
            // Queued before Yes is clicked, since the click lets the save go ahead and no later
            // point in this lambda comes before the failure box.
            OnModal<QMessageBox>([&](QMessageBox* failed) {  // the terminal's box, once the dialog is gone
                QVERIFY(failed);
                failureText = failed->text();
                ok = failed->button(QMessageBox::Ok)->text();
                failed->button(QMessageBox::Ok)->click();
            });
            box->button(QMessageBox::Yes)->click();
        });
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so it
        // still runs the file dialog's own version with its check for an existing file.
        static_cast<QDialog*>(d)->accept();
    });
    w.Canvas()->setFocus();
    // Alt+S opens Save As, and the key click returns only when all three windows are closed. The
    // lock is therefore held during the whole attempt.
    QTest::keyClick(w.Canvas(), Qt::Key_S, Qt::AltModifier);
    ::close(holder);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownLabel, nameLabel);
    QCOMPARE(shownSave, save);
    QCOMPARE(shownCancel, cancel);
    QVERIFY2(question.contains(replaceQuestion), qPrintable(question));
    QCOMPARE(failureText, failure);
    QCOMPARE(ok, QStringLiteral("OK"));
    // The refused save must leave the other opener's content as it was, even though the operator
    // agreed to replace the file.
    QCOMPARE(w.dir.Read("held.doc"), std::string("theirs"));
}

void WindowLanguageTest::TheFontDialogSpeaksTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");  // title, faces, size, bold, italic, OK, Cancel
    QTest::newRow("English") << "1" << QStringList{"Font", "&Font:", "&Size:", "&Bold", "&Italic", "OK", "Cancel"};
    QTest::newRow("Japanese") << "0" << QStringList{Utf8("フォント"),  Utf8("フォント名(&F):"), Utf8("サイズ(&S):"),
                                                    Utf8("太字(&B)"),  Utf8("斜体(&I)"),        QStringLiteral("OK"),
                                                    Utf8("キャンセル")};
}

void WindowLanguageTest::TheFontDialogSpeaksTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    WindowFixture w(Settings(language));
    QVERIFY(w.shown);
    QStringList shown;
    OnModal<QDialog>([&](QDialog* d) {
        // OnModal<QDialog> accepts whichever dialog comes up, so the exact class is checked here
        // before its children are looked up by name.
        QVERIFY(dynamic_cast<FixedPitchFontDialog*>(d));
        auto* buttons = d->findChild<QDialogButtonBox*>();
        // Collected in the order of the texts column, so a single list comparison covers title,
        // labels, check boxes and buttons.
        shown << d->windowTitle() << d->findChild<QLabel*>("faceLabel")->text()
              << d->findChild<QLabel*>("sizeLabel")->text() << d->findChild<QCheckBox*>("bold")->text()
              << d->findChild<QCheckBox*>("italic")->text() << ButtonText(buttons, QDialogButtonBox::Ok)
              << ButtonText(buttons, QDialogButtonBox::Cancel);
        d->reject();
    });
    w.app->Shell().OnCommand(CommandId::Font);
    QCOMPARE(shown, texts);
}

void WindowLanguageTest::TheHelpWindowReportsAMissingFileInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("inNeither");   // %1 file, %2 working folder, %3 installed folder
    QTest::addColumn<QString>("unreadable");  // %1 file, %2 working folder
    QTest::newRow("English") << "1"
                             << "VOSTATCPE.HLP"
                             << "VostaTCP Help - VOSTATCPE.HLP"
                             << "The help file %1 cannot be opened in the folder %2 nor in %3:\n"
                             << "The help file %1 cannot be opened in the folder %2:\n";
    QTest::newRow("Japanese") << "0"
                              << "VOSTATCPJ.HLP" << Utf8("VostaTCP ヘルプ - VOSTATCPJ.HLP")
                              << Utf8("ヘルプ ファイル %1 をフォルダー %2 からも %3 からも開けません。\n")
                              << Utf8("ヘルプ ファイル %1 をフォルダー %2 から開けません。\n");
}

void WindowLanguageTest::TheHelpWindowReportsAMissingFileInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, inNeither);
    QFETCH(QString, unreadable);
    WindowFixture w(Settings(language));
    QVERIFY(w.shown);
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the cases that follow.
    const QString before = QDir::currentPath();
    vosta::test::TempDirectory work, installed;
    const QString workFolder = QString::fromStdString(work.Path());
    const QString installedFolder = QString::fromStdString(installed.Path());
    QVERIFY(QDir::setCurrent(workFolder));
    // Both folders are new and empty, so the first request finds the file in neither and the
    // report has to name both.
    w.app->Help().SetInstalledFolder(installedFolder);
    // In neither folder.
    w.app->Shell().OnCommand(CommandId::HelpContents);
    // The help window is not modal, so the command returns and the text can be read directly. The
    // same window is read again after the second request.
    HelpWindow* help = w.app->Help().Window();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), title);
    // The three-argument form of arg fills %1 to %3 in one pass, so a percent sign in a folder
    // name is not taken for a placeholder. What follows the first line is left unchecked.
    QVERIFY2(help->Text().startsWith(inNeither.arg(file, workFolder, installedFolder)), qPrintable(help->Text()));
    // In the working folder, but not a file that can be read (a folder of that name).
    QVERIFY(QDir(workFolder).mkdir(file));
    // The name now exists in the working folder, so the search ends there: the report names that
    // folder alone, although the installed folder has no such file either.
    w.app->Shell().OnCommand(CommandId::HelpContents);
    QVERIFY2(help->Text().startsWith(unreadable.arg(file, workFolder)), qPrintable(help->Text()));
    QVERIFY(QDir::setCurrent(before));
}

}  // namespace

// The caller owns the returned object.
QObject* NewWindowLanguageTest() { return new WindowLanguageTest; }

}  // namespace vosta::qt::test

#include "WindowLanguageTest.moc"
