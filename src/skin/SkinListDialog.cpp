/*
 * Shows the installed skins as thumbnail rows and applies the one the user picks. SkinListLogic
 * keeps the rows and the selected row, and asks the SkinListHost for the catalogue, the current
 * skin, the skin change and the update. SkinListDialog turns list signals, buttons and the U key
 * into calls on the logic, and rebuilds its QListWidget each time the logic's changed callback
 * fires. EngineSkinListHost passes these calls on to the engine and the updater.
 */
#include "skin/SkinListDialog.h"

#include "skin/SkinEngine.h"
#include "skin/SkinPaths.h"
#include "skin/SkinUpdate.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace brio {
namespace {

constexpr int kNormalRole = Qt::UserRole;
constexpr int kSelectedRole = Qt::UserRole + 1;
constexpr QSize kThumbSize{180, 64};  // the size of the shipped thumbnails

// Returns a null QImage when the file is absent, not a regular file or unreadable; the delegate
// then falls back to the default text drawing.
QImage LoadThumb(const std::filesystem::path& folder, const char* file) {
  const auto path = ReadableFile(folder, file);
  return path ? QImage(QString::fromStdString(path->string())) : QImage();
}

// Draws each skin as its thumbnail, the selected one with its own picture;
// a skin without thumbnails shows its title.
class ThumbDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    // Refill stores the normal picture under the selected role when a skin has no selected one, so
    // a selected row with any thumbnail is still drawn as a picture.
    const QImage image = index.data(selected ? kSelectedRole : kNormalRole).value<QImage>();
    if (image.isNull()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->drawImage(option.rect.topLeft(), image);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QImage image = index.data(kNormalRole).value<QImage>();
    if (!image.isNull()) return image.size();
    // Rows without thumbnails are at least as wide as a shipped thumbnail, so the list does not
    // narrow for them.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(kThumbSize.width(), 0));
  }
};

}  // namespace

// ---- SkinListLogic ----

SkinListLogic::SkinListLogic(SkinListHost& host) : host_(host) {}

void SkinListLogic::Fill() {
  // The name, not the row, is remembered because an update can insert or remove skins: with rows
  // [aqua, Blue] and row 1 selected, a refill from [aqua, bird, blue] selects row 2.
  const std::string before =
      selection_ >= 0 && static_cast<std::size_t>(selection_) < items_.size() ? items_[static_cast<std::size_t>(selection_)].name
                                                                               : std::string();
  items_.clear();
  for (const auto& entry : host_.Skins()) {
    const auto folder = host_.SkinFolder(entry.name);
    items_.push_back({entry.name, entry.title, LoadThumb(folder, kThumbNormal), LoadThumb(folder, kThumbSelected)});
  }
  selection_ = -1;
  if (!before.empty()) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (SameNameNoCase(items_[i].name, before)) selection_ = static_cast<int>(i);
  }
  // Falls back to the current skin on the first fill or when the remembered skin is gone; -1 stays
  // when neither fits.
  if (selection_ < 0) {
    const int current = host_.CurrentSkin();
    if (current >= 0 && static_cast<std::size_t>(current) < items_.size()) selection_ = current;
  }
  Changed();
}

void SkinListLogic::Select(int row) {
  if (row >= 0 && static_cast<std::size_t>(row) < items_.size()) selection_ = row;
}

void SkinListLogic::Activate(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= items_.size()) return;
  selection_ = row;
  // The dialog is made topmost before the host hides the main window, and cleared afterwards, even
  // when the row was already current and nothing was applied.
  if (setTopmost) setTopmost(true);
  if (row != host_.CurrentSkin()) host_.ApplySkin(row);
  if (setTopmost) setTopmost(false);
}

void SkinListLogic::Update() {
  // The selection is read through a callback when the updater needs it, and refresh is Fill, which
  // keeps the selected skin by name; the skin is reapplied only when the updater reports it
  // replaced.
  const bool selectedUpdated = host_.UpdateSkins([this] { return selection_; }, [this] { Fill(); });
  if (selectedUpdated && selection_ >= 0) host_.ApplySkin(selection_);
}

