#pragma once
// The document's settings: the language and the serial port name, read when
// the document is created and written when it is destroyed.

#include "app/SettingsFile.h"
#include "terminal/VostaDoc.h"

namespace vosta {

// "Language": 0 selects Japanese, anything else English (default 1).
// "Port": exactly "COM1" to "COM4", case and all; anything else is "COM1".
void ReadDocumentSettings(const SettingsFile& settings, CVostaDoc& doc, int& currentLanguage);

// "Language" as "0" or "1", then "Port" as the document's port name.
void WriteDocumentSettings(const SettingsFile& settings, const CVostaDoc& doc, int currentLanguage);

}  // namespace vosta
