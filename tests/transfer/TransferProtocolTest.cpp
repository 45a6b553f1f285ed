// Transfer packets fed through the real receive interpreter as received bursts:
// what the controller is answered, what reaches the files, what the operator sees.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/DiskServices.h"
#include "support/ManualTime.h"
#include "support/SimProcess.h"
#include "support/TempDirectory.h"
#include "support/TestTerminal.h"
#include "support/TransferRig.h"
#include "transfer/TransferProtocol.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

const std::string kCommunicationError = "VostaTCP)Communication error.";

TEST(TransferProtocolTest, PacketsInOneBurst) {
    struct Case {
        const char* what;
        bool fileOpen;  // prog.as opened for reading first
        std::string bytes;
        std::string answered;
        std::string box;  // the protocol-fault box, if any
        std::string row;  // what the operator sees on the first row
    };
    const std::string content = "10 PRINT\r\n";
    const Case cases[] = {
        {"close", true, Packet('E'), Answer('E', 0), "", ""},
        {"further ENQ skipped", true, "\x05" + Packet('E'), Answer('E', 0), "", ""},
        {"letter after ENQ", false, "\x05xAB", "", "(-510)" + kCommunicationError + "\n\r", "AB"},
        {"SUB after ENQ", false,
         "\x05\x1a"
         "AB",
         "", "(-507)" + kCommunicationError + "\n\r", "AB"},
        {"unknown command", false, Packet('Z', "junk") + "ok", "\x17", "", "ok"},
        {"read with no file open", false, Packet('C'), Answer('C', -1014), "", kCommunicationError},
        {"close with no file open", false, Packet('E'), Answer('E', -1014), "", kCommunicationError},
        {"empty write", false, Packet('D'), "", "", ""},
        {"write with no file open", false, Packet('D', "x"), Answer('D', -1014), "", kCommunicationError},
        {"two packets back to back", true, Packet('C') + Packet('E'), Answer('C', 0, content) + Answer('E', 0), "", ""},
        {"0xFF in a packet is data", false, Packet('Z', "\xff\xfd\x18") + "ok", "\x17", "", "ok"},
    };
    for (const Case& c : cases) {
        TransferRig rig;
        rig.dir.Write("prog.as", content);
        if (c.fileOpen) {
            ASSERT_EQ(rig.Exchange(Packet('A', "prog.as")), Answer('A', 0)) << c.what;
        }
        EXPECT_EQ(rig.Exchange(c.bytes), c.answered) << c.what;
        if (c.box.empty()) {
            EXPECT_TRUE(rig.t.boxes.shown.empty()) << c.what;
        } else {
            ASSERT_EQ(rig.t.boxes.shown.size(), 1u) << c.what;
            EXPECT_EQ(rig.t.boxes.shown[0].text, c.box) << c.what;
        }
        EXPECT_EQ(rig.t.RowText(0), c.row) << c.what;
        EXPECT_EQ(rig.protocol.ReaderState(), 0) << c.what;
    }
}

// A burst full of protocol faults between packets: one box per fault code
// for the burst, every packet among them still answered, nothing in the grid;
// the next burst is a pass of its own and shows its box again.
TEST(TransferProtocolTest, ABurstOfFaultsRaisesOneBoxPerFault) {
    TransferRig rig;
    const std::string round = "\x05Q" + Packet('Z') + "\x05\x1a";  // -510, an answer of ETB alone, -507
    std::string burst, answers;
    while (burst.size() + round.size() <= static_cast<size_t>(kReceiveBufferSize)) {
        burst += round;
        answers += "\x17";
    }
    EXPECT_EQ(rig.Exchange(burst), answers);
    ASSERT_EQ(rig.t.boxes.shown.size(), 2u);
    EXPECT_EQ(rig.t.boxes.shown[0].text, "(-510)" + kCommunicationError + "\n\r");
    EXPECT_EQ(rig.t.boxes.shown[1].text, "(-507)" + kCommunicationError + "\n\r");
    EXPECT_EQ(rig.t.RowText(0), "");
    EXPECT_EQ(rig.Exchange("\x05Q" + Packet('Z')), "\x17");
    EXPECT_EQ(rig.t.boxes.shown.size(), 3u);
}

