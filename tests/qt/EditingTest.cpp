// Select, copy and paste in the real window on Qt's offscreen platform,
// and the wheel and Shift+Page over the history: the mouse selects cells
// drawn white on black, Copy puts UTF-8 text on the clipboard, Paste sends
// it as code page 932 through the window's timer to a controller on
// loopback TCP while keys, paint and Disconnect go on, and the right
// button's menu speaks the window's language.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cstring>
#include <string>

#include "QtTests.h"
#include "WindowFixture.h"
#include "qt/CodePage932Text.h"
#include "text/CodePage932.h"

namespace vosta::qt::test {
namespace {

using vosta::test::ScriptedPeer;

class EditingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void ADragSelectsCellsDrawnWhiteOnBlack();
    void CopyPutsTheTextOnTheClipboardAsUtf8();
    void ACopyHasABlankWhereTheGridDrawsNothing();
    void PasteSendsTheClipboardAsCodePage932LeavingOutWhatItHasNot();
    void APasteOfSeveralLinesAsksFirstInTheWindowsLanguage();
    void ALongPasteLeavesKeysPaintAndDisconnectWorking();
    void TheWheelAndShiftPageScrollTheHistoryAndPageUpAloneDoesNothing();
    void TheRightButtonOpensCopyPasteAndStopPasteInTheWindowsLanguage();

private:
    static QImage Render(WindowFixture& w) {
        w.app->View().RepaintNow();
        return w.Canvas()->grab().toImage();
    }
    // The frame's size settles with the first paints, and a paint with another
    // number of rows lays the screen out anew: the cells go in after that.
    static void Put(WindowFixture& w, int row, const char* bytes) {
        Render(w);
        QCoreApplication::processEvents();
        Render(w);
        w.Doc().cursorRow = 20;  // the caret out of the way
        std::memcpy(w.Doc().ScreenRow(row), bytes, std::strlen(bytes));
    }
    static QPoint CellMiddle(WindowFixture& w, int column, int row) {
        return {column * w.Doc().cellWidth + w.Doc().cellWidth / 2, row * w.Doc().cellHeight + w.Doc().cellHeight / 2};
    }
    static QPoint CellLeft(WindowFixture& w, int column, int row) {
        return {column * w.Doc().cellWidth, row * w.Doc().cellHeight + w.Doc().cellHeight / 2};
    }
    static void Drag(QWidget* canvas, QPoint from, QPoint to) {
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    }
    static void TripleClick(QWidget* canvas, QPoint at) {
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    }
    static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // The event loop runs (and with it the paste's timer) until the peer
    // has received `bytes`.
    static bool Received(ScriptedPeer& peer, const std::string& bytes, int timeoutMs = 5000) {
        return WindowFixture::WaitFor([&] { return peer.Received().find(bytes) != std::string::npos; }, timeoutMs);
    }
};

// How many pixels of a cell are dark and light.
struct CellPixels {
    CellPixels(const QImage& image, int x, int y, int width, int height) {
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + width; ++px) (qGray(image.pixel(px, py)) < 128 ? dark : light)++;
    }
    int dark = 0, light = 0;
};

void EditingTest::ADragSelectsCellsDrawnWhiteOnBlack() {
    WindowFixture w;
    QVERIFY(w.shown);
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    Put(w, 0, "A \x8a\xbf  B");  // A, a blank, 漢 in cells 2-3, blanks, B in cell 6
    // From the left edge of cell 0 into the right half of cell 2: 漢 is taken whole.
    Drag(w.Canvas(), CellLeft(w, 0, 0), CellMiddle(w, 2, 0) + QPoint(1, 0));
    const QImage image = Render(w);
    const CellPixels a(image, 0, 0, cw, ch), blank(image, cw, 0, cw, ch), kanji(image, 2 * cw, 0, 2 * cw, ch);
    const CellPixels after(image, 4 * cw, 0, cw, ch), b(image, 6 * cw, 0, cw, ch);
    QCOMPARE(blank.light, 0);                  // a selected blank is black
    QVERIFY(a.light > 0 && a.dark > a.light);  // the letter white on black
    QVERIFY(kanji.light > 0 && kanji.dark > kanji.light);
    QCOMPARE(after.dark, 0);  // not selected: white
    QVERIFY(b.dark > 0 && b.light > b.dark);
    QVERIFY(w.app->Shell().OnUpdateCommand(CommandId::EditCopy));
    // A click elsewhere ends it.
    QTest::mouseClick(w.Canvas(), Qt::LeftButton, Qt::NoModifier, CellMiddle(w, 30, 5));
    QCOMPARE(CellPixels(Render(w), cw, 0, cw, ch).dark, 0);
}

