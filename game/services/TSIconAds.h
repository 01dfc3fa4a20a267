#pragma once
// An icon slot: a button with an image whose child 0 is a frame or badge. It stays switched off until the
// icon server's record with its number (`indexOfAd`) is active and its picture has arrived, looking once
// a second; then it shows the picture and, when tapped (through the grown-ups' gate), opens the app's
// store page. Its object is named "IconSlot<indexOfAd>" in the scenes.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class TSIconAds : public engine::Component {
 public:
  int indexOfAd = 0;       // the record number this slot shows
  bool showingAd = false;  // once showing, it stays showing while its scene lives

  void onEnable() override;

  /// Puts the record at tempIndex into the slot.
  void ShowAdIcon();
  /// The tap.
  void onclick();

  [[nodiscard]] int shownIndex() const { return tempIndex; }

  static void describe(engine::TypeBuilder<TSIconAds>& t);

 private:
  engine::Task checking();
  engine::Task lookUp();
  void setShown(bool on);

  int tempIndex = -1;   // position in the server's fetchedAds of the record shown
  int listenerId_ = 0;  // the click listener, added once however often a record is put in
};

}  // namespace game
