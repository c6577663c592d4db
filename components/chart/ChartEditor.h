// The chart layer's editors: a chart editor (titles, legend, background,
// axes, series, tools, export), a series editor and a tool editor. A series
// or tool that names an editor class gets the page registered under that
// name in ChartEditorPages() instead of the standard pages of its kind.
//
// Every change applies to the chart as it is made.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "components/chart/Chart.h"
#include "components/chart/ChartEditorPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orb {

class TButtonColor;
class TButtonPen;

// Standard page of a point marker.
class TPointerPage : public QWidget {
  Q_OBJECT
 public:
  TPointerPage(TSeriesPointer& pointer, QWidget* parent = nullptr);
  TSeriesPointer* Pointer() const { return pointer_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QColor ShownFill() const;
  QPointer<TSeriesPointer> pointer_;
  TButtonColor* fill_ = nullptr;
};

// What the series and the tool editor share: tabs, the registered page of
// the edited object's editor class, marker pages on request.
class TChartItemEditor : public QDialog, public TChartEditorHost {
  Q_OBJECT
 public:
  // Adds a marker page once per marker.
  void AddPointerPage(TSeriesPointer& pointer, const QString& caption) override;
  QTabWidget* Tabs() const { return tabs_; }
  // The registered page, when the edited object names one that is registered.
  TChartEditorPage* Page() const { return page_; }

 protected:
  TChartItemEditor(const QString& caption, QWidget* parent);
  // Adds the page registered as PageClass for Edited; false when there is none.
  bool AddRegisteredPage(const std::string& pageClass, QObject* edited);

 private:
  QTabWidget* tabs_;
  TChartEditorPage* page_ = nullptr;
};

class TSeriesEditor : public TChartItemEditor {
  Q_OBJECT
 public:
  TSeriesEditor(TChartSeries* series, QWidget* parent = nullptr);

 private:
  QPointer<TChartSeries> series_;
};

class TToolEditor : public TChartItemEditor {
  Q_OBJECT
 public:
  TToolEditor(TChartTool* tool, QWidget* parent = nullptr);

 private:
  QPointer<TChartTool> tool_;
};

class TChartEditor : public QDialog {
  Q_OBJECT
 public:
  TChartEditor(TChart* chart, QWidget* parent = nullptr);

  TChart* Chart() const { return chart_; }
  QTabWidget* Tabs() const { return tabs_; }
  QListWidget* SeriesList() const { return seriesList_; }
  QListWidget* ToolList() const { return toolList_; }
  QComboBox* AxisCombo() const { return axisCombo_; }
  // The axis the Axes page shows.
  TChartAxis* SelectedAxis() const;
  // Writes the chart as PNG or PDF, by the file name's extension; false with
  // the reason in Error when the file could not be written.
  bool Export(const QString& fileName, int width, int height, QString* error = nullptr);

 private:
  QWidget* ChartPage();
  QWidget* AxesPage();
  QWidget* SeriesPage();
  QWidget* ToolsPage();
  QWidget* ExportPage();
  void FillSeries();
  void FillTools();
  void ShowAxis();
  TChartSeries* SelectedSeries() const;
  TChartTool* SelectedTool() const;

  QPointer<TChart> chart_;
  QTabWidget* tabs_;
  QListWidget* seriesList_ = nullptr;
  QListWidget* toolList_ = nullptr;
  QComboBox* axisCombo_ = nullptr;
  // Axes page controls, refilled when another axis is chosen.
  QCheckBox* axisVisible_ = nullptr;
  QLineEdit* axisTitle_ = nullptr;
  QCheckBox* axisAuto_ = nullptr;
  QLineEdit* axisMin_ = nullptr;
  QLineEdit* axisMax_ = nullptr;
  QLineEdit* axisIncrement_ = nullptr;
  QCheckBox* axisLog_ = nullptr;
  QCheckBox* axisInverted_ = nullptr;
  QCheckBox* axisGrid_ = nullptr;
  QCheckBox* axisLabels_ = nullptr;
  QLineEdit* axisFormat_ = nullptr;
  bool filling_ = false;
  QSpinBox* exportWidth_ = nullptr;
  QSpinBox* exportHeight_ = nullptr;
  QComboBox* exportFormat_ = nullptr;
};

// The series gallery: one tab per page, a preview of the chosen kind.
class TGalleryDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TGalleryDialog(QWidget* parent = nullptr);
  QTabWidget* Tabs() const { return tabs_; }
  TChart* Preview() const { return preview_; }
  // The chosen entry's name; empty when there is none.
  std::string SelectedName() const { return selected_; }
  void Select(const std::string& name);

 private:
  QTabWidget* tabs_;
  TChart* preview_;
  std::string selected_;
};

// "Bottom Axis", "Top Axis", "Left Axis", "Right Axis", "Depth Axis", then
// "Custom 0", "Custom 1", ... by the axis' index.
// Adds the gallery's series of this name to Chart with sample values, as
// its preview shows it, so that it has something to show and to edit;
// nullptr for a name the gallery does not know.
inline constexpr int kGallerySampleCount = 12;
TChartSeries* AddGallerySeries(TChart& chart, const std::string& name);

QString AxisName(const TChart& chart, int index);
// The text of an axis end in the editor: an automatic end formatted as the
// axis labels are, a fixed one as a plain number.
QString AxisLimitText(const TChartAxis& axis, double value);

// Modal editors, freed when they close.
void EditChart(QWidget* parent, TChart* chart);
void EditSeries(QWidget* parent, TChartSeries* series);
void EditTool(QWidget* parent, TChartTool* tool);

}  // namespace orb
