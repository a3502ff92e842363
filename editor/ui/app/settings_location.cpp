/*
 * Chooses the settings paths: both beside the program when its folder can be written, otherwise
 * saving into the user's configuration folder.
 */
#include "editor/ui/app/settings_location.h"

#include <unistd.h>

#include "platform/os/config_paths.h"

SettingsLocation FindSettingsLocation(const std::string& programFolder) {
    const std::string beside =
        programFolder.empty() ? kSettingsFileName : programFolder + "/" + kSettingsFileName;
    if (plat::IsFolderWritable(programFolder.empty() ? "." : programFolder)) return {beside, beside};
    const std::string own = plat::UserConfigFolder(kProfileKey) + "/" + kSettingsFileName;
    // Start-up reads the file beside the program until the user's own file exists.
    return {::access(own.c_str(), F_OK) == 0 ? own : beside, own};
}
