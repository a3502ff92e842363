#pragma once
// The file-system bytes of a path chosen in a Qt file dialog. Qt shows a
// name that is not UTF-8 with replacement characters and hands it back so,
// which names another file (or none). The dialog's path is mapped back to
// the name on disk it stands for, folder by folder.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

// The path's bytes: a component that holds a replacement character is the
// one entry of its folder that Qt shows so (the offered name when several
// are), or, for a file that does not exist yet, the offered name when Qt
// shows that so; else it is taken as Qt encodes it.
std::string ChosenPathBytes(const QString& path, std::string_view offeredName = {});

}  // namespace plat
