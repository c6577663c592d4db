// The value editor window: a matrix or a vector in a grid, to inspect, edit,
// resize, transform, load and save in the binary and text formats, copy and
// paste as delimited text, and draw through the plug-in items of its Chart
// menu. Its options are remembered in the section "OrbanumEditor" of the
// user's settings "Corvanta/Orbanum".
#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace orb {

class TQrm;
class TVec;
class TOrbanumEditForm;
class TValueGridModel;
class TCellGrid;

// A plug-in command of the Chart menu. The base creates the menu entry (an
// action owned by the form and shown in its Chart menu) and removes it again
// when the item is destroyed; a subclass sets the caption and implements
// Execute and Update.
class TQrmEditTeeItem {
 public:
  explicit TQrmEditTeeItem(TOrbanumEditForm& Form);
  virtual ~TQrmEditTeeItem();
  TQrmEditTeeItem(const TQrmEditTeeItem&) = delete;
  TQrmEditTeeItem& operator=(const TQrmEditTeeItem&) = delete;

  TOrbanumEditForm& Form() const { return form_; }
  // The menu entry and its action in one (a Qt action is both).
  QAction* Action() const { return action_; }
  // Runs when the entry is chosen.
  virtual void Execute() {}
  // Recomputes whether the entry is enabled; runs before the menu shows.
  virtual void Update() {}

 private:
  TOrbanumEditForm& form_;
  QAction* action_;
};

// An item class: makes an item for a form.
using TQrmEditTeeItemClass = std::unique_ptr<TQrmEditTeeItem> (*)(TOrbanumEditForm&);

template <class Item>
std::unique_ptr<TQrmEditTeeItem> CreateEditTeeItem(TOrbanumEditForm& Form) {
  return std::make_unique<Item>(Form);
}

// The process-wide list of item classes, in registration order. The list
// comes into being with the first registration; until then the Chart menu is
// left as the form has it.
void RegisterEditTeeItem(TQrmEditTeeItemClass ItemClass);
void UnRegisterEditTeeItem(TQrmEditTeeItemClass ItemClass);
template <class Item>
void RegisterEditTeeItem() {
  RegisterEditTeeItem(&CreateEditTeeItem<Item>);
}
template <class Item>
void UnRegisterEditTeeItem() {
  UnRegisterEditTeeItem(&CreateEditTeeItem<Item>);
}
// nullptr while no class was ever registered.
const std::vector<TQrmEditTeeItemClass>* EditTeeItems();

class TOrbanumEditForm : public QWidget {
  Q_OBJECT
 public:
  // A window without owner that frees itself when closed. The working copy
  // is empty until ViewValues fills it.
  TOrbanumEditForm();
  ~TOrbanumEditForm() override;

