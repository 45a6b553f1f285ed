#pragma once
// The files of the program's own in its working folder: the help file of
// each language, and, named after the program, the settings file. No
// transfer of the controller opens, writes or deletes them.

#include "settings/SettingsFile.h"
#include "transfer/TransferFile.h"

namespace vosta {

// The Japanese help file, then the English one.
inline constexpr const char* kHelpFileNames[2] = {"VOSTATCPJ.HLP", "VOSTATCPE.HLP"};

inline ProgramFiles ProgramFilesOf(const SettingsFile& settings) {
    return ProgramFiles{settings.ProfileName(), {kHelpFileNames[0], kHelpFileNames[1]}};
}

}  // namespace vosta
