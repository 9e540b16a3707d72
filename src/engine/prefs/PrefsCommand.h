#pragma once
// `morphbot prefs`: look at and edit the stored preferences from the command line.
//
//   morphbot prefs list                     every stored key with its kind and value
//   morphbot prefs get KEY                  the value (exit 1 when the key is not stored)
//   morphbot prefs set KEY int VALUE        store a 32-bit int
//   morphbot prefs set KEY float VALUE      store a finite 32-bit float
//   morphbot prefs reset                    remove every key
//
// Exit status: 0 done, 1 `get` of a key that is not stored or a change that could not be written
// (a full disk: the message says why), 2 bad arguments (the message says why). `list` and `get`
// only read: they run on a store read with SqlitePreferences::read, which changes no file.

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Preferences.h"

namespace mb {

// `args` are the words after "prefs", e.g. {"set", "Cash", "int", "500"}.
int runPrefsCommand(const std::vector<std::string>& args, Preferences& store, std::ostream& out, std::ostream& err);

// True for the commands that change the store (set, reset).
bool prefsCommandChangesStore(const std::vector<std::string>& args);

// The usage text, as printed on bad arguments and for "help".
std::string prefsUsage();

}  // namespace mb