void EditingTest::CopyPutsTheTextOnTheClipboardAsUtf8() {
    WindowFixture w;
    QVERIFY(w.shown);
    Put(w, 3, "> \x8a\xbf\x8e\x9a \xb6\xc5   ");  // > 漢字 ｶﾅ and blanks
    Put(w, 4, "next");
    w.Canvas()->setFocus();
    TripleClick(w.Canvas(), CellMiddle(w, 5, 3));
    QClipboard* clipboard = QGuiApplication::clipboard();
    QCOMPARE(clipboard->text(), QString());  // selecting alone leaves the clipboard
    if (clipboard->supportsSelection())
        QCOMPARE(clipboard->text(QClipboard::Selection), QString::fromUtf8("> 漢字 ｶﾅ"));
    QTest::keyClick(w.Canvas(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString::fromUtf8("> 漢字 ｶﾅ"));

    Drag(w.Canvas(), CellLeft(w, 2, 3), CellLeft(w, 2, 4));
    clipboard->clear();
    QTest::keyClick(w.Canvas(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(clipboard->text(), QString::fromUtf8("漢字 ｶﾅ\nne"));
    QVERIFY(w.Canvas()->hasFocus());
}

void EditingTest::ACopyHasABlankWhereTheGridDrawsNothing() {
    // The grid's decoding and the core's test of a character agree on every
    // byte and every pair.
    const CodePage932Cells& decoded = CodePage932Cells::Instance();
    for (int b = 0x20; b < 0x100; ++b) {
        if (!IsDBCSLeadByte(static_cast<uint8_t>(b)))
            QCOMPARE(decoded.Single(static_cast<uint8_t>(b)) != 0, IsSingleByteCharacter(static_cast<uint8_t>(b)));
    }
    int pairs = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsDBCSLeadByte(static_cast<uint8_t>(lead))) continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const bool character = IsDoubleByteCharacter(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            if (character != (decoded.Pair(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)) != 0))
                QFAIL(qPrintable(QString::asprintf("the pair %02X %02X", lead, trail)));
            pairs += character ? 1 : 0;
        }
    }
    QVERIFY(pairs > 7000);  // the decoding table was built

    WindowFixture w;
    QVERIFY(w.shown);
    Put(w, 3, "\x88");                // a lead byte alone
    Put(w, 4, "A\xee B");             // a lead byte and a blank
    Put(w, 5, "\x88\x01x \x8a\xbf");  // a lead byte and a control byte; 漢
    const int cw = w.Doc().cellWidth, ch = w.Doc().cellHeight;
    QCOMPARE(CellPixels(Render(w), cw, 4 * ch, 2 * cw, ch).dark, 0);  // drawn as nothing
    w.Canvas()->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    TripleClick(w.Canvas(), CellMiddle(w, 0, 4));
    QTest::keyClick(w.Canvas(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString::fromUtf8("A  B"));
    Drag(w.Canvas(), CellLeft(w, 0, 3), CellLeft(w, 79, 5));
    QTest::keyClick(w.Canvas(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString::fromUtf8("\nA  B\n  x 漢"));
}

void EditingTest::PasteSendsTheClipboardAsCodePage932LeavingOutWhatItHasNot() {
    ScriptedPeer peer;
    peer.SetAnswer(ScriptedPeer::ControllerEcho());
    WindowFixture w;
    QVERIFY(w.shown);
    QVERIFY(w.Connect(peer));
    w.Canvas()->setFocus();
    SetClipboard(QStringLiteral("dir\n"));
    QTest::keyClick(w.Canvas(), Qt::Key_Insert, Qt::ShiftModifier);
    QVERIFY(Received(peer, "dir\r\n"));
    QCOMPARE(peer.ReceivedSince(3), std::string("dir\r\n"));
    // ŵ and the emoji have no code page 932 form: left out, the rest sent.
    SetClipboard(QString::fromUtf8("漢ŵx😀ｶ"));
    QTest::keyClick(w.Canvas(), Qt::Key_V, Qt::AltModifier);
    QVERIFY(Received(peer, "x\xb6"));
    QTest::qWait(100);
    QCOMPARE(peer.ReceivedSince(3 + 5), std::string("\x8a\xbfx\xb6"));
    int leftOut = -1;
    QCOMPARE(ToCodePage932LeavingOut(QString::fromUtf8("aŵ😀b漢"), leftOut), std::string("ab\x8a\xbf"));
    QCOMPARE(leftOut, 2);
}

void EditingTest::APasteOfSeveralLinesAsksFirstInTheWindowsLanguage() {
    const struct {
        const char* ini;
        QString question;
        QMessageBox::StandardButton answer;
        std::string sent;
    } cases[] = {
        {"[Settings]\r\nLanguage=0\r\n", QString::fromUtf8("コントローラに2行を貼り付けますか？\n\n1行目:\nhelp"),
         QMessageBox::No, ""},
        {"[Settings]\r\nLanguage=1\r\n", QStringLiteral("Paste 2 lines to the controller?\n\nThe first line:\nhelp"),
         QMessageBox::Yes, "help\r\ndir\r\n"},
    };
    for (const auto& c : cases) {
        ScriptedPeer peer;
        peer.SetAnswer(ScriptedPeer::ControllerEcho());
        WindowFixture w(c.ini);
        QVERIFY(w.shown);
        QVERIFY(w.Connect(peer));
        SetClipboard(QStringLiteral("help\r\ndir\r\n"));
        QString question;
        WindowFixture::AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            question = box->text();
            box->button(c.answer)->click();
        });
        w.app->Shell().OnCommand(CommandId::EditPaste);
        QCOMPARE(question, c.question);
        if (c.sent.empty()) {
            QTest::qWait(200);
            QCOMPARE(peer.ReceivedSince(3), c.sent);
        } else {
            QVERIFY(Received(peer, c.sent));
            QCOMPARE(peer.ReceivedSince(3), c.sent);
        }
    }
}

