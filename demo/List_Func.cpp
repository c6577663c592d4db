#include "demo/List_Func.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "demo/Application.h"
#include "demo/FunctionList.h"
#include "numeric/MathCore.h"

namespace orb {

TfrmListFunc::TfrmListFunc(QWidget* parent) : QWidget(parent) {
  setObjectName("frmListFunc");
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(50);
  Label1 = new QLabel(Panel1);
  Label1->setObjectName("Label1");
  auto* top = new QHBoxLayout(Panel1);
  top->setContentsMargins(10, 20, 10, 0);
  top->addWidget(Label1, 0, Qt::AlignLeft | Qt::AlignTop);

  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setFrameShape(QFrame::NoFrame);
  StringGrid1->setColumnCount(2);
  StringGrid1->setHorizontalHeaderLabels({"(Unit) Name", "Description"});
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setMinimumSectionSize(1);
  StringGrid1->verticalHeader()->setDefaultSectionSize(18);
  StringGrid1->setShowGrid(true);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A read-only list of hundreds of rows: Tab and Shift+Tab leave it, the
  // arrow keys move inside it.
  StringGrid1->setTabKeyNavigation(false);
  StringGrid1->setWordWrap(false);
  StringGrid1->setColumnWidth(0, 194);
  // The description column takes whatever width the name column leaves
  // (329 pixels at the design size), so the two always fill the grid.
  StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(StringGrid1, 1);

  const int count = FillGrid();
  Label1->setText(
      QString("Function list: Count = %1  (not counting overloaded functions)").arg(count));
}

int TfrmListFunc::FillGrid() {
  const TFunctionList list = ReadFunctionList(kFunctionListFile);
  StringGrid1->setRowCount(static_cast<int>(list.Rows.size()));
  int row = 0;
  for (const TFunctionListRow& entry : list.Rows) {
    StringGrid1->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(entry.Name)));
    StringGrid1->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(entry.Description)));
    ++row;
  }
  // What could be read stays on the page; the failure is reported as any other.
  if (!list.Error.empty()) HandleException(std::make_exception_ptr(Exception(list.Error)));
  return list.Count;
}

}  // namespace orb
