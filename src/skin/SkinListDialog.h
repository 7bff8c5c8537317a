// The skin list: the installed skins as thumbnails ("thumb_N.bmp", and
// "thumb_S.bmp" for the selected one, in each skin's folder), OK, Cancel and
// "스킨업데이트" (also the key U). A double click applies the chosen skin;
// OK applies the selected one and closes, Cancel closes.
//
// SkinListLogic holds the behaviour and is driven by tests without a
// display; SkinListDialog is its window. The player opens the list with
//   EngineSkinListHost host(skinEngine, skinUpdater, &mainWindow);
//   RunSkinListDialog(host, &mainWindow);
#pragma once

#include "skin/SkinCatalogue.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QWidget;

namespace brio {

class SkinEngine;
class SkinUpdater;

inline constexpr char kSkinUpdateButton[] = "스킨업데이트";
inline constexpr char kThumbNormal[] = "thumb_N.bmp";
inline constexpr char kThumbSelected[] = "thumb_S.bmp";

// What the list needs of the player.
class SkinListHost {
 public:
  virtual ~SkinListHost() = default;
  // The installed skins in catalogue order, with the folder of each.
  virtual std::vector<SkinEntry> Skins() = 0;
  virtual std::filesystem::path SkinFolder(const std::string& name) = 0;
  virtual int CurrentSkin() = 0;
  // Catalogue entry `index` becomes the skin (the main window is hidden
  // while it changes).
  virtual void ApplySkin(int index) = 0;
  // Looks for new and changed skins and installs them after asking.
  // `selection` gives the list's selection, `refresh` refills the list
  // after an install; true when the selected skin was replaced.
  virtual bool UpdateSkins(const std::function<int()>& selection, const std::function<void()>& refresh) = 0;
};

struct SkinListItem {
  std::string name, title;
  QImage normal, selected;  // null when the skin has no such thumbnail
};

class SkinListLogic {
 public:
  explicit SkinListLogic(SkinListHost& host);

  // Reads the skins and their thumbnails; the current skin is selected, or
  // after a refill the skin that was selected before.
  void Fill();
  const std::vector<SkinListItem>& Items() const { return items_; }
  int Selection() const { return selection_; }
  void Select(int row);
  // Double click: topmost while the skin, when it is not the current one, is applied.
  void Activate(int row);
  // The update button or key U.
  void Update();
  // OK: the selected skin is applied when it is not the current one.
  void Accept();
  // Keys pressed in the dialog: U runs the update. True when handled.
  bool Key(int qtKey);

  // The window follows: the items or the selection changed; topmost on or off.
  std::function<void()> changed;
  std::function<void(bool)> setTopmost;

 private:
  void Changed() const {
    if (changed) changed();
  }
  SkinListHost& host_;
  std::vector<SkinListItem> items_;
  int selection_ = -1;
};

class SkinListDialog final : public QDialog {
 public:
  SkinListDialog(SkinListHost& host, QWidget* parent = nullptr);
  SkinListLogic& Logic() { return logic_; }
  QListWidget* List() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refill();
  SkinListLogic logic_;
  QListWidget* list_ = nullptr;
  bool filling_ = false;
};

// The skin list as the player uses it: the engine's catalogue, the engine's
// skin change with the main window hidden meanwhile (shown again only when
// it was visible), and the updater's update.
class EngineSkinListHost final : public SkinListHost {
 public:
  EngineSkinListHost(SkinEngine& engine, SkinUpdater& updater, QWidget* mainWindow);
  std::vector<SkinEntry> Skins() override;
  std::filesystem::path SkinFolder(const std::string& name) override;
  int CurrentSkin() override;
  void ApplySkin(int index) override;
  bool UpdateSkins(const std::function<int()>& selection, const std::function<void()>& refresh) override;

 private:
  SkinEngine& engine_;
  SkinUpdater& updater_;
  QPointer<QWidget> mainWindow_;
};

// Shows the skin list modally; the dialog's result (QDialog::Accepted or Rejected).
int RunSkinListDialog(SkinListHost& host, QWidget* owner);

}  // namespace brio
