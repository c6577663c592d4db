// The example catalogue: plain text lines in tree order whose leading blanks
// give the level and whose text names the page class and its source unit.
#pragma once

#include <string>
#include <vector>

namespace orb {

// One line of the catalogue after parsing.
struct TCatalogueEntry {
  int Level = 0;           // 0 for the top level; at most one deeper than the line before
  std::string Caption;     // the text shown in the tree
  bool HasPage = false;    // the line named a page (caption;class[;unit])
  std::string FormClass;   // class name of the page; empty for a category
  std::string SourceUnit;  // unit whose source the "Source code" tab shows; may be empty
};

// The program's catalogue of example pages.
const std::vector<std::string>& CatalogueLines();

// Splits one line after its leading blanks: everything before the first ';'
// is the caption; the rest splits at its first ';' into class (before) and
// unit (after, to the end of the line, further ';' included).
TCatalogueEntry ParseCatalogueLine(const std::string& line);

// Parses every line; the level is the count of leading blanks (spaces or
// tabs). Blank lines are skipped. A line deeper than one below its
// predecessor is placed one below it, and the first line at the top level,
// so that any text gives a well-formed tree.
std::vector<TCatalogueEntry> ParseCatalogue(const std::vector<std::string>& lines);

// Navigation by absolute index (position in tree order, counting every node
// from 0); -1 means no selection.
inline bool CanGoPrevious(int index) { return index > 0; }
inline bool CanGoNext(int index, int count) { return index >= 0 && index < count - 1; }

}  // namespace orb
