/*
 * Tests how errors become user-facing text and where that text goes. ExceptionMessageText maps any
 * exception to a message, Guarded wraps a slot so that a throw reaches the presenter set by
 * SetExceptionPresenter, and HandleException must survive a presenter that throws. Each test that
 * installs a presenter restores the previous one at its end.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <new>
#include <stdexcept>

#include "demo/Application.h"
#include "numeric/MathCore.h"

namespace orb {
namespace {

TEST(ApplicationTest, MessageTextEndsWithAFullStop) {
  struct Case {
    std::exception_ptr error;
    const char* text;
  };
  // The cases show the full-stop rule. Text ending in "." or "!" is kept as it is, "Is it?" still
  // gains a ".", and empty text stays empty. A non-standard exception (42) and std::bad_alloc get
  // fixed messages.
  const Case cases[] = {
      {std::make_exception_ptr(Exception("Qrm1.Cols <> Qrm2.Rows")), "Qrm1.Cols <> Qrm2.Rows."},
      {std::make_exception_ptr(std::runtime_error("Already ends.")), "Already ends."},
      {std::make_exception_ptr(Exception("")), ""},
      {std::make_exception_ptr(Exception("File not found!")), "File not found!"},
      {std::make_exception_ptr(Exception("Is it?")), "Is it?."},
      {std::make_exception_ptr(42), "Unknown error."},
      {std::make_exception_ptr(std::bad_alloc()), "Out of memory."},
  };
  for (const Case& c : cases) EXPECT_EQ(ExceptionMessageText(c.error), c.text);
}

TEST(ApplicationTest, GuardedSlotReportsAndTheNextSignalStillRuns) {
  QStringList shown;
  TExceptionPresenter previous = SetExceptionPresenter([&](const QString& m) { shown << m; });
  QObject sender;
  int calls = 0;
  // The first signal throws inside the guarded slot. The test expects the second signal to still
  // reach the slot, so calls ends at 2 and only one message is shown.
  QObject::connect(&sender, &QObject::objectNameChanged, &sender, Guarded([&] {
    ++calls;
    if (calls == 1) ERaise("BetaFit: X.Complex=True");
  }));
  sender.setObjectName("a");
  sender.setObjectName("b");
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "BetaFit: X.Complex=True.");
  SetExceptionPresenter(previous);
}

TEST(ApplicationTest, APresenterThatFailsDoesNotEscape) {
  TExceptionPresenter previous =
      SetExceptionPresenter([](const QString&) { throw std::runtime_error("box failed"); });
  EXPECT_NO_THROW(HandleException(std::make_exception_ptr(Exception("x"))));
  SetExceptionPresenter(previous);
}

}  // namespace
}  // namespace orb
