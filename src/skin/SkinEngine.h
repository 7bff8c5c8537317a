// The skin subsystem as the start-up and the window modes use it: the
// catalogue, the saved skin, its pictures, and the two layouts of the main
// window. A skin that fails to load never replaces the current one; a
// missing default skin or a damaged skin shows its message, runs the skin
// repair and ends the process with code 0.
#pragma once

#include "app/Settings.h"
#include "app/StartupPorts.h"
#include "platform/MessageBox.h"
#include "skin/MainLayout.h"
#include "skin/Skin.h"
#include "skin/SkinCatalogue.h"
#include "skin/SkinWindow.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace brio {

class SkinUpdater;

struct SkinEngineParts {
  Settings& settings;  // skin index and name, window positions, option5
  SkinWindow& window;
  SkinHost& host;
  MessageBoxes& boxes;
  SkinRepairPort& repair;
  // Ends the process with this code; it need not return.
  std::function<void(int)> exitProcess;
  // The program folder (the current folder at start-up).
  std::function<std::filesystem::path()> baseDir;
  bool korean = true;
  // Fonts of skins replaced by the fallback face (never on this desktop).
  bool legacyFaces = false;
};

class SkinEngine final : public SkinPort {
 public:
  explicit SkinEngine(SkinEngineParts parts);

  // SkinPort
  void BuildSkinCatalogue() override;
  void CheckSkinUpdates() override;
  void SelectSavedSkin() override;
  void PrepareSkinImages() override;
  void LoadSkinImages() override;
  void ApplySkinAndLayout(int big, bool startHidden) override;

  // The skin updater that runs the start-up check; none: no check.
  void SetUpdater(SkinUpdater* updater) { updater_ = updater; }
  // Reads the installed skins again after skins were installed. The current
  // skin keeps its place: its index follows its name. A build that fails
  // (the default skin gone) keeps the catalogue as it was.
  void ReloadCatalogue();

  // A skin change: catalogue entry `index` becomes the skin.
  void ApplySkin(int index, bool hidden);
  // A layout change with the current skin.
  void ShapeNormal(bool hidden);
  void ShapeSmall(bool hidden);

  const std::optional<SkinCatalogue>& Catalogue() const { return catalogue_; }
  const Skin* Current() const { return current_.get(); }
  const LayoutPlan& Layout() const { return plan_; }
  int LayoutFlag() const { return big_; }
  // True once the skin failed for good (the process is ending).
  bool Failed() const { return failed_; }

 private:
  // Loads entry `index` into a fresh skin; on failure the damaged-skin path.
  std::unique_ptr<Skin> Load(int index);
  void HandPictures(const Skin& skin);
  void Shape(bool normal, bool hidden);
  void ApplyPlan(const LayoutPlan& plan);
  void Fail(std::string_view text);

  SkinEngineParts p_;
  std::optional<SkinCatalogue> catalogue_;
  std::unique_ptr<Skin> current_;
  std::unique_ptr<Skin> loaded_;  // pictures handed to the controls, before the first application
  LayoutPlan plan_;
  int big_ = 1;
  bool failed_ = false;
  SkinUpdater* updater_ = nullptr;
};

}  // namespace brio
