/*
 * Parses and runs the command-line verbs. VerbIndex finds the verb word by asking the program's
 * own option parser whether the arguments before it form valid options. ParseVerb then reads the
 * verb's positional number or profile name and its own options; options it does not know go back
 * into programArguments for the program's parser. RunVerb checks ranges, asks the ILightingRemote
 * to act, and turns the outcome into an exit status, writing messages to out and err. Every
 * failure the remote reports goes through Failed, which prints remote.Failure().
 */
#include "app/remote/CommandVerb.h"

#include <QTextStream>
#include <array>

#include "app/remote/ILightingRemote.h"
#include "settings/ProfileStore.h"

namespace keylume {
namespace {

struct VerbName {
    const char* word;
    VerbKind kind;
};
// Verb words match exactly and case-sensitively.
constexpr std::array kVerbs{VerbName{"effect", VerbKind::Effect}, VerbName{"side", VerbKind::Side},
                            VerbName{"status", VerbKind::Status},
                            VerbName{"profile", VerbKind::Profile}};

std::optional<VerbKind> VerbOf(const QString& word) {
    for (const VerbName& verb : kVerbs) {
        if (word == QLatin1String(verb.word)) return verb.kind;
    }
    return std::nullopt;
}

// Index of the verb: the first argument not taken by the program's options.
std::optional<qsizetype> VerbIndex(const QStringList& arguments,
                                   const std::function<bool(const QStringList&)>& isPrefix) {
    // Example: for ["--data-dir", "status", "effect", "3"], "status" is a verb at index 1 but is
    // taken only if ["--data-dir"] parses alone. If it does not, ["--data-dir", "status"] is
    // asked. When that parses, the search goes on and stops at "effect" at index 2.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (VerbOf(arguments[i]) && isPrefix(arguments.mid(0, i))) return i;
        // Words starting with "--" are not checked alone; they are checked together with the next
        // plain word.
        if (!arguments[i].startsWith(QLatin1String("--"))) {
            // A word that is not a verb may still be the value of an option
            // ("--data-dir status"); keep looking only while the prefix parses.
            if (!isPrefix(arguments.mid(0, i + 1))) return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> ParseNumber(const QString& text) {
    bool ok = false;
    // Base 10, so "010" reads as 10 and "0x5" fails; no range is checked here.
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Direction as a word or a number.
std::optional<int> ParseDirection(const QString& text) {
    // "left" gives 0 and "right" gives 1; anything else must be a plain number, which is not
    // range-checked here.
    if (text == QLatin1String("left")) return 0;
    if (text == QLatin1String("right")) return 1;
    return ParseNumber(text);
}

// One option a verb accepts: its name without dashes, the field it fills, and the parser for its
// value, where an empty result means a bad value.
struct VerbOption {
    const char* name;
    std::optional<int>* target;
    std::optional<int> (*parse)(const QString&);
};

}  // namespace

std::optional<VerbLineAnswer> AnswerInsteadOfVerb(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // A lone "--" ends the search, so a "--help" after it does not answer.
        if (argument == QLatin1String("--")) break;
        if (argument == QLatin1String("--help")) return VerbLineAnswer::Help;
        if (argument == QLatin1String("--version")) return VerbLineAnswer::Version;
    }
    return std::nullopt;
}

bool StartsWithVerb(const QStringList& arguments,
                    const std::function<bool(const QStringList&)>& isProgramOptionPrefix) {
    return VerbIndex(arguments, isProgramOptionPrefix).has_value();
}

std::variant<VerbInvocation, QString> ParseVerb(
    const QStringList& arguments,
    const std::function<bool(const QStringList&)>& isProgramOptionPrefix) {
    const auto index = VerbIndex(arguments, isProgramOptionPrefix);
    // The QString alternative of the result carries the user's error message.
    if (!index) return QString(QStringLiteral("no verb given"));

    VerbInvocation verb;
    // VerbIndex returns only positions where VerbOf succeeded, so the dereference holds a value.
    verb.kind = *VerbOf(arguments[*index]);
    // Everything before the verb was accepted as program options by VerbIndex.
    verb.programArguments = arguments.mid(0, *index);

    std::vector<VerbOption> options;
    // Points at the field for the verb's positional number; it stays null for status and profile,
    // which take none.
    int* number = nullptr;
    const char* numberName = "";
    switch (verb.kind) {
        case VerbKind::Effect:
            number = &verb.effect.effect;
            numberName = "an effect number (0 to 21)";
            options = {{"brightness", &verb.effect.brightness, ParseNumber},
                       {"speed", &verb.effect.speed, ParseNumber},
                       {"direction", &verb.effect.direction, ParseDirection},
                       {"loader", &verb.effect.loader, ParseNumber}};
            break;
        case VerbKind::Side:
            number = &verb.side.mode;
            numberName = "a side mode number (0 to 11)";
            options = {{"level", &verb.side.level, ParseNumber}};
            break;
        case VerbKind::Status:
        case VerbKind::Profile:
            break;
    }

    bool numberSeen = false;
    bool profileSeen = false;
    const QString verbWord = arguments[*index];
    for (qsizetype i = *index + 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            const QString body = argument.mid(2);
            // Both "--speed=2" and "--speed 2" are accepted; the "=" form never consumes the next
            // word.
            const qsizetype equals = body.indexOf(QLatin1Char('='));
            const QString name = equals < 0 ? body : body.left(equals);
            const VerbOption* option = nullptr;
            for (const VerbOption& candidate : options) {
                // Option names are distinct within a verb, so at most one candidate matches.
                if (name == QLatin1String(candidate.name)) option = &candidate;
            }
            if (!option) {
                // The program's own option (or a wrong one, which its parser reports);
                // one that takes a value as the next word takes that word along.
                verb.programArguments << argument;
                // Example: in "effect 3 --data-dir /x", "--data-dir" is kept, and "/x" goes with
                // it when ["--data-dir"] alone does not parse.
                if (equals < 0 && i + 1 < arguments.size() &&
                    !isProgramOptionPrefix(verb.programArguments))
                    verb.programArguments << arguments[++i];
                continue;
            }
            QString value;
            if (equals >= 0) {
                value = body.mid(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return QString(QStringLiteral("--%1 needs a value").arg(name));
            }
            *option->target = option->parse(value);
            if (!*option->target)
                return QString(QStringLiteral("--%1 takes a number, not \"%2\"").arg(name, value));
            continue;
        }
        // Profile takes its first plain word as the profile; any further word falls through to
        // "unexpected".
        if (verb.kind == VerbKind::Profile && !profileSeen) {
            verb.profile = argument;
            profileSeen = true;
            continue;
        }
        // The number is taken once: "effect 5 6" ends with "effect: unexpected "6"".
        if (number && !numberSeen) {
            const auto value = ParseNumber(argument);
            if (!value)
                return QString(QStringLiteral("%1 takes %2, not \"%3\"")
                                   .arg(verbWord, QLatin1String(numberName), argument));
            *number = *value;
            numberSeen = true;
            continue;
        }
        return QString(QStringLiteral("%1: unexpected \"%2\"").arg(verbWord, argument));
    }
    // Effect and side cannot run without their number.
    if (number && !numberSeen)
        return QString(QStringLiteral("%1 needs %2").arg(verbWord, QLatin1String(numberName)));
    return verb;
}

namespace {

int Failed(const ILightingRemote& remote, QTextStream& err) {
    err << "keylume: " << QString::fromStdString(remote.Failure()) << '\n';
    return kVerbFailed;
}

// Prints nothing unless every question was answered.
int PrintStatus(ILightingRemote& remote, QTextStream& out, QTextStream& err) {
    // Each answer is checked before the next question, so a failure stops before anything reaches
    // out.
    const LightingState state = remote.Lighting();
    if (!remote.Failure().empty()) return Failed(remote, err);
    const bool connected = remote.IsKeyboardConnected();
    if (!remote.Failure().empty()) return Failed(remote, err);
    // The firmware is asked for only when the keyboard is connected; -1 suppresses the firmware
    // line.
    const int32_t firmware = connected ? remote.FirmwareVersion() : -1;
    if (!remote.Failure().empty()) return Failed(remote, err);

    out << "keyboard: " << (connected ? "connected" : "not connected") << '\n';
    // The high byte prints as major and the low byte as minor: 0x0203 prints "2.3".
    if (firmware >= 0) out << "firmware: " << (firmware >> 8) << '.' << (firmware & 0xFF) << '\n';
    const EffectSettings& e = state.effectSettings;
    // A direction of 0 prints "left"; any other value prints "right".
    out << "effect: " << state.effect << '\n'
        << "brightness: " << e.brightness << '\n'
        << "speed: " << e.speed << '\n'
        << "direction: " << (e.direction == 0 ? "left" : "right") << '\n'
        << "loader: " << e.selection << '\n'
        << "side mode: " << state.sideMode << '\n'
        << "side level: " << state.sideLevel << '\n';
    return kVerbOk;
}

// `what` names the change for the message ("effect 5").
int StatusOfChange(ApplyResult result, const ILightingRemote& remote, const QString& what,
                   QTextStream& err) {
    // Sent gives 0, Stored gives 1 with an explanation, and Failed gives 3 with the remote's
    // message.
    switch (result) {
        case ApplyResult::Sent:
            return kVerbOk;
        case ApplyResult::Stored:
            err << "keylume: the keyboard was not reached; " << what
                << " is stored and is sent when the utility next finds the keyboard\n";
            return kVerbKeyboardNotReached;
        case ApplyResult::Failed:
            return Failed(remote, err);
    }
    // Reached only for a value outside the listed cases.
    return kVerbFailed;
}

// Lists the profiles, the active one marked, or switches to the one named.
int RunProfileVerb(const VerbInvocation& verb, ILightingRemote& remote, QTextStream& out,
                   QTextStream& err) {
    const ProfileList profiles = remote.Profiles();
    if (!remote.Failure().empty()) return Failed(remote, err);
    if (verb.profile.isEmpty()) {
        // Positions are printed from 1 but compared from 0 against active: with active 0 the first
        // line reads "* 1 name".
        for (size_t i = 0; i < profiles.names.size(); ++i) {
            out << (static_cast<int>(i) == profiles.active ? "* " : "  ") << (i + 1) << ' '
                << QString::fromStdString(profiles.names[i]) << '\n';
        }
        return kVerbOk;
    }
    const auto index = FindProfile(profiles.names, verb.profile.toStdString());
    if (!index) {
        err << "keylume: there is no profile \"" << verb.profile << "\" (see 'keylume profile')\n";
        // An unknown profile is a usage error, reported before anything is applied.
        return kVerbUsageError;
    }
    return StatusOfChange(
        remote.ApplyProfile(*index), remote,
        QStringLiteral("profile \"%1\"").arg(QString::fromStdString(profiles.names[*index])), err);
}

}  // namespace

int RunVerb(const VerbInvocation& verb, ILightingRemote& remote, QTextStream& out,
            QTextStream& err) {
    switch (verb.kind) {
        case VerbKind::Effect: {
            // Ranges are checked here, not in ParseVerb, and before any remote call, so a bad
            // request changes nothing.
            if (const auto invalid = CheckEffectRequest(verb.effect)) {
                err << "keylume: " << QString::fromStdString(*invalid) << '\n';
                return kVerbUsageError;
            }
            return StatusOfChange(remote.ApplyEffect(verb.effect), remote,
                                  QStringLiteral("effect %1").arg(verb.effect.effect), err);
        }
        case VerbKind::Side: {
            if (const auto invalid = CheckSideRequest(verb.side)) {
                err << "keylume: " << QString::fromStdString(*invalid) << '\n';
                return kVerbUsageError;
            }
            return StatusOfChange(remote.ApplySide(verb.side), remote,
                                  QStringLiteral("side mode %1").arg(verb.side.mode), err);
        }
        case VerbKind::Status:
            return PrintStatus(remote, out, err);
        case VerbKind::Profile:
            return RunProfileVerb(verb, remote, out, err);
    }
    // Reached only for a kind outside the listed cases.
    return kVerbUsageError;
}

QString VerbHelp() {
    return QStringLiteral(
        "Verbs (act on the keyboard and exit; the running utility carries them out\n"
        "when there is one, else they change the settings files and the keyboard):\n"
        "  effect N [--brightness 0-5] [--speed 0-2] [--direction left|right] [--loader 1|2]\n"
        "                     select main effect N (0-21) and set the controls it has\n"
        "  side M [--level 0-7]\n"
        "                     select side-light mode M (0-11) and set its level\n"
        "  status             print the keyboard's state and the lighting\n"
        "  profile [NAME|NUMBER]\n"
        "                     list the profiles (* marks the active one), or switch to\n"
        "                     one by name or number; the other verbs act on the active one\n"
        "Exit status: 0 done, 1 stored but the keyboard was not reached, 2 bad arguments\n"
        "(nothing changed), 3 failed: the running utility gave no proper answer or a\n"
        "settings file could not be written (the change may or may not have been made).\n");
}

}  // namespace keylume