void EditingTest::ALongPasteLeavesKeysPaintAndDisconnectWorking() {
    ScriptedPeer peer;
    peer.SetAnswer(ScriptedPeer::ControllerEcho());
    WindowFixture w("[Settings]\r\nLanguage=1\r\n");
    QVERIFY(w.shown);
    QVERIFY(w.Connect(peer));
    w.Canvas()->setFocus();
    QString text;
    for (int k = 0; k < 200; ++k) text += QStringLiteral("line %1\n").arg(k);
    SetClipboard(text);
    WindowFixture::AnswerNextModal([](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(QMessageBox::Yes)->click();
    });
    w.app->Shell().OnCommand(CommandId::EditPaste);
    QVERIFY(Received(peer, "line 2\r\n"));
    // A key typed meanwhile goes out at once, between the pasted lines.
    QTest::keyClick(w.Canvas(), Qt::Key_Exclam);
    QVERIFY(Received(peer, "!"));
    QVERIFY(peer.ReceivedSince(3).find("line 199") == std::string::npos);
    // The window paints while it goes on.
    const long long updates = w.app->View().UpdateCalls();
    QVERIFY(WindowFixture::WaitFor([&] { return w.app->View().UpdateCalls() > updates + 2; }));
    // Com > Disconnect ends the connection and the paste.
    w.app->Shell().OnCommand(CommandId::Disconnect);
    QVERIFY(!w.Doc().connected);
    QVERIFY(peer.WaitForTerminalClose());
    const size_t sent = peer.ReceivedCount();
    QTest::qWait(200);
    QCOMPARE(peer.ReceivedCount(), sent);
    QVERIFY(peer.ReceivedSince(3).find("line 199") == std::string::npos);
}

