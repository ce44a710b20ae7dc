// The editor's dialogs driven as the window would drive them (open, then button
// commands), without drawing: fields, results, "[i]" messages and refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "builder/dialogs/leveldialogs.h"
#include "builder/dialogs/lightdialog.h"
#include "builder/dialogs/segmentdialogs.h"
#include "builder/dialogs/texturedialogs.h"
#include "builder/dialogs/typedialogs.h"
#include "orv/edit/textures.h"
#include "orv/encoding.h"
#include "orv/orvlevel.h"
#include "orv/selection.h"
#include "orv/texture.h"
#include "test_support.h"

using namespace builder;

namespace {

// Opens up a dialog's own handlers so that a test can call them without a window. The inherited
// constructors take the dialog's usual arguments. Because the base depends on D, its members are
// found only through this->. A test calls Open first, which fills the fields or refuses, then sets
// texts and presses buttons; ClosedWith stays 0 as long as the dialog is open.
template <typename D>
struct DRIVEN : D {
  using D::D;
  void Open() { this->SetupWindow(); }
  void Press(int id) { this->EvCommand(id); }
  // Only tells which button the Enter key stands for. It presses nothing, so a test that wants the
  // effect calls Press as well.
  int Enter() const { return this->DefaultCommand(); }
};

// Points the selection at a side of a segment. A new ORVLEVEL already has a cube in segment 0, so
// the tests select there without building anything. A SELECTION left as constructed is what the
// refusal tests use.
void SelectSide(SELECTION& selection, int segment, int side, int corner = 0) {
  selection.segment = segment;
  selection.side = side;
  selection.corner = corner;
}

// The shift is 3 minus the number read: "1" gives 2 and "7" gives -4, with no limit applied.
// Reading stops at the first character that is no digit, so "2x" counts as 2 and gives 1, and
// "abc" counts as 0 and gives 3.
TEST(MergeShiftDialog, NumberBecomesThreeMinusIt) {
  const struct {
    const char* typed;
    int shift;
  } cases[] = {{nullptr, 0}, {"1", 2}, {"0", 3}, {"7", -4}, {"2x", 1}, {"abc", 3}};
  for (const auto& c : cases) {
    DRIVEN<ORVESETMERGESHIFTDLG> dialog(nullptr, 0);
    dialog.Open();
    EXPECT_EQ(dialog.GetDlgItemText(ORVESETMERGESHIFTDLG::ID_CORNER), "3");
    // A null text leaves the field as it opened, showing "3", which OK turns into shift 0.
    if (c.typed) dialog.SetDlgItemText(ORVESETMERGESHIFTDLG::ID_CORNER, c.typed);
    EXPECT_EQ(dialog.Enter(), ORVESETMERGESHIFTDLG::ID_OK);
    dialog.Press(ORVESETMERGESHIFTDLG::ID_OK);
    EXPECT_EQ(dialog.ClosedWith(), IDOK);
    EXPECT_EQ(dialog.Shift(), c.shift) << (c.typed ? c.typed : "(as shown)");
  }
}

// The dialog opens on the join it proposes, shown as the number it asks for.
TEST(MergeShiftDialog, ShowsTheProposedShiftAsItsCorner) {
  const char* const shown[4] = {"3", "2", "1", "0"};
  // Checks both directions of the same rule. Shift 1 is shown as "2", and OK reads that back as 3
  // - 2 = 1, so opening the dialog and accepting it changes nothing.
  for (int shift = 0; shift < 4; ++shift) {
    DRIVEN<ORVESETMERGESHIFTDLG> dialog(nullptr, shift);
    dialog.Open();
    EXPECT_EQ(dialog.GetDlgItemText(ORVESETMERGESHIFTDLG::ID_CORNER), shown[shift]);
    dialog.Press(ORVESETMERGESHIFTDLG::ID_OK);
    EXPECT_EQ(dialog.Shift(), shift);
  }
}

// The typed "0" would mean shift 3. Only OK reads the field, so after a cancel Shift() still
// returns the 2 given to the constructor.
TEST(MergeShiftDialog, LeftWithoutOkKeepsTheLastShift) {
  DRIVEN<ORVESETMERGESHIFTDLG> dialog(nullptr, 2);
  dialog.Open();
  dialog.SetDlgItemText(ORVESETMERGESHIFTDLG::ID_CORNER, "0");
  dialog.Press(IDCANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
  EXPECT_EQ(dialog.Shift(), 2);
}

// OK stores the text of all three fields, not just the edited one. The untouched y goes in as
// 0.26, is shown as "0.3" and comes back as 0.3, so accepting the dialog can move a corner
// slightly.
TEST(PointSettingsDialog, ShowsOneDecimalAndStoresWhatIsTyped) {
  ORVLEVEL level;
  SELECTION selection;
  // Corner 0 of side 4 in the cube is vertex 0 of the level, which is why the test sets and reads
  // vertices[0].
  SelectSide(selection, 0, 4, 0);
  *level.vertices[0] = {-100.0f, 0.26f, 100.0f};
  DRIVEN<ORVEPOINTSETTINGSDLG> dialog(nullptr, level, selection);
  dialog.Open();
  EXPECT_EQ(dialog.ClosedWith(), 0);
  EXPECT_EQ(dialog.GetDlgItemText(ORVEPOINTSETTINGSDLG::ID_X), "-100.0");
  EXPECT_EQ(dialog.GetDlgItemText(ORVEPOINTSETTINGSDLG::ID_Y), "0.3");
  EXPECT_EQ(dialog.GetDlgItemText(ORVEPOINTSETTINGSDLG::ID_Z), "100.0");
  dialog.SetDlgItemText(ORVEPOINTSETTINGSDLG::ID_X, "12.34");
  dialog.Press(ORVEPOINTSETTINGSDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  EXPECT_FLOAT_EQ(level.vertices[0]->x, 12.34f);
  EXPECT_FLOAT_EQ(level.vertices[0]->y, 0.3f);  // the shown text, rounded
  EXPECT_FLOAT_EQ(level.vertices[0]->z, 100.0f);
}

TEST(PointSettingsDialog, CancelKeepsTheCornerAndNoSelectionRefusesToOpen) {
  ORVLEVEL level;
  SELECTION selection;
  DRIVEN<ORVEPOINTSETTINGSDLG> refused(nullptr, level, selection);
  // The refusal happens while the dialog is set up: it is already closed with IDCANCEL when Open
  // returns, with no button pressed.
  refused.Open();
  EXPECT_EQ(refused.ClosedWith(), IDCANCEL);

  SelectSide(selection, 0, 4, 0);
  DRIVEN<ORVEPOINTSETTINGSDLG> dialog(nullptr, level, selection);
  dialog.Open();
  dialog.SetDlgItemText(ORVEPOINTSETTINGSDLG::ID_X, "5");
  dialog.Press(ORVEPOINTSETTINGSDLG::ID_CANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
  EXPECT_EQ(*level.vertices[0], DefaultCubeCorner(0));
}

// Opens the texture settings on a side whose coordinates form a 2 by 2 square starting at (0, 0),
// which keeps the expected results easy to work out. The dialog is built from level and selection
// and must stay declared after them, since members are constructed in order of declaration.
class TexSettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectSide(selection, 0, 4);
    const TEXCOORD t[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    SetSelectedSideTexCoords(level, selection, t);
    // Comes last: without a selected side the dialog would close itself here.
    dialog.Open();
  }
  // Points into the level itself, so each call reads what the latest Apply stored.
  const TEXCOORD* Coords() const { return level.segments[0]->side[4].texCoord; }

  MessageCapture messages;
  ORVLEVEL level;
  SELECTION selection;
  DRIVEN<ORVETEXSETDLG> dialog{nullptr, level, selection};
};

TEST_F(TexSettingsDialog, StartsFromItsOwnValuesAndAppliesScale) {
  EXPECT_EQ(dialog.GetDlgItemText(ORVETEXSETDLG::ID_SCALE_S), "1");
  EXPECT_EQ(dialog.GetDlgItemText(ORVETEXSETDLG::ID_SCALE_T), "1");
  for (const int id : {ORVETEXSETDLG::ID_ROTATION, ORVETEXSETDLG::ID_OFFSET_S, ORVETEXSETDLG::ID_OFFSET_T,
                       ORVETEXSETDLG::ID_REFERENCE}) {
    EXPECT_EQ(dialog.GetDlgItemText(id), "0") << id;
  }
  dialog.SetDlgItemText(ORVETEXSETDLG::ID_SCALE_S, "2");
  dialog.SetDlgItemText(ORVETEXSETDLG::ID_SCALE_T, "2");
  dialog.Press(ORVETEXSETDLG::ID_APPLY);
  EXPECT_EQ(dialog.ClosedWith(), 0);  // stays open
  // The scale divides the coordinates: corner 2 goes from 2 to 2 / 2 = 1. The fields keep their
  // values, so the second Apply works on that result and gives 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(Coords()[2].s, 1.0f);
  EXPECT_FLOAT_EQ(Coords()[2].t, 1.0f);
  dialog.Press(ORVETEXSETDLG::ID_APPLY);  // the same values again, on the result
  EXPECT_FLOAT_EQ(Coords()[2].s, 0.5f);
  EXPECT_TRUE(messages.messages().empty());
  dialog.Press(ORVETEXSETDLG::ID_CANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
}

// Text that is no number reads as 0, which is why "abc" brings the same message as a scale of "0".
// The reference is a corner number from 0 to 3, so 4 is the first one too large.
TEST_F(TexSettingsDialog, BadValuesShowTheirMessageAndChangeNothing) {
  const struct {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {ORVETEXSETDLG::ID_SCALE_S, "0", TEXSCALE_ZERO_MESSAGE},
      {ORVETEXSETDLG::ID_SCALE_T, "abc", TEXSCALE_ZERO_MESSAGE},
      {ORVETEXSETDLG::ID_REFERENCE, "4", TEXREFERENCE_RANGE_MESSAGE},
  };
  for (const auto& c : cases) {
    messages.clear();
    // A new dialog for each row, so that the bad value of one row is not still in its field when
    // the next is tried.
    DRIVEN<ORVETEXSETDLG> d(nullptr, level, selection);
    d.Open();
    // A valid rotation goes along with the bad field to show that nothing is applied by halves.
    d.SetDlgItemText(ORVETEXSETDLG::ID_ROTATION, "30");
    d.SetDlgItemText(c.field, c.text);
    d.Press(ORVETEXSETDLG::ID_APPLY);
    EXPECT_EQ(d.ClosedWith(), 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, c.message);
    EXPECT_EQ(messages.messages()[0].caption, "[i]");
    EXPECT_EQ(messages.messages()[0].icon, MB_ICONINFORMATION);
    // Corner 1 would give a partial change away: turning (2, 0) by 30 degrees about (0, 0) would
    // give t a size of 1.
    EXPECT_FLOAT_EQ(Coords()[1].s, 2.0f);
    EXPECT_FLOAT_EQ(Coords()[1].t, 0.0f);
  }
}

TEST(TexSettingsDialogOpening, NoSelectedSideRefuses) {
  ORVLEVEL level;
  SELECTION selection;
  DRIVEN<ORVETEXSETDLG> dialog(nullptr, level, selection);
  dialog.Open();
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
}

// Opens the calculator on a side where corners 2 and 3 lie at s 0 and 1 with t 0, the pair the
// calculation starts from. Corners 0 and 1 hold values that differ from the computed ones, so the
// tests can tell a stored result from an old one. The dialog has to be declared after level and
// selection, which it is built from.
class TexCalcDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectSide(selection, 0, 4);
    const TEXCOORD t[4] = {{0.25f, 0}, {2, 0}, {0, 0}, {1, 0}};
    SetSelectedSideTexCoords(level, selection, t);
    dialog.Open();
  }
  // The ids of the four s fields follow one another, as do those of the t fields, so a corner
  // number added to the first id finds its field.
  std::string S(int i) const { return dialog.GetDlgItemText(ORVETEXCALCDLG::ID_S0 + i); }
  std::string T(int i) const { return dialog.GetDlgItemText(ORVETEXCALCDLG::ID_T0 + i); }
  // Clears both fields of a corner, which marks it as one to be computed.
  void Empty(int i) {
    dialog.SetDlgItemText(ORVETEXCALCDLG::ID_S0 + i, "");
    dialog.SetDlgItemText(ORVETEXCALCDLG::ID_T0 + i, "");
  }

  MessageCapture messages;
  ORVLEVEL level;
  SELECTION selection;
  DRIVEN<ORVETEXCALCDLG> dialog{nullptr, level, selection};
};

TEST_F(TexCalcDialog, ComputesTwoEmptyCornersFromTheOthersButStoresOnlyOnOk) {
  // 0.25 is exact in binary and lies halfway between 0.2 and 0.3; the tie goes to the even digit.
  // A value such as 0.26 is shown as 0.3.
  EXPECT_EQ(S(0), "0.2");  // one decimal, as printf rounds 0.25
  EXPECT_EQ(S(1), "2.0");
  Empty(0);
  Empty(1);
  dialog.Press(ORVETEXCALCDLG::ID_CALCULATE);
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(dialog.ClosedWith(), 0);
  // Corners 2 and 3 are 200 apart and one texture unit: the other two lie one unit off the edge.
  VECTOR3D c[4];
  // Confirms the geometry that the expected numbers rest on: an edge of 200 carries one texture
  // unit, so a corner 200 away from it lies one unit off.
  ASSERT_TRUE(level.SideCornerPoints(0, 4, c));
  ASSERT_FLOAT_EQ(Length(c[3] - c[2]), 200.0f);
  // Corner 0 is the neighbour of corner 3 at (1, 0) and lands on (1, -1). Corner 1 is the
  // neighbour of corner 2 at (0, 0) and lands on (0, -1).
  EXPECT_EQ(S(0) + "," + T(0), "1.0,-1.0");
  EXPECT_EQ(S(1) + "," + T(1), "0.0,-1.0");
  EXPECT_FLOAT_EQ(level.segments[0]->side[4].texCoord[0].s, 0.25f);  // not yet stored
  dialog.Press(ORVETEXCALCDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  EXPECT_FLOAT_EQ(level.segments[0]->side[4].texCoord[0].s, 1.0f);
  EXPECT_FLOAT_EQ(level.segments[0]->side[4].texCoord[0].t, -1.0f);
}

// One filled corner is not enough to fix a scale and a direction, so Calculate asks for two. The
// emptied fields turn into "0.0" while corner 3 keeps its text. Those zeros stand in the dialog
// only, and cancelling leaves the side's old coordinates in place.
TEST_F(TexCalcDialog, ThreeEmptyCornersShowTheMessageAndZeros) {
  Empty(0);
  Empty(1);
  Empty(2);
  dialog.Press(ORVETEXCALCDLG::ID_CALCULATE);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text, TEXCALC_NEEDS_TWO_MESSAGE);
  EXPECT_EQ(messages.messages()[0].caption, "[i]");
  EXPECT_EQ(dialog.ClosedWith(), 0);
  EXPECT_EQ(S(0), "0.0");
  EXPECT_EQ(T(2), "0.0");
  EXPECT_EQ(S(3), "1.0");
  dialog.Press(ORVETEXCALCDLG::ID_CANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
  EXPECT_FLOAT_EQ(level.segments[0]->side[4].texCoord[1].s, 2.0f);
}

TEST(TexCalcDialogOpening, NoSelectedSideRefuses) {
  ORVLEVEL level;
  SELECTION selection;
  // Here a segment number is set, but the slot holds no segment, and the dialog refuses just as it
  // does without a selection.
  selection.segment = 3;  // an empty slot
  DRIVEN<ORVETEXCALCDLG> dialog(nullptr, level, selection);
  dialog.Open();
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
}

// The chooser of bitmaps answers with a path given in advance.
struct TEXTUREDLGWITHPATH : ORVETEXTUREDLG {
  using ORVETEXTUREDLG::ORVETEXTUREDLG;
  // An empty answer stands for a chooser that was cancelled.
  std::string answer;
  // Counts the calls, so a test can show that a button did nothing before it came to the chooser.
  int asked = 0;
  std::string ChooseBitmap() override {
    ++asked;
    return answer;
  }
  // The question about a used texture answers Igen, and remembers the count it named.
  int usedSides = 0;
  bool ConfirmDeleteUsed(int sides) override {
    usedSides = sides;
    return true;
  }
};

// A row of the list is not a slot number. Deleting slot 0 leaves a gap without moving the others,
// so row 0 is slot 1 and row 1 is slot 2. The current texture 2 therefore opens as row 1, and
// applying row 0 sets the current texture to 1.
TEST(TextureManagerDialog, ListsInSlotOrderAndSelectsTheCurrentTexture) {
  ORVLEVEL level;
  level.Add("InvSide.bmp");         // slot 1
  level.Add("SmallExplosion.bmp");  // slot 2
  DeleteTextureAt(level, 0);        // slot 0 empties
  int32_t currentTexture = 2;
  DRIVEN<TEXTUREDLGWITHPATH> dialog(nullptr, level, currentTexture);
  dialog.Open();
  ASSERT_EQ(dialog.ListCount(ORVETEXTUREDLG::ID_LIST), 2);
  EXPECT_EQ(dialog.ListGetSelIndex(ORVETEXTUREDLG::ID_LIST), 1);
  EXPECT_EQ(dialog.Enter(), ORVETEXTUREDLG::ID_APPLY);

  dialog.ListSetSelIndex(ORVETEXTUREDLG::ID_LIST, 0);
  dialog.Press(ORVETEXTUREDLG::ID_APPLY);
  EXPECT_EQ(currentTexture, 1);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
}

// One dialog goes through all the buttons, and each step builds on the list and slots the previous
// one left. The level starts with a single texture in slot 0, so the first one loaded goes to slot
// 1.
TEST(TextureManagerDialog, LoadReplaceDeleteAndRefresh) {
  ORVLEVEL level;
  SELECTION selection;
  int32_t currentTexture = 0;
  DRIVEN<TEXTUREDLGWITHPATH> dialog(nullptr, level, currentTexture);
  dialog.Open();
  const std::string here = std::filesystem::current_path().string();

  dialog.answer = "";  // cancelled chooser
  dialog.Press(ORVETEXTUREDLG::ID_LOAD);
  EXPECT_EQ(dialog.ListCount(ORVETEXTUREDLG::ID_LIST), 1);
  dialog.answer = here + "/InvSide.bmp";
  dialog.Press(ORVETEXTUREDLG::ID_LOAD);
  ASSERT_NE(level.textures[1], nullptr);
  // The chooser answers with a full path, but the texture keeps only the file name.
  EXPECT_STREQ(level.textures[1]->fileName, "InvSide.bmp");
  EXPECT_EQ(dialog.ListCount(ORVETEXTUREDLG::ID_LIST), 2);

  // Without a list selection the three buttons do nothing and ask for nothing.
  dialog.ListSetSelIndex(ORVETEXTUREDLG::ID_LIST, -1);
  // The count already includes the two loads above, so it is compared with itself after the
  // presses and not with 0.
  const int asked = dialog.asked;
  dialog.Press(ORVETEXTUREDLG::ID_REPLACE);
  dialog.Press(ORVETEXTUREDLG::ID_DELETE);
  dialog.Press(ORVETEXTUREDLG::ID_APPLY);
  EXPECT_EQ(dialog.asked, asked);
  EXPECT_EQ(dialog.ClosedWith(), 0);

  dialog.ListSetSelIndex(ORVETEXTUREDLG::ID_LIST, 1);
  dialog.answer = here + "/SmallExplosion.bmp";
  dialog.Press(ORVETEXTUREDLG::ID_REPLACE);
  // Replacing keeps the slot, so sides that refer to it by number need no change.
  EXPECT_STREQ(level.textures[1]->fileName, "SmallExplosion.bmp");

  // The cube's six sides show the first texture: asked, they are left untextured.
  dialog.ListSetSelIndex(ORVETEXTUREDLG::ID_LIST, 0);
  dialog.Press(ORVETEXTUREDLG::ID_DELETE);
  // All six sides of the cube show slot 0, and the count reaches the question before anything is
  // deleted.
  EXPECT_EQ(dialog.usedSides, 6);
  EXPECT_EQ(level.textures[0], nullptr);
  for (const SIDE& side : level.segments[0]->side) EXPECT_EQ(side.texture, -1);
  EXPECT_EQ(dialog.ListCount(ORVETEXTUREDLG::ID_LIST), 1);

  level.Add("WallTex.bmp");  // behind the dialog's back: Frissítés shows it
  dialog.Press(ORVETEXTUREDLG::ID_REFRESH);
  EXPECT_EQ(dialog.ListCount(ORVETEXTUREDLG::ID_LIST), 2);
  dialog.Press(IDCANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
}

// Without an Igen a texture that sides show stays, and so do they; the question says how
// many there are. A texture that no side shows goes without a question.
TEST(TextureManagerDialog, AUsedTextureIsDeletedOnlyAfterAQuestionNamingItsSides) {
  ORVLEVEL level;
  level.Add("InvSide.bmp");
  level.segments[0]->side[2].texture = 1;
  int32_t currentTexture = 0;
  // Uses the dialog's own question in place of the prepared Igen. It goes through the message box
  // that MessageCapture records, and the deletion does not go ahead.
  DRIVEN<ORVETEXTUREDLG> dialog(nullptr, level, currentTexture);
  dialog.Open();
  MessageCapture messages;
  dialog.ListSetSelIndex(ORVETEXTUREDLG::ID_LIST, 1);
  dialog.Press(ORVETEXTUREDLG::ID_DELETE);
  ASSERT_EQ(messages.messages().size(), 1u);
  // The recorded text is in code page 1250, so the literal is converted before the comparison.
  EXPECT_EQ(messages.messages()[0].text,
            "A textúrát 1 oldal használja. Törlöd, és azok az oldalak textúra nélkül maradnak?"_cp1250);
  ASSERT_NE(level.textures[1], nullptr);
  EXPECT_EQ(level.segments[0]->side[2].texture, 1);

  level.segments[0]->side[2].texture = 0;
  messages.clear();
  // Row 1 is still selected after the refused deletion. With side 2 back on texture 0 no side
  // shows slot 1, so this press deletes it at once.
  dialog.Press(ORVETEXTUREDLG::ID_DELETE);
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(level.textures[1], nullptr);
  // The sides show another slot, and deleting slot 1 must not touch them.
  for (const SIDE& side : level.segments[0]->side) EXPECT_EQ(side.texture, 0);
}

TEST(WallTypesDialog, ShowsTheStoredTypeAndSetsTheChosenOne) {
  ORVLEVEL level;
  SELECTION selection;
  SelectSide(selection, 0, 3);
  level.segments[0]->side[3].wallType = WALL_DOOR;
  DRIVEN<ORVEWALLTYPESDLG> dialog(nullptr, level, selection);
  dialog.Open();
  // The buttons 101 to 105 each stand for a wall type, and exactly one is checked: a door opens on
  // 103. Choosing 102 below stores WALL_NORMAL.
  for (int id = 101; id <= 105; ++id) EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == 103) << id;
  dialog.CheckRadioButton(101, 105, 102);
  dialog.Press(ORVEWALLTYPESDLG::ID_APPLY);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  EXPECT_EQ(level.segments[0]->side[3].wallType, WALL_NORMAL);
  // Setting the type leaves the side's texture as it was.
  EXPECT_EQ(level.segments[0]->side[3].texture, 0);
}

// Type 9 has no button, so nothing is checked. Apply then keeps the dialog open and the stored
// value stays 9. The segment types dialog differs here: its OK closes even with nothing checked.
TEST(WallTypesDialog, UnknownStoredTypeChecksNothingAndApplyWaits) {
  ORVLEVEL level;
  SELECTION selection;
  SelectSide(selection, 0, 3);
  level.segments[0]->side[3].wallType = 9;
  DRIVEN<ORVEWALLTYPESDLG> dialog(nullptr, level, selection);
  dialog.Open();
  for (int id = 101; id <= 105; ++id) EXPECT_FALSE(dialog.IsDlgButtonChecked(id)) << id;
  dialog.Press(ORVEWALLTYPESDLG::ID_APPLY);
  EXPECT_EQ(dialog.ClosedWith(), 0);
  dialog.Press(ORVEWALLTYPESDLG::ID_CANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
  EXPECT_EQ(level.segments[0]->side[3].wallType, 9);
}

TEST(SegmentTypesDialog, SetsTheCheckedTypeAndRefusesWithoutSegment) {
  ORVLEVEL level;
  SELECTION selection;
  DRIVEN<ORVESEGMENTTYPESDLG> refused(nullptr, level, selection);
  refused.Open();
  EXPECT_EQ(refused.ClosedWith(), IDCANCEL);

  SelectSide(selection, 0, 0);
  DRIVEN<ORVESEGMENTTYPESDLG> dialog(nullptr, level, selection);
  dialog.Open();
  EXPECT_TRUE(dialog.IsDlgButtonChecked(101));
  dialog.CheckRadioButton(101, 104, 102);
  dialog.Press(ORVESEGMENTTYPESDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  EXPECT_EQ(level.segments[0]->segmentType, SEGMENT_RECHARGER);

  level.segments[0]->segmentType = 6;  // nothing checked: OK closes, the type stays
  DRIVEN<ORVESEGMENTTYPESDLG> none(nullptr, level, selection);
  none.Open();
  none.Press(ORVESEGMENTTYPESDLG::ID_OK);
  EXPECT_EQ(none.ClosedWith(), IDOK);
  EXPECT_EQ(level.segments[0]->segmentType, 6);
}

// Each corner has its own ten ids: 101 to 103 are the components of corner 0, 111 to 113 those of
// corner 1. ID_GREEN + 10 is thus the green of corner 1. A field shows the component times 255 and
// OK divides it again: 127.5 gives 0.5, and 510 gives 2.0 with no upper limit.
TEST(SideColourDialog, ShowsTimes255AndStoresOverThe255) {
  ORVLEVEL level;
  SELECTION selection;
  SelectSide(selection, 0, 1);
  DRIVEN<ORVESETSIDECOLORDLG> dialog(nullptr, level, selection);
  dialog.Open();
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(dialog.GetDlgItemText(101 + c + 10 * i), "255.0");
  }
  dialog.SetDlgItemText(ORVESETSIDECOLORDLG::ID_GREEN + 10, "127.5");
  dialog.SetDlgItemText(ORVESETSIDECOLORDLG::ID_BLUE + 30, "510");
  dialog.Press(ORVESETSIDECOLORDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  const VECTOR3D* c = level.segments[0]->side[1].cornerColour;
  EXPECT_FLOAT_EQ(c[1].y, 0.5f);
  EXPECT_EQ(c[1].x, 1.0f);
  EXPECT_EQ(c[0].z, 1.0f);
  EXPECT_FLOAT_EQ(c[3].z, 2.0f);  // stored as typed, beyond the texture
}

TEST(SideColourDialog, CustomColourFillsIntegersAndCancelKeepsTheSide) {
  ORVLEVEL level;
  SELECTION selection;
  SelectSide(selection, 0, 1);
  DRIVEN<ORVESETSIDECOLORDLG> dialog(nullptr, level, selection);
  dialog.Open();
  dialog.SetDlgItemText(ORVESETSIDECOLORDLG::ID_GREEN + 20, "0.0");
  dialog.SetDlgItemText(ORVESETSIDECOLORDLG::ID_BLUE + 20, "0.0");
  // No window to show the chooser in: it answers with the colour it started from.
  dialog.Press(ORVESETSIDECOLORDLG::ID_CUSTOM + 20);
  EXPECT_EQ(dialog.GetDlgItemText(ORVESETSIDECOLORDLG::ID_RED + 20), "255");
  EXPECT_EQ(dialog.GetDlgItemText(ORVESETSIDECOLORDLG::ID_GREEN + 20), "0");
  EXPECT_EQ(dialog.GetDlgItemText(ORVESETSIDECOLORDLG::ID_BLUE + 20), "0");
  EXPECT_EQ(dialog.GetDlgItemText(ORVESETSIDECOLORDLG::ID_RED + 10), "255.0");
  dialog.Press(ORVESETSIDECOLORDLG::ID_CANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
  // The green typed as 0.0 lived only in the field, so the side still has 1.0 after the cancel.
  EXPECT_EQ(level.segments[0]->side[1].cornerColour[2].y, 1.0f);

  ORVLEVEL empty;
  const SELECTION nothing;
  DRIVEN<ORVESETSIDECOLORDLG> refused(nullptr, empty, nothing);
  refused.Open();
  EXPECT_EQ(refused.ClosedWith(), IDCANCEL);
}

// The fraction is cut off first, then the value wraps at 256: 255.9 gives 255, 300 gives 300 - 256
// = 44 and -1 gives 255. NaN and 1e20 must come out as 0 too, although converting them straight to
// a 32-bit integer is undefined in C++.
TEST(SideColourDialog, ComponentsAreTruncatedModulo256) {
  const struct {
    float typed;
    uint32_t component;
  } cases[] = {{255.9f, 255}, {256.0f, 0}, {300.0f, 44}, {-1.0f, 255}, {0.5f, 0}, {1e20f, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(ColourComponent(c.typed), c.component) << c.typed;
}

// The position is read when OK is pressed, not when the dialog opens: the light lands on (1, 2, 3)
// and not on (9, 9, 9). That makes the dialog depend on the caller's eye for as long as it is
// open. Colours are divided by 255, so 51 gives 0.2, and the "x" reads as 0. The brightness is
// stored as typed.
TEST(NewLightDialog, AddsTheTypedLightWhereTheCameraIsOnOk) {
  ORVLEVEL level;
  VECTOR3D eye(9, 9, 9);
  DRIVEN<ORVENEWLIGHTDLG> dialog(nullptr, level, eye);
  dialog.Open();
  EXPECT_EQ(dialog.GetDlgItemText(ORVENEWLIGHTDLG::ID_RED), "255");
  EXPECT_EQ(dialog.GetDlgItemText(ORVENEWLIGHTDLG::ID_GREEN), "255");
  EXPECT_EQ(dialog.GetDlgItemText(ORVENEWLIGHTDLG::ID_BLUE), "255");
  EXPECT_EQ(dialog.GetDlgItemText(ORVENEWLIGHTDLG::ID_BRIGHTNESS), "10000");
  dialog.SetDlgItemText(ORVENEWLIGHTDLG::ID_GREEN, "51");
  dialog.SetDlgItemText(ORVENEWLIGHTDLG::ID_BLUE, "x");
  eye = {1, 2, 3};  // the camera moved while the dialog was open
  dialog.Press(ORVENEWLIGHTDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  ASSERT_NE(level.staticLights[0], nullptr);
  const STATICLIGHT& light = *level.staticLights[0];
  EXPECT_EQ(light.position, VECTOR3D(1, 2, 3));
  EXPECT_FLOAT_EQ(light.colour.x, 1.0f);
  EXPECT_FLOAT_EQ(light.colour.y, 0.2f);
  EXPECT_EQ(light.colour.z, 0.0f);
  EXPECT_EQ(light.brightness, 10000.0f);
}

// A value outside its range is named in an "[i]" box and the dialog stays open for it.
TEST(NewLightDialog, ColoursOutside0To255AndBrightnessesOutsideTheRangeAreRefused) {
  const struct {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {ORVENEWLIGHTDLG::ID_RED, "25255", "A szín összetevőinek 0 és 255 közé kell esniük."},
      {ORVENEWLIGHTDLG::ID_GREEN, "-1", "A szín összetevőinek 0 és 255 közé kell esniük."},
      {ORVENEWLIGHTDLG::ID_BLUE, "255.5", "A szín összetevőinek 0 és 255 közé kell esniük."},
      {ORVENEWLIGHTDLG::ID_BRIGHTNESS, "100020000", "A fényességnek 0 és 1000000 közé kell esnie."},
      {ORVENEWLIGHTDLG::ID_BRIGHTNESS, "-5", "A fényességnek 0 és 1000000 közé kell esnie."},
      {ORVENEWLIGHTDLG::ID_BRIGHTNESS, "nan", "A fényességnek 0 és 1000000 közé kell esnie."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each row has its own level, so an empty slot 0 at the end proves that the refused value
    // added no light.
    ORVLEVEL level;
    const VECTOR3D eye;
    DRIVEN<ORVENEWLIGHTDLG> dialog(nullptr, level, eye);
    dialog.Open();
    dialog.SetDlgItemText(c.field, c.text);
    MessageCapture messages;
    dialog.Press(ORVENEWLIGHTDLG::ID_OK);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, "[i]");
    // The messages are written in UTF-8 in the table, while the box receives code page 1250. The
    // NaN row matters because NaN is neither below 0 nor above 1000000, so a check for those two
    // cases alone would let it through.
    EXPECT_EQ(messages.messages()[0].text, Utf8ToCp1250(c.message));
    EXPECT_EQ(dialog.ClosedWith(), 0);
    EXPECT_EQ(level.staticLights[0], nullptr);
  }
  // The ends of the ranges are taken.
  ORVLEVEL level;
  const VECTOR3D eye;
  DRIVEN<ORVENEWLIGHTDLG> dialog(nullptr, level, eye);
  dialog.Open();
  // Green and blue keep the 255 they open with, so this one light tries both ends of the colour
  // range and the upper end of the brightness.
  dialog.SetDlgItemText(ORVENEWLIGHTDLG::ID_RED, "0");
  dialog.SetDlgItemText(ORVENEWLIGHTDLG::ID_BRIGHTNESS, "1000000");
  dialog.Press(ORVENEWLIGHTDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  ASSERT_NE(level.staticLights[0], nullptr);
  EXPECT_EQ(level.staticLights[0]->brightness, 1000000.0f);
}

TEST(NewLightDialog, CustomStartsFromWhiteAndCancelAddsNothing) {
  ORVLEVEL level;
  const VECTOR3D eye;
  DRIVEN<ORVENEWLIGHTDLG> dialog(nullptr, level, eye);
  dialog.Open();
  dialog.SetDlgItemText(ORVENEWLIGHTDLG::ID_RED, "12");
  // Without a window the chooser answers with the colour it started from. Getting 255 back in
  // place of the typed 12 shows that it starts from white and does not read the fields.
  dialog.Press(ORVENEWLIGHTDLG::ID_CUSTOM);
  EXPECT_EQ(dialog.GetDlgItemText(ORVENEWLIGHTDLG::ID_RED), "255");
  dialog.Press(ORVENEWLIGHTDLG::ID_CANCEL);
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
  EXPECT_EQ(level.staticLights[0], nullptr);
}

}  // namespace

// The third argument is the point from which the distances are measured. The nearer light is added
// second, so finding index 1 shows that the choice goes by distance and not by slot. Green 0.5 is
// shown as "127.5" and returns unchanged through the text, and blue 51 is stored as 51 / 255 =
// 0.2.
TEST(LightSettingsDialog, ShowsTheNearestLightAndChangesOnlyItsColourAndBrightness) {
  ORVLEVEL level;
  STATICLIGHT far, near;
  far.position = {500, 0, 0};
  near.position = {10, 0, 0};
  near.colour = {1.0f, 0.5f, 0.0f};
  near.brightness = 2500.0f;
  level.Add(far);
  ASSERT_EQ(level.Add(near), 1);
  DRIVEN<ORVELIGHTSETTINGSDLG> dialog(nullptr, level, VECTOR3D());
  dialog.Open();
  EXPECT_EQ(dialog.Light(), 1);
  EXPECT_EQ(dialog.GetDlgItemText(ORVELIGHTSETTINGSDLG::ID_RED), "255.0");
  EXPECT_EQ(dialog.GetDlgItemText(ORVELIGHTSETTINGSDLG::ID_GREEN), "127.5");
  EXPECT_EQ(dialog.GetDlgItemText(ORVELIGHTSETTINGSDLG::ID_BRIGHTNESS), "2500.0");
  dialog.SetDlgItemText(ORVELIGHTSETTINGSDLG::ID_BLUE, "51");
  dialog.SetDlgItemText(ORVELIGHTSETTINGSDLG::ID_BRIGHTNESS, "8000");
  dialog.Press(ORVELIGHTSETTINGSDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  const STATICLIGHT& changed = *level.staticLights[1];
  EXPECT_EQ(changed.position, VECTOR3D(10, 0, 0));
  EXPECT_FLOAT_EQ(changed.colour.x, 1.0f);
  EXPECT_FLOAT_EQ(changed.colour.y, 0.5f);
  EXPECT_FLOAT_EQ(changed.colour.z, 0.2f);
  EXPECT_EQ(changed.brightness, 8000.0f);
  EXPECT_EQ(level.staticLights[0]->brightness, 0.0f) << "the far light stays";
}

// The brightness field is valid here and only red is out of range. The message comes before
// anything is stored, so the light keeps both its colour and its brightness.
TEST(LightSettingsDialog, RefusesWhatTheNewLightDialogRefuses) {
  ORVLEVEL level;
  STATICLIGHT light;
  light.brightness = 2500.0f;
  ASSERT_EQ(level.Add(light), 0);
  DRIVEN<ORVELIGHTSETTINGSDLG> dialog(nullptr, level, VECTOR3D());
  dialog.Open();
  dialog.SetDlgItemText(ORVELIGHTSETTINGSDLG::ID_RED, "25255");
  MessageCapture messages;
  dialog.Press(ORVELIGHTSETTINGSDLG::ID_OK);
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "[i]");
  EXPECT_EQ(dialog.ClosedWith(), 0);
  EXPECT_EQ(level.staticLights[0]->brightness, 2500.0f);
  EXPECT_EQ(level.staticLights[0]->colour, light.colour);
}

// With no light to be nearest there is nothing to edit, and the dialog closes itself during Open.
TEST(LightSettingsDialog, WithoutLightsItRefusesToOpen) {
  ORVLEVEL level;
  DRIVEN<ORVELIGHTSETTINGSDLG> dialog(nullptr, level, VECTOR3D());
  dialog.Open();
  EXPECT_EQ(dialog.ClosedWith(), IDCANCEL);
}

// A name of 30 characters is refused with a message, not cut short, and the level keeps its old
// name. One of 29 fits exactly, with the terminating zero at index 29.
TEST(LevelNameDialog, StoresUpTo29CharactersOfTheCodePage) {
  ORVLEVEL level;
  DRIVEN<ORVELEVELNAMEDLG> dialog(nullptr, level);
  dialog.Open();
  EXPECT_EQ(dialog.GetDlgItemText(ORVELEVELNAMEDLG::ID_NAME), "UNNAMED");
  MessageCapture messages;
  dialog.SetDlgItemText(ORVELEVELNAMEDLG::ID_NAME, std::string(30, 'x').c_str());
  dialog.Press(ORVELEVELNAMEDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), 0) << "too long: the dialog stays open";
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].caption, "[i]");
  EXPECT_STREQ(level.name, "UNNAMED");

  // Written as code page 1250 bytes, where each accented letter is one byte, so 29 letters make 29
  // bytes; in UTF-8 the same text would be longer. A hex escape also swallows any hex digit that
  // follows it, so take care when changing a letter after one.
  const std::string name = "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p kett\xF5!";
  ASSERT_EQ(name.size(), 29u);
  dialog.SetDlgItemText(ORVELEVELNAMEDLG::ID_NAME, name.c_str());
  dialog.Press(ORVELEVELNAMEDLG::ID_OK);
  EXPECT_EQ(dialog.ClosedWith(), IDOK);
  EXPECT_EQ(std::string(level.name), name);
  EXPECT_EQ(level.name[29], '\0');
}
