/*
 * Holds each message text in both languages and turns a code into a box. GetMessageText scans the
 * table in order for the current language, and both Show methods take their text from it, then
 * pass through ShownInThisPass before ShowMessageBox opens the box. That filter drops repeats only
 * between BeginReadPass and EndReadPass, using a short list of codes both Show methods share. When
 * editing the Japanese bytes, note that a hex escape swallows every hex digit after it, so a text
 * byte that is itself such a digit, like "b", is written \x62.
 */
#include "messages/MessageTable.h"

#include <cstdio>

namespace vosta {

// Japanese texts are written as code page 932 bytes; each row's comment shows
// the text decoded.
const MessageEntry kMessageTable[32] = {
    {10,
     // Tarnholm ロボットターミナル VostaTCP
     "Tarnholm \x83\x8d\x83{\x83\x62\x83g\x83^\x81[\x83~\x83i\x83\x8b VostaTCP", "Tarnholm Robot Terminal VostaTCP"},
    {70,
     // - [ﾛｷﾞﾝｸﾞ中]
     "- [\xdb\xb7\xde\xdd\xb8\xde\x92\x86]", "- [Logging Now]"},
    {20,
     // ログファイルを開く
     "\x83\x8d\x83O\x83t\x83@\x83\x43\x83\x8b\x82\xf0\x8aJ\x82\xad", "Open Log File."},
    {30,
     // VostaTCPを終了してよろしいですか？
     "VostaTCP\x82\xf0\x8fI\x97\xb9\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H",
     "OK to close VostaTCP ?"},
    {80,
     // 操作または表示の途中です。強制終了しますか？
     "\x91\x80\x8d\xec\x82\xdc\x82\xbd\x82\xcd\x95\\\x8e\xa6\x82\xcc\x93r\x92\x86\x82\xc5\x82\xb7\x81\x42\x8b\xad\x90"
     "\xa7\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H",
     "Now opreating. Abort ?"},
    {40,
     // なし
     "\x82\xc8\x82\xb5", "none"},
    {50,
     // 奇数
     "\x8a\xef\x90\x94", "odd"},
    {60,
     // 偶数
     "\x8b\xf4\x90\x94", "even"},
    {-20,
     // VostaTCP)ファイルをオープン出来ませんでした。
     "VostaTCP)\x83t\x83@\x83\x43\x83\x8b\x82\xf0\x83I\x81["
     "\x83v\x83\x93\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42",
     "VostaTCP)Failed to open file."},
    {-10,
     // VostaTCP)指定されたポートをオープン出来ません。\n\r
     "VostaTCP)\x8ew\x92\xe8\x82\xb3\x82\xea\x82\xbd\x83|\x81[\x83g\x82\xf0\x83I\x81["
     "\x83v\x83\x93\x8fo\x97\x88\x82\xdc\x82\xb9\x82\xf1\x81\x42\n\r",
     "VostaTCP)COM port open error.\n\r"},
    {-100,
     // VostaTCP)データ通信エラー検出\n\r
     "VostaTCP)\x83\x66\x81[\x83^\x92\xca\x90M\x83G\x83\x89\x81[\x8c\x9f\x8fo\n\r",
     "VostaTCP)Communication error.\n\r"},
    {-110,
     // \n\rファイルマネージャまたはエクスプローラで操作して下さい。
     "\n\r\x83t\x83@\x83\x43\x83\x8b\x83}\x83l\x81["
     "\x83W\x83\x83\x82\xdc\x82\xbd\x82\xcd\x83G\x83N\x83X\x83v\x83\x8d\x81["
     "\x83\x89\x82\xc5\x91\x80\x8d\xec\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42",
     "\n\rPlease operate with File-manager or Explorer."},
    {-9999,
     // VostaTCP)未定義エラー\n\r
     "VostaTCP)\x96\xa2\x92\xe8\x8b`\x83G\x83\x89\x81[\n\r", "VostaTCP)Undefined error.\n\r"},
    {-200,
     // VostaTCP)ターミナルタイプ(Telnet Option)の送信に失敗しました。
     "VostaTCP)\x83^\x81[\x83~\x83i\x83\x8b\x83^\x83\x43\x83v(Telnet "
     "Option)\x82\xcc\x91\x97\x90M\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42",
     "VostaTCP)Failed to transmit Terminal type(Telnet Option)."},
    {-210,
     // VostaTCP)接続先のＩＰアドレスを設定して下さい。
     "VostaTCP)"
     "\x90\xda\x91\xb1\x90\xe6\x82\xcc\x82h\x82o\x83\x41\x83h\x83\x8c\x83X\x82\xf0\x90\xdd\x92\xe8\x82\xb5\x82\xc4\x89"
     "\xba\x82\xb3\x82\xa2\x81\x42",
     "VostaTCP)IP address not defined."},
    {-220,
     // VostaTCP)接続するポート番号を設定して下さい。
     "VostaTCP)\x90\xda\x91\xb1\x82\xb7\x82\xe9\x83|\x81["
     "\x83g\x94\xd4\x8d\x86\x82\xf0\x90\xdd\x92\xe8\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42",
     "VostaTCP)Port number not defined."},
    {-230,
     // VostaTCP)ソケットの生成に失敗しました。
     "VostaTCP)"
     "\x83\\\x83P\x83\x62\x83g\x82\xcc\x90\xb6\x90\xac\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42",
     "VostaTCP)Failed to create a socket."},
    {-240,
     // VostaTCP)通信接続に失敗しました。再試行しますか？
     "VostaTCP)"
     "\x92\xca\x90M\x90\xda\x91\xb1\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\x8d\xc4\x8e\x8e\x8ds"
     "\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H",
     "VostaTCP)Connection failed. Retry ?"},
    {-1198,
     // VostaTCP)通信接続が切断されました。
     "VostaTCP)\x92\xca\x90M\x90\xda\x91\xb1\x82\xaa\x90\xd8\x92\x66\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81\x42",
     "VostaTCP)Connection closed."},
    {-250,
     // VostaTCP)ターミナルタイプ(Telnet Option)設定要求の送信に失敗しました。
     "VostaTCP)\x83^\x81[\x83~\x83i\x83\x8b\x83^\x83\x43\x83v(Telnet "
     "Option)"
     "\x90\xdd\x92\xe8\x97v\x8b\x81\x82\xcc\x91\x97\x90M\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42",
     "VostaTCP)Failed to transmit Terminal type(Telnet Option) setting request."},
    {-1046,
     // VostaTCP)ファイル名として間違っています。\n\r
     "VostaTCP)\x83t\x83@"
     "\x83\x43\x83\x8b\x96\xbc\x82\xc6\x82\xb5\x82\xc4\x8a\xd4\x88\xe1\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42"
     "\n\r",
     "VostaTCP)Illegal file name.\n\r"},
    {-1062,
     // VostaTCP)ディスクが準備ができていません。\n\r
     "VostaTCP)"
     "\x83\x66\x83\x42\x83X\x83N\x82\xaa\x8f\x80\x94\xf5\x82\xaa\x82\xc5\x82\xab\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82"
     "\xf1\x81\x42\n\r",
     "VostaTCP)Disk not ready.\n\r"},
    {-1066,
     // VostaTCP)間違ったタイプのディスクが挿入されています。\n\r
     "VostaTCP)\x8a\xd4\x88\xe1\x82\xc1\x82\xbd\x83^\x83\x43\x83v\x82\xcc\x83\x66\x83\x42\x83X\x83N\x82\xaa\x91}"
     "\x93\xfc\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\n\r",
     "VostaTCP)Wrong disk loaded.\n\r"},
    {-1070,
     // VostaTCP)ディスクが書き込み禁止になっています。\n\r
     "VostaTCP)\x83\x66\x83\x42\x83X\x83N\x82\xaa\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x8b\xd6\x8e~"
     "\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\n\r",
     "VostaTCP)Disk write-protected.\n\r"},
    {-1072,
     // VostaTCP)ディスクに空き領域がありません。\n\r
     "VostaTCP)"
     "\x83\x66\x83\x42\x83X\x83N\x82\xc9\x8b\xf3\x82\xab\x97\xcc\x88\xe6\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82"
     "\xf1\x81\x42\n\r",
     "VostaTCP)Disk full.\n\r"},
    {-1074,
     // VostaTCP)ファイル数が多過ぎます。\n\r
     "VostaTCP)\x83t\x83@\x83\x43\x83\x8b\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac\x82\xdc\x82\xb7\x81\x42\n\r",
     "VostaTCP)Too many files.\n\r"},
    {-1086,
     // VostaTCP)データ読み出し転送エラー。\n\r
     "VostaTCP)\x83\x66\x81[\x83^\x93\xc7\x82\xdd\x8fo\x82\xb5\x93]\x91\x97\x83G\x83\x89\x81[\x81\x42\n\r",
     "VostaTCP)Data read error.\n\r"},
    {-1088,
     // VostaTCP)データ書き込み転送エラー。\n\r
     "VostaTCP)\x83\x66\x81[\x83^\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x93]\x91\x97\x83G\x83\x89\x81[\x81\x42\n\r",
     "VostaTCP)Data write error.\n\r"},
    {-1092,
     // VostaTCP)ＦＤＤ未定義エラー。\n\r
     "VostaTCP)\x82\x65\x82\x63\x82\x63\x96\xa2\x92\xe8\x8b`\x83G\x83\x89\x81[\x81\x42\n\r",
     "VostaTCP)FDD error !\n\r"},
    {-300,
     // VostaTCP)設定ファイルが１ＭＢを超えています。この実行では読み込みも書き込みもせず、初期値を使います。
     "VostaTCP)\x90\xdd\x92\xe8\x83t\x83\x40\x83\x43\x83\x8b\x82\xaa\x82P\x82l\x82\x61\x82\xf0\x92\xb4\x82\xa6\x82"
     "\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\x82\xb1\x82\xcc\x8e\xc0\x8ds\x82\xc5\x82\xcd\x93\xc7\x82\xdd\x8d\x9e"
     "\x82\xdd\x82\xe0\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xe0\x82\xb9\x82\xb8\x81\x41\x8f\x89\x8a\xfa\x92l\x82"
     "\xf0\x8eg\x82\xa2\x82\xdc\x82\xb7\x81\x42",
     "VostaTCP)The settings file is larger than 1 MB: it is neither read nor written in this run, and the defaults "
     "apply."},
    {90,
     // VostaTCP)%1 の保存に失敗しました。%1 は元のままです。受信した %2 バイトは %3 にあります。\n\r
     "VostaTCP)%1 \x82\xcc\x95\xdb\x91\xb6\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42%1 "
     "\x82\xcd\x8c\xb3\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81\x42\x8e\xf3\x90M\x82\xb5\x82\xbd %2 "
     "\x83o\x83\x43\x83g\x82\xcd %3 \x82\xc9\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\n\r",
     "VostaTCP)Save failed: %1 unchanged, %2 bytes received in %3.\n\r"},
    {0, nullptr, nullptr},
};

// A linear search, where the first row with the code wins. The result points at a string literal,
// so the caller must not free it and it stays valid after currentLanguage changes; the new
// language applies from the next call.
const char* MessageCatalog::GetMessageText(MessageCode code) const {
    const char* fallback = "";  // the table always holds the row of kCommunicationError
    // The end row's code 0 stops the loop, so 0 cannot be the code of a message: asking for it
    // compares with no row and gives the fallback.
    for (const MessageEntry* row = kMessageTable; row->code != 0; ++row) {
        const char* text = currentLanguage == Language::Japanese ? row->japanese : row->english;
        // Tested before the codes are compared, so a row without a text can neither be returned
        // nor become the fallback.
        if (text == nullptr) continue;  // absent in this language: the fallback
        if (row->code == code) return text;
        // The fallback is picked up in passing and the scan goes on, because rows behind it can
        // still match: -110 stands after -100 and is found, while -507 has no row, reaches the end
        // and gets the text of -100.
        if (row->code == kCommunicationError) fallback = text;
    }
    return fallback;
}

// The text goes out as stored: placeholders such as the %1 of code 90 are not filled in here. A
// caller cannot tell a dropped box from a confirmed one, as both answer Ok.
BoxAnswer MessageCatalog::ShowMessage(MessageCode code, BoxStyle style) {
    if (ShownInThisPass(code, style)) return BoxAnswer::Ok;
    return ShowMessageBox(boxes_, GetMessageText(code), style);
}

// Passes do not nest. A second Begin without an End simply starts afresh and forgets the codes
// shown so far.
void MessageCatalog::BeginReadPass() {
    inReadPass_ = true;
    // Resetting the count is enough, since the search reads only the entries below it; old codes
    // left in the array are overwritten as new ones come.
    passCodeCount_ = 0;
}

// Only the flag is cleared. Outside a pass nothing is looked up or remembered, so each OK box is
// shown, however often its code repeats.
void MessageCatalog::EndReadPass() { inReadPass_ = false; }

// Both a test and a record, so it must be called once for each box about to be shown; a second
// call for the same box would find the code just stored and drop it.
bool MessageCatalog::ShownInThisPass(MessageCode code, BoxStyle style) {
    if (!inReadPass_ || style != BoxStyle::Ok) return false;  // a question is always asked
    // The code is compared, not the text. The faults -507 and -510 both raise a box in one pass
    // although they share a text, whereas a second -507 does not.
    for (int i = 0; i < passCodeCount_; ++i) {
        if (passCodes_[i] == code) return true;
    }
    // The code is stored before the caller opens the box, so the same code reported while Show is
    // still running is dropped too. With 16 codes held, a 17th is not stored and raises a box on
    // each report, while the first 16 stay suppressed.
    if (passCodeCount_ < kPassCodes) passCodes_[passCodeCount_++] = code;
    return false;
}

// The text is that of kCommunicationError even if code has a row of its own, so the number in
// front is what tells one fault from another. The range is not checked here; IsProtocolFault is
// for the caller to apply.
void MessageCatalog::ShowProtocolFault(MessageCode code) {
    if (ShownInThisPass(code, BoxStyle::Ok)) return;
    char box[128];
    // For -507 in English this gives "(-507)VostaTCP)Communication error." and the line end, 37
    // bytes. snprintf cuts a longer text at 127 bytes and still ends it with a null, but such a
    // cut could split a double-byte character.
    std::snprintf(box, sizeof box, "(%d)%s", static_cast<int>(code), GetMessageText(kCommunicationError));
    ShowMessageBox(boxes_, box, BoxStyle::Ok);
}

}  // namespace vosta
