#pragma once
// The names in the settings file, the defaults the program reads them with
// and the buffer sizes it reads them into (a value keeps size - 1 bytes).

#include <string>

namespace vosta {

inline constexpr const char* kSectionSettings = "Settings";
inline constexpr const char* kSectionFont = "Font";

// Section "Settings".
inline constexpr const char* kLanguageKey = "Language";
inline constexpr int kLanguageDefault = 1;
inline constexpr const char* kPortKey = "Port";
inline constexpr const char* kPortDefault = "COM1";
inline constexpr int kPortReadSize = 16;

// The current host, read when the terminal view is created.
inline constexpr const char* kHostAddressKey = "IPAddress";
inline constexpr const char* kHostAddressDefault = "111.111.111.111";
inline constexpr const char* kHostNameKey = "IPName";
inline constexpr const char* kHostNameDefault = "IPNAME";
inline constexpr int kHostReadSize = 64;
inline constexpr const char* kHostPortKey = "PortNo";
inline constexpr int kHostPortDefault = 23;

// Host list slots, and the current host as the host dialogs read it.
inline constexpr int kHostListSlots = 256;
inline constexpr const char* kHostListDefault = " ";
inline constexpr int kHostListReadSize = 40;

// The operator's check items, "1" on and "0" off; each is written when the
// operator toggles it, so a file nobody toggled them in stays as it was.
inline constexpr const char* kAutoReconnectKey = "AutoReconnect";  // Com > Reconnect Automatically
inline constexpr bool kAutoReconnectDefault = false;
inline constexpr const char* kStatusBarKey = "StatusBar";  // View > Status Bar
inline constexpr bool kStatusBarDefault = true;
inline constexpr const char* kLogTimestampsKey = "LogTimestamps";  // File > Log Timestamps
inline constexpr bool kLogTimestampsDefault = false;

// View > History Lines: the lines the history keeps, 1 to 100,000, read as a
// number like the others (a value outside the range, or none, reads as the
// default) and written only when the operator changes it.
inline constexpr const char* kHistoryLinesKey = "HistoryLines";
inline constexpr int kHistoryLinesDefault = 200;
inline constexpr int kHistoryLinesMinimum = 1;
inline constexpr int kHistoryLinesMaximum = 100000;

inline constexpr const char* kWindowPosKey = "WindowPos";
inline constexpr const char* kWindowPosDefault = "0,1,-1,-1,-1,-1,165,85,1029,715";
inline constexpr int kWindowPosReadSize = 68;

// Section "Font".
inline constexpr const char* kFontHeightKey = "Height";
inline constexpr const char* kFontWeightKey = "Weight";
inline constexpr const char* kFontItalicKey = "Italic";
inline constexpr const char* kFontUnderlineKey = "Underline";
inline constexpr const char* kFontPitchAndFamilyKey = "PitchAndFamily";
inline constexpr const char* kFontFaceNameKey = "FaceName";
inline constexpr const char* kFontFaceNameDefault = "Fixedsys";

// The key of host list slot n: "%s(%d)" of base ("IPAddress" or "IPName")
// and n, e.g. HostListKey(kHostAddressKey, 12) is "IPAddress(12)".
inline std::string HostListKey(const char* base, int slot) {
    return std::string(base) + "(" + std::to_string(slot) + ")";
}

}  // namespace vosta
