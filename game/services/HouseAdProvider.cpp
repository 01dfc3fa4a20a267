/*
 * Plays the part of an advertising network with the game's own cards and a few timers. Each ad has
 * an AdState whose phase goes from Loading to Loaded or Failed and, for a full-screen ad, on to
 * Showing and Done; update advances the states and fires their events. The refresh methods derive
 * the visible cards from the states, so code that changes a state calls them instead of switching
 * a card itself. Full-screen ads share onScreen_, which lets one show at a time. Time is counted
 * in unscaled seconds, so ads keep running while game time is slowed or stopped.
 */
#include "game/services/HouseAdProvider.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "game/services/IconAd.h"
#include "game/services/MobAdsNetwork.h"
#include "game/services/ParentalGate.h"
#include "game/services/PopupDimmer.h"
#include "game/state/SoundManager.h"

// A handle (what the facade holds) owns its AdState; the provider only keeps weak pointers and ticks the
// states that are alive. Event handlers are copied before they run, because a handler may destroy the very
// ad it is told about (the facade loads the next interstitial from "closed").

namespace game {

namespace {

using State = HouseAdProvider::AdState;
using Phase = HouseAdProvider::Phase;
using Format = HouseAdProvider::Format;

// The facade's handle to one banner. The state points at this object's events member, so handlers
// replaced later are picked up, and that pointer is good only as long as the handle lives.
class HouseBanner : public AdProvider::Banner {
 public:
  HouseBanner(HouseAdProvider& provider, std::shared_ptr<State> state)
      : provider_(&provider), state_(std::move(state)) {
    state_->bannerEvents = &events;
  }
  ~HouseBanner() override {
    // The state can outlive the handle, as update holds shared pointers during its pass, so the
    // pointer is cleared here. It and the Done phase make refreshBanner pass over this ad,
    // although the state still exists while adGone runs.
    state_->bannerEvents = nullptr;
    state_->phase = Phase::Done;
    if (HouseAdProvider* p = provider_.get()) p->adGone(state_.get());
  }
  // The request is not used, so keywords and extras change nothing here.
  void load(const AdRequest&) override {
    if (HouseAdProvider* p = provider_.get()) p->startLoad(state_);
  }
  void show() override { setVisible(true); }
  void hide() override { setVisible(false); }
  [[nodiscard]] bool onScreen() const override { return state_->phase == Phase::Loaded && state_->visible; }

 private:
  void setVisible(bool on) {
    // Recorded even before anything is loaded, so a hide during loading keeps the banner off when
    // the load ends.
    state_->visible = on;
    if (HouseAdProvider* p = provider_.get()) p->adChanged();
  }
  engine::Ref<HouseAdProvider> provider_;
  std::shared_ptr<State> state_;
};

/// The interstitial and the rewarded card: full-screen ads that load and show the same way and differ
/// only in the events they report.
template <class Base, auto EventsSlot>
class HouseFullScreenAd : public Base {
 public:
  // EventsSlot names the pointer in the state that receives this handle's events; loadedEvent and
  // failedEvent later tell the kinds of ad apart by which pointer is set.
  HouseFullScreenAd(HouseAdProvider& provider, std::shared_ptr<State> state)
      : provider_(&provider), state_(std::move(state)) {
    (*state_).*EventsSlot = &this->events;
  }
  ~HouseFullScreenAd() override {
    (*state_).*EventsSlot = nullptr;
    // Destroying the handle of a card on the screen takes the card down through adGone, with no
    // closed event.
    state_->phase = Phase::Done;
    if (HouseAdProvider* p = provider_.get()) p->adGone(state_.get());
  }
  void load(const AdRequest&) override {
    if (HouseAdProvider* p = provider_.get()) p->startLoad(state_);
  }
  [[nodiscard]] bool isLoaded() const override { return state_->phase == Phase::Loaded; }
  void show() override {
    if (HouseAdProvider* p = provider_.get()) p->startShow(state_);
  }

