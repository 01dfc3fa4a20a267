#include "game/services/RatePopup.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "game/services/ParentalGate.h"
#include "game/state/GameManager.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {
constexpr const char* kTraceEvent = "rate";

void playClick() {
  // A scene without a sound service still closes the popup.
  if (SoundManager* s = SoundManager::instance(engine::Context::current()).get())
    s->PlayEffect(s->buttonClick);
}
}  // namespace

void RatePopup::awake() {
  if (!instance(context())) instance(context()) = this;
  engine::Ref<RatePopup> self(this);
  if (engine::Button* b = rateNowButton.get())
    b->addListener([self] {
      if (RatePopup* p = self.get()) p->RateNow();
    });
  if (engine::Button* b = laterButton.get())
    b->addListener([self] {
      if (RatePopup* p = self.get()) p->Later();
    });
  if (engine::SceneObject* o = popup.get()) o->setActive(false);
}

void RatePopup::onDestroy() {
  if (instance(context()).get() == this) instance(context()).reset();
}

rate::RateRules RatePopup::rules() const {
  // Designated initialisers must follow the order in which RateRules declares its members.
  return {.launches = minLaunches, .events = minEvents, .playSeconds = minPlaySeconds};
}

bool RatePopup::isShown() const {
  engine::SceneObject* o = popup.get();
  return o && o->activeSelf();
}

void RatePopup::Show(std::function<void()> onClosed) {
  engine::SceneObject& card = *popup;
  onClosed_ = std::move(onClosed);
  GameManager::Instance(context())->ForUI = true;
  card.setActive(true);
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "show"}});
  for (auto& star : stars)
    if (engine::Image* image = star.get()) image->sprite = starEmpty;
  starClock_ = 0;
  starsLit_ = 0;
}

// Unscaled, so the stars light up over a paused game too.
void RatePopup::update() {
  if (!isShown() || starsLit_ >= stars.size()) return;
  starClock_ += engine().clock().unscaledDeltaTime();
  // Each star is timed from the opening, not from the star before, so delays do not add up. At
  // 0.15 seconds a star, the thresholds are 0.15, 0.30, 0.45 and so on; a first frame of 0.4
  // seconds lights two at once.
  while (starsLit_ < stars.size() && starClock_ >= starSeconds * static_cast<float>(starsLit_ + 1)) {
    if (engine::Image* image = stars[starsLit_].get()) image->sprite = starFull;
    ++starsLit_;
  }
}

void RatePopup::RateNow() {
  if (!isShown()) return;
  playClick();
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "RateNow"}});
  // Counted as "later" until the grown-ups pass the gate and the store page opens: a child who taps
  // "rate now" and then closes the gate must not end the prompt for good.
  rate::Answered(false);
  // Closed first: the gate takes over the input lock from here and gives it back as the popup left it.
  close();
  engine::Device& device = engine().device();
  const std::string link = engine::Device::storeLink(device.packageId());
  if (!engine::Device::isOpenableUrl(link)) {
    device.openUrl(link);  // refused there, with its log line
    return;
  }
  ParentalGate::Ask([&device, link] {
    if (device.openUrl(link)) rate::Answered(true);
  });
}

void RatePopup::Later() {
  if (!isShown()) return;
  playClick();
  engine().trace().emit({{"ev", kTraceEvent}, {"op", "Later"}});
  rate::Answered(false);
  close();
}

void RatePopup::close() {
  if (engine::SceneObject* o = popup.get()) o->setActive(false);
  GameManager::Instance(context())->ForUI = false;
  if (auto done = std::exchange(onClosed_, nullptr)) done();
}

// The star clock, the lit count and the callback are left out, as Show sets them afresh at each
// opening.
void RatePopup::describe(engine::TypeBuilder<RatePopup>& t) {
  t.field("popup", &RatePopup::popup);
  t.field("rateNowButton", &RatePopup::rateNowButton);
  t.field("laterButton", &RatePopup::laterButton);
  t.field("stars", &RatePopup::stars);
  t.field("starFull", &RatePopup::starFull);
  t.field("starEmpty", &RatePopup::starEmpty);
  t.field("starSeconds", &RatePopup::starSeconds);
  t.field("minLaunches", &RatePopup::minLaunches);
  t.field("minEvents", &RatePopup::minEvents);
  t.field("minPlaySeconds", &RatePopup::minPlaySeconds);
  t.op("RateNow", &RatePopup::RateNow);
  t.op("Later", &RatePopup::Later);
}

}  // namespace game
