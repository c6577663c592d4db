#include "demo/Main.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "components/ModalDialogs.h"
#include "demo/Application.h"
#include "demo/ElidedLabel.h"
#include "demo/FormStyle.h"
#include "demo/Logo.h"
#include "demo/Product.h"
#include "demo/SourceViewer.h"

namespace orb {

namespace {

constexpr TColor kBarColor = 0x976600;       // header and footer
constexpr TColor kTreeColor = 0xD5FFFF;      // catalogue tree
constexpr TColor kHotTrackColor = 0xCC6600;  // the link blue of hot-tracked items
constexpr int kIndexRole = Qt::UserRole + 1;

// A flat button of the footer bar: white text on the bar in every state.
// The style's own raised look (a light panel under white text) would make
// it unreadable, so the states are drawn here: a faint lighter box under
// the mouse, a darker one while pressed, a dotted frame with the keyboard
// focus, muted text when disabled.
class TFooterButton : public QToolButton {
 public:
  explicit TFooterButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = opt.state & QStyle::State_Enabled;
    const bool down = enabled && (opt.state & (QStyle::State_Sunken | QStyle::State_On));
    const bool hot = enabled && (opt.state & QStyle::State_MouseOver);
    if (down || hot) {
      p.setPen(QPen(QColor(255, 255, 255, down ? 110 : 150), 1));
      p.setBrush(down ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 40));
      p.drawRoundedRect(box, 3, 3);
    }
    if (opt.state & QStyle::State_HasFocus) {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(QPen(Qt::white, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    p.setPen(
        palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.setFont(font());
    const QRect text = rect().translated(down ? 1 : 0, down ? 1 : 0);
    style()->drawItemText(&p, text, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), enabled,
                          opt.text, QPalette::NoRole);
  }
};

QToolButton* FooterButton(QWidget* parent, const char* name, const QString& text, int width) {
  auto* button = new TFooterButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setFixedSize(width, 26);
  SetPixelFont(button, 15);
  QPalette pal = button->palette();
  pal.setColor(QPalette::ButtonText, ColorFromBGR(clWhite));
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, ColorFromBGR(0xC09060));
  button->setPalette(pal);
  return button;
}

// Hot tracking of the catalogue: the caption under the mouse is underlined
// and drawn in the link colour, as a tree with hot tracking shows it.
class THotTrackDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if ((option->state & QStyle::State_MouseOver) && !(option->state & QStyle::State_Selected)) {
      option->font.setUnderline(true);
      option->palette.setColor(QPalette::Text, ColorFromBGR(kHotTrackColor));
    }
  }
};

}  // namespace

