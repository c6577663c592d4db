// The main window: header with logo, title and link; the catalogue tree on
// the left; the page control whose "Example" tab hosts the selected page;
// the footer with Previous, Next and Close; the status bar.
#pragma once

#include <QDesktopServices>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/Catalogue.h"
#include "demo/ElidedLabel.h"
#include "demo/PageRegistry.h"

class QVBoxLayout;

namespace orb {

// The characters of a caption that the catalogue tree keeps in sight
// however much room a page takes.
inline constexpr int kTreeReadableChars = 14;

// Attached to every catalogue node that names a registered page.
struct TExampleInfo {
  std::string FormClass;   // registered name of the page class
  std::string SourceUnit;  // unit whose source the "Source code" tab shows; may be empty
};

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // The registry must outlive the window. The catalogue is the program's own
  // unless a test hands in another.
  explicit TfrmMain(const TPageRegistry& registry,
                    const std::vector<std::string>& catalogue = CatalogueLines(),
                    QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The page now shown in the "Example" tab, or nullptr.
  QWidget* CurrentExample() const { return CurrentExample_.get(); }
  // Absolute index of the selected node (tree order, from 0), or -1.
  int SelectedIndex() const;
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  // Selects the node with this absolute index; the selection change shows it.
  void SelectIndex(int index);
  // The record of the node with this absolute index; nullptr for a category.
  const TExampleInfo* ExampleInfo(int index) const;
  QString GetSelectedUnit() const;
  // The simple text of the status bar (the selected node's caption).
  QString StatusText() const;
  // The viewer of the "Source code" tab (nullptr until a source is shown)
  // and the unit whose source it holds.
  QPlainTextEdit* SourceViewerControl() const { return SourceViewer; }
  const QString& ShownSourceUnit() const { return ShownUnit; }
  // Catalogue class names without a registered page, in catalogue order, once each.
  const std::vector<std::string>& UnregisteredClasses() const { return unregistered_; }
  // The tooltip of the node with this absolute index at the tree's present
  // width: its whole caption when the tree cuts it, and a note on a page
  // this build does not have; empty when there is nothing to add.
  QString NodeToolTip(int index) const;

  // Opens the link in a browser; false when none could be started. Tests
  // replace it.
  std::function<bool(const QUrl&)> OpenUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
  };

  void ShowExample(const std::string& formClass);
  void ShowSelectedExample();

  // The form's controls.
  QWidget* Panel2 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabForm = nullptr;
  QWidget* TabSource = nullptr;
  QPushButton* btnConfig = nullptr;
  QWidget* Panel1 = nullptr;
  QToolButton* btnPrevious = nullptr;
  QToolButton* btnNext = nullptr;
  QToolButton* btnClose = nullptr;
  QStatusBar* StatusBar1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // CreateControls builds the window in these steps, in this order.
  void CreateControls();
  void CreateHeader(QWidget* central, QVBoxLayout* root);
  void CreateWorkArea(QWidget* central, QVBoxLayout* root);
  void CreateCatalogueTree();
  void CreatePageControl();
  void CreateFooter(QWidget* central, QVBoxLayout* root);
  void CreateStatusBar();
  void ArrangeTabOrder();
  void ConnectControls();
  void WatchLinkHover();
  void BuildTree(const std::vector<std::string>& catalogue);
  void PlacePageInTabOrder();
  void TreeView1Change();
  void btnNextClick();
  void btnPreviousClick();
  void btnCloseClick();
  void Label3Click();
  void SetLinkUnderlined(bool underlined);
  void PageControl1Change();
  void btnConfigClick();

  const TPageRegistry& registry_;
  std::vector<QTreeWidgetItem*> nodes_;               // tree order
  std::vector<std::unique_ptr<TExampleInfo>> infos_;  // per node; nullptr for a category
  std::vector<std::string> unregistered_;
  QLabel* statusText_ = nullptr;
  TElidedLabel* unregisteredLabel_ = nullptr;
  QWidget* configPane_ = nullptr;  // holds btnConfig
  std::unique_ptr<QWidget> CurrentExample_;
  // The source viewer of the "Source code" tab and the unit it holds.
  QPlainTextEdit* SourceViewer = nullptr;
  QString ShownUnit;
};

}  // namespace orb
