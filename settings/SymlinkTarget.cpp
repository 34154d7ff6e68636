#include "settings/SymlinkTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace keylume {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path lookup

}  // namespace

std::optional<std::string> FollowSymlinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        // Nothing there (or no way to look): the chain ends here.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char text[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof text) return std::nullopt;
        const std::string target(text, static_cast<size_t>(length));
        const size_t slash = current.rfind('/');
        if (target.front() == '/' || slash == std::string::npos)
            current = target;
        else
            current = current.substr(0, slash + 1) + target;
    }
    return std::nullopt;
}

}  // namespace keylume
