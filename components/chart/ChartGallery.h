// The galleries of the chart layer: series kinds by page and name, and tools
// by description. Libraries fill them from their registration functions;
// the chart editor offers and creates what they hold.
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/ClassRegistry.h"
#include "components/chart/ChartSeries.h"
#include "components/chart/ChartTools.h"

namespace orb {

class TSeriesGallery {
 public:
  // Page: the gallery tab ("Standard", "Corvanta"); Name: the entry on it.
  template <class S>
  void Register(const std::string& page, const std::string& name) {
    classes_.Register<S>(name);
    pages_.emplace(name, page);
  }
  void Unregister(const std::string& name);
  bool Contains(const std::string& name) const { return classes_.Contains(name); }
  // Pages in alphabetical order, "Standard" first.
  std::vector<std::string> Pages() const;
  std::vector<std::string> Names(const std::string& page) const;
  std::string PageOf(const std::string& name) const;
  std::unique_ptr<TChartSeries> Create(const std::string& name, QObject* owner) const {
    return classes_.Create(name, owner);
  }

 private:
  TClassRegistry<TChartSeries, QObject*> classes_;
  std::map<std::string, std::string> pages_;
};

using TToolGallery = TClassRegistry<TChartTool, QObject*>;

TSeriesGallery& SeriesGallery();
TToolGallery& ToolGallery();

// Registers the layer's own series and tools; repeated calls change nothing.
void RegisterChartClasses();
// Removes them again.
void UnregisterChartClasses();

}  // namespace orb
