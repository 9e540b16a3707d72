#pragma once
// One problem found in a scene document, a prefab or an asset file: where it is and what is wrong.

#include <string>

namespace mb {

struct Diagnostic {
    std::string file;
    int line = 0;    // 1-based; 0 when only the JSON path is known
    int column = 0;  // 1-based; 0 when unknown
    std::string path;     // JSON path, e.g. "/objects/3/components/0/fields/targets"
    std::string message;  // names the field, what was expected and what was found
    // A warning: the document loads and plays, but probably not as meant ("warning: " in the text).
    bool warning = false;
    std::string toString() const;  // "file:line:column: path: message"
};

}  // namespace mb
