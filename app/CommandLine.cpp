/*
 * Turns the program's arguments into a CommandLine in one pass: it reads the "--" options, gathers
 * every other argument into the argument string, and keeps only the first error while it goes on
 * reading. A value comes after "=" in the same argument or from the next argument, which the loop
 * then skips. CommandLineHelp holds the matching usage text.
 */
#include "app/CommandLine.h"

namespace keylume {

namespace {

// Accepts decimal, or hex after "0x" or "0X". `value` is written only on success, so a rejected
// text leaves the default: "0x100" gives 256, while "65536" and a bare "0x" are refused.
bool ParseFirmware(const QString& text, uint16_t& value) {
    bool ok = false;
    const uint v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                       ? text.mid(2).toUInt(&ok, 16)
                       : text.toUInt(&ok, 10);
    if (!ok || v > 0xFFFF) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    QStringList rest;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Any argument not starting with "--", such as "-hid", goes to the argument string
        // unchanged, as does everything after a lone "--".
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            rest.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = arg;
        QString value;
        bool hasValue = false;
        // eq > 0 splits at the first "=", so "--data-dir=a=b" gives the folder "a=b".
        // "--data-dir=" counts as having a value, and that value is empty.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            hasValue = true;
        }
        // Takes the next argument as the value by advancing the loop index, so "--data-dir
        // --simulate" uses "--simulate" as the folder. It fails only when nothing follows.
        const auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= arguments.size()) return false;
            value = arguments.at(++i);
            return true;
        };
        const auto fail = [&](const QString& why) {
            if (line.error.isEmpty()) line.error = why;
        };
        // A flag with "=", such as "--help=1", matches none of the branches and ends as an unknown
        // option.
        if (name == QLatin1String("--help") && !hasValue) {
            line.help = true;
        } else if (name == QLatin1String("--version") && !hasValue) {
            line.version = true;
        } else if (name == QLatin1String("--simulate") && !hasValue) {
            line.simulate = true;
        } else if (name == QLatin1String("--keep-running") && !hasValue) {
            line.keepRunning = true;
        } else if (name == QLatin1String("--data-dir")) {
            if (!takeValue() || value.isEmpty())
                fail(QStringLiteral("--data-dir needs a folder"));
            else
                line.dataDir = value;
        } else if (name == QLatin1String("--sim-log")) {
            if (!takeValue() || value.isEmpty())
                fail(QStringLiteral("--sim-log needs a file name"));
            else
                line.simLog = value;
        } else if (name == QLatin1String("--sim-firmware")) {
            if (!takeValue() || !ParseFirmware(value, line.simFirmware))
                fail(QStringLiteral("--sim-firmware needs a version from 0 to 0xFFFF, e.g. 0x100"));
        } else {
            fail(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    // Leftovers are joined by single blanks, so only "-hid" given alone yields exactly "-hid".
    line.argumentString = rest.join(QLatin1Char(' '));
    return line;
}

QString CommandLineHelp() {
    return QStringLiteral(
        "Usage: keylume [options] [-hid]\n"
        "Configuration utility for the Keylume RGB keyboard.\n"
        "\n"
        "  -hid                 start with the window hidden (in the tray)\n"
        "  --keep-running       keep running without the keyboard: no warning when it\n"
        "                       is missing, none when it is removed; it is bound when\n"
        "                       it arrives (the autostart entry uses it)\n"
        "  --data-dir DIR       keep the settings files (config.xml and the files\n"
        "                       the utility writes) in DIR instead of beside the program\n"
        "  --simulate           use a simulated keyboard instead of the USB device\n"
        "  --sim-log FILE       append every report the simulated keyboard receives to FILE\n"
        "  --sim-firmware V     firmware version the simulated keyboard reports (default 0x100)\n"
        "  --help               show this text and exit\n"
        "  --version            show the version and exit\n"
        "\n"
        "Signals: SIGTERM and SIGINT close the utility; SIGUSR1 unplugs and SIGUSR2\n"
        "plugs in the simulated keyboard.\n");
}

}  // namespace keylume
