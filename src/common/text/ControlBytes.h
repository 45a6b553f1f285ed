#pragma once
// The control bytes the terminal acts on or sends, and the Telnet command
// bytes of the connection: named once here, used by name everywhere.

#include <cstdint>

namespace vosta {

// ASCII control bytes.
inline constexpr uint8_t kStx = 0x02;  // start of text: a transfer packet's body
inline constexpr uint8_t kEtx = 0x03;  // end of text: Ctrl+C, the controller's interrupt
inline constexpr uint8_t kEnq = 0x05;  // enquiry: the controller begins a transfer packet
inline constexpr uint8_t kBel = 0x07;  // bell
inline constexpr uint8_t kBs = 0x08;   // backspace
inline constexpr uint8_t kHt = 0x09;   // horizontal tab
inline constexpr uint8_t kLf = 0x0A;   // line feed
inline constexpr uint8_t kCr = 0x0D;   // carriage return
inline constexpr uint8_t kEtb = 0x17;  // end of transmission block: a transfer packet's end
inline constexpr uint8_t kCan = 0x18;  // cancel: the controller drops the line typed so far
inline constexpr uint8_t kSub = 0x1A;  // substitute: the end of a transferred file
inline constexpr uint8_t kEsc = 0x1B;  // escape: an escape sequence follows

// The bytes the arrow keys send: the controller's own cursor codes, the same
// bytes as Ctrl+T, Ctrl+L, Ctrl+R and Ctrl+N.
inline constexpr uint8_t kArrowLeft = 0x14;   // DC4
inline constexpr uint8_t kArrowUp = 0x0C;     // FF
inline constexpr uint8_t kArrowRight = 0x12;  // DC2
inline constexpr uint8_t kArrowDown = 0x0E;   // SO

// The line end the terminal sends.
inline constexpr uint8_t kCrLf[2] = {kCr, kLf};

// Telnet command bytes: kTelnetIac ("interpret as command") introduces each.
inline constexpr uint8_t kTelnetSe = 240;  // end of a subnegotiation
inline constexpr uint8_t kTelnetNop = 241;
inline constexpr uint8_t kTelnetDataMark = 242;
inline constexpr uint8_t kTelnetBreak = 243;
inline constexpr uint8_t kTelnetInterruptProcess = 244;
inline constexpr uint8_t kTelnetAbortOutput = 245;
inline constexpr uint8_t kTelnetAreYouThere = 246;
inline constexpr uint8_t kTelnetEraseCharacter = 247;
inline constexpr uint8_t kTelnetEraseLine = 248;
inline constexpr uint8_t kTelnetGoAhead = 249;
inline constexpr uint8_t kTelnetSb = 250;  // begin of a subnegotiation
inline constexpr uint8_t kTelnetWill = 251;
inline constexpr uint8_t kTelnetWont = 252;
inline constexpr uint8_t kTelnetDo = 253;
inline constexpr uint8_t kTelnetDont = 254;
inline constexpr uint8_t kTelnetIac = 255;

// Telnet options, and the terminal-type subnegotiation's IS.
inline constexpr uint8_t kTelnetOptionEcho = 1;
inline constexpr uint8_t kTelnetOptionSuppressGoAhead = 3;
inline constexpr uint8_t kTelnetOptionTerminalType = 24;
inline constexpr uint8_t kTelnetTerminalTypeIs = 0;

}  // namespace vosta
