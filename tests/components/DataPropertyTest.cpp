/*
 * Checks how vector and matrix data properties are published, streamed and copied by components.
 * Two test components register their TVec and TQrm members as object properties through
 * TClassBuilder. Their settings stream is compared with bytes written out by hand, then loaded
 * back into a component that holds other contents. A matrix's settings are checked after Assign,
 * and a stream whose vector header is damaged must fail to load while leaving the target
 * unchanged.
 */
#include <gtest/gtest.h>

#include "components/QrmBaseComp.h"
#include "components/persist/DataClasses.h"
#include "components/persist/Filer.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A component with the data properties of the statistics components.
class TDataComp : public TQrmComponent {
 public:
  using TQrmComponent::TQrmComponent;
  static const TClassInfo& StaticClassInfo() {
    // A function-local static, so the table is built once on first use and every later call
    // returns the same object.
    static const TClassInfo info =
        TClassBuilder<TDataComp, TQrmComponent>("TDataComp", TQrmComponent::StaticClassInfo())
            .Object("DataVec1", &TDataComp::DataVec1, VecClassInfo())
            .Object("Data", &TDataComp::Data, QrmClassInfo())
            .Build();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  TVec& DataVec1() { return vec; }
  TQrm& Data() { return qrm; }
  TVec vec;
  TQrm qrm;
};

// The smallest component with a vector property, for the byte dump.
class TVecComp : public TQrmComponent {
 public:
  using TQrmComponent::TQrmComponent;
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TVecComp, TQrmComponent>("TVecComp", TQrmComponent::StaticClassInfo())
            .Object("DataVec1", &TVecComp::DataVec1, VecClassInfo())
            .Build();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  TVec& DataVec1() { return vec; }
  TVec vec;
};

// Lists only the properties the class declares itself, in table order, not those inherited from
// its base.
std::vector<std::string> Names(const TClassInfo& c) {
  std::vector<std::string> n;
  for (const auto& p : c.OwnProperties()) n.push_back(p.Name);
  return n;
}

TEST(DataProperties, TablesFollowThePublishedOrderOfTheClasses) {
  EXPECT_EQ(Names(VecClassInfo()), std::vector<std::string>(TVec::PublishedProperties.begin(),
                                                            TVec::PublishedProperties.end()));
  EXPECT_EQ(Names(QrmClassInfo()), std::vector<std::string>(TQrm::PublishedProperties.begin(),
                                                            TQrm::PublishedProperties.end()));
  // Of the published properties, only the data property is defined by the class itself, so exactly
  // one entry is expected.
  ASSERT_EQ(VecClassInfo().OwnDefined().size(), 1u);
  EXPECT_EQ(VecClassInfo().OwnDefined()[0].Name, TVec::DataProperty);
  ASSERT_EQ(QrmClassInfo().OwnDefined().size(), 1u);
  EXPECT_EQ(QrmClassInfo().OwnDefined()[0].Name, TQrm::DataProperty);
}

void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
// A property name in the stream is one length byte followed by its characters, so names longer
// than 255 would not fit this helper.
void Prop(Bytes& b, const std::string& name) {
  b.push_back(static_cast<std::uint8_t>(name.size()));
  Append(b, name);
}

TEST(DataProperties, GoldenBytesOfAComponentWithAVector) {
  TVecComp c;
  // Two real values give Length 2 and sixteen bytes of doubles in the binary block below.
  c.vec.SetIt(false, {1.0, -2.0});

  // The settings stream, written out by hand from the stream formats.
  Bytes expected = {8, 0, 0, 0};
  Append(expected, "TVecComp");
  Append(expected, "TPF0");
  expected.push_back(8);
  Append(expected, "TVecComp");
  expected.push_back(0);
  // The vector's published properties have no defaults: all but the empty
  // Caption are written.
  Prop(expected, "DataVec1.Complex");
  expected.push_back(vaFalse);
  Prop(expected, "DataVec1.ConditionCheck");
  expected.push_back(vaTrue);
  Prop(expected, "DataVec1.Length");
  expected.insert(expected.end(), {vaInt8, 2});
  Prop(expected, "DataVec1.Tag");
  expected.insert(expected.end(), {vaInt8, 0});
  Prop(expected, "DataVec1.DataValues");
  // The length is little-endian: eleven 4-byte header fields (44), the 4-byte caption length and
  // two 8-byte doubles (16) give 64.
  expected.insert(expected.end(), {vaBinary, 64, 0, 0, 0});  // 44 + 4 + 16 bytes
  const Bytes header = {
      0x00, 0x00, 0x00, 0x00,                          // Complex 0.0
      0x00, 0x00, 0x00, 0x40,                          // Length 2.0
      0x00, 0x00, 0x00, 0x00,                          // reserved
      0x00, 0x00, 0x80, 0x3F,                          // ConditionCheck 1.0
      0x00, 0x00, 0x00, 0x00,                          // precision code 0: doubles
      0x00, 0x00, 0x16, 0x43,                          // version 150.0
      0x00, 0x00, 0x00, 0x41,                          // 8.0
      0x00, 0x00, 0x00, 0x00,                          // Tag 0.0
      0x00, 0x13, 0x7A, 0x47,                          // magic 64019.0
      0x00, 0x00, 0x00, 0x00,                          // reserved
      0x00, 0x00, 0x00, 0x00,                          // reserved
      0x00, 0x00, 0x00, 0x00,                          // caption length 0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // -2.0
  };
  expected.insert(expected.end(), header.begin(), header.end());
  TMemoryStream m;
  c.SaveToStream(m);
  // The two closing zero bytes are appended only after saving; this is safe because expected is a
  // local buffer and is compared only on the next line.
  expected.insert(expected.end(), {0, 0});  // ends of the properties and of the children
  EXPECT_EQ(m.Bytes(), expected);

  TVecComp d;
  // Starts from a complex vector of length 4, so the checks show that loading replaces both the
  // Complex flag and the length.
  d.vec.SetIt(true, {5, 6, 7, 8});
  m.SetPosition(0);
  d.LoadFromStream(m);
  EXPECT_FALSE(d.vec.Complex());
  ASSERT_EQ(d.vec.Length(), 2);
  EXPECT_EQ(d.vec.Values()[0], 1.0);
  EXPECT_EQ(d.vec.Values()[1], -2.0);
}

TEST(DataProperties, MatrixSettingsAndValuesSurviveAssign) {
  TDataComp source;
  source.qrm.SetIt(2, 3, false, {0.5, 1.5, 2.5, 3.5, 4.5, 5.5});
  source.qrm.SetCaption("A");
  source.qrm.SetBalance(btPerm);
  source.qrm.SetTriangleForm(tfLower);
  source.qrm.SetSubDiag(1);
  TDataComp target;
  target.Assign(&source);
  EXPECT_EQ(target.qrm.Rows(), 2);
  EXPECT_EQ(target.qrm.Cols(), 3);
  EXPECT_EQ(target.qrm.Values()[5], 5.5);
  EXPECT_EQ(target.qrm.Caption(), "A");
  EXPECT_EQ(target.qrm.Balance(), btPerm);
  EXPECT_EQ(target.qrm.TriangleForm(), tfLower);
  EXPECT_EQ(target.qrm.SubDiag(), 1);
}

TEST(DataProperties, DamagedDataValuesLeaveTheComponentAsItWas) {
  TDataComp source;
  source.vec.SetIt(false, {1, 2, 3});
  TMemoryStream m;
  source.SaveToStream(m);
  Bytes b = m.Bytes();
  // Break the vector's magic (bytes 32..35 of its header).
  const std::string key = "DataVec1.DataValues";
  const auto at = std::search(b.begin(), b.end(), key.begin(), key.end()) - b.begin();
  // at is the start of the name's characters; skipping the name, the vaBinary byte (1) and the
  // 4-byte length (4) lands on the first header byte.
  const std::ptrdiff_t header = at + static_cast<std::ptrdiff_t>(key.size()) + 5;
  // Flips the second byte of the magic field, which sits at header offsets 32..35.
  b[static_cast<std::size_t>(header + 33)] ^= 0xFF;
  TDataComp target;
  // A distinct length, value and caption make any partial overwrite by the failed load visible.
  target.vec.SetIt(false, {9});
  target.vec.SetCaption("kept");
  TMemoryStream broken(b);
  // Only requires that some error is reported, whatever its text, rather than the helper's
  // no-exception result.
  EXPECT_NE(testing::ErrorMessage([&] { target.LoadFromStream(broken); }), "(no exception)");
  // ASSERT stops the test before Values()[0] is read if the length changed.
  ASSERT_EQ(target.vec.Length(), 1);
  EXPECT_EQ(target.vec.Values()[0], 9.0);
  EXPECT_EQ(target.vec.Caption(), "kept");
}

}  // namespace
}  // namespace orb
