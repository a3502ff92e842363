/*
 * Writes and reads files of items in the run time's sequential form. The writer gathers the text
 * in memory: numbers through NumberToText, strings in double quotes, each item ending with CR-LF.
 * Commit writes it to a fresh temporary file beside the target, syncs it, then renames it over the
 * target, so the target is replaced whole or not at all. The reader loads all bytes first (Open or
 * OpenBytes), and NextItem moves pos_ through them; ReadNumber and ReadString each use one item.
 */
#include "platform/ui/sequential_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ui/number_text.h"

namespace plat {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// write may write fewer bytes than asked, so it loops; EINTR retries and any other error returns
// false.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void SequentialWriter::WriteNumber(double value) {
    bytes_ += NumberToText(value);
    bytes_ += "\r\n";
}

void SequentialWriter::WriteString(std::string_view text) {
    bytes_ += '"';
    bytes_ += text;
    bytes_ += "\"\r\n";
}

bool SequentialWriter::Commit(const std::filesystem::path& path) const {
    const std::string target = path.string();
    std::string temp;
    int fd = -1;
    // Names look like "data.txt.tmp4242-0". O_EXCL makes an existing name fail with EEXIST, which
    // tries the next number. Any other open error gives up at once, and 100 taken names also give
    // false.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes_);
    // fsync and close run even after a failed write, so the descriptor is always closed; on any
    // failure the temporary file is unlinked and the target is untouched.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

bool SequentialReader::Open(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string bytes;
    struct stat info;
    // Only a regular file is read; a directory fails here.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[8192];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // 0 is end of file and a non-EINTR error clears ok; both leave the loop.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) return false;
    OpenBytes(std::move(bytes));
    return true;
}

void SequentialReader::OpenBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
}

bool SequentialReader::NextItem(std::string* item, bool* quoted) {
    const size_t n = bytes_.size();
    while (pos_ < n && IsBlank(bytes_[pos_])) ++pos_;
    // Only blanks and tabs are skipped, not line ends, so in "1\r\n\r\n2" the empty line yields an
    // empty item, which ReadNumber reads as 0.
    if (pos_ >= n) return false;  // input past the end

    item->clear();
    *quoted = bytes_[pos_] == '"';
    if (*quoted) {
        size_t close = bytes_.find('"', pos_ + 1);
        // Without a closing quote the item runs to the end of the bytes.
        if (close == std::string::npos) close = n;
        item->assign(bytes_, pos_ + 1, close - pos_ - 1);
        pos_ = close < n ? close + 1 : n;
        // Whatever follows the closing quote up to the delimiter is dropped.
        while (pos_ < n && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
    } else {
        size_t start = pos_;
        while (pos_ < n && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
        size_t end = pos_;
        while (end > start && IsBlank(bytes_[end - 1])) --end;
        item->assign(bytes_, start, end - start);
    }

    // Step over the delimiter: a comma, or a line end of CR-LF, LF or CR.
    if (pos_ < n) {
        if (bytes_[pos_] == ',') {
            ++pos_;
        } else if (bytes_[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && bytes_[pos_] == '\n') ++pos_;
        } else if (bytes_[pos_] == '\n') {
            ++pos_;
        }
    }
    return true;
}

bool SequentialReader::ReadNumber(double* value) {
    std::string item;
    bool quoted = false;
    if (!NextItem(&item, &quoted)) return false;
    // A quoted item is a text; it serves as a number only when it holds one.
    if (quoted && item.empty()) return false;
    return ParseNumberItem(item, value);
}

bool SequentialReader::ReadString(std::string* text) {
    bool quoted = false;
    // Unquoted items come back as text too, trimmed of blanks.
    return NextItem(text, &quoted);
}

}  // namespace plat