void EditingTest::TheWheelAndShiftPageScrollTheHistoryAndPageUpAloneDoesNothing() {
    ScriptedPeer peer;
    WindowFixture w;
    QVERIFY(w.shown);
    QVERIFY(w.Connect(peer));
    std::string lines;
    for (int k = 0; k < 80; ++k) lines += "line\r\n";
    w.Terminal().terminal.local.PutLocalText(lines.c_str());
    const ViewScroll& scroll = w.Terminal().terminal.scroll;
    const int bottom = 80 - w.Doc().visibleRows + 1;
    QCOMPARE(scroll.TopHistoryLine(), bottom);
    TerminalCanvas* canvas = w.Canvas();
    canvas->setFocus();
    const auto wheel = [canvas](int delta) {
        const QPointF at(100, 100);
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &event);
    };
    wheel(120);  // one notch up: three lines back
    QVERIFY(scroll.HistoryShown());
    QCOMPARE(scroll.TopHistoryLine(), bottom - 3);
    QCOMPARE(w.app->View().Bar(ScrollBar::Vertical)->value(), bottom - 3);
    wheel(60);  // half a notch: nothing yet
    QCOMPARE(scroll.TopHistoryLine(), bottom - 3);
    wheel(60);
    QCOMPARE(scroll.TopHistoryLine(), bottom - 6);
    wheel(-240);
    QCOMPARE(scroll.TopHistoryLine(), bottom);
    QTest::keyClick(canvas, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(scroll.TopHistoryLine(), bottom - w.Doc().visibleRows);
    QTest::keyClick(canvas, Qt::Key_PageUp);
    QTest::keyClick(canvas, Qt::Key_PageDown);
    QCOMPARE(scroll.TopHistoryLine(), bottom - w.Doc().visibleRows);
    QTest::keyClick(canvas, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(scroll.TopHistoryLine(), bottom);
    QTest::keyClick(canvas, Qt::Key_Exclam);  // the marker behind them
    QVERIFY(peer.WaitUntilReceived(3 + 1));
    QTest::qWait(100);
    QCOMPARE(peer.ReceivedSince(3), std::string("!"));
}

void EditingTest::TheRightButtonOpensCopyPasteAndStopPasteInTheWindowsLanguage() {
    const struct {
        const char* ini;
        QStringList captions;
    } cases[] = {
        {"[Settings]\r\nLanguage=1\r\n",
         {QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("S&top Paste")}},
        {"[Settings]\r\nLanguage=0\r\n",
         {QString::fromUtf8("コピー(&C)"), QString::fromUtf8("貼り付け(&P)"), QString::fromUtf8("貼り付けを中止(&T)")}},
    };
    for (const auto& c : cases) {
        WindowFixture w(c.ini);
        QVERIFY(w.shown);
        Put(w, 2, "copied");
        TripleClick(w.Canvas(), CellMiddle(w, 1, 2));
        QStringList captions;
        QList<bool> enabled;
        QTimer::singleShot(200, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* action : menu->actions()) {
                captions << action->text();
                enabled << action->isEnabled();
            }
            menu->setActiveAction(menu->actions().value(0));  // Copy
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, CellMiddle(w, 3, 2),
                                w.Canvas()->mapToGlobal(CellMiddle(w, 3, 2)));
        QCoreApplication::sendEvent(w.Canvas(), &event);
        QCOMPARE(captions, c.captions);
        QCOMPARE(enabled,
                 (QList<bool>{true, false, false}));  // nothing to paste into while not connected, no paste to stop
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));
    }
}

}  // namespace

QObject* NewEditingTest() { return new EditingTest; }

}  // namespace vosta::qt::test

#include "EditingTest.moc"
