#pragma once

namespace keylume {

// Whether the command line names a verb (keylume effect|side|status ...).
bool CommandLineHasVerb(int argc, char** argv);

// Runs the verb of the command line without a window and gives the exit
// status: through the running utility over the session bus when there is
// one, else on the settings files and the keyboard directly.
int RunVerbCommandLine(int argc, char** argv);

}  // namespace keylume