  // ---- state
  TQrm& WorkingCopy() { return *working_; }
  bool VectorMode() const { return callerVec_ != nullptr; }
  bool Editable() const { return editable_; }
  const std::string& Delimiter() const { return delimiter_; }
  const std::string& StringFormat() const { return stringFormat_; }
  int ColumnWidth() const { return columnWidth_; }
  bool Scientific() const { return scientific_; }
  const QString& LastSaveDir() const { return lastSaveDir_; }
  const QString& LastOpenDir() const { return lastOpenDir_; }
  // The grid as the exchange routines see it (header row and column).
  TCellGrid& Grid();
  TValueGridModel& GridModel() { return *model_; }
  QTableView* StringGrid1() const { return grid_; }
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }

  // ---- actions, named by their captions
  QAction* ActionLoad() const { return actLoad_; }
  QAction* ActionSave() const { return actSave_; }
  QAction* ActionClose() const { return actClose_; }
  QAction* ActionCopy() const { return actCopy_; }
  QAction* ActionCopyAsReal() const { return actCopyAsReal_; }
  QAction* ActionPaste() const { return actPaste_; }
  QAction* ActionPasteAsComplex() const { return actPasteAsComplex_; }
  QAction* ActionSize() const { return actSize_; }
  QAction* ActionInitZero() const { return actZero_; }
  QAction* ActionTransp() const { return actTransp_; }
  QAction* ActionAdjung() const { return actAdjung_; }
  QAction* ActionRealPart() const { return actRealPart_; }
  QAction* ActionImagPart() const { return actImagPart_; }
  QAction* ActionMag() const { return actMag_; }
  QAction* ActionEditable() const { return actEditable_; }
  QAction* ActionColumnWidth() const { return actColumnWidth_; }
  QAction* ActionDelimiter() const { return actDelimiter_; }
  QAction* ActionStringFormat() const { return actStringFormat_; }
  QAction* ActionScientific() const { return actScientific_; }
  QMenu* ChartMenu() const { return chartMenu_; }
  const std::vector<std::unique_ptr<TQrmEditTeeItem>>& ChartItems() const { return chartItems_; }

  // ---- for the plug-in items and ViewValues
  // With Editable on, the grid's texts become the working copy (a cell that
  // is no number raises and leaves the working copy as it was).
  void ReadBack();
  // Shows the working copy anew; texts not read back are dropped.
  void BuildGrid();
  // Recomputes the enabled state of every action and chart item.
  void UpdateActions();
  // Runs a command: an exception is shown to the user and the window goes
  // on; after success the grid is built anew when Rebuild.
  void RunCommand(const std::function<void()>& effect, bool rebuild = true);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class Fill>
  friend TOrbanumEditForm* Open(const std::string&, bool, bool, Fill&&);
  friend TOrbanumEditForm* ViewValues(TQrm&, const std::string&, bool, bool);
  friend TOrbanumEditForm* ViewValues(TVec&, const std::string&, bool, bool);
  void CreateActions();
  void ReadSettings();
  void WriteSettings() const;
  void SetUp(const std::string& caption, bool modal, bool stayOnTop);
  void FillChartMenu();
  void PaintCorner(QWidget* corner);
  QAction* AddAction(QMenu* menu, const char* caption, void (TOrbanumEditForm::*effect)(),
                     const QKeySequence& shortcut = QKeySequence());

  void DoLoad();
  void DoCopyPlain() { DoCopy(false); }
  void DoCopyAsReal() { DoCopy(true); }
  void DoPastePlain() { DoPaste(false); }
  void DoPasteAsComplex() { DoPaste(true); }
  void DoZero();
  void DoTransp();
  void DoAdjung();
  void DoRealPart();
  void DoImagPart();
  void DoMag();
  void ReplaceByPart(TQrm& (TQrm::*part)(const TQrm&));
  void DoScientific();
  void DoClose();
  void DoSave();
  void DoCopy(bool asReal);
  void DoPaste(bool asComplex);
  void DoSize();
  void DoEditable();
  void DoColumnWidth();
  void DoDelimiter();
  void DoStringFormat();
  void WriteBack();

  std::unique_ptr<TQrm> working_;
  TQrm* callerQrm_ = nullptr;
  TVec* callerVec_ = nullptr;
  bool modal_ = false;
  bool editable_ = false;
  std::string delimiter_ = "\t";
  std::string stringFormat_ = "0.0000";
  int columnWidth_ = 64;
  bool scientific_ = false;
  QString lastSaveDir_, lastOpenDir_;
  int filterIndex_ = 1;  // 1 for matrices, 2 for vectors, in both dialogs
  int formStyle_ = 0;    // 0 normal, 3 stay on top
  int formPosition_ = 4;
  int fixedRows_ = 0, fixedCols_ = 0;
  static constexpr int kDefaultRowHeight = 18;

  QMenuBar* menuBar_;
  QMenu* chartMenu_;
  QTableView* grid_;
  TValueGridModel* model_;
  QWidget* corner_ = nullptr;
  bool setUp_ = false;
  QAction *actLoad_, *actSave_, *actClose_, *actCopy_, *actCopyAsReal_, *actPaste_,
      *actPasteAsComplex_, *actSize_, *actZero_, *actTransp_, *actAdjung_, *actRealPart_,
      *actImagPart_, *actMag_, *actEditable_, *actColumnWidth_, *actDelimiter_, *actStringFormat_,
      *actScientific_;
  std::vector<std::unique_ptr<TQrmEditTeeItem>> chartItems_;
};

// Shows A (or V as one column) in a new value editor window titled Caption
// (or the object's own caption when Caption is empty). Modal: returns when
// the window has closed, having written the grid back into A (V) when
// Editable was on; returns nullptr. Not modal: returns the window at once;
// it lives on by itself and never writes back.
TOrbanumEditForm* ViewValues(TQrm& A, const std::string& Caption, bool Modal, bool StayOnTop);
TOrbanumEditForm* ViewValues(TVec& V, const std::string& Caption, bool Modal, bool StayOnTop);

}  // namespace orb