TfrmMain::TfrmMain(const TPageRegistry& registry, const std::vector<std::string>& catalogue,
                   QWidget* parent)
    : QMainWindow(parent), registry_(registry) {
  setObjectName("frmMain");
  setWindowTitle(QString::fromStdString(MainWindowCaption()));
  resize(790, 600);
  SetPixelFont(this, 14);
  CreateControls();
  BuildTree(catalogue);
  // The tree comes first in the tab order and takes the focus; the program
  // opens on the first node.
  TreeView1->setFocus();
  if (!nodes_.empty()) SelectIndex(0);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::CreateControls() {
  auto* central = new QWidget(this);
  auto* root = new QVBoxLayout(central);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  setCentralWidget(central);

  CreateHeader(central, root);
  CreateWorkArea(central, root);
  CreateFooter(central, root);
  CreateStatusBar();
  ArrangeTabOrder();
  ConnectControls();
  WatchLinkHover();
}

// The logo with the link below it, the title to the logo's right at
// (226, 10). The link spans both columns, so that a long address does not
// push the title away from the logo.
void TfrmMain::CreateHeader(QWidget* central, QVBoxLayout* root) {
  Panel2 = new QWidget(central);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(100);
  SetBackgroundColor(Panel2, kBarColor);
  Image1 = new QLabel(Panel2);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(188, 80);
  Image1->setPixmap(DrawLogo());
  Label1 = new QLabel(Panel2);
  Label1->setObjectName("Label1");
  SetPixelFont(Label1, 28);
  SetTextColor(Label1, clWhite);
  Label3 = new QLabel(QString::fromLatin1(kWebLink), Panel2);
  Label3->setObjectName("Label3");
  SetPixelFont(Label3, 15);
  SetTextColor(Label3, clYellow);
  Label3->setCursor(Qt::PointingHandCursor);
  auto* header = new QGridLayout(Panel2);
  header->setContentsMargins(22, 0, 10, 0);
  header->setHorizontalSpacing(16);
  header->setVerticalSpacing(0);
  header->addWidget(Image1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  header->addWidget(Label3, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
  header->addWidget(Label1, 0, 1, Qt::AlignLeft | Qt::AlignTop);
  header->setColumnStretch(1, 1);
  header->setRowStretch(1, 1);
  Label1->setContentsMargins(0, 10, 0, 0);
  root->addWidget(Panel2);
}

// The catalogue tree and the page control, side by side in the splitter.
void TfrmMain::CreateWorkArea(QWidget* central, QVBoxLayout* root) {
  Splitter1 = new QSplitter(Qt::Horizontal, central);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(2);
  Splitter1->setChildrenCollapsible(false);
  CreateCatalogueTree();
  CreatePageControl();
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({218, 790 - 218});
  root->addWidget(Splitter1, 1);
}

void TfrmMain::CreateCatalogueTree() {
  TreeView1 = new QTreeWidget(Splitter1);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setIndentation(19);
  // A page that needs more room takes it from the tree only down to where
  // the second level's captions still read.
  TreeView1->setMinimumWidth(2 * TreeView1->indentation() +
                             kTreeReadableChars * TreeView1->fontMetrics().averageCharWidth());
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeView1->setMouseTracking(true);
  TreeView1->viewport()->setAttribute(Qt::WA_Hover);
  TreeView1->setItemDelegate(new THotTrackDelegate(TreeView1));
  SetBackgroundColor(TreeView1, kTreeColor);
  {
    // The selection stays as visible when the tree loses the focus.
    QPalette pal = TreeView1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(pal);
  }
}

// The "Example" tab that hosts the page, and the "Source code" tab.
void TfrmMain::CreatePageControl() {
  PageControl1 = new QTabWidget(Splitter1);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setTabPosition(QTabWidget::South);
  PageControl1->setDocumentMode(true);
  TabForm = new QWidget;
  TabForm->setObjectName("TabForm");
  auto* formLayout = new QVBoxLayout(TabForm);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(0);
  TabSource = new QWidget;
  TabSource->setObjectName("TabSource");
  // The button at (10, 20) while no folder is known; the viewer, once
  // there, fills the tab.
  configPane_ = new QWidget(TabSource);
  btnConfig = new QPushButton("Configure", configPane_);
  btnConfig->setObjectName("btnConfig");
  btnConfig->setFixedSize(92, 30);
  auto* configLayout = new QVBoxLayout(configPane_);
  configLayout->setContentsMargins(10, 20, 10, 10);
  configLayout->addWidget(btnConfig, 0, Qt::AlignLeft | Qt::AlignTop);
  configLayout->addStretch(1);
  auto* sourceLayout = new QVBoxLayout(TabSource);
  sourceLayout->setContentsMargins(0, 0, 0, 0);
  sourceLayout->setSpacing(0);
  sourceLayout->addWidget(configPane_, 1);
  PageControl1->addTab(TabForm, "Example");
  PageControl1->addTab(TabSource, "Source code");
  PageControl1->setCurrentWidget(TabForm);
}

// Previous, Next and Close on the bar below the pages.
void TfrmMain::CreateFooter(QWidget* central, QVBoxLayout* root) {
  Panel1 = new QWidget(central);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(38);
  SetBackgroundColor(Panel1, kBarColor);
  btnPrevious = FooterButton(Panel1, "btnPrevious", "<", 33);
  btnNext = FooterButton(Panel1, "btnNext", ">", 43);
  btnClose = FooterButton(Panel1, "btnClose", "&Close", 75);
  auto* footer = new QHBoxLayout(Panel1);
  footer->setContentsMargins(20, 0, 0, 0);
  footer->setSpacing(6);
  footer->addWidget(btnPrevious);
  footer->addWidget(btnNext);
  footer->addWidget(btnClose);
  footer->addStretch(1);
  root->addWidget(Panel1);
}

// The selected node's caption; on the right, once, the page
// classes of the catalogue that this build does not have yet.
void TfrmMain::CreateStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName("StatusBar1");
  statusText_ = new QLabel(StatusBar1);
  StatusBar1->addWidget(statusText_, 1);
  unregisteredLabel_ = new TElidedLabel(StatusBar1);
  unregisteredLabel_->setObjectName("UnregisteredPages");
  unregisteredLabel_->hide();
  StatusBar1->addPermanentWidget(unregisteredLabel_, 2);
}

// The tree first, then the page, then the footer's buttons.
void TfrmMain::ArrangeTabOrder() {
  setTabOrder(TreeView1, PageControl1);
  setTabOrder(PageControl1, btnPrevious);
  setTabOrder(btnPrevious, btnNext);
  setTabOrder(btnNext, btnClose);
}

void TfrmMain::ConnectControls() {
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          Guarded([this] { TreeView1Change(); }));
  connect(btnNext, &QToolButton::clicked, this, Guarded([this] { btnNextClick(); }));
  connect(btnPrevious, &QToolButton::clicked, this, Guarded([this] { btnPreviousClick(); }));
  connect(btnClose, &QToolButton::clicked, this, Guarded([this] { btnCloseClick(); }));
  connect(PageControl1, &QTabWidget::currentChanged, this,
          Guarded([this] { PageControl1Change(); }));
  connect(btnConfig, &QPushButton::clicked, this, Guarded([this] { btnConfigClick(); }));
}

// The link underlines while the mouse is over it and not over its surroundings.
void TfrmMain::WatchLinkHover() {
  for (QWidget* w : {static_cast<QWidget*>(Label3), Panel2, static_cast<QWidget*>(Image1),
                     TreeView1->viewport()}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

void TfrmMain::BuildTree(const std::vector<std::string>& catalogue) {
  const std::vector<TCatalogueEntry> entries = ParseCatalogue(catalogue);
  std::vector<QTreeWidgetItem*> parents;  // parents[level] = last node at that level
  nodes_.reserve(entries.size());
  infos_.reserve(entries.size());
  for (const TCatalogueEntry& entry : entries) {
    parents.resize(static_cast<std::size_t>(entry.Level));
    QTreeWidgetItem* item =
        parents.empty() ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
    item->setText(0, QString::fromStdString(entry.Caption));
    item->setData(0, kIndexRole, static_cast<int>(nodes_.size()));
    parents.push_back(item);

    std::unique_ptr<TExampleInfo> info;
    if (entry.HasPage) {
      if (registry_.Contains(entry.FormClass)) {
        info = std::make_unique<TExampleInfo>(TExampleInfo{entry.FormClass, entry.SourceUnit});
      } else {
        // Shown as a category until its page class is registered.
        item->setForeground(0, QBrush(ColorFromBGR(clGray)));
        item->setToolTip(0, QString("%1 is not available in this build")
                                .arg(QString::fromStdString(entry.FormClass)));
        if (std::find(unregistered_.begin(), unregistered_.end(), entry.FormClass) ==
            unregistered_.end())
          unregistered_.push_back(entry.FormClass);
      }
    }
    nodes_.push_back(item);
    infos_.push_back(std::move(info));
  }
  TreeView1->expandAll();

  if (!unregistered_.empty()) {
    QStringList names;
    for (const std::string& name : unregistered_) names << QString::fromStdString(name);
    const QString text = "Pages not registered yet, shown as categories: " + names.join(", ");
    unregisteredLabel_->setText(text);
    unregisteredLabel_->setToolTip(names.join('\n'));
    unregisteredLabel_->show();
  }
}

int TfrmMain::SelectedIndex() const {
  const QTreeWidgetItem* item = TreeView1->currentItem();
  return item ? item->data(0, kIndexRole).toInt() : -1;
}

void TfrmMain::SelectIndex(int index) {
  if (index < 0 || index >= NodeCount()) return;
  QTreeWidgetItem* item = nodes_[static_cast<std::size_t>(index)];
  TreeView1->setCurrentItem(item);
  TreeView1->scrollToItem(item);
}

const TExampleInfo* TfrmMain::ExampleInfo(int index) const {
  if (index < 0 || index >= NodeCount()) return nullptr;
  return infos_[static_cast<std::size_t>(index)].get();
}

QString TfrmMain::GetSelectedUnit() const {
  const TExampleInfo* info = ExampleInfo(SelectedIndex());
  return info ? QString::fromStdString(info->SourceUnit) : QString();
}

QString TfrmMain::StatusText() const { return statusText_->text(); }

void TfrmMain::ShowExample(const std::string& formClass) {
  std::unique_ptr<QWidget> page = registry_.Create(formClass, TabForm);
  if (!page) return;
  page->hide();
  page->setWindowFlags(Qt::Widget);  // borderless child, also for a page made as a dialog
  TabForm->layout()->addWidget(page.get());
  CurrentExample_ = std::move(page);
  PlacePageInTabOrder();
  CurrentExample_->show();
}

// Tab goes from the tree into the page and from the page on to the tabs and
// the footer; a page made after the window would otherwise come last.
void TfrmMain::PlacePageInTabOrder() {
  std::vector<QWidget*> inPage;
  for (QWidget* w = TreeView1->nextInFocusChain(); w != TreeView1; w = w->nextInFocusChain())
    if (CurrentExample_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
      inPage.push_back(w);
  QWidget* previous = TreeView1;
  for (QWidget* w : inPage) {
    setTabOrder(previous, w);
    previous = w;
  }
  setTabOrder(previous, PageControl1);
}

void TfrmMain::ShowSelectedExample() {
  const int index = SelectedIndex();
  if (index < 0) return;
  const QString caption = nodes_[static_cast<std::size_t>(index)]->text(0);
  Label1->setText(caption);
  statusText_->setText(caption);
  if (const TExampleInfo* info = ExampleInfo(index)) {
    CurrentExample_.reset();
    ShowExample(info->FormClass);
  }
}

void TfrmMain::TreeView1Change() {
  PageControl1->setCurrentWidget(TabForm);
  const int index = SelectedIndex();
  btnPrevious->setEnabled(CanGoPrevious(index));
  btnNext->setEnabled(CanGoNext(index, NodeCount()));
  PageControl1->setTabVisible(PageControl1->indexOf(TabSource), !GetSelectedUnit().isEmpty());
  // Last, so that a page that fails to build leaves the window consistent.
  ShowSelectedExample();
}

void TfrmMain::btnNextClick() { SelectIndex(SelectedIndex() + 1); }

void TfrmMain::btnPreviousClick() {
  if (SelectedIndex() > 0) SelectIndex(SelectedIndex() - 1);
}

void TfrmMain::btnCloseClick() { close(); }

void TfrmMain::Label3Click() {
  const QUrl url(Label3->text());
  if (!(OpenUrl && OpenUrl(url)))
    ModalDialogs().ShowError(this, QString("No web browser could be started to open the link.\n"
                                           "The address is %1")
                                       .arg(url.toString()));
}

QString TfrmMain::NodeToolTip(int index) const {
  if (index < 0 || index >= NodeCount()) return {};
  const QTreeWidgetItem* item = nodes_[static_cast<std::size_t>(index)];
  QStringList lines;
  const QRect cell = TreeView1->visualItemRect(item);
  // The item views leave a focus-frame margin and a pixel on either side of
  // the text; a caption wider than what remains is cut.
  const int margin =
      TreeView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TreeView1) + 1;
  const int needed = TreeView1->fontMetrics().horizontalAdvance(item->text(0)) + 2 * margin;
  if (cell.isValid() && needed > cell.width()) lines << item->text(0);
  if (!item->toolTip(0).isEmpty()) lines << item->toolTip(0);
  return lines.join('\n');
}

void TfrmMain::SetLinkUnderlined(bool underlined) {
  QFont font = Label3->font();
  if (font.underline() == underlined) return;
  font.setUnderline(underlined);
  Label3->setFont(font);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeView1->viewport() && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QTreeWidgetItem* item = TreeView1->itemAt(help->pos());
    const QString tip = item ? NodeToolTip(item->data(0, kIndexRole).toInt()) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, TreeView1->viewport(),
                         TreeView1->visualItemRect(item));
    return true;
  }
  if (event->type() == QEvent::MouseMove) {
    SetLinkUnderlined(watched == Label3);
    // Consumed, so that it does not reach the header beneath as well.
    if (watched == Label3) return true;
  } else if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
             Label3->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    try {
      Label3Click();
    } catch (...) {
      HandleException();
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::PageControl1Change() {
  if (PageControl1->currentWidget() != TabSource) return;
  if (!HoldsDemoSources(GetDemoPath())) DeleteDemoPath();
  const QString folder = GetDemoPath();
  btnConfig->setVisible(folder.isEmpty());
  configPane_->setVisible(folder.isEmpty());
  const QString unit = GetSelectedUnit();
  if (folder.isEmpty() || unit.isEmpty()) {
    delete SourceViewer;
    SourceViewer = nullptr;
    ShownUnit.clear();
    return;
  }
  if (ShownUnit == unit) return;
  delete SourceViewer;
  SourceViewer = CreateSourceViewer(TabSource);
  TabSource->layout()->addWidget(SourceViewer);
  // A file that cannot be read leaves the new viewer empty and ShownUnit as
  // it was, so that the next visit tries again.
  SourceViewer->setPlainText(LoadSourceText(DemoSourceFile(folder, unit)));
  HighlightSource(*SourceViewer);
  ShownUnit = unit;
}

void TfrmMain::btnConfigClick() {
  QString folder;
  if (!ModalDialogs().SelectDirectory(this, "Folder with Statistics demo source", folder)) return;
  SetDemoPath(folder);
  PageControl1Change();
}

}  // namespace orb
