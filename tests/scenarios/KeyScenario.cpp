/*
 * Parses a text scenario of key events into a KeyScenario. A line starting in column zero names
 * one of four sections (config:, record:, type:, expect:), and indented lines belong to the
 * current section. Config and record lines are kept as text, type lines become TypedStep entries,
 * and expect lines become counts, an exit deadline or ExpectedEvent entries. Key names are
 * converted to and from codes through libevdev, and the first bad line stops parsing with a
 * "name:line: reason" message.
 */
#include "tests/scenarios/KeyScenario.h"

#include <libevdev/libevdev.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace keylume::scenario {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The name is upper-cased and prefixed, so "a" is looked up as KEY_A; an unknown name gives no
// code.
std::optional<uint16_t> KeyCode(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    const int code = libevdev_event_code_from_name(EV_KEY, ("KEY_" + name).c_str());
    if (code < 0) return std::nullopt;
    return static_cast<uint16_t>(code);
}

// These are the evdev key values: 0 for release, 1 for press and 2 for autorepeat.
std::optional<int32_t> KeyValue(const std::string& word) {
    if (word == "up") return 0;
    if (word == "down") return 1;
    if (word == "repeat") return 2;
    return std::nullopt;
}

std::optional<int64_t> Number(const std::string& word) {
    // Only plain digits count, so empty words, signs and decimal points are refused.
    if (word.empty() || !std::all_of(word.begin(), word.end(), ::isdigit)) return std::nullopt;
    return std::stoll(word);
}

// "20..35" after its one-character prefix.
std::optional<MsRange> Range(const std::string& word) {
    const size_t dots = word.find("..");
    if (dots == std::string::npos) return std::nullopt;
    // The substring starts at 1 to skip the prefix, so "+20..35" gives min 20 and max 35; a
    // reversed range such as "+35..20" is refused.
    auto min = Number(word.substr(1, dots - 1));
    auto max = Number(word.substr(dots + 2));
    if (!min || !max || *min > *max) return std::nullopt;
    return MsRange{*min, *max};
}

}  // namespace

// A scenario stops the program under test when any of its typed steps is term or kill.
bool KeyScenario::Stops() const {
    return std::any_of(typed.begin(), typed.end(), [](const TypedStep& s) {
        return s.kind == TypedStep::Kind::Term || s.kind == TypedStep::Kind::Kill;
    });
}

// This is the inverse of KeyCode: KEY_A becomes "a". A code libevdev cannot name becomes "key"
// followed by the number, and it keeps that form because only an upper-case KEY_ prefix is
// stripped.
std::string KeyName(uint16_t code) {
    const char* name = libevdev_event_code_get_name(EV_KEY, code);
    std::string text = name ? name : "key" + std::to_string(code);
    if (text.rfind("KEY_", 0) == 0) text = text.substr(4);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<KeyScenario> ParseKeyScenario(const std::string& name, const std::string& text,
                                            std::string& error) {
    KeyScenario scenario;
    scenario.name = name;
    std::string section;
    std::istringstream in(text);
    // number counts lines read, so fail can name the line that broke the parse.
    int number = 0;
    const auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> w = Words(line);
        // Blank lines and lines whose first word starts with '#' are skipped, even in column zero.
        if (w.empty() || w[0][0] == '#') continue;
        if (!std::isspace(static_cast<unsigned char>(line[0]))) {
            // A header has its trailing spaces and tabs trimmed before it is matched.
            section = line.substr(0, line.find_last_not_of(" \t") + 1);
            if (section != "config:" && section != "record:" && section != "type:" &&
                section != "expect:")
                return fail("unknown section '" + section + "'");
            continue;
        }
        // Config and record lines lose their leading indent and are stored joined with newlines.
        if (section == "config:" || section == "record:") {
            (section == "config:" ? scenario.config : scenario.records) +=
                line.substr(line.find_first_not_of(" \t")) + "\n";
        } else if (section == "type:") {
            TypedStep step;
            if (w.size() == 2 && KeyCode(w[0]) && KeyValue(w[1])) {
                step.code = *KeyCode(w[0]);
                step.value = *KeyValue(w[1]);
                scenario.typed.push_back(step);
            } else if (w.size() == 2 && w[0] == "tap" && KeyCode(w[1])) {
                step.code = *KeyCode(w[1]);
                step.value = 1;
                scenario.typed.push_back(step);
                step.value = 0;
                scenario.typed.push_back(step);
            } else if (w.size() == 4 && w[0] == "repeat" && KeyCode(w[1]) && Number(w[2]) &&
                       Number(w[3])) {
                // "repeat KEY COUNT MS" adds COUNT pairs, each a wait of MS followed by a value-2
                // event, so "repeat a 3 50" adds six steps.
                for (int64_t i = 0; i < *Number(w[2]); ++i) {
                    scenario.typed.push_back(TypedStep{TypedStep::Kind::Wait, 0, 0, *Number(w[3])});
                    scenario.typed.push_back(TypedStep{TypedStep::Kind::Key, *KeyCode(w[1]), 2, 0});
                }
            } else if (w.size() == 2 && w[0] == "wait" && Number(w[1])) {
                scenario.typed.push_back(TypedStep{TypedStep::Kind::Wait, 0, 0, *Number(w[1])});
            } else if (w.size() == 1 && w[0] == "plug") {
                scenario.typed.push_back(TypedStep{TypedStep::Kind::Plug, 0, 0, 0});
            } else if (w.size() == 1 && (w[0] == "term" || w[0] == "kill")) {
                scenario.typed.push_back(TypedStep{
                    w[0] == "term" ? TypedStep::Kind::Term : TypedStep::Kind::Kill, 0, 0, 0});
            } else {
                return fail("not a typed step: " + line);
            }
        } else if (section == "expect:") {
            // launches and locks set named counts; a repeated line overwrites the earlier value.
            if (w.size() == 2 && (w[0] == "launches" || w[0] == "locks") && Number(w[1])) {
                scenario.counts[w[0]] = static_cast<int>(*Number(w[1]));
                continue;
            }
            if (w.size() == 3 && w[0] == "exit" && w[1] == "within" && Number(w[2])) {
                scenario.exitWithinMs = *Number(w[2]);
                continue;
            }
            ExpectedEvent event;
            event.line = number;
            size_t at = 0;
            // Leading words starting with + set sincePrevious and words starting with @ set
            // sinceTyped; a later word of the same kind replaces an earlier one.
            for (; at < w.size() && (w[at][0] == '+' || w[at][0] == '@'); ++at) {
                auto range = Range(w[at]);
                if (!range) return fail("not a time range: " + w[at]);
                (w[at][0] == '+' ? event.sincePrevious : event.sinceTyped) = range;
            }
            // After the ranges, exactly a key name and a key value must remain.
            if (w.size() != at + 2 || !KeyCode(w[at]) || !KeyValue(w[at + 1]))
                return fail("not an expected event: " + line);
            event.code = *KeyCode(w[at]);
            event.value = *KeyValue(w[at + 1]);
            scenario.expected.push_back(event);
        } else {
            // This is reached by an indented line that comes before any section header.
            return fail("a line outside any section");
        }
    }
    // A scenario with no typed step is refused even when it has expectations; the message then
    // names the last line.
    if (scenario.typed.empty()) return fail("nothing is typed");
    return scenario;
}

}  // namespace keylume::scenario
