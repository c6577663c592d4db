// The function list names only routines that exist: every named line of the
// table is declared below from the table itself, so a routine that is
// listed but missing (or renamed) fails to compile here, and the test binary
// links against the built libraries. The test then checks that the list
// the build writes for the program holds exactly the names checked.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demo/FunctionList.h"
#include "numeric/MathCore.h"
#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"
#include "numeric/Polynoms.h"
#include "numeric/Probabilities.h"
#include "numeric/Qrm.h"
#include "numeric/Report.h"
#include "statcomponents/StatTools.h"
#include "statistics/ControlCharts.h"
#include "statistics/ProbabilityPlots.h"
#include "statistics/RegModels.h"
#include "statistics/Regress.h"
#include "statistics/Statistics.h"

namespace listed {

#define ORB_LISTED_ROUTINE(Name) using orb::Name;
#define ORB_LISTED_MEMBER(Class, Name) \
  struct Has_##Name : orb::Class {     \
    using orb::Class::Name;            \
  };
#include "ListedRoutines.inc"
#undef ORB_LISTED_ROUTINE
#undef ORB_LISTED_MEMBER

#define ORB_LISTED_ROUTINE(Name) #Name,
#define ORB_LISTED_MEMBER(Class, Name) #Name,
const std::set<std::string> kChecked = {
#include "ListedRoutines.inc"
};
#undef ORB_LISTED_ROUTINE
#undef ORB_LISTED_MEMBER

}  // namespace listed

namespace orb {
namespace {

TEST(ListedRoutinesTest, TheProgramsListHoldsExactlyTheCheckedRoutines) {
  const TFunctionList list =
      ReadFunctionList(std::string(ORB_DEMO_DATA_DIR) + "/" + kFunctionListFile);
  ASSERT_TRUE(list.Error.empty()) << list.Error;
  ASSERT_FALSE(list.Rows.empty());
  std::set<std::string> shown;
  for (const TFunctionListRow& row : list.Rows) {
    // "(Unit) Name": the routine is the word after the unit.
    const std::size_t blank = row.Name.find(") ");
    ASSERT_NE(blank, std::string::npos) << row.Name;
    const std::string name = row.Name.substr(blank + 2);
    EXPECT_TRUE(listed::kChecked.count(name)) << name << " is shown but was not checked";
    shown.insert(name);
  }
  for (const std::string& name : listed::kChecked)
    EXPECT_TRUE(shown.count(name)) << name << " was checked but is not shown";
}

}  // namespace
}  // namespace orb
