/*
 * Turns the stored language and port texts into values the program knows, and writes both back
 * under the same keys.
 */
#include "app/DocumentSettings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "messages/MessageTable.h"
#include "settings/SettingsKeys.h"

namespace vosta {
namespace {

constexpr const char* kPortNames[] = {"COM1", "COM2", "COM3", "COM4"};

}  // namespace

void ReadDocumentSettings(const SettingsFile& settings, CVostaDoc& doc, int& currentLanguage) {
    int language = settings.ReadInt(kSectionSettings, kLanguageKey, kLanguageDefault);
    currentLanguage = language == 0 ? kLanguageJapanese : kLanguageEnglish;

    std::string port = settings.ReadString(kSectionSettings, kPortKey, kPortDefault, kPortReadSize);
    // COM1 stands until an exact match replaces it, so "com2" or "COM5" ends as "COM1" and no
    // other text from the file reaches m_szPort.
    const char* kept = kPortNames[0];
    for (const char* name : kPortNames) {
        if (port == name) {
            kept = name;
            break;
        }
    }
    std::snprintf(doc.m_szPort, sizeof doc.m_szPort, "%s", kept);
}

void WriteDocumentSettings(const SettingsFile& settings, const CVostaDoc& doc, int currentLanguage) {
    settings.WriteString(kSectionSettings, kLanguageKey, currentLanguage == kLanguageJapanese ? "0" : "1");
    char port[sizeof doc.m_szPort + 4];
    // The strnlen precision keeps the read inside m_szPort even without a terminator; the width
    // pads a shorter name on the left, so an empty one is stored as four blanks.
    std::snprintf(port, sizeof port, "%4.*s", static_cast<int>(strnlen(doc.m_szPort, sizeof doc.m_szPort)),
                  doc.m_szPort);
    settings.WriteString(kSectionSettings, kPortKey, port);
}

}  // namespace vosta
