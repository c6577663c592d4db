// The value editor's Chart-menu items and the start-up of the chart adapter.
#include <QAction>

#include "components/OrbanumTee.h"
#include "components/chart/ChartGallery.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {

// Row or column K of A as a vector of A's kind.
void LineOf(const TQrm& A, bool row, TVec& V) {
  // K is not a parameter: this always takes row 0 or column 0, and the callers use it only when A
  // has a single row or a single column.
  if (row) {
    V.Size(A.Cols(), A.Complex());
    const std::span<const double> r = A.Row(0);
    std::copy(r.begin(), r.end(), V.Doubles().begin());
  } else {
    V.GetCol(A, 0);
  }
}

const char* const kGalleryPage = "Corvanta";
const char* const kGalleryName = "Qrm Grid";

// Keeps the edit items from being registered or unregistered twice when start-up or shutdown is
// called more than once.
bool& ItemsRegistered() {
  static bool registered = false;
  return registered;
}

}  // namespace

TTeeItemDrawRows::TTeeItemDrawRows(TOrbanumEditForm& Form) : TQrmEditTeeItem(Form) {
  Action()->setText(QStringLiteral("Series in rows"));
}

void TTeeItemDrawRows::Update() { Action()->setEnabled(Form().WorkingCopy().Cols() > 1); }

void TTeeItemDrawRows::Execute() {
  // Reads the grid back first so that WorkingCopy includes the user's latest edits.
  Form().ReadBack();
  const TQrm& a = Form().WorkingCopy();
  // A single row is drawn as a line over its index; any other shape is drawn as a grid.
  if (a.Rows() == 1) {
    CachedVec v;
    LineOf(a, true, *v);
    DrawIt(*v, "", false);
  } else {
    DrawIt(a, "");
  }
}

TTeeItemDrawCols::TTeeItemDrawCols(TOrbanumEditForm& Form) : TQrmEditTeeItem(Form) {
  Action()->setText(QStringLiteral("Series in cols"));
}

void TTeeItemDrawCols::Update() { Action()->setEnabled(Form().WorkingCopy().Rows() > 1); }

void TTeeItemDrawCols::Execute() {
  Form().ReadBack();
  const TQrm& a = Form().WorkingCopy();
  if (a.Cols() == 1) {
    CachedVec v;
    LineOf(a, false, *v);
    DrawIt(*v, "", false);
  } else {
    // The transpose puts A's columns on the grid's rows.
    CachedQrm t;
    t->Transp(a);
    DrawIt(*t, "");
  }
}

void RegisterOrbanumTee() {
  if (!ItemsRegistered()) {
    RegisterEditTeeItem<TTeeItemDrawRows>();
    RegisterEditTeeItem<TTeeItemDrawCols>();
    ItemsRegistered() = true;
  }
  SeriesGallery().Register<TQrmGridSeries>(kGalleryPage, kGalleryName);
}

void UnregisterOrbanumTee() {
  if (ItemsRegistered()) {
    UnRegisterEditTeeItem<TTeeItemDrawRows>();
    UnRegisterEditTeeItem<TTeeItemDrawCols>();
    ItemsRegistered() = false;
  }
  SeriesGallery().Unregister(kGalleryName);
  // Deletes the shared DrawIt window together with the registrations.
  FreeDrawItWindow();
}

}  // namespace orb