void SkinListLogic::Accept() {
  if (selection_ >= 0 && static_cast<std::size_t>(selection_) < items_.size() && selection_ != host_.CurrentSkin())
    host_.ApplySkin(selection_);
}

bool SkinListLogic::Key(int qtKey) {
  if (qtKey != Qt::Key_U) return false;
  Update();
  return true;
}

// ---- SkinListDialog ----

SkinListDialog::SkinListDialog(SkinListHost& host, QWidget* parent) : QDialog(parent), logic_(host) {
  setWindowTitle(QStringLiteral("Skin"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog, as every widget below
  list_ = new QListWidget(this);
  list_->setItemDelegate(new ThumbDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformItemSizes(false);
  list_->installEventFilter(this);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* update = buttons->addButton(QString::fromUtf8(kSkinUpdateButton), QDialogButtonBox::ActionRole);
  update->setObjectName(QStringLiteral("skinUpdate"));
  // Not auto-default, so Enter keeps going to OK even while the update button has focus.
  update->setAutoDefault(false);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    logic_.Accept();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(update, &QPushButton::clicked, this, [this] { logic_.Update(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // clear and setCurrentRow in Refill emit currentRowChanged; filling_ keeps those rows out of
    // the logic.
    if (!filling_) logic_.Select(row);
  });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { logic_.Activate(list_->row(item)); });

  logic_.changed = [this] { Refill(); };
  logic_.setTopmost = [this](bool on) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();  // changing the flag hides the window
  };
  // Runs last, so changed and setTopmost are already set when the first fill's changed call builds
  // the rows of list_.
  logic_.Fill();
}

void SkinListDialog::Refill() {
  filling_ = true;
  list_->clear();
  for (const auto& item : logic_.Items()) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.title), list_);  // owned by the list
    row->setData(kNormalRole, item.normal);
    row->setData(kSelectedRole, item.selected.isNull() ? item.normal : item.selected);
    row->setToolTip(QString::fromStdString(item.name));
  }
  list_->setCurrentRow(logic_.Selection());
  filling_ = false;
  list_->viewport()->update();
}

bool SkinListDialog::eventFilter(QObject* watched, QEvent* event) {
  // The list would take U for its keyboard search.
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier && logic_.Key(key->key())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void SkinListDialog::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && logic_.Key(event->key())) return;
  QDialog::keyPressEvent(event);
}

// ---- The player's host ----

EngineSkinListHost::EngineSkinListHost(SkinEngine& engine, SkinUpdater& updater, QWidget* mainWindow)
    : engine_(engine), updater_(updater), mainWindow_(mainWindow) {}

std::vector<SkinEntry> EngineSkinListHost::Skins() {
  const auto& catalogue = engine_.Catalogue();
  return catalogue ? catalogue->entries : std::vector<SkinEntry>{};
}

std::filesystem::path EngineSkinListHost::SkinFolder(const std::string& name) {
  const auto& catalogue = engine_.Catalogue();
  return catalogue ? catalogue->Folder(name) : std::filesystem::path();
}

int EngineSkinListHost::CurrentSkin() {
  const Skin* skin = engine_.Current();
  // Returns -1 when no skin is applied. That never equals a row, so Activate and Accept then
  // always apply.
  return skin ? skin->index : -1;
}

void EngineSkinListHost::ApplySkin(int index) {
  const bool visible = mainWindow_ && mainWindow_->isVisible();
  if (visible) mainWindow_->hide();
  engine_.ApplySkin(index, false);
  // mainWindow_ is a QPointer and is checked again because it becomes null if the window is
  // destroyed during the skin change.
  if (visible && mainWindow_) mainWindow_->show();
}

bool EngineSkinListHost::UpdateSkins(const std::function<int()>& selection, const std::function<void()>& refresh) {
  return updater_.UpdateFromList(selection, refresh);
}

int RunSkinListDialog(SkinListHost& host, QWidget* owner) {
  SkinListDialog dialog(host, owner);
  return dialog.exec();
}

}  // namespace brio
