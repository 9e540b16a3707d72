#pragma once
// The main menu of the menu scene: the privacy notice on the first run, the main menu with the
// cash display, and the buttons that switch the menu's panels (variant shop, level selection,
// settings, quit confirmation, loading panel), open the three outside pages and start the mission.
// Sits on the object of the menu camera, whose audio source plays the clicks.

#include <cstdint>
#include <memory>

#include "level/RunWideValues.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace mb {

class AudioClip;
class Camera;

class MainMenu : public Component {
public:
    static constexpr float kLoadDelay = 2.0f;  // from the start button to the play scene

    Ref<GameObject> settingp;
    Ref<GameObject> quitp;
    Ref<GameObject> mainmenu;
    Ref<GameObject> gunselection;
    Ref<GameObject> levelselection;
    Ref<GameObject> lvlselectitle;
    Ref<GameObject> upgradebar;
    Ref<GameObject> selectionbar;
    Ref<GameObject> back;
    Ref<GameObject> exit;
    Ref<GameObject> loadingpanel;
    Ref<GameObject> sobj;  // shown with the variant selection when it is opened from the main menu
    Ref<GameObject> PrivacyPanel;
    Ref<GameObject> MainMenuSFX;
    std::shared_ptr<AudioClip> buttonSound;
    std::int32_t totalcash = 0;  // the cash as last read
    Ref<Text> cashtext;
    Ref<GameObject> linkfailed;  // optional: shown when an outside page could not be opened

    // Kept for the whole run: true when the menu scene is entered from a won or lost level through
    // "Next" (the menu opens on the level selection), false after "Home" (it opens on the main menu).
    static inline bool& gameplayback = runwide::gameplayback;

    void start() override;
    void update() override;

    // Buttons.
    void Play();
    void OnAccept();
    void Rateus();
    void OnView();
    void Settings();
    void Quit();
    void Yes();
    void MoreApps();
    void Privacy();
    void No();
    void Back();
    void upgrade();
    void Next();
    void startmission();

    static void reflect(TypeBuilder<MainMenu>& t);

private:
    // Loads the play scene; only run as its delayed call.
    void gameplay();
    void click();
    void enableCamera();
    void open(const char* setting);

    Ref<Camera> maincamera;
};

}  // namespace mb
