#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

#include "app/remote/LightingRequest.h"

class QTextStream;

namespace keylume {

class ILightingRemote;

// The verbs of the command line, which act on the keyboard and exit without
// a window:
//   keylume effect N [--brightness B] [--speed S] [--direction left|right] [--loader 1|2]
//   keylume side M [--level L]
//   keylume status
//   keylume profile [NAME|NUMBER]
enum class VerbKind { Effect, Side, Status, Profile };

struct VerbInvocation {
    VerbKind kind = VerbKind::Status;
    EffectRequest effect;  // for Effect
    SideRequest side;      // for Side
    QString profile;       // for Profile: the profile to switch to; empty lists them
    // The arguments that belong to the program's own options (--data-dir,
    // --simulate, ...), before or after the verb, in their order.
    QStringList programArguments;
};

// Exit statuses of a verb.
inline constexpr int kVerbOk = 0;
inline constexpr int kVerbKeyboardNotReached = 1;  // stored, but not sent
inline constexpr int kVerbUsageError = 2;          // nothing changed
// The request could not be carried out, or it is not known whether it was:
// the running utility gave no proper answer, or a settings file could not be
// written. Nothing is claimed.
inline constexpr int kVerbFailed = 3;

// What a verb's command line asks for instead of the verb: --help or
// --version anywhere before a lone "--" answers and does nothing else.
enum class VerbLineAnswer { Help, Version };
std::optional<VerbLineAnswer> AnswerInsteadOfVerb(const QStringList& arguments);

// Whether `arguments` (without the program name) name a verb: the first word
// that is not one of the program's options. `isProgramOptionPrefix` tells
// whether a list of arguments consists of program options only (with their
// values); the application passes its own parser so the two never disagree.
bool StartsWithVerb(const QStringList& arguments,
                    const std::function<bool(const QStringList&)>& isProgramOptionPrefix);

// Reads the verb and its options; a message for the user when they are wrong.
// Options the verb does not know are left in programArguments.
std::variant<VerbInvocation, QString> ParseVerb(
    const QStringList& arguments,
    const std::function<bool(const QStringList&)>& isProgramOptionPrefix);

// Carries out a parsed verb; messages go to `out` and `err`. Returns the exit status.
int RunVerb(const VerbInvocation& verb, ILightingRemote& remote, QTextStream& out,
            QTextStream& err);

// The verbs' part of --help.
QString VerbHelp();

}  // namespace keylume
