#pragma once
// The settings that the document and the view keep: read where their owner is
// created, written where it is destroyed. The document keeps the language and
// the serial port name; the view keeps the current host and the font.

#include <string>

#include "messages/MessageTable.h"
#include "settings/SettingsFile.h"
#include "terminal/TerminalDocument.h"
#include "view/FontDescription.h"

namespace vosta {

// "Language": 0 selects Japanese, anything else English (default 1).
// "Port": exactly "COM1" to "COM4", case and all; anything else is "COM1".
void ReadDocumentSettings(const SettingsFile& settings, TerminalDocument& doc, Language& currentLanguage);

// "Language" as "0" or "1", then "Port" as the document's port name.
void WriteDocumentSettings(const SettingsFile& settings, const TerminalDocument& doc, Language currentLanguage);

// "HistoryLines": 1 to 100,000; anything else (a number outside, no number)
// is the default, 200.
int ReadHistoryLines(const SettingsFile& settings);
// "HistoryLines" in decimal.
void WriteHistoryLines(const SettingsFile& settings, int lines);

// The current host: "IPAddress" (default "111.111.111.111") and "IPName"
// (default "IPNAME"), each up to 63 bytes, then "PortNo" (default 23). No
// value is checked here; connecting refuses an empty address or a bad port.
void ReadCurrentHost(const SettingsFile& settings, std::string& address, std::string& name, int& port);

// "IPAddress", "IPName" as they are, then "PortNo" in decimal.
void WriteCurrentHost(const SettingsFile& settings, const std::string& address, const std::string& name, int port);

// Fills font from the settings. "Height" (default 0) becomes the height in
// every case; when it is 0 nothing else is read. Otherwise "Weight",
// "Italic", "Underline", "PitchAndFamily" (default 0 each, the last three
// keep their low 8 bits) and "FaceName" (default "Fixedsys", up to 31 bytes).
void ReadFontSettings(const SettingsFile& settings, const char* section, LogFont& font);

// When the height is not 0: "Height" and "Weight" as signed decimal,
// "Italic", "Underline", "PitchAndFamily" as the decimal value of their byte,
// then "FaceName". A height of 0 writes nothing.
void WriteFontSettings(const SettingsFile& settings, const char* section, const LogFont& font);

}  // namespace vosta