// A save with a backup of the old file, and a load, each as the controller
// sends it, whole and cut into two bursts at every offset.
struct Exchange {
    const char* what;
    std::string bytes;
    std::string answered;
    std::function<void(TempDirectory&)> prepare;
    std::function<void(const TempDirectory&)> check;
};

std::vector<Exchange> SaveAndLoad() {
    const std::string block1 = "10 PRINT \"\x83\x8d\"\r\n\x05\x02\xff";  // ENQ, STX and 0xFF are data here
    const std::string block2 = std::string(700, 'b') + "\r\n";
    std::string file;
    for (int i = 0; i < 1000; ++i) file += static_cast<char>('A' + i % 26);
    return {
        {"save", Packet('B', "prog.as") + Packet('D', block1) + Packet('D', block2) + Packet('E'),
         Answer('B', 0) + Answer('E', 0), [](TempDirectory& d) { d.Write("prog.as", "old program"); },
         [=](const TempDirectory& d) {
             EXPECT_EQ(d.Read("prog.as"), block1 + block2);
             EXPECT_EQ(d.Read("prog.Bas"), "old program");
             EXPECT_EQ(d.Names(), (std::set<std::string>{"prog.as", "prog.Bas"}));
         }},
        {"load", Packet('A', "prog.as") + Packet('C') + Packet('C') + Packet('C') + Packet('E'),
         Answer('A', 0) + Answer('C', 0, file.substr(0, 512)) + Answer('C', 0, file.substr(512)) +
             Answer('C', 0, "\x1a") + Answer('E', 0),
         [=](TempDirectory& d) { d.Write("prog.as", file); },
         [=](const TempDirectory& d) {
             EXPECT_EQ(d.Read("prog.as"), file);
             EXPECT_EQ(d.Names(), (std::set<std::string>{"prog.as"}));
         }},
    };
}

TEST(TransferProtocolTest, SaveAndLoadInOneBurst) {
    for (const Exchange& e : SaveAndLoad()) {
        TransferRig rig;
        e.prepare(rig.dir);
        EXPECT_EQ(rig.Exchange(e.bytes), e.answered) << e.what;
        e.check(rig.dir);
        EXPECT_EQ(rig.t.RowText(0), "") << e.what;
        EXPECT_TRUE(rig.t.boxes.shown.empty()) << e.what;
    }
}

// The observer hears every answer that carries a result, in the order and
// with the codes that went on the wire; written blocks (not answered) and an
// unknown command (answered by ETB alone) are not reported.
TEST(TransferProtocolTest, TheObserverHearsEachAnswerAsItIsSent) {
    struct Heard : TransferObserver {
        void OnTransferStarted() override { answers.push_back("started"); }
        void OnAnswered(char command, int code) override { answers.push_back(command + std::to_string(code)); }
        std::vector<std::string> answers;
    };
    TransferRig rig;
    Heard heard;
    rig.protocol.SetObserver(&heard);
    rig.dir.Write("prog.as", "10 PRINT\r\n");
    const std::string bytes = Packet('B', "new.as") + Packet('D', "data") + Packet('E') + Packet('Z') + Packet('C') +
                              Packet('D', "x") + Packet('A', "prog.as") + Packet('C') + Packet('A', "../up.as");
    EXPECT_EQ(rig.Exchange(bytes), Answer('B', 0) + Answer('E', 0) + "\x17" + Answer('C', -1014) + Answer('D', -1014) +
                                       Answer('A', 0) + Answer('C', 0, "10 PRINT\r\n") + Answer('A', -1046));
    EXPECT_EQ(heard.answers,
              (std::vector<std::string>{"B0", "started", "E0", "C-1014", "D-1014", "A0", "started", "C0", "A-1046"}));
    rig.protocol.SetObserver(nullptr);
}

