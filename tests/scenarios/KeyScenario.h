#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace keylume::scenario {

// A closed range of milliseconds.
struct MsRange {
    int64_t min = 0, max = 0;
};

// One step of what is typed on the test keyboard.
struct TypedStep {
    enum class Kind { Key, Wait, Plug, Term, Kill };
    Kind kind = Kind::Key;
    uint16_t code = 0;  // evdev key code (Key)
    int32_t value = 0;  // 0 up, 1 down, 2 autorepeat (Key)
    int64_t ms = 0;     // pause (Wait)
};

// One key event expected on the utility's virtual keyboard, optionally with
// the time since the previous expected event and since the last typed event.
struct ExpectedEvent {
    uint16_t code = 0;
    int32_t value = 0;
    std::optional<MsRange> sincePrevious;
    std::optional<MsRange> sinceTyped;
    int line = 0;
};

// A behaviour of the key functions as a user meets it: the settings, the
// events typed and the events expected out. The text form:
//
//   # a comment
//   config:                 lines replacing the shipped config.xml's <funkey>
//       <funkey>...</funkey>    and <combkey> (the usb line stays)
//   record:                 the content of record.xml
//       <record code="70" type="1" ...>...</record>
//   type:                   what is typed, in order
//       a down | a up | a repeat    one key event (evdev names: a, leftshift, f2)
//       tap a                       a down, then a up
//       repeat a 5 30               five autorepeats of a, 30 ms apart
//       wait 300                    a pause of 300 ms
//       plug                        the test keyboard arrives now (first line:
//                                   the program starts without it)
//       term | kill                 SIGTERM (as closing the window) or SIGKILL
//   expect:                 the key events out, in order, and counts
//       b down                      exactly this event next
//       +20..35 b up                and 20 to 35 ms after the previous one
//       @0..500 z down              and 0 to 500 ms after the last typed event
//       launches 2                  programs started (lines in $DATA/launches)
//       locks 1                     session locks asked for
//       exit within 1500            after term or kill, gone within 1500 ms
//
// "$DATA" in config and record lines is the scenario's data folder.
struct KeyScenario {
    std::string name;
    std::string config;
    std::string records;
    std::vector<TypedStep> typed;
    std::vector<ExpectedEvent> expected;
    std::map<std::string, int> counts;  // "launches", "locks"
    std::optional<int64_t> exitWithinMs;

    bool StartsUnplugged() const {
        return !typed.empty() && typed.front().kind == TypedStep::Kind::Plug;
    }
    bool Stops() const;
};

// Null, with `error` naming the line, when the text is not a scenario.
std::optional<KeyScenario> ParseKeyScenario(const std::string& name, const std::string& text,
                                            std::string& error);

// The evdev name of a key code without its KEY_ prefix, in lower case ("f2").
std::string KeyName(uint16_t code);

}  // namespace keylume::scenario
