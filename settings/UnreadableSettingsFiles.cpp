#include "settings/UnreadableSettingsFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "settings/SymlinkTarget.h"

namespace keylume {

namespace {

std::mutex& MarksLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Path as the model holds it -> why it could not be read.
std::map<std::string, std::string>& Marks() {
    static auto* marks = new std::map<std::string, std::string>;
    return *marks;
}

// Renames without replacing an existing file. Falls back to a check before a
// plain rename where the file system does not offer RENAME_NOREPLACE.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string CopyName(const std::string& file, int number) {
    return file + ".unreadable" + (number == 1 ? "" : "-" + std::to_string(number));
}

}  // namespace

void NoteSettingsFileParse(const std::string& path, const pugi::xml_parse_result& result) {
    // A missing file, or one this user may not open, is not replaced by a save
    // with anything worth keeping: the writer refuses files it may not write.
    if (result || result.status == pugi::status_file_not_found) {
        ForgetUnreadableSettingsFile(path);
        return;
    }
    std::string reason = result.description();
    if (result.offset > 0) reason += " at byte " + std::to_string(result.offset);
    NoteUnreadableSettingsFile(path, reason);
}

void NoteUnreadableSettingsFile(const std::string& path, const std::string& reason) {
    std::lock_guard guard(MarksLock());
    Marks()[path] = reason;
}

void ForgetUnreadableSettingsFile(const std::string& path) {
    std::lock_guard guard(MarksLock());
    Marks().erase(path);
}

std::string KeepUnreadableSettingsFileAside(const std::string& path) {
    std::string reason;
    {
        std::lock_guard guard(MarksLock());
        auto it = Marks().find(path);
        if (it == Marks().end()) return {};
        reason = std::move(it->second);
        Marks().erase(it);
    }
    const std::optional<std::string> file = FollowSymlinks(path);
    struct stat st {};
    // An empty file holds nothing to keep; a folder is not the writer's to replace.
    if (!file || ::stat(file->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return {};
    int error = EEXIST;
    for (int number = 1; number <= kUnreadableCopiesKept; ++number) {
        const std::string copy = CopyName(*file, number);
        if (RenameWithoutReplacing(*file, copy)) {
            std::fprintf(stderr, "keylume: %s could not be read (%s); it is kept as %s\n",
                         path.c_str(), reason.c_str(), copy.c_str());
            return copy;
        }
        error = errno;
        if (error != EEXIST) break;
    }
    std::fprintf(stderr, "keylume: %s could not be read (%s); no copy of it could be kept: %s\n",
                 path.c_str(), reason.c_str(),
                 error == EEXIST ? "too many earlier copies" : std::strerror(error));
    return {};
}

}  // namespace keylume
