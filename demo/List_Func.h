// The function list page: every public routine of the toolkit with its unit
// and a short description, read from "List_Functions.txt" in the current folder.
#pragma once

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

namespace orb {

class TfrmListFunc : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmListFunc(QWidget* parent = nullptr);

  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;

 private:
  // Fills the grid from the file; returns the number of described functions.
  int FillGrid();
};

}  // namespace orb
