#pragma once
// Where the beacon's goal lies, on the HUD. While the goal shows inside an ellipse round the middle
// of the view (`radiusX`, `radiusY`: fractions of the screen's width and height, so that the
// HUD's corners stay clear), a tag sits just below it: an arrow, what to do there (`vehicleText`,
// `zoneText`, `enemyText`) and the distance. Otherwise (off the screen, behind the camera, or out
// towards the HUD) the tag moves onto the ellipse in the goal's direction, with an arrow pointing
// there and the distance; a goal behind the camera is pointed at from below, on its side.
//
// The pointer's own object carries a UiRect under the HUD's canvas: its anchors are moved (in
// fractions of the screen) every frame; `body` is what shows, `text` gets the arrow and the words
// in the goal kind's colour, `shadow` (optional, a dark copy a little offset) the same words. Only
// text, which lets clicks through to the game. The view is `camera`'s, else the full-screen camera
// the player sees. Without a goal the body hides. `onEdge` says which way it shows.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mb {

class Camera;
class GoalBeacon;
class Text;

class GoalPointer : public Component {
public:
    static constexpr int kExecutionOrder = 110;  // after the beacon has followed its goal

    Ref<GoalBeacon> beacon;
    Ref<GameObject> body;
    Ref<Text> text;
    Ref<Text> shadow;
    Ref<Camera> camera;  // none: the camera the player sees
    float radiusX = 0.4f;
    float radiusY = 0.34f;
    std::string vehicleText = "Get in";
    std::string zoneText = "Park here";
    std::string enemyText = "Destroy";
    bool onEdge = false;  // written every frame: the goal is pointed at from the ellipse

    // The arrow for a direction on the screen (x right, y up): one of eight.
    static const char* arrowFor(float dx, float dy);
    // "85 m", "1.2 km".
    static std::string distanceText(float metres);

    void start() override;
    void lateUpdate() override;
    static void reflect(TypeBuilder<GoalPointer>& t);

private:
    Camera* view();
    void hide();
    void place(float x, float y, float lift);
    void say(const std::string& words, Color colour);

    std::vector<Ref<Camera>> cameras_;  // the scene's cameras, active or not, found at the start
    std::string words_;                 // what the tag says, built in place every frame
};

}  // namespace mb