// Wherever a burst ends, the name is used whole, the data reaches the file
// whole and in order, and each packet is answered once.
TEST(TransferProtocolTest, SaveAndLoadCutAtEveryOffset) {
    for (const Exchange& e : SaveAndLoad()) {
        for (size_t cut = 1; cut < e.bytes.size(); ++cut) {
            TransferRig rig;
            e.prepare(rig.dir);
            rig.t.ReceiveSplit(e.bytes, {cut});
            EXPECT_EQ(rig.t.link.sent, e.answered) << e.what << " cut at " << cut;
            e.check(rig.dir);
            EXPECT_EQ(rig.t.RowText(0), "") << e.what << " cut at " << cut;
            EXPECT_TRUE(rig.t.boxes.shown.empty()) << e.what << " cut at " << cut;
            if (HasFailure()) return;
        }
    }
}

TEST(TransferProtocolTest, SaveAndLoadOneByteABurst) {
    for (const Exchange& e : SaveAndLoad()) {
        TransferRig rig;
        e.prepare(rig.dir);
        std::vector<size_t> cuts;
        for (size_t i = 1; i < e.bytes.size(); ++i) cuts.push_back(i);
        rig.t.ReceiveSplit(e.bytes, cuts);
        EXPECT_EQ(rig.t.link.sent, e.answered) << e.what;
        e.check(rig.dir);
        EXPECT_EQ(rig.t.RowText(0), "") << e.what;
    }
}

TEST(TransferProtocolTest, APacketCutBeforeItsCommandRunsNothingUntilItContinues) {
    for (const std::string& first : {"\x05"s, "\x05\x02"s, "\x05\x05\x02"s}) {
        TransferRig rig;
        rig.dir.Write("prog.as", "x");
        ASSERT_EQ(rig.Exchange(Packet('A', "prog.as")), Answer('A', 0));
        EXPECT_EQ(rig.Exchange(first), "");
        EXPECT_NE(rig.protocol.ReaderState(), 0);
        EXPECT_EQ(rig.Exchange(Packet('E').substr(first.size() == 1 ? 1 : 2) + "ok"), Answer('E', 0));
        EXPECT_EQ(rig.protocol.ReaderState(), 0);
        EXPECT_EQ(rig.t.RowText(0), "ok");
    }
}

TEST(TransferProtocolTest, ContinuationFillingAWholeBurstIsWrittenWhole) {
    TransferRig rig;
    ASSERT_EQ(rig.Exchange(Packet('B', "big.as")), Answer('B', 0));
    std::string data;
    for (int i = 0; i < 4093 + 4096 + 4096 + 50; ++i) data += static_cast<char>('0' + i % 64);
    const std::string bytes =
        "\x05\x02"
        "D" +
        data + "\x17";
    ASSERT_EQ(bytes.size() % 4096, 51u);  // three full bursts, then the rest and ETB
    for (size_t at = 0; at < bytes.size(); at += 4096) EXPECT_EQ(rig.Exchange(bytes.substr(at, 4096)), "");
    EXPECT_EQ(rig.Exchange(Packet('E')), Answer('E', 0));
    EXPECT_EQ(rig.dir.Read("big.as"), data);
}

TEST(TransferProtocolTest, DataLongerThanTheBufferIsDeliveredInPieces) {
    TempDirectory dir;
    RecordingLink link;
    ManualClock clock;
    TransferProtocol protocol(link, DiskFiles(), clock);
    protocol.SetTransferDirectory(dir.WithSlash());
    std::string data;
    for (int i = 0; i < 10000; ++i) data += static_cast<char>('a' + i % 26);
    const std::string bytes = Packet('B', "long.as") +
                              "\x05\x02"
                              "D" +
                              data + "\x17" + Packet('E');
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    for (int position = 0; position < length; ++position) {
        ASSERT_EQ(raw[position], 0x05) << "at " << position;
        EXPECT_EQ(protocol.ServeTransferPacket(raw, position, length), 0);
        ASSERT_EQ(raw[position], 0x17) << "the reader stops on the ETB it consumed";
    }
    EXPECT_EQ(link.sent, Answer('B', 0) + Answer('E', 0));
    EXPECT_EQ(dir.Read("long.as"), data);
}

