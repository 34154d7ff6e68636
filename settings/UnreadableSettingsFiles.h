#pragma once

#include <pugixml.hpp>

#include <string>

namespace keylume {

// A settings file that exists but cannot be read is replaced by the next save
// of its model. So that a damaged file (a broken hand edit, a disk error) is not
// lost, the loader notes it here and the first save afterwards moves it aside:
// "<name>.unreadable", or "<name>.unreadable-2" up to "-10" when earlier copies
// are there, in the folder of the file itself (a symbolic link is followed).
// A line on stderr tells where the copy went. Thread-safe.

// Notes the outcome of parsing `path`: a parse error of a file that could be
// opened marks it unreadable; success or a missing file clears the mark.
void NoteSettingsFileParse(const std::string& path, const pugi::xml_parse_result& result);
// Marks `path` unreadable for a reason the parser did not see.
void NoteUnreadableSettingsFile(const std::string& path, const std::string& reason);
// Clears the mark: the file at `path` was read after all.
void ForgetUnreadableSettingsFile(const std::string& path);

// Called before `path` is replaced. When it is marked, moves the file aside,
// prints the line and clears the mark; gives the new path of the copy, or empty
// when nothing was moved (no mark, an empty or missing file, or no free name).
std::string KeepUnreadableSettingsFileAside(const std::string& path);

// How many copies of one file are kept; later damage is not kept aside.
inline constexpr int kUnreadableCopiesKept = 10;

}  // namespace keylume
