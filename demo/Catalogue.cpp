/*
 * Holds the example tree as one static list of text lines and turns them into entries with a
 * level, a caption and an optional page class and source unit. ParseCatalogueLine reads the fields
 * of one line, while ParseCatalogue skips blank lines and clamps the levels so that each entry
 * lies at most one level below the one before it.
 */
#include "demo/Catalogue.h"

#include <algorithm>

#include "demo/Product.h"

namespace orb {

const std::vector<std::string>& CatalogueLines() {
  // Built once, on the first call, and shared by all later callers; a line without a ';' is a
  // category with no page.
  static const std::vector<std::string> lines = {
      WelcomeHeading() + ";TfrmWelcome",
      "Function List;TfrmListFunc",
      "Random number generators;TfrmRandomGen;Random_Generator",
      "Fitting various models;TfrmModels;Fit_Model",
      "Hypothesis testing",
      " Hypothesis testing editor;TfrmHypTest;Hypothesis_Test",
      "Multivariante Analysis",
      " PCA Wizard;TfrmShowPCAWizard;Wizard_PCA",
      "ANOVA (Analysis of variance)",
      " Doing one way ANOVA;TfrmANOVA1Box;ANOVA1_Box",
      "Regression",
      " Regression Wizard;TfrmShowMLRWizard;Wizard_MLReg",
      " Regression editor;TfrmMLREditor;MLR_Editor",
      " Non-linear regression;TfrmNonLinTest;NLin_Tests",
      " Logistic regression;TfrmLogReg;LogReg_Demo",
      "NIST Statistical Tests;TfrmNISTIntro",
      " Non-linear regression tests;TfrmNonLinTest;NLin_Tests",
      " Analysis of variance;TfrmANOVATest;ANOVA_Tests",
      "Quality Control Charts",
      " Variables Control Charts;TfrmQCXR;QC_XR",
      " Attribute Charts;TfrmQCAttr;QC_Attr",
      " CP and CPK Charts;TfrmQCCP;QC_CP",
      " Pareto Chart;TfrmParetoChart;QC_Pareto",
      " EWMA Chart;TfrmEWMA;EWMA_Demo",
      "Special statistical plots",
      " Quantile-Quantile plot;TfrmQQPlot;QQPlot",
      " Normal plot;TfrmNormalProb;NormalProbPlot",
      " Weibull plot;TfrmWeibullProb;WeibullProbPlot",
      "Chart series",
      " Box Plot Chart;TfrmANOVA1Box;ANOVA1_Box",
      " Histogram;TfrmRandomGen;Random_Generator",
      " Pareto Chart;TfrmParetoChart;QC_Pareto",
      " Using TColorLineTool;TfrmQCCP;QC_CP",
      " New custom series",
      "  TStatSpecialSeries;TfrmQQPlot;QQPlot",
      "  TQCSeries;TfrmQCXR;QC_XR",
      "Release 1.1",
      " EWMA Chart;TfrmEWMA;EWMA_Demo",
      " Logistic regression;TfrmLogReg;LogReg_Demo",
      "Quick Start;TfrmQuickStart",
  };
  return lines;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Spaces and tabs count alike, one level each.
std::size_t LeadingBlanks(const std::string& line) {
  std::size_t n = 0;
  while (n < line.size() && IsBlank(line[n])) ++n;
  return n;
}

}  // namespace

// Example: " PCA Wizard;TfrmShowPCAWizard;Wizard_PCA" gives Level 1, caption "PCA Wizard", class
// "TfrmShowPCAWizard" and unit "Wizard_PCA", while "Function List;TfrmListFunc" has a page but an
// empty unit. The level set here is the raw blank count, not yet clamped.
TCatalogueEntry ParseCatalogueLine(const std::string& line) {
  TCatalogueEntry entry;
  const std::size_t start = LeadingBlanks(line);
  entry.Level = static_cast<int>(start);
  std::string text = line.substr(start);
  // A stray carriage return from a CR LF text is no part of a name.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const std::size_t first = text.find(';');
  if (first == std::string::npos) {
    entry.Caption = text;
    return entry;
  }
  entry.Caption = text.substr(0, first);
  entry.HasPage = true;
  const std::string rest = text.substr(first + 1);
  const std::size_t second = rest.find(';');
  if (second == std::string::npos) {
    entry.FormClass = rest;
  } else {
    entry.FormClass = rest.substr(0, second);
    entry.SourceUnit = rest.substr(second + 1);
  }
  return entry;
}

std::vector<TCatalogueEntry> ParseCatalogue(const std::vector<std::string>& lines) {
  std::vector<TCatalogueEntry> entries;
  entries.reserve(lines.size());
  int previousLevel = -1;
  for (const std::string& line : lines) {
    // Lines of only spaces, tabs or carriage returns are dropped and do not count as predecessors.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    TCatalogueEntry entry = ParseCatalogueLine(line);
    // previousLevel starts at -1, so the first entry is clamped to 0. Levels 0 then 3 become 0
    // then 1, while a drop by any number of levels is kept.
    entry.Level = std::min(entry.Level, previousLevel + 1);
    previousLevel = entry.Level;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace orb
