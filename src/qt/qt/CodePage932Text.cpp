/*
 * Converts between code page 932 bytes and Qt text by driving iconv through the input. A small
 * converter object owns one descriptor and reports how far it got, and the caller decides what a
 * stop means: decoding puts in U+FFFD and goes on, strict encoding gives up, and lenient encoding
 * skips the character and counts it. The table for the grid's cells is filled through the same
 * converter, one byte or pair at a time, when its instance is first asked for, and is only read
 * after that.
 */
#include "qt/CodePage932Text.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "text/CodePage932.h"

namespace vosta::qt {

namespace {

// One conversion descriptor for one direction, closed with the object.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (Ok()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts in into out (appended). Stops at a sequence it cannot
    // convert and returns how many input bytes were consumed.
    size_t Convert(std::string_view in, std::string& out) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // initial state
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t r = ::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            // E2BIG only means that the 256-byte buffer is full, so the loop goes round with it
            // emptied. An invalid sequence, or one cut off at the end, stops it with inPtr at that
            // sequence's start; what came before is already in out.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) break;
        }
        return in.size() - inLeft;
    }

private:
    iconv_t cd_;
};

char16_t DecodeOne(Converter& c, std::string_view bytes) {
    std::string utf16;
    // Exactly one UTF-16 unit is accepted: an early stop or a surrogate pair (four bytes) gives 0.
    // The low byte comes first, so 0x42 0x30 becomes 0x3042.
    if (c.Convert(bytes, utf16) != bytes.size() || utf16.size() != 2) return 0;
    return static_cast<char16_t>(static_cast<uint8_t>(utf16[0]) | (static_cast<uint8_t>(utf16[1]) << 8));
}

}  // namespace

QString FromCodePage932(std::string_view bytes) {
    Converter c("UTF-8", "CP932");
    if (!c.Ok()) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    std::string utf8;
    while (!bytes.empty()) {
        const size_t used = c.Convert(bytes, utf8);
        bytes.remove_prefix(used);
        if (bytes.empty()) break;
        utf8 += "\xEF\xBF\xBD";  // U+FFFD for the byte that begins no character
        // Dropping one byte gives the next its own chance: 0x81 0x20 becomes U+FFFD and a space.
        bytes.remove_prefix(1);
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCodePage932(const QString& text) {
    Converter c("CP932", "UTF-8");
    if (!c.Ok()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    std::string bytes;
    if (c.Convert(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), bytes) !=
        static_cast<size_t>(utf8.size()))
        return std::nullopt;
    return bytes;
}

std::string ToCodePage932LeavingOut(const QString& text, int& leftOut) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCodePage932LeavingOut(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), leftOut);
}

std::string Utf8ToCodePage932LeavingOut(std::string_view utf8, int& leftOut) {
    leftOut = 0;
    std::string bytes;
    Converter c("CP932", "UTF-8");
    if (!c.Ok()) return bytes;
    bytes.reserve(utf8.size());
    std::string_view rest = utf8;
    while (!rest.empty()) {
        rest.remove_prefix(c.Convert(rest, bytes));
        if (rest.empty()) break;
        // The character it stopped at: its lead byte and continuation bytes.
        size_t length = 1;
        while (length < rest.size() && (static_cast<uint8_t>(rest[length]) & 0xC0) == 0x80) ++length;
        // The whole character goes at once, so a four-byte emoji adds one to leftOut, not four.
        rest.remove_prefix(length);
        ++leftOut;
    }
    return bytes;
}

const CodePage932Cells& CodePage932Cells::Instance() {
    static const CodePage932Cells cells;
    return cells;
}

// Both tables start as zeros, so whatever the loops skip reads as "no character"; without a
// converter that is the whole table.
CodePage932Cells::CodePage932Cells() : singles_{}, pairs_{} {
    Converter c("UTF-16LE", "CP932");
    if (!c.Ok()) return;
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F || IsDBCSLeadByte(static_cast<uint8_t>(b))) continue;
        const char one = static_cast<char>(b);
        singles_[b] = DecodeOne(c, std::string_view(&one, 1));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // The bytes let through here must be ones LeadIndex covers: 0xA0 would give -33, an index
        // before the table.
        if (!IsDBCSLeadByte(static_cast<uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // A row has 256 entries, indexed by the trail byte itself: 0x82 0xA0 goes to 1 * 256 +
            // 160 = 416.
            pairs_[LeadIndex(static_cast<uint8_t>(lead)) * 256 + trail] = DecodeOne(c, std::string_view(two, 2));
        }
    }
}

}  // namespace vosta::qt
