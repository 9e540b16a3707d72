#pragma once
// `morphbot prefs`: look at and edit the stored preferences from the command line.
//
//   morphbot prefs list                     every stored key with its kind and value
//   morphbot prefs get KEY                  the value (exit 1 when the key is not stored)
//   morphbot prefs set KEY int VALUE        store a 32-bit int
//   morphbot prefs set KEY float VALUE      store a finite 32-bit float
//   morphbot prefs reset                    remove every key
//
// Exit status: 0 done, 1 `get` of a key that is not stored, 2 bad arguments (the message says why).

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Preferences.h"

namespace mb {

// `args` are the words after "prefs", e.g. {"set", "Cash", "int", "500"}.
int runPrefsCommand(const std::vector<std::string>& args, Preferences& store, std::ostream& out, std::ostream& err);

// The usage text, as printed on bad arguments and for "help".
std::string prefsUsage();

}  // namespace mb
