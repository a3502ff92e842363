/*
 * Rebuilds a dialog path's file-system bytes component by component. A component without a
 * replacement character is encoded as Qt encodes it. Any other component is looked up among the
 * entries of the folder built so far, compared by how Qt decodes each entry's name.
 */
#include "platform/ui/chosen_path.h"

#include <dirent.h>

#include <QFile>
#include <QStringList>
#include <vector>

namespace plat {

namespace {

// The entries of the folder that Qt shows as name.
std::vector<std::string> EntriesShownAs(const std::string& folder, const QString& name) {
    std::vector<std::string> found;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (QFile::decodeName(entry->d_name) == name) found.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return found;
}

}  // namespace

std::string ChosenPathBytes(const QString& path, std::string_view offeredName) {
    if (!path.contains(QChar::ReplacementCharacter)) return QFile::encodeName(path).toStdString();
    const std::string offered(offeredName);
    const QStringList parts = path.split(QLatin1Char('/'));
    std::string out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // The folder searched is the bytes built so far: "." for the first component of a relative
        // path, and "/" after the empty first part of "/a/b".
        const std::string folder = i == 0 ? "." : out.empty() ? "/" : out;
        if (i > 0) out += '/';
        if (!part.contains(QChar::ReplacementCharacter)) {
            out += QFile::encodeName(part).toStdString();
            continue;
        }
        const std::vector<std::string> entries = EntriesShownAs(folder, part);
        const bool offeredShownSo = !offered.empty() && QFile::decodeName(offered.c_str()) == part;
        bool offeredAmong = false;
        for (const std::string& entry : entries) offeredAmong = offeredAmong || entry == offered;
        // One match is taken as it stands. With several matches, or none for the last component (a
        // file yet to be made), the offered name is used only when Qt shows it as this component;
        // otherwise Qt's encoding is kept.
        if (entries.size() == 1)
            out += entries.front();
        else if (offeredShownSo && (offeredAmong || (entries.empty() && i + 1 == parts.size())))
            out += offered;
        else
            out += QFile::encodeName(part).toStdString();
    }
    return out;
}

}  // namespace plat
