/*
 * Carries out the start-up steps of SkinPort and the later skin and layout changes. At start-up,
 * BuildSkinCatalogue and SelectSavedSkin come first. PrepareSkinImages creates the controls.
 * LoadSkinImages loads the saved skin into loaded_ and hands its pictures over. ApplySkinAndLayout
 * then reuses loaded_ when its index matches. Every entry point does nothing once failed_ is set
 * or while there is no catalogue. Fail shows the message, runs the repair and calls exitProcess.
 * current_ is replaced only by a skin that loaded, and Shape lays out the window for current_.
 */
#include "skin/SkinEngine.h"

#include "skin/SkinControlIds.h"
#include "skin/SkinPaths.h"
#include "skin/SkinTexts.h"
#include "skin/SkinUpdate.h"

#include <system_error>
#include <variant>

namespace brio {
namespace {

using namespace skinid;

std::filesystem::path CurrentFolder() {
  std::error_code ec;
  auto dir = std::filesystem::current_path(ec);
  // When the current folder cannot be read, "." is used instead.
  return ec ? std::filesystem::path(".") : dir;
}

}  // namespace

SkinEngine::SkinEngine(SkinEngineParts parts) : p_(std::move(parts)) {
  if (!p_.baseDir) p_.baseDir = CurrentFolder;
}

void SkinEngine::Fail(std::string_view text) {
  // failed_ is set first, so if exitProcess is absent or returns, every later call is a no-op.
  failed_ = true;
  p_.boxes.Show({std::string(text), std::string(kSkinMissingCaption), MsgIcon::Information, MsgButtons::Ok, 0, true});
  p_.repair.RepairSkins();
  if (p_.exitProcess) p_.exitProcess(0);
}

void SkinEngine::BuildSkinCatalogue() {
  if (failed_) return;
  catalogue_ = brio::BuildSkinCatalogue(p_.baseDir());
  if (!catalogue_) Fail(kDefaultSkinMissingText);
}

void SkinEngine::CheckSkinUpdates() {
  if (failed_ || !updater_) return;
  updater_->CheckAtStartup();
}

void SkinEngine::ReloadCatalogue() {
  if (failed_ || !catalogue_) return;
  // A failed rebuild keeps the old catalogue and leaves settings and indexes untouched.
  auto fresh = brio::BuildSkinCatalogue(p_.baseDir());
  if (!fresh) return;
  const auto indexOf = [&fresh](const std::string& name) -> std::optional<int> {
    for (std::size_t i = 0; i < fresh->entries.size(); ++i)
      if (SameNameNoCase(fresh->entries[i].name, name)) return static_cast<int>(i);
    return std::nullopt;
  };
  // The saved skin moves with its name when it was the entry at its index.
  auto& s = p_.settings;
  const auto& old = catalogue_->entries;
  // The settings follow the name only when the saved index really pointed at the saved name. If
  // "blue" was entry 3 and is entry 4 after the rebuild, skinIndex becomes 4.
  if (s.skinIndex >= 0 && static_cast<std::size_t>(s.skinIndex) < old.size() &&
      SameNameNoCase(old[static_cast<std::size_t>(s.skinIndex)].name, s.skinName)) {
    if (const auto index = indexOf(s.skinName)) s.skinIndex = *index;
  }
  // Both skins get their new index so that ApplySkin's reuse check on loaded_->index still
  // matches. Their serverDir is copied because fresh entries carry none.
  for (Skin* skin : {current_.get(), loaded_.get()}) {
    if (!skin) continue;
    if (const auto index = indexOf(skin->name)) {
      skin->index = *index;
      fresh->entries[static_cast<std::size_t>(*index)].serverDir = skin->general.serverDir;
    }
  }
  catalogue_ = std::move(fresh);
}

void SkinEngine::SelectSavedSkin() {
  if (failed_ || !catalogue_) return;
  brio::SelectSavedSkin(*catalogue_, p_.settings);
}

void SkinEngine::PrepareSkinImages() {
  if (failed_) return;
  p_.window.CreateSkinControls();
}

void SkinEngine::LoadSkinImages() {
  if (failed_ || !catalogue_) return;
  // On failure Load has already run Fail, and loaded_ is null.
  loaded_ = Load(p_.settings.skinIndex);
  if (loaded_) HandPictures(*loaded_);
}

void SkinEngine::ApplySkinAndLayout(int big, bool startHidden) {
  if (failed_ || !catalogue_) return;
  big_ = big;
  ApplySkin(p_.settings.skinIndex, startHidden);
}

std::unique_ptr<Skin> SkinEngine::Load(int index) {
  SkinLoadState state;
  state.korean = p_.korean;
  // The tooltips are fixed from the host's state at the moment of loading.
  state.muted = p_.host.Muted();
  state.programmeHasInfo = p_.host.ProgrammeHasInfo();
  state.messagesAllowed = p_.host.MessagesAllowed();
  state.currentChannel = p_.host.CurrentChannel();
  // The callback is used only while LoadSkin runs, so capturing this does not outlive the call.
  state.channelName = [this](int channel) { return p_.host.ChannelName(channel); };
  auto result = LoadSkin(*catalogue_, index, state);
  if (auto* skin = std::get_if<Skin>(&result)) return std::make_unique<Skin>(std::move(*skin));
  Fail(kSkinDamagedText);
  return nullptr;
}

void SkinEngine::HandPictures(const Skin& skin) {
  auto& w = p_.window;
  for (const auto& c : skin.controls) {
    if (c.slider) {
      w.SetSliderPictures(c.id, c.track, c.thumb);
    } else {
      w.SetButtonPictures(c.id, c.sets, c.mode);
    }
    w.SetToolTip(c.id, c.tooltip);
  }
  // This style loads no pictures for the single channel button, so it gets an empty set list.
  if (skin.channels == ChannelStyle::SingleWithoutPictures) w.SetButtonPictures(kSingleChannel, {}, kButtonLatch);
  // Pira starts unavailable; programme information and message in their normal set.
  for (int id : {kPira, kSmallPira}) {
    // Set 1 of Pira is its "_D" picture, shown while the control is disabled.
    w.SetPictureSet(id, 1);
    w.SetControlEnabled(id, false);
  }
  w.SetPictureSet(kShowList, 0);
  w.SetPictureSet(kMessage, 0);
}

void SkinEngine::ApplySkin(int index, bool hidden) {
  if (failed_ || !catalogue_) return;
  // Only skins of the catalogue can be chosen.
  if (index < 0 || static_cast<std::size_t>(index) >= catalogue_->entries.size()) return;
  // The pictures loaded at start-up are used when they are of this skin.
  std::unique_ptr<Skin> skin = loaded_ && loaded_->index == index ? std::move(loaded_) : Load(index);
  // loaded_ is cleared either way, so start-up pictures are never reused by a later change.
  loaded_.reset();
  // A failed load has already gone through Fail; the current skin stays in place.
  if (!skin) return;
  HandPictures(*skin);
  current_ = std::move(skin);
  auto& entry = catalogue_->entries[static_cast<std::size_t>(index)];
  // The catalogue entry records the server folder of the skin that was applied.
  entry.serverDir = current_->general.serverDir;
  p_.settings.skinIndex = index;
  p_.settings.skinName = entry.name;
  p_.window.SetBackgrounds(current_->background, current_->smallBackground);

  // big_ == 1 means the normal layout; any other value gives the small one.
  Shape(big_ == 1, hidden);

  const bool muted = p_.host.Muted();
  p_.window.SetToggled(kMute, muted);
  p_.window.SetToggled(kSmallMute, muted);
  p_.host.SkinApplied(*current_);
  const bool playing = p_.host.Playing();
  // Set 1 holds the Pause pictures, so a playing player shows Pause with the pause tooltip.
  for (int id : {kPlay, kSmallPlay}) {
    p_.window.SetPictureSet(id, playing ? 1 : 0);
    p_.window.SetToolTip(id, (playing ? tip::kPause : tip::kPlay).Pick(p_.korean));
  }
  p_.window.Redraw();
}

void SkinEngine::ShapeNormal(bool hidden) {
  big_ = 1;
  Shape(true, hidden);
}

void SkinEngine::ShapeSmall(bool hidden) {
  big_ = 0;
  Shape(false, hidden);
}

void SkinEngine::Shape(bool normal, bool hidden) {
  if (!current_) return;
  const Skin& skin = *current_;
  auto& w = p_.window;
  auto& s = p_.settings;
  // A small background that is missing leaves the small window without a
  // picture, at the normal window's size rather than at none.
  const QImage& background = normal || skin.smallBackground.isNull() ? skin.background : skin.smallBackground;
  // Each layout keeps its own position: posx/posy for the normal window and posx2/posy2 for the
  // small one.
  const QRect geometry = normal ? PlanWindow(background.size(), s.posx, s.posy, w.WorkArea(), true, hidden)
                                : PlanWindow(background.size(), s.posx2, s.posy2, w.WorkArea(), false, hidden);
  w.ShowLayout(normal);
  w.MoveWindow(geometry);
  w.SetShape(normal ? skin.normalShape : skin.smallShape, p_.host.TranslucencyAvailable(), p_.host.Opacity());

  // The minimize button's picture of this layout.
  if (normal) {
    // The normal pictures are restored because the small layout overwrote kMinimize's pictures.
    if (const auto* c = skin.Control(kMinimize)) w.SetButtonPictures(kMinimize, c->sets, kButtonPush);
  } else {
    // In the small layout the minimize button shows minimizeSmall in all three slots of a single
    // set.
    w.SetButtonPictures(kMinimize, {{skin.minimizeSmall, skin.minimizeSmall, skin.minimizeSmall}}, kButtonPush);
  }
  // Tooltips that follow the buttons' behaviour.
  const bool toSmall = s.option5 == 1;
  const std::string closeTip = (toSmall ? tip::kToTray : tip::kExit).Pick(p_.korean);
  w.SetToolTip(kClose, closeTip);
  w.SetToolTip(kSmallClose, closeTip);
  w.SetToolTip(kMinimize, (toSmall ? tip::kToSmall : tip::kToTray).Pick(p_.korean));

  // The plan is kept in plan_ so Layout() returns what was last applied.
  plan_ = normal ? PlanLayoutNormal(skin, p_.legacyFaces) : PlanLayoutSmall(skin, s.option5, p_.legacyFaces);
  ApplyPlan(plan_);
  w.FinishScrollPass();
  if (normal) {
    // Message and information go back to their usable set 0 when the host allows them.
    if (p_.host.MessagesAllowed()) w.SetPictureSet(kMessage, 0);
    if (p_.host.ProgrammeHasInfo()) w.SetPictureSet(kShowList, 0);
  }
  w.Redraw();
}

void SkinEngine::ApplyPlan(const LayoutPlan& plan) {
  auto& w = p_.window;
  // Hiding runs before showing, so an id in both lists ends up shown.
  for (int id : plan.hide) w.ShowControl(id, false);
  for (int id : plan.show) w.ShowControl(id, true);
  w.PlaceExplorer(plan.explorer, plan.explorerVisible);
  w.SetSliderOrientation(plan.alphaControl, plan.alphaVertical);
  for (const auto& placement : plan.placements) w.PlaceControl(placement.id, placement.rect);
  if (plan.messageTextColour) w.SetMessageTextColour(*plan.messageTextColour);
  for (const auto& text : plan.texts) {
    w.SetTextStyle(text.id, text.style);
    // The scroll line receives its style but no static text.
    if (text.id != kScroll) w.ShowTextStatic(text.id, text.clearText);
  }
}

}  // namespace brio