 private:
  engine::Ref<HouseAdProvider> provider_;
  std::shared_ptr<State> state_;
};

using HouseInterstitial = HouseFullScreenAd<AdProvider::Interstitial, &State::interstitialEvents>;
using HouseRewarded = HouseFullScreenAd<AdProvider::Rewarded, &State::rewardedEvents>;

// At most one of the three pointers is set, by the handle that owns the state, and none once that
// handle is destroyed; the result is then an empty function, which fire ignores.
std::function<void()> loadedEvent(const State& s) {
  if (s.bannerEvents) return s.bannerEvents->loaded;
  if (s.interstitialEvents) return s.interstitialEvents->loaded;
  if (s.rewardedEvents) return s.rewardedEvents->loaded;
  return nullptr;
}

std::function<void()> failedEvent(const State& s) {
  if (s.bannerEvents) return s.bannerEvents->failed;
  if (s.interstitialEvents) return s.interstitialEvents->failed;
  if (s.rewardedEvents) return s.rewardedEvents->failedToLoad;
  return nullptr;
}

void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  // The refresh methods run every frame, so the object is touched only when its flag differs. An
  // empty reference is skipped.
  if (engine::SceneObject* p = o.get(); p && p->activeSelf() != on) p->setActive(on);
}

void setActive(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.get(); p && p->object().activeSelf() != on) p->object().setActive(on);
}

}  // namespace

void HouseAdProvider::awake() {
  // The listeners hold a Ref instead of a bare this and look it up at each press, so they do
  // nothing once the provider is gone. Button i opens package i: appButtons and appPackages must
  // keep the same order.
  engine::Ref<HouseAdProvider> self(this);
  if (engine::Button* b = interstitialClose.get())
    b->addListener([self] {
      if (HouseAdProvider* p = self.get()) p->CloseInterstitial();
    });
  if (engine::Button* b = rewardedClose.get())
    b->addListener([self] {
      if (HouseAdProvider* p = self.get()) p->CloseRewarded();
    });
  for (std::size_t i = 0; i < appButtons.size(); ++i)
    if (engine::Button* b = appButtons[i].get())
      b->addListener([self, i] {
        if (HouseAdProvider* p = self.get()) p->OpenApp(i);
      });
  setActive(banner, false);
  setActive(bannerShade, false);
  setActive(interstitial, false);
  setActive(rewarded, false);
}

void HouseAdProvider::onDestroy() {
  // Waiting initialisations are dropped without running their done. ads_ holds only weak pointers,
  // so clearing it destroys no ad.
  inits_.clear();
  ads_.clear();
}

