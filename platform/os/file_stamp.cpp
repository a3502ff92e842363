/*
 * Fills a FileStamp from one stat call, which follows links. An empty path, a failing stat or
 * anything but a regular file gives the default stamp.
 */
#include "platform/os/file_stamp.h"

#include <sys/stat.h>

namespace plat {

FileStamp GetFileStamp(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
    stamp.exists = true;
    stamp.device = uint64_t(info.st_dev);
    stamp.inode = uint64_t(info.st_ino);
    stamp.size = int64_t(info.st_size);
    stamp.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace plat