// The exit asks whether transfers may still be going on from when the last
// packet came: every packet, and every burst that goes on with a cut one, sets it.
TEST(TransferProtocolTest, KnowsWhenTheLastPacketCame) {
    TempDirectory dir;
    RecordingLink link;
    ManualClock clock;
    TransferProtocol protocol(link, DiskFiles(), clock);
    protocol.SetTransferDirectory(dir.WithSlash());
    EXPECT_EQ(protocol.LastPacketMs(), -1);

    const auto serve = [&](const std::string& bytes) {
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(bytes.data());
        int position = 0;  // on the ENQ, or one before a continued packet's first byte
        if (protocol.ReaderState() != 0) position = -1;
        return protocol.ServeTransferPacket(raw, position, static_cast<int>(bytes.size()));
    };
    clock.now = 5000;
    EXPECT_EQ(serve(Packet('B', "p.as")), 0);
    EXPECT_EQ(protocol.LastPacketMs(), 5000);
    clock.now = 6000;
    EXPECT_EQ(serve("\x05\x02"
                    "Dabc"),
              0);  // cut inside its data
    EXPECT_EQ(protocol.LastPacketMs(), 6000);
    clock.now = 9000;
    EXPECT_EQ(serve("def\x17"), 0);  // the rest, in the next burst
    EXPECT_EQ(protocol.LastPacketMs(), 9000);
    clock.now = 9500;
    EXPECT_EQ(serve(Packet('E')), 0);
    EXPECT_EQ(protocol.LastPacketMs(), 9500);
    EXPECT_EQ(dir.Read("p.as"), "abcdef");
}

TEST(TransferProtocolTest, NameLongerThanTheBufferIsIllegal) {
    TransferRig rig;
    const std::string name(6000, 'n');
    const std::string bytes = Packet('B', name);
    for (size_t at = 0; at < bytes.size(); at += 4096) rig.t.Receive(bytes.substr(at, 4096));
    EXPECT_EQ(rig.t.link.sent, Answer('B', -1046));
    EXPECT_EQ(rig.t.RowText(0), "VostaTCP)Illegal file name.");
    EXPECT_TRUE(rig.dir.Names().empty());
}

// Found by the receive fuzz target: ENQ and STX inside a name are data, so a
// name could make a file named with control bytes; and a NUL cut a name to
// the part before it, so that "pr", NUL, "/../x" emptied the file "pr".
TEST(TransferProtocolTest, NamesWithNulOrControlBytesAreIllegal) {
    TransferRig rig;
    rig.dir.Write("pr", "kept");
    const std::string names[] = {
        "pr\x05\x02"
        "Fprss",
        "pr\0/../x"s,
        "pr\0"
        "b"s,
        "\0pr"s,
        "\x01",
        "a\tb",
        "a\x7f",
        "\x83\x01.as",
        "\x1b[2J"};
    for (const std::string& name : names) {
        EXPECT_EQ(rig.Exchange(Packet('B', name)), Answer('B', -1046)) << Escaped(name);
        EXPECT_EQ(rig.Exchange(Packet('A', name)), Answer('A', -1046)) << Escaped(name);
        EXPECT_EQ(rig.Exchange(Packet('F', name)), Answer('F', -1046)) << Escaped(name);
    }
    EXPECT_EQ(rig.dir.Names(), std::set<std::string>{"pr"});
    EXPECT_EQ(rig.dir.Read("pr"), "kept");
    // NUL bytes that pad the end of a name are no part of it.
    EXPECT_EQ(rig.Exchange(Packet('A', "pr\0\0"s) + Packet('C') + Packet('E')),
              Answer('A', 0) + Answer('C', 0, "kept") + Answer('E', 0));
}

// Every failure of a "D" reaches the controller; the operator hears each code
// once per transfer, and the close reports the first one.
TEST(TransferProtocolTest, RepeatedWriteFailuresAreShownOnce) {
    TransferRig rig;
    rig.dir.Write("prog.as", "read only here");
    ASSERT_EQ(rig.Exchange(Packet('A', "prog.as")), Answer('A', 0));
    EXPECT_EQ(rig.Exchange(Packet('D', "x") + Packet('D', "y")), Answer('D', -1092) + Answer('D', -1092));
    EXPECT_EQ(rig.t.RowText(0), "VostaTCP)FDD error !");
    EXPECT_EQ(rig.t.RowText(1), "");
    EXPECT_EQ(rig.Exchange(Packet('E')), Answer('E', -1092));
    EXPECT_EQ(rig.dir.Read("prog.as"), "read only here");
    // A new transfer starts with no failure.
    EXPECT_EQ(rig.Exchange(Packet('B', "new.as") + Packet('D', "z") + Packet('E')), Answer('B', 0) + Answer('E', 0));
    EXPECT_EQ(rig.dir.Read("new.as"), "z");
}