void HouseAdProvider::update() {
  const double dt = engine().clock().unscaledDeltaTime();

  // Taken out first: a `done` may start another initialisation.
  std::vector<PendingInit> due;
  for (auto it = inits_.begin(); it != inits_.end();) {
    // With initialiseSeconds at 1 and frames of 0.4 s, remaining goes 0.6, 0.2, -0.2, so done runs
    // in the third update.
    it->remaining -= dt;
    if (it->remaining <= 0) {
      due.push_back(std::move(*it));
      it = inits_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& init : due) fire(init.done, "initialisation");

  // A snapshot, since handlers create and destroy ads while it runs.
  std::vector<std::shared_ptr<AdState>> live;
  // The shared pointers keep each state alive through its tick even if a handler destroys the
  // handle. An ad created during the ticks waits for the next update; one created by a done above
  // is already in this pass.
  for (auto& w : ads_)
    if (auto s = w.lock()) live.push_back(std::move(s));
  std::erase_if(ads_, [](const std::weak_ptr<AdState>& w) { return w.expired(); });
  for (auto& s : live) tick(s, dt);
  refreshBanner();
  refreshCards();
}

// After the frame's updates, delayed calls and tweens have opened or closed their popups: the strip is
// drawn the way the rest of the screen is.
void HouseAdProvider::lateUpdate() {
  refreshShade();
}

void HouseAdProvider::tick(const std::shared_ptr<AdState>& ad, double dt) {
  // Loading, the end of loading, showing and finishing all set elapsed back to 0, so the
  // comparisons below measure time within the current phase.
  ad->elapsed += dt;
  switch (ad->phase) {
    case Phase::Loading:
      if (ad->elapsed < loadSeconds) return;
      ad->elapsed = 0;
      // The connection is looked at only when the load time is up, so a gap earlier in the load
      // does not matter. Nothing here retries: the ad stays Failed until load is called again.
      if (engine().device().networkReachable()) {
        ad->phase = Phase::Loaded;
        refreshBanner();  // a banner appears as it loads, before the facade hears of it
        fire(loadedEvent(*ad), "ad loaded");
      } else {
        ad->phase = Phase::Failed;
        fire(failedEvent(*ad), "ad failed to load");
      }
      return;
    case Phase::Showing:
      if (ad->format == Format::Interstitial) {
        if (ad->elapsed >= closeDelay()) setActive(interstitialClose, true);
        // An interstitial ends by itself here if its close button has not ended it earlier.
        if (ad->elapsed >= interstitialSeconds) finishShow(ad);
      } else if (ad->format == Format::Rewarded && !ad->earned && ad->elapsed >= rewardSeconds) {
        // Set before the event goes out, so the reward is reported once per showing and
        // CloseRewarded already accepts a press. The rewarded card has no time limit and stays
        // until it is closed.
        ad->earned = true;
        setActive(rewardedClose, true);
        if (ad->rewardedEvents) fire(ad->rewardedEvents->earned, "reward earned");
      }
      return;
    default:
      return;
  }
}

void HouseAdProvider::initialise(std::function<void()> done) {
  // Even with initialiseSeconds at 0, done is not run from here but by the next update.
  inits_.push_back({initialiseSeconds, std::move(done)});
}

void HouseAdProvider::track(const std::shared_ptr<AdState>& ad) {
  ads_.push_back(ad);
}

// The position is not used; the strip appears where the scene's banner object stands. The returned
// handle is the state's lasting owner, since track stores a weak pointer.
std::unique_ptr<AdProvider::Banner> HouseAdProvider::createBanner(const std::string& unitId, AMPosition) {
  auto s = std::make_shared<AdState>();
  s->format = Format::Banner;
  s->unitId = unitId;
  track(s);
  return std::make_unique<HouseBanner>(*this, s);
}

std::unique_ptr<AdProvider::Interstitial> HouseAdProvider::createInterstitial(const std::string& unitId) {
  auto s = std::make_shared<AdState>();
  s->format = Format::Interstitial;
  s->unitId = unitId;
  track(s);
  return std::make_unique<HouseInterstitial>(*this, s);
}

std::unique_ptr<AdProvider::Rewarded> HouseAdProvider::createRewarded(const std::string& unitId) {
  auto s = std::make_shared<AdState>();
  s->format = Format::Rewarded;
  s->unitId = unitId;
  track(s);
  return std::make_unique<HouseRewarded>(*this, s);
}

void HouseAdProvider::startLoad(const std::shared_ptr<AdState>& ad) {
  // A card on the screen finishes its showing first; loading again is for the next showing.
  if (ad->phase == Phase::Showing) return;
  // Loading again takes a loaded ad back to Loading, so a visible banner goes away until the new
  // load ends, and a load already under way starts its time afresh.
  ad->phase = Phase::Loading;
  ad->elapsed = 0;
  adChanged();
}

void HouseAdProvider::startShow(const std::shared_ptr<AdState>& ad) {
  // A refusal leaves the phase alone, so a loaded ad turned away because of another card can still
  // be shown later. An interstitial is refused without an event, as InterstitialEvents has none
  // for it.
  const bool ready = ad->phase == Phase::Loaded && !showingFullScreen();
  if (!ready) {
    // A network refuses to show what it has not loaded, or over another full-screen ad.
    if (ad->rewardedEvents) fire(ad->rewardedEvents->failedToShow, "reward failed to show");
    return;
  }
  ad->phase = Phase::Showing;
  ad->elapsed = 0;
  // Cleared because the same handle can be loaded and shown again, and the new showing has to earn
  // its own reward.
  ad->earned = false;
  onScreen_ = ad;
  refreshCards();
  if (ad->interstitialEvents) fire(ad->interstitialEvents->opened, "ad opened");
}

// The common end for a time-out and a close button. The ad is Done and out of onScreen_ before
// closed is fired, because the handler may load or show the next ad at once, and startLoad and
// startShow refuse while an ad still counts as Showing.
void HouseAdProvider::finishShow(const std::shared_ptr<AdState>& ad) {
  ad->phase = Phase::Done;
  ad->elapsed = 0;
  if (onScreen_.lock() == ad) onScreen_.reset();
  refreshCards();
  if (ad->interstitialEvents) fire(ad->interstitialEvents->closed, "ad closed");
  if (ad->rewardedEvents) fire(ad->rewardedEvents->closed, "ad closed");
}

void HouseAdProvider::CloseInterstitial() {
  auto ad = onScreen_.lock();
  // The same test that brings the button into sight, so a call by the registered name cannot end
  // the showing early either.
  if (!ad || ad->format != Format::Interstitial || ad->elapsed < closeDelay()) return;
  playEffect(&SoundManager::PopUpClose);  // a close button answers like every other card's
  finishShow(ad);
}

void HouseAdProvider::CloseRewarded() {
  auto ad = onScreen_.lock();
  // Closing is refused until the reward is earned, so in a showing closed cannot come before
  // earned.
  if (!ad || ad->format != Format::Rewarded || !ad->earned) return;
  playEffect(&SoundManager::PopUpClose);
  finishShow(ad);
}

void HouseAdProvider::OpenApp(std::size_t index) {
  // Looked up with the list's name, as the buttons and packages are set separately and may differ
  // in number.
  const std::string& package =
      engine::at(appPackages, static_cast<long long>(index), "HouseAdProvider.appPackages");
  playEffect(&SoundManager::buttonClick);
  // Traced before the gate asks, so a tap is recorded whether or not the page is then opened.
  engine().trace().emit({{"ev", "ad"}, {"op", "tap"}, {"app", package}});
  const std::string page = StoreWebPage(package);
  // The callback holds its own copy of the page and uses the current engine instead of this, so it
  // does not need the provider when it runs.
  ParentalGate::Ask([page] { engine::Engine::current().device().openUrl(page); });
}

float HouseAdProvider::closeDelay() const {
  // A setting of -2 gives 0, a close button at once; a setting above kLongestCloseDelay is cut
  // down to it.
  return std::clamp(closeButtonSeconds, 0.0f, kLongestCloseDelay);
}

bool HouseAdProvider::showingFullScreen() const {
  auto ad = onScreen_.lock();
  return ad && ad->phase == Phase::Showing;
}

void HouseAdProvider::adChanged() {
  refreshBanner();
}

void HouseAdProvider::adGone(AdState* ad) {
  // The handle whose destructor calls this still holds the state, so lock succeeds and the
  // addresses can be compared.
  if (onScreen_.lock().get() == ad) onScreen_.reset();
  refreshBanner();
  refreshCards();
}

void HouseAdProvider::refreshBanner() {
  // All banner ads share one strip, so it is shown while at least one of them is loaded and
  // wanted; destroying one leaves it up for another.
  bool shown = false;
  for (auto& w : ads_)
    if (auto s = w.lock())
      shown = shown ||
              (s->format == Format::Banner && s->bannerEvents && s->phase == Phase::Loaded && s->visible);
  setActive(banner, shown);
  refreshShade();
}

void HouseAdProvider::refreshShade() {
  // Follows the popups alone, whether or not a banner is showing.
  setActive(bannerShade, PopupDimmer::popupBelowBanner(context()));
}

void HouseAdProvider::refreshCards() {
  auto ad = onScreen_.lock();
  const bool showing = ad && ad->phase == Phase::Showing;
  const bool inter = showing && ad->format == Format::Interstitial;
  const bool reward = showing && ad->format == Format::Rewarded;
  setActive(interstitial, inter);
  setActive(rewarded, reward);
  // Hides the button at the start of a showing, when elapsed is 0; with a delay of 0 the next
  // check shows it right away.
  if (!inter || ad->elapsed < closeDelay()) setActive(interstitialClose, false);
  // In sight from the moment it works, not only from the next tick.
  if (inter && ad->elapsed >= closeDelay()) setActive(interstitialClose, true);
  // This only hides the rewarded card's button; tick shows it at the moment the reward is earned.
  if (!reward || !ad->earned) setActive(rewardedClose, false);
}

void HouseAdProvider::fire(const std::function<void()>& handler, const char* what) {
  // Handlers are optional, and calling an empty std::function throws, so empty ones end here.
  if (!handler) return;
  std::function<void()> copy = handler;
  engine().guard(this, what, copy);
}

void HouseAdProvider::describe(engine::TypeBuilder<HouseAdProvider>& t) {
  t.field("banner", &HouseAdProvider::banner);
  t.field("bannerShade", &HouseAdProvider::bannerShade);
  t.field("interstitial", &HouseAdProvider::interstitial);
  t.field("interstitialClose", &HouseAdProvider::interstitialClose);
  t.field("rewarded", &HouseAdProvider::rewarded);
  t.field("rewardedClose", &HouseAdProvider::rewardedClose);
  t.field("initialiseSeconds", &HouseAdProvider::initialiseSeconds);
  // With 0 here, loading ends in the ad's next tick, not inside load itself.
  t.field("loadSeconds", &HouseAdProvider::loadSeconds);
  t.field("closeButtonSeconds", &HouseAdProvider::closeButtonSeconds);
  t.field("interstitialSeconds", &HouseAdProvider::interstitialSeconds);
  t.field("rewardSeconds", &HouseAdProvider::rewardSeconds);
  t.field("appButtons", &HouseAdProvider::appButtons);
  t.field("appPackages", &HouseAdProvider::appPackages);
  t.op("CloseInterstitial", &HouseAdProvider::CloseInterstitial);
  t.op("CloseRewarded", &HouseAdProvider::CloseRewarded);
}

}  // namespace game
