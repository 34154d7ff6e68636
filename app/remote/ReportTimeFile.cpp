/*
 * Stores a millisecond time as decimal text in a file and reads it back, turning any failure into
 * 0. With O_NOFOLLOW, both functions fail to open a path whose final component is a symbolic link.
 */
#include "app/remote/ReportTimeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

namespace keylume {

std::chrono::milliseconds ReadReportTime(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::chrono::milliseconds(0);
    // from_chars stops at the newline that WriteReportTime appends, so "1234\n" reads as 1234.
    char text[32];
    const ssize_t length = ::read(fd, text, sizeof text);
    ::close(fd);
    long long value = 0;
    if (length <= 0 || std::from_chars(text, text + length, value).ec != std::errc()) value = 0;
    return std::chrono::milliseconds(value);
}

void WriteReportTime(const std::string& path, std::chrono::milliseconds at) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const std::string text = std::to_string(at.count()) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

}  // namespace keylume