TEST(TransferProtocolTest, ABlockTheAnswerCannotCarryIsAReadError) {
    for (const char bad : {'\0', '\x17'}) {
        TransferRig rig;
        std::string file(1000, 'q');
        file[100] = bad;
        rig.dir.Write("prog.as", file);
        ASSERT_EQ(rig.Exchange(Packet('A', "prog.as")), Answer('A', 0));
        EXPECT_EQ(rig.Exchange(Packet('C')), Answer('C', -1086));
        EXPECT_EQ(rig.t.RowText(0), "VostaTCP)Data read error.");
        // The block counts as read: the next one follows it.
        EXPECT_EQ(rig.Exchange(Packet('C')), Answer('C', 0, file.substr(512)));
        EXPECT_EQ(rig.Exchange(Packet('C')), Answer('C', 0, "\x1a"));
    }
}

TEST(TransferProtocolTest, NamesOutsideTheDirectoryAreRefused) {
    TransferRig rig;
    std::filesystem::create_directory(rig.dir.Path() / "inner");
    rig.dir.Write("victim.as", "outside");
    rig.SetDirectory(rig.dir.PathOf("inner") + "/");
    EXPECT_EQ(rig.Exchange(Packet('B', "../victim.as")), Answer('B', -1046));
    EXPECT_EQ(rig.t.RowText(0), "VostaTCP)Illegal file name.");
    EXPECT_EQ(rig.Exchange(Packet('F', "../victim.as")), Answer('F', -1046));
    EXPECT_EQ(rig.Exchange(Packet('A', "..")), Answer('A', -1046));
    EXPECT_EQ(rig.dir.Read("victim.as"), "outside");
    EXPECT_EQ(rig.dir.Names(), (std::set<std::string>{"inner", "victim.as"}));
}

TEST(TransferProtocolTest, DeleteWorksInTheDirectoryOfTheLastSave) {
    TransferRig rig;
    TempDirectory other;
    rig.dir.Write("x.as", "saved dir");
    other.Write("x.as", "current dir");
    ASSERT_EQ(rig.Exchange(Packet('B', "new.as") + Packet('E')), Answer('B', 0) + Answer('E', 0));
    rig.SetDirectory(other.WithSlash());  // a later command named another directory
    EXPECT_EQ(rig.Exchange(Packet('F', "x.as")), Answer('F', 0));
    EXPECT_FALSE(rig.dir.Exists("x.as"));
    EXPECT_EQ(other.Read("x.as"), "current dir");
    // A missing file: after a close the direction is reading again.
    EXPECT_EQ(rig.Exchange(Packet('F', "x.as")), Answer('F', -1046));
    ASSERT_EQ(rig.Exchange(Packet('B', "new.as")), Answer('B', 0));
    EXPECT_EQ(rig.Exchange(Packet('F', "missing.as")), Answer('F', -1092));
}

TEST(TransferProtocolTest, ADirectoryLongerThanItsRoomKeepsItsFirst255Bytes) {
    TransferRig rig;
    const std::string folder(kTransferDirectorySize - 2 - rig.dir.WithSlash().size(), 'd');
    std::filesystem::create_directory(rig.dir.Path() / folder);
    const std::string kept = rig.dir.WithSlash() + folder + "/";
    ASSERT_EQ(kept.size(), static_cast<size_t>(kTransferDirectorySize - 1));
    rig.SetDirectory(kept + "beyond/");
    EXPECT_EQ(rig.protocol.TransferDirectory(), kept);
    EXPECT_EQ(rig.Exchange(Packet('B', "p") + Packet('E')), Answer('B', 0) + Answer('E', 0));
    EXPECT_TRUE(rig.dir.Exists(folder + "/p"));
}

