#pragma once

#include <optional>
#include <string>

namespace keylume {

// Where a chain of symbolic links at `path` ends: the first path that is not a
// link, whether it exists or not (a dangling link gives its missing target).
// `path` itself when it is no link. Relative link texts count from the folder
// of the link. Empty for a loop (more than 40 links) or a link that cannot be read.
std::optional<std::string> FollowSymlinks(const std::string& path);

}  // namespace keylume
