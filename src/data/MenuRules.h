#pragma once
// What the menu scene's components (MainMenu, levelselection, gunselection, popup) leave to the
// scene data, as check rules: every link of the main menu set; per level a statement and a scroll
// position, and level buttons with a button, a scale tweener and a lock mark at child 1; the
// shop's per-variant lists all of one length, three variants, three stat bars; a pop-up panel with
// an animator two levels below what it shows.

namespace mb {

class CheckRules;
void addMenuRules(CheckRules& rules);

}  // namespace mb
