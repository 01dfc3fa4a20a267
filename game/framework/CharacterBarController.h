#pragma once
// The character panel: a strip that lives just below the background, a child of the camera so it
// follows the room's panning, brought into view by a toggle button. Opening slides the camera down and
// the strip up by the strip's height (so the strip stays where it is in the world and the view comes to
// it) while its characters grow from a tiny size; closing reverses it and hides the strip. The strip
// scrolls sideways, characters are dragged out of it, and a character dropped on it is taken into the
// nearest free slot; a character held over the strip during a gesture that began on it pushes its
// neighbours aside to free the slot under the finger.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"

namespace game {

class CharacterManager;

class CharacterBarController : public engine::Component {
 public:
  static constexpr float kSlideSeconds = 0.8f;
  static constexpr float kMakeRoomSeconds = 0.25f;

  /// What CharacterBarController keeps for the whole session (one per engine: see Context::session).
  struct Session {
    engine::Ref<CharacterBarController> instance;
  };
  static engine::Ref<CharacterBarController>& instance(engine::Context& c) {
    return c.session<Session>().instance;
  }

  bool isScrollingOff = false;  // the strip cannot scroll
  bool isCharacterPanelOpen = false;
  bool isAutoGetStandingPoints = false;
  std::vector<engine::Ref<engine::SceneObject>> arrayOfStandingPoints;  // the slots, left to right
  float CharacterScalingUpFactor = 0.7f;
  float CharacterScalingDownFactor = 0.1f;
  bool MakeScalingUpFactor_CharacterScale = false;
  engine::Ref<engine::SceneObject> characterPanelTransform;  // the toggle button
  float ButtonYPositionWithHiddenPanel = 0;
  float ButtonYPositionWithShowingPanel = 0;
  engine::Ref<engine::SpriteRenderer> myBarRenderer;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

  void PanelButtonFunction();
  void OpenPanel();
  void ClosePanel();
  void CalculatePositionsData();
  /// The free slot nearest to `character` (taken slots score 100), leftmost on ties; 0 when all are taken.
  [[nodiscard]] int FindTheNearestChild_WithoutParent(const engine::SceneObject& character) const;
  /// The slot nearest to a world point, every slot counted.
  [[nodiscard]] int FindTheNearestChildPoint(engine::Vec3 at) const;
  void OnTouchBegin(const engine::PointerEvent& press);
  void OnTouchMoved(const engine::PointerEvent& finger);
  void OnTouchEnded();

  /// Characters standing in slots now, left to right.
  [[nodiscard]] std::vector<CharacterManager*> standingCharacters() const;

  static void describe(engine::TypeBuilder<CharacterBarController>& t);

 private:
  void layout();
  [[nodiscard]] bool insideStrip(engine::Vec3 world) const;
  [[nodiscard]] engine::SceneObject& cameraObject() const;
  void makeRoomAt(int free, int wanted);

  engine::Ref<engine::Button> characterPanelButton;
  bool stop = true;
  engine::Vec3 location;
  bool onTouchMove = false;
  float panelHeight = 0;
  float originalPositionY = 0;
  float cameraInitPositionY = 0;
  float minimum_CameraX = 0, maximum_CameraX = 0;
  engine::Vec3 TouchStartingPosition, currentTouchPosition, PanelStartingPosition;
  bool isFirstTime = false;
  int beginId_ = 0, movedId_ = 0, endedId_ = 0, clickId_ = 0;
};

}  // namespace game