TEST(TransferProtocolTest, AConnectionResetDropsACutPacket) {
    TransferRig rig;
    rig.t.Receive(
        "\x05\x02"
        "Bpro");
    EXPECT_NE(rig.protocol.ReaderState(), 0);
    rig.protocol.ResetForConnection();
    EXPECT_EQ(rig.Exchange("gram.as\x17ok"), "");
    EXPECT_EQ(rig.t.RowText(0), "gram.as\x17ok");
    EXPECT_TRUE(rig.dir.Names().empty());
}

// A disconnect in the middle of a save: what came is in the part, closed;
// the file's name is as it was (none here), and the operator is told.
TEST(TransferProtocolTest, ADisconnectFailsTheSaveAndKeepsWhatCameInItsPart) {
    TransferRig rig;
    ASSERT_EQ(rig.Exchange(Packet('B', "cut.as") + Packet('D', "half")), Answer('B', 0));
    rig.protocol.CloseTransferFileIfOpen();
    EXPECT_EQ(rig.dir.Names(), std::set<std::string>{"cut.as.part"});
    EXPECT_EQ(rig.dir.Read("cut.as.part"), "half");
    EXPECT_EQ(rig.t.RowText(0), "VostaTCP)Save failed: cut.as unchanged, 4 bytes received in cut.as.part.");
    EXPECT_EQ(rig.Exchange(Packet('E')), Answer('E', -1014));
    EXPECT_EQ(rig.dir.Read("cut.as.part"), "half");
}

// A write of a save fails (the file may grow no further: EFBIG, a data write
// error): the controller hears it at the "D" and again at the "E", the part
// never takes the file's name, the file and its backup stay as they were,
// and the grid says so after the failure's own text.
TEST(TransferProtocolTest, ASaveWhoseWriteFailedKeepsThePreviousVersion) {
    TransferRig rig;
    rig.dir.Write("prog.as", "the previous version");
    rig.dir.Write("prog.Bas", "the one before");
    ASSERT_EQ(rig.Exchange(Packet('B', "prog.as") + Packet('D', std::string(50, 'a'))), Answer('B', 0));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 60;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string answered = rig.Exchange(Packet('D', std::string(100, 'b')));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(answered, Answer('D', -1088));
    EXPECT_EQ(rig.Exchange(Packet('E')), Answer('E', -1088));
    EXPECT_EQ(rig.dir.Read("prog.as"), "the previous version");
    EXPECT_EQ(rig.dir.Read("prog.Bas"), "the one before");
    EXPECT_EQ(rig.dir.Read("prog.as.part").substr(0, 50), std::string(50, 'a'));
    EXPECT_EQ(rig.t.RowText(0), "VostaTCP)Data write error.");
    EXPECT_EQ(rig.t.RowText(1), "VostaTCP)Save failed: prog.as unchanged, 50 bytes received in prog.as.part.");
    EXPECT_FALSE(rig.protocol.File().IsOpen());
}

// The controller opens its next file without an "E" for the one it saved:
// that save ends as its "E" would end it (named, its backup made), unanswered,
// and the next is served as ever.
TEST(TransferProtocolTest, AnOpenWithoutAnEndFinishesTheSaveBeforeIt) {
    TransferRig rig;
    rig.dir.Write("first.as", "old first");
    const std::string stream = Packet('B', "first.as") + Packet('D', "new first") + Packet('B', "second.as") +
                               Packet('D', "second") + Packet('A', "first.as") + Packet('C') + Packet('E');
    EXPECT_EQ(rig.Exchange(stream),
              Answer('B', 0) + Answer('B', 0) + Answer('A', 0) + Answer('C', 0, "new first") + Answer('E', 0));
    EXPECT_EQ(rig.dir.Read("first.as"), "new first");
    EXPECT_EQ(rig.dir.Read("first.Bas"), "old first");
    EXPECT_EQ(rig.dir.Read("second.as"), "second");
    EXPECT_EQ(rig.dir.Names(), (std::set<std::string>{"first.Bas", "first.as", "second.as"}));
    EXPECT_EQ(rig.t.RowText(0), "");
}

}  // namespace
}  // namespace vosta::test
