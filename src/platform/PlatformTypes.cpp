/*
 * Fills the registry it is given with the engine's types, one add call for each, pairing the C++
 * type with the text name it is looked up by. The calls do nothing else, so a type left out here
 * is not registered by this function.
 */
#include "platform/PlatformTypes.h"

#include "platform/AnimationState.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/GuiSkinAsset.h"
#include "platform/Image.h"
#include "platform/Minimap.h"
#include "platform/ModalPanel.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/RenderScaleSetting.h"
#include "platform/Renderer.h"
#include "platform/ScaleTweener.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

namespace mb {

// The strings are what scene data refers to: renaming a class must leave its string alone, or
// existing data no longer finds the type.
void registerPlatformTypes(TypeRegistry& r) {
    r.add<Component>("Component");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<RenderScaleSetting>("RenderScaleSetting");
    r.add<GuiSkinAsset>("GuiSkinAsset");
    r.add<ScaleTweener>("ScaleTweener");
    r.add<AudioSource>("AudioSource");
    r.add<Renderer>("Renderer");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.add<Camera>("Camera");
    r.add<Animator>("Animator");
    r.add<AnimationState>("AnimationState");
    r.add<Environment>("Environment");
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<ScrollArea>("ScrollArea");
    r.add<ModalPanel>("ModalPanel");
    r.add<Minimap>("Minimap");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<Rigidbody>("Rigidbody");
    // Collider has an entry of its own beside the three shapes that name it as their base.
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
}

}  // namespace mb
