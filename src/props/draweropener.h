#pragma once
// A drawer that slides along one of its local axes. It toggles once on its first frame; drawer()
// toggles it again (bound by the scene data). A toggle while `opened` is true slides it to
// `endlength` in 0.5 s, whatever `speed` is, and clears `opened`; otherwise it slides to
// `startlength` in `speed` seconds and sets `opened`. Linear, in local units. An axis letter other
// than x, y or z (either case) moves nothing.

#include <string>

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class draweropener : public Component {
public:
    float startlength = 0.0f;
    float endlength = 0.0f;
    float speed = 1.0f;  // seconds, for the slide to startlength
    bool opened = false;
    bool testing = false;
    std::string a = "z";  // the axis letter

    void start() override;
    void update() override;
    void drawer();

    static void reflect(TypeBuilder<draweropener>& t);
};

}  // namespace mb
